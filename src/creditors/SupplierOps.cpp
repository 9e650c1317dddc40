/*
 * Shows a company's suppliers with what is due to each, and opens the other supplier windows from
 * there. One query feeds the grid; openList builds it from the search text and returns to a given
 * supplier by code. iCoyCode must be set before the window is shown, because the caption, the list
 * and the windows opened from here depend on it. The click handlers create their forms on the
 * stack, so a form's fields are set before runModal and its results are read before the handler
 * returns.
 */
#include "SupplierOps.h"

#include "data/CompanyName.h"

#include "AddEditSupp.h"
#include "AgedCreditors.h"
#include "CreditorRecords.h"
#include "SuppCharges.h"
#include "SuppRefund.h"
#include "SuppRptDia.h"

#include "ordering/StockOrder.h"
#include "payments/LQChqEnt.h"

#include "data/CompanyKeys.h"
#include "data/CreditorKeys.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Search.h"

#include <QGridLayout>

// Builds the controls and ties the grid to SuppQuery but does not open the query: iCoyCode still
// has its default here, so the first read waits for formShow.
TSupplierOpsForm::TSupplierOpsForm(QWidget *parent)
    : ui::Form(parent), SuppQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Supplier operations"));
    resize(760, 480);
    auto *search = addRow();
    SearchEdit = addEdit(search, QStringLiteral("Search :"), QStringLiteral("SearchEdit"));
    search->addStretch();

    auto *main = addRow();
    DBGrid1 = addGrid(main, QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("SUPPCODE")).width(100);
    DBGrid1->addColumn(QStringLiteral("Name"), QStringLiteral("BUSNAME")).width(280).minWidth(200).widening();
    DBGrid1->addColumn(QStringLiteral("Amount due"), QStringLiteral("AMOUNTDUE")).mask(QStringLiteral("0.00")).width(100);
    DBGrid1->setQuery(&SuppQuery);

    auto *buttons = new QVBoxLayout;
    main->addLayout(buttons);
    PayBtn = addButton(buttons, QStringLiteral("Pay"), QStringLiteral("PayBtn"), [this] { PayClick(); });
    StockOrdersBtn = addButton(buttons, QStringLiteral("Stock orders"), QStringLiteral("StockOrdersBtn"),
                               [this] { openStockOrders(this, iCoyCode, selectedCode()); });
    SuppliersBtn = addButton(buttons, QStringLiteral("Suppliers"), QStringLiteral("SuppliersBtn"), [this] { SuppliersClick(); });
    ChargesBtn = addButton(buttons, QStringLiteral("Charges"), QStringLiteral("ChargesBtn"), [this] { ChargesClick(); });
    RefundsBtn = addButton(buttons, QStringLiteral("Refunds"), QStringLiteral("RefundsBtn"), [this] { RefundsClick(); });
    SuppReportBtn = addButton(buttons, QStringLiteral("Supplier report"), QStringLiteral("SuppReportBtn"),
                              [this] { SuppReportClick(); });
    AgedBtn = addButton(buttons, QStringLiteral("Aged creditors"), QStringLiteral("AgedBtn"), [this] { AgedClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    // The list is read again at every change of the text. The selected code is taken before
    // openList reopens the query, so the cursor stays on that supplier while it still matches.
    connect(SearchEdit, &QLineEdit::textChanged, this, [this] { openList(selectedCode()); });
}

// A query that is not open and a list without rows both give an empty string, which the callers
// take as no supplier selected. The open test comes first, so the emptiness test and the field
// read are not made on a closed query.
QString TSupplierOpsForm::selectedCode() const
{
    return SuppQuery.isOpen() && !SuppQuery.isEmpty() ? SuppQuery.str(QStringLiteral("SUPPCODE")) : QString();
}

void TSupplierOpsForm::formShow()
{
    setWindowTitle(QStringLiteral("Supplier operations for : ")
                   + data::companyName(SuppQuery.database(), iCoyCode).value_or(QString()));
    // There is no supplier to return to on the first read, hence the empty code.
    openList({});
}

void TSupplierOpsForm::formActivate(bool first)
{
    // The first activation is left out because formShow reads the list. Later ones, such as the
    // return from another window, read it again and keep the place.
    if (!first)
        openList(selectedCode());
}

// A supplier without a SUPPLIEROWED row stays in the list through the LEFT JOIN, and IFNULL shows
// it with 0.0 due. If keepCode is empty or no longer listed, the cursor is left where opening the
// query put it.
void TSupplierOpsForm::openList(const QString &keepCode)
{
    // What each supplier is owed is the engine's kept sum of its charges (SUPPLIEROWED): one row
    // a supplier, on any size of book.
    SuppQuery.setSql(QStringLiteral("SELECT S.SUPPCODE, S.BUSNAME, IFNULL(K.AMOUNTDUE, 0.0) AS AMOUNTDUE "
                                    "FROM LQSUPP S LEFT JOIN SUPPLIEROWED K ON K.COYCODE = :sCoyCode "
                                    "AND K.SUPPCODE = S.SUPPCODE WHERE S.COYNO = :iCoyCode AND ")
                     + ui::search::condition(QStringLiteral("S.BUSNAME"), QStringLiteral(":sName"))
                     + QStringLiteral(" ORDER BY S.SUPPCODE"));
    // The company is bound twice because SUPPLIEROWED is matched on its text code and LQSUPP on
    // its number.
    SuppQuery.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    SuppQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    SuppQuery.bind(QStringLiteral("sName"), ui::search::pattern(SearchEdit->text()));
    SuppQuery.open();
    if (keepCode.isEmpty())
        return;
    for (int row = 0; row < SuppQuery.recordCount(); ++row)
        if (SuppQuery.valueAt(row, QStringLiteral("SUPPCODE")).toString() == keepCode) {
            DBGrid1->setCurrentRow(row);
            break;
        }
}

void TSupplierOpsForm::PayClick()
{
    TChqEntryForm form(this);
    form.sActCoy = QString::number(iCoyCode);
    form.bExportTotal = false;
    ui::runModal(&form);
    // Must be tested while the form still exists; the list is read here only when the form reports
    // a saved header.
    if (form.bHdrSaved)
        openList(selectedCode());
}

void TSupplierOpsForm::SuppliersClick()
{
    TAddEditSuppForm form(this);
    form.iCoyCode = iCoyCode;
    const QString code = selectedCode();
    // With no supplier selected the key stays empty, instead of being built from a company number
    // and a blank code.
    form.sSuppCoy = code.isEmpty() ? QString() : data::suppCoyKey(iCoyCode, code);
    ui::runModal(&form);
}

void TSupplierOpsForm::ChargesClick()
{
    // The charges window works on one supplier, so an empty selection stops here. The refund,
    // report and aged creditors windows are given only the company.
    const QString code = selectedCode();
    if (code.isEmpty()) {
        ui::warning(QStringLiteral("Please select a supplier."), 1);
        return;
    }
    TSuppChargesForm form(this);
    form.iCoyCode = iCoyCode;
    form.sSuppCode = code;
    ui::runModal(&form);
}

void TSupplierOpsForm::RefundsClick()
{
    TSuppRefundForm form(this);
    form.iCoyCode = iCoyCode;
    ui::runModal(&form);
}
void TSupplierOpsForm::SuppReportClick()
{
    TSuppRptDiaForm form(this);
    form.iCoyCode = iCoyCode;
    ui::runModal(&form);
}
void TSupplierOpsForm::AgedClick()
{
    TAgedCreditorsForm form(this);
    form.iCoyCode = iCoyCode;
    ui::runModal(&form);
}
