/*
 * Edits the details of the customer an invoice belongs to. The first activation looks the customer
 * up by the key in context and fills the boxes, and Save copies the boxes into one input record
 * and passes it on with that same key. The customer code travels through a hidden, read-only box,
 * whose content also tells SaveClient whether a customer was loaded. The opener must set context
 * before showing the form and can read bSaved afterwards.
 */
#include "InvChangeClient.h"

#include "customers/CustomerRecords.h"

#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Returns the box it was given, so a call can be wrapped around addEdit in one statement. A width
// of 0 leaves the minimum width alone. QLineEdit applies the maximum length to text set by the
// program too: lowering a limit below the length of a stored value would cut that value on
// loading, and Save would then write the shortened text.
QLineEdit *limited(QLineEdit *edit, int length, int width = 0)
{
    edit->setMaxLength(length);
    if (width)
        edit->setMinimumWidth(width);
    return edit;
}

}  // namespace

TInvoiceChangeClientForm::TInvoiceChangeClientForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Maintaining customer"));
    setBackground(QColor(143, 188, 143));
    keepNoPlacement();

    auto *top = addRow();
    auto *names = addFields(top);
    auto *codeRow = new QHBoxLayout;
    // Made by hand because the box and its note share one row of the form. The code is never
    // editable here; it is only carried from the lookup to the save.
    CodeEdit = new QLineEdit(this);
    CodeEdit->setObjectName(QStringLiteral("CodeEdit"));
    CodeEdit->setReadOnly(true);
    CodeNoteLabel = new QLabel(QStringLiteral("[*] required"), this);
    CodeNoteLabel->setObjectName(QStringLiteral("CodeNoteLabel"));
    codeRow->addWidget(CodeEdit);
    codeRow->addWidget(CodeNoteLabel);
    // Kept in a member of its own so that formActivate can hide the caption along with the box.
    CodeLabel = new QLabel(QStringLiteral("Code [*]"), this);
    CodeLabel->setObjectName(QStringLiteral("CodeLabel"));
    names->addRow(CodeLabel, codeRow);
    FNameEdit = limited(addEdit(names, QStringLiteral("First name"), QStringLiteral("FNameEdit")), 16, 180);
    InitialsEdit = limited(addEdit(names, QStringLiteral("Middle"), QStringLiteral("InitialsEdit")), 6, 70);
    LNameEdit = limited(addEdit(names, QStringLiteral("Last, or company,name [*]"), QStringLiteral("LNameEdit")), 26, 260);
    LastJobEdit = addEdit(names, QStringLiteral("Last job card :"), QStringLiteral("LastJobEdit"));
    ClosedCheck = addCheck(names, QStringLiteral("Closed"), QStringLiteral("ClosedCheck"));

    auto *phones = addFields(top);
    PhoneEdit = limited(addEdit(phones, QStringLiteral("Phone "), QStringLiteral("PhoneEdit")), 19, 180);
    AltPhoneEdit = limited(addEdit(phones, QStringLiteral("Alt. phone :"), QStringLiteral("AltPhoneEdit")), 19, 180);
    MobileEdit = limited(addEdit(phones, QStringLiteral("Mobile :"), QStringLiteral("MobileEdit")), 101, 180);
    EmailEdit = limited(addEdit(phones, QStringLiteral("E-Mail"), QStringLiteral("EmailEdit")), 41, 300);

    auto *addresses = addRow();
    // The boxes in both address groups have no captions, so their order within the group is what
    // tells the user which line is which.
    QGroupBox *physical = addGroup(QStringLiteral("Physical address"), QStringLiteral("PhysicalGroup"), addresses);
    Address1Edit = limited(addEdit(boxOf(physical), {}, QStringLiteral("Address1Edit")), 26, 260);
    Address2Edit = limited(addEdit(boxOf(physical), {}, QStringLiteral("Address2Edit")), 26, 260);
    Address3Edit = limited(addEdit(boxOf(physical), {}, QStringLiteral("Address3Edit")), 26, 260);
    QGroupBox *postal = addGroup(QStringLiteral("Postal Address"), QStringLiteral("PostalGroup"), addresses);
    PostAddr1Edit = limited(addEdit(boxOf(postal), {}, QStringLiteral("PostAddr1Edit")), 26, 260);
    PostAddr2Edit = limited(addEdit(boxOf(postal), {}, QStringLiteral("PostAddr2Edit")), 26, 260);
    PostAddr3Edit = limited(addEdit(boxOf(postal), {}, QStringLiteral("PostAddr3Edit")), 26, 260);
    auto *zone = addFields(boxOf(postal));
    PostZoneEdit = addEdit(zone, QStringLiteral("Post Code"), QStringLiteral("PostZoneEdit"));

    NotesMemo = addMemo(body(), QStringLiteral("Notes"), QStringLiteral("NotesMemo"));
    NotesMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NotesMemo->setMaximumHeight(90);

    auto *buttons = addRow();
    buttons->addStretch();
    // SaveClient reports its own problems, so a false result simply leaves the dialog open with
    // the entries kept.
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] {
        if (SaveClient())
            accept();
    });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] {
        // Makes sure the opener sees no save after a cancel.
        bSaved = false;
        reject();
    });
    CloseBtn = addButton(buttons, QStringLiteral("Close"), QStringLiteral("CloseBtn"), [this] { reject(); });
    CloseBtn->hide();
    SaveBtn->setDefault(true);

    highlightOnFocus({FNameEdit, InitialsEdit, LNameEdit, LastJobEdit, Address1Edit, Address2Edit, Address3Edit,
                      PostAddr1Edit, PostAddr2Edit, PostAddr3Edit, PostZoneEdit, PhoneEdit, AltPhoneEdit, MobileEdit,
                      EmailEdit});
}

void TInvoiceChangeClientForm::formActivate(bool first)
{
    // Filling the boxes again when the window regains focus would discard the user's unsaved
    // changes.
    if (!first)
        return;
    bSaved = false;
    // Hiding the code row does not affect its text, which SaveClient still reads.
    CodeEdit->hide();
    CodeLabel->hide();
    CodeNoteLabel->hide();
    const auto c = customers::findCustomer(context.database, context.sClientCoy);
    // When the customer is not found, the boxes stay empty. The empty code then makes SaveClient
    // refuse, so no blank record can be written over anything.
    if (c) {
        CodeEdit->setText(c->cliCode);
        FNameEdit->setText(c->fname);
        InitialsEdit->setText(c->initials);
        LNameEdit->setText(c->lname);
        LastJobEdit->setText(c->lastJobNo);
        // The box shows the opposite of the stored flag: a customer who can be billed appears with
        // Closed unticked. SaveClient turns it round again, and the two places must stay opposite
        // or each save would flip the state.
        ClosedCheck->setChecked(!c->canBill);
        Address1Edit->setText(c->address1);
        Address2Edit->setText(c->address2);
        Address3Edit->setText(c->address3);
        PostAddr1Edit->setText(c->postAddr1);
        PostAddr2Edit->setText(c->postAddr2);
        PostAddr3Edit->setText(c->postAddr3);
        PostZoneEdit->setText(c->postZone);
        PhoneEdit->setText(c->phoneNum);
        // The box captioned as the alternative phone is backed by the fax number field, both here
        // and in SaveClient.
        AltPhoneEdit->setText(c->faxNum);
        MobileEdit->setText(c->mobile);
        EmailEdit->setText(c->emailId);
        NotesMemo->setPlainText(c->notes);
    }
    FNameEdit->setFocus();
}

bool TInvoiceChangeClientForm::SaveClient()
{
    // The user cannot type a code, so this stops a save when none was loaded. Focus is not moved,
    // because the box is hidden.
    if (CodeEdit->text().trimmed().isEmpty()) {
        ui::warning(customers::codeRequiredMessage());
        return false;
    }
    // A name of spaces alone counts as missing. This is something the user can put right, so the
    // cursor goes to the box.
    if (LNameEdit->text().trimmed().isEmpty()) {
        ui::showMessage(customers::lastNameRequiredMessage(), 1);
        LNameEdit->setFocus();
        return false;
    }
    // Each value is taken just as it stands in its box; the trimming above served only the checks.
    // A field added to the form has to be added both to the loading in formActivate and to this
    // list, or saving would pass it on empty.
    customers::CustomerInput in;
    in.code = CodeEdit->text();
    in.fname = FNameEdit->text();
    in.initials = InitialsEdit->text();
    in.lname = LNameEdit->text();
    in.lastJobNo = LastJobEdit->text();
    in.open = !ClosedCheck->isChecked();
    in.address1 = Address1Edit->text();
    in.address2 = Address2Edit->text();
    in.address3 = Address3Edit->text();
    in.postAddr1 = PostAddr1Edit->text();
    in.postAddr2 = PostAddr2Edit->text();
    in.postAddr3 = PostAddr3Edit->text();
    in.postZone = PostZoneEdit->text();
    in.phoneNum = PhoneEdit->text();
    in.faxNum = AltPhoneEdit->text();
    in.mobile = MobileEdit->text();
    in.emailId = EmailEdit->text();
    in.notes = NotesMemo->toPlainText();
    // UpDateClientHeader and UpDateClientWIP, in one unit: both rows or neither.
    const data::Outcome saved = customers::changeCustomer(context.database, context.sClientCoy, in);
    // On failure bSaved keeps its value of false, and returning false holds the dialog open so the
    // user can try again or cancel.
    if (!saved) {
        ui::error(saved.text(), 1);
        return false;
    }
    // Set only once the change has succeeded, and before the button's handler closes the dialog,
    // so the opener finds it ready.
    bSaved = true;
    return true;
}
