#include "propos.h"
#include "ui_propos.h"

#include "common/fonts.h"
#include "common/windowplacement.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QWindow>

#include <algorithm>

TProposForm *ProposForm = nullptr;

namespace {

const QColor Green(36, 94, 36);
const QColor White(255, 255, 255);
const QColor LightYellow(255, 255, 128);

QFont arial(int pixels, bool bold = false, bool underline = false)
{
    QFont font = designFont(QStringLiteral("Arial"), pixels, bold);
    font.setUnderline(underline);
    return font;
}

QImage renderPicture(const QString &resource, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// A label whose box follows its text, centred on the vertical line at
// centreTimesTwo / 2 (the lines fall between two pixel columns).
void fitCentred(QLabel *label, int centreTimesTwo)
{
    const QFontMetrics metrics(label->font());
    const int width = metrics.horizontalAdvance(label->text());
    label->setGeometry((centreTimesTwo - width) / 2, label->y(), width, metrics.height());
}

// A row of a caption followed by its link, kept centred on the vertical line
// at centreTimesTwo / 2. The link's box keeps its size unless its text needs
// more room.
void fitRow(QLabel *caption, LinkLabel *link, int gap, int centreTimesTwo)
{
    const QFontMetrics captionMetrics(caption->font());
    const int captionWidth = captionMetrics.horizontalAdvance(caption->text());
    const int linkWidth =
        std::max({link->width(), QFontMetrics(link->font()).horizontalAdvance(link->caption()),
                  QFontMetrics(link->hoverFont()).horizontalAdvance(link->hoverCaption())});
    const int left = (centreTimesTwo - (captionWidth + gap + linkWidth)) / 2;
    caption->setGeometry(left, caption->y(), captionWidth, captionMetrics.height());
    link->setGeometry(left + captionWidth + gap, link->y(), linkWidth, link->height());
}

} // namespace

TProposForm::TProposForm(QWidget *parent) : QDialog(parent), ui(new Ui::TProposForm)
{
    ui->setupUi(this);
    FormCreate();
}

TProposForm::~TProposForm()
{
    delete ui;
}

void TProposForm::FormCreate()
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(401, 236);

    QPalette colours = palette();
    colours.setColor(QPalette::Window, Green);
    colours.setColor(QPalette::WindowText, White);
    setPalette(colours);

    for (QLabel *label : {ui->Label1, ui->Label4, ui->Label3})
        label->setFont(arial(16, true));
    ui->Label7->setFont(arial(21));
    ui->Label8->setFont(arial(16));

    for (LinkLabel *link : {ui->AsUrlLabel2, ui->AsUrlLabel3}) {
        link->setFont(arial(16));
        link->setTextColor(White);
        link->setHoverFont(arial(16, false, true));
        link->setHoverTextColor(LightYellow);
    }

    ui->TextFader1->setFont(arial(13));
    ui->TextFader1->setTextColor(White);

    ui->LabelBorder1->raise();
}

void TProposForm::fitTexts()
{
    // The credit line and the name centred on the window's middle (between
    // columns 200 and 201); the two link rows on 204.5.
    fitCentred(ui->Label3, 401);
    fitCentred(ui->Label7, 401);
    fitRow(ui->Label4, ui->AsUrlLabel3, 6, 409);
    fitRow(ui->Label1, ui->AsUrlLabel2, 5, 409);
}

QPoint TProposForm::firstPlace(const QRect &mainWindow)
{
    // Integer division rounds toward zero, as the placing asks.
    const int left = mainWindow.x() + (mainWindow.width() - 401) / 2;
    const int top = mainWindow.y() + (mainWindow.height() - 236) / 2;
    return QPoint(qMax(0, left), qMax(0, top));
}

QImage TProposForm::withTransparentGround(const QImage &picture)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const QRgb ground = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == ground)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

void TProposForm::showModalOver(QWidget *mainWindow)
{
    if (mainWindow) {
        // The box belongs to the main window: the window system keeps it
        // above that window, and places it there where it places windows.
        if (!windowHandle())
            create();
        windowHandle()->setTransientParent(mainWindow->window()->windowHandle());
        if (!m_placed && windowsPlaceThemselves()) {
            move(firstPlace(mainWindow->frameGeometry()));
            m_placed = true;
        }
    }
    exec();
}

void TProposForm::PopupMenu1Popup()
{
    reject();
}

void TProposForm::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    PopupMenu1Popup();
}

void TProposForm::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the box as the right-click and the context-menu key do;
    // no other key does anything here (the box has no buttons for Enter).
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        PopupMenu1Popup();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TProposForm::drawPictures()
{
    ui->Image1->setPixmap(QPixmap::fromImage(
        renderPicture(QStringLiteral(":/about/background.svg"), QSize(401, 236))));
    ui->Image2->setPixmap(QPixmap::fromImage(
        withTransparentGround(renderPicture(QStringLiteral(":/about/logo.svg"), QSize(280, 48)))));
}

bool TProposForm::event(QEvent *event)
{
    // Made at start-up, the box would be polished in the first moments of
    // the main loop, before the main window's first picture. Its polish
    // waits for its first showing instead, which polishes it first.
    if (event->type() == QEvent::PolishRequest && !isVisible())
        return true;
    // Sent once, before the first showing.
    if (event->type() == QEvent::Polish) {
        fitTexts();
        drawPictures();
    }
    return QDialog::event(event);
}
