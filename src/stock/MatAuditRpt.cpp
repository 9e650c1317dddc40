/*
 * Runs the supplier stock reports from one shared dialog. The supplier code box is the centre:
 * typing, the navigator and the picker all set its text, and each change looks up the name. Print
 * and Preview both go through run(), which gets a checked and opened report from chosenReport(),
 * renders it and sends it on. The two forms at the end supply only a caption and, through
 * newReport(), the report to build.
 */
#include "MatAuditRpt.h"

#include "creditors/SupplierView.h"
#include "data/CompanyName.h"

#include "platform/db/RowAccess.h"
#include "platform/report/Preview.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Navigator.h"

namespace stock {

// The caption is kept apart in m_caption because formActivate() builds the title from it and the
// company's name.
SupplierReportDialog::SupplierReportDialog(QWidget *parent, const QString &caption)
    : ui::Form(parent), SuppliersQuery(db::Database::forAlias(QStringLiteral("KDW"))), m_caption(caption)
{
    setWindowTitle(caption);
    auto *supplier = addRow();
    SuppCodeEdit = addEdit(supplier, QStringLiteral("Supplier code :"), QStringLiteral("SuppCodeEdit"));
    SuppCodeEdit->setMaxLength(25);
    SuppBtn = addButton(supplier, QStringLiteral("..."), QStringLiteral("SuppBtn"), [this] { SuppBtnClick(); });
    SuppNameLabel = addLabel(supplier, QString(), QStringLiteral("SuppNameLabel"));
    SuppNameLabel->setMinimumWidth(260);
    supplier->addStretch();
    DBNavigator1 = addNavigator(body(), QStringLiteral("DBNavigator1"));
    DBNavigator1->setButtons(ui::Navigator::moves());
    DBNavigator1->setQuery(&SuppliersQuery);
    SelectionGroup = addRadioGroup(body(), QStringLiteral("  Report Selection  "), QStringLiteral("SelectionGroup"),
                                   {QStringLiteral("All"), QStringLiteral("In stock"), QStringLiteral("From selected number")});
    FromPanel = new QWidget(this);
    auto *from = new QHBoxLayout(FromPanel);
    from->setContentsMargins(0, 0, 0, 0);
    FromEdit = addNumberEdit(from, QStringLiteral("From :"), QStringLiteral("FromEdit"));
    from->addStretch();
    body()->addWidget(FromPanel);
    FromPanel->setVisible(false);
    auto *buttons = addRow();
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { run(false, false); });
    PreviewBtn = addButton(buttons, QStringLiteral("Preview"), QStringLiteral("PreviewBtn"), [this] { run(true, previewBeepsForNoItems()); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    PreviewBtn->setDefault(true);

    connect(SuppCodeEdit, &QLineEdit::textChanged, this, [this] { lookUpSupplier(); });
    // Moving through the suppliers copies the code into the box, which in turn fires the lookup.
    // The test keeps a closed or empty query from being read.
    connect(&SuppliersQuery, &db::Query::afterScroll, this, [this] {
        if (SuppliersQuery.isOpen() && !SuppliersQuery.isEmpty())
            SuppCodeEdit->setText(SuppliersQuery.str(QStringLiteral("SUPPCODE")).trimmed());
    });
    // Index 2 is "From selected number", the only choice that needs the box. The number goes back
    // to 1 each time the choice is made, so an earlier entry is not carried over.
    connect(SelectionGroup, &ui::RadioGroup::itemIndexChanged, this, [this](int index) {
        FromPanel->setVisible(index == 2);
        if (index == 2)
            FromEdit->setValue(1, QStringLiteral("0"));
    });
}

SupplierReportDialog::~SupplierReportDialog() = default;

void SupplierReportDialog::formActivate(bool first)
{
    // The set-up needs iCoyCode, which the opener sets after construction, so it waits for the
    // first activation and is not repeated.
    if (!first)
        return;
    if (const auto name = data::companyName(SuppliersQuery.database(), iCoyCode))
        setWindowTitle(m_caption + *name);
    SuppliersQuery.setSql(QStringLiteral("SELECT SUPPCODE, BUSNAME FROM LQSUPP WHERE COYNO = :iCoyNo ORDER BY SUPPCODE"));
    SuppliersQuery.bind(QStringLiteral("iCoyNo"), iCoyCode);
    if (!SuppliersQuery.open()) {
        ui::error(SuppliersQuery.lastError().cause());
        return;
    }
    SuppliersQuery.first();
    if (!SuppliersQuery.isEmpty())
        SuppCodeEdit->setText(SuppliersQuery.str(QStringLiteral("SUPPCODE")).trimmed());
    SelectionGroup->setItemIndex(0);
}

bool SupplierReportDialog::formCanClose()
{
    // The preview is recognised by its title, so the title must be the same here, in
    // chosenReport() and in run().
    if (report::previewIsOpen(previewTitle())) {
        ui::showMessage(stillRunningText(), 2);
        return false;
    }
    return true;
}

void SupplierReportDialog::lookUpSupplier()
{
    // Runs at each change of the text, so a code that is only half typed can show "Supplier not
    // found." until it is complete.
    const QString code = SuppCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        SuppNameLabel->clear();
        return;
    }
    const auto supplier = db::selectRow(
        SuppliersQuery.database(), QStringLiteral("SELECT BUSNAME FROM LQSUPP WHERE COYNO = :iCoyNo AND SUPPCODE = :sSuppCode"),
        {{QStringLiteral("iCoyNo"), iCoyCode}, {QStringLiteral("sSuppCode"), code}});
    SuppNameLabel->setText(supplier ? supplier->value(QStringLiteral("BUSNAME")).toString().trimmed()
                                    : QStringLiteral("Supplier not found."));
}

void SupplierReportDialog::SuppBtnClick()
{
    TSupplierViewForm picker(this);
    picker.iCoyNo = iCoyCode;
    picker.allowSelect(true);
    // Leaving the picker any other way keeps the code already in the box.
    if (ui::runModal(&picker) != ui::mrOk)
        return;
    SuppCodeEdit->setText(picker.sSelCode);
}

// Returns null when the report cannot run, after telling the user why, so the caller just stops.
// The tests go from cheap to costly: an open preview, a supplier without items, then opening the
// report's data.
std::unique_ptr<SupplierStockReport> SupplierReportDialog::chosenReport(bool beepsForNoItems)
{
    if (report::previewIsOpen(previewTitle())) {
        ui::showMessage(runningText(), 2);
        return nullptr;
    }
    const db::Database db = SuppliersQuery.database();
    const QString code = SuppCodeEdit->text().trimmed();
    if (!supplierHasItems(db, iCoyCode, code)) {
        ui::showMessage(noSupplierItemsText(), beepsForNoItems ? 2 : 0);
        return nullptr;
    }
    std::unique_ptr<SupplierStockReport> rpt = newReport();
    rpt->iCoyCode = iCoyCode;
    rpt->sSuppCode = code;
    const int chosen = SelectionGroup->itemIndex();
    // The numbers follow the order of the radio buttons set up in the constructor: 1 is in stock,
    // 2 is from a number, and anything else, including no choice, means all.
    rpt->selection = chosen == 1 ? SupplierSelection::InStock
                                 : chosen == 2 ? SupplierSelection::FromNumber : SupplierSelection::All;
    rpt->dFromNumber = FromEdit->value();
    if (!rpt->open(db)) {
        ui::error(rpt->lastError());
        return nullptr;
    }
    return rpt;
}

void SupplierReportDialog::run(bool preview, bool beepsForNoItems)
{
    const std::unique_ptr<SupplierStockReport> rpt = chosenReport(beepsForNoItems);
    if (!rpt)
        return;
    // Rendering gives a document of its own, which openPreview() takes over by move; nothing may
    // use doc after that.
    report::Document doc = rpt->report(previewTitle())->render();
    if (preview)
        report::openPreview(std::move(doc), this);
    else
        report::printStraight(doc, this);
}

}  // namespace stock

// The caption ends in blanks because the company's name is added straight after it.
TMatAuditRptForm::TMatAuditRptForm(QWidget *parent)
    : SupplierReportDialog(parent, QStringLiteral("Stock report by supplier for :  "))
{
}

std::unique_ptr<stock::SupplierStockReport> TMatAuditRptForm::newReport() const
{
    // Asked each time a report is made, so bIsBooks may be set at any point before printing.
    if (bIsBooks)
        return std::make_unique<TZEMStkBkAuditForm>();
    return std::make_unique<TZEMStkAuditForm>();
}

TDetAuditRptForm::TDetAuditRptForm(QWidget *parent)
    : SupplierReportDialog(parent, QStringLiteral("Stock report (including details) by supplier for :  "))
{
}

std::unique_ptr<stock::SupplierStockReport> TDetAuditRptForm::newReport() const
{
    return std::make_unique<TZEMStkDetAuditForm>();
}
