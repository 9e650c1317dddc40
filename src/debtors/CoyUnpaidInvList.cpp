/*
 * Each way of filling the grid ends in list(), which remembers the order and the filter and has
 * debtors::readUnpaidList read DebtorsList again. The three search fields act on textChanged, and
 * a new search replaces the one before it instead of narrowing it. A title click keeps the filter
 * in force and changes the order and the direction. The direction is shared state in m_direction,
 * which list() reads when called; nameChanged and DisplayAllBtnClick set it for one read and then
 * put it back.
 */
#include "CoyUnpaidInvList.h"

#include "customers/ClientList.h"
#include "platform/ui/Grid.h"

#include <QHeaderView>

using debtors::UnpaidFilter;
using debtors::UnpaidOrder;

namespace {

// The columns in order, and the order each title sorts by.
constexpr UnpaidOrder kColumnOrders[] = {UnpaidOrder::Customer,    UnpaidOrder::InvoiceNo, UnpaidOrder::Narrative,
                                         UnpaidOrder::InvoiceDate, UnpaidOrder::DueDate,   UnpaidOrder::AmountDue,
                                         UnpaidOrder::PaidOff};

}  // namespace

TCoyUnpaidInvoiceListForm::TCoyUnpaidInvoiceListForm(QWidget *parent)
    : ui::Form(parent), DebtorsList(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Unpaid invoices"));
    setHelpContext(1380);
    resize(900, 520);

    auto *searchRow = addRow();
    InvNoSrchEdit = addEdit(searchRow, QStringLiteral("Search for invoice no.:"), QStringLiteral("InvNoSrchEdit"));
    InvNoSrchEdit->setMaxLength(10);
    searchRow->addStretch();
    QGroupBox *customer = addGroup(QStringLiteral("   Select by Customer  "), QStringLiteral("GroupBox1"));
    auto *customerRow = addRow(boxOf(customer));
    CodeEdit = addEdit(customerRow, QStringLiteral("Code :"), QStringLiteral("CodeEdit"));
    CodeEdit->setMaxLength(10);
    ClientBtn = addButton(customerRow, QStringLiteral("..."), QStringLiteral("ClientBtn"), [this] { ClientBtnClick(); });
    ClientBtn->setToolTip(QStringLiteral("List/Select clients"));
    NameEdit = addEdit(customerRow, QStringLiteral("Last/company name :"), QStringLiteral("NameEdit"));
    NameEdit->setMaxLength(25);
    customerRow->addStretch();

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    const QString amount = QStringLiteral("0.00");
    // The columns must stay in the order of kColumnOrders, because titleClick uses the number of
    // the clicked column as an index into that table.
    DBGrid1->addColumn(QStringLiteral("Name"), QStringLiteral("FULLNAME")).width(160).minWidth(100).widening();
    DBGrid1->addColumn(QStringLiteral("Invoice No."), QStringLiteral("INVOICENO")).width(80).minWidth(80).widening();
    DBGrid1->addColumn(QStringLiteral("Narrative"), QStringLiteral("INVDESC")).width(220).minWidth(200).widening();
    DBGrid1->addColumn(QStringLiteral("Invoice Date"), QStringLiteral("ENTRYDATE")).width(90);
    DBGrid1->addColumn(QStringLiteral("Date Due"), QStringLiteral("DUEDATE")).width(90).minWidth(80).widening();
    DBGrid1->addColumn(QStringLiteral(" Amount Due"), QStringLiteral("AMOUNTDUE")).mask(amount).width(90);
    DBGrid1->addColumn(QStringLiteral("Paid/Written off"), QStringLiteral("PAIDOFF")).mask(amount).width(110);
    DBGrid1->setPagedQuery(&DebtorsList);
    // The grid's own flag is ignored; the direction is kept in m_direction.
    DBGrid1->onTitleClick([this](int column, bool) { titleClick(column); });
    DBGrid1->horizontalHeader()->setCursor(Qt::PointingHandCursor);

    auto *buttons = addRow();
    buttons->addStretch();
    SelectBtn = addButton(buttons, QStringLiteral("Select"), QStringLiteral("SelectBtn"), [this] { SelectBtnClick(); });
    CloseBtn = addButton(buttons, QStringLiteral("Close"), QStringLiteral("CloseBtn"), [this] { closeWith(ui::mrCancel); });
    DisplayAllBtn = addButton(buttons, QStringLiteral("Display All"), QStringLiteral("DisplayAllBtn"),
                              [this] { DisplayAllBtnClick(); });
    CloseBtn->setDefault(true);
    DBGrid1->pressOnDoubleClick(SelectBtn);

    highlightOnFocus({InvNoSrchEdit, CodeEdit, NameEdit});
    // textChanged is also emitted when code sets the text, and ClientBtnClick relies on that to
    // start its search.
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { codeChanged(); });
    connect(NameEdit, &QLineEdit::textChanged, this, [this] { nameChanged(); });
    connect(InvNoSrchEdit, &QLineEdit::textChanged, this, [this] { invoiceNoChanged(); });
}

QString TCoyUnpaidInvoiceListForm::notAnInvoiceNumberText(const QString &typed)
{
    return QLatin1Char('\'') + typed + QStringLiteral("' is not a valid invoice number.");
}

void TCoyUnpaidInvoiceListForm::formActivate(bool first)
{
    if (!first)
        return;
    // Descending to begin with, so the first title click, which turns the direction over, sorts
    // ascending.
    m_direction = QStringLiteral("DESC");
    listByCustomer();
}

// The direction is not a parameter: a caller that needs a certain one sets m_direction before the
// call. Leaving out the filter drops the search in force, and the filter stored here is the one
// titleClick applies again.
void TCoyUnpaidInvoiceListForm::list(UnpaidOrder order, const UnpaidFilter &filter)
{
    m_order = order;
    m_filter = filter;
    debtors::readUnpaidList(DebtorsList, iCoyCode, order, m_direction == QLatin1String("ASC"), filter);
    // The read's success is judged by whether the query is open afterwards.
    if (!DebtorsList.isOpen())
        ui::error(DebtorsList.lastError().cause(), 1);
}

void TCoyUnpaidInvoiceListForm::listByCustomer() { list(UnpaidOrder::Customer); }

void TCoyUnpaidInvoiceListForm::codeChanged()
{
    const QString typed = CodeEdit->text().trimmed();
    // If no customer code of the company fits the typed text, the whole list is shown instead of
    // an empty one.
    if (typed.isEmpty() || !debtors::customerCodeLike(DebtorsList.database(), iCoyCode, typed)) {
        listByCustomer();
        return;
    }
    // Follows the current direction, so straight after opening, with "DESC", the latest due date
    // comes first; nameChanged forces the earliest first.
    list(UnpaidOrder::DueDate, {UnpaidFilter::CodeLike, typed, 0});
}

void TCoyUnpaidInvoiceListForm::nameChanged()
{
    const QString typed = NameEdit->text().trimmed();
    // The name is first turned into a customer code, and the list is then filtered by exactly that
    // code. An empty field skips the lookup and, like a name that is not found, leads to the whole
    // list.
    const QString code = typed.isEmpty() ? QString()
                                         : debtors::customerWithLastNameLike(DebtorsList.database(), iCoyCode, typed);
    if (code.isEmpty()) {
        listByCustomer();
        return;
    }
    // The first customer of that name only, by due date, earliest first.
    const QString direction = m_direction;
    // Ascending for this read only. Putting the old value back keeps the title clicks in step: if
    // it was "DESC" before the search, the next click still turns it to "ASC".
    m_direction = QStringLiteral("ASC");
    list(UnpaidOrder::DueDate, {UnpaidFilter::ExactCode, code, 0});
    m_direction = direction;
}

void TCoyUnpaidInvoiceListForm::invoiceNoChanged()
{
    const QString typed = InvNoSrchEdit->text().trimmed();
    if (typed.isEmpty()) {
        listByCustomer();
        return;
    }
    bool whole = false;
    // The whole text has to be a number: "1045" gives 1045, while "12a" or "10.5" gives the
    // message and leaves the list as it was. Ten characters, the most the field takes, fit easily
    // in 64 bits.
    const qint64 number = typed.toLongLong(&whole);
    if (!whole) {
        ui::error(notAnInvoiceNumberText(typed), 1);
        return;
    }
    list(UnpaidOrder::DueDate, {UnpaidFilter::InvoiceNo, QString(), number});
}

void TCoyUnpaidInvoiceListForm::titleClick(int column)
{
    if (column < 0 || column >= int(std::size(kColumnOrders)))
        return;
    // Turned over before list() is called, since list() reads it. The same direction is shared by
    // all columns, so a click on a different title turns it over too.
    m_direction = m_direction == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    // A search in force stays in force; the list is ordered by the clicked column.
    list(kColumnOrders[column], m_filter);
    // Going over all columns also takes the bold off the title clicked before.
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->column(c).boldTitle(c == column);
}

void TCoyUnpaidInvoiceListForm::SelectBtnClick()
{
    // An empty list also ends with OK, so the opener has to look at CodeHolder to tell whether an
    // invoice was chosen.
    const bool any = DebtorsList.isOpen() && !DebtorsList.isEmpty();
    CodeHolder = QString::number(any ? DebtorsList.integer(QStringLiteral("INVOICENO")) : 0);
    sCliCode = any ? DebtorsList.str(QStringLiteral("CLICODE")) : QString();
    closeWith(ui::mrOk);
}

void TCoyUnpaidInvoiceListForm::ClientBtnClick()
{
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.SelectButton->setVisible(true);
    // Setting the text runs codeChanged, so no search is called here.
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        CodeEdit->setText(picker.CodeHolder);
}

void TCoyUnpaidInvoiceListForm::DisplayAllBtnClick()
{
    // Lists customers from A to Z without a filter, whatever the direction in force, and then
    // restores that direction for the next title click. The texts in the search fields are left
    // standing.
    const QString direction = m_direction;
    m_direction = QStringLiteral("ASC");
    list(UnpaidOrder::Customer);
    m_direction = direction;
}
