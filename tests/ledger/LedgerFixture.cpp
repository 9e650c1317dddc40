/*
 * Fills the tables the ledger tests start from, then lets a test save entries, read back what was
 * stored and drive the windows. The constructor writes the companies and departments, then the
 * accounts, then a journal account whose default links name accounts 400 and 200. Entries go
 * through ledger::addJournalEntry rather than straight into the table, so a test meets the
 * program's own checks. journalBalance and unpostedSum read the two figures a test can hold
 * against each other: the stored balance and the sum of the unposted entries.
 */
#include "LedgerFixture.h"

#include "company/AcctsList.h"
#include "platform/ui/Grid.h"

#include <QTest>

#include <cmath>

namespace tvtest {

LedgerFixture::LedgerFixture()
{
    setCompany({{"BUSNAME", "Kauri Traders"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}, {"GSTTYPE", "I"}});
    insert(QStringLiteral("LQCNTRL"), {{"COYCODE", 2}, {"BUSNAME", "Rimu Holdings"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}});
    insert(QStringLiteral("LQCOY"), {{"COYCODE", coy}, {"LINKCODE", "1-1"}, {"BRANCH", 1}, {"DEPTCODE", "MAIN"},
                                     {"BUSNAME", "Main"}, {"GSTENABLED", 1}});
    insert(QStringLiteral("LQCOY"), {{"COYCODE", coy}, {"LINKCODE", "1-2"}, {"BRANCH", 2}, {"DEPTCODE", "EXPORT"},
                                     {"BUSNAME", "Exports"}, {"GSTENABLED", 0}});
    addAccount(QStringLiteral("200"), QStringLiteral("INC"), true, QStringLiteral("1-1"), 0, QStringLiteral("Sales"));
    addAccount(QStringLiteral("210"), QStringLiteral("INC"), false, QStringLiteral("1-1"), 0, QStringLiteral("Interest"));
    addAccount(QStringLiteral("400"), QStringLiteral("EXP"), true, QStringLiteral("1-1"), 0, QStringLiteral("Purchases"));
    addAccount(QStringLiteral("410"), QStringLiteral("EXP"), true, QStringLiteral("1-1"), 40, QStringLiteral("Vehicle"));
    addAccount(QStringLiteral("420"), QStringLiteral("EXP"), true, QStringLiteral("1-1"), 100, QStringLiteral("Home"));
    addAccount(QStringLiteral("430"), QStringLiteral("EXP"), true, QStringLiteral("1-2"), 0, QStringLiteral("Freight"));
    addAccount(QStringLiteral("900"), QStringLiteral("EXP"), false, QStringLiteral("0"), 0, QStringLiteral("Suspense"));
    addJournalAccount(QStringLiteral("ACCRUALS"));
}

void LedgerFixture::addAccount(const QString &acctCode, const QString &typeCode, bool gst, const QString &linkCode,
                               int allocPer, const QString &descr)
{
    // The branch is the second part of the link code: "1-2" gives branch 2 and full code
    // "1-2-430", while the company-level code "0" has no second part and gives branch 0. A private
    // share above 0 also sets DOMESTIC, so the two fields agree.
    insert(QStringLiteral("LQACCDET"),
           {{"COYCODE", "1"}, {"ACCTCODE", acctCode}, {"FULLCODE", linkCode + "-" + acctCode},
            {"DESCR", descr.isEmpty() ? acctCode : descr}, {"LINKCODE", linkCode},
            {"BRANCH", linkCode.section('-', 1, 1).toInt()}, {"TYPECODE", typeCode}, {"GSTAPPLIES", gst ? 1 : 0},
            {"ACTACTIVE", 1}, {"DOMESTIC", allocPer > 0 ? 1 : 0}, {"ALLOCPER", allocPer}});
}

void LedgerFixture::addJournalAccount(const QString &code, const QString &debit, const QString &credit, int coyCode)
{
    insert(QStringLiteral("LQJOURNAL"), {{"COYCODE", coyCode}, {"JCODE", code}, {"JDESC", code + " journal"},
                                         {"JCURRBAL", 0.0}, {"JCODECOY", code + "-" + QString::number(coyCode)},
                                         {"JDEFDRLNK", debit}, {"JDEFCRLNK", credit}});
}

void LedgerFixture::setLastJournalNo(qint64 number)
{
    // An existing counter row gets the new number and keeps its period dates; the row is inserted
    // when the update touched none, so repeated calls leave one row for the company.
    if (update(QStringLiteral("LQJOUCNTR"), QStringLiteral("COYCODE = ?"), {coy}, {{"LSTJOUNO", number}}) == 0)
        insert(QStringLiteral("LQJOUCNTR"), {{"COYCODE", coy}, {"JDESC", "Journal control for :  Kauri Traders"},
                                             {"PER_BEG", QDate(2024, 4, 1)}, {"PER_END", QDate(2025, 3, 31)},
                                             {"CURR_YEAR", "2024/2025"}, {"LSTJOUNO", number}});
}

qint64 LedgerFixture::lastJournalNo()
{
    return value(QStringLiteral("LQJOUCNTR"), QStringLiteral("LSTJOUNO"), QStringLiteral("COYCODE = ?"), {coy}).toLongLong();
}

double LedgerFixture::journalBalance(const QString &code)
{
    return value(QStringLiteral("LQJOURNAL"), QStringLiteral("JCURRBAL"), QStringLiteral("JCODE = ? AND COYCODE = ?"),
                 {code, coy})
        .toDouble();
}

double LedgerFixture::unpostedSum(const QString &code)
{
    double sum = 0.0;
    for (const QVariantMap &row : rows(QStringLiteral("LQJOUTRAN"), QStringLiteral("JCODE = ? AND COYCODE = ? AND JPOSTED = 0"),
                                       {code, coy}))
        sum += row.value(QStringLiteral("JAMOUNT")).toDouble();
    // Adding many cent amounts as doubles leaves tiny residues, so the sum is brought back to
    // whole cents before a test compares it.
    return std::round(sum * 100.0) / 100.0;
}

qint64 LedgerFixture::addEntry(ledger::EntrySide side, const QString &acctCode, double amount, const QString &journal,
                               const QString &descr)
{
    const ledger::Outcome saved = ledger::addJournalEntry(database(), coy, journal, entry(side, acctCode, amount, descr));
    // qFail records the failure without leaving the function, so the record number is returned
    // even for a refused entry and the calling test runs on. The place reported is this helper,
    // not the caller, which is why the refusal's text goes into the message.
    if (!saved.ok)
        QTest::qFail(qPrintable(QStringLiteral("entry refused: ") + saved.text()), __FILE__, __LINE__);
    return saved.recNo;
}

ledger::JournalEntryInput entry(ledger::EntrySide side, const QString &acctCode, double amount, const QString &descr,
                                const QDate &date)
{
    ledger::JournalEntryInput in;
    in.side = side;
    in.acctCode = acctCode;
    in.amount = amount;
    in.descr = descr;
    in.date = date;
    return in;
}

void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus();
    // With everything selected the first key replaces the old text. An empty text sends no key at
    // all, so the box would keep what it holds.
    box->selectAll();
    QTest::keyClicks(box, text);
}

void chooseAccount(TAcctsListForm &picker, const QString &acctCode)
{
    // The code is matched against the text in column 0. Without a match the current row stays as
    // it was and the button is still pressed.
    for (int r = 0; r < picker.DBGrid1->rowCount(); ++r)
        if (picker.DBGrid1->cellText(r, 0) == acctCode)
            picker.DBGrid1->setCurrentRow(r);
    picker.BitBtn1->click();
}

}  // namespace tvtest
