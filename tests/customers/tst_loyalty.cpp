// Regular-customer arrangements as the owner keeps them: the check digit and the card-number
// rules, the loyalty dialog opened on a new or an existing record, its card types, proposals,
// save and delete, the card list, and the discounts by stock group.

#include "CustomerFixture.h"
#include "ScreenScript.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "customers/HXdiscounts.h"
#include "stock/StockGroupPicker.h"
#include "customers/LQCLient1.h"
#include "customers/LQClientLoyalty.h"
#include "customers/LQLoyaltyList.h"
#include "customers/LoyaltyLabels.h"
#include "customers/LoyaltyRecords.h"

#include "platform/db/Query.h"
#include "platform/ui/Grid.h"

#include <QTest>

using tvtest::CustomerFixture;
using tvtest::ScreenScript;

namespace {

// Card types of company 1: GOLD numbered 1000 to 1002, OPEN without a range, and company 2's own.
class LoyaltyFixture : public CustomerFixture {
public:
    // Adds the card types on top of the customers CustomerFixture already provides. A test that
    // needs a company without a card program uses CustomerFixture directly, as
    // tickingNeedsACardProgram does.
    LoyaltyFixture()
    {
        createTable(QStringLiteral("HXLOYALTY"));
        // The numbers here feed expectations further down. The range 1000 to 1002 leaves room for
        // three cards, 50 is the redemption minimum on the form, and 0.05 turns 120 points into a
        // value of 6.00.
        insert(QStringLiteral("HXLOYALTY"), {{"COYCODE", 1}, {"LOYALTYPE", "GOLD"}, {"CARDFIRST", 1000},
                                             {"CARDLAST", 1002}, {"LOYALMIN", 50.0}, {"DOLLARVAL", 0.05}});
        insert(QStringLiteral("HXLOYALTY"), {{"COYCODE", 1}, {"LOYALTYPE", "OPEN"}, {"CARDFIRST", 0}, {"CARDLAST", 0}});
        // SILVER belongs to company 2, so a list or lookup for company 1 that showed it would have
        // lost its company filter.
        insert(QStringLiteral("HXLOYALTY"), {{"COYCODE", 2}, {"LOYALTYPE", "SILVER"}, {"CARDFIRST", 1}});
    }

    // Writes the row straight into the table, past every rule of saveLoyalty, so a test can set up
    // states a save would refuse, such as an active card numbered 0. CLIENTCOY joins code and
    // company, SMITH and 1 giving SMITH-1, which is the key the card list uses to find the
    // customer's name.
    void giveCard(int coy, const QString &code, const QString &type, double number, double points = 0)
    {
        // The number goes through qint64 because QString::number on a double switches to exponent
        // form for long numbers. Card 1001 gets the id ID1001, which differs from the number so
        // that tests can tell the two fields apart.
        insert(QStringLiteral("LQLOYALTY"),
               {{"COYCODE", coy}, {"CLICODE", code}, {"CLIENTCOY", code + "-" + QString::number(coy)},
                {"DISCOUNT", 5.0}, {"LOYACTIVE", 1}, {"HOLDNAME", type}, {"CARDNUM", number}, {"POINTS", points},
                {"CUSTTYPE", "CASH"}, {"CARDID", "ID" + QString::number(qint64(number))},
                {"STARTDATE", QDate(2026, 1, 1)}, {"STOPDATE", QDate(2027, 12, 31)}});
    }
};

// The company and customer are set before the form is shown, because the tests read the loaded
// fields straight after this call. The name stays John A SMITH whatever code is passed, so a test
// that opens BROWN must not rely on it.
void open(TClientLoyaltyForm &form, const QString &code = QStringLiteral("SMITH"), int coy = 1)
{
    form.iCoyCode = coy;
    form.sCliCode = code;
    form.sCliName = QStringLiteral("John A SMITH");
    tvtest::showForm(form);
}

// Keeps the order of the list, so comparing the result checks the sequence of the card types as
// well as their presence.
QStringList listed(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Acts like a mouse click on a card type. Making an item current does not emit itemClicked, so the
// signal is emitted by hand afterwards, when the current item is already the chosen one.
void chooseType(TClientLoyaltyForm &form, const QString &type)
{
    const QList<QListWidgetItem *> items = form.ListBox1->findItems(type, Qt::MatchExactly);
    // Stops before items.first() is used on an empty list. QCOMPARE returns from this helper
    // alone: the test is marked as failed, but the calling function runs on.
    QCOMPARE(items.size(), 1);
    form.ListBox1->setCurrentItem(items.first());
    Q_EMIT form.ListBox1->itemClicked(items.first());
}

}  // namespace

// Tests that use the database build their own fixture, so no row passes from one test to the next.
// Where a test has a fixture, a ScreenScript and a form, they are declared in that order: C++
// destroys them in reverse, so the form goes while the script and the database still exist.
class TestLoyalty : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void checkDigit_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("check");  // -1: no check digit
        // EAN-8 weights the seven digits 3, 1, 3, 1, 3, 1, 3 from the left, and the check digit
        // brings the sum up to a multiple of ten. For 1234567 that is 3 * (1+3+5+7) + (2+4+6) =
        // 60, so 0. For 9638507 it is 72 + 14 = 86, so 4.
        QTest::newRow("1234567") << "1234567" << 0;
        QTest::newRow("9638507") << "9638507" << 4;
        QTest::newRow("5512345") << "5512345" << 7;
        QTest::newRow("0000000") << "0000000" << 0;
        // A single 1 in the last place carries weight 3, so the digit is 7. With the weights the
        // wrong way round it would be 9.
        QTest::newRow("0000001") << "0000001" << 7;
        QTest::newRow("six digits") << "123456" << -1;
        QTest::newRow("eight digits") << "12345670" << -1;
        QTest::newRow("a letter") << "12345A7" << -1;
    }

    void checkDigit()
    {
        QFETCH(QString, digits);
        QFETCH(int, check);
        // An empty optional becomes -1, the value the data rows use for input that has no check
        // digit.
        const std::optional<int> got = customers::ean8CheckDigit(digits);
        QCOMPARE(got.value_or(-1), check);
        // Feeds the computed digit back into the validator, which must accept it and refuse the
        // next digit up. The modulo keeps that wrong digit to one character, so the refusal is
        // about its value and not about a ninth character.
        if (check >= 0) {
            QVERIFY(customers::isValidEan8(digits + QString::number(check)));
            QVERIFY(!customers::isValidEan8(digits + QString::number((check + 1) % 10)));
        }
    }

    // The numbers are chosen against the cards that cardNumberCheck sets up: BROWN of company 1
    // holds 1000, SMITH of company 2 holds 555 and, in the rows for an existing record, SMITH of
    // company 1 holds 1002. A number outside the range and a number already taken are refused with
    // the same message.
    void cardNumberCheck_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("message");

        const QString dup = customers::duplicateCardMessage();
        QTest::newRow("new, in range") << true << false << true << "GOLD" << "1001" << true << "";
        QTest::newRow("new, above the range") << true << false << true << "GOLD" << "1003" << false << dup;
        QTest::newRow("new, below the range") << true << false << true << "GOLD" << "999" << false << dup;
        // OPEN has 0 as both its first and last number, which means no limits and not a range
        // holding 0 alone, so 77 is accepted.
        QTest::newRow("new, open range") << true << false << true << "OPEN" << "77" << true << "";
        // The number 0 stands for no card, so an active new card may not carry it, even in a type
        // without a range.
        QTest::newRow("new, numbered 0") << true << false << true << "OPEN" << "0" << false << dup;
        QTest::newRow("new, empty number") << true << false << false << "" << "" << true << "";
        // The card box is not ticked, so number 5 is saved although GOLD starts at 1000. The tick
        // decides whether the number is checked.
        QTest::newRow("new, box not ticked, out of range") << true << false << false << "GOLD" << "5" << true << "";
        QTest::newRow("new, another customer's number") << true << false << true << "GOLD" << "1000" << false << dup;
        QTest::newRow("new, another company's number") << true << false << true << "OPEN" << "555" << true << "";
        // Text that does not convert to a number fails as a save, with a different message from a
        // number that is taken or out of range.
        QTest::newRow("new, not a number") << true << false << true << "OPEN" << "12x" << false
                                           << customers::saveFailedMessage();
        // SMITH already holds 1002. The search for a duplicate must leave out the customer being
        // saved, or no existing card could be saved again under its own number.
        QTest::newRow("existing, own number") << false << true << true << "GOLD" << "1002" << true << "";
        QTest::newRow("existing, another customer's number") << false << true << true << "GOLD" << "1000" << false
                                                             << dup;
        // Number 1000 belongs to BROWN, yet this row and the next are saved. An existing record
        // has its number checked when it is being edited and the card is active, and each row
        // takes away one of these two conditions.
        QTest::newRow("existing, not editing: not checked") << false << false << true << "GOLD" << "1000" << true
                                                            << "";
        QTest::newRow("existing, unticked: not checked") << false << true << false << "GOLD" << "1000" << true << "";
    }

    void cardNumberCheck()
    {
        QFETCH(bool, isNew);
        QFETCH(bool, editing);
        QFETCH(bool, active);
        QFETCH(QString, type);
        QFETCH(QString, number);
        QFETCH(bool, saved);
        QFETCH(QString, message);

        LoyaltyFixture app;
        app.giveCard(1, QStringLiteral("BROWN"), QStringLiteral("GOLD"), 1000);
        app.giveCard(2, QStringLiteral("SMITH"), QStringLiteral("SILVER"), 555);
        if (!isNew)
            app.giveCard(1, QStringLiteral("SMITH"), QStringLiteral("GOLD"), 1002);
        // A copy of the whole table, so that a refused save can be shown to have changed nothing,
        // in SMITH's row or in the others.
        const QList<QVariantMap> before = app.rows(QStringLiteral("LQLOYALTY"));

        customers::LoyaltyInput in;
        in.discount = QStringLiteral("7.50");
        in.active = active;
        in.typeName = type;
        in.cardNumber = number;
        in.cardId = number;
        in.startDate = QDate(2026, 3, 1);
        in.stopDate = QDate(2028, 3, 1);
        customers::LoyaltySave how;
        how.isNew = isNew;
        how.editing = editing;
        // The save is handed the card type as the caller last looked it up. It is searched for in
        // company 1, the company the save is made for.
        how.lastType = customers::findCardType(app.database(), 1, type);
        const data::Outcome out = customers::saveLoyalty(app.database(), 1, QStringLiteral("SMITH"), in, how);
        QCOMPARE(bool(out), saved);
        // A refusal must bring the right message, exactly one beep and an untouched table. The
        // return ends this data row, since the checks below apply to a completed save.
        if (!saved) {
            QCOMPARE(out.message, message);
            QCOMPARE(out.beeps, 1);
            QCOMPARE(app.rows(QStringLiteral("LQLOYALTY")), before);
            return;
        }
        // One row is expected in both cases: a new record is inserted once, and an existing one is
        // updated in place instead of gaining a second row.
        QCOMPARE(app.count(QStringLiteral("LQLOYALTY"), "COYCODE = 1 AND CLICODE = 'SMITH'"), 1);
        QCOMPARE(app.value(QStringLiteral("LQLOYALTY"), "DISCOUNT", "COYCODE = 1 AND CLICODE = 'SMITH'").toDouble(), 7.5);
        QCOMPARE(app.value(QStringLiteral("LQLOYALTY"), "LOYACTIVE", "COYCODE = 1 AND CLICODE = 'SMITH'").toInt(),
                 active ? 1 : 0);
    }

    // SMITH has no row in LQLOYALTY here, which is what makes the record new. The dialog then
    // opens ready for input with Edit disabled, unlike an existing record, which opens locked.
    void opensOnANewRecord()
    {
        LoyaltyFixture app;
        ScreenScript script;
        TClientLoyaltyForm form;
        open(form);
        QCOMPARE(form.placementSection(), QStringLiteral("ClientLoyaltyForm"));
        QCOMPARE(form.DiscountEdit->text(), QStringLiteral("10.00"));
        QCOMPARE(form.CustTypeGroup->itemIndex(), -1);
        QVERIFY(!form.ActiveCheck->isChecked());
        QVERIFY(form.isNewRecord());
        QVERIFY(form.Panel1->isEnabled());
        QVERIFY(!form.EditBtn->isEnabled());
        // The tests ask isHidden because it reports the widget's own state, whereas isVisible also
        // depends on its parents. The card panel is shown here although the box is not ticked yet.
        QVERIFY(!form.CardPanel->isHidden());
        QVERIFY(form.Ean8Btn->isHidden());
        // The discounts table is in the data folder, so is its button.
        QVERIFY(!form.DiscountsBtn->isHidden());
        // The company's own card types, in table order.
        QCOMPARE(listed(form.ListBox1), (QStringList{"GOLD", "OPEN"}));
        // Eight characters are just enough for a seven-digit number with its check digit appended.
        QCOMPARE(form.CardNoEdit->maxLength(), 8);
        QCOMPARE(form.edCardId->maxLength(), 13);
        QVERIFY(script.texts().isEmpty());
    }

    void opensOnAnExistingRecord()
    {
        LoyaltyFixture app;
        app.giveCard(1, QStringLiteral("SMITH"), QStringLiteral("GOLD"), 1001, 120);
        // giveCard leaves LINKCODE out, so it is set separately. With both LINKCODE and CARDID
        // filled, the test can tell which of them the form displays.
        app.update(QStringLiteral("LQLOYALTY"), "CLICODE = 'SMITH'", {}, {{"LINKCODE", "POS-77"}});
        ScreenScript script;
        TClientLoyaltyForm form;
        open(form);
        QVERIFY(!form.isNewRecord());
        QCOMPARE(form.DiscountEdit->text(), QStringLiteral("5.00"));
        // Index 0 is the choice stored as CASH; a new record has -1, meaning nothing chosen.
        QCOMPARE(form.CustTypeGroup->itemIndex(), 0);
        QVERIFY(form.ActiveCheck->isChecked());
        QCOMPARE(form.TypeEdit->text(), QStringLiteral("GOLD"));
        QCOMPARE(form.CardNoEdit->text(), QStringLiteral("1001"));
        // The id the point-of-sale module recorded comes before the card's own.
        QCOMPARE(form.edCardId->text(), QStringLiteral("POS-77"));
        QCOMPARE(form.StartDate->date(), QDate(2026, 1, 1));
        QCOMPARE(form.StopDate->date(), QDate(2027, 12, 31));
        QCOMPARE(form.PointsLabel->text(), QStringLiteral("Accumulated points : 120.00"));
        // The value is the points times the DOLLARVAL of the card's type: 120 * 0.05 = 6.00. The
        // range and the minimum of 50.00 in the labels below come from the same GOLD row. The
        // texts are compared character by character, including their spacing.
        QCOMPARE(form.ValueLabel->text(), QStringLiteral("Accumulated dollar value :6.00"));
        QCOMPARE(form.RangeLabel->text(), QStringLiteral("Loyalty numbers can be in the range: 1000 to  1002"));
        QCOMPARE(form.MinPointsLabel->text(), QStringLiteral("Mimimum points required for redemption : 50.00"));
        QVERIFY(!form.Panel1->isEnabled());
        QVERIFY(form.EditBtn->isEnabled());

        // Read-only until Edit F3; the number is then checked against the other customers.
        QTest::keyClick(&form, Qt::Key_F3);
        QVERIFY(form.isEditing());
        QVERIFY(form.Panel1->isEnabled());
        // 1002 is GOLD's last number and nobody holds it, so the check that editing switches on
        // lets it through.
        form.CardNoEdit->setText(QStringLiteral("1002"));
        QTest::keyClick(&form, Qt::Key_F4);
        QVERIFY(form.isHidden());
        const QVariantMap row = app.rows(QStringLiteral("LQLOYALTY")).first();
        QCOMPARE(row.value("CARDNUM").toDouble(), 1002.0);
        // The save moves the point-of-sale id: the form showed POS-77 from LINKCODE, writes it to
        // CARDID and empties LINKCODE. The old value ID1001 is replaced.
        QCOMPARE(row.value("LINKCODE").toString(), QString());
        QCOMPARE(row.value("CARDID").toString(), QStringLiteral("POS-77"));
        // Points are shown on the dialog but not entered there, so a save has to leave the
        // collected 120 alone.
        QCOMPARE(row.value("POINTS").toDouble(), 120.0);
        QCOMPARE(row.value("CUSTTYPE").toString(), QStringLiteral("CASH"));
    }

    void anActiveCardWithoutANumberRunsForAYear()
    {
        LoyaltyFixture app;
        // An active card numbered 0 counts as not yet issued. Its stored dates, 2026-01-01 to
        // 2027-12-31, are therefore not shown, and the form proposes a period that starts today.
        app.giveCard(1, QStringLiteral("SMITH"), QStringLiteral("OPEN"), 0);
        ScreenScript script;
        TClientLoyaltyForm form;
        open(form);
        QCOMPARE(form.CardNoEdit->text(), QStringLiteral("0"));
        QCOMPARE(form.StartDate->date(), QDate::currentDate());
        // The period is counted as 365 days and not as a calendar year, so across a 29 February it
        // ends one day before the same date. A new record that is ticked gets 730 days instead.
        QCOMPARE(form.StopDate->date(), QDate::currentDate().addDays(365));
        // Saved as it stands (not edited, so the number is not checked), with those dates.
        form.SaveBtn->click();
        QCOMPARE(app.value(QStringLiteral("LQLOYALTY"), "STOPDATE").toDate(), QDate::currentDate().addDays(365));
    }

    void tickingNeedsACardProgram()
    {
        CustomerFixture app;  // no card types at all
        ScreenScript script;
        TClientLoyaltyForm form;
        open(form);
        // The click ticks the box and the form takes the tick back itself when the company has no
        // card types. One message with two beeps explains why.
        form.ActiveCheck->click();
        QVERIFY(!form.ActiveCheck->isChecked());
        QCOMPARE(script.texts(), QStringList{TClientLoyaltyForm::noProgramText()});
        QCOMPARE(script.messages().first().beeps, 2);
    }

    void newCardProposedByItsType()
    {
        LoyaltyFixture app;
        ScreenScript script;
        {
            TClientLoyaltyForm form;
            open(form);
            form.ActiveCheck->click();
            QVERIFY(form.ActiveCheck->isChecked());
            QVERIFY(!form.CardPanel->isHidden());
            QCOMPARE(form.StartDate->date(), QDate::currentDate());
            // Ticking a new record proposes two periods of 365 days, twice what an existing card
            // without a number gets.
            QCOMPARE(form.StopDate->date(), QDate::currentDate().addDays(730));
            // The first card of a type is its first number; the card id gets it too.
            chooseType(form, QStringLiteral("GOLD"));
            QCOMPARE(form.TypeEdit->text(), QStringLiteral("GOLD"));
            // No GOLD card exists yet, so there is no last number to continue from and the
            // proposal is the type's CARDFIRST, 1000.
            QCOMPARE(form.CardNoEdit->text(), QStringLiteral("1000"));
            QCOMPARE(form.edCardId->text(), QStringLiteral("1000"));
            // An open range starts at 0, and a new card numbered 0 is refused.
            chooseType(form, QStringLiteral("OPEN"));
            QCOMPARE(form.CardNoEdit->text(), QStringLiteral("0"));
            form.SaveBtn->click();
            QCOMPARE(script.lastText(), customers::duplicateCardMessage());
            // A refused save keeps the dialog open with its input and writes no row, so the user
            // can pick another type and try again, as the next steps do.
            QVERIFY(form.isVisible());
            QCOMPARE(app.count(QStringLiteral("LQLOYALTY")), 0);
            chooseType(form, QStringLiteral("GOLD"));
            form.SaveBtn->click();
            QVERIFY(form.isHidden());
        }
        // Read after the block has closed the form's lifetime, so the values come from the table
        // and not from a dialog that is still open.
        const QVariantMap row = app.rows(QStringLiteral("LQLOYALTY")).first();
        QCOMPARE(row.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(row.value("HOLDNAME").toString(), QStringLiteral("GOLD"));
        QCOMPARE(row.value("CARDNUM").toDouble(), 1000.0);
        QCOMPARE(row.value("STOPDATE").toDate(), QDate::currentDate().addDays(730));
        // Without a customer type chosen the customer is an invoice customer.
        QCOMPARE(row.value("CUSTTYPE").toString(), QStringLiteral("INV"));
        QCOMPARE(row.value("POINTS").toDouble(), 0.0);

        // The next customer of that type is offered the last card plus one, even above the
        // range; the save then refuses it.
        app.giveCard(1, QStringLiteral("PAID"), QStringLiteral("GOLD"), 1002);
        // Drops the refusal recorded for the first customer, so that the comparison at the end
        // sees just the message for BROWN.
        script.clear();
        TClientLoyaltyForm next;
        open(next, QStringLiteral("BROWN"));
        next.ActiveCheck->click();
        chooseType(next, QStringLiteral("GOLD"));
        QCOMPARE(next.CardNoEdit->text(), QStringLiteral("1003"));
        next.SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{customers::duplicateCardMessage()});
        QCOMPARE(app.count(QStringLiteral("LQLOYALTY"), "CLICODE = 'BROWN'"), 0);
    }

    void unknownTypeIsSaidSo()
    {
        LoyaltyFixture app;
        ScreenScript script;
        TClientLoyaltyForm form;
        open(form);
        form.ActiveCheck->click();
        chooseType(form, QStringLiteral("GOLD"));
        QVERIFY(!form.RangeLabel->text().isEmpty());
        // Changing the text is enough to make the form look the type up again, with no click in
        // the list. The labels of the former type must go, or GOLD's range would stand beside a
        // type that does not exist.
        form.TypeEdit->setText(QStringLiteral("PLATINUM"));
        QVERIFY(form.RangeLabel->text().isEmpty());
        QVERIFY(form.MinPointsLabel->text().isEmpty());
        QCOMPARE(script.texts(), QStringList{TClientLoyaltyForm::unknownTypeText()});
    }

    void checkDigitButton()
    {
        LoyaltyFixture app;
        ScreenScript script;
        TClientLoyaltyForm form;
        open(form);
        // The button depends on the length alone: hidden at six characters, shown at seven, and
        // hidden again at eight, once the digit has been appended. Whether the characters are
        // digits is examined on the click.
        form.CardNoEdit->setText(QStringLiteral("123456"));
        QVERIFY(form.Ean8Btn->isHidden());
        form.CardNoEdit->setText(QStringLiteral("1234567"));
        QVERIFY(!form.Ean8Btn->isHidden());
        form.Ean8Btn->click();
        QCOMPARE(form.CardNoEdit->text(), QStringLiteral("12345670"));
        QVERIFY(form.Ean8Btn->isHidden());
        // Seven characters that are not all digits get no check digit.
        form.CardNoEdit->setText(QStringLiteral("12A4567"));
        form.Ean8Btn->click();
        QCOMPARE(form.CardNoEdit->text(), QStringLiteral("12A4567"));
        QCOMPARE(script.texts(), QStringList{TClientLoyaltyForm::notSevenDigitsText()});

        // On an existing record only while it is edited.
        app.giveCard(1, QStringLiteral("BROWN"), QStringLiteral("OPEN"), 12);
        TClientLoyaltyForm existing;
        open(existing, QStringLiteral("BROWN"));
        // Seven characters are put in from code while the record is still locked, and the button
        // stays hidden. Pressing Edit then shows it without a further change to the number, so the
        // form must look at the number again when editing starts.
        existing.CardNoEdit->setText(QStringLiteral("7654321"));
        QVERIFY(existing.Ean8Btn->isHidden());
        existing.EditBtn->click();
        QVERIFY(!existing.Ean8Btn->isHidden());
    }

    void untickingKeepsDatesAndLeavesTheList()
    {
        LoyaltyFixture app;
        app.giveCard(1, QStringLiteral("SMITH"), QStringLiteral("GOLD"), 1001);
        ScreenScript script;
        TClientLoyaltyForm form;
        open(form);
        form.EditBtn->click();
        form.ActiveCheck->click();
        QVERIFY(form.CardPanel->isHidden());
        form.SaveBtn->click();
        QVERIFY(form.isHidden());
        const QVariantMap row = app.rows(QStringLiteral("LQLOYALTY")).first();
        // Unticking ends the card but not the record. The type and number are cleared, which frees
        // the number, while the card id and both dates stay.
        QCOMPARE(row.value("LOYACTIVE").toInt(), 0);
        QCOMPARE(row.value("HOLDNAME").toString(), QString());
        QCOMPARE(row.value("CARDNUM").toDouble(), 0.0);
        QCOMPARE(row.value("CARDID").toString(), QStringLiteral("ID1001"));
        QCOMPARE(row.value("STARTDATE").toDate(), QDate(2026, 1, 1));
        QCOMPARE(row.value("STOPDATE").toDate(), QDate(2027, 12, 31));

        TLoyaltyListForm list;
        list.iCoyCode = 1;
        tvtest::showForm(list);
        // SMITH's row still exists, but its card number is now 0 and the list leaves such rows
        // out.
        QCOMPARE(list.DBGrid1->rowCount(), 0);
    }

    void aDiscountThatIsNoNumberIsRefusedInWords()
    {
        LoyaltyFixture app;
        ScreenScript script;
        TClientLoyaltyForm form;
        open(form);
        // Text that is no number must not be stored as a discount of 0. The save fails with a
        // message and one beep, the dialog stays open and no row is written.
        form.DiscountEdit->setText(QStringLiteral("ten"));
        form.SaveBtn->click();
        QVERIFY(form.isVisible());
        QCOMPARE(script.texts(), QStringList{customers::saveFailedMessage()});
        QCOMPARE(script.beeps(), 1);
        QCOMPARE(app.count(QStringLiteral("LQLOYALTY")), 0);
    }

    void deletionAsksFirst()
    {
        LoyaltyFixture app;
        app.giveCard(1, QStringLiteral("SMITH"), QStringLiteral("GOLD"), 1001, 40);
        // Company 2 has a customer with the same code and even the same card number, so a delete
        // that matched on either of them without the company would remove both rows.
        app.giveCard(2, QStringLiteral("SMITH"), QStringLiteral("SILVER"), 1001);
        ScreenScript script;
        {
            TClientLoyaltyForm form;
            open(form);
            // The answer is registered before the key is pressed, because the question comes up
            // while the key is being handled. Answering No must leave the dialog open and both
            // rows in place.
            script.answer(TClientLoyaltyForm::deleteQuestion(), ui::Answer::No);
            QTest::keyClick(&form, Qt::Key_F6);
            QVERIFY(form.isVisible());
            QCOMPARE(app.count(QStringLiteral("LQLOYALTY")), 2);
            script.answer(TClientLoyaltyForm::deleteQuestion(), ui::Answer::Yes);
            QTest::keyClick(&form, Qt::Key_F6);
            QVERIFY(form.isHidden());
        }
        // Only the customer's own record of the company goes.
        QCOMPARE(app.count(QStringLiteral("LQLOYALTY")), 1);
        QCOMPARE(app.value(QStringLiteral("LQLOYALTY"), "COYCODE").toInt(), 2);
    }

    void cardList()
    {
        LoyaltyFixture app;
        app.giveCard(1, QStringLiteral("SMITH"), QStringLiteral("GOLD"), 1001, 12.5);
        app.giveCard(1, QStringLiteral("BROWN"), QStringLiteral("OPEN"), 44);
        // PAID has card number 0 and the next card belongs to company 2. Both are left out, so two
        // of the four rows remain.
        app.giveCard(1, QStringLiteral("PAID"), QString(), 0);
        app.giveCard(2, QStringLiteral("SMITH"), QStringLiteral("SILVER"), 9);
        ScreenScript script;
        TLoyaltyListForm list;
        list.iCoyCode = 1;
        tvtest::showForm(list);
        QCOMPARE(list.placementSection(), QStringLiteral("LoyaltyListForm"));
        QCOMPARE(list.DBGrid1->titles(), (QStringList{"Customer", "Type", "Card Number", "Points", "From", "To"}));
        QCOMPARE(list.DBGrid1->rowCount(), 2);
        // BROWN comes first although SMITH was added earlier, because the list is sorted by
        // customer code. The name is taken from the customer's own record, and the number is shown
        // without decimals, unlike the points.
        QCOMPARE(list.DBGrid1->rowTexts(0),
                 (QStringList{"Ann  BROWN", "OPEN", "44", "0.00", "1 January 2026", "31 December 2027"}));
        QCOMPARE(list.DBGrid1->cellText(1, 0), QStringLiteral("John  SMITH"));
        QCOMPARE(list.DBGrid1->cellText(1, 3), QStringLiteral("12.50"));
        list.resize(1000, 400);
        list.DBGrid1->applyColumnWidths();
        // The name column takes up the width the window has to spare, more than 200 pixels at
        // 1000, and does not shrink below 100 when the window is narrower than its columns. The
        // widths are applied by hand after each resize so that they are measured for the new size.
        QVERIFY(list.DBGrid1->columnWidth(0) > 200);
        list.resize(200, 400);
        list.DBGrid1->applyColumnWidths();
        QVERIFY(list.DBGrid1->columnWidth(0) >= 100);
    }

    void childDialogsLeaveTheDialogAsItWas()
    {
        LoyaltyFixture app;
        ScreenScript script;
        TClientLoyaltyForm form;
        open(form);
        form.ActiveCheck->click();
        chooseType(form, QStringLiteral("GOLD"));
        form.DiscountEdit->setText(QStringLiteral("12.50"));

        // Each handler is registered before its button is clicked, since the click runs the dialog
        // and returns once it is closed. The handler therefore has to press the dialog's own
        // closing button as its last step.
        script.onDialog<TLoyaltyListForm>([](TLoyaltyListForm &list) {
            QCOMPARE(list.windowTitle(), QStringLiteral("Loyalty cards list.  All current cards."));
            QCOMPARE(list.iCoyCode, 1);
            list.ExitBtn->click();
        });
        form.ListBtn->click();
        script.onDialog<THXDiscountsForm>([](THXDiscountsForm &discounts) {
            QCOMPARE(discounts.windowTitle(), QStringLiteral("Customer group discount maintenance"));
            QCOMPARE(discounts.sCliCode, QStringLiteral("SMITH"));
            discounts.ExitBtn->click();
        });
        form.DiscountsBtn->click();
        script.onDialog<TLoyaltyLabelsForm>([](TLoyaltyLabelsForm &labels) {
            QCOMPARE(labels.windowTitle(), QStringLiteral("Print loyalty labels for selected customer."));
            // 1000 is the number proposed for GOLD and has not been saved, so the labels dialog
            // gets it from the input box and not from the table.
            QCOMPARE(labels.sCardCode, QStringLiteral("1000"));
            QCOMPARE(labels.sCliName, QStringLiteral("John A SMITH"));
            labels.BackBtn->click();
        });
        form.LabelsBtn->click();

        // The three dialogs must not make the form reload. A reload would bring back the discount
        // of 10.00 and lose the ticked box and the proposed number, as nothing is stored for SMITH
        // yet.
        QCOMPARE(listed(form.ListBox1), (QStringList{"GOLD", "OPEN"}));
        QCOMPARE(form.DiscountEdit->text(), QStringLiteral("12.50"));
        QCOMPARE(form.CardNoEdit->text(), QStringLiteral("1000"));
        QVERIFY(form.ActiveCheck->isChecked());
        QCOMPARE(app.count(QStringLiteral("LQLOYALTY")), 0);
        QVERIFY(script.texts().isEmpty());
    }

    // The statements are written out with their values, and the test explains exactly this text.
    // When one of these reads changes in the program, its copy here has to change with it, or the
    // test goes on checking the former statement.
    void frequentReadsUseTheirTags_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        QTest::newRow("a customer's record")
            << "SELECT L.rowid AS RECNO, L.* FROM LQLOYALTY L WHERE L.COYCODE = 1 AND L.CLICODE = 'SMITH' "
               "ORDER BY L.rowid LIMIT 1"
            << "LQLOYALTY_COYCLICODE";
        QTest::newRow("a number held by another customer")
            << "SELECT 1 FROM LQLOYALTY WHERE COYCODE = 1 AND CLICODE <> 'SMITH' AND CARDNUM = 1000 LIMIT 1"
            << "LQLOYALTY_COYCARDNUM";
        QTest::newRow("the card a label prints")
            << "SELECT CARDNUM, STARTDATE, STOPDATE FROM LQLOYALTY WHERE COYCODE = 1 AND CARDNUM = 1000 ORDER BY rowid"
            << "LQLOYALTY_COYCARDNUM";
        QTest::newRow("the card list by customer code")
            << "SELECT L.*, C.FULLNAME FROM LQLOYALTY L LEFT JOIN CLIENTS C ON C.CLIENTCOY = L.CLIENTCOY "
               "WHERE L.COYCODE = 1 AND L.CARDNUM <> 0 ORDER BY L.CLICODE"
            << "LQLOYALTY_COYCLICODE";
        // The same statement as the row before, because each row checks one index. That one looks
        // at the index on LQLOYALTY, this one at the index used to find the joined customer.
        QTest::newRow("the card list's names")
            << "SELECT L.*, C.FULLNAME FROM LQLOYALTY L LEFT JOIN CLIENTS C ON C.CLIENTCOY = L.CLIENTCOY "
               "WHERE L.COYCODE = 1 AND L.CARDNUM <> 0 ORDER BY L.CLICODE"
            << "CLIENTS_CLIENTCOY";
        QTest::newRow("a customer's group discounts")
            << "SELECT D.rowid AS RECNO, D.* FROM LQCUSTDISC D WHERE D.COYCODE = 1 AND D.CLICODE = 'SMITH' "
               "ORDER BY D.rowid"
            << "LQCUSTDISC_COYCLICODE";
    }

    void frequentReadsUseTheirTags()
    {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        LoyaltyFixture app;
        // EXPLAIN QUERY PLAN makes SQLite return its plan as rows, with the text of each step in
        // the detail column, and does not run the SELECT itself.
        db::Query q(app.database(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        QVERIFY(q.open());
        QStringList plan;
        for (; !q.eof(); q.next())
            plan << q.str(QStringLiteral("detail"));
        QVERIFY2(tvtest::usesTag(app.database(), plan, index), qPrintable(plan.join(" | ")));
        // A temporary B-tree in the plan means that SQLite sorts the rows itself instead of
        // reading them in index order. The CLIENTS_CLIENTCOY row is let off because the row before
        // it already checks the sorting of the same statement.
        QVERIFY2(!plan.join('\n').contains("USE TEMP B-TREE FOR ORDER BY") || index == "CLIENTS_CLIENTCOY",
                 qPrintable(plan.join(" | ")));
    }

    void theRegisterOpensIt()
    {
        LoyaltyFixture app;
        ScreenScript script;
        TCustomerForm form;
        form.iCoyCode = 1;
        form.sCliCode = QStringLiteral("BROWN");
        tvtest::showForm(form);
        // The register has to pass on the company, code and full name before the dialog runs,
        // since the dialog builds its title and finds its record from them.
        script.onDialog<TClientLoyaltyForm>([](TClientLoyaltyForm &loyalty) {
            QCOMPARE(loyalty.iCoyCode, 1);
            QCOMPARE(loyalty.sCliCode, QStringLiteral("BROWN"));
            QCOMPARE(loyalty.sCliName, QStringLiteral("Ann  BROWN"));
            QCOMPARE(loyalty.windowTitle(), QStringLiteral("Regular customer arrangements for :  Ann  BROWN"));
            loyalty.CancelBtn->click();
        });
        form.LoyaltyBtn->click();
        // Proves that the dialog really opened. Had it not, the checks inside the handler would
        // never have run and the test would pass without them.
        QCOMPARE(script.dialogsRun(), QStringList{"TClientLoyaltyForm"});
    }

    void groupDiscounts()
    {
        LoyaltyFixture app;
        app.insert(QStringLiteral("STCKGRP"), {{"COYCODE", 1}, {"STKGRP", "TOOLS"}, {"GRPDESC", "Hand tools"}});
        app.insert(QStringLiteral("STCKGRP"), {{"COYCODE", 1}, {"STKGRP", "PAINT"}, {"GRPDESC", "Paints"}});
        app.insert(QStringLiteral("STCKGRP"), {{"COYCODE", 2}, {"STKGRP", "GARDEN"}, {"GRPDESC", "Garden"}});
        // GONE has no row in STCKGRP, as when a group is removed after a discount was given for
        // it. Such a row must still be listed, with a text in place of the description.
        app.insert(QStringLiteral("LQCUSTDISC"), {{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"},
                                                  {"STKGRP", "GONE"}, {"DISCOUNT", 3.0}});
        ScreenScript script;
        THXDiscountsForm form;
        form.iCoyCode = 1;
        form.sCliCode = QStringLiteral("SMITH");
        tvtest::showForm(form);
        QCOMPARE(form.placementSection(), QStringLiteral("HXDiscountsForm"));
        QCOMPARE(form.DBGrid1->rowTexts(0), (QStringList{"GONE", "No matching group.", "3.00"}));
        QCOMPARE(form.mode(), THXDiscountsForm::Mode::Browsing);
        QVERIFY(!form.GroupBox1->isEnabled());
        QVERIFY(!form.SaveBtn->isEnabled());
        QCOMPARE(form.GroupEdit->text(), QStringLiteral("GONE"));
        QCOMPARE(form.DiscountEdit->text(), QStringLiteral("3.00"));
        // The stock group picker is offered while a discount is added or edited.
        QVERIFY(!form.GroupPickBtn->isEnabled());

        // Editing a row whose group is gone cannot be saved.
        form.EditBtn->click();
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), customers::invalidGroupMessage());
        // The refused save left the form in editing. Cancel takes it back to browsing, where New
        // is available.
        form.CancelBtn->click();

        form.NewBtn->click();
        QCOMPARE(form.mode(), THXDiscountsForm::Mode::Adding);
        QVERIFY(form.GroupEdit->text().isEmpty());
        // The group picker shows the groups of the company's first line; its choice fills the box.
        app.insert(QStringLiteral("STKLINE"), {{"COYCODE", 1}, {"CNTRLCODE", "HW"}, {"STKCOY", "HW-1"}});
        // Puts both groups of company 1 under the line HW. This happens while the form is already
        // open, so the picker has to read lines and groups when it is opened.
        app.update(QStringLiteral("STCKGRP"), "COYCODE = 1", {}, {{"CNTRLCODE", "HW"}, {"STKCOY", "HW-1"}});
        QVERIFY(form.GroupPickBtn->isEnabled());
        script.onDialog<TStockGroupListForm>([](TStockGroupListForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            QCOMPARE(picker.sLineCode, QString());
            QVERIFY(picker.BitBtn2->isEnabled());
            QCOMPARE(picker.LineCodeEdit->text(), QStringLiteral("HW"));
            // Row 1 is PAINT because the groups appear in the order they were added, TOOLS first.
            // Sorted by code, PAINT would be row 0.
            picker.DBGrid1->setCurrentRow(1);
            picker.BitBtn2->click();
        });
        form.GroupPickBtn->click();
        QCOMPARE(form.GroupEdit->text(), QStringLiteral("PAINT"));
        QCOMPARE(form.GroupDescLabel->text(), QStringLiteral("Paints"));
        form.GroupEdit->clear();
        QCOMPARE(form.DiscountEdit->text(), QStringLiteral("0.00"));
        // While a discount is being added, New and Exit are blocked, so the entry has to be saved
        // or cancelled first.
        QVERIFY(!form.NewBtn->isEnabled() && !form.ExitBtn->isEnabled() && form.SaveBtn->isEnabled());
        form.GroupEdit->setText(QStringLiteral("GARDEN"));  // another company's group
        QCOMPARE(form.GroupDescLabel->text(), QStringLiteral("No matching group."));
        // The group is wrong and the discount is still 0.00, yet the message is about the group:
        // it is checked before the discount. With the valid group TOOLS the same 0.00 is then
        // refused for itself.
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), customers::invalidGroupMessage());
        form.GroupEdit->setText(QStringLiteral("TOOLS"));
        QCOMPARE(form.GroupDescLabel->text(), QStringLiteral("Hand tools"));
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), customers::discountNotPositiveMessage());
        form.DiscountEdit->setText(QStringLiteral("-2"));
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), customers::discountNotPositiveMessage());
        // An empty discount is turned down without a message, so the test counts the messages
        // before and after. The form stays in Adding and nothing is saved.
        const int messages = int(script.texts().size());
        form.DiscountEdit->clear();
        form.SaveBtn->click();  // an empty discount: nothing happens
        QCOMPARE(script.texts().size(), messages);
        QCOMPARE(form.mode(), THXDiscountsForm::Mode::Adding);
        form.DiscountEdit->setText(QStringLiteral("12.5"));
        form.SaveBtn->click();
        QCOMPARE(form.mode(), THXDiscountsForm::Mode::Browsing);
        // Two rows for one group are allowed.
        form.NewBtn->click();
        form.GroupEdit->setText(QStringLiteral("TOOLS"));
        form.DiscountEdit->setText(QStringLiteral("4"));
        form.SaveBtn->click();
        // The row for GONE plus the two for TOOLS. New rows are added at the end, so the discount
        // of 12.50 is row 1.
        QCOMPARE(form.DBGrid1->rowCount(), 3);
        QCOMPARE(form.DBGrid1->rowTexts(1), (QStringList{"TOOLS", "Hand tools", "12.50"}));
        QCOMPARE(app.count(QStringLiteral("LQCUSTDISC"), "STKGRP = 'TOOLS' AND CLIENTCOY = 'SMITH-1'"), 2);

        // Editing the highlighted row without touching its group.
        form.DBGrid1->setCurrentRow(1);
        // Moving the highlight fills the boxes from that row, so Edit works on the highlighted row
        // and the group need not be entered again.
        QCOMPARE(form.GroupEdit->text(), QStringLiteral("TOOLS"));
        form.EditBtn->click();
        form.DiscountEdit->setText(QStringLiteral("15"));
        form.SaveBtn->click();
        QCOMPARE(form.DBGrid1->cellText(1, 2), QStringLiteral("15.00"));

        // Delete at once, without a question, until there is nothing left.
        form.DBGrid1->setCurrentRow(0);
        form.DeleteBtn->click();
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        // After GONE is deleted the highlight lands on a TOOLS row and the boxes follow it, which
        // lets the next two clicks delete the remaining rows without selecting them.
        QCOMPARE(form.GroupEdit->text(), QStringLiteral("TOOLS"));
        form.DeleteBtn->click();
        form.DeleteBtn->click();
        QCOMPARE(app.count(QStringLiteral("LQCUSTDISC")), 0);
        script.clear();
        // With an empty table both buttons can still be clicked, and each answers with its own
        // message instead of acting on a missing row.
        form.DeleteBtn->click();
        form.EditBtn->click();
        QCOMPARE(script.texts(), (QStringList{THXDiscountsForm::nothingToDeleteText(), THXDiscountsForm::nothingToEditText()}));
        form.ExitBtn->click();
        QVERIFY(form.isHidden());
    }
};

TV_TEST_CLASS(TestLoyalty)

#include "tst_loyalty.moc"
