// The job-costing line editor of a job invoice: the rate in force among effective-dated rate
// rows, labour lines priced from it by rate kind with their messages, plant lines from their
// charge rate, the general tab's differences from the invoice line editor, the columns each tab
// writes with the job card, an edit opening only the tab of its line, and the window opening it.

#include "AppDatabase.h"
#include "InvoiceFixture.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "jobs/EmpList.h"
#include "jobs/PltList.h"

#include "invoicing/JobCostingLines.h"
#include "invoicing/LQBillInv.h"
#include "invoicing/LQJCInvDetails.h"
#include "platform/ui/Edits.h"

#include <QTest>

using invtest::Invoice;
using invtest::stockOf;
using tvtest::AppDatabase;
using tvtest::ScreenScript;

namespace {

// Read once when the program starts. The seeded rates begin a year before or after it, so a run
// that passes midnight gives the same results.
const QDate kToday = QDate::currentDate();

// Company `coy` with charge units of 15 minutes; its employees SAM (rates from a year ago:
// normal 20.00, overtime 30.00 without a cost, double time 40.00), OLDIE (inactive), NEWBIE
// (starts next year) and IDLE (no rates); its plant DIGGER (45.00 an hour) and TRUCK (not active);
// and a job invoice of SMITH's job showing 200.00 with 26.09 GST.
Invoice seedJobCosting(AppDatabase &app, int coy = 1)
{
    // The company rows must exist before setCompany changes them, and the rate and plant tables
    // before rows go in. The caller gets the Invoice back to build the editor's context and to
    // find the header and debtor again.
    invtest::seedCompanies(app);
    invtest::seedJob(app, coy);
    // Rates are per charge unit, and 15 minutes make 60 / 15 = 4 units an hour. SAM's 20.00 is
    // therefore 80.00 an hour, the figure the labour tests expect.
    app.setCompany({{"NOMINUTES", 15}}, coy);
    app.createTable(QStringLiteral("EMPRATES"));
    app.createTable(QStringLiteral("ZEMPLANT"));
    const QString c = QString::number(coy);
    // Builds the joined key, such as SAM-1, that the rate rows also carry in EMPCOY; the two must
    // match for an employee's rates to be found.
    auto employee = [&](const char *code, const char *name, int active) {
        app.insert("TIMCODE", {{"COYCODE", coy}, {"EMPCODE", code}, {"EMPCOY", QString::fromLatin1(code) + "-" + c},
                               {"EMPFULLNA", name}, {"ACTIVE", active}});
    };
    employee("SAM", "Sam Tane", 1);
    employee("OLDIE", "Old Timer", 0);
    employee("NEWBIE", "New Hand", 1);
    employee("IDLE", "Idle Hand", 1);
    employee("CHARGER", "Charge Only", 1);
    // CHARGER has the three charge rates but is given no cost rates, for the messages about a rate
    // that is not entered.
    app.insert("EMPRATES", {{"COYCODE", coy}, {"EMPCODE", "CHARGER"}, {"EMPCOY", "CHARGER-" + c},
                            {"STARTDATE", kToday.addYears(-1)}, {"CHRATE", 20.0}, {"OTCHARGE", 30.0},
                            {"DTCHARGE", 40.0}});
    // OTCOST is an explicit 0.0, which the editor treats as no overtime rate even though there is
    // a charge of 30.00.
    app.insert("EMPRATES", {{"COYCODE", coy}, {"EMPCODE", "SAM"}, {"EMPCOY", "SAM-" + c},
                            {"STARTDATE", kToday.addYears(-1)}, {"CHRATE", 20.0}, {"COSTRATE", 12.0},
                            {"OTCHARGE", 30.0}, {"OTCOST", 0.0}, {"DTCHARGE", 40.0}, {"DTCOST", 25.0}});
    app.insert("EMPRATES", {{"COYCODE", coy}, {"EMPCODE", "OLDIE"}, {"EMPCOY", "OLDIE-" + c},
                            {"STARTDATE", kToday.addYears(-1)}, {"CHRATE", 20.0}, {"COSTRATE", 12.0}});
    // The one rate row starts a year from now, so NEWBIE has rates but none in force today. That
    // is a different case from IDLE, who has no row.
    app.insert("EMPRATES", {{"COYCODE", coy}, {"EMPCODE", "NEWBIE"}, {"EMPCOY", "NEWBIE-" + c},
                            {"STARTDATE", kToday.addYears(1)}, {"CHRATE", 20.0}, {"COSTRATE", 12.0}});
    app.insert("ZEMPLANT", {{"COYCODE", coy}, {"PLTCODE", "DIGGER"}, {"PLTDESC", "Digger 5t"}, {"STATUS", "A"},
                            {"TYPE", "Hour"}, {"CHARGERATE", 45.0}});
    app.insert("ZEMPLANT", {{"COYCODE", coy}, {"PLTCODE", "TRUCK"}, {"PLTDESC", "Old truck"}, {"STATUS", "I"},
                            {"TYPE", "Day"}, {"CHARGERATE", 300.0}});
    Invoice inv;
    inv.coy = coy;
    inv.orderNo = invtest::kJobNo;
    inv.jobKey = invtest::kJobNo + QLatin1Char('-') + c;
    // 26.09 is the GST contained in 200.00 at 15 percent: 200 x 15 / 115. The header figures
    // checked later start from these two amounts.
    inv.amount = 200.0;
    inv.gst = 26.09;
    invtest::addInvoice(app, inv);
    return inv;
}

// Gathers what the invoice window would hand to the editor. A lineRecNo of 0 goes with a new line;
// an edit passes the row id of the line in INVDETAIL.
invoicing::InvoiceContext contextOf(AppDatabase &app, const Invoice &inv, qint64 lineRecNo = 0)
{
    invoicing::InvoiceContext c;
    c.database = app.database();
    c.iCoyCode = inv.coy;
    c.sCliCode = inv.cliCode;
    c.invoiceNo = inv.number;
    c.invoiceKey = inv.key();
    c.orderNo = inv.orderNo;
    c.bIsJob = true;
    c.bJCinst = true;
    c.lineRecNo = lineRecNo;
    return c;
}

// The fields are filled before the form is shown, so whatever it reads while opening finds them.
// The job number is set for an edit alone; the lines added in these tests still carry the job, so
// for an add it does not depend on sJobNo.
void open(TLQJCInvoiceDetailsForm &editor, const invoicing::InvoiceContext &context, const QString &action = "ADD",
          const QString &detType = {})
{
    editor.context = context;
    editor.sCliCode = context.sCliCode;
    editor.sActType = action;
    editor.sDetType = detType;
    editor.sJobNo = action == QLatin1String("ED") ? context.orderNo : QString();
    tvtest::showForm(editor);
}

// Replaces the content by real key strokes, so the box reports a change for each character: typing
// 10 passes through 1. The tests use setText where one change for the whole value is wanted.
void type(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Looks the tab up by its sheet, so the tests do not depend on the order of the tabs.
bool tabEnabled(TLQJCInvoiceDetailsForm &e, QWidget *sheet)
{
    return e.PageControl1->isTabEnabled(e.PageControl1->indexOf(sheet));
}

// Gives an empty map unless the table holds exactly one line. Filled fields then read as empty or
// 0, so a missing or doubled line fails the comparisons that follow.
QVariantMap onlyLine(AppDatabase &app)
{
    const auto rows = app.rows("INVDETAIL");
    return rows.size() == 1 ? rows.front() : QVariantMap{};
}

}  // namespace

// The editor tests share one course: seed a company and job invoice, open the form, fill its
// boxes, save, then read the line and the invoice header back. ScreenScript collects the messages
// shown meanwhile and works the dialogs, so an empty list of texts is itself a check. The rate
// rules are tested first without a form, since the labour tab builds its prices on them.
class TestJobCostingLineEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- the rate in force

    void theRateInForce_data()
    {
        // A row is in force from its start date, that day included, until the next one starts. 1
        // April 2017 already has 60.00, the day before still 50.00, and the last row runs on
        // without an end.
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("state");
        QTest::addColumn<double>("charge");
        QTest::newRow("before the first row starts") << QDate(2016, 3, 31) << int(invoicing::RateInForce::NotStarted) << 0.0;
        QTest::newRow("the first row's first day") << QDate(2016, 4, 1) << int(invoicing::RateInForce::InForce) << 50.0;
        QTest::newRow("the day before the second") << QDate(2017, 3, 31) << int(invoicing::RateInForce::InForce) << 50.0;
        QTest::newRow("the second row's first day") << QDate(2017, 4, 1) << int(invoicing::RateInForce::InForce) << 60.0;
        QTest::newRow("years later") << QDate(2030, 1, 1) << int(invoicing::RateInForce::InForce) << 60.0;
    }
    void theRateInForce()
    {
        QFETCH(QDate, day);
        AppDatabase app;
        app.createTable(QStringLiteral("EMPRATES"));
        // Entered out of order: the later row first.
        app.insert("EMPRATES", {{"EMPCOY", "SAM-1"}, {"STARTDATE", QDate(2017, 4, 1)}, {"CHRATE", 60.0}});
        app.insert("EMPRATES", {{"EMPCOY", "SAM-1"}, {"STARTDATE", QDate(2016, 4, 1)}, {"CHRATE", 50.0}});
        // This row would be in force on each tested day. If the rates were not limited to SAM-1,
        // its 99.00 would turn up before April 2016, where no rate is expected.
        app.insert("EMPRATES", {{"EMPCOY", "ANN-1"}, {"STARTDATE", QDate(2010, 1, 1)}, {"CHRATE", 99.0}});
        const invoicing::RateInForce found =
            invoicing::rateInForce(invoicing::employeeRates(app.database(), QStringLiteral("SAM-1")), day);
        QTEST(int(found.state), "state");
        // Place 0 of the charges is the normal-time rate from CHRATE. Before the first start date
        // it stays at 0.
        QTEST(found.rate.charge[0], "charge");
        // An empty list gives NoRates and not NotStarted; the editor shows a message for the
        // second and is silent for the first.
        QCOMPARE(invoicing::rateInForce({}, day).state, invoicing::RateInForce::NoRates);
    }

    void chargeUnitsPerHour()
    {
        QCOMPARE(invoicing::unitsPerHour(15), std::optional<double>(4.0));
        QCOMPARE(invoicing::unitsPerHour(60), std::optional<double>(1.0));
        // Zero or negative minutes give no value, which keeps the division of 60 by them from
        // being made.
        QVERIFY(!invoicing::unitsPerHour(0));
        QVERIFY(!invoicing::unitsPerHour(-5));
    }

    // ---- labour

    void aLabourLineAtTheRateInForce_data()
    {
        QTest::addColumn<int>("coy");
        QTest::addColumn<bool>("gstOff");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<double>("invAmount");
        QTest::addColumn<double>("invGst");
        // The line is the same in each row: 3 hours at 80.00 less 10 percent is 216.00. With GST
        // inside the price the tax is 216 x 15 / 115 = 28.17 and the invoice grows by 216.00 to
        // 416.00.
        QTest::newRow("prices include GST") << 1 << false << "28.17" << 416.00 << 54.26;
        // Here the tax is added on top: 216 x 0.15 = 32.40, so the invoice becomes 200 + 216 +
        // 32.40 = 448.40 and its GST 26.09 + 32.40 = 58.49.
        QTest::newRow("prices exclude GST") << 2 << false << "32.40" << 448.40 << 58.49;
        // With GST off the line adds no tax, and the 26.09 already on the invoice stays as it was.
        QTest::newRow("GST off") << 1 << true << "0.00" << 416.00 << 26.09;
    }
    void aLabourLineAtTheRateInForce()
    {
        QFETCH(int, coy);
        QFETCH(bool, gstOff);
        AppDatabase app;
        const Invoice inv = seedJobCosting(app, coy);
        // Switched off after the seeding and before the editor opens, so the invoice keeps its
        // earlier GST while the new line is worked out without any.
        if (gstOff)
            app.setCompany({{"GSTENABLED", 0}}, coy);
        ScreenScript script;
        TLQJCInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        QCOMPARE(editor.PageControl1->currentWidget(), editor.GeneralSheet);
        QVERIFY(tabEnabled(editor, editor.LabourSheet));
        QCOMPARE(editor.dUnitsPerHour, 4.0);
        QCOMPARE(editor.ComboBox1->currentText(), QStringLiteral("Normal time"));
        editor.PageControl1->setCurrentWidget(editor.LabourSheet);
        // The look-up runs at each key stroke, so two beginnings of the code fail before SAM is
        // found. Those messages are cleared so that later checks see new ones alone.
        QTest::keyClicks(editor.EmpCodeEdit, QStringLiteral("SAM"));
        QCOMPARE(script.texts(), (QStringList{"Could not find the selected employee!",
                                              "Could not find the selected employee!"}));  // "S", "SA"
        script.clear();
        QCOMPARE(editor.EmpNameLabel->text(), QStringLiteral("Sam Tane"));
        type(editor.edEmpUnits, QStringLiteral("3"));
        // 20.00 a unit times 4 units an hour.
        QCOMPARE(editor.dHourlyRate, 80.0);
        QCOMPARE(editor.EdChargeAmt->text(), QStringLiteral("240.00"));
        type(editor.EdDiscount, QStringLiteral("10"));
        // Typing 10 passes through a discount of 1. The result is still 10 percent off 240.00, so
        // the discount is taken from the full charge and not from the one already reduced.
        QCOMPARE(editor.EdChargeAmt->text(), QStringLiteral("216.00"));
        QTEST(editor.EdTax->text(), "tax");
        QTest::keyClicks(editor.DescEdit, QStringLiteral("Deck repairs"));
        // F2 goes to the form itself and has to save just as the button does.
        QTest::keyClick(&editor, Qt::Key_F2);
        // The form closes after a good save; if it is still open, the messages it showed are
        // printed as the reason.
        QVERIFY2(!editor.isVisible(), qPrintable(script.texts().join('\n')));
        QVERIFY(script.texts().isEmpty());

        const QVariantMap l = onlyLine(app);
        // E marks a labour line, and STOCKNO then holds the employee code in place of an item
        // code.
        QCOMPARE(l["DETTYPE"].toString(), QStringLiteral("E"));
        QCOMPARE(l["STOCKNO"].toString(), QStringLiteral("SAM"));
        QCOMPARE(l["LINEDESC"].toString(), QStringLiteral("Deck repairs"));
        QCOMPARE(l["LINEITEM"].toString(), QStringLiteral("Hr"));
        QCOMPARE(l["LINEUNITS"].toDouble(), 3.0);
        // The line stores the rate for an hour, not the 20.00 for a charge unit, to match its 3
        // hours and its unit Hr.
        QCOMPARE(l["UNITCHAR"].toDouble(), 80.0);
        // The amount is after discount and, for company 2 as well, without the tax added on top;
        // just the header total takes that in.
        QCOMPARE(l["LINEAMT"].toDouble(), 216.0);
        QCOMPARE(l["NETAMT"].toDouble(), 0.0);
        QCOMPARE(l["LINEDISC"].toDouble(), 10.0);
        QCOMPARE(l["CLIJOBNO"].toString(), invtest::kJobNo);
        // The job number is stored alone and joined with the company, and both must name the job
        // of the invoice.
        QCOMPARE(l["CLIJOBCOY"].toString(), inv.jobKey);
        QCOMPARE(l["INVLINENUM"].toDouble(), 1.0);
        QTEST(invtest::header(app, inv, "INVAMOUNT").toDouble(), "invAmount");
        QTEST(invtest::header(app, inv, "INVGST").toDouble(), "invGst");
    }

    // The employee picker fills the code (which looks the employee up) and moves on to the
    // hours; the plant picker fills the plant code the same way.
    void theEmployeePicker()
    {
        AppDatabase app;
        const Invoice inv = seedJobCosting(app, 1);
        ScreenScript script;
        TLQJCInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        editor.PageControl1->setCurrentWidget(editor.LabourSheet);
        QVERIFY(editor.SpeedButton3->isEnabled());
        QVERIFY(editor.SpeedButton1->isEnabled());
        // The handler is registered before the click because the click opens the picker and does
        // not return until it is closed.
        script.onDialog<TEmpListForm>([](TEmpListForm &list) {
            QCOMPARE(list.iCoyCode, 1);
            QVERIFY(list.SelectButton->isEnabled());
            // SAM's row is found by its code, so the test does not rest on how the list is sorted.
            for (int r = 0; r < list.DBGrid1->rowCount(); ++r)
                if (list.DBGrid1->cellText(r, 0) == QLatin1String("SAM"))
                    list.DBGrid1->setCurrentRow(r);
            list.SelectButton->click();
        });
        editor.SpeedButton3->click();
        QCOMPARE(editor.EmpCodeEdit->text(), QStringLiteral("SAM"));
        QCOMPARE(editor.EmpNameLabel->text(), QStringLiteral("Sam Tane"));
        // The focus moves to the hours after a choice, so the user can type on without reaching
        // for the mouse.
        QVERIFY(editor.edEmpUnits->hasFocus());
        // Closed without a choice, the code stays.
        script.onDialog<TEmpListForm>([](TEmpListForm &list) { list.ExitBtn->click(); });
        editor.SpeedButton3->click();
        QCOMPARE(editor.EmpCodeEdit->text(), QStringLiteral("SAM"));
        QVERIFY(script.texts().isEmpty());

        editor.PageControl1->setCurrentWidget(editor.PlantSheet);
        script.onDialog<TPlantListForm>([](TPlantListForm &list) {
            QCOMPARE(list.iCoyCode, 1);
            // The plant list shows the inactive TRUCK too; it is the editor that turns it away
            // once its code is filled in. DIGGER is in the first row and is taken without moving
            // the selection.
            QCOMPARE(list.DBGrid1->rowCount(), 2);
            QCOMPARE(list.DBGrid1->cellText(0, 0), QStringLiteral("DIGGER"));
            list.SelectButton->click();
        });
        editor.SpeedButton1->click();
        QCOMPARE(editor.EdPlantCode->text(), QStringLiteral("DIGGER"));
        QCOMPARE(editor.PlantDescLabel->text(), QStringLiteral("Digger 5t"));
    }

    void theLabourTabsMessages()
    {
        AppDatabase app;
        const Invoice inv = seedJobCosting(app);
        ScreenScript script;
        TLQJCInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        editor.PageControl1->setCurrentWidget(editor.LabourSheet);

        // setText puts the whole code in at once, so there is one look-up and not one for each
        // letter.
        editor.EmpCodeEdit->setText(QStringLiteral("NOBODY"));
        QCOMPARE(script.lastText(), QStringLiteral("Could not find the selected employee!"));
        editor.EmpCodeEdit->setText(QStringLiteral("OLDIE"));
        // The two blanks after "Employee" are part of the text and have to match.
        QCOMPARE(script.lastText(), QStringLiteral("Employee  Old Timer is inactive."));
        QCOMPARE(script.messages().last().beeps, 1);
        editor.edEmpUnits->setText(QStringLiteral("2"));
        QCOMPARE(editor.EdChargeAmt->text(), QStringLiteral("0.00"));  // an inactive employee is not priced
        // A charge of 0.00 is refused at saving, whatever left it at zero; here it is the inactive
        // employee and not missing hours.
        editor.SaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("There must be a charge amount. Please enter employee hours."));

        editor.EmpCodeEdit->setText(QStringLiteral("NEWBIE"));
        // The start date is judged when the hours are worked out. The hours differ from the 2 set
        // before on purpose: setting a QLineEdit to the text it already has reports no change, and
        // nothing would be calculated.
        editor.edEmpUnits->setText(QStringLiteral("3"));
        QCOMPARE(script.lastText(), QStringLiteral("Employee has not started work!"));
        script.clear();
        editor.EmpCodeEdit->setText(QStringLiteral("IDLE"));
        editor.edEmpUnits->setText(QStringLiteral("4"));
        QVERIFY(script.texts().isEmpty());  // no rates: nothing is worked out
        QCOMPARE(editor.EdChargeAmt->text(), QStringLiteral("0.00"));

        // Overtime has a charge rate but no cost rate; changing the kind alone works nothing out.
        editor.EmpCodeEdit->setText(QStringLiteral("SAM"));
        // Place 1 is overtime and place 2 double time, in the order of the charge rates.
        editor.ComboBox1->setCurrentIndex(1);
        QVERIFY(script.texts().isEmpty());
        editor.edEmpUnits->setText(QStringLiteral("2"));
        // A cost of 0.0 counts as not entered, so the charge of 30.00 by itself is not enough to
        // price the line.
        QCOMPARE(script.texts(), QStringList{"Employee does not have an overtime rate entered!"});
        editor.ComboBox1->setCurrentIndex(2);
        editor.edEmpUnits->setText(QStringLiteral("2.5"));
        // Double time is 40.00 x 4 = 160.00 an hour, and 2.5 hours make 400.00.
        QCOMPARE(editor.EdChargeAmt->text(), QStringLiteral("400.00"));
        editor.EdDiscount->setText(QStringLiteral("150"));
        QCOMPARE(script.lastText(), QStringLiteral("Discount cannot exceed 100 percent!"));
        // A discount over the limit is set back to 0.00 and not cut to 100.
        QCOMPARE(editor.EdDiscount->text(), QStringLiteral("0.00"));
        // A rate with charges but no costs has none of the three.
        editor.EdDiscount->setText(QStringLiteral("0"));
        editor.EmpCodeEdit->setText(QStringLiteral("CHARGER"));
        script.clear();
        // The hours go 1, 2, 3 along with the kind, so the box changes on each round and the
        // calculation runs. Changing the kind alone would give no message.
        for (int kind : {0, 1, 2}) {
            editor.ComboBox1->setCurrentIndex(kind);
            editor.edEmpUnits->setText(QString::number(kind + 1));
        }
        QCOMPARE(script.texts(), (QStringList{"Employee does not have a normal time rate entered!",
                                              "Employee does not have an overtime rate entered!",
                                              "Employee does not have a double time rate entered."}));
        editor.EmpCodeEdit->setText(QStringLiteral("SAM"));
        // Negative hours give a credit.
        editor.edEmpUnits->setText(QStringLiteral("-1"));
        // The kind is still double time from the loop above: -1 x 160.00, with the GST inside it
        // -160 x 15 / 115 = -20.87. The sign carries through to the tax.
        QCOMPARE(editor.EdChargeAmt->text(), QStringLiteral("-160.00"));
        QCOMPARE(editor.EdTax->text(), QStringLiteral("-20.87"));
    }

    // With 0 minutes there are no units per hour, so a rate per unit cannot become an hourly one.
    // The user gets one message over both steps and the charge stays at 0.00.
    void aCompanyWithoutMinutesPerUnitCannotChargeLabour()
    {
        AppDatabase app;
        const Invoice inv = seedJobCosting(app);
        // Set after seeding, since seedJobCosting itself puts 15 minutes there.
        app.setCompany({{"NOMINUTES", 0}});
        ScreenScript script;
        TLQJCInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        editor.EmpCodeEdit->setText(QStringLiteral("SAM"));
        editor.edEmpUnits->setText(QStringLiteral("3"));
        QCOMPARE(script.texts(), QStringList{TLQJCInvoiceDetailsForm::minutesNotSetText()});
        QCOMPARE(editor.EdChargeAmt->text(), QStringLiteral("0.00"));
    }

    // ---- plant

    void aPlantLineAtItsChargeRate()
    {
        AppDatabase app;
        // Company 2 has prices without GST, so the tax comes on top of the plant charge.
        const Invoice inv = seedJobCosting(app, 2);
        ScreenScript script;
        TLQJCInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        editor.PageControl1->setCurrentWidget(editor.PlantSheet);
        editor.EdPlantCode->setText(QStringLiteral("TRUCK"));
        QCOMPARE(script.lastText(), QStringLiteral("Plant item:  Old truck is inactive."));
        editor.EdPlantCode->setText(QStringLiteral("NONE"));
        QCOMPARE(script.lastText(), QStringLiteral("Could not find the selected plant item!"));
        // Neither refused code left a charge behind, so saving stops at the same check as on the
        // labour tab, with the words for plant.
        editor.SaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("There must be a charge amount. Please enter plant charge units"));
        script.clear();

        editor.EdPlantCode->setText(QStringLiteral("DIGGER"));
        QCOMPARE(editor.PlantDescLabel->text(), QStringLiteral("Digger 5t"));
        type(editor.EdUnits, QStringLiteral("2.5"));
        // Plant rates are taken as they stand, 45.00 x 2.5; the minutes per charge unit play no
        // part.
        QCOMPARE(editor.EdPltCharge->text(), QStringLiteral("112.50"));
        type(editor.EdPltDiscount, QStringLiteral("20"));
        // 112.50 less 20 percent. The key strokes pass through 2 percent, so as for labour the
        // reduction starts from the full charge.
        QCOMPARE(editor.EdPltCharge->text(), QStringLiteral("90.00"));
        type(editor.EdPltDiscount, QStringLiteral("0"));
        // Going back to a discount of 0 leaves the reduced charge in the box. It is the next
        // change of the units that works it out anew, 3 x 45.00 = 135.00.
        QCOMPARE(editor.EdPltCharge->text(), QStringLiteral("90.00"));
        type(editor.EdUnits, QStringLiteral("3"));
        QCOMPARE(editor.EdPltCharge->text(), QStringLiteral("135.00"));
        QCOMPARE(editor.EdPltGSTAmt->text(), QStringLiteral("20.25"));
        QTest::keyClicks(editor.EdDesc, QStringLiteral("Site levelling"));
        editor.SaveBtn->click();
        QVERIFY(script.texts().isEmpty());
        const QVariantMap l = onlyLine(app);
        QCOMPARE(l["DETTYPE"].toString(), QStringLiteral("P"));
        QCOMPARE(l["STOCKNO"].toString(), QStringLiteral("DIGGER"));
        // The unit is the TYPE of the plant row, and P marks the line as plant, with the plant
        // code in STOCKNO.
        QCOMPARE(l["LINEITEM"].toString(), QStringLiteral("Hour"));
        QCOMPARE(l["UNITCHAR"].toDouble(), 45.0);
        QCOMPARE(l["LINEAMT"].toDouble(), 135.0);
        QCOMPARE(l["LINEGST"].toDouble(), 20.25);
        QCOMPARE(l["LINEDESC"].toString(), QStringLiteral("Site levelling"));
        QCOMPARE(l["CLIJOBCOY"].toString(), inv.jobKey);
        // 200.00 + 135.00 + 20.25, the tax being added because this company's prices exclude it.
        QCOMPARE(invtest::header(app, inv, "INVAMOUNT").toDouble(), 355.25);
    }

    // ---- the general tab

    void theGeneralTabOfAJobInvoice()
    {
        AppDatabase app;
        const Invoice inv = seedJobCosting(app);
        // Marked as a package with no component rows, which is the state the message below is
        // about.
        app.insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "EMPTY"}, {"MATCODECOY", "EMPTY-1"},
                                 {"SUBGROUP", "PACKAGE"}, {"MATACTIVE", 1}, {"MATPRICE", 9.0}});
        // Gives BOLT a discount limit, so that the low price typed below would bring a message if
        // this editor applied one.
        app.update("MATERIALS", "MATCODE = 'BOLT'", {}, {{"DISCLIMIT", 1.0}});
        ScreenScript script;
        TLQJCInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        QCOMPARE(editor.CheckBox1->text(), QStringLiteral("Include 'on back order'"));
        editor.MatCodeEdit->setText(QStringLiteral("EMPTY"));
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral(" "));
        QCOMPARE(script.lastText(), QStringLiteral("Stock item set as a package but has no components."));
        script.clear();
        type(editor.MatCodeEdit, QStringLiteral("BOLT"));
        // No discount limit here.
        type(editor.UnitPriceEdit, QStringLiteral("5"));
        QVERIFY(script.texts().isEmpty());
        type(editor.NoUnitsEdit, QStringLiteral("3"));
        QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("15.00"));
        // The tax is inside the price: 15 x 15 / 115 = 1.96.
        QCOMPARE(editor.MatGSTEdit->text(), QStringLiteral("1.96"));
        // The zero price is set without a message; the complaint comes with the next change of the
        // units, and without a beep. A missing charge at saving does beep.
        editor.UnitPriceEdit->setText(QStringLiteral("0"));
        type(editor.NoUnitsEdit, QStringLiteral("2"));
        QCOMPARE(script.texts(), QStringList{"You must enter a unit price."});
        QCOMPARE(script.messages().front().beeps, 0);
        editor.ChargeEdit->setText(QStringLiteral("0"));
        editor.SaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Please enter a charge amount."));
        QCOMPARE(script.messages().last().beeps, 1);
        type(editor.UnitPriceEdit, QStringLiteral("11.50"));
        // The 2 units typed earlier still stand, so the new price gives 2 x 11.50 and replaces the
        // zero that was set by hand.
        QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("23.00"));
        editor.SaveBtn->click();
        QVERIFY(!editor.isVisible());
        const QVariantMap l = onlyLine(app);
        QCOMPARE(l["STOCKNO"].toString(), QStringLiteral("BOLT"));
        // A general line has an empty type, which tells it apart from the E and P lines; it still
        // carries the job like they do.
        QCOMPARE(l["DETTYPE"].toString(), QString());
        QCOMPARE(l["CLIJOBNO"].toString(), invtest::kJobNo);
        QCOMPARE(l["CLIJOBCOY"].toString(), inv.jobKey);
        QCOMPARE(l["LINEAMT"].toDouble(), 23.0);
        // Saving moves the stock by the 2 units: 10 - 2 on hand and 4 + 2 sold.
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(8.0, 6.0));

        // An item not kept in stock keeps its stock here too.
        TLQJCInvoiceDetailsForm paint;
        open(paint, contextOf(app, inv));
        QTest::keyClicks(paint.MatCodeEdit, QStringLiteral("PAINT"));
        paint.SaveBtn->click();
        QCOMPARE(stockOf(app, "PAINT"), std::make_pair(5.0, 0.0));
    }

    void thePriceLabelsOfAPriceListItem()
    {
        AppDatabase app;
        const Invoice inv = seedJobCosting(app);
        // This row is what makes BOLT a price-list item. KIT has none here and serves as the
        // ordinary item to compare with.
        app.insert("PENROCKSPL", {{"COYCODE", 1}, {"PRODCODE", "BOLT"}, {"PRICE1", 12.0}});
        app.update("MATERIALS", "MATCODE = 'BOLT'", {}, {{"MATPRICE", 12.0}});
        ScreenScript script;
        TLQJCInvoiceDetailsForm editor;
        invoicing::InvoiceContext c = contextOf(app, inv);
        c.iAccess = 5;  // no access test here: the buy price shows for an ordinary item
        open(editor, c);
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("KIT"));
        // isVisibleTo asks whether the label would show inside the editor, so the answer does not
        // hang on the editor window itself being on screen.
        for (QLabel *l : {editor.RetailLabel, editor.BuyLabel, editor.TradeLabel, editor.DistLabel})
            QVERIFY(l->isVisibleTo(&editor));
        type(editor.MatCodeEdit, QStringLiteral("BOLT"));
        // For the price-list item the volume group comes up and three of the four labels go;
        // DistLabel is shared by both views and must stay.
        QVERIFY(editor.VolumeGroup->isVisibleTo(&editor));
        for (QLabel *l : {editor.RetailLabel, editor.BuyLabel, editor.TradeLabel})
            QVERIFY(!l->isVisibleTo(&editor));
        QVERIFY(editor.DistLabel->isVisibleTo(&editor));
    }

    // ---- editing

    void anEditOpensOnlyTheTabOfItsLine()
    {
        AppDatabase app;
        const Invoice inv = seedJobCosting(app);
        const qint64 labour = invtest::addLine(app, inv, {1, "Deck repairs", "SAM", "E", 3.0, 240.0, 31.30});
        const qint64 plant = invtest::addLine(app, inv, {2, "Digging", "DIGGER", "P", 2.0, 90.0, 11.74});
        // The stored rate of 70.00 differs from today's 80.00 on purpose, to show which of the two
        // a save writes.
        app.update("INVDETAIL", "rowid = ?", {labour}, {{"UNITCHAR", 70.0}, {"LINEITEM", "Hr"}});
        app.update("INVDETAIL", "rowid = ?", {plant}, {{"UNITCHAR", 45.0}, {"LINEITEM", "Hour"}, {"LINEDISC", 0.0}});
        ScreenScript script;
        {
            // The block destroys this editor before the next is made, so each edit starts with a
            // fresh form.
            TLQJCInvoiceDetailsForm editor;
            // The editor is told the kind by EMP or PLT, while the line itself stores E or P; the
            // two sets of codes are not interchangeable.
            open(editor, contextOf(app, inv, labour), QStringLiteral("ED"), QStringLiteral("EMP"));
            QCOMPARE(editor.PageControl1->currentWidget(), editor.LabourSheet);
            QVERIFY(tabEnabled(editor, editor.LabourSheet));
            QVERIFY(!tabEnabled(editor, editor.GeneralSheet));
            QVERIFY(!tabEnabled(editor, editor.PlantSheet));
            QCOMPARE(editor.EmpCodeEdit->text(), QStringLiteral("SAM"));
            QCOMPARE(editor.EmpNameLabel->text(), QStringLiteral("Sam Tane"));
            // The boxes show the stored figures with two decimals, and filling them must not raise
            // any message, as the check at the end covers all three edits.
            QCOMPARE(editor.edEmpUnits->text(), QStringLiteral("3.00"));
            QCOMPARE(editor.EdChargeAmt->text(), QStringLiteral("240.00"));
            QCOMPARE(editor.EdTax->text(), QStringLiteral("31.30"));
            QCOMPARE(editor.ComboBox1->currentIndex(), 0);
            editor.SaveBtn->click();
            QVERIFY(!editor.isVisible());
        }
        QVariantMap l = app.rows("INVDETAIL", "rowid = ?", {labour}).front();
        QCOMPARE(l["LINEAMT"].toDouble(), 240.0);
        QCOMPARE(l["LINEGST"].toDouble(), 31.30);
        QCOMPARE(l["UNITCHAR"].toDouble(), 80.0);  // today's normal-time rate
        QCOMPARE(l["DETTYPE"].toString(), QStringLiteral("E"));
        // The line's amount did not change, so the header must not either. Adding the line's
        // 240.00 again would have made 440.00.
        QCOMPARE(invtest::header(app, inv, "INVAMOUNT").toDouble(), 200.0);

        {
            TLQJCInvoiceDetailsForm editor;
            open(editor, contextOf(app, inv, plant), QStringLiteral("ED"), QStringLiteral("PLT"));
            QCOMPARE(editor.PageControl1->currentWidget(), editor.PlantSheet);
            QVERIFY(!tabEnabled(editor, editor.LabourSheet));
            QCOMPARE(editor.EdPlantCode->text(), QStringLiteral("DIGGER"));
            QCOMPARE(editor.EdPltCharge->text(), QStringLiteral("90.00"));
            type(editor.EdUnits, QStringLiteral("4"));
            QCOMPARE(editor.EdPltCharge->text(), QStringLiteral("180.00"));
            editor.SaveBtn->click();
        }
        l = app.rows("INVDETAIL", "rowid = ?", {plant}).front();
        QCOMPARE(l["LINEAMT"].toDouble(), 180.0);
        QCOMPARE(l["LINEGST"].toDouble(), 23.48);
        QCOMPARE(l["DETTYPE"].toString(), QStringLiteral("P"));
        // The header moves by the difference: the plant line went from 90.00 to 180.00, so 200.00
        // becomes 290.00.
        QCOMPARE(invtest::header(app, inv, "INVAMOUNT").toDouble(), 290.0);
        // The GST follows the same way: 26.09 - 11.74 + 23.48 = 37.83.
        QCOMPARE(invtest::header(app, inv, "INVGST").toDouble(), 37.83);

        // A billed line is locked.
        {
            TLQJCInvoiceDetailsForm editor;
            // Set before opening, so that the form finds it while it sets up its boxes.
            editor.bBilled = true;
            open(editor, contextOf(app, inv, plant), QStringLiteral("ED"), QStringLiteral("PLT"));
            QVERIFY(!editor.PlantGroup->isEnabled());
        }
        QVERIFY2(script.texts().isEmpty(), qPrintable(script.texts().join('\n')));
    }

    void aFailedPostIsReportedWithTheEnginesText()
    {
        AppDatabase app;
        const Invoice inv = seedJobCosting(app);
        // Makes the insert of the line fail while other tables can still be written, which would
        // expose a header updated on its own.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("INVDETAIL"),
                                     QStringLiteral("disk I/O error")));
        ScreenScript script;
        TLQJCInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        editor.PageControl1->setCurrentWidget(editor.PlantSheet);
        editor.EdPlantCode->setText(QStringLiteral("DIGGER"));
        editor.EdUnits->setText(QStringLiteral("2"));
        editor.SaveBtn->click();
        // The form stays open after a failed save, so the entry is not lost and can be tried
        // again.
        QVERIFY(editor.isVisible());
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(script.lastText().startsWith(QStringLiteral("Save not successful, try again.\n")));
        QCOMPARE(app.count("INVDETAIL"), 0);
        // With no line stored, the header has to keep its 200.00; the 90.00 of the plant charge
        // must not have reached it.
        QCOMPARE(invtest::header(app, inv, "INVAMOUNT").toDouble(), 200.0);
    }

    void theLabourTabNeedsEmployees()
    {
        AppDatabase app;
        const Invoice inv = seedJobCosting(app);
        // The employees go but their rate rows stay, so it is the employee table that decides
        // whether the labour tab opens. The plant rows are untouched and that tab remains in use.
        app.database().exec(QStringLiteral("DELETE FROM TIMCODE"));
        ScreenScript script;
        TLQJCInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        QVERIFY(!tabEnabled(editor, editor.LabourSheet));
        QVERIFY(tabEnabled(editor, editor.PlantSheet));
    }

    void theInvoiceWindowOpensItForAJobInvoice()
    {
        AppDatabase app;
        const Invoice inv = seedJobCosting(app);
        ScreenScript script;
        TBillingForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        // Registered before the button is clicked, since the click runs the editor as a dialog and
        // returns after it has closed.
        script.onDialog<TLQJCInvoiceDetailsForm>([&](TLQJCInvoiceDetailsForm &editor) {
            // The window itself has to pass the job number on; no helper of this test fills the
            // context here.
            QCOMPARE(editor.context.orderNo, invtest::kJobNo);
            editor.PageControl1->setCurrentWidget(editor.LabourSheet);
            editor.EmpCodeEdit->setText(QStringLiteral("SAM"));
            editor.edEmpUnits->setText(QStringLiteral("1"));
            editor.SaveBtn->click();
        });
        form.AddLineBtn->click();
        // The name shows that the window picked the job-costing editor for this invoice, and that
        // no second dialog came up.
        QCOMPARE(script.dialogsRun(), QStringList{"TLQJCInvoiceDetailsForm"});
        // One hour of SAM is 80.00 with GST inside, so the total goes from 200.00 to 280.00. The
        // window and the debtor record must both show it, without a further save of the invoice.
        QCOMPARE(form.TotalEdit->text(), QStringLiteral("280.00"));
        QCOMPARE(invtest::debtor(app, inv, "AMOUNT").toDouble(), 280.0);
    }
};

TV_TEST_CLASS(TestJobCostingLineEditor)
#include "tst_jclineeditor.moc"
