// What suppliers are owed as at a day, with its business share and the GST it may claim, to
// the cent against the rule read charge by charge (every share through SHAREOF, the payment
// lines after the day summed for each charge): charges wholly due, part paid, settled, paid
// after the day, settled before, on and after a day, paid by several lines around a day, paid
// and the payment reversed, with notes, partly private, without GST, of no amount, of odd cents,
// of sums a double does not hold exactly, with empty fields, entered after the day, and a second
// company's charge of the same number; over days before, between and after their payments. The
// read starts from the tag of charges still owing and from the payment lines after the day, and
// walks no company's charges, on a book without planner statistics.

#include "AppDatabase.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "reports/FinancialFigures.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"

#include <QTest>

using namespace reports;

namespace {

struct Charge {
    const char *number;
    double amount, busAmt, gst;
    int hasGst;
    double paid, credit, debit;
    QDate entered;
};

// Each charge of ACME in company 1, with the payment lines that paid it (dated), as the writers
// leave them: AMTPAID the sum of its lines.
const Charge kCharges[] = {
    {"W1", 1150.00, 1150.00, 150.00, 1, 0, 0, 0, QDate(2016, 5, 2)},         // wholly due
    {"W2", 230.00, 230.00, 30.00, 1, 230.00, 0, 0, QDate(2016, 5, 3)},       // paid once (after some days)
    {"W3", 690.00, 690.00, 90.00, 1, 230.00, 46.00, 23.00, QDate(2016, 5, 4)},  // part paid, with notes
    {"P1", 1000.00, 600.00, 130.43, 1, 0, 0, 0, QDate(2016, 6, 1)},          // 40 % private, wholly due
    {"P2", 100.01, 33.33, 13.05, 1, 40.00, 0, 0, QDate(2016, 6, 2)},         // private, odd cents, part paid
    {"P3", 333.33, 111.11, 43.48, 1, 333.33, 0, 0, QDate(2016, 6, 3)},       // private, paid in two lines
    {"N1", 575.00, 575.00, 0, 0, 100.00, 0, 0, QDate(2016, 7, 1)},           // without GST
    {"Z1", 0, 0, 0, 1, 0, 0, 0, QDate(2016, 7, 2)},                          // of no amount
    {"R1", -115.00, -115.00, -15.00, 1, 0, 0, 0, QDate(2016, 7, 3)},         // a negative charge
    {"L1", 460.00, 460.00, 60.00, 1, 0, 0, 0, QDate(2017, 2, 1)},            // entered late
    {"F1", 230.00, 230.00, 30.00, 1, 230.00, 0, 0, QDate(2016, 5, 5)},       // settled before every day
    {"F2", 115.00, 115.00, 15.00, 1, 115.00, 0, 0, QDate(2016, 5, 6)},       // settled on a day
    {"F3", 200.00, 120.00, 15.65, 1, 200.00, 0, 0, QDate(2016, 5, 7)},       // private, settled after a day
    {"F4", 90.00, 90.00, 0, 0, 90.00, 0, 0, QDate(2016, 5, 8)},              // without GST, settled later
    {"M1", 300.00, 300.00, 39.13, 1, 300.00, 0, 0, QDate(2016, 5, 9)},       // three lines around a day
    {"D1", 500.00, 500.00, 65.22, 1, 450.00, 100.00, 50.00, QDate(2016, 5, 10)},  // notes, then settled
    {"V1", 80.00, 80.00, 10.43, 1, 80.00, 0, 0, QDate(2016, 5, 11)},         // paid, reversed, paid again
    {"X1", 0.30, 0.30, 0.04, 1, 0.1 + 0.2, 0, 0, QDate(2016, 5, 12)},        // 0.1 + 0.2 paid of 0.30
    {"X2", 0.1 + 0.2, 0.1 + 0.2, 0.04, 1, 0.30, 0, 0, QDate(2016, 5, 13)},   // 0.30 paid of 0.1 + 0.2
    {"X3", 100.005, 100.005, 13.04, 1, 100.00, 0, 0, QDate(2016, 5, 14)},    // half a cent left
    {"X4", 0.8, 0.48, 0.06, 1, 0.1 + 0.7, 0, 0, QDate(2016, 5, 15)},         // private, 0.1 + 0.7 of 0.8
};

struct Payment {
    const char *number;
    double amount;
    QDate date;
};
const Payment kPayments[] = {
    {"W2", 230.00, QDate(2016, 9, 15)}, {"W3", 230.00, QDate(2016, 8, 1)},  {"P2", 40.00, QDate(2016, 11, 30)},
    {"P3", 200.00, QDate(2016, 8, 20)}, {"P3", 133.33, QDate(2016, 12, 5)}, {"N1", 100.00, QDate(2016, 10, 1)},
    {"F1", 230.00, QDate(2016, 5, 20)}, {"F2", 115.00, QDate(2016, 8, 20)},  {"F3", 200.00, QDate(2016, 10, 10)},
    {"F4", 90.00, QDate(2017, 2, 28)},  {"M1", 100.00, QDate(2016, 9, 1)},   {"M1", 100.00, QDate(2016, 9, 14)},
    {"M1", 100.00, QDate(2016, 9, 20)}, {"D1", 450.00, QDate(2016, 10, 15)}, {"V1", 80.00, QDate(2016, 8, 1)},
    {"V1", -80.00, QDate(2016, 9, 1)},  {"V1", 80.00, QDate(2016, 12, 1)},   {"X1", 0.1, QDate(2016, 8, 1)},
    {"X1", 0.2, QDate(2016, 10, 1)},    {"X2", 0.30, QDate(2016, 12, 1)},    {"X3", 100.00, QDate(2016, 8, 20)},
    {"X4", 0.1, QDate(2016, 5, 31)},    {"X4", 0.7, QDate(2016, 11, 30)},
};

// The days: before any payment, between them, on the day of one, after all.
const QDate kDays[] = {QDate(2016, 5, 31), QDate(2016, 8, 20), QDate(2016, 9, 14), QDate(2016, 9, 15),
                       QDate(2016, 11, 30), QDate(2017, 1, 31), QDate(2017, 3, 31)};

void addBook(tvtest::AppDatabase &app)
{
    for (const Charge &c : kCharges) {
        const QString number = QString::fromLatin1(c.number);
        app.insert(QStringLiteral("CREDITORS"),
                   {{"COYCODE", "1"}, {"INVOICENO", number}, {"SUPPCODE", "ACME"}, {"SUPPCOY", "1-ACME"},
                    {"INVSUPCOY", number + QStringLiteral("-ACME-1")}, {"ENTRYDATE", c.entered},
                    {"DUEDATE", c.entered.addDays(20)}, {"AMOUNT", c.amount}, {"BUSAMT", c.busAmt},
                    {"GSTAMOUNT", c.gst}, {"HASGST", c.hasGst}, {"AMTPAID", c.paid}, {"TOTCREDIT", c.credit},
                    {"TOTDEBIT", c.debit}});
    }
    int cheque = 300;
    for (const Payment &p : kPayments) {
        const QString number = QString::fromLatin1(p.number);
        app.insert(QStringLiteral("LQCHQDET"),
                   {{"COYCODE", 1}, {"CHEQUENO", QString::number(++cheque)}, {"SUPPCODE", "ACME"}, {"INVOICENO", number},
                    {"INVSUPCOY", number + QStringLiteral("-ACME-1")}, {"CHQDATE", p.date}, {"TOT_AMT", p.amount},
                    {"BUS_AMT", p.amount}});
    }
    // Company 2's charge of the same number, unpaid, and its own payment line after every day.
    app.insert(QStringLiteral("CREDITORS"),
               {{"COYCODE", "2"}, {"INVOICENO", "W1"}, {"SUPPCODE", "ACME"}, {"SUPPCOY", "2-ACME"},
                {"INVSUPCOY", "W1-ACME-2"}, {"ENTRYDATE", QDate(2016, 5, 2)}, {"AMOUNT", 99.00}, {"BUSAMT", 99.00},
                {"GSTAMOUNT", 12.91}, {"HASGST", 1}, {"AMTPAID", 99.00}});
    app.insert(QStringLiteral("LQCHQDET"),
               {{"COYCODE", 2}, {"CHEQUENO", "900"}, {"SUPPCODE", "ACME"}, {"INVOICENO", "W1"},
                {"INVSUPCOY", "W1-ACME-2"}, {"CHQDATE", QDate(2017, 6, 1)}, {"TOT_AMT", 99.00}, {"BUS_AMT", 99.00}});
}

// The rule, charge by charge.
Payables everyCharge(const db::Database &db, int coyCode, const QDate &to)
{
    db::Query q(db, QStringLiteral(
                        "SELECT TOTAL(O.DUE) AS P, TOTAL(SHAREOF(O.DUE, O.AMOUNT, O.BUSAMT)) AS B, "
                        "TOTAL(SHAREOF(O.DUE, O.AMOUNT, O.CLAIM)) AS G FROM (SELECT C.AMOUNT AS AMOUNT, C.BUSAMT AS BUSAMT, "
                        "CASE WHEN C.HASGST = 1 THEN SHAREOF(C.BUSAMT, C.AMOUNT, C.GSTAMOUNT) ELSE 0 END AS CLAIM, "
                        "ROUND(IFNULL(C.AMOUNT, 0) - IFNULL(C.AMTPAID, 0) - IFNULL(C.TOTCREDIT, 0) + IFNULL(C.TOTDEBIT, 0) "
                        "+ (SELECT TOTAL(P.TOT_AMT) FROM LQCHQDET P WHERE P.INVSUPCOY = C.INVSUPCOY AND P.CHQDATE > :dTo), 2) "
                        "AS DUE FROM CREDITORS C WHERE C.COYCODE = :sCoyCode AND C.ENTRYDATE <= :dTo) O"));
    q.bind(QStringLiteral("sCoyCode"), QString::number(coyCode));
    q.bind(QStringLiteral("dTo"), to);
    if (!q.open())
        qWarning("%s", qPrintable(q.lastError().toString()));
    return {money::roundCents(q.num(QStringLiteral("P"))), money::roundCents(q.num(QStringLiteral("B"))),
            money::roundCents(q.num(QStringLiteral("G")))};
}

QString text(const Payables &p)
{
    return QStringLiteral("owed %1, business %2, GST %3").arg(p.owing, 0, 'f', 2).arg(p.business, 0, 'f', 2).arg(p.gst, 0, 'f', 2);
}

}  // namespace

class TestPayables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void agreeWithEveryChargeToTheCent()
    {
        tvtest::AppDatabase app;
        addBook(app);
        const db::Database &db = app.database();
        for (const QDate &day : kDays) {
            for (const int coy : {1, 2}) {
                const auto read = payables(db, coy, day);
                QVERIFY(read);
                const Payables want = everyCharge(db, coy, day);
                QVERIFY2(text(*read) == text(want),
                         qPrintable(QStringLiteral("%1, company %2: %3, charge by charge %4")
                                        .arg(day.toString(Qt::ISODate)).arg(coy).arg(text(*read), text(want))));
            }
        }
        // Worked out by hand at 14 September: W1 wholly due, W2 (paid the next day) wholly due,
        // W3 437.00 of 690.00, P1 wholly due, P2 and P3 part due, N1 wholly due, R1 owed back;
        // F3, F4 and D1 settled later, M1 its last third, V1 paid again later, X1 0.20, X2 0.30,
        // X4 0.70; F1, F2 and X3 (its half cent) owe nothing.
        const auto mid = payables(db, 1, QDate(2016, 9, 14));
        QVERIFY(mid);
        QCOMPARE(money::cents(mid->owing), money::cents(1150.00 + 230.00 + 437.00 + 1000.00 + 100.01 + 133.33 + 575.00 - 115.00
                                                        + 200.00 + 90.00 + 450.00 + 100.00 + 80.00 + 0.20 + 0.30 + 0.70));
        // Paid later, the charges are owed less; a payment on the day counts as paid.
        const auto next = payables(db, 1, QDate(2016, 9, 15));
        QVERIFY(next);
        QCOMPARE(money::cents(mid->owing - next->owing), money::cents(230.00));
    }

    // A book whose charges may hold empty fields (one another program wrote): an empty amount,
    // payment or note counts as nothing, alike in the tag of charges still owing and in the
    // rule.
    void emptyFieldsCountAsNothing()
    {
        tvtest::AppDatabase app;
        db::Database &db = app.database();
        const db::TableDef &charges = db.schema().table(QStringLiteral("CREDITORS"));
        QString loose = db.dialect().createTableSql(charges);
        loose.replace(QLatin1String(" NOT NULL"), QString());
        QVERIFY(db.exec(QStringLiteral("DROP TABLE %1").arg(db.dialect().name(charges.name()))));
        QVERIFY(db.exec(loose));
        QVERIFY(db.rebuildTags(charges.name()));
        // Number, amount, business share, GST, has GST, paid, credits, debits: NULL where empty.
        const char *const rows[] = {
            "'E1', 50, 50, 6.52, 1, NULL, NULL, NULL",     // nothing paid
            "'E2', 50, 50, 6.52, 1, 50, NULL, NULL",       // settled after a day
            "'E3', NULL, NULL, NULL, NULL, NULL, NULL, NULL",  // nothing at all
            "'E4', 40, NULL, NULL, NULL, 40, NULL, NULL",  // no shares, settled after a day
            "'E5', 60, 30, 3.91, NULL, 20, NULL, 10",      // private, part paid, a debit
            "'E6', NULL, NULL, NULL, 1, NULL, 25, NULL",   // a credit of a charge of no amount
        };
        for (const char *row : rows) {
            const QString values = QString::fromLatin1(row);
            const QString number = values.section(QLatin1Char('\''), 1, 1);
            QVERIFY(db.exec(QStringLiteral("INSERT INTO CREDITORS (INVOICENO, AMOUNT, BUSAMT, GSTAMOUNT, HASGST, AMTPAID, "
                                           "TOTCREDIT, TOTDEBIT, COYCODE, SUPPCODE, INVSUPCOY, ENTRYDATE) "
                                           "VALUES (%1, '1', 'ACME', '%2-ACME-1', '2016-05-02')")
                                .arg(values, number)));
        }
        const Payment lines[] = {{"E2", 50.00, QDate(2016, 9, 1)}, {"E4", 40.00, QDate(2016, 10, 1)},
                                 {"E5", 20.00, QDate(2016, 8, 1)}};
        int cheque = 700;
        for (const Payment &p : lines)
            app.insert(QStringLiteral("LQCHQDET"),
                       {{"COYCODE", 1}, {"CHEQUENO", QString::number(++cheque)}, {"SUPPCODE", "ACME"},
                        {"INVOICENO", p.number}, {"INVSUPCOY", QString::fromLatin1(p.number) + QStringLiteral("-ACME-1")},
                        {"CHQDATE", p.date}, {"TOT_AMT", p.amount}});
        for (const QDate &day : kDays) {
            const auto read = payables(db, 1, day);
            QVERIFY(read);
            const Payables want = everyCharge(db, 1, day);
            QVERIFY2(text(*read) == text(want), qPrintable(QStringLiteral("%1: %2, charge by charge %3")
                                                               .arg(day.toString(Qt::ISODate), text(*read), text(want))));
        }
        // Before the payments, E1 50.00, E2 50.00, E4 40.00, E5 70.00 (60.00 and a debit of
        // 10.00) and E6 25.00 owed back.
        const auto before = payables(db, 1, QDate(2016, 7, 31));
        QVERIFY(before);
        QCOMPARE(money::cents(before->owing), money::cents(50.00 + 50.00 + 40.00 + 70.00 - 25.00));
    }

    // The charges still owing through their tag, the payment lines after the day that pay a
    // charge through theirs, each one's charge and each charge's payment lines by their keys: nothing
    // walks the company's charges or its payment lines.
    void readsUseTheirTags()
    {
        tvtest::AppDatabase app;
        addBook(app);
        const db::Database &db = app.database();
        tvtest::StatementLog log(db);
        QVERIFY(payables(db, 1, QDate(2016, 9, 14)));
        const QStringList statements = log.take();
        QCOMPARE(statements.size(), 1);
        QStringList plan = tvtest::queryPlan(db, statements.front());
        const QString all = plan.join(QLatin1String(" | "));
        QVERIFY2(tvtest::companyWalks(db, statements).isEmpty(), qPrintable(all));
        // The charges' due amounts, worked out once, are then summed in one pass.
        plan.removeIf([](const QString &step) { return step == QLatin1String("SCAN O"); });
        QVERIFY2(tvtest::usesTag(db, plan, QStringLiteral("CREDITORS_COYOWING")), qPrintable(all));
        QVERIFY2(tvtest::usesTag(db, plan, QStringLiteral("LQCHQDET_COYCHGPAY")), qPrintable(all));
        QVERIFY2(tvtest::usesTag(db, plan, QStringLiteral("LQCHQDET_INVSUPCOY")), qPrintable(all));
        QVERIFY2(tvtest::usesTag(db, plan, QStringLiteral("CREDITORS_INVSUPCOY")), qPrintable(all));
        for (const QString &step : plan) {
            QVERIFY2(!step.startsWith(QLatin1String("SCAN")), qPrintable(all));
            // No charge is found by the company's dates alone: those are every charge entered.
            QVERIFY2(!step.contains(QLatin1String("CREDITORS_COYCHGDATE")) && !step.contains(QLatin1String("CREDITORS_COYCODE"))
                         && !step.contains(QLatin1String("CREDITORS_ENTRYDATE")),
                     qPrintable(all));
        }
    }
};

TV_TEST_CLASS(TestPayables)

#include "tst_payables.moc"
