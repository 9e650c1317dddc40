// The actions centre driven as a user drives it: the list of each kind of run (activations, the
// date-order step, the searches, the title sorts, the status) with the rows and the order they
// give, the columns, the dialogs its buttons open with what they are given, the contact reports
// with their preview guard, and the job card and job list of the job features.

#include "ActionsFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "customers/CliSelList.h"
#include "customers/LQCLient1.h"
#include "customers/LQReminder.h"
#include "customers/LQWarQu.h"
#include "customers/LQWarrant.h"
#include "invoicing/LQBillInv.h"
#include "jobs/WOBJobs.h"
#include "startup/LQCoyOps.h"

#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QTest>

using tvtest::ActionsFixture;
using tvtest::ScreenScript;

namespace {

// Reads the cells as displayed, top to bottom, so one comparison checks both which rows are there
// and their order. An empty grid gives an empty list.
QStringList column(const ui::Grid *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cellText(r, col);
    return out;
}

// Column 2 is "Id Code". The fixture's codes differ from row to row, so they serve as the names of
// the rows throughout these tests.
QStringList idCodes(const TWarrQuForm &form) { return column(form.DBGrid1, 2); }

// The company and the kind are set before the form is shown, because showing it is the first
// activation and that already runs a list with them.
void open(TWarrQuForm &form)
{
    form.iCoyCode = 1;
    form.sConCode = QStringLiteral("WAR");
    tvtest::showForm(form);
}

// One step of a user: "to:8" sets the to date to today + 8, "from:-2" the from date, "status:1"
// chooses a status, "id:HP" and "desc:water" type into the searches, "title:2" clicks a title,
// "activate" makes the window active again.
void act(TWarrQuForm &form, const QString &step)
{
    // The step is split at its first colon and the rest is the argument, so "desc:nothing" gives
    // "desc" and "nothing". A step without a colon, such as "activate", has an empty argument.
    const QString what = step.section(QLatin1Char(':'), 0, 0);
    const QString arg = step.section(QLatin1Char(':'), 1);
    if (what == QLatin1String("to"))
        form.ToDatePicker->setDate(ActionsFixture::day(arg.toInt()));
    else if (what == QLatin1String("from"))
        form.FromDatePicker->setDate(ActionsFixture::day(arg.toInt()));
    else if (what == QLatin1String("status"))
        form.StatusRadio->setItemIndex(arg.toInt());
    else if (what == QLatin1String("id"))
        QTest::keyClicks(form.SerialNoEdit, arg);
    else if (what == QLatin1String("desc"))
        QTest::keyClicks(form.edDesc, arg);
    else if (what == QLatin1String("title"))
        form.DBGrid1->clickTitle(arg.toInt());
    else if (what == QLatin1String("activate"))
        form.raiseActivation();
    else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

// A double click on a row as a user makes it: the first press chooses the row.
void doubleClick(ui::Grid *grid, int row)
{
    // visualRect() gives a place relative to the viewport, so the mouse events go to the viewport
    // and not to the grid itself. The row has to be scrolled into view for the click to meet it.
    const QPoint at = grid->visualRect(grid->model()->index(row, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// Gives -1 when the code is not listed. The row must be looked up again after each run, since a
// run can change the order; the match is by case, so "hp-200" is written small.
int rowOf(const TWarrQuForm &form, const QString &idCode) { return int(idCodes(form).indexOf(idCode)); }

}  // namespace

// Most tests open the form through open(), act on it as a user would and read the grid back. The
// data-driven test of the runs carries the rules for sorting and filtering, and the others look at
// one button or feature at a time.
class TestActionsCentre : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The contact report test ends with a preview open on purpose. Closing it here keeps the guard
    // from refusing the first report of the next data row.
    void cleanup()
    {
        for (report::PreviewWindow *preview : report::openPreviews())
            preview->close();
    }

    void theMainWindowOpensIt()
    {
        ActionsFixture app;
        ScreenScript script;
        // The checks stand inside a handler that would simply not run if the window failed to
        // open. The flag turns that case into a failure.
        bool opened = false;
        script.onDialog<TWarrQuForm>([&](TWarrQuForm &form) {
            opened = true;
            QCOMPARE(form.iCoyCode, 1);
            QCOMPARE(form.sConCode, QStringLiteral("WAR"));
            QCOMPARE(idCodes(form).size(), 5);
            // The window has to be left from within the handler, or the click on the main window's
            // button would not return.
            form.BackBtn->click();
        });
        TLQCoyOpsForm main;
        tvtest::showForm(main);
        main.button("ActionsBtn")->click();
        QVERIFY(opened);
        main.close();
    }

    void opensOnTheCompanysActions()
    {
        ActionsFixture app;
        ScreenScript script;
        TWarrQuForm form;
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Actions management."));
        QCOMPARE(form.placementSection(), QStringLiteral("WarrQuForm"));
        QCOMPARE(form.helpContext(), 1750);
        // The title bar has no close button, so the way out that the tests use is the Back button.
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(form.DBGrid1->titles(),
                 (QStringList{"Name", "Action", "Id Code", "From", " Start time", "Expires/Due ", "Time", "Payment"}));
        // The first list: ascending by start date; every later run descending unless a title
        // flips it.
        QCOMPARE(idCodes(form), (QStringList{"HW-100", "WF-400", "hp-200", "BC-300", "GN-600"}));
        // The direction for the next run is already descending here, although the rows on show
        // were listed ascending.
        QCOMPARE(form.sSortDir, QStringLiteral("DESC"));
        QVERIFY(!form.bDateOrder);
        // The range runs from yesterday to a week ahead. OR-500 finishes one day before it and
        // LT-900 one day after it, which is why neither is in the first list; widening either end
        // by a day brings one in.
        QCOMPARE(form.FromDatePicker->date(), ActionsFixture::day(-1));
        QCOMPARE(form.ToDatePicker->date(), ActionsFixture::day(7));
        QCOMPARE(form.StatusRadio->itemIndex(), 0);
        QCOMPARE(form.StatusRadio->items(), (QStringList{"All ", "Open only", "Closed only"}));
        // The name of each action's customer, empty for a customer that is gone.
        QCOMPARE(column(form.DBGrid1, 0), (QStringList{"John  SMITH", "Pat  PAID", "Ann  BROWN", "John  SMITH", ""}));
        QCOMPARE(form.DBGrid1->rowTexts(0),
                 (QStringList{"John  SMITH", "Hot water cylinder", "HW-100",
                              ui::formatDate(ActionsFixture::day(-30), QStringLiteral("d mmm yyyy")), "09:00:00",
                              ui::formatDate(ActionsFixture::today(), QStringLiteral("d mmm yyyy")), "10:30:00", "25.00"}));
        // The address follows the current row, which is the first one after opening, an action of
        // SMITH.
        QCOMPARE(form.currentEmail(), QStringLiteral("john@smith.example"));
        form.DBGrid1->setCurrentRow(1);
        QCOMPARE(form.currentEmail(), QString());  // PAID has no address of its own
        // Without the job features: no job card button, no hint, no job list.
        QVERIFY(!form.bJobSystem);
        QVERIFY(form.JobCardBtn->isHidden());
        QVERIFY(form.HintLabel->isHidden());
        // Without the job features a double click must do nothing at all: no dialog opens and no
        // message appears.
        doubleClick(form.DBGrid1, 0);
        QVERIFY(script.dialogsRun().isEmpty());
        QVERIFY(script.texts().isEmpty());
    }

    void everyRunAndTheOrderItGives_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // Start dates, in days from today: HW-100 -30, WF-400 -20, hp-200 -10, BC-300 -5, GN-600
        // -3. Finish dates: BC-300 7, hp-200 3, GN-600 1, HW-100 0, WF-400 -1. The two orders
        // differ, so a list shows which of the dates it was sorted by.
        const QStringList startAscending{"HW-100", "WF-400", "hp-200", "BC-300", "GN-600"};
        const QStringList startDescending{"GN-600", "BC-300", "hp-200", "WF-400", "HW-100"};
        const QStringList finishDescending{"BC-300", "hp-200", "GN-600", "HW-100", "WF-400"};

        QTest::newRow("first activation") << QStringList{} << startAscending;
        // The first activation leaves the direction at descending, so the same start-date order
        // comes out reversed the second time.
        QTest::newRow("every later activation descends") << QStringList{"activate"} << startDescending;
        // OR-500 would be listed if the from date of day -2 had survived, and just hp-200 if the
        // closed status had. Neither shows, so both are back at their first values, and the search
        // is empty again.
        QTest::newRow("activation resets the filters")
            << QStringList{"status:2", "from:-2", "id:HP", "activate"} << startDescending;
        // The first change after an activation sorts by start date. LT-900 comes in through the
        // wider range and stands first, as the latest to start.
        QTest::newRow("a date change: start-date order")
            << QStringList{"to:8"} << QStringList{"LT-900", "GN-600", "BC-300", "hp-200", "WF-400", "HW-100"};
        // The order depends on how many changes were made and not on the dates. The range is back
        // where it began, yet the list now goes by finish date.
        QTest::newRow("a second date change: finish-date order")
            << QStringList{"to:8", "to:7"} << finishDescending;
        // OR-500 finishes exactly on the new from date. It started 400 days ago, so it stands
        // last.
        QTest::newRow("the from date is included")
            << QStringList{"from:-2"} << QStringList{"GN-600", "BC-300", "hp-200", "WF-400", "HW-100", "OR-500"};
        // hp-200 is the one closed action in the range, so it is missing here and stands alone in
        // the next row.
        QTest::newRow("open only") << QStringList{"status:1"} << QStringList{"GN-600", "BC-300", "WF-400", "HW-100"};
        QTest::newRow("closed only") << QStringList{"status:2"} << QStringList{"hp-200"};
        // Status changes take the same alternating step as date changes: the first gives
        // start-date order, the second finish-date order.
        QTest::newRow("two status changes alternate") << QStringList{"status:1", "status:0"} << finishDescending;
        QTest::newRow("id code search ignores case") << QStringList{"id:HP"} << QStringList{"hp-200"};
        // The text is matched anywhere in the code: "w" is the second letter of HW-100 and the
        // first of WF-400. HW-100 finishes today and WF-400 finished yesterday, so descending puts
        // HW-100 first.
        QTest::newRow("id code search, finish-date order") << QStringList{"id:w"} << QStringList{"HW-100", "WF-400"};
        QTest::newRow("description search") << QStringList{"desc:WATER"} << QStringList{"HW-100", "WF-400"};
        // Both conditions hold together. Of the open actions "Boiler check", "Orphan action" and
        // "Hot water cylinder" contain an h and "Water filter" does not; "Heat pump service" would
        // match but is closed. The finish dates 7, 1 and 0 give the order.
        QTest::newRow("description search, open only")
            << QStringList{"status:1", "desc:h"} << QStringList{"BC-300", "GN-600", "HW-100"};
        QTest::newRow("emptied search lists all") << QStringList{"id:w", "id:\b"} << finishDescending;
        // The order follows the customer codes BROWN, GONE, PAID, SMITH and not the names on show,
        // since GONE has an empty name and would otherwise come first. The click flips the
        // direction from descending to ascending before it sorts.
        QTest::newRow("title Name ascends")
            << QStringList{"title:0"} << QStringList{"hp-200", "GN-600", "WF-400", "HW-100", "BC-300"};
        // The second click is the exact reverse of the first, including the two SMITH actions,
        // which change places as well.
        QTest::newRow("title Name twice descends")
            << QStringList{"title:0", "title:0"} << QStringList{"BC-300", "HW-100", "WF-400", "GN-600", "hp-200"};
        // The descriptions in order are "Boiler check", "Heat pump service", "Hot water cylinder",
        // "Orphan action" and "Water filter".
        QTest::newRow("title Action")
            << QStringList{"title:1"} << QStringList{"BC-300", "hp-200", "HW-100", "GN-600", "WF-400"};
        // The sort tells capitals from small letters, so hp-200 comes after every code in
        // capitals, whereas the search by code ignores case.
        QTest::newRow("title Id Code")
            << QStringList{"title:2"} << QStringList{"BC-300", "GN-600", "HW-100", "WF-400", "hp-200"};
        // "W" keeps HW-100 and WF-400. The second click sorts descending, so "Water filter" stands
        // above "Hot water cylinder".
        QTest::newRow("title sorts keep the id code search")
            << QStringList{"id:W", "title:1", "title:1"} << QStringList{"WF-400", "HW-100"};
        QTest::newRow("title sorts keep open only")
            << QStringList{"status:1", "title:0"} << QStringList{"GN-600", "WF-400", "HW-100", "BC-300"};
        // The click flips the direction to ascending and takes the first date-order step, by start
        // date. The second click in the next row flips back to descending and takes the other
        // step, by finish date.
        QTest::newRow("title Start time: the date-order step") << QStringList{"title:4"} << startAscending;
        QTest::newRow("title Start time twice") << QStringList{"title:4", "title:4"} << finishDescending;
        // The click turns the direction to ascending but runs no list, so the rows stay as the
        // activation left them.
        QTest::newRow("other titles only flip the direction") << QStringList{"activate", "title:3"} << startDescending;
        // Here the flipped direction becomes visible: the date change runs the list in start-date
        // order, now ascending, with LT-900 last as the latest to start.
        QTest::newRow("the flipped direction serves the next run")
            << QStringList{"activate", "title:5", "to:8"}
            << QStringList{"HW-100", "WF-400", "hp-200", "BC-300", "GN-600", "LT-900"};
    }

    void everyRunAndTheOrderItGives()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        ActionsFixture app;
        ScreenScript script;
        TWarrQuForm form;
        open(form);
        for (const QString &step : steps) {
            // This step is dealt with here because act() types its argument, while an emptied
            // search needs the box cleared in one go.
            if (step == QLatin1String("id:\b"))
                form.SerialNoEdit->clear();
            else
                act(form, step);
        }
        QCOMPARE(idCodes(form), expected);
        // Every run is of the company's actions of the window's kind, in the dates shown.
        QCOMPARE(form.lastRun().coyCode, 1);
        QCOMPARE(form.lastRun().conCode, QStringLiteral("WAR"));
        // The run is compared with the dates now in the window, so a list made with a stale range
        // would show up after any of the step sequences.
        QCOMPARE(form.lastRun().from, form.FromDatePicker->date());
        QCOMPARE(form.lastRun().to, form.ToDatePicker->date());
        QVERIFY(script.texts().isEmpty());
    }

    void titlesShowTheSortedColumnBold()
    {
        ActionsFixture app;
        ScreenScript script;
        TWarrQuForm form;
        open(form);
        // Gathers all bold titles and not just the one clicked, so a title left bold by an earlier
        // click fails the comparison too.
        auto bold = [&] {
            QList<int> out;
            for (int c = 0; c < form.DBGrid1->columnCount(); ++c)
                if (form.DBGrid1->column(c).isTitleBold())
                    out << c;
            return out;
        };
        form.DBGrid1->clickTitle(0);
        QCOMPARE(bold(), QList<int>{0});
        form.DBGrid1->clickTitle(1);  // "Action" sorts but is not shown bold
        QCOMPARE(bold(), QList<int>{});
        form.DBGrid1->clickTitle(2);
        QCOMPARE(bold(), QList<int>{2});
        form.DBGrid1->clickTitle(4);
        QCOMPARE(bold(), QList<int>{4});
        // "Payment" is not a sorted column: clicking it takes the bold from "Start time" and gives
        // it to no other title.
        form.DBGrid1->clickTitle(7);
        QCOMPARE(bold(), QList<int>{});
    }

    void actionAndIdCodeColumnsWiden()
    {
        ActionsFixture app;
        ScreenScript script;
        TWarrQuForm form;
        open(form);
        ui::Grid *grid = form.DBGrid1;
        form.resize(1500, 640);
        // The events are processed so that the new widths are in place before they are read.
        QApplication::processEvents();
        const int action = grid->columnWidth(1), idCode = grid->columnWidth(2);
        QVERIFY2(action > 300 && idCode > 100, qPrintable(QStringLiteral("%1 %2").arg(action).arg(idCode)));
        // The two columns start at 300 and 100 and share the spare width equally. A difference of
        // one pixel is allowed, since an odd amount cannot be halved: 51 spare pixels would give
        // 26 and 25.
        QVERIFY(qAbs((action - 300) - (idCode - 100)) <= 1);
        QCOMPARE(grid->columnWidth(0), 170);
        form.resize(600, 640);
        QApplication::processEvents();
        // In a narrow window both columns return to their starting widths and do not shrink below
        // them.
        QCOMPARE(grid->columnWidth(1), 300);
        QCOMPARE(grid->columnWidth(2), 100);
    }

    void buttonsOpenTheActionsCustomer()
    {
        ActionsFixture app;
        ScreenScript script;
        TWarrQuForm form;
        open(form);
        // The button passes on the customer of the current row, so the row is chosen first. hp-200
        // belongs to BROWN, an action that is not in the first row.
        form.DBGrid1->setCurrentRow(rowOf(form, QStringLiteral("hp-200")));
        script.onDialog<TWarrantyForm>([](TWarrantyForm &actions) {
            QCOMPARE(actions.iCoyCode, 1);
            QCOMPARE(actions.sCliCode, QStringLiteral("BROWN"));
            actions.BackBtn->click();
        });
        form.ActionsBtn->click();
        // Back from "Actions": the activation's list, then the date-order step.
        QVERIFY(form.bDateOrder);
        QCOMPARE(form.lastRun().orderField, QStringLiteral("OPENDATE"));
        QCOMPARE(idCodes(form), (QStringList{"GN-600", "BC-300", "hp-200", "WF-400", "HW-100"}));

        // The list was run again on the return from the dialog, in another order, so the row is
        // looked up afresh.
        form.DBGrid1->setCurrentRow(rowOf(form, QStringLiteral("WF-400")));
        script.onDialog<TBillingForm>([](TBillingForm &invoices) {
            QCOMPARE(invoices.iCoyCode, 1);
            QCOMPARE(invoices.sClientCode, QStringLiteral("PAID"));
            QVERIFY(invoices.sInvNum.isEmpty());
            invoices.close();
        });
        form.InvoicesBtn->click();

        form.DBGrid1->setCurrentRow(rowOf(form, QStringLiteral("BC-300")));
        // The customer is renamed while the register is open. The new name can reach the grid only
        // if the names are read again after the register closes.
        script.onDialog<TCustomerForm>([&app](TCustomerForm &customers) {
            QCOMPARE(customers.iCoyCode, 1);
            QCOMPARE(customers.sCliCode, QString());  // taken when the register opened
            QVERIFY(!customers.bFromClList);
            QVERIFY(!customers.bFromJob);
            QCOMPARE(customers.currentKey(), QStringLiteral("SMITH-1"));
            app.update(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-1"},
                       {{"FULLNAME", "John Smith Renamed"}});
            customers.close();
        });
        form.CustomersBtn->click();
        // The names are read again.
        QVERIFY(column(form.DBGrid1, 0).contains(QStringLiteral("John Smith Renamed")));

        script.onDialog<TReminderForm>([](TReminderForm &reminders) {
            QCOMPARE(reminders.iCoyCode, 1);
            QCOMPARE(reminders.windowTitle(), QStringLiteral("Contact's reminders to action."));
            reminders.ExitBtn->click();
        });
        form.ContactActionsBtn->click();

        // With no action in the range the buttons pass an empty customer code.
        QTest::keyClicks(form.edDesc, QStringLiteral("nothing like it"));
        // The search runs with each key typed, and by the end no description matches, so there is
        // no current action to take a customer from.
        QCOMPARE(form.DBGrid1->rowCount(), 0);
        script.onDialog<TWarrantyForm>([](TWarrantyForm &actions) {
            QCOMPARE(actions.sCliCode, QString());
            actions.BackBtn->click();
        });
        form.ActionsBtn->click();
        // The list holds the dialogs in the order they ran, which shows that each click opened the
        // right window and no other one came between.
        QCOMPARE(script.dialogsRun(), (QStringList{"TWarrantyForm", "TBillingForm", "TCustomerForm", "TReminderForm",
                                                   "TWarrantyForm"}));
        QVERIFY(script.texts().isEmpty());
    }

    void contactReportsHaveOnePreviewAtATime_data()
    {
        // The first column holds the object names of the buttons, by which the test finds them.
        // The second holds just the start of each heading, as the reminder notices go on with the
        // due date.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("heading");
        QTest::newRow("Reminders") << "RemindersBtn" << "Reminder notices for Harbour Traders";
        QTest::newRow("Phone list") << "PhoneListBtn" << "Phone numbers for Harbour Traders";
        QTest::newRow("Contact addresses") << "AddressesBtn" << "Address list for Harbour Traders";
    }

    void contactReportsHaveOnePreviewAtATime()
    {
        QFETCH(QString, button);
        QFETCH(QString, heading);
        ActionsFixture app;
        ScreenScript script;
        TWarrQuForm form;
        open(form);
        form.findChild<QPushButton *>(button)->click();
        // All three reports preview under one name, and that shared name is what lets any of them
        // block the other two.
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Registrations report"));
        QVERIFY(preview);
        QVERIFY(preview->document().pageCount() >= 1);
        const QStringList lines = tvtest::pdfLines(preview->document());
        QVERIFY2(!lines.isEmpty() && lines.first().startsWith(heading), qPrintable(lines.join('\n')));
        // While it is open, none of the three opens again.
        for (QPushButton *again : {form.RemindersBtn, form.PhoneListBtn, form.AddressesBtn}) {
            again->click();
            QCOMPARE(script.lastText(), QStringLiteral("The report is already active.  Reselect it."));
            QCOMPARE(script.messages().last().beeps, 2);
        }
        QCOMPARE(report::openPreviews().size(), 1);
        // Once the preview is closed a report can be opened again. The one opened here stays open
        // until cleanup() closes it.
        preview->close();
        QApplication::processEvents();
        form.PhoneListBtn->click();
        QVERIFY(report::previewIsOpen(QStringLiteral("Registrations report")));
    }

    void jobCardFromTheChosenAction()
    {
        ActionsFixture app;
        // The job features have to be installed before the form opens: opening is when it decides
        // on the button, the hint and its colour.
        app.installJobs();
        ScreenScript script;
        TWarrQuForm form;
        open(form);
        QVERIFY(form.bJobSystem);
        QVERIFY(!form.JobCardBtn->isHidden());
        QVERIFY(!form.HintLabel->isHidden());
        QCOMPARE(form.palette().color(QPalette::Window), QColor(255, 228, 181));

        form.DBGrid1->setCurrentRow(rowOf(form, QStringLiteral("BC-300")));
        form.JobCardBtn->click();
        // The card's number is the customer code and the customer's next job number. The
        // description and the planned end come from the action: BC-300 is the boiler check, due on
        // day 7. The number used is kept in LASTJOBNO.
        QCOMPARE(script.lastText(), QStringLiteral("Job card # SMITH-1 has been created with low priority."));
        QCOMPARE(script.messages().last().beeps, 1);
        QCOMPARE(app.value("CLIJOBS", "DESC", "JOBNO = ?", {"SMITH-1"}).toString(), QStringLiteral("Boiler check"));
        QCOMPARE(app.value("CLIJOBS", "ENDDATE", "JOBNO = ?", {"SMITH-1"}).toDate(), ActionsFixture::day(7));
        QCOMPARE(app.value("CLIENTS", "LASTJOBNO", "CLIENTCOY = ?", {"SMITH-1"}).toString(), QStringLiteral("1"));

        // The message's return made the list start again; the orphan action has no customer.
        form.DBGrid1->setCurrentRow(rowOf(form, QStringLiteral("GN-600")));
        form.JobCardBtn->click();
        QCOMPARE(script.lastText(),
                 QStringLiteral("Could not find the client record. Please check thatGONE is a valid client code."));
        QCOMPARE(script.messages().last().beeps, 2);

        // With writes to the job table failing, the customer's last number must stay at 1 and the
        // first card must remain the only one. A number raised without its card would leave a gap
        // in the numbering.
        app.failWritesTo(QStringLiteral("CLIJOBS"));
        form.DBGrid1->setCurrentRow(rowOf(form, QStringLiteral("HW-100")));
        form.JobCardBtn->click();
        // Only the first line of the message is fixed, so the text after it is not compared.
        QVERIFY(script.lastText().startsWith(QStringLiteral("Could not create a new job card.\n")));
        QCOMPARE(app.value("CLIENTS", "LASTJOBNO", "CLIENTCOY = ?", {"SMITH-1"}).toString(), QStringLiteral("1"));
        QCOMPARE(app.count(QStringLiteral("CLIJOBS"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-1"}), 1);
    }

    void doubleClickListsTheCustomersJobCards()
    {
        ActionsFixture app;
        app.installJobs();
        // One open and one closed card for the same customer, so the list has a row of each
        // colour. The closed one has no bar code or start date.
        app.insert(QStringLiteral("CLIJOBS"), {{"CLICODE", "SMITH"}, {"COYCODE", "1"}, {"CLIENTCOY", "SMITH-1"},
                                               {"JOBNO", "SMITH-1"}, {"CLIJOBNO", "2000001"}, {"DESC", "Cylinder"},
                                               {"STARTDATE", ActionsFixture::day(-9)}, {"JOBOPEN", 1}});
        app.insert(QStringLiteral("CLIJOBS"), {{"CLICODE", "SMITH"}, {"COYCODE", "1"}, {"CLIENTCOY", "SMITH-1"},
                                               {"JOBNO", "SMITH-2"}, {"DESC", "Closed one"}, {"JOBOPEN", 0}});
        ScreenScript script;
        TWarrQuForm form;
        open(form);
        // Both handlers are set before the double click, because the job card window opens from
        // inside the first one, when "Edit job" is clicked there.
        script.onDialog<TSelectedJobsForm>([](TSelectedJobsForm &jobs) {
            QCOMPARE(jobs.iCoyCode, 1);
            QCOMPARE(jobs.sClientCoy, QStringLiteral("SMITH-1"));
            QCOMPARE(jobs.windowTitle(), QStringLiteral("Jobs list for a selected client."));
            QCOMPARE(jobs.placementSection(), QStringLiteral("ListJobsForm"));
            QCOMPARE(jobs.DBGrid1->titles(),
                     (QStringList{"Job Card", "Bar code", "Description", "Date opened", "Planned completion"}));
            QCOMPARE(column(jobs.DBGrid1, 0), (QStringList{"SMITH-1", "SMITH-2"}));
            QCOMPARE(jobs.DBGrid1->cellText(0, 1), QStringLiteral("2000001"));
            // Asks the model for the colour of a row's first cell, as the grid does when it
            // paints. A role the model gives no value for comes back as an invalid colour, which
            // is how the open card's background is recognised as left alone.
            auto colour = [&](int row, int role) {
                return jobs.DBGrid1->model()->data(jobs.DBGrid1->model()->index(row, 0), role).value<QColor>();
            };
            QCOMPARE(colour(1, Qt::BackgroundRole), QColor(Qt::red));
            QCOMPARE(colour(1, Qt::ForegroundRole), QColor(Qt::white));
            QCOMPARE(colour(0, Qt::ForegroundRole), QColor(Qt::black));
            QVERIFY(!colour(0, Qt::BackgroundRole).isValid());
            QCOMPARE(jobs.ClosedLabel->text(), QStringLiteral("Job card is closed"));
            QCOMPARE(jobs.ClosedLabel->palette().color(QPalette::Window), QColor(Qt::red));
            QVERIFY(jobs.ExitBtn->isDefault());
            // "Edit job" opens the job card window on the chosen card and comes back to its row.
            jobs.DBGrid1->setCurrentRow(1);
            // The click returns after the card window has closed; the current row must then still
            // be the closed card, and not the first row of a list read anew.
            jobs.EditJobBtn->click();
            QCOMPARE(jobs.DBGrid1->currentRow(), 1);
            jobs.ExitBtn->click();
        });
        script.onDialog<TWOBJobsForm>([](TWOBJobsForm &card) {
            QCOMPARE(card.iCoyCode, 1);
            QCOMPARE(card.sCliCode, QStringLiteral("SMITH"));
            QCOMPARE(card.sJobCard, QStringLiteral("SMITH-2"));
            QCOMPARE(card.JobCodeEdit->text(), QStringLiteral("SMITH-2"));
            card.ExitBtn->click();
        });
        // Row 0 of the first list is HW-100, an action of SMITH, hence the key SMITH-1 in the
        // handler.
        doubleClick(form.DBGrid1, 0);
        QCOMPARE(script.dialogsRun(), (QStringList{"TSelectedJobsForm", "TWOBJobsForm"}));

        // Without a customer key: the company's cards ("List Client Jobs").
        TSelectedJobsForm all;
        all.iCoyCode = 1;
        tvtest::showForm(all);
        QCOMPARE(all.windowTitle(), QStringLiteral("List Client Jobs"));
        // JOBS-1 was not inserted by this test but comes with the fixture's data. It belongs to
        // another customer, which shows that the list is no longer limited to one.
        QCOMPARE(column(all.DBGrid1, 0), (QStringList{"JOBS-1", "SMITH-1", "SMITH-2"}));
        all.close();
    }
};

TV_TEST_CLASS(TestActionsCentre)

#include "tst_actionscentre.moc"
