#pragma once

// Answers the program's message boxes for a test, and keeps what each said.

#include "common/messages.h"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// One message box as the test saw it.
struct SeenBox {
    QString name; // the box's object name
    QString caption;
    QString text;
    QString detail;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    // On screen: the texts of the box's labels that it shows as markup
    // (rich text), links and headings drawn.
    QStringList shownAsMarkup;
};

// What the user does with a box: gives an answer (clicks "&Oui", "&Non" or
// OK), or, with a box on screen, presses a key or closes it by its close box.
struct Reply {
    Messages::Answer answer = Messages::Answer::Ok;
    int key = 0;
    bool closeBox = false;

    static Reply yes() { return {Messages::Answer::Yes}; }
    static Reply no() { return {Messages::Answer::No}; }
    // A question's own answer between "&Oui" and "&Non": the first or the
    // second.
    static Reply alternative(int which)
    {
        return {which == 0 ? Messages::Answer::FirstAlternative
                           : Messages::Answer::SecondAlternative};
    }
    static Reply ok() { return {Messages::Answer::Ok}; }
    static Reply press(int key) { return {Messages::Answer::Ok, key}; }
    static Reply closeTheBox() { return {Messages::Answer::Ok, 0, true}; }
};

// While it lives, answers every message box the program shows. While none
// lives, a box the program shows fails the running test at once, with its
// texts, and is answered as if closed.
//
// Unopened (the usual way): no box opens; the program is handed the reply's
// answer at once, as if the user had given it.
// OnScreen: each box opens for real and the reply is acted on it as a user
// would, so that its caption, icon and buttons are those drawn.
class DialogAnswerer {
public:
    enum class Boxes { Unopened, OnScreen };
    using Replier = std::function<Reply(const SeenBox &box)>;

    explicit DialogAnswerer(Replier replier, Boxes boxes = Boxes::Unopened);
    explicit DialogAnswerer(Reply reply, Boxes boxes = Boxes::Unopened);
    ~DialogAnswerer();
    DialogAnswerer(const DialogAnswerer &) = delete;
    DialogAnswerer &operator=(const DialogAnswerer &) = delete;

    // Stops answering (also on destruction): from then on a box fails the
    // test.
    void stop();
    // Makes a box that no answerer expects fail the running test (done
    // before any test runs, and when an answerer stops).
    static void failOnUnexpectedBoxes();

    const QList<SeenBox> &seen() const { return m_seen; }
    // How many boxes of that object name were seen.
    int count(const QString &name) const;
    // The last box seen (an empty one when none was).
    SeenBox last() const { return m_seen.isEmpty() ? SeenBox() : m_seen.last(); }

private:
    void answerOnScreen();

    Replier m_replier;
    Boxes m_boxes;
    QTimer m_timer;
    QList<SeenBox> m_seen;
    bool m_answering = false;
    bool m_stopped = false;
};
