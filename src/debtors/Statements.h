#pragma once

// The customer statements:
// - TClientInvStatement, one customer and date: the invoices, and with bInclPayment the
//   receipts, write-offs and credit and debit notes, then the totals and the standing notes; A4;
// - TDebtorsStatementForm, every customer of an aged debtors run, each on a new page with its
//   own letterhead and totals; US Letter;
// - TOverDueInvStatement, one customer's outstanding invoices due before a date with what each
//   still owes and its GST content; US Letter.
// Each may end its customer's first page with a payment slip (bInclSlip) showing the whole
// amount due of that customer. What the statements print comes from CustomerDebt.h; here it is
// only laid out. The opener sets the parameters, the caption, and previews, prints or exports:
//
//     TClientInvStatement st(this);
//     st.iCoyCode = QStringLiteral("1"); st.sCliCode = QStringLiteral("SMITH");
//     st.dtDateTo = QDate::currentDate(); st.bInclPayment = true;
//     st.setCaption(QStringLiteral("Statement"));
//     st.preview();
//
// The tax-invoice line and the GST number print only for a company registered for GST.

#include "CustomerDebt.h"

#include "documents/InvoiceDocument.h"
#include "documents/PrintedDocument.h"

#include <QDate>
#include <QStringList>

namespace debtors {

struct StatementCompany {
    QString busName, address1, address2, address3, phone, gstNumber;
    bool gstEnabled = false;
    double gstPercent = 0.0;
};

struct StatementCustomer {
    bool found = false;
    QString cliCode, clientCoy, fullName, postAddr1, postAddr2, postAddr3, postZone, emailId;
    bool closed = false;  // CANBILL 0
};

bool readStatementCompany(const db::Database &db, int coyCode, StatementCompany &out, db::Error *error = nullptr);
// The company's customer of the code with its address row.
bool readStatementCustomer(const db::Database &db, int coyCode, const QString &cliCode, StatementCustomer &out,
                           db::Error *error = nullptr);

// One overdue invoice: what it still owes and the GST content of that.
struct OverdueInvoice {
    QString invoiceNo;
    QString desc;
    double due = 0.0;
    double gst = 0.0;
    QDate dueDate;
};

// The customer's invoices still owing (data::amountOwing not 0) that fell due strictly before
// `before`, with the GST content at the company's rate (0 without GST); `totalDue`, `totalGst`
// their sums.
bool readOverdueInvoices(const db::Database &db, int coyCode, const QString &cliCode, const QDate &before,
                         double gstPercent, QList<OverdueInvoice> &out, double *totalDue, double *totalGst,
                         db::Error *error = nullptr);
// Whether the customer has an invoice still owing entered on or before the date.
bool hasOutstandingInvoice(const db::Database &db, int coyCode, const QString &cliCode, const QDate &enteredBy);

// What the three statements share: the company, the letterhead texts, the tax label, the
// standing notes, and the bands of the letterhead, the customer's heading and the slip.
class StatementDocument : public documents::PrintedDocument {
public:
    StatementDocument(QWidget *owner, const report::PageSetup &page);

    const StatementCompany &company() const { return m_company; }
    QString sTaxLabel;
    bool bFooterPrinted = false;

protected:
    // The company, the letterhead settings and the tax label; the notes with `notes`.
    bool prepareCommon(int coyCode, bool letterHead, bool notes);
    void loadLogo(int coyCode, bool recordedOnly, bool letterHead);

    double width() const;
    void addPageHeader(report::Report &rpt, bool letterHead);
    // The company's address lines at the right of `band`, 5 mm apart from `top`; blank on letterhead.
    void addAddress(report::Band &band, const QStringList &lines, double top, bool letterHead);
    // The title of a one-customer statement: the logo, "Client Statement." and the address and phone.
    void addClientTitle(report::Report &rpt, bool letterHead);
    // The report's one row: the customer when on file, else none.
    static void setCustomerRow(report::Report &rpt, const StatementCustomer &c);
    // The customer's name and postal address at the left, the period and tax lines at the right.
    void addHeading(report::Band &band, double top, const StatementCustomer &c, const QString &dateCaption, const QDate &date,
                    const QString &taxInvoiceText);
    // The slip of the customer that `current` names, once per customer.
    void addSlip(report::Report &rpt, std::function<QString()> code, std::function<double()> due,
                 std::function<int()> current);
    // The standing notes under the totals.
    void addNotes(report::Band &band, double top);

    StatementCompany m_company;
    documents::Letterhead m_letterhead;
    QStringList m_notes;
    QList<int> m_slipsPrinted;
};

class TClientInvStatement : public StatementDocument {
public:
    explicit TClientInvStatement(QWidget *owner = nullptr);

    QString iCoyCode;  // the company number as text
    QString sCliCode;
    QDate dtDateTo;
    bool bFrom = false;
    bool bInclPayment = false;
    bool bInclSlip = false;
    bool bInclNotes = false;
    bool bLetterHead = false;

    const CustomerDebt &debt() const { return m_debt; }
    double dTotDue = 0.0;
    double dTotGST = 0.0;

    static QString reportTitle() { return QStringLiteral("Clientdebt"); }

protected:
    bool prepare() override;
    void layOut(report::Report &rpt) override;

private:
    StatementCustomer m_customer;
    CustomerDebt m_debt;
};

class TDebtorsStatementForm : public StatementDocument {
public:
    explicit TDebtorsStatementForm(QWidget *owner = nullptr);

    QString iCoyCode;
    QString sKeyCode;
    QDate dtToDate;
    bool bInclPayment = false;
    bool bInclSlip = false;
    bool bLetterHead = false;

    const QList<StatementCustomer> &customers() const { return m_customers; }
    const QList<CustomerDebt> &debts() const { return m_debts; }

protected:
    bool prepare() override;
    void layOut(report::Report &rpt) override;

private:
    QList<StatementCustomer> m_customers;
    QList<CustomerDebt> m_debts;
};

class TOverDueInvStatement : public StatementDocument {
public:
    explicit TOverDueInvStatement(QWidget *owner = nullptr);

    QString iCoyCode;
    QString sCliCode;
    QDate dtDateTo;
    bool bInclSlip = false;
    bool bInclNotes = false;
    bool bLetterHead = false;

    double dTotDue = 0.0;
    double dTotGST = 0.0;
    const QList<OverdueInvoice> &rows() const { return m_rows; }

protected:
    bool prepare() override;
    void layOut(report::Report &rpt) override;

private:
    StatementCustomer m_customer;
    QList<OverdueInvoice> m_rows;
};

}  // namespace debtors
