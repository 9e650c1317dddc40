#pragma once

// Supplier charges (CREDITORS, one row per supplier invoice) and their account lines (LQCRDET):
// the routines behind the charges window, each one user action in one transaction.
//
// A new charge takes the supplier's next transaction number (SUPTRNO + 1), which is written back
// to the supplier with the charge. A line's amounts follow its account: the business share of
// a domestic account is 100 less its private share; the header's totals are the sums of its
// lines. A charge included in a GST return (GSTCALC 1) is neither edited nor deleted; a paid
// charge (AMTPAID not 0, or a line paid by a payment line, STATUS "B") is not deleted, and a
// paid line keeps its amount.

#include "CreditorRecords.h"

#include <QDate>
#include <QString>

namespace creditors {

// What the user types for a charge header. The invoice number is fixed once the charge exists:
// payments, notes and refunds refer to the charge through it.
struct ChargeHeaderInput {
    QString invoiceNo;
    QDate entryDate;  // date received
    QDate dueDate;
    QString desc;
};

Outcome addCharge(const db::Database &db, int coyNo, const QString &suppCode, const ChargeHeaderInput &input,
                  QString *invSupCoy = nullptr);
Outcome editCharge(const db::Database &db, const QString &invSupCoy, const ChargeHeaderInput &input);
// Whether the charge may be edited or deleted now: done, or refused with the reason, so that
// the window can say so before the user starts.
Outcome canEditCharge(const db::Database &db, const QString &invSupCoy);
Outcome canDeleteCharge(const db::Database &db, const QString &invSupCoy);
// Deletes the charge with its lines and notes.
Outcome deleteCharge(const db::Database &db, const QString &invSupCoy);

// What the user types for a line.
struct ChargeLineInput {
    QString acctCode;
    QString narrative;
    double amount = 0.0;  // GST inclusive
    double gst = 0.0;
};

// The tax a line proposes: the GST content of its amount when the company has GST enabled, the
// supplier is GST registered and GST applies to the account; otherwise 0.
double proposedLineGst(double amount, const data::CompanyGst &gst, bool supplierGstReg, const data::LedgerAccount &account);

Outcome addChargeLine(const db::Database &db, const QString &invSupCoy, const ChargeLineInput &input,
                      qint64 *lineRecNo = nullptr);
Outcome editChargeLine(const db::Database &db, qint64 lineRecNo, const ChargeLineInput &input);
Outcome deleteChargeLine(const db::Database &db, qint64 lineRecNo);

// Sets the header's totals from its lines: AMOUNT, GSTAMOUNT, BUSAMT, MINUSGST, HASGST and the
// first line's LINKCODE. Runs inside the caller's transaction.
bool recomputeChargeTotals(const db::Database &db, const QString &invSupCoy);


}  // namespace creditors
