// The action report and its dialog, and the three contact reports, read back from their PDF with
// pdftotext as a person reads the page: titles and ranges, the rows a choice gives and their
// order, the customer headings, the dates as printed, the contacts under each customer; the
// dialog's customer choice and its two guards while a preview is open.

#include "ActionsFixture.h"
#include "PdfPrinter.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "customers/ClientList.h"
#include "customers/LQCliAddr.h"
#include "customers/LQClPhone.h"
#include "customers/LQClRemind.h"
#include "customers/LQWarRpt.h"
#include "customers/LQWarRptD.h"

#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

using tvtest::ActionsFixture;
using tvtest::ScreenScript;

namespace {

// Offsets count in days from the fixture's today, so the expected texts move with the day the test
// runs: shortDate(-30) is the date thirty days back.
QString shortDate(int offset) { return ui::formatDate(ActionsFixture::day(offset), QStringLiteral("d mmm yyyy")); }

// A finish date as the action report prints it.
QString finishes(int offset, const QString &time = {})
{
    // Without a time the text would end in a blank after the colon. simplified() removes that
    // blank and folds runs of blanks into one, so finishes(-2) ends in "At :" and can match a line
    // read from the PDF.
    return (ui::formatDate(ActionsFixture::day(offset), QStringLiteral("dddd mmmm yyyy")) + QStringLiteral(" At : ")
            + time)
        .simplified();
}

// Works for a report type that has a text iCoyCode, read() and report(). A failed read logs its
// error and gives an empty list, so the caller's comparison fails and nothing is rendered from
// rows that were not read.
template <typename Report>
QStringList contactReportLines(ActionsFixture &app)
{
    Report rpt;
    rpt.iCoyCode = QStringLiteral("1");
    QString error;
    if (!rpt.read(app.database(), &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    return tvtest::pdfLines(rpt.report()->render());
}

// The events are processed once after the closing, so that whatever it has posted is dealt with
// before anyone asks again which previews are open.
void closePreviews()
{
    for (report::PreviewWindow *preview : report::openPreviews())
        preview->close();
    QApplication::processEvents();
}

}  // namespace

// Each test builds its own ActionsFixture, so rows one test adds or changes are not meant to be
// seen by another. The class stands in a .cpp file, which is why the moc output is included at the
// end: without it the Q_OBJECT members would have no definition.
class TestActionReports : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also when a check failed. A
    // preview left open would otherwise set off the dialog's guard in the next test.
    void cleanup() { closePreviews(); }

    void actionReportRows_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("cliCode");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("expected");  // the lines under the column headings

        // The names have two blanks between first and last name on screen, as the dialog test
        // shows, but one here, because the lines read back from the page have single blanks.
        const QString smith = QStringLiteral("Customer : SMITH John SMITH");
        const QString hotWater = QStringLiteral("PUMP1 Hot water cylinder ") + shortDate(-30) + QLatin1Char(' ')
                                 + finishes(0, QStringLiteral("10:30:00"));
        const QString old = QStringLiteral("Old registration ") + shortDate(-400) + QLatin1Char(' ') + finishes(-2);
        const QString boiler = QStringLiteral("Boiler check ") + shortDate(-5) + QLatin1Char(' ') + finishes(7);
        const QString filter = QStringLiteral("Water filter ") + shortDate(-20) + QLatin1Char(' ') + finishes(-1);
        const QString orphan = QStringLiteral("Orphan action ") + shortDate(-3) + QLatin1Char(' ') + finishes(1);
        const QString heatPump = QStringLiteral("Heat pump service ") + shortDate(-10) + QLatin1Char(' ') + finishes(3);

        // In finish-date order, a customer headed again whenever another's rows came between;
        // both ends of the range are in it.
        QTest::newRow("all customers")
            << false << QString() << "ALL"
            << QStringList{smith, old, "Customer : PAID Pat PAID", filter, smith, hotWater, "Customer : GONE", orphan,
                           "Customer : BROWN Ann BROWN", heatPump, smith, boiler};
        // Only the heat pump row is closed, so it goes together with its BROWN heading. SMITH is
        // still headed a third time, since the orphan's row stands between the cylinder and the
        // boiler.
        QTest::newRow("open only") << false << QString() << "OPEN"
                                   << QStringList{smith, old, "Customer : PAID Pat PAID", filter, smith, hotWater,
                                                  "Customer : GONE", orphan, smith, boiler};
        QTest::newRow("closed only") << false << QString() << "CLOSED"
                                     << QStringList{"Customer : BROWN Ann BROWN", heatPump};
        // With one customer no other rows come between, so a single heading stands over the three
        // rows.
        QTest::newRow("one customer") << true << "SMITH" << "ALL" << QStringList{smith, old, hotWater, boiler};
        // All three SMITH actions are open, so OPEN gives the same rows as ALL.
        QTest::newRow("one customer, its code as typed") << true << " SMITH " << "OPEN"
                                                         << QStringList{smith, old, hotWater, boiler};
        // An unknown code is no error: the read succeeds and the page holds just the title, the
        // range and the column headings, which leaves an empty list below them.
        QTest::newRow("a code no customer has") << true << "NOBODY" << "ALL" << QStringList{};
    }

    void actionReportRows()
    {
        QFETCH(bool, selected);
        QFETCH(QString, cliCode);
        QFETCH(QString, status);
        QFETCH(QStringList, expected);
        ActionsFixture app;
        TWarrantyReportForm rpt;
        rpt.iCoyCode = 1;
        rpt.sConCode = QStringLiteral("WAR");
        rpt.sStatus = status;
        rpt.bSelectedCustomer = selected;
        rpt.sCliCode = cliCode.trimmed();
        // The old registration finishes on day -2 and the boiler check on day 7, so a range that
        // left out either end would lose one of the expected rows.
        rpt.dFrom = ActionsFixture::day(-2);
        rpt.dTo = ActionsFixture::day(7);
        QString error;
        QVERIFY2(rpt.readRows(app.database(), &error), qPrintable(error));
        const QStringList lines = tvtest::pdfLines(rpt.report()->render());
        // The check ends the test when lines are missing; the at() calls below need indexes 0 to 2
        // to exist.
        QVERIFY(lines.size() >= 3);
        QCOMPARE(lines.at(0), selected ? QStringLiteral("Registration report for selected customer.")
                                       : QStringLiteral("Registration report for all customers."));
        QCOMPARE(lines.at(1), QStringLiteral("For Registrations that expire between ") + shortDate(-2)
                                  + QStringLiteral(" and ") + shortDate(7));
        QCOMPARE(lines.at(2), QStringLiteral("Item Code Description Purchased on Finishes on"));
        // mid(3) drops the three heading lines and gives an empty list when nothing follows them,
        // which is what the unknown code expects.
        QCOMPARE(lines.mid(3), expected);
    }

    void actionReportOfEveryKind()
    {
        // Without a kind the report lists every kind of action of the company.
        ActionsFixture app;
        TWarrantyReportForm rpt;
        rpt.iCoyCode = 1;
        rpt.sConCode.clear();
        // A range of one day, with the same date at both ends, still finds the actions that finish
        // on that day.
        rpt.dFrom = ActionsFixture::day(0);
        rpt.dTo = ActionsFixture::day(0);
        QVERIFY(rpt.readRows(app.database()));
        // The reasons are taken from the rows as read, with no report rendered, so this checks the
        // choice of rows and their order apart from the layout.
        QStringList reasons;
        for (const WarrantyReportRow &row : rpt.rows)
            reasons << row.reason;
        QCOMPARE(reasons, (QStringList{"Hot water cylinder", "Other kind"}));
    }

    void dialogChoosesTheCustomer()
    {
        ActionsFixture app;
        // The script collects the messages shown and answers the dialogs that open. The last check
        // of this test uses it to prove that no message appeared on the way.
        ScreenScript script;
        TWarrantyDiagForm dialog;
        dialog.iCoyCode = 1;
        tvtest::showForm(dialog);
        // The title was not set beforehand, so the dialog makes one with the company's name. The
        // preview test below sets its own title first and finds it kept.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Registration reports for :  Harbour Traders"));
        QCOMPARE(dialog.helpContext(), 1600);
        QCOMPARE(dialog.FromDatePicker->date(), ActionsFixture::day(-15));
        QCOMPARE(dialog.ToDatePicker->date(), ActionsFixture::day(15));
        QCOMPARE(dialog.StatusRadio->itemIndex(), 0);
        QVERIFY(!dialog.CustomerBox->isChecked());
        QVERIFY(dialog.CustomerGroup->isHidden());

        // Ticked, the group shows the current customer's code.
        dialog.CustomerBox->click();
        QVERIFY(!dialog.CustomerGroup->isHidden());
        QCOMPARE(dialog.CliCodeEdit->text(), QStringLiteral("ACME"));
        QCOMPARE(dialog.NameLabel->text(), QStringLiteral("  ACME LTD"));
        // The codes are matched with their case, so "smith" is not found although "SMITH" is. A
        // closed customer is still named, with a remark after the name.
        const QList<QPair<QString, QString>> typed{{"SMITH", "John  SMITH"},
                                                   {"BROWN", "Ann  BROWN is closed."},
                                                   {"smith", "Could not find this client code."},
                                                   {"NOBODY", "Could not find this client code."}};
        for (const auto &[code, name] : typed) {
            // Setting the text is enough to look the customer up; the field need not be left
            // first.
            dialog.CliCodeEdit->setText(code);
            QCOMPARE(dialog.NameLabel->text(), name);
        }
        // The navigator moves through the customers and the code field follows it, replacing the
        // unknown code typed last.
        dialog.DBNavigator1->press(ui::Navigator::Last);
        QCOMPARE(dialog.CliCodeEdit->text(), QStringLiteral("SMITH"));
        // The handler has to be in place before the click, because the click opens the picker and
        // the test goes on only after the picker has closed. It looks for the row by its code, so
        // the picker's sort order does not matter.
        script.onDialog<TClientListForm>([](TClientListForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            QVERIFY(picker.SelectButton->isVisible());
            for (int r = 0; r < picker.DBGrid1->rowCount(); ++r)
                if (picker.DBGrid1->cellText(r, 0) == QLatin1String("ACME"))
                    picker.DBGrid1->setCurrentRow(r);
            picker.SelectButton->click();
        });
        dialog.ClientListBtn->click();
        QCOMPARE(dialog.CliCodeEdit->text(), QStringLiteral("ACME"));
        // Becoming active again keeps the box ticked and the group showing.
        QVERIFY(!dialog.CustomerGroup->isHidden());
        dialog.CustomerBox->click();
        QVERIFY(dialog.CustomerGroup->isHidden());
        QVERIFY(script.texts().isEmpty());
    }

    void dialogPreviewsOnceAndStaysWhileItIsOpen()
    {
        ActionsFixture app;
        ScreenScript script;
        TWarrantyDiagForm dialog;
        dialog.iCoyCode = 1;
        dialog.setWindowTitle(QStringLiteral("Report on actions."));
        tvtest::showForm(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Report on actions."));
        dialog.CustomerBox->click();
        dialog.CliCodeEdit->setText(QStringLiteral("SMITH"));
        dialog.StatusRadio->setItemIndex(1);
        dialog.PreviewBtn->click();
        // The window is found by the report's name, the same name the guard is checked against
        // further down.
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Registrations report"));
        QVERIFY(preview);
        const QStringList lines = tvtest::pdfLines(preview->document());
        QCOMPARE(lines.value(0), QStringLiteral("Registration report for selected customer."));
        QCOMPARE(lines.value(1), QStringLiteral("For Registrations that expire between ") + shortDate(-15)
                                     + QStringLiteral(" and ") + shortDate(15));
        QCOMPARE(lines.mid(3, 1), QStringList{"Customer : SMITH John SMITH"});
        // Seven lines are the three headings, one customer line and three actions. The dialog's
        // own range of fifteen days either side takes in all three.
        QCOMPARE(lines.size(), 7);  // OR-500, HW-100 and BC-300

        // Print is refused as well as Preview while the window is open, each time with the same
        // text and two beeps.
        for (QPushButton *again : {dialog.PreviewBtn, dialog.PrintBtn}) {
            again->click();
            QCOMPARE(script.lastText(), QStringLiteral("The report is already running.  Reselect it."));
            QCOMPARE(script.messages().last().beeps, 2);
        }
        QCOMPARE(report::openPreviews().size(), 1);
        // Leaving is refused too, so the dialog cannot close while its preview is still showing.
        dialog.ExitBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("The actions report is still running.  Close it."));
        QCOMPARE(script.messages().last().beeps, 2);
        QVERIFY(dialog.isVisible());

        // The guard lifts once the preview has gone; without closing it here the print below would
        // be refused.
        preview->close();
        QApplication::processEvents();
        // Printed straight: the same pages on the printer.
        QTemporaryDir dir;
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        {
            // The inner block ends the printer object's life before the file is read back.
            tvtest::PdfPrinter printer(printed);
            dialog.PrintBtn->click();
        }
        QVERIFY(readers::pdfText(printed).contains(QStringLiteral("Registration report for selected customer.")));
        QVERIFY(!report::previewIsOpen(QStringLiteral("Registrations report")));
        dialog.ExitBtn->click();
        QVERIFY(!dialog.isVisible());
        // The three messages are the two refused reports and the refused exit. Printing and the
        // second exit added none.
        QCOMPARE(script.texts().size(), 3);
    }

    void remindersDueExactlyToday()
    {
        ActionsFixture app;
        // Due today without notes is listed too.
        app.addContact(QStringLiteral("BROWN-1"), QStringLiteral("TD"), QStringLiteral("Tia"), QStringLiteral("Day"));
        app.update(QStringLiteral("CONTACTS"), QStringLiteral("CONTCODE = ?"), {"TD"},
                   {{"BIRTHDAY", ActionsFixture::today()}, {"EMAIL", "tia@day.example"}});
        // The reminder notices are the work of TClientPhoneForm, while TClientReminderForm prints
        // the phone list in the next test. Go by what each class prints when changing either.
        const QStringList lines = contactReportLines<TClientPhoneForm>(app);
        // A contact's notes take a line of their own below the contact. Tia has none, so no line
        // follows hers, and her missing phone number leaves no gap in the text.
        QCOMPARE(lines, (QStringList{
                            "Reminder notices for Harbour Traders Due on : "
                                + ui::formatDate(ActionsFixture::today(), QStringLiteral("d mmmm yyyy")),
                            "Name Phone Email",
                            "Tia Day tia@day.example",
                            "Gary Goldsmith 04 222 2222 gary@example.com",
                            "Service due",
                        }));
    }

    void phoneListWithEachCustomersContacts()
    {
        ActionsFixture app;
        const QStringList lines = contactReportLines<TClientReminderForm>(app);
        QCOMPARE(lines.value(0), QStringLiteral("Phone numbers for Harbour Traders"));
        QCOMPARE(lines.value(1), QStringLiteral("Name Phone Email"));
        // By last name; each customer's contacts beneath it by theirs; NOADDR has no address row.
        QCOMPARE(lines.mid(2), (QStringList{"ACME LTD",
                                            "Ann BROWN 07 111 2222",
                                            "Rita Moana rita@example.com",
                                            "Ned Next ned@example.com",
                                            "Bill INVOICED",
                                            "Jo JOBS",
                                            "Pat PAID",
                                            "John SMITH 06 304 1234 john@smith.example",
                                            "Alice Brown 04 111 1111 alice@example.com",
                                            "Gary Goldsmith 04 222 2222 gary@example.com"}));
        // The contacts stand indented under their customer's name.
        TClientReminderForm rpt;
        // The report is read a second time because the lines of text carry no positions; the
        // rendered document does.
        rpt.iCoyCode = QStringLiteral("1");
        QVERIFY(rpt.read(app.database()));
        const report::Document doc = rpt.report()->render();
        // The document keeps both blanks of the name, so the search text needs them too.
        const auto customer = doc.page(1).find(QStringLiteral("Ann  BROWN"));
        const auto contact = doc.page(1).find(QStringLiteral("Rita Moana"));
        // Both texts must have been found before their positions are used.
        QVERIFY(customer && contact);
        QVERIFY(contact->left() > customer->left() + 5);
    }

    void addressList()
    {
        ActionsFixture app;
        // Customers without a postal address are still listed, by name alone. SMITH's address
        // parts all stand on one line after the name.
        const QStringList lines = contactReportLines<TClientAddressForm>(app);
        QCOMPARE(lines.value(0), QStringLiteral("Address list for Harbour Traders"));
        QCOMPARE(lines.value(1), QStringLiteral("Name Postal Address"));
        QCOMPARE(lines.mid(2), (QStringList{"ACME LTD", "Ann BROWN 12 Brown Street", "Bill INVOICED", "Jo JOBS",
                                            "Pat PAID", "John SMITH PO Box 9 Te Aro Wellington 6011"}));
    }
};

TV_TEST_CLASS(TestActionReports)

#include "tst_actionreports.moc"
