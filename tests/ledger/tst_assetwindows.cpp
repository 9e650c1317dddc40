// The asset register's windows driven offscreen: the asset control window with and without a
// record (New, Save, the look-ups, the pickers, the year's last day, leaving refused), the load
// and the yearly run from it; the maintenance window (editing, a disposal through the sale-line
// picker, deleting, New through the older asset's window); the schedule reports dialog with its
// year list, asset picker, guards and the report read back from its PDF.

#include "LedgerFixture.h"
#include "PdfPrinter.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "company/AcctsList.h"
#include "ledger/AllAssetsReport.h"
#include "ledger/AssetList.h"
#include "ledger/AssetRegister.h"
#include "ledger/DepControl.h"
#include "ledger/DepMaintain.h"
#include "ledger/DepSched.h"
#include "ledger/GetTrans.h"
#include "ledger/NewAsset.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"
#include "stock/ItemList.h"
#include "stock/ItemListByLine.h"

#include <QTemporaryDir>
#include <QTest>

using tvtest::LedgerFixture;
using tvtest::ScreenScript;
using tvtest::typeInto;

namespace {

// Most tables here take this numeric company code. The LQACTTR and LQCHHDR rows are inserted with
// the text "1" instead, so new fixture rows should follow the form used for their table.
constexpr int coy = LedgerFixture::coy;

// Account 710 is the purchase side and 260 the sale side. The control window looks both up and
// shows their descriptions, so "Plant" and "Asset sales" are checked by name further down.
void addRegisterAccounts(LedgerFixture &app)
{
    app.addAccount(QStringLiteral("710"), QStringLiteral("EXP"), true, QStringLiteral("0"), 0, QStringLiteral("Plant"));
    app.addAccount(QStringLiteral("260"), QStringLiteral("INC"), true, QStringLiteral("0"), 0, QStringLiteral("Asset sales"));
}

// Stores a control record with the year running from 1 April to 31 March, so the default
// "2016/2017" means 1 April 2016 to 31 March 2017. CAPCODE1 is the purchase account and CAPCODE2
// the sale account. It adds the two accounts itself, so a test calls this or addRegisterAccounts,
// not both.
void addControl(LedgerFixture &app, const QString &year = QStringLiteral("2016/2017"))
{
    addRegisterAccounts(app);
    app.insert(QStringLiteral("LQDEPCNTR"), {{"COYCODE", coy}, {"DEPCODE", "0-710"}, {"LINKCODE", "0"},
                                             {"DEPDESC", "Asset configuration for: Kauri Traders"},
                                             {"CAPCODE1", "710"}, {"CAPCODE2", "260"}, {"FINYRBEG_D", 1},
                                             {"FINYRBEG_M", 4}, {"FINYREND_D", 31}, {"FINYREND_M", 3},
                                             {"CURR_YEAR", year}});
}

// A negative value stands for "not given" and makes the current value equal the price. Passing 0
// therefore stores a real value of zero. The asset is straight line, unpooled and not disposed of;
// pass a lower value when schedule rows for past years are inserted beside it, as 600.00 goes with
// a price of 1000.00 and 400.00 written off.
qint64 addAsset(LedgerFixture &app, const QString &key, const QString &desc, const QDate &bought, double price,
                double rate = 20.0, double value = -1.0)
{
    return app.insert(QStringLiteral("DEPITEM"), {{"COYCODE", coy}, {"SRCHCODE", key}, {"ITEMDESC", desc},
                                                  {"PUR_DATE", bought}, {"PUR_PRICE", price},
                                                  {"CUR_VALUE", value < 0 ? price : value}, {"DEPMETHOD", "SL"},
                                                  {"DEP_RATE", rate}, {"DOM_PER", 0.0}, {"POOLED", 0}, {"DISPOSED", 0}});
}

// Works for any form with an iCoyCode member. The company is set before the form is shown, because
// the tests expect that company's data to be on screen as soon as this returns.
template <typename F>
void open(F &form)
{
    form.iCoyCode = coy;
    tvtest::showForm(form);
}

// Joins the lines of all pages in page order with newlines, so a test can search a rendered report
// as one string without caring where its pages break.
QString documentText(const report::Document &doc)
{
    QStringList lines;
    for (const report::Page &page : doc.pages)
        lines << page.lines();
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Those that open windows build a fixture
// first, then the screen script, then the form, so the form is destroyed before the script and the
// database it relies on. A click that opens a dialog or asks a question does not return until it
// is answered, so the handler or answer has to be queued with the script before the click.
class TestAssetWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Starts with accounts but no control record, which puts the window in its creating state. It
    // then follows one record through New, the account look-ups, the year's dates, Save and a
    // cancelled edit.
    void controlWindowWithoutARecordCreatesOne()
    {
        LedgerFixture app;
        addRegisterAccounts(app);
        ScreenScript script;
        TDepreciation_Control_Form form;
        open(form);
        const QDate today = QDate::currentDate();
        QCOMPARE(form.windowTitle(), QStringLiteral("No asset configuration created."));
        QVERIFY(!form.NewBtn->isHidden());
        for (QPushButton *hidden : {form.EditBtn, form.LoadBtn, form.RunBtn, form.MaintainBtn})
            QVERIFY(hidden->isHidden());
        QVERIFY(!form.ReportsBtn->isHidden());
        QCOMPARE(form.FirstDaySpin->value(), 1);
        QCOMPARE(form.FirstMonthSpin->value(), 4);
        QCOMPARE(form.LastDaySpin->value(), 31);
        QCOMPARE(form.LastMonthSpin->value(), 3);
        // The suggested year starts in the current calendar year whatever the month, even though
        // the financial year begins in April. In February 2026 it would read 2026/2027, not
        // 2025/2026.
        QCOMPARE(form.YearCombo->currentText(),
                 QString::number(today.year()) + "/" + QString::number(today.year() + 1));
        QCOMPARE(form.YearCombo->itemText(0), QStringLiteral("2000/2001"));
        // The list starts at 2000/2001, so 2019/2020 is its 20th entry. More than 21 entries means
        // at least 22, which takes a list of consecutive years to 2021/2022 or later.
        QVERIFY(form.YearCombo->count() > 21);  // beyond 2019/2020
        QVERIFY(!form.DescEdit->isEnabled());
        QCOMPARE(form.LoadBtn->toolTip(), QStringLiteral("Load asset register from capital transactions in the current year"));

        form.NewBtn->click();
        QVERIFY(form.bAdding);
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Asset configuration for: Kauri Traders"));
        // Save stays off until both the purchase and the sale account have been found. Exit and
        // Reports are off as well, so Save and Cancel are the ways out of adding.
        QVERIFY(!form.SaveBtn->isEnabled());
        QVERIFY(!form.ExitBtn->isEnabled());
        QVERIFY(!form.ReportsBtn->isEnabled());
        QVERIFY(form.CancelBtn->isEnabled());
        // close() returns false when the window refuses its close event. This covers leaving by
        // the window frame, which the disabled Exit button does not guard.
        QVERIFY(!form.close());
        QCOMPARE(script.lastText(), QStringLiteral("Save or cancel to exit."));

        typeInto(form.SaleEdit, QStringLiteral("999"));
        QCOMPARE(form.SaleDescLabel->text(), QStringLiteral("Cannot find this account!"));
        QVERIFY(!form.SaveBtn->isEnabled());
        // Queued ahead of the button click, which opens the picker and waits for it. The choice
        // replaces the unknown 999 left in the edit.
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) {
            QVERIFY(picker.BitBtn1->isEnabled());
            tvtest::chooseAccount(picker, QStringLiteral("260"));
        });
        form.SaleSpeedButton->click();
        QCOMPARE(form.SaleEdit->text(), QStringLiteral("260"));
        QCOMPARE(form.SaleDescLabel->text(), QStringLiteral("Asset sales"));
        typeInto(form.PurchaseEdit, QStringLiteral("710"));
        QCOMPARE(form.PurchaseDescLabel->text(), QStringLiteral("Plant"));
        // Both accounts now resolve, the sale account through the picker and the purchase account
        // by typing, and that is what turns Save on.
        QVERIFY(form.SaveBtn->isEnabled());

        // The year's last day follows its first month, February's in a leap year.
        form.YearCombo->setCurrentText(QStringLiteral("2027/2028"));
        // A year starting on 1 March 2027 ends in February 2028, and 2028 is a leap year, hence
        // the 29th. The second half of the year text decides the length of February, which is why
        // 2027/2028 was chosen first.
        form.FirstMonthSpin->setValue(3);
        QCOMPARE(form.LastMonthSpin->value(), 2);
        QCOMPARE(form.LastDaySpin->value(), 29);
        form.FirstMonthSpin->setValue(7);
        QCOMPARE(form.LastMonthSpin->value(), 6);
        QCOMPARE(form.LastDaySpin->value(), 30);
        form.SaveBtn->click();

        QVERIFY(!form.bAdding);
        QCOMPARE(form.windowTitle(), QStringLiteral("Maintaining asset configuration for : Kauri Traders"));
        QVERIFY(form.NewBtn->isHidden());
        QVERIFY(!form.EditBtn->isHidden());
        QVERIFY(!form.RunBtn->isHidden());
        // The codes are built on saving, not typed. DEPCODE puts "0-" before the purchase account
        // 710, and DEPLINK adds "-1" to that.
        const QVariantMap row = app.rows(QStringLiteral("LQDEPCNTR")).value(0);
        QCOMPARE(row.value("DEPCODE").toString(), QStringLiteral("0-710"));
        QCOMPARE(row.value("DEPLINK").toString(), QStringLiteral("0-710-1"));
        QCOMPARE(row.value("LINKCODE").toString(), QStringLiteral("0"));
        QCOMPARE(row.value("CAPCODE1").toString(), QStringLiteral("710"));
        QCOMPARE(row.value("CAPCODE2").toString(), QStringLiteral("260"));
        QCOMPARE(row.value("FINYRBEG_M").toInt(), 7);
        QCOMPARE(row.value("FINYREND_M").toInt(), 6);
        QCOMPARE(row.value("CURR_YEAR").toString(), QStringLiteral("2027/2028"));
        // The first half of the year text dates the beginning and the second half the end. With
        // July as the first month, 2027/2028 runs from 1 July 2027 to 30 June 2028.
        QCOMPARE(form.dYearBegins, QDate(2027, 7, 1));
        QCOMPARE(form.dYearEnds, QDate(2028, 6, 30));

        // Editing, then cancelling, shows the stored record again.
        form.EditBtn->click();
        // Unlike after New, Save is on at once, because the stored record already has both of its
        // accounts.
        QVERIFY(form.SaveBtn->isEnabled());
        form.DescEdit->setText(QStringLiteral("Changed"));
        form.CancelBtn->click();
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Asset configuration for: Kauri Traders"));
        // Cancelling ended the edit, so the window no longer refuses to close.
        QVERIFY(form.close());
    }

    // A record the ledger control window made reads with the defaults.
    void recordWithoutYearShowsTheDefaults()
    {
        LedgerFixture app;
        // The row has no account codes, no year dates and no CURR_YEAR. The window still counts it
        // as an existing record, so it opens for maintaining and not for creating.
        app.insert(QStringLiteral("LQDEPCNTR"), {{"COYCODE", coy}, {"LINKCODE", "0"},
                                                 {"DEPDESC", "Depreciation control for  Kauri Traders"}});
        ScreenScript script;
        TDepreciation_Control_Form form;
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Maintaining asset configuration for : Kauri Traders"));
        QCOMPARE(form.FirstMonthSpin->value(), 4);
        QCOMPARE(form.LastDaySpin->value(), 31);
        const QDate today = QDate::currentDate();
        QCOMPARE(form.YearCombo->currentText(),
                 QString::number(today.year()) + "/" + QString::number(today.addDays(365).year()));
        // The beginning comes from the defaults on screen, 1 April of the current calendar year,
        // and may lie in the future when the test runs early in the year.
        QCOMPARE(form.dYearBegins, QDate(today.year(), 4, 1));
    }

    void loadAndRunFromTheControlWindow()
    {
        LedgerFixture app;
        addControl(app);
        // The transaction amount includes tax. 1150.00 less 150.00 GST leaves 1000.00, the cost on
        // which the depreciation is worked out at the end of this test.
        app.insert(QStringLiteral("LQACTTR"), {{"COYCODE", "1"}, {"ACCTCODE", "710"}, {"LINKCODE", "1"},
                                               {"SRCHCODE", "1-710-7"}, {"TRANDATE", QDate(2016, 10, 3)},
                                               {"DESC", "Lathe"}, {"AMOUNT", 1150.0}, {"GSTAMT", 150.0}});
        ScreenScript script;
        TDepreciation_Control_Form form;
        open(form);
        QCOMPARE(form.YearCombo->currentText(), QStringLiteral("2016/2017"));
        form.LoadBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("1 items successfully loaded. Enter depreciation rates next."));
        // The first load has already taken this transaction into the register, so loading again
        // finds nothing new and does not add the lathe twice.
        form.LoadBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("No capital items to load from journal transactions."));

        // Naming the question text also checks the year it quotes, with its two spaces. Answering
        // No must leave DEPDETAILS empty.
        script.answer(QStringLiteral("Confirm you wish to calculate depreciation for the  2016/2017 year."), ui::Answer::No);
        form.RunBtn->click();
        QCOMPARE(app.count(QStringLiteral("DEPDETAILS")), 0);
        // Confirmed this time, but the loaded lathe has no rate yet, so the run stops with a
        // message before any schedule exists.
        script.answer(ui::Answer::Yes);
        form.RunBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Some assets do not have depreciation rates set."));

        // The maintenance window gives the loaded asset its rate; the control window sets
        // itself up again when it closes.
        script.onDialog<TDepMaintainForm>([](TDepMaintainForm &maintain) {
            QCOMPARE(maintain.DescEdit->text(), QStringLiteral("Lathe"));
            QCOMPARE(maintain.MethodGroup->itemIndex(), 0);
            maintain.EditBtn->click();
            maintain.RateEdit->setText(QStringLiteral("20"));
            QVERIFY(maintain.ValueEdit->isEnabled());  // no schedule yet
            maintain.SaveBtn->click();
            QVERIFY(!maintain.bEditing);
            maintain.ExitBtn->click();
        });
        form.MaintainBtn->click();
        QCOMPARE(app.value(QStringLiteral("DEPITEM"), QStringLiteral("DEP_RATE")).toDouble(), 20.0);

        script.answer(ui::Answer::Yes);
        form.RunBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Depreciation run completed."));
        // Bought in October: six months of 20 % of 1000.00, still in its first year after the
        // value was saved from the window's "0.00" display.
        QCOMPARE(app.value(QStringLiteral("DEPDETAILS"), QStringLiteral("DEP_AMOUNT")).toDouble(), 100.0);
        // A completed run moves the control record on by one year, and the window shows the new
        // year and its dates without being reopened.
        QCOMPARE(form.YearCombo->currentText(), QStringLiteral("2017/2018"));
        QCOMPARE(form.dYearBegins, QDate(2017, 4, 1));

        script.answer(ui::Answer::Yes);
        // Marks the only asset as disposed of, so the next run has none left to depreciate. It
        // reports that it did not complete, and the year must stay where it is.
        app.update(QStringLiteral("DEPITEM"), {}, {}, {{"DISPOSED", 1}});
        form.RunBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Depreciation run did not complete.  Please check the schedule report."));
        QCOMPARE(form.YearCombo->currentText(), QStringLiteral("2017/2018"));
    }

    // Two people open the window before either runs: the second run finds the year moved on,
    // says so, depreciates nothing and shows the year as it now is.
    void windowsOpenedTogetherRunTheYearOnce()
    {
        LedgerFixture app;
        addControl(app);
        addAsset(app, QStringLiteral("A"), QStringLiteral("Truck"), QDate(2015, 4, 1), 1000.0);
        ScreenScript script;
        TDepreciation_Control_Form first;
        TDepreciation_Control_Form second;
        // Both windows are opened before either run, so both hold 2016/2017 on screen. Opening the
        // second one after the first run would no longer test a stale year.
        open(first);
        open(second);
        script.answer(QStringLiteral("Confirm you wish to calculate depreciation for the  2016/2017 year."), ui::Answer::Yes);
        first.RunBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Depreciation run completed."));
        // The second window still asks about 2016/2017, since it has not yet seen that the year
        // moved. The change is noticed after the confirmation.
        script.answer(QStringLiteral("Confirm you wish to calculate depreciation for the  2016/2017 year."), ui::Answer::Yes);
        second.RunBtn->click();
        QCOMPARE(script.lastText(), ledger::yearChangedMessage(QStringLiteral("2016/2017"), QStringLiteral("2017/2018")));
        // One asset and one year give one schedule row. A second row would mean that the truck had
        // been depreciated twice.
        QCOMPARE(app.count(QStringLiteral("DEPDETAILS")), 1);
        QCOMPARE(app.value(QStringLiteral("LQDEPCNTR"), QStringLiteral("CURR_YEAR")).toString(), QStringLiteral("2017/2018"));
        QCOMPARE(second.YearCombo->currentText(), QStringLiteral("2017/2018"));
        first.close();
        second.close();
    }

    void maintenanceDisposesAndDeletes()
    {
        LedgerFixture app;
        addControl(app);
        // The truck cost 1000.00 and the schedule row below writes off 400.00, which leaves the
        // 600.00 given here. The disposal result is measured against that figure.
        addAsset(app, QStringLiteral("A"), QStringLiteral("Truck"), QDate(2015, 4, 1), 1000.0, 20.0, 600.0);
        app.insert(QStringLiteral("DEPDETAILS"), {{"COYCODE", coy}, {"SRCHCODE", "A"}, {"PER_BEG", QDate(2015, 4, 1)},
                                                  {"PER_END", QDate(2016, 3, 31)}, {"DEP_AMOUNT", 400.0},
                                                  {"CUR_VALUE", 600.0}});
        addAsset(app, QStringLiteral("B"), QStringLiteral("Desk"), QDate(2016, 5, 1), 300.0);
        // The sale is posted to account 260, the record's sale account, and so appears in the
        // sale-line picker. 517.50 less 67.50 GST gives the disposal price of 450.00.
        app.insert(QStringLiteral("LQACTTR"), {{"COYCODE", "1"}, {"ACCTCODE", "260"}, {"SRCHCODE", "1-260-9"},
                                               {"DESC", "Truck sold"}, {"AMOUNT", 517.5}, {"GSTAMT", 67.5},
                                               {"TRANDATE", QDate(2016, 9, 1)}});
        ScreenScript script;
        TDepMaintainForm form;
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Maintain assets of Kauri Traders"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Truck"));
        QCOMPARE(form.PriceLabel->text(), QStringLiteral("1000.00"));
        QCOMPARE(form.ValueEdit->text(), QStringLiteral("600.00"));
        QCOMPARE(form.ScheduleGrid->rowCount(), 1);
        QCOMPARE(form.ScheduleGrid->titles(), (QStringList{"Year start", "Year end", "Amount", "Tax Value"}));
        QVERIFY(!form.AssetGroup->isEnabled());

        form.EditBtn->click();
        // The current value is locked once schedule rows exist, because it must agree with them.
        // An asset without a schedule can have its value edited, as the lathe in
        // loadAndRunFromTheControlWindow shows.
        QVERIFY(!form.ValueEdit->isEnabled());  // it has a schedule
        QVERIFY(!form.ScheduleGroup->isEnabled());
        QVERIFY(!form.close());
        QCOMPARE(script.lastText(), QStringLiteral("Save of cancel to exit."));

        // Cancelling the sale-line picker unticks the box again.
        script.onDialog<TGetTransForm>([](TGetTransForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("Transactions list of asset sales for :  Kauri Traders"));
            QCOMPARE(picker.TransGrid->rowCount(), 1);
            picker.CancelBtn->click();
        });
        form.DisposedCheck->click();
        QVERIFY(!form.DisposedCheck->isChecked());
        // Ticking the box opens the picker again. Selecting the line keeps the tick and fills in
        // the price without GST and the sale date.
        script.onDialog<TGetTransForm>([](TGetTransForm &picker) { picker.SelectBtn->click(); });
        form.DisposedCheck->click();
        QVERIFY(form.DisposedCheck->isChecked());
        QCOMPARE(form.DisPriceEdit->text(), QStringLiteral("450.00"));
        QCOMPARE(form.DisDateEdit->text(), QStringLiteral("1/09/2016"));
        form.SaveBtn->click();
        QVERIFY(!form.bEditing);
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Truck"));
        auto truck = app.rows(QStringLiteral("DEPITEM"), QStringLiteral("SRCHCODE = 'A'")).value(0);
        QCOMPARE(truck.value("DISPOSED").toInt(), 1);
        // Sale price less current value: 450.00 - 600.00 = -150.00, so a loss is stored as a
        // negative figure.
        QCOMPARE(truck.value("GLDISPOSAL").toDouble(), -150.0);

        // Deleting the last asset shows the row the list then stands on.
        form.AssetNavigator->press(ui::Navigator::Last);
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Desk"));
        script.answer(QStringLiteral("Confirm you wish to delete this asset."), ui::Answer::Yes);
        form.DeleteBtn->click();
        QCOMPARE(app.count(QStringLiteral("DEPITEM")), 1);
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Truck"));
        script.answer(ui::Answer::Yes);
        form.DeleteBtn->click();
        QCOMPARE(app.count(QStringLiteral("DEPITEM")), 0);
        // Deleting the truck also removed its schedule row, so no details are left behind without
        // an asset. With the register empty the window blanks its fields and turns Edit off.
        QCOMPARE(app.count(QStringLiteral("DEPDETAILS")), 0);
        QCOMPARE(form.DescEdit->text(), QString());
        QVERIFY(!form.EditBtn->isEnabled());

        // New enters an older asset; the list then shows it.
        script.onDialog<TNewAssetForm>([](TNewAssetForm &entry) {
            QCOMPARE(entry.windowTitle(),
                     QStringLiteral("Entering assets for  Kauri Traders where no transaction record exists."));
            QCOMPARE(entry.PriorLabel->text(), QStringLiteral("Entering an asset purchased prior to:  1/04/2016."));
            // The suggested date is 364 days before the year begins. As February 2016 has 29 days,
            // that is 3 April 2015, inside the previous year and so an allowed date.
            QCOMPARE(entry.PurDatePicker->date(), QDate(2016, 4, 1).addDays(-364));
            entry.DescEdit->setText(QStringLiteral("Forklift"));
            entry.PriceEdit->setText(QStringLiteral("1200.00"));
            entry.PurDatePicker->setDate(QDate(2013, 6, 15));
            entry.RateEdit->setText(QStringLiteral("10"));
            typeInto(entry.ChequeEdit, QStringLiteral("5001"));
            entry.SaveBtn->click();
        });
        form.NewBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Asset depreciation schedule generated."));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Forklift"));
        // Full years cost 10 % of 1200.00, or 120.00. Bought in June 2013, the forklift gets ten
        // months in its first year, 100.00, then 120.00 twice. 1200.00 - 340.00 = 860.00, over
        // three schedule rows ending before 1 April 2016.
        QCOMPARE(form.ValueEdit->text(), QStringLiteral("860.00"));
        QCOMPARE(form.ScheduleGrid->rowCount(), 3);
    }

    void olderAssetWindowChecksTheCheque()
    {
        LedgerFixture app;
        addControl(app);
        app.insert(QStringLiteral("LQCHHDR"), {{"COYCODE", "1"}, {"CHEQUENO", "777"}});
        ScreenScript script;
        TNewAssetForm form;
        open(form);
        // A cheque number is optional, so Save is on while the field is empty. It goes off when
        // the number is already in the ledger and comes back for one that is not.
        QVERIFY(form.SaveBtn->isEnabled());
        typeInto(form.ChequeEdit, QStringLiteral("777"));
        QVERIFY(!form.SaveBtn->isEnabled());
        QCOMPARE(form.ChequeLabel->text(), QStringLiteral("This cheque exists in the ledger."));
        typeInto(form.ChequeEdit, QStringLiteral("778"));
        QVERIFY(form.SaveBtn->isEnabled());
        // The first day of the current year is the boundary and is refused: the purchase has to be
        // strictly earlier. The window stays open and nothing is stored, so the entry can be
        // corrected.
        form.PurDatePicker->setDate(QDate(2016, 4, 1));
        form.PriceEdit->setText(QStringLiteral("100"));
        form.RateEdit->setText(QStringLiteral("10"));
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("The purchase date must be before  1/04/2016."));
        QVERIFY(form.isVisible());
        QCOMPARE(app.count(QStringLiteral("DEPITEM")), 0);
    }

    void theInventoryPickersFillTheCode()
    {
        LedgerFixture app;
        addControl(app);
        app.insert(QStringLiteral("MATERIALS"), {{"COYCODE", coy}, {"MATCODE", "LATHE"}, {"MATCODECOY", "LATHE-1"},
                                                 {"MATDESC", "Wood lathe"}, {"MATACTIVE", 1}});
        app.insert(QStringLiteral("STKLINE"), {{"COYCODE", coy}, {"CNTRLCODE", "PLANT"}, {"STKCOY", "PLANT-1"}});
        addAsset(app, QStringLiteral("A"), QStringLiteral("Truck"), QDate(2015, 4, 1), 1000.0);
        ScreenScript script;
        // Shared by both pickers, which derive from the same base but show the material code in
        // different columns, 0 in one and 2 in the other. The caller passes the column.
        auto choose = [](stock::ItemPickerBase &picker, int codeColumn) {
            QVERIFY(picker.SelectButton->isEnabled());
            for (int r = 0; r < picker.DBGrid1->rowCount(); ++r)
                if (picker.DBGrid1->cellText(r, codeColumn) == QLatin1String("LATHE"))
                    picker.DBGrid1->setCurrentRow(r);
            picker.SelectButton->click();
        };
        // The new asset: the picker by line and group, as the company has stock lines.
        script.onDialog<TListDisCodesForm>([&](TListDisCodesForm &picker) { choose(picker, 0); });
        TNewAssetForm entry;
        open(entry);
        entry.InventoryCheck->setChecked(true);
        entry.MatSpeedButton->click();
        QCOMPARE(entry.MatCodeEdit->text(), QStringLiteral("LATHE"));
        QCOMPARE(entry.MatDescLabel->text(), QStringLiteral("Wood lathe"));
        entry.close();
        // The asset maintenance: always the flat list, choosing only while editing.
        script.onDialog<TListMatCodesForm>([&](TListMatCodesForm &picker) { choose(picker, 2); });
        TDepMaintainForm maintain;
        open(maintain);
        QVERIFY(!maintain.MatSpeedButton->isEnabled());
        maintain.EditBtn->click();
        maintain.InventoryCheck->setChecked(true);
        maintain.MatSpeedButton->click();
        QCOMPARE(maintain.MatCodeEdit->text(), QStringLiteral("LATHE"));
        // Checks the kind and order of the dialogs, which the filled-in code alone would not show,
        // since both pickers return LATHE.
        QCOMPARE(script.dialogsRun(), (QStringList{"TListDisCodesForm", "TListMatCodesForm"}));
        maintain.CancelBtn->click();
    }

    void olderAssetWindowWithoutARecordCannotSave()
    {
        LedgerFixture app;
        ScreenScript script;
        TNewAssetForm form;
        open(form);
        // Without a control record there is no year beginning to compare a purchase date with, so
        // the window cannot save and its "prior to" label stays empty.
        QVERIFY(!form.SaveBtn->isEnabled());
        QCOMPARE(form.PriorLabel->text(), QString());
    }

    void scheduleDialogPreviewsAndPrints()
    {
        LedgerFixture app;
        addControl(app);
        addAsset(app, QStringLiteral("A"), QStringLiteral("Truck"), QDate(2016, 4, 1), 1000.0);
        addAsset(app, QStringLiteral("B"), QStringLiteral("Desk"), QDate(2015, 4, 1), 300.0, 10.0);
        // The runs are made in year order before the dialog opens, because its year list is
        // expected to hold the two years that now have schedules. The truck loses 200.00 and the
        // desk 30.00 in each.
        QVERIFY(ledger::CalcUnpooledDep(app.database(), coy, QStringLiteral("2016/2017")).outcome);
        QVERIFY(ledger::CalcUnpooledDep(app.database(), coy, QStringLiteral("2017/2018")).outcome);
        ScreenScript script;
        TDepSchedForm form;
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Depreciation schedule reports for:  Kauri Traders"));
        QVERIFY(form.AssetGroup->isHidden());
        QVERIFY(form.YearCombo->isHidden());
        QCOMPARE(form.YearCombo->count(), 2);
        QCOMPARE(form.YearCombo->itemText(0), QStringLiteral("2016/2017"));
        QCOMPARE(form.YearCombo->itemText(1), QStringLiteral("2017/2018"));

        form.PreviewBtn->click();
        report::PreviewWindow *shown = report::findPreview(ledger::allAssetsReportTitle());
        QVERIFY(shown);
        const QString all = documentText(shown->document());
        QVERIFY2(all.contains(QStringLiteral("Depreciation schedule for:  Kauri Traders")), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("All assets")));
        QVERIFY(all.indexOf(QStringLiteral("Desk")) < all.indexOf(QStringLiteral("Truck")));  // by purchase date
        // Two years of 200.00 and two of 30.00 make 460.00. simplified() reduces runs of white
        // space to one blank, so column spacing does not affect the match.
        QVERIFY2(all.simplified().contains(QStringLiteral("Total Depreciation : 460.00")), qPrintable(all));
        // One preview at a time.
        form.PrintBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("The report is already running.  Reselect it."));
        QCOMPARE(script.beeps(), 2);
        QVERIFY(!form.close());
        QCOMPARE(script.lastText(), QStringLiteral("The assets report is still running.  Close it."));
        // The open preview blocks both printing and leaving, so it has to be closed before the
        // dialog can run another report.
        shown->close();

        // One asset, picked in the asset picker, for the second year.
        form.AssetCheck->click();
        QVERIFY(!form.AssetGroup->isHidden());
        // The dialog steps through assets in key order, A then B, so the truck comes first. The
        // picker further down sorts by purchase date, which puts the 2015 desk in row 0 and the
        // truck in row 1.
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("A"));
        QCOMPARE(form.AssetDescLabel->text(), QStringLiteral("Truck"));
        form.AssetNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.AssetDescLabel->text(), QStringLiteral("Desk"));
        typeInto(form.CodeEdit, QStringLiteral("NONE"));
        QCOMPARE(form.AssetDescLabel->text(), QStringLiteral("Cannot find this asset item."));
        script.onDialog<TAssetListForm>([](TAssetListForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("All assets for :  Kauri Traders"));
            QCOMPARE(picker.AssetGrid->rowCount(), 2);
            QCOMPARE(picker.AssetGrid->titles(), (QStringList{"Description", "Purchased", "Price", "Current value"}));
            picker.AssetGrid->setCurrentRow(1);  // by purchase date: the truck
            picker.SelectBtn->click();
        });
        form.AssetSpeedButton->click();
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("A"));
        QCOMPARE(form.PriceLabel->text(), QStringLiteral("1000.00"));
        // Both runs are reflected here: 1000.00 - 200.00 - 200.00 = 600.00.
        QCOMPARE(form.ValueLabel->text(), QStringLiteral("600.00"));
        form.YearGroup->setItemIndex(1);
        QVERIFY(!form.YearCombo->isHidden());
        form.YearCombo->setCurrentIndex(1);

        QTemporaryDir dir;
        // Declared before the click and kept in scope, so the printed output goes to the file that
        // is read back next. The temporary directory is declared first and so outlives the
        // printer.
        tvtest::PdfPrinter printer(dir.filePath(QStringLiteral("printed.pdf")));
        form.PrintBtn->click();
        const QString printed = readers::pdfText(dir.filePath(QStringLiteral("printed.pdf")));
        QVERIFY2(printed.contains(QStringLiteral("Selected asset.")), qPrintable(printed));
        QVERIFY(printed.contains(QStringLiteral("Truck")));
        QVERIFY(!printed.contains(QStringLiteral("Desk")));
        QVERIFY(printed.contains(QStringLiteral("1 April 2017")));
        // 31 March 2017 is the last day of the first year. Its absence, and a total of 200.00
        // instead of 400.00, show that the year choice filtered the rows as well as the asset
        // choice did.
        QVERIFY(!printed.contains(QStringLiteral("31 March 2017")));
        QVERIFY(printed.contains(QStringLiteral("Year begins")));
        QVERIFY(printed.contains(QStringLiteral("Adjusted tax value")));
        QVERIFY(printed.contains(QStringLiteral("Total depreciation for this asset :")));
        QVERIFY(printed.simplified().contains(QStringLiteral("Total Depreciation : 200.00")));
        QVERIFY(form.close());
    }

    // Builds the report from plain structures, without a database or a window, so a disposal and a
    // leftover disposal date can be set directly.
    void reportShowsADisposalWithItsSign()
    {
        ledger::ScheduleAsset sold;
        sold.itemDesc = QStringLiteral("Truck");
        sold.purDate = QDate(2015, 4, 1);
        sold.purPrice = 1000.0;
        sold.disposed = true;
        sold.disDate = QDate(2016, 9, 1);
        sold.disPrice = 450.0;
        sold.glDisposal = -150.0;
        ledger::ScheduleAsset held;
        held.itemDesc = QStringLiteral("Desk");
        held.purDate = QDate(2016, 5, 1);
        held.purPrice = 300.0;
        held.disDate = QDate(2016, 6, 1);  // kept from an earlier disposal, not shown
        // The false argument gives the report for all assets, and true, used below, the "Selected
        // asset." heading. The print date is passed in, so the expected text does not depend on
        // the day of the test.
        const auto rpt = ledger::allAssetsReport(QStringLiteral("Kauri Traders"), false, {sold, held}, QDate(2026, 1, 5));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("assets.pdf"));
        QVERIFY(report::exportPdf(rpt->render(), file));
        const QString text = readers::pdfText(file);
        QVERIFY2(text.contains(QStringLiteral("Printed on : 5 January 2026")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Disposed of :")));
        QVERIFY(text.contains(QStringLiteral("1 September 2016")));
        QVERIFY(text.contains(QStringLiteral("-150.00")));
        QVERIFY(!text.contains(QStringLiteral("1 June 2016")));
        QVERIFY(!text.contains(QStringLiteral("Year begins")));  // no schedule rows
        QVERIFY(text.simplified().contains(QStringLiteral("Total Depreciation : 0.00")));

        // An empty list still has to give a document with its heading and total line, not a blank
        // one or a failure.
        const auto empty = ledger::allAssetsReport(QStringLiteral("Kauri Traders"), true, {}, QDate(2026, 1, 5));
        const QString none = documentText(empty->render());
        QVERIFY(none.contains(QStringLiteral("Selected asset.")));
        QVERIFY(none.contains(QStringLiteral("Total Depreciation :")));
    }
};

TV_TEST_CLASS(TestAssetWindows)

#include "tst_assetwindows.moc"
