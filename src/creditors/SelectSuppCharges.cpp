/*
 * Lets the user pick one unpaid charge line of a supplier. The constructor builds the grid over
 * LineQuery; formShow clears the results and runs the query with the opener's company and supplier
 * key. Choosing copies fields of the current row into the public results and closes with mrOk.
 */
#include "SelectSuppCharges.h"

#include "ScreenSupport.h"
#include "platform/ui/Grid.h"

TSelectSuppCharges::TSelectSuppCharges(QWidget *parent)
    : ui::Form(parent), LineQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Select charges for payment."));
    resize(700, 400);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Invoice no."), QStringLiteral("INVOICENO")).width(100);
    DBGrid1->addColumn(QStringLiteral("Account"), QStringLiteral("ACCTNO")).width(80);
    DBGrid1->addColumn(QStringLiteral("Narrative"), QStringLiteral("NARRATIVE")).width(260).minWidth(220).widening();
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("CHAR_AMT")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->addColumn(QStringLiteral("Tax"), QStringLiteral("GSTAMT")).mask(QStringLiteral("0.00")).width(70);
    DBGrid1->setQuery(&LineQuery);

    auto *buttons = addRow();
    buttons->addStretch();
    BitBtn1 = addButton(buttons, QStringLiteral("Pay this one"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("BitBtn2"), [this] { close(); });
    DBGrid1->pressOnDoubleClick(BitBtn1);
}

void TSelectSuppCharges::formShow()
{
    // Cleared first, so that leaving with Exit gives the opener no values from an earlier choice.
    sInvoiceNo.clear();
    sAcctNo.clear();
    sInvSupLine.clear();
    sLineDesc.clear();
    LineQuery.setSql(QStringLiteral("SELECT INVOICENO, ACCTNO, INVSUPLINE, NARRATIVE, CHAR_AMT, GSTAMT FROM LQCRDET "
                                    "WHERE COYCODE = :iCoyNo AND SUPPCOY = :sSuppCoy AND STATUS = 'U' "
                                    "ORDER BY INVOICENO, LINENO"));
    // The opener must set iCoyNo and sSuppCoy before showing the form, because they are read here
    // and not again.
    LineQuery.bind(QStringLiteral("iCoyNo"), iCoyNo);
    LineQuery.bind(QStringLiteral("sSuppCoy"), sSuppCoy.trimmed());
    LineQuery.open();
    if (LineQuery.isEmpty())
        BitBtn1->setEnabled(false);  // nothing to choose
}

void TSelectSuppCharges::BitBtn1Click()
{
    // With no row there is nothing to copy, and returning keeps the form open without mrOk.
    if (LineQuery.isEmpty())
        return;
    sInvoiceNo = LineQuery.str(QStringLiteral("INVOICENO"));
    sAcctNo = LineQuery.str(QStringLiteral("ACCTNO"));
    sInvSupLine = LineQuery.str(QStringLiteral("INVSUPLINE"));
    sLineDesc = LineQuery.str(QStringLiteral("NARRATIVE"));
    closeWith(ui::mrOk);
}
