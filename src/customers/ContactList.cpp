/*
 * Lists one customer's contacts for picking, with the grid and the navigator both working on the
 * single query ContactQuery. The list is read through readList, which formActivate calls without a
 * filter and the two search boxes call on each change of their text. The customer's key has to be
 * in place before the form is activated, since that is when the first read happens. A choice
 * leaves through bSelected and CodeHolder, which are reset on activation and filled just before
 * the form closes.
 */
#include "ContactList.h"

#include "NewContact.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QEvent>

TContactListForm::TContactListForm(QWidget *parent)
    : ui::Form(parent), ContactQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Contacts"));
    setHelpContext(1320);
    resize(800, 440);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("First Name"), QStringLiteral("FIRSTNAME")).width(120);
    DBGrid1->addColumn(QStringLiteral("Last Name"), QStringLiteral("LASTNAME")).width(130).minWidth(130).widening();
    DBGrid1->addColumn(QStringLiteral("Role"), QStringLiteral("POSITION")).width(100);
    DBGrid1->addColumn(QStringLiteral("EMail"), QStringLiteral("EMAIL")).width(160);
    DBGrid1->addColumn(QStringLiteral("Direct Dial"), QStringLiteral("DDI")).width(100);
    DBGrid1->addColumn(QStringLiteral("Reminder Date"), QStringLiteral("BIRTHDAY")).width(110);
    DBGrid1->setQuery(&ContactQuery);
    // Striped: odd record numbers sky blue.
    DBGrid1->setRowBackground([](const ui::RowView &row) {
        // Positions count from 0, so the first row gives 0 + 1 = 1, which is odd and blue; the
        // second gives 2 and an invalid QColor, that is, no colour of its own.
        return (row.position() + 1) % 2 == 1 ? ui::colours::skyBlue() : QColor();
    });
    DBNavigator1 = addNavigator(body(), QStringLiteral("DBNavigator1"));
    DBNavigator1->setQuery(&ContactQuery);

    auto *searches = addFields();
    NameSrchEdit = addEdit(searches, QStringLiteral("Search by last, or company, name"), QStringLiteral("NameSrchEdit"));
    AddressSrchEdit = addEdit(searches, QStringLiteral("Search by postal address "), QStringLiteral("AddressSrchEdit"));
    NameSrchEdit->setMaxLength(25);
    AddressSrchEdit->setMaxLength(25);
    // Both boxes send their events through eventFilter, which is how entering one of them empties
    // the other.
    NameSrchEdit->installEventFilter(this);
    AddressSrchEdit->installEventFilter(this);
    // textChanged also fires when code clears a box, so emptying a filled box from eventFilter
    // reads the list again without that filter.
    connect(NameSrchEdit, &QLineEdit::textChanged, this,
            [this] { readList(QStringLiteral("C.LASTNAME"), NameSrchEdit->text()); });
    connect(AddressSrchEdit, &QLineEdit::textChanged, this,
            [this] { readList(QStringLiteral("C.POSTADDR1"), AddressSrchEdit->text()); });

    auto *buttons = addRow();
    NewContactBtn = addButton(buttons, QStringLiteral("New contact"), QStringLiteral("NewContactBtn"),
                              [this] { NewContactBtnClick(); });
    buttons->addStretch();
    SelectButton = addButton(buttons, QStringLiteral("&Select"), QStringLiteral("SelectButton"),
                             [this] { SelectButtonClick(); });
    CloseBtn = addButton(buttons, QStringLiteral("Close"), QStringLiteral("CloseBtn"), [this] { close(); });
    CloseBtn->setDefault(true);
    DBGrid1->pressOnDoubleClick(SelectButton);
}

void TContactListForm::formActivate(bool first)
{
    Q_UNUSED(first)
    CodeHolder.clear();
    bSelected = false;
    readList();
}

// The column name goes into the statement as text, so callers pass fixed names with the alias C;
// what the user typed is only ever bound as a value.
void TContactListForm::readList(const QString &column, const QString &typed)
{
    // Typing nothing but blanks counts as no search and lists every contact of the customer.
    const bool filtered = !column.isEmpty() && !typed.trimmed().isEmpty();
    // The customer's condition stands in both forms of the statement, so a search cannot reach
    // another customer's contacts.
    ContactQuery.setSql(QStringLiteral("SELECT * FROM CONTACTS C WHERE ")
                        + (filtered ? ui::search::condition(column, QStringLiteral(":sSearch")) + QStringLiteral(" AND ")
                                    : QString())
                        + QStringLiteral("C.CLIENTCOY = :sClientCoy ORDER BY C.LASTNAME"));
    // The filtered statement has one value more than the plain one, so bindings from the previous
    // read are dropped before new ones are made.
    ContactQuery.clearBindings();
    ContactQuery.bind(QStringLiteral("sClientCoy"), sClientCoy.trimmed());
    if (filtered)
        ContactQuery.bind(QStringLiteral("sSearch"), ui::search::pattern(typed));
    ContactQuery.open();
}

bool TContactListForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == NameSrchEdit)
            AddressSrchEdit->clear();
        else if (watched == AddressSrchEdit)
            NameSrchEdit->clear();
    }
    // The event is passed on after the clearing, so the box still takes the focus in the usual
    // way.
    return ui::Form::eventFilter(watched, event);
}

void TContactListForm::SelectButtonClick()
{
    // This is set even on an empty list, so bSelected alone does not prove that a contact was
    // picked; CodeHolder has to be looked at too.
    bSelected = true;
    CodeHolder = ContactQuery.isEmpty() ? QString() : ContactQuery.str(QStringLiteral("CONTCODE"));
    closeWith(ui::mrOk);
}

void TContactListForm::NewContactBtnClick()
{
    // The dialog is told the customer by company and code, while this list reads by sClientCoy.
    // All three must mean the same customer or the new contact will not show up here.
    TNewContactForm contact(this);
    contact.iCoyCode = iCoyCode;
    contact.sCliCode = sCliCode;
    contact.bAppending = true;
    ui::runModal(&contact);
    // The activation that follows reads the whole list again.
}
