// Finalising a return without the window: the figures it stores are those of the rows it marks,
// the eight tables are marked and the return stored in one unit, a failure in any step leaves
// nothing marked, a period is never returned twice, and a row posted from another desktop at the
// last moment is both counted and marked.

#include "GstFixture.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "Desktops.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "reports/gst/GstFinalise.h"

#include <QTest>

using gsttest::GstFixture;
using gsttest::kFrom;
using gsttest::kTo;

namespace {

// The order here fixes the position of each count in the list that marked() returns. LQGST is left
// out because finalising adds a row there instead of marking one.
const QStringList kMarkedTables{"LQACTTR", "LQCHHDR", "LQCHQDET", "WRITEOFF", "LQNOTES",
                                "CREDITORS", "LQINVOICE", "TRANJOU"};

// Finalises for company 1 with adjustments that show up in the expected figures: 12.5 is stored as
// box 9, and 4.0 goes into box 13. Without both, box 15 would be 277.5 instead of 286.
gst::FinaliseOutcome finalise(GstFixture &app, const QDate &from = kFrom, const QDate &to = kTo, double box9 = 12.5,
                              double manual = 4.0)
{
    return gst::finaliseReturn(app.database(), {1, from, to, box9, manual});
}

// How many rows of each table are marked.
QList<int> marked(GstFixture &app)
{
    // Rows that book() wrote already marked are counted too, so a test compares this list with one
    // taken earlier and not with zeros.
    QList<int> out;
    for (const QString &table : kMarkedTables)
        out << app.count(table, QStringLiteral("GSTCALC = 1"));
    return out;
}

// Puts the user's messages and the database error on one line, so a failed check prints why the
// finalise stopped.
QString outcomeText(const gst::FinaliseOutcome &o) { return o.messages.join(QLatin1Char('|')) + o.error.toString(); }

}  // namespace

class TestGstFinalise : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Calculates the return first, finalises with the same adjustments, then checks the stored
    // row, the marks in each table, and that a fresh calculation finds nothing more to count.
    void marksEveryTableAndStoresTheReturn()
    {
        GstFixture app(QStringLiteral("I"));
        app.book();
        const auto before = gst::calculateReturn(app.database(), 1, kFrom, kTo, 12.5, 4.0);
        QVERIFY(before);

        const gst::FinaliseOutcome done = finalise(app);
        QVERIFY2(done.ok, qPrintable(outcomeText(done)));
        // The expected figure was taken before finalising because marked rows drop out of the
        // calculation; taken afterwards, it would be 0.
        QCOMPARE(done.boxes.box5, before->boxes.box5);
        QCOMPARE(done.boxes.box15, 286.0);

        const QList<QVariantMap> stored = app.rows(QStringLiteral("LQGST"));
        QCOMPARE(stored.size(), 1);
        const QVariantMap r = stored.front();
        QCOMPARE(r.value("COYNO").toInt(), 1);
        QCOMPARE(r.value("BRANCH").toInt(), 0);
        QCOMPARE(r.value("LINKCODE").toString(), QString());
        QCOMPARE(r.value("GSTBEGDATE").toDate(), kFrom);
        QCOMPARE(r.value("GSTENDDATE").toDate(), kTo);
        // Boxes 5 to 15 in order, under the column names of the stored return.
        const QList<double> boxes{r.value("INCOME").toDouble(),    r.value("ZERORATED").toDouble(),
                                  r.value("TOTSALES").toDouble(),  r.value("INCOMEGST").toDouble(),
                                  r.value("SALEADJGST").toDouble(), r.value("GSTCOLLECT").toDouble(),
                                  r.value("PUREXP").toDouble(),    r.value("EXPGST").toDouble(),
                                  r.value("CREDADJ").toDouble(),   r.value("GSTCREDIT").toDouble(),
                                  r.value("GSTAMOUNT").toDouble()};
        // The figures follow from one another: 3289 - 460 = 2829, and 2829 x 3 / 23 = 369; adding
        // 12.5 gives 381.5. On the purchases side 448.5 x 3 / 23 = 58.5, and adding 37 gives 95.5.
        // The difference, 381.5 - 95.5, is 286. The extra parentheses keep the commas in the
        // braces from splitting the macro's arguments.
        QCOMPARE(boxes, (QList<double>{3289.0, 460.0, 2829.0, 369.0, 12.5, 381.5, 448.5, 58.5, 37.0, 95.5, 286.0}));
        QCOMPARE(r.value("REFUND").toInt(), 0);

        // The cash journal: every open line of the GST accounts in the period, with the end date;
        // the line settled when written keeps its own mark without a date.
        const auto journal = [&](const QString &condition) {
            return app.count(QStringLiteral("LQACTTR"), condition);
        };
        QCOMPARE(journal(QStringLiteral("GSTCALC = 1 AND GSTDATE = '2024-06-30'")), 6);
        QCOMPARE(journal(QStringLiteral("GSTCALC = 1 AND GSTDATE IS NULL AND TRANDATE BETWEEN '2024-05-01' AND "
                                        "'2024-06-30'")),
                 4);  // the receipt, the refund and the payment of C1 settled when written, one marked before
        // A link code of '1-2' instead of plain '1' does not keep a line of company 1 out of the
        // return.
        QCOMPARE(journal(QStringLiteral("ACCTCODE = '500' AND LINKCODE = '1-2' AND GSTCALC = 1")), 1);
        QCOMPARE(journal(QStringLiteral("ACCTCODE = '450' AND GSTCALC = 0")), 1);  // no GST on the account
        QCOMPARE(journal(QStringLiteral("COYCODE = '2' AND GSTCALC = 0")), 1);
        // Lines dated outside the period must stay open, or the return they belong to would miss
        // them.
        QCOMPARE(journal(QStringLiteral("TRANDATE NOT BETWEEN '2024-05-01' AND '2024-06-30' AND GSTCALC = 0")), 2);

        // Cheques 104 and 105 are a pair: the first is marked, while the second has nothing paid
        // and so stays open for a later return.
        QCOMPARE(app.value(QStringLiteral("LQCHHDR"), QStringLiteral("GSTCALC"), QStringLiteral("CHEQUENO = '104'")),
                 QVariant(qint64(1)));
        QCOMPARE(app.value(QStringLiteral("LQCHHDR"), QStringLiteral("GSTCALC"), QStringLiteral("CHEQUENO = '105'")),
                 QVariant(qint64(0)));  // nothing paid
        QCOMPARE(app.count(QStringLiteral("LQCHQDET"), QStringLiteral("GSTCALC = 1")), 1);
        QCOMPARE(app.count(QStringLiteral("WRITEOFF"), QStringLiteral("GSTCALC = 1")), 2);
        QCOMPARE(app.count(QStringLiteral("LQNOTES"), QStringLiteral("GSTCALC = 1")), 4);
        QCOMPARE(app.count(QStringLiteral("CREDITORS"), QStringLiteral("GSTCALC = 1")), 4);  // C0 was already
        QCOMPARE(app.count(QStringLiteral("TRANJOU"), QStringLiteral("GSTCALC = 1")), 2);
        // The company code goes in front of the number so that an invoice of another company would
        // show up in the comparison. The list is compared in the order the rows come back.
        QStringList invoices;
        for (const QVariantMap &i : app.rows(QStringLiteral("LQINVOICE"), QStringLiteral("GSTCALC = 1")))
            invoices << i.value("COYCODE").toString() + QLatin1Char('/') + i.value("INVOICENO").toString();
        QCOMPARE(invoices, (QStringList{"1/1001", "1/1002", "1/0998"}));  // not the credit coupon 1003

        // Nothing of the period is left for another return.
        const auto after = gst::calculateReturn(app.database(), 1, kFrom, kTo, 0.0, 0.0);
        // This calculation was given zero adjustments, since a manual adjustment of 4.0 would by
        // itself have made box 13 read 4 with no rows left.
        QVERIFY(after);
        QCOMPARE(after->boxes.box5, 0.0);
        QCOMPARE(after->boxes.box13, 0.0);
    }

    // Each row names one write for the database to refuse and the exact messages the user should
    // then get. Together they cover the eight marked tables and the insert of the return.
    void aFailedStepLeavesNothingMarked_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QStringList>("messages");
        // The WHEN clause refuses one account and lets the updates of the others through, so a
        // partly marked journal has to be undone. Two messages are expected: the account that
        // failed, then the step.
        QTest::newRow("cash journal, one account")
            << "BEFORE UPDATE ON LQACTTR WHEN NEW.ACCTCODE = '410'"
            << QStringList{"Transaction update failed on account code 410", "Unable to update cash journal..try again."};
        QTest::newRow("payment headers") << "BEFORE UPDATE ON LQCHHDR"
                                         << QStringList{"Unable to update cheque details..try again."};
        // Headers and lines report the same message, so each needs its own row to show that either
        // one stops the finalise.
        QTest::newRow("payment lines") << "BEFORE UPDATE ON LQCHQDET"
                                       << QStringList{"Unable to update cheque details..try again."};
        QTest::newRow("write-offs") << "BEFORE UPDATE ON WRITEOFF"
                                    << QStringList{"Unable to update Write Offs..try again."};
        QTest::newRow("notes") << "BEFORE UPDATE ON LQNOTES"
                               << QStringList{"Unable to update credits and debits..try again."};
        QTest::newRow("charges") << "BEFORE UPDATE ON CREDITORS"
                                 << QStringList{"Unable to update supplier charges..try again."};
        QTest::newRow("invoices") << "BEFORE UPDATE ON LQINVOICE"
                                  << QStringList{"Unable to update client invoices..try again."};
        QTest::newRow("receipts journal") << "BEFORE UPDATE ON TRANJOU"
                                          << QStringList{"Unable to update receipts journal..try again."};
        // No marking update meets a refusal here, so unchanged counts show that the marks do not
        // outlive a failed insert of the return.
        QTest::newRow("the stored return") << "BEFORE INSERT ON LQGST"
                                           << QStringList{"The G.S.T. return could not be stored..try again."};
    }
    void aFailedStepLeavesNothingMarked()
    {
        QFETCH(QString, trigger);
        QFETCH(QStringList, messages);
        GstFixture app(QStringLiteral("I"));
        app.book();
        // The baseline is needed because book() includes lines that are marked from the start.
        const QList<int> before = marked(app);
        QVERIFY(tvtest::refuseWrites(app.database(), trigger, QStringLiteral("row locked by another user")));
        const gst::FinaliseOutcome failed = finalise(app);
        QVERIFY(!failed.ok);
        QCOMPARE(failed.messages, messages);
        // The database's own text travels in error, apart from the messages written for the user.
        QVERIFY2(failed.error.text.contains(QStringLiteral("row locked by another user")),
                 qPrintable(failed.error.toString()));
        QCOMPARE(marked(app), before);
        QCOMPARE(app.count(QStringLiteral("LQGST")), 0);
        // Catches a line that was given an end date although the number of marked lines stayed the
        // same.
        QCOMPARE(app.count(QStringLiteral("LQACTTR"), QStringLiteral("GSTDATE IS NOT NULL")), 0);

        // Once the cause is gone the same period finalises.
        QVERIFY(tvtest::allowWrites(app.database()));
        // Success on the same connection shows that the failed attempt left neither a stored
        // return nor an open unit of work in the way.
        QVERIFY(finalise(app).ok);
        QCOMPARE(app.count(QStringLiteral("LQGST")), 1);
    }

    // REFUND is 0 only when box 15 is above 0: a refund, and nothing to pay, store 1.
    void refundFlagOfTheStoredReturn_data()
    {
        QTest::addColumn<double>("sale");
        QTest::addColumn<double>("box15");
        QTest::addColumn<int>("refund");
        // Each case has an expense of 115 holding 15 of GST. A sale of 230 holds 30, so 30 - 15 =
        // 15 is payable; a sale of 115 holds 15 and leaves 0; no sale leaves -15.
        QTest::newRow("GST to pay") << 230.0 << 15.0 << 0;
        QTest::newRow("nothing to pay") << 115.0 << 0.0 << 1;
        QTest::newRow("a refund") << 0.0 << -15.0 << 1;
    }
    void refundFlagOfTheStoredReturn()
    {
        QFETCH(double, sale);
        QFETCH(double, box15);
        QFETCH(int, refund);
        GstFixture app(QStringLiteral("P"));
        // The refund case writes no sales line at all, so the expense is the single row in the
        // period.
        if (sale != 0.0)
            app.line({"200", "I", sale, money::gstContent(sale, 15.0)});
        app.line({"400", "E", 115.0, 15.0});
        const gst::FinaliseOutcome done = finalise(app, kFrom, kTo, 0.0, 0.0);
        QVERIFY(done.ok);
        // The amount keeps its sign in the table: a refund is stored as -15 together with REFUND
        // 1, not as a positive 15.
        QCOMPARE(app.value(QStringLiteral("LQGST"), QStringLiteral("GSTAMOUNT")).toDouble(), box15);
        QCOMPARE(app.value(QStringLiteral("LQGST"), QStringLiteral("REFUND")).toInt(), refund);
    }

    void aPeriodIsReturnedOnce()
    {
        GstFixture app(QStringLiteral("P"));
        app.book();
        app.insert(QStringLiteral("LQGST"), {{"COYNO", 1}, {"GSTBEGDATE", QDate(2024, 4, 1)},
                                             {"GSTENDDATE", QDate(2024, 5, 31)}});
        // Another company's return for exactly the period being finalised. It must not block
        // company 1, and the June to July return below, which overlaps it in June, does go
        // through.
        app.insert(QStringLiteral("LQGST"), {{"COYNO", 2}, {"GSTBEGDATE", QDate(2024, 5, 1)},
                                             {"GSTENDDATE", QDate(2024, 6, 30)}});
        const QList<int> before = marked(app);
        const gst::FinaliseOutcome refused = finalise(app);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.messages,
                 QStringList{"This period overlaps the G.S.T. return already finalised for 1 April 2024 to 31 May 2024."});
        // An overlap is a refusal by rule, so there is a message for the user but no database
        // error.
        QVERIFY(!refused.error.isSet());
        QCOMPARE(marked(app), before);
        QCOMPARE(app.count(QStringLiteral("LQGST")), 2);

        // The next period, from the day after, is a return of its own.
        QVERIFY(finalise(app, QDate(2024, 6, 1), QDate(2024, 7, 31)).ok);
        // July lies wholly inside the return just stored, so sharing neither its start date nor
        // its length makes no difference.
        const gst::FinaliseOutcome again = finalise(app, QDate(2024, 7, 1), QDate(2024, 7, 31));
        QCOMPARE(again.messages,
                 QStringList{"This period overlaps the G.S.T. return already finalised for 1 June 2024 to 31 July 2024."});
    }

    void aPeriodMustRunForward()
    {
        // Nothing is booked, because the dates are refused whatever the tables hold. The first
        // call swaps the two dates and the second passes a null start date.
        GstFixture app;
        QCOMPARE(finalise(app, kTo, kFrom).messages, QStringList{"The end of the period is before its start."});
        QCOMPARE(finalise(app, QDate(), kTo).messages, QStringList{"Choose the start and end dates of the period."});
        QCOMPARE(app.count(QStringLiteral("LQGST")), 0);
    }

    // Another desktop posts a cash sale between this desktop's Recalc and its finalise: the
    // stored figures count it and the line is marked.
    void aRowPostedMeanwhileIsCountedAndMarked()
    {
        GstFixture app(QStringLiteral("P"));
        app.line({"200", "I", 115.0, 15.0});
        const db::Database other = tvtest::otherDesktop(app);
        // The insert runs on the second connection at the last moment before this desktop's first
        // write. A QVERIFY that fails inside the lambda returns from the lambda alone, so the
        // checks after the finalise have to notice a missing row. The date, 30 June, is the last
        // day of the period and still counts.
        tvtest::JustBeforeNextWrite race(app.database(), [&] {
            QVERIFY(other.exec(QStringLiteral("INSERT INTO LQACTTR (COYCODE, ACCTCODE, LINKCODE, TRANTYPE, TRANDATE, "
                                              "AMOUNT, BUSAMT, GSTAMT, HASGST, ZERORATED, GSTCALC) VALUES ('1', '200', "
                                              "'1', 'I', '2024-06-30', 230, 230, 30, 1, 0, 0)")));
        });
        const gst::FinaliseOutcome done = finalise(app, kFrom, kTo, 0.0, 0.0);
        QVERIFY(race.ran());
        QVERIFY2(done.ok, qPrintable(outcomeText(done)));
        // 115 + 230 = 345, and 345 x 3 / 23 = 45. Had the figures been read before the other sale
        // arrived, they would be 115 and 15 while two lines were marked.
        QCOMPARE(done.boxes.box5, 345.0);
        QCOMPARE(done.boxes.box8, 45.0);
        QCOMPARE(app.count(QStringLiteral("LQACTTR"), QStringLiteral("GSTCALC = 1")), 2);
    }
};

TV_TEST_CLASS(TestGstFinalise)
#include "tst_finalise.moc"
