/*
 * Enters an asset bought before the current financial year. formShow reads the depreciation
 * control record, which gives the start of the year and decides whether Save can be available at
 * all. The cheque and stock code are then looked up as they change, and the price is checked when
 * its box is left. Save gathers the boxes into one input for saveOlderAsset and, only when that
 * succeeds, leaves the asset's key in sSrchCode and closes the window.
 */
#include "NewAsset.h"

#include "AssetRegister.h"

#include "data/CompanyName.h"
#include "platform/db/RowAccess.h"

#include "stock/ItemPickers.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Messages.h"

#include <QEvent>
#include <QFormLayout>
#include <QTimer>

namespace {

db::Database database() { return db::Database::forAlias(QStringLiteral("KDW")); }

}  // namespace

TNewAssetForm::TNewAssetForm(QWidget *parent) : ui::Form(parent)
{
    resize(620, 470);
    AssetGroup = addGroup(QStringLiteral("  Asset purchased prior to current year  "), QStringLiteral("AssetGroup"));
    PriorLabel = addLabel(boxOf(AssetGroup), {}, QStringLiteral("PriorLabel"));
    auto *fields = addFields(boxOf(AssetGroup));
    DescEdit = addEdit(fields, QStringLiteral("Description : "), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(200);
    PriceEdit = addNumberEdit(fields, QStringLiteral("Purchase price (minus sales tax) : "), QStringLiteral("PriceEdit"));
    PriceEdit->limitToAmounts();
    PurDatePicker = addDateEdit(fields, QStringLiteral("Date purchased :"), QStringLiteral("PurDatePicker"));
    RateEdit = addNumberEdit(fields, QStringLiteral("Depreciation rate (% per year) :"), QStringLiteral("RateEdit"));
    MethodGroup = addRadioGroup(boxOf(AssetGroup), QStringLiteral("  Depreciation method  "), QStringLiteral("MethodGroup"),
                                {QStringLiteral("Straight line"), QStringLiteral("Diminishing value")});
    MethodGroup->setColumns(2);
    InventoryCheck = addCheck(boxOf(AssetGroup), QStringLiteral("Link to inventory"), QStringLiteral("InventoryCheck"));
    InventoryPanel = new QWidget;
    auto *inventory = new QFormLayout(InventoryPanel);
    inventory->setContentsMargins(0, 0, 0, 0);
    boxOf(AssetGroup)->addWidget(InventoryPanel);
    auto *matRow = new QHBoxLayout;
    inventory->addRow(QStringLiteral("Inventory code :"), matRow);
    MatCodeEdit = add(matRow, {}, QStringLiteral("MatCodeEdit"), new QLineEdit);
    MatCodeEdit->setMaxLength(25);
    // The stock item picker (by line and group when the company has stock lines); a typed code
    // is looked up too.
    MatSpeedButton = addButton(matRow, QStringLiteral("..."), QStringLiteral("MatSpeedButton"), [this] {
        const stock::PickedItem picked = stock::pickStockItem(this, iCoyCode, true);
        if (picked.bSelected)
            MatCodeEdit->setText(picked.CodeHolder);
    });
    MatSpeedButton->setToolTip(QStringLiteral("Select a stock item"));
    MatDescLabel = addLabel(matRow, {}, QStringLiteral("MatDescLabel"));
    matRow->addStretch();
    auto *more = addFields(boxOf(AssetGroup));
    DomEdit = addNumberEdit(more, QStringLiteral("Domestic percent :"), QStringLiteral("DomEdit"));
    ChequeEdit = addEdit(more, QStringLiteral("Cheque No. : "), QStringLiteral("ChequeEdit"));
    ChequeEdit->setMaxLength(11);
    ChequeLabel = addLabel(more, {}, QStringLiteral("ChequeLabel"));
    body()->addStretch();

    auto *buttons = addRow();
    addLabel(buttons, QStringLiteral("F1 - Help"), QStringLiteral("HelpLabel"));
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { closeWith(ui::mrCancel); });

    highlightOnFocus({DescEdit, PriceEdit, PurDatePicker, RateEdit, MatCodeEdit, DomEdit, ChequeEdit});
    connect(InventoryCheck, &QCheckBox::toggled, InventoryPanel, &QWidget::setVisible);
    connect(ChequeEdit, &QLineEdit::textChanged, this, [this] { chequeChanged(); });
    connect(MatCodeEdit, &QLineEdit::textChanged, this, [this] { matCodeChanged(); });
    // The price is judged when the box is left, since a half-typed one would be refused while
    // still being entered.
    connect(PriceEdit, &QLineEdit::editingFinished, this, [this] { priceLeft(); });
    // The toggled signal fires only on a change, so the panel has to be hidden by hand to match
    // the box that starts unticked.
    InventoryPanel->setVisible(false);
}

void TNewAssetForm::formShow()
{
    const db::Database db = database();
    setWindowTitle(QStringLiteral("Entering assets for  ") + data::companyName(db, iCoyCode).value_or(QString())
                   + QStringLiteral(" where no transaction record exists."));
    const auto control = ledger::readDepreciationControl(db, iCoyCode);
    // A failed read and a record not found both leave Save off. The year start is still worked
    // out, from a default record if need be, because the proposed purchase date depends on it.
    m_hasControl = control && control->found;
    dYearBegins = ledger::currentFinancialYear(control.value_or(ledger::DepreciationControl{}), QDate::currentDate()).first;
    if (m_hasControl)
        PriorLabel->setText(QStringLiteral("Entering an asset purchased prior to:  ")
                            + ui::formatDate(dYearBegins, ui::shortDateMask()) + QLatin1Char('.'));
    PriceEdit->setValue(0.0);
    RateEdit->setValue(0.0);
    DomEdit->setValue(0.0);
    // Proposes a date within the year before: when the year begins on 1 April 2018, 364 days back
    // is 2 April 2017.
    PurDatePicker->setDate(dYearBegins.addDays(-364));
    MethodGroup->setItemIndex(0);
    SaveBtn->setEnabled(m_hasControl);
}

// Decides afresh on every change: with cheque 104 in the ledger and 1045 not, typing the 4 turns
// Save off and the 5 turns it on again. An empty number is not looked up. Save goes back to
// m_hasControl rather than to true, so it cannot become available without a control record.
void TNewAssetForm::chequeChanged()
{
    const QString number = ChequeEdit->text().trimmed();
    if (!number.isEmpty() && ledger::chequeInLedger(database(), iCoyCode, number)) {
        SaveBtn->setEnabled(false);
        ChequeLabel->setText(QStringLiteral("This cheque exists in the ledger."));
        return;
    }
    ChequeLabel->clear();
    SaveBtn->setEnabled(m_hasControl);
}

// Runs for typed and picked codes alike and only reports what was found; an unknown code does not
// turn Save off.
void TNewAssetForm::matCodeChanged()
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

// An empty box passes. Text that is not a number is replaced with 0.00, while a zero or negative
// price stays as typed; both send the user back to the box.
void TNewAssetForm::priceLeft()
{
    const QString text = PriceEdit->text().trimmed();
    if (text.isEmpty())
        return;
    const auto price = ui::parseNumber(text);
    if (!price) {
        ui::error(QStringLiteral("You must enter a valid price."));
        PriceEdit->setText(QStringLiteral("0.00"));
    } else if (*price <= 0.0) {
        ui::error(QStringLiteral("You must enter a price greater than zero."));
    } else {
        return;
    }
    // Waits for the event loop so that the focus returns after the move that ended the edit has
    // finished; set at once, it could be taken away again.
    QTimer::singleShot(0, PriceEdit, [this] { PriceEdit->setFocus(); });
}

void TNewAssetForm::SaveBtnClick()
{
    ledger::OlderAssetInput input;
    input.description = DescEdit->text();
    input.priceText = PriceEdit->text();
    input.purDate = PurDatePicker->date();
    input.rateText = RateEdit->text();
    input.diminishingValue = MethodGroup->itemIndex() == 1;
    input.linkToInventory = InventoryCheck->isChecked();
    input.matCode = MatCodeEdit->text();
    input.domPerText = DomEdit->text();
    input.chequeNo = ChequeEdit->text();
    const ledger::Outcome saved = ledger::saveOlderAsset(database(), iCoyCode, input, QDate::currentDate());
    if (!saved) {
        // With a database error its text comes first, then the plain "could not save" line,
        // skipped when the outcome's message is already that line. Without one the message is a
        // warning. Either way the window stays open with the entry.
        if (saved.error.isSet()) {
            const QString notSaved = QStringLiteral("Could not save the asset. Try again.");
            ui::error(saved.text());
            if (saved.message != notSaved)
                ui::error(notSaved);
        } else {
            ui::warning(saved.message);
        }
        return;
    }
    // The control record is read again because formShow keeps only its presence and the year
    // start, while the key also needs its assetPurchases value. The key is set before the window
    // closes.
    sSrchCode = ledger::olderAssetKey(iCoyCode, ledger::readDepreciationControl(database(), iCoyCode)
                                                    .value_or(ledger::DepreciationControl{})
                                                    .capital.assetPurchases,
                                      input.chequeNo);
    ui::information(saved.message);
    closeWith(ui::mrOk);
}
