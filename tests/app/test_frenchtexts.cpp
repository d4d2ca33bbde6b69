// The texts that Qt draws itself (the edit menu of a field, the standard
// buttons of a box) are French, whatever the system's language: the test
// runs under an English and a C locale (see CMakeLists.txt).
#include "common/config.h"
#include "common/frenchtexts.h"
#include "support/programharness.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// A menu entry as the user reads it: no access-key marker, no shortcut.
QString readText(QString text)
{
    // Qt puts a shortcut after a tab in an action's text. Keeping section 0 drops it, so
    // "Cou&per\tCtrl+X" becomes "Cou&per" here and "Couper" once the marker is removed; a text
    // without a tab passes whole.
    text = text.section(u'\t', 0, 0);
    text.remove(u'&');
    return text;
}

} // namespace

class TestFrenchTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fieldEditMenuIsFrench_data();
    void fieldEditMenuIsFrench();
    void standardButtonsAreFrench_data();
    void standardButtonsAreFrench();

private:
    std::unique_ptr<ProgramHarness> m_program;
};

// A failure here keeps Qt Test from running the test functions, so a French system or a missing
// translation shows up once instead of in every row.
void TestFrenchTexts::initTestCase()
{
    // The test means something only where the system does not speak French.
    const QString language = QLocale::system().uiLanguages().value(0);
    QVERIFY2(!language.startsWith(QLatin1String("fr")), qPrintable(language));
    // Done before init() makes the first window, so the translation is in place when the widgets
    // ask for their texts.
    QVERIFY2(FrenchTexts::installQtTranslation(),
             "Qt's French translation is missing: install qt6-translations-l10n");
}

void TestFrenchTexts::init()
{
    // Qt Test calls init() before every data row, so a menu or box opened in one row meets a new
    // main window in the next.
    m_program = std::make_unique<ProgramHarness>();
    QVERIFY(m_program->show());
}

void TestFrenchTexts::cleanup()
{
    m_program.reset();
}

void TestFrenchTexts::fieldEditMenuIsFrench_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("entries");

    // The entries are compared as lists, so their order in the menu counts as well as their words.
    const QStringList editable = {QStringLiteral("Annuler"),          QStringLiteral("Rétablir"),
                                  QStringLiteral("Couper"),           QStringLiteral("Copier"),
                                  QStringLiteral("Coller"),           QStringLiteral("Supprimer"),
                                  QStringLiteral("Tout sélectionner")};
    QTest::newRow("surname") << "EditNOM" << editable;
    QTest::newRow("first name") << "EditPRENOM" << editable;
    QTest::newRow("date of birth") << "EditNAISSANCE" << editable;
    QTest::newRow("result, read only")
        << "EDITPULSEE"
        << QStringList{QStringLiteral("Copier"), QStringLiteral("Tout sélectionner")};
}

// Reads the menu from a timer, then sends the field a right-click event at its centre.
void TestFrenchTexts::fieldEditMenuIsFrench()
{
    QFETCH(QString, field);
    QFETCH(QStringList, entries);
    auto *edit = m_program->child<QLineEdit>(field);
    QVERIFY(edit);

    QStringList seen;
    // Started before the event is sent, so that it fires whether the menu runs its own event loop
    // or simply opens. It fills `seen` by reference, which the wait below keeps alive.
    QTimer::singleShot(50, [&seen] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (const QAction *action : menu->actions()) {
                if (!action->isSeparator())
                    seen << readText(action->text());
            }
            // A popup left open would go on grabbing the mouse and the keyboard.
            menu->close();
        }
    });
    const QPoint at = edit->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &event);

    // Also the check that a menu opened: without one the list stays empty and the wait runs out.
    QTRY_VERIFY(!seen.isEmpty());
    QCOMPARE(seen, entries);
}

void TestFrenchTexts::standardButtonsAreFrench_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("OK") << int(QDialogButtonBox::Ok) << QStringLiteral("OK");
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("Annuler");
    // The access-key marker is part of the expected text here, because buttons are compared as
    // they are and not through readText().
    QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << QStringLiteral("&Oui");
    QTest::newRow("No") << int(QDialogButtonBox::No) << QStringLiteral("&Non");
    QTest::newRow("Close") << int(QDialogButtonBox::Close) << QStringLiteral("Fermer");
    QTest::newRow("Save") << int(QDialogButtonBox::Save) << QStringLiteral("Enregistrer");
    QTest::newRow("Apply") << int(QDialogButtonBox::Apply) << QStringLiteral("Appliquer");
    QTest::newRow("Retry") << int(QDialogButtonBox::Retry) << QStringLiteral("Réessayer");
    QTest::newRow("Help") << int(QDialogButtonBox::Help) << QStringLiteral("Aide");
}

void TestFrenchTexts::standardButtonsAreFrench()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    const auto standard = QDialogButtonBox::StandardButton(button);

    // A button row of a dialog, and a message box over the main window.
    QDialogButtonBox row(standard);
    QVERIFY(row.button(standard));
    QCOMPARE(row.button(standard)->text(), text);

    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(Program::title),
                    QStringLiteral("Texte"), QMessageBox::StandardButtons(button),
                    m_program->window.get());
    QString shown;
    // Queued before exec(), it runs inside the box's own event loop, when the button can be read;
    // done(0) then lets exec() return. If the button is missing, `shown` stays empty and the
    // comparison fails.
    QTimer::singleShot(0, &box, [&box, &shown, button] {
        if (QAbstractButton *b = box.button(QMessageBox::StandardButton(button)))
            shown = b->text();
        box.done(0);
    });
    box.exec();
    QCOMPARE(shown, text);
}

int main(int argc, char *argv[])
{
    // The application object must exist before the test makes widgets, and the display name is set
    // before any box takes its caption.
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QString::fromUtf8(Program::title));
    TestFrenchTexts test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_frenchtexts.moc"
