#pragma once

// What every writer of a cash-journal row (LQACTTR) takes from the ledger account, the
// company's GST settings and the amount: the account's codes and department, the income or
// expense sense, the business share and the GST content. A writer fills these values, then its
// own keys, reference, description and REASON.
//
//     const auto account = data::findLedgerAccount(db, coy, "200");
//     const data::CompanyGst gst = data::readCompanyGst(db, coy);
//     const auto values = data::cashJournalValues(*account, coy, gst,
//                                                 data::departmentChargesGst(db, account->linkCode),
//                                                 115.0, data::PrivateShareRule::BusinessPercent);
//     journal.insert();
//     values.applyTo(journal);

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Database;
class Table;
}  // namespace db

namespace data {

// The facts of one ledger account (LQACCDET) that the cash journal needs.
struct LedgerAccount {
    QString acctCode;
    QString fullCode;
    QString descr;
    QString linkCode;  // the department's link code; "0" on a company-level account
    int branch = 0;
    QString typeCode;  // "INC" or "EXP"
    bool gstApplies = false;
    bool domestic = false;
    int allocPer = 0;  // private share in per cent
    QString domLink;
    QString domAcct;
    QString domDept;
    QString domFullCode;

    bool isIncome() const { return typeCode.trimmed().compare(QLatin1String("INC"), Qt::CaseInsensitive) == 0; }
    bool isExpense() const { return typeCode.trimmed().compare(QLatin1String("EXP"), Qt::CaseInsensitive) == 0; }
};

// The company's account with this code; nothing when it has none.
std::optional<LedgerAccount> findLedgerAccount(const db::Database &db, int coyCode, const QString &acctCode);

// The company's GST settings from its control record (disabled when the company has no row).
struct CompanyGst {
    bool enabled = false;
    double percent = 0.0;
    QString basis;  // "I" invoice, "P" payments, "H" hybrid
};
CompanyGst readCompanyGst(const db::Database &db, int coyCode);

// Whether GST is on for the department of a link code; a company-level link, or a department
// that cannot be found, leaves it on.
bool departmentChargesGst(const db::Database &db, const QString &linkCode);

// The department link code and number a cash-journal row carries for the account: the company
// number alone and department 0 for a company-level account.
QString journalLinkCode(const LedgerAccount &account, int coyCode);
int journalBranch(const LedgerAccount &account, int coyCode);

// TRANTYPE of the row from the account's TYPECODE: "I" for "INC", "E" otherwise.
QString journalTranType(const QString &typeCode);

// The business share in per cent: 100 for an account that is not private, 100 - ALLOCPER for a
// private one, 0 when nothing of it is business.
int businessPercent(const LedgerAccount &account);

// How a writer books the business share of a partly private account: the whole amount (a
// statement's one-line cheque payments) or its business per cent (bank entries, payment lines).
enum class PrivateShareRule { WholeAmount, BusinessPercent };

// The business share of an amount of the account under the rule: the whole amount for an
// account that is not private (or under WholeAmount), 0 for a wholly private one, else its
// business per cent to the cent. Payment lines take the share of their GST the same way.
double businessShare(const LedgerAccount &account, double amount, PrivateShareRule rule);

// The account, sense and money values of one cash-journal row.
struct CashJournalValues {
    QString coyCode;
    QString acctCode;
    QString fullCode;
    QString linkCode;
    int branch = 0;
    QString tranType;  // "I" or "E"
    double amount = 0.0;  // positive; the sense is tranType
    double busAmt = 0.0;
    double gstAmt = 0.0;
    bool hasGst = false;
    // GSTCALC: open (0) unless the writer's document settles the line's GST
    // (data::gstCalcOnWriting, LedgerLines.h).
    int gstCalc = 0;

    // Writes these values and the constants every writer shares (GSTTYPE "N", ZERORATED 0)
    // into the row being inserted or edited.
    void applyTo(db::Table &row) const;
};

// `amount` is GST inclusive; its sign is dropped (the sense is TRANTYPE). Amounts are held to
// cents. The GST content is amount / (100 / rate + 1) when the company charges GST, GST applies
// to the account and the department has GST on; else 0.
CashJournalValues cashJournalValues(const LedgerAccount &account, int coyCode, const CompanyGst &gst,
                                    bool departmentGst, double amount, PrivateShareRule rule);

// SRCHCODE of the row of a bank transaction (bank entry, recurring run, statement line):
// department link code, account code, reference number.
QString bankEntrySearchCode(const QString &linkCode, const QString &acctCode, qint64 refNo);

}  // namespace data
