#pragma once

// The client refund note (A4, previewed as "Refund note"): the company's name and address with its
// G.S.T. number, the customer's name and postal address, the invoice the refund is for, and four
// rows: the invoice's value, the refund's total, the invoice's value less the refund, and the
// G.S.T. left (never below 0).
//
// The payment window's "Refund" opens it for the current line of a customer refund:
//
//     TRefundNoteForm note;
//     note.iCoyCode = 1; note.sInvNum = line's INVOICENO; note.sChequeNo = the number shown;
//     note.sCliCode = the payee typed;
//     if (note.readRows(&error)) report::openPreview(note.report()->render(), this);
//
// The refund payment is found by its number (TRANNUM) among the customer's payments, so that a
// refund by transfer or in cash is found as a cheque is.

#include "platform/report/Report.h"

#include <QString>

#include <memory>

class TRefundNoteForm {
public:
    int iCoyCode = 0;
    QString sInvNum;    // the invoice number of the payment line
    QString sChequeNo;  // the payment number as the payment window shows it
    QString sCliCode;   // the customer code as typed in the payment window

    // The running figures of the four rows.
    double dAmount = 0.0;
    double dGSTAmt = 0.0;

    static QString title();  // "Refund note"

    // Reads the company, the customer, the refund and the invoice through the KDW connection
    // (what is not found prints empty, its amounts 0). False with the engine's reason.
    bool readRows(QString *error = nullptr);
    std::unique_ptr<report::Report> report() const;

    // What was read.
    QString busName, coyDesc, address1, address2, address3, gstNumber;
    QString fullName, postAddr1, postAddr2, postAddr3, postZone;
    QString invoiceNo;
    double invoiceValue = 0.0;
    double refundTotal = 0.0;
};
