/*
 * Shows the journal lines of one bank transaction in a paged grid and lets the user take a line
 * out or edit it. The opener fills in the company, link and flag fields first, because the first
 * activation builds the query from them. Both button handlers act on the current record of
 * LinesList, refresh it after a change and have the total worked out again when amounts moved. The
 * outcome stays in public fields for the opener to read after closing.
 */
#include "DepositDetails.h"

#include "LQCshEdit.h"
#include "MoneyRows.h"

#include "data/CashJournal.h"

#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

TDepositDetailsForm::TDepositDetailsForm(QWidget *parent)
    : ui::Form(parent), LinesList(db::Database::forAlias(QStringLiteral("KDW")))
{
    setHelpContext(490);
    resize(760, 420);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Journal Code"), QStringLiteral("ACCTCODE")).width(100);
    DBGrid1->addColumn(QStringLiteral("Narrative"), QStringLiteral("DESC")).width(280).minWidth(200).widening();
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("AMOUNT")).mask(QStringLiteral("0.00")).width(90);
    DBGrid1->addColumn(QStringLiteral("Trans. Date"), QStringLiteral("TRANDATE")).mask(QStringLiteral("dd mmm yyyy")).width(100);
    DBGrid1->addComputed(QStringLiteral("Tran. Type"), [](const ui::RowView &row) {
        const QString type = row.str(QStringLiteral("TRANTYPE")).trimmed();
        return type == QLatin1String("E") ? QStringLiteral("Expense") : type == QLatin1String("I") ? QStringLiteral("Income") : QString();
    }).width(80);
    DBGrid1->setPagedQuery(&LinesList);
    payments::paintMoneyRows(DBGrid1, 2);

    auto *under = addRow();
    DBNavigator1 = addNavigator(under, QStringLiteral("DBNavigator1"));
    DBNavigator1->setPagedQuery(&LinesList);
    under->addStretch();
    addLabel(under, QStringLiteral("Total Transactions : "));
    TotalLabel = addLabel(under, QStringLiteral("0.00"), QStringLiteral("TotalLabel"));
    TotalLabel->setMinimumWidth(90);

    auto *buttons = addRow();
    DeleteBitBtn = addButton(buttons, QStringLiteral("Remove"), QStringLiteral("DeleteBitBtn"), [this] { DeleteBitBtnClick(); });
    DeleteBitBtn->setToolTip(QStringLiteral("Take this line out of the transaction"));
    EditBtn = addButton(buttons, QStringLiteral("Edit"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

// RECNO is the alias readDepositLines() gives to A.ROWID. Both button handlers take 0 as "no line
// to act on".
qint64 TDepositDetailsForm::currentRecNo() const
{
    return LinesList.isOpen() && !LinesList.isEmpty() ? LinesList.integer(QStringLiteral("RECNO")) : 0;
}

void TDepositDetailsForm::formActivate(bool first)
{
    // Later activations leave the list and its position alone; the button handlers do their own
    // refreshing.
    if (!first)
        return;
    const db::Database db = LinesList.database();
    payments::readDepositLines(LinesList, iCoyCode, sBnkTrnLnk);
    m_gstPercent = data::readCompanyGst(db, iCoyCode).percent;
    m_bankRecNo = payments::findDepositRow(db, iCoyCode, sBnkTrnLnk);
    dTranAmt = 0.0;
    // Only Remove is switched off for a reconciled transaction. Edit stays available, since
    // depositLineLocks() then holds the amounts but can leave the account and date open.
    DeleteBitBtn->setEnabled(!bReconciled);
    calculateTrans();
}

void TDepositDetailsForm::calculateTrans()
{
    const bool empty = !LinesList.isOpen() || LinesList.isEmpty();
    // The sum comes from the database, so it covers lines the paged list may not have loaded.
    dTranAmt = empty ? 0.0 : payments::depositLinesTotal(LinesList.database(), iCoyCode, sBnkTrnLnk);
    TotalLabel->setText(ui::amountText(dTranAmt));
}

void TDepositDetailsForm::DeleteBitBtnClick()
{
    const qint64 recNo = currentRecNo();
    if (recNo == 0 || bReconciled)
        return;
    const int place = LinesList.position();
    double total = 0.0;
    const payments::Outcome removed = payments::removeDepositLine(LinesList.database(), iCoyCode, recNo, sBnkTrnLnk, &total);
    if (!removed) {
        ui::showMessage(removed.text(), removed.beeps);
        return;
    }
    LinesList.refresh();
    // Keeps the cursor where the removed line stood. With three lines and the last one (position
    // 2) removed, two remain and qMin(2, 1) selects the new last line.
    if (!LinesList.isEmpty())
        LinesList.moveTo(qMin(place, LinesList.recordCount() - 1));
    bRemoved = true;
    calculateTrans();
}

void TDepositDetailsForm::EditBtnClick()
{
    const qint64 recNo = currentRecNo();
    if (recNo == 0)
        return;
    // isDetailLine() looks at REASON alone, so a map with that one field is enough.
    const QVariantMap shown{{QStringLiteral("REASON"), LinesList.value(QStringLiteral("REASON"))}};
    if (!payments::isDetailLine(shown)) {
        ui::showMessage(payments::ownLineText(), 1);
        return;
    }
    TLQCshEditForm editor(this);
    editor.setWindowTitle(windowTitle());
    editor.iCoyCode = iCoyCode;
    editor.bReconciled = bReconciled;
    editor.bGSTEnabled = bGSTEnabled;
    editor.bAmtChanged = false;
    editor.iLineRecNo = recNo;
    editor.sBnkTrnLnk = sBnkTrnLnk;
    editor.dGSTPercent = m_gstPercent;
    ui::runModal(&editor);
    const int place = LinesList.position();
    // Refreshed whatever the editor reports, because the account, date or narrative can change
    // while the amount stays the same.
    LinesList.refresh();
    if (!LinesList.isEmpty())
        LinesList.moveTo(qMin(qMax(place, 0), LinesList.recordCount() - 1));
    if (editor.bAmtChanged) {
        bNewAmt = true;
        calculateTrans();
    }
}
