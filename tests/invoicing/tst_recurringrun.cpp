// A recurring invoice run read back from every table it writes: the counter, the copied lines
// and their stock, the header, the debtor row, the customer ledger and the schedule's advance;
// runs of several periods and of each kind of schedule; the refusals before a number is used;
// a run made to fail at each step, which leaves nothing but the used number.

#include "AppDatabase.h"
#include "InvoiceFixture.h"
#include "RefusedWrites.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "invoicing/InvoicePosting.h"
#include "invoicing/RecurringInvoices.h"

#include <QTest>

using namespace invtest;
using namespace invoicing;

namespace {

const QDate kToday(2024, 6, 10);

// Invoice 990 of SMITH in company 1 with four lines: 3 bolts, a line without a stock code, a
// code that is no item, and a fixing kit (a package).
Invoice sourceInvoice()
{
    Invoice i;
    i.number = QStringLiteral("990");
    i.amount = 299.0;
    i.gst = 39.0;
    i.hasDetails = true;
    return i;
}

void addSourceLines(tvtest::AppDatabase &app, const Invoice &source)
{
    addLine(app, source, {1, QStringLiteral("Coach bolts"), QStringLiteral("BOLT"), {}, 3.0, 30.0, 3.91});
    addLine(app, source, {2, QStringLiteral("Monthly service"), {}, {}, 1.0, 230.0, 30.0});
    addLine(app, source, {3, QStringLiteral("Old part"), QStringLiteral("GONE"), {}, 2.0, 20.0, 2.61});
    addLine(app, source, {4, QStringLiteral("Fixing kit"), QStringLiteral("KIT"), {}, 1.0, 19.0, 2.48});
    // The line a discount and unit rate are recorded on; the others hold none.
    app.update(QStringLiteral("INVDETAIL"), QStringLiteral("LINEDESC = ?"), {QStringLiteral("Coach bolts")},
               {{"LINEDISC", 5.0}, {"UNITCHAR", 10.5}, {"LINEITEM", "each"}, {"NETAMT", 26.09}});
}

struct Fixture {
    tvtest::AppDatabase app;
    qint64 schedule = 0;

    explicit Fixture(const tvtest::FieldValues &schedule = {})
    {
        seedCompanies(app);
        addInvoice(app, sourceInvoice());
        addSourceLines(app, sourceInvoice());
        tvtest::FieldValues values{{"TRANCODE", "990"},        {"COYNO", 1},
                                   {"LASTINVNO", "990"},       {"CLIENTCOY", "SMITH-1"},
                                   {"TRANLINK", "PO-88"},      {"TRACTIVE", 1},
                                   {"AMOUNT", 345.0},          {"GSTAMT", 45.0},
                                   {"WHO", "SMITH"},           {"DESCR", "Monthly maintenance"},
                                   {"NEXTRUN", QDate(2024, 6, 1)}, {"RUNDATE", QDate(2024, 6, 20)},
                                   {"TYPE", "CONT"},           {"TRANSNO", 4},
                                   {"RUNDAY", 15},             {"RUNMTH", 1},
                                   {"WEEKLY", 0}};
        this->schedule = app.insert(QStringLiteral("LQINVRECTR"), merged(values, schedule));
    }

    RecurringRun run(const QDate &today = kToday) { return runRecurringInvoice(app.database(), 1, schedule, today); }
    QVariantMap scheduleRow() { return app.rows(QStringLiteral("LQINVRECTR")).front(); }
    double lastInv() { return app.value(QStringLiteral("LQCNTRL"), QStringLiteral("LASTINV"), QStringLiteral("COYCODE = 1")).toDouble(); }
    int rowsOf(const QString &number)
    {
        const QString key = number + QStringLiteral("-SMITH-1");
        return app.count(QStringLiteral("INVDETAIL"), QStringLiteral("INVCLICOY = ?"), {key})
               + app.count(QStringLiteral("LQINVOICE"), QStringLiteral("INVCLICOY = ?"), {key})
               + app.count(QStringLiteral("DEBTORS"), QStringLiteral("INVCLILNK = ?"), {key});
    }
};

QStringList texts(const RecurringRun &run)
{
    QStringList out;
    for (const RunMessage &m : run.messages)
        out << m.text.section(QLatin1Char('\n'), 0, 0);
    return out;
}

}  // namespace

class TestRecurringRun : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One run: the next number, the last invoice's lines under it with their stock taken off,
    // a header and debtor row carrying the schedule's amount and GST, the customer's billed
    // total, and the schedule moved on to its next run.
    void runWritesEveryTable()
    {
        Fixture f;
        const RecurringRun run = f.run();
        QVERIFY2(run.invoiceMade, qPrintable(texts(run).join('\n')));
        QVERIFY(run.messages.isEmpty());
        QCOMPARE(run.invoiceNo, 1001);
        QCOMPARE(f.lastInv(), 1001.0);

        const QString key = QStringLiteral("1001-SMITH-1");
        const QList<QVariantMap> lines = f.app.rows(QStringLiteral("INVDETAIL"), QStringLiteral("INVCLICOY = ?"), {key});
        QCOMPARE(lines.size(), 4);
        const QStringList descs{"Coach bolts", "Monthly service", "Old part", "Fixing kit"};
        for (int i = 0; i < 4; ++i) {
            const QVariantMap &l = lines[i];
            QCOMPARE(l.value("INVLINENUM").toInt(), i + 1);
            QCOMPARE(l.value("LINEDESC").toString(), descs[i]);
            QCOMPARE(l.value("INVNUM").toString(), QStringLiteral("1001"));
            QCOMPARE(l.value("CLICODE").toString(), QStringLiteral("SMITH"));
            QCOMPARE(l.value("COYCODE").toInt(), 1);
            QCOMPARE(l.value("DETTYPE").toString(), QString());
            QCOMPARE(l.value("CLIJOBNO").toString(), QString());
        }
        const QVariantMap &bolts = lines[0];
        QCOMPARE(bolts.value("STOCKNO").toString(), QStringLiteral("BOLT"));
        QCOMPARE(bolts.value("LINEUNITS").toDouble(), 3.0);
        QCOMPARE(bolts.value("LINEITEM").toString(), QStringLiteral("each"));
        QCOMPARE(bolts.value("LINEDISC").toDouble(), 5.0);
        QCOMPARE(bolts.value("UNITCHAR").toDouble(), 10.5);
        QCOMPARE(bolts.value("LINEAMT").toDouble(), 30.0);
        QCOMPARE(bolts.value("NETAMT").toDouble(), 26.09);
        QCOMPARE(bolts.value("LINEGST").toDouble(), 3.91);
        QCOMPARE(lines[1].value("STOCKNO").toString(), QString());
        QCOMPARE(lines[1].value("LINEDISC").toDouble(), 0.0);  // the source holds nothing there

        // Stock: each stock line's units off its item; no units sold, no package components.
        QCOMPARE(stockOf(f.app, QStringLiteral("BOLT")), std::make_pair(7.0, 4.0));
        QCOMPARE(stockOf(f.app, QStringLiteral("KIT")), std::make_pair(19.0, 0.0));
        QCOMPARE(stockOf(f.app, QStringLiteral("NUT")).first, 100.0);
        QCOMPARE(stockOf(f.app, QStringLiteral("WASHER")).first, 100.0);
        QCOMPARE(stockOf(f.app, QStringLiteral("BOLT"), 2).first, 10.0);

        const QVariantMap header = f.app.rows(QStringLiteral("LQINVOICE"), QStringLiteral("INVCLICOY = ?"), {key}).front();
        QCOMPARE(header.value("INVOICENO").toString(), QStringLiteral("1001"));
        QCOMPARE(header.value("CLICODE").toString(), QStringLiteral("SMITH"));
        QCOMPARE(header.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(header.value("CLIJOBNO").toString(), QStringLiteral("PO-88"));
        QCOMPARE(header.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(header.value("DESC").toString(), QStringLiteral("Monthly maintenance"));
        QCOMPARE(header.value("INVDATE").toDate(), kToday);
        QCOMPARE(header.value("DUEDATE").toDate(), QDate(2024, 7, 20));  // a month after the last
        QCOMPARE(header.value("INVAMOUNT").toDouble(), 345.0);  // the schedule's, not the lines' sum
        QCOMPARE(header.value("INVGST").toDouble(), 45.0);
        QCOMPARE(header.value("HASDETAILS").toInt(), 1);
        QCOMPARE(header.value("ZERORATED").toInt(), 0);
        QCOMPARE(header.value("GSTCALC").toInt(), 0);
        for (const char *empty : {"STATUS", "LINKCODE", "CLIJOBCOY", "ACCTNO", "FORCURR"})
            QCOMPARE(header.value(QLatin1String(empty)).toString(), QString());

        const QVariantMap debtor = f.app.rows(QStringLiteral("DEBTORS"), QStringLiteral("INVCLILNK = ?"), {key}).front();
        QCOMPARE(debtor.value("INVOICENO").toDouble(), 1001.0);
        QCOMPARE(debtor.value("CLICODE").toString(), QStringLiteral("SMITH"));
        QCOMPARE(debtor.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(debtor.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(debtor.value("ENTRYDATE").toDate(), QDate::currentDate());
        QCOMPARE(debtor.value("DUEDATE").toDate(), QDate(2024, 7, 20));
        QCOMPARE(debtor.value("AMOUNT").toDouble(), 345.0);
        QCOMPARE(debtor.value("GSTAMOUNT").toDouble(), 45.0);
        QCOMPARE(debtor.value("MINUSGST").toDouble(), 300.0);
        for (const char *zero : {"TOTCREDIT", "TOTDEBIT", "WROFF", "AMTPAID", "REFUND", "HASNOTES"})
            QCOMPARE(debtor.value(QLatin1String(zero)).toDouble(), 0.0);
        // The invoice counts in the customer's billed total as the invoice window's do.
        QCOMPARE(ledger(f.app, QStringLiteral("YTDBILLED")), 845.0);

        const QVariantMap s = f.scheduleRow();
        QCOMPARE(s.value("LASTINVNO").toString(), QStringLiteral("1001"));
        QCOMPARE(s.value("TRANSNO").toInt(), 5);
        QCOMPARE(s.value("TRACTIVE").toInt(), 1);
        QCOMPARE(s.value("RUNDATE").toDate(), QDate(2024, 7, 20));
        QCOMPARE(s.value("NEXTRUN").toDate(), QDate(2024, 7, 15));
        QCOMPARE(s.value("TRANCODE").toString(), QStringLiteral("990"));
        QCOMPARE(s.value("WHO").toString(), QStringLiteral("SMITH"));
        // Nothing else: no contact row, no invoice of the second company.
        QCOMPARE(f.app.count(QStringLiteral("LQINVCON")), 0);
        QCOMPARE(f.app.value(QStringLiteral("LQCNTRL"), QStringLiteral("LASTINV"), QStringLiteral("COYCODE = 2")).toDouble(),
                 5000.0);
    }

    // Two periods late: the first run moves the schedule one period on and it stays due; the
    // second copies the first run's lines under the next number, due a month after the first.
    void twoPeriodsLate()
    {
        Fixture f({{"NEXTRUN", QDate(2024, 4, 15)}});
        QVERIFY(f.run().invoiceMade);
        QCOMPARE(f.scheduleRow().value("NEXTRUN").toDate(), QDate(2024, 5, 15));
        const RecurringRun second = f.run();
        QVERIFY(second.invoiceMade);
        QCOMPARE(second.invoiceNo, 1002);
        QCOMPARE(f.scheduleRow().value("NEXTRUN").toDate(), QDate(2024, 6, 15));
        QCOMPARE(f.app.count(QStringLiteral("INVDETAIL"), QStringLiteral("INVCLICOY = ?"), {QStringLiteral("1002-SMITH-1")}), 4);
        QCOMPARE(f.app.value(QStringLiteral("LQINVOICE"), QStringLiteral("DUEDATE"), QStringLiteral("INVOICENO = ?"), {"1002"})
                     .toDate(),
                 QDate(2024, 8, 20));
        QCOMPARE(stockOf(f.app, QStringLiteral("BOLT")).first, 4.0);
        // No longer due today: refused before a number is taken.
        const RecurringRun third = f.run();
        QVERIFY(!third.invoiceMade && !third.numberTaken);
        QCOMPARE(f.lastInv(), 1002.0);
    }

    // A copy of a zero-rated invoice is zero-rated, so the GST return counts it among the
    // zero-rated supplies; the copy of a standard-rated one is not (runWritesEveryTable).
    void zeroRatedInvoiceCopiedZeroRated()
    {
        Fixture f;
        f.app.update(QStringLiteral("LQINVOICE"), QStringLiteral("INVOICENO = ?"), {QStringLiteral("990")},
                     {{"ZERORATED", 1}});
        QVERIFY(f.run().invoiceMade);
        QCOMPARE(f.app.value(QStringLiteral("LQINVOICE"), QStringLiteral("ZERORATED"), QStringLiteral("INVOICENO = ?"),
                             {"1001"})
                     .toInt(),
                 1);
    }

    // A weekly schedule steps seven days and its invoices fall due seven days apart; a stock
    // item's units on hand may go below nothing.
    void weeklySchedule()
    {
        Fixture f({{"WEEKLY", 1}, {"RUNDAY", 0}, {"RUNMTH", 0}, {"NEXTRUN", QDate(2024, 5, 27)}});
        f.app.update(QStringLiteral("MATERIALS"), QStringLiteral("MATCODE = 'BOLT'"), {}, {{"NOITEMS", 4.0}});
        QVERIFY(f.run().invoiceMade);
        QVERIFY(f.run().invoiceMade);
        QCOMPARE(f.scheduleRow().value("NEXTRUN").toDate(), QDate(2024, 6, 10));
        QCOMPARE(f.scheduleRow().value("RUNDATE").toDate(), QDate(2024, 7, 4));
        QCOMPARE(stockOf(f.app, QStringLiteral("BOLT")).first, -2.0);
    }

    // Each kind's end: a fixed number makes exactly its invoices and leaves the list for good; a
    // stop date before the first next run gives one invoice and a count of 0.
    void schedulesEnd()
    {
        {
            Fixture f({{"TYPE", "FXNUM"}, {"NUMTRANS", 2}, {"TRANSNO", 0}, {"WEEKLY", 1}, {"NEXTRUN", QDate(2024, 5, 20)}});
            QVERIFY(f.run().invoiceMade);
            QCOMPARE(f.scheduleRow().value("TRACTIVE").toInt(), 1);
            QVERIFY(f.run().invoiceMade);
            QCOMPARE(f.scheduleRow().value("TRACTIVE").toInt(), 0);
            QCOMPARE(f.scheduleRow().value("TRANSNO").toInt(), 2);
            const RecurringRun third = f.run();
            QVERIFY(!third.numberTaken);
            QCOMPARE(texts(third), QStringList{scheduleChangedText()});
            QCOMPARE(f.app.count(QStringLiteral("LQINVOICE"), QStringLiteral("COYCODE = '1'")), 3);  // 990 and two
        }
        {
            Fixture f({{"TYPE", "SDATE"}, {"FINDATE", QDate(2024, 6, 5)}});
            QVERIFY(f.run().invoiceMade);
            QCOMPARE(f.scheduleRow().value("TRACTIVE").toInt(), 0);
            QCOMPARE(f.scheduleRow().value("TRANSNO").toInt(), 0);
        }
    }

    // Refused before the number is taken, with nothing written: a schedule whose editor was
    // cancelled when it was new, and one whose customer is gone.
    void refusedBeforeTheNumber_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("no kind or frequency") << "UPDATE LQINVRECTR SET TYPE = '', RUNDAY = 0, RUNMTH = 0"
                                              << incompleteScheduleText();
        QTest::newRow("customer gone") << "DELETE FROM CLIENTS WHERE CLIENTCOY = 'SMITH-1'" << noClientText();
        QTest::newRow("made inactive") << "UPDATE LQINVRECTR SET TRACTIVE = 0" << scheduleChangedText();
        QTest::newRow("schedule deleted") << "DELETE FROM LQINVRECTR" << scheduleChangedText();
    }
    void refusedBeforeTheNumber()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        Fixture f;
        QVERIFY(f.app.database().exec(change));
        const RecurringRun run = f.run();
        QVERIFY(!run.numberTaken && !run.invoiceMade);
        QCOMPARE(texts(run), QStringList{message});
        QCOMPARE(run.messages.front().beeps, 1);
        QCOMPARE(f.lastInv(), 1000.0);
        QCOMPARE(f.rowsOf(QStringLiteral("1001")), 0);
    }

    // The last invoice has no lines: its three messages, and only the number used.
    void lastInvoiceWithoutLines()
    {
        Fixture f(tvtest::FieldValues{{"LASTINVNO", "777"}});
        const RecurringRun run = f.run();
        QVERIFY(run.numberTaken && !run.invoiceMade);
        QCOMPARE(texts(run), (QStringList{noLastInvoiceText(), detailsNotCreatedText(QStringLiteral("777")),
                                          invoiceNotCreatedText()}));
        QCOMPARE(detailsNotCreatedText(QStringLiteral("777")),
                 QStringLiteral("Could not create new invoice details. Make sure  777 has details."));
        QCOMPARE(f.lastInv(), 1001.0);
        QCOMPARE(f.rowsOf(QStringLiteral("1001")), 0);
        QCOMPARE(f.scheduleRow().value("NEXTRUN").toDate(), QDate(2024, 6, 1));
    }

    // A run made to fail at each step writes nothing but the used number: no line, stock change,
    // header, debtor row or ledger total, and the schedule as it was, still due. The messages say
    // which step failed, with the engine's cause under the first. The next run takes the next number.
    void failureAtEachStep_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QStringList>("messages");
        const QString lines = detailsNotCreatedText(QStringLiteral("990"));
        const QString none = invoiceNotCreatedText();
        QTest::newRow("first line") << "BEFORE INSERT ON INVDETAIL" << QStringList{lines, none};
        QTest::newRow("third line") << "BEFORE INSERT ON INVDETAIL WHEN NEW.INVLINENUM = 3" << QStringList{lines, none};
        QTest::newRow("stock") << "BEFORE UPDATE ON MATERIALS WHEN NEW.MATCODE = 'KIT'" << QStringList{lines, none};
        QTest::newRow("header") << "BEFORE INSERT ON LQINVOICE" << QStringList{none};
        QTest::newRow("debtor row") << "BEFORE INSERT ON DEBTORS" << QStringList{debtorNotCreatedText(), none};
        QTest::newRow("customer ledger") << "BEFORE UPDATE ON CLILEDG" << QStringList{debtorNotCreatedText(), none};
        QTest::newRow("schedule advance") << "BEFORE UPDATE ON LQINVRECTR" << QStringList{scheduleNotAdvancedText(), none};
    }
    void failureAtEachStep()
    {
        QFETCH(QString, trigger);
        QFETCH(QStringList, messages);
        Fixture f;
        QVERIFY(tvtest::refuseWrites(f.app.database(), trigger, QStringLiteral("refused for the test")));
        const QVariantMap scheduleBefore = f.scheduleRow();
        const QList<QVariantMap> stockBefore = f.app.rows(QStringLiteral("MATERIALS"));
        const RecurringRun run = f.run();
        QVERIFY(run.numberTaken && !run.invoiceMade);
        QCOMPARE(texts(run), messages);
        QCOMPARE(run.messages.front().text.section(QLatin1Char('\n'), 1),
                 QStringLiteral("The change breaks a rule of the database."));
        QCOMPARE(f.lastInv(), 1001.0);
        QCOMPARE(f.rowsOf(QStringLiteral("1001")), 0);
        QCOMPARE(f.app.rows(QStringLiteral("MATERIALS")), stockBefore);
        QCOMPARE(ledger(f.app, QStringLiteral("YTDBILLED")), 500.0);
        QCOMPARE(f.scheduleRow(), scheduleBefore);

        QVERIFY(tvtest::allowWrites(f.app.database()));
        const RecurringRun again = f.run();
        QVERIFY(again.invoiceMade);
        QCOMPARE(again.invoiceNo, 1002);
        QCOMPARE(f.rowsOf(QStringLiteral("1002")), 6);
    }

    // Checked inside the unit, on the rows as stored: a schedule run or changed on another
    // desktop after this run read it, and a number already on an invoice of the company.
    void checkedInsideTheUnit()
    {
        {
            Fixture f;
            // Another desktop runs the schedule while this one takes its number.
            QVERIFY(tvtest::alsoWrite(f.app.database(), QStringLiteral("UPDATE"), QStringLiteral("LQCNTRL"),
                                      QStringLiteral("UPDATE LQINVRECTR SET LASTINVNO = '999', NEXTRUN = '2024-07-15'")));
            const RecurringRun run = f.run();
            QVERIFY(run.numberTaken && !run.invoiceMade);
            QCOMPARE(texts(run), (QStringList{scheduleChangedText(), invoiceNotCreatedText()}));
            QCOMPARE(f.rowsOf(QStringLiteral("1001")), 0);
        }
        {
            Fixture f;
            Invoice taken;
            taken.number = QStringLiteral("1001");
            taken.cliCode = QStringLiteral("JONES");
            addInvoice(f.app, taken);
            const RecurringRun run = f.run();
            QVERIFY(!run.invoiceMade);
            QCOMPARE(texts(run), (QStringList{duplicateNumberText(), invoiceNotCreatedText()}));
            QCOMPARE(f.app.count(QStringLiteral("INVDETAIL"), QStringLiteral("INVNUM = '1001'")), 0);
            QVERIFY(f.run().invoiceMade);  // the next number is free
        }
    }

    // The lines a run copies are found through the invoice-number tag.
    void linesQueryUsesAnIndex()
    {
        Fixture f;
        const QStringList plan = tvtest::queryPlan(f.app.database(), lastInvoiceLinesSql());
        QVERIFY2(tvtest::usesTag(f.app.database(), plan, QStringLiteral("INVDETAIL_INVNUM")), qPrintable(plan.join('\n')));
    }
};

TV_TEST_CLASS(TestRecurringRun)
#include "tst_recurringrun.moc"
