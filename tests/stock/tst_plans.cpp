// The item pickers' lists and what SQLite's planner makes of them: each must read the company's
// items through a tag in its order, never sort them first, so the first rows of a list of 50,000
// items come at once. A change that drops a tag, or a list whose order no tag serves, fails here.

#include "StatementLog.h"
#include "StockFixture.h"
#include "TestMain.h"

#include "ScreenScript.h"

#include "stock/ItemPickerLists.h"
#include "stock/Materials.h"
#include "stock/StockLineRecords.h"

#include <QTest>

using stock::PickerList;
using tvtest::StockFixture;

// Puts SQL before SQLite's planner and checks the plan it returns, so what counts is the way rows
// would be reached and not the rows themselves. Two of the tests are driven by tables of cases: a
// _data slot fills the rows and the slot of the same name runs once for each. The third works the
// real stock items window and takes the statements from its list after each click on a title. Each
// run builds its own StockFixture, asks tvtest::queryPlan for the plan lines and gives them to
// tvtest::usesTag with the tag expected. A failed check prints the plan.
class TestStockPlans : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot before the test of the same name without _data, and the column names
    // here must match the QFETCH names there. The list travels as an int and is cast back to
    // PickerList in the test.
    void pickerListsReadThroughATagInTheirOrder_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("lineMode");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("index");
        QTest::newRow("the first list") << int(PickerList::Full) << false << QString() << "MATERIALS_ITEMCODES";
        QTest::newRow("a description search") << int(PickerList::Description) << false << QString() << "MATERIALS_ITEMCODES";
        QTest::newRow("a code search") << int(PickerList::Code) << false << QString() << "MATERIALS_ITEMCODES";
        QTest::newRow("an alternate code search") << int(PickerList::AltCode) << false << QString()
                                                  << "MATERIALS_ITEMALTCODES";
        // Line mode is on here, yet the tag expected is the plain code one, unlike the other line
        // mode rows, which name a line tag.
        QTest::newRow("the group search") << int(PickerList::Group) << true << QString() << "MATERIALS_ITEMCODES";
        QTest::newRow("the description title") << int(PickerList::ByDescription) << false << QString()
                                               << "MATERIALS_ITEMDESCS";
        QTest::newRow("the supplier title") << int(PickerList::BySupplier) << false << QString()
                                            << "MATERIALS_ITEMSUPPLIERS";
        QTest::newRow("the group title") << int(PickerList::ByGroup) << false << QString() << "MATERIALS_ITEMGROUPS";
        // Line mode has two orders with a tag for each: by group through MATERIALS_ITEMLINES, by
        // code through MATERIALS_ITEMLINECODES.
        QTest::newRow("a line by group") << int(PickerList::LineRefresh) << true << QString() << "MATERIALS_ITEMLINES";
        QTest::newRow("a line by code") << int(PickerList::Full) << true << QString() << "MATERIALS_ITEMLINECODES";
        QTest::newRow("a line's description search") << int(PickerList::Description) << true << QString()
                                                     << "MATERIALS_ITEMLINECODES";
        // A supplier code changes the tag expected for the same list: Full without one goes by
        // MATERIALS_ITEMCODES, Full with ACME by MATERIALS_ITEMSUPPLIERS.
        QTest::newRow("a supplier's items") << int(PickerList::Full) << false << "ACME" << "MATERIALS_ITEMSUPPLIERS";
        QTest::newRow("a supplier's description search") << int(PickerList::Description) << false << "ACME"
                                                         << "MATERIALS_ITEMSUPPLIERS";
    }
    void pickerListsReadThroughATagInTheirOrder()
    {
        QFETCH(int, list);
        QFETCH(bool, lineMode);
        QFETCH(QString, supplier);
        QFETCH(QString, index);
        StockFixture app;
        stock::PickerFilter filter;
        filter.coyCode = 1;
        filter.lineMode = lineMode;
        // The line code is filled in for every case, so lineMode alone must decide whether it
        // matters: Full is expected on MATERIALS_ITEMCODES with the mode off and on
        // MATERIALS_ITEMLINECODES with it on.
        filter.lineCode = QStringLiteral("TOOLS");
        filter.suppCode = supplier;
        const stock::PickerQuery q = stock::pickerQuery(filter, PickerList(list), QStringLiteral("saw"), false);
        const QStringList lines = tvtest::queryPlan(app.database(), q.sql);
        // The plan has one line for each step; joined, they can be searched at once and printed
        // whole when a check fails.
        const QString plan = lines.join(QLatin1Char(' '));
        QVERIFY2(tvtest::usesTag(app.database(), lines, index), qPrintable(plan));
        // Using the tag is not enough, since SQLite may find rows through an index and still sort
        // them. It then reports a TEMP B-TREE, and no row comes out until all the matching ones
        // have been read.
        QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
    }

    // The statements are written out here, so a case tests exactly this text. Some cases name one
    // tag in full; others give only the beginning that a table's tag names share, such as
    // MATERIALS_, and so ask for no particular one.
    void lookUpsOfLinesGroupsAndItemsUseTags_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        QTest::newRow("an item by code") << "SELECT rowid FROM MATERIALS WHERE COYCODE = ? AND MATCODE = ? ORDER BY rowid LIMIT 1"
                                         << "MATERIALS_";
        QTest::newRow("an item by supplier's code")
            << "SELECT rowid FROM MATERIALS WHERE COYCODE = ? AND BUSCODE = ? ORDER BY rowid LIMIT 1" << "MATERIALS_";
        QTest::newRow("a group in use") << "SELECT rowid FROM MATERIALS WHERE COYCODE = ? AND STKGROUP = ? LIMIT 1"
                                        << "MATERIALS_ITEMGROUPS";
        QTest::newRow("the stocktake list") << "SELECT rowid FROM STKTAKE WHERE COYCODE = ? ORDER BY MATCODE LIMIT 50"
                                            << "STKTAKE_TAKECODES";
        QTest::newRow("an item's count") << "SELECT STKAMOUNT FROM STKTAKE WHERE COYCODE = ? AND MATCODE = ? LIMIT 1"
                                         << "STKTAKE_TAKECODES";
        QTest::newRow("a line by key") << "SELECT rowid FROM STKLINE WHERE STKCOY = ? ORDER BY rowid LIMIT 1"
                                       << "STKLINE_STKCOY";
        QTest::newRow("a line's groups") << "SELECT rowid FROM STCKGRP WHERE STKCOY = ? AND STKGRP = ? LIMIT 1"
                                         << "STCKGRP_STKCOY";
        QTest::newRow("the package of a component")
            << "SELECT STKCODE FROM STKITEMS WHERE COYCODE = ? AND ITEMCODE = ? ORDER BY MATCODECOY, rowid LIMIT 1"
            << "STKITEMS_";
        QTest::newRow("an extras prompt") << "SELECT rowid FROM STKITEMS WHERE MATCODECOY = ? AND ITEMCODE = ? LIMIT 1"
                                          << "STKITEMS_";
        QTest::newRow("a company's customer numbers") << "SELECT rowid FROM STKCUST WHERE COYCODE = ?" << "STKCUST_COYCODE";
        // The stock items window at each move to another item, and its deletion checks.
        QTest::newRow("an item's orders") << "SELECT STOCKNO FROM ORDDETAIL WHERE COYCODE = ? AND STOCKNO = ? LIMIT 1"
                                          << "ORDDETAIL_ORDITEMS";
        // BATCHID <> ? gives SQLite no range to seek, so the company and stock number have to lead
        // it to the rows.
        QTest::newRow("an item's batches")
            << "SELECT ORDNUM, BATCHID, EXPDATE, MANDATE FROM ORDDETAIL WHERE COYCODE = ? AND STOCKNO = ? AND BATCHID <> ? "
               "ORDER BY ORDNUM"
            << "ORDDETAIL_ORDITEMS";
        QTest::newRow("an item on invoices") << "SELECT STOCKNO FROM INVDETAIL WHERE COYCODE = ? AND STOCKNO = ? LIMIT 1"
                                             << "INVDETAIL_";
        QTest::newRow("an item charged to jobs") << "SELECT MATCODE FROM MATLEDG WHERE COYCODE = ? AND MATCODE = ? LIMIT 1"
                                                 << "MATLEDG_";
        QTest::newRow("an item by bar code, for Go")
            << "SELECT MATCODE FROM MATERIALS WHERE COYCODE = ? AND BARCODE = ? ORDER BY MATCODE LIMIT 1" << "MATERIALS_";
        QTest::newRow("an item's price breaks")
            << "SELECT rowid FROM PENROCKSPL WHERE COYCODE = ? AND PRODCODE = ? ORDER BY rowid LIMIT 1" << "PENROCKSPL_";
    }
    // Only the use of a tag is checked. Unlike the picker test, this one does not refuse a plan
    // that sorts.
    void lookUpsOfLinesGroupsAndItemsUseTags()
    {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        StockFixture app;
        const QStringList lines = tvtest::queryPlan(app.database(), sql);
        QVERIFY2(tvtest::usesTag(app.database(), lines, index), qPrintable(lines.join(QLatin1Char(' '))));
    }

    // The stock items window's list in each of its orders reads a page through a tag, and the
    // count that places an item in it too.
    void theStockItemsListReadsThroughATag()
    {
        StockFixture app;
        tvtest::ScreenScript script;
        TMaterialsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        // Tags by step: step 1 clicks title 2 and expects the price tag, step 2 clicks title 1 for
        // the description tag, and step 3 clicks title 0 to come back to the code tag. A new step
        // needs an entry here and a title in the click below.
        const QStringList indexes{"MATERIALS_ITEMCODES", "MATERIALS_ITEMPRICES", "MATERIALS_ITEMDESCS", "MATERIALS_ITEMCODES"};
        for (int step = 0; step < 4; ++step) {
            if (step > 0)
                form.DBGrid1->clickTitle(step == 1 ? 2 : step == 2 ? 1 : 0);
            for (const QString &sql : {form.ItemsList.pageSql(), form.ItemsList.countSql(QStringLiteral("MATCODE < :sCode"))}) {
                const QStringList lines = tvtest::queryPlan(app.database(), sql);
                const QString plan = lines.join(QLatin1Char(' '));
                // The exact tag is demanded only of the page after a click. At step 1, for
                // example, the page must use MATERIALS_ITEMPRICES while the count is held only to
                // MATERIALS_.
                QVERIFY2(tvtest::usesTag(app.database(), lines,
                                         step == 0 || sql != form.ItemsList.pageSql() ? QStringLiteral("MATERIALS_") : indexes[step]),
                         qPrintable(plan));
                QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
            }
        }
    }
};

// The moc output is included after this because the class is declared in a .cpp file; without it
// the members that Q_OBJECT declares would have no definition and the program would not link.
TV_TEST_CLASS(TestStockPlans)
#include "tst_plans.moc"
