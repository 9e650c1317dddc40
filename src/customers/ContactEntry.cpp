/*
 * Shows the fields of one contact and saves them as a new or a changed record, depending on
 * bAppending. prepareAdding blanks the boxes for a new contact, while showContact fills them from
 * an existing one; each also sets which controls are enabled. While adding, Save stays disabled
 * until the code box is left with a code in it. SaveBtnClick checks the required boxes, collects
 * all of them through input() and calls addContact or changeContact. The form reports contactSaved
 * and closes only when that succeeds.
 */
#include "ContactEntry.h"

#include "data/CustomerKeys.h"

#include "platform/db/Schema.h"

#include <QFontMetrics>
#include <QHBoxLayout>

namespace customers {

namespace {

// A box that takes as many characters as its CONTACTS field holds.
QLineEdit *fieldWidth(QLineEdit *edit, const QString &field)
{
    // The width comes from the application's schema, so a changed column width reaches the box
    // without an edit here. A field name must exist in CONTACTS.
    const int width = db::Schema::application().table(QStringLiteral("CONTACTS")).fieldDef(field).width;
    edit->setMaxLength(width);
    // The box is sized for at most 26 characters at three quarters of an M each, plus 12 pixels.
    // With an M of 12 pixels, a field of 40 characters gets 12 * 26 * 3 / 4 + 12 = 246 pixels and
    // one of 10 gets 102; longer text scrolls.
    edit->setMinimumWidth(QFontMetrics(edit->font()).horizontalAdvance(QLatin1Char('M')) * std::min(width, 26) * 3 / 4 + 12);
    return edit;
}

}  // namespace

ContactEntryForm::ContactEntryForm(QWidget *parent) : ui::Form(parent)
{
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setHelpContext(580);
    resize(620, 400);

    auto *columns = addRow();
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    columns->addLayout(left);
    columns->addSpacing(16);
    columns->addLayout(right);

    // The code box is put together by hand because it shares its form row with the label that
    // shows the state of the code.
    auto *codeRow = new QWidget;
    auto *codeBox = new QHBoxLayout(codeRow);
    codeBox->setContentsMargins(0, 0, 0, 0);
    ContactCodeEdit = fieldWidth(new QLineEdit, QStringLiteral("CONTCODE"));
    ContactCodeEdit->setObjectName(QStringLiteral("ContactCodeEdit"));
    DuplicateLabel = new QLabel;
    DuplicateLabel->setObjectName(QStringLiteral("DuplicateLabel"));
    codeBox->addWidget(ContactCodeEdit);
    codeBox->addWidget(DuplicateLabel, 1);
    add(left, QStringLiteral("Code [*]"), QStringLiteral("CodeRow"), codeRow);

    FirstNameEdit = fieldWidth(addEdit(left, QStringLiteral("First Name and initials"), QStringLiteral("FirstNameEdit")),
                               QStringLiteral("FIRSTNAME"));
    LastNameEdit = fieldWidth(addEdit(left, QStringLiteral("Last [*]"), QStringLiteral("LastNameEdit")),
                              QStringLiteral("LASTNAME"));
    RoleEdit = fieldWidth(addEdit(left, QStringLiteral("Role :"), QStringLiteral("RoleEdit")), QStringLiteral("POSITION"));
    PhoneEdit = fieldWidth(addEdit(left, QStringLiteral("Pho&ne "), QStringLiteral("PhoneEdit")), QStringLiteral("DDI"));
    // FaxEdit holds the mobile number: its width comes from MOBILE, and showContact and input()
    // tie it to the mobile field.
    FaxEdit = fieldWidth(addEdit(left, QStringLiteral("Mobile :"), QStringLiteral("FaxEdit")), QStringLiteral("MOBILE"));
    EMailEdit = fieldWidth(addEdit(left, QStringLiteral("E-Ma&il"), QStringLiteral("EMailEdit")), QStringLiteral("EMAIL"));
    DateTimePicker1 = addDateEdit(left, QStringLiteral("Reminder date :"), QStringLiteral("DateTimePicker1"));

    Address1Edit = fieldWidth(addEdit(right, QStringLiteral("Physical Address"), QStringLiteral("Address1Edit")),
                              QStringLiteral("HOMEADDR1"));
    Address2Edit = fieldWidth(addEdit(right, {}, QStringLiteral("Address2Edit")), QStringLiteral("HOMEADDR2"));
    Address3Edit = fieldWidth(addEdit(right, {}, QStringLiteral("Address3Edit")), QStringLiteral("HOMEADDR3"));
    Postal1Edit = fieldWidth(addEdit(right, QStringLiteral("P&ostal Address"), QStringLiteral("Postal1Edit")),
                             QStringLiteral("POSTADDR1"));
    Postal2Edit = fieldWidth(addEdit(right, {}, QStringLiteral("Postal2Edit")), QStringLiteral("POSTADDR2"));
    Postal3Edit = fieldWidth(addEdit(right, {}, QStringLiteral("Postal3Edit")), QStringLiteral("POSTADDR3"));
    Edit2 = fieldWidth(addEdit(right, QStringLiteral("Post Code"), QStringLiteral("Edit2")), QStringLiteral("POSTZONE"));
    Memo1 = addMemo(right, QStringLiteral("No&tes"), QStringLiteral("Memo1"));
    Memo1->setMinimumHeight(70);
    // Tab moves on to the next control instead of putting a tab character into the notes.
    Memo1->setTabChangesFocus(true);

    auto *buttons = addRow();
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save F2"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { close(); });

    highlightOnFocus({ContactCodeEdit, FirstNameEdit, LastNameEdit, RoleEdit, Address1Edit, Address2Edit,
                      Address3Edit, Postal1Edit, Postal2Edit, Postal3Edit, Edit2, PhoneEdit, FaxEdit, EMailEdit, Memo1,
                      DateTimePicker1});
    // textChanged fires for setText as well as for typing, so the handler also runs when
    // showContact or prepareAdding fills the box. editingFinished comes when the user presses
    // Enter or leaves the box.
    connect(ContactCodeEdit, &QLineEdit::textChanged, this, [this] { ContactCodeEditChange(); });
    connect(ContactCodeEdit, &QLineEdit::editingFinished, this, [this] { ContactCodeEditExit(); });
}

// Worked out afresh at each call, so it follows sCliCode and iCoyCode if the opener sets them
// after construction.
QString ContactEntryForm::clientCoy() const { return data::customerKey(sCliCode, iCoyCode); }

// Clearing the code box does not reset the label, since ContactCodeEditChange returns on an empty
// text; the label is therefore cleared here. Save starts disabled and is enabled by
// ContactCodeEditExit.
void ContactEntryForm::prepareAdding()
{
    for (QLineEdit *e : {ContactCodeEdit, FirstNameEdit, LastNameEdit, RoleEdit, Address1Edit, Address2Edit,
                         Address3Edit, Postal1Edit, Postal2Edit, Postal3Edit, Edit2, PhoneEdit, FaxEdit, EMailEdit})
        e->clear();
    Memo1->clear();
    DuplicateLabel->clear();
    DateTimePicker1->setDate(QDate::currentDate());
    ContactCodeEdit->setEnabled(true);
    SaveBtn->setEnabled(false);
    CancelBtn->setEnabled(true);
    ContactCodeEdit->setFocus();
}

// The code box is locked because an existing contact keeps its code here. The label is cleared
// after the code has been set, as setting it can run ContactCodeEditChange. Save is enabled at
// once, since no code has to be entered first.
void ContactEntryForm::showContact(const Contact &contact)
{
    const ContactInput &f = contact.fields;
    ContactCodeEdit->setText(contact.contCode);
    FirstNameEdit->setText(f.firstName);
    LastNameEdit->setText(f.lastName);
    RoleEdit->setText(f.role);
    Address1Edit->setText(f.home1);
    Address2Edit->setText(f.home2);
    Address3Edit->setText(f.home3);
    Postal1Edit->setText(f.post1);
    Postal2Edit->setText(f.post2);
    Postal3Edit->setText(f.post3);
    Edit2->setText(f.postZone);
    PhoneEdit->setText(f.phone);
    FaxEdit->setText(f.mobile);
    EMailEdit->setText(f.email);
    Memo1->setPlainText(f.notes);
    // Without a valid reminder the picker shows today, the same start value as for a new contact.
    DateTimePicker1->setDate(f.reminder.isValid() ? f.reminder : QDate::currentDate());
    ContactCodeEdit->setEnabled(false);
    DuplicateLabel->clear();
    SaveBtn->setEnabled(true);
    CancelBtn->setEnabled(true);
}

// Gives the user an early answer on the code while adding. The label does not hold back Save: the
// outcome of addContact decides whether the code is accepted.
void ContactEntryForm::ContactCodeEditChange()
{
    if (!bAppending || ContactCodeEdit->text().isEmpty())
        return;
    DuplicateLabel->setText(
        contactCodeStatusText(checkContactCode(db::Database::forAlias(), clientCoy(), ContactCodeEdit->text())));
}

void ContactEntryForm::ContactCodeEditExit()
{
    if (!bAppending || ContactCodeEdit->text().trimmed().isEmpty())
        return;
    const QString code = normaliseContactCode(ContactCodeEdit->text());
    // The text is set only if normalising changed it, which spares a second code check through
    // textChanged.
    if (ContactCodeEdit->text() != code)
        ContactCodeEdit->setText(code);
    LastNameEdit->setEnabled(true);
    SaveBtn->setEnabled(true);
}

// Texts are passed on as they stand in the boxes, without trimming. It mirrors showContact, so a
// new field needs a line in both, and its box belongs in the list that prepareAdding clears.
ContactInput ContactEntryForm::input() const
{
    ContactInput in;
    in.code = ContactCodeEdit->text();
    in.firstName = FirstNameEdit->text();
    in.lastName = LastNameEdit->text();
    in.role = RoleEdit->text();
    in.home1 = Address1Edit->text();
    in.home2 = Address2Edit->text();
    in.home3 = Address3Edit->text();
    in.post1 = Postal1Edit->text();
    in.post2 = Postal2Edit->text();
    in.post3 = Postal3Edit->text();
    in.postZone = Edit2->text();
    in.phone = PhoneEdit->text();
    in.mobile = FaxEdit->text();
    in.email = EMailEdit->text();
    in.notes = Memo1->toPlainText();
    in.reminder = DateTimePicker1->date();
    return in;
}

void ContactEntryForm::SaveBtnClick()
{
    // Stops a call that does not come from a click on the button, so nothing is saved before Save
    // has been enabled.
    if (!SaveBtn->isEnabled())
        return;
    // Blanks alone count as missing. The checks stop at the first failure and leave the form open,
    // so the user sees one message at a time.
    if (ContactCodeEdit->text().trimmed().isEmpty()) {
        ui::warning(contactCodeRequiredMessage());
        return;
    }
    if (LastNameEdit->text().trimmed().isEmpty()) {
        ui::showMessage(contactLastNameMessage());
        return;
    }
    const db::Database db = db::Database::forAlias();
    Outcome outcome;
    // A new contact is filed under the company and customer code, while a change is addressed by
    // the record that contactBeingChanged() names. In the first branch the box must be normalised
    // before input() is called, because input() reads the code from it.
    if (bAppending) {
        // In capitals even when "Save" comes before the code box is left.
        ContactCodeEdit->setText(normaliseContactCode(ContactCodeEdit->text()));
        outcome = addContact(db, iCoyCode, sCliCode, input());
    } else {
        outcome = changeContact(db, contactBeingChanged(), input());
    }
    if (!outcome) {
        // A duplicate code is told apart by comparing message texts, so addContact must report it
        // with exactly duplicateContactMessage() for the warning to appear. After either message
        // the form stays open with what was typed.
        if (outcome.message == duplicateContactMessage())
            ui::warning(outcome.message, outcome.beeps);
        else
            ui::error(outcome.text(), outcome.beeps);
        return;
    }
    // An added contact is known only by the record number in the outcome; a changed one keeps the
    // number it was opened with. The report goes out before the form closes, and not at all after
    // a failure.
    contactSaved(bAppending ? outcome.recNo : contactBeingChanged());
    closeWith(ui::mrOk);
}

}  // namespace customers
