// The GST return worked out without the window: the period rule, the next period, Inland
// Revenue's due dates, the captions, and boxes 5 to 15 of hand-worked books on each basis, with
// the rows no return may count left out and the sums read through their tags.

#include "GstFixture.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "data/LedgerLines.h"
#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "reports/gst/GstPeriods.h"
#include "reports/gst/GstReturn.h"

#include <QTest>

using gsttest::GstFixture;
using gsttest::kFrom;
using gsttest::kTo;

namespace {

gst::Boxes boxesOf(GstFixture &app, double box9 = 0.0, double manual = 0.0, const QDate &from = kFrom,
                   const QDate &to = kTo)
{
    db::Error error;
    const auto calc = gst::calculateReturn(app.database(), 1, from, to, box9, manual, &error);
    if (!calc)
        qWarning("%s", qPrintable(error.toString()));
    return calc ? calc->boxes : gst::Boxes{};
}

QList<double> list(const gst::Boxes &b)
{
    return {b.box5, b.box6, b.box7, b.box8, b.box9, b.box10, b.box11, b.box12, b.box13, b.box14, b.box15};
}

// The plan SQLite takes for a statement, one detail a line.
QStringList planOf(const db::Database &db, const QString &sql, const QVariantMap &values)
{
    db::Query q(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.bind(it.key(), it.value());
    QStringList out;
    if (!q.open())
        return {q.lastError().toString()};
    for (; !q.eof(); q.next())
        out << q.str(QStringLiteral("detail"));
    return out;
}

}  // namespace

class TestGstPeriods : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void periodRule_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("end");
        QTest::newRow("one month from April") << QDate(2024, 4, 1) << 1 << QDate(2024, 4, 30);
        QTest::newRow("two months from April") << QDate(2024, 4, 1) << 2 << QDate(2024, 5, 31);
        QTest::newRow("six months from April") << QDate(2024, 4, 1) << 6 << QDate(2024, 9, 30);
        QTest::newRow("November, one month") << QDate(2023, 11, 1) << 1 << QDate(2023, 11, 30);
        QTest::newRow("December, one month") << QDate(2023, 12, 1) << 1 << QDate(2023, 12, 31);
        QTest::newRow("December, two months") << QDate(2023, 12, 1) << 2 << QDate(2024, 1, 31);
        QTest::newRow("July, six months") << QDate(2024, 7, 1) << 6 << QDate(2024, 12, 31);
        QTest::newRow("August, six months") << QDate(2024, 8, 1) << 6 << QDate(2025, 1, 31);
        QTest::newRow("leap year February") << QDate(2024, 1, 1) << 2 << QDate(2024, 2, 29);
        QTest::newRow("common year February") << QDate(2023, 1, 1) << 2 << QDate(2023, 2, 28);
        QTest::newRow("a start mid-month") << QDate(2024, 5, 17) << 2 << QDate(2024, 6, 30);
        QTest::newRow("twelve months") << QDate(2024, 4, 1) << 12 << QDate(2025, 3, 31);
        QTest::newRow("no length counts as one month") << QDate(2024, 4, 1) << 0 << QDate(2024, 4, 30);
    }
    void periodRule()
    {
        QFETCH(QDate, start);
        QFETCH(int, months);
        QFETCH(QDate, end);
        QCOMPARE(gst::periodEnd(start, months), end);
    }

    void nextPeriodFollowsTheLastStoredReturn()
    {
        GstFixture app;
        QVERIFY(!gst::nextPeriodStart(app.database(), 1));  // no stored return: no next period
        app.insert(QStringLiteral("LQGST"), {{"COYNO", 1}, {"GSTBEGDATE", QDate(2024, 12, 1)},
                                             {"GSTENDDATE", QDate(2024, 12, 31)}});
        app.insert(QStringLiteral("LQGST"), {{"COYNO", 2}, {"GSTBEGDATE", QDate(2025, 5, 1)},
                                             {"GSTENDDATE", QDate(2025, 6, 30)}});
        QCOMPARE(*gst::nextPeriodStart(app.database(), 1), QDate(2025, 1, 1));
        // The most recently stored row is the last return, whatever its dates.
        app.insert(QStringLiteral("LQGST"), {{"COYNO", 1}, {"GSTBEGDATE", QDate(2024, 2, 1)},
                                             {"GSTENDDATE", QDate(2024, 3, 31)}});
        QCOMPARE(*gst::nextPeriodStart(app.database(), 1), QDate(2024, 4, 1));
    }

    void dueDates_data()
    {
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QDate>("due");
        const QList<QDate> expected{QDate(2024, 2, 28), QDate(2024, 3, 28), QDate(2024, 5, 7),  QDate(2024, 5, 28),
                                    QDate(2024, 6, 28), QDate(2024, 7, 28), QDate(2024, 8, 28), QDate(2024, 9, 28),
                                    QDate(2024, 10, 28), QDate(2024, 11, 28), QDate(2025, 1, 15),
                                    QDate(2025, 1, 28)};
        for (int month = 1; month <= 12; ++month) {
            const QDate end = gst::periodEnd(QDate(2024, month, 1), 1);
            QTest::newRow(qPrintable(end.toString(Qt::ISODate))) << end << expected[month - 1];
        }
    }
    void dueDates()
    {
        QFETCH(QDate, end);
        QFETCH(QDate, due);
        QCOMPARE(gst::dueDate(end), due);
    }

    void captionsAndLines()
    {
        QCOMPARE(gst::windowBox8Caption(15), QStringLiteral("Multiply Box 7 by three (3) and divide by twenty-three (23)."));
        QCOMPARE(gst::windowBox12Caption(15),
                 QStringLiteral("Multiply Box 11 by three (3) and divide by twenty-three (23)."));
        QCOMPARE(gst::windowBox8Caption(12.5), QStringLiteral("Divide Box 7 by 9.00"));
        QCOMPARE(gst::windowBox12Caption(12.5), QStringLiteral("Divide Box 11 by 9.00"));
        QCOMPARE(gst::returnBox8Caption(12.5), QStringLiteral("Divide the amount in Box 7 by 9.00"));
        QCOMPARE(gst::returnBox12Caption(12.5), QStringLiteral("Divide the amount in Box 11 by  9.00"));
        QCOMPARE(gst::returnBox8Caption(15),
                 QStringLiteral("Multiply the amount in Box 7 by three (3) and divide by twenty-three (23)."));
        QCOMPARE(gst::windowBox8Caption(0), QStringLiteral("Divide Box 7 by 0.00"));
        QCOMPARE(gst::basisLine(QStringLiteral("P")), QStringLiteral("Payments Basis"));
        QCOMPARE(gst::basisLine(QStringLiteral("I")), QStringLiteral("Invoice Basis"));
        QCOMPARE(gst::basisLine(QStringLiteral("H")), QStringLiteral("Hybrid Basis"));
        QCOMPARE(gst::periodLine(1), QStringLiteral("ONE MONTH"));
        QCOMPARE(gst::periodLine(2), QStringLiteral("TWO MONTHLY"));
        QCOMPARE(gst::periodLine(6), QStringLiteral("SIX MONTHLY"));
        QCOMPARE(gst::periodLine(3), QString());
    }
};

class TestGstCalculation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A cash sale of 1,150.00, a zero-rated sale of 500.00, an expense of 230.00, an expense of
    // 115.00 on a 40 % private account and a supplier refund of 23.00, on the payments basis.
    void paymentsBasisBook_data()
    {
        QTest::addColumn<double>("storedPrivateGst");
        QTest::newRow("private row holds the whole GST") << 15.0;
        QTest::newRow("private row holds the business share's GST") << 9.0;
    }
    void paymentsBasisBook()
    {
        QFETCH(double, storedPrivateGst);
        GstFixture app(QStringLiteral("P"));
        app.line({"200", "I", 1150.0, 150.0});
        app.line({"200", "I", 500.0, 0.0, -1, true});
        app.line({"400", "E", 230.0, 30.0, -1, false, QDate(2024, 6, 1), 0, {}, "1", {}, "WD"});
        app.line({"410", "E", 115.0, storedPrivateGst, 69.0, false, QDate(2024, 6, 2), 0, {}, "1", {}, "WD"});
        // A refund is money received on the account of the charge it refunds.
        app.line({"400", "I", 23.0, 3.0, -1, false, QDate(2024, 6, 3), 0, {}, "1", {}, "PAY"});
        // Never counted: another company, outside the period, already in a return.
        app.line({"200", "I", 1150.0, 150.0, -1, false, QDate(2024, 5, 15), 0, {}, "2"});
        app.line({"200", "I", 1150.0, 150.0, -1, false, QDate(2024, 7, 1)});
        app.line({"400", "E", 230.0, 30.0, -1, false, QDate(2024, 4, 30)});
        app.line({"200", "I", 1150.0, 150.0, -1, false, QDate(2024, 5, 20), 1});

        QCOMPARE(list(boxesOf(app)), (QList<double>{1673.0, 500.0, 1173.0, 153.0, 0.0, 153.0, 230.0, 30.0, 9.0,
                                                    39.0, 114.0}));
    }

    // One book written on each basis: receipts, refunds and payments of charges were settled at
    // writing as the basis has it.
    void eachBasis_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QList<double>>("boxes");
        QTest::newRow("payments") << "P"
                                  << QList<double>{2728.0, 60.0, 2668.0, 348.0, 12.5, 360.5, 276.0, 36.0, 9.0 + 4.0,
                                                   49.0, 311.5};
        QTest::newRow("invoice") << "I"
                                 << QList<double>{3289.0, 460.0, 2829.0, 369.0, 12.5, 381.5, 448.5, 58.5, 33.0 + 4.0,
                                                  95.5, 286.0};
        QTest::newRow("hybrid") << "H"
                                << QList<double>{3243.0, 460.0, 2783.0, 363.0, 12.5, 375.5, 391.0, 51.0, 24.0 + 4.0,
                                                 79.0, 296.5};
    }
    void eachBasis()
    {
        QFETCH(QString, basis);
        QFETCH(QList<double>, boxes);
        GstFixture app(basis);
        app.book();
        QCOMPARE(list(boxesOf(app, 12.5, 4.0)), boxes);
    }

    void privateShareClaim_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("businessPercent");
        QTest::addColumn<double>("claim");
        QTest::newRow("whole GST stored") << 15.0 << 115.0 << 60.0 << 9.0;
        QTest::newRow("business share stored") << 9.0 << 115.0 << 60.0 << 9.0;
        QTest::newRow("less stored than the share holds") << 5.0 << 115.0 << 60.0 << 5.0;
        QTest::newRow("nothing stored") << 0.0 << 115.0 << 60.0 << 0.0;
        QTest::newRow("a reversal keeps its sign") << -15.0 << 115.0 << 60.0 << -9.0;
        QTest::newRow("cents") << 0.01 << 0.05 << 60.0 << 0.0;
        QTest::newRow("a charge's business amount") << 15.0 << 69.0 << 100.0 << 9.0;
    }
    void privateShareClaim()
    {
        QFETCH(double, stored);
        QFETCH(double, amount);
        QFETCH(double, businessPercent);
        QFETCH(double, claim);
        QCOMPARE(money::businessGstClaim(stored, amount, businessPercent, 15.0), claim);
    }

    void boxEightAndTwelveFollowTheirBoxes()
    {
        GstFixture app(QStringLiteral("P"));
        // Box 7 nil although the rows carry GST: box 8 shows 0.00.
        app.line({"200", "I", 100.0, 13.04});
        app.line({"200", "I", -100.0, 13.04});
        // Only part-private purchases: box 11 nil, box 12 0.00, box 13 keeps their GST.
        app.line({"410", "E", 115.0, 15.0, 69.0});
        const gst::Boxes b = boxesOf(app);
        QCOMPARE(b.box7, 0.0);
        QCOMPARE(b.box8, 0.0);
        QCOMPARE(b.box11, 0.0);
        QCOMPARE(b.box12, 0.0);
        QCOMPARE(b.box13, 9.0);
        QCOMPARE(b.box15, -9.0);
        QVERIFY(b.isRefund());
    }

    void refundFlag()
    {
        gst::Boxes b;
        b.box15 = 0.01;
        QVERIFY(!b.isRefund());
        b.box15 = 0.0;
        QVERIFY(b.isRefund());  // nothing to pay is a refund of nothing
        b.box15 = -3.0;
        QVERIFY(b.isRefund());
    }

    // A code used in two departments is two accounts: a department's line counts once, and a
    // company-level account's lines count however their writer spelt the company level.
    void linesFindTheirOneAccount()
    {
        GstFixture app(QStringLiteral("P"));
        app.line({"500", "I", 230.0, 30.0, -1, false, QDate(2024, 5, 17), 0, "1-2"});
        for (const char *link : {"1", "0", "1-0"})
            app.line({"200", "I", 115.0, 15.0, -1, false, QDate(2024, 5, 17), 0, link});
        app.line({"200", "I", 115.0, 15.0, -1, false, QDate(2024, 5, 17), 0, "1-5"});  // no such account
        const gst::Boxes b = boxesOf(app);
        QCOMPARE(b.box5, 575.0);
        QCOMPARE(b.box8, 75.0);
    }

    void writeOffsClaimTheirGstContent()
    {
        GstFixture app(QStringLiteral("I"), 2, 12.5);
        app.invoice(QStringLiteral("7"), 450.0, 0.0, QDate(2024, 4, 1), QStringLiteral("U"), true);
        app.writeOff(QStringLiteral("8"), 112.50, QDate(2024, 5, 9));  // GST content at 12.5 %
        app.writeOff(QStringLiteral("7"), 90.0, QDate(2024, 5, 9));    // a zero-rated invoice: none
        app.writeOff(QString(), 90.0, QDate(2024, 5, 9));              // of no invoice: not counted
        const gst::Boxes b = boxesOf(app);
        QCOMPARE(b.box11, 0.0);
        QCOMPARE(b.box13, 12.5);
        QCOMPARE(b.box15, -12.5);
    }

    // Inland Revenue's examples: a supply that carries no GST and is not marked zero-rated is
    // exempt and stays out of boxes 5 and 6 (box 7 and the GST do not change), on an invoice
    // and on a line of an invoice that carries GST; a zero-rated supply is one marked so.
    void exemptSuppliesStayOutOfTheSales_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::newRow("invoice") << "I";
        QTest::newRow("hybrid") << "H";
    }
    void exemptSuppliesStayOutOfTheSales()
    {
        QFETCH(QString, basis);
        GstFixture app(basis);
        app.invoice(QStringLiteral("2001"), 1150.0, 150.0, QDate(2024, 5, 2));
        app.invoice(QStringLiteral("2002"), 2000.0, 0.0, QDate(2024, 5, 3));  // exempt rent
        // 1,643.00 of which a line of 35.00 is without GST.
        const qint64 mixed = app.invoice(QStringLiteral("2003"), 1643.0, 209.74, QDate(2024, 5, 4));
        app.update(QStringLiteral("LQINVOICE"), QStringLiteral("rowid = ?"), {mixed}, {{"INVCLICOY", "2003-SMITH-1"}});
        app.insert(QStringLiteral("INVDETAIL"), {{"COYCODE", 1.0}, {"INVCLICOY", "2003-SMITH-1"}, {"INVNUM", "2003"},
                                                 {"LINEAMT", 1608.0}, {"LINEGST", 209.74}});
        app.insert(QStringLiteral("INVDETAIL"), {{"COYCODE", 1.0}, {"INVCLICOY", "2003-SMITH-1"}, {"INVNUM", "2003"},
                                                 {"LINEAMT", 35.0}, {"LINEGST", 0.0}});
        app.invoice(QStringLiteral("2004"), 1920.0, 0.0, QDate(2024, 5, 5), QStringLiteral("U"), true);
        const gst::Boxes b = boxesOf(app);
        QCOMPARE(b.box5, 1150.0 + 1608.0 + 1920.0);
        QCOMPARE(b.box6, 1920.0);
        QCOMPARE(b.box7, 1150.0 + 1608.0);
        QCOMPARE(b.box8, 359.74);
        // On standard-rated and exempt sales box 8 is box 7 times 3/23, as the form says.
        QCOMPARE(b.box8, money::gstContent(b.box7, 15.0));
        const auto calc = gst::calculateReturn(app.database(), 1, kFrom, kTo, 0, 0);
        QVERIFY(calc);
        QCOMPARE(calc->sums[gst::Source::ExemptSupplies].amount, 2035.0);
        QCOMPARE(calc->sums[gst::Source::ExemptSupplies].rows, 2);
    }

    // A write-off claims the amount written off over the invoice's total, times the GST the
    // invoice holds: on an invoice taxed on half its price, half of the 3/23.
    void writeOffsClaimTheirInvoicesShare()
    {
        GstFixture app(QStringLiteral("I"));
        app.invoice(QStringLiteral("3001"), 2000.0, 130.43, QDate(2024, 3, 1));
        app.invoice(QStringLiteral("3002"), 1150.0, 150.0, QDate(2024, 3, 2));
        app.writeOff(QStringLiteral("3001"), 2000.0, QDate(2024, 5, 9));
        app.writeOff(QStringLiteral("3002"), 400.0, QDate(2024, 5, 10));
        const gst::Boxes b = boxesOf(app);
        QCOMPARE(b.box13, 130.43 + 52.17);
    }

    // A receipt on an invoice written off before recovers what it brings beyond what the invoice
    // still owed after the write-off; the GST of that, as the invoice holds it, goes to box 9
    // with the adjustment typed. The payments basis counts the receipt's line instead.
    void badDebtsRecoveredGoToBoxNine_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<double>("recovered");
        QTest::newRow("invoice") << "I" << 208.70 + 78.26;
        QTest::newRow("hybrid") << "H" << 208.70 + 78.26;
        QTest::newRow("payments") << "P" << 0.0;
    }
    void badDebtsRecoveredGoToBoxNine()
    {
        QFETCH(QString, basis);
        QFETCH(double, recovered);
        GstFixture app(basis);
        const auto debtor = [&](const QString &no, double amount) {
            app.insert(QStringLiteral("DEBTORS"), {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"INVOICENO", no.toDouble()},
                                                   {"INVCLILNK", no + "-SMITH-1"}, {"AMOUNT", amount}});
        };
        // 1,600.00 written off whole in April, received in May.
        app.invoice(QStringLiteral("4001"), 1600.0, 208.70, QDate(2024, 3, 1));
        debtor(QStringLiteral("4001"), 1600.0);
        app.writeOff(QStringLiteral("4001"), 1600.0, QDate(2024, 4, 10), 1);
        app.receipt(QStringLiteral("4001"), QString(), 1600.0, 208.70, QDate(2024, 5, 20));
        // 1,000.00: 400.00 paid, 600.00 written off, then 700.00 received: 600.00 recovered.
        app.invoice(QStringLiteral("4002"), 1000.0, 130.43, QDate(2024, 3, 2));
        debtor(QStringLiteral("4002"), 1000.0);
        app.receipt(QStringLiteral("4002"), QString(), 400.0, 52.17, QDate(2024, 3, 20), 1);
        app.writeOff(QStringLiteral("4002"), 600.0, QDate(2024, 4, 11), 1);
        app.receipt(QStringLiteral("4002"), QString(), 700.0, 91.30, QDate(2024, 6, 1));
        // A receipt before its invoice's write-off recovers nothing.
        app.invoice(QStringLiteral("4003"), 230.0, 30.0, QDate(2024, 3, 3));
        debtor(QStringLiteral("4003"), 230.0);
        app.receipt(QStringLiteral("4003"), QString(), 115.0, 15.0, QDate(2024, 5, 2));
        app.writeOff(QStringLiteral("4003"), 115.0, QDate(2024, 6, 2), 1);
        app.update(QStringLiteral("TRANJOU"), {}, {}, {{"CLICODE", "SMITH"}});  // as the receipts window writes them
        const gst::Boxes b = boxesOf(app, 5.0);
        QCOMPARE(b.recoveredGst, recovered);
        QCOMPARE(b.box9, money::roundCents(5.0 + recovered));
        QCOMPARE(b.typedBox9(), 5.0);
        QCOMPARE(b.box10, money::roundCents(b.box8 + b.box9));
        if (basis != QLatin1String("P")) {
            const auto calc = gst::calculateReturn(app.database(), 1, kFrom, kTo, 0, 0);
            QVERIFY(calc);
            QCOMPARE(calc->sums[gst::Source::BadDebtsRecovered].amount, 1600.0 + 600.0);
        }
    }

    // The program's SQL functions belong to the connection: a second calculation while a query
    // of the connection is still reading its rows works out the same return.
    void aCalculationWhileAQueryReads()
    {
        GstFixture app(QStringLiteral("I"));
        app.book();
        const auto first = gst::calculateReturn(app.database(), 1, kFrom, kTo, 0, 0);
        QVERIFY(first);
        int rows = 0;
        bool same = true;
        QVERIFY(app.database().forEachRow(QStringLiteral("SELECT rowid FROM LQACTTR"), {}, [&](const QVariantList &) {
            ++rows;
            const auto again = gst::calculateReturn(app.database(), 1, kFrom, kTo, 0, 0);
            same = same && again && list(again->boxes) == list(first->boxes);
            return rows < 3;
        }));
        QVERIFY(same);
        QCOMPARE(rows, 3);
    }

    // The sums read a period's rows through the tags made for them, never the whole table.
    void sumsReadThroughTheirTags_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("tag");
        QTest::newRow("cash journal") << int(gst::Source::CashSales) << "LQACTTR_ACCTLINES";
        QTest::newRow("invoices") << int(gst::Source::Invoices) << "LQINVOICE_COYINVDATE";
        QTest::newRow("notes") << int(gst::Source::CustomerDebits) << "LQNOTES_COYNOTEDATE";
        QTest::newRow("receipts journal") << int(gst::Source::SupplierRefunds) << "TRANJOU_COYPAYDATE";
        QTest::newRow("charges") << int(gst::Source::Charges) << "CREDITORS_COYCHGDATE";
        QTest::newRow("write-offs") << int(gst::Source::WriteOffs) << "WRITEOFF_COYWRDATE";
        QTest::newRow("a write-off's invoice") << int(gst::Source::WriteOffs) << "LQINVOICE_COYINVNO";
        QTest::newRow("exempt lines") << int(gst::Source::ExemptSupplies) << "INVDETAIL_INVCLICOY";
        QTest::newRow("recoveries") << int(gst::Source::BadDebtsRecovered) << "TRANJOU_COYPAYDATE";
        QTest::newRow("a recovery's write-offs") << int(gst::Source::BadDebtsRecovered) << "WRITEOFF_INVOICENO";
        QTest::newRow("a recovery's debtor row") << int(gst::Source::BadDebtsRecovered) << "DEBTORS_INVCLILNK";
        QTest::newRow("a recovery's earlier receipts") << int(gst::Source::BadDebtsRecovered) << "TRANJOU_COYINVNO";
    }
    void sumsReadThroughTheirTags()
    {
        QFETCH(int, source);
        QFETCH(QString, tag);
        GstFixture app(QStringLiteral("I"));
        const gst::SourceSql s = gst::sourceSql(gst::Source(source));
        const QStringList plan = planOf(app.database(),
                                        QStringLiteral("SELECT SUM(%1), SUM(%2) FROM %3 WHERE %4")
                                            .arg(s.amount, s.gst, s.from, s.where()),
                                        {{QStringLiteral("sCoyCode"), QStringLiteral("1")},
                                         {QStringLiteral("dFrom"), kFrom},
                                         {QStringLiteral("dTo"), kTo},
                                         {QStringLiteral("fRate"), 15.0}});
        const QString text = plan.join(QLatin1Char('\n'));
        // On the server, which of the indexes that narrow the read an empty book's planner takes
        // is a tie (tvtest::usesTag): there the read goes through an index.
        QVERIFY2(app.database().isServer() ? tvtest::usesTag(app.database(), plan, tag)
                                           : text.contains(QStringLiteral("INDEX ") + tag),
                 qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("SCAN")) || text.contains(QStringLiteral("SCAN A USING INDEX")),
                 qPrintable(text));
    }
};

TV_TEST_CLASS(TestGstPeriods)
TV_TEST_CLASS(TestGstCalculation)
#include "tst_calculation.moc"
