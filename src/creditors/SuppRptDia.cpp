/*
 * Turns the dialog's choices into report options, computes the figures and sends the finished
 * report to the printer or a preview. Both buttons go through buildReport, which returns null
 * after telling the user what was wrong, so its callers simply stop. An open preview, recognised
 * by the report's title, holds back a further print or preview and keeps the dialog from closing.
 * iCoyCode is used by the supplier lookups and the report, so it must be set before the dialog is
 * used.
 */
#include "SuppRptDia.h"

#include "data/CompanyName.h"

#include "CreditorRecords.h"
#include "platform/report/ReportOutput.h"
#include "SupplierChargesReport.h"
#include "SupplierView.h"

#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"

#include <QFormLayout>
#include <QHBoxLayout>

TSuppRptDiaForm::TSuppRptDiaForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Supplier charges report"));
    resize(460, 380);
    SuppRadio = addRadioGroup(body(), QStringLiteral(" Suppliers "), QStringLiteral("SuppRadio"),
                              {QStringLiteral("All suppliers"), QStringLiteral("One supplier")});
    auto *suppRow = addRow();
    SuppEdit = addEdit(suppRow, QStringLiteral("Supplier :"), QStringLiteral("SuppEdit"));
    SuppEdit->setMaxLength(10);
    SpeedButton1 = addButton(suppRow, QStringLiteral("..."), QStringLiteral("SpeedButton1"), [this] { PickSupplierClick(); });
    SuppNameLabel = addLabel(suppRow, {}, QStringLiteral("SuppNameLabel"));
    suppRow->addStretch();
    auto *choices = addRow();
    StatusRadio = addRadioGroup(choices, QStringLiteral(" Charges "), QStringLiteral("StatusRadio"),
                                {QStringLiteral("All"), QStringLiteral("Unpaid"), QStringLiteral("Paid")});
    KindRadio = addRadioGroup(choices, QStringLiteral(" Report "), QStringLiteral("KindRadio"),
                              {QStringLiteral("Detail"), QStringLiteral("Summary")});
    auto *dates = addFields();
    FromDatePicker = addDateEdit(dates, QStringLiteral("From :"), QStringLiteral("FromDatePicker"));
    ToDatePicker = addDateEdit(dates, QStringLiteral("To :"), QStringLiteral("ToDatePicker"));
    FromDatePicker->setMask(QStringLiteral("dd mmm yyyy"));
    ToDatePicker->setMask(QStringLiteral("dd mmm yyyy"));
    auto *buttons = addRow();
    BitBtn1 = addButton(buttons, QStringLiteral("Print "), QStringLiteral("BitBtn1"), [this] { PrintClick(); });
    BitBtn1->setDefault(true);
    BitBtn2 = addButton(buttons, QStringLiteral("Preview"), QStringLiteral("BitBtn2"), [this] { PreviewClick(); });
    buttons->addStretch();
    BitBtn3 = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("BitBtn3"), [this] { close(); });

    SuppRadio->setItemIndex(0);
    StatusRadio->setItemIndex(0);
    KindRadio->setItemIndex(0);
    // The supplier box and its picker are of use only for a single supplier, item 1 of the radio
    // group.
    const auto oneSupplier = [this] {
        const bool one = SuppRadio->itemIndex() == 1;
        SuppEdit->setEnabled(one);
        SpeedButton1->setEnabled(one);
    };
    // The radio group was set before the signal is connected below, so the starting state has to
    // be applied by hand.
    oneSupplier();
    connect(SuppRadio, &ui::RadioGroup::itemIndexChanged, this, oneSupplier);
    connect(SuppEdit, &QLineEdit::textChanged, this, [this] { lookUpSupplier(); });
    refuseCloseWhile([] { return report::previewIsOpen(creditors::supplierChargesTitle()); },
                     QStringLiteral("The preview is still active.  Close it."), ui::MsgKind::Warning);
}

// Proposes the current month up to today, on the first activation only; coming back from the
// picker or a preview must not undo dates the user has chosen. Opened first on 17 May, it gives 1
// May to 17 May.
void TSuppRptDiaForm::formActivate(bool first)
{
    if (!first)
        return;
    const QDate today = QDate::currentDate();
    FromDatePicker->setDate(QDate(today.year(), today.month(), 1));
    ToDatePicker->setDate(today);
}

// Fills the label as the code changes. It blocks nothing, so buildReport searches for the supplier
// again before using the code.
void TSuppRptDiaForm::lookUpSupplier()
{
    if (SuppEdit->text().trimmed().isEmpty()) {
        SuppNameLabel->clear();
        return;
    }
    const creditors::Supplier supplier =
        creditors::findSupplier(db::Database::forAlias(QStringLiteral("KDW")), iCoyCode, SuppEdit->text());
    SuppNameLabel->setText(supplier.found ? supplier.busName : QStringLiteral("Cannot find this supplier code."));
}

// Checks the choices and computes the report, returning null once a warning or error has been
// shown. The caller owns the report it gets.
std::unique_ptr<report::Report> TSuppRptDiaForm::buildReport()
{
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    creditors::SupplierReportOptions options;
    // With all suppliers chosen, suppCode keeps its default and any text left in the disabled box
    // is ignored.
    if (SuppRadio->itemIndex() == 1) {
        if (!creditors::findSupplier(db, iCoyCode, SuppEdit->text()).found) {
            ui::warning(QStringLiteral("Cannot find this supplier code."), 1);
            return nullptr;
        }
        options.suppCode = SuppEdit->text().trimmed();
    }
    // The radio index is cast straight to the enum, so the order of the captions All, Unpaid, Paid
    // must stay in step with the values of ChargeStatus.
    options.status = creditors::ChargeStatus(StatusRadio->itemIndex());
    options.detail = KindRadio->itemIndex() == 0;
    options.from = FromDatePicker->date();
    options.to = ToDatePicker->date();
    // Equal dates pass, which allows a report on a single day.
    if (options.from > options.to) {
        ui::warning(QStringLiteral("The from date must not be after the to date."), 1);
        return nullptr;
    }
    creditors::SupplierReportData data;
    if (!creditors::computeSupplierReport(db, iCoyCode, options, data)) {
        ui::error(db.lastError().cause(), 1);
        return nullptr;
    }
    return creditors::supplierChargesReport(data::companyName(db, iCoyCode).value_or(QString()), options, data);
}

// The preview is tested before anything is built, so no figures are computed for a print that
// would be turned away.
void TSuppRptDiaForm::PrintClick()
{
    if (report::previewIsOpen(creditors::supplierChargesTitle())) {
        ui::warning(QStringLiteral("The preview is already active.  Reselect it."), 2);
        return;
    }
    if (const auto rpt = buildReport())
        report::printStraight(rpt->render(), this);
}

// Follows the same path as printing, but hands the rendered pages to a preview window, which then
// holds back both buttons until it is closed.
void TSuppRptDiaForm::PreviewClick()
{
    if (report::previewIsOpen(creditors::supplierChargesTitle())) {
        ui::warning(QStringLiteral("The preview is already active.  Reselect it."), 2);
        return;
    }
    if (const auto rpt = buildReport())
        report::openPreview(rpt->render(), this);
}

// Setting the box runs lookUpSupplier through its change signal, so the name appears without a
// further call. Leaving the picker without a choice keeps the code already there.
void TSuppRptDiaForm::PickSupplierClick()
{
    TSupplierViewForm picker(this);
    picker.iCoyNo = iCoyCode;
    picker.setWindowTitle(QStringLiteral("View/Select Suppliers for : ")
                          + data::companyName(db::Database::forAlias(QStringLiteral("KDW")), iCoyCode).value_or(QString()));
    picker.allowSelect(true);
    if (ui::runModal(&picker) == ui::mrOk)
        SuppEdit->setText(picker.sSelCode);
}
