// The customer lists without widgets: the register's and the picker's rows in each order, the
// searches, and a customer's place found across pages.

#include "CustomerFixture.h"
#include "TestMain.h"

#include "customers/CustomerLists.h"

#include "platform/db/Transaction.h"

#include <QTest>

using namespace customers;
using tvtest::CustomerFixture;

namespace {

// Reads one field from every row the list counts, not just from the page at hand, so a long list
// comes back complete and in its order.
QStringList column(const db::PagedQuery &list, const QString &field)
{
    QStringList out;
    for (int i = 0; i < list.recordCount(); ++i)
        out << list.valueAt(i, field).toString();
    return out;
}

}  // namespace

// Each test compares the order of customer codes, which tells at once whether rows are missing,
// doubled or misplaced. The fixture is created before the list, so the database outlives the query
// that reads it.
class TestCustomerLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void registerListsEveryCustomerOfTheCompany_data()
    {
        // The enum travels as an int, which needs no metatype declaration, and is cast back in the
        // test.
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("codes");
        // All seven customers are expected, including NOADDR, which the picker leaves out.
        QTest::newRow("code, descending") << int(RegisterColumn::Code) << false
                                          << QStringList{"SMITH", "PAID", "NOADDR", "JOBS", "BROWN", "BILLED", "ACME"};
        QTest::newRow("code, ascending") << int(RegisterColumn::Code) << true
                                         << QStringList{"ACME", "BILLED", "BROWN", "JOBS", "NOADDR", "PAID", "SMITH"};
        // A name without first name and initials starts with two blanks, so it sorts first.
        QTest::newRow("name, ascending") << int(RegisterColumn::Name) << true
                                         << QStringList{"ACME", "BROWN", "BILLED", "JOBS", "SMITH", "NOADDR", "PAID"};
        QTest::newRow("name, descending") << int(RegisterColumn::Name) << false
                                          << QStringList{"PAID", "NOADDR", "SMITH", "JOBS", "BILLED", "BROWN", "ACME"};
    }
    void registerListsEveryCustomerOfTheCompany()
    {
        QFETCH(int, column);
        QFETCH(bool, ascending);
        QFETCH(QStringList, codes);
        CustomerFixture app;
        db::PagedQuery list(app.database());
        readRegisterList(list, 1, registerOrder(RegisterColumn(column), ascending));
        // The leading :: is needed because the fetched int named column hides the function of the
        // same name.
        QCOMPARE(::column(list, QStringLiteral("CLICODE")), codes);
        // The address row's phone and e-mail; none for the customer without one.
        const int smith = int(codes.indexOf(QStringLiteral("SMITH")));
        QCOMPARE(list.valueAt(smith, QStringLiteral("PHONENUM")).toString(), QStringLiteral("06 304 1234"));
        QCOMPARE(list.valueAt(smith, QStringLiteral("EMAILID")).toString(), QStringLiteral("john@smith.example"));
        // The customer without an address row keeps its place in the list, with an empty phone
        // number.
        QCOMPARE(list.valueAt(int(codes.indexOf(QStringLiteral("NOADDR"))), QStringLiteral("PHONENUM")).toString(), QString());
        QCOMPARE(list.valueAt(int(codes.indexOf(QStringLiteral("BROWN"))), QStringLiteral("CANBILL")).toLongLong(), 0);
    }

    void registerSearchesMoveToTheFirstMatch_data()
    {
        QTest::addColumn<int>("search");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("current");
        QTest::newRow("code anywhere, any case") << int(RegisterSearch::Code) << "mit" << "SMITH";
        QTest::newRow("the first in the list's order") << int(RegisterSearch::Code) << "b" << "JOBS";
        QTest::newRow("the first of two") << int(RegisterSearch::Code) << "bi" << "BILLED";
        QTest::newRow("name anywhere") << int(RegisterSearch::Name) << "invo" << "BILLED";
        QTest::newRow("the first name counts") << int(RegisterSearch::Name) << "ann" << "BROWN";
        // Taken as a wildcard, "%" would match every row and move the list to SMITH, the first
        // one. Staying on JOBS shows that it is not.
        QTest::newRow("wildcards are plain text") << int(RegisterSearch::Name) << "%" << "JOBS";
        QTest::newRow("no match stays put") << int(RegisterSearch::Code) << "zzz" << "JOBS";
    }
    void registerSearchesMoveToTheFirstMatch()
    {
        QFETCH(int, search);
        QFETCH(QString, typed);
        QFETCH(QString, current);
        CustomerFixture app;
        db::PagedQuery list(app.database());
        // The same order must go to the reading, the move and the search, since a row's place
        // depends on it.
        const ListOrder order = registerOrder(RegisterColumn::Code, false);
        readRegisterList(list, 1, order);
        // Starts in the middle of the list, so a search without a match can be told from one that
        // jumps to the top.
        QVERIFY(moveToCustomer(list, 1, order, QStringLiteral("JOBS")));
        findInRegister(list, 1, order, RegisterSearch(search), typed);
        QCOMPARE(list.str(QStringLiteral("CLICODE")), current);
    }

    // Five pages of customers: a search, a code and the last row each read the page they are on.
    void placesAcrossPages()
    {
        CustomerFixture app;
        {
            // The 450 customers are written as one transaction, and the test stops if the commit
            // fails, before any list is read.
            db::Transaction tx(app.database());
            // Four padded digits make the text order equal the number order, so C0321 has exactly
            // 321 of these codes before it. The remainder by 7 leaves only seven last names, each
            // shared by 64 or 65 customers.
            for (int i = 0; i < 450; ++i)
                app.addCustomer(1, QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("First"),
                                QStringLiteral("Last %1").arg(i % 7));
            QVERIFY(tx.commit());
        }
        db::PagedQuery list(app.database());
        ListOrder order = registerOrder(RegisterColumn::Code, true);
        readRegisterList(list, 1, order);
        // The 450 new customers and the seven of the fixture.
        QCOMPARE(list.recordCount(), 457);
        QVERIFY(moveToCustomer(list, 1, order, QStringLiteral("C0321")));
        QCOMPARE(list.position(), 3 + 321);  // after ACME, BILLED and BROWN
        QCOMPARE(list.str(QStringLiteral("CLICODE")), QStringLiteral("C0321"));
        // Typed in lower case and far from the current row, so both the case and the jump to
        // another page are tested.
        QVERIFY(findInRegister(list, 1, order, RegisterSearch::Code, QStringLiteral("c0449")));
        QCOMPARE(list.position(), 3 + 449);
        QVERIFY(!moveToCustomer(list, 1, order, QStringLiteral("NOBODY")));
        // A failed move returns false and leaves the list where it was, at row 452 counted from 0.
        QCOMPARE(list.position(), 3 + 449);

        // In name order the code breaks the ties of the many equal names: every customer is on
        // exactly one page, and is found at its place.
        order = registerOrder(RegisterColumn::Name, false);
        readRegisterList(list, 1, order);
        const QStringList codes = column(list, QStringLiteral("CLICODE"));
        // As many different codes as rows: no customer appears twice or gets lost at a page
        // border.
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), 457);
        QVERIFY(moveToCustomer(list, 1, order, QStringLiteral("C0100")));
        QCOMPARE(list.str(QStringLiteral("CLICODE")), QStringLiteral("C0100"));
        // The place is compared with the full reading above rather than a fixed number, because it
        // depends on how ties are ordered.
        QCOMPARE(codes.at(list.position()), QStringLiteral("C0100"));
        list.last();
        // ACME's name starts with blanks, so in descending order it comes last.
        QCOMPARE(list.str(QStringLiteral("CLICODE")), QStringLiteral("ACME"));
    }

    // The sorted column and the searched column are given apart, so a list can be ordered by one
    // and filtered by another. Rows with nothing typed expect six customers: NOADDR has no address
    // row and is missing.
    void pickerListsCustomersWithBothRows_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<int>("searched");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        const int last = int(PickerColumn::LastName);
        QTest::newRow("last name, Z to A") << last << false << last << QString()
                                           << QStringList{"SMITH", "PAID", "JOBS", "BILLED", "BROWN", "ACME"};
        QTest::newRow("code, ascending") << int(PickerColumn::Code) << true << last << QString()
                                         << QStringList{"ACME", "BILLED", "BROWN", "JOBS", "PAID", "SMITH"};
        QTest::newRow("full name, ascending") << int(PickerColumn::FullName) << true << last << QString()
                                              << QStringList{"ACME", "BROWN", "BILLED", "JOBS", "SMITH", "PAID"};
        QTest::newRow("postal address, ascending")
            << int(PickerColumn::PostalAddress) << true << last << QString()
            << QStringList{"ACME", "BILLED", "JOBS", "PAID", "BROWN", "SMITH"};
        QTest::newRow("phone, descending") << int(PickerColumn::Phone) << false << last << QString()
                                           << QStringList{"BROWN", "SMITH", "PAID", "JOBS", "BILLED", "ACME"};
        // The blanks around the typed text must be ignored, and the match may lie inside the name.
        QTest::newRow("last name search") << last << false << last << " mit " << QStringList{"SMITH"};
        QTest::newRow("first name search") << int(PickerColumn::FirstName) << true << int(PickerColumn::FirstName)
                                           << "jo" << QStringList{"JOBS", "SMITH"};
        QTest::newRow("postal search") << int(PickerColumn::PostalAddress) << false
                                       << int(PickerColumn::PostalAddress) << "street" << QStringList{"BROWN"};
        QTest::newRow("phone search") << int(PickerColumn::Phone) << false << int(PickerColumn::Phone) << "304"
                                      << QStringList{"SMITH"};
        // Unlike the register, where a failed search keeps the rows and the place, the picker
        // filters, so no match means an empty list.
        QTest::newRow("nothing matches") << last << false << last << "zzz" << QStringList{};
    }
    void pickerListsCustomersWithBothRows()
    {
        QFETCH(int, order);
        QFETCH(bool, ascending);
        QFETCH(int, searched);
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        CustomerFixture app;
        db::PagedQuery list(app.database());
        readPickerList(list, 1, pickerOrder(PickerColumn(order), ascending), PickerColumn(searched), typed);
        QCOMPARE(column(list, QStringLiteral("CLICODE")), codes);
        // The same list is read again for company 2 without a search. It must show its one
        // customer even after "zzz" emptied it, so an earlier filter may not linger.
        readPickerList(list, 2, pickerOrder(PickerColumn(order), ascending));
        // Two blanks stand between the names because the empty initials still keep their
        // separator.
        QCOMPARE(column(list, QStringLiteral("FULLNAME")), QStringList{"Mary  SMITH"});
    }
};

TV_TEST_CLASS(TestCustomerLists)

#include "tst_lists.moc"
