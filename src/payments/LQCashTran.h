#pragma once

// Cash (non-bank) transactions of a company: ledger lines paid or received in cash, kept in the
// company's pool of unbanked lines (PoolLinesForm.h), each miscellaneous or a payment against a
// supplier charge line, with its own number. Opened from the main window's "Cash  transactions"
// and the journals window's "Journal transactions" with iCoyCode; a line entered here can later
// be linked into a bank deposit or withdrawal and then leaves this list.

#include "PoolLinesForm.h"

class TLQCashTranForm : public payments::PoolLinesForm {
    Q_OBJECT
public:
    explicit TLQCashTranForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

protected:
    int companyNumber() const override { return iCoyCode; }
    void prepare() override;
    void modeChanged() override;
};
