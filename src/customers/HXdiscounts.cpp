/*
 * Keeps one customer's discounts by stock group, with a list and an entry box that take turns.
 * browse() and entering() switch m_mode and the enabled controls together, so the list and the box
 * do not accept input at the same time. While browsing, a scroll of DiscountsQuery copies its row
 * into the box; otherwise the box holds the entry until SaveBtnClick() hands it over. Saving and
 * deleting read the list again through readDiscounts(). iCoyCode and sCliCode must be set before
 * the first activation, which makes the first read.
 */
#include "HXdiscounts.h"

#include "LoyaltyRecords.h"

#include "stock/StockGroupPicker.h"

THXDiscountsForm::THXDiscountsForm(QWidget *parent)
    : ui::Form(parent), DiscountsQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Customer group discount maintenance"));
    setPlacementSection(QStringLiteral("HXDiscountsForm"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);  // "Exit" closes it
    resize(560, 420);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Stock group"), QStringLiteral("STKGRP")).width(120);
    // The lambda takes iCoyCode at the time it is called, because the opener sets it only after
    // construction.
    DBGrid1->addComputed(QStringLiteral("Description"), [this](const ui::RowView &row) {
            return customers::groupDescriptionText(DiscountsQuery.database(), iCoyCode,
                                                   row.value(QStringLiteral("STKGRP")).toString());
        })
        .width(260)
        .widening();
    DBGrid1->addColumn(QStringLiteral("Discount (%)"), QStringLiteral("DISCOUNT")).mask(QStringLiteral("0.00")).width(100);
    DBGrid1->setQuery(&DiscountsQuery);
    // The mode test protects an entry in progress: without it a scroll during adding or editing
    // would overwrite what was typed.
    connect(&DiscountsQuery, &db::Query::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing)
            showCurrent();
    });

    GroupBox1 = addGroup(QStringLiteral("  Group(s) discounts apply to  "), QStringLiteral("GroupBox1"));
    auto *group = addRow(boxOf(GroupBox1));
    GroupEdit = addEdit(group, QStringLiteral("Group :"), QStringLiteral("GroupEdit"));
    GroupEdit->setMaxLength(30);
    // setText() emits textChanged too, so typed, picked and loaded groups all get their
    // description here, and showCurrent() need not set it.
    connect(GroupEdit, &QLineEdit::textChanged, this, [this] {
        GroupDescLabel->setText(customers::groupDescriptionText(DiscountsQuery.database(), iCoyCode, GroupEdit->text()));
    });
    GroupPickBtn = addButton(group, QStringLiteral("..."), QStringLiteral("GroupPickBtn"), [this] {
        TStockGroupListForm picker(this);
        picker.iCoyCode = iCoyCode;
        picker.BitBtn2->setEnabled(true);
        // Any other result leaves the group already in the box untouched.
        if (ui::runModal(&picker) == ui::mrOk)
            GroupEdit->setText(picker.sCodeHolder);
    });
    GroupPickBtn->setToolTip(QStringLiteral("Select a stock group"));
    GroupPickBtn->setFixedWidth(32);
    group->addSpacing(8);
    GroupDescLabel = addLabel(group, {}, QStringLiteral("GroupDescLabel"));
    GroupDescLabel->setMinimumWidth(200);
    group->addStretch(1);
    QFormLayout *discount = addFields(boxOf(GroupBox1));
    DiscountEdit = addNumberEdit(discount, QStringLiteral("Discount (%) :"), QStringLiteral("DiscountEdit"));

    auto *buttons = addRow();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    buttons->addStretch();
    NewBtn = addButton(buttons, QStringLiteral("New"), QStringLiteral("NewBtn"), [this] { NewBtnClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { browse(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    // ExitBtn is disabled during an entry, but the window can be asked to close in other ways, and
    // this condition covers them.
    refuseCloseWhile([this] { return m_mode != Mode::Browsing; }, QStringLiteral("Must save or cancel before exiting!"));
}

void THXDiscountsForm::formActivate(bool first)
{
    // Returning from the group picker keeps an entry in progress.
    if (!first)
        return;
    readDiscounts();
    // Runs after a failed read as well: showCurrent() checks that the query is open and otherwise
    // blanks the box.
    browse();
}

void THXDiscountsForm::formClose() { DiscountsQuery.close(); }

// Opens the list afresh and steps through it to the row whose RECNO is recNo. With recNo 0, or
// when no row matches, it ends on the first row.
void THXDiscountsForm::readDiscounts(qint64 recNo)
{
    DiscountsQuery.close();
    DiscountsQuery.setSql(QStringLiteral("SELECT D.rowid AS RECNO, D.* FROM LQCUSTDISC D "
                                         "WHERE D.COYCODE = :iCoyCode AND D.CLICODE = :sCliCode ORDER BY D.rowid"));
    DiscountsQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    DiscountsQuery.bind(QStringLiteral("sCliCode"), sCliCode.trimmed());
    if (!DiscountsQuery.open()) {
        ui::error(QStringLiteral("The discounts could not be read.\n") + DiscountsQuery.lastError().cause());
        return;
    }
    if (recNo > 0)
        for (DiscountsQuery.first(); !DiscountsQuery.eof(); DiscountsQuery.next())
            if (DiscountsQuery.integer(QStringLiteral("RECNO")) == recNo)
                return;
    // An unsuccessful search has run past the last row, so the cursor must be brought back.
    DiscountsQuery.first();
}

// Also serves as Cancel: the entry is dropped because showCurrent() writes the current row over
// it.
void THXDiscountsForm::browse()
{
    m_mode = Mode::Browsing;
    GroupBox1->setEnabled(false);
    DBGrid1->setEnabled(true);
    for (QPushButton *b : {ExitBtn, NewBtn, EditBtn, DeleteBtn})
        b->setEnabled(true);
    SaveBtn->setEnabled(false);
    CancelBtn->setEnabled(false);
    showCurrent();
}

void THXDiscountsForm::entering(Mode mode)
{
    m_mode = mode;
    GroupBox1->setEnabled(true);
    // Keeps the user from moving to another row, since SaveBtnClick() reads RECNO from the current
    // row only when saving.
    DBGrid1->setEnabled(false);
    for (QPushButton *b : {ExitBtn, NewBtn, EditBtn, DeleteBtn})
        b->setEnabled(false);
    SaveBtn->setEnabled(true);
    CancelBtn->setEnabled(true);
}

void THXDiscountsForm::showCurrent()
{
    const bool any = DiscountsQuery.isOpen() && !DiscountsQuery.isEmpty() && !DiscountsQuery.eof();
    GroupEdit->setText(any ? DiscountsQuery.str(QStringLiteral("STKGRP")) : QString());
    if (any)
        DiscountEdit->setValue(DiscountsQuery.num(QStringLiteral("DISCOUNT")));
    else
        DiscountEdit->clear();
}

void THXDiscountsForm::NewBtnClick()
{
    entering(Mode::Adding);
    GroupEdit->clear();
    // Clearing a box that is already empty emits no textChanged, so the label is cleared
    // separately.
    GroupDescLabel->clear();
    DiscountEdit->setValue(0);
    GroupEdit->setFocus();
}

void THXDiscountsForm::EditBtnClick()
{
    if (!DiscountsQuery.isOpen() || DiscountsQuery.isEmpty()) {
        ui::showMessage(nothingToEditText(), 1);
        return;
    }
    entering(Mode::Editing);
    GroupEdit->setFocus();
}

// Each early return leaves the mode and the entry as they are, so the user can correct the values
// and save again or cancel.
void THXDiscountsForm::SaveBtnClick()
{
    const db::Database db = DiscountsQuery.database();
    if (!customers::stockGroupDescription(db, iCoyCode, GroupEdit->text().trimmed())) {
        ui::showMessage(customers::invalidGroupMessage(), 1);
        return;
    }
    if (DiscountEdit->text().trimmed().isEmpty())
        return;
    // Adding passes 0, as there is no row yet; the current row's RECNO must not be used then, or
    // it would name an existing discount.
    const qint64 recNo = m_mode == Mode::Editing ? DiscountsQuery.integer(QStringLiteral("RECNO")) : 0;
    const data::Outcome out =
        customers::saveGroupDiscount(db, iCoyCode, sCliCode, recNo, GroupEdit->text(), DiscountEdit->text());
    if (!out) {
        ui::showMessage(out.text(), out.beeps);
        return;
    }
    // The mode is still Adding or Editing, so the rows passed while looking for recNo are not
    // copied into the box; browse() then shows the row found.
    readDiscounts(out.recNo);
    browse();
}

void THXDiscountsForm::DeleteBtnClick()
{
    if (!DiscountsQuery.isOpen() || DiscountsQuery.isEmpty()) {
        ui::showMessage(nothingToDeleteText(), 1);
        return;
    }
    // Taken before the re-read, which loses the place. Deleting the second of three rows lands on
    // the former third; deleting the third finds no row there and falls back to the last.
    const int at = DiscountsQuery.position();
    const data::Outcome out = customers::deleteGroupDiscount(DiscountsQuery.database(),
                                                             DiscountsQuery.integer(QStringLiteral("RECNO")));
    if (!out) {
        ui::showMessage(out.text(), out.beeps);
        return;
    }
    readDiscounts();
    // The row that took the deleted one's place, else the last.
    if (!DiscountsQuery.isEmpty() && !DiscountsQuery.moveTo(at))
        DiscountsQuery.last();
    // Called directly so that the box is blanked even when the list is now empty and has no row to
    // scroll to.
    showCurrent();
}
