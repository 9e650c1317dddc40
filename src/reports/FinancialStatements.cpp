/*
 * Builds the printed lines and the totals of the trial balance, the balance sheet and the revenue
 * and income statements. Each statement opens a read snapshot and a figures run, takes its figures
 * through Reader, gives nothing at the first failed read, and finishes the snapshot before laying
 * out lines from the values in memory. The trial balance adds up its two columns as it prints
 * them; the others keep sums beside their lines. In the trial balance and the balance sheet one
 * debt enters in several parts (whole, net, GST, private share), so changing one part alone puts
 * the two sides out.
 */
#include "FinancialStatements.h"

#include "ReadSnapshot.h"

#include "ledger/AssetRecords.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"

#include <cmath>

namespace reports {

namespace {

using money::roundCents;

// A line with one amount in one column.
StatementLine amountLine(const QString &code, const QString &caption, int column, const Amount &amount,
                         LineLook look = LineLook::Plain)
{
    StatementLine line{code, caption, {}, look};
    // A column is known by its position in the list, so the columns before this one are filled
    // with empty amounts: for column 2 the list becomes two empty amounts and then this one.
    // Columns after it are not filled.
    while (line.amounts.size() < column)
        line.amounts << Amount{};
    line.amounts << amount;
    return line;
}

// The line has no amounts at all. A caller that wants some must give it a whole list before
// writing to a column by index, as the trial balance does for its opening line.
StatementLine captionLine(const QString &caption, LineLook look = LineLook::Plain)
{
    return StatementLine{{}, caption, {}, look};
}

// Compared in whole cents, so that the tiny remainder a sum of doubles can leave does not print a
// line for nothing.
bool notZero(double v) { return money::cents(v) != 0; }

// Keeps what a read gave; false when it failed (its error is already set).
struct Reader {
    // On failure `into` keeps what it had. The statements chain these calls with ||, which runs
    // from left to right and stops at the first failure: a later read may use what an earlier one
    // stored, and `error` stays the one set by the read that failed.
    template <typename T>
    bool take(std::optional<T> &&value, T &into)
    {
        if (!value)
            return false;
        into = std::move(*value);
        return true;
    }
};

bool beginSnapshot(const ReadSnapshot &snapshot, db::Error *error)
{
    // Without an active snapshot the reads of one statement could see the books at different
    // moments and its sides need not agree, so the statement is refused. The caller may have
    // passed no `error`.
    if (snapshot.isActive())
        return true;
    if (error)
        *error = snapshot.lastError();
    return false;
}

// Leaves withPrivate false, so wholly private accounts stay out unless the caller sets it
// afterwards, as revenueStatement does. An empty link code takes the accounts of every department.
AccountSelection selection(AccountType type, AccountUse use, QStringList leftOut = {}, QString linkCode = {})
{
    AccountSelection s;
    s.type = type;
    s.use = use;
    s.leftOut = std::move(leftOut);
    s.linkCode = std::move(linkCode);
    return s;
}

// The profit and loss accounts the income statement and the balance sheet's year take: not the
// asset sales or loans accounts, nor, while assets are held (their value stands instead), the
// asset purchases account.
AccountSetSelection profitAndLoss(const ledger::CapitalAccounts &cap, bool holdsAssets)
{
    // A capital account that is not set up has a blank code, which leaves nothing out, so the
    // lists need no test for it. A purchase of 1,000.00 left among the expenses while the asset is
    // held would be charged twice: once whole and again through its depreciation.
    AccountSetSelection s;
    s.use = AccountUse::ProfitAndLoss;
    s.incomeLeftOut = {cap.assetSales, cap.loans};
    if (holdsAssets)
        s.expenseLeftOut = {cap.assetPurchases};
    return s;
}

}  // namespace

QString betweenDatesText(const QDate &from, const QDate &to)
{
    return QStringLiteral("Between : ") + ui::formatDate(from, ui::shortDateMask()) + QLatin1Char(' ')
           + QStringLiteral("and ") + ui::formatDate(to, ui::shortDateMask());
}

// Used by both the trial balance and the income statement, so the depreciation line reads the same
// in each.
QString depreciationCaption(const QDate &from, const QDate &to)
{
    return QStringLiteral("Depreciation for the period :  ") + ui::formatDate(from, ui::shortDateMask())
           + QLatin1Char(' ') + QStringLiteral("to") + QLatin1Char(' ') + ui::formatDate(to, ui::shortDateMask());
}

// ---- the trial balance

std::optional<TrialBalanceStatement> trialBalance(const db::Database &db, int coyCode, const QDate &from,
                                                  const QDate &to, double tranCFwd, db::Error *error)
{
    // The snapshot is made before the run, so the run, destroyed first, does not outlive the view
    // of the books its shared figures were read from.
    ReadSnapshot snapshot(db);
    FiguresRun run;
    if (!beginSnapshot(snapshot, error))
        return std::nullopt;
    Reader r;
    TrialBalanceStatement tb;
    tb.from = from;
    tb.to = to;
    ledger::DepreciationControl control;
    QList<ledger::AssetHeld> assets;
    double prior = 0.0, depreciation = 0.0;
    Receivables rec;
    Payables pay;
    PeriodGst gst;
    double cashBeforePeriod = 0.0;
    MoneyMoves inPeriod;
    QList<BankBalance> banks;
    BusinessSums assetSales;
    // The control row has to be read before the asset sales sum at the end of the chain, which
    // takes its account code from it. What is owed and the assets held are read as at the last
    // day; GST, depreciation and money moves cover the period; the older assets' value and the
    // cash before it belong to its start.
    if (!r.take(readReportCompany(db, coyCode, error), tb.company)
        || !r.take(ledger::readDepreciationControl(db, coyCode, error), control)
        || !r.take(ledger::assetsHeld(db, coyCode, to, error), assets)
        || !r.take(ledger::priorAssetValue(db, coyCode, from, error), prior)
        || !r.take(ledger::depreciationForPeriod(db, coyCode, from, to, error), depreciation)
        || !r.take(receivables(db, coyCode, to, error), rec)
        || !r.take(payables(db, coyCode, to, error), pay)
        || !r.take(periodGst(db, coyCode, from, to, error), gst)
        || !r.take(cashBefore(db, coyCode, from, error), cashBeforePeriod)
        || !r.take(moneyMoves(db, coyCode, DateWindow::period(from, to), error), inPeriod)
        || !r.take(bankBalances(db, coyCode, from, to, BankBalanceRule::TrialBalance, error), banks)
        || !r.take(codeSums(db, coyCode, control.capital.assetSales, DateWindow::period(from, to), error), assetSales))
        return std::nullopt;
    const ledger::CapitalAccounts &cap = control.capital;
    const bool holdsAssets = !assets.isEmpty();
    // The asset sales account is kept out of the account lists because it has a line of its own
    // further down. The purchases account is left out only while assets are held, since their
    // value is then on the debit side in its place.
    const QStringList incomeLeftOut{cap.assetSales};
    const QStringList expenseLeftOut = holdsAssets ? QStringList{cap.assetPurchases} : QStringList{};
    QList<AccountAmount> income, expenses, bsIncome, bsExpenses;
    // Balance-sheet income is read up to the last day, the other three lists for the period. The
    // opening figure takes off what those income accounts stood at before: with 5,000.00 borrowed
    // earlier and 1,000.00 now, the account shows 6,000.00, the bank 6,000.00, and the opening
    // figure carries 5,000.00 of bank less 5,000.00 of loan, which is nothing.
    if (!r.take(accountAmounts(db, coyCode, selection(AccountType::Income, AccountUse::ProfitAndLoss, incomeLeftOut),
                               AmountRule::summed(), DateWindow::period(from, to), error),
                income)
        || !r.take(accountAmounts(db, coyCode, selection(AccountType::Expense, AccountUse::ProfitAndLoss, expenseLeftOut),
                                  AmountRule::lineByLine(), DateWindow::period(from, to), error),
                   expenses)
        || !r.take(accountAmounts(db, coyCode, selection(AccountType::Income, AccountUse::BalanceSheet, incomeLeftOut),
                                  AmountRule::summed(), DateWindow::upTo(to), error),
                   bsIncome)
        || !r.take(accountAmounts(db, coyCode, selection(AccountType::Expense, AccountUse::BalanceSheet, expenseLeftOut),
                                  AmountRule::lineByLine(), DateWindow::period(from, to), error),
                   bsExpenses))
        return std::nullopt;
    // The reads end here; what follows works on values already held.
    snapshot.finish();

    StatementLines &out = tb.lines;
    double debit = 0.0, credit = 0.0;
    // Prints and adds in one step, so a line sent through toDebit or toCredit is in the column's
    // total and one given straight to out.add is not. An amount without a value adds nothing.
    const auto toDebit = [&](const QString &code, const QString &caption, const Amount &a,
                             LineLook look = LineLook::Plain) {
        out.add(amountLine(code, caption, TbDebit, a, look));
        debit += a.value.value_or(0.0);
    };
    const auto toCredit = [&](const QString &code, const QString &caption, const Amount &a,
                              LineLook look = LineLook::Plain) {
        out.add(amountLine(code, caption, TbCredit, a, look));
        credit += a.value.value_or(0.0);
    };
    // 1. The opening figure: the position at the start of the period (tranCFwd, worked out by
    // the dialog: openingPosition) and the older assets' worth.
    tb.openingFigure = roundCents(tranCFwd + prior);
    {
        StatementLine line = captionLine(QStringLiteral("Opening balance :"));
        line.amounts = {Amount{}, Amount{}, Amount{}, Amount{}};
        // A negative figure goes to the debit side with its sign turned, a positive one to the
        // credit side. Both tests include zero, so an opening figure of nothing prints 0.00 in
        // both columns and changes neither total.
        if (money::cents(tb.openingFigure) <= 0) {
            line.amounts[TbDebit] = Amount::plain(-tb.openingFigure);
            debit += -tb.openingFigure;
        }
        if (money::cents(tb.openingFigure) >= 0) {
            line.amounts[TbCredit] = Amount::plain(tb.openingFigure);
            credit += tb.openingFigure;
        }
        out.add(line);
    }

    // 2 to 4. The income accounts, the unpaid sales and, without assets, the asset sales. What
    // customers owe is on the books whether or not an income account is: the unpaid sales and
    // their GST (as the documents record it, with its sign) are always taken.
    for (const AccountAmount &a : income)
        if (a.shown)
            toCredit(a.acctCode, a.descr, Amount::plain(a.amount));
    // One half of the receivable. An unpaid invoice of 110.00 with 10.00 GST gives 100.00 here and
    // 10.00 in the GST on sales, against the 110.00 debited as accounts receivable below.
    const double unpaid = rec.owingNet();
    if (notZero(unpaid))
        toCredit({}, QStringLiteral("Credit sales - unpaid:"), Amount::inParentheses(unpaid));
    double salesGst = gst.income + rec.owingGst();
    // Printed here only when no assets are held; otherwise the fixed assets section credits the
    // same sum, and printing both would count it twice.
    if (!cap.assetSales.isEmpty() && !holdsAssets && notZero(assetSales.net()))
        toCredit(cap.assetSales, QStringLiteral("Asset sales :"), Amount::plain(assetSales.net()));

    // 5 to 7. The expense accounts, the bills still to pay (their business share less the GST
    // it may claim), the depreciation.
    for (const AccountAmount &a : expenses)
        if (a.shown)
            toDebit(a.acctCode, a.descr, Amount::inParentheses(a.amount));
    // Holds the GST of the period's expense lines, of the unpaid bills and of the bad debts. A
    // write-off of 110.00 with 10.00 GST puts 10.00 here and 100.00 on the bad debts line, which
    // together meet the 110.00 credited as the provision.
    double expenseGst = gst.expense + pay.gst + rec.badDebts().gst;
    if (notZero(pay.net()))
        toDebit({}, QStringLiteral("Expenses - bills to pay:"), Amount::plain(pay.net()));
    if (notZero(depreciation))
        toDebit({}, depreciationCaption(from, to), Amount::plain(depreciation));

    // 8 to 10. The cash and bank balances.
    const double cb = roundCents(cashBeforePeriod + inPeriod.cash);
    if (!banks.isEmpty() || notZero(cb)) {
        out.heading(QStringLiteral("BALANCE SHEET"));
        out.heading(QStringLiteral("Bank and cash balances"));
        // A balance of nothing prints no cash line, though the headings still appear when there
        // are bank accounts.
        if (money::cents(cb) > 0)
            toDebit({}, QStringLiteral("Cash balance"), Amount::plain(cb));
        else if (money::cents(cb) < 0)
            toCredit({}, QStringLiteral("Cash balance"), Amount::plain(-cb));
        for (const BankBalance &b : banks) {
            const qint64 c = money::cents(b.balance);
            // An overdrawn account is credited with its sign turned. A balance of exactly 0.00
            // stands on the debit side for an account that starts after the period's first day and
            // on the credit side for the others; the totals are the same either way.
            const bool onDebit = b.startsAfterFrom ? c >= 0 : c > 0;
            if (onDebit)
                toDebit(b.acctNo, b.desc, Amount::plain(b.balance));
            else
                toCredit(b.acctNo, b.desc, Amount::plain(-b.balance));
        }
    }

    // 11 to 14. The fixed assets held, their value and the asset sales.
    if (holdsAssets) {
        out.heading(QStringLiteral("Fixed assets"));
        double values = 0.0;
        // The price, depreciation and value of each asset are added to the lines directly, so they
        // show how the value is reached without entering the totals. The sum of the current values
        // is what gets debited, once, after the loop.
        for (const ledger::AssetHeld &a : assets) {
            out.add(amountLine({}, a.itemDesc, TbAssetPrice, Amount::plain(roundCents(a.purPrice)), LineLook::Narrow));
            out.add(amountLine({}, QStringLiteral("Less accumulated depreciation"), TbAssetPrice,
                               Amount::plain(a.accumulated), LineLook::Narrow));
            out.add(amountLine({}, QStringLiteral("Current value :"), TbAssetValue, Amount::plain(a.currentValue()),
                               LineLook::Narrow));
            values += a.currentValue();
        }
        toDebit({}, QStringLiteral("Total value - fixed assets :"), Amount::plain(roundCents(values)));
        // Printed even at 0.00 while assets are held. Without an asset sales account the sum is
        // zero, because codeSums gives nothing for a blank code, and the caption is the one
        // without the space before its colon.
        toCredit(cap.assetSales,
                 cap.assetSales.isEmpty() ? QStringLiteral("Value of asset sales:") : QStringLiteral("Value of asset sales :"),
                 Amount::plain(assetSales.net()));
    }

    // 15 and 16. The balance-sheet accounts.
    for (const AccountAmount &a : bsIncome)
        if (a.shown)
            toCredit(a.acctCode, a.descr, Amount::plain(a.amount));
    for (const AccountAmount &a : bsExpenses)
        if (a.shown)
            toDebit(a.acctCode, a.descr, Amount::inParentheses(a.amount));
    // The private shares: of the period's bank and journal lines, and of what suppliers are
    // still owed (its business share is among the bills to pay).
    tb.drawings = roundCents(inPeriod.drawings + pay.privateShare());
    if (notZero(tb.drawings))
        toDebit({}, QStringLiteral("Drawings (private share) :"), Amount::inParentheses(tb.drawings));

    // 17 to 22. What customers and suppliers owe, the GST, the bad debts: written off and not
    // recovered since, less the GST they claim back (which the GST on expenses carries).
    toDebit({}, QStringLiteral("Accounts receivable :"), Amount::inParentheses(rec.owing()));
    toCredit({}, QStringLiteral("Accounts payable :"), Amount::plain(pay.owing));
    // Positive when more GST is owed on sales than is claimed on expenses, negative when the claim
    // is larger. It is kept for the caller and not printed as a line.
    tb.gstOwed = roundCents(salesGst - expenseGst);
    if (notZero(expenseGst))
        toDebit({}, QStringLiteral("G.S.T. on expenses :"), Amount::plain(roundCents(expenseGst)));
    if (notZero(salesGst))
        toCredit({}, QStringLiteral("G.S.T. on sales/income :"), Amount::plain(roundCents(salesGst)));
    toDebit({}, QStringLiteral("Bad debts"), Amount::plain(rec.badDebts().net()));
    toCredit({}, QStringLiteral("Provision for bad debts :"), Amount::plain(rec.badDebts().amount));

    // 23. Both totals.
    tb.debitTotal = roundCents(debit);
    tb.creditTotal = roundCents(credit);
    out.rule();
    StatementLine balances = captionLine(QStringLiteral("Balances"), LineLook::Bold);
    balances.amounts = {Amount{}, Amount{}, Amount::plain(tb.debitTotal), Amount::plain(tb.creditTotal)};
    out.add(balances);
    return tb;
}

// ---- the balance sheet

std::optional<BalanceSheetStatement> balanceSheet(const db::Database &db, int coyCode, const QDate &from,
                                                  const QDate &to, db::Error *error)
{
    // Reads the same books as the trial balance but takes the bank accounts by the AsAt rule. The
    // part of each balance from before the period comes from these same rows further down, so that
    // assets and equity follow one rule.
    ReadSnapshot snapshot(db);
    FiguresRun run;
    if (!beginSnapshot(snapshot, error))
        return std::nullopt;
    Reader r;
    BalanceSheetStatement bs;
    bs.from = from;
    bs.to = to;
    ledger::DepreciationControl control;
    QList<ledger::AssetHeld> assets;
    double depreciation = 0.0, prior = 0.0;
    Receivables rec;
    Payables pay;
    PeriodGst gst;
    double cashBeforePeriod = 0.0;
    MoneyMoves inPeriod;
    QList<BankBalance> banks;
    if (!r.take(readReportCompany(db, coyCode, error), bs.company)
        || !r.take(ledger::readDepreciationControl(db, coyCode, error), control)
        || !r.take(ledger::assetsHeld(db, coyCode, to, error), assets)
        || !r.take(ledger::depreciationForPeriod(db, coyCode, from, to, error), depreciation)
        || !r.take(ledger::priorAssetValue(db, coyCode, from, error), prior)
        || !r.take(receivables(db, coyCode, to, error), rec)
        || !r.take(payables(db, coyCode, to, error), pay)
        || !r.take(periodGst(db, coyCode, from, to, error), gst)
        || !r.take(cashBefore(db, coyCode, from, error), cashBeforePeriod)
        || !r.take(moneyMoves(db, coyCode, DateWindow::period(from, to), error), inPeriod)
        || !r.take(bankBalances(db, coyCode, from, to, BankBalanceRule::AsAt, error), banks))
        return std::nullopt;
    const ledger::CapitalAccounts &cap = control.capital;
    const bool holdsAssets = !assets.isEmpty();
    // Blank when no assets are held, and a blank code leaves nothing out, so the purchases account
    // is then listed like any other.
    const QString assetPurchases = holdsAssets ? cap.assetPurchases : QString();
    BusinessSums assetSales, loanSums, taxSums;
    QList<AccountAmount> bsExpenses, bsIncome;
    AccountSetSums result;
    QList<AccountAmount> bsIncomeInPeriod;
    // Loans and the other balance-sheet income accounts are read up to the last day because they
    // run on from year to year; asset sales, tax, profit and loss and balance-sheet expenses cover
    // the period. The loans and tax accounts are left out of the lists printed below because each
    // has its own line, while bsIncomeInPeriod keeps the loans for the sum of what stood before
    // the period.
    if (!r.take(codeSums(db, coyCode, cap.assetSales, DateWindow::period(from, to), error), assetSales)
        || !r.take(codeSums(db, coyCode, cap.loans, DateWindow::upTo(to), error), loanSums)
        || !r.take(codeSums(db, coyCode, cap.incomeTax, DateWindow::period(from, to), error), taxSums)
        || !r.take(accountSetSums(db, coyCode, profitAndLoss(cap, holdsAssets), DateWindow::period(from, to), error),
                   result)
        || !r.take(accountAmounts(db, coyCode, selection(AccountType::Income, AccountUse::BalanceSheet, {cap.assetSales}),
                                  AmountRule::summed(), DateWindow::period(from, to), error),
                   bsIncomeInPeriod)
        || !r.take(accountAmounts(db, coyCode,
                                  selection(AccountType::Expense, AccountUse::BalanceSheet, {cap.incomeTax, assetPurchases}),
                                  AmountRule::lineByLine(), DateWindow::period(from, to), error),
                   bsExpenses)
        || !r.take(accountAmounts(db, coyCode,
                                  selection(AccountType::Income, AccountUse::BalanceSheet, {cap.assetSales, cap.loans}),
                                  AmountRule::summed(), DateWindow::upTo(to), error),
                   bsIncome))
        return std::nullopt;
    snapshot.finish();

    // The period's profit and loss lines less depreciation; with what customers and suppliers
    // still owe net of the GST recorded on it, the income statement's net revenue.
    const double netRevenue = roundCents(result.income.net() - result.expense.net() - depreciation);
    // Already less the bad debts, and so is its GST. That is why no provision line appears here,
    // unlike in the trial balance.
    const double nr = rec.outstanding();
    const double arGst = rec.outstandingGst();
    const double np = pay.owing;
    const double loans = cap.loans.isEmpty() ? 0.0 : loanSums.business;
    const double prepaidTax = cap.incomeTax.isEmpty() ? 0.0 : taxSums.business;
    const double sales = assetSales.net();

    StatementLines &out = bs.lines;
    // These two print and add nothing, unlike the trial balance's helpers. A new line also has to
    // be added to its section's sum (bankTotal, other, values, equity) to count.
    const auto inner = [&](const QString &code, const QString &caption, const Amount &a) {
        out.add(amountLine(code, caption, BsInner, a));
    };
    const auto outer = [&](const QString &caption, const Amount &a) {
        out.add(amountLine({}, caption, BsOuter, a, LineLook::Bold));
    };
    double assetsTotal = 0.0;

    out.heading(QStringLiteral("Assets :"), LineLook::Large);
    const double cb = roundCents(cashBeforePeriod + inPeriod.cash);
    if (!banks.isEmpty() || notZero(cb)) {
        out.heading(QStringLiteral("Bank accounts and cash balances"));
        double bankTotal = cb;
        // With bank accounts but no cash the line still appears, without a caption.
        inner({}, notZero(cb) ? QStringLiteral("Cash balance") : QString(), Amount::inParentheses(cb));
        for (const BankBalance &b : banks) {
            inner(b.acctNo, b.desc, Amount::inParentheses(b.balance));
            bankTotal += b.balance;
        }
        bankTotal = roundCents(bankTotal);
        outer(QStringLiteral("Total cash and bank accounts :"), Amount::inParentheses(bankTotal));
        assetsTotal += bankTotal;
    }

    // The debtors and the prepaid tax are assets whether or not the company keeps balance-sheet
    // expense accounts.
    {
        out.heading(QStringLiteral("Other (current) Assets"));
        double other = nr;
        inner({}, QStringLiteral("Outstanding debtors (minus bad debts written off) :"), Amount::plain(nr));
        for (const AccountAmount &a : bsExpenses)
            if (a.shown) {
                inner(a.acctCode, a.descr, Amount::plain(a.amount));
                other += a.amount;
            }
        if (notZero(prepaidTax)) {
            other += prepaidTax;
            inner({}, QStringLiteral("Prepaid tax (Provisional and G.S.T.)"), Amount::plain(prepaidTax));
        }
        // Each section is rounded before it joins the assets total, so the total agrees with the
        // section totals as printed.
        other = roundCents(other);
        outer(QStringLiteral("Total other assets  :"), Amount::plain(other));
        assetsTotal += other;
    }

    if (holdsAssets) {
        out.heading(QStringLiteral("Fixed assets "));
        double values = 0.0;
        for (const ledger::AssetHeld &a : assets) {
            out.add(amountLine({}, a.itemDesc, BsAssetPrice, Amount::plain(roundCents(a.purPrice)), LineLook::Narrow));
            const Amount accumulated = money::cents(a.accumulated) > 0
                                           ? Amount::asText(QLatin1Char('(') + amountText(a.accumulated) + QLatin1Char(')'))
                                           : Amount::plain(a.accumulated);
            out.add(amountLine({}, QStringLiteral("Accumulated depreciation"), BsAssetPrice, accumulated, LineLook::Narrow));
            out.add(amountLine({}, QStringLiteral("Current value "), BsInner, Amount::plain(a.currentValue()),
                               LineLook::Narrow));
            values += a.currentValue();
        }
        if (notZero(sales))
            inner({}, QStringLiteral("Less sale of assets :"),
                  Amount::asText(QLatin1Char('(') + amountText(sales) + QLatin1Char(')')));
        // Sales in the period lower the value of what is held: assets now worth 1,200.00 with
        // sales of 200.00 net of GST give 1,000.00. The sales line is left out when they come to
        // nothing.
        const double fixedTotal = roundCents(values - sales);
        outer(QStringLiteral("Total value - fixed assets "), Amount::plain(fixedTotal));
        assetsTotal += fixedTotal;
    }
    bs.totalAssets = roundCents(assetsTotal);
    out.add(amountLine({}, QStringLiteral("Total Assets :"), BsGrand, Amount::plain(bs.totalAssets), LineLook::Large));

    out.heading(QStringLiteral("Liabilities & equity"), LineLook::Large);
    out.heading(QStringLiteral("Liabilities :"));
    inner({}, QStringLiteral("Accounts payable :"), Amount::plain(np));
    // The GST owed: the period's lines' GST and the GST recorded on what customers and
    // suppliers still owe, as the trial balance's two GST lines give it.
    bs.gstProvision = roundCents((gst.income + arGst) - (gst.expense + pay.gst));
    inner({}, QStringLiteral("G.S.T. provision :"), Amount::inParentheses(bs.gstProvision));
    // Without a loans account an empty line takes the place of the loans line.
    if (cap.loans.isEmpty())
        out.add(captionLine({}));
    else
        inner({}, cap.loans + QStringLiteral("   ") + QStringLiteral("Loans :"),
              notZero(loans) ? Amount::plain(loans) : Amount{});
    bs.totalLiabilities = roundCents(loans + bs.gstProvision + np);
    outer(QStringLiteral("Total liabilities"), Amount::plain(bs.totalLiabilities));
    double equity = 0.0;

    out.heading(QStringLiteral("Owner's equity :"));
    // The loans are not among these accounts; they stand under the liabilities above, and adding
    // them to equity too would count them twice.
    for (const AccountAmount &a : bsIncome)
        if (a.shown) {
            inner(a.acctCode, a.descr, Amount::plain(a.amount));
            equity += a.amount;
        }
    // The year's result: the income statement's net revenue, which takes what customers and
    // suppliers still owe net of its GST; its caption says which it is.
    bs.currentYear = roundCents((nr - arGst) - pay.net() + netRevenue);
    const QString yearCaption = money::cents(bs.currentYear) > 0   ? QStringLiteral("Current year earnings :")
                                : money::cents(bs.currentYear) < 0 ? QStringLiteral("Loss this year :")
                                                                   : QString();
    inner({}, yearCaption, Amount::inParentheses(bs.currentYear));
    equity += bs.currentYear;
    // What the owner had in the books when the period began, and the private shares drawn since
    // (of the period's bank and journal lines and of what suppliers are still owed).
    OpeningPosition opening;
    opening.cash = cashBeforePeriod;
    for (const BankBalance &b : banks)
        opening.banks += b.beforePeriod();
    opening.banks = roundCents(opening.banks);
    // What the balance-sheet income accounts (the loans among them) stood at before the period:
    // their figures at its end less the period's, read for the period alone.
    double incomeBefore = (cap.loans.isEmpty() ? 0.0 : loanSums.net());
    for (const AccountAmount &a : bsIncome)
        incomeBefore += a.amount;
    for (const AccountAmount &a : bsIncomeInPeriod)
        incomeBefore -= a.amount;
    opening.balanceSheetIncome = roundCents(incomeBefore);
    // The opening position subtracts the balance-sheet income, because the loans and the accounts
    // listed above already show those amounts up to the last day.
    bs.otherEquity = roundCents(opening.total() + prior);
    inner({}, QStringLiteral("Other equity"), Amount::plain(bs.otherEquity));
    equity += bs.otherEquity;
    bs.drawings = roundCents(inPeriod.drawings + pay.privateShare());
    if (notZero(bs.drawings)) {
        // Printed with its sign turned and taken off equity: the private share of an unpaid bill
        // is in accounts payable but is no cost of the business, so it falls on the owner.
        inner({}, QStringLiteral("Drawings (private share) :"), Amount::inParentheses(-bs.drawings));
        equity -= bs.drawings;
    }
    bs.ownersEquity = roundCents(equity);
    outer(QStringLiteral("Total owner's equity :"), Amount::inParentheses(bs.ownersEquity));
    bs.totalLiabilitiesAndEquity = roundCents(bs.totalLiabilities + bs.ownersEquity);
    out.add(amountLine({}, QStringLiteral("Total liabilities & equity"), BsGrand,
                       Amount::plain(bs.totalLiabilitiesAndEquity), LineLook::Large));
    return bs;
}

// ---- the revenue and income statements

double RevenueStatement::netRevenue() const { return roundCents(incomeTotal - expenseTotal); }
double IncomeStatement::netRevenue() const { return roundCents(incomeTotal - expenseTotal); }

namespace {

// The printed account lines of a section, added up.
double printAccounts(StatementLines &out, const QList<AccountAmount> &accounts, int column)
{
    double total = 0.0;
    for (const AccountAmount &a : accounts)
        if (a.shown) {
            out.add(amountLine(a.acctCode, a.descr, column, Amount::plain(a.amount)));
            total += a.amount;
        }
    return total;
}

// Nothing comes back only when the read fails; a department without a row gives an empty name, and
// the statement goes on. Of several matching rows the first stored one is used.
std::optional<QString> departmentName(const db::Database &db, int coyCode, const QString &linkCode, db::Error *error)
{
    db::Query q(db, QStringLiteral("SELECT BUSNAME FROM LQCOY WHERE COYCODE = :iCoyCode AND LINKCODE = :sLinkCode "
                                   "ORDER BY ROWID LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sLinkCode"), linkCode.trimmed());
    if (!q.open()) {
        if (error)
            *error = q.lastError();
        return std::nullopt;
    }
    return q.eof() ? QString() : q.str(QStringLiteral("BUSNAME"));
}

void addNetRevenue(StatementLines &out, double net)
{
    out.rule();
    out.add(amountLine({}, QStringLiteral("Net revenue : "), RevNet, Amount::plain(net), LineLook::Bold));
    out.rule();
}

}  // namespace

// Works from account lines alone: no unpaid sales or bills, no depreciation and no bad debts, and
// the capital accounts are not left out. With taxableOnly it takes the profit and loss accounts
// and the business amounts, otherwise accounts of either use and whole amounts.
std::optional<RevenueStatement> revenueStatement(const db::Database &db, int coyCode, const QDate &from,
                                                 const QDate &to, const RevenueOptions &options, db::Error *error)
{
    ReadSnapshot snapshot(db);
    FiguresRun run;
    if (!beginSnapshot(snapshot, error))
        return std::nullopt;
    Reader r;
    RevenueStatement rs;
    rs.from = from;
    rs.to = to;
    const AccountUse use = options.taxableOnly ? AccountUse::ProfitAndLoss : AccountUse::Either;
    AccountSelection incomeSel = selection(AccountType::Income, use, {}, options.linkCode);
    incomeSel.withPrivate = true;
    // Copied after withPrivate is set, so income and expenses cover the same department, use and
    // private accounts.
    AccountSelection expenseSel = incomeSel;
    expenseSel.type = AccountType::Expense;
    const AmountRule rule = AmountRule::statementLines(options.taxableOnly, options.excludeGst);
    QList<AccountAmount> income, expenses;
    if (!r.take(readReportCompany(db, coyCode, error), rs.company)
        || !r.take(accountAmounts(db, coyCode, incomeSel, rule, DateWindow::period(from, to), error), income)
        || !r.take(accountAmounts(db, coyCode, expenseSel, rule, DateWindow::period(from, to), error), expenses))
        return std::nullopt;
    if (!options.linkCode.trimmed().isEmpty() && !r.take(departmentName(db, coyCode, options.linkCode, error), rs.departmentName))
        return std::nullopt;
    snapshot.finish();

    rs.incomeTotal = roundCents(printAccounts(rs.lines, income, RevIncome));
    rs.lines.add(amountLine({}, QStringLiteral("Total Income :"), RevIncome, Amount::plain(rs.incomeTotal), LineLook::Bold));
    rs.expenseTotal = roundCents(printAccounts(rs.lines, expenses, RevExpense));
    rs.lines.add(amountLine({}, QStringLiteral("Total Expenses"), RevExpense, Amount::plain(rs.expenseTotal), LineLook::Bold));
    // netRevenue() works from the two totals, so both have to be set before this call.
    addNetRevenue(rs.lines, rs.netRevenue());
    return rs;
}

// Adds to the period's account lines what is still unpaid, the depreciation and the bad debts,
// giving the result the balance sheet shows as the current year's.
std::optional<IncomeStatement> incomeStatement(const db::Database &db, int coyCode, const QDate &from,
                                               const QDate &to, db::Error *error)
{
    ReadSnapshot snapshot(db);
    FiguresRun run;
    if (!beginSnapshot(snapshot, error))
        return std::nullopt;
    Reader r;
    IncomeStatement is;
    is.from = from;
    is.to = to;
    ledger::DepreciationControl control;
    QList<ledger::AssetHeld> assets;
    Receivables rec;
    Payables pay;
    if (!r.take(readReportCompany(db, coyCode, error), is.company)
        || !r.take(ledger::readDepreciationControl(db, coyCode, error), control)
        || !r.take(ledger::assetsHeld(db, coyCode, to, error), assets)
        || !r.take(receivables(db, coyCode, to, error), rec)
        || !r.take(payables(db, coyCode, to, error), pay)
        || !r.take(ledger::depreciationForPeriod(db, coyCode, from, to, error), is.depreciation))
        return std::nullopt;
    const AmountRule rule = AmountRule::statementLines(true, true);
    // Taken from the same helper as the balance sheet's year, so both leave out the same capital
    // accounts. The assets are read here just to know whether some are held.
    const AccountSetSelection accounts = profitAndLoss(control.capital, !assets.isEmpty());
    QList<AccountAmount> income, expenses;
    if (!r.take(accountAmounts(db, coyCode,
                               selection(AccountType::Income, AccountUse::ProfitAndLoss, accounts.incomeLeftOut), rule,
                               DateWindow::period(from, to), error),
                income)
        || !r.take(accountAmounts(db, coyCode,
                                  selection(AccountType::Expense, AccountUse::ProfitAndLoss, accounts.expenseLeftOut),
                                  rule, DateWindow::period(from, to), error),
                   expenses))
        return std::nullopt;
    snapshot.finish();

    // What customers still owe keeps its sign: receipts beyond the invoices lower the income.
    // The purchases still to pay are the business share of what suppliers are owed, less the GST
    // it may claim; the bad debts those written off and not recovered, less their GST.
    is.unpaidSales = rec.owingNet();
    is.purchasesToPay = pay.net();
    is.badDebts = rec.badDebts().net();
    StatementLines &out = is.lines;
    const double incomeLines = printAccounts(out, income, RevIncome);
    out.add(amountLine({}, QStringLiteral("Credit sales - unpaid"), RevIncome, Amount::plain(is.unpaidSales)));
    // The unpaid sales join the account lines before rounding: lines of 1,000.00 and an unpaid
    // invoice of 220.00 with 20.00 GST give 1,200.00.
    is.incomeTotal = roundCents(incomeLines + is.unpaidSales);
    out.add(amountLine({}, QStringLiteral("Total Income :"), RevIncome, Amount::plain(is.incomeTotal), LineLook::Bold));
    const double expenseLines = printAccounts(out, expenses, RevExpense);
    out.add(amountLine({}, QStringLiteral("Purchases - to pay :"), RevExpense, Amount::plain(is.purchasesToPay)));
    out.add(amountLine({}, depreciationCaption(from, to), RevExpense, Amount::plain(is.depreciation)));
    out.add(amountLine({}, QStringLiteral("Bad debts written off"), RevExpense, Amount::plain(is.badDebts)));
    // The bad debts are a cost here because the unpaid sales above still include what was written
    // off; a write-off of 100.00 net adds to both totals and leaves the net revenue as it would be
    // without the sale.
    is.expenseTotal = roundCents(expenseLines + is.purchasesToPay + is.depreciation + is.badDebts);
    out.add(amountLine({}, QStringLiteral("Total Expenses"), RevExpense, Amount::plain(is.expenseTotal), LineLook::Bold));
    addNetRevenue(out, is.netRevenue());
    return is;
}

}  // namespace reports
