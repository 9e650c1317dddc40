/*
 * Shows the customer register as a paged list and keeps the rest of the window on its current row.
 * A scroll of ClientsList leads to bringInStep(), which uses the key from currentKey() to read the
 * contacts, the photo and whether deletion is offered. m_tablesOpen has two uses: while false it
 * makes the next activation run openTables(), and it silences the scroll signal while the list is
 * being read. m_order must describe the order the list was last read in, because searches and
 * moves are given it.
 */
#include "LQCLient1.h"

#include "ClientList.h"
#include "CustImage.h"
#include "CustomerDeletion.h"
#include "LQCliContact.h"
#include "LQClientLoyalty.h"
#include "ViewClient.h"
#include "WaitCursor.h"
#include "jobs/WOBJobs.h"
#include "ContactRecords.h"

#include "data/CustomerKeys.h"

#include "platform/db/DataFiles.h"
#include "platform/ini/Paths.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPixmap>

using customers::RegisterColumn;
using customers::WaitCursor;

namespace {

// Shared by the rows of closed customers, whose CANBILL is 0, and by the ClosedLabel legend, so
// that the two match.
QColor closedColour() { return QColor(Qt::yellow); }

// The most a photo takes beside the buttons, in pixels each way.
constexpr int kPhotoRoom = 160;

// Returns its argument so that it can be wrapped around addButton() in one expression.
QPushButton *sideButton(QPushButton *button)
{
    button->setMinimumWidth(110);
    return button;
}

}  // namespace

// Only builds and connects the window. Nothing is read until the first activation, because the
// opener sets iCoyCode and sCliCode after construction.
TCustomerForm::TCustomerForm(QWidget *parent)
    : ui::Form(parent),
      ClientsList(db::Database::forAlias(QStringLiteral("KDW"))),
      ContactsTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("CONTACTS"))
{
    setWindowTitle(QStringLiteral("Customer maintenance."));
    setHelpContext(580);
    resize(980, 660);

    auto *top = addRow();
    DBGrid1 = addGrid(top, QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("CLICODE")).width(90);
    DBGrid1->addColumn(QStringLiteral("Name"), QStringLiteral("FULLNAME")).width(250).minWidth(250).widening();
    DBGrid1->addColumn(QStringLiteral("Phone #"), QStringLiteral("PHONENUM")).width(120).minWidth(120).widening();
    DBGrid1->addColumn(QStringLiteral("Email "), QStringLiteral("EMAILID")).width(180);
    DBGrid1->setPagedQuery(&ClientsList);
    DBGrid1->setRowBackground([](const ui::RowView &row) {
        return row.integer(QStringLiteral("CANBILL")) == 0 ? closedColour() : ui::colours::moneyGreen();
    });
    DBGrid1->onTitleClick([this](int column, bool ascending) { titleClick(column, ascending); });
    // Mouse events of a scrolling view arrive at its viewport, not at the grid itself, so the
    // filter is installed there; eventFilter() tells the two grids apart by it.
    DBGrid1->viewport()->installEventFilter(this);

    auto *side = new QVBoxLayout;
    top->addLayout(side);
    AddBtn = sideButton(addButton(side, QStringLiteral("Add F2"), QStringLiteral("AddBtn"), [this] { AddBtnClick(); }));
    ViewBtn = sideButton(addButton(side, QStringLiteral("View details"), QStringLiteral("ViewBtn"), [this] { ViewBtnClick(); }));
    DeleteBtn =
        sideButton(addButton(side, QStringLiteral("Delete F6"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); }));
    // Shown where the job features are installed.
    JobsBtn = sideButton(addButton(side, QStringLiteral("Jobs F7"), QStringLiteral("JobsBtn"), [this] { JobsBtnClick(); }));
    JobsBtn->setToolTip(QStringLiteral("Maintain client jobs - only if you are running ZEM or WOB"));
    LoyaltyBtn = sideButton(addButton(side, QStringLiteral("Sales/Loyalty"), QStringLiteral("LoyaltyBtn"),
                                      [this] { LoyaltyBtnClick(); }));
    LoyaltyBtn->setToolTip(QStringLiteral("Set up sales arrangements for client"));
    PhotoBtn = sideButton(addButton(side, QStringLiteral("Photo"), QStringLiteral("PhotoBtn"), [this] { PhotoBtnClick(); }));
    ExitBtn = sideButton(addButton(side, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); }));
    Image1 = addLabel(side, {}, QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->hide();
    side->addStretch();

    auto *middle = addRow();
    QGroupBox *searchGroup = addGroup(QStringLiteral("  Search  customers "), QStringLiteral("SearchGroup"), middle);
    auto *searchRow = addRow(boxOf(searchGroup));
    CodeSrchEdit = addEdit(searchRow, QStringLiteral("Code"), QStringLiteral("CodeSrchEdit"));
    CodeSrchEdit->setMaxLength(data::kCustomerCodeWidth);
    NameSrchEdit = addEdit(searchRow, QStringLiteral("Last/company Name"), QStringLiteral("NameSrchEdit"));
    NameSrchEdit->setMaxLength(45);
    ClientListBtn = addButton(searchRow, QStringLiteral("Customer List"), QStringLiteral("ClientListBtn"),
                              [this] { ClientListBtnClick(); });
    highlightOnFocus({CodeSrchEdit, NameSrchEdit});
    connect(CodeSrchEdit, &QLineEdit::textChanged, this, [this] { CodeSrchChange(); });
    connect(NameSrchEdit, &QLineEdit::textChanged, this, [this] { NameSrchChange(); });
    auto *notes = new QVBoxLayout;
    middle->addLayout(notes);
    ClosedLabel = addLabel(notes, QStringLiteral("Customer is closed"), QStringLiteral("ClosedLabel"));
    // A label does not paint its palette's Window colour by default, and without this the legend
    // would not show yellow.
    ClosedLabel->setAutoFillBackground(true);
    QPalette legend = ClosedLabel->palette();
    legend.setColor(QPalette::Window, closedColour());
    legend.setColor(QPalette::WindowText, Qt::black);
    ClosedLabel->setPalette(legend);
    addLabel(notes, QStringLiteral("Double-click the selected customer to edit  their record."),
             QStringLiteral("EditHintLabel"));
    middle->addStretch();

    ContactsGroup = addGroup(QStringLiteral("  Contacts  "), QStringLiteral("ContactsGroup"));
    auto *contactRow = addRow(boxOf(ContactsGroup));
    DBGrid2 = addGrid(contactRow, QStringLiteral("DBGrid2"));
    DBGrid2->addColumn(QStringLiteral("First Name"), QStringLiteral("FIRSTNAME")).width(64).minWidth(64).widening();
    DBGrid2->addColumn(QStringLiteral("Last Name"), QStringLiteral("LASTNAME")).width(64).minWidth(64).widening();
    DBGrid2->addColumn(QStringLiteral("Direct dial"), QStringLiteral("DDI")).width(90);
    DBGrid2->addColumn(QStringLiteral("Email address"), QStringLiteral("EMAIL")).width(150);
    DBGrid2->addColumn(QStringLiteral("Role"), QStringLiteral("POSITION")).width(80);
    DBGrid2->addColumn(QStringLiteral("Postal address"), QStringLiteral("POSTADDR1")).width(120);
    DBGrid2->addColumn(QStringLiteral("Suburb"), QStringLiteral("POSTADDR2")).width(80);
    DBGrid2->addColumn(QStringLiteral("City"), QStringLiteral("POSTADDR3")).width(80);
    DBGrid2->setMinimumHeight(110);
    DBGrid2->setTable(&ContactsTable);
    DBGrid2->viewport()->installEventFilter(this);
    auto *contactButtons = new QVBoxLayout;
    contactRow->addLayout(contactButtons);
    AddContactBtn = sideButton(addButton(contactButtons, QStringLiteral("Add F10"), QStringLiteral("AddContactBtn"),
                                         [this] { AddContactBtnClick(); }));
    DeleteContactBtn = sideButton(addButton(contactButtons, QStringLiteral("Delete F12"),
                                            QStringLiteral("DeleteContactBtn"), [this] { deleteContact(false); }));
    contactButtons->addStretch();
    addLabel(boxOf(ContactsGroup), QStringLiteral("Double-click to edit selected contact"),
             QStringLiteral("ContactHintLabel"));
    addLabel(body(), QStringLiteral("F1 - help"), QStringLiteral("HelpLabel"));
    // The customers take most of the height, the contacts the rest.
    body()->setStretchFactor(top, 3);
    body()->setStretchFactor(ContactsGroup, 2);

    // The keys that do not simply press their buttons: F2 adds without reading the list again,
    // F12 beeps before saying there is no contact, and no key opens the jobs.
    bindKey(Qt::Key_F2, [this] { addCustomer(false); });
    bindKey(Qt::Key_F7, [] {});
    bindKey(Qt::Key_F12, [this] { deleteContact(true); });

    // bringInStep() limits the table to a range given by the customer's key, so the table has to
    // be ordered by that key.
    ContactsTable.setIndexName(QStringLiteral("CLIENTCOY"));
    // Scrolls signalled while openTables() or readList() is at work are ignored; those methods
    // bring the window in step once themselves.
    connect(&ClientsList, &db::PagedQuery::afterScroll, this, [this] {
        if (m_tablesOpen)
            bringInStep();
    });
}

// The empty result doubles as the test for a current row: callers check it before they read other
// columns of ClientsList.
QString TCustomerForm::currentKey() const
{
    return ClientsList.isOpen() && !ClientsList.isEmpty() ? ClientsList.str(QStringLiteral("CLIENTCOY")) : QString();
}

void TCustomerForm::formActivate(bool first)
{
    Q_UNUSED(first)
    // The first activation, and the one after "Add F2": every other return changes nothing.
    if (!m_tablesOpen)
        openTables();
}

// Returns the window to its starting state: code order descending, no title in bold, and the
// customer named by sCliCode if there is one. m_tablesOpen is false throughout the read and the
// move, so only the call at the end brings the rest in step.
void TCustomerForm::openTables()
{
    const db::Database db = ClientsList.database();
    m_ascending = false;
    DBGrid1->setAscending(false);
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->column(c).boldTitle(false);
    readList(RegisterColumn::Code, false);
    if (!sCliCode.trimmed().isEmpty())
        customers::moveToCustomer(ClientsList, iCoyCode, m_order, sCliCode);
    // Used once. Otherwise the full read that follows "Add F2" would jump back to the opener's
    // customer.
    sCliCode.clear();

    // Must be set before bringInStep(), which uses it to decide whether to look for job-cost
    // entries.
    m_jobsPresent = customers::jobsPresent(db);
    JobsBtn->setVisible(m_jobsPresent);
    LoyaltyBtn->setVisible(db.tableExists(QStringLiteral("LQLOYALTY")));
    ClientListBtn->setEnabled(!bFromClList);
    setWindowTitle(QStringLiteral("Customer maintenance."));
    m_tablesOpen = true;
    bringInStep();
}

// Reads the list in a new order and records that order in m_order, which the later searches and
// moves rely on. The current row is not kept; callers that want it back move to it afterwards.
void TCustomerForm::readList(RegisterColumn column, bool ascending)
{
    m_order = customers::registerOrder(column, ascending);
    const bool wasOpen = m_tablesOpen;
    m_tablesOpen = false;  // one bringing in step once the list is read, not one per signal
    customers::readRegisterList(ClientsList, iCoyCode, m_order);
    // Puts back the earlier value instead of true: openTables() calls this with the flag false and
    // still has a move to make before the window is brought in step.
    m_tablesOpen = wasOpen;
    if (m_tablesOpen)
        bringInStep();
}

// Reads again whatever depends on the current customer. With no customer the contacts are closed,
// the photo is hidden and the delete button stays available, as DeleteBtnClick() does nothing
// without a key.
void TCustomerForm::bringInStep()
{
    const QString key = currentKey();
    if (key.isEmpty()) {
        ContactsTable.close();
    } else {
        ContactsTable.setRange(key);
        ContactsTable.open();
    }

    // Cleared first, so that a customer with no photo, a missing file or an unreadable picture
    // does not keep showing the previous customer's.
    Image1->clear();
    Image1->hide();
    const auto customer = key.isEmpty() ? std::nullopt : customers::findCustomer(ClientsList.database(), key);
    const QString photo = customer ? customer->photoLoc.trimmed() : QString();
    // The photo placed in the images folder of books on a server is a file of theirs: read
    // through the files layer, as a file of the desktop is.
    if (!photo.isEmpty() && db::files::exists(photo)) {
        // A failed read becomes an empty byte array, which gives a null image, so the label simply
        // stays hidden.
        const QImage picture = QImage::fromData(db::files::read(photo).value_or(QByteArray()));
        if (!picture.isNull()) {
            // At its own size; a picture larger than the room beside the buttons is shown
            // smaller, so that the window keeps its layout.
            const QSize room(kPhotoRoom, kPhotoRoom);
            // The proportions are kept: a picture of 400 by 200 is shown at 160 by 80, while one
            // of 120 by 100 is left as it is.
            const QImage shown = picture.width() > room.width() || picture.height() > room.height()
                                     ? picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                     : picture;
            Image1->setPixmap(QPixmap::fromImage(shown));
            Image1->show();
        }
    }

    // A customer with job-cost entries is not offered for deletion.
    const bool deletable = !m_jobsPresent || key.isEmpty() || !customers::hasJobCostEntries(ClientsList.database(), key);
    // The entries are looked up only where jobs are present and there is a customer, since the
    // test stops at the first condition that settles it.
    DeleteBtn->setVisible(deletable);
    DeleteBtn->setEnabled(deletable);
}

// Only columns 0 and 1, code and name, change the order of the list.
void TCustomerForm::titleClick(int column, bool ascending)
{
    // Every title is set again so that an earlier bold one is undone. A click on column 1 leaves
    // only the name in bold; a click on column 2 leaves none.
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->column(c).boldTitle(c == column && column <= 1);
    // Kept for all columns, as editCustomer() and DeleteBtnClick() take their direction from it
    // when they read the list again.
    m_ascending = ascending;
    if (column == 0)
        readList(RegisterColumn::Code, ascending);
    else if (column == 1)
        readList(RegisterColumn::Name, ascending);
    // The phone and e-mail titles only turn the direction of the next re-read.
}

// Runs at each change of the text, searching within the order the list is in now. Emptying the box
// leaves the current row where it is.
void TCustomerForm::CodeSrchChange()
{
    if (!CodeSrchEdit->text().isEmpty())
        customers::findInRegister(ClientsList, iCoyCode, m_order, customers::RegisterSearch::Code, CodeSrchEdit->text());
}

void TCustomerForm::NameSrchChange()
{
    if (!NameSrchEdit->text().isEmpty())
        customers::findInRegister(ClientsList, iCoyCode, m_order, customers::RegisterSearch::Name, NameSrchEdit->text());
}

void TCustomerForm::ClientListBtnClick()
{
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    // The counterpart of bFromClList: the picker opened from here has this button disabled, just
    // as the register opened by the picker has "Customer List" disabled.
    picker.MaintainBtn->setEnabled(false);
    // The result is not needed, because bSelected and CodeHolder tell whether a customer was
    // chosen.
    ui::runModal(&picker);
    if (picker.bSelected && !picker.CodeHolder.isEmpty())
        customers::moveToCustomer(ClientsList, iCoyCode, m_order, picker.CodeHolder);
}

// The flag is cleared before the dialog opens, so the list goes back to descending code order at
// the next activation even if nothing was saved.
void TCustomerForm::AddBtnClick()
{
    // Everything is read again at the activation that follows the dialog.
    m_tablesOpen = false;
    addCustomer(true);
}

// fromButton decides who reads the list again: for the key it is refreshed here, for the button
// that is left to openTables().
void TCustomerForm::addCustomer(bool fromButton)
{
    TViewClients dialog(this);
    dialog.iCoyCode = iCoyCode;
    dialog.bAdding = true;
    ui::runModal(&dialog);
    if (!dialog.bSaved)
        return;
    if (!fromButton)
        ClientsList.refresh();  // the same order: the key keeps the list as the user sorted it
    ClientsList.last();
}

void TCustomerForm::LoyaltyBtnClick()
{
    // The key is tested first because CLICODE can be read only from a current row.
    const QString code = currentKey().isEmpty() ? QString() : ClientsList.str(QStringLiteral("CLICODE")).trimmed();
    if (code.isEmpty())
        return;
    const QString name = ClientsList.str(QStringLiteral("FULLNAME"));
    TClientLoyaltyForm loyalty(this);
    loyalty.iCoyCode = iCoyCode;
    loyalty.sCliCode = code;
    loyalty.sCliName = name;
    loyalty.setWindowTitle(QStringLiteral("Regular customer arrangements for :  ") + name);
    ui::runModal(&loyalty);
}

// Opens even without a current customer: the code is then empty and bCustClosed is false, as the
// test of any comes before the columns are read.
void TCustomerForm::JobsBtnClick()
{
    const bool any = !currentKey().isEmpty();
    TWOBJobsForm jobs(this);
    jobs.bFromClient = true;
    jobs.iCoyCode = iCoyCode;
    jobs.sCliCode = any ? ClientsList.str(QStringLiteral("CLICODE")).trimmed() : QString();
    jobs.bCustClosed = any && ClientsList.integer(QStringLiteral("CANBILL")) == 0;
    ui::runModal(&jobs);
    // A customer added from the jobs window is in the list at once.
    ClientsList.refresh();
    // Called directly because the same customer may still be current, with no scroll signalled,
    // while work in the jobs window may have changed whether deletion can be offered.
    bringInStep();
}

void TCustomerForm::ViewBtnClick()
{
    const QString key = currentKey();
    if (key.isEmpty()) {
        ui::showMessage(QStringLiteral("No customer to view."), 1);
        return;
    }
    TViewClients dialog(this);
    dialog.iCoyCode = iCoyCode;
    dialog.bBrowsing = true;
    dialog.sClientCoy = key;
    ui::runModal(&dialog);
}

// Reached by a double click in the customer grid, which can also fall on an empty list, hence the
// message.
void TCustomerForm::editCustomer()
{
    bringInStep();
    const QString key = currentKey();
    if (key.isEmpty()) {
        ui::showMessage(QStringLiteral("Please add a customer before attempting to edit any."), 1);
        return;
    }
    // Kept so that the customer can be found again once the list has been read anew.
    const QString code = ClientsList.str(QStringLiteral("CLICODE"));
    TViewClients dialog(this);
    dialog.iCoyCode = iCoyCode;
    dialog.bEditing = true;
    dialog.sClientCoy = key;
    ui::runModal(&dialog);
    if (!dialog.bSaved)
        return;
    // The list comes back in code order whatever it was sorted by: name ascending becomes code
    // ascending. readList() updates m_order, so the move that follows searches in the new order.
    readList(RegisterColumn::Code, m_ascending);
    customers::moveToCustomer(ClientsList, iCoyCode, m_order, code);
}

// Checks, asks, deletes and then re-reads, in that order, so the user is not asked to confirm a
// deletion that would be refused.
void TCustomerForm::DeleteBtnClick()
{
    const QString key = currentKey();
    if (key.isEmpty())
        return;
    const db::Database db = ClientsList.database();
    // An outcome that tests false carries the reason for refusing. The check is made whatever the
    // button showed, since bringInStep() looks only at job-cost entries.
    const customers::Outcome refusal = customers::checkCustomerDeletable(db, key);
    if (!refusal) {
        ui::showMessage(refusal.text(), refusal.beeps);
        return;
    }
    if (!ui::confirm(customers::confirmDeletionText(ClientsList.str(QStringLiteral("FULLNAME")))))
        return;
    const int position = ClientsList.position();
    customers::Outcome outcome;
    {
        // Lives only inside these braces, so the wait cursor is gone before any message appears.
        const WaitCursor hourglass;
        outcome = customers::deleteCustomer(db, key);
    }
    if (!outcome) {
        // A failure with an error set is shown as an error, one without as a plain message.
        if (outcome.error.isSet())
            ui::error(outcome.text(), outcome.beeps);
        else
            ui::showMessage(outcome.text(), outcome.beeps);
        return;
    }
    readList(RegisterColumn::Code, m_ascending);
    // Position is counted in the list just read. If it is now past the end, as after deleting the
    // last row, the new last row is taken.
    if (!ClientsList.moveTo(position))
        ClientsList.last();
    ui::information(customers::customerDeletedMessage());
}

void TCustomerForm::PhotoBtnClick()
{
    const QString key = currentKey();
    if (key.isEmpty())
        return;
    TCustomerImageForm photo(this);
    photo.sDataPath = paths::imagesFolder();
    photo.sCliCodeCoy = key;
    ui::runModal(&photo);
    if (!photo.bImageAlloc)
        return;
    const customers::Outcome outcome = customers::setPhotoLocation(ClientsList.database(), key, photo.sImageLoc);
    if (!outcome)
        ui::error(outcome.text(), outcome.beeps);
    // The current row has not changed, so no scroll would do this. It also runs after a failed
    // update and then shows the photo that is actually recorded.
    bringInStep();
}

void TCustomerForm::AddContactBtnClick()
{
    const QString key = currentKey();
    if (key.isEmpty())
        return;
    TClientContactForm contact(this);
    contact.iCoyCode = iCoyCode;
    contact.sCliCode = ClientsList.str(QStringLiteral("CLICODE"));
    contact.bAppending = true;
    ui::runModal(&contact);
    // Done whether or not a contact was saved; the grid moves to the new one only if the dialog
    // gave back a record number above 0.
    ContactsTable.refresh();
    if (contact.iContactRecNo > 0)
        ContactsTable.gotoRecNo(contact.iContactRecNo);
}

// Reached by a double click in the contact grid, so it must cope with a closed or empty table.
void TCustomerForm::editContact()
{
    if (!ContactsTable.isOpen() || ContactsTable.isEmpty()) {
        ui::showMessage(QStringLiteral("No contacts to edit.  Click Add."), 2);
        return;
    }
    TClientContactForm contact(this);
    contact.iCoyCode = iCoyCode;
    contact.sCliCode = ClientsList.str(QStringLiteral("CLICODE"));
    contact.bEditing = true;
    contact.iContactRecNo = ContactsTable.recNo();
    ui::runModal(&contact);
    // The record number, unlike a position, finds the same contact again after the refresh.
    const qint64 recNo = ContactsTable.recNo();
    ContactsTable.refresh();
    ContactsTable.gotoRecNo(recNo);
}

void TCustomerForm::deleteContact(bool fromKey)
{
    if (!ContactsTable.isOpen() || ContactsTable.isEmpty()) {
        ui::showMessage(QStringLiteral("No contact to delete."), fromKey ? 1 : 0);
        return;
    }
    const customers::Outcome outcome = customers::deleteContact(ContactsTable.database(), ContactsTable.recNo());
    if (!outcome)
        ui::error(outcome.text(), outcome.beeps);
    // Follows a failed deletion too, so that the grid shows what the table really holds.
    ContactsTable.refresh();
}

// Returning true ends the event, so the grid does not handle the same double click as well.
// Everything else goes on to the base class, which must still see it.
bool TCustomerForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == DBGrid1->viewport()) {
            editCustomer();
            return true;
        }
        if (watched == DBGrid2->viewport()) {
            editContact();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}
