#pragma once

// The open payment: what the payment window hands the editor of its lines. The window fills it
// (TChqEntryForm::openPayment()) just before the editor opens; the editor reads it, posts through
// its cursors and writes its totals back into it; when the editor closes the window takes the
// totals back (TChqEntryForm::lineEditorClosed()) and shows the header again. The line's save
// (PaymentLinePosting.h) posts the header's totals and line count itself.
//
//     payments::OpenPayment payment = openPayment();
//     TChqDetailsForm editor(this);
//     editor.payment = &payment;               // read and written while it is open
//     ...
//     lineEditorClosed(payment, editor.bSaved);

#include "PaymentHeader.h"

#include "banking/BankAccounts.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QString>

namespace db {
class Table;
}

namespace payments {

struct OpenPayment {
    // The company.
    int iCoyCode = 0;
    QString sActCoy;

    // The window's cursors: the shown header (LQCHHDR; the editor reads TRANNUM, NUMLINES,
    // CHQBNKCOY, CHEQUENO and posts AMOUNT, BUSAMT, GSTAMT) and the payment's lines (LQCHQDET,
    // on the line under the grid's cursor, the one an edit changes).
    db::Table *header = nullptr;
    db::Table *lines = nullptr;

    // The window's entries: the payment number as shown (trimmed; a cheque number, or the
    // reference number of a transfer or cash payment), the date, the bank code and account
    // number, the type.
    QString paymentNo;
    QDate date;
    QString bankCode;
    QString acctNo;
    PayType type = PayType::Electronic;

    // The payee as the window worked it out: the text typed (payee.text), the refund box
    // (payee.refund), found on file (payee.found, bSuppExists), the payee code (payee.code,
    // sSuppCode: supplier code, customer code or "MISC"), the name (payee.name: BUSNAME or
    // FULLNAME), the text beside the payee (payee.label) and whether GST is claimed
    // (payee.hasGst, bHasGST).
    Payee payee;

    // The company's GST: bGSTEnabled, dGSTPercent (0 while GST is off), sGSTType ("P" payments).
    bool bGSTEnabled = false;
    double dGSTPercent = 0.0;
    QString sGSTType;

    // The shown payment is reconciled or in a GST return: its amounts may not change.
    bool bReconciled = false;

    // The paying bank account (its BANKLINK, CURRBAL, ALLOWOD, ODAMOUNT) and its department:
    // bBankAlloc when the account belongs to one, iBranch its number (else 0).
    banking::BankAccount account;
    bool bBankAlloc = false;
    int iBranch = 0;

    // The payment's total and GST total as shown; the editor writes the new ones here.
    double totalAmount = 0.0;
    double totalGst = 0.0;

    // Opening-balance mode: the window was opened to enter the cheques of sBankAcct that are not
    // yet on its statement; fGrandTotal is their running total, which lines of that account
    // move.
    bool bExportTotal = false;
    QString sBankAcct;
    double fGrandTotal = 0.0;

    // The line under the cursor pays a supplier charge line (its INVSUPLINE is not empty).
    bool bSuppChar = false;

    int coyCode() const { return iCoyCode; }
    // The header's TRANNUM and CHQBNKCOY, read from the header cursor (0 and empty without one).
    qint64 tranNum() const;
    QString chqBnkCoy() const;
    // The line number a new line takes: one above the highest in use among the payment's lines
    // and their cash-journal rows, so that the keys built from it stay unique even after lines
    // other than the last were deleted.
    int nextLineNo(const db::Database &db) const;
};

// The same rule for a payment given by its keys.
int nextPaymentLineNo(const db::Database &db, int coyCode, const QString &chqBnkCoy, const QString &bankLinkNo);

}  // namespace payments
