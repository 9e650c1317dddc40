/*
 * Works out an account's statement for a range of dates and lays it out as a report.
 * computeBankStatement does all the arithmetic: it finds the balance before the range, then
 * carries it through the rows in order to the closing balance. bankStatementReport only formats
 * the finished figures and reads nothing from the database, so the same statement gives the same
 * report.
 */
#include "BankStatement.h"

#include "data/CompanyName.h"

#include "BankAccounts.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "platform/report/Report.h"
#include "platform/ui/Format.h"

namespace banking {

// Name and dates are filled before the account is looked up, so the statement of an unknown
// account still has them, with zero balances and no rows. A known account without rows in the
// range closes at its opening balance.
BankStatement computeBankStatement(const db::Database &db, int coyCode, const QString &acctNo, const QDate &from,
                                   const QDate &to)
{
    BankStatement s;
    s.from = from;
    s.to = to;
    s.busName = data::companyName(db, coyCode).value_or(QString());
    const auto account = findBankAccount(db, coyCode, acctNo);
    if (!account)
        return s;
    s.acctNo = account->acctNo;
    s.desc = account->desc;

    // The opening balance: the account's kept months before the first month of the range
    // (BANKMONTH, a few rows a year), and its rows of that month before the first day (the
    // account's date tag, ACCTDATE, alone); the rows of the range come in one pass.
    const QDate month(from.year(), from.month(), 1);
    // For a range from 15 March, `month` is 1 March: this query adds the months up to February and
    // the next one the rows of 1 to 14 March. The two meet at `month` without overlap, so no
    // amount counts twice.
    db::Query months(db, QStringLiteral("SELECT SUM(AMOUNT) AS TOTAL FROM BANKMONTH WHERE COYCODE = :coy "
                                        "AND BANKACCT = :acct AND MONTH < :month"));
    months.bind(QStringLiteral("coy"), coyCode);
    months.bind(QStringLiteral("acct"), account->acctNo);
    months.bind(QStringLiteral("month"), month);
    // The upper bound is exclusive, because the rows of the first day belong to the range itself.
    // When the range starts on the first of a month this query matches nothing.
    db::Query days(db, QStringLiteral("SELECT SUM(AMOUNT) AS TOTAL FROM LQBNKTR WHERE COYCODE = :coy "
                                      "AND BANKACCT = :acct AND TRANDATE >= :month AND TRANDATE < :from"));
    days.bind(QStringLiteral("coy"), coyCode);
    days.bind(QStringLiteral("acct"), account->acctNo);
    days.bind(QStringLiteral("month"), month);
    days.bind(QStringLiteral("from"), from);
    const double before = (months.open() ? months.num(QStringLiteral("TOTAL")) : 0.0)
                          + (days.open() ? days.num(QStringLiteral("TOTAL")) : 0.0);
    // With a statement balance of 500.00, 200.00 from the kept months and -50.00 from the days
    // before the range, the statement opens at 650.00.
    s.opening = money::roundCents(account->openBal + before);

    double balance = s.opening;
    // The rowid settles the order of rows with the same date and number, so each running balance
    // comes out the same every time. The question marks are filled in the order of the list, and
    // `row` follows the order of the selected columns.
    db.forEachRow(QStringLiteral("SELECT TRANDATE, TRANNUM, TRANTYPE, REASON, AMOUNT FROM LQBNKTR "
                                 "WHERE COYCODE = ? AND BANKACCT = ? AND TRANDATE >= ? "
                                 "AND TRANDATE <= ? ORDER BY TRANDATE, TRANNUM, rowid"),
                  {coyCode, account->acctNo.trimmed(), from, to}, [&](const QVariantList &row) {
                      StatementRow r;
                      r.date = QDate::fromString(row[0].toString(), Qt::ISODate);
                      r.tranNum = row[1].toLongLong();
                      r.tranType = row[2].toString();
                      r.narrative = row[3].toString();
                      const double amount = money::roundCents(row[4].toDouble());
                      // The sign picks the column: -30.00 becomes a withdrawal of 30.00. A zero
                      // amount counts as a deposit of 0.00, and the report then leaves both
                      // columns blank.
                      if (amount >= 0.0)
                          r.deposit = amount;
                      else
                          r.withdrawal = -amount;
                      // Rounded at each step, so that tiny errors of binary fractions do not pile
                      // up over a long range.
                      balance = money::roundCents(balance + amount);
                      r.balance = balance;
                      s.rows << r;
                      return true;
                  });
    s.closing = balance;
    return s;
}

QString bankStatementTitle() { return QStringLiteral("Bank statement"); }

// The caller owns the report. Rows and texts are copied out of `s`, so the report does not depend
// on the statement afterwards.
std::unique_ptr<report::Report> bankStatementReport(const BankStatement &s)
{
    auto rpt = std::make_unique<report::Report>(bankStatementTitle());
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    rpt->font().size = 9;
    rpt->setExports(report::allExportFormats());
    // The detail band finds its values by these names, and the values added below follow the same
    // order; a column added or moved has to change in all three places.
    auto rows = std::make_shared<report::ListData>(
        QStringList{"TRANDATE", "TRANNUM", "TRANTYPE", "REASON", "DEPOSIT", "WITHDRAWAL", "BALANCE"});
    // An empty value instead of 0 keeps the unused amount column blank, where the number format
    // would print 0.00. The balance is always given.
    for (const StatementRow &r : s.rows)
        rows->add({r.date, r.tranNum, r.tranType, r.narrative, r.deposit != 0.0 ? QVariant(r.deposit) : QVariant(),
                   r.withdrawal != 0.0 ? QVariant(r.withdrawal) : QVariant(), r.balance});
    rpt->setData(rows);
    // An account without movements still gets its page with the opening and closing balance.
    rpt->setPrintIfEmpty(true);

    const QString money = QStringLiteral("#,##0.00");
    const QString range = QStringLiteral("From ") + ui::formatDate(s.from, QStringLiteral("dd mmm yyyy"))
                          + QStringLiteral(" to ") + ui::formatDate(s.to, QStringLiteral("dd mmm yyyy"));
    // A4 is 210 mm wide; margins of 10 on both sides leave 190, the right edge that the last
    // column and both balances align to.
    report::Band &title = rpt->titleBand(26);
    title.text(s.busName).at(0, 0).size(14).bold();
    title.text(bankStatementTitle()).at(0, 7).size(12);
    title.text(QStringLiteral("Account : ") + s.acctNo + QStringLiteral("  ") + s.desc).at(0, 13);
    title.text(range).at(0, 18);
    report::Band &opening = rpt->titleBand(7);
    opening.text(QStringLiteral("Opening balance")).at(60, 1).bold();
    opening.text(ui::formatNumber(s.opening, money)).rightTo(190, 1).bold();

    // Headings and detail fields share their positions: left edges 0, 22, 42 and 55, right edges
    // 140, 165 and 190. Move them together.
    report::Band &heads = rpt->columnHeader(7).ruleBottom();
    heads.text(QStringLiteral("Date")).at(0, 1).bold();
    heads.text(QStringLiteral("Number")).at(22, 1).bold();
    heads.text(QStringLiteral("Type")).at(42, 1).bold();
    heads.text(QStringLiteral("Narrative")).at(55, 1).bold();
    heads.text(QStringLiteral("Deposits")).rightTo(140, 1).bold();
    heads.text(QStringLiteral("Withdrawals")).rightTo(165, 1).bold();
    heads.text(QStringLiteral("Balance")).rightTo(190, 1).bold();

    report::Band &line = rpt->detail(5);
    line.field(QStringLiteral("TRANDATE"), QStringLiteral("dd mmm yyyy")).at(0, 0.5);
    line.field(QStringLiteral("TRANNUM")).at(22, 0.5);
    line.field(QStringLiteral("TRANTYPE")).at(42, 0.5);
    line.field(QStringLiteral("REASON")).box(55, 0.5, 62);
    line.field(QStringLiteral("DEPOSIT"), money).rightTo(140, 0.5);
    line.field(QStringLiteral("WITHDRAWAL"), money).rightTo(165, 0.5);
    line.field(QStringLiteral("BALANCE"), money).rightTo(190, 0.5);

    report::Band &closing = rpt->summary(8).ruleTop();
    closing.text(QStringLiteral("Closing balance")).at(60, 2).bold();
    closing.text(ui::formatNumber(s.closing, money)).rightTo(190, 2).bold();

    // The text is made for each page from its context, since the page number is not known while
    // the report is being built.
    rpt->pageFooter(6).computed([](const report::Context &c) {
        return QStringLiteral("Page %1").arg(c.pageNumber());
    }).rightTo(190, 1);
    return rpt;
}

}  // namespace banking
