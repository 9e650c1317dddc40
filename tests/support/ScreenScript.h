#pragma once

// Drives screens in tests without a modal loop. While a ScreenScript lives it stands in for the
// message service, the file/folder/printer choosers, the modal runner and the help viewer:
// - every message is kept with its kind, exact text, buttons and beeps, in order;
// - questions are answered from the script in order; a question with no answer left fails the
//   test (and gets the cautious answer: Cancel, else No);
// - each dialog run through ui::runModal goes to the handler given for its class, already shown
//   and activated; the handler acts on it as a user would and lets it close. A dialog with no
//   handler fails the test and is closed by its close box;
// - choosers return the scripted paths; one with no answer fails the test and is cancelled.
// Answers and handlers still unused when the script goes fail the test too.
//
//     tvtest::ScreenScript script;
//     script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) {
//         picker.DBGrid1->setCurrentRow(2);
//         picker.BitBtn1->click();
//     });
//     script.answer(QStringLiteral("Delete this payment?"), ui::Answer::Yes);
//     QTest::keyClick(form.ChequeNoEdit, Qt::Key_F6);
//     QCOMPARE(script.texts(), QStringList{...});

#include "platform/ui/Choosers.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalRunner.h"

#include <QDialog>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace tvtest {

struct ShownMessage {
    ui::MsgKind kind;
    QString text;
    QList<ui::Answer> buttons;
    int beeps;
    ui::Answer answer;  // the button the script pressed
};

class ScreenScript : public ui::MessageService, public ui::ChooserService {
public:
    ScreenScript();
    ~ScreenScript() override;
    ScreenScript(const ScreenScript &) = delete;
    ScreenScript &operator=(const ScreenScript &) = delete;

    // ---- messages
    // The next question gets this answer.
    void answer(ui::Answer answer);
    // The next question must read exactly `question`; it gets this answer.
    void answer(const QString &question, ui::Answer answer);
    QList<ShownMessage> messages() const { return m_messages; }
    // The texts of every message, in order.
    QStringList texts() const;
    QString lastText() const;
    // Beeps sounded, with messages or alone.
    int beeps() const { return m_beeps; }
    void clear();

    // ---- dialogs
    // The next dialog of class D goes to this handler (handlers of one class are used in order).
    template <typename D>
    void onDialog(std::function<void(D &)> handler)
    {
        addHandler(typeid(D), D::staticMetaObject.className(), false,
                   [h = std::move(handler)](QDialog &d) { h(static_cast<D &>(d)); });
    }
    // Every dialog of class D goes to this handler (after the one-time ones).
    template <typename D>
    void onEveryDialog(std::function<void(D &)> handler)
    {
        addHandler(typeid(D), D::staticMetaObject.className(), true,
                   [h = std::move(handler)](QDialog &d) { h(static_cast<D &>(d)); });
    }
    // The class names of the dialogs run, in order.
    QStringList dialogsRun() const { return m_dialogsRun; }

    // ---- choosers
    void chooseFile(const QString &path);  // the next file or folder chooser picks this
    void choosePrinter(const QString &printer);
    void cancelChooser();  // the next chooser (of any kind) is cancelled
    QList<ui::FileRequest> fileRequests() const { return m_fileRequests; }
    QList<ui::PrinterRequest> printerRequests() const { return m_printerRequests; }
    // The printers the machine has, and its default one (none of either until set).
    void setPrinters(const QStringList &names, const QString &defaultName = {});

    // ---- help
    QList<QUrl> helpOpened() const { return m_help; }

    // Services.
    ui::Answer present(const ui::Message &message) override;
    void beep(int times) override;
    std::optional<QString> chooseFile(const ui::FileRequest &request) override;
    std::optional<QString> choosePrinter(const ui::PrinterRequest &request) override;
    QStringList printerNames() override { return m_printers; }
    QString defaultPrinterName() override { return m_defaultPrinter; }

private:
    struct Handler {
        std::type_index type;
        QString name;
        bool every;
        std::function<void(QDialog &)> run;
        bool used = false;
    };
    struct Scripted {
        std::optional<QString> question;
        ui::Answer answer;
    };
    struct Choice {
        enum Kind { File, Printer, Cancel } kind;
        QString value;
    };
    void addHandler(std::type_index type, const char *name, bool every, std::function<void(QDialog &)> run);
    void drive(QDialog &dialog);
    std::optional<QString> takeChoice(Choice::Kind kind, const QString &what);

    QList<ShownMessage> m_messages;
    QList<Scripted> m_answers;
    int m_beeps = 0;
    std::vector<Handler> m_handlers;
    QStringList m_dialogsRun;
    QList<Choice> m_choices;
    QList<ui::FileRequest> m_fileRequests;
    QList<ui::PrinterRequest> m_printerRequests;
    QStringList m_printers;
    QString m_defaultPrinter;
    QList<QUrl> m_help;

    ui::MessageService *m_previousMessages;
    ui::ChooserService *m_previousChoosers;
    ui::ModalHook m_previousHook;
    std::function<bool(const QUrl &)> m_previousViewer;
};

// Shows a form the way the runner does (show step, then its first activation) for tests that
// drive a screen directly, and makes it the active window so that focus moves within it.
void showForm(ui::Form &form);

// Until a test installs a ScreenScript, a message, chooser or dialog fails the test instead of
// waiting for a user who is not there. The test main installs it.
void installScreenGuards();

}  // namespace tvtest
