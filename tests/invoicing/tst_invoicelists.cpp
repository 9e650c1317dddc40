// The invoice list and the three invoice pickers: which invoices each lists and in what order,
// the status filters under the one owing rule whatever the sort, title clicks, the searches,
// Select and Close.

#include "AppDatabase.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "invoicing/CliInvLst.h"
#include "invoicing/InvMain.h"
#include "invoicing/LQCInvLst.h"
#include "invoicing/LQInvLst.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QTest>

using tvtest::AppDatabase;
using tvtest::ScreenScript;

namespace {

// Amounts of one debtor row, all zero by default, so Debtor{} stands for an invoice with nothing
// paid or written off. The calls below fill it by position: Debtor{60.0, 40.0} is 60 paid and 40
// written off. Reordering the fields would silently change the test data.
struct Debtor {
    double paid = 0.0, wroff = 0.0, credit = 0.0, debit = 0.0, refund = 0.0;
};

// An invoice header of company `coy` with its debtor row (unless `debtor` is null).
void addInvoice(AppDatabase &app, const QString &number, const QString &cliCode, const QDate &invDate,
                const QDate &dueDate, double amount, const std::optional<Debtor> &debtor = Debtor{}, int coy = 1)
{
    const QString coyText = QString::number(coy);
    // For invoice 100 of SMITH in company 1 this gives "100-SMITH-1". The same text goes into
    // INVCLICOY of the invoice and INVCLILNK of the debtor row, which ties the two together. The
    // company at the end keeps equal customer codes of two companies apart.
    const QString key = number + QLatin1Char('-') + cliCode + QLatin1Char('-') + coyText;
    app.insert(QStringLiteral("LQINVOICE"),
               {{"COYCODE", coyText}, {"CLICODE", cliCode}, {"CLIENTCOY", cliCode + QLatin1Char('-') + coyText},
                {"INVCLICOY", key}, {"INVOICENO", number}, {"DESC", QStringLiteral("Invoice ") + number},
                {"INVDATE", invDate}, {"DUEDATE", dueDate}, {"INVAMOUNT", amount}, {"CLIJOBNO", "J" + number}});
    // Passing std::nullopt leaves the invoice header without a debtor row, while the default
    // argument gives it one with zero amounts. The lists treat these two cases differently.
    if (!debtor)
        return;
    app.insert(QStringLiteral("DEBTORS"),
               {{"COYCODE", coyText}, {"CLICODE", cliCode}, {"CLIENTCOY", cliCode + QLatin1Char('-') + coyText},
                {"INVOICENO", number.toDouble()}, {"INVCLILNK", key}, {"DUEDATE", dueDate}, {"AMOUNT", amount},
                {"AMTPAID", debtor->paid}, {"WROFF", debtor->wroff}, {"TOTCREDIT", debtor->credit},
                {"TOTDEBIT", debtor->debit}, {"REFUND", debtor->refund}});
}

// CLIENTCOY is built the same way as in addInvoice, for example "SMITH-1", so customers and their
// invoices meet on that key.
void addCustomer(AppDatabase &app, const QString &code, const QString &fullName, int coy = 1)
{
    const QString coyText = QString::number(coy);
    app.insert(QStringLiteral("CLIENTS"), {{"CLICODE", code}, {"COYCODE", coyText},
                                           {"CLIENTCOY", code + QLatin1Char('-') + coyText}, {"FULLNAME", fullName},
                                           {"CANBILL", 1}, {"OPEN", 1}});
}

// Acme Ltd (company 1) with SMITH and JONES and a spread of invoices; company 2 has one more.
void fillCompany(AppDatabase &app)
{
    app.setCompany({{"BUSNAME", "Acme Ltd"}});
    // The second company reuses the customer code SMITH, so a list that filtered by customer code
    // alone would show invoice 200 as well.
    app.insert(QStringLiteral("LQCNTRL"), {{"COYCODE", 2}, {"BUSNAME", "Other Ltd"}});
    // The leading blanks here and the double blank in the next name are deliberate: the tests
    // expect the grids to show names exactly as stored. The blanks also reveal a sort by name
    // instead of by code, because "  SMITH LTD" would then come before "Ann  Jones".
    addCustomer(app, QStringLiteral("SMITH"), QStringLiteral("  SMITH LTD"));
    addCustomer(app, QStringLiteral("JONES"), QStringLiteral("Ann  Jones"));
    addCustomer(app, QStringLiteral("SMITH"), QStringLiteral("Smith of two"), 2);
    // Paid 60 and 40 written off: nothing owing.
    addInvoice(app, "100", "SMITH", QDate(2024, 2, 1), QDate(2024, 3, 10), 100.0, Debtor{60.0, 40.0});
    // 100 billed less 120 paid leaves -20. The tests expect this invoice under All but under none
    // of Unpaid, Paid and Written off.
    addInvoice(app, "101", "SMITH", QDate(2024, 2, 5), QDate(2024, 3, 15), 100.0, Debtor{120.0});  // overpaid
    // Nothing is owing here either, but the whole amount was written off and none of it paid, so
    // it counts as Written off and not as Paid. Invoice 100, settled by a mix of both, counts as
    // Paid.
    addInvoice(app, "102", "JONES", QDate(2024, 2, 9), QDate(2024, 3, 20), 100.0, Debtor{0.0, 100.0});  // written off
    // The lowest number with the latest due date, so number order and due date order give visibly
    // different results. As text "99" would sort after "105", which shows whether numbers are
    // compared by value.
    addInvoice(app, "99", "JONES", QDate(2024, 1, 20), QDate(2024, 5, 1), 50.0);  // unpaid
    addInvoice(app, "103", "SMITH", QDate(2024, 3, 1), QDate(2024, 4, 1), 80.0, Debtor{30.0});  // unpaid
    // A zero amount leaves nothing owing although nothing was paid; the tests expect it under All
    // alone.
    addInvoice(app, "104", "SMITH", QDate(2024, 3, 2), QDate(2024, 4, 2), 0.0);  // nothing billed
    // Missing from TInvoicesMainForm and TClientInvoiceListForm, but present in the two search
    // pickers, which list invoices without a debtor row too.
    addInvoice(app, "105", "SMITH", QDate(2024, 3, 3), QDate(2024, 4, 3), 70.0, std::nullopt);  // no debtor row
    addInvoice(app, "200", "SMITH", QDate(2024, 2, 1), QDate(2024, 3, 1), 10.0, Debtor{}, 2);
}

// Reads the text the grid displays, from the top row down, so a comparison checks the row order
// and the formatting as well as the content.
QStringList column(const ui::Grid *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cellText(r, col);
    return out;
}

// The sorting column is marked by a bold title font. If the model supplies no font for a title,
// value<QFont>() yields a default font, which counts as not bold.
bool titleBold(const ui::Grid *grid, int col)
{
    return grid->model()->headerData(col, Qt::Horizontal, Qt::FontRole).value<QFont>().bold();
}

}  // namespace

// Every test builds its own AppDatabase and fills it anew, so changes made in one test don't reach
// the next. The database is declared before the form and therefore outlives it.
class TestInvoiceLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void invoiceListStartsWithAllByDueDateLatestFirst()
    {
        AppDatabase app;
        fillCompany(app);
        ScreenScript script;
        TInvoicesMainForm list;
        // The company is set before the form is shown, because the title and the rows are expected
        // to be there as soon as showForm returns.
        list.iCoyCode = 1;
        tvtest::showForm(list);
        QCOMPARE(list.windowTitle(), QStringLiteral("Invoices list for : Acme Ltd"));
        QVERIFY(!(list.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(list.RadioGroup1->itemIndex(), int(TInvoicesMainForm::All));
        // Due dates run from 1 May (99) through 2 April (104) down to 10 March (100). Invoice 105
        // and company 2's invoice 200 are absent.
        QCOMPARE(column(list.DBGrid1, 0), (QStringList{"99", "104", "103", "102", "101", "100"}));
        QCOMPARE(list.DBGrid1->titles(), (QStringList{"Invoice", "Description", "Date due", "Amt. billed", "Amt. Paid",
                                                      "Customer", "Job card/Order No."}));
        // The last row is invoice 100. Its paid column shows 60.00, so the 40 written off is not
        // counted as paid.
        QCOMPARE(list.DBGrid1->rowTexts(5), (QStringList{"100", "Invoice 100", "10 March 2024", "100.00", "60.00",
                                                         "  SMITH LTD", "J100"}));
        QCOMPARE(list.DBGrid1->cellText(0, 5), QStringLiteral("Ann  Jones"));
        QVERIFY(titleBold(list.DBGrid1, 2));
        list.close();
    }

    // One owing rule: what "Unpaid", "Paid" and "Written off" list does not depend on the sort.
    void statusFiltersFollowTheOwingRuleInEverySort_data()
    {
        QTest::addColumn<int>("status");
        // The test sorts what it reads before comparing wherever the order on screen is another
        // one, so these lists have to stay in number order.
        QTest::addColumn<QStringList>("invoices");  // in ascending number order
        QTest::newRow("All") << int(TInvoicesMainForm::All) << QStringList{"99", "100", "101", "102", "103", "104"};
        // Owing: 99 with 50 - 0 = 50 and 103 with 80 - 30 = 50. The overpaid 101 and the zero
        // invoice 104 are not unpaid.
        QTest::newRow("Unpaid") << int(TInvoicesMainForm::Unpaid) << QStringList{"99", "103"};
        QTest::newRow("Paid") << int(TInvoicesMainForm::Paid) << QStringList{"100"};
        QTest::newRow("Written off") << int(TInvoicesMainForm::WrittenOff) << QStringList{"102"};
    }
    void statusFiltersFollowTheOwingRuleInEverySort()
    {
        QFETCH(int, status);
        QFETCH(QStringList, invoices);
        AppDatabase app;
        fillCompany(app);
        ScreenScript script;
        TInvoicesMainForm list;
        list.iCoyCode = 1;
        tvtest::showForm(list);
        list.RadioGroup1->setItemIndex(status);
        QCOMPARE(int(list.status()), status);

        QStringList byDue = column(list.DBGrid1, 0);
        // The rows arrive in due date order, so they are brought into number order first. The
        // comparison goes through toInt() because a text comparison would put "99" behind "104".
        std::sort(byDue.begin(), byDue.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        QCOMPARE(byDue, invoices);
        list.DBGrid1->clickTitle(0);  // by invoice number, ascending
        // Compared without sorting, since the click itself has to produce this order. The list
        // starts descending and a title click flips the direction, hence ascending.
        QCOMPARE(column(list.DBGrid1, 0), invoices);
        list.DBGrid1->clickTitle(5);  // by customer code
        // Several invoices share a customer, and their order within one customer is not part of
        // this check, so just the set of invoices is compared.
        QStringList byCustomer = column(list.DBGrid1, 0);
        std::sort(byCustomer.begin(), byCustomer.end(),
                  [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        QCOMPARE(byCustomer, invoices);
        list.close();
    }

    // The direction is one setting shared by all the titles: it starts descending and flips with
    // each click, whichever title is hit. The three clicks below therefore give ascending,
    // descending, ascending.
    void titleClicksFlipTheDirectionAndBoldTheSortingTitle()
    {
        AppDatabase app;
        fillCompany(app);
        ScreenScript script;
        TInvoicesMainForm list;
        list.iCoyCode = 1;
        tvtest::showForm(list);
        list.DBGrid1->clickTitle(0);
        // Numbers sort by value: 99 before 100.
        QCOMPARE(column(list.DBGrid1, 0), (QStringList{"99", "100", "101", "102", "103", "104"}));
        QVERIFY(titleBold(list.DBGrid1, 0));
        QVERIFY(!titleBold(list.DBGrid1, 2));
        list.DBGrid1->clickTitle(0);
        QCOMPARE(column(list.DBGrid1, 0), (QStringList{"104", "103", "102", "101", "100", "99"}));
        list.DBGrid1->clickTitle(5);  // ascending by customer code
        // JONES comes before SMITH by code. By the displayed name the blanks in front of "  SMITH
        // LTD" would put it first.
        QCOMPARE(column(list.DBGrid1, 5).first(), QStringLiteral("Ann  Jones"));
        QCOMPARE(column(list.DBGrid1, 5).last(), QStringLiteral("  SMITH LTD"));
        QVERIFY(titleBold(list.DBGrid1, 5));
        QVERIFY(!titleBold(list.DBGrid1, 0));
        // A status keeps the direction and sorts by due date: ascending now.
        list.RadioGroup1->setItemIndex(TInvoicesMainForm::Unpaid);
        // 103 is due on 1 April and 99 on 1 May. The default descending direction would give 99
        // first.
        QCOMPARE(column(list.DBGrid1, 0), (QStringList{"103", "99"}));
        QVERIFY(titleBold(list.DBGrid1, 2));
        // A dialog or message closing keeps status and sort.
        list.raiseActivation();
        QCOMPARE(int(list.status()), int(TInvoicesMainForm::Unpaid));
        QCOMPARE(column(list.DBGrid1, 0), (QStringList{"103", "99"}));
        list.close();
    }

    void quickPayOnlyForUnpaidRows()
    {
        AppDatabase app;
        fillCompany(app);
        // With 80 paid, 99 stands at 50 - 80 = -30 and 103 at 80 - 80 = 0, so no unpaid invoice is
        // left in company 1.
        app.update(QStringLiteral("DEBTORS"), QStringLiteral("INVCLILNK IN ('99-JONES-1', '103-SMITH-1')"), {},
                   {{"AMTPAID", 80.0}, {"WROFF", 0.0}});
        ScreenScript script;
        TInvoicesMainForm list;
        list.iCoyCode = 1;
        tvtest::showForm(list);
        QVERIFY(list.QuickPayBtn->isEnabled());
        QVERIFY(list.StatementBtn->isEnabled());
        list.RadioGroup1->setItemIndex(TInvoicesMainForm::Paid);
        // The list has rows here, but they are paid ones, so the refusal is about the status. The
        // second call below runs under Unpaid with no rows and gets the other message.
        list.QuickPayClick();
        list.RadioGroup1->setItemIndex(TInvoicesMainForm::Unpaid);
        QCOMPARE(list.DBGrid1->rowCount(), 0);  // 99 is overpaid now, 103 paid
        list.QuickPayClick();
        QCOMPARE(script.texts(), (QStringList{TInvoicesMainForm::unpaidOnlyText(), TInvoicesMainForm::nothingToPayText()}));
        QCOMPARE(script.messages().value(0).beeps, 2);
        QCOMPARE(script.messages().value(1).beeps, 2);
        list.close();
    }

    void clientInvoiceListPicksFromTheCustomersBilledInvoices()
    {
        AppDatabase app;
        fillCompany(app);
        ScreenScript script;
        // The handler is registered before runModal, which doesn't return until the dialog closes;
        // the checks and the closing click therefore run inside it. A failing QCOMPARE returns
        // from the lambda, not from the test function.
        script.onDialog<TClientInvoiceListForm>([](TClientInvoiceListForm &picker) {
            // Latest invoice date first; 105 has no debtor row; company 2's SMITH is not listed.
            QCOMPARE(column(picker.DBGrid1, 1), (QStringList{"104", "103", "101", "100"}));
            QCOMPARE(picker.DBGrid1->cellText(3, 0), QStringLiteral("  SMITH LTD"));
            QCOMPARE(picker.DBGrid1->cellText(3, 6), QStringLiteral("60.00"));
            picker.DBGrid1->clickTitle(1);  // invoice number, ascending
            QCOMPARE(column(picker.DBGrid1, 1), (QStringList{"100", "101", "103", "104"}));
            QVERIFY(titleBold(picker.DBGrid1, 1));
            // The click still flips the shared direction to descending and takes the bold off the
            // invoice title, while the rows stay as they were.
            picker.DBGrid1->clickTitle(4);  // "Amount" sorts nothing and stays plain
            QCOMPARE(column(picker.DBGrid1, 1), (QStringList{"100", "101", "103", "104"}));
            QVERIFY(!titleBold(picker.DBGrid1, 4));
            QVERIFY(!titleBold(picker.DBGrid1, 1));
            picker.DBGrid1->clickTitle(5);  // due date; the direction flipped twice: ascending again
            // The same order as before, yet it proves the second flip: had the Amount click not
            // turned the direction, this would be descending with 104 on top.
            QCOMPARE(column(picker.DBGrid1, 1), (QStringList{"100", "101", "103", "104"}));
            // Row 2 counts from zero and is invoice 103, the number expected in CodeHolder after
            // the dialog returns.
            picker.DBGrid1->setCurrentRow(2);
            picker.BitBtn1->click();
        });
        TClientInvoiceListForm picker;
        // The company code is text in this picker, while TInvoicesMainForm and TInvoiceSrchForm
        // take it as a number.
        picker.iCoyCode = QStringLiteral("1");
        picker.sCliCode = QStringLiteral("SMITH");
        QCOMPARE(ui::runModal(&picker), int(ui::mrOk));
        QVERIFY(picker.bSelected);
        QCOMPARE(picker.CodeHolder, QStringLiteral("103"));
    }

    void clientInvoiceListWithoutInvoicesRefusesSelect()
    {
        AppDatabase app;
        fillCompany(app);
        addCustomer(app, QStringLiteral("NEW"), QStringLiteral("New One"));
        ScreenScript script;
        // `script` is captured by reference because the handler reads the message that its own
        // click has just produced. Select on an empty list leaves the dialog open, so a second
        // click, on BitBtn2, is needed to end runModal.
        script.onDialog<TClientInvoiceListForm>([&](TClientInvoiceListForm &picker) {
            picker.BitBtn1->click();
            QVERIFY(picker.isVisible());
            QCOMPARE(script.lastText(), TClientInvoiceListForm::noInvoicesText());
            QCOMPARE(script.messages().last().beeps, 1);
            picker.BitBtn2->click();
        });
        TClientInvoiceListForm picker;
        picker.iCoyCode = QStringLiteral("1");
        picker.sCliCode = QStringLiteral("NEW");
        QCOMPARE(ui::runModal(&picker), int(ui::mrCancel));
        QVERIFY(!picker.bSelected);
        QCOMPARE(picker.CodeHolder, QString());
    }

    void clientInvoiceSearchListsByKeyInEntryOrderAndSearches()
    {
        AppDatabase app;
        fillCompany(app);
        ScreenScript script;
        script.onDialog<TClientInvoiceSrchForm>([](TClientInvoiceSrchForm &picker) {
            QCOMPARE(column(picker.DBGrid1, 0), (QStringList{"100", "101", "103", "104", "105"}));
            // The two date columns are formatted differently: the invoice date with the month
            // spelled out and a two-digit day, the due date in figures.
            QCOMPARE(picker.DBGrid1->rowTexts(0),
                     (QStringList{"100", "Invoice 100", "01 February 2024", "10/03/2024", "100.00"}));
            QCOMPARE(picker.Search.dateEdit->date(), QDate::currentDate());
            // The blanks around the number are ignored by the search, which moves to row 3,
            // invoice 104.
            picker.Search.numberEdit->setText(QStringLiteral(" 104 "));
            picker.Search.numberButton->click();
            QCOMPARE(picker.DBGrid1->currentRow(), 3);
            picker.Search.numberEdit->setText(QStringLiteral("999"));  // no such invoice: stays
            picker.Search.numberButton->click();
            QCOMPARE(picker.DBGrid1->currentRow(), 3);
            // 5 February is the invoice date of 101 in row 1; its due date is 15 March. Select
            // then takes the row the search moved to, so 101 is the result.
            picker.Search.dateEdit->setDate(QDate(2024, 2, 5));
            picker.Search.dateButton->click();
            QCOMPARE(picker.DBGrid1->currentRow(), 1);
            picker.BitBtn1->click();
        });
        TClientInvoiceSrchForm picker;
        picker.sClientCoy = QStringLiteral("SMITH-1");
        QCOMPARE(ui::runModal(&picker), int(ui::mrOk));
        QVERIFY(picker.bSelected);
        QCOMPARE(picker.sInvoiceNo, QStringLiteral("101"));
    }

    void clientInvoiceSearchOfAnUnknownCustomerIsEmpty()
    {
        AppDatabase app;
        fillCompany(app);
        // Invoices of a key that no customer has are not listed.
        addInvoice(app, "300", "GONE", QDate(2024, 2, 1), QDate(2024, 3, 1), 10.0);
        ScreenScript script;
        script.onDialog<TClientInvoiceSrchForm>([](TClientInvoiceSrchForm &picker) {
            QCOMPARE(picker.DBGrid1->rowCount(), 0);
            picker.BitBtn2->click();
        });
        TClientInvoiceSrchForm picker;
        // This key matches the CLIENTCOY of invoice 300, but no CLIENTS row carries it, so an
        // empty grid shows that the customer must exist too.
        picker.sClientCoy = QStringLiteral("GONE-1");
        QCOMPARE(ui::runModal(&picker), int(ui::mrCancel));
        QVERIFY(!picker.bSelected);
        QCOMPARE(picker.sInvoiceNo, QString());
    }

    void invoiceSearchSortsByNumberThenByTitle()
    {
        AppDatabase app;
        fillCompany(app);
        // The lowest number with the earliest invoice date and the latest due date, so it changes
        // ends between the number and due date sorts. It also belongs in front of 100, where a
        // text sort would not put it.
        addInvoice(app, "98", "SMITH", QDate(2024, 1, 2), QDate(2024, 6, 1), 5.0);
        ScreenScript script;
        script.onDialog<TInvoiceSrchForm>([](TInvoiceSrchForm &picker) {
            // This picker starts ascending, unlike TInvoicesMainForm, so the first title click
            // turns to descending and the later ones alternate from there.
            QCOMPARE(column(picker.DBGrid1, 0), (QStringList{"98", "100", "101", "103", "104", "105"}));
            QCOMPARE(picker.DBGrid1->rowTexts(1), (QStringList{"100", "Invoice 100", "1 February 2024", "10 March 2024",
                                                               "100.00", "SMITH", "J100"}));
            picker.DBGrid1->clickTitle(0);  // the first click gives descending
            QCOMPARE(column(picker.DBGrid1, 0), (QStringList{"105", "104", "103", "101", "100", "98"}));
            picker.DBGrid1->clickTitle(3);  // due date, ascending
            QCOMPARE(column(picker.DBGrid1, 0), (QStringList{"100", "101", "103", "104", "105", "98"}));
            QVERIFY(titleBold(picker.DBGrid1, 3));
            QVERIFY(!titleBold(picker.DBGrid1, 0));
            picker.DBGrid1->clickTitle(2);  // entry date, descending
            QCOMPARE(column(picker.DBGrid1, 0).first(), QStringLiteral("105"));
            // The rows now run from 105 down to 98 by entry date. The search has to find 101 in
            // that order, and Select has to return it.
            picker.Search.numberEdit->setText(QStringLiteral("101"));
            picker.Search.numberButton->click();
            picker.BitBtn1->click();
        });
        TInvoiceSrchForm picker;
        picker.iCoyCode = 1;
        picker.sCliCode = QStringLiteral("SMITH");
        QCOMPARE(ui::runModal(&picker), int(ui::mrOk));
        QCOMPARE(picker.sInvoiceNo, QStringLiteral("101"));
        QCOMPARE(picker.sClientCode, QStringLiteral("SMITH"));
    }

    // The customer code is left unset. Select on the empty list still closes with mrOk and sets
    // bSelected, whereas TClientInvoiceListForm refuses in that case, so a caller of this picker
    // has to check sInvoiceNo for being empty.
    void invoiceSearchWithoutCustomerListsNothing()
    {
        AppDatabase app;
        fillCompany(app);
        addInvoice(app, "400", "", QDate(2024, 2, 1), QDate(2024, 3, 1), 10.0);
        ScreenScript script;
        script.onDialog<TInvoiceSrchForm>([](TInvoiceSrchForm &picker) {
            QCOMPARE(picker.DBGrid1->rowCount(), 0);
            picker.BitBtn1->click();  // an empty list selects empty texts
        });
        TInvoiceSrchForm picker;
        picker.iCoyCode = 1;
        QCOMPARE(ui::runModal(&picker), int(ui::mrOk));
        QVERIFY(picker.bSelected);
        QCOMPARE(picker.sInvoiceNo, QString());
        QCOMPARE(picker.sClientCode, QString());
    }
};

TV_TEST_CLASS(TestInvoiceLists)

#include "tst_invoicelists.moc"
