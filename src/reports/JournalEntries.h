#pragma once

// What the journal-entry reports print, read without a report: the selection a report dialog
// hands over, the lines each report selects, its account totals, its section totals and its
// closing figures. The tax-adjustment reports read exactly what their counterparts read; they
// only print the business figures in more places.
//
// Every selection finds the lines of a ledger account through the one account-lines rule
// (data/LedgerLines.h): an account shows the lines of its own company, code and department,
// never another department's lines that share its code, and a line is listed once. A report's
// lines and its totals are read inside one read transaction, so the totals it prints are those
// of the lines it prints even while another desktop posts.
//
//     journal::ReportSelection sel;
//     sel.iCoyCode = 1;
//     sel.dToDate = QDate::currentDate();
//     auto data = journal::readSectionReport(db, journal::ReportKind::Summary, sel);
//     // data->income.accounts[0].total.amount, data->income.total, data->expenses.total ...

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace journal {

enum class ReportKind {
    AllEntries,       // every account of the company, both sections
    Department,       // the accounts of one department
    Summary,          // account totals only; no private accounts, no journal adjustments
    CashOnly,         // lines not banked, of accounts that are not private
    AllJournalAudit,  // every line of the company, by account code and date
    DeptAudit,        // every line of one department
    Account,          // the lines of one account code
    AccountAndDept,   // the lines of one account code in one department
};

bool isSectionReport(ReportKind kind);

// The choices of the report dialog.
struct ReportSelection {
    int iCoyCode = 0;
    bool bFromDate = false;
    QDate dFromDate;
    QDate dToDate;
    QString sLinkCode;
    QString sAcctCode;
    bool bExclTax = false;
    bool bForDept = false;

    // dFromDate when bFromDate, else 1 January 1900.
    QDate startDate() const;
};

// Sums of a set of lines.
struct Sums {
    double amount = 0.0;
    double gst = 0.0;
    double busAmt = 0.0;
    qint64 lines = 0;

    // BUSAMT, less GSTAMT when the GST is excluded.
    double business(bool exclTax) const;
    Sums &operator+=(const Sums &other);
};

struct EntryLine {
    QString acctCode;
    QString desc;
    QString ref;
    QString reason;
    qint64 tranNum = 0;
    QDate date;
    double amount = 0.0;
    double gst = 0.0;
    double busAmt = 0.0;

    double business(bool exclTax) const { return busAmt - (exclTax ? gst : 0.0); }
};

// An account with at least one selected line.
struct AccountEntries {
    QString acctCode;
    QString descr;
    QList<EntryLine> lines;  // in date order; empty for the summary, which prints none
    Sums total;              // over the account's selected lines
};

struct EntrySection {
    bool listed = false;  // the section's account list is not empty
    QList<AccountEntries> accounts;  // in account-code order
    Sums total;           // from the section's own sum
};

struct SectionReportData {
    QString companyName;
    QString departmentName;
    EntrySection income;
    EntrySection expenses;
};

// The all-entries, department, summary and cash-only reports. Nothing (with `error`) when a
// query fails.
std::optional<SectionReportData> readSectionReport(const db::Database &db, ReportKind kind,
                                                   const ReportSelection &selection, db::Error *error = nullptr);

struct LineListData {
    QString companyName;
    QString departmentName;
    QString accountDescr;    // the account report's heading
    QList<EntryLine> lines;
    Sums printed;            // over the listed lines
    Sums income, expenses;   // the closing sums of the audits, by account type
};

// The two audits, the account report and the account-and-department report.
std::optional<LineListData> readLineList(const db::Database &db, ReportKind kind, const ReportSelection &selection,
                                         db::Error *error = nullptr);

// The dialog's choices, as the routing table reads them.
struct RouteChoices {
    bool audit = false;
    bool cashOnly = false;
    bool deptTicked = false;
    bool deptFound = false;
    bool details = true;
    bool ledgerTicked = false;
    bool ledgerFound = false;
};

struct Route {
    bool runs = false;  // false: the choices name no report, and nothing happens
    ReportKind kind = ReportKind::AllEntries;
    bool forDept = false;  // the summary of one department
};

// The first row of the routing table that the choices match: audit first, then cash only, then
// department and details.
Route routeOf(const RouteChoices &choices);

}  // namespace journal
