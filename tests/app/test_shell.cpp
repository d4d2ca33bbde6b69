/*
 * Exercises the error box, the link label, the design's fonts and the pictures inside a real
 * QApplication, with windows shown on the screen. The tables feed text, font and picture cases to
 * one check each, while the error box and the link are driven by a thrown exception and by
 * synthetic mouse events. Picture pixels are judged against a fresh drawing of the same source,
 * not against stored images. The link's opener is shared by the whole class LinkLabel, so the test
 * that replaces it also clears it.
 */
#include "app/errorbox.h"
#include "app/startup.h"
#include "common/config.h"
#include "common/fonts.h"
#include "common/linklabel.h"
#include "common/picture.h"
#include "support/dialoganswerer.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

class TestShell : public QObject {
    Q_OBJECT
private slots:
    void fullStopRule_data();
    void fullStopRule();
    void errorEscapingAHandlerIsShown();
    void cleanedUrl_data();
    void cleanedUrl();
    void linkHoverAndClick();
    void designFamilies_data();
    void designFamilies();
    void picturesAsTheirSources_data();
    void picturesAsTheirSources();
};

// The stop is added after a letter, a digit or a question mark; a text ending in a full stop, an
// exclamation mark or a closing bracket stays as it is.
void TestShell::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Valeur incorrecte"
                            << "Valeur incorrecte.";
    QTest::newRow("digit") << "Erreur 42"
                           << "Erreur 42.";
    QTest::newRow("question") << "Pourquoi ?"
                              << "Pourquoi ?.";
    QTest::newRow("full stop") << "Fin."
                               << "Fin.";
    QTest::newRow("exclamation") << "Attention !"
                                 << "Attention !";
    QTest::newRow("closing bracket") << "(x)"
                                     << "(x)";
    // An empty message must not turn into a lone full stop.
    QTest::newRow("empty") << ""
                           << "";
}

void TestShell::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBox::withFullStop(message), shown);
}

void TestShell::errorEscapingAHandlerIsShown()
{
    // The box opens for real: caption, icon and button as drawn.
    DialogAnswerer seen(Reply::ok(), DialogAnswerer::Boxes::OnScreen);
    bool after = false;
    // guard has to catch the exception itself, or the next line would not be reached. The text
    // expected below is the exception's own with the full stop added.
    ErrorBox::guard([] { throw std::runtime_error("Imprimante introuvable"); });
    after = true;
    // A failed QCOMPARE returns from the test, so last() is not asked of an empty list.
    QCOMPARE(seen.seen().size(), 1);
    QCOMPARE(seen.last().name, QLatin1String(ErrorBox::objectName));
    QCOMPARE(seen.last().caption, QString::fromUtf8(Program::title));
    QCOMPARE(seen.last().text, QStringLiteral("Imprimante introuvable."));
    QCOMPARE(seen.last().icon, QMessageBox::Critical);
    QCOMPARE(seen.last().buttons.size(), 1);
    QVERIFY(after); // the program goes on
}

void TestShell::cleanedUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("plain") << "mailto:a@b.fr"
                           << "mailto:a@b.fr";
    QTest::newRow("spaces") << "  mailto:a@b.fr  "
                            << "mailto:a@b.fr";
    // \x01 and \x7f are control characters but not white space, so trimming white space alone
    // would leave them at the end.
    QTest::newRow("controls") << QString::fromUtf8("\t\r\nmailto:a@b.fr\x01\x7f")
                              << "mailto:a@b.fr";
    QTest::newRow("inner space kept") << " a b "
                                      << "a b";
    QTest::newRow("only blanks") << " \t "
                                 << "";
}

void TestShell::cleanedUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, cleaned);
    QCOMPARE(LinkLabel::cleanedUrl(url), cleaned);
}

void TestShell::linkHoverAndClick()
{
    QWidget parent;
    parent.resize(300, 100);
    // Owned by parent, which deletes it at the end of the test.
    auto *link = new LinkLabel(&parent);
    link->setGeometry(10, 10, 250, 25);
    link->setCaption(QStringLiteral("jm@exemple.fr"));
    link->setHoverCaption(QStringLiteral("jm@exemple.fr"));
    // The blanks around the address are deliberate: the click below must open it without them.
    link->setUrl(QStringLiteral(" mailto:jm@exemple.fr\n"));
    QFont normal(QStringLiteral("Arial"));
    normal.setPixelSize(19);
    QFont hover = normal;
    hover.setUnderline(true);
    link->setFont(normal);
    link->setHoverFont(hover);
    link->setTextColor(QColor(255, 255, 232));
    link->setHoverTextColor(QColor(255, 255, 128));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(link->focusPolicy(), Qt::NoFocus);

    // A handmade event keeps the hover independent of the real pointer. The link sits at (10, 10)
    // in its parent, so (5, 5) in the link is (15, 15) in the window.
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), link->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(link, &enter);
    QVERIFY(link->isHovered());
    QCOMPARE(link->shownCaption(), QStringLiteral("jm@exemple.fr"));
    QVERIFY(link->shownFont().underline());
    QCOMPARE(link->shownColor(), QColor(255, 255, 128));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    QVERIFY(!link->shownFont().underline());
    QCOMPARE(link->shownColor(), QColor(255, 255, 232));

    QSignalSpy clicked(link, &LinkLabel::clicked);
    QList<QUrl> opened;
    LinkLabel::setOpener([&opened](const QUrl &address) { opened << address; });
    QTest::mouseClick(link, Qt::LeftButton);
    QTest::mouseClick(link, Qt::RightButton);
    // Cleared before the comparisons: the opener holds a reference to the local list, and a failed
    // QCOMPARE would return with it still installed.
    LinkLabel::setOpener({});
    // Two clicks were sent, but the right button must neither emit the signal nor open the
    // address.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("mailto:jm@exemple.fr"))});
}

void TestShell::designFamilies_data()
{
    QTest::addColumn<QString>("design");
    QTest::addColumn<bool>("twinned"); // stands for a family of the design
    QTest::newRow("Arial") << "Arial" << true;
    QTest::newRow("MS Sans Serif") << "MS Sans Serif" << true;
    QTest::newRow("another case") << "arial" << true;
    QTest::newRow("installed, not of the design") << "DejaVu Sans" << false;
    QTest::newRow("missing, not of the design") << "Tahoma Nowhere" << false;
}

void TestShell::designFamilies()
{
    QFETCH(QString, design);
    QFETCH(bool, twinned);
    const QStringList installed = QFontDatabase::families();
    const QString family = installedFamily(design);
    // The asked name comes back unchanged, in its own case, when it is installed or has no twin.
    // So "arial" stays "arial" where Arial is installed and becomes Liberation Sans elsewhere,
    // while "Tahoma Nowhere" is returned though missing.
    if (!twinned || installed.contains(design, Qt::CaseInsensitive))
        QCOMPARE(family, design);
    else
        QCOMPARE(family, QStringLiteral("Liberation Sans"));
    // What the program asks for is a family the font database holds by its
    // own name, or a family it has no twin for.
    QVERIFY(!twinned || installed.contains(family, Qt::CaseInsensitive));
    // Asking again must give the same answer as the first time.
    QCOMPARE(installedFamily(design), family);

    const QFont bold = designFont(design, 16, true);
    QCOMPARE(bold.family(), family);
    // pixelSize() is -1 for a font sized in points, so this also checks that the size was set in
    // pixels.
    QCOMPARE(bold.pixelSize(), 16);
    QVERIFY(bold.bold());
}

void TestShell::picturesAsTheirSources_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    // The pictures of the windows at the sizes the build renders, once for
    // each screen density; an opaque one, transparent ones, and a size the
    // build has no pixels for.
    const struct {
        const char *name;
        QSize size;
    } pictures[] = {{"left-strip", {322, 569}},
                    {"logo", {369, 63}},
                    {"command-print", {48, 48}},
                    {"arrow-up", {7, 4}}};
    // Four pictures at two densities make eight rows, named like "logo at 2".
    for (const auto &picture : pictures) {
        for (const qreal ratio : {1.0, 2.0}) {
            QTest::addRow("%s at %g", picture.name, ratio)
                << QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(picture.name))
                << picture.size << ratio;
        }
    }
    QTest::newRow("no pixels built") << ":/pictures/logo.svg" << QSize(100, 17) << 1.0;
}

void TestShell::picturesAsTheirSources()
{
    QFETCH(QString, source);
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    const QPixmap pixmap = picturePixmap(source, size, ratio);
    // size is in logical units and the pixmap's own size in device pixels: 369 x 63 at ratio 2
    // gives 738 x 126.
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    QCOMPARE(pixmap.size(), pixels);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);

    QImage drawn(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show wherever the picture paints
    // nothing.
    drawn.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        // With this scale the rectangle below stays in logical units and still fills the whole
        // image.
        painter.scale(ratio, ratio);
        paintPicture(painter, QRectF(QPointF(0, 0), QSizeF(size)), source);
    }
    bool opaque = true;
    // One pixel with alpha below 255 settles the question, and both loops stop there.
    for (int y = 0; y < drawn.height() && opaque; ++y) {
        for (int x = 0; x < drawn.width() && opaque; ++x)
            opaque = qAlpha(drawn.pixel(x, y)) == 255;
    }
    // Transparent where its source is, and so drawn over what lies below it;
    // opaque where its source is, and so copied rather than blended.
    QCOMPARE(pixmap.hasAlphaChannel(), !opaque);
    // Brought to the format of the drawn image, so that the channels compare like with like.
    const QImage shown = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int differing = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = drawn.pixel(x, y);
            // A difference of 1 in a channel is allowed for rounding: 128 against 129 passes, 128
            // against 130 counts. A pixel counts once, however many channels differ.
            if (qAbs(qRed(a) - qRed(b)) > 1 || qAbs(qGreen(a) - qGreen(b)) > 1 ||
                qAbs(qBlue(a) - qBlue(b)) > 1 || qAbs(qAlpha(a) - qAlpha(b)) > 1)
                ++differing;
        }
    }
    QCOMPARE(differing, 0);
}

// The application object must come first, since widgets and pixmaps need one. It removes the
// options it knows from argc and argv, and qExec reads what remains; its count of failures becomes
// the exit code.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    nameTheApplication();
    TestShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_shell.moc"
