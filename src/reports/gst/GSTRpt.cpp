/*
 * Shows a company's stored G.S.T. returns and reprints the selected one. The grid, the navigator
 * and the Reprint button share GSTTable, so its current row decides which period is handed to
 * TGSTReprintForm. iCoyCode has to be set before the form is shown, since formShow uses it for
 * both the caption and the table range. Closing and reprinting are each refused while a preview
 * with the reprint's title is open.
 */
#include "GSTRpt.h"

#include "GSTReprint.h"

#include "data/CompanyName.h"

#include "platform/report/Preview.h"

TGSTRptForm::TGSTRptForm(QWidget *parent)
    : ui::Form(parent), GSTTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQGST"))
{
    resize(420, 360);
    keepNoPlacement();
    setHelpContext(770);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1->addColumn(QStringLiteral("Beginning of period"), QStringLiteral("GSTBEGDATE"))
        .mask(ui::shortDateMask())
        .align(right)
        .width(150)
        .widening();
    DBGrid1->addColumn(QStringLiteral("End of period"), QStringLiteral("GSTENDDATE"))
        .mask(ui::shortDateMask())
        .align(right)
        .width(150)
        .widening();
    DBGrid1->setTable(&GSTTable);

    auto *buttons = addRow();
    DBNavigator1 = addNavigator(buttons, QStringLiteral("DBNavigator1"));
    DBNavigator1->setButtons(ui::Navigator::moves());
    DBNavigator1->setTable(&GSTTable);
    buttons->addStretch();
    BitBtn1 = addButton(buttons, QStringLiteral("Reprint"), QStringLiteral("BitBtn1"), [this] { ReprintClick(); });
    BitBtn1->setDefault(true);
    BitBtn2 = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("BitBtn2"), [this] { close(); });
    // A double click is routed through the button, so it ends in the same ReprintClick checks as a
    // press.
    DBGrid1->pressOnDoubleClick(BitBtn1);
}

QString TGSTRptForm::stillActiveText() { return QStringLiteral("The reprint preview is still active.  Close it."); }

QString TGSTRptForm::alreadyActiveText() { return QStringLiteral("The reprint preview is already active.  Reselect it."); }

void TGSTRptForm::formShow()
{
    setWindowTitle(QStringLiteral("G.S.T. Reprints for : ")
                   + data::companyName(GSTTable.database(), iCoyCode).value_or(QString()));
    // The company's returns, those of one company in the order they were stored.
    GSTTable.setIndexName(QStringLiteral("COYNO"));
    // The range selects on the COYNO index chosen just before, so both are set before the table is
    // opened.
    GSTTable.setRange(iCoyCode);
    if (!GSTTable.open())
        ui::error(QStringLiteral("The stored returns could not be read.\n") + GSTTable.lastError().cause(), 1);
    // Reprint stays disabled after a failed open or for a company without returns, as there is no
    // row to take dates from.
    BitBtn1->setEnabled(GSTTable.isOpen() && !GSTTable.isEmpty());
}

bool TGSTRptForm::formCanClose()
{
    if (report::previewIsOpen(TGSTReprintForm::title())) {
        ui::warning(stillActiveText(), 2);
        return false;
    }
    // Reached only once closing is allowed; a refused close leaves the table open and the list
    // usable.
    GSTTable.close();
    return true;
}

void TGSTRptForm::ReprintClick()
{
    if (report::previewIsOpen(TGSTReprintForm::title())) {
        ui::warning(alreadyActiveText(), 2);
        return;
    }
    if (!GSTTable.isOpen() || GSTTable.isEmpty())
        return;
    TGSTReprintForm reprint(this);
    reprint.iCoyCode = iCoyCode;
    reprint.dBegDate = GSTTable.date(QStringLiteral("GSTBEGDATE"));
    reprint.dEndDate = GSTTable.date(QStringLiteral("GSTENDDATE"));
    reprint.preview();
}
