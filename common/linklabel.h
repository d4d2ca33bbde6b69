#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class QUrl;

// A transparent text that opens an address (mailto: or web) with the
// desktop's handler when clicked, and takes another look while the mouse is
// over it. It is a graphic element: it never takes the keyboard focus.
class LinkLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QString url READ url WRITE setUrl)
    Q_PROPERTY(QString hoverCaption READ hoverCaption WRITE setHoverCaption)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor hoverTextColor READ hoverTextColor WRITE setHoverTextColor)
    Q_PROPERTY(QFont hoverFont READ hoverFont WRITE setHoverFont)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(Qt::Alignment hoverAlignment READ hoverAlignment WRITE setHoverAlignment)
public:
    explicit LinkLabel(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QString url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }
    QString hoverCaption() const { return m_hoverCaption; }
    void setHoverCaption(const QString &caption);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &colour);
    QColor hoverTextColor() const { return m_hoverTextColor; }
    void setHoverTextColor(const QColor &colour);
    QFont hoverFont() const { return m_hoverFont; }
    void setHoverFont(const QFont &font);
    // Horizontal and vertical placement of the text, normally and on hover.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment hoverAlignment() const { return m_hoverAlignment; }
    void setHoverAlignment(Qt::Alignment alignment);

    bool isHovered() const { return m_hovered; }
    // The caption, font, colour and alignment in force now.
    QString shownCaption() const { return m_hovered ? m_hoverCaption : m_caption; }
    QFont shownFont() const { return m_hovered ? m_hoverFont : font(); }
    QColor shownColor() const { return m_hovered ? m_hoverTextColor : m_textColor; }
    Qt::Alignment shownAlignment() const { return m_hovered ? m_hoverAlignment : m_alignment; }

    // The address handed to the desktop: the Url without leading and
    // trailing spaces and control characters.
    static QString cleanedUrl(const QString &url);

    // What a click hands the address to: the desktop's handler (a mail
    // program for "mailto:", the browser for the web). The tests put an
    // opener of their own here; an empty one gives the desktop's back.
    using Opener = std::function<void(const QUrl &address)>;
    static void setOpener(Opener opener);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    static Opener &opener();

    QString m_caption;
    QString m_url;
    QString m_hoverCaption;
    QColor m_textColor = Qt::black;
    QColor m_hoverTextColor = Qt::black;
    QFont m_hoverFont;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment m_hoverAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_hovered = false;
    bool m_pressed = false;
};
