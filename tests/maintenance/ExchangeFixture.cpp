/*
 * Seeds two companies' books with fixed rows whose figures and link keys agree across tables, and
 * splits a file's bytes into lines for checking. addExchangeBooks names the companies, gives each
 * its accounts through addExchangeChart, then posts journal lines, bank transactions and one
 * cheque for company 1. The rows refer to each other by text keys built here from company, bank,
 * account and transaction numbers, so a key changed in one insert must change in the others too.
 * crlfLines stands apart and touches no database.
 */
#include "ExchangeFixture.h"

namespace tvtest {

void addExchangeChart(AppDatabase &app, int coyCode, double balance)
{
    const QString coy = QString::number(coyCode);
    // Company 1 gets "1-1", so its account 200 has the FULLCODE "1-1-200". The journal lines in
    // addExchangeBooks spell that prefix out by hand and must keep matching it.
    const QString link = coy + QStringLiteral("-1");
    struct Account {
        const char *code, *type, *expCode;
        int domestic, allocPer;
    };
    for (const Account &a : {Account{"200", "INC", "4-1000", 0, 0}, Account{"610", "EXP", "6-1100", 0, 0},
                             Account{"650", "EXP", "6-1200", 1, 100}, Account{"660", "EXP", "6-1300", 1, 40},
                             Account{"700", "EXP", "", 0, 0}})
        app.insert("LQACCDET", {{"COYCODE", coy},
                                {"ACCTCODE", a.code},
                                {"FULLCODE", link + QLatin1Char('-') + QLatin1String(a.code)},
                                {"LINKCODE", link},
                                {"BRANCH", 1},
                                {"TYPECODE", a.type},
                                {"DOMESTIC", a.domestic},
                                {"ALLOCPER", a.allocPer},
                                {"EXPCODE", a.expCode}});
    // Both companies hold the same account number; BANKLINK tells them apart by its leading
    // company code.
    app.insert("LQBNKACT", {{"COYCODE", coy},
                            {"ACCTNO", kExchangeAccount},
                            {"BANKCODE", "ANZ"},
                            {"BANKLINK", coy + QStringLiteral("-ANZ-") + kExchangeAccount},
                            {"CURRBAL", balance}});
}

void addExchangeBooks(AppDatabase &app)
{
    app.setCompany({{"BUSNAME", "Acme Ltd"}, {"BUSCODE", "ACME"}});
    app.setCompany({{"BUSNAME", "Beta Ltd"}, {"BUSCODE", "BETA"}}, 2);
    // The balance is stored as given, not worked out from the bank rows below, which add up to
    // -154.00.
    addExchangeChart(app, 1, 1000.0);
    addExchangeChart(app, 2);
    struct Line {
        QDate date;
        const char *ref, *reason, *type, *acct;
        double amount, gst, bus;
        int lineNo, banked;
        const char *desc, *supp;
    };
    // GST is the 15% contained in the full amount, 3/23 of it: 40.00 gives 5.22. The business part
    // is typed in too and must agree with the chart's ALLOCPER: 40 on account 660 leaves 60.00 of
    // 100.00, while its GST of 13.04 still covers the whole.
    const QList<Line> lines{
        {QDate(2024, 4, 2), "6", "DEP", "I", "200", 115.0, 15.0, 115.0, 1, 1, "Sales, cash", ""},
        {QDate(2024, 4, 3), "7", "WD", "E", "610", 57.5, 7.5, 57.5, 1, 1, "Paper \"A4\"", ""},
        {QDate(2024, 4, 4), "8", "CSH", "E", "650", 40.0, 5.22, 0.0, 1, 0, "Home phone", ""},
        {QDate(2024, 4, 5), "9", "CSH", "E", "660", 100.0, 13.04, 60.0, 1, 0, "Vehicle Ōtaki", ""},
        {QDate(2024, 4, 6), "101", "CHQ", "E", "610", 23.0, 3.0, 23.0, 1, 1, "Pens", "ACME"},
        {QDate(2024, 4, 6), "101", "CHQ", "E", "700", 11.5, 1.5, 11.5, 2, 1, "=1+2 misc", "ACME"},
        {QDate(2024, 5, 2), "13", "DEP", "I", "200", 23.0, 3.0, 23.0, 1, 1, "May sales", ""},
    };
    for (const Line &l : lines) {
        // Decides the bank link alone; BANKACCT and HASBNKACCT follow the row's own column. Cash
        // lines get "0-0-0", which matches no bank row.
        const bool banked = l.banked == 1 || QLatin1String(l.reason) == QLatin1String("CHQ");
        // The description is decoded as UTF-8 because the Ō of "Ōtaki" lies outside Latin-1 and
        // would otherwise turn into two characters.
        app.insert("LQACTTR", {{"COYCODE", "1"},
                               {"ACCTCODE", l.acct},
                               {"FULLCODE", QStringLiteral("1-1-") + QLatin1String(l.acct)},
                               {"LINKCODE", "1-1"},
                               {"BRANCH", 1},
                               {"REF", l.ref},
                               {"SUPPCODE", l.supp},
                               {"GSTTYPE", "N"},
                               {"LINENO", l.lineNo},
                               {"BANKACCT", l.banked ? kExchangeAccount : QString()},
                               {"DESC", QString::fromUtf8(l.desc)},
                               {"AMOUNT", l.amount},
                               {"BUSAMT", l.bus},
                               {"GSTAMT", l.gst},
                               {"TRANNUM", QString::fromLatin1(l.ref).toInt()},
                               {"TRANDATE", l.date},
                               {"HASBNKACCT", l.banked},
                               {"TRANTYPE", l.type},
                               {"REASON", l.reason},
                               {"BNKLINKNO", banked ? QStringLiteral("ANZ-") + kExchangeAccount + QLatin1Char('-') + l.ref
                                                    : QStringLiteral("0-0-0")}});
    }
    struct Bank {
        QDate date;
        int number;
        double amount;
        const char *type, *source, *reason;
        int details;
    };
    for (const Bank &b : {Bank{QDate(2024, 4, 2), 6, 115.0, "DEP", "Misc", "Deposit", 1},
                          Bank{QDate(2024, 4, 3), 7, -57.5, "WD", "Misc", "Withdrawal", 1},
                          Bank{QDate(2024, 4, 6), 101, -34.5, "CHQ", "CHEQUE", "Cheque 101", 1},
                          Bank{QDate(2024, 4, 9), 12, -200.0, "TR", "TRNFR", "To savings", 0},
                          Bank{QDate(2024, 5, 2), 13, 23.0, "DEP", "Misc", "May deposit", 1}})
        app.insert("LQBNKTR", {{"COYCODE", 1},
                               {"BANKCODE", "ANZ"},
                               {"BANKACCT", kExchangeAccount},
                               {"BANKLINK", QStringLiteral("1-ANZ-") + kExchangeAccount},
                               {"BNKTRNLNK", QStringLiteral("ANZ-") + kExchangeAccount + QLatin1Char('-') + QString::number(b.number)},
                               {"TRANDATE", b.date},
                               {"TRANNUM", b.number},
                               {"AMOUNT", b.amount},
                               {"TRANTYPE", b.type},
                               {"SOURCE", b.source},
                               {"REASON", b.reason},
                               {"CSHACCDET", b.details},
                               {"CONFIRMED", 1}});
    // The totals are those of the two lines: 23.00 + 11.50 = 34.50, and GST 3.00 + 1.50 = 4.50.
    // CHQBNKCOY joins cheque, account and company, and is the same on the header and its lines.
    app.insert("LQCHHDR", {{"COYCODE", "1"},
                           {"CHEQUENO", "101"},
                           {"TRANNUM", 101},
                           {"CHQDATE", QDate(2024, 4, 6)},
                           {"AMOUNT", 34.5},
                           {"GSTAMT", 4.5},
                           {"CHQBNKCOY", QStringLiteral("101-") + kExchangeAccount + QStringLiteral("-1")}});
    // Both tuples must deduce to the same type for the list to compile, so amounts need their
    // decimal point: 3.0, not 3.
    for (const auto &[line, acct, amount, gst, narrative] :
         {std::tuple{1, "610", 23.0, 3.0, "Pens"}, std::tuple{2, "700", 11.5, 1.5, "=1+2 misc"}})
        app.insert("LQCHQDET", {{"COYCODE", 1},
                                {"CHEQUENO", "101"},
                                {"LINENO", line},
                                {"ACCTNO", acct},
                                {"TOT_AMT", amount},
                                {"GSTAMT", gst},
                                {"NARRATIVE", narrative},
                                {"CHQDATE", QDate(2024, 4, 6)},
                                {"CHQBNKCOY", QStringLiteral("101-") + kExchangeAccount + QStringLiteral("-1")}});
}

QStringList crlfLines(const QByteArray &bytes, bool utf8, bool *allCrLf)
{
    // Catches a last line without its LF: "a\r" would pass the check in the loop, which sees only
    // the CR. Empty input counts as all CR LF.
    if (allCrLf)
        *allCrLf = bytes.isEmpty() || bytes.endsWith("\r\n");
    // The piece after the final LF is empty and is no line, so just that one goes: "a\r\n\r\n"
    // still yields "a" and a blank line. Empty input splits into one empty piece and so gives no
    // lines.
    QList<QByteArray> parts = bytes.split('\n');
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList lines;
    for (QByteArray p : parts) {
        // A lone LF still ends a line but clears the flag, which nothing sets again. One CR is
        // taken off at most, so a doubled one stays visible in the text.
        if (p.endsWith('\r'))
            p.chop(1);
        else if (allCrLf)
            *allCrLf = false;
        lines << (utf8 ? QString::fromUtf8(p) : QString::fromLatin1(p));
    }
    return lines;
}

}  // namespace tvtest
