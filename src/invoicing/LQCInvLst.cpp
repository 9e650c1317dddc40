/*
 * Lists the LQINVOICE rows of one customer in a grid and hands the highlighted one back through
 * public fields. The constructor ties the grid, the navigator and the search panel to the one
 * InvoiceQuery, so they work on the same rows. formActivate resets the results and the direction
 * and makes the first listing; a click on a sorting title flips m_direction and calls buildList,
 * which sets the SQL, binds the customer and opens the query again. iCoyCode and sCliCode must be
 * filled before the form is shown, as the first activation already reads them.
 */
#include "LQCInvLst.h"

#include "data/CustomerKeys.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

namespace {

// Positions in the grid, counted from 0 in the order of the constructor's addColumn calls.
// titleClick and the bold titles in buildList compare column numbers with these, so a column added
// or moved there must change here too.
enum Column { InvoiceCol, DescCol, EntryCol, DueCol, AmountCol, ClientCol, JobCol };

}  // namespace

TInvoiceSrchForm::TInvoiceSrchForm(QWidget *parent)
    : ui::Form(parent), InvoiceQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setHelpContext(1330);
    resize(860, 440);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Invoice No."), QStringLiteral("INVOICENO")).width(90);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("DESC")).width(240).widening();
    DBGrid1->addColumn(QStringLiteral("Entry date"), QStringLiteral("INVDATE")).mask(QStringLiteral("d mmmm yyyy")).width(120);
    DBGrid1->addColumn(QStringLiteral("Due Date"), QStringLiteral("DUEDATE")).mask(QStringLiteral("d mmmm yyyy")).width(120);
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("INVAMOUNT")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->addColumn(QStringLiteral("Client Code"), QStringLiteral("CLICODE")).width(90);
    DBGrid1->addColumn(QStringLiteral("Job card"), QStringLiteral("CLIJOBNO")).width(90);
    DBGrid1->setQuery(&InvoiceQuery);
    DBGrid1->onTitleClick([this](int column, bool) { titleClick(column); });

    Search = invoicing::addInvoiceSearchPanel(this, &InvoiceQuery, ui::longDateMask());

    auto *buttons = addRow();
    DBNavigator1 = addNavigator(buttons, QStringLiteral("DBNavigator1"));
    DBNavigator1->setQuery(&InvoiceQuery);
    buttons->addStretch();
    BitBtn1 = addButton(buttons, QStringLiteral("Select"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Close"), QStringLiteral("BitBtn2"), [this] { closeWith(ui::mrCancel); });
    BitBtn2->setDefault(true);
}

void TInvoiceSrchForm::formActivate(bool first)
{
    if (!first)
        return;
    bSelected = false;
    sInvoiceNo.clear();
    sClientCode.clear();
    m_direction.clear();
    buildList(Sort::InvoiceNo);
}

void TInvoiceSrchForm::buildList(Sort sort)
{
    QString order;
    switch (sort) {
    case Sort::InvoiceNo:
        order = invoicing::invoiceNumberOrder({}, m_direction);
        break;
    case Sort::InvoiceDate:
        order = invoicing::columnOrder(QStringLiteral("INVDATE"), m_direction);
        break;
    case Sort::DueDate:
        order = invoicing::columnOrder(QStringLiteral("DUEDATE"), m_direction);
        break;
    }
    // An empty customer code lists nothing (no key "-<company>" is ever stored).
    InvoiceQuery.setSql(QStringLiteral("SELECT * FROM LQINVOICE WHERE CLIENTCOY = :sClientCoy AND :sCliCode <> '' ")
                        + order);
    InvoiceQuery.bind(QStringLiteral("sClientCoy"), data::customerKey(sCliCode, iCoyCode));
    // Trimmed, so a customer code of blanks only becomes '' and the SQL condition lists nothing
    // for it.
    InvoiceQuery.bind(QStringLiteral("sCliCode"), sCliCode.trimmed());
    if (!InvoiceQuery.open())
        ui::error(InvoiceQuery.lastError().cause(), 1);
    // The title is marked here and not in titleClick, so the first listing shows its sort column
    // as well. For example, Sort::DueDate makes column 3 (DueCol) bold and clears the others.
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->column(c).boldTitle((c == InvoiceCol && sort == Sort::InvoiceNo)
                                     || (c == EntryCol && sort == Sort::InvoiceDate)
                                     || (c == DueCol && sort == Sort::DueDate));
}

void TInvoiceSrchForm::titleClick(int column)
{
    // The direction changes before buildList runs, because buildList puts it into the ORDER BY
    // text.
    m_direction = invoicing::flippedDirection(m_direction);
    if (column == InvoiceCol)
        buildList(Sort::InvoiceNo);
    else if (column == EntryCol)
        buildList(Sort::InvoiceDate);
    else if (column == DueCol)
        buildList(Sort::DueDate);
}

void TInvoiceSrchForm::BitBtn1Click()
{
    // The results are filled before closeWith, so the opener finds them once the dialog has ended.
    bSelected = true;
    sInvoiceNo = InvoiceQuery.isEmpty() ? QString() : InvoiceQuery.str(QStringLiteral("INVOICENO"));
    sClientCode = InvoiceQuery.isEmpty() ? QString() : InvoiceQuery.str(QStringLiteral("CLICODE"));
    closeWith(ui::mrOk);
}
