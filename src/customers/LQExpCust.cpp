/*
 * Exports a company's customers to a file in a directory the user chooses, with a progress bar.
 * m_destination is the state that matters: while it is empty, showDestination() keeps Export
 * disabled and the bar hidden. LocationBtnClick() fills it, ExportBtnClick() writes to it, and
 * formShow() clears it each time the form is shown.
 */
#include "LQExpCust.h"

#include "CustomerExport.h"
#include "WaitCursor.h"

#include "pricelists/SetExportDirectory.h"

#include <QDir>

namespace {

db::Database kdw() { return db::Database::forAlias(QStringLiteral("KDW")); }

}  // namespace

TExportCustomers::TExportCustomers(QWidget *parent) : ui::Form(parent)
{
    keepNoPlacement();
    resize(560, 170);

    StatusLabel = addLabel(body(), {}, QStringLiteral("StatusLabel"));
    StatusLabel->setWordWrap(true);
    StatusLabel->setMinimumHeight(StatusLabel->fontMetrics().height() * 2 + 4);
    ProgressBar1 = add(body(), {}, QStringLiteral("ProgressBar1"), new QProgressBar);
    ProgressBar1->setMinimum(0);
    auto *buttons = addRow();
    LocationBtn = addButton(buttons, QStringLiteral("Location of export file"), QStringLiteral("LocationBtn"),
                            [this] { LocationBtnClick(); });
    ExportBtn = addButton(buttons, QStringLiteral("Export"), QStringLiteral("ExportBtn"), [this] { ExportBtnClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

void TExportCustomers::formShow()
{
    m_destination.clear();
    // At least 1, because a QProgressBar whose minimum and maximum are both 0 shows a busy
    // indicator instead of progress.
    ProgressBar1->setMaximum(std::max(customers::exportCount(kdw(), iCoyCode), 1));
    ProgressBar1->setValue(0);
    showDestination();
}

void TExportCustomers::showDestination()
{
    ExportBtn->setEnabled(!m_destination.isEmpty());
    ProgressBar1->setVisible(!m_destination.isEmpty());
}

void TExportCustomers::LocationBtnClick()
{
    // Cleared before choosing, so cancelling the chooser leaves no destination and Export goes off
    // again.
    m_destination.clear();
    TSetExportDirectory chooser(this);
    ui::runModal(&chooser);
    if (chooser.bFileSel) {
        // The user picks only the directory; the file name comes from exportFileName().
        m_destination = QDir(chooser.sFileLoc).filePath(customers::exportFileName());
        StatusLabel->setText(exportingToText() + QDir::toNativeSeparators(m_destination));
    }
    showDestination();
}

void TExportCustomers::ExportBtnClick()
{
    if (m_destination.isEmpty())
        return;
    const db::Database db = kdw();
    customers::ExportResult result;
    {
        const customers::WaitCursor hourglass;
        // The destination cannot be changed nor the form left by its Exit button while the file is
        // being written; both buttons come back on success and on failure alike.
        LocationBtn->setEnabled(false);
        ExitBtn->setEnabled(false);
        // Counted again, since customers may have been added or removed since the form was shown.
        ProgressBar1->setMaximum(std::max(customers::exportCount(db, iCoyCode), 1));
        ProgressBar1->setValue(0);
        // The callback passes the number written so far straight to the bar, whose maximum is the
        // customer count: 50 of 200 shows a quarter.
        result = customers::exportCustomers(db, iCoyCode, m_destination,
                                            [this](int written) { ProgressBar1->setValue(written); });
        LocationBtn->setEnabled(true);
        ExitBtn->setEnabled(true);
    }
    if (!result.ok) {
        // Both values go into a single arg() call, so a "%2" inside the path is not taken for the
        // place of the error text.
        ui::error(QStringLiteral("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(m_destination), result.error));
        return;
    }
    ui::beep();
    StatusLabel->setText(completeText());
}
