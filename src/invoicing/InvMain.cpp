/*
 * Shows one company's invoices in a grid and starts a payment or a statement from the highlighted
 * row. The first activation, a change of the status group and a click on a sortable title lead to
 * buildList, which composes the SQL from status, sort and direction and reopens InvoiceQuery. The
 * grid, the statement dialog and the payment dialog read that same query, so its current row
 * decides what they act on. The caller sets iCoyCode before the form is activated, because the
 * queries and both dialogs depend on it.
 */
#include "InvMain.h"

#include "data/CompanyName.h"

#include "InvoiceLists.h"

#include "data/CompanyKeys.h"
#include "data/InvoiceKeys.h"
#include "debtors/InvPay.h"
#include "debtors/SelClientStatement.h"
#include "platform/ui/Grid.h"

namespace {

// The values are grid column positions and must follow the order of the addColumn calls in the
// constructor. titleClick and the bold titles compare against them, so a column inserted in one
// place only would sort or highlight the wrong one.
enum Column { InvoiceCol, DescCol, DueCol, BilledCol, PaidCol, CustomerCol, JobCol };

// Gives a fragment to append to an existing WHERE clause, hence the leading " AND"; All adds
// nothing. The state expression is built for the alias D, so the query using it must name DEBTORS
// that way.
QString statusCondition(TInvoicesMainForm::Status status)
{
    const QString state = data::debtorStateSql(QStringLiteral("D"));
    switch (status) {
    case TInvoicesMainForm::All:
        return {};
    case TInvoicesMainForm::Unpaid:
        return QStringLiteral(" AND %1 = '%2'").arg(state, data::debtorStateText(data::DebtorState::Unpaid));
    case TInvoicesMainForm::Paid:
        return QStringLiteral(" AND %1 = '%2'").arg(state, data::debtorStateText(data::DebtorState::Paid));
    case TInvoicesMainForm::WrittenOff:
        return QStringLiteral(" AND %1 = '%2'").arg(state, data::debtorStateText(data::DebtorState::WrittenOff));
    }
    // Reached only by a value outside the enumeration, which then filters nothing.
    return {};
}

}  // namespace

TInvoicesMainForm::TInvoicesMainForm(QWidget *parent)
    : ui::Form(parent), InvoiceQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Invoices list for : "));
    setWindowFlag(Qt::WindowCloseButtonHint, false);  // "Exit" closes it
    setHelpContext(630);
    resize(900, 500);

    RadioGroup1 = addRadioGroup(body(), {}, QStringLiteral("RadioGroup1"),
                                {QStringLiteral("All"), QStringLiteral("Unpaid"), QStringLiteral("Paid"),
                                 QStringLiteral("Written off")});
    RadioGroup1->setTitle(QStringLiteral(" Status "));
    RadioGroup1->setItemIndex(All);
    // Setting the index from code can bring control here too. The comparison with m_status ends
    // that case, because buildList stores the status before it moves the group. A real change goes
    // back to the due date sort but keeps the direction in force.
    connect(RadioGroup1, &ui::RadioGroup::itemIndexChanged, this, [this](int index) {
        if (index >= All && index <= WrittenOff && Status(index) != m_status)
            buildList(Status(index), Sort::DueDate);
    });

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Invoice"), QStringLiteral("INVOICENO")).width(80);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("DESC")).width(250);
    DBGrid1->addColumn(QStringLiteral("Date due"), QStringLiteral("DUEDATE")).mask(QStringLiteral("dd mmmm yyyy")).width(120);
    DBGrid1->addColumn(QStringLiteral("Amt. billed"), QStringLiteral("INVAMOUNT")).mask(QStringLiteral("0.00")).width(90);
    DBGrid1->addColumn(QStringLiteral("Amt. Paid"), QStringLiteral("AMTPAID")).mask(QStringLiteral("0.00")).width(90);
    DBGrid1->addColumn(QStringLiteral("Customer"), QStringLiteral("FULLNAME")).width(180);
    DBGrid1->addColumn(QStringLiteral("Job card/Order No."), QStringLiteral("CLIJOBNO")).width(120);
    DBGrid1->setQuery(&InvoiceQuery);
    // The grid's second argument is ignored: the direction lives in m_direction, which serves
    // every sort.
    DBGrid1->onTitleClick([this](int column, bool) { titleClick(column); });

    auto *buttons = addRow();
    QuickPayBtn = addButton(buttons, QStringLiteral("Quick Pay"), QStringLiteral("QuickPayBtn"), [this] { QuickPayClick(); });
    QuickPayBtn->setToolTip(QStringLiteral("Pay the selected invoice"));
    // Opens the statement of the highlighted row's customer (CLICODE, empty on an empty list).
    StatementBtn = addButton(buttons, QStringLiteral("Statement"), QStringLiteral("StatementBtn"), [this] {
        TSelClientStatementDia statement(this);
        statement.iCoyCode = iCoyCode;
        // The open test comes first, so after a failed open no field is read and the dialog gets
        // an empty customer code.
        statement.sClientCode = InvoiceQuery.isOpen() && !InvoiceQuery.isEmpty()
                                    ? InvoiceQuery.str(QStringLiteral("CLICODE")).trimmed()
                                    : QString();
        ui::runModal(&statement);
    });
    StatementBtn->setToolTip(QStringLiteral("Print statement for a selected client."));
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

void TInvoicesMainForm::formActivate(bool first)
{
    if (!first)
        return;  // a dialog closing keeps the status and the sort
    // Set before the group is moved, so that the change handler sees no difference and the list is
    // built once, by the call below.
    m_status = All;
    m_direction = QStringLiteral("DESC");
    RadioGroup1->setItemIndex(All);
    // Without a name the title set by the constructor stays.
    if (const auto name = data::companyName(InvoiceQuery.database(), iCoyCode))
        setWindowTitle(QStringLiteral("Invoices list for : ") + *name);
    buildList(All, Sort::DueDate);
}

// Rebuilds the list for a status and a sort. The direction is not a parameter: it is taken from
// m_direction, so a caller that wants another one changes that first. The inner join leaves out an
// invoice that has no debtor row, while the left join keeps one whose customer is not found, with
// an empty name.
void TInvoicesMainForm::buildList(Status status, Sort sort)
{
    m_status = status;
    m_sort = sort;
    if (RadioGroup1->itemIndex() != status)
        RadioGroup1->setItemIndex(status);

    QString order;
    switch (sort) {
    case Sort::DueDate:
        order = invoicing::columnOrder(QStringLiteral("I.DUEDATE"), m_direction);
        break;
    case Sort::InvoiceNo:
        order = invoicing::invoiceNumberOrder(QStringLiteral("I"), m_direction);
        break;
    // The order follows the customer code, although the column shows FULLNAME, so the names need
    // not come out alphabetically.
    case Sort::Customer:
        order = invoicing::columnOrder(QStringLiteral("I.CLICODE"), m_direction);
        break;
    }
    // The customer's name comes from the company's customer with the invoice's code.
    InvoiceQuery.setSql(QStringLiteral("SELECT I.*, D.AMOUNT, D.TOTDEBIT, D.AMTPAID, D.TOTCREDIT, D.WROFF, D.REFUND, "
                                       "C.FULLNAME FROM LQINVOICE I JOIN DEBTORS D ON D.INVCLILNK = I.INVCLICOY "
                                       "LEFT JOIN CLIENTS C ON C.COYCODE = I.COYCODE AND C.CLICODE = I.CLICODE "
                                       "WHERE I.COYCODE = :sCoyCode AND D.COYCODE = :sCoyCode")
                        + statusCondition(status) + QLatin1Char(' ') + order);
    // One named value fills both places where the SQL uses :sCoyCode.
    InvoiceQuery.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    if (!InvoiceQuery.open())
        ui::error(InvoiceQuery.lastError().cause(), 1);

    // Goes over all columns, not just the new one, so that the title of the previous sort loses
    // its bold.
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->column(c).boldTitle((c == InvoiceCol && sort == Sort::InvoiceNo)
                                     || (c == DueCol && sort == Sort::DueDate)
                                     || (c == CustomerCol && sort == Sort::Customer));
}

void TInvoicesMainForm::titleClick(int column)
{
    // The direction carries over between columns: with DESC in force on the due date, a click on
    // "Invoice" sorts by number the other way round, and a second click returns to DESC.
    m_direction = invoicing::flippedDirection(m_direction);
    if (column == InvoiceCol)
        buildList(m_status, Sort::InvoiceNo);
    else if (column == DueCol)
        buildList(m_status, Sort::DueDate);
    else if (column == CustomerCol)
        buildList(m_status, Sort::Customer);
}

void TInvoicesMainForm::QuickPayClick()
{
    // The test is on the list's status, not on the row: an unpaid invoice highlighted under "All"
    // is refused as well.
    if (m_status != Unpaid) {
        ui::showMessage(unpaidOnlyText(), 2);
        return;
    }
    if (InvoiceQuery.isEmpty()) {
        ui::showMessage(nothingToPayText(), 2);
        return;
    }
    // The payment reads the highlighted row (its description and job) and the list's connection.
    TInvoicePaymentForm payment(this);
    payment.iCoyCode = iCoyCode;
    payment.sInvoiceNo = InvoiceQuery.str(QStringLiteral("INVOICENO")).trimmed();
    payment.sClientCode = InvoiceQuery.str(QStringLiteral("CLICODE")).trimmed();
    // The payment borrows the form's own query, which outlives it because the dialog is local to
    // this method and runs modally.
    payment.InvoiceList = &InvoiceQuery;
    ui::runModal(&payment);
    // Runs however the dialog ended, so an invoice that no longer counts as unpaid drops out of
    // the list.
    buildList(Unpaid, Sort::DueDate);
}
