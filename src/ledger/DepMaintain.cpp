/*
 * Shows one DEPITEM row at a time from AssetQuery and lets it be edited, disposed of, deleted or
 * added to. Control runs from openAssets, which runs the query and picks a row, to showAsset,
 * which copies the row into the widgets and opens DetailQuery for its schedule, and then to
 * setControls, which enables what bEditing allows. While editing, changes live in the widgets
 * alone until SaveBtnClick hands them to the ledger. Handlers therefore set bEditing before they
 * call showAsset or openAssets, and a saved, deleted or new asset is seen by running the query
 * again.
 */
#include "DepMaintain.h"

#include "GetTrans.h"
#include "NewAsset.h"

#include "data/CompanyName.h"
#include "platform/db/RowAccess.h"

#include "stock/ItemPickers.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Navigator.h"

#include <QFormLayout>

namespace {

db::Database database() { return db::Database::forAlias(QStringLiteral("KDW")); }

// Builds a bare widget with a form layout and gives the layout back through fields. The caller
// must place the widget in a layout, which then takes ownership; having its own widget lets a
// whole block of fields be shown or hidden at once.
QWidget *panelWith(QFormLayout *&fields)
{
    auto *panel = new QWidget;
    fields = new QFormLayout(panel);
    fields->setContentsMargins(0, 0, 0, 0);
    return panel;
}

}  // namespace

// Builds the widgets, then connects them. Both queries are members because the navigators and the
// grid are given pointers to them.
TDepMaintainForm::TDepMaintainForm(QWidget *parent) : ui::Form(parent), AssetQuery(database()), DetailQuery(database())
{
    setPlacementSection(QStringLiteral("DepMaintainForm"));
    resize(700, 620);
    AssetGroup = addGroup(QStringLiteral("  Current Asset  "), QStringLiteral("AssetGroup"));
    auto *fields = addFields(boxOf(AssetGroup));
    DescEdit = addEdit(fields, QStringLiteral("Description : "), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(200);
    PriceLabel = add(fields, QStringLiteral("Purchase price : "), QStringLiteral("PriceLabel"), new QLabel);
    DateLabel = add(fields, QStringLiteral("Date purchased :"), QStringLiteral("DateLabel"), new QLabel);
    MethodGroup = addRadioGroup(boxOf(AssetGroup), QStringLiteral("  Depreciation method  "), QStringLiteral("MethodGroup"),
                                {QStringLiteral("Straight line"), QStringLiteral("Diminishing value")});
    MethodGroup->setColumns(2);
    auto *numbers = addFields(boxOf(AssetGroup));
    RateEdit = addNumberEdit(numbers, QStringLiteral("Depreciation rate (% per year) :"), QStringLiteral("RateEdit"));
    InventoryCheck = addCheck(boxOf(AssetGroup), QStringLiteral("Link to inventory"), QStringLiteral("InventoryCheck"));
    QFormLayout *inventory = nullptr;
    InventoryPanel = panelWith(inventory);
    boxOf(AssetGroup)->addWidget(InventoryPanel);
    auto *matRow = new QHBoxLayout;
    inventory->addRow(QStringLiteral("Inventory code :"), matRow);
    MatCodeEdit = add(matRow, {}, QStringLiteral("MatCodeEdit"), new QLineEdit);
    MatCodeEdit->setMaxLength(25);
    // The flat stock item picker, choosing only while the asset is edited; a typed code is
    // looked up too.
    MatSpeedButton = addButton(matRow, QStringLiteral("..."), QStringLiteral("MatSpeedButton"), [this] {
        const stock::PickedItem picked = stock::pickStockItem(this, iCoyCode, bEditing, stock::PickerChoice::Flat);
        if (picked.bSelected && bEditing)
            MatCodeEdit->setText(picked.CodeHolder);
    });
    MatSpeedButton->setToolTip(QStringLiteral("Select a stock item"));
    MatDescLabel = addLabel(matRow, {}, QStringLiteral("MatDescLabel"));
    matRow->addStretch();
    auto *values = addFields(boxOf(AssetGroup));
    ValueEdit = addNumberEdit(values, QStringLiteral("Current Value : "), QStringLiteral("ValueEdit"));
    ValueEdit->limitToAmounts();
    DomEdit = addNumberEdit(values, QStringLiteral("Domestic percent :"), QStringLiteral("DomEdit"));
    DisposedCheck = addCheck(boxOf(AssetGroup), QStringLiteral("Item disposed of"), QStringLiteral("DisposedCheck"));
    QFormLayout *disposal = nullptr;
    DisposalPanel = panelWith(disposal);
    boxOf(AssetGroup)->addWidget(DisposalPanel);
    DisPriceEdit = addEdit(disposal, QStringLiteral("Disposal price (excl GST) :"), QStringLiteral("DisPriceEdit"));
    DisPriceEdit->setReadOnly(true);
    // The two read-only disposal boxes borrow the width of RateEdit so that they line up with the
    // number boxes, which means RateEdit must be created first.
    DisPriceEdit->setFixedWidth(RateEdit->sizeHint().width());
    DisDateEdit = addEdit(disposal, QStringLiteral("Disposed on :"), QStringLiteral("DisDateEdit"));
    DisDateEdit->setReadOnly(true);
    DisDateEdit->setFixedWidth(RateEdit->sizeHint().width());

    auto *buttons = addRow();
    AssetNavigator = addNavigator(buttons, QStringLiteral("AssetNavigator"));
    AssetNavigator->setQuery(&AssetQuery);
    buttons->addStretch();
    EditBtn = addButton(buttons, QStringLiteral("Edit"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { CancelBtnClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); });
    NewBtn = addButton(buttons, QStringLiteral("New"), QStringLiteral("NewBtn"), [this] { NewBtnClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    ScheduleGroup = addGroup(QStringLiteral("  Depreciation schedule for this item  "), QStringLiteral("ScheduleGroup"));
    ScheduleGrid = addGrid(boxOf(ScheduleGroup), QStringLiteral("ScheduleGrid"));
    ScheduleGrid->addColumn(QStringLiteral("Year start"), QStringLiteral("PER_BEG")).mask(QStringLiteral("dd/mm/yyyy")).width(100);
    ScheduleGrid->addColumn(QStringLiteral("Year end"), QStringLiteral("PER_END")).mask(QStringLiteral("dd/mm/yyyy")).width(100);
    ScheduleGrid->addColumn(QStringLiteral("Amount"), QStringLiteral("DEP_AMOUNT")).mask(QStringLiteral("0.00")).width(110);
    ScheduleGrid->addColumn(QStringLiteral("Tax Value"), QStringLiteral("CUR_VALUE")).mask(QStringLiteral("0.00")).width(110);
    ScheduleGrid->setQuery(&DetailQuery);
    ScheduleGrid->setRowBackground([](const ui::RowView &) { return ui::colours::moneyGreen(); });
    auto *scheduleMoves = addRow(boxOf(ScheduleGroup));
    ScheduleNavigator = addNavigator(scheduleMoves, QStringLiteral("ScheduleNavigator"));
    scheduleMoves->addStretch();
    ScheduleNavigator->setQuery(&DetailQuery);

    highlightOnFocus({DescEdit, RateEdit, MatCodeEdit, ValueEdit, DomEdit});
    refuseCloseWhile([this] { return bEditing; }, QStringLiteral("Save of cancel to exit."));
    // The navigator works directly on AssetQuery, so after a click the widgets still hold the
    // previous asset until showAsset copies the current row.
    connect(AssetNavigator, &ui::Navigator::clicked, this, [this] { showAsset(); });
    // The panels follow toggled, which also fires when showAsset sets the boxes from code, so each
    // panel matches the asset shown.
    connect(InventoryCheck, &QCheckBox::toggled, InventoryPanel, &QWidget::setVisible);
    connect(DisposedCheck, &QCheckBox::toggled, DisposalPanel, &QWidget::setVisible);
    // Uses clicked rather than toggled because clicked comes from the user alone. With toggled,
    // moving to an asset that is already disposed of would start the sale-line handling while
    // showAsset is filling the window.
    connect(DisposedCheck, &QCheckBox::clicked, this, [this] { disposedClicked(); });
    connect(MatCodeEdit, &QLineEdit::textChanged, this, [this] { matCodeChanged(); });
    // The boxes start unticked, and setting an unticked box to unticked emits no toggled, so the
    // panels must be hidden here once by hand.
    InventoryPanel->setVisible(false);
    DisposalPanel->setVisible(false);
}

// Clears what an earlier showing may have left before loading, because openAssets ends in
// setControls, which reads bEditing.
void TDepMaintainForm::formShow()
{
    setWindowTitle(QStringLiteral("Maintain assets of ") + data::companyName(database(), iCoyCode).value_or(QString()));
    bEditing = false;
    bDisposalChanged = false;
    sSaleLine.clear();
    openAssets();
}

// Runs the asset query afresh and chooses the row to show: the last one with atLast, otherwise the
// first whose RECNO is not below atRecNo; with neither, no search is made.
void TDepMaintainForm::openAssets(qint64 atRecNo, bool atLast)
{
    AssetQuery.setSql(QStringLiteral("SELECT ROWID AS RECNO, * FROM DEPITEM WHERE COYCODE = :iCoyCode ORDER BY ROWID"));
    AssetQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    AssetQuery.open();
    if (atLast) {
        AssetQuery.last();
    } else if (atRecNo > 0) {
        // Relies on the ROWID order. With rows 3, 5 and 9, a saved 5 is found again; after 5 is
        // deleted the search stops at 9, the next asset. After 9 is deleted the loop runs off the
        // end, and the last remaining row, 5, is taken instead.
        for (AssetQuery.first(); !AssetQuery.eof(); AssetQuery.next())
            if (AssetQuery.integer(QStringLiteral("RECNO")) >= atRecNo)
                break;
        if (AssetQuery.eof())
            AssetQuery.last();
    }
    showAsset();
}

// Copies the current row into the widgets, or blanks and zeroes when the company has no assets.
// CancelBtnClick uses it too, to throw away what was typed.
void TDepMaintainForm::showAsset()
{
    const bool any = AssetQuery.isOpen() && !AssetQuery.isEmpty();
    // The two helpers check for a row first, so no field is read from an empty or closed query.
    const auto text = [this, any](const char *field) { return any ? AssetQuery.str(QLatin1String(field)).trimmed() : QString(); };
    const auto number = [this, any](const char *field) { return any ? AssetQuery.num(QLatin1String(field)) : 0.0; };
    DescEdit->setText(text("ITEMDESC"));
    PriceLabel->setText(any ? ui::amountText(number("PUR_PRICE")) : QString());
    DateLabel->setText(any ? ui::formatDate(AssetQuery.date(QStringLiteral("PUR_DATE")), ui::shortDateMask()) : QString());
    const QString method = text("DEPMETHOD");
    // An empty method counts as straight line, as does SL; every other stored text selects item 1,
    // diminishing value.
    MethodGroup->setItemIndex(!method.isEmpty() && method != QLatin1String("SL") ? 1 : 0);
    RateEdit->setValue(number("DEP_RATE"));
    MatCodeEdit->setText(text("MATCODE"));
    // There is no separate read of a link flag: the tick is derived from whether the asset has a
    // stock code.
    InventoryCheck->setChecked(!MatCodeEdit->text().isEmpty());
    ValueEdit->setValue(number("CUR_VALUE"));
    DomEdit->setValue(number("DOM_PER"));
    DisposedCheck->setChecked(any && number("DISPOSED") != 0.0);
    DisPriceEdit->setText(any ? ui::amountText(number("DIS_PRICE")) : QString());
    // The date is kept as a QDate beside its text so that saving passes on the date itself and
    // needn't parse the formatted text.
    m_disDate = any ? AssetQuery.date(QStringLiteral("DIS_DATE")) : QDate();
    DisDateEdit->setText(ui::formatDate(m_disDate, ui::shortDateMask()));

    DetailQuery.setSql(QStringLiteral("SELECT PER_BEG, PER_END, DEP_AMOUNT, CUR_VALUE FROM DEPDETAILS WHERE "
                                      "COYCODE = :iCoyCode AND SRCHCODE = :sSrchCode ORDER BY PER_BEG"));
    DetailQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    DetailQuery.bind(QStringLiteral("sSrchCode"), text("SRCHCODE"));
    DetailQuery.open();
    // Must come after DetailQuery is opened, since setControls asks whether this asset has
    // schedule rows.
    setControls();
}

// Divides the window between two states: while editing, the asset fields, Save and Cancel work;
// otherwise the schedule, the navigator and the other buttons do. Locking the navigator keeps
// AssetQuery on the row that SaveBtnClick will write to.
void TDepMaintainForm::setControls()
{
    const bool any = AssetQuery.isOpen() && !AssetQuery.isEmpty();
    AssetGroup->setEnabled(bEditing);
    ScheduleGroup->setEnabled(!bEditing);
    // The current value can be typed only while no schedule row exists for the asset.
    ValueEdit->setEnabled(bEditing && DetailQuery.isEmpty());
    CancelBtn->setEnabled(bEditing);
    SaveBtn->setEnabled(bEditing);
    ExitBtn->setEnabled(!bEditing);
    EditBtn->setEnabled(!bEditing && any);
    DeleteBtn->setEnabled(!bEditing && any);
    NewBtn->setEnabled(!bEditing);
    AssetNavigator->setEnabled(!bEditing);
}

// Runs on every change of the text, typed, picked or set by showAsset, and looks the code up
// within this company. An unknown code is only reported in the label; the text itself stays.
void TDepMaintainForm::matCodeChanged()
{
    const QString code = MatCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        MatDescLabel->clear();
        return;
    }
    const auto item = db::selectRow(database(),
                                    QStringLiteral("SELECT MATDESC FROM MATERIALS WHERE COYCODE = :iCoyCode "
                                                   "AND MATCODE = :sMatCode LIMIT 1"),
                                    {{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("sMatCode"), code}});
    MatDescLabel->setText(item ? item->value(QStringLiteral("MATDESC")).toString() : QStringLiteral("Code not found."));
}

// When the user ticks the box during an edit, asks for the sale line that records the disposal.
// Unticking needs no picker, because SaveBtnClick reads the box itself.
void TDepMaintainForm::disposedClicked()
{
    if (!bEditing || !DisposedCheck->isChecked())
        return;
    TGetTransForm picker(this);
    picker.iCoyCode = iCoyCode;
    // A company without a control record gets the account of a default DepreciationControl, so the
    // picker still opens.
    picker.sAcctCode = ledger::readDepreciationControl(database(), iCoyCode).value_or(ledger::DepreciationControl{}).capital.assetSales;
    if (ui::runModal(&picker) != ui::mrOk) {
        // Without a chosen line the tick is taken back. This hides the panel through toggled but
        // doesn't call this handler again, as clicked isn't emitted.
        DisposedCheck->setChecked(false);
        return;
    }
    sSaleLine = picker.sSrchCode;
    // The picker returns just a key, so the price and date are read from the line here. The
    // disposal counts as changed only once that line has been found.
    if (const auto line = ledger::findSaleLine(database(), iCoyCode, sSaleLine)) {
        DisPriceEdit->setText(ui::amountText(line->price));
        m_disDate = line->date;
        DisDateEdit->setText(ui::formatDate(m_disDate, ui::shortDateMask()));
        bDisposalChanged = true;
    } else {
        DisPriceEdit->setText(ui::amountText(0.0));
        m_disDate = QDate();
        DisDateEdit->clear();
    }
}

void TDepMaintainForm::EditBtnClick()
{
    if (AssetQuery.isEmpty())
        return;
    // Starting with bDisposalChanged false is what lets SaveBtnClick tell a disposal picked in
    // this edit from one that was already stored.
    bEditing = true;
    bDisposalChanged = false;
    sSaleLine.clear();
    setControls();
    DescEdit->setFocus();
}

// Writes nothing: the query still stands on the row, so showAsset puts the values it read back
// into the widgets.
void TDepMaintainForm::CancelBtnClick()
{
    bEditing = false;
    bDisposalChanged = false;
    showAsset();
}

// Gathers the widgets into an AssetEdit and leaves the checking and writing to ledger::SaveItem.
// The numbers go over as typed text, not converted here.
void TDepMaintainForm::SaveBtnClick()
{
    if (AssetQuery.isEmpty())
        return;
    ledger::AssetEdit edit;
    edit.description = DescEdit->text();
    edit.diminishingValue = MethodGroup->itemIndex() == 1;
    edit.rateText = RateEdit->text();
    edit.linkToInventory = InventoryCheck->isChecked();
    edit.matCode = MatCodeEdit->text();
    edit.curValueText = ValueEdit->text();
    edit.domPerText = DomEdit->text();
    // Three cases. Unticked gives NotDisposed. Ticked with a sale line found in this edit gives
    // SaleLinePicked. Ticked otherwise gives KeptAsStored, for example when only the description
    // of an asset disposed of earlier is corrected.
    if (!DisposedCheck->isChecked())
        edit.disposal = ledger::DisposalEdit::NotDisposed;
    else if (bDisposalChanged)
        edit.disposal = ledger::DisposalEdit::SaleLinePicked;
    else
        edit.disposal = ledger::DisposalEdit::KeptAsStored;
    edit.disPriceText = DisPriceEdit->text();
    edit.disDate = m_disDate;
    const qint64 recNo = AssetQuery.integer(QStringLiteral("RECNO"));
    const ledger::Outcome saved = ledger::SaveItem(database(), iCoyCode, recNo, edit);
    // On failure bEditing stays true and nothing is reloaded, so the user can correct the entries
    // and save again.
    if (!saved) {
        ui::error(saved.text(), saved.beeps);
        return;
    }
    // Cleared before the reload, because showAsset ends in setControls and would otherwise leave
    // the window in its editing state. The same RECNO brings the saved asset back.
    bEditing = false;
    bDisposalChanged = false;
    openAssets(recNo);
}

void TDepMaintainForm::DeleteBtnClick()
{
    if (AssetQuery.isEmpty() || !ui::confirm(QStringLiteral("Confirm you wish to delete this asset.")))
        return;
    // Taken before the delete, while the query still stands on the row; openAssets then uses it to
    // land on the following asset, or on the last one if none follows.
    const qint64 recNo = AssetQuery.integer(QStringLiteral("RECNO"));
    const ledger::Outcome deleted = ledger::deleteAsset(database(), iCoyCode, recNo);
    if (!deleted) {
        ui::error(deleted.text());
        return;
    }
    openAssets(recNo);
}

// The dialog's result isn't looked at. The list is reloaded at its end either way, where a newly
// added asset appears, so after a cancelled entry the window also moves to the last asset.
void TDepMaintainForm::NewBtnClick()
{
    TNewAssetForm entry(this);
    entry.iCoyCode = iCoyCode;
    ui::runModal(&entry);
    openAssets(0, true);
}
