/*
 * Builds two printed reports on ledger budgets: one sets each budget's periods against the actual
 * lines of its account, the other lists income and expense budgets within a date range as a plan.
 * Each has a data step that queries the database into plain structs and a layout step that needs
 * no database. The data step must run first and succeed, since the layout prints whatever figures
 * it is handed. Both layouts flatten the structs into one list of rows tagged by KIND, and for
 * each KIND a detail band prints only its own rows. The order in which rows are added is therefore
 * the order on paper.
 */
#include "BudgetReports.h"

#include "data/CompanyKeys.h"
#include "data/LedgerLines.h"

#include "platform/db/Query.h"
#include "platform/ui/Format.h"

namespace ledger {

namespace {

// These masks go to ui::formatDate and to the report fields. The month is written in lower case
// here, unlike the MM that QDate::toString expects, so they are not interchangeable with Qt's own
// format strings.
const QString kAmount = QStringLiteral("0.00");
const QString kLongDate = QStringLiteral("d mmmm yyyy");
const QString kShortDate = QStringLiteral("dd/mm/yyyy");

// Reads the literal as Latin-1, so it suits the ASCII column names and SQL used here; UTF-8 text
// beyond ASCII would come out garbled.
QString s(const char *text) { return QString::fromLatin1(text); }

// The sum of the account's lines (A) between two dates given as SQL expressions, each in its
// sense for the account.
QString linesBetween(const QString &from, const QString &to)
{
    // A correlated subquery: it refers to A, so the statement that embeds it must have LQACCDET in
    // scope under that alias. BETWEEN takes in both end dates, and COALESCE turns an account
    // without lines in the span into 0 instead of NULL.
    return QStringLiteral("(SELECT COALESCE(SUM(") + data::lineSenseSql(QStringLiteral("L.TRANTYPE"), QStringLiteral("A.TYPECODE"))
           + QStringLiteral(" * L.AMOUNT), 0) FROM LQACTTR L WHERE ")
           + data::accountLinesSql(QStringLiteral("L"), QStringLiteral("A")) + QStringLiteral(" AND L.TRANDATE BETWEEN ")
           + from + QStringLiteral(" AND ") + to + QLatin1Char(')');
}

// Hands the query's error to the database object, where the caller of the report can find it, and
// returns false so that a data step can report and leave in a single return statement.
bool failed(const db::Database &db, const db::Query &q)
{
    db.setLastError(q.lastError());
    return false;
}

// The rows of a report: one kind of line per row, its texts, dates and amounts.
std::shared_ptr<report::ListData> lineRows()
{
    // The columns are positional: each row added must give eight values in this order, with {} for
    // those its kind does not use. The bands read them by name, so the meaning of D1 or N1 depends
    // on the row's KIND.
    return std::make_shared<report::ListData>(QStringList{s("KIND"), s("CODE"), s("TEXT"), s("D1"), s("D2"), s("N1"),
                                                          s("N2"), s("N3")});
}

// A detail band printed only for rows of one kind.
report::Band &kindBand(report::Report &rpt, const QString &kind, double height)
{
    // The lambda holds its own copy of kind because it runs at print time, long after this
    // function has returned.
    return rpt.detail(height).onBeforePrint([kind](const report::Context &c) { return c.str(s("KIND")) == kind; });
}

}  // namespace

// The join to the account supplies A for linesBetween, so each period carries the actuals of its
// own dates. FULLCODE is matched together with BUDGLINK because two accounts can share a link; the
// link alone could mix in another account's periods.
QString budgetReportPeriodsSql()
{
    // Periods do not overlap: in order of their start, they are in order of their end.
    return s("SELECT P.PERIOD_BEG, P.PERIOD_END, P.BAMOUNT, P.DAMOUNT, ") + linesBetween(s("P.PERIOD_BEG"), s("P.PERIOD_END"))
           + s(" AS ACTUAL FROM LQACCBUD P CROSS JOIN LQACCDET A WHERE A.FULLCODE = P.FULLCODE AND A.COYCODE = :sCoyCode "
               "AND P.FULLCODE = :sFullCode AND P.BUDGLINK = :sBudgLink ORDER BY P.PERIOD_BEG, P.ROWID");
}

QString budgetReportTitle() { return QStringLiteral("Budget report"); }

QString budgetReportSelectionText(const BudgetReportSelection &selection)
{
    // A chosen account outranks the type, just as in budgetReportData, so the printed caption
    // agrees with the rows selected. Change the two together.
    if (!selection.fullCode.isEmpty())
        return QStringLiteral("All budgets for a selected account.");
    switch (selection.type) {
    case BudgetReportType::ActiveOnly:
        return QStringLiteral("Active budgets only.");
    case BudgetReportType::TrialOnly:
        return QStringLiteral("Trial budgets only.");
    case BudgetReportType::InactiveOnly:
        return QStringLiteral("Inactive budgets only.");
    case BudgetReportType::All:
        break;
    }
    return QStringLiteral("All budgets, and all accounts.");
}

// Fills budgets in two levels: an outer query gives one row per budget, and a second query is run
// for each of them to get its periods. On failure it returns false with the budgets read so far
// still in the list, so the result counts only when it returns true.
bool budgetReportData(const db::Database &db, const BudgetReportSelection &selection, QList<BudgetReportBudget> &budgets)
{
    budgets.clear();
    const bool dept = !selection.deptLinkCode.isEmpty();
    // The department report puts its link code wherever the company report names the company.
    const QString account = dept ? s("A.LINKCODE = :sLinkCode") : s("A.COYCODE = :sCoyCode");
    const QString budget = dept ? s("B.LINKCODE = :sLinkCode") : s("B.COYCODE = :sCoyCode");
    QString where;
    QString order = s(" ORDER BY A.ACCTCODE, B.ROWID");
    if (!selection.fullCode.isEmpty()) {
        where = account + s(" AND A.FULLCODE = :sFullCode");
        // With one account the account code is the same on every row, so the order in which the
        // budgets were made is enough.
        order = s(" ORDER BY B.ROWID");
    } else {
        // Active budgets are found through the link stored on the account, while trial and
        // inactive ones go by the header's STATUS. The active list thus relies on the account's
        // BUDGLINK being kept in step whenever a budget is saved or deleted.
        switch (selection.type) {
        case BudgetReportType::ActiveOnly:
            where = account + s(" AND B.BUDGLINK = A.BUDGLINK");
            break;
        case BudgetReportType::TrialOnly:
            where = budget + s(" AND B.STATUS = 'T'");
            break;
        case BudgetReportType::InactiveOnly:
            where = budget + s(" AND B.STATUS = 'I'");
            break;
        case BudgetReportType::All:
            where = budget;
            break;
        }
    }
    // YTD runs from the budget's own start to the selection's date, not from the start of a
    // calendar year. For a budget that starts after that date the span is empty and YTD is 0.
    db::Query q(db, s("SELECT B.BUDGLINK, B.FULLCODE, B.DESCR, B.BUD_START, B.BUD_FIN, B.TOTAMOUNT, B.BUSAMOUNT, "
                      "A.ACCTCODE, A.TYPECODE, ")
                        + linesBetween(s("B.BUD_START"), s(":dToday"))
                        + s(" AS YTD FROM LQBUDCNTR B JOIN LQACCDET A ON A.FULLCODE = B.FULLCODE AND A.COYCODE = B.COYCODE "
                            "WHERE ")
                        + where + order);
    q.bind(s("sCoyCode"), data::companyText(selection.coyCode));
    if (dept)
        q.bind(s("sLinkCode"), selection.deptLinkCode);
    if (!selection.fullCode.isEmpty())
        q.bind(s("sFullCode"), selection.fullCode);
    q.bind(s("dToday"), selection.today);
    if (!q.open())
        return failed(db, q);
    // Prepared once and reused for each budget: the loop binds the new keys, opens it, reads it
    // through and closes it again before the next round.
    db::Query periods(db, budgetReportPeriodsSql());
    for (; !q.eof(); q.next()) {
        BudgetReportBudget b;
        b.acctCode = q.str(s("ACCTCODE"));
        b.descr = q.str(s("DESCR"));
        b.start = q.date(s("BUD_START"));
        b.finish = q.date(s("BUD_FIN"));
        b.totAmount = q.num(s("TOTAMOUNT"));
        b.ytdActual = q.num(s("YTD"));
        // Remaining is measured against the business amount, not the total printed beside it. With
        // TOTAMOUNT 1200, BUSAMOUNT 900 and actuals of 300 it is 600, not 900.
        b.remaining = q.num(s("BUSAMOUNT")) - b.ytdActual;
        const bool income = q.str(s("TYPECODE")).trimmed().compare(s("INC"), Qt::CaseInsensitive) == 0;
        periods.bind(s("sCoyCode"), data::companyText(selection.coyCode));
        periods.bind(s("sBudgLink"), q.str(s("BUDGLINK")));
        periods.bind(s("sFullCode"), q.str(s("FULLCODE")));
        if (!periods.open())
            return failed(db, periods);
        for (; !periods.eof(); periods.next()) {
            BudgetReportPeriod p;
            p.begin = periods.date(s("PERIOD_BEG"));
            p.end = periods.date(s("PERIOD_END"));
            // A period's budget here is BAMOUNT plus DAMOUNT; TAMOUNT is not read by this report.
            p.budget = periods.num(s("BAMOUNT")) + periods.num(s("DAMOUNT"));
            p.actual = periods.num(s("ACTUAL"));
            // The sign is chosen so that a positive variation is favourable for either type. With
            // a budget of 100 and actuals of 120, an income account shows 20 and any other account
            // -20.
            p.variation = income ? p.actual - p.budget : p.budget - p.actual;
            b.totalBudget += p.budget;
            b.totalActual += p.actual;
            b.totalVariation += p.variation;
            b.periods.push_back(p);
        }
        periods.close();
        budgets.push_back(b);
    }
    return true;
}

// Turns each budget into a run of rows: budget, headings, its periods, totals. All figures were
// worked out in budgetReportData; nothing is summed here. An empty list gives a report with a
// title and no detail rows.
std::unique_ptr<report::Report> budgetReport(const QString &busName, const QString &deptName,
                                             const BudgetReportSelection &selection,
                                             const QList<BudgetReportBudget> &budgets)
{
    const bool dept = !selection.deptLinkCode.isEmpty();
    // The department report shortens the dates of the period rows only; the budget's own from and
    // to dates keep the long form.
    const QString dates = dept ? kShortDate : kLongDate;
    auto rpt = std::make_unique<report::Report>(budgetReportTitle());
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    rpt->setExports({report::ExportFormat::Pdf, report::ExportFormat::Csv, report::ExportFormat::Xlsx});

    report::Band &pageHeader = rpt->pageHeader(7);
    pageHeader.text(QStringLiteral("Print Date : ") + ui::formatDate(selection.today, kLongDate)).at(0, 1);
    pageHeader.computed([](const report::Context &c) { return QStringLiteral("Page :") + QLatin1Char(' ') + QString::number(c.pageNumber()); })
        .rightTo(190, 1);
    report::Band &title = rpt->titleBand(18).ruleBottom(0.5);
    QString heading = QStringLiteral("Budgets for :  ") + busName;
    if (dept)
        heading += QStringLiteral(" and for ") + QStringLiteral(" ") + deptName;
    title.text(heading).centreAcross(1).size(12).bold();
    title.text(budgetReportSelectionText(selection)).centreAcross(9);

    auto rows = lineRows();
    int index = 0;
    for (const BudgetReportBudget &b : budgets) {
        // Puts two budgets on a page: the break row comes before the third, fifth and so on (index
        // 2, 4, ...). Testing index > 0 keeps a break from coming before the first budget, and
        // none follows the last.
        if (index > 0 && index % 2 == 0)
            rows->add({s("break"), {}, {}, {}, {}, {}, {}, {}});
        ++index;
        rows->add({s("budget"), b.acctCode, b.descr, b.start, b.finish, b.totAmount, b.ytdActual, b.remaining});
        rows->add({s("headings"), {}, {}, {}, {}, {}, {}, {}});
        for (const BudgetReportPeriod &p : b.periods)
            rows->add({s("period"), {}, {}, p.begin, p.end, p.budget, p.actual, p.variation});
        rows->add({s("totals"), {}, {}, {}, {}, b.totalBudget, b.totalActual, b.totalVariation});
    }
    rpt->setData(rows);

    // A band of no height that exists only to force the new page. It prints nothing itself, so the
    // break row leaves no gap.
    kindBand(*rpt, s("break"), 0).newPageAfter();
    report::Band &budget = kindBand(*rpt, s("budget"), 22).ruleTop();
    budget.text(QStringLiteral("Account Code")).at(0, 2).bold();
    budget.field(s("CODE")).at(28, 2).bold();
    budget.field(s("TEXT")).box(60, 2, 130);
    budget.text(QStringLiteral("Budget is from :")).at(0, 8);
    budget.field(s("D1"), kLongDate).at(28, 8);
    budget.text(QStringLiteral("to :")).at(70, 8);
    budget.field(s("D2"), kLongDate).at(80, 8);
    budget.text(QStringLiteral("Total budget :")).at(0, 14);
    budget.field(s("N1"), kAmount).rightTo(58, 14);
    budget.text(QStringLiteral("Y.T.D. Actuals :")).at(66, 14);
    budget.field(s("N2"), kAmount).rightTo(122, 14);
    budget.text(QStringLiteral("Remaining Budget :")).at(128, 14);
    budget.field(s("N3"), kAmount).rightTo(190, 14);
    report::Band &headings = kindBand(*rpt, s("headings"), 7).ruleBottom();
    headings.text(QStringLiteral("Period Begins")).at(0, 1).bold();
    headings.text(QStringLiteral("Period Ends")).at(40, 1).bold();
    headings.text(QStringLiteral("Budget Amount ")).rightTo(120, 1).bold();
    headings.text(QStringLiteral("Actual Amount")).rightTo(155, 1).bold();
    headings.text(QStringLiteral("Variation")).rightTo(190, 1).bold();
    report::Band &period = kindBand(*rpt, s("period"), 5);
    period.field(s("D1"), dates).at(0, 0.5);
    period.field(s("D2"), dates).at(40, 0.5);
    period.field(s("N1"), kAmount).rightTo(120, 0.5);
    period.field(s("N2"), kAmount).rightTo(155, 0.5);
    period.field(s("N3"), kAmount).rightTo(190, 0.5);
    report::Band &totals = kindBand(*rpt, s("totals"), 10).ruleTop();
    totals.text(QStringLiteral("Totals ")).at(0, 1).bold();
    totals.field(s("N1"), kAmount).rightTo(120, 1).bold();
    totals.field(s("N2"), kAmount).rightTo(155, 1).bold();
    totals.field(s("N3"), kAmount).rightTo(190, 1).bold();
    return rpt;
}

// ---- business plan

bool businessPlanData(const db::Database &db, const BusinessPlanSelection &sel, BusinessPlanData &data)
{
    // Starting from an empty result matters because the revenue figures below are accumulated with
    // +=; values left from an earlier call would be added in.
    data = BusinessPlanData{};
    const bool dept = !sel.deptLinkCode.isEmpty();
    QString accounts = dept ? s("A.LINKCODE = :sLinkCode") : s("A.COYCODE = :sCoyCode");
    // Leaves out accounts that are both domestic and allocated at 100; a domestic account at 60
    // stays. The COALESCE calls are needed because a NULL in either column could make the whole
    // NOT condition NULL, and SQL would then drop the account silently.
    if (!sel.allAccounts)
        accounts += s(" AND NOT (COALESCE(A.DOMESTIC, 0) = 1 AND COALESCE(A.ALLOCPER, 0) = 100)");
    accounts += s(" AND A.TYPECODE = :sTypeCode");
    // A budget qualifies only when both its start and its finish lie within the dates, ends
    // included. One that merely overlaps the range is not listed.
    const QString headerInRange = s(" AND B.STATUS = :sStatus AND B.BUD_START BETWEEN :dFrom AND :dTo "
                                    "AND B.BUD_FIN BETWEEN :dFrom AND :dTo");
    const QString periodInRange = s(" AND P.PERIOD_BEG BETWEEN :dFrom AND :dTo AND P.PERIOD_END BETWEEN :dFrom AND :dTo");
    const QString join = s(" JOIN LQACCDET A ON A.FULLCODE = B.FULLCODE AND A.COYCODE = B.COYCODE ");
    // One binder for the three statements built from the accounts filter, so that the list, the
    // period sums and the header sums run with the same company or department, type, status and
    // dates.
    const auto bindAll = [&](db::Query &q, const QString &type) {
        q.bind(s("sCoyCode"), data::companyText(sel.coyCode));
        if (dept)
            q.bind(s("sLinkCode"), sel.deptLinkCode);
        q.bind(s("sTypeCode"), type);
        q.bind(s("sStatus"), sel.status);
        q.bind(s("dFrom"), sel.from);
        q.bind(s("dTo"), sel.to);
    };

    // Applies the date range to the periods as well and has no account join, so it needs only the
    // budget's two keys and the dates. It is shared by the income and the expense pass.
    db::Query periods(db, s("SELECT P.PERIOD_BEG, P.PERIOD_END, P.TAMOUNT, P.BAMOUNT FROM LQACCBUD P "
                            "WHERE P.BUDGLINK = :sBudgLink AND P.FULLCODE = :sFullCode")
                              + periodInRange + s(" ORDER BY P.PERIOD_BEG, P.ROWID"));
    for (const QString &type : {s("INC"), s("EXP")}) {
        const bool income = type == QLatin1String("INC");
        QList<PlanBudget> &out = income ? data.income : data.expenses;
        db::Query q(db, s("SELECT B.BUDGCODE, B.BUDGLINK, B.FULLCODE, B.DESCR AS BDESCR, A.DESCR AS ADESCR, B.BUD_START, "
                          "B.BUD_FIN FROM LQBUDCNTR B")
                            + join + s("WHERE ") + accounts + headerInRange + s(" ORDER BY B.FULLCODE, B.ROWID"));
        bindAll(q, type);
        if (!q.open())
            return failed(db, q);
        for (; !q.eof(); q.next()) {
            PlanBudget b;
            b.budgCode = q.str(s("BUDGCODE"));
            // Income rows are described by the account, expense rows by the budget itself.
            b.narrative = income ? q.str(s("ADESCR")) : q.str(s("BDESCR"));
            b.start = q.date(s("BUD_START"));
            b.finish = q.date(s("BUD_FIN"));
            periods.bind(s("sBudgLink"), q.str(s("BUDGLINK")));
            periods.bind(s("sFullCode"), q.str(s("FULLCODE")));
            periods.bind(s("dFrom"), sel.from);
            periods.bind(s("dTo"), sel.to);
            if (!periods.open())
                return failed(db, periods);
            for (; !periods.eof(); periods.next()) {
                // Brace initialisation follows the order of PlanPeriod's members: begin, end,
                // total, business. Reordering that struct would swap the figures without a compile
                // error.
                PlanPeriod p{periods.date(s("PERIOD_BEG")), periods.date(s("PERIOD_END")), periods.num(s("TAMOUNT")),
                             periods.num(s("BAMOUNT"))};
                b.total += p.total;
                b.business += p.business;
                b.periods.push_back(p);
            }
            periods.close();
            out.push_back(b);
        }

        // Every period of the qualifying accounts within the dates, of budgets of the status.
        db::Query sums(db, s("SELECT COALESCE(SUM(P.TAMOUNT), 0) AS T, COALESCE(SUM(P.BAMOUNT), 0) AS B FROM LQACCBUD P "
                             "JOIN LQBUDCNTR B ON B.BUDGLINK = P.BUDGLINK AND B.FULLCODE = P.FULLCODE")
                               + join + s("WHERE ") + accounts + s(" AND B.STATUS = :sStatus") + periodInRange);
        // These section totals rest on periods, not on the budgets listed above, so the two can
        // differ. Take a range of January to December and a budget from April to the next March at
        // 100 a month: its header is out of range and it is not listed, yet its nine periods from
        // April to December add 900 here. No row check is needed, as a sum without GROUP BY always
        // yields one row.
        bindAll(sums, type);
        if (!sums.open())
            return failed(db, sums);
        (income ? data.incomeTotal : data.expenseTotal) = sums.num(s("T"));
        (income ? data.incomeBusiness : data.expenseBusiness) = sums.num(s("B"));

        // Revenue is taken from the stored header totals of the budgets wholly within the range,
        // the same ones that are listed. It need not equal income total less expense total, since
        // those come from the periods.
        db::Query headers(db, s("SELECT COALESCE(SUM(B.TOTAMOUNT), 0) AS T, COALESCE(SUM(B.BUSAMOUNT), 0) AS B FROM LQBUDCNTR B")
                                  + join + s("WHERE ") + accounts + headerInRange);
        bindAll(headers, type);
        if (!headers.open())
            return failed(db, headers);
        // Income is added and expenses are subtracted over the two passes: 5000 of income and 3200
        // of expenses leave 1800, and a negative result means expenses exceed income.
        const double sign = income ? 1 : -1;
        data.revenueTotal += sign * headers.num(s("T"));
        data.revenueBusiness += sign * headers.num(s("B"));
    }
    return true;
}

// Lays the plan out as an income section, an expense section and a closing revenue row. The totals
// are printed as given in data and not recomputed from the listed budgets.
std::unique_ptr<report::Report> businessPlanReport(const QString &busName, const QString &deptName,
                                                   const BusinessPlanSelection &sel, const BusinessPlanData &data)
{
    // Positions in millimetres shared by the column headings and the bands, so that they stay
    // aligned. kRight is the printable width: 297 for landscape A4 less two margins of 10.
    constexpr double kRight = 277, kTotal = 232, kBegin = 120, kEnd = 165;
    auto rpt = std::make_unique<report::Report>(budgetReportTitle());
    rpt->page() = report::PageSetup::a4Landscape().withMargins(10);
    rpt->setExports({report::ExportFormat::Pdf, report::ExportFormat::Csv, report::ExportFormat::Xlsx});

    report::Band &pageHeader = rpt->pageHeader(7);
    pageHeader.text(QStringLiteral("Printed on :") + QLatin1Char(' ') + ui::formatDate(QDate::currentDate(), kShortDate))
        .at(0, 1);
    pageHeader.computed([](const report::Context &c) { return QStringLiteral("Page No:") + QLatin1Char(' ') + QString::number(c.pageNumber()); })
        .rightTo(kRight, 1);
    report::Band &title = rpt->titleBand(22);
    title.text(QStringLiteral("Business Plan - Income & Expense Budgets")).centreAcross(1).size(13).bold();
    title.text(QStringLiteral("Business plan between : ") + ui::formatDate(sel.from, kShortDate) + QStringLiteral(" ")
               + QStringLiteral("and ") + ui::formatDate(sel.to, kShortDate))
        .centreAcross(9);
    QString heading = QStringLiteral("Business Plan for :  ") + busName;
    if (!sel.deptLinkCode.isEmpty())
        heading += QStringLiteral(" and for : ") + QStringLiteral(" ") + deptName;
    title.text(heading).centreAcross(15).bold();
    report::Band &columns = rpt->columnHeader(8).ruleBottom();
    columns.text(QStringLiteral("Account Code")).at(0, 1).bold();
    columns.text(QStringLiteral("Narrative")).at(30, 1).bold();
    columns.text(QStringLiteral("Period Beginning Date")).at(kBegin, 1).bold();
    columns.text(QStringLiteral("Period Ending Date")).at(kEnd, 1).bold();
    columns.text(QStringLiteral("Total Budget")).rightTo(kTotal, 1).bold();
    columns.text(QStringLiteral("Business Budget")).rightTo(kRight, 1).bold();

    auto rows = lineRows();
    // Adds a caption, the budgets and a total row. A section without budgets still prints its
    // caption and total, so the reader sees the section is empty.
    const auto section = [&](const QString &caption, const QList<PlanBudget> &budgets, const QString &totalCaption,
                             double total, double business) {
        rows->add({s("section"), {}, caption, {}, {}, {}, {}, {}});
        for (const PlanBudget &b : budgets) {
            rows->add({s("budget"), b.budgCode, b.narrative, b.start, b.finish, {}, {}, {}});
            // The summary drops only the period rows; each budget keeps its total row, whose
            // figures were summed from those periods when the data was read.
            if (!sel.summary)
                for (const PlanPeriod &p : b.periods)
                    rows->add({s("period"), {}, {}, p.begin, p.end, p.total, p.business, {}});
            rows->add({s("budgettotal"), {}, QStringLiteral("Total this account : "), {}, {}, b.total, b.business, {}});
        }
        rows->add({s("sectiontotal"), {}, totalCaption, {}, {}, total, business, {}});
    };
    // The order of these calls and of the revenue row after them fixes the order on paper.
    section(QStringLiteral("Income :"), data.income, QStringLiteral("Total Budgeted Income :"), data.incomeTotal,
            data.incomeBusiness);
    section(QStringLiteral("Expenses :"), data.expenses, QStringLiteral("Total Budgeted Expenses"), data.expenseTotal,
            data.expenseBusiness);
    rows->add({s("revenue"), {}, QStringLiteral("Budgeted revenue : "), {}, {}, data.revenueTotal, data.revenueBusiness, {}});
    rpt->setData(rows);

    kindBand(*rpt, s("section"), 9).field(s("TEXT")).at(0, 2).size(11).bold();
    report::Band &budget = kindBand(*rpt, s("budget"), 6);
    budget.field(s("CODE")).at(0, 1).bold();
    budget.field(s("TEXT")).box(30, 1, 88);
    budget.text(QStringLiteral("From :")).at(kBegin, 1);
    budget.field(s("D1"), kShortDate).at(kBegin + 12, 1);
    budget.text(QStringLiteral("To :")).at(kEnd, 1);
    budget.field(s("D2"), kShortDate).at(kEnd + 10, 1);
    report::Band &period = kindBand(*rpt, s("period"), 5);
    period.field(s("D1"), kShortDate).at(kBegin, 0.5);
    period.field(s("D2"), kShortDate).at(kEnd, 0.5);
    period.field(s("N1"), kAmount).rightTo(kTotal, 0.5);
    period.field(s("N2"), kAmount).rightTo(kRight, 0.5);
    // The three total rows share one layout. Only a single budget's total differs, with a lower
    // band and plain type, so that section totals and revenue stand out.
    for (const QString &kind : {s("budgettotal"), s("sectiontotal"), s("revenue")}) {
        report::Band &band = kindBand(*rpt, kind, kind == QLatin1String("budgettotal") ? 7 : 9).ruleTop();
        const bool bold = kind != QLatin1String("budgettotal");
        band.field(s("TEXT")).at(30, 1.5).bold(bold);
        band.field(s("N1"), kAmount).rightTo(kTotal, 1.5).bold(bold);
        band.field(s("N2"), kAmount).rightTo(kRight, 1.5).bold(bold);
    }
    return rpt;
}

}  // namespace ledger
