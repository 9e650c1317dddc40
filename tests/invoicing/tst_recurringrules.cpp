// How a recurring invoice's schedule moves on: the next run date, the next due date, the end of
// each kind of schedule, which schedules can run, and what the schedule editor writes.

#include "AppDatabase.h"
#include "TestMain.h"

#include "invoicing/RecurringInvoices.h"
#include "platform/db/Table.h"

#include <QTest>

using namespace invoicing;

// Checks the date and end rules of a recurring schedule as table-driven Qt tests: each function
// whose name ends in _data fills a table, and the function of the same name runs once for each of
// its rows. Most of the tests pass plain values to the invoicing functions and compare what comes
// back, so they need no database. Only editorWrites opens one, because it checks the fields stored
// in an LQINVRECTR row. An invalid QDate stands throughout for a date that is missing or cannot be
// formed. No test depends on another having run.
class TestRecurringRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The next run: weekly steps from the schedule's own next run date; a monthly schedule takes
    // its day in the month RUNMTH months on, whatever the day it stood on; the month's last day
    // when it is shorter.
    void nextRun_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("weekly");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("next");

        // Weekly rows leave day and months at 0, since only the week count matters: 28 December
        // plus 7 days is 4 January of the next year.
        QTest::newRow("weekly") << QDate(2024, 12, 28) << 1 << 0 << 0 << QDate(2025, 1, 4);
        // 14 days from 20 February cross a leap day: 20 + 14 = 34, less the 29 days of February
        // 2024, is 5 March.
        QTest::newRow("every two weeks") << QDate(2024, 2, 20) << 2 << 0 << 0 << QDate(2024, 3, 5);
        QTest::newRow("every three weeks") << QDate(2024, 6, 1) << 3 << 0 << 0 << QDate(2024, 6, 22);
        // The day comes from the schedule and the month from the old date: month 3 + 1 = 4 and day
        // 1 give 1 April, only 17 days on.
        QTest::newRow("15 March, day 1 monthly") << QDate(2024, 3, 15) << 0 << 1 << 1 << QDate(2024, 4, 1);
        QTest::newRow("20 November, day 5 every 3 months") << QDate(2024, 11, 20) << 0 << 5 << 3 << QDate(2025, 2, 5);
        QTest::newRow("every 12 months") << QDate(2024, 3, 15) << 0 << 1 << 12 << QDate(2025, 3, 1);
        QTest::newRow("December to January") << QDate(2024, 12, 10) << 0 << 10 << 1 << QDate(2025, 1, 10);
        QTest::newRow("day 31 in a 30-day month") << QDate(2024, 3, 31) << 0 << 31 << 1 << QDate(2024, 4, 30);
        QTest::newRow("day 30 in a leap February") << QDate(2024, 1, 30) << 0 << 30 << 1 << QDate(2024, 2, 29);
        QTest::newRow("day 29 in February") << QDate(2025, 1, 29) << 0 << 29 << 1 << QDate(2025, 2, 28);
        // The run day is passed in afresh each time, so a run shortened to 30 April goes back to
        // the 31st in May. Stepping from the old date's own day would leave it at 30 for good.
        QTest::newRow("day 31 back in a long month") << QDate(2024, 4, 30) << 0 << 31 << 1 << QDate(2024, 5, 31);
        QTest::newRow("no months") << QDate(2024, 3, 15) << 0 << 1 << 0 << QDate();
        QTest::newRow("no day") << QDate(2024, 3, 15) << 0 << 0 << 1 << QDate();
        // Day and months would form a valid date here, so this row shows that a weekly value
        // outside 0 to 3 is not treated as monthly.
        QTest::newRow("no such frequency") << QDate(2024, 3, 15) << 4 << 1 << 1 << QDate();
        QTest::newRow("no date to step from") << QDate() << 1 << 0 << 0 << QDate();
    }
    void nextRun()
    {
        QFETCH(QDate, from);
        QFETCH(int, weekly);
        QFETCH(int, day);
        QFETCH(int, months);
        QFETCH(QDate, next);
        QCOMPARE(nextRunDate(from, weekly, day, months), next);
        // GetNextRun has no weekly argument and takes months and day ahead of the date, so it is
        // compared on the monthly rows only. Those include the rows without months or without a
        // day, where it must give an invalid date too.
        if (weekly == 0)
            QCOMPARE(GetNextRun(months, day, from), next);
    }

    // The next invoice falls due one period of the schedule after the last one.
    void dueDate_data()
    {
        QTest::addColumn<QDate>("lastDue");
        QTest::addColumn<int>("weekly");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("due");

        QTest::newRow("weekly") << QDate(2024, 3, 20) << 1 << 0 << QDate(2024, 3, 27);
        QTest::newRow("every two weeks") << QDate(2024, 12, 25) << 2 << 0 << QDate(2025, 1, 8);
        QTest::newRow("every three weeks") << QDate(2024, 3, 20) << 3 << 0 << QDate(2024, 4, 10);
        QTest::newRow("monthly") << QDate(2024, 3, 20) << 0 << 1 << QDate(2024, 4, 20);
        QTest::newRow("quarterly over December") << QDate(2024, 11, 20) << 0 << 3 << QDate(2025, 2, 20);
        QTest::newRow("December to January") << QDate(2024, 12, 5) << 0 << 1 << QDate(2025, 1, 5);
        // Only the last due date is passed, with no day of the month, so the shortened 30
        // September is all the next step has to start from. This differs from nextRun, which is
        // given its day.
        QTest::newRow("the 31st to a 30-day month") << QDate(2024, 8, 31) << 0 << 1 << QDate(2024, 9, 30);
        QTest::newRow("the 30th to February") << QDate(2025, 1, 30) << 0 << 1 << QDate(2025, 2, 28);
        QTest::newRow("no months") << QDate(2024, 3, 20) << 0 << 0 << QDate();
        QTest::newRow("no date") << QDate() << 1 << 0 << QDate();
    }
    void dueDate()
    {
        QFETCH(QDate, lastDue);
        QFETCH(int, weekly);
        QFETCH(int, months);
        QFETCH(QDate, due);
        QCOMPARE(SetDueDate(lastDue, weekly, months), due);
    }

    // The end rules after a run (the count as it was before it).
    void endRules_data()
    {
        QTest::addColumn<QString>("type");
        // transNo is the count going in and count the one expected back, so a run that is counted
        // shows a difference of one.
        QTest::addColumn<int>("transNo");
        QTest::addColumn<int>("numTrans");
        QTest::addColumn<QDate>("finDate");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("active");

        // Must stay the same date as the one endRules passes as the next run, or the stop date
        // rows no longer sit on, before and after it.
        const QDate next(2024, 5, 1);
        QTest::newRow("no set end") << "CONT" << 7 << 0 << QDate() << 8 << true;
        QTest::newRow("stop date after the next run") << "SDATE" << 2 << 0 << QDate(2024, 6, 1) << 3 << true;
        // The stop date is inclusive: a next run falling on that very day still takes place.
        QTest::newRow("stop date on the next run") << "SDATE" << 2 << 0 << next << 3 << true;
        // One day short of the next run ends the schedule, and the count goes back to 0 rather
        // than on to 3.
        QTest::newRow("stop date before the next run") << "SDATE" << 2 << 0 << QDate(2024, 4, 30) << 0 << false;
        QTest::newRow("stop date missing") << "SDATE" << 2 << 0 << QDate() << 0 << false;
        QTest::newRow("fixed number, first of two") << "FXNUM" << 0 << 2 << QDate() << 1 << true;
        // 1 + 1 reaches the 2 allowed, so the schedule ends. Unlike a stop date, a fixed number
        // keeps its final count.
        QTest::newRow("fixed number, last of two") << "FXNUM" << 1 << 2 << QDate() << 2 << false;
        QTest::newRow("fixed number of one") << "FXNUM" << 0 << 1 << QDate() << 1 << false;
        // 5 + 1 = 6 is already past 3, so the end has to be tested as reached or passed; a test
        // for equality would let this schedule run on.
        QTest::newRow("fixed number lowered below the count") << "FXNUM" << 5 << 3 << QDate() << 6 << false;
        // Without a kind no end rule applies: the count is left at 4 and the schedule stays
        // active. scheduleProblem is what refuses such a schedule.
        QTest::newRow("no kind") << "" << 4 << 0 << QDate() << 4 << true;
    }
    void endRules()
    {
        QFETCH(QString, type);
        QFETCH(int, transNo);
        QFETCH(int, numTrans);
        QFETCH(QDate, finDate);
        QFETCH(int, count);
        QFETCH(bool, active);
        const ScheduleAdvance end = endRule(type, transNo, numTrans, finDate, QDate(2024, 5, 1));
        QCOMPARE(end.transNo, count);
        QCOMPARE(end.active, active);
    }

    // Counting runs of a fixed-number schedule from a fresh count: exactly NUMTRANS invoices.
    void fixedNumberMakesExactlyItsInvoices()
    {
        for (int numTrans : {1, 2, 5}) {
            int transNo = 0, runs = 0;
            // Feeds each result into the next call, as successive runs would. For 2 the count goes
            // 0, 1, 2 and active turns false on the second pass. The limit of 10 makes a rule that
            // never ends fail the comparison below instead of looping forever.
            for (bool active = true; active && runs < 10;) {
                ++runs;
                const ScheduleAdvance end = endRule(kFixedNumber, transNo, numTrans, {}, QDate(2024, 5, 1));
                transNo = end.transNo;
                active = end.active;
            }
            QCOMPARE(runs, numTrans);
        }
    }

    // A schedule runs only with a kind, a frequency that forms a date and both its dates: one
    // whose editor was cancelled when it was new has none of those.
    void whichSchedulesRun_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("weekly");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("numTrans");
        QTest::addColumn<bool>("dates");
        QTest::addColumn<bool>("runs");

        QTest::newRow("monthly, no set end") << "CONT" << 0 << 15 << 1 << 0 << true << true;
        QTest::newRow("weekly until a date") << "SDATE" << 1 << 0 << 0 << 0 << true << true;
        QTest::newRow("three invoices every two weeks") << "FXNUM" << 2 << 0 << 0 << 3 << true << true;
        QTest::newRow("editor cancelled when new") << "" << 0 << 0 << 0 << 0 << true << false;
        // The frequency and dates are good here, so the kind alone causes the refusal; the rows
        // below likewise spoil one thing at a time.
        QTest::newRow("unknown kind") << "YEAR" << 1 << 0 << 0 << 0 << true << false;
        QTest::newRow("monthly without a day") << "CONT" << 0 << 0 << 1 << 0 << true << false;
        QTest::newRow("monthly without months") << "CONT" << 0 << 1 << 0 << 0 << true << false;
        QTest::newRow("unknown frequency") << "CONT" << 5 << 0 << 0 << 0 << true << false;
        QTest::newRow("fixed number of none") << "FXNUM" << 1 << 0 << 0 << 0 << true << false;
        QTest::newRow("no dates") << "CONT" << 1 << 0 << 0 << 0 << false << false;
    }
    void whichSchedulesRun()
    {
        QFETCH(QString, type);
        QFETCH(int, weekly);
        QFETCH(int, day);
        QFETCH(int, months);
        QFETCH(int, numTrans);
        QFETCH(bool, dates);
        QFETCH(bool, runs);
        RecurringSchedule s;
        s.type = type;
        s.weekly = weekly;
        s.runDay = day;
        s.runMth = months;
        s.numTrans = numTrans;
        if (dates) {
            s.nextRun = QDate(2024, 3, 1);
            s.runDate = QDate(2024, 3, 20);
        }
        // An empty text means that the schedule can run; every refusal gives the same message,
        // whatever is lacking.
        QCOMPARE(scheduleProblem(s), runs ? QString() : incompleteScheduleText());
    }

    // What the editor writes for each kind and frequency, and when the count starts again: for
    // a new schedule and one made active again, not for an active one saved again.
    void editorWrites_data()
    {
        // kind 0, 1 and 2 are stored as CONT, SDATE and FXNUM. frequency 0 is monthly, and 1 to 3
        // are the number of weeks between runs.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<bool>("newSchedule");
        QTest::addColumn<bool>("wasActive");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("numTrans");
        QTest::addColumn<QDate>("finDate");
        QTest::addColumn<QList<int>>("weeklyDayMonths");
        QTest::addColumn<int>("transNo");

        // kept is the FINDATE the row is seeded with, so expecting it shows that the field was
        // left alone; stop is the date in the settings.
        const QDate kept(2023, 1, 1), stop(2024, 9, 30);
        QTest::newRow("new, no set end, monthly") << 0 << 0 << true << true << true << "CONT" << 0 << kept
                                                  << QList<int>{0, 15, 2} << 0;
        // A weekly schedule clears the seeded day 7 and months 5 to 0. It was active already, so
        // its count stays at 3.
        QTest::newRow("stop date, weekly, saved again while active")
            << 1 << 1 << false << true << true << "SDATE" << 0 << stop << QList<int>{1, 0, 0} << 3;
        QTest::newRow("fixed number, every three weeks, made active again")
            << 2 << 3 << false << false << true << "FXNUM" << 6 << kept << QList<int>{3, 0, 0} << 0;
        // Switching a schedule off keeps its count of 3; the count starts again only when the
        // schedule is switched back on.
        QTest::newRow("fixed number, made inactive") << 2 << 0 << false << true << false << "FXNUM" << 6 << kept
                                                     << QList<int>{0, 15, 2} << 3;
        QTest::newRow("new and inactive") << 0 << 2 << true << true << false << "CONT" << 0 << kept
                                          << QList<int>{2, 0, 0} << 0;
    }
    void editorWrites()
    {
        QFETCH(int, kind);
        QFETCH(int, frequency);
        QFETCH(bool, newSchedule);
        QFETCH(bool, wasActive);
        QFETCH(bool, active);
        QFETCH(QString, type);
        QFETCH(int, numTrans);
        QFETCH(QDate, finDate);
        QFETCH(QList<int>, weeklyDayMonths);
        QFETCH(int, transNo);

        tvtest::AppDatabase app;
        // NUMTRANS 9, RUNDAY 7 and RUNMTH 5 are values that no row expects, so a field the editor
        // fails to write shows up in the comparison.
        const qint64 recNo = app.insert(QStringLiteral("LQINVRECTR"),
                                        {{"COYNO", 1}, {"TRACTIVE", wasActive ? 1 : 0}, {"TRANSNO", 3}, {"NUMTRANS", 9},
                                         {"FINDATE", QDate(2023, 1, 1)}, {"RUNDAY", 7}, {"RUNMTH", 5}, {"WEEKLY", 1}});
        db::Table row(app.database(), QStringLiteral("LQINVRECTR"));
        QVERIFY(row.open() && row.gotoRecNo(recNo) && row.edit());
        // The number 6 and the stop date are set for every kind, so the rows also show that a
        // setting the kind does not use is not stored: CONT ends with NUMTRANS 0 and the old
        // FINDATE.
        ScheduleSettings settings;
        settings.kind = kind;
        settings.frequency = frequency;
        settings.day = 15;
        settings.months = 2;
        settings.number = 6;
        settings.stopDate = QDate(2024, 9, 30);
        settings.active = active;
        // wasActive is not passed in; the row's own TRACTIVE is the only sign of it, so the old
        // value has to be read before the new one replaces it. The row must be in edit mode, and
        // post() then stores the changes.
        writeScheduleSettings(row, settings, newSchedule);
        QVERIFY(row.post());

        const QVariantMap stored = app.rows(QStringLiteral("LQINVRECTR")).front();
        QCOMPARE(stored.value(QStringLiteral("TYPE")).toString(), type);
        QCOMPARE(stored.value(QStringLiteral("NUMTRANS")).toInt(), numTrans);
        QCOMPARE(stored.value(QStringLiteral("FINDATE")).toDate(), finDate);
        // The extra parentheses keep the commas of the braced list from being taken as separate
        // macro arguments.
        QCOMPARE((QList<int>{stored.value(QStringLiteral("WEEKLY")).toInt(), stored.value(QStringLiteral("RUNDAY")).toInt(),
                             stored.value(QStringLiteral("RUNMTH")).toInt()}),
                 weeklyDayMonths);
        QCOMPARE(stored.value(QStringLiteral("TRACTIVE")).toInt(), active ? 1 : 0);
        QCOMPARE(stored.value(QStringLiteral("TRANSNO")).toInt(), transNo);
    }
};

TV_TEST_CLASS(TestRecurringRules)
#include "tst_recurringrules.moc"
