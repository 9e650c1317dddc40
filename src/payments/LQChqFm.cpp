/*
 * Loads the payments of one company that carry a given number and lays each out as a page of
 * cheque stationery. readPayments() has to run first, because report() does no database work and
 * prints what the list holds at that moment. The name to pay is settled while reading. The words
 * of the amount are made while the report is built, from the same rounded figure that is printed
 * in digits.
 */
#include "LQChqFm.h"

#include "AmountInWords.h"
#include "LQChqRpt.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"

namespace {

report::Font chequeFont()
{
    report::Font font;
    font.family = QStringLiteral("Arial");
    font.size = 12;
    font.bold = true;
    return font;
}

}  // namespace

bool TChequePrintForm::readPayments(const db::Database &db, QString *error)
{
    // Emptied before the query runs, so a failed read leaves no cheque of an earlier payment to be
    // printed.
    cheques.clear();
    // The payee is looked up by what the payment itself says it pays.
    QString sql = QStringLiteral(
        "SELECT H.CHQDATE, H.AMOUNT, H.SUPPLIER, H.SUPPTYPE, H.CLIREFUND, "
        "(SELECT S.BUSNAME FROM LQSUPP S WHERE S.SUPPCOY = H.SUPPCOY ORDER BY S.rowid LIMIT 1) AS BUSNAME, "
        "(SELECT C.FULLNAME FROM CLIENTS C WHERE C.COYCODE = H.COYCODE AND C.CLICODE = H.CLICODE "
        "ORDER BY C.rowid LIMIT 1) AS FULLNAME "
        "FROM LQCHHDR H WHERE H.COYCODE = :sCoyCode");
    if (!sSupplier.trimmed().isEmpty())
        sql += QStringLiteral(" AND H.SUPPLIER = :sSupplier");
    db::Query q(db, sql + QStringLiteral(" AND H.TRANNUM = :sChequeNo ORDER BY H.rowid"));
    q.bind(QStringLiteral("sCoyCode"), sCoyCode.trimmed());
    q.bind(QStringLiteral("sSupplier"), sSupplier.trimmed());
    // Text that is no number converts to 0, so the query then looks for a payment numbered 0
    // instead of failing.
    q.bind(QStringLiteral("sChequeNo"), sChequeNo.trimmed().toLongLong());
    if (!q.open()) {
        if (error)
            *error = q.lastError().cause();
        return false;
    }
    for (q.first(); !q.eof(); q.next()) {
        ChequeToPrint cheque;
        cheque.date = q.date(QStringLiteral("CHQDATE"));
        cheque.amount = money::roundCents(q.num(QStringLiteral("AMOUNT")));
        // The refund flag is tested before the supplier type, so a refund names the customer even
        // when SUPPTYPE says REG. A registered supplier or customer that the subqueries don't find
        // leaves the name empty.
        if (q.integer(QStringLiteral("CLIREFUND")) == 1)
            cheque.payee = q.str(QStringLiteral("FULLNAME")).trimmed();
        else if (q.str(QStringLiteral("SUPPTYPE")).trimmed() == QLatin1String("REG"))
            cheque.payee = q.str(QStringLiteral("BUSNAME")).trimmed();
        else
            cheque.payee = q.str(QStringLiteral("SUPPLIER")).trimmed();
        cheques << cheque;
    }
    return true;
}

std::unique_ptr<report::Report> TChequePrintForm::report() const
{
    auto rpt = std::make_unique<report::Report>(TChequeReportForm::title());
    rpt->page() = report::PageSetup::custom(180, 70);
    rpt->font() = chequeFont();
    rpt->setPrintIfEmpty(true);

    auto rows = std::make_shared<report::ListData>(
        QStringList{QStringLiteral("CHQDATE"), QStringLiteral("PAYEE"), QStringLiteral("AMOUNT"), QStringLiteral("WORDS")});
    for (const ChequeToPrint &cheque : cheques)
        rows->add({cheque.date, cheque.payee, cheque.amount, payments::amountInWords(cheque.amount)});
    rpt->setData(rows);

    // One cheque a page. The figures keep their right edge and the words their box's width, but
    // neither is ever cut short: a cheque must say its whole amount.
    report::Band &cheque = rpt->detail(60).newPageAfter();
    // The sum is left edge plus width, in millimetres: 149.2 + 21.4 puts the right edge at 170.6
    // on the 180 mm page.
    cheque.field(QStringLiteral("CHQDATE"), QStringLiteral("dd mm yyyy")).rightTo(149.2 + 21.4, 12.7);
    cheque.field(QStringLiteral("PAYEE")).at(25.4, 23.3);
    cheque.field(QStringLiteral("AMOUNT"), QStringLiteral("0.00")).rightTo(147.9 + 18.8, 27.5);
    cheque.field(QStringLiteral("WORDS")).box(21.2, 29.6, 106.1, 13.0).stretch();
    return rpt;
}
