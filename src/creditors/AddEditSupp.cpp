/*
 * Shows one supplier of LQSUPP at a time and edits it in plain fields that are not bound to the
 * table. The position of SuppTable picks the record, showSupplier copies it into the fields, and
 * SaveClick gathers the fields for addSupplier or editSupplier to write. m_mode ties this
 * together: setMode derives from it what is enabled, scrolling refills the fields only while
 * Browsing, and closing is refused in the other modes. Saving and deleting both end in reopenAt,
 * which refreshes the table and shows the result.
 */
#include "AddEditSupp.h"

#include "ScreenSupport.h"
#include "SupplierPosting.h"

#include "platform/ui/Navigator.h"
#include "platform/ui/StatusBar.h"

#include <QFormLayout>

using creditors::Outcome;

TAddEditSuppForm::TAddEditSuppForm(QWidget *parent)
    : ui::Form(parent), SuppTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQSUPP"))
{
    setWindowTitle(QStringLiteral("Supplier maintenance"));
    resize(560, 420);
    auto *fields = addFields();
    CodeEdit = addEdit(fields, QStringLiteral("Code :"), QStringLiteral("CodeEdit"));
    CodeEdit->setMaxLength(10);
    NameEdit = addEdit(fields, QStringLiteral("Name :"), QStringLiteral("NameEdit"));
    NameEdit->setMaxLength(50);
    FullNameEdit = addEdit(fields, QStringLiteral("Full name :"), QStringLiteral("FullNameEdit"));
    FullNameEdit->setMaxLength(50);
    GSTRegCheck = addCheck(fields, QStringLiteral("G.S.T. registered"), QStringLiteral("GSTRegCheck"));
    EmailEdit = addEdit(fields, QStringLiteral("Email :"), QStringLiteral("EmailEdit"));
    EmailEdit->setMaxLength(40);
    Addr1Edit = addEdit(fields, QStringLiteral("Postal address :"), QStringLiteral("Addr1Edit"));
    Addr2Edit = addEdit(fields, {}, QStringLiteral("Addr2Edit"));
    Addr3Edit = addEdit(fields, {}, QStringLiteral("Addr3Edit"));
    for (QLineEdit *line : {Addr1Edit, Addr2Edit, Addr3Edit})
        line->setMaxLength(35);
    PostCodeEdit = addEdit(fields, QStringLiteral("Post code :"), QStringLiteral("PostCodeEdit"));
    PostCodeEdit->setMaxLength(5);

    DBNavigator1 = addNavigator(body(), QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&SuppTable);

    auto *buttons = addRow();
    BitBtn1 = addButton(buttons, QStringLiteral("Add F2"), QStringLiteral("BitBtn1"), [this] { AddClick(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Edit F3"), QStringLiteral("BitBtn2"), [this] { EditClick(); });
    BitBtn3 = addButton(buttons, QStringLiteral("Save F4"), QStringLiteral("BitBtn3"), [this] { SaveClick(); });
    BitBtn4 = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("BitBtn4"), [this] { CancelClick(); });
    BitBtn5 = addButton(buttons, QStringLiteral("Delete F6"), QStringLiteral("BitBtn5"), [this] { DeleteClick(); });
    buttons->addStretch();
    BitBtn6 = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("BitBtn6"), [this] { close(); });

    statusBar()->addPanel(200);
    statusBar()->addPanel();
    statusBar()->showClock(1, QStringLiteral("d mmmm yyyy"));
    highlightOnFocus({CodeEdit, NameEdit, FullNameEdit, EmailEdit, Addr1Edit, Addr2Edit, Addr3Edit, PostCodeEdit});
    // Disabling Exit does not cover the window's own close box, so the mode is tested on closing
    // too.
    refuseCloseWhile([this] { return m_mode != Mode::Browsing; }, QStringLiteral("Must save or cancel before exiting!"));
    connect(&SuppTable, &db::Table::afterScroll, this, [this] {
        // A scroll during adding or editing must not refill the fields, or the typed text would be
        // lost.
        if (m_mode == Mode::Browsing)
            showSupplier();
    });
    setMode(Mode::Browsing);
}

void TAddEditSuppForm::formShow()
{
    // The filter needs iCoyCode, which the opener sets after construction, so the table is
    // prepared and opened here and not in the constructor.
    SuppTable.setIndexName(QStringLiteral("SUPPCODE"));
    SuppTable.setFilter(QStringLiteral("COYNO = ?"), {iCoyCode});
    SuppTable.open();
    if (!sSuppCoy.trimmed().isEmpty())
        SuppTable.locate(QStringLiteral("SUPPCOY"), sSuppCoy.trimmed());
    setMode(Mode::Browsing);
    showSupplier();
}

void TAddEditSuppForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    // isOpen is tested first because the constructor calls setMode before formShow has opened the
    // table.
    const bool any = SuppTable.isOpen() && !SuppTable.isEmpty();
    ui::RecordButtons{BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5}.enable(mode, any);
    BitBtn6->setEnabled(browsing);
    DBNavigator1->setEnabled(browsing);
    for (QWidget *w : std::initializer_list<QWidget *>{CodeEdit, NameEdit, FullNameEdit, GSTRegCheck, EmailEdit, Addr1Edit,
                                                       Addr2Edit, Addr3Edit, PostCodeEdit})
        w->setEnabled(!browsing);
    statusBar()->setText(0, mode == Mode::Adding    ? QStringLiteral("Adding")
                            : mode == Mode::Editing ? QStringLiteral("Editing")
                                                    : QStringLiteral("Browsing"));
}

void TAddEditSuppForm::clearFields()
{
    for (QLineEdit *e : {CodeEdit, NameEdit, FullNameEdit, EmailEdit, Addr1Edit, Addr2Edit, Addr3Edit, PostCodeEdit})
        e->clear();
    GSTRegCheck->setChecked(false);
}

void TAddEditSuppForm::showSupplier()
{
    // Without the clearing, the fields would go on showing a supplier after the last one was
    // deleted.
    if (!SuppTable.isOpen() || SuppTable.isEmpty()) {
        clearFields();
        return;
    }
    CodeEdit->setText(SuppTable.str(QStringLiteral("SUPPCODE")));
    NameEdit->setText(SuppTable.str(QStringLiteral("BUSNAME")));
    FullNameEdit->setText(SuppTable.str(QStringLiteral("FULLNAME")));
    // The value 1 alone ticks the box; 0 or another number leaves it clear.
    GSTRegCheck->setChecked(SuppTable.integer(QStringLiteral("GSTREG")) == 1);
    EmailEdit->setText(SuppTable.str(QStringLiteral("EMAIL")));
    Addr1Edit->setText(SuppTable.str(QStringLiteral("POST_ADDR1")));
    Addr2Edit->setText(SuppTable.str(QStringLiteral("POST_ADDR2")));
    Addr3Edit->setText(SuppTable.str(QStringLiteral("POST_ADDR3")));
    PostCodeEdit->setText(SuppTable.str(QStringLiteral("POSTCODE")));
}

void TAddEditSuppForm::AddClick()
{
    // Comes before setFocus because it enables the fields, and a disabled CodeEdit cannot take the
    // focus.
    setMode(Mode::Adding);
    // Empties the fields but leaves the table on its record, which CancelClick uses to bring the
    // old supplier back.
    clearFields();
    GSTRegCheck->setChecked(true);
    CodeEdit->setFocus();
}

void TAddEditSuppForm::EditClick()
{
    if (SuppTable.isEmpty()) {
        ui::warning(QStringLiteral("Nothing to edit."));
        return;
    }
    setMode(Mode::Editing);
    NameEdit->setFocus();
}

void TAddEditSuppForm::SaveClick()
{
    // The values are matched by position and eight of the nine are strings, so a swapped pair
    // would still compile and put text in the wrong field.
    const creditors::SupplierInput input{CodeEdit->text(),  NameEdit->text(),  FullNameEdit->text(),
                                         GSTRegCheck->isChecked(), EmailEdit->text(), Addr1Edit->text(),
                                         Addr2Edit->text(), Addr3Edit->text(), PostCodeEdit->text()};
    const db::Database db = SuppTable.database();
    // Starts as the current record, which is the one an edit changes; an add passes its address to
    // addSupplier, so that reopenAt can go to the new supplier.
    qint64 recNo = SuppTable.recNo();
    const Outcome outcome = m_mode == Mode::Adding ? creditors::addSupplier(db, iCoyCode, input, &recNo)
                                                   : creditors::editSupplier(db, recNo, input);
    // On failure the mode and the fields stay as they are, so the user can correct the entry and
    // save again, or cancel.
    if (!outcome) {
        ui::error(outcome.text(), 1);
        return;
    }
    // Set directly, ahead of the refresh, so that a scroll during it counts as browsing; the
    // buttons follow in reopenAt, through setMode.
    m_mode = Mode::Browsing;
    reopenAt(recNo);
}

// Typing has written nothing to the table, so cancelling only needs the current record copied back
// over the fields.
void TAddEditSuppForm::CancelClick()
{
    setMode(Mode::Browsing);
    showSupplier();
}

void TAddEditSuppForm::DeleteClick()
{
    if (SuppTable.isEmpty()) {
        ui::warning(QStringLiteral("Nothing to delete."));
        return;
    }
    if (!ui::confirm(QStringLiteral("Delete this supplier?")))
        return;
    const Outcome outcome = creditors::deleteSupplier(SuppTable.database(), SuppTable.recNo());
    if (!outcome) {
        ui::error(outcome.text(), 1);
        return;
    }
    // The deleted record cannot be returned to, so 0 is passed in place of a record number.
    reopenAt(0);
}

// The refresh must come first: setMode asks the table whether it has records to decide on the
// buttons, and showSupplier reads the record it now stands on.
void TAddEditSuppForm::reopenAt(qint64 recNo)
{
    creditors::refreshAt(SuppTable, recNo);
    setMode(Mode::Browsing);
    showSupplier();
}
