/*
 * Runs one entry panel in three modes: adding, editing and browsing. formShow reads whether the
 * company uses automatic codes, then either calls prepareAdding, which empties the boxes and takes
 * or asks for a code, or calls showCustomer, which loads the record into m_customer and the boxes.
 * While adding, the change and exit handlers decide when "Save" and the last name open up.
 * SaveBtnClick checks the required boxes, gathers them through input() and passes them to
 * createCustomer or changeCustomer; only a successful save sets bSaved, calls customerSaved and
 * closes the form.
 */
#include "CustomerEntry.h"

#include "data/CustomerKeys.h"

#include <QFontMetrics>
#include <QHBoxLayout>

namespace customers {

namespace {

// A one-line box that takes at most `width` characters and is wide enough to show about as
// many (up to a sensible line).
QLineEdit *limited(QLineEdit *edit, int width)
{
    edit->setMaxLength(width);
    const QFontMetrics metrics(edit->font());
    // Three quarters of an M per character, plus 12 pixels. With an M of 10 pixels, 15 characters
    // give 10 * 15 * 3 / 4 + 12 = 124; the 100 of MobileEdit count as 26 and give 207. The
    // multiplications come before the division so that little is lost to whole numbers.
    edit->setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('M')) * std::min(width, 26) * 3 / 4 + 12);
    return edit;
}

}  // namespace

CustomerEntryForm::CustomerEntryForm(const CustomerDialogKind &kind, QWidget *parent) : ui::Form(parent), m_kind(kind)
{
    keepNoPlacement();
    EntryPanel = new QWidget;
    EntryPanel->setObjectName(QStringLiteral("EntryPanel"));
    body()->addWidget(EntryPanel);
    auto *columns = new QHBoxLayout(EntryPanel);
    columns->setContentsMargins(0, 0, 0, 0);
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    columns->addLayout(left);
    columns->addSpacing(16);
    columns->addLayout(right);
    // Kept because only the form layout can hide a row together with its caption; see
    // setCodeRowVisible.
    m_codeFields = left;

    // The code and its status share one widget, so that they form a single row of the layout.
    auto *codeRow = new QWidget;
    auto *codeBox = new QHBoxLayout(codeRow);
    codeBox->setContentsMargins(0, 0, 0, 0);
    CodeEdit = limited(new QLineEdit, data::kCustomerCodeWidth);
    CodeEdit->setObjectName(QStringLiteral("CodeEdit"));
    DuplicateLabel = new QLabel;
    DuplicateLabel->setObjectName(QStringLiteral("DuplicateLabel"));
    codeBox->addWidget(CodeEdit);
    codeBox->addWidget(DuplicateLabel, 1);
    add(left, QStringLiteral("Code [*]"), QStringLiteral("CodeRow"), codeRow);

    FirstNameEdit = limited(addEdit(left, QStringLiteral("First name"), QStringLiteral("FirstNameEdit")), 15);
    MiddleEdit = limited(addEdit(left, m_kind.initialsCaption, QStringLiteral("MiddleEdit")), 5);
    LastNameEdit =
        limited(addEdit(left, QStringLiteral("Last, or company,name [*]"), QStringLiteral("LastNameEdit")), 25);
    LastJobEdit = limited(addEdit(left, QStringLiteral("Last job card :"), QStringLiteral("LastJobEdit")), 10);
    PhoneEdit = limited(addEdit(left, QStringLiteral("Phone "), QStringLiteral("PhoneEdit")), 18);
    AltPhoneEdit = limited(addEdit(left, m_kind.altPhoneCaption, QStringLiteral("AltPhoneEdit")), 18);
    EmailEdit = limited(addEdit(left, QStringLiteral("E-Ma&il"), QStringLiteral("EmailEdit")), 41);
    MobileEdit = limited(addEdit(left, m_kind.mobileCaption, QStringLiteral("MobileEdit")), 100);

    Address1Edit = limited(addEdit(right, QStringLiteral("Physical address"), QStringLiteral("Address1Edit")), 25);
    Address2Edit = limited(addEdit(right, {}, QStringLiteral("Address2Edit")), 25);
    Address3Edit = limited(addEdit(right, {}, QStringLiteral("Address3Edit")), 25);
    Postal1Edit = limited(addEdit(right, QStringLiteral("Postal Address"), QStringLiteral("Postal1Edit")), 26);
    Postal2Edit = limited(addEdit(right, {}, QStringLiteral("Postal2Edit")), 26);
    Postal3Edit = limited(addEdit(right, {}, QStringLiteral("Postal3Edit")), 26);
    PostCodeEdit = limited(addEdit(right, QStringLiteral("Post Code"), QStringLiteral("PostCodeEdit")), 10);
    NotesMemo = addMemo(right, QStringLiteral("Notes"), QStringLiteral("NotesMemo"));
    NotesMemo->setMinimumHeight(70);
    NotesMemo->setTabChangesFocus(true);

    OpenCheck = addCheck(right, m_kind.closedBox ? QStringLiteral("Closed") : QStringLiteral("Open"),
                         QStringLiteral("OpenCheck"));

    auto *foot = addRow();
    CompulsoryLabel = addLabel(foot, QStringLiteral("[*] is compulsory"), QStringLiteral("CompulsoryLabel"));
    CompulsoryLabel->setVisible(m_kind.compulsoryNote);
    foot->addStretch();
    SaveBtn = addButton(foot, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    // Both "Cancel" and "Close" just close the form; bSaved stays false, which tells the opener
    // that nothing was saved.
    CancelBtn = addButton(foot, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { close(); });
    CloseBtn = addButton(foot, QStringLiteral("Close"), QStringLiteral("CloseBtn"), [this] { close(); });

    highlightOnFocus({CodeEdit, FirstNameEdit, MiddleEdit, LastNameEdit, LastJobEdit, PhoneEdit, AltPhoneEdit,
                      EmailEdit, MobileEdit, Address1Edit, Address2Edit, Address3Edit, Postal1Edit, Postal2Edit,
                      Postal3Edit, PostCodeEdit, NotesMemo});
    // textChanged also fires when the program sets the text, so CodeEditChange runs for an
    // automatic code and for a loaded customer too. editingFinished comes only from the user, on
    // Enter or on leaving the box.
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { CodeEditChange(); });
    connect(CodeEdit, &QLineEdit::editingFinished, this, [this] { CodeEditExit(); });
    connect(FirstNameEdit, &QLineEdit::editingFinished, this, [this] { FirstNameEditExit(); });
}

void CustomerEntryForm::setCodeRowVisible(bool visible)
{
    // The layout knows the row by the widget that was added to it, which is the parent of CodeEdit
    // and not CodeEdit itself.
    m_codeFields->setRowVisible(CodeEdit->parentWidget(), visible);
}

void CustomerEntryForm::formShow()
{
    // Reset at each showing, so that a result from an earlier one is not taken for a new save.
    bSaved = false;
    // Has to be known before the modes part: prepareAdding, the code row's visibility and the
    // change handlers depend on it.
    m_automatic = usesAutomaticCodes(db::Database::forAlias(), iCoyCode);
    if (bAdding) {
        setWindowTitle(QStringLiteral("Adding new customer."));
        prepareAdding();
        return;
    }
    setWindowTitle(bEditing ? QStringLiteral("Maintaining customer") : QStringLiteral("Viewing customer record."));
    CloseBtn->setVisible(bBrowsing);
    SaveBtn->setVisible(!bBrowsing);
    CancelBtn->setVisible(!bBrowsing);
    DuplicateLabel->setVisible(false);
    CodeEdit->setEnabled(false);
    // The code never changes: while editing it is out of sight, or in sight but locked.
    setCodeRowVisible(bBrowsing || (m_kind.codeShownWhileEditing && !m_automatic));
    // Comes after the buttons are set up, since a customer that is not found disables "Save".
    showCustomer();
    if (bBrowsing)
        EntryPanel->setEnabled(false);
    else
        FirstNameEdit->setFocus();
}

void CustomerEntryForm::prepareAdding()
{
    CloseBtn->setVisible(false);
    // Opened again by CodeEditChange or CodeEditExit for a typed code, and by FirstNameEditExit
    // for an automatic one.
    SaveBtn->setEnabled(false);
    // Clearing CodeEdit calls CodeEditChange, which returns at once on an empty code; that is why
    // DuplicateLabel is cleared separately below.
    for (QLineEdit *e : {CodeEdit, FirstNameEdit, MiddleEdit, LastNameEdit, Address1Edit, Address2Edit, Address3Edit,
                         Postal1Edit, Postal2Edit, Postal3Edit, PostCodeEdit, PhoneEdit, AltPhoneEdit, EmailEdit,
                         MobileEdit})
        e->clear();
    NotesMemo->clear();
    LastJobEdit->setText(QStringLiteral("0"));
    // A ticked "Open" and an unticked "Closed" both stand for an open customer.
    OpenCheck->setChecked(!m_kind.closedBox);
    DuplicateLabel->clear();

    if (!m_automatic) {
        setCodeRowVisible(true);
        CodeEdit->setEnabled(true);
        // The last name stays locked until CodeEditExit has seen a code, so the code is entered
        // first.
        LastNameEdit->setEnabled(false);
        CodeEdit->setFocus();
        return;
    }
    // The number is used up now, whether or not the customer is saved, so that two desktops
    // adding at once never propose the same one.
    QString message;
    db::Error error;
    const auto code = takeAutomaticCode(db::Database::forAlias(), iCoyCode, &message, &error);
    // The row may be shown for the status alone, as the code box inside it is hidden by the next
    // line.
    setCodeRowVisible(m_kind.statusWithAutomaticCodes);
    CodeEdit->setVisible(false);
    DuplicateLabel->setVisible(m_kind.statusWithAutomaticCodes);
    // CodeEdit is still empty here, so FirstNameEditExit does not enable "Save", and SaveBtnClick
    // would refuse an empty code as well.
    if (!code) {
        // Saving without a number of its own could give two customers one code.
        ui::error(error.isSet() ? message + QLatin1Char('\n') + error.text : message);
        FirstNameEdit->setFocus();
        return;
    }
    // Setting the text runs CodeEditChange, which checks the proposed code and fills the status
    // label.
    CodeEdit->setText(*code);
    FirstNameEdit->setFocus();
}

void CustomerEntryForm::showCustomer()
{
    // Kept beyond this method: SaveBtnClick takes the key of the record to change from m_customer,
    // and hasCustomer() reports whether it was found.
    m_customer = findCustomer(db::Database::forAlias(), customerKey());
    if (!m_customer) {
        // Nothing of another customer is shown, and nothing can be saved.
        SaveBtn->setEnabled(false);
        ui::warning(notFoundMessage());
        return;
    }
    const Customer &c = *m_customer;
    CodeEdit->setText(c.cliCode);
    FirstNameEdit->setText(c.fname);
    MiddleEdit->setText(c.initials);
    LastNameEdit->setText(c.lname);
    LastJobEdit->setText(c.lastJobNo);
    // Empty unless the customer has an address row of its own.
    Address1Edit->setText(c.address1);
    Address2Edit->setText(c.address2);
    Address3Edit->setText(c.address3);
    Postal1Edit->setText(c.postAddr1);
    Postal2Edit->setText(c.postAddr2);
    Postal3Edit->setText(c.postAddr3);
    PostCodeEdit->setText(c.postZone);
    PhoneEdit->setText(c.phoneNum);
    AltPhoneEdit->setText(c.faxNum);
    EmailEdit->setText(c.emailId);
    MobileEdit->setText(c.mobile);
    NotesMemo->setPlainText(c.notes);
    // For a closed customer the "Closed" box is ticked and the "Open" box is not; input() turns
    // the box back the same way.
    OpenCheck->setChecked(m_kind.closedBox ? c.isClosed() : !c.isClosed());
}

// Shows the status of the code at each change. For a typed code, Unique enables "Save" and Blank
// disables it; any other status leaves the button as it is, and SaveBtnClick refuses a duplicate.
void CustomerEntryForm::CodeEditChange()
{
    if (!bAdding || CodeEdit->text().isEmpty())
        return;
    const CodeStatus status = checkTypedCode(db::Database::forAlias(), iCoyCode, CodeEdit->text(), m_kind.scope);
    DuplicateLabel->setText(codeStatusText(status));
    // With an automatic code the status is for show only; "Save" waits for FirstNameEditExit.
    if (m_automatic)
        return;
    if (status == CodeStatus::Unique)
        SaveBtn->setEnabled(true);
    else if (status == CodeStatus::Blank)
        SaveBtn->setEnabled(false);
}

void CustomerEntryForm::CodeEditExit()
{
    if (!bAdding || m_automatic || CodeEdit->text().trimmed().isEmpty())
        return;
    const QString code = normaliseCode(CodeEdit->text());
    // Set only when it differs, as setting the text runs the check in CodeEditChange again. "Save"
    // is enabled after that, so the check does not have the last word on the button.
    if (CodeEdit->text() != code)
        CodeEdit->setText(code);
    LastNameEdit->setEnabled(true);
    SaveBtn->setEnabled(true);
}

// Opens "Save" for an automatic code once the first name has been left. The test for a code keeps
// it shut when no number could be taken.
void CustomerEntryForm::FirstNameEditExit()
{
    if (bAdding && m_automatic && !CodeEdit->text().isEmpty())
        SaveBtn->setEnabled(true);
}

// Hands over the boxes as typed, without trimming. The caption and the record's field can differ:
// AltPhoneEdit goes to faxNum, as showCustomer reads it from there.
CustomerInput CustomerEntryForm::input() const
{
    CustomerInput in;
    in.code = CodeEdit->text();
    in.fname = FirstNameEdit->text();
    in.initials = MiddleEdit->text();
    in.lname = LastNameEdit->text();
    in.lastJobNo = LastJobEdit->text();
    in.address1 = Address1Edit->text();
    in.address2 = Address2Edit->text();
    in.address3 = Address3Edit->text();
    in.postAddr1 = Postal1Edit->text();
    in.postAddr2 = Postal2Edit->text();
    in.postAddr3 = Postal3Edit->text();
    in.postZone = PostCodeEdit->text();
    in.phoneNum = PhoneEdit->text();
    in.faxNum = AltPhoneEdit->text();
    in.emailId = EmailEdit->text();
    in.mobile = MobileEdit->text();
    in.notes = NotesMemo->toPlainText();
    // A new customer is always open, whatever the box says.
    in.open = bAdding || (m_kind.closedBox ? !OpenCheck->isChecked() : OpenCheck->isChecked());
    return in;
}

void CustomerEntryForm::SaveBtnClick()
{
    // Holds the same rule for a call that does not come from a click: nothing is saved while the
    // button is hidden, as in browsing, or disabled.
    if (!SaveBtn->isVisible() || !SaveBtn->isEnabled())
        return;
    const db::Database db = db::Database::forAlias();
    if (CodeEdit->text().trimmed().isEmpty()) {
        ui::warning(codeRequiredMessage());
        return;
    }
    if (LastNameEdit->text().trimmed().isEmpty()) {
        ui::showMessage(lastNameRequiredMessage(), 1);
        return;
    }
    const QString code = normaliseCode(CodeEdit->text());
    // Asked only while adding, since the code of a customer being edited is already in use by that
    // customer. The normalised form is checked, because the user may reach "Save" with the code as
    // typed.
    if (bAdding && checkTypedCode(db, iCoyCode, code, m_kind.scope) == CodeStatus::Duplicate) {
        ui::warning(duplicateCodeMessage(), 1);
        return;
    }
    // A change goes by the key of the record that was loaded, never by what the code box shows;
    // without a record the key is empty.
    const Outcome outcome = bAdding ? createCustomer(db, iCoyCode, input(), m_kind.scope)
                                    : changeCustomer(db, m_customer ? m_customer->clientCoy : QString(), input());
    if (!outcome) {
        // The routine checks the code again inside its transaction: another desktop may have
        // taken it meanwhile.
        if (outcome.message == duplicateCodeMessage())
            ui::warning(outcome.message, 1);
        else
            ui::error(outcome.text(), outcome.beeps);
        return;
    }
    // Set before customerSaved and closeWith, so that whoever reacts to either already finds the
    // result.
    bSaved = true;
    // After adding, the normalised code is passed on; after editing, the box still holds the code
    // as loaded, because it was disabled.
    customerSaved(bAdding ? code : CodeEdit->text());
    closeWith(ui::mrOk);
}

}  // namespace customers
