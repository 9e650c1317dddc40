// The three pickers of the receipts: the unpaid-invoice list and the receipts list as tables of
// searches and sorts on a small company (two customers whose codes share letters; a paid, an
// unpaid, an overpaid and a refunded invoice), and the receipt invoice picker with its customers,
// job cards and debtor rows.

#include "DebtorFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "customers/ClientList.h"
#include "debtors/ClientReceipts.h"
#include "debtors/CoyUnpaidInvList.h"
#include "debtors/PaymentsList.h"
#include "invoicing/InvoicePosting.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QHeaderView>
#include <QTest>
#include <QToolButton>

using tvtest::DebtorFixture;
using tvtest::ScreenScript;

namespace {

// Gives the shown text of one grid column from the top row down, so a comparison with a fixed list
// checks which rows are there and their order at once. An empty grid gives an empty list. Column 1
// is the invoice number in both list pickers.
QStringList column(ui::Grid *grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cellText(r, c);
    return out;
}

// The receipts of the receipts list: SMITH 1005, SMART 1007 and 1008.
void addReceipts(DebtorFixture &app)
{
    // Narrative, payment date and amount all rank these three rows the same way: 1008 (A, 1 July,
    // 10.00), 1005 (B, 2 July, 30.00), 1007 (C, 3 July, 60.00). The invoice numbers rank them
    // 1005, 1007, 1008. The expected orders of the receipts list tests rest on this, so a changed
    // value here has to be carried into them.
    app.addReceiptRow(QStringLiteral("SMITH"), QStringLiteral("1005"), 30.0, {{"PAY_DATE", QDate(2024, 7, 2)}, {"NARRATIVE", "B"}});
    app.addReceiptRow(QStringLiteral("SMART"), QStringLiteral("1007"), 60.0, {{"PAY_DATE", QDate(2024, 7, 3)}, {"NARRATIVE", "C"}});
    app.addReceiptRow(QStringLiteral("SMART"), QStringLiteral("1008"), 10.0, {{"PAY_DATE", QDate(2024, 7, 1)}, {"NARRATIVE", "A"}});
    // This receipt belongs to company 2. The pickers under test are opened for company 1, so if
    // the company were not filtered, 1007 would show twice in the expected lists.
    app.addReceiptRow(QStringLiteral("SMART"), QStringLiteral("1007"), 5.0, {{"COYCODE", "2"}});
}

}  // namespace

// Each test sets up its own fixture database, then the screen script, then the form, so no data
// passes from one test to the next. The form is declared last and is therefore destroyed first,
// while the database it reads still exists.
class TestReceiptPickers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Not settled: the unpaid 1005 and 1009, the overpaid 1007; not the paid 1006 nor 1008,
    // whose 80.00 received and 20.00 refunded settle it.
    void unpaidListSearchesAndSorts_data()
    {
        // The action is a small script of words that the test below plays on the form: "code",
        // "name" and "invoice" each take the next word as text to type, "title" takes one or more
        // column numbers, and "all" stands alone. An empty action checks the list as it opens.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("invoices");
        // The descending order turns the rows within a customer round as well: SMITH comes before
        // SMART, and 1009 before 1005.
        QTest::newRow("opening: by customer, Z to A") << "" << QStringList{"1009", "1005", "1007"};
        // The text is looked for anywhere in the code and in either case: "sm" is in both SMITH
        // and SMART, while "it" in the next row is in SMITH only. The order here is the reverse of
        // the one the first click on the Date Due title gives.
        QTest::newRow("code in any case, by due date") << "code sm" << QStringList{"1005", "1007", "1009"};
        QTest::newRow("code of one customer") << "code it" << QStringList{"1005", "1009"};
        // A code that matches nobody does not empty the list: all three unsettled invoices come
        // back in the opening order.
        QTest::newRow("code of nobody: by customer") << "code zz" << QStringList{"1009", "1005", "1007"};
        // Both Ann Smart and John Smith contain "sm", but a name search settles on one customer,
        // so only Ann Smart's 1007 is left. The code search above keeps both customers.
        QTest::newRow("name of two customers: the first") << "name sm" << QStringList{"1007"};
        QTest::newRow("name of nobody") << "name zz" << QStringList{"1009", "1005", "1007"};
        QTest::newRow("invoice number") << "invoice 1009" << QStringList{"1009"};
        // Unlike a code or name without a match, an invoice number that is not among the unsettled
        // ones leaves the list empty.
        QTest::newRow("paid invoice number") << "invoice 1006" << QStringList{};
        QTest::newRow("Display All") << "all" << QStringList{"1007", "1005", "1009"};
        QTest::newRow("Name title") << "title 0" << QStringList{"1007", "1005", "1009"};
        QTest::newRow("Invoice No. title") << "title 1" << QStringList{"1005", "1007", "1009"};
        // A second click on the same title turns the order round: 1005, 1007, 1009 becomes 1009,
        // 1007, 1005.
        QTest::newRow("Invoice No. title twice") << "title 1 1" << QStringList{"1009", "1007", "1005"};
        QTest::newRow("Narrative title") << "title 2" << QStringList{"1005", "1007", "1009"};
        QTest::newRow("Invoice Date title") << "title 3" << QStringList{"1005", "1007", "1009"};
        QTest::newRow("Date Due title") << "title 4" << QStringList{"1009", "1007", "1005"};
        QTest::newRow("Amount Due title") << "title 5" << QStringList{"1007", "1009", "1005"};
        QTest::newRow("Paid title twice") << "title 6 6" << QStringList{"1007", "1009", "1005"};
        // Sorting after a search must not bring the other customer back: 1007 belongs to SMART and
        // stays out.
        QTest::newRow("title keeps the code search") << "code it title 1" << QStringList{"1005", "1009"};
    }
    void unpaidListSearchesAndSorts()
    {
        QFETCH(QString, action);
        DebtorFixture app;
        ScreenScript script;
        TCoyUnpaidInvoiceListForm picker;
        picker.iCoyCode = 1;
        tvtest::showForm(picker);
        // The list opens descending, which is why the first click on a title in the rows above
        // gives the ascending order.
        QCOMPARE(picker.sortDirection(), QStringLiteral("DESC"));
        const QStringList words = action.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Plays the action word by word. The ++i inside a branch consumes that word's argument, so
        // it is not read as a command on the next turn. "title" goes on for as long as the next
        // word starts with a digit: "title 1 1" clicks column 1 twice. A word not named here does
        // nothing, so a new kind of action needs its own branch.
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QString &w = words.at(i);
            if (w == QLatin1String("code"))
                QTest::keyClicks(picker.CodeEdit, words.at(++i));
            else if (w == QLatin1String("name"))
                QTest::keyClicks(picker.NameEdit, words.at(++i));
            else if (w == QLatin1String("invoice"))
                QTest::keyClicks(picker.InvNoSrchEdit, words.at(++i));
            else if (w == QLatin1String("all"))
                picker.DisplayAllBtn->click();
            else if (w == QLatin1String("title"))
                while (i + 1 < words.size() && words.at(i + 1).at(0).isDigit())
                    picker.DBGrid1->clickTitle(words.at(++i).toInt());
        }
        QTEST(column(picker.DBGrid1, 1), "invoices");
        // No search or sort in these rows may raise a message, not even one that finds nothing.
        QVERIFY(script.texts().isEmpty());
        picker.close();
    }

    // Checks the fixed face of the form first, then what Select hands back when the list is empty.
    void unpaidListColumnsAndSelect()
    {
        DebtorFixture app;
        ScreenScript script;
        TCoyUnpaidInvoiceListForm picker;
        picker.iCoyCode = 1;
        tvtest::showForm(picker);
        QCOMPARE(picker.placementSection(), QStringLiteral("CoyUnpaidInvoiceListForm"));
        QCOMPARE(picker.helpContext(), 1380);
        // The titles are compared exactly, including the space in front of "Amount Due".
        QCOMPARE(picker.DBGrid1->titles(), (QStringList{"Name", "Invoice No.", "Narrative", "Invoice Date", "Date Due",
                                                        " Amount Due", "Paid/Written off"}));
        // Row 2 is the last one in the opening order 1009, 1005, 1007. The day is shown without a
        // leading zero, the month with one, and amounts have two decimals. The invoice is
        // overpaid: 60.00 against 50.00.
        QCOMPARE(picker.DBGrid1->rowTexts(2),
                 (QStringList{"Ann Smart", "1007", "Goods 1007", "8/05/2024", "23/06/2024", "50.00", "60.00"}));
        QCOMPARE(picker.DBGrid1->horizontalHeader()->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(picker.CloseBtn->isDefault());
        picker.DBGrid1->clickTitle(1);
        // The bold title marks the column the list is sorted by, so it has to move when another
        // title is clicked.
        QVERIFY(picker.DBGrid1->column(1).isTitleBold());
        QVERIFY(!picker.DBGrid1->column(0).isTitleBold());

        // The list follows the typing: after "12" it shows invoice 12, which does not exist, and
        // the "a" then raises the error without a new read.
        QTest::keyClicks(picker.InvNoSrchEdit, QStringLiteral("12a"));
        QCOMPARE(script.lastText(), QStringLiteral("'12a' is not a valid invoice number."));
        QCOMPARE(script.messages().last().kind, ui::MsgKind::Error);
        picker.DBGrid1->setCurrentRow(0);
        picker.SelectBtn->click();
        // Select closes with mrOk even when there is no row to take. The result alone therefore
        // does not say that an invoice was chosen; the "0" in CodeHolder and the empty customer
        // code do.
        QCOMPARE(picker.result(), int(ui::mrOk));
        // The list of invoice 12 stayed: it is empty.
        QCOMPARE(picker.CodeHolder, QStringLiteral("0"));
        QCOMPARE(picker.sCliCode, QString());
    }

    void unpaidListSelectAndCustomerPicker()
    {
        DebtorFixture app;
        ScreenScript script;
        // The handler answers the customer list that ClientBtn opens, so it has to be registered
        // before the click. A failing QVERIFY inside it returns from the handler only, not from
        // the test.
        script.onDialog<TClientListForm>([](TClientListForm &clients) {
            QVERIFY(!clients.SelectButton->isHidden());
            for (int r = 0; r < clients.DBGrid1->rowCount(); ++r)
                if (clients.DBGrid1->cellText(r, 0) == QLatin1String("SMART"))
                    clients.DBGrid1->setCurrentRow(r);
            clients.SelectButton->click();
        });
        TCoyUnpaidInvoiceListForm picker;
        picker.iCoyCode = 1;
        tvtest::showForm(picker);
        picker.ClientBtn->click();
        // The chosen code is put into the code box and narrows the list just as typing it would,
        // which leaves SMART's only unsettled invoice.
        QCOMPARE(picker.CodeEdit->text(), QStringLiteral("SMART"));
        QCOMPARE(column(picker.DBGrid1, 1), QStringList{"1007"});
        // No row is set as current first: the remaining row is already the one that Select takes.
        picker.SelectBtn->click();
        QCOMPARE(picker.CodeHolder, QStringLiteral("1007"));
        QCOMPARE(picker.sCliCode, QStringLiteral("SMART"));
    }

    void receiptsListSearchesAndSorts_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("invoices");
        QTest::addColumn<QString>("name");
        // SMITH comes before SMART, and 1008 before 1007 within SMART. The name label stays empty
        // until a customer search is made.
        QTest::newRow("opening: by customer, Z to A") << "" << QStringList{"1005", "1008", "1007"} << "";
        QTest::newRow("code of one customer") << "code ma" << QStringList{"1008", "1007"} << "Ann Smart";
        // The list keeps the receipts of both matching customers, but the label has room for one
        // name: that of SMITH, whose receipt is on top.
        QTest::newRow("code of both: the first named") << "code sm" << QStringList{"1005", "1008", "1007"} << "John Smith";
        // With no match all receipts return, and the label says so. The order runs 1008, 1007,
        // 1005 and is neither the opening one nor that of the Customer code title.
        QTest::newRow("code of nobody") << "code zz" << QStringList{"1008", "1007", "1005"} << "No customer code match.";
        // The newest payment comes first: 3, 2 and 1 July give 1007, 1005, 1008.
        QTest::newRow("Display All: by payment date") << "all" << QStringList{"1007", "1005", "1008"} << "";
        QTest::newRow("Customer code title") << "title 0" << QStringList{"1007", "1008", "1005"} << "";
        QTest::newRow("Invoice No. title") << "title 1" << QStringList{"1005", "1007", "1008"} << "";
        QTest::newRow("Narrative title") << "title 2" << QStringList{"1008", "1005", "1007"} << "";
        QTest::newRow("Payment date title") << "title 3" << QStringList{"1008", "1005", "1007"} << "";
        QTest::newRow("Payment title") << "title 4" << QStringList{"1008", "1005", "1007"} << "";
        QTest::newRow("Payment title twice") << "title 4 4" << QStringList{"1007", "1005", "1008"} << "";
        // The sort works within the searched customer: 1 July puts 1008 before 1007, SMITH's 1005
        // stays out and the name stays on the label.
        QTest::newRow("title keeps the customer") << "code ma title 3" << QStringList{"1008", "1007"} << "Ann Smart";
    }
    void receiptsListSearchesAndSorts()
    {
        QFETCH(QString, action);
        DebtorFixture app;
        // The receipts must be in the database before the form is shown, since the opening list is
        // checked without a further read.
        addReceipts(app);
        ScreenScript script;
        TPaymentsListForm picker;
        picker.iCoyCode = 1;
        tvtest::showForm(picker);
        const QStringList words = action.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QString &w = words.at(i);
            if (w == QLatin1String("code"))
                QTest::keyClicks(picker.CodeEdit, words.at(++i));
            else if (w == QLatin1String("all"))
                picker.DisplayAllBtn->click();
            else if (w == QLatin1String("title"))
                while (i + 1 < words.size() && words.at(i + 1).at(0).isDigit())
                    picker.DBGrid1->clickTitle(words.at(++i).toInt());
        }
        QTEST(column(picker.DBGrid1, 1), "invoices");
        QTEST(picker.NameLabel->text(), "name");
        picker.close();
    }

    void receiptsListSelect()
    {
        DebtorFixture app;
        addReceipts(app);
        ScreenScript script;
        TPaymentsListForm picker;
        picker.iCoyCode = 1;
        tvtest::showForm(picker);
        QCOMPARE(picker.placementSection(), QStringLiteral("PaymentsListForm"));
        QCOMPARE(picker.DBGrid1->titles(), (QStringList{"Customer code", "Invoice No.", "Narrative", "Payment date", "Payment"}));
        QCOMPARE(picker.DBGrid1->rowTexts(0), (QStringList{"SMITH", "1005", "B", "2/07/2024", "30.00"}));
        // Row 1 of the opening order 1005, 1008, 1007 is SMART's 1008, so both the number and the
        // customer differ from those of the top row.
        picker.DBGrid1->setCurrentRow(1);
        picker.SelectBtn->click();
        QCOMPARE(picker.CodeHolder, QStringLiteral("1008"));
        QCOMPARE(picker.sCliCode, QStringLiteral("SMART"));
    }

    void receiptInvoicePicker()
    {
        DebtorFixture app;
        ScreenScript script;
        TClientReceiptsForm picker;
        picker.iCoyCode = 1;
        // A job number from an earlier use must not survive: opening the form clears it, as
        // checked below, so a caller cannot take it for the job of the new choice.
        picker.sJobNum = QStringLiteral("left over");
        tvtest::showForm(picker);
        QCOMPARE(picker.windowTitle(), QStringLiteral("Client Invoices"));
        QCOMPARE(picker.helpContext(), 1330);
        QCOMPARE(picker.placementSection(), QStringLiteral("ClientReceiptsForm"));
        QCOMPARE(picker.sJobNum, QString());
        QCOMPARE(picker.ClientCodeEdit->text(), QStringLiteral("SMITH"));
        QCOMPARE(picker.ClientNameLabel->text(), QStringLiteral("John Smith"));
        QCOMPARE(picker.DebtorGrid->titles(), (QStringList{"Invoice No.", "Journal Account", "Description", "Job card",
                                                           "Due Date", "Amount", "Total Due"}));
        // Settled invoices are listed too.
        QCOMPARE(picker.DebtorGrid->rowTexts(1), (QStringList{"1006", "200", "Goods 1006", "None", "24/06/2024", "100.00", "0.00"}));
        QCOMPARE(picker.DebtorGrid->rowTexts(2).value(3), QStringLiteral("SMITH-1"));
        // The job box follows the current invoice: it is hidden on opening and appears once the
        // row with job card SMITH-1 becomes current.
        QVERIFY(picker.JobGroup->isHidden());
        picker.DebtorGrid->setCurrentRow(2);
        QVERIFY(!picker.JobGroup->isHidden());
        QCOMPARE(picker.JobCodeEdit->text(), QStringLiteral("SMITH-1"));
        QCOMPARE(picker.JobDescEdit->text(), QStringLiteral("Fence repair"));
        // The job box moved to another card: Select still returns the invoice's own job.
        picker.JobNavigator->press(ui::Navigator::Next);
        QCOMPARE(picker.JobCodeEdit->text(), QStringLiteral("SMITH-2"));
        picker.SelectBtn->click();
        QCOMPARE(picker.result(), int(ui::mrOk));
        QCOMPARE(picker.sAcctNo, QStringLiteral("200"));
        QCOMPARE(picker.sInvoiceNum, QStringLiteral("1009"));
        QCOMPARE(picker.sClientCode, QStringLiteral("SMITH"));
        QCOMPARE(picker.sJobNum, QStringLiteral("SMITH-1"));
    }

    // A job invoice raised in the invoice window carries the whole job number in its debtor
    // row, and the picker returns its job; an older row that holds only the first ten
    // characters of the number is read by its job link.
    void receiptInvoicePickerReturnsTheJobOfAJobInvoice()
    {
        // The customer code is exactly ten characters long, so the first ten characters of the job
        // number WELLINGTON-12 are just WELLINGTON, and the part that tells its jobs apart is
        // lost.
        DebtorFixture app;
        app.addCustomer(QStringLiteral("WELLINGTON"), QStringLiteral("Wellington Motors"), QStringLiteral("Motors"));
        app.insert(QStringLiteral("CLIJOBS"), {{"COYCODE", "1"}, {"CLICODE", "WELLINGTON"}, {"CLIENTCOY", "WELLINGTON-1"},
                                                {"JOBNO", "WELLINGTON-12"}, {"CLIJOBNO", "WB12"},
                                                {"CLIJOBLINK", "WELLINGTON-12-1-0"}, {"DESC", "Workshop roof"}});
        // The first invoice is saved by the posting code itself instead of being inserted as rows,
        // so the picker reads what that code really writes. The job number goes in as the order
        // number, with isJob set.
        invoicing::HeaderEntry e;
        e.coyCode = 1;
        e.cliCode = QStringLiteral("WELLINGTON");
        e.invoiceNo = QStringLiteral("1020");
        e.orderNo = QStringLiteral("WELLINGTON-12");
        e.jobCosting = true;
        e.isJob = true;
        e.invDate = QDate(2024, 7, 1);
        e.dueDate = QDate(2024, 7, 20);
        e.desc = QStringLiteral("Roof, first stage");
        QVERIFY(invoicing::saveInvoiceHeader(app.database(), e).ok);
        // Makes sure of the starting point: the debtor row holds all thirteen characters, so the
        // picker can find the job of 1020 by its number.
        QCOMPARE(app.value(QStringLiteral("DEBTORS"), QStringLiteral("CLIJOBNO"), QStringLiteral("INVOICENO = ?"), {1020})
                     .toString(),
                 QStringLiteral("WELLINGTON-12"));
        // The older kind of row: its number is cut to WELLINGTON, and only the link
        // WELLINGTON-12-1-0, the same as on the job card inserted above, leads to the job.
        app.addInvoice(QStringLiteral("WELLINGTON"), 1021, 40.0, {{"CLIJOBNO", "WELLINGTON"}, {"CLIJOBLINK", "WELLINGTON-12-1-0"}},
                       {{"CLIJOBNO", "WELLINGTON-12"}, {"CLIJOBCOY", "WELLINGTON-12-1"}});

        ScreenScript script;
        TClientReceiptsForm picker;
        picker.iCoyCode = 1;
        tvtest::showForm(picker);
        picker.ClientCodeEdit->setText(QStringLiteral("WELLINGTON"));
        picker.SearchBtn->click();
        QCOMPARE(picker.ClientNameLabel->text(), QStringLiteral("Wellington Motors"));
        QCOMPARE(column(picker.DebtorGrid, 0), (QStringList{"1020", "1021"}));
        // Both rows show the whole job number, although the one of 1021 holds only the cut one.
        QCOMPARE(column(picker.DebtorGrid, 3), (QStringList{"WELLINGTON-12", "WELLINGTON-12"}));
        picker.DebtorGrid->setCurrentRow(1);
        QVERIFY(!picker.JobGroup->isHidden());
        QCOMPARE(picker.JobCodeEdit->text(), QStringLiteral("WELLINGTON-12"));
        picker.DebtorGrid->setCurrentRow(0);
        picker.SelectBtn->click();
        QCOMPARE(picker.sInvoiceNum, QStringLiteral("1020"));
        QCOMPARE(picker.sClientCode, QStringLiteral("WELLINGTON"));
        QCOMPARE(picker.sJobNum, QStringLiteral("WELLINGTON-12"));
    }

    void receiptInvoicePickerMovesAndSearches()
    {
        DebtorFixture app;
        ScreenScript script;
        TClientReceiptsForm picker;
        picker.iCoyCode = 1;
        tvtest::showForm(picker);
        picker.ClientNavigator->press(ui::Navigator::Next);
        QCOMPARE(picker.ClientCodeEdit->text(), QStringLiteral("SMART"));
        // Total Due is negative for an overpaid invoice: 1007 has 50.00 due and 60.00 paid, which
        // gives -10.00.
        QCOMPARE(column(picker.DebtorGrid, 6), (QStringList{"-10.00", "20.00"}));
        picker.ClientCodeEdit->setText(QStringLiteral("OLD"));
        picker.SearchBtn->click();
        QCOMPARE(picker.ClientNameLabel->text(), QStringLiteral("Old Timer"));
        picker.ClientCodeEdit->setText(QStringLiteral("NOPE"));
        picker.SearchBtn->click();
        QCOMPARE(picker.ClientNameLabel->text(), QStringLiteral("Not found."));
        // A failed search changes the label but not the customer list, which stays on the last
        // customer found, here OLD.
        QCOMPARE(picker.ClientsList.str(QStringLiteral("CLICODE")), QStringLiteral("OLD"));
        picker.DebtorGrid->setCurrentRow(0);
        picker.SelectBtn->click();
        // With no invoice row to take, Select leaves the number and the job empty instead of
        // keeping older values.
        QCOMPARE(picker.sInvoiceNum, QString());
        QCOMPARE(picker.sJobNum, QString());
        picker.ExitBtn->click();
    }

    void receiptInvoicePickerWithoutCustomers()
    {
        DebtorFixture app;
        ScreenScript script;
        TClientReceiptsForm picker;
        // Company 2 has no customers in the fixture. The form must still open, with an empty code
        // box and grid and a message in place of the name.
        picker.iCoyCode = 2;
        tvtest::showForm(picker);
        QCOMPARE(picker.ClientCodeEdit->text(), QString());
        QCOMPARE(picker.ClientNameLabel->text(), QStringLiteral("No clients set up for this company."));
        QCOMPARE(picker.DebtorGrid->rowCount(), 0);
        picker.ExitBtn->click();
        QCOMPARE(picker.result(), int(ui::mrCancel));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included after
// it for the test to link.
TV_TEST_CLASS(TestReceiptPickers)
#include "tst_pickers.moc"
