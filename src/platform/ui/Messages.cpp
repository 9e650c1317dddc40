/*
 * Turns calls for a message, a question, a beep or a hint into Message values and hands them to
 * the service in use. The OK boxes and the questions go through deliver(), which lets the service
 * present the message and then raises the activation of the current form. Hints and bare beeps go
 * to the service directly, so they leave activation alone. The service is whatever pointer was
 * installed last, with a built-in QMessageBox service standing in while that pointer is null. Both
 * the pointer and the built-in service are function-local statics, created on first use.
 */
#include "Messages.h"

#include "Form.h"
#include "WindowOwner.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolTip>

namespace ui {

namespace {

// None maps to NoButton, which is zero, so it adds nothing when present() combines the flags.
QMessageBox::StandardButton standardButton(Answer a)
{
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::None: break;
    }
    return QMessageBox::NoButton;
}

// QMessageBox::exec() returns the value of the standard button that ended the box. A value outside
// this list becomes None, which confirm() counts as a refusal.
Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: return Answer::None;
    }
}

// A short text gives a narrow box whose title bar cuts its title (the desktop adds the program's
// name to it): the box is made wide enough for the whole title.
void keepTitleWhole(QMessageBox &box)
{
    QString title = box.windowTitle();
    const QString program = QApplication::applicationDisplayName();
    // A plain box is already titled with the program's name, and the endsWith test keeps that name
    // from being measured twice.
    if (!program.isEmpty() && !title.endsWith(program))
        title += QStringLiteral(" \u2014 ") + program;
    // Measured in bold, so the width also suffices for a title bar that draws its title in bold. A
    // title 200 pixels wide gives a spacer of 340.
    QFont bold = box.font();
    bold.setBold(true);
    // Room for the title bar's icon and its three buttons.
    const int width = QFontMetrics(bold).horizontalAdvance(title) + 140;
    // QMessageBox sizes itself from its layout, so the width is forced from inside: a spacer of no
    // height goes in a new last row and spans all the columns. The grid takes ownership of it.
    // With another kind of layout the box keeps its usual width.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// The message boxes of the desktop.
class BoxService : public MessageService {
public:
    Answer present(const Message &m) override
    {
        // Sounded before the kind is looked at, so a hint beeps too.
        beep(m.beeps);
        if (m.kind == MsgKind::Hint) {
            // The tip is placed from the lower left corner of the widget, so it does not cover the
            // text being typed. Without a widget the hint is just its beeps.
            if (m.at)
                QToolTip::showText(m.at->mapToGlobal(QPoint(0, m.at->height())), m.text, m.at);
            return Answer::Ok;
        }
        QMessageBox box(dialogOwner());
        switch (m.kind) {
        case MsgKind::Plain:
            box.setWindowTitle(QApplication::applicationDisplayName());
            break;
        case MsgKind::Information:
            box.setIcon(QMessageBox::Information);
            box.setWindowTitle(QStringLiteral("Information"));
            break;
        case MsgKind::Warning:
            box.setIcon(QMessageBox::Warning);
            box.setWindowTitle(QStringLiteral("Warning"));
            break;
        case MsgKind::Error:
            box.setIcon(QMessageBox::Critical);
            box.setWindowTitle(QStringLiteral("Error"));
            break;
        case MsgKind::Confirmation:
            box.setIcon(QMessageBox::Question);
            box.setWindowTitle(QStringLiteral("Confirm"));
            break;
        // Hints have returned above; the case is here so that the switch names every kind.
        case MsgKind::Hint:
            break;
        }
        box.setText(m.text);
        QMessageBox::StandardButtons buttons;
        // The answers are merged into one set of flags, so an answer listed twice gives one
        // button.
        for (Answer a : m.buttons)
            buttons |= standardButton(a);
        box.setStandardButtons(buttons);
        // The first answer listed is the one Enter picks: Yes for confirm(). The test is needed
        // because front() must not be called on an empty list.
        if (!m.buttons.isEmpty())
            box.setDefaultButton(standardButton(m.buttons.front()));
        // Must come after the title is set, since the width is measured from it.
        keepTitleWhole(box);
        // The message service is the one place besides the modal runner that runs a modal loop.
        return answerOf(box.exec());
    }

    void beep(int times) override
    {
        // Zero or a negative count makes no sound.
        for (int i = 0; i < times; ++i)
            QApplication::beep();
    }
};

BoxService &boxService()
{
    static BoxService service;
    return service;
}

// Returns a reference to the pointer, so that installMessageService() can assign through it.
MessageService *&installed()
{
    static MessageService *service = nullptr;
    return service;
}

// The current form is looked up after present() returns, not before, so a change of screen while
// the box was up is taken into account.
Answer deliver(const Message &m)
{
    const Answer a = messageService()->present(m);
    // The screen that showed the box is the active window again.
    raiseActivationOf(currentForm());
    return a;
}

// Leaves `at` null; hint() fills it in afterwards.
Message make(MsgKind kind, const QString &text, QList<Answer> buttons, int beeps)
{
    Message m;
    m.kind = kind;
    m.text = text;
    m.buttons = std::move(buttons);
    m.beeps = beeps;
    return m;
}

}  // namespace

MessageService::~MessageService() = default;

MessageService *messageService() { return installed() ? installed() : &boxService(); }

// The result is null when the built-in boxes were in use. Passing that null back restores them, so
// a caller can always undo its change with the value it got. Neither service is deleted here.
MessageService *installMessageService(MessageService *service)
{
    MessageService *previous = installed();
    installed() = service;
    return previous;
}

void showMessage(const QString &text, int beeps) { deliver(make(MsgKind::Plain, text, {Answer::Ok}, beeps)); }
void information(const QString &text, int beeps)
{
    deliver(make(MsgKind::Information, text, {Answer::Ok}, beeps));
}
void warning(const QString &text, int beeps) { deliver(make(MsgKind::Warning, text, {Answer::Ok}, beeps)); }
void error(const QString &text, int beeps) { deliver(make(MsgKind::Error, text, {Answer::Ok}, beeps)); }

// Any answer other than Yes gives false, None included.
bool confirm(const QString &text, int beeps)
{
    return deliver(make(MsgKind::Confirmation, text, {Answer::Yes, Answer::No}, beeps)) == Answer::Yes;
}

Answer confirmOrCancel(const QString &text, int beeps)
{
    return deliver(make(MsgKind::Confirmation, text, {Answer::Yes, Answer::No, Answer::Cancel}, beeps));
}

Answer ask(MsgKind kind, const QString &text, const QList<Answer> &buttons, int beeps)
{
    // An empty list becomes a single OK, so the box has a button to close it and a default.
    return deliver(make(kind, text, buttons.isEmpty() ? QList<Answer>{Answer::Ok} : buttons, beeps));
}

// A confirmation is shown with Yes and No, but its answer is dropped; code that needs the answer
// calls confirm() or ask().
void notify(MsgKind kind, const QString &text, int beeps)
{
    switch (kind) {
    case MsgKind::Error:
        error(text, beeps);
        break;
    case MsgKind::Confirmation:
        confirm(text, beeps);
        break;
    default:
        deliver(make(kind, text, {Answer::Ok}, beeps));
        break;
    }
}

void beep(int times) { messageService()->beep(times); }

// Skips deliver(), because no box took the activation away and the user is still typing.
void hint(QWidget *at, const QString &text)
{
    Message m = make(MsgKind::Hint, text, {}, 1);
    m.at = at;
    messageService()->present(m);
}

// These names are not the box titles: Plain is "Message" here but shows the program's name, and
// Confirmation shows "Confirm". A value outside the enum gives a null string.
QString kindName(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Plain: return QStringLiteral("Message");
    case MsgKind::Information: return QStringLiteral("Information");
    case MsgKind::Warning: return QStringLiteral("Warning");
    case MsgKind::Error: return QStringLiteral("Error");
    case MsgKind::Confirmation: return QStringLiteral("Confirmation");
    case MsgKind::Hint: return QStringLiteral("Hint");
    }
    return {};
}

QString answerName(Answer answer)
{
    switch (answer) {
    case Answer::None: return QStringLiteral("None");
    case Answer::Ok: return QStringLiteral("OK");
    case Answer::Cancel: return QStringLiteral("Cancel");
    case Answer::Yes: return QStringLiteral("Yes");
    case Answer::No: return QStringLiteral("No");
    case Answer::Abort: return QStringLiteral("Abort");
    case Answer::Retry: return QStringLiteral("Retry");
    case Answer::Ignore: return QStringLiteral("Ignore");
    }
    return {};
}

}  // namespace ui
