/*
 * Shows and edits one customer's discount and loyalty card. The first activation loads the card
 * types and then the record; m_new and m_editing, set on the way, steer the later handlers. Much
 * of the work runs through textChanged signals: a name put in TypeEdit by typing, by a list click
 * or from the record is looked up into m_lastType, which feeds the range text, the proposed
 * number, the points value and the save. Saving and deleting close the dialog only when they
 * succeed.
 */
#include "LQClientLoyalty.h"

#include "HXdiscounts.h"
#include "LQLoyaltyList.h"
#include "LoyaltyLabels.h"

TClientLoyaltyForm::TClientLoyaltyForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Regular customer arrangements for :  "));
    setHelpContext(1820);
    setPlacementSection(QStringLiteral("ClientLoyaltyForm"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);  // "Cancel F5" closes it

    auto *buttons = addRow();
    EditBtn = addButton(buttons, QStringLiteral("Edit F3"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { close(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete F6"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); });
    buttons->addStretch();
    ListBtn = addButton(buttons, QStringLiteral("List cards"), QStringLiteral("ListBtn"), [this] { ListBtnClick(); });
    ListBtn->setToolTip(QStringLiteral("List existing client loyalty cards"));
    DiscountsBtn = addButton(buttons, QStringLiteral("Discounts"), QStringLiteral("DiscountsBtn"),
                             [this] { DiscountsBtnClick(); });
    DiscountsBtn->setToolTip(QStringLiteral("Maintain inventory group level discounts."));
    LabelsBtn = addButton(buttons, QStringLiteral("Card Labels"), QStringLiteral("LabelsBtn"), [this] { LabelsBtnClick(); });

    Panel1 = addGroup({}, QStringLiteral("Panel1"));
    QVBoxLayout *panel = boxOf(Panel1);
    auto *top = addRow(panel);
    QFormLayout *discount = addFields(top);
    DiscountEdit = addNumberEdit(discount, QStringLiteral("Discount (%) :"), QStringLiteral("DiscountEdit"));
    CustTypeGroup = addRadioGroup(top, QStringLiteral("  Customer type  "), QStringLiteral("CustTypeGroup"),
                                  {QStringLiteral("Cash"), QStringLiteral("Invoice")});
    CustTypeGroup->setColumns(2);
    top->addStretch();
    ActiveCheck = addCheck(panel, QStringLiteral("Loyalty card active"), QStringLiteral("ActiveCheck"));
    // clicked is emitted for the user's click but not for setChecked(), so loading a record does
    // not replace its dates with the defaults from activeClicked().
    connect(ActiveCheck, &QCheckBox::clicked, this, [this] { activeClicked(); });

    CardPanel = new QWidget(Panel1);
    CardPanel->setObjectName(QStringLiteral("CardPanel"));
    panel->addWidget(CardPanel);
    auto *card = new QHBoxLayout(CardPanel);
    card->setContentsMargins(0, 0, 0, 0);
    auto *typeColumn = new QVBoxLayout;
    card->addLayout(typeColumn);
    addLabel(typeColumn, QStringLiteral("Available Card Types"));
    ListBox1 = add(typeColumn, {}, QStringLiteral("ListBox1"), new QListWidget(CardPanel));
    ListBox1->setMinimumWidth(180);
    // A click only copies the name; the lookup follows from TypeEdit's textChanged. Clicking the
    // name already shown changes no text, so nothing is looked up again.
    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { TypeEdit->setText(item->text()); });

    auto *fieldsColumn = new QVBoxLayout;
    card->addLayout(fieldsColumn);
    QFormLayout *fields = addFields(fieldsColumn);
    TypeEdit = addEdit(fields, QStringLiteral("Short Description  :"), QStringLiteral("TypeEdit"));
    TypeEdit->setMaxLength(40);
    connect(TypeEdit, &QLineEdit::textChanged, this, [this] { typeChanged(); });
    auto *number = new QHBoxLayout;
    CardNoEdit = add(number, {}, QStringLiteral("CardNoEdit"), new QLineEdit(CardPanel));
    CardNoEdit->setMaxLength(8);
    connect(CardNoEdit, &QLineEdit::textChanged, this, [this] { numberChanged(); });
    Ean8Btn = addButton(number, QStringLiteral("EAN8 check digit"), QStringLiteral("Ean8Btn"), [this] { Ean8BtnClick(); });
    number->addStretch();
    fields->addRow(QStringLiteral("Loyalty number :"), number);
    edCardId = addEdit(fields, QStringLiteral("Card id (from card) :"), QStringLiteral("edCardId"));
    edCardId->setMaxLength(13);
    StartDate = addDateEdit(fields, QStringLiteral("Card active from :"), QStringLiteral("StartDate"));
    StartDate->setMask(ui::longDateMask());
    StopDate = addDateEdit(fields, QStringLiteral("To :"), QStringLiteral("StopDate"));
    StopDate->setMask(ui::longDateMask());
    RangeLabel = addLabel(fieldsColumn, {}, QStringLiteral("RangeLabel"));
    PointsLabel = addLabel(fieldsColumn, {}, QStringLiteral("PointsLabel"));
    ValueLabel = addLabel(fieldsColumn, {}, QStringLiteral("ValueLabel"));
    MinPointsLabel = addLabel(fieldsColumn, {}, QStringLiteral("MinPointsLabel"));
    fieldsColumn->addStretch();
}

// Each handler asks for the database by alias when it needs it, so none is kept between events.
db::Database TClientLoyaltyForm::database() const { return db::Database::forAlias(QStringLiteral("KDW")); }

void TClientLoyaltyForm::formActivate(bool first)
{
    // Coming back from the card list, the discounts or the labels changes nothing.
    if (!first)
        return;
    const db::Database db = database();
    Ean8Btn->hide();
    DiscountsBtn->setVisible(db.tableExists(QStringLiteral("LQCUSTDISC")));
    // Must be reset before showRecord(), because numberChanged() reads it as soon as the record's
    // number is put in the field.
    m_editing = false;
    m_types = customers::cardTypes(db, iCoyCode);
    ListBox1->clear();
    for (const customers::CardType &type : m_types)
        ListBox1->addItem(type.name);
    showRecord();
}

void TClientLoyaltyForm::showRecord()
{
    const std::optional<customers::LoyaltyRecord> record = customers::findLoyalty(database(), iCoyCode, sCliCode);
    // Set before any field is filled: typeChanged() proposes a fresh card number while m_new is
    // true, which must not happen for a customer who already has a record.
    m_new = !record;
    if (record) {
        DiscountEdit->setValue(record->discount);
        // Spaces around the stored type are ignored; anything other than CASH selects Invoice.
        CustTypeGroup->setItemIndex(record->custType.trimmed() == QLatin1String("CASH") ? 0 : 1);
        ActiveCheck->setChecked(record->active);
        showCardFields(record->active);
        m_points = record->points;
        if (record->active) {
            // Setting the type runs typeChanged() at once, which fills m_lastType for the dollar
            // value below, so this has to stay ahead of ValueLabel.
            if (!record->holdName.trimmed().isEmpty())
                TypeEdit->setText(record->holdName.trimmed());
            StartDate->setDate(record->startDate);
            StopDate->setDate(record->stopDate);
            CardNoEdit->setText(QString::number(record->cardNum));
            edCardId->setText(record->shownCardId().trimmed());
            PointsLabel->setText(QStringLiteral("Accumulated points : ") + ui::amountText(record->points));
            // Points times the type's dollar value: 200 points at 0.05 give 10. Without a known
            // type the value shown is 0.
            ValueLabel->setText(QStringLiteral("Accumulated dollar value :")
                                + ui::amountText(record->points * (m_lastType ? m_lastType->dollarValue : 0.0)));
        }
        Panel1->setEnabled(false);
        EditBtn->setEnabled(true);
    } else {
        DiscountEdit->setText(QStringLiteral("10.00"));
        CustTypeGroup->setItemIndex(-1);
        ActiveCheck->setChecked(false);
        showCardFields(true);
        // A new record has nothing to unlock, so the panel is open from the start and Edit is off.
        Panel1->setEnabled(true);
        EditBtn->setEnabled(false);
    }
    // An active card without a number runs from today for a year.
    if (CardNoEdit->text() == QLatin1String("0")) {
        // Reached only when the text is exactly "0", which is what a stored number of 0 turns
        // into; an empty field does not count.
        StartDate->setDate(QDate::currentDate());
        StopDate->setDate(QDate::currentDate().addDays(365));
    }
}

void TClientLoyaltyForm::showCardFields(bool shown) { CardPanel->setVisible(shown); }

// Unticking only hides the card fields and keeps their contents. Ticking needs at least one card
// type, otherwise the tick is taken back; with one, the card gets a period of 730 days from today,
// replacing the dates in the fields.
void TClientLoyaltyForm::activeClicked()
{
    if (!ActiveCheck->isChecked()) {
        showCardFields(false);
        return;
    }
    if (m_types.isEmpty()) {
        ui::showMessage(noProgramText(), 2);
        ActiveCheck->setChecked(false);
        return;
    }
    showCardFields(true);
    StartDate->setDate(QDate::currentDate());
    StopDate->setDate(QDate::currentDate().addDays(730));
}

// Looks up the type named in TypeEdit and refreshes what depends on it. Empty text returns early
// and keeps the last type found; an unknown name leaves m_lastType empty and clears the range and
// minimum points texts.
void TClientLoyaltyForm::typeChanged()
{
    const QString name = TypeEdit->text();
    if (name.isEmpty())
        return;
    m_lastType = customers::findCardType(database(), iCoyCode, name);
    if (!m_lastType) {
        RangeLabel->clear();
        MinPointsLabel->clear();
        ui::showMessage(unknownTypeText(), 1);
        return;
    }
    RangeLabel->setText(QStringLiteral("Loyalty numbers can be in the range: ") + QString::number(m_lastType->first)
                        + QStringLiteral(" to  ") + QString::number(m_lastType->last));
    MinPointsLabel->setText(QStringLiteral("Mimimum points required for redemption : ")
                            + ui::amountText(m_lastType->minPoints));
    // Only a new record gets a proposal, and its card id starts out equal to the number. Choosing
    // another type replaces both, including anything typed by hand.
    if (m_new) {
        const QString proposal = QString::number(customers::proposedCardNumber(database(), iCoyCode, *m_lastType));
        CardNoEdit->setText(proposal);
        edCardId->setText(proposal);
    }
}

// Offers the check digit only while the record may be changed and the number has exactly seven
// characters. The answer also depends on m_editing, so EditBtnClick() calls this itself after
// setting that flag, as no text changes then.
void TClientLoyaltyForm::numberChanged()
{
    Ean8Btn->setVisible((m_new || m_editing) && CardNoEdit->text().size() == 7);
}

void TClientLoyaltyForm::Ean8BtnClick()
{
    const std::optional<int> digit = customers::ean8CheckDigit(CardNoEdit->text());
    if (!digit) {
        ui::showMessage(notSevenDigitsText(), 1);
        return;
    }
    // The digit makes eight characters, the field's maximum. The change runs numberChanged(),
    // which hides the button, so a second digit cannot be added.
    CardNoEdit->setText(CardNoEdit->text() + QString::number(*digit));
}

void TClientLoyaltyForm::EditBtnClick()
{
    if (m_new)
        return;
    m_editing = true;
    Panel1->setEnabled(true);
    numberChanged();
    DiscountEdit->setFocus();
}

// Hands the field contents to saveLoyalty() together with whether the record is new, whether it
// was opened for editing and which type was found last. When the save is refused, the message is
// shown and the dialog stays open with the entries as they were.
void TClientLoyaltyForm::SaveBtnClick()
{
    customers::LoyaltyInput input;
    input.discount = DiscountEdit->text();
    // With neither type chosen the index is -1, which counts as not cash, the same as Invoice.
    input.cash = CustTypeGroup->itemIndex() == 0;
    input.active = ActiveCheck->isChecked();
    input.typeName = TypeEdit->text();
    input.startDate = StartDate->date();
    input.stopDate = StopDate->date();
    input.cardNumber = CardNoEdit->text();
    input.cardId = edCardId->text();
    customers::LoyaltySave how;
    how.isNew = m_new;
    how.editing = m_editing;
    how.lastType = m_lastType;
    const data::Outcome out = customers::saveLoyalty(database(), iCoyCode, sCliCode, input, how);
    if (!out) {
        ui::showMessage(out.text(), out.beeps);
        return;
    }
    closeWith(ui::mrOk);
}

// Deletes only after the user confirms; a failed delete shows its message and leaves the dialog
// open.
void TClientLoyaltyForm::DeleteBtnClick()
{
    if (!ui::confirm(deleteQuestion()))
        return;
    const data::Outcome out = customers::deleteLoyalty(database(), iCoyCode, sCliCode);
    if (!out) {
        ui::showMessage(out.text(), out.beeps);
        return;
    }
    closeWith(ui::mrOk);
}

void TClientLoyaltyForm::ListBtnClick()
{
    TLoyaltyListForm list(this);
    list.iCoyCode = iCoyCode;
    list.setWindowTitle(QStringLiteral("Loyalty cards list.  All current cards."));
    ui::runModal(&list);
}

void TClientLoyaltyForm::DiscountsBtnClick()
{
    THXDiscountsForm discounts(this);
    discounts.iCoyCode = iCoyCode;
    discounts.sCliCode = sCliCode;
    discounts.setWindowTitle(QStringLiteral("Customer group discount maintenance"));
    ui::runModal(&discounts);
}

void TClientLoyaltyForm::LabelsBtnClick()
{
    TLoyaltyLabelsForm labels(this);
    labels.iCoyCode = iCoyCode;
    labels.sCliCode = sCliCode;
    labels.sCliName = sCliName;
    // Takes the number as it stands in the field, which may not have been saved yet.
    labels.sCardCode = CardNoEdit->text();
    labels.setWindowTitle(QStringLiteral("Print loyalty labels for selected customer."));
    ui::runModal(&labels);
}
