/*
 * Sets what happens when the program shows a message box during a test, by swapping the responder
 * registered with Messages. With Boxes::Unopened the responder itself records the box, asks the
 * replier and hands back an answer. With Boxes::OnScreen the responder is emptied and a timer
 * looks for the open box, records it and acts on its widgets. Stopping an answerer puts back the
 * responder that fails the test, so answerers are meant to live one after another.
 */
#include "dialoganswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextDocument>

namespace {

// A box that no answerer expects fails the test at once, its texts said,
// and is answered as if closed: no test waits for a user who never comes.
Messages::Answer unexpectedBox(const Messages::Message &message)
{
    const QString said =
        QStringLiteral("a box that the test did not expect: %1: %2%3")
            .arg(message.name, message.text,
                 message.detail.isEmpty() ? QString() : QStringLiteral(" / ") + message.detail);
    // qFail records the failure but does not leave this function, so an answer still has to be
    // returned to the program.
    QTest::qFail(qPrintable(said), __FILE__, __LINE__);
    return message.kind == Messages::Kind::Question ? Messages::Answer::No : Messages::Answer::Ok;
}

// Initialised during static initialisation, so the failing responder is in place before main
// starts a test.
const bool unexpectedBoxesFail = [] {
    Messages::setResponder(unexpectedBox);
    return true;
}();

} // namespace

void DialogAnswerer::failOnUnexpectedBoxes()
{
    // Reads the constant once so that the compiler does not report it as unused; its initialiser
    // has done the work already.
    Q_UNUSED(unexpectedBoxesFail);
    Messages::setResponder(unexpectedBox);
}

DialogAnswerer::DialogAnswerer(Replier replier, Boxes boxes)
    : m_replier(std::move(replier)), m_boxes(boxes)
{
    if (m_boxes == Boxes::Unopened) {
        Messages::setResponder([this](const Messages::Message &message) {
            SeenBox box;
            box.name = message.name;
            box.caption = Messages::caption(message.kind);
            box.text = message.text;
            box.detail = message.detail;
            box.icon = Messages::icon(message.kind);
            box.buttons = Messages::buttonTexts(message);
            // Kept before the replier runs, so a replier that calls count() or last() finds the
            // current box included.
            m_seen << box;
            const Reply reply = m_replier(box);
            if (message.kind != Messages::Kind::Question)
                return Messages::Answer::Ok;
            // An alternative the question does not offer is no answer: the
            // box is closed, which says No.
            const qsizetype offered = message.alternatives.size();
            // Only the reply's answer counts here, not its key or closeBox: Reply::press() carries
            // Ok, which on a question falls to No. With one alternative offered, SecondAlternative
            // fails 1 >= 2 and gives No too.
            switch (reply.answer) {
            case Messages::Answer::Yes:
                return Messages::Answer::Yes;
            case Messages::Answer::FirstAlternative:
                return offered >= 1 ? reply.answer : Messages::Answer::No;
            case Messages::Answer::SecondAlternative:
                return offered >= 2 ? reply.answer : Messages::Answer::No;
            default:
                return Messages::Answer::No;
            }
        });
        return;
    }
    // The boxes open on screen.
    Messages::setResponder({});
    // A modal box runs its own event loop, in which this timer keeps firing while the program's
    // call is blocked.
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { answerOnScreen(); });
    m_timer.start();
}

DialogAnswerer::DialogAnswerer(Reply reply, Boxes boxes)
    : DialogAnswerer([reply](const SeenBox &) { return reply; }, boxes)
{
}

DialogAnswerer::~DialogAnswerer()
{
    stop();
}

void DialogAnswerer::stop()
{
    // Acts once only: if this answerer was stopped by hand and another one started since, its
    // destructor must not replace the newer one's responder.
    if (!m_stopped)
        failOnUnexpectedBoxes();
    m_stopped = true;
    m_timer.stop();
}

int DialogAnswerer::count(const QString &name) const
{
    int n = 0;
    for (const SeenBox &box : m_seen)
        n += box.name == name;
    return n;
}

void DialogAnswerer::answerOnScreen()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // A reply may itself run an event loop (a process, a wait): the box is
    // answered once.
    if (!box || !box->isVisible() || m_answering)
        return;
    // Set before the replier is called, since the timer goes on firing in an event loop that the
    // replier may run.
    m_answering = true;
    SeenBox seen;
    seen.name = box->objectName();
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.detail = box->informativeText();
    seen.icon = box->icon();
    for (QAbstractButton *button : box->buttons())
        seen.buttons << button->text();
    // Auto-format labels count only when Qt would take their text for markup, which is how a text
    // meant as plain shows up here.
    for (const QLabel *label : box->findChildren<QLabel *>())
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            seen.shownAsMarkup << label->text();
    m_seen << seen;
    const Reply reply = m_replier(seen);
    // closeBox wins over key, and key over answer; a key of 0 means that none is pressed.
    if (reply.closeBox) {
        box->close();
    } else if (reply.key) {
        QTest::keyClick(box, Qt::Key(reply.key));
    } else {
        QAbstractButton *button = nullptr;
        if (reply.answer == Messages::Answer::Yes)
            button = box->findChild<QAbstractButton *>(QLatin1String(Messages::yesButtonName));
        else if (reply.answer == Messages::Answer::No)
            button = box->findChild<QAbstractButton *>(QLatin1String(Messages::noButtonName));
        else if (reply.answer == Messages::Answer::FirstAlternative)
            button = box->findChild<QAbstractButton *>(
                QLatin1String(Messages::alternativeButtonNames[0]));
        else if (reply.answer == Messages::Answer::SecondAlternative)
            button = box->findChild<QAbstractButton *>(
                QLatin1String(Messages::alternativeButtonNames[1]));
        else
            button = box->button(QMessageBox::Ok);
        // A box without the wanted button is closed, so that the program's call does not stay
        // blocked.
        if (button)
            button->click();
        else
            box->close();
    }
    m_answering = false;
}
