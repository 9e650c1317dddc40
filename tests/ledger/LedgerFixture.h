#pragma once

// A company registered for GST at 15 % with two departments (Main charging GST, Exports not)
// and a handful of ledger accounts, a journal account ACCRUALS (debit 400 Purchases, credit 200
// Sales) and a second company, for the journal tests:
//   200 Sales        income,  GST             (Main)
//   210 Interest     income,  no GST          (Main)
//   400 Purchases    expense, GST             (Main)
//   410 Vehicle      expense, GST, 40 % private (Main)
//   420 Home         expense, GST, wholly private (Main)
//   430 Freight      expense, GST             (Exports, no GST)
//   900 Suspense     expense, no GST          (company level)

#include "AppDatabase.h"

#include "ledger/JournalRecords.h"

#include <QDate>
#include <QLineEdit>

class TAcctsListForm;

namespace tvtest {

class LedgerFixture : public AppDatabase {
public:
    LedgerFixture();

    static constexpr int coy = 1;

    void addAccount(const QString &acctCode, const QString &typeCode, bool gst, const QString &linkCode = "1-1",
                    int allocPer = 0, const QString &descr = QString());
    void addJournalAccount(const QString &code, const QString &debit = "400", const QString &credit = "200",
                           int coyCode = coy);
    void setLastJournalNo(qint64 number);
    qint64 lastJournalNo();
    double journalBalance(const QString &code = "ACCRUALS");
    // The sum of JAMOUNT over the journal's unposted entries, as JCURRBAL must hold it.
    double unpostedSum(const QString &code = "ACCRUALS");

    // Saves an entry through the routine, failing the test when it is refused.
    qint64 addEntry(ledger::EntrySide side, const QString &acctCode, double amount, const QString &journal = "ACCRUALS",
                    const QString &descr = "Adjustment");
};

ledger::JournalEntryInput entry(ledger::EntrySide side, const QString &acctCode, double amount,
                                const QString &descr = "Adjustment", const QDate &date = QDate(2025, 3, 31));

// Types into a box as a user does after selecting what it holds.
void typeInto(QLineEdit *box, const QString &text);

// Picks the account with this code in the ledger-account picker and presses Select.
void chooseAccount(TAcctsListForm &picker, const QString &acctCode);

}  // namespace tvtest
