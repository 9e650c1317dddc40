/*
 * Stores budgets in three tables: a header in LQBUDCNTR, its periods in LQACCBUD, and on the
 * account in LQACCDET the last budget number and the link to the active budget. Header and periods
 * are tied by the pair BUDGLINK and FULLCODE, not by record number. The create, edit and delete
 * routines each open a transaction, read the stored rows again inside it, check, write, and commit
 * as the last step, so a return on the way leaves the work uncommitted. Header totals are summed
 * again from the period rows after these change, so writeTotals has to come after the period
 * writes.
 */
#include "BudgetRecords.h"

#include "LedgerRows.h"

#include "data/CompanyKeys.h"
#include "platform/db/RowAccess.h"

#include "platform/db/Transaction.h"

namespace ledger {

namespace {

// The status that makes a budget the account's active one. The SQL in otherActiveBudget spells out
// the same letter, so the two must change together.
const QString kActive = QStringLiteral("A");

QString s(const char *name) { return QString::fromLatin1(name); }

// Expects a row that carries ROWID under the name RECNO. A column that is null or absent reads as
// 0, false or empty text, not as an error.
BudgetAccount budgetAccountFrom(const QVariantMap &r)
{
    BudgetAccount b;
    b.recNo = r.value(s("RECNO")).toLongLong();
    data::LedgerAccount &a = b.account;
    a.acctCode = r.value(s("ACCTCODE")).toString();
    a.fullCode = r.value(s("FULLCODE")).toString();
    a.descr = r.value(s("DESCR")).toString();
    a.linkCode = r.value(s("LINKCODE")).toString();
    a.branch = r.value(s("BRANCH")).toInt();
    a.typeCode = r.value(s("TYPECODE")).toString();
    a.gstApplies = r.value(s("GSTAPPLIES")).toInt() == 1;
    a.domestic = r.value(s("DOMESTIC")).toInt() == 1;
    a.allocPer = r.value(s("ALLOCPER")).toInt();
    // Any value other than 0 counts as active here, while GSTAPPLIES, DOMESTIC and HASBUDGET are
    // true only for exactly 1.
    b.active = r.value(s("ACTACTIVE")).toInt() != 0;
    b.lastBudgetNo = r.value(s("LASTBNO")).toLongLong();
    b.budgLink = r.value(s("BUDGLINK")).toString();
    b.hasBudget = r.value(s("HASBUDGET")).toInt() == 1;
    return b;
}

// The condition is pasted into the SQL text, so values belong in `params`. If several rows match,
// the lowest record number wins. An empty result means either no such account or a failed read.
std::optional<BudgetAccount> accountBy(const db::Database &db, const QString &where, const QVariantMap &params)
{
    std::optional<QVariantMap> row;
    if (!readFirstRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM LQACCDET WHERE ") + where + QStringLiteral(" ORDER BY ROWID LIMIT 1"),
                      params, row)
        || !row)
        return std::nullopt;
    return budgetAccountFrom(*row);
}

// Unlike accountBy, this tells the two cases apart: false is a failed read, while true with an
// empty `account` means that no such account exists. The edit and delete routines rely on this to
// go on when the account is gone.
bool accountByFullCode(const db::Database &db, const QString &coyText, const QString &fullCode,
                       std::optional<BudgetAccount> &account)
{
    std::optional<QVariantMap> row;
    account.reset();
    // The plus before COYCODE leaves its value alone but, in SQLite, keeps that condition from
    // choosing an index, so the search can go by FULLCODE.
    if (!readFirstRow(db,
                      QStringLiteral("SELECT ROWID AS RECNO, * FROM LQACCDET WHERE FULLCODE = :sFullCode "
                                     "AND +COYCODE = :sCoyCode ORDER BY ROWID LIMIT 1"),
                      {{s("sFullCode"), fullCode}, {s("sCoyCode"), coyText}}, row))
        return false;
    if (row)
        account = budgetAccountFrom(*row);
    return true;
}

// Sets the account's link to the budget, or clears it.
bool pointAccount(const db::Database &db, qint64 accountRecNo, const QString &link)
{
    // HASBUDGET is derived from the link, so the two columns change together and cannot disagree
    // after this write.
    return db::updateRow(db, QStringLiteral("LQACCDET"), accountRecNo,
                         {{s("BUDGLINK"), link}, {s("HASBUDGET"), link.isEmpty() ? 0 : 1}});
}

// Writes the header's totals as the sums of its periods.
bool writeTotals(const db::Database &db, qint64 headerRecNo, const QString &fullCode, const QString &link)
{
    std::optional<QVariantMap> sums;
    // A sum without GROUP BY returns one row even when no period matches, and COALESCE turns its
    // null into 0; that is why `sums` can be used below once the read has succeeded.
    if (!readFirstRow(db,
                      QStringLiteral("SELECT COALESCE(SUM(TAMOUNT), 0) AS T, COALESCE(SUM(BAMOUNT), 0) AS B FROM LQACCBUD "
                                     "WHERE BUDGLINK = :sBudgLink AND FULLCODE = :sFullCode"),
                      {{s("sBudgLink"), link}, {s("sFullCode"), fullCode}}, sums))
        return false;
    return db::updateRow(db, QStringLiteral("LQBUDCNTR"), headerRecNo,
                         {{s("TOTAMOUNT"), sums->value(s("T")).toDouble()},
                          {s("BUSAMOUNT"), sums->value(s("B")).toDouble()}});
}

}  // namespace

// Shows the number the next budget would take, 8 after 7. createBudget works it out again from the
// stored account, so the number shown may be passed by then.
QString budgetNumberText(qint64 lastBudgetNo) { return QString::number(lastBudgetNo + 1); }

QString budgetLink(const QString &typedCode, const QString &linkCode, qint64 budgetNo)
{
    // Code "ABC", link code "100" and number 8 give "ABC-100-8". The typed code goes in as given,
    // whereas BUDGCODE and BUDGCOY take it trimmed.
    return typedCode + QLatin1Char('-') + linkCode.trimmed() + QLatin1Char('-') + QString::number(budgetNo);
}

QString budgetCoy(const QString &code, int coyCode) { return code.trimmed() + QLatin1Char('-') + QString::number(coyCode); }

std::optional<BudgetAccount> readBudgetAccount(const db::Database &db, qint64 recNo)
{
    return accountBy(db, QStringLiteral("ROWID = :iRecNo"), {{s("iRecNo"), recNo}});
}

std::optional<BudgetAccount> findBudgetAccount(const db::Database &db, int coyCode, const QString &acctCode)
{
    // ACCTCODE is searched together with the company, which is stored as text, hence companyText
    // instead of the number.
    return accountBy(db, QStringLiteral("COYCODE = :sCoyCode AND ACCTCODE = :sAcctCode"),
                     {{s("sCoyCode"), data::companyText(coyCode)}, {s("sAcctCode"), acctCode.trimmed()}});
}

// Counterpart of the header map in createBudget. Columns which that map leaves out for a criterion
// come back as 0 or as invalid dates, so read the percents and split dates in the light of
// `criterion`.
BudgetHeader budgetHeaderFrom(const QVariantMap &r)
{
    BudgetHeader h;
    h.recNo = r.value(s("RECNO")).toLongLong();
    h.budgCode = r.value(s("BUDGCODE")).toString();
    h.budgLink = r.value(s("BUDGLINK")).toString();
    h.linkCode = r.value(s("LINKCODE")).toString();
    h.coyCode = r.value(s("COYCODE")).toString();
    h.fullCode = r.value(s("FULLCODE")).toString();
    h.descr = r.value(s("DESCR")).toString();
    h.status = r.value(s("STATUS")).toString();
    h.start = r.value(s("BUD_START")).toDate();
    h.finish = r.value(s("BUD_FIN")).toDate();
    h.busAmount = r.value(s("BUSAMOUNT")).toDouble();
    h.totAmount = r.value(s("TOTAMOUNT")).toDouble();
    h.criterion = criterionFromCode(r.value(s("BCRITERIA1")).toString());
    // For a Set Amount budget this holds the amount per period, not a percent.
    h.percent1 = r.value(s("PERCENT1")).toDouble();
    h.percent2 = r.value(s("PERCENT2")).toDouble();
    h.per1Start = r.value(s("PER1START")).toDate();
    h.per1End = r.value(s("PER1END")).toDate();
    h.per2Start = r.value(s("PER2START")).toDate();
    h.per2End = r.value(s("PER2END")).toDate();
    h.brk = periodBreakFromCode(r.value(s("PERIODBRK")).toString());
    h.currentYear = r.value(s("CURRYR")).toInt() == 1;
    return h;
}

// Empty both when the header is gone and when the read fails; the routines below treat either as a
// failure.
std::optional<BudgetHeader> readBudgetHeader(const db::Database &db, qint64 recNo)
{
    std::optional<QVariantMap> row;
    if (!readFirstRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM LQBUDCNTR WHERE ROWID = :iRecNo"),
                      {{s("iRecNo"), recNo}}, row)
        || !row)
        return std::nullopt;
    return budgetHeaderFrom(*row);
}

QString accountBudgetsSql()
{
    return QStringLiteral("SELECT ROWID AS RECNO, * FROM LQBUDCNTR WHERE FULLCODE = :sFullCode ORDER BY ROWID");
}

QString budgetPeriodsSql()
{
    // The record number settles the order of periods that begin on the same day, so the list comes
    // out the same each time.
    return QStringLiteral("SELECT ROWID AS RECNO, * FROM LQACCBUD WHERE BUDGLINK = :sBudgLink AND FULLCODE = :sFullCode "
                          "ORDER BY PERIOD_BEG, ROWID");
}

bool readBudgetPeriods(const db::Database &db, const QString &fullCode, const QString &budgLink,
                       QList<BudgetPeriod> &periods)
{
    // Emptied before the read, so after a failure the caller holds no periods of an earlier
    // budget.
    periods.clear();
    QList<QVariantMap> rows;
    if (!db::selectRows(db, budgetPeriodsSql(), {{s("sBudgLink"), budgLink}, {s("sFullCode"), fullCode}}, rows))
        return false;
    // The values are given by position and must keep the order of BudgetPeriod's members: record
    // number, begin, end, then the business, total and DAMOUNT figures.
    for (const QVariantMap &r : rows)
        periods.push_back({r.value(s("RECNO")).toLongLong(), r.value(s("PERIOD_BEG")).toDate(),
                           r.value(s("PERIOD_END")).toDate(), r.value(s("BAMOUNT")).toDouble(),
                           r.value(s("TAMOUNT")).toDouble(), r.value(s("DAMOUNT")).toDouble()});
    return true;
}

bool codeInUse(const db::Database &db, const BudgetAccount &account, const QString &typedCode)
{
    // A blank code is reported as free; the query is not run for it.
    if (typedCode.trimmed().isEmpty())
        return false;
    std::optional<QVariantMap> row;
    // Tests the link the account's next budget would get, number included: with code "ABC", link
    // code "100" and last number 7 it looks for "ABC-100-8". createBudget builds its link from the
    // same parts, so the two must stay alike.
    const QString link = budgetLink(typedCode, account.account.linkCode, account.lastBudgetNo + 1);
    // Links are stored as their fields keep them: cut to the width.
    return readFirstRow(db,
                        QStringLiteral("SELECT 1 AS FOUND FROM LQBUDCNTR WHERE FULLCODE = :sFullCode AND BUDGLINK = :sBudgLink "
                                       "LIMIT 1"),
                        {{s("sFullCode"), account.account.fullCode}, {s("sBudgLink"), link.left(kBudgetLinkWidth)}},
                        row)
           && row.has_value();
}

// `exceptLink` names the budget being edited, so that it does not count against itself;
// createBudget passes none because its budget is not stored yet.
bool otherActiveBudget(const db::Database &db, const QString &fullCode, const QString &exceptLink)
{
    std::optional<QVariantMap> row;
    // Without COALESCE a null link on either side would make the comparison null, and an active
    // budget stored without a link would drop out of the check.
    return readFirstRow(db,
                        QStringLiteral("SELECT 1 AS FOUND FROM LQBUDCNTR WHERE FULLCODE = :sFullCode AND STATUS = 'A' "
                                       "AND COALESCE(BUDGLINK, '') <> COALESCE(:sBudgLink, '') LIMIT 1"),
                        {{s("sFullCode"), fullCode}, {s("sBudgLink"), exceptLink}}, row)
           && row.has_value();
}

QString codeInUseMessage() { return QStringLiteral("This code is already in use.. cannot use again!"); }
QString oneActiveMessage()
{
    return QStringLiteral("There can only be one active budget for each account..make it a trial or inactivate it.");
}
QString headerNotSavedMessage() { return QStringLiteral("Unable to save budget - try again!"); }
QString periodsNotSavedMessage()
{
    return QStringLiteral("Unable to generate budget details....the budget was not saved.");
}
QString periodNotSavedMessage() { return QStringLiteral("Save not successful, try again!"); }
QString notDeletedMessage() { return QStringLiteral("Could not delete budget details...someone may be using it!"); }
QString linkTooLongMessage()
{
    return QStringLiteral("The budget code is too long for this account's budget key. Use a shorter code.");
}

// Works out the periods without writing them; createBudget stores the result. The database is
// needed only for the Actuals basis. After false the list may hold the first few periods and must
// be thrown away.
bool generatePeriods(const db::Database &db, int coyCode, const BudgetAccount &account, const NewBudget &input,
                     QList<GeneratedPeriod> &periods)
{
    periods.clear();
    LayoutInput layout;
    layout.brk = input.brk;
    layout.criterion = input.criterion;
    layout.start = input.start;
    layout.split1From = input.split1From;
    layout.split1To = input.split1To;
    layout.split2From = input.split2From;
    layout.split2To = input.split2To;
    AmountInput amounts;
    amounts.criterion = input.criterion;
    amounts.basis = input.basis;
    amounts.kind = account.kind();
    amounts.baseMonthly = input.baseMonthly;
    amounts.percent1 = input.percent1;
    amounts.percent2 = input.percent2;
    // Set Amount and Manual Entry ignore the basis, so their amounts from periodAmount stand even
    // when Actuals is chosen.
    const bool actuals = input.basis == Basis::Actuals
                         && (input.criterion == Criterion::FlatRate || input.criterion == Criterion::SplitPercent);
    for (const PeriodDates &p : periodLayout(layout)) {
        // On the Actuals basis the amount is still 0 at this point and is replaced below.
        GeneratedPeriod g{p.begin, p.end, periodAmount(amounts, p)};
        if (actuals) {
            // The split is told by the period's first day against the second split's start. Flat
            // rate stays with the first percent throughout.
            const bool second = input.criterion == Criterion::SplitPercent && input.split2From.isValid()
                                && p.begin >= input.split2From;
            const double percent = second ? input.percent2 : input.percent1;
            // Without useCurrentYear, a period of 1 to 28 February 2017 reads the lines of 1 to 29
            // February 2016; with it, the lines of the period's own dates.
            const QDate from = input.useCurrentYear ? p.begin : previousYearBegin(p.begin);
            const QDate to = input.useCurrentYear ? p.end : previousYearEnd(p.end);
            double actual = 0;
            if (!accountLinesTotal(db, coyCode, account.account, from, to, actual))
                return false;
            // Lines that sum to 1200 with a percent of 5 give 1260; a sum of zero stays 0.
            g.amount = actualAmount(actual, percent);
        }
        periods.push_back(g);
    }
    return true;
}

// The checks come before the first write, and the header goes in before its periods. On success
// the outcome carries the new header's record number.
Outcome createBudget(const db::Database &db, int coyCode, qint64 accountRecNo, const NewBudget &input)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), headerNotSavedMessage(), 1);
    // The account as stored now: another desktop may have taken a number meanwhile.
    const auto account = readBudgetAccount(db, accountRecNo);
    if (!account)
        return Outcome::failed(db.lastError(), headerNotSavedMessage(), 1);
    const qint64 number = account->lastBudgetNo + 1;
    const QString link = budgetLink(input.typedCode, account->account.linkCode, number);
    // Refused instead of cut, because the number stands at the end of the link and would be lost
    // first. The periods and totals are also looked up by the full link, which a shortened stored
    // one would not match.
    if (link.size() > kBudgetLinkWidth)
        return Outcome::refused(linkTooLongMessage(), 1);
    if (codeInUse(db, *account, input.typedCode))
        return Outcome::refused(codeInUseMessage());
    // An account may have one active budget; trial and inactive ones are not limited, so the test
    // is skipped for them.
    const bool active = input.status == kActive;
    if (active && otherActiveBudget(db, account->account.fullCode, QString()))
        return Outcome::refused(oneActiveMessage(), 1);

    // The two amount totals are left out here, since they are known only once the periods are
    // stored; writeTotals fills them in.
    QVariantMap header{{s("BUDGLINK"), link},
                       {s("LINKCODE"), account->account.linkCode},
                       {s("BUDGCODE"), input.typedCode.trimmed()},
                       {s("COYCODE"), data::companyText(coyCode)},
                       {s("BUDGCOY"), budgetCoy(input.typedCode, coyCode)},
                       {s("BUD_START"), input.start},
                       {s("BUD_FIN"), input.finish},
                       {s("FULLCODE"), account->account.fullCode},
                       {s("CURRYR"), input.useCurrentYear ? 1 : 0},
                       {s("BCRITERIA1"), criterionCode(input.criterion)},
                       {s("PERIODBRK"), periodBreakCode(input.brk)},
                       {s("DESCR"), input.descr},
                       {s("STATUS"), input.status}};
    // Only the columns the criterion uses are added. Set Amount keeps its amount in PERCENT1, and
    // Manual Entry adds nothing.
    switch (input.criterion) {
    case Criterion::FlatRate:
        header.insert(s("PERCENT1"), input.percent1);
        break;
    case Criterion::SplitPercent:
        header.insert(s("PERCENT1"), input.percent1);
        header.insert(s("PER1START"), input.split1From);
        header.insert(s("PER1END"), input.split1To);
        header.insert(s("PERCENT2"), input.percent2);
        header.insert(s("PER2START"), input.split2From);
        header.insert(s("PER2END"), input.split2To);
        break;
    case Criterion::SetAmount:
        header.insert(s("PERCENT1"), input.percent1);
        header.insert(s("PERCENT2"), 0.0);
        break;
    case Criterion::ManualEntry:
        break;
    }
    qint64 headerRecNo = 0;
    if (!db::insertRow(db, QStringLiteral("LQBUDCNTR"), header, &headerRecNo))
        return Outcome::failed(db.lastError(), headerNotSavedMessage(), 1);
    // Uses up the number even for a trial budget. Without this the next budget with the same code
    // would get the same link, and the two would share their periods.
    if (!db::updateRow(db, QStringLiteral("LQACCDET"), account->recNo, {{s("LASTBNO"), number}}))
        return Outcome::failed(db.lastError(), headerNotSavedMessage(), 1);
    // Only an active budget is named on the account; a trial leaves the existing link as it is.
    if (active && !pointAccount(db, account->recNo, link))
        return Outcome::failed(db.lastError(), headerNotSavedMessage(), 1);

    QList<GeneratedPeriod> periods;
    // No periods counts as a failure too, for example splits with missing dates or ending before
    // they begin. Returning before the commit keeps a header without periods from being stored.
    if (!generatePeriods(db, coyCode, *account, input, periods) || periods.isEmpty())
        return Outcome::failed(db.lastError(), periodsNotSavedMessage(), 1);
    for (const GeneratedPeriod &p : periods) {
        // A generated amount is wholly business, so BAMOUNT and TAMOUNT start equal and DAMOUNT is
        // 0. LINKCODE, FULLCODE and the link repeat the header's values, which the lookups by link
        // depend on.
        const QVariantMap row{{s("BUDGCODE"), input.typedCode.trimmed()},
                              {s("BUDGLINK"), link},
                              {s("LINKCODE"), account->account.linkCode},
                              {s("COYCODE"), data::companyText(coyCode)},
                              {s("ACCTCODE"), account->account.acctCode},
                              {s("FULLCODE"), account->account.fullCode},
                              {s("PERIOD_BEG"), p.begin},
                              {s("PERIOD_END"), p.end},
                              {s("BAMOUNT"), p.amount},
                              {s("TAMOUNT"), p.amount},
                              {s("DAMOUNT"), 0.0},
                              {s("EXP_MAX"), 0.0},
                              {s("EXP_MIN"), 0.0}};
        if (!db::insertRow(db, QStringLiteral("LQACCBUD"), row))
            return Outcome::failed(db.lastError(), periodsNotSavedMessage(), 1);
    }
    // Must follow the loop, as it sums the rows just inserted.
    if (!writeTotals(db, headerRecNo, account->account.fullCode, link))
        return Outcome::failed(db.lastError(), periodsNotSavedMessage(), 1);
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), headerNotSavedMessage(), 1);
    return Outcome::done(headerRecNo);
}

// Changes the description and status only; dates, criterion and periods stay as generated. The
// account's link is then brought into line with the new status.
Outcome editBudgetHeader(const db::Database &db, qint64 headerRecNo, const QString &descr, const QString &status)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), headerNotSavedMessage(), 1);
    // Read before the update because the old status is needed below, to tell a budget that stops
    // being active from one that never was.
    const auto header = readBudgetHeader(db, headerRecNo);
    if (!header)
        return Outcome::failed(db.lastError(), headerNotSavedMessage(), 1);
    const bool active = status == kActive;
    // The budget's own link is excepted, so saving an already active budget again is not refused.
    if (active && otherActiveBudget(db, header->fullCode, header->budgLink))
        return Outcome::refused(oneActiveMessage(), 1);
    if (!db::updateRow(db, QStringLiteral("LQBUDCNTR"), headerRecNo, {{s("DESCR"), descr}, {s("STATUS"), status}})
        || !writeTotals(db, headerRecNo, header->fullCode, header->budgLink))
        return Outcome::failed(db.lastError(), headerNotSavedMessage(), 1);
    std::optional<BudgetAccount> account;
    if (!accountByFullCode(db, header->coyCode, header->fullCode, account))
        return Outcome::failed(db.lastError(), headerNotSavedMessage(), 1);
    // With no matching account there is no link to keep, and the header change is still committed.
    if (account) {
        const bool named = account->budgLink == header->budgLink;
        // Done even when the budget was active before, so saving it again also restores a link
        // that had gone missing from the account.
        if (active && !pointAccount(db, account->recNo, header->budgLink))
            return Outcome::failed(db.lastError(), headerNotSavedMessage(), 1);
        // Only the budget the account names is unlinked: another budget's link is left alone.
        if (!active && header->status == kActive && named && !pointAccount(db, account->recNo, QString()))
            return Outcome::failed(db.lastError(), headerNotSavedMessage(), 1);
    }
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), headerNotSavedMessage(), 1);
    return Outcome::done(headerRecNo);
}

// The two record numbers must belong together: the period row is found by its own number, but the
// totals are summed over the link of the header passed in.
Outcome editBudgetPeriod(const db::Database &db, qint64 headerRecNo, qint64 periodRecNo, double amount)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), periodNotSavedMessage(), 1);
    const auto header = readBudgetHeader(db, headerRecNo);
    if (!header)
        return Outcome::failed(db.lastError(), periodNotSavedMessage(), 1);
    std::optional<BudgetAccount> account;
    if (!accountByFullCode(db, header->coyCode, header->fullCode, account))
        return Outcome::failed(db.lastError(), periodNotSavedMessage(), 1);
    // An account that no longer exists counts as not wholly domestic, so the typed amount is kept.
    const bool wholly = account && account->kind() == AccountKind::WhollyDomestic;
    // Nothing of a wholly domestic account is business, so 0 is stored whatever was typed.
    const double written = wholly ? 0.0 : amount;
    // The typed figure becomes both the business amount and the total, leaving nothing for
    // DAMOUNT. The header's totals follow in the same transaction.
    if (!db::updateRow(db, QStringLiteral("LQACCBUD"), periodRecNo,
                       {{s("BAMOUNT"), written}, {s("TAMOUNT"), written}, {s("DAMOUNT"), 0.0}})
        || !writeTotals(db, headerRecNo, header->fullCode, header->budgLink))
        return Outcome::failed(db.lastError(), periodNotSavedMessage(), 1);
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), periodNotSavedMessage(), 1);
    return Outcome::done(periodRecNo);
}

// LASTBNO is not lowered, so the number of a deleted budget is not given out again.
Outcome deleteBudget(const db::Database &db, qint64 headerRecNo)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), notDeletedMessage(), 1);
    // Read first, since its link and full code are the only way to the period rows and the
    // account, and the header row itself goes last.
    const auto header = readBudgetHeader(db, headerRecNo);
    if (!header)
        return Outcome::failed(db.lastError(), notDeletedMessage(), 1);
    if (!db.exec(QStringLiteral("DELETE FROM LQACCBUD WHERE BUDGLINK = :sBudgLink AND FULLCODE = :sFullCode"),
                 {{s("sBudgLink"), header->budgLink}, {s("sFullCode"), header->fullCode}}))
        return Outcome::failed(db.lastError(), notDeletedMessage(), 1);
    std::optional<BudgetAccount> account;
    if (!accountByFullCode(db, header->coyCode, header->fullCode, account))
        return Outcome::failed(db.lastError(), notDeletedMessage(), 1);
    // The link is cleared only when the account names this very budget; otherwise deleting it
    // would cut the account off from another one. Deleting a trial leaves the account untouched.
    if (account && header->status == kActive && account->budgLink == header->budgLink
        && !pointAccount(db, account->recNo, QString()))
        return Outcome::failed(db.lastError(), notDeletedMessage(), 1);
    if (!db::deleteRow(db, QStringLiteral("LQBUDCNTR"), headerRecNo))
        return Outcome::failed(db.lastError(), notDeletedMessage(), 1);
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), notDeletedMessage(), 1);
    return Outcome::done();
}

}  // namespace ledger
