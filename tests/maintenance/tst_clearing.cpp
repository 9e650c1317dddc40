// Clearing previous years over two companies: the sets that go together, what is kept because
// it still owes, the job-cost ledgers only with TIMCODE, one unit when a late step fails, and the
// window with its question and status line.

#include "BooksFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "maintenance/LQClrYr.h"
#include "maintenance/YearClearing.h"

#include <QTest>

using tvtest::AppDatabase;
using tvtest::ScreenScript;

namespace {

const QDate kFrom(2017, 4, 1);
const QDate kTo(2018, 3, 31);
const QDate kInside(2017, 8, 1);
const QDate kBefore(2016, 8, 1);
const QDate kAfter(2018, 8, 1);

// Rows of every kind, each marked in a text field so that what stays can be named.
void addYears(AppDatabase &app)
{
    app.setCompany({{"BUSNAME", "Acme Ltd"}});
    app.setCompany({{"BUSNAME", "Beta Ltd"}}, 2);
    for (int coy : {1, 2}) {
        const QString c = QString::number(coy);
        // A deposit inside the range with its two lines; one outside with a line dated inside.
        for (const auto &[number, date] : {std::pair{50, kInside}, std::pair{51, kAfter}}) {
            const QString link = "ANZ-01-" + QString::number(number);
            app.insert("LQBNKTR", {{"COYCODE", coy}, {"TRANNUM", number}, {"TRANDATE", date}, {"BNKTRNLNK", link},
                                   {"REASON", "bank " + QString::number(number)}, {"AMOUNT", 100.0}});
            app.insert("LQACTTR", {{"COYCODE", c}, {"REF", QString::number(number)}, {"BNKLINKNO", link},
                                   {"TRANDATE", date}, {"DESC", "line a " + QString::number(number)}});
            app.insert("LQACTTR", {{"COYCODE", c}, {"REF", QString::number(number)}, {"BNKLINKNO", link},
                                   {"TRANDATE", kTo}, {"DESC", "line b " + QString::number(number)}});
        }
        // Cash lines inside and outside.
        for (const QDate &d : {kInside, kAfter})
            app.insert("LQACTTR", {{"COYCODE", c}, {"BNKLINKNO", "0-0-0"}, {"TRANDATE", d},
                                   {"DESC", "cash " + d.toString(Qt::ISODate)}});
        // A payment inside with its lines; a line dated inside of a payment outside.
        for (const auto &[number, date] : {std::pair{700, kInside}, std::pair{701, kAfter}}) {
            const QString key = QString::number(number) + "-01-" + c;
            app.insert("LQCHHDR", {{"COYCODE", c}, {"CHEQUENO", QString::number(number)}, {"CHQDATE", date},
                                   {"CHQBNKCOY", key}});
            app.insert("LQCHQDET", {{"COYCODE", coy}, {"CHQBNKCOY", key}, {"CHQDATE", kTo},
                                    {"NARRATIVE", "pay line " + QString::number(number)}});
        }
        app.insert("LQCHQDET", {{"COYCODE", coy}, {"CHQBNKCOY", "gone-" + c}, {"CHQDATE", kInside},
                                {"NARRATIVE", "orphan pay line"}});
        // Invoices: paid inside (its debtor row entered after the range), unpaid inside, paid
        // outside with a debtor row entered inside; a debtor row of no invoice inside.
        struct Invoice {
            const char *number;
            QDate date, entered;
            double paid;
        };
        for (const Invoice &i : {Invoice{"1", kInside, kAfter, 115.0}, Invoice{"2", kInside, kInside, 15.0},
                                 Invoice{"3", kAfter, kInside, 115.0}}) {
            const QString key = QString::fromLatin1(i.number) + "-SMITH-" + c;
            app.insert("LQINVOICE", {{"COYCODE", c}, {"INVOICENO", i.number}, {"INVCLICOY", key}, {"INVDATE", i.date}});
            app.insert("INVDETAIL", {{"COYCODE", coy}, {"INVCLICOY", key}, {"LINEDESC", "inv line " + key}});
            app.insert("DEBTORS", {{"COYCODE", c}, {"INVCLILNK", key}, {"ENTRYDATE", i.entered}, {"AMOUNT", 115.0},
                                   {"AMTPAID", i.paid}});
        }
        app.insert("DEBTORS", {{"COYCODE", c}, {"INVCLILNK", "9-NOBODY-" + c}, {"ENTRYDATE", kInside}});
        // Supplier charges: paid and unpaid inside.
        for (const auto &[number, paid] : {std::pair{"C1", 50.0}, std::pair{"C2", 20.0}}) {
            const QString key = QString::fromLatin1(number) + "-ACME-" + c;
            app.insert("CREDITORS", {{"COYCODE", c}, {"INVSUPCOY", key}, {"ENTRYDATE", kInside}, {"AMOUNT", 50.0},
                                     {"AMTPAID", paid}});
            app.insert("LQCRDET", {{"COYCODE", coy}, {"INVSUPCOY", key}, {"NARRATIVE", "charge line " + key}});
        }
        for (const QDate &d : {kBefore, kInside}) {
            app.insert("TRANJOU", {{"COYCODE", c}, {"PAY_DATE", d}});
            app.insert("LQNOTES", {{"COYCODE", c}, {"CRDR_DATE", d}});
            app.insert("WRITEOFF", {{"COYCODE", c}, {"ENT_DATE", d}});
            app.insert("TSLEDGER", {{"COYCODE", coy}, {"ENTRYDATE", d}});
            app.insert("PLTLEDGER", {{"COYCODE", coy}, {"ENTRYDATE", d}});
            app.insert("MATLEDG", {{"COYCODE", coy}, {"MATDATE", d}});
        }
    }
    app.insert("LQBNKACT", {{"COYCODE", "1"}, {"ACCTNO", "01"}, {"CURRBAL", 321.0}});
}

QStringList texts(AppDatabase &app, const QString &table, const QString &field)
{
    QStringList out;
    for (const QVariantMap &r : app.rows(table, "COYCODE = ?", {table == "LQBNKTR" || table == "INVDETAIL"
                                                                         || table == "LQCHQDET" || table == "LQCRDET"
                                                                     ? QVariant(1)
                                                                     : QVariant("1")}))
        out << r[field].toString();
    return out;
}

}  // namespace

class TestClearing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theSetsThatGoTogether()
    {
        AppDatabase app;
        addYears(app);
        const maintenance::ClearingOutcome done = maintenance::clearTransactions(app.database(), kFrom, kTo);
        QVERIFY2(done.ok, qPrintable(done.failedStep + ": " + done.error.toString()));
        QCOMPARE(done.keptInvoices, 2);  // one unpaid invoice in each company
        QCOMPARE(done.keptCharges, 2);

        // Both companies lose their rows of the range alike.
        QCOMPARE(app.count("LQBNKTR"), 2);
        QCOMPARE(texts(app, "LQBNKTR", "REASON"), QStringList{"bank 51"});
        // The deposit's lines went with it, both; the later deposit keeps its line dated inside.
        QCOMPARE(texts(app, "LQACTTR", "DESC"), (QStringList{"line a 51", "line b 51", "cash 2018-08-01"}));
        QCOMPARE(app.value("LQBNKACT", "CURRBAL").toDouble(), 321.0);
        QCOMPARE(texts(app, "LQCHHDR", "CHEQUENO"), QStringList{"701"});
        QCOMPARE(texts(app, "LQCHQDET", "NARRATIVE"), QStringList{"pay line 701"});
        // The paid invoice went with its lines and its debtor row entered after the range; the
        // unpaid one stays whole; the invoice after the range keeps its debtor row.
        QCOMPARE(texts(app, "LQINVOICE", "INVOICENO"), (QStringList{"2", "3"}));
        QCOMPARE(texts(app, "INVDETAIL", "LINEDESC"), (QStringList{"inv line 2-SMITH-1", "inv line 3-SMITH-1"}));
        QCOMPARE(texts(app, "DEBTORS", "INVCLILNK"), (QStringList{"2-SMITH-1", "3-SMITH-1"}));
        QCOMPARE(texts(app, "CREDITORS", "INVSUPCOY"), QStringList{"C2-ACME-1"});
        QCOMPARE(texts(app, "LQCRDET", "NARRATIVE"), QStringList{"charge line C2-ACME-1"});
        for (const char *table : {"TRANJOU", "LQNOTES", "WRITEOFF"})
            QCOMPARE(app.count(table), 2);
        // Without TIMCODE the job-cost ledgers are not touched.
        for (const char *table : {"TSLEDGER", "PLTLEDGER", "MATLEDG"})
            QCOMPARE(app.count(table), 4);

        app.createTable("TIMCODE");
        QVERIFY(maintenance::clearTransactions(app.database(), kFrom, kTo).ok);
        for (const char *table : {"TSLEDGER", "PLTLEDGER", "MATLEDG"})
            QCOMPARE(app.count(table), 2);
        // A range that starts after it ends clears nothing.
        QVERIFY(maintenance::clearTransactions(app.database(), kTo, kFrom).ok);
        QCOMPARE(app.count("TRANJOU"), 2);
    }

    void aFailingStepTakesBackEveryStep()
    {
        AppDatabase app;
        addYears(app);
        app.createTable("TIMCODE");
        QVERIFY(app.database().exec("DROP TABLE MATLEDG"));
        const QMap<QString, QStringList> before = tvtest::tableRows(app.database());
        const maintenance::ClearingOutcome done = maintenance::clearTransactions(app.database(), kFrom, kTo);
        QVERIFY(!done.ok);
        QCOMPARE(done.failedStep, QStringLiteral("Materials Ledger"));
        QCOMPARE(tvtest::tableRows(app.database()), before);
    }

    void theWindow()
    {
        AppDatabase app;
        addYears(app);
        ScreenScript script;
        TClearPrevYearForm form;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Clearing previous year's transactions."));
        QCOMPARE(form.helpContext(), 1150);
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(form.Label1->text(), QStringLiteral("Clear transactions between : "));
        QCOMPARE(form.Label2->text(), QStringLiteral("and :"));
        QVERIFY(form.StatusLabel->text().isEmpty());
        QCOMPARE(TClearPrevYearForm::proposedRange(QDate(2026, 2, 10)), std::pair(QDate(2018, 4, 1), QDate(2019, 3, 31)));
        form.StartDatePicker->setDate(kFrom);
        form.EndDatePicker->setDate(kTo);

        // "No" clears nothing.
        script.answer(TClearPrevYearForm::questionText(kFrom, kTo), ui::Answer::No);
        form.ClearBtn->click();
        QCOMPARE(app.count("LQBNKTR"), 4);
        QVERIFY(form.StatusLabel->text().isEmpty());
        QVERIFY(TClearPrevYearForm::questionText(kFrom, kTo).startsWith(
            "Delete every company's transactions dated from 01 Apr 2017 to 31 Mar 2018?"));

        script.answer(TClearPrevYearForm::questionText(kFrom, kTo), ui::Answer::Yes);
        form.ClearBtn->click();
        QCOMPARE(form.StatusLabel->text(), QStringLiteral("Finished clearing."));
        QCOMPARE(app.count("LQBNKTR"), 2);
        QVERIFY(form.ClearBtn->isEnabled() && form.ExitBtn->isEnabled());

        QVERIFY(app.database().exec("DROP TABLE WRITEOFF"));
        app.insert("TRANJOU", {{"COYCODE", "1"}, {"PAY_DATE", kInside}});
        script.answer(TClearPrevYearForm::questionText(kFrom, kTo), ui::Answer::Yes);
        form.ClearBtn->click();
        QCOMPARE(form.StatusLabel->text(), QStringLiteral("Clearing failed on Write offs."));
        QVERIFY(script.lastText().startsWith("Clearing failed on Write offs. Nothing was deleted."));
        QCOMPARE(app.count("TRANJOU", "PAY_DATE = ?", {kInside}), 1);
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
    }
};

TV_TEST_CLASS(TestClearing)

#include "tst_clearing.moc"
