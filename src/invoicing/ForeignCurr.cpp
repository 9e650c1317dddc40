/*
 * Sets or clears the foreign currency of one invoice. The dialog finds the header by record
 * number, shows its currency and rate, and on Save passes the typed rate through parseRate to
 * setInvoiceCurrency, which writes both fields in one transaction. The rate decides the outcome:
 * zero clears the currency whichever entry is selected. Names and codes are two parallel lists
 * joined only by position.
 */
#include "ForeignCurr.h"

#include "InvoicePosting.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cmath>

namespace invoicing {

// The combo's index is used directly to look up the code, so a new currency must go into both
// lists at the same place. A changed order in one alone would store the wrong code.
QStringList currencyNames()
{
    return {QStringLiteral("Australian dollars"),   QStringLiteral("U.S. Dollars"),
            QStringLiteral("Chinese Yuan/renmimbi"), QStringLiteral("Japanese Yen"),
            QStringLiteral("European Dollars"),      QStringLiteral("Great Britain Pounds"),
            QStringLiteral("Canadian Dollars"),      QStringLiteral("Hong Kong Dollars"),
            QStringLiteral("Indonesian Rupiahs"),    QStringLiteral("Fijian dollars")};
}

QStringList currencyCodes()
{
    // "FIJI" is the code the Fijian dollar has always been stored under.
    return {QStringLiteral("AUD"), QStringLiteral("USD"), QStringLiteral("CNY"), QStringLiteral("JPY"),
            QStringLiteral("EUR"), QStringLiteral("GBP"), QStringLiteral("CAD"), QStringLiteral("HKD"),
            QStringLiteral("IDR"), QStringLiteral("FIJI")};
}

QString rateText(double rate)
{
    QString text = QString::number(rate, 'f', 6);
    // Trailing zeros go until two decimals are left: 0.500000 becomes 0.50 and 0.723400 becomes
    // 0.7234. The second test compares the position of the point with the length; for 0.50 that is
    // 1 against 4 - 3, so the loop stops.
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 3)
        text.chop(1);
    return text;
}

std::optional<double> parseRate(const QString &text)
{
    const QString typed = text.trimmed();
    // An empty box is a valid rate of 0, which clears the currency on saving. It is not the same
    // as nullopt, which means the text was no usable rate.
    if (typed.isEmpty())
        return 0.0;
    bool ok = false;
    // The C locale makes the point the decimal sign whatever the system's regional settings are.
    const double rate = QLocale::c().toDouble(typed, &ok);
    // The finite test is needed besides the sign test, since infinity and NaN are not below zero.
    if (!ok || rate < 0 || !std::isfinite(rate))
        return std::nullopt;
    return rate;
}

QString rateNotNumberText() { return QStringLiteral("The exchange rate must be a number, such as 0.7234."); }

data::Outcome setInvoiceCurrency(const db::Database &db, qint64 headerRecNo, const QString &code, double rate)
{
    // The header is read and changed inside the same transaction. Every return before the commit
    // leaves the change uncommitted.
    db::Transaction tx(db);
    if (!tx.isActive())
        return data::Outcome::failed(tx.lastError());
    const auto shown = invoiceHeaderAt(db, headerRecNo);
    // The invoice may have been deleted since the window showed it; this is a refusal with its own
    // message, not a database failure.
    if (!shown)
        return data::Outcome::refused(invoiceMissingText(), 1);
    db::Table header(db, QStringLiteral("LQINVOICE"));
    header.setIndexName(QStringLiteral("INVCLICOY"));
    // The range narrows the table to the invoice's own key, and the record number then picks the
    // exact row within it.
    header.setRange(shown->invoiceKey);
    if (!header.open() || !header.gotoRecNo(headerRecNo))
        return data::Outcome::failed(header.lastError(), invoiceMissingText(), 1);
    if (!header.edit())
        return data::Outcome::failed(header.lastError());
    // Code and rate are always written as a pair. USD with 0.61 stores both, while USD with 0
    // stores an empty code and 0, so no code is left without a rate.
    const bool foreign = rate != 0.0;
    header.setValue(QStringLiteral("FORCURR"), foreign ? code : QString());
    header.setValue(QStringLiteral("FCEXRATE"), foreign ? rate : 0.0);
    if (!header.post()) {
        // The error is copied before cancel() is called, so that what gets reported is the failed
        // post.
        const db::Error error = header.lastError();
        header.cancel();
        return data::Outcome::failed(error);
    }
    if (!tx.commit())
        return data::Outcome::failed(tx.lastError());
    return data::Outcome::done(headerRecNo);
}

}  // namespace invoicing

TForeignCurrenyForm::TForeignCurrenyForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Foreign currency"));
    setBackground(QColor(143, 188, 143));
    keepNoPlacement();
    auto *fields = addFields();
    CurrencyCombo = addCombo(fields, QStringLiteral("Select currency"), QStringLiteral("CurrencyCombo"),
                             invoicing::currencyNames());
    RateEdit = addEdit(fields, QStringLiteral("Exchange rate (from NZD) :"), QStringLiteral("RateEdit"));
    RateEdit->setAlignment(Qt::AlignRight);
    RateEdit->setMaximumWidth(120);
    auto *buttons = addRow();
    buttons->addStretch();
    // The dialog closes only when SaveClick returns true; after a bad rate or a failed write it
    // stays open.
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] {
        if (SaveClick())
            accept();
    });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { reject(); });
    SaveBtn->setDefault(true);
    highlightOnFocus({RateEdit});
}

void TForeignCurrenyForm::formActivate(bool first)
{
    if (!first)
        return;
    const auto header = invoicing::invoiceHeaderAt(context.database, context.headerRecNo);
    const QString code = header ? header->forCurr : QString();
    const int at = invoicing::currencyCodes().indexOf(code);
    // No header, or a header without a code, shows the first currency with 0.00. A stored code
    // that is not in the list also falls back to the first currency, but keeps its stored rate in
    // view. Focus goes to the combo, since the currency has still to be chosen.
    if (code.isEmpty() || at < 0) {
        CurrencyCombo->setCurrentIndex(0);
        RateEdit->setText(invoicing::rateText(code.isEmpty() || !header ? 0.0 : header->fcExRate));
        CurrencyCombo->setFocus();
        return;
    }
    CurrencyCombo->setCurrentIndex(at);
    RateEdit->setText(invoicing::rateText(header->fcExRate));
    RateEdit->setFocus();
}

bool TForeignCurrenyForm::SaveClick()
{
    const auto rate = invoicing::parseRate(RateEdit->text());
    if (!rate) {
        ui::showMessage(invoicing::rateNotNumberText(), 1);
        RateEdit->setFocus();
        return false;
    }
    // value() gives an empty string when the index is outside the list, where plain indexing would
    // fail.
    const QString code = invoicing::currencyCodes().value(CurrencyCombo->currentIndex());
    const data::Outcome saved = invoicing::setInvoiceCurrency(context.database, context.headerRecNo, code, *rate);
    if (!saved) {
        ui::showMessage(saved.text(), saved.beeps);
        return false;
    }
    return true;
}
