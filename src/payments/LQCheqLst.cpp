/*
 * Lists the cheques of one company and lets the user pick one. The opener sets the company and, if
 * wanted, an account or supplier before showing the form, as formShow() builds the query from
 * them. Select leaves the chosen number as text in sNoHolder and closes with mrOk; Exit closes
 * with mrCancel.
 */
#include "LQCheqLst.h"

#include "data/CompanyName.h"

#include "data/CompanyKeys.h"

#include "platform/ui/Grid.h"

TCoyChequeListForm::TCoyChequeListForm(QWidget *parent)
    : ui::Form(parent), ChequeQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    resize(700, 440);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Cheque No/Payment"), QStringLiteral("TRANNUM")).width(110);
    DBGrid1->addComputed(QStringLiteral("Bank Account"), [](const ui::RowView &r) {
        return r.str(QStringLiteral("BANKCODE")).trimmed() + QLatin1Char('-') + r.str(QStringLiteral("ACCTCODE")).trimmed();
    }).width(160);
    DBGrid1->addColumn(QStringLiteral("Supplier"), QStringLiteral("SUPPLIER")).width(150).widening();
    DBGrid1->addColumn(QStringLiteral("Date"), QStringLiteral("CHQDATE")).mask(QStringLiteral("dd mmmm yyyy")).width(120);
    DBGrid1->addColumn(QStringLiteral("Cheque Amount"), QStringLiteral("AMOUNT")).mask(QStringLiteral("0.00")).width(100);
    DBGrid1->addColumn(QStringLiteral("Tax"), QStringLiteral("GSTAMT")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->setQuery(&ChequeQuery);

    auto *buttons = addRow();
    PayNoEdit = addEdit(buttons, QStringLiteral("Payment No :"), QStringLiteral("PayNoEdit"));
    GoToBtn = addButton(buttons, QStringLiteral("Go to"), QStringLiteral("GoToBtn"), [this] { GoToBtnClick(); });
    buttons->addStretch();
    BitBtn1 = addButton(buttons, QStringLiteral("Select"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("BitBtn2"), [this] { closeWith(ui::mrCancel); });
}

void TCoyChequeListForm::formShow()
{
    setWindowTitle(QStringLiteral("Cheques issued by : ") + data::companyName(ChequeQuery.database(), iCoyCode).value_or(QString()));

    QString sql = QStringLiteral("SELECT TRANNUM, BANKCODE, ACCTCODE, SUPPLIER, CHQDATE, AMOUNT, GSTAMT FROM LQCHHDR "
                                 "WHERE COYCODE = :sCoyCode");
    // The account wins over the supplier: when both are set, only the account narrows the list.
    // With neither, all the company's cheques are shown.
    if (!sAcctNo.trimmed().isEmpty())
        sql += QStringLiteral(" AND ACCTCODE = :sAcctNo");
    else if (!sSuppCode.trimmed().isEmpty())
        sql += QStringLiteral(" AND SUPPLIER = :sSuppCode");
    // The rowid settles the order of cheques with the same date.
    ChequeQuery.setSql(sql + QStringLiteral(" ORDER BY CHQDATE, rowid"));
    ChequeQuery.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    ChequeQuery.bind(QStringLiteral("sAcctNo"), sAcctNo.trimmed());
    ChequeQuery.bind(QStringLiteral("sSuppCode"), sSuppCode.trimmed());
    ChequeQuery.open();
}

void TCoyChequeListForm::GoToBtnClick()
{
    bool isNumber = false;
    const qint64 number = PayNoEdit->text().trimmed().toLongLong(&isNumber);
    // Text that is not a number, and zero, are ignored without a beep; the beep is kept for a
    // number that is not in the list.
    if (!isNumber || number == 0)
        return;
    // Stops at the first match, so if a number occurs more than once the row with the earliest
    // date is selected.
    for (int row = 0; ChequeQuery.hasRow(row); ++row) {
        if (ChequeQuery.valueAt(row, QStringLiteral("TRANNUM")).toLongLong() == number) {
            DBGrid1->setCurrentRow(row);
            return;
        }
    }
    ui::beep();
}

void TCoyChequeListForm::BitBtn1Click()
{
    // With nothing to select, the window stays open.
    if (ChequeQuery.isEmpty())
        return;
    sNoHolder = QString::number(ChequeQuery.integer(QStringLiteral("TRANNUM")));
    closeWith(ui::mrOk);
}
