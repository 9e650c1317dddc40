/*
 * Builds the percentage and coverage window and runs the stock price change behind it. Proceed
 * checks the typed text, asks the user, then hands the company, percentage and coverage to
 * changePrices and reports the result. A success sets bChanged, and a later failure in the same
 * window does not clear it. iCoyCode is read at the click, so the opener has to set it before
 * then.
 */
#include "UpdPrices.h"

#include "platform/ui/Format.h"
#include "platform/ui/Messages.h"

using namespace pricelists;

TUpdatePricesForm::TUpdatePricesForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Stock price change utility."));
    resize(420, 240);
    auto *percentRow = addRow();
    PercentEdit = addNumberEdit(percentRow, QStringLiteral("Percentage change :"), QStringLiteral("PercentEdit"));
    PercentEdit->setAlignment(Qt::AlignCenter);
    PercentEdit->setText(QStringLiteral("0.00"));
    percentRow->addStretch();
    highlightOnFocus({PercentEdit});
    CoverageGroup = addRadioGroup(body(), QStringLiteral("  Coverage  "), QStringLiteral("CoverageGroup"), coverageTexts());
    CoverageGroup->setColumns(2);
    CoverageGroup->setItemIndex(0);
    body()->addStretch();
    auto *buttons = addRow();
    buttons->addStretch();
    ProceedBtn = addButton(buttons, QStringLiteral("Proceed"), QStringLiteral("ProceedBtn"), [this] { ProceedBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { close(); });
}

void TUpdatePricesForm::ProceedBtnClick()
{
    const QString typed = PercentEdit->text().trimmed();
    // An empty box and a zero both end the click silently; text that does not parse gets a
    // message.
    if (typed.isEmpty())
        return;
    const std::optional<double> percent = ui::parseNumber(typed);
    if (!percent) {
        ui::error(notANumberText());
        return;
    }
    if (*percent == 0.0)
        return;
    if (!ui::confirm(questionText(PercentEdit->text()), 1))
        return;
    // No return may be added between here and the lines that enable the buttons again, or the
    // window would be left with both dead.
    ProceedBtn->setEnabled(false);
    CancelBtn->setEnabled(false);
    // The radio index is cast straight to PriceCoverage, so the order of coverageTexts() has to
    // match the enum's values.
    const PriceChangeResult result =
        changePrices(db::Database::forAlias(QStringLiteral("KDW")), iCoyCode, *percent, PriceCoverage(CoverageGroup->itemIndex()));
    if (result.ok) {
        bChanged = true;
        ui::showMessage(completedText(), 1);
    } else {
        ui::error(failedText() + (result.reason.isEmpty() ? QString() : QLatin1Char('\n') + result.reason), 1);
    }
    ProceedBtn->setEnabled(true);
    CancelBtn->setEnabled(true);
}
