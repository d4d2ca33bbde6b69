#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QWidget>

// A picture of the window, drawn from its vector source at the widget's
// size, so it stays sharp at any screen density.
class Picture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString source READ source WRITE setSource)
public:
    explicit Picture(QWidget *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_source;
};

// A command of the command bar: a 48 x 48 picture that acts as a button on
// a left click. It takes no keyboard focus; assistive technology sees a push
// button named by its caption.
class CommandIcon : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString source READ source WRITE setSource)
public:
    explicit CommandIcon(QWidget *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_source;
};

// A picture of the windows in pixels, at a size in device-independent
// pixels for a screen of this pixel ratio: the pixels the build rendered
// where there are some, else drawn from the vector source; kept in the
// pixmap cache either way, since a widget repaints whenever a field over it
// changes.
QPixmap picturePixmap(const QString &source, const QSize &size, qreal ratio);

// The program's icon for its windows: the main picture at 32 x 32 and at
// 64 x 64 for double-density screens, from the pixels the build rendered
// (drawing the vector source at start-up costs far more).
QIcon programIcon();

// Draws a vector picture into a rectangle of any painter.
void paintPicture(QPainter &painter, const QRectF &rect, const QString &source);
