// The customer picker driven as its openers drive it: the list by last name from Z to A, title
// clicks, the four searches with their emptying rules, Select and Cancel, and the register
// behind "Maintain clients".

#include "CustomerFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "customers/ClientList.h"
#include "customers/LQCLient1.h"

#include "platform/ui/Grid.h"

#include <QApplication>
#include <QTest>

using tvtest::CustomerFixture;
using tvtest::ScreenScript;

namespace {

// Reads the first column from top to bottom, so comparing the result checks both which customers
// are listed and their order.
QStringList codes(const TClientListForm &picker)
{
    QStringList out;
    for (int r = 0; r < picker.DBGrid1->rowCount(); ++r)
        out << picker.DBGrid1->cellText(r, 0);
    return out;
}

// The company is set before the form is shown, because the list expected on opening depends on it:
// 1 gives six customers here, 2 gives one.
void open(TClientListForm &picker, int coy = 1)
{
    picker.iCoyCode = coy;
    tvtest::showForm(picker);
}

// The order follows the last names, not these codes: BILLED stands ahead of BROWN, which
// descending codes would turn round.
const QStringList kByLastNameDescending{"SMITH", "PAID", "JOBS", "BILLED", "BROWN", "ACME"};

}  // namespace

// Each test builds its own fixture, script and pickers. The pickers are declared last, so they are
// destroyed first, while the fixture and script still exist.
class TestClientPicker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensByLastNameFromZToA()
    {
        CustomerFixture app;
        ScreenScript script;
        TClientListForm picker;
        open(picker);
        QCOMPARE(picker.windowTitle(), QStringLiteral("Customer list for : Harbour Traders"));
        QCOMPARE(picker.placementSection(), QStringLiteral("ClientListForm"));
        QCOMPARE(picker.DBGrid1->titles(),
                 (QStringList{"Code", "Full Name", "Last or Company name", "Postal Address", "Phone No."}));
        // The customer without its address row is not listed.
        QCOMPARE(codes(picker), kByLastNameDescending);
        QCOMPARE(picker.DBGrid1->rowTexts(0), (QStringList{"SMITH", "John  SMITH", "SMITH", "PO Box 9", "06 304 1234"}));
        // Row 4 is BROWN in the opening order. It is expected in yellow, while SMITH in row 0 must
        // give no background at all.
        const QModelIndex brown = picker.DBGrid1->model()->index(4, 0);
        QCOMPARE(picker.DBGrid1->model()->data(brown, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        QVERIFY(!picker.DBGrid1->model()->data(picker.DBGrid1->model()->index(0, 0), Qt::BackgroundRole).isValid());
        QVERIFY(picker.SelectButton->isEnabled() && picker.MaintainBtn->isEnabled());

        // Company 2 has a SMITH of its own, so the code alone would not show whose list this is;
        // the full name does.
        TClientListForm second;
        open(second, 2);
        QCOMPARE(codes(second), QStringList{"SMITH"});
        QCOMPARE(second.DBGrid1->cellText(0, 1), QStringLiteral("Mary  SMITH"));
    }

    void titleClicksOrderTheWholeList()
    {
        CustomerFixture app;
        ScreenScript script;
        TClientListForm picker;
        open(picker);
        // A search is typed first so that the title click has something to undo: all six customers
        // must be back afterwards, not just those matching "jo".
        QTest::keyClicks(picker.FNameSrchEdit, QStringLiteral("jo"));
        picker.DBGrid1->clickTitle(0);
        QCOMPARE(codes(picker), (QStringList{"ACME", "BILLED", "BROWN", "JOBS", "PAID", "SMITH"}));
        QVERIFY(picker.DBGrid1->column(0).isTitleBold());
        // Phone numbers run downwards, unlike codes: BROWN, found by "07" in the search test,
        // comes before SMITH with 06 304 1234. The bold title moves along with the order.
        picker.DBGrid1->clickTitle(4);
        QCOMPARE(codes(picker), (QStringList{"BROWN", "SMITH", "PAID", "JOBS", "BILLED", "ACME"}));
        QVERIFY(!picker.DBGrid1->column(0).isTitleBold());
        QVERIFY(picker.DBGrid1->column(4).isTitleBold());
        picker.DBGrid1->clickTitle(3);
        // Only the last two rows are compared, so the order of the four before them is left open.
        QCOMPARE(codes(picker).mid(4), (QStringList{"BROWN", "SMITH"}));  // postal address, ascending
    }

    void searchesAndTheirEmptyingRules()
    {
        CustomerFixture app;
        ScreenScript script;
        TClientListForm picker;
        open(picker);
        // Qt gives keyboard focus only within the active window, and the emptying rules below are
        // set off by moving the focus.
        QApplication::setActiveWindow(&picker);
        picker.LNameSrchEdit->setFocus();
        // "mit" is lower case and from the middle of the name, so the search ignores case and
        // matches anywhere.
        QTest::keyClicks(picker.LNameSrchEdit, QStringLiteral("mit"));
        QCOMPARE(codes(picker), QStringList{"SMITH"});
        picker.LNameSrchEdit->clear();
        QCOMPARE(codes(picker), kByLastNameDescending);

        QTest::keyClicks(picker.LNameSrchEdit, QStringLiteral("b"));
        // A filtered list keeps the order of the full one, so JOBS still precedes BROWN.
        QCOMPARE(codes(picker), (QStringList{"JOBS", "BROWN"}));
        // Entering the postal field empties the last-name field, which lists all again.
        picker.AddrSrchEdit->setFocus();
        QCOMPARE(picker.LNameSrchEdit->text(), QString());
        QCOMPARE(codes(picker), kByLastNameDescending);
        QTest::keyClicks(picker.AddrSrchEdit, QStringLiteral("box"));
        QCOMPARE(codes(picker), QStringList{"SMITH"});
        picker.LNameSrchEdit->setFocus();
        QCOMPARE(picker.AddrSrchEdit->text(), QString());
        QCOMPARE(codes(picker), kByLastNameDescending);

        // The phone field empties itself on entering.
        picker.PhoneSrchEdit->setFocus();
        QTest::keyClicks(picker.PhoneSrchEdit, QStringLiteral("07"));
        QCOMPARE(codes(picker), QStringList{"BROWN"});
        // The focus has to leave the phone field and return, since it is entering the field that
        // empties it.
        picker.FNameSrchEdit->setFocus();
        picker.PhoneSrchEdit->setFocus();
        QCOMPARE(picker.PhoneSrchEdit->text(), QString());
        QCOMPARE(codes(picker), kByLastNameDescending);

        // The blanks around PA must not count as part of the search.
        QTest::keyClicks(picker.FNameSrchEdit, QStringLiteral(" PA "));
        QCOMPARE(codes(picker), QStringList{"PAID"});
    }

    void selectCancelAndDoubleClick()
    {
        CustomerFixture app;
        ScreenScript script;
        TClientListForm picker;
        open(picker);
        // Row 1 of the opening order is PAID.
        picker.DBGrid1->setCurrentRow(1);
        picker.SelectButton->click();
        QVERIFY(picker.bSelected);
        QCOMPARE(picker.CodeHolder, QStringLiteral("PAID"));

        TClientListForm looking;
        // With Select disabled before opening, the picker is only for looking: a double click must
        // neither close it nor choose a customer.
        looking.SelectButton->setEnabled(false);
        open(looking);
        Q_EMIT looking.DBGrid1->rowDoubleClicked(0);
        QVERIFY(looking.isVisible());
        looking.CancelBtn->click();
        QVERIFY(!looking.bSelected);

        // With no customer to choose, Select still sets bSelected but leaves CodeHolder empty, so
        // an opener has to check the code as well.
        TClientListForm empty;
        open(empty, 3);
        empty.SelectButton->click();
        QVERIFY(empty.bSelected);
        QCOMPARE(empty.CodeHolder, QString());
    }

    // What is changed in the register shows when the picker is back, read afresh.
    void maintainClientsOpensTheRegister()
    {
        CustomerFixture app;
        ScreenScript script;
        // The handler is registered before the click that opens the register, and does its work
        // while that dialog is up.
        script.onDialog<TCustomerForm>([&app](TCustomerForm &customers) {
            QCOMPARE(customers.iCoyCode, 1);
            QVERIFY(customers.bFromClList);
            QVERIFY(!customers.ClientListBtn->isEnabled());
            // The customer goes straight into the books, past the picker, so only a fresh read can
            // list it.
            app.addCustomer(1, QStringLiteral("ZED"), QStringLiteral("Zoe"), QStringLiteral("ZEDDY"));
            customers.ExitBtn->click();
        });
        TClientListForm picker;
        open(picker);
        // Order and row are moved off their opening values so that their reset shows: afterwards
        // the list is by last name again, with ZEDDY on top, and row 0 is current.
        picker.DBGrid1->clickTitle(0);
        picker.DBGrid1->setCurrentRow(2);
        picker.MaintainBtn->click();
        QCOMPARE(codes(picker), (QStringList{"ZED"} + kByLastNameDescending));
        QCOMPARE(picker.DBGrid1->currentRow(), 0);
        QCOMPARE(picker.CodeHolder, QString());
        QVERIFY(!picker.bSelected);
    }
};

TV_TEST_CLASS(TestClientPicker)

#include "tst_picker.moc"
