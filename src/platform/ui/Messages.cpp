#include "Messages.h"

#include "Form.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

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

// The message boxes of the desktop.
class BoxService : public MessageService {
public:
    Answer present(const Message &m) override
    {
        beep(m.beeps);
        QMessageBox box(currentForm());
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
        }
        box.setText(m.text);
        QMessageBox::StandardButtons buttons;
        for (Answer a : m.buttons)
            buttons |= standardButton(a);
        box.setStandardButtons(buttons);
        if (!m.buttons.isEmpty())
            box.setDefaultButton(standardButton(m.buttons.front()));
        // The message service is the one place besides the modal runner that runs a modal loop.
        return answerOf(box.exec());
    }

    void beep(int times) override
    {
        for (int i = 0; i < times; ++i)
            QApplication::beep();
    }
};

BoxService &boxService()
{
    static BoxService service;
    return service;
}

MessageService *&installed()
{
    static MessageService *service = nullptr;
    return service;
}

Answer deliver(const Message &m)
{
    const Answer a = messageService()->present(m);
    // The screen that showed the box is the active window again.
    raiseActivationOf(currentForm());
    return a;
}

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
void error(const QString &text, int beeps) { deliver(make(MsgKind::Error, text, {Answer::Cancel}, beeps)); }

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
    return deliver(make(kind, text, buttons.isEmpty() ? QList<Answer>{Answer::Ok} : buttons, beeps));
}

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

QString kindName(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Plain: return QStringLiteral("Message");
    case MsgKind::Information: return QStringLiteral("Information");
    case MsgKind::Warning: return QStringLiteral("Warning");
    case MsgKind::Error: return QStringLiteral("Error");
    case MsgKind::Confirmation: return QStringLiteral("Confirmation");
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
