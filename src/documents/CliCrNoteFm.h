#pragma once

// The credit note (credit coupon) issued to a customer: the letterhead, the addressee, "Credit
// note :" with its number, the date it was created and the date it expires, its lines without a
// discount column, and "Total credit value :". No document title, GST number or "PAID" stamp
// (bPaid and bIncPhNo are accepted and not printed). Opened like every invoice document
// (InvoiceDocument.h); a progress window names the page while the pages are built, and the
// preview offers PDF, text, HTML and Excel.

#include "InvoiceDocument.h"

class TClientCreditNote : public documents::InvoiceDocument {
public:
    explicit TClientCreditNote(QWidget *owner = nullptr);

protected:
    void buildBands(report::Report &rpt) override;
    QString saveKind() const override { return QStringLiteral("Credit note"); }
};
