#pragma once

// Running a company's recurring invoices: the schedules that are due today (active, next run on
// or before today), and Run, which turns the selected one into a numbered invoice with its lines,
// stock movements and debtor row (runRecurringInvoice, one unit), prints or previews it as a tax
// invoice or, with "Include payment slip", as the payment-slip invoice (caption "Invoice"), and
// moves the schedule on. "Set up invoice" opens the set-up of the schedules (LQRecInvoice.h).
// Opened by the invoice window with sCoyCode (the company number as text); bTranRun tells it
// that the last run made an invoice, so that it reads its invoices again.

#include "RecurringInvoices.h"

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace ui {
class Grid;
}

class TRecInvoiceForm : public ui::Form {
    Q_OBJECT
public:
    explicit TRecInvoiceForm(QWidget *parent = nullptr);

    QString sCoyCode;         // in
    bool bTranRun = false;    // out: the last run made its invoice and moved its schedule on
    qint64 iNextInvNo = 0;    // the invoice number taken by the current run
    bool bRunning = false;

    db::Query DueQuery;       // the schedules due today

    QLabel *HeadingLabel;     // "The following recurring invoices are ready to run. "
    ui::Grid *DBGrid1;
    QLabel *StatusLabel;
    QCheckBox *IncNotesCheck;     // "Include notes "
    QCheckBox *LetterheadCheck;   // "Use preprinted  letterhead"
    QCheckBox *SlipCheck;         // "Include payment slip"
    QCheckBox *PreviewCheck;      // "Preview invoice"
    QPushButton *RunBtn;
    QPushButton *SetupBtn;        // "Set up invoice"
    QPushButton *ExitBtn;

    // Reads the due list again, staying on the schedule shown when it is still due.
    void RunQuery();
    void RunRecTrans();

    static QString noneDueText() { return QStringLiteral("No invoices due today."); }
    static QString previewActiveText() { return QStringLiteral("The preview is already active.  Reselect it."); }
    static QString captionOfDocuments() { return QStringLiteral("Invoice"); }

protected:
    void formShow() override;
    bool formCanClose() override;

private:
    int coyCode() const { return sCoyCode.trimmed().toInt(); }
    void showCurrent();
    void PrintRAInvoice(const invoicing::RecurringSchedule &schedule, qint64 invoiceNo);
    void PrintNonRAInvoice(const invoicing::RecurringSchedule &schedule, qint64 invoiceNo);
    void SetupClick();
};
