#include "BalanceDia.h"

#include "BalanceSheetRpt.h"
#include "StatementOutput.h"

#include "data/CompanyName.h"
#include "startup/CashSummary.h"

#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"

#include <QHBoxLayout>

namespace {

db::Database books() { return db::Database::forAlias(QStringLiteral("KDW")); }

}  // namespace

TBalanceDiaForm::TBalanceDiaForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Balance sheet for : "));
    // "E&xit" closes it: the title bar has no system menu and so no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(540, 150);
    auto *year = addRow();
    FromDatePicker = add(year, QStringLiteral("For the year from :"), QStringLiteral("FromDatePicker"), new ui::DateEdit);
    ToDatePicker = add(year, QStringLiteral("to :"), QStringLiteral("ToDatePicker"), new ui::DateEdit);
    FromDatePicker->setMask(ui::longDateMask());
    ToDatePicker->setMask(ui::longDateMask());
    year->addStretch();

    auto *buttons = addRow();
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { showReport(true); });
    PreviewBtn = addButton(buttons, QStringLiteral("Pre&View"), QStringLiteral("PreviewBtn"), [this] { showReport(false); });
    PreviewBtn->setDefault(true);
    buttons->addStretch();
    HelpLabel = addLabel(buttons, QStringLiteral("F1 - help"), QStringLiteral("HelpLabel"));
    ExitBtn = addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("ExitBtn"), [this] { close(); });
    setHelpContext(760);
}

void TBalanceDiaForm::formActivate(bool)
{
    setWindowTitle(QStringLiteral("Balance sheet for : ") + data::companyName(books(), iCoyCode).value_or(QString()));
    const QDate today = QDate::currentDate();
    ToDatePicker->setDate(today);
    FromDatePicker->setDate(startup::financialYearStart(today));
}

void TBalanceDiaForm::showReport(bool print)
{
    const db::Database db = books();
    const QDate from = FromDatePicker->date();
    const QDate to = ToDatePicker->date();
    reports::showStatement(this, TBalanceSheetReport::title(), print, [&](db::Error *error) {
        TBalanceSheetReport rpt;
        rpt.iCoyCode = iCoyCode;
        return rpt.prepare(db, from, to, error);
    });
}

bool TBalanceDiaForm::formCanClose()
{
    if (!report::previewIsOpen(TBalanceSheetReport::title()))
        return true;
    ui::warning(reports::previewStillActiveText(), 2);
    return false;
}
