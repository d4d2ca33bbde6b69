#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Every message box the program shows goes through here: the question of
// the Quit and Print commands, the main loop's error box, and the warnings
// when a page could not be printed or the help could not open. Each kind
// of box gets its caption, icon and buttons in this one place.
namespace Messages {

enum class Kind {
    // Caption "Confirmation", the question icon, "&Oui" (the default, Enter)
    // and "&Non" (Esc and the close box).
    Question,
    // The application title as caption, the error icon, one OK button.
    Error,
    // The application title as caption, the warning icon, one OK button.
    Warning,
};

struct Message {
    Kind kind = Kind::Warning;
    QString name;               // the box's object name, e.g. "PrintErrorBox"
    QString text;               // shown as plain text, exactly as given (trailing spaces too)
    QString detail = QString(); // a second paragraph under the text, if any
    // A question's own answers between "&Oui" and "&Non", two at most, in
    // their order on the box.
    QStringList alternatives = {};
};

// Yes only for "&Oui", an alternative only for its button; a question
// closed otherwise answers No. A box with one OK button answers Ok however
// it is closed.
enum class Answer { Yes, No, Ok, FirstAlternative, SecondAlternative };

// Shows the message in a modal box over `parent` (the active window when
// none is given) and returns once the user has answered.
Answer show(const Message &message, QWidget *parent = nullptr);

// Asks a question: true only when the answer is "&Oui".
bool ask(const QString &name, const QString &question, QWidget *parent = nullptr);

// The look of each kind of box.
QString caption(Kind kind);
QMessageBox::Icon icon(Kind kind);
QStringList buttonTexts(Kind kind);
// The buttons of a message, in their order: a question's alternatives
// between "&Oui" and "&Non".
QStringList buttonTexts(const Message &message);

// The object names of a question's two buttons.
inline constexpr const char *yesButtonName = "ConfirmationYes";
inline constexpr const char *noButtonName = "ConfirmationNo";
inline constexpr const char *alternativeButtonNames[] = {"ConfirmationAlternative1",
                                                         "ConfirmationAlternative2"};

// While a responder is set, no box opens: each message is handed to it and
// its answer is taken as the user's. For the tests, which give the next
// answer this way; an empty responder shows the boxes again.
using Responder = std::function<Answer(const Message &message)>;
void setResponder(Responder responder);

} // namespace Messages
