/*
 * Lists the invoices of one customer and hands back the number of the one picked. A single query
 * feeds the grid and the search panel, so the row the user reaches in either is the row that
 * Select reads. The opener must set sClientCoy before the first activation, because the query is
 * built and opened only then.
 */
#include "CliInvLst.h"

#include "platform/ui/Grid.h"

TClientInvoiceSrchForm::TClientInvoiceSrchForm(QWidget *parent)
    : ui::Form(parent), InvoiceQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setHelpContext(1330);
    resize(760, 420);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Invoice No."), QStringLiteral("INVOICENO")).width(90);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("DESC")).width(260).widening();
    DBGrid1->addColumn(QStringLiteral("Invoice Date"), QStringLiteral("INVDATE")).mask(QStringLiteral("dd mmmm yyyy")).width(120);
    DBGrid1->addColumn(QStringLiteral("Date due"), QStringLiteral("DUEDATE")).width(90);
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("INVAMOUNT")).mask(QStringLiteral("0.00")).width(80);
    // The grid keeps a pointer to the form's own query, which has no SQL yet; the rows come when
    // formActivate opens it.
    DBGrid1->setQuery(&InvoiceQuery);

    Search = invoicing::addInvoiceSearchPanel(this, &InvoiceQuery, QStringLiteral("dd mmm yyyy"));

    auto *buttons = addRow();
    buttons->addStretch();
    BitBtn1 = addButton(buttons, QStringLiteral("Select"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Close"), QStringLiteral("BitBtn2"), [this] { closeWith(ui::mrCancel); });
    // Close is the default button, so pressing Enter does not pick an invoice by accident.
    BitBtn2->setDefault(true);
}

void TClientInvoiceSrchForm::formActivate(bool first)
{
    // Coming back to the window must not reopen the query, which would lose the user's place and
    // clear the results.
    if (!first)
        return;
    bSelected = false;
    sInvoiceNo.clear();
    // Only a customer on file has invoices to list; an unknown key lists nothing.
    InvoiceQuery.setSql(QStringLiteral("SELECT I.* FROM LQINVOICE I WHERE I.CLIENTCOY = :sClientCoy "
                                       "AND EXISTS (SELECT 1 FROM CLIENTS C WHERE C.CLIENTCOY = :sClientCoy) "
                                       "ORDER BY I.rowid"));
    // The name appears twice in the SQL but is bound once, for both the invoices and the customer
    // check.
    InvoiceQuery.bind(QStringLiteral("sClientCoy"), sClientCoy.trimmed());
    if (!InvoiceQuery.open())
        ui::error(InvoiceQuery.lastError().cause(), 1);
}

void TClientInvoiceSrchForm::BitBtn1Click()
{
    bSelected = true;
    // An empty list has no current row to read. bSelected is still true then, so a caller has to
    // test sInvoiceNo as well.
    sInvoiceNo = InvoiceQuery.isEmpty() ? QString() : InvoiceQuery.str(QStringLiteral("INVOICENO"));
    closeWith(ui::mrOk);
}
