#pragma once

// What the creditors routines read of their own and their neighbours' tables: the company's
// GST settings, a ledger account of the company, a supplier, and the outcome every posting
// routine hands back to the screen that called it.

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace creditors {

// The result of a posting routine: done, or refused with the text the screen shows word for
// word. A failure of the engine carries the driver's text and statement beside the message.
struct Outcome {
    bool ok = true;
    QString message;
    db::Error error;

    static Outcome done() { return {}; }
    static Outcome refused(const QString &message) { return {false, message, {}}; }
    static Outcome failed(const db::Error &error);
    explicit operator bool() const { return ok; }
};

// The message of a post that did not go through.
QString notSavedMessage();

// Runs one user action's writes in one transaction: they commit together when `work` is done,
// and are all rolled back when it refuses or fails (or the commit fails).
Outcome postTogether(const db::Database &db, const std::function<Outcome()> &work);

// The company's GST settings (LQCNTRL): the rate counts only while GST is enabled.
struct CompanyGst {
    bool found = false;
    bool enabled = false;
    double percent = 0.0;  // 0 when GST is not enabled
    QString basis;         // GSTTYPE: "I" invoice, "P" payments, "H" hybrid
    QString busName;

    // Cash-journal rows of refunds are settled at once unless the company pays GST on the
    // payments basis.
    bool settlesAtOnce() const { return enabled && basis.trimmed() != QLatin1String("P"); }
};
CompanyGst readCompanyGst(const db::Database &db, int coyNo);

// A ledger account of the company (LQACCDET), found by its code.
struct LedgerAccount {
    bool found = false;
    QString acctCode;
    QString linkCode;
    QString typeCode;
    QString descr;
    int branch = 0;
    bool gstApplies = false;
    bool domestic = false;
    int allocPer = 0;  // private share in per cent

    // The business share in per cent: 100 less the private share of a domestic account.
    double businessPercent() const;
    // The account's line beside its code: the description with its private share.
    QString shareText() const;
};
LedgerAccount findLedgerAccount(const db::Database &db, int coyNo, const QString &acctCode);

// A supplier of the company (LQSUPP), found by its exact code.
struct Supplier {
    bool found = false;
    qint64 recNo = 0;
    QString suppCode;
    QString suppCoy;
    QString busName;
    QString fullName;
    bool gstReg = false;
    QString supTrNo;
};
Supplier findSupplier(const db::Database &db, int coyNo, const QString &suppCode);

// A supplier charge (CREDITORS) by its key, with its row number as RECNO.
std::optional<QVariantMap> readCharge(const db::Database &db, const QString &invSupCoy);

// The amount still owed on a charge, to the cent: AMOUNT - TOTCREDIT + TOTDEBIT - AMTPAID.
double chargeAmountDue(double amount, double totCredit, double totDebit, double amtPaid);

}  // namespace creditors
