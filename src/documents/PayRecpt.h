#pragma once

// The receipt for one payment a customer made against one invoice: the company's name and
// address (with "Tax Invoice" and its GST number when the company is registered for GST), who
// paid and when, the invoice paid with the payment's narrative, amount and GST, and "Thank you".
// A plain US Letter report with no letterhead, logo or notes, opened by the customer receipts
// window for the receipt it shows. Its parameters are text: the company number, the payer's
// code, the invoice number and the receipt's REF. A payer that is no customer of the company (a
// supplier refund) prints nothing; a REF that no receipt has any more prints no payment line.

#include "PrintedDocument.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"

class TPaymentReceipt : public documents::PrintedDocument {
public:
    explicit TPaymentReceipt(QWidget *owner = nullptr);

    // ---- parameters
    QString iCoyCode;  // the company number as text
    QString sCliCode;
    QString sInvNum;
    QString sRef;

    // ---- data sets
    db::Table LQCntrlTable;
    db::Query ClientsQu;
    db::Query PaymentsQu;

    // ---- preparation
    bool QuickRepBeforePrint();
    bool GetCompany();
    void QuickRep1AfterPrint();

    // Whether the company is registered for GST, as the preparation found it.
    bool gstEnabled() const { return m_gstEnabled; }

protected:
    bool prepare() override { return QuickRepBeforePrint(); }
    void layOut(report::Report &rpt) override;

private:
    QString company(const char *field) const;

    bool m_gstEnabled = false;
};
