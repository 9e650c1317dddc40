/*
 * Computes budget figures as functions of their arguments, with no state kept between calls; the
 * database is read only by accountLinesTotal and, through it, calculateStats. For a new budget,
 * periodLayout first turns the break and criterion into dated periods, then periodAmount prices
 * each one from the monthly base. On the Actuals basis periodAmount gives 0, and the caller
 * replaces it: it shifts the dates with previousYearBegin and previousYearEnd, sums the lines and
 * passes the sum to actualAmount. The code functions convert the enums to and from their stored
 * text.
 */
#include "BudgetCalc.h"

#include "data/CompanyKeys.h"
#include "data/LedgerLines.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"

namespace ledger {

AccountKind accountKind(bool domestic, int allocPer)
{
    // The percentage counts only for a domestic account: one with the flag off is NoDomestic even
    // when allocPer is 100.
    if (!domestic)
        return AccountKind::NoDomestic;
    // Anything from 100 up is wholly domestic, so the subtraction in businessPercentOf cannot go
    // below 0 for a kind chosen here.
    return allocPer >= 100 ? AccountKind::WhollyDomestic : AccountKind::PartlyDomestic;
}

double businessPercentOf(AccountKind kind, int allocPer)
{
    switch (kind) {
    case AccountKind::NoDomestic:
        return 100;
    case AccountKind::PartlyDomestic:
        return 100 - allocPer;
    case AccountKind::WhollyDomestic:
        break;
    }
    return 0;
}

int statisticMonths(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return 1;
    // April 2016 to March 2017 gives 13 - 4 + 3 = 12; April to June of one year gives 6 - 4 + 1 =
    // 3. Days are ignored, so a month that is only touched counts whole.
    const int months = from.year() == to.year() ? to.month() - from.month() + 1 : 13 - from.month() + to.month();
    // Dates in reverse order within a year would give 0 or less; the floor of 1 keeps
    // monthlyAverage from dividing by zero.
    return months < 1 ? 1 : months;
}

double monthlyAverage(const QDate &from, const QDate &to, double total) { return total / statisticMonths(from, to); }

QDate financialYearStart(const QDate &today) { return QDate(today.month() >= 4 ? today.year() : today.year() - 1, 4, 1); }

StatisticDates defaultStatisticDates(const QDate &today)
{
    StatisticDates d;
    d.currentFrom = financialYearStart(today);
    // Both ends are included, so adding 364 days makes a range of 365: 1 April 2016 runs to 31
    // March 2017.
    d.currentTo = d.currentFrom.addDays(364);
    d.previousFrom = d.currentFrom.addDays(-365);
    // The day before the current range begins, so no line is counted in both totals.
    d.previousTo = d.currentFrom.addDays(-1);
    return d;
}

// CROSS JOIN walks the one account first and reads its lines of the period through ACCTLINES,
// never the company's lines of the period through the date tag. The join's conditions stand in
// WHERE: a server takes no ON after CROSS JOIN.
QString accountLinesTotalSql()
{
    // Each line in its sense for the account.
    return QStringLiteral("SELECT COALESCE(SUM(") + data::lineSenseSql(QStringLiteral("L.TRANTYPE"), QStringLiteral("A.TYPECODE"))
           + QStringLiteral(" * L.AMOUNT), 0) AS TOTAL FROM LQACCDET A CROSS JOIN LQACTTR L WHERE ")
           + data::accountLinesSql(QStringLiteral("L"), QStringLiteral("A"))
           + QStringLiteral(" AND A.COYCODE = :sCoyCode AND A.FULLCODE = :sFullCode"
                            " AND L.TRANDATE BETWEEN :dFrom AND :dTo");
}

bool accountLinesTotal(const db::Database &db, int coyCode, const data::LedgerAccount &account, const QDate &from,
                       const QDate &to, double &total)
{
    // Cleared first, so a failed read leaves 0 and not the caller's old figure.
    total = 0;
    db::Query q(db, accountLinesTotalSql());
    q.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    q.bind(QStringLiteral("sFullCode"), account.fullCode);
    q.bind(QStringLiteral("dFrom"), from);
    q.bind(QStringLiteral("dTo"), to);
    if (!q.open()) {
        // The error sits on the query object, which ends with this function; copying it to the
        // database lets callers report db.lastError().
        db.setLastError(q.lastError());
        return false;
    }
    if (!q.eof())
        total = q.num(QStringLiteral("TOTAL"));
    return true;
}

bool calculateStats(const db::Database &db, int coyCode, const data::LedgerAccount &account,
                    const StatisticDates &dates, Statistics &stats)
{
    stats = Statistics{};
    // The second sum is not read when the first fails. The averages are then still 0 from the
    // reset above, so the figures must not be used after false.
    if (!accountLinesTotal(db, coyCode, account, dates.currentFrom, dates.currentTo, stats.currentTotal)
        || !accountLinesTotal(db, coyCode, account, dates.previousFrom, dates.previousTo, stats.previousTotal))
        return false;
    stats.currentAverage = monthlyAverage(dates.currentFrom, dates.currentTo, stats.currentTotal);
    stats.previousAverage = monthlyAverage(dates.previousFrom, dates.previousTo, stats.previousTotal);
    return true;
}

bool hasHistory(const Statistics &stats)
{
    // Compared in cents, so leftovers of floating-point sums do not pass for history. A current
    // total of 0.04 over 12 months averages about 0.003 and does not count.
    const auto nonZero = [](double amount) { return money::cents(amount) != 0; };
    return nonZero(stats.previousTotal) || nonZero(stats.currentAverage) || nonZero(stats.previousAverage);
}

int monthsPerPeriod(PeriodBreak brk)
{
    switch (brk) {
    case PeriodBreak::Monthly:
        return 1;
    case PeriodBreak::Quarterly:
        return 3;
    case PeriodBreak::SixMonthly:
        return 6;
    case PeriodBreak::TwelveMonths:
        break;
    }
    return 12;
}

QString periodBreakCode(PeriodBreak brk)
{
    switch (brk) {
    case PeriodBreak::Monthly:
        return QStringLiteral("M");
    case PeriodBreak::Quarterly:
        return QStringLiteral("Q");
    case PeriodBreak::SixMonthly:
        return QStringLiteral("6");
    case PeriodBreak::TwelveMonths:
        break;
    }
    return QStringLiteral("12");
}

PeriodBreak periodBreakFromCode(const QString &code)
{
    const QString c = code.trimmed().toUpper();
    if (c == QLatin1String("Q"))
        return PeriodBreak::Quarterly;
    if (c == QLatin1String("6"))
        return PeriodBreak::SixMonthly;
    // Accepts both "12" and the shortened "1". Blank or unknown text falls through to Monthly.
    if (c.startsWith(QLatin1Char('1')))
        return PeriodBreak::TwelveMonths;
    return PeriodBreak::Monthly;
}

QString criterionCode(Criterion criterion)
{
    switch (criterion) {
    case Criterion::FlatRate:
        return QStringLiteral("FR");
    case Criterion::SplitPercent:
        return QStringLiteral("SP");
    case Criterion::SetAmount:
        return QStringLiteral("SA");
    case Criterion::ManualEntry:
        break;
    }
    return QStringLiteral("ME");
}

Criterion criterionFromCode(const QString &code)
{
    const QString c = code.trimmed().toUpper();
    if (c == QLatin1String("FR"))
        return Criterion::FlatRate;
    if (c == QLatin1String("SP"))
        return Criterion::SplitPercent;
    if (c == QLatin1String("SA"))
        return Criterion::SetAmount;
    // Unknown or blank text becomes ManualEntry, the criterion that computes no amounts.
    return Criterion::ManualEntry;
}

QDate periodEnd(const QDate &start, int months)
{
    // The day of the start is dropped: 15 April with 3 months goes from 1 April to June and ends
    // on 30 June.
    const QDate first(start.year(), start.month(), 1);
    const QDate lastMonth = first.addMonths(months - 1);
    return QDate(lastMonth.year(), lastMonth.month(), lastMonth.daysInMonth());
}

QDate nextPeriodBegin(const QDate &end)
{
    const QDate next = QDate(end.year(), end.month(), 1).addMonths(1);
    return next;
}

namespace {

// One split's periods: from its first day, n months each, the last one cut at the split's end.
void layOutSplit(QList<PeriodDates> &out, const QDate &from, const QDate &to, int months, bool second)
{
    if (!from.isValid() || !to.isValid())
        return;
    QDate begin = from;
    while (begin <= to) {
        QDate end = periodEnd(begin, months);
        const bool last = end >= to;
        // A quarterly split from 1 April to 15 August gives 1 April to 30 June (3 months), then 1
        // July to 15 August, cut from 30 September and counted as 2 months. A split whose end lies
        // before its start gives no period.
        if (last)
            end = to;
        out.push_back({begin, end, statisticMonths(begin, end), second});
        if (last)
            break;
        begin = nextPeriodBegin(end);
    }
}

}  // namespace

QList<PeriodDates> periodLayout(const LayoutInput &input)
{
    QList<PeriodDates> out;
    const int months = monthsPerPeriod(input.brk);
    // The splits carry their own dates, so input.start is not looked at here. A split with an
    // invalid date adds nothing, and the list may come back empty.
    if (input.criterion == Criterion::SplitPercent) {
        layOutSplit(out, input.split1From, input.split1To, months, false);
        layOutSplit(out, input.split2From, input.split2To, months, true);
        return out;
    }
    if (!input.start.isValid())
        return out;
    QDate begin = input.start;
    // The breaks of 1, 3, 6 and 12 months divide 12 evenly, giving 12, 4, 2 or 1 periods. A start
    // in mid-month shortens the first period's dates, but it still counts its full number of
    // months.
    for (int i = 0; i < 12 / months; ++i) {
        const QDate end = periodEnd(begin, months);
        out.push_back({begin, end, months, false});
        begin = nextPeriodBegin(end);
    }
    return out;
}

double periodAmount(const AmountInput &input, const PeriodDates &period)
{
    switch (input.criterion) {
    case Criterion::SetAmount:
        // The set amount travels in percent1 and goes into each period as it is, whatever the
        // period's length or the basis.
        return input.percent1;
    case Criterion::ManualEntry:
        return 0;
    case Criterion::FlatRate:
    case Criterion::SplitPercent:
        break;
    }
    if (input.basis == Basis::Actuals)
        return 0;
    if (input.criterion == Criterion::SplitPercent && period.secondSplit) {
        // Only the second split is zeroed for a wholly domestic account; its first split is priced
        // like any other.
        if (input.kind == AccountKind::WhollyDomestic)
            return 0;
        return input.baseMonthly * period.months * (1 + input.percent2 / 100);
    }
    // A base of 100 over 3 months at 10 percent gives 100 * 3 * 1.1 = 330. A negative percent
    // lowers the amount.
    return input.baseMonthly * period.months * (1 + input.percent1 / 100);
}

QDate previousYearEnd(const QDate &end)
{
    // Plain addYears would turn 28 February 2017 into 28 February 2016 and lose the leap day's
    // lines; this gives 29 February 2016.
    if (end.month() == 2 && end.day() == end.daysInMonth()) {
        const QDate feb(end.year() - 1, 2, 1);
        return QDate(feb.year(), 2, feb.daysInMonth());
    }
    return end.addYears(-1);
}

QDate previousYearBegin(const QDate &begin) { return begin.addYears(-1); }

double actualAmount(double actual, double percent)
{
    if (money::cents(actual) == 0)
        return 0;
    // A figure of 250 at 10 percent gives 275. The result is not rounded, and a negative figure
    // stays negative.
    return actual * (1 + percent / 100);
}

}  // namespace ledger
