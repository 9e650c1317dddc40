// The rules of the invoice records that every writer and reader shares: the keys, the company's
// invoice-number counter (also under two desktops at once), which invoices a GST return counts,
// the owing text of the invoice window, the default due date, the line text file in its new and
// older forms, the stock an invoice line moves, and the index each frequent look-up uses.

#include "AppDatabase.h"
#include "BooksFiles.h"
#include "InvoiceFixture.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "data/InvoiceKeys.h"
#include "invoicing/InvoiceLineTexts.h"
#include "invoicing/InvoicePosting.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/StockMovement.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"

#include <QFileInfo>
#include <QSet>
#include <QTest>

#include <latch>
#include <mutex>
#include <optional>
#include <thread>

using invtest::stockOf;
using tvtest::AppDatabase;

namespace {

// A file of the books' data folder, on either engine.
QString fileText(const QString &path) { return QString::fromUtf8(tvtest::readBooksFile(path)); }

// The default argument is evaluated where writeFile is called, so `where` names the test's own
// line. Without handing it on, writeBooksFile would take its location from this wrapper instead.
void writeFile(const QString &path, const QByteArray &text, std::source_location where = std::source_location::current())
{
    tvtest::writeBooksFile(path, text, where);
}

}  // namespace

// Qt Test runs each private slot as a test of its own; a slot ending in _data fills the table for
// the test of the same name, which then runs once per row. The tests that touch stored data build
// their own AppDatabase, so the numbers, stock and text files one of them changes do not reach the
// next. Most call the shared rule directly and then read the tables or the ini file back to see
// what it left.
class TestInvoiceRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keys()
    {
        QCOMPARE(data::invoiceKey(QStringLiteral("1234"), QStringLiteral("SMITH"), 2), QStringLiteral("1234-SMITH-2"));
        // Blanks around either part are dropped before joining. Without that, a padded number or
        // client code would give a second key for the same invoice.
        QCOMPARE(data::invoiceKey(QStringLiteral(" 1234 "), QStringLiteral("SMITH "), 2), QStringLiteral("1234-SMITH-2"));
        // The company goes on the end of a job number that already holds a hyphen, so a job key
        // cannot be taken apart at its first hyphen. The contact key below carries no company at
        // all.
        QCOMPARE(data::jobKey(QStringLiteral("SMITH-3"), 2), QStringLiteral("SMITH-3-2"));
        QCOMPARE(data::contactKey(QStringLiteral("1234"), QStringLiteral("SMITH")), QStringLiteral("1234-SMITH"));
    }

    // ---- the counter

    void numbersTakenInARowDifferByOne()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        // The counter holds the last number given out, so a stored 1000 yields 1001. Company 2
        // runs on a counter of its own and is not moved by the two numbers taken for company 1.
        QCOMPARE(data::takeInvoiceNumber(app.database(), 1), std::optional<qint64>(1001));
        QCOMPARE(data::takeInvoiceNumber(app.database(), 1), std::optional<qint64>(1002));
        QCOMPARE(data::takeInvoiceNumber(app.database(), 2), std::optional<qint64>(5001));
        QCOMPARE(app.value("LQCNTRL", "LASTINV", "COYCODE = ?", {1}).toDouble(), 1002.0);
        db::Error error;
        // For company 9 the result is an empty optional and the reason is in `error`; a caller has
        // to test the optional before using the number.
        QVERIFY(!data::takeInvoiceNumber(app.database(), 9, &error));
        QVERIFY(error.isSet());
    }

    // Both threads take 40 numbers for company 1 through separate connections. A counter that is
    // read and then written in two unprotected steps would hand the same number to both, which the
    // three checks at the end would show.
    void twoDesktopsNeverShareANumber()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        const QString folder = app.dataFolder();
        constexpr int kEach = 40;
        // Each thread appends to its own list, so the lists need no lock; the main thread reads
        // them after both joins.
        QList<qint64> taken[2];
        // Each desktop has its own connection; connections are opened and closed one at a time
        // (the SQL driver is not loaded by two threads at once), the numbers taken together.
        std::mutex connecting;
        // Holds both desks back until each has its connection. Without it the first thread could
        // take its 40 numbers before the second had opened, and the two would not compete.
        std::latch ready(2);
        auto desk = [&](int which) {
            std::optional<db::Database> own;
            {
                // The inner block releases the mutex before the latch. Held across the wait, it
                // would keep the other thread from opening its connection, and both would wait for
                // ever.
                const std::lock_guard<std::mutex> lock(connecting);
                own = db::Database::open(folder, db::Schema::application(), false);
            }
            ready.arrive_and_wait();
            // A refused number adds nothing to the list, so a failure inside the thread shows up
            // later as a total below 80.
            for (int i = 0; i < kEach; ++i)
                if (const auto n = data::takeInvoiceNumber(*own, 1))
                    taken[which] << *n;
            const std::lock_guard<std::mutex> lock(connecting);
            // Closed by hand while the lock is held. Left to the end of the lambda, `own` would be
            // destroyed after `lock`, since locals go in reverse order, and the two closings could
            // overlap.
            own.reset();
        };
        std::thread a(desk, 0), b(desk, 1);
        a.join();
        b.join();
        const QList<qint64> all = taken[0] + taken[1];
        QCOMPARE(all.size(), 2 * kEach);
        // A set drops repeats, so 80 entries left in it mean 80 different numbers.
        QCOMPARE(QSet<qint64>(all.begin(), all.end()).size(), 2 * kEach);
        // The counter ends at 1000 + 80 = 1080, so the two desks together left no gap and lost no
        // step.
        QCOMPARE(app.value("LQCNTRL", "LASTINV", "COYCODE = ?", {1}).toDouble(), 1000.0 + 2 * kEach);
    }

    // ---- GST returns

    void everyInvoiceButACreditCouponReachesTheGstReturn()
    {
        // The rule exists twice, as a function on a status and as an SQL condition, and the two
        // must agree. The loop checks the function for each status, the query after it checks the
        // condition on the same four invoices.
        AppDatabase app;
        invtest::seedCompanies(app);
        const QStringList statuses{"U", "", "B", "C"};
        for (int i = 0; i < statuses.size(); ++i) {
            invtest::Invoice inv;
            inv.number = QString::number(2000 + i);
            inv.status = statuses[i];
            invtest::addInvoice(app, inv);
            QCOMPARE(data::countsInGstReturn(statuses[i]), statuses[i] != QLatin1String("C"));
        }
        db::Query q(app.database(), QStringLiteral("SELECT INVOICENO FROM LQINVOICE I WHERE I.COYCODE = '1' AND ")
                                        + data::gstReturnInvoiceSql(QStringLiteral("I")) + QStringLiteral(" ORDER BY 1"));
        QVERIFY(q.open());
        QStringList counted;
        for (; !q.eof(); q.next())
            counted << q.str(QStringLiteral("INVOICENO"));
        // Statuses U, empty and B are invoices 2000 to 2002. Number 2003 has status C and drops
        // out; the one with an empty status must not drop out with it.
        QCOMPARE(counted, (QStringList{"2000", "2001", "2002"}));
        QVERIFY(data::gstSettled(1));
        QVERIFY(!data::gstSettled(0));
    }

    // ---- what the window shows

    void owingText_data()
    {
        // What is owed is amount + debit less paid, credit, write-off and refund, taken to the
        // cent. In the row paid by several means, 100 + 10 - 50 - 20 - 30 - 10 = 0, which shows as
        // Paid.
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("debit");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("credit");
        QTest::addColumn<double>("wroff");
        QTest::addColumn<double>("refund");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("payments");
        QTest::addColumn<bool>("allPaid");
        QTest::newRow("part paid") << 100.0 << 0.0 << 60.0 << 0.0 << 0.0 << 0.0 << "To pay:  40.00" << true << false;
        QTest::newRow("over paid") << 100.0 << 0.0 << 110.0 << 0.0 << 0.0 << 0.0 << "Over paid by :  -10.00" << true << false;
        QTest::newRow("nothing paid yet") << 100.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << "To pay:  100.00" << false << false;
        // Nothing is owed here either, yet the text is not Paid and allPaid stays false: a zero
        // balance counts as paid when something was put against the invoice.
        QTest::newRow("nothing billed") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << "Nothing paid" << false << false;
        QTest::newRow("paid by several means") << 100.0 << 10.0 << 50.0 << 20.0 << 30.0 << 10.0 << "Paid" << true << true;
        QTest::newRow("a debit note owing") << 100.0 << 15.5 << 100.0 << 0.0 << 0.0 << 0.0 << "To pay:  15.50" << true << false;
        // 0.1 + 0.2 is not 0.3 in binary: the cents decide.
        QTest::newRow("paid to the cent") << 0.3 << 0.0 << 0.1 << 0.2 << 0.0 << 0.0 << "Paid" << true << true;
        // 100 - 99.996 leaves 0.004, which rounds to 0.00 and so counts as paid in full.
        QTest::newRow("half a cent short") << 100.0 << 0.0 << 99.996 << 0.0 << 0.0 << 0.0 << "Paid" << true << true;
    }
    void owingText()
    {
        QFETCH(double, amount);
        QFETCH(double, debit);
        QFETCH(double, paid);
        QFETCH(double, credit);
        QFETCH(double, wroff);
        QFETCH(double, refund);
        // The six values are filled by position and are all doubles, so a changed field order in
        // DebtorAmounts would still compile and mix up the amounts.
        const data::DebtorAmounts d{amount, debit, paid, credit, wroff, refund};
        const invoicing::OwingDisplay shown = invoicing::owingDisplay(d);
        QTEST(shown.text, "text");
        QTEST(shown.payments, "payments");
        QTEST(shown.allPaid, "allPaid");
        // A missing debtor record is not the same as one full of zeros: it gives the hint to save
        // the invoice again, not "Nothing paid".
        const invoicing::OwingDisplay missing = invoicing::owingDisplay(std::nullopt);
        QCOMPARE(missing.text, QStringLiteral("Click 'Edit' and 'Save' to update"));
        QVERIFY(!missing.payments && !missing.allPaid);
    }

    void dueDateIsThe20thOfNextMonth_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("due");
        QTest::newRow("mid month") << QDate(2024, 5, 10) << QDate(2024, 6, 20);
        QTest::newRow("15 December") << QDate(2024, 12, 15) << QDate(2025, 1, 20);
        // The next month has no 31st, and the date must still land on 20 February and not slip
        // into March.
        QTest::newRow("31 January") << QDate(2025, 1, 31) << QDate(2025, 2, 20);
        // An invoice made after the 20th is not pushed a further month on: 25 May gives 20 June.
        QTest::newRow("after the 20th") << QDate(2024, 5, 25) << QDate(2024, 6, 20);
    }
    void dueDateIsThe20thOfNextMonth()
    {
        QFETCH(QDate, today);
        QTEST(invoicing::defaultDueDate(today), "due");
    }

    // ---- line texts

    void lineTextsAreWrittenWithTheSeparatorAndReadInBothForms()
    {
        AppDatabase app;
        invoicing::InvoiceLineTexts texts(app.dataFolder(), 1);
        QCOMPARE(QFileInfo(texts.filePath()).fileName(), QStringLiteral("InvTxt1.ini"));
        QVERIFY(texts.write(QStringLiteral("1042"), 3, {QStringLiteral("First line"), QStringLiteral("Second line")}));
        const QString written = fileText(texts.filePath());
        // The section is the invoice number, and the keys start with the line number: first the
        // count, then the texts counted from 0. The check covers the order of the keys and the
        // CRLF line ends as well.
        QVERIFY2(written.contains(QStringLiteral("[1042]\r\n3Lines=2\r\n3-0=First line\r\n3-1=Second line\r\n")),
                 qPrintable(written));
        QCOMPARE(texts.read(QStringLiteral("1042"), 3), (QStringList{"First line", "Second line"}));

        // A shorter text leaves nothing of the longer one behind.
        QVERIFY(texts.write(QStringLiteral("1042"), 3, {QStringLiteral("Only")}));
        // A new IniFile is opened for this check, so it looks at the file and not at anything
        // `texts` may hold.
        QVERIFY(!ini::IniFile(texts.filePath()).valueExists(QStringLiteral("1042"), QStringLiteral("3-1")));
        QCOMPARE(texts.read(QStringLiteral("1042"), 3), QStringList{"Only"});

        // Files as older installations wrote them: numbered keys without the separator, and the
        // single key of a cloned quote line.
        writeFile(app.dataPath(QStringLiteral("InvTxt2.ini")),
                  "[77]\r\n2Lines=2\r\n200=Old one\r\n201=Old two\r\n5=From the quote\r\n4Lines=0\r\n4=Single\r\n");
        invoicing::InvoiceLineTexts older(app.dataFolder(), 2);
        QCOMPARE(older.read(QStringLiteral("77"), 2), (QStringList{"Old one", "Old two"}));
        QCOMPARE(older.read(QStringLiteral("77"), 5), QStringList{"From the quote"});
        QCOMPARE(older.read(QStringLiteral("77"), 4), QStringList{"Single"});
        QCOMPARE(older.read(QStringLiteral("77"), 6), QStringList{});
        // Once rewritten, the line is read from its new keys.
        QVERIFY(older.write(QStringLiteral("77"), 2, {QStringLiteral("New")}));
        // The older keys were 200 and 201, so a reader that preferred them would still return the
        // old texts here.
        QCOMPARE(older.read(QStringLiteral("77"), 2), QStringList{"New"});
    }

    void anInvoiceOfMoreThanAHundredLinesKeepsEachText()
    {
        AppDatabase app;
        invoicing::InvoiceLineTexts texts(app.dataFolder(), 1);
        QStringList long1;
        for (int i = 0; i < 101; ++i)
            long1 << QStringLiteral("line 1 text %1").arg(i);
        QVERIFY(texts.write(QStringLiteral("9"), 1, long1));
        QVERIFY(texts.write(QStringLiteral("9"), 101, {QStringLiteral("line 101")}));
        QVERIFY(texts.write(QStringLiteral("9"), 100, {QStringLiteral("line 100")}));
        QCOMPARE(texts.read(QStringLiteral("9"), 1), long1);
        QCOMPARE(texts.read(QStringLiteral("9"), 101), QStringList{"line 101"});
        QCOMPARE(texts.read(QStringLiteral("9"), 100), QStringList{"line 100"});
    }

    void removingALineTakesEveryKeyOfItAndNoKeyOfAnother()
    {
        AppDatabase app;
        // Line 1 in the older form (its text 0 is "100", also the single key of line 100), line
        // 3 in the new form with a stale key beyond its count.
        writeFile(app.dataPath(QStringLiteral("InvTxt1.ini")),
                  "[500]\r\n1Lines=2\r\n100=One-a\r\n101=One-b\r\n1=Quote text\r\n"
                  "3Lines=1\r\n3-0=Three\r\n3-4=Stale\r\n[501]\r\n1Lines=1\r\n1-0=Other invoice\r\n");
        invoicing::InvoiceLineTexts texts(app.dataFolder(), 1);
        invoicing::InvoiceLineTexts::Removed removed;
        // The set names the lines that stay on the invoice. Their keys are spared, even where an
        // older key could be read as belonging to the removed line.
        QVERIFY(texts.remove(QStringLiteral("500"), 3, {1, 100}, &removed));
        // The three are 3Lines, 3-0 and 3-4; the last lies beyond the count of 1, so the keys have
        // to be found by their prefix and not by counting up to it.
        QCOMPARE(removed.size(), 3);
        QCOMPARE(texts.read(QStringLiteral("500"), 3), QStringList{});
        const ini::IniFile file(texts.filePath());
        QVERIFY(!file.valueExists(QStringLiteral("500"), QStringLiteral("3-4")));

        // Deleting line 100 keeps "100", which line 1 still reads as its first text.
        QVERIFY(texts.remove(QStringLiteral("500"), 100, {1}));
        QCOMPARE(texts.read(QStringLiteral("500"), 1), (QStringList{"One-a", "One-b"}));
        // Deleting line 1 takes its count, its older text keys and its single key.
        QVERIFY(texts.remove(QStringLiteral("500"), 1, {}, &removed));
        QCOMPARE(file.readSection(QStringLiteral("500")), QStringList{});
        QCOMPARE(texts.read(QStringLiteral("501"), 1), QStringList{"Other invoice"});
        // And it can be put back.
        QVERIFY(texts.restore(QStringLiteral("500"), removed));
        // The keys return in their older form, so the texts read as they did before the removal.
        QCOMPARE(texts.read(QStringLiteral("500"), 1), (QStringList{"One-a", "One-b"}));
    }

    // ---- stock

    void lineSaveMovesStock_data()
    {
        // BOLT starts with 10 on hand and 4 sold. The difference now - before leaves the stock and
        // joins the units sold: 3 to 5 gives 10 - 2 = 8 and 4 + 2 = 6, and 3 to 2 gives 11 and 3.
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("now");
        QTest::addColumn<double>("onHand");
        QTest::addColumn<double>("sold");
        QTest::newRow("add 3") << 0.0 << 3.0 << 7.0 << 7.0;
        QTest::newRow("edit 3 to 5") << 3.0 << 5.0 << 8.0 << 6.0;
        QTest::newRow("edit 3 to 2") << 3.0 << 2.0 << 11.0 << 3.0;
        QTest::newRow("a credit line of -2") << 0.0 << -2.0 << 12.0 << 2.0;
    }
    void lineSaveMovesStock()
    {
        QFETCH(double, before);
        QFETCH(double, now);
        AppDatabase app;
        invtest::seedCompanies(app);
        const invoicing::StockMove move =
            invoicing::moveLineStock(app.database(), 1, QStringLiteral("BOLT"), before, now, invoicing::UnitsSold::Move);
        QCOMPARE(move.result, invoicing::StockMove::Moved);
        QTEST(stockOf(app, "BOLT").first, "onHand");
        QTEST(stockOf(app, "BOLT").second, "sold");
        // Both companies have an item BOLT, so a move that matched on the code alone would change
        // this one too.
        QCOMPARE(stockOf(app, "BOLT", 2), std::make_pair(10.0, 4.0));  // the other company's item
    }

    void aPackageMovesItsComponentsByTheirMultiplier()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        QCOMPARE(invoicing::moveLineStock(app.database(), 1, QStringLiteral("KIT"), 0.0, 3.0, invoicing::UnitsSold::Move)
                     .result,
                 invoicing::StockMove::Moved);
        // The package itself moves as well as its parts: 3 kits take 3 from KIT, 3 from NUT at one
        // a kit, and 6 from WASHER at two a kit.
        QCOMPARE(stockOf(app, "KIT"), std::make_pair(17.0, 3.0));
        QCOMPARE(stockOf(app, "NUT"), std::make_pair(97.0, 3.0));
        QCOMPARE(stockOf(app, "WASHER"), std::make_pair(94.0, 6.0));
        // Deleting the line gives the units back and leaves what was sold counted.
        QCOMPARE(invoicing::moveLineStock(app.database(), 1, QStringLiteral("KIT"), 3.0, 0.0, invoicing::UnitsSold::Keep)
                     .result,
                 invoicing::StockMove::Moved);
        // UnitsSold::Keep applies the difference of -3 to the stock alone: KIT goes from 17 back
        // to 20 while its 3 sold stay.
        QCOMPARE(stockOf(app, "KIT"), std::make_pair(20.0, 3.0));
        QCOMPARE(stockOf(app, "NUT"), std::make_pair(100.0, 3.0));
        QCOMPARE(stockOf(app, "WASHER"), std::make_pair(100.0, 6.0));
    }

    void itemsAreFoundByCodeThenBarCodeAndNonStockItemsStayPut()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        const db::Database &db = app.database();
        const auto byBarCode = invoicing::findStockItem(db, 1, QStringLiteral("9400000000017"));
        QVERIFY(byBarCode);
        // A match on the bar code hands back the item's own code, which is what a caller should
        // store or look up next.
        QCOMPARE(byBarCode->matCode, QStringLiteral("BOLT"));
        QVERIFY(!invoicing::findStockItem(db, 1, QStringLiteral("NOSUCH")));
        // An empty code finds nothing, so a blank box does not pick up an item without a bar code.
        QVERIFY(!invoicing::findStockItem(db, 1, QString()));
        QCOMPARE(invoicing::moveLineStock(db, 1, QStringLiteral("NOSUCH"), 0, 2, invoicing::UnitsSold::Move).result,
                 invoicing::StockMove::ItemNotFound);
        // Finding no item and finding one that is not kept in stock are separate results; the
        // second leaves PAINT at 5 on hand and 0 sold.
        QCOMPARE(invoicing::moveLineStock(db, 1, QStringLiteral("PAINT"), 0, 2, invoicing::UnitsSold::Move).result,
                 invoicing::StockMove::NotKeptInStock);
        QCOMPARE(stockOf(app, "PAINT"), std::make_pair(5.0, 0.0));
        QCOMPARE(invoicing::moveLineStock(db, 1, QStringLiteral("9400000000017"), 0, 1, invoicing::UnitsSold::Move).result,
                 invoicing::StockMove::Moved);
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(9.0, 5.0));
    }

    // ---- indexes

    void frequentLookUpsUseAnIndex_data()
    {
        // The index column holds the expected name or its beginning: an entry such as DEBTORS_
        // gives just the table part and leaves the particular index open.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        QTest::newRow("duplicate check") << "SELECT 1 FROM LQINVOICE WHERE COYCODE = :c AND INVOICENO = :n"
                                         << "LQINVOICE_COYINVNO";
        QTest::newRow("a customer's headers") << "SELECT rowid FROM LQINVOICE WHERE CLIENTCOY = :c ORDER BY CLIENTCOY, rowid"
                                              << "LQINVOICE_CLIENTCOY";
        QTest::newRow("an invoice's lines") << "SELECT rowid FROM INVDETAIL WHERE INVCLICOY = :c ORDER BY INVCLICOY, rowid"
                                            << "INVDETAIL_INVCLICOY";
        QTest::newRow("a debtor row") << "SELECT AMOUNT FROM DEBTORS WHERE CLIENTCOY = :c AND INVOICENO = :n"
                                      << "DEBTORS_";
        QTest::newRow("the next customer") << "SELECT rowid FROM CLIENTS WHERE COYCODE = :c AND rowid > :n ORDER BY rowid LIMIT 1"
                                           << "CLIENTS_COYCODE";
        // UPPER(LNAME) keeps a plain index from narrowing the name, so the index serves the
        // company match and the sort order, and LIMIT 1 can stop at the first hit.
        QTest::newRow("the last-name search")
            << "SELECT CLICODE FROM CLIENTS WHERE COYCODE = :c AND UPPER(LNAME) LIKE :n ESCAPE '\\' "
               "ORDER BY COYCODE, LNAME, CLICODE LIMIT 1"
            << "CLIENTS_COYLNAME";
        QTest::newRow("an item by bar code") << "SELECT rowid FROM MATERIALS WHERE COYCODE = :c AND BARCODE = :n"
                                             << "MATERIALS_";
        QTest::newRow("a package's components")
            << "SELECT ITEMCODE FROM STKITEMS WHERE COYCODE = :c AND STKCODE = :n AND ITEMCOY = 'PACKAGE'"
            << "STKITEMS_STKCODE";
        QTest::newRow("the addressee") << "SELECT CONCODE FROM LQINVCON WHERE CLIENTCOY = :c AND INVNUM = :n"
                                       << "LQINVCON_CLIENTCOY";
        QTest::newRow("unbilled time of a job") << "SELECT 1 FROM TSLEDGER WHERE COYCODE = :c AND JOBNO = :n AND BILLED = 0"
                                                << "TSLEDGER_";
    }
    void frequentLookUpsUseAnIndex()
    {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        AppDatabase app;
        const QStringList plan = tvtest::queryPlan(app.database(), sql);
        // On failure the whole query plan is printed, which shows the step that does not use the
        // expected index.
        QVERIFY2(tvtest::usesTag(app.database(), plan, index), qPrintable(plan.join(QStringLiteral(" | "))));
    }
};

TV_TEST_CLASS(TestInvoiceRules)
#include "tst_invoicerules.moc"
