#pragma once

// The currency of the invoice window's current invoice: one of ten currencies and the exchange
// rate from New Zealand dollars (foreign units per dollar), which the foreign-currency invoices
// print by. A rate of 0, or none, turns the invoice back into a New Zealand dollar invoice. Opened
// by the window's "Foreign currency" with context (the invoice shown); no results.

#include "InvoiceContext.h"

#include "data/Outcome.h"
#include "platform/ui/Form.h"

#include <QStringList>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace invoicing {

// The entries of "Select currency" and the code each stores in FORCURR, position by position.
QStringList currencyNames();
QStringList currencyCodes();
// The rate as the dialog shows it: two decimals at least, every decimal a real rate has.
QString rateText(double rate);
// The typed rate: nothing when it is not a number.
std::optional<double> parseRate(const QString &text);
QString rateNotNumberText();
// FORCURR and FCEXRATE of the header at `headerRecNo`: the code and rate, or empty and 0 for a
// rate of 0. One unit.
data::Outcome setInvoiceCurrency(const db::Database &db, qint64 headerRecNo, const QString &code, double rate);

}  // namespace invoicing

class TForeignCurrenyForm : public ui::Form {
    Q_OBJECT
public:
    explicit TForeignCurrenyForm(QWidget *parent = nullptr);

    invoicing::InvoiceContext context;

    QComboBox *CurrencyCombo;  // "Select currency"
    QLineEdit *RateEdit;       // "Exchange rate (from NZD) :"
    QPushButton *SaveBtn;
    QPushButton *CancelBtn;

    bool SaveClick();

protected:
    void formActivate(bool first) override;
};
