#pragma once

// The routines behind the payment window's header: who the payee is, whether a number is free,
// saving a header (with its counters and its bank transaction, as one unit), and writing the
// payment's one bank transaction (LQBNKTR) with its description.

#include "data/Outcome.h"
#include "PaymentNumbering.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace db {
class Table;
}

namespace payments {

// What a posting routine hands back to the window: done, or the message to show (after its
// beeps), with the engine's failure beside it when there was one.
// recNo of a header save is the header written.
using Outcome = data::Outcome;

// ---- the payee

enum class PayeeKind { Supplier, Customer, Miscellaneous };

// What the payee text names, as the window works it out on every change of the text.
struct Payee {
    QString text;          // as typed
    bool refund = false;   // the "Client Refund" box
    bool found = false;    // a registered supplier, or (refund) a customer of the company
    QString code;          // SUPPCODE, CLICODE, or "MISC"
    QString key;           // SUPPCOY, CLIENTCOY, or company "-" "MISC"
    QString name;          // the supplier's BUSNAME or the customer's FULLNAME
    QString label;         // what the window shows beside the payee
    bool hasGst = false;   // GST is claimed on the payment

    PayeeKind kind() const
    {
        return !found ? PayeeKind::Miscellaneous : refund ? PayeeKind::Customer : PayeeKind::Supplier;
    }
};

// Looks the text up: a customer by CLIENTCOY when `refund`, else a supplier by SUPPCOY. An
// empty text, or a supplier code not on file, is a miscellaneous payee; a supplier claims GST
// when it is registered and the company charges GST; a miscellaneous payee and a customer
// refund follow the company's GST setting alone, whoever was looked up before.
Payee lookUpPayee(const db::Database &db, int coyCode, const QString &text, bool refund, bool gstEnabled);

// ---- numbers in use

// Whether a bank transaction of the company (any of its accounts) has this TRANNUM.
bool bankTransactionHasNumber(const db::Database &db, int coyCode, qint64 number);
// Whether a payment of the company other than `exceptRecNo` has this TRANNUM.
bool paymentHasNumber(const db::Database &db, int coyCode, qint64 number, qint64 exceptRecNo = 0);

QString numberInUseText();          // "This transaction number is in use.. enter another."
QString duplicateOnLeavingText();   // "This is a duplicate transaction number."
QString duplicateOnSaveText(const QString &number);

// The sum of AMOUNT over the company's payments from one bank account: the opening-balance
// total of the cheques not yet on the account's statement.
double paymentsTotal(const db::Database &db, int coyCode, const QString &acctNo);

// ---- the bank transaction of a payment

// REASON of the payment's bank transaction. `name` is the supplier's BUSNAME or the customer's
// FULLNAME, or for a miscellaneous payee the name typed (empty leaves it out; only a cheque
// shows it).
QString paymentBankReason(PayType type, PayeeKind kind, const QString &name, qint64 number);

struct PaymentBankEntry {
    int coyCode = 0;
    QString bankLink;      // the paying account's BANKLINK
    QString bankCode;
    QString acctNo;
    qint64 tranNum = 0;    // the header's TRANNUM
    PayType type = PayType::Cheque;
    QDate date;
    double amount = 0.0;   // the payment's total; the row holds minus it
    QString reason;
    // For a row that is created: the department link code and number of the payment's lines.
    QString deptLinkCode;
    int branch = 0;
};

enum class MissingBankRow { Leave, Create };

// The payment's bank transaction among the rows of its account (a cursor filter on the
// BANKLINK range, bound to the payment's TRANNUM): the row a payment writes, TRANTYPE "CHQ",
// with its number. A deposit or another entry of the account that shares the number (another
// desktop took it, or it was typed) is never taken for the payment's row.
QString paymentBankRowFilter();

// Writes the payment's bank transaction (paymentBankRowFilter()) within the caller's
// transaction. A row that is not reconciled takes the bank code, account and minus the
// amount; every row takes the date and the description. A missing row is created only when
// asked. An amount not above 0 is refused with "There must be an amount greater than zero".
Outcome writePaymentBankTransaction(const db::Database &db, const PaymentBankEntry &entry, MissingBankRow missing);
// Opens `bank` (on LQBNKTR) on the payment's bank transaction among the account's rows; false
// with the engine's reason in bank.lastError().
bool openPaymentBankRow(db::Table &bank, const QString &bankLink, qint64 tranNum);
// writePaymentBankTransaction() through `bank`, open on the payment's bank transaction
// (openPaymentBankRow) earlier in the save: a row taken for editing before anything was written
// is written without reading it again.
Outcome writePaymentBankTransaction(db::Table &bank, const PaymentBankEntry &entry, MissingBankRow missing);

QString amountAboveZeroText();

// ---- saving a header

struct HeaderEntry {
    int coyCode = 0;
    qint64 recNo = 0;         // the header being edited; 0 for a new one
    QString numberText;       // as typed
    PayType type = PayType::Electronic;
    QString bankCode;
    QString acctNo;
    QString bankLink;         // the chosen account's BANKLINK
    Payee payee;
    QDate date;
    double amount = 0.0;      // as shown
    double gst = 0.0;         // as shown
    // A new header: the counters its account reserved for it.
    std::optional<Reservation> reservation;
    // An edited header: the payee text was changed during the edit (its lines' GST follows it).
    bool payeeChanged = false;

    bool adding() const { return recNo == 0; }
};

// The work on a saved payment's lines that its header's save leads to, run within the save's
// transaction: each returns false (with the engine's failure or its own reason in `error`) to
// stop the save.
struct HeaderFollowers {
    // Before an edited header whose number changed is written, while the payment has lines:
    // rewrites the keys of its lines, their cash-journal rows and its bank transaction.
    std::function<bool(const db::Database &, const HeaderEntry &, qint64 oldNumber, qint64 newNumber,
                       db::Error &error)>
        renumberDetails;
    // After an edited header is written: its lines and their cash-journal rows follow its date
    // and payee (payments::linesFollowHeader, PaymentLinePosting.h).
    std::function<bool(const db::Database &, const HeaderEntry &, db::Error &error)> linesFollow;
};

QString renumberFailedText();  // "Could not change cheque number in details."
QString payeeCannotFollowText();  // a line pays a charge or refunds an invoice of the old payee
QString notSavedText();        // "Something went wrong. The record was not saved."

// Saves a header as one unit: the header, the settlement of a new payment's counters and, after
// an edit, its bank transaction and what its followers do on its lines; a refusal or failure
// leaves none of them written (the numbers reserved when the account was chosen stay reserved).
// A number that is not a whole number, a new payment numbered like another, a changed number
// that the details cannot follow, and another payee while a line pays one of the old payee's
// charges or refunds one of its invoices are refused with their messages.
Outcome saveHeader(const db::Database &db, const HeaderEntry &entry, const HeaderFollowers &followers = {});

}  // namespace payments
