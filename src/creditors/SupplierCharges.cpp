/*
 * Lists the charges of one supplier and hands the chosen one back through three public strings.
 * The opener sets iCoyCode and sSuppCoy before showing the form, because the query is bound to
 * them at that point, and reads the strings after it closes. They are filled only by Select, so
 * leaving by Exit returns them empty.
 */
#include "SupplierCharges.h"

#include "CreditorRecords.h"

#include "ScreenSupport.h"
#include "data/CompanyKeys.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"

TSupplierChargesForm::TSupplierChargesForm(QWidget *parent)
    : ui::Form(parent), ChargeQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Supplier charges"));
    resize(760, 420);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Invoice no."), QStringLiteral("INVOICENO")).width(100);
    DBGrid1->addColumn(QStringLiteral("Date"), QStringLiteral("ENTRYDATE")).mask(QStringLiteral("dd mmm yyyy")).width(90);
    DBGrid1->addColumn(QStringLiteral("Due date"), QStringLiteral("DUEDATE")).mask(QStringLiteral("dd mmm yyyy")).width(90);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("DESC")).width(220).minWidth(200).widening();
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("AMOUNT")).mask(QStringLiteral("0.00")).width(80);
    // The amount due is not a column of the query; it is worked out for each row from the four
    // amounts the query selects.
    DBGrid1->addComputed(QStringLiteral("Amount due"), [](const ui::RowView &row) {
        return ui::amountText(creditors::chargeAmountDue(row.num(QStringLiteral("AMOUNT")), row.num(QStringLiteral("TOTCREDIT")),
                                                         row.num(QStringLiteral("TOTDEBIT")), row.num(QStringLiteral("AMTPAID"))));
    }).align(Qt::AlignRight | Qt::AlignVCenter).width(80);
    DBGrid1->setQuery(&ChargeQuery);

    auto *buttons = addRow();
    buttons->addStretch();
    BitBtn1 = addButton(buttons, QStringLiteral("Select"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("BitBtn2"), [this] { close(); });
    DBGrid1->pressOnDoubleClick(BitBtn1);
}

// Clears the last choice before loading, so a form shown again cannot return an earlier charge.
void TSupplierChargesForm::formShow()
{
    sInvSupCoy.clear();
    sSuppCode.clear();
    sSuppInv.clear();
    // DESC is a reserved word in SQL, so the column name has to stay in quotes.
    ChargeQuery.setSql(QStringLiteral("SELECT INVSUPCOY, INVOICENO, SUPPCODE, ENTRYDATE, DUEDATE, \"DESC\", AMOUNT, TOTCREDIT, "
                                      "TOTDEBIT, AMTPAID FROM CREDITORS WHERE COYCODE = :sCoyCode AND SUPPCOY = :sSuppCoy "
                                      "ORDER BY ENTRYDATE, INVOICENO"));
    ChargeQuery.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    ChargeQuery.bind(QStringLiteral("sSuppCoy"), sSuppCoy.trimmed());
    ChargeQuery.open();
    if (ChargeQuery.isEmpty())
        BitBtn1->setEnabled(false);  // nothing to choose
}

// Copies the keys of the current row before closing with mrOk, which tells the opener that the
// strings hold a choice.
void TSupplierChargesForm::BitBtn1Click()
{
    if (ChargeQuery.isEmpty())
        return;
    sInvSupCoy = ChargeQuery.str(QStringLiteral("INVSUPCOY"));
    sSuppCode = ChargeQuery.str(QStringLiteral("SUPPCODE"));
    sSuppInv = ChargeQuery.str(QStringLiteral("INVOICENO"));
    closeWith(ui::mrOk);
}
