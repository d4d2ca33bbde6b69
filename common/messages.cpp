/*
 * Turns a message into a modal box and the button pressed into an answer. show() is the path for
 * every message: it takes the caption, icon and button texts from the functions before it, and
 * ask() reduces its answer to true or false. A responder, the one state kept between calls, is
 * consulted first and replaces the box entirely.
 */
#include "messages.h"

#include "common/config.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace Messages {

namespace {

// Handed out by reference so that setResponder() replaces the very object show() tests; it starts
// empty, which means real boxes.
Responder &responder()
{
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

QStringList buttonTexts(const Message &message)
{
    QStringList texts = buttonTexts(message.kind);
    // With alternatives A and B, A goes in at 1 and B at 2, giving Oui, A, B, Non. A third is
    // dropped, which keeps show() within its two slots.
    if (message.kind == Kind::Question)
        for (qsizetype i = 0; i < message.alternatives.size() && i < 2; ++i)
            texts.insert(1 + i, message.alternatives.at(i));
    return texts;
}

Answer show(const Message &message, QWidget *parent)
{
    if (responder())
        return responder()(message);

    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setObjectName(message.name);
    box.setWindowTitle(caption(message.kind));
    box.setIcon(icon(message.kind));
    box.setTextFormat(Qt::PlainText);
    box.setText(message.text);
    if (!message.detail.isEmpty()) {
        // Qt creates the detail's label in this call, so the search for it has to come after.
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
    const QStringList texts = buttonTexts(message);
    QPushButton *yes = box.addButton(texts.first(), QMessageBox::YesRole);
    yes->setObjectName(QLatin1String(yesButtonName));
    // The alternatives are answers of yes for part of what is asked: they
    // stand with "&Oui", in their order, before "&Non".
    QPushButton *alternatives[2] = {};
    // Walks the texts between the first and the last: four texts fill slots 0 and 1, two texts
    // leave both null.
    for (qsizetype i = 1; i + 1 < texts.size(); ++i) {
        alternatives[i - 1] = box.addButton(texts.at(i), QMessageBox::YesRole);
        alternatives[i - 1]->setObjectName(QLatin1String(alternativeButtonNames[i - 1]));
    }
    QPushButton *no = box.addButton(texts.last(), QMessageBox::NoRole);
    no->setObjectName(QLatin1String(noButtonName));
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    const QAbstractButton *clicked = box.clickedButton();
    if (clicked == yes)
        return Answer::Yes;
    // An unused slot is null, so without the first test a null clicked button would match it and
    // pass for an alternative.
    if (clicked && clicked == alternatives[0])
        return Answer::FirstAlternative;
    if (clicked && clicked == alternatives[1])
        return Answer::SecondAlternative;
    return Answer::No;
}

bool ask(const QString &name, const QString &question, QWidget *parent)
{
    return show({Kind::Question, name, question}, parent) == Answer::Yes;
}

void setResponder(Responder newResponder)
{
    responder() = std::move(newResponder);
}

} // namespace Messages
