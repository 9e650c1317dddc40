/*
 * Collects the folder, the options and the line code in a window and passes them to
 * exportItemCount and exportInventory. LocationBtnClick sets m_destination, which in turn enables
 * ExportBtn; ExportBtnClick then counts, locks the buttons and runs the export within the same
 * call. A line code takes one path whether typed or copied from LineQuery: the change of
 * LineCodeEdit's text makes lookUpLine show the description. iCoyCode has to be set before
 * formShow runs, as the list of lines is read with it.
 */
#include "LQExpInv.h"

#include "InventoryExport.h"
#include "SetExportDirectory.h"

#include "platform/ui/Messages.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Navigator.h"

#include <QApplication>
#include <QDir>

using namespace pricelists;

namespace {

db::Database kdw() { return db::Database::forAlias(QStringLiteral("KDW")); }

}  // namespace

TInventoryForm::TInventoryForm(QWidget *parent) : ui::Form(parent), LineQuery(kdw())
{
    setWindowTitle(QStringLiteral("Inventory export"));
    resize(560, 320);

    auto *checks = addRow();
    LinesCheckBox = addCheck(checks, QStringLiteral("Include lines and groups"), QStringLiteral("LinesCheckBox"));
    DistributorCheckBox = addCheck(checks, QStringLiteral("Include distributor price"), QStringLiteral("DistributorCheckBox"));
    checks->addStretch();
    auto *checks2 = addRow();
    SelectedLineCheckBox = addCheck(checks2, QStringLiteral("Selected stock line"), QStringLiteral("SelectedLineCheckBox"));
    WebsiteCheckBox = addCheck(checks2, QStringLiteral("Export for website"), QStringLiteral("WebsiteCheckBox"));
    checks2->addStretch();

    LineBox = addGroup(QStringLiteral("  Select stock line "), QStringLiteral("LineBox"));
    auto *lineRow = addRow(boxOf(LineBox));
    LineCodeEdit = addEdit(lineRow, QStringLiteral("Line code :"), QStringLiteral("LineCodeEdit"));
    LineNavigator = addNavigator(lineRow, QStringLiteral("LineNavigator"));
    LineNavigator->setButtons(ui::Navigator::moves());
    LineNavigator->setQuery(&LineQuery);
    LineDescLabel = addLabel(boxOf(LineBox), {}, QStringLiteral("LineDescLabel"));
    highlightOnFocus({LineCodeEdit});

    StatusLabel = addLabel(body(), {}, QStringLiteral("StatusLabel"));
    StatusLabel->setWordWrap(true);
    ProgressBar1 = add(body(), {}, QStringLiteral("ProgressBar1"), new QProgressBar);
    auto *buttons = addRow();
    LocationBtn = addButton(buttons, QStringLiteral("Location"), QStringLiteral("LocationBtn"), [this] { LocationBtnClick(); });
    ExportBtn = addButton(buttons, QStringLiteral("Export"), QStringLiteral("ExportBtn"), [this] { ExportBtnClick(); });
    buttons->addStretch();
    CloseBtn = addButton(buttons, QStringLiteral("Close"), QStringLiteral("CloseBtn"), [this] { close(); });

    // exportLayout ignores both options for the website, so clearing them matters later: when this
    // box is unticked they come back empty.
    connect(WebsiteCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            LinesCheckBox->setChecked(false);
            DistributorCheckBox->setChecked(false);
        }
        LinesCheckBox->setVisible(!on);
        DistributorCheckBox->setVisible(!on);
    });
    connect(SelectedLineCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        LineBox->setVisible(on);
        // Copies the line the query stands on into the edit. Unticking leaves the code there, but
        // ExportBtnClick uses it only while the box is ticked.
        if (on && !LineQuery.isEmpty())
            LineCodeEdit->setText(LineQuery.str(QStringLiteral("CNTRLCODE")).trimmed());
    });
    // Typing a code does not move LineQuery, so the next click goes on from the query's own row,
    // not from the typed code.
    connect(LineNavigator, &ui::Navigator::clicked, this, [this] {
        if (!LineQuery.isEmpty())
            LineCodeEdit->setText(LineQuery.str(QStringLiteral("CNTRLCODE")).trimmed());
    });
    connect(LineCodeEdit, &QLineEdit::textChanged, this, [this] { lookUpLine(); });
    // Given as a function so that m_running is read when a close is tried, not now, while it is
    // still false.
    refuseCloseWhile([this] { return m_running; }, QStringLiteral("The inventory is being exported.  Wait until it ends."));
}

void TInventoryForm::formShow()
{
    ProgressBar1->setVisible(false);
    ExportBtn->setEnabled(false);
    for (QCheckBox *box : {LinesCheckBox, DistributorCheckBox, SelectedLineCheckBox, WebsiteCheckBox})
        box->setChecked(false);
    // Set here because the constructor runs before the opener can assign iCoyCode.
    LineQuery.setSql(QStringLiteral("SELECT CNTRLCODE, STKDESC FROM STKLINE WHERE COYCODE = :iCoyCode ORDER BY CNTRLCODE"));
    LineQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    LineQuery.open();
    SelectedLineCheckBox->setVisible(LineQuery.isOpen() && !LineQuery.isEmpty());
    // Hidden explicitly: on the first show the check box is already clear, so setChecked(false)
    // emits no toggled signal and its handler does not run.
    LineBox->setVisible(false);
    m_destination.clear();
    StatusLabel->clear();
}

void TInventoryForm::lookUpLine()
{
    const QString code = LineCodeEdit->text();
    if (code.isEmpty()) {
        LineDescLabel->clear();
        return;
    }
    // A separate read, so LineQuery and the navigator keep their row. `found` tells a line with a
    // blank description from a code that does not exist.
    QVariantList row;
    bool found = false;
    kdw().selectRow(QStringLiteral("SELECT STKDESC FROM STKLINE WHERE COYCODE = ? AND CNTRLCODE = ? LIMIT 1"),
                    {iCoyCode, code}, row, found);
    LineDescLabel->setText(found ? row.value(0).toString().trimmed() : lineNotFoundText());
}

void TInventoryForm::LocationBtnClick()
{
    // Cleared before the chooser runs, so leaving it without a folder drops the earlier choice and
    // disables Export again.
    m_destination.clear();
    TSetExportDirectory chooser(this);
    ui::runModal(&chooser);
    if (chooser.bFileSel) {
        m_destination = QDir(chooser.sFileLoc).filePath(inventoryFileName());
        StatusLabel->setText(exportingToText() + QDir::toNativeSeparators(m_destination));
    }
    ExportBtn->setEnabled(!m_destination.isEmpty());
    ProgressBar1->setVisible(!m_destination.isEmpty());
}

void TInventoryForm::ExportBtnClick()
{
    if (m_destination.isEmpty())
        return;
    const db::Database db = kdw();
    const QString line = SelectedLineCheckBox->isChecked() ? LineCodeEdit->text().trimmed() : QString();
    // Null means every line, so a ticked box with a blank code must give an empty string that is
    // not null. Unticked gives null, ticked with " A1 " gives "A1", ticked with nothing typed
    // gives "".
    const QString stkLine = SelectedLineCheckBox->isChecked() ? (line.isNull() ? QStringLiteral("") : line) : QString();
    const ExportLayout layout =
        exportLayout(LinesCheckBox->isChecked(), DistributorCheckBox->isChecked(), WebsiteCheckBox->isChecked());
    const int count = exportItemCount(db, iCoyCode, stkLine);
    // Leaves before anything is locked. It also keeps 0 from the bar's maximum, which Qt would
    // show as a busy indicator.
    if (count == 0) {
        ui::showMessage(noItemsText());
        return;
    }
    // The flag refuses closes that a disabled CloseBtn does not stop, such as one from the
    // window's frame.
    m_running = true;
    for (QPushButton *b : {LocationBtn, ExportBtn, CloseBtn})
        b->setEnabled(false);
    ProgressBar1->setMaximum(count);
    ProgressBar1->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const InventoryExportResult result =
        exportInventory(db, iCoyCode, layout, m_destination, stkLine, [this](int written) { ProgressBar1->setValue(written); });
    // The override cursor covers the whole application, so it is taken off before a message box
    // opens. The buttons and the flag are likewise restored whether or not the export succeeded.
    QApplication::restoreOverrideCursor();
    for (QPushButton *b : {LocationBtn, ExportBtn, CloseBtn})
        b->setEnabled(true);
    m_running = false;
    if (!result.ok) {
        ui::error(QStringLiteral("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(m_destination), result.error), 1);
        return;
    }
    ui::showMessage(exportCompletedText(), 1);
}
