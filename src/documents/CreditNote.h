#pragma once

// The credit note printout of a customer invoice: "Credit Note" with the company's name,
// description, address and GST number; the customer's name and postal address; the date
// printed and the invoice; the invoice's value, the credit note's value, the revised value and
// GST, and the note's reason. One A4 page for the customer, printed straight from the notes
// dialog. It prints the credit note the opener names (iNoteRecNo), else the invoice's first
// credit note; with none it prints 0.00 for the note and the invoice's own amount and GST as
// the revised values. Notes are the customer's own (its key and the invoice's), never a
// supplier's note that shares a number.

#include "PrintedDocument.h"

#include "platform/db/Query.h"

class TCreditNoteForm : public documents::PrintedDocument {
public:
    explicit TCreditNoteForm(QWidget *owner = nullptr);

    // ---- parameters
    int iCoyCode = 0;
    QString sInvNum;
    QString sCliCode;
    // The credit note to print (its row number); 0 prints the invoice's first credit note.
    qint64 iNoteRecNo = 0;

    // ---- data sets
    db::Query LQCntrlQu;
    db::Query ClientsQu;
    db::Query NotesQu;
    db::Query DebtorsQu;

    // The values printed, as the preparation found them.
    double invoiceValue() const;
    double noteValue() const;
    double revisedValue() const;
    double revisedGst() const;

protected:
    bool prepare() override;
    void layOut(report::Report &rpt) override;
};
