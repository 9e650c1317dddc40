// What the customer picker reads as it is used, on a company of several pages of customers:
// opening it and each keystroke of a search read one page of the list (no count, and not the
// pages after it), the next page is read only when the list is scrolled to its end, and each
// search's page goes through its tag on a book without planner statistics (a user's own book).

#include "CustomerFixture.h"
#include "ScreenScript.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "customers/ClientList.h"

#include "platform/db/PagedQuery.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using tvtest::CustomerFixture;

namespace {

// Three and a half pages of customers in company 1, every one a GOLDSMITH or a GOLDING, and
// first names that all hold "AR".
constexpr int kCustomers = 350;

void addCustomers(CustomerFixture &app)
{
    db::Transaction tx(app.database());
    for (int i = 0; i < kCustomers; ++i)
        app.addCustomer(1, QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')), i % 2 ? QStringLiteral("Aroha") : QStringLiteral("Mark"),
                        i % 3 ? QStringLiteral("GOLDSMITH") : QStringLiteral("GOLDING"),
                        QStringLiteral("04 555 %1").arg(1000 + i), QStringLiteral("PO Box %1").arg(i));
    QVERIFY(tx.commit());
}

// The statements that read a page of the list, and those that count it.
int pages(const QStringList &statements)
{
    return int(std::count_if(statements.begin(), statements.end(),
                             [](const QString &sql) { return sql.contains(QLatin1String(" OFFSET ")); }));
}
int counts(const QStringList &statements)
{
    return int(std::count_if(statements.begin(), statements.end(),
                             [](const QString &sql) { return sql.contains(QLatin1String("COUNT(*)")); }));
}

}  // namespace

class TestPickerReads : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every keystroke of each search reads one page; the grid holds that page and grows by the
    // next one when it is scrolled to its end, which is also when the end is found.
    void eachKeystrokeReadsOnePage()
    {
        CustomerFixture app;
        addCustomers(app);
        tvtest::StatementLog log(app.database());
        TClientListForm picker;
        picker.iCoyCode = 1;
        tvtest::showForm(picker);
        QApplication::processEvents();
        QStringList read = log.take();
        QCOMPARE(pages(read), 1);
        QCOMPARE(counts(read), 0);
        QCOMPARE(picker.DBGrid1->model()->rowCount(), db::PagedQuery::kPageRows);

        for (QLineEdit *field : {picker.LNameSrchEdit, picker.FNameSrchEdit, picker.AddrSrchEdit, picker.PhoneSrchEdit}) {
            const QString typed = field == picker.LNameSrchEdit   ? QStringLiteral("golds")
                                  : field == picker.FNameSrchEdit ? QStringLiteral("ar")
                                  : field == picker.AddrSrchEdit  ? QStringLiteral("box")
                                                                  : QStringLiteral("555");
            field->setFocus();
            log.take();
            for (const QChar c : typed) {
                QTest::keyClick(field, c.toLatin1());
                QApplication::processEvents();
                read = log.take();
                QVERIFY2(pages(read) == 1, qPrintable(field->objectName() + QLatin1Char(' ') + read.join(QLatin1String(" | "))));
                QCOMPARE(counts(read), 0);
                QCOMPARE(picker.DBGrid1->model()->rowCount(), db::PagedQuery::kPageRows);
            }
            field->clear();
            QApplication::processEvents();
        }

        // The last names holding "GOLDS" are two in three: more than two pages. Scrolled to its
        // end, the grid reads the next page, and the one after; the short third page ends the
        // list, and scrolling on reads nothing more.
        picker.LNameSrchEdit->setFocus();
        QTest::keyClicks(picker.LNameSrchEdit, QStringLiteral("golds"));
        QApplication::processEvents();
        log.take();
        const int matching = kCustomers - (kCustomers + 2) / 3;
        for (const int shown : {2 * db::PagedQuery::kPageRows, matching}) {
            picker.DBGrid1->scrollToBottom();
            QApplication::processEvents();
            read = log.take();
            QCOMPARE(pages(read), 1);
            QCOMPARE(counts(read), 0);
            QCOMPARE(picker.DBGrid1->model()->rowCount(), shown);
        }
        QCOMPARE(picker.DBGrid1->cellText(matching - 1, 2), QStringLiteral("GOLDSMITH"));
        picker.DBGrid1->scrollToBottom();
        QApplication::processEvents();
        QCOMPARE(log.take().size(), 0);
    }

    // Each search's page, as the picker runs it, reads the company's customers through the tag
    // of the searched column, in its order, with no sort of them, on a book that has never
    // been analysed.
    void searchesUseTheirTagsWithoutStatistics()
    {
        CustomerFixture app;
        addCustomers(app);
        const db::Database &db = app.database();
        TClientListForm picker;
        picker.iCoyCode = 1;
        tvtest::showForm(picker);
        struct Case {
            QLineEdit *field;
            const char *typed;
            const char *tag;
        };
        const Case cases[] = {{picker.LNameSrchEdit, "gold", "CLIENTS_COYLNAME"},
                              {picker.FNameSrchEdit, "aro", "CLIENTS_COYFNAME"},
                              {picker.AddrSrchEdit, "box", "CLIWIP_COYPOSTAD1"},
                              {picker.PhoneSrchEdit, "555", "CLIWIP_COYPHONE"}};
        for (const Case &c : cases) {
            tvtest::StatementLog log(db);
            c.field->setFocus();
            QTest::keyClicks(c.field, QString::fromLatin1(c.typed));
            QApplication::processEvents();
            const QStringList read = log.take();
            QVERIFY(pages(read) >= 1);
            for (const QString &sql : read) {
                if (!sql.contains(QLatin1String(" OFFSET ")))
                    continue;
                const QStringList plan = tvtest::queryPlan(db, sql);
                const QString text = plan.join(QLatin1String(" | "));
                QVERIFY2(tvtest::usesTag(db, plan, QString::fromLatin1(c.tag)), qPrintable(text));
                QVERIFY2(!text.contains(QLatin1String("TEMP B-TREE")), qPrintable(text));
            }
            c.field->clear();
            QApplication::processEvents();
        }
    }
};

TV_TEST_CLASS(TestPickerReads)

#include "tst_pickerreads.moc"
