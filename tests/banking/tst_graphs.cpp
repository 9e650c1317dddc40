// The main window's graphs: their figures, the chart each window draws and its print.

#include "BankingFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "banking/BankGraph.h"
#include "banking/BankGraphs.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "startup/LQCoyOps.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QPrinter>
#include <QProcess>

#include "Programs.h"
#include <QTemporaryDir>
#include <QTest>

using namespace bankingtest;

namespace {

// Puts rows into the bank table and the ledger journal directly, with no post, so the account's
// stored balance stays at the 100 that figures() expects. Rows out of the date range or of company
// 2 carry amounts that would show at once in a total that let them in.
void addRows(tvtest::AppDatabase &app)
{
    auto bank = [&](QDate date, const char *source, double amount, int coy = 1) {
        app.insert(QStringLiteral("LQBNKTR"), {{"COYCODE", coy}, {"BANKLINK", kAnzLink}, {"TRANDATE", date},
                                                {"SOURCE", source}, {"AMOUNT", amount}});
    };
    // For May 2024 and company 1, Misc comes to 100 - 30 = 70 and CHEQUE to -45.50.
    bank(QDate(2024, 5, 1), "Misc", 100.0);
    bank(QDate(2024, 5, 2), "Misc", -30.0);
    bank(QDate(2024, 5, 3), "CHEQUE", -45.5);
    bank(QDate(2024, 7, 1), "Misc", 999.0);        // after the range
    bank(QDate(2024, 5, 3), "Misc", 888.0, 2);     // another company
    // The company is text in this table's rows, where bank() above passes a number.
    auto line = [&](QDate date, const char *acct, const char *type, double amount, const char *coy = "1") {
        app.insert(QStringLiteral("LQACTTR"), {{"COYCODE", coy}, {"ACCTCODE", acct}, {"TRANTYPE", type},
                                                {"TRANDATE", date}, {"AMOUNT", amount}});
    };
    // The two income rows on 200 make one bar of 100 + 15 = 115; the expense rows on 400 make 30 +
    // 45.50 = 75.50. The 1.00 of March and company 2's 7.00 must stay out.
    line(QDate(2024, 5, 1), "200", "I", 100.0);
    line(QDate(2024, 5, 9), "200", "I", 15.0);
    line(QDate(2024, 5, 2), "400", "E", 30.0);
    line(QDate(2024, 5, 3), "400", "E", 45.5);
    line(QDate(2024, 3, 3), "400", "E", 1.0);      // before the range
    line(QDate(2024, 5, 3), "400", "E", 7.0, "2");
}

// Reads the bar heights of one set in the chart's first series. A chart with no bar series, or
// without that set, gives an empty list, so the caller's compare fails in place of a crash. The
// chart itself must not be null.
QList<qreal> values(QChart *chart, int set)
{
    auto *series = qobject_cast<QBarSeries *>(chart->series().value(0));
    QList<qreal> out;
    if (!series || set >= series->count())
        return out;
    for (int i = 0; i < series->barSets().at(set)->count(); ++i)
        out << series->barSets().at(set)->at(i);
    return out;
}

}  // namespace

// figures() checks the totals as the routines return them; the other two tests check that the
// window draws and prints those totals and that the main window opens it with the right company
// and dates.
class TestBankGraphs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void figures()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        addRows(app);
        const QList<banking::GraphBar> balances = banking::accountBalances(app.database(), 1);
        QCOMPARE(balances.size(), 2);
        QCOMPARE(balances[0].label, QStringLiteral("ANZ-") + kAnzAcct);
        QCOMPARE(balances[0].value, 100.0);

        const QList<banking::GraphBar> sources =
            banking::totalsBySource(app.database(), 1, QDate(2024, 5, 1), QDate(2024, 5, 31));
        // One bar per source, CHEQUE before Misc, with the sign kept: money out stays negative
        // here, unlike the ledger's expense, which is a positive 75.50.
        QCOMPARE(sources.size(), 2);
        QCOMPARE(sources[0].label, QStringLiteral("CHEQUE"));
        QCOMPARE(sources[0].value, -45.5);
        QCOMPARE(sources[1].label, QStringLiteral("Misc"));
        QCOMPARE(sources[1].value, 70.0);

        const banking::LedgerTotals ledger =
            banking::ledgerTotals(app.database(), 1, QDate(2024, 5, 1), QDate(2024, 5, 31));
        QCOMPARE(ledger.income.size(), 1);
        QCOMPARE(ledger.income[0].value, 115.0);
        QCOMPARE(ledger.expense.size(), 1);
        QCOMPARE(ledger.expense[0].label, QStringLiteral("400"));
        QCOMPARE(ledger.expense[0].value, 75.5);
    }

    void windowsDrawAndPrint()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        addRows(app);
        tvtest::ScreenScript script;
        TBankGraphForm ledger;
        ledger.iCoyCode = 1;
        // The graph, company and dates are set before the window is shown, since its title and
        // chart are checked straight afterwards.
        ledger.iGraph = TBankGraphForm::LedgerTrans;
        ledger.dFrom = QDate(2024, 5, 1);
        ledger.dTo = QDate(2024, 5, 31);
        tvtest::showForm(ledger);
        QCOMPARE(ledger.windowTitle(),
                 QStringLiteral("Ledger transactions from 01 May 2024 to 31 May 2024 : Harbour Traders"));
        // Both sets run over the same accounts, so each has a zero where the account belongs to
        // the other: 200 has no expense and 400 has no income.
        QCOMPARE(values(ledger.chart(), 0), (QList<qreal>{115.0, 0.0}));  // income by account 200, 400
        QCOMPARE(values(ledger.chart(), 1), (QList<qreal>{0.0, 75.5}));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("graph.pdf"));
        report::PreviewServices services;
        // Stands in for the printer dialog: the print goes to a PDF whose text can be read back,
        // and true lets it go ahead.
        services.choosePrinter = [pdf](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        report::setPreviewServices(services);
        ledger.PrintBtn->click();
        // The services outlive this window, so the defaults are put back before another test
        // prints.
        report::setPreviewServices({});
        QProcess text;
        text.start(tvtest::program(QStringLiteral("pdftotext")), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        // Folding line breaks and runs of blanks into single blanks lets the title match even
        // where the page wraps it.
        const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QVERIFY2(printed.contains(QStringLiteral("Ledger transactions from 01 May 2024 to 31 May 2024")), qPrintable(printed));
        ledger.close();

        // No graph is chosen here: a window left at its default draws the account balances, and
        // needs no dates.
        TBankGraphForm display;
        display.iCoyCode = 1;
        tvtest::showForm(display);
        QCOMPARE(display.chart()->title(), QStringLiteral("Bank account balances"));
        QCOMPARE(values(display.chart(), 0), (QList<qreal>{100.0, 0.0}));
        display.close();
        QVERIFY(script.texts().isEmpty());
    }

    void mainWindowOpensThemWithItsDates()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        addRows(app);
        tvtest::ScreenScript script;
        QList<int> graphs;
        // The checks in this handler return from the handler alone when they fail; the list of
        // graphs then shows whether each button opened its own window, in the order clicked.
        script.onEveryDialog<TBankGraphForm>([&](TBankGraphForm &g) {
            graphs << g.iGraph;
            QCOMPARE(g.iCoyCode, 1);
            QCOMPARE(g.dFrom, QDate(2024, 5, 1));
            QCOMPARE(g.dTo, QDate(2024, 5, 31));
        });
        TLQCoyOpsForm form;
        tvtest::showForm(form);
        form.FromDatePicker->setDate(QDate(2024, 5, 1));
        form.ToDatePicker->setDate(QDate(2024, 5, 31));
        form.button("DisplayGraphBtn")->click();
        form.button("TransSourceGraphBtn")->click();
        form.button("LedgerTransGraphBtn")->click();
        QCOMPARE(graphs, (QList<int>{TBankGraphForm::Display, TBankGraphForm::TransSource, TBankGraphForm::LedgerTrans}));
        form.close();
    }
};

TV_TEST_CLASS(TestBankGraphs)
#include "tst_graphs.moc"
