/*
 * Lets the user browse receipts and hand one back to the opener. Typing a code, clicking a title
 * and pressing Display All each end in list(), which reruns the paged query behind the grid. The
 * direction and the code filter are kept between calls, so a new sort keeps the filter and a new
 * filter keeps the direction. iCoyCode must be set before the form is first activated, because the
 * first query runs then.
 */
#include "PaymentsList.h"

#include "customers/ClientList.h"
#include "platform/ui/Grid.h"

#include <QHeaderView>

using debtors::ReceiptsOrder;

namespace {

// Indexed by grid column, so the entries must stay in the order in which the constructor adds the
// columns.
constexpr ReceiptsOrder kColumnOrders[] = {ReceiptsOrder::Customer, ReceiptsOrder::InvoiceNo, ReceiptsOrder::Narrative,
                                           ReceiptsOrder::PaymentDate, ReceiptsOrder::Amount};

}  // namespace

TPaymentsListForm::TPaymentsListForm(QWidget *parent)
    : ui::Form(parent), PaymentsList(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Payments by client"));
    setHelpContext(1380);
    resize(820, 500);

    QGroupBox *customer = addGroup(QStringLiteral("   Select by Customer   "), QStringLiteral("GroupBox1"));
    auto *customerRow = addRow(boxOf(customer));
    CodeEdit = addEdit(customerRow, QStringLiteral("Customer code :"), QStringLiteral("CodeEdit"));
    CodeEdit->setMaxLength(10);
    ClientBtn = addButton(customerRow, QStringLiteral("..."), QStringLiteral("ClientBtn"), [this] { ClientBtnClick(); });
    ClientBtn->setToolTip(QStringLiteral("List/Select clients"));
    NameLabel = addLabel(customerRow, {}, QStringLiteral("NameLabel"));
    customerRow->addStretch();

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Customer code"), QStringLiteral("CLICODE")).width(110);
    DBGrid1->addColumn(QStringLiteral("Invoice No."), QStringLiteral("INVOICENO")).width(90);
    DBGrid1->addColumn(QStringLiteral("Narrative"), QStringLiteral("NARRATIVE")).width(300).minWidth(200).widening();
    DBGrid1->addColumn(QStringLiteral("Payment date"), QStringLiteral("PAY_DATE")).width(100);
    DBGrid1->addColumn(QStringLiteral("Payment"), QStringLiteral("AMOUNT")).mask(QStringLiteral("0.00")).width(90);
    DBGrid1->setPagedQuery(&PaymentsList);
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

    highlightOnFocus({CodeEdit});
    // Also fires when the text is set from code, which is how the customer picker refreshes the
    // list.
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { codeChanged(); });
}

void TPaymentsListForm::formActivate(bool first)
{
    // A later activation returns here, so the user's filter and sorting survive.
    if (!first)
        return;
    m_direction = QStringLiteral("DESC");
    list(ReceiptsOrder::Customer, QString());
}

void TPaymentsListForm::list(ReceiptsOrder order, const QString &codeLike)
{
    // Remembered so that titleClick() can sort again within the same customers.
    m_codeLike = codeLike;
    debtors::readReceiptsByCustomer(PaymentsList, iCoyCode, order, m_direction == QLatin1String("ASC"), codeLike);
    if (!PaymentsList.isOpen())
        ui::error(PaymentsList.lastError().cause(), 1);
}

void TPaymentsListForm::codeChanged()
{
    const QString typed = CodeEdit->text().trimmed();
    // Text of blanks only counts as empty after trimming and lists every receipt.
    if (typed.isEmpty()) {
        NameLabel->clear();
        list(ReceiptsOrder::InvoiceNo, QString());
        return;
    }
    sCliCode = typed;
    // The current direction goes into the search too, so it can affect which customer counts as
    // first.
    const debtors::CustomerMatch match =
        debtors::firstCustomerCodeLike(PaymentsList.database(), iCoyCode, typed, m_direction == QLatin1String("ASC"));
    if (!match.found) {
        NameLabel->setText(noMatchText());
        list(ReceiptsOrder::InvoiceNo, QString());
        return;
    }
    NameLabel->setText(match.fullName);
    list(ReceiptsOrder::Customer, typed);
}

void TPaymentsListForm::titleClick(int column)
{
    // Valid columns are 0 to 4; anything else would read outside kColumnOrders.
    if (column < 0 || column >= int(std::size(kColumnOrders)))
        return;
    // One direction serves all columns. From the opening DESC, a click on "Payment" (column 4)
    // sorts by amount ascending, and a following click on "Narrative" (column 2) sorts descending.
    m_direction = m_direction == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    list(kColumnOrders[column], m_codeLike);
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->column(c).boldTitle(c == column);
}

void TPaymentsListForm::SelectBtnClick()
{
    // With no row to take, both results are emptied but the form still ends with OK, so a caller
    // has to check CodeHolder.
    const bool any = PaymentsList.isOpen() && !PaymentsList.isEmpty();
    CodeHolder = any ? PaymentsList.str(QStringLiteral("INVOICENO")) : QString();
    sCliCode = any ? PaymentsList.str(QStringLiteral("CLICODE")) : QString();
    closeWith(ui::mrOk);
}

void TPaymentsListForm::ClientBtnClick()
{
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.SelectButton->setVisible(true);
    // Setting the text runs codeChanged(), which does the listing; a cancelled or empty pick
    // leaves the list alone.
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected && !picker.CodeHolder.isEmpty())
        CodeEdit->setText(picker.CodeHolder);
}

// The empty filter is remembered as well, so later title clicks sort all the receipts.
void TPaymentsListForm::DisplayAllBtnClick() { list(ReceiptsOrder::PaymentDate, QString()); }
