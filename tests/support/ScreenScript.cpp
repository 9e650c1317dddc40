#include "ScreenScript.h"

#include "platform/help/Help.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace tvtest {

namespace {

void fail(const QString &what)
{
    QTest::qFail(qPrintable(what), __FILE__, __LINE__);
}

ui::Answer cautious(const QList<ui::Answer> &buttons)
{
    for (ui::Answer a : {ui::Answer::Cancel, ui::Answer::No})
        if (buttons.contains(a))
            return a;
    return buttons.isEmpty() ? ui::Answer::None : buttons.back();
}

bool isQuestion(const ui::Message &m) { return m.buttons.size() > 1; }

// What answers while no script is installed: nothing, loudly.
class Guard : public ui::MessageService, public ui::ChooserService {
public:
    ui::Answer present(const ui::Message &m) override
    {
        fail(QStringLiteral("A message was shown with no ScreenScript installed: ") + m.text);
        return cautious(m.buttons);
    }
    void beep(int) override {}
    std::optional<QString> chooseFile(const ui::FileRequest &r) override
    {
        fail(QStringLiteral("A chooser was opened with no ScreenScript installed: ") + r.title);
        return std::nullopt;
    }
    std::optional<QString> choosePrinter(const ui::PrinterRequest &r) override
    {
        fail(QStringLiteral("A printer chooser was opened with no ScreenScript installed: ") + r.title);
        return std::nullopt;
    }
    // The machine's own printers never reach a test.
    QStringList printerNames() override { return {}; }
    QString defaultPrinterName() override { return {}; }
};

}  // namespace

void installScreenGuards()
{
    static Guard guard;
    ui::installMessageService(&guard);
    ui::installChooserService(&guard);
    ui::installModalHook([](QDialog &d) {
        fail(QStringLiteral("A dialog was run with no ScreenScript installed: ")
             + QString::fromLatin1(d.metaObject()->className()));
    });
    help::installViewer([](const QUrl &url) {
        fail(QStringLiteral("Help was opened with no ScreenScript installed: ") + url.toString());
        return true;
    });
}

ScreenScript::ScreenScript()
    : m_previousMessages(ui::installMessageService(this)),
      m_previousChoosers(ui::installChooserService(this)),
      m_previousHook(ui::installModalHook([this](QDialog &d) { drive(d); })),
      m_previousViewer(help::installViewer([this](const QUrl &url) {
          m_help << url;
          return true;
      }))
{
}

ScreenScript::~ScreenScript()
{
    ui::installMessageService(m_previousMessages);
    ui::installChooserService(m_previousChoosers);
    ui::installModalHook(std::move(m_previousHook));
    help::installViewer(std::move(m_previousViewer));
    if (QTest::currentTestFailed())
        return;
    for (const Scripted &s : std::as_const(m_answers))
        fail(QStringLiteral("A scripted answer was never asked for: ") + s.question.value_or(ui::answerName(s.answer)));
    for (const Handler &h : m_handlers)
        if (!h.every && !h.used)
            fail(QStringLiteral("A dialog handler was never used: ") + h.name);
    if (!m_choices.isEmpty())
        fail(QStringLiteral("A scripted choice was never asked for: ") + m_choices.front().value);
}

// ---- messages

void ScreenScript::answer(ui::Answer answer) { m_answers.append({std::nullopt, answer}); }

void ScreenScript::answer(const QString &question, ui::Answer answer) { m_answers.append({question, answer}); }

QStringList ScreenScript::texts() const
{
    QStringList out;
    for (const ShownMessage &m : m_messages)
        out << m.text;
    return out;
}

QString ScreenScript::lastText() const { return m_messages.isEmpty() ? QString() : m_messages.back().text; }

void ScreenScript::clear()
{
    m_messages.clear();
    m_beeps = 0;
    m_dialogsRun.clear();
    m_fileRequests.clear();
    m_printerRequests.clear();
    m_help.clear();
}

ui::Answer ScreenScript::present(const ui::Message &m)
{
    m_beeps += m.beeps;
    ui::Answer given = m.buttons.isEmpty() ? ui::Answer::Ok : m.buttons.front();
    if (isQuestion(m)) {
        if (m_answers.isEmpty()) {
            fail(QStringLiteral("Unanswered question: ") + m.text);
            given = cautious(m.buttons);
        } else {
            const Scripted next = m_answers.takeFirst();
            if (next.question && *next.question != m.text)
                fail(QStringLiteral("Asked \"%1\" where the script expected \"%2\"").arg(m.text, *next.question));
            if (!m.buttons.contains(next.answer))
                fail(QStringLiteral("The question \"%1\" has no %2 button").arg(m.text, ui::answerName(next.answer)));
            given = next.answer;
        }
    }
    m_messages.append({m.kind, m.text, m.buttons, m.beeps, given});
    return given;
}

void ScreenScript::beep(int times) { m_beeps += times; }

// ---- dialogs

void ScreenScript::addHandler(std::type_index type, const char *name, bool every, std::function<void(QDialog &)> run)
{
    m_handlers.push_back({type, QString::fromLatin1(name), every, std::move(run)});
}

void ScreenScript::drive(QDialog &dialog)
{
    m_dialogsRun << QString::fromLatin1(dialog.metaObject()->className());
    const std::type_index type(typeid(dialog));
    Handler *chosen = nullptr;
    for (Handler &h : m_handlers) {
        if (h.type == type && !h.every && !h.used) {
            chosen = &h;
            break;
        }
    }
    if (!chosen)
        for (Handler &h : m_handlers)
            if (h.type == type && h.every)
                chosen = &h;
    if (!chosen) {
        fail(QStringLiteral("No handler for the dialog ") + m_dialogsRun.back());
        return;
    }
    chosen->used = true;
    // A copy: the handler may add handlers (and so move the list) while it runs.
    const std::function<void(QDialog &)> run = chosen->run;
    // As on the desktop, the dialog is the active window while it runs (keys typed go to its
    // focused box), and its opener is active again once it has closed.
    const QPointer<QWidget> opener = QApplication::activeWindow();
    QApplication::setActiveWindow(&dialog);
    run(dialog);
    if (dialog.isVisible()) {
        dialog.close();
        if (dialog.isVisible())
            fail(QStringLiteral("The dialog %1 refused to close after its handler").arg(m_dialogsRun.back()));
    }
    if (opener && opener->isVisible())
        QApplication::setActiveWindow(opener);
}

// ---- choosers

void ScreenScript::chooseFile(const QString &path) { m_choices.append({Choice::File, path}); }
void ScreenScript::choosePrinter(const QString &printer) { m_choices.append({Choice::Printer, printer}); }
void ScreenScript::setPrinters(const QStringList &names, const QString &defaultName)
{
    m_printers = names;
    m_defaultPrinter = defaultName;
}

void ScreenScript::cancelChooser() { m_choices.append({Choice::Cancel, QStringLiteral("(cancel)")}); }

std::optional<QString> ScreenScript::takeChoice(Choice::Kind kind, const QString &what)
{
    if (m_choices.isEmpty()) {
        fail(QStringLiteral("Unanswered chooser: ") + what);
        return std::nullopt;
    }
    const Choice c = m_choices.takeFirst();
    if (c.kind == Choice::Cancel)
        return std::nullopt;
    if (c.kind != kind) {
        fail(QStringLiteral("The chooser \"%1\" got a scripted choice of another kind").arg(what));
        return std::nullopt;
    }
    return c.value;
}

std::optional<QString> ScreenScript::chooseFile(const ui::FileRequest &request)
{
    m_fileRequests << request;
    return takeChoice(Choice::File, request.title);
}

std::optional<QString> ScreenScript::choosePrinter(const ui::PrinterRequest &request)
{
    m_printerRequests << request;
    return takeChoice(Choice::Printer, request.title);
}

void showForm(ui::Form &form)
{
    form.show();
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    form.deliverPendingActivation();
}

}  // namespace tvtest
