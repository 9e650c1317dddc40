#pragma once

// Adding, changing and deleting one receipt of the receipts journal (TRANJOU) with everything it
// touches, each as one unit that commits whole or leaves nothing behind:
// - the receipts row, unbanked ("0-0-0") and not in a GST return when it is added;
// - its cash-journal line (LQACTTR, REASON "PAY", income), found again by SRCHCODE = the
//   receipt's REF;
// - for a customer payment, the invoice's amount paid (DEBTORS.AMTPAID), the customer's and the
//   job's year-to-date paid (CLILEDG.YTDPAID, CLIJOBS.YTDPAID), and the customer's receipt
//   counter (CLIENTS.PAYREF).
//
// A customer payment takes its number n from PAYREF + 1 as stored when the unit runs, so two
// desktops never give one customer the same number, and PAYREF becomes n in the same unit. An
// edited customer payment is renumbered (the receipts window: REF takes the customer's next
// number) or keeps its number (the deposit dialog and the payment of one invoice: REF keeps the
// number it ends with, which is also its TRANNO); the caller says which.
//
// An edit takes the receipt's old amount off the debtor row, ledger row and job it was counted
// in and adds the new amount to those it is counted in now, so an edit that moves a payment to
// another invoice or job, or turns it into a supplier refund or back, leaves every total right.
//
// A customer payment is refused, inside its unit, for an invoice that has no debtor row yet (its
// amount would be lost from the invoice), with a tax above the G.S.T. content of its amount
// (any tax, for a company without G.S.T.), and, when it is new, for a closed customer (CANBILL
// 0); a stored payment of a customer closed since can still be corrected.
//
// A supplier refund is the creditors subsystem's (SupplierRefunds.h): numbered by the
// supplier's SUPTRNO, never by a customer's counter, and leaving the charge's AMTPAID as it is.
//
// A receipt that is deposited or included in a GST return keeps its amount, GST, zero rating and
// date (an edit that changes them is refused with its reason; its other changes save), and
// cannot be deleted; a credit-note redemption (PAYMETHOD "CRDD", written by the
// point-of-sale product) can be neither changed nor deleted here.
//
//     debtors::ReceiptInput in;
//     in.payerCode = "SMITH"; in.invoiceNo = "1005"; in.acctCode = "200";
//     in.date = QDate::currentDate(); in.amount = 115.0; in.gst = 15.0; in.payMethod = "CHQ";
//     const data::Outcome saved = debtors::saveReceipt(db, 1, 0, in, debtors::EditNumbering::Renumber, &recNo);

#include "data/Outcome.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace debtors {

using Outcome = data::Outcome;

enum class ReceiptKind { CustomerPayment, SupplierRefund };

// How a save numbers a customer payment that already exists.
enum class EditNumbering {
    Renumber,    // the customer's next number (PAYREF + 1), written back to PAYREF
    KeepNumber,  // the number REF ends with (TRANNO); new payments write TRANNO
};

struct ReceiptInput {
    ReceiptKind kind = ReceiptKind::CustomerPayment;
    // The payer's code and the invoice (or supplier charge) number as entered: a new customer
    // payment's REF joins them untrimmed. The payer of a stored receipt does not change.
    QString payerCode;
    QString invoiceNo;
    QString acctCode;
    QDate date;
    double amount = 0.0;  // GST inclusive; never 0; a negative customer payment is a reversal
    double gst = 0.0;     // the tax as shown (and perhaps overwritten) by the window
    bool zeroRated = false;
    QString narrative;
    // The pay method code; empty keeps the stored code (or writes none for a new receipt).
    QString payMethod;
    // The job card the payment is for (its JOBNO), and CLIJOBLINK as the caller forms it;
    // both empty when the invoice is not for a job.
    QString jobNo;
    QString jobLink;
};

// `recNo` 0 adds a receipt, otherwise changes the company's receipt of that row number.
// `savedRecNo` gets the row written.
Outcome saveReceipt(const db::Database &db, int coyCode, qint64 recNo, const ReceiptInput &input,
                    EditNumbering numbering, qint64 *savedRecNo = nullptr);
Outcome deleteReceipt(const db::Database &db, int coyCode, qint64 recNo);

// ---- what the receipts windows read

// The company's receipt of that row number (RECNO and every field), if any.
std::optional<QVariantMap> readReceipt(const db::Database &db, int coyCode, qint64 recNo);
// Deposited or included in a GST return: its amount, GST and date stay and it cannot be deleted.
bool receiptIsFixed(const QVariantMap &receipt);
bool isCustomerPayment(const QVariantMap &receipt);
bool isCreditRedemption(const QVariantMap &receipt);

// The cash-journal line of a receipt (the company's first line whose SRCHCODE is the REF).
std::optional<QVariantMap> receiptJournalLine(const db::Database &db, int coyCode, const QString &ref);

// A customer of the company by its exact code.
struct ReceiptCustomer {
    qint64 recNo = 0;
    QString cliCode;
    QString clientCoy;
    QString fullName;
    bool canBill = true;  // CANBILL 0: the customer is closed
    qint64 payRef = 0;    // the last receipt number used
};
std::optional<ReceiptCustomer> findReceiptCustomer(const db::Database &db, int coyCode, const QString &cliCode);

// The invoice (LQINVOICE) and its debtor row (DEBTORS) by the invoice key.
std::optional<QVariantMap> findInvoice(const db::Database &db, const QString &invCliCoy);
std::optional<QVariantMap> findDebtorRow(const db::Database &db, const QString &invCliCoy);
// A customer's job card by its job number.
std::optional<QVariantMap> findJobCard(const db::Database &db, const QString &clientCoy, const QString &jobNo);
// The job card of a job invoice's debtor row: the customer's card whose JOBNO the row's CLIJOBNO
// holds, or, for a row whose job number was cut to the ten characters the column once held, the
// card whose CLIJOBLINK the row carries. None for a row without a job.
std::optional<QVariantMap> findDebtorJob(const db::Database &db, const QVariantMap &debtor);

// What a debtor row leaves due in the receipts window: AMOUNT - AMTPAID + TOTDEBIT - (WROFF +
// TOTCREDIT), to the cent.
double receiptAmountDue(const QVariantMap &debtor);

// The tax the receipts window proposes: none when zero rated or the account carries no GST;
// otherwise the GST content of the business part of the amount (the business percentage of
// it), to the cent, at the company's rate (0 when the company has no GST).
double proposedReceiptTax(double amount, int businessPercent, double gstPercent, bool accountGst, bool zeroRated);

// The sum of AMOUNT over every receipt of the company, as the engine keeps it (one row).
double receiptsTotal(const db::Database &db, int coyCode);

// The texts the routines and the windows share.
QString redemptionRefusedText();  // "Redemption drawn down must be done in Hexdesk."
QString fixedDeleteText();        // "Cannot delete this record. It has been deposited."
QString receiptNoDebtorRowText();        // the invoice has no debtor row to count a payment in
QString closedCustomerText();     // a closed customer (CANBILL 0) takes no new payment
QString taxTooLargeText(double gstContent);  // the tax is more than the amount's G.S.T. content
QString noGstTaxText();           // a tax typed for a company without G.S.T.

}  // namespace debtors
