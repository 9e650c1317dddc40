/*
 * Lets the user find a customer and hands back the code. The grid and the navigator share
 * ClientsList, which is filled by customers::readPickerList, whether for the full list, a search
 * or a title click. Those reads also share the sort direction in m_ascending. Activation resets
 * the result and reads everything; Select then stores the code and the flag before closing.
 * pickCustomerCode wraps this sequence for callers that need no more than the code.
 */
#include "ClientList.h"

#include "LQCLient1.h"

#include "data/CompanyName.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QEvent>

#include <iterator>

using customers::PickerColumn;

namespace {

// The grid's columns, in order, and the column each sorts by.
constexpr PickerColumn kColumns[] = {PickerColumn::Code, PickerColumn::FullName, PickerColumn::LastName,
                                     PickerColumn::PostalAddress, PickerColumn::Phone};

QColor closedColour() { return QColor(Qt::yellow); }

}  // namespace

TClientListForm::TClientListForm(QWidget *parent)
    : ui::Form(parent), ClientsList(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Customer list"));
    setHelpContext(1320);
    resize(860, 520);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("CLICODE")).width(90);
    DBGrid1->addColumn(QStringLiteral("Full Name"), QStringLiteral("FULLNAME")).width(250).minWidth(250).widening();
    DBGrid1->addColumn(QStringLiteral("Last or Company name"), QStringLiteral("LNAME")).width(150).minWidth(150).widening();
    DBGrid1->addColumn(QStringLiteral("Postal Address"), QStringLiteral("POSTADDR1")).width(150).minWidth(150).widening();
    DBGrid1->addColumn(QStringLiteral("Phone No."), QStringLiteral("PHONENUM")).width(110);
    DBGrid1->setPagedQuery(&ClientsList);
    // A CANBILL of 0 paints the row in the colour of the legend label below the grid; other values
    // leave the background unset.
    DBGrid1->setRowBackground([](const ui::RowView &row) {
        return row.integer(QStringLiteral("CANBILL")) == 0 ? closedColour() : QColor();
    });
    DBGrid1->onTitleClick([this](int column, bool ascending) { titleClick(column, ascending); });

    auto *under = addRow();
    DBNavigator1 = addNavigator(under, QStringLiteral("DBNavigator1"));
    DBNavigator1->setPagedQuery(&ClientsList);
    ClosedLabel = addLabel(under, QStringLiteral("Customer is closed"), QStringLiteral("ClosedLabel"));
    ClosedLabel->setAutoFillBackground(true);
    QPalette legend = ClosedLabel->palette();
    legend.setColor(QPalette::Window, closedColour());
    legend.setColor(QPalette::WindowText, Qt::black);
    ClosedLabel->setPalette(legend);
    under->addStretch();

    QGroupBox *searchGroup = addGroup(QStringLiteral("  Search by  "), QStringLiteral("GroupBox1"));
    auto *fields = addRow(boxOf(searchGroup));
    LNameSrchEdit = addEdit(fields, QStringLiteral("Last, or company, name"), QStringLiteral("LNameSrchEdit"));
    FNameSrchEdit = addEdit(fields, QStringLiteral("First name"), QStringLiteral("FNameSrchEdit"));
    AddrSrchEdit = addEdit(fields, QStringLiteral("Postal address "), QStringLiteral("AddrSrchEdit"));
    PhoneSrchEdit = addEdit(fields, QStringLiteral("Pnone number"), QStringLiteral("PhoneSrchEdit"));
    LNameSrchEdit->setMaxLength(25);
    FNameSrchEdit->setMaxLength(15);
    AddrSrchEdit->setMaxLength(50);
    PhoneSrchEdit->setMaxLength(18);
    highlightOnFocus({LNameSrchEdit, FNameSrchEdit, AddrSrchEdit, PhoneSrchEdit});
    // The first name box is left out, so entering it does not empty any other box.
    for (QLineEdit *field : {LNameSrchEdit, AddrSrchEdit, PhoneSrchEdit})
        field->installEventFilter(this);
    // textChanged also fires when code changes the text, so the clear() calls in eventFilter run a
    // search too.
    connect(LNameSrchEdit, &QLineEdit::textChanged, this, [this] { search(PickerColumn::LastName, LNameSrchEdit); });
    connect(FNameSrchEdit, &QLineEdit::textChanged, this, [this] { search(PickerColumn::FirstName, FNameSrchEdit); });
    connect(AddrSrchEdit, &QLineEdit::textChanged, this,
            [this] { search(PickerColumn::PostalAddress, AddrSrchEdit); });
    connect(PhoneSrchEdit, &QLineEdit::textChanged, this, [this] { search(PickerColumn::Phone, PhoneSrchEdit); });

    auto *buttons = addRow();
    MaintainBtn = addButton(buttons, QStringLiteral("Maintain clients"), QStringLiteral("MaintainBtn"),
                            [this] { MaintainBtnClick(); });
    buttons->addStretch();
    SelectButton = addButton(buttons, QStringLiteral("Select"), QStringLiteral("SelectButton"),
                             [this] { SelectButtonClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { close(); });
    DBGrid1->pressOnDoubleClick(SelectButton);
}

void TClientListForm::formActivate(bool first)
{
    Q_UNUSED(first)
    // Every activation, also on the return from the register.
    openList();
}

// The old result is dropped first, so leaving the window without Select gives bSelected false even
// if the form was used before. The order goes back to last name, descending, on each activation.
void TClientListForm::openList()
{
    CodeHolder.clear();
    bSelected = false;
    m_ascending = false;
    // Keeps the grid's own direction in step with m_ascending, which titleClick later takes over
    // from the grid.
    DBGrid1->setAscending(false);
    readAll();
    // Without a company name the title set earlier stays.
    if (const auto name = data::companyName(ClientsList.database(), iCoyCode))
        setWindowTitle(QStringLiteral("Customer list for : ") + *name);
}

// The column is fixed to last name but the direction is the current one: after an ascending click
// on the phone title, emptying a search box lists last names from A to Z.
void TClientListForm::readAll()
{
    customers::readPickerList(ClientsList, iCoyCode, customers::pickerOrder(PickerColumn::LastName, m_ascending));
}

// Matches and sorts by the same column, whichever title was clicked last. The text is trimmed, so
// " smi " searches for "smi", and blanks alone bring back the whole list.
void TClientListForm::search(PickerColumn column, QLineEdit *field)
{
    const QString typed = field->text().trimmed();
    if (typed.isEmpty()) {
        readAll();
        return;
    }
    customers::readPickerList(ClientsList, iCoyCode, customers::pickerOrder(column, m_ascending), column, typed);
}

// The grid's column number indexes kColumns, so the two orders must stay the same: a click on
// column 4, the phone number, sorts by PickerColumn::Phone. A column added to the grid but not to
// kColumns would only get its title in bold. The read passes no search text, so a click lists all
// customers again.
void TClientListForm::titleClick(int column, bool ascending)
{
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->column(c).boldTitle(c == column);
    m_ascending = ascending;
    if (column >= 0 && column < int(std::size(kColumns)))
        customers::readPickerList(ClientsList, iCoyCode, customers::pickerOrder(kColumns[column], m_ascending));
}

bool TClientListForm::eventFilter(QObject *watched, QEvent *event)
{
    // Entering one of these fields empties another (the phone field empties itself), which
    // lists every customer again.
    if (event->type() == QEvent::FocusIn) {
        // Clearing a box that holds text fires its textChanged, and search then calls readAll:
        // with "smith" as last name, entering the address box empties it and rereads the list. A
        // box already empty fires nothing, so no read is made.
        if (watched == LNameSrchEdit)
            AddrSrchEdit->clear();
        else if (watched == AddrSrchEdit)
            LNameSrchEdit->clear();
        else if (watched == PhoneSrchEdit)
            PhoneSrchEdit->clear();
    }
    // The event is passed on after the clearing, so the box still receives its focus as usual.
    return ui::Form::eventFilter(watched, event);
}

// On an empty list bSelected is still set but the code is empty, so a caller that reads CodeHolder
// itself must allow for an empty code. Both results are stored before closeWith ends the modal
// run.
void TClientListForm::SelectButtonClick()
{
    bSelected = true;
    CodeHolder = ClientsList.isEmpty() ? QString() : ClientsList.str(QStringLiteral("CLICODE"));
    closeWith(ui::mrOk);
}

void TClientListForm::MaintainBtnClick()
{
    TCustomerForm customers(this);
    customers.iCoyCode = iCoyCode;
    customers.bFromClList = true;
    ui::runModal(&customers);
}

// The picker lives only for this call, so the code is returned as a copy. A cancelled picker and a
// Select on an empty list look the same to the caller: both give an empty text.
QString customers::pickCustomerCode(QWidget *parent, int coyCode)
{
    TClientListForm picker(parent);
    picker.iCoyCode = coyCode;
    picker.SelectButton->setEnabled(true);
    ui::runModal(&picker);
    return picker.bSelected ? picker.CodeHolder : QString();
}
