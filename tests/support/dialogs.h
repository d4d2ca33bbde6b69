#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Answers the next modal message box from a timer, so that a test can run
// a command that asks a question and blocks until it is answered.
struct SeenDialog {
    bool seen = false;
    QString objectName;
    QString title;
    QString text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// How to answer: click the button with this text, or press a key.
struct DialogAnswer {
    QString buttonText; // e.g. "&Oui"; empty: use key
    int key = 0;        // e.g. Qt::Key_Escape, Qt::Key_Return
    bool closeBox = false;
};

inline std::shared_ptr<SeenDialog> answerNextDialog(const DialogAnswer &answer)
{
    auto seen = std::make_shared<SeenDialog>();
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, seen, answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        seen->seen = true;
        seen->objectName = box->objectName();
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            seen->buttons << b->text();
        if (answer.closeBox) {
            box->close();
        } else if (!answer.buttonText.isEmpty()) {
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == answer.buttonText) {
                    b->click();
                    return;
                }
            }
            box->close();
        } else {
            QTest::keyClick(box, Qt::Key(answer.key));
        }
    });
    timer->start();
    return seen;
}

inline DialogAnswer clickButton(const QString &text)
{
    return {text, 0, false};
}
inline DialogAnswer pressKey(int key)
{
    return {QString(), key, false};
}
inline DialogAnswer closeWithCloseBox()
{
    return {QString(), 0, true};
}
