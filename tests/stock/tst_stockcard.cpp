// The stock card: the item with its status, value and created-on date; its orders, cash sales
// and invoiced sales between two dates with totals and last dates, each joined with the
// company's own order or invoice; the searches, the picker and "Audit". The invoiced-sales graph
// through its series. The four item lists with their rows, searches, sorting and the code each
// hands back. The A4 label queue.

#include "ScreenScript.h"
#include "StatementLog.h"
#include "StockFixture.h"
#include "TestMain.h"
#include "RefusedWrites.h"

#include "stock/BarCodes.h"
#include "stock/ItemListByLine.h"
#include "stock/MatAuditRpt.h"
#include "stock/MatStats.h"
#include "stock/StockCard.h"
#include "stock/StockItemLists.h"
#include "stock/TCStockInvGraph.h"

#include "data/OrderKeys.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QTest>

using tvtest::ScreenScript;
using tvtest::StockFixture;

namespace {

// Drives the stock forms through their own edits, grids and buttons, and checks the texts, rows
// and codes that come out. Each slot builds its own StockFixture, writes its rows, sets the
// company and code on a form and only then shows it, since a form loads from what it holds at that
// moment. Where a form is driven, a ScreenScript made beforehand supplies the dialog handlers and
// answers and records the messages, so an empty texts() at the end means that nothing was asked or
// told. Dates are offsets from kToday, which keeps rows inside or outside the card's default range
// on whatever day the tests run.
const QDate kToday = QDate::currentDate();

// An order of a company with one line of an item.
void addOrderLine(StockFixture &app, int coy, const QString &orderNo, const QDate &date, const QString &item,
                  double units, double amount)
{
    // The key joins number and company, so order 101 of company 1 and order 101 of company 2 are
    // two different headers.
    const QString key = data::stockOrderKey(orderNo, coy);
    // The header goes in with the first line of an order only. A later call with the same number
    // and company adds a line to that order, and its date is then ignored.
    if (app.count("STKORDER", "ORDCOYNO = ?", {key}) == 0)
        app.insert("STKORDER", {{"COYCODE", QString::number(coy)}, {"ORDERNO", orderNo}, {"ORDCOYNO", key}, {"ORDDATE", date}});
    // ORDNOCOY must hold the same key as the header's ORDCOYNO, because that pair is what joins a
    // line to its order date.
    app.insert("ORDDETAIL", {{"COYCODE", coy}, {"ORDNUM", orderNo}, {"ORDNOCOY", key}, {"STOCKNO", item},
                             {"LINEUNITS", units}, {"LINEAMT", amount}});
}

// Works like addOrderLine, but an invoice header has no joined key and is looked up by company and
// number together. The graph test calls it twice for invoice 5004 and gets one header with two
// lines.
void addInvoiceLine(StockFixture &app, int coy, const QString &invoiceNo, const QDate &date, const QString &item,
                    double units, double amount, const QString &cliCode = QStringLiteral("SMITH"))
{
    // COYCODE is text in the invoice header and a number in the line, so the two inserts write it
    // differently on purpose.
    if (app.count("LQINVOICE", "COYCODE = ? AND INVOICENO = ?", {QString::number(coy), invoiceNo}) == 0)
        app.insert("LQINVOICE", {{"COYCODE", QString::number(coy)}, {"INVOICENO", invoiceNo}, {"INVDATE", date},
                                 {"CLICODE", cliCode}});
    // LINEAMT is the amount as given and NETAMT the same without the 15 percent on top: 23.0
    // becomes 20.0. The card's totals are checked against the first, the graph's bars against the
    // second.
    app.insert("INVDETAIL", {{"COYCODE", coy}, {"INVNUM", invoiceNo}, {"STOCKNO", item}, {"LINEUNITS", units},
                             {"LINEAMT", amount}, {"NETAMT", amount / 1.15}, {"CLICODE", cliCode}});
}

// Company and code have to be set before the form is shown. With the code left empty the card
// picks its own first item.
void openCard(TMatStatsForm &card, const QString &code = {})
{
    card.iCoyCode = 1;
    card.sMatCode = code;
    tvtest::showForm(card);
}

}  // namespace

// Qt Test runs every private slot as a test of its own. No slot leaves anything behind for
// another, so they can run singly or in another order.
class TestStockCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theItemShown()
    {
        StockFixture app;
        // 4 on hand at 12.5 make the value of 50.00 checked below. The created-on label takes its
        // date from LAST_SOLD, so that is the column to fill here.
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'PAINTW'", {},
                   {{"NOITEMS", 4.0}, {"MATPRICE", 12.5}, {"LAST_SOLD", QDate(2024, 5, 6)}});
        ScreenScript script;
        TMatStatsForm card;
        openCard(card, "PAINTW");
        QCOMPARE(card.windowTitle(), QStringLiteral("Stock card summary for :  Harbour Hardware"));
        QCOMPARE(card.CodeLabel->text(), QStringLiteral("PAINTW"));
        QCOMPARE(card.DescCaption->text(), QStringLiteral("Description :"));
        QCOMPARE(card.DescLabel->text(), QStringLiteral("White paint 4L"));
        QCOMPARE(card.StatusLabel->text(), QStringLiteral("Active"));
        QCOMPARE(card.InStockLabel->text(), QStringLiteral("4"));
        QCOMPARE(card.ValueLabel->text(), QStringLiteral("50.00"));  // at the retail price
        QCOMPARE(card.CreatedLabel->text(), "Created on: " + ui::formatDate(QDate(2024, 5, 6), ui::shortDateMask()));
        // Author and sales group stay hidden because this fixture has neither the BOOKLIST setting
        // nor a CSHSALES table. Other slots add them and expect the opposite.
        QVERIFY(!card.AuthorLabel->isVisibleTo(&card));
        QVERIFY(!card.SalesGroup->isVisibleTo(&card));
        // The range a card opens with is the last thirty days up to today. The tests below place
        // their rows around these two limits.
        QCOMPARE(card.StartDatePicker->date(), kToday.addDays(-30));
        QCOMPARE(card.EndDatePicker->date(), kToday);
        // Nothing in the range: zero totals, no last dates.
        QCOMPARE(card.OrdItemsLabel->text(), QStringLiteral("Total items : 0.00"));
        QCOMPARE(card.OrdValueLabel->text(), QStringLiteral("Total value : 0.00"));
        QCOMPARE(card.OrdLastLabel->text(), QStringLiteral("Last order date :"));
        QCOMPARE(card.InvItemsLabel->text(), QStringLiteral("Total items : 0.00"));
        QCOMPARE(card.InvLastLabel->text(), QStringLiteral("Last invoice date :"));

        // A discontinued item; an item without a created-on date; the first item without a code.
        card.CodeSrchEdit->setText("olds");
        // Four letters in lower case are enough to reach OLDSAW, so the search takes the start of
        // a code and does not mind the case.
        QCOMPARE(card.CodeLabel->text(), QStringLiteral("OLDSAW"));
        QCOMPARE(card.StatusLabel->text(), QStringLiteral("Discontinued."));
        // Without a date the whole label is empty, caption included, whereas the last-date labels
        // above keep their caption.
        QCOMPARE(card.CreatedLabel->text(), QString());
        QVERIFY(card.close());
        TMatStatsForm first;
        openCard(first);
        QCOMPARE(first.CodeLabel->text(), QStringLiteral("HAMMER"));
        QVERIFY(script.texts().isEmpty());
        QVERIFY(first.close());
    }

    // Orders and invoices in the range with their totals and last dates; another company's order
    // or invoice of the same number is not counted; lines outside the range neither.
    void ordersAndInvoicesOfTheCompanyOnly()
    {
        StockFixture app;
        // Orders 101 and 102 lie within the last thirty days and give 3 + 2 = 5 units and 30.00 +
        // 21.50 = 51.50. Order 103 is sixty days old, and 105 belongs to company 2.
        addOrderLine(app, 1, "101", kToday.addDays(-10), "HAMMER", 3, 30.0);
        addOrderLine(app, 1, "102", kToday.addDays(-2), "HAMMER", 2, 21.5);
        addOrderLine(app, 1, "103", kToday.addDays(-60), "HAMMER", 9, 99.0);
        addOrderLine(app, 2, "105", kToday.addDays(-1), "HAMMER", 5, 50.0);
        // Company 2's order 101 on a date of its own must not date company 1's line.
        app.insert("STKORDER", {{"COYCODE", "2"}, {"ORDERNO", "101"}, {"ORDCOYNO", data::stockOrderKey("101", 2)},
                                {"ORDDATE", kToday.addDays(-5)}});
        // The two invoices of company 1 give 1 + 2 = 3 units and 28.75 + 57.50 = 86.25. The second
        // is dated today, so it counts only if the end date itself is in the range.
        addInvoiceLine(app, 1, "5001", kToday.addDays(-7), "HAMMER", 1, 28.75);
        addInvoiceLine(app, 1, "5002", kToday, "HAMMER", 2, 57.50, "JONES");
        addInvoiceLine(app, 2, "5003", kToday, "HAMMER", 4, 100.0);
        // Company 2's invoice 5001 on another day: not a second match of company 1's line.
        app.insert("LQINVOICE", {{"COYCODE", "2"}, {"INVOICENO", "5001"}, {"INVDATE", kToday.addDays(-3)}});

        ScreenScript script;
        TMatStatsForm card;
        openCard(card, "HAMMER");
        // A join on the order number alone would also pair the line of order 101 with company 2's
        // order 101, whose date is in the range too. That would make three rows and 8 units
        // instead of two rows and 5.
        QCOMPARE(card.OrdersGrid->rowCount(), 2);
        QCOMPARE(card.OrdersGrid->cellText(0, 0), QStringLiteral("101"));
        QCOMPARE(card.OrdersGrid->cellText(1, 2), QStringLiteral("21.50"));
        QCOMPARE(card.OrdItemsLabel->text(), QStringLiteral("Total items : 5.00"));
        QCOMPARE(card.OrdValueLabel->text(), QStringLiteral("Total value : 51.50"));
        QCOMPARE(card.OrdLastLabel->text(), "Last order date : " + ui::formatDate(kToday.addDays(-2), "dd mmmm yyyy"));
        QCOMPARE(card.InvGrid->rowCount(), 2);
        // The customer's code comes from the invoice; 5002 is the one written for JONES instead of
        // the helper's default.
        QCOMPARE(card.InvGrid->rowTexts(1).value(3), QStringLiteral("JONES"));
        QCOMPARE(card.InvItemsLabel->text(), QStringLiteral("Total items : 3.00"));
        QCOMPARE(card.InvValueLabel->text(), QStringLiteral("Total value : 86.25"));
        QCOMPARE(card.InvLastLabel->text(), "Last invoice date : " + ui::formatDate(kToday, "dd mmmm yyyy"));

        // A wider range takes in the old order; both ends are included.
        card.StartDatePicker->setDate(kToday.addDays(-60));
        // The start date now falls exactly on order 103, which brings its 9 units in: 5 + 9 = 14.
        // The total follows the date change with no button pressed.
        QCOMPARE(card.OrdItemsLabel->text(), QStringLiteral("Total items : 14.00"));
        card.StartDatePicker->setDate(kToday.addDays(-2));
        card.EndDatePicker->setDate(kToday.addDays(-2));
        // Start and end on the same day leave only order 102 with its 2 units, and no invoice has
        // that date.
        QCOMPARE(card.OrdItemsLabel->text(), QStringLiteral("Total items : 2.00"));
        QCOMPARE(card.InvItemsLabel->text(), QStringLiteral("Total items : 0.00"));
        QVERIFY(script.texts().isEmpty());
        QVERIFY(card.close());
    }

    // With the sale dockets the sales group shows; a return counts negative.
    void cashSalesGroup()
    {
        StockFixture app;
        // The group depends on this table being there when the card opens. SALESDET is still
        // missing at this point, and the card must then show zero totals without a message.
        app.createTable("CSHSALES");
        {
            // The first card lives in a block of its own, so that it is closed and gone before the
            // second table is made and a new card opens on both.
            ScreenScript script;
            TMatStatsForm card;
            openCard(card, "HAMMER");
            QVERIFY(card.SalesGroup->isVisibleTo(&card));
            QCOMPARE(card.SalesItemsLabel->text(), QStringLiteral("Total items: 0.00"));  // no sale lines table
            QVERIFY(script.texts().isEmpty());
            QVERIFY(card.close());
        }
        app.createTable("SALESDET");
        app.insert("CSHSALES", {{"SLIPNO", 71}, {"SLIPDATE", kToday.addDays(-3)}});
        app.insert("CSHSALES", {{"SLIPNO", 72}, {"SLIPDATE", kToday.addDays(-1)}});
        // Docket 71 is the return: its units are stored as a plain 2 and only the price is
        // negative. The card takes the sign from the price and shows -2.00.
        app.insert("SALESDET", {{"COYCODE", 1}, {"MATCODE", "HAMMER"}, {"SLIPNO", 71}, {"NETPRICE", -10.0},
                                {"NOITEMS", 2.0}, {"SALEDATE", kToday.addDays(-3)}});
        // A price of zero is not a return, so the 5 units given away on docket 72 stay positive.
        app.insert("SALESDET", {{"COYCODE", 1}, {"MATCODE", "HAMMER"}, {"SLIPNO", 72}, {"NETPRICE", 0.0},
                                {"NOITEMS", 5.0}, {"SALEDATE", kToday.addDays(-1)}});
        ScreenScript script;
        TMatStatsForm card;
        openCard(card, "HAMMER");
        QCOMPARE(card.SalesGrid->rowCount(), 2);
        QCOMPARE(card.SalesGrid->rowTexts(0), (QStringList{"71", ui::formatDate(kToday.addDays(-3), "dd/mm/yyyy"), "-2.00", "-10.00"}));
        QCOMPARE(card.SalesGrid->cellText(1, 2), QStringLiteral("5.00"));
        // The signed units are added up, -2 + 5 = 3, and the value is -10.00 + 0.00. Adding the
        // stored units as they are would give 7.
        QCOMPARE(card.SalesItemsLabel->text(), QStringLiteral("Total items: 3.00"));
        QCOMPARE(card.SalesValueLabel->text(), QStringLiteral("Total sales value : -10.00"));
        QCOMPARE(card.SalesLastLabel->text(), "Last sale date : " + ui::formatDate(kToday.addDays(-1), "dd mmmm yyyy"));
        QVERIFY(script.texts().isEmpty());
        QVERIFY(card.close());
    }

    // The searches show the first item found, leave the item on no match; the navigator, the
    // picker and "Audit"; a book shop's captions.
    void searchesNavigatorPickerAndAudit()
    {
        StockFixture app;
        // BOOKLIST has to be written before the card opens. It changes the captions, shows the
        // author and is passed on to the audit form as bIsBooks.
        app.insert("STKCNTRL", {{"COYCODE", 1}, {"BOOKLIST", 1}});
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'SAW01'", {},
                   {{"AUTHOR", "A. Writer"}, {"PUBLISHER", "Press"}, {"EDITION", "2nd"}});
        ScreenScript script;
        TMatStatsForm card;
        openCard(card, "HAMMER");
        QCOMPARE(card.DescCaption->text(), QStringLiteral("Title :"));
        QCOMPARE(card.DescSrchCaption->text(), QStringLiteral("Search by title ;"));
        QVERIFY(card.AuthorLabel->isVisibleTo(&card));
        // The capitals still find "Panel saw", so the description search ignores case as well.
        card.DescSrchEdit->setText("PANEL");
        QCOMPARE(card.CodeLabel->text(), QStringLiteral("SAW01"));
        QCOMPARE(card.AuthorLabel->text(), QStringLiteral("A. Writer"));
        QCOMPARE(card.EditionLabel->text(), QStringLiteral("2nd"));
        // A search that finds nothing must not clear the card: SAW01 stays, and with it the place
        // the navigator moves from.
        card.DescSrchEdit->setText("no such thing");
        QCOMPARE(card.CodeLabel->text(), QStringLiteral("SAW01"));
        // HAMMER has CLAW as its search name, and the lower-case entry finds it.
        card.AltSrchEdit->setText("claw");
        QCOMPARE(card.CodeLabel->text(), QStringLiteral("HAMMER"));
        card.ItemsNavigator->press(ui::Navigator::Next);
        QCOMPARE(card.CodeLabel->text(), QStringLiteral("SAW01"));

        // Moves the start off its default of thirty days back. Otherwise the check at the end
        // could not tell dates that were kept from dates that were set afresh.
        card.StartDatePicker->setDate(kToday.addDays(-5));
        // The handler must be in place before the click, as the picker opens and closes within it.
        // It plays the user's choice by setting the flag and the code, which the card reads once
        // the picker has closed.
        script.onDialog<TListDisCodesForm>([](TListDisCodesForm &picker) {
            picker.bSelected = true;
            picker.CodeHolder = QStringLiteral("PAINTW");
            picker.close();
        });
        card.PickerBtn->click();
        QCOMPARE(card.CodeLabel->text(), QStringLiteral("PAINTW"));
        // Checks inside the audit form what the card handed over: its own company and the book
        // setting.
        script.onDialog<TMatAuditRptForm>([](TMatAuditRptForm &audit) {
            QCOMPARE(audit.iCoyCode, 1);
            QVERIFY(audit.bIsBooks);
            audit.close();
        });
        card.AuditBtn->click();
        // Coming back keeps the item and the dates.
        QCOMPARE(card.CodeLabel->text(), QStringLiteral("PAINTW"));
        QCOMPARE(card.StartDatePicker->date(), kToday.addDays(-5));
        QVERIFY(script.texts().isEmpty());
        QVERIFY(card.close());
    }

    // The card's reads go through the tags of an item's lines.
    void cardReadsUseTags()
    {
        StockFixture app;
        // The statement is written out here and is not taken from the card, so a change to the
        // card's read must be repeated in this text for the test to keep its meaning.
        const QStringList orders = tvtest::queryPlan(app.database(),
                                                     "SELECT SUM(O.LINEUNITS) FROM ORDDETAIL O CROSS JOIN STKORDER S WHERE O.COYCODE = :c "
                                                     "AND O.STOCKNO = :s AND S.ORDCOYNO = O.ORDNOCOY AND (S.ORDDATE BETWEEN :a AND :b)");
        // Both tags are wanted: one finds the item's lines by company and stock number, the other
        // the single order of each line. With either missing, a whole table would be read. On
        // failure the plan itself is printed.
        QVERIFY2(tvtest::usesTag(app.database(), orders, QStringLiteral("ORDDETAIL_ORDITEMS"))
                     && tvtest::usesTag(app.database(), orders, QStringLiteral("STKORDER_ORDCOYNO")),
                 qPrintable(orders.join(' ')));
        const QStringList invoices = tvtest::queryPlan(app.database(),
                                                   "SELECT SUM(D.LINEUNITS) FROM INVDETAIL D CROSS JOIN LQINVOICE I WHERE D.COYCODE = :c "
                                                   "AND D.STOCKNO = :s AND TRIM(I.COYCODE) = :t AND I.INVOICENO = D.INVNUM "
                                                   "AND (I.INVDATE BETWEEN :a AND :b)");
        // TRIM around the header's company keeps that column from leading the look-up. The invoice
        // is therefore found by its number, and the company is compared afterwards.
        QVERIFY2(tvtest::usesTag(app.database(), invoices, QStringLiteral("INVDETAIL_COYITEMINV"))
                     && tvtest::usesTag(app.database(), invoices, QStringLiteral("LQINVOICE_INVOICENO")),
                 qPrintable(invoices.join(' ')));
    }

    // Two bar series per day: the net value and the units of the company's invoices.
    void invoicedSalesGraph()
    {
        StockFixture app;
        // The amounts 23, 46 and 69 are net 20, 40 and 60. The two invoices of a week ago make one
        // day of 20 + 40 = 60 with 1 + 2 = 3 units, and today has 60 with 3 units. The SAW01 line
        // on the same invoice 5004 and company 2's invoice must not add to it.
        addInvoiceLine(app, 1, "5001", kToday.addDays(-7), "HAMMER", 1, 23.0);
        addInvoiceLine(app, 1, "5002", kToday.addDays(-7), "HAMMER", 2, 46.0);
        addInvoiceLine(app, 1, "5004", kToday, "HAMMER", 3, 69.0);
        addInvoiceLine(app, 1, "5004", kToday, "SAW01", 9, 900.0);
        addInvoiceLine(app, 2, "5005", kToday, "HAMMER", 4, 460.0);
        ScreenScript script;
        TTCStockInvGraph graph;
        graph.iCoyCode = 1;
        tvtest::showForm(graph);
        QCOMPARE(graph.windowTitle(), QStringLiteral("Stock invoiced sales graph for: Harbour Hardware"));
        QCOMPARE(graph.MatCodeEdit->text(), QStringLiteral("HAMMER"));
        QCOMPARE(graph.MatDescLabel->text(), QStringLiteral("Claw hammer"));
        auto *series = qobject_cast<QBarSeries *>(graph.chart()->series().value(0));
        // The cast gives null for any other kind of series, so this check has to come before the
        // pointer is used.
        QVERIFY(series);
        QCOMPARE(graph.chart()->title(), QStringLiteral("Selected stock item - invoiced sales"));
        QCOMPARE(series->barSets().size(), 2);
        QBarSet *value = series->barSets()[0];
        QBarSet *units = series->barSets()[1];
        QCOMPARE(value->label(), QStringLiteral("Sale value"));
        QCOMPARE(units->label(), QStringLiteral("No. of units"));
        // Only days with an invoice get a bar. The range takes in the days between the two dates
        // as well, yet there are two entries and no zeros.
        QCOMPARE(value->count(), 2);
        QCOMPARE(value->at(0), 60.0);
        QCOMPARE(units->at(0), 3.0);
        QCOMPARE(value->at(1), 60.0);
        QCOMPARE(units->at(1), 3.0);

        // Another item by its code; a code not found changes nothing; a narrower range.
        graph.MatCodeEdit->setText("SAW01");
        // The series is fetched again after each change, because the chart may have been given a
        // new one and the old pointer must not be relied on.
        series = qobject_cast<QBarSeries *>(graph.chart()->series().value(0));
        QCOMPARE(series->barSets()[1]->at(0), 9.0);
        graph.MatCodeEdit->setText("NOSUCH");
        // The edit now holds NOSUCH while the graph still shows SAW01, which is why shownCode() is
        // asked and not the edit.
        QCOMPARE(graph.shownCode(), QStringLiteral("SAW01"));
        graph.MatCodeEdit->setText("HAMMER");
        graph.StartDatePicker->setDate(kToday.addDays(-1));
        series = qobject_cast<QBarSeries *>(graph.chart()->series().value(0));
        // From yesterday on only today's invoice is left, so one of the two entries goes.
        QCOMPARE(series->barSets()[0]->count(), 1);
        graph.DBNavigator1->press(ui::Navigator::Next);
        QCOMPARE(graph.MatCodeEdit->text(), QStringLiteral("SAW01"));
        QVERIFY(script.texts().isEmpty());
        QVERIFY(graph.close());
    }

    // The four lists: their rows and order, the search, and the code handed back.
    void noBuyPriceList()
    {
        StockFixture app;
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE IN ('HAMMER', 'SAW01', 'PAINTW')", {}, {{"MATBUY", 0.0}});
        // Company 2 gets items without a buy price too. The count of three below shows that they
        // stay out of company 1's list.
        app.update("MATERIALS", "COYCODE = 2", {}, {{"MATBUY", 0.0}});
        ScreenScript script;
        TNoBuyPriceForm list;
        list.iCoyCode = 1;
        tvtest::showForm(list);
        QCOMPARE(list.windowTitle(), QStringLiteral("List of stock items with no buy price for  Harbour Hardware"));
        QCOMPARE(list.placementSection(), QStringLiteral("NoBuyPriceForm"));
        QCOMPARE(list.DBGrid1->titles(), (QStringList{"Code", "Description", "Items in Stock", "Retail Price"}));
        // The list opens by code from the end: SAW01, PAINTW, HAMMER. By description, White paint
        // 4L would have come first.
        QCOMPARE(list.DBGrid1->rowTexts(0), (QStringList{"SAW01", "Panel saw", "2", "40.00"}));
        QCOMPARE(list.DBGrid1->rowCount(), 3);
        QCOMPARE(list.DBGrid1->cellText(2, 0), QStringLiteral("HAMMER"));
        // Titles: Code flips to ascending; another title only flips the next direction.
        list.DBGrid1->clickTitle(0);
        QCOMPARE(list.DBGrid1->cellText(0, 0), QStringLiteral("HAMMER"));
        list.DBGrid1->clickTitle(2);
        QCOMPARE(list.DBGrid1->cellText(0, 0), QStringLiteral("HAMMER"));
        list.DBGrid1->clickTitle(1);
        // Two clicks after the ascending code order the direction is ascending again, so Claw
        // hammer leads. Had the click on the stock column not counted, White paint 4L would be on
        // top.
        QCOMPARE(list.DBGrid1->cellText(0, 0), QStringLiteral("HAMMER"));  // description ascending
        QVERIFY(list.DBGrid1->column(1).isTitleBold());
        QVERIFY(!list.DBGrid1->column(0).isTitleBold());
        // Capitals and the blanks around the word do not keep the search from finding White paint
        // 4L.
        list.SearchEdit->setText(" PAINT ");
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        QCOMPARE(list.sSortOrder, QStringLiteral("DESC"));
        // This list hands its choice back in sCode and closes itself. The specials and lay-by
        // lists use CodeHolder with bSelected instead.
        list.SelectBtn->click();
        QCOMPARE(list.sCode, QStringLiteral("PAINTW"));
        QVERIFY(!list.isVisible());
    }

    void lowStockAndSpecialsLists()
    {
        StockFixture app;
        // These two set the edges of the list: a part unit just above 2, and stock below zero.
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'PAINTW'", {}, {{"NOITEMS", 2.5}});
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'TOOLKIT'", {}, {{"NOITEMS", -1.0}});
        ScreenScript script;
        TStockBelowZeroForm low;
        low.iCoyCode = 1;
        tvtest::showForm(low);
        QCOMPARE(low.windowTitle(), QStringLiteral("Stock items with level less than three for:   Harbour Hardware"));
        // 2 and -1 are listed, 2.5 is not.
        QStringList codes;
        for (int r = 0; r < low.DBGrid1->rowCount(); ++r)
            codes << low.DBGrid1->cellText(r, 0);
        // The order is by code from the end, and the discontinued OLDSAW is listed like the
        // others.
        QCOMPARE(codes, (QStringList{"TOOLKIT", "SAW01", "OLDSAW"}));
        low.SearchEdit->setText("saw");
        QCOMPARE(low.DBGrid1->rowCount(), 2);
        low.SearchEdit->clear();
        // Clearing the search brings all three rows back here, unlike in the specials list further
        // down.
        QCOMPARE(low.DBGrid1->rowCount(), 3);
        low.ExitBtn->click();
        // Leaving by Exit must keep sCode empty, since that is how the caller knows nothing was
        // chosen.
        QCOMPARE(low.sCode, QString());

        // On special by the flag alone, even when its dates have passed.
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE IN ('HAMMER', 'SAW01')", {},
                   {{"WARNPER", 1.0}, {"ITEMDATE", QDate(2020, 1, 1)}, {"LAST_ORD", QDate(2020, 2, 1)}, {"MATNUM", 10.0}});
        // WARNPER is the special flag, ITEMDATE and LAST_ORD its first and last day.
        // stock::specialPrice does look at the days, so an item can be in this list while it sells
        // at its full price again.
        TListSaleItemsForm specials;
        specials.iCoyCode = 1;
        tvtest::showForm(specials);
        QCOMPARE(specials.windowTitle(), QStringLiteral("Stock items on special for:  Harbour Hardware"));
        QCOMPARE(specials.DBGrid1->rowCount(), 2);
        QCOMPARE(specials.DBGrid1->cellText(0, 0), QStringLiteral("HAMMER"));
        QCOMPARE(specials.DBGrid1->cellText(0, 5), QStringLiteral("10.00"));
        specials.SearchEdit->setText("panel");
        QCOMPARE(specials.DBGrid1->rowCount(), 1);
        specials.SearchEdit->clear();  // keeps the last search's result
        QCOMPARE(specials.DBGrid1->rowCount(), 1);
        specials.SelectBtn->click();
        // A choice is reported in three places, the flag, the code and the form's result, and a
        // caller may look at any of them.
        QVERIFY(specials.bSelected);
        QCOMPARE(specials.CodeHolder, QStringLiteral("SAW01"));
        QCOMPARE(specials.result(), int(ui::mrOk));
    }

    // Lay-by lines, closed lay-bys too, with the customer's name; a discontinued item asks.
    void layByList()
    {
        StockFixture app;
        app.insert("CLIENTS", {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"FULLNAME", "John Smith"}});
        // The fixture does not come with the lay-by tables, so they are made before the first row
        // goes in.
        app.createTable("LQLAYBYDET");
        app.createTable("LQLAYBY");
        // Nothing is due any more and the note says closed, yet the lines of this lay-by must
        // still be listed.
        app.insert("LQLAYBY", {{"LAYBYCODE", "LB1"}, {"COYCODE", 1}, {"AMTPAID", 10.0}, {"AMTDUE", 0.0},
                               {"PICKUP", QDate(2025, 6, 1)}, {"INSTR", "Closed already"}});
        app.insert("LQLAYBYDET", {{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"LAYBYCODE", "LB1"}, {"MATCODE", "HAMMER"},
                                  {"CONDESC", "Claw hammer"}, {"UNITS", 1.0}});
        app.insert("LQLAYBYDET", {{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"LAYBYCODE", "LB1"}, {"MATCODE", "OLDSAW"},
                                  {"CONDESC", "Old saw"}, {"UNITS", 2.0}});
        ScreenScript script;
        TLayBysItemsListForm list;
        list.iCoyCode = 1;
        tvtest::showForm(list);
        QCOMPARE(list.DBGrid1->rowCount(), 2);
        // The row is put together from three tables: the name from CLIENTS, the pick-up date, the
        // amounts and the note from LQLAYBY, and the item with its units from LQLAYBYDET. OLDSAW
        // comes first although it was inserted second.
        QCOMPARE(list.DBGrid1->rowTexts(0),
                 (QStringList{"John Smith", "OLDSAW", "Old saw", "01 06 2025", "10.00", "0.00", "", "Closed already", "2.00"}));
        list.DBGrid1->setCurrentRow(0);
        // The answer has to be queued before the click that raises the question. After No the list
        // stays open with nothing selected, so the same row can be tried again.
        script.answer(TLayBysItemsListForm::discontinuedQuestion(), ui::Answer::No);
        list.SelectBtn->click();
        QVERIFY(list.isVisible());
        QVERIFY(!list.bSelected);
        script.answer(TLayBysItemsListForm::discontinuedQuestion(), ui::Answer::Yes);
        list.SelectBtn->click();
        QVERIFY(list.bSelected);
        QCOMPARE(list.CodeHolder, QStringLiteral("OLDSAW"));
        // The first message recorded is the question answered with No, and it sounded one beep.
        QCOMPARE(script.messages()[0].beeps, 1);
    }

    // Saving 7 labels writes 7 rows, once per opening; 0 asks; a negative number writes nothing.
    void labelQueue()
    {
        StockFixture app;
        ScreenScript script;
        {
            TBarCodesForm queue;
            queue.iCoyCode = 1;
            queue.sBarCode = "9400000000017";
            tvtest::showForm(queue);
            QCOMPARE(queue.windowTitle(), QStringLiteral("Setting labels to print for : 9400000000017"));
            QCOMPARE(queue.NumberSpin->value(), 3);
            QCOMPARE(queue.NumberSpin->singleStep(), 3);
            // Zero brings the message and writes nothing, but the button must stay usable: the
            // same form saves 7 labels right afterwards.
            queue.NumberSpin->setValue(0);
            queue.SaveBtn->click();
            QCOMPARE(script.texts(), QStringList{TBarCodesForm::noNumberText()});
            QCOMPARE(app.count("BARCODES"), 0);
            queue.NumberSpin->setValue(7);
            queue.SaveBtn->click();
            // Each label is a row of its own; the number is not stored as a count in one row.
            QCOMPARE(app.count("BARCODES", "COYCODE = 1 AND BARCODE = '9400000000017'"), 7);
            // The button goes off after a save, so a second click cannot queue the same labels
            // again. Another batch needs the form opened anew.
            QVERIFY(!queue.SaveBtn->isEnabled());
            QVERIFY(queue.close());
        }
        TBarCodesForm negative;
        negative.iCoyCode = 1;
        negative.sBarCode = "OLDSAW";
        tvtest::showForm(negative);
        negative.NumberSpin->setValue(-3);
        negative.SaveBtn->click();
        // Still the 7 rows of the first form. Unlike zero, a negative number also uses up the
        // opening, as the button is off afterwards.
        QCOMPARE(app.count("BARCODES"), 7);
        QVERIFY(!negative.SaveBtn->isEnabled());
        QVERIFY(negative.close());

        // A failure leaves no row behind and is told.
        QVERIFY(tvtest::refuseWrites(app.database(), QStringLiteral("BEFORE INSERT ON BARCODES WHEN (SELECT COUNT(*) FROM BARCODES) >= 9"), QStringLiteral("full")));
        // Inserts are refused once the table holds 9 rows. With 7 there, two of the five labels
        // would get in and the third fails. A count of 7 afterwards shows that the first two were
        // taken back as well.
        const data::Outcome queued = stock::queueLabels(app.database(), 1, "HAMMER", 5);
        QVERIFY(!queued);
        QCOMPARE(app.count("BARCODES"), 7);
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp and
// not in a header.
TV_TEST_CLASS(TestStockCard)
#include "tst_stockcard.moc"
