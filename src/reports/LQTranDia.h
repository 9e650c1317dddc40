#pragma once

// "Transaction reports for : " and the company's name: the user chooses a date range and,
// optionally, one ledger account, one department and a few options, and previews or prints one
// of the eight journal-entry reports, as the routing table (journal::routeOf) chooses. The
// dialog writes nothing. The opener sets iCoyCode; nothing is returned.
//
// Previews carry the title "Audit report", one at a time; the dialog keeps taking input while
// one is open and keeps its choices between previews. Print ends the dialog; so does Exit, at
// once or, while a preview of the dialog is open, as soon as that preview has been closed.
//
// The tax-adjustment dialog (LQTaxAdjDia.h) is this dialog opening the twins of the reports.

#include "JournalEntries.h"

#include "platform/db/Table.h"
#include "platform/report/Preview.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace journal {
class JournalReportForm;
}

class TAllJournalEntries : public ui::Form {
    Q_OBJECT
public:
    explicit TAllJournalEntries(QWidget *parent = nullptr);
    ~TAllJournalEntries() override;

    int iCoyCode = 0;
    QString sAcctCode;
    QString sLinkCode;
    bool bValidTranCode = false;
    bool bValidDept = false;

    QCheckBox *FromCheckBox;
    QLabel *FromLabel;
    ui::DateEdit *FromDatePicker;
    QLabel *ToLabel;
    ui::DateEdit *ToDatePicker;
    QCheckBox *LedgerCheckBox;
    QLabel *LedgerLabel;
    QLineEdit *LedgerEdit;
    QLabel *LedgerDescLabel;
    QPushButton *ListBtn;
    QCheckBox *DeptCheckBox;
    QLabel *DeptLabel;
    QLineEdit *DeptEdit;
    ui::Navigator *DeptNavigator;
    QLabel *DeptNameLabel;
    QCheckBox *DetailsCheckBox;
    QCheckBox *AuditCheckBox;
    QCheckBox *TaxCheckBox;
    QCheckBox *CashCheckBox;
    QLabel *HelpLabel;  // "F1 - Help": shown by the tax-adjustment dialog only
    QPushButton *PreviewBtn;
    QPushButton *PrintBtn;
    QPushButton *ExitBtn;

    db::Table ControlTable;
    db::Table DeptTable;
    db::Table AcctTable;

    static QString alreadyActiveText();
    static QString stillActiveText();
    static QString accountNotFoundText();
    static QString departmentNotFoundText();

    // The routing table's choices and the selection the dialog would hand to a report now.
    journal::RouteChoices choices() const;
    journal::ReportSelection selection(const journal::Route &route) const;
    // The preview of this dialog that is open, if any.
    report::PreviewWindow *openPreview() const { return m_preview; }

protected:
    void formShow() override;
    bool formCanClose() override;
    void formClose() override;

    // What the tax-adjustment dialog changes.
    virtual QString captionPrefix() const;
    virtual QString previewTitle() const;
    virtual std::unique_ptr<journal::JournalReportForm> reportFor(journal::ReportKind kind);
    // Whether a close asked for while the dialog's own preview is open waits without a word.
    virtual bool closeWaitsSilently() const { return false; }

private:
    void FromCheckBoxClick();
    void LedgerCheckBoxClick();
    void DeptCheckBoxClick();
    void AuditCheckBoxClick();
    void ledgerCodeChanged();
    void deptCodeChanged();
    void showDeptRow();
    void ListBtnClick();
    void run(bool print);
    void previewClosed();

    QPointer<report::PreviewWindow> m_preview;
    bool m_closePending = false;
    bool m_printing = false;
};
