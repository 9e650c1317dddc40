// The statement dialogs, the aged debtors dialog and list, the outstanding debtors window and
// the outstanding invoices report, driven offscreen: what they show, the previews they open and
// guard, what they print, export and mail, and the ageing work table left empty.

#include "DebtorFixture.h"
#include "PdfPrinter.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "SmtpTestServer.h"
#include "TestMain.h"

#include "debtors/AgedDebtReport.h"
#include "debtors/AgedDebtorsList.h"
#include "debtors/ClientAgedDebtors.h"
#include "debtors/DebtorsMain.h"
#include "debtors/OutstandingInvoices.h"
#include "debtors/OverdueStatement.h"
#include "debtors/SelClientStatement.h"
#include "email/EmailOrder.h"
#include "email/EmailSending.h"
#include "invoicing/InvMain.h"
#include "platform/ini/Paths.h"
#include "platform/report/Export.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using tvtest::DebtorFixture;
using tvtest::ScreenScript;

namespace {

// The document of the open preview of that caption, read as one text.
QString previewText(const QString &caption)
{
    // findPreview gives a null pointer when no preview of that caption is open, and the result is
    // then an empty text. A test that expected a preview fails on its text comparison instead of
    // crashing on the pointer.
    report::PreviewWindow *preview = report::findPreview(caption);
    if (!preview)
        return {};
    QStringList lines;
    // Pages count from 1, so the loop includes pageCount itself. The lines are joined with line
    // feeds because dueLine splits the text at them again.
    for (int p = 1; p <= preview->document().pageCount(); ++p)
        lines << preview->document().page(p).lines();
    return lines.join(QLatin1Char('\n'));
}

// Does nothing when no preview of that caption is open. The tests call it before they close a
// dialog, since a dialog whose preview is still open refuses to close.
void closePreview(const QString &caption)
{
    if (report::PreviewWindow *preview = report::findPreview(caption))
        preview->close();
}

// Returns the first line that begins with "Total due:" once its outer blanks are gone.
// simplified() also folds the padding between label and figure, so "  Total due:      150.00"
// comes back as "Total due: 150.00". Without such a line the result is empty, and in a document of
// several pages the first total wins.
QString dueLine(const QString &text)
{
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(QLatin1String("Total due:")))
            return line.simplified();
    return {};
}

}  // namespace

// One SMTP server serves the whole class, while each test builds its own DebtorFixture,
// ScreenScript and dialog. The fixture is declared before the dialog in each test, so C++ destroys
// the dialog first and the database it works on afterwards.
class TestStatementDialogs : public QObject {
    Q_OBJECT

    tvtest::SmtpTestServer server;

private Q_SLOTS:
    // Qt Test runs this once before the first test. A failure here keeps the tests of the class
    // from running, so a server that cannot start is reported once with its error text.
    void initTestCase()
    {
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
    }

    // Qt Test runs this before each test function. Mails left by an earlier test would otherwise
    // be counted by waitForMessages(1).
    void init() { server.clearMessages(); }

    // The customer found, not found and the invoice test that stands; the preview guard; the
    // choices kept over a preview and a message.
    void lookUpGuardAndChoicesKept()
    {
        DebtorFixture app;
        app.addJones();
        ScreenScript script;
        TSelClientStatementDia dia;
        // Company and customer code are set before the form is shown, because the checks right
        // after showForm already expect the caption, the name and bHasInvoices to be filled from
        // them.
        dia.iCoyCode = 1;
        dia.sClientCode = QStringLiteral("JONES");
        tvtest::showForm(dia);
        QCOMPARE(dia.windowTitle(), QStringLiteral("Statements for  Kauri Traders"));
        QCOMPARE(dia.CliCodeEdit->text(), QStringLiteral("JONES"));
        QCOMPARE(dia.CliNameLabel->text(), QStringLiteral("Mary Jones"));
        QVERIFY(dia.bHasInvoices);
        QCOMPARE(dia.SlipCombo->currentText(), QStringLiteral("Yes"));
        QCOMPARE(dia.PaymentCombo->currentText(), QStringLiteral("Yes"));
        QCOMPARE(dia.DatePicker->date(), QDate::currentDate());

        // The tick changes the meaning of the date from an upper to a lower limit, and the label
        // has to follow in both directions. It is cleared again so that the preview below runs up
        // to the date.
        dia.FromCheck->setChecked(true);
        QCOMPARE(dia.DateLabel->text(), QStringLiteral("Payments due since:"));
        dia.FromCheck->setChecked(false);
        QCOMPARE(dia.DateLabel->text(), QStringLiteral("Payments due to :"));
        // Index 1 is "No", as the check after the reactivation shows. With payments left out JONES
        // owes 150.00 on 31 March 2025; the test of the three roads keeps "Yes" for the same date
        // and gets 144.50, so the choice is worth 5.50 here.
        dia.PaymentCombo->setCurrentIndex(1);
        dia.DatePicker->setDate(QDate(2025, 3, 31));
        dia.PreviewBtn->click();
        QVERIFY(report::previewIsOpen(QStringLiteral("Statement")));
        QCOMPARE(dueLine(previewText(QStringLiteral("Statement"))), QStringLiteral("Total due: 150.00"));
        // With a preview open, a second Preview and a Print are both turned away with the same
        // message, and close() returns false with another one. The expected list therefore has
        // three entries in the order of the actions.
        dia.PreviewBtn->click();
        dia.PrintBtn->click();
        QVERIFY(!dia.close());
        QCOMPARE(script.texts(), (QStringList{"The preview is already active.  Reselect it.",
                                              "The preview is already active.  Reselect it.",
                                              "The preview is still active.  Close it."}));
        QCOMPARE(script.messages().front().beeps, 2);
        closePreview(QStringLiteral("Statement"));
        // Stands for the dialog becoming active again after its preview has gone. If activation
        // ran the first fill again, the payments choice would be back at "Yes" and the date at
        // today, so the two checks below would fail.
        dia.raiseActivation();
        QCOMPARE(dia.PaymentCombo->currentText(), QStringLiteral("No"));
        QCOMPARE(dia.DatePicker->date(), QDate(2025, 3, 31));

        // A code that is no customer's: the message, and the last customer's test stands.
        dia.CliCodeEdit->setText(QStringLiteral("NOBODY"));
        QCOMPARE(dia.CliNameLabel->text(), QStringLiteral("Cannot find this customer."));
        QVERIFY(dia.bHasInvoices);
        // The navigator puts the customer it reaches into the edit.
        dia.DBNavigator1->press(ui::Navigator::Last);
        QCOMPARE(dia.CliCodeEdit->text(), QStringLiteral("SMITH"));
        QCOMPARE(dia.CliNameLabel->text(), QStringLiteral("John Smith"));
        QVERIFY(dia.close());
    }

    // A customer without any invoice: the three refusals, nothing produced.
    void refusalsWithoutInvoices()
    {
        // The customer is added without an invoice, so the look-up succeeds but bHasInvoices stays
        // false. That flag is what separates this case from a code that cannot be found.
        DebtorFixture app;
        app.addCustomer(QStringLiteral("NEWBIE"), QStringLiteral("New Customer"), QStringLiteral("Customer"));
        ScreenScript script;
        TSelClientStatementDia dia;
        dia.iCoyCode = 1;
        dia.sClientCode = QStringLiteral("NEWBIE");
        tvtest::showForm(dia);
        QVERIFY(!dia.bHasInvoices);
        // The three buttons word their refusal differently, so the order of the clicks has to
        // match the order of the expected texts.
        dia.PrintBtn->click();
        dia.PreviewBtn->click();
        dia.EmailBtn->click();
        QCOMPARE(script.texts(), (QStringList{"No invoices to print.", "This client has no invoices.",
                                              "No over due debt to remind about."}));
        QVERIFY(!report::previewIsOpen(QStringLiteral("Statement")));
        // An empty list proves that the e-mail button stopped at its refusal and did not open the
        // sender form first.
        QVERIFY(script.dialogsRun().isEmpty());
        QVERIFY(dia.close());
    }

    // The three roads pass the same options: printed, previewed and mailed, the statement reads
    // the same total due. The mail goes through the loopback server with statement.pdf, and the
    // address typed in the sender is kept on the customer.
    void theRoadsReadTheSameAndTheMailKeepsTheAddress()
    {
        DebtorFixture app;
        app.addJones();
        app.setCompany({{"SIGNAME", "office@kauri.example"}});
        QString error;
        // The settings of the loopback server are stored as the program's own before the dialog is
        // used. The sender reads no server from this test directly, so without this step the mail
        // would not reach the server that is waited on below.
        QVERIFY2(email::saveSmtpSettings(server.settings(mail::TlsMode::StartTls), &error), qPrintable(error));
        // "STATE" is the type the dialog hands to the sender. The body of the received mail is
        // compared with this very text, which proves that the type and the stored standard text
        // were brought together.
        QVERIFY(email::saveStandardText(QStringLiteral("STATE"), QStringLiteral("Your statement is attached.\n"), &error));
        QTemporaryDir dir;
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        tvtest::PdfPrinter printer(printed);
        ScreenScript script;
        TSelClientStatementDia dia;
        dia.iCoyCode = 1;
        dia.sClientCode = QStringLiteral("JONES");
        tvtest::showForm(dia);
        // The date starts as today, so it is fixed here. The same date then serves preview, print
        // and mail, and the expected 144.50 does not drift as time passes.
        dia.DatePicker->setDate(QDate(2025, 3, 31));

        dia.PreviewBtn->click();
        const QString previewed = dueLine(previewText(QStringLiteral("Statement")));
        QCOMPARE(previewed, QStringLiteral("Total due: 144.50"));
        closePreview(QStringLiteral("Statement"));
        dia.PrintBtn->click();
        // Text taken from a PDF may break or space the line differently from the preview.
        // simplified() turns line ends and runs of blanks into single blanks before the search; on
        // a failure the raw text is printed.
        QVERIFY2(readers::pdfText(printed).simplified().contains(QStringLiteral("Total due: 144.50")),
                 qPrintable(readers::pdfText(printed)));

        // The handler is registered before the button is clicked because the sender opens during
        // that click and has to be answered there. Its checks pin down what the dialog passes on:
        // company, type, subject and the path of the PDF.
        script.onDialog<TEmailOrderForm>([](TEmailOrderForm &sender) {
            QCOMPARE(sender.iCoyCode, 1);
            QCOMPARE(sender.sType, QStringLiteral("STATE"));
            QVERIFY(sender.bUseStandText);
            QCOMPARE(sender.edSubject->text(), QStringLiteral("Statement"));
            QCOMPARE(sender.sFileLoc, paths::programFile(QStringLiteral("statement.pdf")));
            // JONES starts without a stored address. The value read from CLIWIP after sending must
            // therefore come from the address typed in the next step.
            QVERIFY(sender.sEmailAddress.isEmpty());
            sender.edTo->setText(QStringLiteral("mary@jones.example"));
            QTest::keyClicks(sender.edPassword, tvtest::SmtpTestServer::password());
            sender.btnSend->click();
        });
        dia.EmailBtn->click();
        const QList<tvtest::ReceivedMail> mails = server.waitForMessages(1);
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first().header(QStringLiteral("Subject")), QStringLiteral("Statement"));
        QCOMPARE(mails.first().text(), QStringLiteral("Your statement is attached.\n"));
        // value() gives an empty array for a name that is not there, so the check below catches a
        // missing attachment as well as an empty one.
        const QByteArray attached = mails.first().parts().value(QStringLiteral("statement.pdf"));
        QVERIFY(!attached.isEmpty());
        const QString pdf = dir.filePath(QStringLiteral("mailed.pdf"));
        // The PDF reader takes a path, so the attachment is written to the temporary folder first.
        // Closing the file flushes it; read before that, the PDF could be incomplete.
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(attached);
        f.close();
        QVERIFY(readers::pdfText(pdf).simplified().contains(QStringLiteral("Total due: 144.50")));
        // The customer row is found by CLIENTCOY, which joins customer code and company number:
        // JONES of company 1 is "JONES-1".
        QCOMPARE(app.value(QStringLiteral("CLIWIP"), QStringLiteral("EMAILID"), QStringLiteral("CLIENTCOY = ?"), {"JONES-1"}),
                 QVariant("mary@jones.example"));
        QVERIFY(script.texts().isEmpty());
        QVERIFY(dia.close());
    }

    // The overdue dialog: the closed customer's name, the outstanding test taken when the
    // customer is found, the rows owing and due before the date, its placement section, and the
    // mail road without type, subject or text.
    void overdueDialog()
    {
        DebtorFixture app;
        app.addJones();
        app.addCustomer(QStringLiteral("SHUT"), QStringLiteral("Shut Shop"), QStringLiteral("Shop"), 0, 0);
        ScreenScript script;
        TOverdueStatementDia dia;
        dia.iCoyCode = 1;
        dia.sClientCode = QStringLiteral("SHUT");
        tvtest::showForm(dia);
        QCOMPARE(dia.placementSection(), QStringLiteral("OverdueStatementDia"));
        QCOMPARE(dia.windowTitle(), QStringLiteral("Customer statements for  Kauri Traders"));
        QCOMPARE(dia.CliNameLabel->text(), QStringLiteral("Shut Shop is closed."));
        // A closed customer is still found and named, with "is closed." after the name. With
        // nothing outstanding for SHUT, Print is refused just as it is for a customer without
        // invoices.
        QVERIFY(!dia.bHasInvoices);
        dia.PrintBtn->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("No invoices to print.")});

        // Setting the text is enough to run the look-up; no button is needed. The flag must turn
        // from false for SHUT to true for JONES, otherwise the refusal above would go on blocking
        // the preview.
        dia.CliCodeEdit->setText(QStringLiteral("JONES"));
        QCOMPARE(dia.CliNameLabel->text(), QStringLiteral("Mary Jones"));
        QVERIFY(dia.bHasInvoices);
        dia.DatePicker->setDate(QDate(2025, 4, 20));  // 2002 falls due on the date itself: not listed
        dia.PreviewBtn->click();
        const QString text = previewText(QStringLiteral("Statement"));
        QVERIFY2(text.contains(QStringLiteral("2001 Goods 2001 200.00")), qPrintable(text));
        // The search leaves out the amount, so a line for 2002 would be noticed whatever sum it
        // carried. The total of 200.00 confirms that 2001 alone was counted.
        QVERIFY(!text.contains(QStringLiteral("2002 Goods 2002")));
        QCOMPARE(dueLine(text), QStringLiteral("Total due: 200.00"));
        closePreview(QStringLiteral("Statement"));

        // The overdue dialog gives the sender the same file name as the customer statement but
        // leaves type, standard text and subject empty. The handler cancels, so no mail has to be
        // waited for.
        script.onDialog<TEmailOrderForm>([](TEmailOrderForm &sender) {
            QVERIFY(sender.sType.isEmpty());
            QVERIFY(!sender.bUseStandText);
            QVERIFY(sender.edSubject->text().isEmpty());
            QCOMPARE(sender.sFileLoc, paths::programFile(QStringLiteral("statement.pdf")));
            sender.btnCancel->click();
        });
        dia.EmailBtn->click();
        // The PDF exists although the sending was cancelled, which shows that it is written when
        // the e-mail button is pressed and not when the mail goes out. Its 200.00 also tells it
        // from the 144.50 statement of the other dialog.
        QVERIFY(readers::pdfText(paths::programFile(QStringLiteral("statement.pdf"))).simplified().contains(
            QStringLiteral("Total due: 200.00")));
        QCOMPARE(script.dialogsRun(), QStringList{QStringLiteral("TEmailOrderForm")});
        QVERIFY(dia.close());
    }

    // The invoice list's "Statement" opens the dialog on the highlighted row's customer.
    void invoiceListOpensTheStatementDialog()
    {
        DebtorFixture app;
        ScreenScript script;
        TInvoicesMainForm list;
        list.iCoyCode = 1;
        tvtest::showForm(list);
        // Without a row there would be no highlighted customer, and the comparison of the codes
        // below would prove nothing.
        QVERIFY(list.DBGrid1->rowCount() > 0);
        // The code is trimmed because the dialog is expected to receive it without padding. It is
        // read before the click and captured by value, so the handler compares against the row
        // that was highlighted at that moment.
        const QString code = list.InvoiceQuery.str(QStringLiteral("CLICODE")).trimmed();
        script.onDialog<TSelClientStatementDia>([code](TSelClientStatementDia &dia) {
            QCOMPARE(dia.iCoyCode, 1);
            QCOMPARE(dia.sClientCode, code);
            dia.ExitBtn->click();
        });
        list.StatementBtn->click();
        QCOMPARE(script.dialogsRun(), QStringList{QStringLiteral("TSelClientStatementDia")});
        QVERIFY(list.close());
    }
};

// The aged report and the aged list share the work table WOBDEBT. Three of the four tests end by
// counting its rows, because a run left behind would mix with later ones or fill the table up.
class TestAgedDebtorWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Dated by due date: the receipt lowers the bucket of the invoice it pays; the report's
    // lines and totals; one preview at a time; the work table empty once the preview goes;
    // the report saved as CSV and Excel and read back.
    void agedDebtorsDialog()
    {
        DebtorFixture app;
        app.addJones();
        ScreenScript script;
        TClientAgedDebtorsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Aged Debtors Analysis Report"));
        QCOMPARE(form.DateTimePicker1->date(), QDate::currentDate());
        form.DateTimePicker1->setDate(QDate(2025, 3, 31));
        form.PreviewBtn->click();
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Debtors"));
        QVERIFY(preview);
        // 297 by 210 millimetres is A4 in landscape; the run of statements further down uses
        // another paper.
        QCOMPARE(preview->document().pageSize, QSizeF(297, 210));
        const report::Page &page = preview->document().page(1);
        QVERIFY(page.says(QStringLiteral("Aged Debtors Report - to  31 March 2025")));
        QVERIFY(page.says(QStringLiteral("Customer Current 30 days 60 days 90 Days + Due")));
        // The figures follow the headings: Current, 30, 60, 90 days and over, then Due, which is
        // the sum of the four: 150.00 + 0.00 + 0.00 + 0.00 = 150.00.
        QVERIFY2(page.says(QStringLiteral("JONES Mary Jones 150.00 0.00 0.00 0.00 150.00")), qPrintable(page.lines().join('\n')));
        // The rows stay in the work table as long as the preview is open. This check gives the
        // count of 0 after closing its meaning, since a table that was never filled would pass
        // that too.
        QVERIFY(app.count(QStringLiteral("WOBDEBT")) > 0);

        QTemporaryDir dir;
        QVERIFY(report::exportDocument(preview->document(), report::ExportFormat::Csv, dir.filePath(QStringLiteral("aged.csv"))));
        QFile csv(dir.filePath(QStringLiteral("aged.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        bool ok = false;
        const QList<QStringList> rows = readers::parseCsv(csv.readAll(), &ok);
        QVERIFY(ok);
        bool jones = false;
        // Code and name share one cell, so the customer is found by the joined text. The flag is
        // set by whether the same row also holds the amount, so a 150.00 elsewhere in the export
        // does not satisfy it.
        for (const QStringList &row : rows)
            if (row.contains(QStringLiteral("JONES Mary Jones")))
                jones = row.contains(QStringLiteral("150.00"));
        QVERIFY(jones);
        QVERIFY(report::exportDocument(preview->document(), report::ExportFormat::Xlsx, dir.filePath(QStringLiteral("aged.xlsx"))));
        const readers::Sheet sheet = readers::readXlsx(dir.filePath(QStringLiteral("aged.xlsx")), &ok);
        QVERIFY(ok);
        QVERIFY(sheet.values.values().contains(QStringLiteral("JONES Mary Jones")));

        form.PrintBtn->click();
        QVERIFY(!form.close());
        QCOMPARE(script.texts(), (QStringList{"The preview is already active.  Reselect it.",
                                              "The preview is still active.  Close it."}));
        // The order matters: the form refuses to close while its preview is open, and closing the
        // preview is what empties the work table. The count is taken before the form closes, so
        // the form's own closing cannot be what cleared it.
        preview->close();
        QCOMPARE(app.count(QStringLiteral("WOBDEBT")), 0);
        QVERIFY(form.close());
    }

    // The list ages by entry date as of today; its statements of the run and of the third row;
    // its own run removed on Exit, not another desktop's.
    void agedDebtorsListAndItsStatements()
    {
        DebtorFixture app;
        app.addJones();
        // A row of another desktop's run, told apart by its KEYCODE. It has the same company
        // number as the list under test, so a clean-up by company alone would remove it too and
        // the count of 1 at the end would fail.
        app.insert(QStringLiteral("WOBDEBT"), {{"KEYCODE", "1-99"}, {"COYCODE", 1}, {"CLIENTDESC", "ELSEWHERE"}, {"AMOUNTDUE", 5.0}});
        ScreenScript script;
        TAgedDebtorsListForm list;
        list.iCoyCode = 1;
        tvtest::showForm(list);
        QCOMPARE(list.windowTitle(), QStringLiteral("Customer statements for :  Kauri Traders"));
        // An empty wait text and an enabled Exit button mean that the ageing run is finished by
        // the time showForm returns, so the grid can be read at once.
        QVERIFY(list.WaitLabel->text().isEmpty());
        QVERIFY(list.ExitBtn->isEnabled());
        // The list runs from the oldest debt to the current one, the reverse of the report. Column
        // 1 is therefore "90 + days" and column 2 "60 days" in the colour checks below.
        QCOMPARE(list.DBGrid1->titles(), (QStringList{"Customer", "90 + days", "60 days", "30 days", "Current"}));
        // The oldest debt in white on red, 60 days on yellow.
        const QModelIndex oldest = list.DBGrid1->model()->index(0, 1);
        QCOMPARE(oldest.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
        QCOMPARE(oldest.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
        QCOMPARE(list.DBGrid1->model()->index(0, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        const int rows = list.DBGrid1->rowCount();
        QVERIFY(rows >= 3);
        // -1 marks a customer who was not found, and the check after the loop stops the test
        // before that value is used as a row number.
        int jonesRow = -1;
        for (int r = 0; r < rows; ++r)
            if (list.DBGrid1->cellText(r, 0) == QLatin1String("JONES Mary Jones"))
                jonesRow = r;
        QVERIFY(jonesRow >= 0);
        // Entered in February and March of last year: all of it 90 days and over.
        QCOMPARE(list.DBGrid1->rowTexts(jonesRow), (QStringList{"JONES Mary Jones", "255.00", "0.00", "0.00", "0.00"}));

        list.FromCheck->setChecked(true);
        QCOMPARE(list.DateLabel->text(), QStringLiteral("Payments due since."));
        list.FromCheck->setChecked(false);
        list.DatePicker->setDate(QDate(2025, 3, 31));
        list.DBGrid1->setCurrentRow(jonesRow);
        list.SelectedBtn->click();
        QString text = previewText(QStringLiteral("Debtors"));
        QVERIFY2(text.contains(QStringLiteral("Mary Jones")), qPrintable(text));
        // The statement of the highlighted row comes to the same 144.50 that the customer's own
        // dialog shows for this date.
        QCOMPARE(dueLine(text), QStringLiteral("Total due: 144.50"));
        // Both buttons open their preview under the caption "Debtors", so the statement of one
        // customer also blocks the run for the whole list until it is closed.
        list.AllBtn->click();
        QVERIFY(!list.close());
        QCOMPARE(script.texts(), (QStringList{"The preview is already active.  Reselect it.",
                                              "The preview is still active.  Close it."}));
        closePreview(QStringLiteral("Debtors"));

        list.AllBtn->click();
        report::PreviewWindow *all = report::findPreview(QStringLiteral("Debtors"));
        QVERIFY(all);
        // 215.9 by 279.4 millimetres is US Letter in portrait.
        QCOMPARE(all->document().pageSize, QSizeF(215.9, 279.4));
        // The run has as many pages as the grid has rows, one statement page for each customer
        // listed.
        QCOMPARE(all->document().pageCount(), rows);
        all->close();

        QVERIFY(list.close());
        QCOMPARE(app.count(QStringLiteral("WOBDEBT")), 1);  // the other desktop's run stays
    }

    // The outstanding debtors window: the shared owing rule, refreshed on activation, the
    // outstanding invoices report and the overdue dialog of the highlighted row.
    void outstandingDebtorsWindow()
    {
        DebtorFixture app;
        app.addJones();
        // Two invoices that are settled without being fully paid: 80.00 less 80.00 written off is
        // 0.00, and 90.00 less 60.00 paid less 30.00 written off is 0.00. A rule that ignored
        // write-offs would list both.
        app.addInvoice(QStringLiteral("SMART"), 1010, 80.0, {{"WROFF", 80.0}});
        app.addInvoice(QStringLiteral("SMART"), 1011, 90.0, {{"AMTPAID", 60.0}, {"WROFF", 30.0}});
        ScreenScript script;
        TDebtorsMainForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.placementSection(), QStringLiteral("DebtorsMainForm"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Outstanding debtors for : Kauri Traders"));
        QCOMPARE(form.DBGrid1->titles(),
                 (QStringList{"Invoice", "Customer", "Date due", "Total due", "Paid ", "Credit", "Debit", "Job card"}));
        QStringList numbers;
        for (int r = 0; r < form.DBGrid1->rowCount(); ++r)
            numbers << form.DBGrid1->cellText(r, 0);
        // 1006 paid, 1007 overpaid, 1008 settled by refund, 1010 and 1011 written off.
        QCOMPARE(numbers, (QStringList{"1009", "1005", "2001", "2002"}));

        // The payment is written straight to the table, behind the open window. 1005 is over
        // 230.00 and is now settled, so activation has to read the rows again and the grid drops
        // from four to three.
        app.update(QStringLiteral("DEBTORS"), QStringLiteral("INVOICENO = ?"), {1005}, {{"AMTPAID", 230.0}});
        form.raiseActivation();
        QCOMPARE(form.DBGrid1->rowCount(), 3);

        form.OutstandingBtn->click();
        const QString text = previewText(QStringLiteral("Debtors"));
        QVERIFY2(text.contains(QStringLiteral("Outstanding invoice report")), qPrintable(text));
        // What the window lists, less the 10.00 that 1007 was overpaid.
        QVERIFY(text.contains(QStringLiteral("Total outstanding : 420.00")));
        form.OutstandingBtn->click();
        QVERIFY(!form.close());
        QCOMPARE(script.texts(), (QStringList{"The preview is already active.  Reselect it.",
                                              "The preview is still active.  Close it."}));
        closePreview(QStringLiteral("Debtors"));

        // With 1005 gone the rows are 1009, 2001 and 2002, counted from 0. Row 2 is therefore
        // 2002, an invoice of JONES, and that is the customer the dialog must receive.
        form.DBGrid1->setCurrentRow(2);
        script.onDialog<TOverdueStatementDia>([](TOverdueStatementDia &dia) {
            QCOMPARE(dia.iCoyCode, 1);
            QCOMPARE(dia.sClientCode, QStringLiteral("JONES"));
            dia.ExitBtn->click();
        });
        script.onDialog<TClientAgedDebtorsForm>([](TClientAgedDebtorsForm &aged) { aged.ExitBtn->click(); });
        script.onDialog<TAgedDebtorsListForm>([](TAgedDebtorsListForm &list) { list.ExitBtn->click(); });
        form.OverdueBtn->click();
        form.AgedBtn->click();
        form.StatementsBtn->click();
        QCOMPARE(script.dialogsRun(),
                 (QStringList{"TOverdueStatementDia", "TClientAgedDebtorsForm", "TAgedDebtorsListForm"}));
        // The aged dialog and the aged list were opened and left again without a preview, and
        // neither may leave rows in the work table.
        QCOMPARE(app.count(QStringLiteral("WOBDEBT")), 0);
        QVERIFY(form.close());
    }

    // The report's rows: entry date, age, invoice, the customer of the invoice's key, amount and
    // what is outstanding, a write-off taken off; a company with nothing outstanding prints its
    // headings and 0.00.
    void outstandingInvoicesReport()
    {
        DebtorFixture app;
        // 90.00 less 40.00 paid less 30.00 written off leaves 20.00 outstanding. The entry date is
        // fixed so that the age can be worked out against the report date below.
        app.addInvoice(QStringLiteral("SMART"), 1011, 90.0, {{"AMTPAID", 40.0}, {"WROFF", 30.0}, {"ENTRYDATE", QDate(2025, 1, 1)}});
        const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
        QList<debtors::OutstandingInvoice> rows;
        QVERIFY(debtors::readOutstandingInvoices(db, 1, rows));
        // By due date: 1011, 1009, 1007 (overpaid by 10.00) and 1005; 1006 and 1008 are settled.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.first().invoiceNo, 1011);
        QCOMPARE(rows.first().customer, QStringLiteral("Ann Smart"));
        QCOMPARE(rows.first().outstanding, 20.0);
        // The overpaid invoice stays in the report with a negative balance, although the window
        // leaves it out. That is why the two totals differ by 10.00 in the test above.
        QCOMPARE(rows[2].outstanding, -10.0);
        const report::Document doc = debtors::outstandingInvoicesReport(db, 1, QDate(2025, 1, 31))->render();
        // From 1 January to 31 January 2025 is 30 days, the second figure of the line. The date is
        // built with the program's own short mask, so the test does not depend on the date format
        // in use.
        QVERIFY2(doc.page(1).says(ui::formatDate(QDate(2025, 1, 1), ui::shortDateMask()) + QStringLiteral(" 30 1011 Ann Smart 90.00 20.00")),
                 qPrintable(doc.page(1).lines().join('\n')));
        QVERIFY(doc.page(1).says(QStringLiteral("Date Days Invoice Customer Amount Outstanding")));

        // Company 2 has nothing outstanding. The report must still render one page with its
        // heading and a zero total, not an empty document.
        const report::Document none = debtors::outstandingInvoicesReport(db, 2)->render();
        QCOMPARE(none.pageCount(), 1);
        QVERIFY(none.page(1).says(QStringLiteral("Outstanding invoice report")));
        QVERIFY(none.page(1).says(QStringLiteral("Total outstanding : 0.00")));
    }
};

TV_TEST_CLASS(TestStatementDialogs)
TV_TEST_CLASS(TestAgedDebtorWindows)
#include "tst_debtorwindows.moc"
