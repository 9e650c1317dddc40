#pragma once

// What the statement dialog and the overdue statement dialog share: the customer code typed,
// picked (the customer picker) or reached with the navigator over the company's customers, its
// name or "not found" beside it, the slip, notes and letterhead options and the date, and the
// three roads "&Print" (the default printer), "Pre&View" (a preview captioned "Statement") and
// "Email" (statement.pdf in the program folder, handed to the e-mail sender; an address typed
// there for a customer without one is kept on the customer). The three roads pass the same
// options, so a statement reads the same whichever way it goes out. The options are set once,
// when the dialog opens: a return from the picker, a preview or a message keeps the choices.

#include "Statements.h"

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

class TEmailOrderForm;

namespace ui {
class DateEdit;
class Navigator;
}  // namespace ui

namespace debtors {

class StatementDialog : public ui::Form {
    Q_OBJECT
public:
    explicit StatementDialog(QWidget *parent, const QString &codeCaption, const QString &dateCaption);
    ~StatementDialog() override;

    int iCoyCode = 0;
    QString sClientCode;  // the customer to start on; empty: the company's first
    bool bHasInvoices = false;

    QLineEdit *CliCodeEdit;
    QPushButton *CliBtn;
    QLabel *CliNameLabel;
    ui::Navigator *DBNavigator1;
    QComboBox *SlipCombo;  // "Include payment slip :"
    QLabel *DateLabel;
    ui::DateEdit *DatePicker;
    QCheckBox *NotesCheck;       // "Include notes"
    QCheckBox *LetterHeadCheck;  // "Leave letterhead clear"
    QPushButton *EmailBtn;
    QPushButton *PrintBtn;
    QPushButton *PreviewBtn;
    QPushButton *ExitBtn;

    db::PagedQuery CustomersList;

    static QString previewCaption() { return QStringLiteral("Statement"); }
    // The customer the code edit found last.
    const StatementCustomer &customer() const { return m_customer; }

    // The statement of the dialog's choices, made for one road.
    virtual std::unique_ptr<StatementDocument> makeStatement() const = 0;

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;

    // The caption once the company is known; the text shown for a customer found; the invoice
    // test of a customer found; the start values of the dialog's own options.
    virtual QString captionFor(const QString &busName) const = 0;
    virtual QString nameText(const StatementCustomer &c) const = 0;
    virtual QString notFoundText() const = 0;
    virtual bool hasInvoices(const StatementCustomer &c) const = 0;
    virtual void resetOptions() {}
    // The e-mail sender's type, standard text and subject.
    virtual void prepareSender(::TEmailOrderForm &sender) const = 0;

    QVBoxLayout *optionsBox() const { return m_options; }

private:
    void lookUpCustomer();
    void showNavigatorCustomer();
    bool roadOpen(const QString &noInvoices);
    void PrintClick();
    void PreviewClick();
    void EmailClick();
    void CliBtnClick();

    QVBoxLayout *m_options = nullptr;
    StatementCustomer m_customer;
};

}  // namespace debtors
