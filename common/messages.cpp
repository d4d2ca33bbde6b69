/*
 * Turns a message into a modal box, or hands it to the responder when one is set, and returns the
 * answer. The kind alone decides the caption, icon and buttons. The responder is state shared by
 * the whole program, consulted anew for each message before any widget is created.
 */
#include "messages.h"

#include "common/config.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace Messages {

namespace {

Responder &responder()
{
    // Starts empty, which tests as false, so boxes are shown until a responder is set.
    static Responder theResponder;
    return theResponder;
}

} // namespace

QMessageBox::Icon icon(Kind kind)
{
    switch (kind) {
    case Kind::Question:
        return QMessageBox::Question;
    case Kind::Error:
        return QMessageBox::Critical;
    case Kind::Warning:
        break;
    }
    return QMessageBox::Warning;
}

QString caption(Kind kind)
{
    return kind == Kind::Question ? QStringLiteral("Confirmation")
                                  : QString::fromLatin1(Program::title);
}

QStringList buttonTexts(Kind kind)
{
    if (kind == Kind::Question)
        return {QStringLiteral("&Oui"), QStringLiteral("&Non")};
    return {QStringLiteral("OK")};
}

Answer show(const Message &message, QWidget *parent)
{
    if (responder())
        return responder()(message);

    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setObjectName(message.name);
    box.setWindowTitle(caption(message.kind));
    box.setIcon(icon(message.kind));
    // Set so that markup in the text appears as typed; Qt would otherwise guess the format from
    // the content.
    box.setTextFormat(Qt::PlainText);
    box.setText(message.text);
    if (!message.detail.isEmpty()) {
        box.setInformativeText(message.detail);
        // The detail may carry words from outside the program (a print
        // server's reason): Qt reads it as rich text, links opened by the
        // desktop, unless told otherwise.
        if (auto *detail = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
            detail->setTextFormat(Qt::PlainText);
            detail->setOpenExternalLinks(false);
        }
    }

    if (message.kind != Kind::Question) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return Answer::Ok;
    }
    // The order matters: the first text goes to the yes button, the second to the no button.
    const QStringList texts = buttonTexts(message.kind);
    QPushButton *yes = box.addButton(texts.at(0), QMessageBox::YesRole);
    QPushButton *no = box.addButton(texts.at(1), QMessageBox::NoRole);
    yes->setObjectName(QLatin1String(yesButtonName));
    no->setObjectName(QLatin1String(noButtonName));
    box.setDefaultButton(yes);
    // Esc and the close box count as a click on this button, so they end in No.
    box.setEscapeButton(no);
    box.exec();
    // Compared with the yes button alone, so anything but a click on it is a refusal.
    return box.clickedButton() == yes ? Answer::Yes : Answer::No;
}

bool ask(const QString &name, const QString &question, QWidget *parent)
{
    // An Ok from a responder also counts as false here.
    return show({Kind::Question, name, question}, parent) == Answer::Yes;
}

void setResponder(Responder newResponder)
{
    responder() = std::move(newResponder);
}

} // namespace Messages
