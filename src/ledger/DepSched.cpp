/*
 * Collects two choices, an asset and a year, and passes them to TAllAssetsReport for preview or
 * print. The asset code has one path: the navigator, the picker and the keyboard all change
 * CodeEdit, whose textChanged runs codeChanged to store the code and describe the asset.
 * sAssetCode and sYearSelected hold the latest values even while their controls are hidden, so the
 * button handlers check AssetCheck and YearGroup before using them. Preview, Print and closing all
 * pass through guard.
 */
#include "DepSched.h"

#include "AllAssetsReport.h"
#include "AssetList.h"
#include "AssetRegister.h"

#include "data/CompanyName.h"

#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Navigator.h"

#include <QFormLayout>

QString TDepSchedForm::notFoundText() { return QStringLiteral("Cannot find this asset item."); }
QString TDepSchedForm::alreadyRunningText() { return QStringLiteral("The report is already running.  Reselect it."); }
QString TDepSchedForm::stillRunningText() { return QStringLiteral("The assets report is still running.  Close it."); }

// Builds the controls and connects them; the company's assets and years are loaded in formShow,
// since iCoyCode is set after construction.
TDepSchedForm::TDepSchedForm(QWidget *parent) : ui::Form(parent), AssetQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    resize(560, 380);
    AssetCheck = addCheck(body(), QStringLiteral("for selected asset"), QStringLiteral("AssetCheck"));
    AssetGroup = addGroup(QStringLiteral("  Asset  Item  "), QStringLiteral("AssetGroup"));
    auto *fields = addFields(boxOf(AssetGroup));
    auto *codeRow = new QHBoxLayout;
    fields->addRow(QStringLiteral("Code : "), codeRow);
    CodeEdit = add(codeRow, {}, QStringLiteral("CodeEdit"), new QLineEdit);
    CodeEdit->setMaxLength(50);
    CodeEdit->setMinimumWidth(220);
    AssetSpeedButton = addButton(codeRow, QStringLiteral("..."), QStringLiteral("AssetSpeedButton"), [this] { pickAsset(); });
    codeRow->addStretch();
    AssetDescLabel = addLabel(fields, {}, QStringLiteral("AssetDescLabel"));
    PriceLabel = add(fields, QStringLiteral("Purchase price:  "), QStringLiteral("PriceLabel"), new QLabel);
    ValueLabel = add(fields, QStringLiteral("Current value: "), QStringLiteral("ValueLabel"), new QLabel);
    auto *moves = addRow(boxOf(AssetGroup));
    AssetNavigator = addNavigator(moves, QStringLiteral("AssetNavigator"));
    moves->addStretch();
    AssetNavigator->setQuery(&AssetQuery);

    YearGroup = addRadioGroup(body(), QStringLiteral("  Specify year  "), QStringLiteral("YearGroup"),
                              {QStringLiteral("All years"), QStringLiteral("Selected year")});
    auto *yearRow = addRow();
    YearCombo = addCombo(yearRow, {}, QStringLiteral("YearCombo"));
    // The width is fixed by a character count, not by the contents, because the years are added
    // later.
    YearCombo->setMinimumContentsLength(9);
    YearCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    yearRow->addStretch();
    body()->addStretch();

    auto *buttons = addRow();
    PreviewBtn = addButton(buttons, QStringLiteral("Preview"), QStringLiteral("PreviewBtn"), [this] { PreviewBtnClick(); });
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { PrintBtnClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    // Ticking the box shows the group and at once takes the asset on which the navigator's query
    // stands, replacing a code typed earlier. Unticking hides the group but leaves the code in
    // place.
    connect(AssetCheck, &QCheckBox::toggled, this, [this](bool ticked) {
        AssetGroup->setVisible(ticked);
        if (ticked)
            takeAsset();
    });
    connect(AssetNavigator, &ui::Navigator::clicked, this, [this] { takeAsset(); });
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { codeChanged(); });
    connect(YearGroup, &ui::RadioGroup::itemIndexChanged, this, [this] { yearChoiceChanged(); });
    connect(YearCombo, &QComboBox::currentTextChanged, this, [this](const QString &year) { sYearSelected = year; });
    AssetGroup->setVisible(false);
    YearCombo->setVisible(false);
}

// Reloads assets and years at each showing and goes back to all years. The asset query fetches
// keys alone, as codeChanged reads the details of the chosen one.
void TDepSchedForm::formShow()
{
    const db::Database db = AssetQuery.database();
    setWindowTitle(QStringLiteral("Depreciation schedule reports for:  ") + data::companyName(db, iCoyCode).value_or(QString()));
    AssetQuery.setSql(QStringLiteral("SELECT SRCHCODE FROM DEPITEM WHERE COYCODE = :iCoyCode ORDER BY ROWID"));
    AssetQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    AssetQuery.open();
    // Without this, a second showing would add the years to those already listed.
    YearCombo->clear();
    YearCombo->addItems(ledger::scheduleYears(db, iCoyCode));
    YearGroup->setItemIndex(0);
    // Called directly so that the combo's visibility and sYearSelected are right even if item 0
    // was already selected.
    yearChoiceChanged();
}

// Moves the key of the query's current row into CodeEdit; textChanged does the rest. With no
// assets the box is left as it is.
void TDepSchedForm::takeAsset()
{
    if (AssetQuery.isOpen() && !AssetQuery.isEmpty())
        CodeEdit->setText(AssetQuery.str(QStringLiteral("SRCHCODE")));
}

// Stores the trimmed code before looking it up, so sAssetCode follows the box even when no asset
// has that key.
void TDepSchedForm::codeChanged()
{
    sAssetCode = CodeEdit->text().trimmed();
    if (sAssetCode.isEmpty()) {
        AssetDescLabel->clear();
        PriceLabel->clear();
        ValueLabel->clear();
        return;
    }
    QVariantList row;
    bool found = false;
    // A failed query and a missing row are treated alike: both show the not-found text and clear
    // the figures of the previous asset.
    if (!AssetQuery.database().selectRow(ledger::assetByKeySql(), {iCoyCode, sAssetCode}, row, found) || !found) {
        AssetDescLabel->setText(notFoundText());
        PriceLabel->clear();
        ValueLabel->clear();
        return;
    }
    // Columns are read by position, so this depends on the order in ledger::assetByKeySql: 1 is
    // the description, 2 the purchase price, 3 the current value.
    AssetDescLabel->setText(row.value(1).toString());
    PriceLabel->setText(ui::amountText(row.value(2).toDouble()));
    ValueLabel->setText(ui::amountText(row.value(3).toDouble()));
}

// A cancelled picker leaves the code untouched; a chosen one goes through CodeEdit and so through
// codeChanged.
void TDepSchedForm::pickAsset()
{
    TAssetListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.iPooled = 1;
    if (ui::runModal(&picker) == ui::mrOk)
        CodeEdit->setText(picker.sPoolCode);
}

void TDepSchedForm::yearChoiceChanged()
{
    YearCombo->setVisible(YearGroup->itemIndex() == 1);
    sYearSelected = YearCombo->currentText();
}

// Returns true when no preview with the report's title is open. Otherwise it beeps, shows the
// given text and returns false, and the caller must stop.
bool TDepSchedForm::guard(const QString &text)
{
    if (!report::previewIsOpen(ledger::allAssetsReportTitle()))
        return true;
    ui::beep(2);
    ui::information(text);
    return false;
}

bool TDepSchedForm::formCanClose() { return guard(stillRunningText()); }

void TDepSchedForm::PreviewBtnClick()
{
    if (!guard(alreadyRunningText()))
        return;
    TAllAssetsReport rpt(this, AssetQuery.database());
    rpt.iCoyCode = iCoyCode;
    // The combo keeps a year selected while it is hidden, so the year is passed on only with item
    // 1, "Selected year".
    rpt.sYearSelected = YearGroup->itemIndex() == 1 ? sYearSelected : QString();
    // Likewise, a code left in the hidden group must not narrow a report meant for every asset.
    rpt.sAssetCode = AssetCheck->isChecked() ? sAssetCode : QString();
    rpt.preview();
}

// Sets up the report exactly as PreviewBtnClick does; a change to the choices has to be made in
// both.
void TDepSchedForm::PrintBtnClick()
{
    if (!guard(alreadyRunningText()))
        return;
    TAllAssetsReport rpt(this, AssetQuery.database());
    rpt.iCoyCode = iCoyCode;
    rpt.sYearSelected = YearGroup->itemIndex() == 1 ? sYearSelected : QString();
    rpt.sAssetCode = AssetCheck->isChecked() ? sAssetCode : QString();
    rpt.print();
}
