#pragma once

// The export of one company's transactions of a period for another installation (the pair of
// ExchangePair.h) or another package: the three selections (journal lines with their accounts,
// bank transactions, payments), the business amount rule, and one writer per format. The
// export window gathers the period, format and codes, calls exportTransactions() and shows the
// outcome.
//
// Every file is built whole, then written under a temporary name and put in place with the
// others of its export (the pair, the two MYOB files), so a failed export leaves the files of
// the one before as they were. The Brackwell export empties and fills the CASHMAN table in one
// transaction and writes the same rows as CASHMAN.DBF in the data folder.
//
//     maintenance::ExportRequest r;
//     r.format = maintenance::ExportFormat::Myob; r.coyCode = 1; r.from = ...; r.to = ...;
//     r.chequeCode = "1-1100"; r.bankCode = "1-1200";
//     const maintenance::ExportResult done = maintenance::exportTransactions(db, r, progress);

#include "ExchangePair.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace maintenance {

enum class ExportFormat { Tallyvane, Kestrel, Excel, Myob, Quicken, Brackwell };

// The format list's entries, in the order of ExportFormat.
const QStringList &exportFormatNames();
std::optional<ExportFormat> exportFormatNamed(const QString &name);

// The period the window proposes: 1 April of the financial year that holds `today` to today.
struct ExportPeriod {
    QDate from;
    QDate to;
};
ExportPeriod defaultExportPeriod(const QDate &today);
// The end of a year that starts on `from`: one year later less a day (1 April 2016 -> 31 March
// 2017, 1 March 2016 -> 28 February 2017).
QDate yearEndFrom(const QDate &from);

// One journal line of the selection, with its account's export code and private share.
struct JournalRow : PairJournalLine {
    QString expCode;
    bool domestic = false;
    int allocPer = 0;
};

// The amount a line counts for Kestrel, Quicken and Brackwell: BUSAMT on a domestic account,
// AMOUNT otherwise; nothing (the line is left out) on a wholly private domestic account.
std::optional<double> businessAmount(const JournalRow &row);

struct PaymentRow {
    QString chequeNo;
    QDate chqDate;
    double amount = 0.0;
    QString key;  // CHQBNKCOY, which the payment's lines carry
};
struct PaymentLineRow {
    QString narrative;
    QString acctCode;
    double totAmt = 0.0;
    double gstAmt = 0.0;
};

// The selections, company and period inclusive. The counts are -1 (with `error`) when the
// query fails; the walks stop when `row` returns false.
int countJournalSelection(const db::Database &db, int coyCode, const QDate &from, const QDate &to, db::Error *error);
bool forEachJournalRow(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                       const std::function<bool(const JournalRow &)> &row, db::Error *error);
int countBankSelection(const db::Database &db, int coyCode, const QDate &from, const QDate &to, db::Error *error);
bool forEachBankRow(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                    const std::function<bool(const PairBankLine &)> &row, db::Error *error);
bool paymentSelection(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                      QList<PaymentRow> &rows, db::Error *error);
// The lines of one payment (by its key) whose accounts are in the company's chart.
bool paymentLines(const db::Database &db, int coyCode, const PaymentRow &payment, QList<PaymentLineRow> &rows,
                  db::Error *error);
// The SOURCE letter of a Brackwell row: by the line's REASON, and for a reason the table does not
// name "D" for an income line and "C" for an expense line.
QString brackwellSource(const QString &reason, const QString &tranType);

// An MYOB amount: "$" and the amount in the form 0.00, in double quotes when longer than seven
// characters.
QString myobAmount(double amount);

struct ExportRequest {
    ExportFormat format = ExportFormat::Tallyvane;
    int coyCode = 0;
    QDate from;
    QDate to;
    QString chequeCode;  // MYOB cheque account; Brackwell GST-on-receipts account
    QString bankCode;    // MYOB bank account; Brackwell GST-on-payments account
    bool balance = false;  // Brackwell: write the four balancing rows
    QDate today;           // the date of the balancing rows (today when not set)
};

// The progress bar of the window: its maximum for a file's rows, then a step per row.
struct ExportProgress {
    std::function<void(int rows)> begin;
    std::function<void()> step;
};

struct ExportResult {
    bool ok = false;
    QStringList messages;  // the writer's own messages, each shown with a beep, before "Export failed."
    QStringList files;     // the files written, full paths, in copy order
    int copied = 0;        // Brackwell rows copied and lines missed
    int missed = 0;
};

ExportResult exportTransactions(const db::Database &db, const ExportRequest &request, const ExportProgress &progress = {});

// Texts of the export.
QString noEntriesText();
QString noChequesText();
QString noBankTransactionsText();
QString noTotalsText();
QString noExportCodeText(const QString &acctCode);
inline const QString kKestrelFileName = QStringLiteral("CashMan.txt");
inline const QString kExcelFileName = QStringLiteral("KDWExcel.csv");
inline const QString kMyobJournalName = QStringLiteral("JOURNAL.txt");
inline const QString kMyobSpendName = QStringLiteral("SPENDMONEY.txt");
inline const QString kQuickenFileName = QStringLiteral("KDWtoQuik.qif");
inline const QString kBrackwellFileName = QStringLiteral("CASHMAN.DBF");
inline const QString kErrorLogName = QStringLiteral("KDWErr.txt");

}  // namespace maintenance
