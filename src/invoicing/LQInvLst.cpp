/*
 * Lists one customer's invoices together with the amount paid and the client's name, and returns
 * the chosen invoice number. One InvoiceQuery feeds the grid and the navigator and is rebuilt for
 * each sort: formActivate makes the first listing, and titleClick flips m_direction before
 * buildList puts it into the ORDER BY text. The select button reads the current row of that same
 * query. iCoyCode and sCliCode must be set before the first activation.
 */
#include "LQInvLst.h"

#include "InvoiceLists.h"

#include "data/CustomerKeys.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

namespace {

// Grid positions from 0, in the order of the addColumn calls in the constructor. titleClick picks
// the sort and the bold title by them, so both lists must keep the same order.
enum Column { NameCol, InvoiceCol, DescCol, InvDateCol, AmountCol, DueCol, PaidCol };

}  // namespace

TClientInvoiceListForm::TClientInvoiceListForm(QWidget *parent)
    : ui::Form(parent), InvoiceQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setHelpContext(1380);
    resize(900, 420);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Name"), QStringLiteral("FULLNAME")).width(180);
    DBGrid1->addColumn(QStringLiteral("Invoice No."), QStringLiteral("INVOICENO")).width(120).minWidth(120).widening();
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("DESC")).width(300).minWidth(300).widening();
    DBGrid1->addColumn(QStringLiteral("Invoice Date"), QStringLiteral("INVDATE")).width(90);
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("INVAMOUNT")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->addColumn(QStringLiteral("Due Date"), QStringLiteral("DUEDATE")).width(80).minWidth(80).widening();
    DBGrid1->addColumn(QStringLiteral("Paid"), QStringLiteral("AMTPAID")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->setQuery(&InvoiceQuery);
    DBGrid1->onTitleClick([this](int column, bool) { titleClick(column); });

    auto *buttons = addRow();
    DBNavigator1 = addNavigator(buttons, QStringLiteral("DBNavigator1"));
    DBNavigator1->setQuery(&InvoiceQuery);
    buttons->addStretch();
    BitBtn1 = addButton(buttons, QStringLiteral("Select"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Close"), QStringLiteral("BitBtn2"), [this] { closeWith(ui::mrCancel); });
    BitBtn2->setDefault(true);
}

void TClientInvoiceListForm::formActivate(bool first)
{
    if (!first)
        return;
    bSelected = false;
    CodeHolder.clear();
    // Set before buildList, which reads it, so that the latest invoices come first.
    m_direction = QStringLiteral("DESC");
    buildList(Sort::InvoiceDate);
}

void TClientInvoiceListForm::buildList(Sort sort)
{
    QString order;
    switch (sort) {
    case Sort::InvoiceDate:
        order = invoicing::columnOrder(QStringLiteral("I.INVDATE"), m_direction);
        break;
    case Sort::InvoiceNo:
        order = invoicing::invoiceNumberOrder(QStringLiteral("I"), m_direction);
        break;
    case Sort::DueDate:
        order = invoicing::columnOrder(QStringLiteral("I.DUEDATE"), m_direction);
        break;
    }
    // The plain JOIN drops invoices without a DEBTORS row, while the LEFT JOIN keeps those whose
    // client is not found and leaves their FULLNAME null. As three tables are joined, the order
    // texts above name their columns through the alias I.
    InvoiceQuery.setSql(QStringLiteral("SELECT I.*, D.AMTPAID, C.FULLNAME FROM LQINVOICE I "
                                       "JOIN DEBTORS D ON D.CLIENTCOY = I.CLIENTCOY AND D.INVCLILNK = I.INVCLICOY "
                                       "LEFT JOIN CLIENTS C ON C.COYCODE = I.COYCODE AND C.CLICODE = I.CLICODE "
                                       "WHERE I.COYCODE = :iCoyCode AND I.CLIENTCOY = :sClientCoy ")
                        + order);
    // The company number is held as text and used in two forms: " 3 " is bound as "3" for COYCODE
    // and goes into the customer key as the number 3.
    InvoiceQuery.bind(QStringLiteral("iCoyCode"), iCoyCode.trimmed());
    InvoiceQuery.bind(QStringLiteral("sClientCoy"), data::customerKey(sCliCode, iCoyCode.trimmed().toInt()));
    if (!InvoiceQuery.open())
        ui::error(InvoiceQuery.lastError().cause(), 1);
}

void TClientInvoiceListForm::titleClick(int column)
{
    m_direction = invoicing::flippedDirection(m_direction);
    switch (column) {
    // The rows are those of one customer, so a click on the name title lists by invoice date.
    case NameCol:
    case InvDateCol:
        buildList(Sort::InvoiceDate);
        break;
    case InvoiceCol:
        buildList(Sort::InvoiceNo);
        break;
    case DueCol:
        buildList(Sort::DueDate);
        break;
    default:
        break;
    }
    // The clicked title is bold, except the ones that sort nothing.
    const bool sorts = column != DescCol && column != AmountCol && column != PaidCol;
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->column(c).boldTitle(sorts && c == column);
}

void TClientInvoiceListForm::BitBtn1Click()
{
    // With no row to read, the form stays open after the message and bSelected stays false; the
    // results are set only when there is an invoice to return.
    if (InvoiceQuery.isEmpty()) {
        ui::showMessage(noInvoicesText(), 1);
        return;
    }
    bSelected = true;
    CodeHolder = InvoiceQuery.str(QStringLiteral("INVOICENO"));
    closeWith(ui::mrOk);
}
