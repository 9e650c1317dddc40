// The write-off report dialog and the report: the dates and the selected customer with its
// look-up, picker and navigator, "No write offs entered.", the preview guard, the groups per
// customer with their totals, the company's own rows only, the saves as text, CSV, PDF and Excel
// read back; and the plans of the write-off and note reads.

#include "DebtorFixture.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "customers/ClientList.h"
#include "debtors/AllWriteOffs.h"
#include "debtors/CustomerNotes.h"
#include "debtors/WriteOffDia.h"
#include "debtors/WriteOffPosting.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/report/Export.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Navigator.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using tvtest::DebtorFixture;
using tvtest::ScreenScript;

namespace {

// CLIENTCOY joins the customer code and the company, so SMITH of company 1 gets SMITH-1 and SMITH
// of company 2 gets SMITH-2. A test that leaves out coy gets a row of company 1, the company
// openDialog sets.
void addWriteOff(DebtorFixture &app, const QString &cliCode, const QString &invoiceNo, const QDate &date, double amount,
                 const QString &narrative, const QString &coy = QStringLiteral("1"))
{
    app.insert(QStringLiteral("WRITEOFF"), {{"COYCODE", coy}, {"CLICODE", cliCode}, {"CLIENTCOY", cliCode + QLatin1Char('-') + coy},
                                            {"INVOICENO", invoiceNo}, {"ENT_DATE", date}, {"AMOUNT", amount},
                                            {"NARRATIVE", narrative}});
}

// SMITH's three write-offs of the year from 1 April 2024 (and one before it), one of SMART, and
// company 2's customer SMITH with a write-off of its own.
void addYear(DebtorFixture &app)
{
    // November goes in before April on purpose for the checks: a report that kept the order of
    // entry would list 1009 first and fail the comparison in date order.
    addWriteOff(app, "SMITH", "1009", QDate(2024, 11, 5), 15.0, "Fence never paid");
    addWriteOff(app, "SMITH", "1005", QDate(2024, 4, 1), 100.0, "Moved away");
    // Falls on the last day of the range, as the row above falls on its first day, so both ends
    // have to be counted in.
    addWriteOff(app, "SMITH", "1005", QDate(2025, 3, 31), 30.5, "Last of it");
    // One day too early. If it slipped in, SMITH's total would be 152.50 and not 145.50.
    addWriteOff(app, "SMITH", "1005", QDate(2024, 3, 31), 7.0, "Before the year");
    addWriteOff(app, "SMART", "1007", QDate(2024, 6, 30), 2.25, "Rounding");
    // The same customer code under another company and another name. A read that matched on
    // CLICODE alone would print Other Smith or add the 999.00 below.
    app.insert(QStringLiteral("CLIENTS"), {{"CLICODE", "SMITH"}, {"COYCODE", "2"}, {"CLIENTCOY", "SMITH-2"}, {"FULLNAME", "Other Smith"}});
    addWriteOff(app, "SMITH", "88", QDate(2024, 5, 5), 999.0, "Another company's", QStringLiteral("2"));
}

// The company is set before the form is shown, because the caption and the customers depend on it.
void openDialog(TWriteOffDiaForm &form)
{
    form.iCoyCode = 1;
    tvtest::showForm(form);
}

// Call this after openDialog, since opening the dialog puts its own dates into both pickers. Fixed
// dates also keep the results the same whatever day the tests run.
void setYear(TWriteOffDiaForm &form)
{
    form.FromDatePicker->setDate(QDate(2024, 4, 1));
    form.ToDatePicker->setDate(QDate(2025, 3, 31));
}

// Empties the box first, as the keys would otherwise be added to the code already there. Real key
// events are sent because QLineEdit emits textEdited for typing but not for setText.
void typeInto(QLineEdit *box, const QString &text)
{
    box->selectAll();
    box->del();
    QTest::keyClicks(box, text);
}

// Asks the database how it would run a statement, with the same values bound, and returns the text
// of each step of the plan. The statement itself is not run.
QStringList planOf(const db::Database &db, const QString &sql, const QVariantMap &params)
{
    db::Query q(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    // The error is returned as a line of the plan, so it shows up in the message of the check that
    // then fails.
    if (!q.open())
        return {QStringLiteral("failed: ") + q.lastError().toString()};
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.str(QStringLiteral("detail"));
    return out;
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table of
// the slot it is named after. Each test makes its own database, so none relies on rows added by
// another.
class TestWriteOffReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dialogOpens()
    {
        DebtorFixture app;
        ScreenScript script;
        TWriteOffDiaForm form;
        openDialog(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Client write offs for  Kauri Traders"));
        QCOMPARE(form.helpContext(), 900);
        QCOMPARE(form.placementSection(), QStringLiteral("WriteOffDiaForm"));
        QCOMPARE(form.ToDatePicker->date(), QDate::currentDate());
        // Going back 364 days gives 365 days with both ends counted: opened on 31 March 2025, the
        // range would start on 1 April 2024.
        QCOMPARE(form.FromDatePicker->date(), QDate::currentDate().addDays(-364));
        QCOMPARE(form.FromDatePicker->mask(), ui::longDateMask());
        QVERIFY(!form.SelectedCheck->isChecked());
        QVERIFY(form.CustomerPanel->isHidden());
        // Later activations keep the choices.
        setYear(form);
        form.raiseActivation();
        // Had the second activation filled in the dates again, this would be 364 days before
        // today.
        QCOMPARE(form.FromDatePicker->date(), QDate(2024, 4, 1));
        QVERIFY(form.close());
    }

    // Ticked: the navigator's customer, the look-up as the code is typed, the picker.
    void selectedCustomer()
    {
        DebtorFixture app;
        ScreenScript script;
        // The handler has to be in place before CustBtn is clicked further down, as it is what
        // answers the picker that click opens. It finds SMART by the text of the first column, so
        // the row's position does not matter.
        script.onDialog<TClientListForm>([](TClientListForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            for (int r = 0; r < picker.DBGrid1->rowCount(); ++r)
                if (picker.DBGrid1->cellText(r, 0) == QStringLiteral("SMART"))
                    picker.DBGrid1->setCurrentRow(r);
            picker.SelectButton->click();
        });
        TWriteOffDiaForm form;
        openDialog(form);
        form.SelectedCheck->setChecked(true);
        QVERIFY(!form.CustomerPanel->isHidden());
        // Ticking the box alone fills in a customer, the first in code order: OLD comes before
        // SMART and SMITH.
        QCOMPARE(form.CustCodeEdit->text(), QStringLiteral("OLD"));
        QCOMPARE(form.CustNameLabel->text(), QStringLiteral("Old Timer"));
        form.DBNavigator1->press(ui::Navigator::Next);
        QCOMPARE(form.CustCodeEdit->text(), QStringLiteral("SMART"));
        form.DBNavigator1->press(ui::Navigator::Last);
        QCOMPARE(form.CustCodeEdit->text(), QStringLiteral("SMITH"));
        QCOMPARE(form.CustNameLabel->text(), QStringLiteral("John Smith"));
        typeInto(form.CustCodeEdit, QStringLiteral("NOBODY"));
        // An unknown code is reported in the name label and not in a message box, which the check
        // for no script texts at the end confirms.
        QCOMPARE(form.CustNameLabel->text(), QStringLiteral("Client code not found."));
        form.CustBtn->click();
        // The picked code replaces the unknown one typed before, and the name follows it.
        QCOMPARE(form.CustCodeEdit->text(), QStringLiteral("SMART"));
        QCOMPARE(form.CustNameLabel->text(), QStringLiteral("Ann Smart"));
        QVERIFY(form.SelectedCheck->isChecked());
        form.SelectedCheck->setChecked(false);
        QVERIFY(form.CustomerPanel->isHidden());
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.close());
    }

    // Goes from an empty ledger to a customer without rows, then to an open preview. The script
    // collects the messages in order and is cleared between the steps, so each comparison sees
    // just the messages of its own clicks.
    void nothingToReport()
    {
        DebtorFixture app;
        ScreenScript script;
        TWriteOffDiaForm form;
        openDialog(form);
        form.PreviewBtn->click();
        form.PrintBtn->click();
        QCOMPARE(script.texts(), (QStringList{"No write offs entered.", "No write offs entered."}));
        // A customer without write-offs, then all customers again.
        addYear(app);
        script.clear();
        setYear(form);
        form.SelectedCheck->setChecked(true);
        // None of the rows added belongs to OLD, while SMITH and SMART do have rows in the range.
        // The message that follows therefore shows that the check for rows looks at the chosen
        // customer and not at the whole ledger.
        QCOMPARE(form.CustCodeEdit->text(), QStringLiteral("OLD"));
        form.PreviewBtn->click();
        QCOMPARE(script.texts(), QStringList{"No write offs entered."});
        form.SelectedCheck->setChecked(false);
        form.PreviewBtn->click();
        // The preview is looked up by its caption.
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Write offs"));
        QVERIFY(preview);
        QVERIFY(preview->document().page(1).says(QStringLiteral("Write offs Ledger (all clients) report.")));
        // While the preview is open: neither a second one nor Exit.
        script.clear();
        // Each of the three clicks must add one message and leave the dialog open. The messages
        // are compared in click order, so index 0 below belongs to Preview and index 2 to Exit.
        form.PreviewBtn->click();
        form.PrintBtn->click();
        form.ExitBtn->click();
        QCOMPARE(script.texts(), (QStringList{"The preview is already active.  Reselect it.",
                                              "The preview is already active.  Reselect it.",
                                              "The preview is still active.  Close it."}));
        QCOMPARE(script.messages().at(0).beeps, 2);
        QCOMPARE(script.messages().at(2).beeps, 2);
        QVERIFY(form.isVisible());
        // The preview has to go first: the same Exit button that was refused above now closes the
        // dialog.
        preview->close();
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
    }

    // SMITH from 1 April to 31 March: the three write-offs of the range once each in date order,
    // "Total this client" their sum, the last line all rows; company 2's SMITH is not there.
    void selectedCustomerReport()
    {
        DebtorFixture app;
        addYear(app);
        ScreenScript script;
        TWriteOffDiaForm form;
        openDialog(form);
        setYear(form);
        form.SelectedCheck->setChecked(true);
        typeInto(form.CustCodeEdit, QStringLiteral("SMITH"));
        // Takes the report straight from the dialog's choices without opening a preview, so the
        // dates, the tick and the code must all be set by now.
        const auto rpt = form.chosenReport();
        QVERIFY(rpt);
        QCOMPARE(rpt->sCliCode, QStringLiteral("SMITH"));
        const report::Document doc = rpt->report(TWriteOffDiaForm::previewCaption())->render();
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.pageSize, QSizeF(210, 297));
        const QStringList lines = doc.page(1).lines();
        const QString printed = ui::formatDate(QDate::currentDate(), ui::shortDateMask());
        // 100.00 + 15.00 + 30.50 gives 145.50. With a single customer in the report, the
        // customer's total and the last line show the same figure.
        QCOMPARE(lines, (QStringList{"Page No: 1 Kauri Traders Printed on : " + printed,
                                     "Write offs report for selected client.",
                                     "Between : " + ui::formatDate(QDate(2024, 4, 1), ui::shortDateMask()) + "  and "
                                         + ui::formatDate(QDate(2025, 3, 31), ui::shortDateMask()),
                                     "Date Amount",
                                     "SMITH John Smith",
                                     "1005 Moved away 1 April 2024 100.00",
                                     "1009 Fence never paid 5 November 2024 15.00",
                                     "1005 Last of it 31 March 2025 30.50",
                                     "Total this client 145.50",
                                     "Total bad debts written off :  145.50"}));
        QVERIFY(form.close());
    }

    // Every customer: one group each in code order; saved as text, CSV, PDF and Excel.
    void allCustomersAndTheSaves()
    {
        DebtorFixture app;
        addYear(app);
        ScreenScript script;
        TWriteOffDiaForm form;
        openDialog(form);
        setYear(form);
        form.PreviewBtn->click();
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Write offs"));
        QVERIFY(preview);
        const report::Document &doc = preview->document();
        QCOMPARE(doc.exports, (QList<report::ExportFormat>{report::ExportFormat::Pdf, report::ExportFormat::Text,
                                                           report::ExportFormat::Csv, report::ExportFormat::Xlsx}));
        // Skips the page heading, the title and the line with the dates, leaving the column
        // captions and the rows.
        const QStringList lines = doc.page(1).lines().mid(3);
        // SMART's 2.25 and SMITH's 145.50 add up to 147.75. Company 2's row would have made it
        // 1146.75.
        QCOMPARE(lines, (QStringList{"Date Amount", "SMART Ann Smart", "1007 Rounding 30 June 2024 2.25",
                                     "Total this client 2.25", "SMITH John Smith", "1005 Moved away 1 April 2024 100.00",
                                     "1009 Fence never paid 5 November 2024 15.00", "1005 Last of it 31 March 2025 30.50",
                                     "Total this client 145.50", "Total bad debts written off :  147.75"}));
        QVERIFY(!doc.page(1).says(QStringLiteral("999.00")));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("writeoffs.pdf"));
        // saveAs is given only the format, so the file name has to be lined up here before each
        // save.
        script.chooseFile(pdf);
        QVERIFY(preview->saveAs(report::ExportFormat::Pdf));
        const QString text = readers::pdfText(pdf);
        // Each search starts where the last match ended, so the parts must appear in this order
        // and not merely somewhere in the text.
        qsizetype from = 0;
        for (const QString part : {"Write offs Ledger (all clients) report.", "SMART Ann Smart", "Rounding", "2.25",
                                    "SMITH John Smith", "Moved away", "Fence never paid", "Last of it", "145.50",
                                    "Total bad debts written off :", "147.75"}) {
            const qsizetype at = text.indexOf(part, from);
            QVERIFY2(at >= 0, qPrintable(part + QStringLiteral(" in ") + text));
            from = at + part.size();
        }

        const QString csv = dir.filePath(QStringLiteral("writeoffs.csv"));
        script.chooseFile(csv);
        QVERIFY(preview->saveAs(report::ExportFormat::Csv));
        QFile csvFile(csv);
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        bool ok = false;
        const QList<QStringList> rows = readers::parseCsv(csvFile.readAll(), &ok);
        QVERIFY(ok);
        // Every row becomes one string of its filled cells, so the checks do not depend on how
        // many blank cells the export puts between the columns.
        QStringList flat;
        for (const QStringList &r : rows) {
            QStringList cells;
            for (const QString &c : r)
                if (!c.isEmpty())
                    cells << c;
            flat << cells.join(QLatin1Char('|'));
        }
        QVERIFY2(flat.contains(QStringLiteral("1005|Moved away|1 April 2024|100.00")), qPrintable(flat.join(" / ")));
        QVERIFY(flat.contains(QStringLiteral("Total this client|145.50")));
        // Cells are not trimmed, so the blank after the colon is part of the expected text.
        QVERIFY(flat.contains(QStringLiteral("Total bad debts written off : |147.75")));

        const QString txt = dir.filePath(QStringLiteral("writeoffs.txt"));
        script.chooseFile(txt);
        QVERIFY(preview->saveAs(report::ExportFormat::Text));
        QFile txtFile(txt);
        QVERIFY(txtFile.open(QIODevice::ReadOnly));
        // Only the presence of a narrative and the grand total is checked here, not the layout of
        // the lines.
        const QString plain = QString::fromUtf8(txtFile.readAll());
        QVERIFY(plain.contains(QStringLiteral("Fence never paid")));
        QVERIFY(plain.contains(QStringLiteral("147.75")));

        const QString xlsx = dir.filePath(QStringLiteral("writeoffs.xlsx"));
        script.chooseFile(xlsx);
        QVERIFY(preview->saveAs(report::ExportFormat::Xlsx));
        const readers::Sheet sheet = readers::readXlsx(xlsx, &ok);
        QVERIFY(ok);
        const QStringList values = sheet.values.values();
        QVERIFY(values.contains(QStringLiteral("Last of it")));
        QVERIFY(values.contains(QStringLiteral("Total bad debts written off : ")));
        // The same number may be stored in its short form or written out to 17 digits, and either
        // is accepted.
        QVERIFY(values.contains(QStringLiteral("147.75")) || values.contains(QStringLiteral("147.75000000000000")));
        preview->close();
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.close());
    }

    // A range without rows prints nothing.
    void emptyRangePrintsNothing()
    {
        DebtorFixture app;
        addYear(app);
        // The report is used here without its dialog, so the fields the dialog would fill are set
        // by hand.
        TAllWriteOffsReport rpt(app.database());
        rpt.iCoyCode = 1;
        rpt.StartDate = QDate(2020, 1, 1);
        rpt.EndDate = QDate(2020, 12, 31);
        // True means that the read worked, not that it found rows.
        QVERIFY(rpt.readRows());
        // With no rows there is no page at all, not even one with headings and a zero total.
        QCOMPARE(rpt.report(QStringLiteral("Write offs"))->render().pageCount(), 0);
    }

    // The reads of the write-off window, the report and the notes dialog use their tags.
    void readsUseTheirTags_data()
    {
        // The first column picks the branch that builds the statement. Every index in the second
        // has to appear in its plan.
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("indexes");
        QTest::newRow("write-off list page") << "page" << QStringList{"WRITEOFF_COYCODE"};
        // On SQLite the name is matched from its start, so WRITEOFF_CO accepts WRITEOFF_COYCODE as
        // well as WRITEOFF_COYWRDATE. In the same way, CLIENTS_ accepts any index whose name
        // begins so.
        QTest::newRow("write-off list count") << "count" << QStringList{"WRITEOFF_CO"};
        QTest::newRow("report, every customer") << "all" << QStringList{"WRITEOFF_COYWRDATE", "CLIENTS_"};
        QTest::newRow("report, one customer") << "one" << QStringList{"WRITEOFF_", "CLIENTS_"};
        QTest::newRow("notes of an invoice") << "notes" << QStringList{"LQNOTES_INVCODECOY"};
    }
    void readsUseTheirTags()
    {
        QFETCH(QString, what);
        QFETCH(QStringList, indexes);
        tvtest::AppDatabase app;
        const db::Database &db = app.database();
        QString sql;
        QVariantMap params;
        bool sorts = false;  // the report sorts the rows of its range
        if (what == QLatin1String("page") || what == QLatin1String("count")) {
            db::PagedQuery list(db);
            // Sets up the list as the window reads it, so the plan is made for the statement
            // really in use and not for a copy that could drift from it.
            debtors::readWriteOffList(list, 1);
            sql = what == QLatin1String("page") ? list.pageSql() : list.countSql();
            params = list.bindings();
            // The size and start of the page are not taken from the list's bindings but added
            // here, for the first 100 rows.
            params.insert(QStringLiteral("iPageRows"), 100);
            params.insert(QStringLiteral("iPageStart"), 0);
        } else if (what == QLatin1String("notes")) {
            db::Query notes(db);
            // The read is made first so that its statement can be taken from the query. The keys
            // below repeat by hand what these arguments stand for: invoice, customer and company,
            // then customer and company.
            QVERIFY(debtors::readCustomerNotes(notes, 1, QStringLiteral("1005-SMITH-1"), QStringLiteral("SMITH")));
            sql = notes.sql();
            params = {{"sInvCliCoy", "1005-SMITH-1"}, {"sClientCoy", "SMITH-1"}};
        } else {
            TAllWriteOffsReport rpt(db);
            rpt.iCoyCode = 1;
            // Only this flag separates the two report cases. The code SMITH is set in both, so for
            // every customer it is present but not selected.
            rpt.bSelectedClient = what == QLatin1String("one");
            rpt.sCliCode = QStringLiteral("SMITH");
            rpt.StartDate = QDate(2024, 4, 1);
            rpt.EndDate = QDate(2025, 3, 31);
            // The statement and its values are taken after all the fields are set, as both are
            // asked of the report as it stands.
            sql = rpt.rowsSql();
            params = rpt.rowsBindings();
            sorts = true;
        }
        const QStringList plan = planOf(db, sql, params);
        const QString text = plan.join(QStringLiteral(" | "));
        // On the server, which of the indexes that narrow the read an empty book's planner takes
        // is a tie (tvtest::usesTag): there the read goes through an index.
        for (const QString &index : indexes)
            QVERIFY2(db.isServer() ? tvtest::usesTag(db, plan, index) : text.contains(QStringLiteral("INDEX ") + index),
                     qPrintable(text));
        // TEMP B-TREE is how SQLite's plan names a sort or grouping it has to do itself. The lists
        // and the notes must do without one, so their rows have to come out of the index already
        // in order.
        if (!sorts)
            QVERIFY2(!text.contains(QStringLiteral("TEMP B-TREE")), qPrintable(text));
        // A SCAN step goes through a whole table or index, while SEARCH goes straight to the
        // matching rows. A scan passes only if it runs over an index.
        for (const QString &line : plan)
            QVERIFY2(!line.startsWith(QStringLiteral("SCAN")) || line.contains(QStringLiteral("INDEX")), qPrintable(text));
    }
};

TV_TEST_CLASS(TestWriteOffReport)
#include "tst_writeoffreport.moc"
