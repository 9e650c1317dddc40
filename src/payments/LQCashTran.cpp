/*
 * Sets up the shared pool-lines form for a company's non-bank cash transactions. The opener sets
 * iCoyCode before prepare() runs, as the name and GST settings are looked up by it.
 */
#include "LQCashTran.h"

#include "data/CashJournal.h"
#include "data/CompanyName.h"

#include "platform/ui/StatusBar.h"

using ui::RecordMode;

TLQCashTranForm::TLQCashTranForm(QWidget *parent) : payments::PoolLinesForm(payments::PoolDialog::CashTransactions, parent)
{
    setWindowTitle(QStringLiteral("Cash transaction (non-bank) maintenance for: "));
    setHelpContext(420);
    statusBar()->addPanel(220);
    statusBar()->addPanel();
    // Exit does nothing while a new line is being added; it still closes the window during editing
    // or browsing.
    connect(ExitBtn, &QPushButton::clicked, this, [this] {
        if (mode() != RecordMode::Adding)
            close();
    });
}

void TLQCashTranForm::prepare()
{
    const db::Database db = PoolList.database();
    // A company that can't be found leaves the name blank and the window still opens.
    const QString busName = data::companyName(db, iCoyCode).value_or(QString());
    setCompanyName(busName);
    setWindowTitle(QStringLiteral("Cash transaction (non-bank) maintenance for: ") + busName);
    const data::CompanyGst gst = data::readCompanyGst(db, iCoyCode);
    setGst(gst.enabled, gst.percent);
}

void TLQCashTranForm::modeChanged()
{
    statusBar()->setText(0, mode() == RecordMode::Adding    ? QStringLiteral("Creating new transaction.")
                            : mode() == RecordMode::Editing ? QStringLiteral("Editing transaction.")
                                                            : QStringLiteral("Browsing transactions."));
}
