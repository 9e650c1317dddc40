// The update window and the price change window as a user drives them: opening by book-shop
// mode, the default invoice line and its grid, what each entry shows and hides, "Create new
// items" with the invoice-line message and the supplier row, the refusals of "Update", the end
// messages; the percentage change with its question, its refusals and its outcome.

#include "AppDatabase.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "pricelists/MatUpdate.h"
#include "pricelists/PriceChange.h"
#include "pricelists/PriceListLoad.h"
#include "pricelists/UpdPrices.h"
#include "pricelists/ZEMload.h"

#include "creditors/SupplierView.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pricelists;

namespace {

// The file object closes as the function returns, which writes out whatever is still buffered, so
// the returned path names a complete file. The file lies in the caller's temporary directory and
// is removed with it, so the QTemporaryDir must outlive the loads that read from it.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

// A GST company with two suppliers and two invoice lines; a book-shop company without them.
struct Fixture {
    tvtest::AppDatabase app;
    Fixture()
    {
        app.setCompany({{"BUSNAME", "Harbour Hardware"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}});
        app.insert("LQCNTRL", {{"COYCODE", 2}, {"BUSNAME", "Page Books"}});
        // BOOKLIST is set for company 2 alone. A window opened for that company offers the entries
        // of ComboBox2, and one opened for company 1 those of ComboBox1.
        app.insert("STKCNTRL", {{"COYCODE", 2}, {"STKKEY", "MAIN"}, {"BOOKLIST", 1}});
        // Two suppliers are needed to show which one "Create new items" proposes: the tests expect
        // CART, the first by code.
        app.insert("LQSUPP", {{"COYNO", 1}, {"SUPPCODE", "CART"}, {"BUSNAME", "Carters Ltd"}});
        app.insert("LQSUPP", {{"COYNO", 1}, {"SUPPCODE", "MICO"}, {"BUSNAME", "Mico Ltd"}});
        // INVLINES has to be created here before rows can go in, as a plain AppDatabase comes
        // without it. The test for a company without invoice lines relies on that absence.
        app.createTable("INVLINES");
        // The numbers 3 and 5 differ from the row positions 0 and 1, so a window that took the
        // grid row for the invoice line number would be found out.
        app.insert("INVLINES", {{"COYCODE", 1}, {"INVLINENO", 3}, {"DESC", "Timber"}});
        app.insert("INVLINES", {{"COYCODE", 1}, {"INVLINENO", 5}, {"DESC", "Hardware"}});
    }
};

// Picks a file the way a user does, through the chooser that BitBtn1 opens. The handler must be
// registered before the click, because the chooser runs inside that click. The path is captured by
// value, so the handler does not depend on the caller's string.
void chooseFile(tvtest::ScreenScript &script, TMaterialsPriceUpdateForm &form, const QString &path)
{
    script.onDialog<TLoadSupplierListFile>([path](TLoadSupplierListFile &chooser) {
        chooser.Edit1->setText(path);
        chooser.ConfirmBtn->click();
    });
    form.BitBtn1->click();
}

}  // namespace

// Qt Test runs the private slots one after another, and a slot ending in _data supplies the rows
// for the slot of the same name. Each test builds its own database, so prices changed in one
// cannot reach the next, and the tests can be reordered or run singly.
class TestUpdateWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensWithItsDefaultsAndShowsEachEntrysOptions()
    {
        Fixture f;
        tvtest::ScreenScript script;
        TMaterialsPriceUpdateForm form;
        // The company must be set before the form is shown: the title, the list of sources and the
        // default invoice line checked below all depend on it at opening.
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Update price lists from selected supplier for:  Harbour Hardware"));
        QCOMPARE(form.placementSection(), QStringLiteral("MaterialsPriceUpdateForm"));
        QCOMPARE(form.helpContext(), 420);
        QCOMPARE(form.ComboBox1->count(), 13);
        // The trailing space belongs to the entry's text. On a list that cannot be edited,
        // setCurrentText() selects an exact match or changes nothing, so later code must ask for
        // "Carters " with the space to select this source.
        QCOMPARE(form.ComboBox1->itemText(1), QStringLiteral("Carters "));
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("Placemakers"));
        QVERIFY(form.ComboBox1->isVisible() && !form.ComboBox2->isVisible());
        QVERIFY(!form.ComboBox1->isEditable());
        QCOMPARE(form.iInvLine, 5);  // the grid's last row
        QCOMPARE(form.Label2->text(), TMaterialsPriceUpdateForm::noFileText());
        // "Update" stays disabled until a file has been chosen; the run tests below rely on the
        // same button being enabled by the chooser.
        QVERIFY(!form.BitBtn3->isEnabled());
        QVERIFY(!form.GroupBox4->isVisible() && !form.DBGrid1->isVisible() && !form.SuppCodeEdit->isVisible());
        QVERIFY(form.CheckBox2->isVisible() && !form.CheckBox2->isChecked());
        QVERIFY(form.bCanCont);

        // A tick of "Add G.S.T." given while it shows does not follow to a source that hides it.
        form.CheckBox2->setChecked(true);
        QVERIFY(form.bAddGST);
        // Hiding the box must clear three things together: the tick, the bAddGST flag and the
        // value in options(), which is what a load is given. If one kept its old value, G.S.T.
        // could be added with no box on the screen to show it.
        form.ComboBox1->setCurrentText(QStringLiteral("Mico"));
        QVERIFY(!form.CheckBox2->isVisible() && !form.CheckBox2->isChecked() && !form.bAddGST);
        QVERIFY(!form.options().addGst);
        form.ComboBox1->setCurrentText(QStringLiteral("Penrocks/Tollgrove - with price breaks"));
        QVERIFY(form.GroupBox4->isVisible());
        // The multiplier opens at 0.00, a value the run refuses, so the user has to enter one
        // before a list with price breaks can be updated.
        QCOMPARE(form.MultiplierEdit->text(), QStringLiteral("0.00"));
        form.ComboBox1->setCurrentText(QStringLiteral("Corvane Systems Inventory"));
        QVERIFY(!form.GroupBox4->isVisible());
        QVERIFY(form.CheckBox2->isVisible() && form.CheckBox4->isVisible() && form.CheckBox5->isVisible());
        QVERIFY(form.GroupBox6->isVisible());
        // The same rule is tried on a second box: CheckBox4 is ticked while it shows, and moving
        // to an entry that hides it must take the tick away.
        form.CheckBox4->setChecked(true);
        form.ComboBox1->setCurrentText(QStringLiteral("Penrocks - NZ Ambergate"));
        QVERIFY(!form.GroupBox6->isVisible() && !form.CheckBox4->isVisible() && !form.CheckBox4->isChecked());
        QVERIFY(form.CheckBox3->isChecked());

        // "Create new items": the grid chooses the invoice line; the supplier row is filled.
        form.CheckBox1->click();
        // No message appears because company 1 has invoice lines. Without them the same click
        // brings up invoiceLinesText().
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.DBGrid1->isVisible() && form.Label5->isVisible() && form.SuppCodeEdit->isVisible());
        // Ticking the box fills in the first supplier's code, and the name beside it is looked up
        // from that code.
        QCOMPARE(form.SuppCodeEdit->text(), QStringLiteral("CART"));
        QCOMPARE(form.Label4->text(), QStringLiteral("Carters Ltd"));
        form.DBGrid1->setCurrentRow(0);
        // Row 0 gives 3, the INVLINENO stored in that row, and the label repeats the number.
        // Selecting a row is enough; no further confirmation is needed.
        QCOMPARE(form.iInvLine, 3);
        QCOMPARE(form.Label5->text(), QStringLiteral("Selected stock invoice line : 3"));
        form.SuppCodeEdit->setText(QStringLiteral("NOSUCH"));
        QCOMPARE(form.Label4->text(), TMaterialsPriceUpdateForm::noSupplierText());
        // A code that matches no supplier clears bCanCont. Unticking "Create new items" below
        // restores it and empties the code, since the supplier matters to new items and a leftover
        // code must not block a plain price update.
        QVERIFY(!form.bCanCont);
        form.CheckBox1->click();
        QVERIFY(form.bCanCont && !form.SuppCodeEdit->isVisible() && form.SuppCodeEdit->text().isEmpty());

        // From the cash side the default line is 4 and stays so.
        TMaterialsPriceUpdateForm cash;
        cash.iCoyCode = 1;
        cash.bFrmCash = true;
        tvtest::showForm(cash);
        QCOMPARE(cash.iInvLine, 4);
        cash.CheckBox1->click();
        QVERIFY(!cash.DBGrid1->isVisible());

        TMaterialsPriceUpdateForm books;
        books.iCoyCode = 2;
        tvtest::showForm(books);
        QVERIFY(books.ComboBox2->isVisible() && !books.ComboBox1->isVisible());
        QCOMPARE(books.ComboBox2->currentText(), QStringLiteral("Educational Distributors Ltd"));
        QCOMPARE(books.iInvLine, 0);
        QVERIFY(books.CheckBox2->isVisible());
    }

    void createNewItemsWithoutInvoiceLines()
    {
        tvtest::AppDatabase app;  // no INVLINES table: a company without invoice lines
        app.setCompany({{"BUSNAME", "Harbour Hardware"}});
        app.insert("LQSUPP", {{"COYNO", 1}, {"SUPPCODE", "CART"}, {"BUSNAME", "Carters Ltd"}});
        tvtest::ScreenScript script;
        TMaterialsPriceUpdateForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.iInvLine, 0);
        form.CheckBox1->click();
        // The message comes once, at the tick, and the file button is locked with it, so no run
        // can start that would create items without an invoice line. The second click takes the
        // tick away and unlocks the button.
        QCOMPARE(script.texts(), QStringList{invoiceLinesText()});
        QVERIFY(!form.BitBtn1->isEnabled());
        form.CheckBox1->click();
        QVERIFY(form.BitBtn1->isEnabled());
    }

    void runsAnUpdateWithItsRefusalsAndEndMessages()
    {
        Fixture f;
        LoadOptions lo;
        lo.suppCode = QStringLiteral("CART");
        // This first load goes straight to the loader, without the window, and leaves C1 in stock
        // at a MATPRICE of 2, the last figure on its line. The later checks compare against that
        // price.
        QVERIFY(loadPriceListText(f.app.database(), 1, Source::CartersGroups, lo, "C1,Bolt,EA,AB,G1,1,2\n").ok);
        QTemporaryDir dir;
        const QString good = writeFile(dir, "good.csv", "C1,Bolt,EA,AB,G1,10,20\nC2,Nut,EA,AB,G1,1,2\n");
        // The first line is valid and the second is not, in that order on purpose: the run meets a
        // price it could write before it meets the error, which shows whether a failed run leaves
        // anything behind.
        const QString bad = writeFile(dir, "bad.csv", "C1,Bolt,EA,AB,G1,10,20\nC2,Nut,EA,AB,G1,x,2\n");
        tvtest::ScreenScript script;
        TMaterialsPriceUpdateForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.ComboBox1->setCurrentText(QStringLiteral("Carters "));

        // Cancelling the chooser leaves no file chosen, so "Update" must remain disabled.
        script.onDialog<TLoadSupplierListFile>([](TLoadSupplierListFile &chooser) { chooser.CancelBtn->click(); });
        form.BitBtn1->click();
        QVERIFY(!form.BitBtn3->isEnabled());
        chooseFile(script, form, bad);
        QCOMPARE(form.Label2->text(), TMaterialsPriceUpdateForm::updatingFromText() + bad);
        QVERIFY(form.BitBtn3->isEnabled());
        // Clearing after the file is chosen leaves in the list just the messages that the next
        // click produces, so the whole list can be compared.
        script.clear();
        form.BitBtn3->click();
        // Two messages follow in a fixed order: first the reason with its line number, counted
        // from 1, then the general end message.
        QCOMPARE(script.texts(), (QStringList{QStringLiteral("Updating of Carters price list failed.\n"
                                                             "Line 2: the buy price \"x\" is not a number."),
                                              updateFailedText()}));
        QCOMPARE(f.app.value("MATERIALS", "MATPRICE", "MATCODE = 'C1'").toDouble(), 2.0);
        // A finished run uses up the chosen file, even when it failed. The file has to be chosen
        // again before the next run, which is why chooseFile() is called again below.
        QVERIFY(!form.BitBtn3->isEnabled() && form.BitBtn1->isEnabled() && form.BitBtn2->isEnabled());

        // Not stocked without "Create new items": the run stops and names the line.
        chooseFile(script, form, good);
        script.clear();
        form.BitBtn3->click();
        QCOMPARE(script.texts().size(), 2);
        QVERIFY(script.texts().first().contains("Line 2: the item C2 is not stocked"));
        QCOMPARE(f.app.value("MATERIALS", "MATPRICE", "MATCODE = 'C1'").toDouble(), 2.0);

        // With it: an emptied supplier is refused, then the run adds the item.
        form.CheckBox1->click();
        // Ticking the box has just proposed a supplier, so the code is emptied by hand to reach
        // the refusal.
        form.SuppCodeEdit->clear();
        chooseFile(script, form, good);
        script.clear();
        form.BitBtn3->click();
        // This refusal comes before the run starts: one message, no updateFailedText(), and the
        // chosen file is kept. The next click on BitBtn3 therefore works without choosing it
        // again.
        QCOMPARE(script.texts(), QStringList{selectSupplierText()});
        // The picker must be handed the window's company, or it would offer another company's
        // suppliers. As before, the handler is registered ahead of the click that opens the
        // dialog.
        script.onDialog<TSupplierViewForm>([](TSupplierViewForm &picker) {
            QCOMPARE(picker.iCoyNo, 1);
            picker.BitBtn3->click();
        });
        form.SpeedButton1->click();
        QVERIFY(form.bCanCont);
        script.clear();
        form.BitBtn3->click();
        QCOMPARE(script.texts(), QStringList{updateCompletedText()});
        QCOMPARE(f.app.value("MATERIALS", "MATPRICE", "MATCODE = 'C1'").toDouble(), 20.0);
        QCOMPARE(f.app.value("MATERIALS", "LINENO", "MATCODE = 'C2'").toDouble(), 5.0);
        QCOMPARE(f.app.value("MATERIALS", "SUPPCODE", "MATCODE = 'C2'").toString(), form.SuppCodeEdit->text());

        // While bLoading is set the window refuses to close, so a user cannot shut it in the
        // middle of a load. The flag is set by hand here because a real load is over by the time
        // click() returns.
        form.bLoading = true;
        QVERIFY(!form.close());
        form.bLoading = false;
        QVERIFY(form.close());
    }

    void penrockRunShowsItsProgressAndItsRefusals()
    {
        Fixture f;
        // PK1 stands both in the look-up table and in stock, because the run updates the two in
        // turn and reports a count for each on its own label.
        f.app.insert("PENROCKSPL", {{"COYCODE", 1}, {"PRODCODE", "PK1"}});
        f.app.insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "PK1"}, {"MATCODECOY", "PK1-1"}});
        QTemporaryDir dir;
        // The first line is a header that the load skips. One price carries a dollar sign, which
        // must not make the line fail.
        const QString file = writeFile(dir, "pk.csv", "hdr\nPK1,x,Glue,10.00,$8.00,5,7.00,10,6.00\n");
        tvtest::ScreenScript script;
        TMaterialsPriceUpdateForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.ComboBox1->setCurrentText(QStringLiteral("Penrocks/Tollgrove - with price breaks"));
        chooseFile(script, form, file);
        script.clear();
        form.BitBtn3->click();
        // The multiplier is still 0.00, so the run is refused with its own message, the failure
        // message and one beep. Unlike the missing supplier, this refusal uses up the file, so it
        // is chosen again below.
        QCOMPARE(script.texts(), (QStringList{enterMultiplierText(), updateFailedText()}));
        QCOMPARE(script.beeps(), 1);
        form.MultiplierEdit->setText(QStringLiteral("2"));
        chooseFile(script, form, file);
        script.clear();
        form.BitBtn3->click();
        QCOMPARE(script.texts(), QStringList{updateCompletedText()});
        QCOMPARE(form.Label10->text(), QStringLiteral("Updating Penrocks Price Look up. 1 Updated."));
        QCOMPARE(form.Label11->text(), QStringLiteral("Updating Penrocks Price list. 1 Updated."));
        // The file's 10.00 times the multiplier 2 gives 20.00.
        QCOMPARE(f.app.value("MATERIALS", "MATPRICE", "MATCODE = 'PK1'").toDouble(), 20.0);
    }

    void bookListsSkipAndListWhatTheyPassOver()
    {
        Fixture f;
        f.app.insert("LQSUPP", {{"COYNO", 2}, {"SUPPCODE", "BOOKS"}, {"BUSNAME", "Book Co"}});
        f.app.insert("MATERIALS", {{"COYCODE", 2}, {"MATCODE", "K1"}, {"MATCODECOY", "K1-2"}, {"STOCKCODE", "K1-KW"}});
        QTemporaryDir dir;
        const QString file = writeFile(dir, "k.csv", "hdr\nx,K1,T,A,P,3,4\nx,K2,T,A,P,1,\n");
        tvtest::ScreenScript script;
        TMaterialsPriceUpdateForm form;
        form.iCoyCode = 2;
        tvtest::showForm(form);
        form.ComboBox2->setCurrentText(QStringLiteral("Kelderby Publishers"));
        chooseFile(script, form, file);
        script.clear();
        form.BitBtn3->click();
        // A line without a retail price is passed over and listed, and the run still ends with the
        // completed message. This differs from the Carters list, where one bad line undoes the
        // whole run: here K1 keeps its new price of 4.
        QCOMPARE(script.texts(), (QStringList{QStringLiteral("Updating of Kelderby stock list failed.\n"
                                                             "1 line was not updated:\nLine 3: it has no retail price."),
                                              updateCompletedText()}));
        QCOMPARE(f.app.value("MATERIALS", "MATPRICE", "MATCODE = 'K1'").toDouble(), 4.0);
    }

    // The price change: the question, its refusals, the change and its outcome.
    void priceChangeWindow()
    {
        Fixture f;
        f.app.insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "A"}, {"MATPRICE", 9.99}, {"MATBUY", 5.0}});
        tvtest::ScreenScript script;
        TUpdatePricesForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Stock price change utility."));
        QCOMPARE(form.PercentEdit->text(), QStringLiteral("0.00"));
        QCOMPARE(form.CoverageGroup->itemIndex(), 0);
        QCOMPARE(form.CoverageGroup->items(), coverageTexts());
        form.ProceedBtn->click();  // 0: nothing
        form.PercentEdit->clear();
        form.ProceedBtn->click();  // empty: nothing
        QVERIFY(script.texts().isEmpty());
        // A lone minus sign is what the field holds when a negative percentage is half typed. It
        // is reported as not being a number, while 0 and an empty field are passed over without a
        // message.
        form.PercentEdit->setText(QStringLiteral("-"));
        form.ProceedBtn->click();
        QCOMPARE(script.texts(), QStringList{TUpdatePricesForm::notANumberText()});

        form.PercentEdit->setText(QStringLiteral("7.5"));
        form.CoverageGroup->setItemIndex(2);
        script.clear();
        // The answer must be waiting before the click, because the question is asked inside it. It
        // is queued after clear() so that it belongs to the coming question.
        script.answer(ui::Answer::No);
        form.ProceedBtn->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("This will update stock prices by 7.5%. Proceed?")});
        QCOMPARE(f.app.value("MATERIALS", "MATPRICE", "MATCODE = 'A'").toDouble(), 9.99);
        script.clear();
        script.answer(ui::Answer::Yes);
        form.ProceedBtn->click();
        QCOMPARE(script.lastText(), TUpdatePricesForm::completedText());
        // 9.99 times 1.075 is 10.73925, stored to cents as 10.74. The buy price stays at 5, as
        // this coverage leaves it out.
        QCOMPARE(f.app.value("MATERIALS", "MATPRICE", "MATCODE = 'A'").toDouble(), 10.74);
        QCOMPARE(f.app.value("MATERIALS", "MATBUY", "MATCODE = 'A'").toDouble(), 5.0);
        QVERIFY(form.bChanged && form.isVisible() && form.ProceedBtn->isEnabled() && form.CancelBtn->isEnabled());

        // From here on the database refuses updates to MATERIALS, which forces the failure path. A
        // second 7.5 % would have made the price 11.55, so the unchanged 10.74 below shows that
        // nothing was written.
        QVERIFY(tvtest::refuseWrites(f.app.database(), QStringLiteral("UPDATE"), QStringLiteral("MATERIALS"),
                                     QStringLiteral("locked")));
        script.clear();
        script.answer(ui::Answer::Yes);
        form.ProceedBtn->click();
        // Just the start is compared, because the reason for the failure may follow the fixed
        // text.
        QVERIFY(script.lastText().startsWith(TUpdatePricesForm::failedText()));
        QCOMPARE(f.app.value("MATERIALS", "MATPRICE", "MATCODE = 'A'").toDouble(), 10.74);
        form.CancelBtn->click();
        QVERIFY(!form.isVisible());
    }

    // The change over every item of the company, to cents, a zero staying zero.
    void priceChangeTable_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<int>("coverage");
        QTest::addColumn<QList<double>>("before");  // buy, trade, retail, distributor
        QTest::addColumn<QList<double>>("after");
        QTest::newRow("10 % retail only") << 10.0 << int(PriceCoverage::RetailOnly) << QList<double>{5, 6, 20, 7}
                                          << QList<double>{5, 6, 22, 7};
        QTest::newRow("7.5 % on 9.99 to cents") << 7.5 << int(PriceCoverage::RetailOnly) << QList<double>{0, 0, 9.99, 0}
                                                << QList<double>{0, 0, 10.74, 0};
        // 5 becomes 4.5 and 9 becomes 8.1, while the two prices at zero stay at zero.
        QTest::newRow("-10 % all prices, zeros stay") << -10.0 << int(PriceCoverage::AllPrices) << QList<double>{5, 0, 9, 0}
                                                      << QList<double>{4.5, 0, 8.1, 0};
        // A factor of 1.5 turns 2 into 3 for trade, retail and distributor, and the buy price
        // keeps its 2.
        QTest::newRow("not buy price") << 50.0 << int(PriceCoverage::NotBuyPrice) << QList<double>{2, 2, 2, 2}
                                       << QList<double>{2, 3, 3, 3};
        QTest::newRow("retail and distributor") << 50.0 << int(PriceCoverage::RetailAndDistributor)
                                                << QList<double>{2, 2, 2, 2} << QList<double>{2, 2, 3, 3};
        // The factor is 0 here, so a full reduction is accepted and ends at 0, not refused.
        QTest::newRow("-100 % sets prices to 0") << -100.0 << int(PriceCoverage::AllPrices) << QList<double>{2, 3, 4, 5}
                                                 << QList<double>{0, 0, 0, 0};
    }
    void priceChangeTable()
    {
        QFETCH(double, percent);
        QFETCH(int, coverage);
        QFETCH(QList<double>, before);
        QFETCH(QList<double>, after);
        tvtest::AppDatabase app;
        // The order must match the columns "before" and "after": MATBUY is buy, MATCOST trade,
        // MATPRICE retail and RETURNED distributor. A different order would check the coverages
        // against the wrong prices.
        const QStringList fields{"MATBUY", "MATCOST", "MATPRICE", "RETURNED"};
        // Company 2 gets the same item with the same prices, to show that a change for company 1
        // leaves it alone. MATACTIVE is 0, so the test also proves that inactive items are
        // changed.
        for (int coy : {1, 2}) {
            tvtest::FieldValues v{{"COYCODE", coy}, {"MATCODE", "A"}, {"MATACTIVE", 0}};
            for (int i = 0; i < 4; ++i)
                v.append({fields.at(i), before.at(i)});
            app.insert("MATERIALS", v);
        }
        const PriceChangeResult r = changePrices(app.database(), 1, percent, PriceCoverage(coverage));
        QVERIFY(r.ok);
        for (int i = 0; i < 4; ++i) {
            // QCOMPARE on doubles allows a tiny relative difference, far below a cent, so an
            // unrounded 10.73925 would fail against 10.74.
            QCOMPARE(app.value("MATERIALS", fields.at(i), "COYCODE = 1").toDouble(), after.at(i));
            QCOMPARE(app.value("MATERIALS", fields.at(i), "COYCODE = 2").toDouble(), before.at(i));
        }
    }

    void priceChangeTwiceAndWithoutItems()
    {
        tvtest::AppDatabase app;
        QVERIFY(changePrices(app.database(), 1, 10.0, PriceCoverage::AllPrices).ok);  // no items: success
        app.insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "A"}, {"MATPRICE", 100.0}});
        QVERIFY(changePrices(app.database(), 1, 10.0, PriceCoverage::AllPrices).ok);
        QVERIFY(changePrices(app.database(), 1, 10.0, PriceCoverage::AllPrices).ok);
        // The second change works on the result of the first: 100 becomes 110, then 121, not 120.
        QCOMPARE(app.value("MATERIALS", "MATPRICE").toDouble(), 121.0);
        QCOMPARE(changedPrice(0.0, 50.0), 0.0);
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same source file.
TV_TEST_CLASS(TestUpdateWindow)

#include "tst_updatewindow.moc"
