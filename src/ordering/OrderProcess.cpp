/*
 * Runs the window that turns one supplier's open client order lines into a consolidated supplier
 * order. The supplier code field drives it: a change of its text, whether typed, picked or preset,
 * leads to CheckForOrders, which looks the supplier up and decides whether Run is available.
 * RunClick hands the work to ordering::consolidateClientOrders and then checks again, so the
 * button and label show what is left. The opener must set iCoyCode before the form is first
 * activated, because every query is limited to that company.
 */
#include "OrderProcess.h"

#include "ClientOrderPosting.h"

#include "creditors/CreditorRecords.h"
#include "creditors/SupplierView.h"

#include "platform/db/RowAccess.h"

#include <QApplication>

namespace {

const QColor kProcessColour(245, 222, 179);

db::Database kdw() { return db::Database::forAlias(QStringLiteral("KDW")); }

}  // namespace

TOrderProcessForm::TOrderProcessForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Process customer order items into consolidated supplier orders."));
    resize(620, 220);
    auto *fields = addFields();
    auto *suppRow = new QHBoxLayout;
    SuppCodeEdit = add(suppRow, {}, QStringLiteral("SuppCodeEdit"), new QLineEdit);
    SuppCodeEdit->setMaxLength(10);
    SuppCodeEdit->setMaximumWidth(130);
    SuppBtn = addButton(suppRow, QStringLiteral("..."), QStringLiteral("SuppBtn"), [this] { SuppBtnClick(); });
    suppRow->addStretch();
    fields->addRow(QStringLiteral("Supplier code :"), suppRow);
    SuppLabel = addLabel(body(), {}, QStringLiteral("SuppLabel"));
    SuppLabel->setMinimumWidth(520);
    body()->addStretch();
    StatusLabel = addLabel(body(), {}, QStringLiteral("StatusLabel"));
    auto *buttons = addRow();
    buttons->addStretch();
    RunBtn = addButton(buttons, QStringLiteral("Run"), QStringLiteral("RunBtn"), [this] { RunClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    RunBtn->setEnabled(false);
    setBackground(kProcessColour);
    highlightOnFocus({SuppCodeEdit});
    // Code that sets the field needs no check of its own, as setText emits this signal when the
    // text differs.
    connect(SuppCodeEdit, &QLineEdit::textChanged, this, [this] { CheckForOrders(); });
}

void TOrderProcessForm::formActivate(bool first)
{
    if (!first || m_setUp)
        return;
    m_setUp = true;
    StatusLabel->clear();
    // The window starts on the company's supplier with the lowest ROWID; a company without
    // suppliers gives an empty code.
    const auto supplier = db::selectRow(
        kdw(), QStringLiteral("SELECT SUPPCODE FROM LQSUPP WHERE COYNO = :iCoyCode ORDER BY ROWID LIMIT 1"),
        {{QStringLiteral("iCoyCode"), iCoyCode}});
    const QString code = supplier ? supplier->value(QStringLiteral("SUPPCODE")).toString().trimmed() : QString();
    // Setting equal text emits no textChanged, so an empty code in a still empty field needs the
    // direct call.
    if (SuppCodeEdit->text() == code)
        CheckForOrders();
    else
        SuppCodeEdit->setText(code);
}

void TOrderProcessForm::CheckForOrders()
{
    const QString code = SuppCodeEdit->text().trimmed();
    // Run goes off first, so the early returns for an empty or unknown code leave it disabled.
    RunBtn->setEnabled(false);
    if (code.isEmpty()) {
        SuppLabel->clear();
        return;
    }
    const db::Database db = kdw();
    const creditors::Supplier supplier = creditors::findSupplier(db, iCoyCode, code);
    if (!supplier.found) {
        SuppLabel->setText(QStringLiteral("Supplier code not found."));
        return;
    }
    const bool open = ordering::hasOpenClientLines(db, iCoyCode, code);
    // A disabled Exit marks a run in progress, during which Run must stay off even if open lines
    // are found.
    RunBtn->setEnabled(open && ExitBtn->isEnabled());
    SuppLabel->setText(supplier.busName + QStringLiteral(". ")
                       + (open ? ordering::openClientLinesText() : ordering::noOpenClientLinesText()));
}

void TOrderProcessForm::RunClick()
{
    if (!RunBtn->isEnabled())
        return;
    StatusLabel->setText(QStringLiteral("Please wait.  Running order consolidation."));
    RunBtn->setEnabled(false);
    ExitBtn->setEnabled(false);
    dRunTotal = 0.0;
    // Lets the wait message paint before the blocking call, while clicks and keys are held back.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const ordering::ConsolidationResult run =
        ordering::consolidateClientOrders(kdw(), iCoyCode, SuppCodeEdit->text(), QDate::currentDate());
    // Exit must be enabled before the closing CheckForOrders, which would otherwise keep Run
    // disabled.
    ExitBtn->setEnabled(true);
    StatusLabel->clear();
    if (run.outcome) {
        dRunTotal = run.total;
        sLastOrder = run.orderNo;
    } else {
        // Nothing of the run is left behind: the user is told it did not go through.
        ui::showMessage(run.outcome.text(), run.outcome.beeps);
    }
    CheckForOrders();
}

void TOrderProcessForm::SuppBtnClick()
{
    TSupplierViewForm picker(this);
    picker.iCoyNo = iCoyCode;
    picker.allowSelect(true);
    if (ui::runModal(&picker) != ui::mrOk)
        return;
    SuppCodeEdit->setText(picker.sSelCode);
}
