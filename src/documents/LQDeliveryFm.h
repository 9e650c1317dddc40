#pragma once

// The delivery docket of an invoice: the goods without prices, amounts or totals, the
// components of every package item listed under its line, and, for a GST-registered company's
// invoice that is not zero-rated, a line for the customer to sign for the goods received. It is
// delivered to one whole address: the delivery address typed for it, else the customer's
// physical address when its first line is not empty, else the postal address. The "For" block
// names the invoice's contact. Opened like every invoice document (InvoiceDocument.h), without
// bUseContact, bPaid or bExclTaxTot; the preview offers PDF only.

#include "InvoiceDocument.h"

#include <QStringList>

class TClientDelivery : public documents::InvoiceDocument {
public:
    explicit TClientDelivery(QWidget *owner = nullptr);

    db::Query MatCodeQu;  // the line's stock item when it is a package
    db::Query StkItemQu;  // that package's components

    bool QuickRepBeforePrint() override;

    // The three delivery address lines (after the preparation).
    QStringList deliveryAddress() const { return m_delivery; }
    static QString goodsReceivedText();

    // The components printed under a line: none when its stock code is no package of the
    // company, one empty row for a package without components.
    report::Data QRSubDetail2AfterPrint(const report::Row &line);

protected:
    void buildBands(report::Report &rpt) override;
    QString saveKind() const override { return QStringLiteral("Delivery docket"); }

private:
    QStringList m_delivery;
};
