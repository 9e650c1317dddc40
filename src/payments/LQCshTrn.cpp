/*
 * Links pool lines to a bank transaction one at a time and keeps the sums that its opener reads
 * afterwards. prepare() starts m_total at dCurrTot and clears the results; SelectClick() then
 * checks a line against m_total, has it linked, and only after that moves the sums. Closing is
 * judged on the same m_total through closeRefusal(), so the total must be kept in step with the
 * lines linked.
 */
#include "LQCshTrn.h"

#include "data/CompanyName.h"

#include "platform/money/Money.h"
#include "platform/ui/Format.h"

#include <QKeyEvent>

using ui::RecordMode;

TLQCshTrnForm::TLQCshTrnForm(QWidget *parent) : payments::PoolLinesForm(payments::PoolDialog::BankLines, parent)
{
    setHelpContext(490);
    totalsRow()->addSpacing(24);
    addLabel(totalsRow(), QStringLiteral("Amount selected :"));
    SelectedLabel = addLabel(totalsRow(), QStringLiteral("0.00"), QStringLiteral("SelectedLabel"));
    SelectedLabel->setMinimumWidth(90);
    // Made apart from the form's buttons: its caption names F2, which stays Add's; Alt+F2 is
    // taken in keyPressEvent.
    SelectBtn = new QPushButton(QStringLiteral("Select Alt + F2"));
    SelectBtn->setObjectName(QStringLiteral("SelectBtn"));
    SelectBtn->setToolTip(QStringLiteral("Add this entry to the bank transaction"));
    commandRow()->insertWidget(commandRow()->indexOf(CancelBtn) + 1, SelectBtn);
    connect(SelectBtn, &QPushButton::clicked, this, [this] { SelectClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitClick(); });
}

// The results are cleared here so that a second run does not hand the opener lines or sums from
// the first.
void TLQCshTrnForm::prepare()
{
    setCompanyName(data::companyName(PoolList.database(), companyNumber()).value_or(QString()));
    setGst(bGSTEnabled, dGSTPercent);
    bSelected = false;
    dIncAmt = 0.0;
    dExpAmt = 0.0;
    linkedLines.clear();
    m_total = dCurrTot;
    SelectedLabel->setText(QStringLiteral("0.00"));
}

void TLQCshTrnForm::modeChanged()
{
    SelectBtn->setEnabled(mode() == RecordMode::Browsing);
}

void TLQCshTrnForm::poolChanged() { modeChanged(); }

void TLQCshTrnForm::keyPressEvent(QKeyEvent *event)
{
    // Alt+F2 links the line shown; F2 alone adds a line.
    if (event->key() == Qt::Key_F2 && (event->modifiers() & Qt::AltModifier)) {
        // The key is taken even when the button is disabled; otherwise Alt+F2 would fall through
        // to the base form and add a line.
        if (SelectBtn->isEnabled())
            SelectClick();
        event->accept();
        return;
    }
    payments::PoolLinesForm::keyPressEvent(event);
}

void TLQCshTrnForm::SelectClick()
{
    if (mode() != RecordMode::Browsing)
        return;
    const qint64 recNo = currentRecNo();
    if (recNo == 0)
        return;
    // Only "E" marks an expense; any other TRANTYPE, a blank one included, counts as income.
    const bool income = PoolList.str(QStringLiteral("TRANTYPE")).trimmed() != QLatin1String("E");
    const double amount = PoolList.num(QStringLiteral("AMOUNT"));
    // Checked on the figures in the list before anything is written, so a refused line stays in
    // the pool.
    const payments::SelectDecision decision = payments::selectDecision(isDeposit(), m_total, income, amount);
    if (!decision.accepted) {
        ui::showMessage(decision.refusal, 1);
        return;
    }
    payments::PoolLink link;
    link.tranNum = iTranNum;
    link.bankAcct = sBankAcct;
    link.bankLinkNo = sBankLink;
    link.bnkTrnLnk = sBnkTrnLnk;
    payments::LinkedLine linked;
    const payments::Outcome done = payments::linkPoolLine(PoolList.database(), companyNumber(), recNo, link, &linked);
    if (!done) {
        ui::showMessage(done.text(), done.beeps);
        // The list may no longer match what is stored, so it is read again, keeping to the same
        // line.
        readPoolAgain(recNo);
        return;
    }
    // What was linked counts as stored, which another desktop may have changed since the list
    // was read.
    m_total = payments::selectDecision(isDeposit(), m_total, linked.income, linked.amount).total;
    if (linked.income)
        dIncAmt = money::roundCents(dIncAmt + linked.amount);
    else
        dExpAmt = money::roundCents(dExpAmt + linked.amount);
    bSelected = true;
    linkedLines << recNo;
    // Income of 100.00 and an expense of 30.00 leave dIncAmt at 100.00 and dExpAmt at 30.00, and
    // show 70.00 here.
    SelectedLabel->setText(ui::amountText(dIncAmt - dExpAmt));
    // Passes 0, as the line just linked has left the pool and cannot be returned to.
    readPoolAgain(0);
}

// An empty text means the dialog may close. An open edit is reported before the rule on the total.
QString TLQCshTrnForm::closeRefusal() const
{
    if (mode() != RecordMode::Browsing)
        return QStringLiteral("Cannot exit, save or cancel first!");
    return payments::exitRefusal(isDeposit(), m_total);
}

bool TLQCshTrnForm::formCanClose()
{
    if (!payments::PoolLinesForm::formCanClose())
        return false;
    // The close box and Escape end the dialog only where Exit would.
    if (const QString why = closeRefusal(); !why.isEmpty()) {
        ui::showMessage(why, mode() == RecordMode::Browsing ? 1 : 0);
        return false;
    }
    return true;
}

void TLQCshTrnForm::ExitClick() { close(); }
