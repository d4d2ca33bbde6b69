#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>

namespace Ui {
class TProposForm;
}

// The about box: the product's logo over its background picture, the
// author's credits, a line fading from one of the author's qualifications to
// the next, and two links. Made once, hidden, at start-up and shown modally
// over the main window on demand; a right-click anywhere, the context-menu
// key or Escape closes it.
class TProposForm : public QDialog {
    Q_OBJECT
public:
    explicit TProposForm(QWidget *parent = nullptr);
    ~TProposForm() override;

    // Shows the box modally over mainWindow, its transient parent, and
    // returns when it is closed. The first showing centres it on mainWindow;
    // later showings keep that place. Under Wayland the compositor places it.
    void showModalOver(QWidget *mainWindow);

    // Where the box goes at its first showing over a main window with this
    // outer geometry: centred, each coordinate at least 0.
    static QPoint firstPlace(const QRect &mainWindow);
    // The picture with every pixel of its bottom-left pixel's colour made
    // transparent.
    static QImage withTransparentGround(const QImage &picture);

public slots:
    // The opening of the box's (empty) context menu: closes the box.
    void PopupMenu1Popup();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void FormCreate();
    // Renders the background and the logo into Image1 and Image2, sizes
    // the labels that follow their texts and centres them. Done once, when
    // the box is polished before its first showing (or grabbed): the box is
    // made at start-up but seldom opened, and measuring the texts loads
    // their fonts, which the start-up can spare.
    void drawPictures();
    void fitTexts();

    Ui::TProposForm *ui;
    bool m_placed = false;
};

extern TProposForm *ProposForm;
