// The quantity and weight labels: the total and the special price as routines, the two set-up
// dialogs driven as a user drives them (the on-screen keyboard, the item box and pickers, the
// printer, the busy tests), and the four layouts read back as a person and a scanner read them.

#include "AppDatabase.h"
#include "PdfPrinter.h"
#include "Programs.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "labels/HXPrntQtyLabels.h"
#include "labels/HXPrntWeighLabels.h"

#include "stock/ItemList.h"
#include "stock/ItemListByLine.h"

#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/Colours.h"
#include "platform/ui/TouchKeyboard.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using labels::PackKind;
using labels::PackLabelDialog;
using labels::PackText;
using tvtest::ScreenScript;

// The test tables carry their values through Qt's meta-type system, and this makes the enumeration
// known to it for addColumn and QFETCH. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(labels::PackKind)

namespace {

// The default printer of the tests, QL-570, is neither first nor last here, so taking the first
// entry instead of the default would be noticed.
const QStringList kPrinters{"Office laser", "QL-570", "Dymo 450"};
// Shared by MINCE of company 1 and OTHER of company 2, so a look-up by bar code has to keep to its
// company.
const QString kMinceBar = QStringLiteral("9300675024129");
const QString kTomorrowBar = QStringLiteral("4006381333931");
const QString kTwinBar = QStringLiteral("9780201379624");

// Dates are set as offsets from the current day, so a special is running, over or still to come on
// whatever day the tests run.
QDate today() { return QDate::currentDate(); }

// A butchery: its first item on special, an item without a bar code, one with a 12-character
// bar code, one on special from tomorrow, two sharing a bar code; a second company.
class PackFixture : public tvtest::AppDatabase {
public:
    PackFixture()
    {
        // The dialog joins the two address lines and the phone number into one line: "12 Main
        // Street, Greytown, PH 06 304 9999".
        setCompany({{"BUSNAME", "Corner Butchery"}, {"ADDRESS1", "12 Main Street"}, {"ADDRESS2", "Greytown"},
                    {"PHONENO", "06 304 9999"}});
        // A special is spread over four fields: WARNPER 1 switches it on, MATNUM is the percentage
        // off, and ITEMDATE and LAST_ORD are its first and last day. Here 20.00 less 10 percent
        // gives 18.00 today.
        item("MINCE", kMinceBar, "Beef mince premium", 20.0,
             {{"WARNPER", 1.0}, {"MATNUM", 10.0}, {"ITEMDATE", today().addDays(-5)}, {"LAST_ORD", today().addDays(5)}});
        // Without a bar code the dialog cannot print this item: it shows a message and switches
        // Print and Preview off.
        item("SAUSAGE", "", "Pork sausages", 12.0);
        item("SHORT", "930067502412", "Short bar code", 5.0);
        // Has MINCE's price and discount but a later start, so the date alone decides that it
        // sells at 20.00 today.
        item("TOMORROW", kTomorrowBar, "Lamb chops", 20.0,
             {{"WARNPER", 1.0}, {"MATNUM", 10.0}, {"ITEMDATE", today().addDays(1)}, {"LAST_ORD", today().addDays(9)}});
        // The twins differ in price as well as description, so a total also tells which of the two
        // was used: two units cost 14.00 or 16.00.
        item("TWIN1", kTwinBar, "Twin one", 7.0);
        item("TWIN2", kTwinBar, "Twin two", 8.0);
        insert(QStringLiteral("MATERIALS"), {{"COYCODE", 2}, {"MATCODE", "OTHER"}, {"MATCODECOY", "OTHER-2"},
                                             {"BARCODE", kMinceBar}, {"MATDESC", "Other company"}, {"MATPRICE", 1.0}});
    }

    // Adds an item to company 1. The fields in more are appended to the basic ones, so callers
    // pass fields that are not set here, such as those of a special.
    void item(const QString &code, const QString &bar, const QString &desc, double price, tvtest::FieldValues more = {})
    {
        tvtest::FieldValues values{{"COYCODE", 1}, {"MATCODE", code}, {"MATCODECOY", code + "-1"},
                                   {"BARCODE", bar}, {"MATDESC", desc}, {"MATPRICE", price}};
        values += more;
        insert(QStringLiteral("MATERIALS"), values);
    }
};

// Returns the lines in the order the scanner reports them, which is enough here because a label
// carries one symbol. A label whose symbol cannot be read gives an empty list.
QStringList scan(const QString &png)
{
    QProcess p;
    p.start(tvtest::program("zbarimg"), {"--quiet", "-Sean13.enable", png});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Keeps the order in which the page holds its texts. Empty texts are left out because a hidden
// price or a missing date is still on the page as an empty text, and the digits are left out
// because they belong to the symbol.
QStringList pageTexts(const report::Page &page)
{
    QStringList out;
    for (const report::PageText *t : page.texts())
        if (!t->barcodeDigits && !t->text().isEmpty())
            out << t->text();
    return out;
}

// A failed check leaves this function but not the test that called it: the test is marked as
// failed and carries on with its next line.
void checkOnLabel(const report::Document &doc)
{
    // The label is widened by a hundredth of a millimetre on each side, so a text that ends right
    // at the edge does not fail through rounding.
    const QRectF label = QRectF(QPointF(0, 0), doc.pageSize).adjusted(-0.01, -0.01, 0.01, 0.01);
    for (const report::Page &page : doc.pages)
        for (const report::PageText *t : page.texts()) {
            // The texts are turned to read along the length of the label, so the lines stack
            // across its width instead of down it.
            QCOMPARE(t->rotation, 270);
            for (const QRectF &r : t->lineRects)
                QVERIFY2(label.contains(r), qPrintable(t->text()));
        }
}

// Types a text on the dialog's keyboard into the box, replacing what it holds.
void typeOnKeyboard(PackLabelDialog &form, QWidget *box, const QString &text)
{
    // The keyboard types into whichever box has the focus, so the focus is set first and events
    // are processed before a key is clicked.
    box->setFocus();
    QCoreApplication::processEvents();
    form.TouchKeyboard1->key(QStringLiteral("Clear"))->click();
    // Looks up a key by the character itself, so the text may hold just characters that are
    // captions of keys. The space bar, for one, is captioned "Space".
    for (const QChar c : text)
        form.TouchKeyboard1->key(QString(c))->click();
}

// The dialog of a kind, opened on a company.
std::unique_ptr<PackLabelDialog> shownDialog(PackKind kind, int coyCode = 1)
{
    std::unique_ptr<PackLabelDialog> form;
    if (kind == PackKind::Weight)
        form = std::make_unique<TPrintWeightLabelsForm>();
    else
        form = std::make_unique<TPrintQuantityLabelsForm>();
    // The company has to be set before the dialog is shown, because the first activation loads
    // that company's name, address and first item.
    form->iCoyCode = coyCode;
    tvtest::showForm(*form);
    return form;
}

}  // namespace

// The tests go from the routines through the keyboard and the dialogs to the layouts. Those that
// need stored items build a PackFixture of their own, so none depends on what another has left. As
// the class stands in a source file, its Q_OBJECT needs the .moc include at the end.
class TestPackLabels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- the routines

    void totals_data()
    {
        QTest::addColumn<double>("warnPer");
        // startsIn and endsIn are days from today, negative for the past; the test turns them into
        // dates.
        QTest::addColumn<int>("startsIn");
        QTest::addColumn<int>("endsIn");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("dollars");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("special");
        QTest::addColumn<QString>("total");
        // 20.00 less 10 percent is 18.00, and three units make 54.00.
        QTest::newRow("10 percent off 20.00, 3 units") << 1.0 << -5 << 5 << 10.0 << 0.0 << 3.0 << true << "54.00";
        // With no percentage the dollars are taken off the unit price before it is multiplied:
        // (20.00 - 2.50) * 1.5 = 26.25. Taken off the total it would be 27.50.
        QTest::newRow("2.50 off, 1.5 kg") << 1.0 << -5 << 5 << 0.0 << 2.5 << 1.5 << true << "26.25";
        // The first and the last day both belong to the special; this row and the next test one
        // end each.
        QTest::newRow("special starts today") << 1.0 << 0 << 3 << 10.0 << 0.0 << 1.0 << true << "18.00";
        QTest::newRow("special ends today") << 1.0 << -3 << 0 << 10.0 << 0.0 << 1.0 << true << "18.00";
        QTest::newRow("special starts tomorrow") << 1.0 << 1 << 9 << 10.0 << 0.0 << 3.0 << false << "60.00";
        QTest::newRow("special ended yesterday") << 1.0 << -9 << -1 << 10.0 << 0.0 << 3.0 << false << "60.00";
        // The dates and the percentage would give a special, but the flag is off and overrules
        // them.
        QTest::newRow("not flagged") << 0.0 << -5 << 5 << 10.0 << 0.0 << 2.0 << false << "40.00";
        QTest::newRow("half a cent rounds up") << 0.0 << 0 << 0 << 0.0 << 0.0 << 0.125 << false << "2.50";
        // 20.00 less 15 percent is 17.00; times 0.333 that is 5.661, which rounds to 5.66.
        QTest::newRow("three decimals of a kilo") << 1.0 << -1 << 1 << 15.0 << 0.0 << 0.333 << true << "5.66";
    }
    void totals()
    {
        QFETCH(double, warnPer);
        QFETCH(int, startsIn);
        QFETCH(int, endsIn);
        QFETCH(double, percent);
        QFETCH(double, dollars);
        QFETCH(double, amount);
        QFETCH(bool, special);
        QFETCH(QString, total);
        stock::StockItem item;
        item.retailPrice = 20.0;
        item.onSpecialFlag = warnPer == 1.0;
        item.percentOff = percent;
        item.dollarsOff = dollars;
        item.specialStarts = today().addDays(startsIn);
        item.specialEnds = today().addDays(endsIn);
        // The day is passed in, so the routine's answer depends on its arguments alone and not on
        // the clock.
        const labels::PackPrices prices = labels::packPrices(item, today());
        QCOMPARE(prices.bOnSpecial, special);
        // dPrice keeps the regular price even while a special runs; packTotal is what picks the
        // special price from the same set.
        QCOMPARE(prices.dPrice, 20.0);
        QCOMPARE(labels::packTotal(prices, amount), total);
        // The label's price per unit follows the same rule.
        labels::LabelRow row;
        // The layout works from a row of its own and not from the stock item, so the same values
        // are copied over. This makes sure that the dialog's total and the printed unit price
        // agree on when a special applies.
        row.price = 20.0;
        row.onSpecialFlag = item.onSpecialFlag;
        row.percentOff = percent;
        row.dollarsOff = dollars;
        row.specialStarts = item.specialStarts;
        row.specialEnds = item.specialEnds;
        const std::unique_ptr<labels::PackLabelLayout> layout = labels::createPackLayout(PackKind::Quantity, 0);
        // textOf is given no day, unlike packPrices, so the row's dates have to lie around the
        // current day for both to reach the same answer.
        const QString perUnit = layout->textOf(PackText::PricePerUnit, row);
        // A special prints both prices after "Was", which is followed by two spaces; otherwise the
        // regular price stands alone.
        QCOMPARE(perUnit.startsWith(QStringLiteral("Was  $20.00 now $")), special);
        if (!special)
            QCOMPARE(perUnit, QStringLiteral("$20.00"));
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("typed");
        // Zero can stand for a refusal because zero is itself refused: an accepted amount is above
        // it.
        QTest::addColumn<double>("amount");  // 0: refused
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("zero with decimals") << "0.00" << 0.0;
        QTest::newRow("negative") << "-2" << 0.0;
        QTest::newRow("a minus alone") << "-" << 0.0;
        QTest::newRow("a point alone") << "." << 0.0;
        // The whole text has to be a number; the 1.5 in front is not taken out of it.
        QTest::newRow("letters") << "1.5kg" << 0.0;
        QTest::newRow("three units") << "3" << 3.0;
        QTest::newRow("a weight") << "1.5" << 1.5;
    }
    void amounts()
    {
        QFETCH(QString, typed);
        QFETCH(double, amount);
        const std::optional<double> got = labels::packAmount(typed);
        // The expected zero is turned into "no value here", so a refusal has to be an empty result
        // and not a returned zero.
        QCOMPARE(got.has_value(), amount != 0.0);
        if (got)
            QCOMPARE(*got, amount);
    }

    // ---- the keyboard

    void keyboardTypesIntoTheFocusedBox()
    {
        // Uses a plain form with one text box and one number box, so the keyboard is tested apart
        // from the label dialogs and without a database.
        ScreenScript script;
        ui::Form form;
        QLineEdit *code = form.addEdit(form.body(), QStringLiteral("Code"), QStringLiteral("code"));
        ui::NumberEdit *amount = form.addNumberEdit(form.body(), QStringLiteral("Amount"), QStringLiteral("amount"));
        auto *keys = form.add(form.body(), {}, QStringLiteral("keys"), new ui::TouchKeyboard);
        tvtest::showForm(form);
        // A key that took the focus on a click would take it from the box being typed into, and
        // the keyboard would lose its target.
        for (const QString &caption : keys->captions())
            QCOMPARE(keys->key(caption)->focusPolicy(), Qt::NoFocus);
        code->setFocus();
        // Traced: MINCE, a space, then 2, which Back removes again, then 1, leaving "MINCE 1".
        for (const char *k : {"M", "I", "N", "C", "E", "Space", "2", "Back", "1"})
            keys->key(k)->click();
        QCOMPARE(code->text(), QStringLiteral("MINCE 1"));
        QVERIFY(code->hasFocus());
        // The number box keeps its rules: a letter is refused with its hint, a minus only in front.
        amount->setFocus();
        // The letter A and the minus after 1.5 are refused, while the keys between them still go
        // in.
        for (const char *k : {"1", "A", ".", "5", "-"})
            keys->key(k)->click();
        QCOMPARE(amount->text(), QStringLiteral("1.5"));
        // One hint for each refused key, in the order they were clicked: first the letter, then
        // the minus.
        QCOMPARE(script.texts(), (QStringList{ui::NumberEdit::notANumberText(), ui::NumberEdit::minusFirstText()}));
        // Clear empties the box with the focus and leaves the other one alone, as the next two
        // lines check.
        keys->key("Clear")->click();
        QVERIFY(amount->text().isEmpty());
        QCOMPARE(code->text(), QStringLiteral("MINCE 1"));
    }

    // ---- the dialogs

    void firstActivation_data()
    {
        QTest::addColumn<PackKind>("kind");
        QTest::newRow("quantity") << PackKind::Quantity;
        QTest::newRow("weight") << PackKind::Weight;
    }
    void firstActivation()
    {
        QFETCH(PackKind, kind);
        PackFixture app;
        ScreenScript script;
        // Set before the dialog is opened, because it lists the printers and names the default one
        // as it comes up.
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        const std::unique_ptr<PackLabelDialog> form = shownDialog(kind);
        const bool weight = kind == PackKind::Weight;
        QCOMPARE(form->windowTitle(), weight ? QStringLiteral("Set up contents of weight labels - select printer to use and label type.")
                                             : QStringLiteral("Set up contents of quantity labels - select printer to use and label type."));
        // Without a close button in the title bar the user leaves through Back, which can refuse
        // while a preview is open.
        QVERIFY(!(form->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!form->keepsPlacement());
        QCOMPARE(form->helpContext(), 1890);
        QCOMPARE(form->Label2->text(), weight ? QStringLiteral("Select printer") : QStringLiteral("Available printers"));
        QCOMPARE(form->ComboBox1->count(), 3);
        QCOMPARE(form->Label1->text(), QStringLiteral("Current default printer is : QL-570"));
        QCOMPARE(form->RadioGroup1->items(), (QStringList{"DK-11240 (51mm * 102mm) - Brother QL",
                                                          "99014 (54mm * 102mm) - Dymo 400-series"}));
        QCOMPARE(form->RadioGroup1->itemIndex(), 0);
        QCOMPARE(form->palette().color(QPalette::Window), ui::colours::wheat());
        QCOMPARE(form->sBusName, QStringLiteral("Corner Butchery"));
        QCOMPARE(form->sBusAddr, QStringLiteral("12 Main Street, Greytown, PH 06 304 9999"));
        // The first item, on special.
        QCOMPARE(form->edMatCode->text(), QStringLiteral("MINCE"));
        // sMatCode holds the bar code, not the item code, in spite of its name; the item code is
        // in edMatCode.
        QCOMPARE(form->sMatCode, kMinceBar);
        QCOMPARE(form->DescLabel->text(), QStringLiteral("Beef mince premium is on special."));
        // The unit price shown stays the regular one during a special; dSpecPrice holds the
        // reduced price, 20.00 less 10 percent.
        QCOMPARE(form->PriceLabel->text(), QStringLiteral("Unit price:  20.00"));
        QVERIFY(form->bOnSpecial);
        QCOMPARE(form->dSpecPrice, 18.0);
        QCOMPARE(form->edWeight->text(), QStringLiteral("0.00"));
        QCOMPARE(form->TotalLabel->text(), QStringLiteral("0.00"));
        QVERIFY(form->Button2->isEnabled() && form->Button3->isEnabled());
        QCOMPARE(form->DateTimePicker1->date(), today());
        // The second date starts a week after the first one.
        QCOMPARE(form->DateTimePicker2->date(), today().addDays(7));
        QCOMPARE(form->DateTimePicker1->mask(), ui::longDateMask());
        // The quantity dialog's dates are optional and hidden until ticked; the weight dialog's always shown.
        QCOMPARE(form->CheckBox1->isHidden(), weight);
        QCOMPARE(form->DateTimePicker1->isHidden(), !weight);
        // Ticking shows the dates and their captions, and ticking again hides them; the two checks
        // look at different halves of the group.
        if (!weight) {
            form->CheckBox1->click();
            QVERIFY(!form->DateTimePicker1->isHidden() && !form->PackedLabel->isHidden());
            form->CheckBox1->click();
            QVERIFY(form->DateTimePicker2->isHidden() && form->BestBeforeLabel->isHidden());
        }
        // MINCE has a full bar code, so opening the dialog on it brings up no message.
        QVERIFY(script.texts().isEmpty());

        // The amount typed on the keyboard gives the special's total; another item recomputes it.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Three units at the special price of 18.00 make 54.00; at the regular price the total
        // would be 60.00.
        typeOnKeyboard(*form, form->edWeight, QStringLiteral("3"));
        QTRY_VERIFY(form->edWeight->hasFocus());
        QCOMPARE(form->edWeight->palette().color(QPalette::Base), ui::colours::skyBlue());
        QCOMPARE(form->TotalLabel->text(), QStringLiteral("54.00"));
        QCOMPARE(form->sCharge, QStringLiteral("54.00"));
        form->edMatCode->setFocus();
        // Selecting the old code first makes the typed one replace it. The codes in the making,
        // such as "TOM", name no item and leave MINCE shown until the last letter.
        form->edMatCode->selectAll();
        QTest::keyClicks(form->edMatCode, QStringLiteral("TOMORROW"));
        QCOMPARE(form->DescLabel->text(), QStringLiteral("Lamb chops"));
        // The amount of 3 is kept when the item changes. This item's special starts tomorrow, so
        // the total is 3 * 20.00.
        QCOMPARE(form->TotalLabel->text(), QStringLiteral("60.00"));
        QCOMPARE(form->edMatCode->palette().color(QPalette::Base), ui::colours::skyBlue());
        // The blue marks the box that has the focus; the one left behind goes back to the form's
        // own colour.
        QCOMPARE(form->edWeight->palette().color(QPalette::Base), form->palette().color(QPalette::Base));
        // An item code typed on the keyboard: the item is shown once the code names one.
        typeOnKeyboard(*form, form->edMatCode, QStringLiteral("TWIN1"));
        QCOMPARE(form->DescLabel->text(), QStringLiteral("Twin one"));
        // Three units of TWIN1 at 7.00. The dialog goes by the item code, so the bar code it
        // shares with TWIN2 does not matter.
        QCOMPARE(form->TotalLabel->text(), QStringLiteral("21.00"));
        typeOnKeyboard(*form, form->edMatCode, QStringLiteral("TOMORROW"));
        // A later activation (back from a picker or a preview) keeps the item and the amount.
        form->raiseActivation();
        // Loading the first item again would show MINCE and 0.00 here, and the user's entries
        // would be lost each time a picker closed.
        QCOMPARE(form->edMatCode->text(), QStringLiteral("TOMORROW"));
        QCOMPARE(form->edWeight->text(), QStringLiteral("3"));
        // A number in the making leaves the total as it was.
        form->edWeight->setText(QStringLiteral("-"));
        // A minus alone is no amount yet, so the last good total stays and no message interrupts
        // the typing.
        QCOMPARE(form->TotalLabel->text(), QStringLiteral("60.00"));
        QVERIFY(script.texts().isEmpty());
    }

    void barcodeTest()
    {
        PackFixture app;
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        const std::unique_ptr<PackLabelDialog> dialog = shownDialog(PackKind::Quantity);
        PackLabelDialog &form = *dialog;
        // Types the code one key at a time, as a user would, so the item is looked up along the
        // way and the messages counted below include any that a half-typed code would cause.
        auto show = [&](const QString &code) {
            form.edMatCode->setFocus();
            form.edMatCode->selectAll();
            QTest::keyClicks(form.edMatCode, code);
        };
        show(QStringLiteral("SAUSAGE"));
        // Seven letters were typed but there is one message: the bar code is tested when a code
        // names an item, not at each key.
        QCOMPARE(script.texts(), QStringList{PackLabelDialog::noBarcodeText()});
        QCOMPARE(script.messages().last().beeps, 1);
        QVERIFY(!form.Button2->isEnabled() && !form.Button3->isEnabled());
        QVERIFY(form.sMatCode.isEmpty());
        show(QStringLiteral("SHORT"));
        // A bar code of the wrong length brings a message but no block, and the buttons that
        // SAUSAGE switched off are on again.
        QCOMPARE(script.lastText(), PackLabelDialog::shortBarcodeText());
        QVERIFY(form.Button2->isEnabled() && form.Button3->isEnabled());
        show(QStringLiteral("SAUSAGE"));
        show(QStringLiteral("TWIN1"));
        // SAUSAGE, SHORT and SAUSAGE again gave one message each; TWIN1 has a full bar code and
        // added none.
        QCOMPARE(script.texts().size(), 3);
        QVERIFY(form.Button2->isEnabled() && form.Button3->isEnabled());
        // A code that names no item leaves the item shown; so does a partly typed code.
        show(QStringLiteral("NOSUCH"));
        QCOMPARE(form.DescLabel->text(), QStringLiteral("Twin one"));
    }

    void noItems()
    {
        PackFixture app;
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        // Company 3 has no items in the fixture, so the first activation finds nothing to show.
        const std::unique_ptr<PackLabelDialog> dialog = shownDialog(PackKind::Weight, 3);
        PackLabelDialog &form = *dialog;
        // No item is treated like an item without a bar code: the same message, and nothing can be
        // printed.
        QCOMPARE(script.texts(), QStringList{PackLabelDialog::noBarcodeText()});
        QVERIFY(!form.Button2->isEnabled() && !form.Button3->isEnabled());
        QVERIFY(form.edMatCode->text().isEmpty());
    }

    void pickers()
    {
        PackFixture app;
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        const std::unique_ptr<PackLabelDialog> dialog = shownDialog(PackKind::Quantity);
        PackLabelDialog &form = *dialog;
        // No stock configuration row: the flat picker; a picker closed without selection changes nothing.
        script.onDialog<TListMatCodesForm>([](TListMatCodesForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            QVERIFY(picker.SelectButton->isEnabled());
            picker.close();
        });
        // The picker opens and closes within this click, so its handler has to be set beforehand
        // and the result can be checked on the next line.
        form.SpeedButton1->click();
        QCOMPARE(form.edMatCode->text(), QStringLiteral("MINCE"));
        script.onDialog<TListMatCodesForm>([](TListMatCodesForm &picker) {
            // The picker hands its choice back in two fields: bSelected says that something was
            // chosen and CodeHolder names it. The first handler set neither, so the dialog kept
            // MINCE.
            picker.bSelected = true;
            picker.CodeHolder = QStringLiteral("TWIN2");
            picker.close();
        });
        form.SpeedButton1->click();
        QCOMPARE(form.edMatCode->text(), QStringLiteral("TWIN2"));
        // The bar code alone would not tell the twins apart, so this shows that the choice comes
        // back as an item code.
        QCOMPARE(form.DescLabel->text(), QStringLiteral("Twin two"));
        // With the company's stock configuration row: the picker by line and group.
        app.insert(QStringLiteral("STKCNTRL"), {{"COYCODE", 1}, {"STKKEY", "1"}});
        script.onDialog<TListDisCodesForm>([](TListDisCodesForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            picker.bSelected = true;
            picker.CodeHolder = QStringLiteral("SHORT");
            picker.close();
        });
        // The stock configuration row was added while the dialog was open, and this click already
        // opens the other picker, so the choice between them is made at the click.
        form.SpeedButton1->click();
        QCOMPARE(form.edMatCode->text(), QStringLiteral("SHORT"));
        // The picked item goes through the same bar code test as a typed one, and SHORT is the one
        // item here that fails it.
        QCOMPARE(script.texts(), QStringList{PackLabelDialog::shortBarcodeText()});
    }

    void refusedAmounts_data()
    {
        QTest::addColumn<PackKind>("kind");
        QTest::addColumn<QString>("typed");
        // Two kinds times six texts give twelve rows, named like "weight '0.00'" so that a failure
        // tells which one it was.
        for (PackKind kind : {PackKind::Quantity, PackKind::Weight})
            for (const char *typed : {"", "0", "0.00", "-2", "-", "."})
                QTest::newRow(qPrintable(QStringLiteral("%1 '%2'").arg(kind == PackKind::Weight ? "weight" : "quantity", typed)))
                    << kind << QString::fromLatin1(typed);
    }
    void refusedAmounts()
    {
        QFETCH(PackKind, kind);
        QFETCH(QString, typed);
        PackFixture app;
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        const QTemporaryDir out;
        tvtest::PdfPrinter printer(out.filePath("labels.pdf"));
        const std::unique_ptr<PackLabelDialog> form = shownDialog(kind);
        // Puts the text in directly instead of key by key, so that an unfinished number such as
        // "." is what Print and Preview have to judge.
        form->edWeight->setText(typed);
        form->Button2->click();
        form->Button3->click();
        const QString text = kind == PackKind::Weight ? QStringLiteral("Please enter a weight amount.")
                                                      : QStringLiteral("Please enter the number of units.");
        // Print and Preview each refuse with the same text, which names a weight or a number of
        // units according to the dialog.
        QCOMPARE(script.texts(), (QStringList{text, text}));
        QCOMPARE(script.messages().first().beeps, 2);
        QVERIFY(printer.printersNamed().isEmpty());
        QVERIFY(!report::previewIsOpen(labels::PackLabelLayout::previewCaption()));
    }

    void printAndPreview_data()
    {
        QTest::addColumn<PackKind>("kind");
        // The two dialogs word Back's refusal differently, so the text is a column of the table.
        QTest::addColumn<QString>("backBusy");
        QTest::newRow("quantity") << PackKind::Quantity << "The preview is still active.  Close it.";
        QTest::newRow("weight") << PackKind::Weight << "The labels preview is still active.  Close it.";
    }
    void printAndPreview()
    {
        QFETCH(PackKind, kind);
        QFETCH(QString, backBusy);
        PackFixture app;
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        const QTemporaryDir out;
        const QString pdf = out.filePath("labels.pdf");
        tvtest::PdfPrinter printer(pdf);
        const std::unique_ptr<PackLabelDialog> form = shownDialog(kind);
        const bool weight = kind == PackKind::Weight;
        // At 18.00 a unit, 1.5 kg comes to 27.00 and three units to 54.00, the totals looked for
        // in the print.
        typeOnKeyboard(*form, form->edWeight, weight ? QStringLiteral("1.5") : QStringLiteral("3"));
        // Printed on the default printer until "Use printer".
        form->Button2->click();
        QCOMPARE(printer.printersNamed(), QStringList{"QL-570"});
        QString printed = readers::pdfText(pdf).simplified();
        QVERIFY2(printed.contains("Beef mince premium") && printed.contains(weight ? "27.00" : "54.00"), qPrintable(printed));
        QVERIFY2(printed.contains(weight ? "NET WT. kg" : "Total Qty."), qPrintable(printed));
        // The weight label always has its dates; the quantity label has them when ticked.
        const QString packed = ui::formatDate(today(), QStringLiteral("dd mm yy"));
        // The packed date is looked for as "dd mm yy", the form the dialog hands to the layout.
        // The quantity dialog's date box is not ticked yet, so neither date nor caption may print.
        QCOMPARE(printed.contains(packed), weight);
        QCOMPARE(printed.contains("Packed on"), weight);
        if (!weight) {
            form->CheckBox1->click();
            form->Button2->click();
            printed = readers::pdfText(pdf).simplified();
            QVERIFY2(printed.contains("Packed on " + packed) || printed.contains(packed), qPrintable(printed));
            QVERIFY(printed.contains(ui::formatDate(today().addDays(7), QStringLiteral("dd mm yy"))));
        }
        // Without the price: the captions, the price and the total print empty.
        form->CheckBox2->click();
        form->Button2->click();
        printed = readers::pdfText(pdf).simplified();
        QVERIFY2(printed.contains("Beef mince premium") && printed.contains("Corner Butchery"), qPrintable(printed));
        // "$/" is the middle of the price captions "Price $/unit" and "Price $/kg", so one check
        // covers both kinds.
        QVERIFY(!printed.contains("TOTAL PRICE") && !printed.contains("$/") && !printed.contains("Was"));
        // Unticked again, so the prints and the preview that follow show prices as before.
        form->CheckBox2->click();
        form->ComboBox1->setCurrentIndex(2);
        // Button1 puts the printer chosen in the box into use, and the label then speaks of the
        // current printer instead of the default one.
        form->Button1->click();
        QCOMPARE(form->Label1->text(), QStringLiteral("Current printer is:  Dymo 450"));
        QCOMPARE(form->sNewPrinter, QStringLiteral("Dymo 450"));
        QCOMPARE(form->iCurrPrntIndx, 2);
        // Entry 1 is the Dymo label, so the preview below has a page of 54 by 102 mm. Label type
        // and printer are chosen separately.
        form->RadioGroup1->setItemIndex(1);
        form->Button2->click();
        QCOMPARE(printer.printersNamed().last(), QStringLiteral("Dymo 450"));
        QCOMPARE(form->edWeight->text(), weight ? QStringLiteral("1.5") : QStringLiteral("3"));

        // The preview: captioned "Labels", maximised, on the printer set; busy and Back refused.
        form->Button3->click();
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Labels"));
        QVERIFY(preview);
        QVERIFY(preview->isMaximized());
        QCOMPARE(preview->document().printerName, QStringLiteral("Dymo 450"));
        QCOMPARE(preview->document().pageSize, QSizeF(54, 102));
        QCOMPARE(preview->document().exports, QList<report::ExportFormat>{report::ExportFormat::Pdf});
        // The count is taken before the refused clicks, so the later comparison shows that Print
        // sent nothing while the preview was open.
        const int printedBefore = int(printer.printersNamed().size());
        // Print, Preview and Back in turn: the first two get the shared busy text, Back gets the
        // dialog's own, and the dialog stays open.
        form->Button2->click();
        form->Button3->click();
        form->BitBtn1->click();
        QVERIFY(form->isVisible());
        QCOMPARE(script.texts(), (QStringList{PackLabelDialog::busyText(), PackLabelDialog::busyText(), backBusy}));
        QCOMPARE(script.messages().last().beeps, 2);
        QCOMPARE(printer.printersNamed().size(), printedBefore);
        preview->close();
        QCoreApplication::processEvents();
        // Back leaves on the default printer again.
        form->BitBtn1->click();
        QVERIFY(form->isHidden());
        // The printer chosen here lasts as long as the dialog; on the way out the choice returns
        // to the default.
        QCOMPARE(form->printerChoice().printer(), QStringLiteral("QL-570"));
    }

    void sharedBarcodePrintsTheShownItem()
    {
        PackFixture app;
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        const QTemporaryDir out;
        const QString pdf = out.filePath("labels.pdf");
        tvtest::PdfPrinter printer(pdf);
        const std::unique_ptr<PackLabelDialog> dialog = shownDialog(PackKind::Quantity);
        PackLabelDialog &form = *dialog;
        form.edMatCode->selectAll();
        QTest::keyClicks(form.edMatCode, QStringLiteral("TWIN2"));
        form.edWeight->setText(QStringLiteral("2"));
        form.Button2->click();
        const QString printed = readers::pdfText(pdf).simplified();
        // Two units of TWIN2 at 8.00 make 16.00. Found by the shared bar code alone, the print
        // could have been TWIN1 at 14.00.
        QVERIFY2(printed.contains("Twin two") && printed.contains("16.00"), qPrintable(printed));
        QVERIFY(!printed.contains("Twin one"));
        // One label and not two: the other item of the bar code must not print along with the one
        // shown.
        QCOMPARE(printed.count("Twin"), 1);
    }

    // ---- the layouts

    void layouts_data()
    {
        QTest::addColumn<PackKind>("kind");
        // The type is the position in the dialog's list of label types: 0 for the Brother QL
        // label, 1 for the Dymo one.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<QString>("priceCaption");
        QTest::addColumn<QString>("amountCaption");
        QTest::newRow("QL quantity") << PackKind::Quantity << 0 << "TQL51100QuantityForm" << QSizeF(51, 102.13)
                                     << "Price $/unit" << "Total Qty.";
        QTest::newRow("Dymo quantity") << PackKind::Quantity << 1 << "TDymo54102QuantityForm" << QSizeF(54, 102)
                                       << "Price $/unit" << "Total Qty.";
        // Goes on the same 51 by 102.13 mm paper as the quantity label, whatever the number in its
        // class name suggests.
        QTest::newRow("QL weight") << PackKind::Weight << 0 << "TQL54100WeightForm" << QSizeF(51, 102.13)
                                   << "Price $/kg" << "NET WT. kg";
        QTest::newRow("Dymo weight") << PackKind::Weight << 1 << "TDymo54102WeightForm" << QSizeF(54, 102)
                                     << "Price $/kg" << "NET WT. kg";
    }
    void layouts()
    {
        QFETCH(PackKind, kind);
        QFETCH(int, type);
        QFETCH(QString, className);
        QFETCH(QSizeF, paper);
        QFETCH(QString, priceCaption);
        QFETCH(QString, amountCaption);
        PackFixture app;
        std::unique_ptr<labels::PackLabelLayout> layout = labels::createPackLayout(kind, type);
        QCOMPARE(QString::fromLatin1(layout->design().className), className);
        // Sets by hand what the dialog would hand over. The layout looks up the item, its price
        // and its special itself, but prints the amount, the total, the dates and the shop's name
        // and address as given.
        layout->iCoyCode = 1;
        layout->sMatCode = kMinceBar;
        layout->sItemCode = QStringLiteral("MINCE");
        layout->sWeight = QStringLiteral("1.5");
        layout->sName = QStringLiteral("Corner Butchery");
        layout->sAddress = QStringLiteral("12 Main Street, Greytown, PH 06 304 9999");
        layout->sTotal = QStringLiteral("27.00");
        const bool weight = kind == PackKind::Weight;
        if (weight) {
            layout->sPacked = QStringLiteral("05 03 27");
            layout->sUse = QStringLiteral("12 03 27");
        }
        const report::Document doc = layout->build(app.database(), false)->render();
        QCOMPARE(doc.pageSize, paper);
        QCOMPARE(doc.pageCount(), 1);
        // The texts come in the order the page holds them. Two captions depend on the kind, and
        // the special's price is worked out from the stored item: 20.00 less 10 percent.
        QStringList expected{"Beef mince premium", priceCaption, "Was  $20.00 now $18.00", amountCaption, "1.5",
                             "TOTAL PRICE $", "27.00"};
        // The quantity layout gets no dates here, and then it has no date captions either.
        if (weight)
            expected << "Packed on" << "05 03 27" << "Best before" << "12 03 27";
        expected << "Corner Butchery" << "12 Main Street, Greytown, PH 06 304 9999";
        QCOMPARE(pageTexts(doc.page(1)), expected);
        checkOnLabel(doc);
        // The rows of the label lie side by side across it, the description nearest its right edge.
        const auto texts = doc.page(1).texts();
        // With the texts turned, the first line of the label is the one furthest to the right, so
        // the description lies wholly to the right of the address.
        QVERIFY(texts.front()->box.left() > texts.back()->box.right());

        const QTemporaryDir out;
        if (!tvtest::program("zbarimg").isEmpty()) {
            const QString png = out.filePath("label.png");
            // A document of one page is written to the very name given, so the returned list holds
            // that name and nothing else.
            QCOMPARE(report::exportPng(doc, png, 300), QStringList{png});
            // The whole label is scanned with the symbol turned like the texts, and exactly one
            // code may be found on it.
            QCOMPARE(scan(png), QStringList{"EAN-13:" + kMinceBar});
        }
        const QString pdf = out.filePath("label.pdf");
        tvtest::PdfPrinter printer(pdf);
        QVERIFY(report::printOn(doc, QStringLiteral("QL-570")));
        const QString printed = readers::pdfText(pdf).simplified();
        for (const QString &text : std::as_const(expected))
            QVERIFY2(printed.contains(text.simplified()), qPrintable(text + " / " + printed));

        // Price hidden: the shop, dates, symbol, description and amount still print.
        layout->bHidePrice = true;
        // Emptied to show that the weight layout prints its date captions even without dates,
        // while the date texts themselves disappear.
        layout->sPacked.clear();
        layout->sUse.clear();
        const report::Document hidden = layout->build(app.database(), false)->render();
        // Both price captions, the unit price and the total are gone; the description and the
        // amount stay.
        QStringList rest{"Beef mince premium", amountCaption, "1.5"};
        if (weight)
            rest << "Packed on" << "Best before";
        rest << "Corner Butchery" << "12 Main Street, Greytown, PH 06 304 9999";
        QCOMPARE(pageTexts(hidden.page(1)), rest);
        bool digits = false;
        for (const report::PageText *t : hidden.page(1).texts())
            digits = digits || t->barcodeDigits;
        // The digits under the symbol show that hiding the price does not take the bar code away.
        QVERIFY(digits);
    }

    void layoutLookUp()
    {
        PackFixture app;
        std::unique_ptr<labels::PackLabelLayout> layout = labels::createPackLayout(PackKind::Quantity, 0);
        layout->iCoyCode = 1;
        // Without the shown item: every item of the bar code, one label each.
        layout->sMatCode = kTwinBar;
        // Both twins carry this bar code, and each item found gets a page of its own.
        QCOMPARE(layout->build(app.database(), false)->render().pageCount(), 2);
        layout->sItemCode = QStringLiteral("TWIN2");
        report::Document doc = layout->build(app.database(), false)->render();
        // The item code narrows the two items of the bar code to one.
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY(pageTexts(doc.page(1)).contains("Twin two"));
        // A special that has not begun prints the regular price; a 12-character code no symbol.
        layout->sItemCode = QStringLiteral("TOMORROW");
        // The bar code set is still the twins', yet TOMORROW prints: once an item code is given,
        // it decides.
        doc = layout->build(app.database(), false)->render();
        QVERIFY(pageTexts(doc.page(1)).contains("$20.00"));
        layout->sItemCode = QStringLiteral("SHORT");
        doc = layout->build(app.database(), false)->render();
        // A bar code that cannot become a symbol does not stop the label; it prints without one.
        QCOMPARE(doc.pageCount(), 1);
        for (const report::PageText *t : doc.page(1).texts())
            QVERIFY(!t->barcodeDigits);
        // The bars of a symbol are drawn as rectangles, so a page without a rectangle has no
        // symbol on it, not just no digits.
        for (const report::PageItem &item : doc.page(1).items())
            QVERIFY(!std::holds_alternative<report::PageRect>(item));
        // An item found by neither prints nothing.
        layout->sItemCode = QStringLiteral("NOSUCH");
        // The twins' bar code is still set, so two pages here would mean that the layout had
        // fallen back on it when the item code named nothing.
        QCOMPARE(layout->build(app.database(), false)->render().pageCount(), 0);
    }
};

TV_TEST_CLASS(TestPackLabels)

#include "tst_packlabels.moc"
