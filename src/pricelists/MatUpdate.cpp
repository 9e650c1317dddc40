/*
 * Builds and runs the window that updates a company's stock from a newer price list file. formShow
 * reads the company's settings and puts the controls in their starting state, the change handlers
 * then keep bCanCont, iInvLine and bAddGST in step with the controls, and options() gathers the
 * choices for updatePriceList. BitBtn1Click must supply sFileName before BitBtn3Click can start a
 * run, and bCanCont holds the run back while an entered supplier code is not found. iCoyCode and
 * bFrmCash must be set before the window is shown, since formShow's queries and the default
 * invoice line depend on them.
 */
#include "MatUpdate.h"

#include "PriceListLoad.h"
#include "ZEMload.h"

#include "creditors/SupplierView.h"

#include "platform/ui/Messages.h"
#include "platform/ui/ModalRunner.h"

#include <QApplication>
#include <QColor>

using namespace pricelists;

namespace {

db::Database kdw() { return db::Database::forAlias(QStringLiteral("KDW")); }

// Qt keeps override cursors on a stack, so each set needs one restore; tying the pair to an
// object's life restores the cursor however the block is left.
class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Only builds and connects: the company's data is read in formShow, because iCoyCode is still 0
// while the constructor runs.
TMaterialsPriceUpdateForm::TMaterialsPriceUpdateForm(QWidget *parent) : ui::Form(parent), InvLinesQu(kdw())
{
    setHelpContext(420, help::Book::Stock);
    setBackground(QColor(245, 222, 179));
    resize(620, 520);

    auto *sourceRow = addRow();
    Label1 = addLabel(sourceRow, QStringLiteral("Price list is from  :"), QStringLiteral("Label1"));
    ComboBox1 = addCombo(sourceRow, {}, QStringLiteral("ComboBox1"), updateListTexts(false));
    ComboBox1->setMaxVisibleItems(12);
    ComboBox2 = addCombo(sourceRow, {}, QStringLiteral("ComboBox2"), updateListTexts(true));
    ComboBox1->setMinimumContentsLength(36);
    ComboBox2->setMinimumContentsLength(36);
    sourceRow->addStretch();

    auto *checks = addRow();
    CheckBox1 = addCheck(checks, QStringLiteral("Create new items"), QStringLiteral("CheckBox1"));
    CheckBox2 = addCheck(checks, QStringLiteral("Add G.S.T. to listed prices"), QStringLiteral("CheckBox2"));
    checks->addStretch();
    auto *inventory = addRow();
    CheckBox4 = addCheck(inventory, QStringLiteral("Includes distributor price"), QStringLiteral("CheckBox4"));
    CheckBox5 = addCheck(inventory, QStringLiteral("Include stock levels"), QStringLiteral("CheckBox5"));
    inventory->addStretch();
    GroupBox6 = addGroup(QStringLiteral("  Import  "), QStringLiteral("GroupBox6"));
    CheckBox3 = addCheck(boxOf(GroupBox6), QStringLiteral("Includes lines and groups"), QStringLiteral("CheckBox3"));
    CheckBox3->setChecked(true);

    GroupBox4 = addGroup(QStringLiteral("  Tollgrove/Penrocks update  "), QStringLiteral("GroupBox4"));
    auto *multiplierRow = addRow(boxOf(GroupBox4));
    MultiplierEdit = addEdit(multiplierRow, QStringLiteral("Currency conversion multiplier :"), QStringLiteral("MultiplierEdit"));
    MultiplierEdit->setMaximumWidth(100);
    multiplierRow->addStretch();
    Label10 = addLabel(boxOf(GroupBox4), {}, QStringLiteral("Label10"));
    Label11 = addLabel(boxOf(GroupBox4), {}, QStringLiteral("Label11"));
    highlightOnFocus({MultiplierEdit});

    auto *buttons = addRow();
    BitBtn1 = addButton(buttons, QStringLiteral("Get List"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    BitBtn1->setToolTip(QStringLiteral("Get the price list you want to import from"));
    BitBtn3 = addButton(buttons, QStringLiteral("Update"), QStringLiteral("BitBtn3"), [this] { BitBtn3Click(); });
    BitBtn3->setToolTip(QStringLiteral("Load the price list into the meterials table"));
    buttons->addStretch();
    BitBtn2 = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("BitBtn2"), [this] { close(); });

    Label2 = addLabel(body(), {}, QStringLiteral("Label2"));
    Label2->setWordWrap(true);

    auto *supplier = addRow();
    Label3 = addLabel(supplier, QStringLiteral("Supplier Code :"), QStringLiteral("Label3"));
    SuppCodeEdit = addEdit(supplier, {}, QStringLiteral("SuppCodeEdit"));
    SuppCodeEdit->setMaximumWidth(160);
    SpeedButton1 = addButton(supplier, QStringLiteral("..."), QStringLiteral("SpeedButton1"), [this] {
        TSupplierViewForm picker(this);
        picker.iCoyNo = iCoyCode;
        picker.BitBtn3->setEnabled(true);
        if (ui::runModal(&picker) == ui::mrOk)
            SuppCodeEdit->setText(picker.sSelCode);
    });
    Label4 = addLabel(supplier, {}, QStringLiteral("Label4"));
    supplier->addStretch();
    highlightOnFocus({SuppCodeEdit});
    connect(SuppCodeEdit, &QLineEdit::textChanged, this, [this] { SuppCodeEditChange(); });

    Label5 = addLabel(body(), {}, QStringLiteral("Label5"));
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Line No."), QStringLiteral("INVLINENO")).width(70);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("DESC")).width(300).widening();
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setMinimumHeight(120);
    DBGrid1->setQuery(&InvLinesQu);
    connect(&InvLinesQu, &db::Query::afterScroll, this, [this] { InvLinesQuAfterScroll(); });

    body()->addStretch();
    Label6 = addLabel(body(), QStringLiteral("F1 - Help"), QStringLiteral("Label6"));
    QPalette red = Label6->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label6->setPalette(red);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    // toggled, unlike clicked, also reports changes made by setChecked, so ComboBox1Change clears
    // bAddGST simply by unticking the box.
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) { bAddGST = on; });
    refuseCloseWhile([this] { return bLoading; }, QStringLiteral("A price list is being updated.  Wait until it ends."));
}

bool TMaterialsPriceUpdateForm::hasInvoiceLines() const
{
    // A query that was not opened, as when INVLINES does not exist, counts as no lines; isOpen is
    // tested first so that isEmpty is asked of an open query only.
    return InvLinesQu.isOpen() && !InvLinesQu.isEmpty();
}

void TMaterialsPriceUpdateForm::formShow()
{
    const db::Database db = kdw();
    QVariantList row;
    bool found = false;
    QString name;
    if (db.selectRow(QStringLiteral("SELECT BUSNAME, GSTENABLED, GSTPERCENT FROM LQCNTRL WHERE COYCODE = ? LIMIT 1"),
                     {iCoyCode}, row, found) && found) {
        name = row.value(0).toString().trimmed();
        bGSTEnabled = row.value(1).toInt() == 1;
        dGSTPercent = bGSTEnabled ? row.value(2).toDouble() : 0.0;
    }
    setWindowTitle(captionText() + name);
    bLoading = false;
    CheckBox2->setChecked(false);
    // toggled is not emitted when the box was already clear, so the flag is reset on its own as
    // well.
    bAddGST = false;

    // The invoice lines ("Key Codes") belong to the point-of-sale product: a data folder without
    // its table has none.
    InvLinesQu.close();
    if (db.tableExists(QStringLiteral("INVLINES"))) {
        InvLinesQu.setSql(QStringLiteral("SELECT * FROM INVLINES WHERE COYCODE = :iCoyCode ORDER BY INVLINENO"));
        InvLinesQu.bind(QStringLiteral("iCoyCode"), iCoyCode);
        InvLinesQu.open();
    }
    if (bFrmCash) {
        // In this mode the line is fixed: InvLinesQuAfterScroll returns early and CheckBox1Click
        // leaves the grid hidden, so neither replaces the 4.
        iInvLine = 4;
    } else {
        iInvLine = 0;
        if (hasInvoiceLines())
            InvLinesQu.last();
        // Called directly so that Label5 gets its text even when there is no row to move to;
        // iInvLine is then 0.
        InvLinesQuAfterScroll();
    }

    found = false;
    m_currentSupplier.clear();
    if (db.selectRow(QStringLiteral("SELECT SUPPCODE FROM LQSUPP WHERE COYNO = ? ORDER BY SUPPCODE LIMIT 1"), {iCoyCode},
                     row, found) && found)
        m_currentSupplier = row.value(0).toString().trimmed();

    GroupBox4->setVisible(false);
    Label5->setVisible(false);
    DBGrid1->setVisible(false);
    for (QWidget *w : std::initializer_list<QWidget *>{Label3, SuppCodeEdit, SpeedButton1, Label4})
        w->setVisible(false);
    CheckBox4->setChecked(false);
    CheckBox4->setVisible(false);
    CheckBox5->setChecked(false);
    CheckBox5->setVisible(false);
    Label2->setText(noFileText());
    BitBtn3->setEnabled(false);
    // Only SuppCodeEditChange lowers this flag, so an update that does not touch the supplier
    // field is allowed to run.
    bCanCont = true;

    found = false;
    // The read, found and the value must all hold, so a failed read or a missing STKCNTRL row
    // gives the supplier list, not the book list.
    bIsBooks = db.selectRow(QStringLiteral("SELECT BOOKLIST FROM STKCNTRL WHERE COYCODE = ? LIMIT 1"), {iCoyCode}, row, found) &&
               found && row.value(0).toInt() == 1;
    ComboBox1->setVisible(!bIsBooks);
    ComboBox2->setVisible(bIsBooks);
    ComboBox2->setCurrentIndex(0);
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->setCurrentIndex(0);
}

std::optional<UpdateSource> TMaterialsPriceUpdateForm::source() const
{
    const QComboBox *list = bIsBooks ? ComboBox2 : ComboBox1;
    return updateSourceOfText(list->currentText(), bIsBooks);
}

UpdateOptions TMaterialsPriceUpdateForm::options() const
{
    UpdateOptions o;
    o.createNew = CheckBox1->isChecked();
    o.addGst = bAddGST;
    o.gstPercent = dGSTPercent;
    o.includesLines = CheckBox3->isChecked();
    o.includesDistributor = CheckBox4->isChecked();
    o.includeStock = CheckBox5->isChecked();
    // Text that is not a number becomes 0.0, the same as the preset "0.00", so the run sees no
    // difference between them.
    o.multiplier = ui::parseNumber(MultiplierEdit->text()).value_or(0.0);
    o.suppCode = SuppCodeEdit->text().trimmed();
    o.invLine = iInvLine;
    return o;
}

void TMaterialsPriceUpdateForm::ComboBox1Change()
{
    const std::optional<UpdateSource> s = source();
    // An empty optional equals no source, so a text that matches no entry makes each test below
    // false and hides the source-specific boxes.
    const bool penrocks = s == UpdateSource::PenrocksBreaks;
    GroupBox4->setVisible(penrocks);
    if (penrocks)
        MultiplierEdit->setText(QStringLiteral("0.00"));
    // CheckBox3 sits in GroupBox6, which is hidden for this source, yet options() still reads it;
    // the tick is set here, or an untick made earlier would carry over.
    if (s == UpdateSource::PenrocksAmbergate)
        CheckBox3->setChecked(true);
    const bool inventory = s == UpdateSource::Corvanes;
    GroupBox6->setVisible(inventory);
    CheckBox2->setVisible(inventory);
    CheckBox4->setVisible(inventory);
    CheckBox5->setVisible(inventory);
    if (!inventory) {
        // options() reads this box whether it is visible or not, so hiding alone would leave the
        // tick in force.
        CheckBox4->setChecked(false);
        // A tick given while the box was shown must not add GST to a source that hides it.
        CheckBox2->setChecked(false);
    }
}

void TMaterialsPriceUpdateForm::CheckBox1Click()
{
    if (CheckBox1->isChecked()) {
        if (!bFrmCash) {
            // Get List is switched off when the company has no invoice lines and comes back when
            // the box is unticked; the supplier row is still shown below.
            if (!hasInvoiceLines()) {
                BitBtn1->setEnabled(false);
                ui::showMessage(invoiceLinesText());
            }
            Label5->setVisible(true);
            DBGrid1->setVisible(true);
        }
        SuppCodeEdit->setText(m_currentSupplier);
        for (QWidget *w : std::initializer_list<QWidget *>{Label3, SuppCodeEdit, SpeedButton1, Label4})
            w->setVisible(true);
    } else {
        // Clearing the text runs SuppCodeEditChange, which sets bCanCont to false. The flag is
        // therefore raised again after this line; swapping the two would block an update that
        // needs no supplier.
        SuppCodeEdit->clear();
        for (QWidget *w : std::initializer_list<QWidget *>{Label5, DBGrid1, Label3, SuppCodeEdit, SpeedButton1, Label4})
            w->setVisible(false);
        bCanCont = true;
        // Without "Create new items" the invoice lines are not needed: the list may be chosen.
        if (!bLoading)
            BitBtn1->setEnabled(true);
    }
}

// Runs on each change of the text, so typing A12 looks up A, A1 and A12 in turn and bCanCont ends
// with the answer for the last. m_currentSupplier changes only on a match, so an unfinished code
// does not replace the last good one.
void TMaterialsPriceUpdateForm::SuppCodeEditChange()
{
    const QString code = SuppCodeEdit->text();
    if (code.isEmpty()) {
        Label4->clear();
        bCanCont = false;
        return;
    }
    QVariantList row;
    bool found = false;
    kdw().selectRow(QStringLiteral("SELECT BUSNAME FROM LQSUPP WHERE COYNO = ? AND SUPPCODE = ? LIMIT 1"),
                    {iCoyCode, code}, row, found);
    bCanCont = found;
    if (found) {
        m_currentSupplier = code;
        Label4->setText(row.value(0).toString().trimmed());
    } else {
        Label4->setText(noSupplierText());
    }
}

void TMaterialsPriceUpdateForm::InvLinesQuAfterScroll()
{
    if (bFrmCash)
        return;
    iInvLine = hasInvoiceLines() ? int(InvLinesQu.integer(QStringLiteral("INVLINENO"))) : 0;
    Label5->setText(invoiceLineText() + QString::number(iInvLine));
}

void TMaterialsPriceUpdateForm::BitBtn1Click()
{
    // Dropped before the chooser opens, so leaving it without a choice also withdraws the earlier
    // file and switches Update off.
    sFileName.clear();
    {
        TLoadSupplierListFile chooser(this);
        ui::runModal(&chooser);
        if (chooser.bFileSel) {
            sFileName = chooser.sFileLoc;
            Label2->setText(updatingFromText() + sFileName);
        }
    }
    BitBtn3->setEnabled(!sFileName.isEmpty());
}

void TMaterialsPriceUpdateForm::BitBtn3Click()
{
    if (sFileName.isEmpty())
        return;
    if (!bCanCont) {
        ui::showMessage(bIsBooks ? supplierNeededText() : selectSupplierText());
        return;
    }
    const std::optional<UpdateSource> s = source();
    if (!s) {
        // Only the list's entries are sources; nothing is read for any other text.
        ui::showMessage(bIsBooks ? supplierNeededText() : selectSupplierText());
        return;
    }
    bLoading = true;
    BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(false);
    if (bIsBooks)
        DBGrid1->setEnabled(false);
    UpdateResult result;
    {
        // The inner block ends before the result is reported, so the normal cursor is back when
        // the messages appear.
        const Hourglass hourglass;
        UpdateProgress progress;
        // progress stays empty for the other sources. For this one pass 0 reports to Label10 and
        // any other pass to Label11: pass 0 with n 25 shows "Updating Penrocks Price Look up. 25
        // Updated."
        if (*s == UpdateSource::PenrocksBreaks)
            progress = [this](int pass, int n) {
                if (pass == 0)
                    Label10->setText(QStringLiteral("Updating Penrocks Price Look up. ") + QString::number(n) +
                                     QStringLiteral(" Updated."));
                else
                    Label11->setText(QStringLiteral("Updating Penrocks Price list. ") + QString::number(n) +
                                     QStringLiteral(" Updated."));
            };
        result = updatePriceList(kdw(), iCoyCode, *s, options(), sFileName, progress);
    }
    if (result.ok) {
        // A run can succeed and still leave items out. Failed items bring the reader's message
        // with them, skipped ones just their own text, and the parts are joined by line breaks
        // into one warning ahead of the completion message.
        QStringList notes;
        if (!result.failed.isEmpty())
            notes << result.readerMessage << notUpdatedText(result.failed);
        if (!result.skipped.isEmpty())
            notes << notUpdatedText(result.skipped);
        if (!notes.isEmpty())
            ui::warning(notes.join(QLatin1Char('\n')), *s == UpdateSource::QuickBooks ? 1 : 0);
        ui::showMessage(updateCompletedText());
    } else {
        QString text = result.readerMessage;
        if (!result.reason.isEmpty())
            text = text.isEmpty() ? result.reason : text + QLatin1Char('\n') + result.reason;
        ui::error(text, result.beeps);
        ui::showMessage(updateFailedText());
    }
    bLoading = false;
    BitBtn1->setEnabled(true);
    BitBtn2->setEnabled(true);
    DBGrid1->setEnabled(true);
    // sFileName is kept, but Update stays off until Get List yields a file again, so a second
    // click cannot repeat the same run.
    BitBtn3->setEnabled(false);
}
