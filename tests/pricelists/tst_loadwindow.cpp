// The load window as a user drives it: opening by book-shop mode, each source's boxes, "Get
// List" with the file chooser, "Load" with its refusals, the supplier look-up, a refused file
// that loads nothing and says so, and a good load with its count.

#include "AppDatabase.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "pricelists/PLLoad.h"
#include "pricelists/PriceListLoad.h"
#include "pricelists/ZEMload.h"

#include "creditors/SupplierView.h"
#include "platform/ui/Navigator.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pricelists;

namespace {

// The QFile is destroyed on return, which flushes and closes it, so the path handed back can be
// read at once. The path is good only while the caller's QTemporaryDir lives, because that object
// removes the folder when it goes out of scope.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

}  // namespace

// Qt Test runs each private slot as its own test. Each one builds its own database, script and
// form, so no slot relies on what another left behind.
class TestLoadWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensByBookShopModeAndShowsEachSourcesBoxes()
    {
        tvtest::AppDatabase app;
        app.setCompany({{"BUSNAME", "Harbour Hardware"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}});
        tvtest::ScreenScript script;
        // Declared after the database and the script, so it is destroyed before them.
        TLoadpricesForm form;
        // The company code is set before the form is shown, because the title and GST percent
        // checked next belong to that company.
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Import stock lists for:  Harbour Hardware"));
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("Placemakers"));
        QVERIFY(form.ComboBox1->isVisible() && !form.ComboBox2->isVisible());
        QVERIFY(!form.LoadBtn->isEnabled());
        QCOMPARE(form.StatusLabel->text(), TLoadpricesForm::noFileText());
        QCOMPARE(form.dGSTPercent, 15.0);
        QCOMPARE(form.helpContext(), 410);
        QVERIFY(!form.MicoBox->isVisible() && !form.CartersBox->isVisible() && !form.PenrockBox->isVisible());

        form.ComboBox1->setCurrentText(QStringLiteral("Carters - with groups and sub-groups"));
        QVERIFY(form.CartersBox->isVisible());
        form.ComboBox1->setCurrentText(QStringLiteral("Penrocks - with price breaks"));
        // The supplier row goes away here because this source brings its own supplier: the
        // loader's tests find PENROCKS on its items whatever the options say.
        QVERIFY(form.PenrockBox->isVisible() && !form.SupplierRow->isVisible());
        QCOMPARE(form.MultiplierEdit->text(), QStringLiteral("0.00"));
        form.ComboBox1->setCurrentText(QStringLiteral("Corvanes Inventory"));
        QVERIFY(form.ImportBox->isVisible() && form.DistributorCheckBox->isVisible());
        // The GST box is disabled for this source and must come back with the next choice, so the
        // two checks together show that a switch resets the boxes both ways.
        QVERIFY(!form.GSTCheckBox->isEnabled());
        form.ComboBox1->setCurrentText(QStringLiteral("Ferncastle - stock file (CSV)"));
        QCOMPARE(form.MyobBox->title(), QStringLiteral("Ferncastle stock import."));
        QVERIFY(form.MyobLinesCheckBox->isChecked());
        QVERIFY(form.GSTCheckBox->isEnabled() && !form.DistributorCheckBox->isVisible());
        form.ComboBox1->setCurrentText(QStringLiteral("MasterTrade/Corys/EquipSafety"));
        QVERIFY(form.MicoBox->isVisible() && form.LineBox->isVisible());
        // No STKLINE row was inserted, so this code cannot be found and the label has to show the
        // no-line text.
        form.LineCodeEdit->setText(QStringLiteral("NONE"));
        QCOMPARE(form.LineDescLabel->text(), TLoadpricesForm::noLineText());

        tvtest::AppDatabase books;
        // BOOKLIST on the stock control row is what swaps ComboBox1 for ComboBox2. The first
        // database had no such row and gave the ordinary list.
        books.insert("STKCNTRL", {{"COYCODE", 1}, {"BOOKLIST", 1}});
        TLoadpricesForm bookForm;
        bookForm.iCoyCode = 1;
        tvtest::showForm(bookForm);
        QVERIFY(bookForm.ComboBox2->isVisible() && !bookForm.ComboBox1->isVisible());
        QCOMPARE(bookForm.ComboBox2->currentText(), QStringLiteral("Education Distributors Ltd"));
    }

    void loadsAFileAndRefusesABadOne()
    {
        tvtest::AppDatabase app;
        app.setCompany({{"BUSNAME", "Harbour Hardware"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}});
        app.insert("LQSUPP", {{"COYNO", 1}, {"SUPPCODE", "CART"}, {"BUSNAME", "Carters Ltd"}});
        QTemporaryDir dir;
        const QString bad = writeFile(dir, "bad.csv", "C1,Bolt,EA,1.10,2.20\nC2,Nut,EA,x1,2\n");
        const QString good = writeFile(dir, "good.csv", "C1,Bolt,EA,1.10,2.20\nC2,Nut,EA,1,2\n");
        tvtest::ScreenScript script;
        TLoadpricesForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.ComboBox1->setCurrentText(QStringLiteral("Carters - no groups or sub-groups"));

        // The chooser: Confirm without a path warns; with one the window takes it.
        script.onDialog<TLoadSupplierListFile>([](TLoadSupplierListFile &chooser) {
            QCOMPARE(chooser.windowTitle(), QStringLiteral("Loading supplier's price list"));
            chooser.ConfirmBtn->click();
        });
        // The click opens the chooser, so its handler has to be registered beforehand. Confirming
        // with an empty Edit1 must leave the window without a file, which is why Load stays
        // disabled.
        form.GetListBtn->click();
        QCOMPARE(script.lastText(), TLoadSupplierListFile::noFileText());
        QVERIFY(!form.LoadBtn->isEnabled());
        script.onDialog<TLoadSupplierListFile>([&](TLoadSupplierListFile &chooser) {
            // The leading blank is deliberate: the status text checked below holds the path
            // without it, so the typed path has to be trimmed on the way.
            chooser.Edit1->setText(QStringLiteral(" ") + bad);
            chooser.ConfirmBtn->click();
        });
        form.GetListBtn->click();
        QCOMPARE(form.StatusLabel->text(), TLoadpricesForm::loadingFromText() + bad);
        QVERIFY(form.LoadBtn->isEnabled());

        // Having a file enables the button, but the supplier is checked only on the click, so this
        // first press gives the supplier message.
        form.LoadBtn->click();
        QCOMPARE(script.lastText(), supplierNeededText());
        form.SuppCodeEdit->setText(QStringLiteral("NOSUCH"));
        QCOMPARE(form.SuppNameLabel->text(), TLoadpricesForm::noSupplierText());
        form.SuppCodeEdit->setText(QStringLiteral("CART"));
        QCOMPARE(form.SuppNameLabel->text(), QStringLiteral("Carters Ltd"));
        // Empties the recorded messages so that texts() below holds just those of this load, in
        // the order they were shown.
        script.clear();
        form.LoadBtn->click();
        QCOMPARE(script.texts(), (QStringList{QStringLiteral("Importing of Carters stock list failed.\n"
                                                             "Line 2: the buy price \"x1\" is not a number."),
                                              notCompletedText()}));
        QCOMPARE(app.count("MATERIALS"), 0);
        // A failed load gives up its file: Load stays off until another is chosen, while Exit must
        // work again.
        QVERIFY(!form.LoadBtn->isEnabled() && form.ExitBtn->isEnabled());

        script.onDialog<TLoadSupplierListFile>([&](TLoadSupplierListFile &chooser) {
            chooser.Edit1->setText(good);
            chooser.ConfirmBtn->click();
        });
        form.GetListBtn->click();
        // Ticked after the file is chosen and before Load. With the company's 15 % the retail
        // price of C1 becomes 2.20 x 1.15 = 2.53, the MATPRICE read back below.
        form.GSTCheckBox->setChecked(true);
        script.clear();
        form.LoadBtn->click();
        QCOMPARE(script.texts(), QStringList{completedText(2)});
        QCOMPARE(app.value("MATERIALS", "MATPRICE", "MATCODE = 'C1'").toDouble(), 2.53);
        QCOMPARE(app.value("MATERIALS", "SUPPCODE", "MATCODE = 'C1'").toString(), QStringLiteral("CART"));
        QVERIFY(form.close());
    }

    void masterTradeTakesTheLineAndGroupShownAndThePickersFillTheBoxes()
    {
        tvtest::AppDatabase app;
        app.setCompany({{"BUSNAME", "Harbour Hardware"}});
        app.insert("LQSUPP", {{"COYNO", 1}, {"SUPPCODE", "MT"}, {"BUSNAME", "MasterTrade"}});
        app.insert("STKLINE", {{"COYCODE", 1}, {"CNTRLCODE", "FIX"}, {"STKCOY", "FIX-1"}, {"STKDESC", "Fixings"}});
        // The two groups hang on the same line, so the navigator has somewhere to move: Bolts is
        // shown first and Next gives Nuts.
        app.insert("STCKGRP", {{"COYCODE", 1}, {"CNTRLCODE", "FIX"}, {"STKGRP", "BOLTS"}, {"GRPDESC", "Bolts"}, {"STKCOY", "FIX-1"}});
        app.insert("STCKGRP", {{"COYCODE", 1}, {"CNTRLCODE", "FIX"}, {"STKGRP", "NUTS"}, {"GRPDESC", "Nuts"}, {"STKCOY", "FIX-1"}});
        QTemporaryDir dir;
        // The eleven columns hold no stock line or group, so the values found on MT1 afterwards
        // can only come from what the window shows.
        const QString file = writeFile(dir, "mt.csv", "x,y,MT1,Drill,EA,a,b,5.5,c,9.95,4\n");
        tvtest::ScreenScript script;
        TLoadpricesForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.ComboBox1->setCurrentText(QStringLiteral("MasterTrade/Corys/EquipSafety"));
        QCOMPARE(form.LineCodeEdit->text(), QStringLiteral("FIX"));
        QCOMPARE(form.LineDescLabel->text(), QStringLiteral("Fixings"));
        QCOMPARE(form.GroupDescLabel->text(), QStringLiteral("Bolts"));
        form.GroupNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.GroupDescLabel->text(), QStringLiteral("Nuts"));

        script.onDialog<TSupplierViewForm>([](TSupplierViewForm &picker) {
            // The form must hand its own company code to the picker, or suppliers of another
            // company could be offered.
            QCOMPARE(picker.iCoyNo, 1);
            // Takes the supplier the picker stands on. MT is the only one inserted, so no row has
            // to be selected first.
            picker.BitBtn3->click();
        });
        form.SuppPickBtn->click();
        QCOMPARE(form.SuppCodeEdit->text(), QStringLiteral("MT"));
        QVERIFY(form.bHasSupp);

        script.onDialog<TLoadSupplierListFile>([&](TLoadSupplierListFile &chooser) {
            chooser.Edit1->setText(file);
            chooser.ConfirmBtn->click();
        });
        form.GetListBtn->click();
        form.LoadBtn->click();
        QCOMPARE(script.lastText(), completedText(1));
        // The item stores the line's CNTRLCODE, FIX, and not its company-specific key FIX-1. Its
        // group is NUTS because the navigator was moved there before the load.
        QCOMPARE(app.value("MATERIALS", "STKLINE", "MATCODE = 'MT1'").toString(), QStringLiteral("FIX"));
        QCOMPARE(app.value("MATERIALS", "STKGROUP", "MATCODE = 'MT1'").toString(), QStringLiteral("NUTS"));

        // The window is not closed while a load runs.
        form.bLoading = true;
        // The flag is set by hand because a real load is over by the time click() returns. It has
        // to be cleared again, or the last close would be refused too.
        QVERIFY(!form.close());
        form.bLoading = false;
        QVERIFY(form.close());
    }
};

TV_TEST_CLASS(TestLoadWindow)

#include "tst_loadwindow.moc"
