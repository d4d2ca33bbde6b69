#include "flatfield.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QValidator>

namespace {

class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

void startFieldDrag(QWidget *source)
{
    auto *drag = new QDrag(source);
    auto *data = new QMimeData;
    data->setData(QStringLiteral("application/x-pulsidor-field"), source->objectName().toUtf8());
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

FlatField::FlatField(QWidget *parent) : QLineEdit(parent)
{
    // No sunken edge: the border is drawn here, one pixel wide, with one
    // pixel of margin inside it at the left and right.
    setFrame(false);
    setTextMargins(2, 1, 2, 1);
    // Black on white whatever the desktop's colours; a field may take
    // another background (the base colour) after this.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
}

QColor FlatField::borderColour()
{
    return QColor(160, 150, 131);
}

void paintFieldBorder(QPainter &painter, const QRect &rect)
{
    const QColor colour = FlatField::borderColour();
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), colour);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colour);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), colour);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), colour);
}

void FlatField::paintEvent(QPaintEvent *event)
{
    QPainter(this).fillRect(rect(), palette().brush(QPalette::Base));
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    paintFieldBorder(painter, rect());
}

void FlatField::setPressToDrag(bool on)
{
    m_pressToDrag = on;
    if (on)
        setCursor(Qt::ArrowCursor);
    else
        unsetCursor();
}

void FlatField::setUpperCase(bool on)
{
    m_upperCase = on;
    if (on) {
        setValidator(new UpperCaseValidator(this));
        setText(text().toUpper());
    } else {
        setValidator(nullptr);
    }
}

void FlatField::mousePressEvent(QMouseEvent *event)
{
    if (m_pressToDrag && event->button() == Qt::LeftButton) {
        m_dragArmed = true;
        m_pressPosition = event->position().toPoint();
        event->accept();
        return;
    }
    if (m_pressToDrag) {
        event->ignore();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void FlatField::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressToDrag) {
        if (m_dragArmed && (event->buttons() & Qt::LeftButton) &&
            (event->position().toPoint() - m_pressPosition).manhattanLength() >=
                QApplication::startDragDistance()) {
            m_dragArmed = false;
            startFieldDrag(this);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void FlatField::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressToDrag) {
        m_dragArmed = false;
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void FlatField::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_pressToDrag) {
        event->accept();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void FlatField::contextMenuEvent(QContextMenuEvent *event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    QLineEdit::contextMenuEvent(event);
}
