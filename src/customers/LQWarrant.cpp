/*
 * Shows one customer of a company at a time, with that customer's actions and invoices in two
 * grids. The code box is the hub: the navigator, the name search, the picker and the new customer
 * entry put a code into it, and its change handler looks the code up in ClientsList, names the
 * customer and calls readLists(). The current row of ClientsList is the shared state, since both
 * tables are ranged on its key. The opener has to set iCoyCode before the first activation,
 * because the list is read and the tables are opened then.
 */
#include "LQWarrant.h"

#include "ActionRecords.h"
#include "ClientList.h"
#include "CustomerLists.h"
#include "LQCLient1.h"
#include "LQWarMain.h"
#include "LQWarRptD.h"
#include "NewClient.h"

#include "data/CompanyKeys.h"
#include "data/CompanyName.h"

#include "platform/db/Query.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Search.h"

namespace {

// The same order goes to the reading of the list and to the moves within it, so a code is sought
// in the order in which the rows were read.
const customers::ListOrder kCodeOrder = customers::registerOrder(customers::RegisterColumn::Code, true);
const QString kLongDate = QStringLiteral("dddd mmmm yyyy");

}  // namespace

TWarrantyForm::TWarrantyForm(QWidget *parent)
    : ui::Form(parent),
      ClientsList(db::Database::forAlias(QStringLiteral("KDW"))),
      ActionsTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("CLICONTACT")),
      InvoicesTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQINVOICE"))
{
    setWindowFlag(Qt::WindowCloseButtonHint, false);  // "Back" closes it
    setHelpContext(1740);
    resize(1060, 640);

    auto *top = addRow();
    QGroupBox *current = addGroup(QStringLiteral(" Current customer  "), QStringLiteral("CurrentGroup"), top);
    auto *code = addRow(boxOf(current));
    ClientCodeEdit = addEdit(code, QStringLiteral("Code :"), QStringLiteral("ClientCodeEdit"));
    ClientCodeEdit->setMaxLength(10);
    ClientListBtn = addButton(code, QStringLiteral("..."), QStringLiteral("ClientListBtn"), [this] { ClientListBtnClick(); });
    ClientListBtn->setToolTip(QStringLiteral("List/select customers"));
    NameLabel = addLabel(code, {}, QStringLiteral("NameLabel"));
    NameLabel->setMinimumWidth(260);
    code->addStretch();
    auto *walk = addRow(boxOf(current));
    ClientNavigator = addNavigator(walk, QStringLiteral("ClientNavigator"));
    walk->addStretch();
    // The navigator walks ClientsList itself, so a click changes the customer that currentCode()
    // and currentKey() report.
    ClientNavigator->setPagedQuery(&ClientsList);
    // This relies on the navigator having moved ClientsList before it signals. Filling the box
    // then lets ClientCodeChange() name the customer and read the lists, as for a typed code.
    connect(ClientNavigator, &ui::Navigator::clicked, this, [this] { ClientCodeEdit->setText(currentCode()); });
    NameSrchEdit = addEdit(top, QStringLiteral("Search by name"), QStringLiteral("NameSrchEdit"));
    NameSrchEdit->setMaxLength(45);
    highlightOnFocus({ClientCodeEdit, NameSrchEdit});
    top->addStretch();

    auto *buttons = addRow();
    MaintainBtn = addButton(buttons, QStringLiteral("Maintain actions"), QStringLiteral("MaintainBtn"),
                            [this] { MaintainBtnClick(); });
    ReportBtn = addButton(buttons, QStringLiteral("Report"), QStringLiteral("ReportBtn"), [this] { ReportBtnClick(); });
    NewClientBtn = addButton(buttons, QStringLiteral("New customer"), QStringLiteral("NewClientBtn"),
                             [this] { NewClientBtnClick(); });
    CustomersBtn = addButton(buttons, QStringLiteral("Maintain customers"), QStringLiteral("CustomersBtn"),
                             [this] { CustomersBtnClick(); });
    buttons->addStretch();
    BackBtn = addButton(buttons, QStringLiteral("Back"), QStringLiteral("BackBtn"), [this] { close(); });

    ActionsGrid = addGrid(body(), QStringLiteral("ActionsGrid"));
    ActionsGrid->addColumn(QStringLiteral("Description"), QStringLiteral("CONDESC")).width(350).minWidth(350).widening();
    // "Wednesday September 2026" in full.
    ActionsGrid->addColumn(QStringLiteral("Start date"), QStringLiteral("OPENDATE")).mask(kLongDate).width(190);
    ActionsGrid->addColumn(QStringLiteral("Time"), QStringLiteral("BEGINACT")).width(65);
    ActionsGrid->addColumn(QStringLiteral("Finish date"), QStringLiteral("CONDATE")).mask(kLongDate).width(190);
    ActionsGrid->addColumn(QStringLiteral("Time"), QStringLiteral("FINACT")).width(65);
    ActionsGrid->addColumn(QStringLiteral("Payment"), QStringLiteral("PAID")).mask(QStringLiteral("0.00")).width(80);
    ActionsGrid->setTable(&ActionsTable);
    auto *actionsWalk = addRow();
    ActionsNavigator = addNavigator(actionsWalk, QStringLiteral("ActionsNavigator"));
    actionsWalk->addStretch();
    ActionsNavigator->setTable(&ActionsTable);

    InvoicesGrid = addGrid(body(), QStringLiteral("InvoicesGrid"));
    InvoicesGrid->addColumn(QStringLiteral("Invoice"), QStringLiteral("INVOICENO")).width(100).minWidth(100).widening();
    InvoicesGrid->addColumn(QStringLiteral("Description"), QStringLiteral("DESC")).width(300).minWidth(300).widening();
    InvoicesGrid->addColumn(QStringLiteral("Date created"), QStringLiteral("INVDATE")).mask(QStringLiteral("dd mmm yyyy")).width(100);
    InvoicesGrid->addColumn(QStringLiteral("Amount"), QStringLiteral("INVAMOUNT")).mask(QStringLiteral("0.00")).width(90);
    InvoicesGrid->addColumn(QStringLiteral("Due Date"), QStringLiteral("DUEDATE")).mask(QStringLiteral("dd mmm yyyy")).width(100);
    InvoicesGrid->setTable(&InvoicesTable);
    auto *invoicesWalk = addRow();
    InvoicesNavigator = addNavigator(invoicesWalk, QStringLiteral("InvoicesNavigator"));
    invoicesWalk->addStretch();
    InvoicesNavigator->setTable(&InvoicesTable);

    // Connected after all the widgets are built, because the handlers write to NameLabel and the
    // code box and set the ranges of both tables.
    connect(ClientCodeEdit, &QLineEdit::textChanged, this, [this] { ClientCodeChange(); });
    connect(NameSrchEdit, &QLineEdit::textChanged, this, [this] { NameSrchChange(); });
}

QString TWarrantyForm::notFoundText() { return QStringLiteral("Client code not found."); }

// Equal names are settled by the lower CLICODE, so the same text finds the same customer each
// time. The value bound to :sFullName has to come from ui::search::pattern(), the counterpart of
// the condition built here.
QString TWarrantyForm::nameSearchSql()
{
    return QStringLiteral("SELECT CLICODE FROM CLIENTS WHERE COYCODE = :sCoyCode AND ")
           + ui::search::condition(QStringLiteral("FULLNAME"), QStringLiteral(":sFullName"))
           + QStringLiteral(" ORDER BY FULLNAME, CLICODE LIMIT 1");
}

QString TWarrantyForm::currentCode() const { return ClientsList.isEmpty() ? QString() : ClientsList.str(QStringLiteral("CLICODE")); }

// The value on which both tables are ranged through their CLIENTCOY index. Without a customer row
// it is an empty string, and the ranges are set to that rather than lifted.
QString TWarrantyForm::currentKey() const
{
    return ClientsList.isEmpty() ? QString() : ClientsList.str(QStringLiteral("CLIENTCOY"));
}

// Runs at each activation, also after a dialog opened from here closes. With sCliCode given, the
// box goes back to that code; with none, it takes the code of the current row, which drops a
// half-typed or unknown code.
void TWarrantyForm::formActivate(bool first)
{
    if (!m_tablesOpen)
        openTables();
    setWindowTitle(QStringLiteral("Registrations for: ")
                   + data::companyName(ClientsList.database(), iCoyCode).value_or(QString()));
    // Putting another code in the box shows that customer; the same code leaves the lists.
    ClientCodeEdit->setText(sCliCode.isEmpty() ? currentCode() : sCliCode);
    // The box signals a change only when its text differs from before, so the first display does
    // not depend on that signal to have its lists read.
    if (first)
        readLists();
}

// The customer list is read first, because currentKey() takes the key for both ranges from its
// current row. Index, filter and range are set before open(), so the tables open on one customer's
// rows. The flag is set whatever open() returned, so a failure is reported once and not again at
// each activation.
void TWarrantyForm::openTables()
{
    customers::readRegisterList(ClientsList, iCoyCode, kCodeOrder);
    ActionsTable.setIndexName(QStringLiteral("CLIENTCOY"));
    // The filter picks the kind of action and the range picks the customer. The filter stays in
    // force, so readLists() has only the range to change.
    ActionsTable.setFilter(QStringLiteral("CONCODE = ?"), {customers::kActionKind});
    ActionsTable.setRange(currentKey());
    InvoicesTable.setIndexName(QStringLiteral("CLIENTCOY"));
    InvoicesTable.setRange(currentKey());
    if (!ActionsTable.open())
        ui::error(ActionsTable.lastError().cause(), 1);
    if (!InvoicesTable.open())
        ui::error(InvoicesTable.lastError().cause(), 1);
    m_tablesOpen = true;
}

// Moves both lists to the current row of ClientsList. Whoever moves that query has to get here
// afterwards, directly or through a change of the code box, or the grids go on showing the
// previous customer.
void TWarrantyForm::readLists()
{
    const QString key = currentKey();
    ActionsTable.setRange(key);
    InvoicesTable.setRange(key);
}

// Runs at each change of the text, so typing AB1 looks up A, then AB, then AB1, and the label may
// say that the code is not found until the last key. A successful move is not enough: the row's
// code must equal the trimmed text exactly before its name is shown. An empty box clears the name
// and leaves the current row alone.
void TWarrantyForm::ClientCodeChange()
{
    const QString code = ClientCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        NameLabel->clear();
    } else if (customers::moveToCustomer(ClientsList, iCoyCode, kCodeOrder, code) && currentCode() == code) {
        NameLabel->setText(ClientsList.str(QStringLiteral("FULLNAME")));
    } else {
        // The lists stay on the customer shown before.
        NameLabel->setText(notFoundText());
    }
    readLists();
}

// Looks for the first matching name at each change of the text. An empty search, a failed query or
// a text that matches nobody returns early and leaves the customer shown as it is.
void TWarrantyForm::NameSrchChange()
{
    const QString typed = NameSrchEdit->text().trimmed();
    if (typed.isEmpty())
        return;
    db::Query first(ClientsList.database(), nameSearchSql());
    first.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    first.bind(QStringLiteral("sFullName"), ui::search::pattern(typed));
    if (!first.open() || first.isEmpty())
        return;
    const QString code = first.str(QStringLiteral("CLICODE"));
    // The code box is filled only when the move succeeds. ClientCodeChange() then looks the code
    // up again and does the rest; if the box already holds the code, no signal comes and the lists
    // stay.
    if (customers::moveToCustomer(ClientsList, iCoyCode, kCodeOrder, code))
        ClientCodeEdit->setText(code);
}

// The picker's result is read after the modal run ends. Leaving it without a selection keeps
// bSelected false and the box unchanged.
void TWarrantyForm::ClientListBtnClick()
{
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.SelectButton->show();
    ui::runModal(&picker);
    if (picker.bSelected)
        ClientCodeEdit->setText(picker.CodeHolder);
}

// The editor gets a pointer to this window's own ActionsTable, already narrowed to the customer
// and the kind, and not a table of its own. For a company without customers the code, key and name
// in the context are empty.
void TWarrantyForm::MaintainBtnClick()
{
    TWarrMainForm editor(this);
    editor.iCoycode = iCoyCode;
    const QString name = ClientsList.isEmpty() ? QString() : ClientsList.str(QStringLiteral("FULLNAME"));
    editor.context = {currentCode(), currentKey(), name, &ActionsTable};
    editor.setWindowTitle(QStringLiteral("Maintaining actions for : ") + name);
    ui::runModal(&editor);
    // Rereads the rows so that the grid shows what is on file after the editing.
    ActionsTable.refresh();
}

void TWarrantyForm::ReportBtnClick()
{
    TWarrantyDiagForm dialog(this);
    dialog.setWindowTitle(QStringLiteral("Report on actions."));
    dialog.iCoyCode = iCoyCode;
    ui::runModal(&dialog);
}

void TWarrantyForm::NewClientBtnClick()
{
    TNewClientForm entry(this);
    entry.iCoyCode = iCoyCode;
    entry.bAdding = true;
    ui::runModal(&entry);
    if (!entry.bSaved)
        return;
    // The list is read again before the code goes into the box. In the other order the lookup that
    // setText() starts would run on the list as it was before the customer was added.
    customers::readRegisterList(ClientsList, iCoyCode, kCodeOrder);
    ClientCodeEdit->setText(entry.sCliCode);
}

// The register gets the text of the box as it stands, even a code that was not found, and not the
// code of the current row.
void TWarrantyForm::CustomersBtnClick()
{
    TCustomerForm customers(this);
    customers.iCoyCode = iCoyCode;
    customers.sCliCode = ClientCodeEdit->text();
    ui::runModal(&customers);
}
