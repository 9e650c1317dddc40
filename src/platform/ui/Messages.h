#pragma once

// Message boxes, questions and beeps. Screens never build a QMessageBox: they call these
// functions with the system's texts word for word, and the one message service shows them.
// Tests install a recorder in its place that keeps every message (kind, text, buttons, beeps)
// in order and answers questions from a script.
//
//     ui::error(QStringLiteral("Must save or cancel before exiting!"));
//     if (ui::confirm(QStringLiteral("Delete this payment?"), 1)) ...   // beep, then Yes/No
//
// When a message returns, the screen that was showing it becomes active again: the form base
// raises its activation (see Form.h).

#include <QList>
#include <QString>

class QWidget;

namespace ui {

enum class MsgKind {
    Plain,         // a plain message with OK, titled with the application's name
    Information,
    Warning,
    Error,
    Confirmation,  // a question
    Hint,          // a note shown at the box being typed in, with a beep: it waits for nothing
};

enum class Answer { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore };

struct Message {
    MsgKind kind = MsgKind::Plain;
    QString text;
    QList<Answer> buttons;  // in the order shown
    int beeps = 0;          // beeps sounded just before the box
    QWidget *at = nullptr;  // a hint's box
};

class MessageService {
public:
    virtual ~MessageService();
    // Shows the message and returns the button pressed (the only button for a plain message).
    virtual Answer present(const Message &message) = 0;
    // A beep (or several) without a message.
    virtual void beep(int times) = 0;
};

// The service in use: the real message boxes unless a test installed another. Installing
// returns the one it replaces; the caller keeps ownership.
MessageService *messageService();
MessageService *installMessageService(MessageService *service);

// OK boxes.
void showMessage(const QString &text, int beeps = 0);
void information(const QString &text, int beeps = 0);
void warning(const QString &text, int beeps = 0);
// The system's error box. Its one button is OK: the box tells what went wrong, and there is
// nothing to cancel.
void error(const QString &text, int beeps = 0);

// Yes/No; true on Yes.
bool confirm(const QString &text, int beeps = 0);
// Yes/No/Cancel.
Answer confirmOrCancel(const QString &text, int beeps = 0);

// Any kind with the buttons a screen names (a warning with Cancel, a question with OK and
// Cancel); returns the button pressed.
Answer ask(MsgKind kind, const QString &text, const QList<Answer> &buttons, int beeps = 0);

// A message of any kind with that kind's usual button (OK; Yes/No for a question), for code
// that takes the kind as a setting.
void notify(MsgKind kind, const QString &text, int beeps = 0);

void beep(int times = 1);

// A refusal while the user types (a key a box does not take): a beep and the text beside the
// box, without a modal box, so the keys typed after it still reach the box. The screen is not
// re-activated.
void hint(QWidget *at, const QString &text);

// Names for tests and logs: "Information", "Warning", ..., "Yes", "No", ...
QString kindName(MsgKind kind);
QString answerName(Answer answer);

}  // namespace ui
