// The entry boxes' input rules, the choosers' filters and the message service as screens and
// tests meet them.

#include "DataFolder.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "platform/ui/Choosers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QClipboard>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

// Sends keys to amount boxes and compares two things: the text the box ends with and the hints it
// showed, which a ScreenScript collects.
class TestNumberEdit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void takesOnlyWhatKeepsANumber_data()
    {
        // Each row is one key press: the text and cursor or selection before it, then the text and
        // message after it. An empty message means that the key brings no hint, even if the text
        // is unchanged.
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("from");    // cursor, or start of the selection
        QTest::addColumn<int>("length");  // of the selection
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        // The wordings are written out here, so a change to either one fails this test; the typing
        // table below takes them from NumberEdit.
        const QString notANumber = QStringLiteral("Not a valid part of a number.");
        const QString minusFirst = QStringLiteral("'-' is only allowed at beginning of number.");
        QTest::newRow("digit") << "" << 0 << 0 << "7" << "7" << "";
        QTest::newRow("point") << "12" << 2 << 0 << "." << "12." << "";
        QTest::newRow("second point") << "12.5" << 4 << 0 << "." << "12.5" << notANumber;
        QTest::newRow("leading minus") << "" << 0 << 0 << "-" << "-" << "";
        // The position decides, not the order of typing: with the cursor at 0 the minus still ends
        // up in front of 25.
        QTest::newRow("minus before digits") << "25" << 0 << 0 << "-" << "-25" << "";
        QTest::newRow("minus after digits") << "12" << 2 << 0 << "-" << "12" << minusFirst;
        // A minus at the front is the right place, but one is there already, so the general
        // message comes and not the one about position.
        QTest::newRow("second minus") << "-5" << 0 << 0 << "-" << "-5" << notANumber;
        QTest::newRow("letter") << "12" << 2 << 0 << "a" << "12" << notANumber;
        QTest::newRow("blank") << "12" << 2 << 0 << " " << "12" << notANumber;
        // After a digit a comma is a thousands separator: it is dropped without a hint, because
        // nothing the user meant is lost.
        QTest::newRow("thousands separator") << "1" << 1 << 0 << "," << "1" << "";
        // With no digit before it, a comma separates nothing, so it is refused with a hint. The
        // same goes for one after the decimal point.
        QTest::newRow("comma at the front") << "12" << 0 << 0 << "," << "12" << notANumber;
        QTest::newRow("comma among the cents") << "1.5" << 3 << 0 << "," << "1.5" << notANumber;
        // Taking this digit would give "3-5".
        QTest::newRow("digit in front of the minus") << "-5" << 0 << 0 << "3" << "-5" << notANumber;
        // With a selection, the key is judged by the text it would leave. Here all of 12.5 goes,
        // so the minus stands first and alone.
        QTest::newRow("minus over the whole text") << "12.5" << 0 << 4 << "-" << "-" << "";
        // The selection is ".5", so the old point goes as the new one comes and the result has a
        // single point.
        QTest::newRow("point over the point") << "1.5" << 1 << 2 << "." << "1." << "";
        QTest::newRow("minus over the minus") << "-5" << 0 << 1 << "-" << "-5" << "";
    }
    void takesOnlyWhatKeepsANumber()
    {
        QFETCH(QString, before);
        QFETCH(int, from);
        QFETCH(int, length);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, message);
        tvtest::ScreenScript script;
        ui::NumberEdit edit;
        edit.setText(before);
        if (length > 0)
            edit.setSelection(from, length);
        else
            edit.setCursorPosition(from);
        // Sends one Latin-1 character, so a row's typed text has to be exactly one such character.
        QTest::keyClick(&edit, typed.at(0).toLatin1());
        QCOMPARE(edit.text(), after);
        QCOMPARE(script.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refusal is a hint at the box with a beep, not a box waiting for an answer.
        if (!message.isEmpty()) {
            // front() has an element here, since the comparison above has just found one message
            // and would have ended the test otherwise.
            QCOMPARE(script.messages().front().kind, ui::MsgKind::Hint);
            QCOMPARE(script.messages().front().beeps, 1);
        }
    }

    // Focus comes to an amount box the way a user meets it, then keys are typed (and pasted
    // with Ctrl+V): what the box ends with and the hints shown on the way.
    void typingReplacesAndNoKeyIsLost_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("focus");  // "program", "tab" or "click"
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("typed");  // "^V" pastes
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("hints");
        const QString notANumber = ui::NumberEdit::notANumberText();
        const QString minusFirst = ui::NumberEdit::minusFirstText();
        // The first digit replaces 0.00, so the box must have selected its text when it got the
        // focus. Otherwise the digits would be added to it.
        QTest::newRow("program focus on 0.00") << "0.00" << "program" << "" << "1150.00" << "1150.00" << QStringList{};
        QTest::newRow("tab into the box") << "0.00" << "tab" << "" << "25" << "25" << QStringList{};
        QTest::newRow("click into the box") << "12.50" << "click" << "" << "7" << "7" << QStringList{};
        QTest::newRow("typed thousands separator") << "0.00" << "program" << "" << "5,920.00" << "5920.00" << QStringList{};
        // Only the comma is refused. The 9 after it still arrives, because a hint does not hold up
        // the keys that follow.
        QTest::newRow("refused comma, the 9 kept") << "" << "program" << "" << ",9" << "9" << QStringList{notANumber};
        QTest::newRow("refused letter between digits") << "" << "program" << "" << "5x9" << "59" << QStringList{notANumber};
        // The late minus is dropped where it was typed and 34 goes on after 12; it is not moved to
        // the front.
        QTest::newRow("late minus, then digits") << "" << "program" << "" << "12-34" << "1234" << QStringList{minusFirst};
        // The second point and the letter are refused, one hint for each, leaving 1, point, 5 and
        // 0.
        QTest::newRow("two refusals in a row") << "" << "program" << "" << "1..5a0" << "1.50"
                                               << QStringList{notANumber, notANumber};
        QTest::newRow("pasted amount with separators") << "0.00" << "program" << "5,920.00" << "^V" << "5920.00" << QStringList{};
        // The paste is judged together with what is in the box: 1,234 loses its comma and joins
        // the minus, and ".5" then follows.
        QTest::newRow("pasted after typed digits") << "" << "program" << "1,234" << "-^V.5" << "-1234.5" << QStringList{};
        // The comma in 59,20 does not mark off three digits, so the whole paste is refused with
        // one hint and 0.00 stays as it was.
        QTest::newRow("pasted separators out of place") << "0.00" << "program" << "59,20" << "^V" << "0.00"
                                                        << QStringList{notANumber};
        // The refused paste leaves 0.00 selected as well as unchanged, so the 3 typed next
        // replaces it.
        QTest::newRow("pasted words") << "0.00" << "program" << "five" << "^V3" << "3" << QStringList{notANumber};
    }
    void typingReplacesAndNoKeyIsLost()
    {
        QFETCH(QString, before);
        QFETCH(QString, focus);
        QFETCH(QString, clipboard);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QStringList, hints);
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        ui::Form form;
        // This box stands before the amount so that Tab and the click have somewhere to come from.
        QLineEdit *code = form.addEdit(nullptr, QStringLiteral("Code :"), QStringLiteral("CodeEdit"));
        ui::NumberEdit *amount = form.addNumberEdit(nullptr, QStringLiteral("Amount :"), QStringLiteral("AmountEdit"));
        amount->setText(before);
        tvtest::showForm(form);
        QGuiApplication::clipboard()->setText(clipboard);
        if (focus == QLatin1String("program")) {
            amount->setFocus();
        } else if (focus == QLatin1String("tab")) {
            code->setFocus();
            QTest::keyClick(code, Qt::Key_Tab);
        } else {
            code->setFocus();
            // The click lands near the left edge, where it would normally put the cursor in front
            // of the text. The first key must replace 12.50 all the same.
            QTest::mouseClick(amount, Qt::LeftButton, {}, QPoint(4, amount->height() / 2));
        }
        // The keys below are sent straight to the amount box and would reach it without the focus,
        // so this check is needed to show that it got there.
        QCOMPARE(QApplication::focusWidget(), amount);
        for (qsizetype i = 0; i < typed.size(); ++i) {
            // The two characters "^V" stand for one key press, hence the extra step of the index:
            // "-^V.5" is a minus, a paste, a point and a 5.
            if (typed.mid(i, 2) == QLatin1String("^V")) {
                QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
                ++i;
            } else {
                QTest::keyClicks(amount, typed.at(i));
            }
        }
        QCOMPARE(amount->text(), after);
        QCOMPARE(script.texts(), hints);
        for (const tvtest::ShownMessage &m : script.messages())
            QCOMPARE(m.kind, ui::MsgKind::Hint);
        form.close();
    }

    void boxesFitAndReadOnlyBoxesLookReadOnly()
    {
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        ui::Form form;
        auto *fields = form.addFields();
        QLineEdit *acctNo = form.addEdit(fields, QStringLiteral("Account number :"), QStringLiteral("AcctNoEdit"));
        // The sample number below is exactly 18 characters long, so it fills the box to its limit.
        acctNo->setMaxLength(18);
        QLineEdit *refNo = form.addEdit(fields, QStringLiteral("Reference no :"), QStringLiteral("RefNoEdit"));
        refNo->setReadOnly(true);
        ui::DateEdit *when = form.addDateEdit(fields, QStringLiteral("Date :"), QStringLiteral("DateTimePicker1"));
        when->setMask(QStringLiteral("d mmmm yyyy"));
        tvtest::showForm(form);
        // A New Zealand bank account number and the longest date show whole.
        acctNo->setText(QStringLiteral("38-9000-0000001-00"));
        // The box must be wider than the bare text, because its frame and margins take room too.
        QVERIFY(acctNo->width() > acctNo->fontMetrics().horizontalAdvance(acctNo->text()) + 8);
        when->setDate(QDate(2026, 9, 30));
        QVERIFY(when->width() > when->fontMetrics().horizontalAdvance(QStringLiteral("30 September 2026")) + 20);
        const QColor window = form.palette().color(QPalette::Window);
        const QColor base = form.palette().color(QPalette::Base);
        // A read-only box is filled with the window's colour, a box for typing with the palette's
        // base colour.
        QCOMPARE(refNo->palette().color(QPalette::Base), window);
        QCOMPARE(acctNo->palette().color(QPalette::Base), base);
        // The two boxes trade places to show that the colour follows the flag whenever it changes,
        // on a visible form too.
        refNo->setReadOnly(false);
        acctNo->setReadOnly(true);
        QCOMPARE(refNo->palette().color(QPalette::Base), base);
        QCOMPARE(acctNo->palette().color(QPalette::Base), window);
        form.close();
    }

    void aValueShownWhileTheBoxHasTheFocusIsSelected()
    {
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        ui::Form form;
        ui::NumberEdit *amount = form.addNumberEdit(nullptr, QStringLiteral("Amount :"), QStringLiteral("AmountEdit"));
        QLineEdit *acctNo = form.addEdit(nullptr, QStringLiteral("Account No :"), QStringLiteral("AcctNoEdit"));
        tvtest::showForm(form);
        amount->setFocus();
        QTest::keyClicks(amount, QStringLiteral("12"));
        // A new line: the screen shows 0.00 in the box the user is in.
        amount->setValue(0);
        // If the new value were not selected, these keys would join the 0.00 in the box, and the
        // point would be refused as a second one.
        QTest::keyClicks(amount, QStringLiteral("45.5"));
        QCOMPARE(amount->text(), QStringLiteral("45.5"));
        QCOMPARE(amount->value(), 45.5);
        // Any box the screen moves the focus into: the account proposed is replaced by typing.
        acctNo->setText(QStringLiteral("01-0123-0123456-00"));
        // QLineEdit selects its text by itself when Tab brings the focus, but not for a setFocus
        // from code, so the form's boxes have to add that.
        acctNo->setFocus();
        QTest::keyClicks(acctNo, QStringLiteral("38-9000-0000001-00"));
        QCOMPARE(acctNo->text(), QStringLiteral("38-9000-0000001-00"));
        form.close();
    }

    // An amount box takes digits while the amount stays within what the books hold
    // (999,999,999,999.99); a box for other numbers (a reference number) takes more.
    void anAmountBoxStaysWithinTheBooks()
    {
        tvtest::ScreenScript script;
        ui::NumberEdit amount;
        // The limit has to be asked for; the second box in this test goes without it.
        amount.limitToAmounts();
        // This is the largest amount allowed, with a minus: the limit is on the size of the
        // amount, whatever its sign.
        QTest::keyClicks(&amount, QStringLiteral("-999999999999.99"));
        QCOMPARE(amount.text(), QStringLiteral("-999999999999.99"));
        QVERIFY(script.texts().isEmpty());
        // Position 1 is just after the minus, so the key would make -1999999999999.99. That is a
        // proper number but too large, which is why it has a message of its own.
        amount.setCursorPosition(1);
        QTest::keyClick(&amount, '1');
        QCOMPARE(amount.text(), QStringLiteral("-999999999999.99"));
        QCOMPARE(script.texts(), QStringList{QStringLiteral("An amount cannot be more than 999,999,999,999.99.")});
        amount.selectAll();
        // The limit is checked key by key: twelve digits fit, and the thirteenth would make
        // 1,000,000,000,000, so only that last zero is refused.
        QTest::keyClicks(&amount, QStringLiteral("1000000000000"));
        QCOMPARE(amount.text(), QStringLiteral("100000000000"));

        ui::NumberEdit number;
        // Sixteen digits are more than an amount box would take, and they all pass here.
        QTest::keyClicks(&number, QStringLiteral("1234567890123456"));
        QCOMPARE(number.text(), QStringLiteral("1234567890123456"));
    }

    void controlKeysAndProgramTextPass()
    {
        tvtest::ScreenScript script;
        ui::NumberEdit edit;
        edit.setText(QStringLiteral("123"));
        // Setting the text leaves the cursor at its end, so Backspace takes the 3. Editing keys
        // add no character and must get past the check on typed ones.
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("12"));
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(edit.text(), QStringLiteral("2"));
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit.selectedText(), QStringLiteral("2"));
        // As a double, 2.675 lies slightly below the half cent, so rounding the bare binary value
        // would give 2.67. The box is expected to round it as written, away from zero.
        edit.setValue(-2.675);
        QCOMPARE(edit.text(), QStringLiteral("-2.68"));
        // The value is read back as the box shows it, to the cent, and not as the -2.675 that was
        // passed in.
        QCOMPARE(edit.value(), -2.68);
        edit.clear();
        // An empty box counts as zero, so callers need no separate test for it.
        QCOMPARE(edit.value(), 0.0);
        QVERIFY(script.messages().isEmpty());
    }
};

class TestDateAndChoiceControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dateBoxesShowTheSystemsMasks_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("qtFormat");
        QTest::addColumn<QString>("shown");
        // The month letters have to change case because Qt reads a small "mm" as minutes. Days and
        // years keep theirs.
        QTest::newRow("dd mmm yyyy") << "dd mmm yyyy" << "dd MMM yyyy" << "05 Mar 2024";
        QTest::newRow("d mmmm yyyy") << "d mmmm yyyy" << "d MMMM yyyy" << "5 March 2024";
        QTest::newRow("dd/mm/yy") << "dd/mm/yy" << "dd/MM/yy" << "05/03/24";
        QTest::newRow("long date") << "dddd, d mmmm yyyy" << "dddd, d MMMM yyyy" << "Tuesday, 5 March 2024";
        // Words in double quotes must come out in single ones, which is how Qt marks literal text;
        // otherwise letters such as the D could be taken for date parts.
        QTest::newRow("quoted words") << "\"Due\" d mmm" << "'Due 'd MMM" << "Due 5 Mar";
    }
    void dateBoxesShowTheSystemsMasks()
    {
        QFETCH(QString, mask);
        QFETCH(QString, qtFormat);
        QFETCH(QString, shown);
        QCOMPARE(ui::DateEdit::qtDisplayFormat(mask), qtFormat);
        const QLocale saved;
        // The box is constructed under a German default, which would give it German month names,
        // yet it must show English ones. The old default is put back at once, before a failed
        // comparison can leave the test and carry it into later ones.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ui::DateEdit edit;
        QLocale::setDefault(saved);
        edit.setMask(mask);
        edit.setDate(QDate(2024, 3, 5));
        QCOMPARE(edit.text(), shown);
        QCOMPARE(edit.shownText(), shown);
    }

    void radioGroupsKeepOneItem()
    {
        ui::RadioGroup group(QStringLiteral("Type"));
        group.setObjectName(QStringLiteral("RadioGroup1"));
        group.setItems({QStringLiteral("Cheque"), QStringLiteral("Electronic Transfer"), QStringLiteral("Cash")});
        // Filling in the items chooses none of them, and -1 stands for that.
        QCOMPARE(group.itemIndex(), -1);
        QSignalSpy changed(&group, &ui::RadioGroup::itemIndexChanged);
        group.setItemIndex(1);
        QCOMPARE(group.itemIndex(), 1);
        // The click takes the user's way in and setItemIndex the program's. Both must give the
        // signal, hence the two changes counted below.
        group.button(2)->click();
        QCOMPARE(group.itemIndex(), 2);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.back().front().toInt(), 2);
        // Each button is named after the group with its index added, so a script can find one by
        // name.
        QCOMPARE(group.button(0)->objectName(), QStringLiteral("RadioGroup1_0"));
        group.setItemIndex(-1);
        QCOMPARE(group.itemIndex(), -1);
    }

    void filtersBecomeTheDesktopsFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("qt");
        // Descriptions and patterns alternate between the bars. The "(*.png)" in the description
        // only repeats the pattern, so it is dropped, and the pattern is given in capitals and
        // small letters for file systems that tell them apart.
        QTest::newRow("pictures") << "PNG files (*.png)|*.PNG|Jpeg files(*.jpg)|*.JPG|Bit map files(*.bmp)|*.BMP"
                                  << QStringList{QStringLiteral("PNG files (*.PNG *.png)"), QStringLiteral("Jpeg files (*.JPG *.jpg)"),
                                                 QStringLiteral("Bit map files (*.BMP *.bmp)")};
        // The pattern "*.*" becomes "*", since matched literally it would miss names without a
        // point.
        QTest::newRow("all files") << "All files (*.*)|*.*" << QStringList{QStringLiteral("All files (*)")};
        QTest::newRow("two patterns") << "Text files|*.txt;*.csv"
                                      << QStringList{QStringLiteral("Text files (*.txt *.TXT *.csv *.CSV)")};
        // The brackets here hold a word and not a pattern, so they stay in the description.
        QTest::newRow("description kept") << "Bank statement (ASB)|*.csv"
                                          << QStringList{QStringLiteral("Bank statement (ASB) (*.csv *.CSV)")};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void filtersBecomeTheDesktopsFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, qt);
        QCOMPARE(ui::qtFilters(filter), qt);
    }

    void choosersAreAnsweredFromTheScript()
    {
        tvtest::ScreenScript script;
        ui::FileRequest request;
        request.title = QStringLiteral("Export customers");
        request.filter = QStringLiteral("CSV files (*.csv)|*.CSV");
        request.defaultExtension = QStringLiteral("csv");
        script.chooseFile(QStringLiteral("/tmp/VYCustomers"));
        // The chosen name has no extension, so the default one is added to it.
        QCOMPARE(ui::saveFile(request), std::optional<QString>(QStringLiteral("/tmp/VYCustomers.csv")));
        script.chooseFile(QStringLiteral("/tmp/list.txt"));
        // A name with an extension keeps it, even though neither the filter nor the default is for
        // .txt.
        QCOMPARE(ui::saveFile(request), std::optional<QString>(QStringLiteral("/tmp/list.txt")));
        script.cancelChooser();
        // Cancelling gives no value at all, so a caller has to test the result before using it as
        // a path.
        QCOMPARE(ui::openFile(request), std::nullopt);
        script.chooseFile(QStringLiteral("/media/backup"));
        QCOMPARE(ui::chooseFolder(QStringLiteral("Backup to")), std::optional<QString>(QStringLiteral("/media/backup")));
        script.choosePrinter(QStringLiteral("Brother QL"));
        QCOMPARE(ui::choosePrinter(), std::optional<QString>(QStringLiteral("Brother QL")));

        // Two saves, one open and one folder. The printer choice is not a file request and is not
        // counted.
        QCOMPARE(script.fileRequests().size(), 4);
        QCOMPARE(script.fileRequests().at(0).mode, ui::FileRequest::Mode::Save);
        QCOMPARE(script.fileRequests().at(2).mode, ui::FileRequest::Mode::Open);
        // The request is kept with the filter as the screen wrote it, not in the form made for the
        // desktop.
        QCOMPARE(script.fileRequests().at(2).filter, QStringLiteral("CSV files (*.csv)|*.CSV"));
        QCOMPARE(script.fileRequests().at(3).mode, ui::FileRequest::Mode::Folder);
        QCOMPARE(script.fileRequests().at(3).title, QStringLiteral("Backup to"));
    }
};

// A date box typed into as a New Zealander writes dates, then left with Tab.
class TestDateEdit : public QObject {
    Q_OBJECT

    static int nearYear(int twoDigits)
    {
        // Works out the year a two-digit one should stand for, from 49 years back to 50 ahead. If
        // this year is 2026, then 76 gives 2076, while 77 first gives 2077, which is too far
        // ahead, and so becomes 1977. Taking the current year from the clock keeps the expected
        // dates right in later years.
        const int thisYear = QDate::currentDate().year();
        int year = thisYear / 100 * 100 + twoDigits;
        if (year > thisYear + 50)
            year -= 100;
        else if (year <= thisYear - 50)
            year += 100;
        return year;
    }

private Q_SLOTS:
    void takesWhatIsTypedDayFirst_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");  // null: refused
        QTest::addColumn<QString>("shown");
        const int y26 = nearYear(26);
        const QString n26 = QStringLiteral("15 Nov %1").arg(y26);
        QTest::newRow("slashes") << "15/11/2026" << QDate(2026, 11, 15) << "15 Nov 2026";
        QTest::newRow("two-digit year") << "15/11/26" << QDate(y26, 11, 15) << n26;
        QTest::newRow("dashes") << "15-11-2026" << QDate(2026, 11, 15) << "15 Nov 2026";
        QTest::newRow("dots, two-digit year") << "15.11.26" << QDate(y26, 11, 15) << n26;
        // Without separators the length decides: six digits are day, month and a two-digit year,
        // eight have a four-digit year, and the five in a row below fit neither.
        QTest::newRow("six digits") << "151126" << QDate(y26, 11, 15) << n26;
        QTest::newRow("eight digits") << "15112026" << QDate(2026, 11, 15) << "15 Nov 2026";
        QTest::newRow("month name in small letters") << "15 nov 2026" << QDate(2026, 11, 15) << "15 Nov 2026";
        QTest::newRow("whole month name") << "15 November 2026" << QDate(2026, 11, 15) << "15 Nov 2026";
        QTest::newRow("name run together") << "15nov26" << QDate(y26, 11, 15) << n26;
        QTest::newRow("one-digit day and month") << "5/3/2027" << QDate(2027, 3, 5) << "05 Mar 2027";
        QTest::newRow("29 February of a leap year") << "29/2/2028" << QDate(2028, 2, 29) << "29 Feb 2028";
        QTest::newRow("31 February") << "31/02/2026" << QDate() << "31/02/2026";
        QTest::newRow("29 February of another year") << "29/02/2027" << QDate() << "29/02/2027";
        // Refused, not rolled over into January of the next year.
        QTest::newRow("month 13") << "15/13/2026" << QDate() << "15/13/2026";
        QTest::newRow("three-digit year") << "15/11/202" << QDate() << "15/11/202";
        QTest::newRow("five digits") << "15112" << QDate() << "15112";
        QTest::newRow("words") << "next friday" << QDate() << "next friday";
    }
    void takesWhatIsTypedDayFirst()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        ui::Form form;
        ui::DateEdit *when = form.addDateEdit(nullptr, QStringLiteral("Date :"), QStringLiteral("DateTimePicker1"));
        when->setMask(QStringLiteral("dd mmm yyyy"));
        QLineEdit *next = form.addEdit(nullptr, QStringLiteral("Narrative :"), QStringLiteral("NarrativeEdit"));
        // No row that is accepted types this date, so each accepted entry is a real change and a
        // refused one can be told by the date staying put.
        const QDate held(2026, 12, 10);
        when->setDate(held);
        // The spy is made after the first setDate so that it counts only what the typing causes.
        QSignalSpy changed(when, &ui::DateEdit::dateChanged);
        tvtest::showForm(form);
        when->setFocus();
        // Focus selects the whole date: typing replaces it, whichever part the cursor was in.
        QCOMPARE(when->selectedText(), QStringLiteral("10 Dec 2026"));
        QTest::keyClicks(when, typed);
        QTest::keyClick(when, Qt::Key_Tab);
        QCOMPARE(when->text(), shown);
        if (date.isValid()) {
            QCOMPARE(when->date(), date);
            // One signal for the whole entry: the keys typed on the way announce no half-finished
            // dates.
            QCOMPARE(changed.size(), 1);
            QCOMPARE(QApplication::focusWidget(), next);
            QVERIFY(script.messages().isEmpty());
        } else {
            // Refused: the entry stays for the user to mend, the date held is unchanged.
            QCOMPARE(when->date(), held);
            QCOMPARE(changed.size(), 0);
            // Tab has not moved on, so the user is still in the box that needs mending.
            QCOMPARE(QApplication::focusWidget(), when);
            QCOMPARE(script.texts(), QStringList{ui::DateEdit::notADateText(typed)});
            // Unlike the hints of the number boxes, this is a message with an Ok button, which the
            // user has to answer.
            QCOMPARE(script.messages().front().buttons, QList<ui::Answer>{ui::Answer::Ok});
        }
        form.close();
    }

    void aRefusedDateStopsTheScreensKeys()
    {
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        ui::Form form;
        ui::DateEdit *when = form.addDateEdit(nullptr, QStringLiteral("Date :"), QStringLiteral("DateTimePicker1"));
        int saves = 0;
        // The test binds no key to this button itself: F4 has to reach it through the form, and
        // Return through its being the default.
        QPushButton *save = form.addButton(nullptr, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), [&] { ++saves; });
        save->setDefault(true);
        when->setDate(QDate(2026, 12, 10));
        tvtest::showForm(form);
        when->setFocus();
        QTest::keyClicks(when, QStringLiteral("31/2/2026"));
        // Both keys leave the cursor where it is, so the box never loses the focus. The entry must
        // still be checked before the button is pressed, or a save would run with the old date.
        QTest::keyClick(when, Qt::Key_F4);
        QTest::keyClick(when, Qt::Key_Return);
        QCOMPARE(saves, 0);
        // The same message twice, once for each key: the first refusal does not let the second key
        // through.
        QCOMPARE(script.texts(), QStringList(2, ui::DateEdit::notADateText(QStringLiteral("31/2/2026"))));

        // Mended, the same keys save the date typed.
        when->selectAll();
        QTest::keyClicks(when, QStringLiteral("28/2/2026"));
        QTest::keyClick(when, Qt::Key_F4);
        QCOMPARE(saves, 1);
        // The save used the keys alone, without leaving the box, and the date held is now the one
        // typed.
        QCOMPARE(when->date(), QDate(2026, 2, 28));
        // Up adds a whole day and carries into the next month: 2026 is no leap year, so 1 March
        // follows 28 February.
        QTest::keyClick(when, Qt::Key_Up);
        QCOMPARE(when->date(), QDate(2026, 3, 1));
        QTest::keyClick(when, Qt::Key_Return);
        QCOMPARE(saves, 2);
        form.close();
    }
};

class TestMessageService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyKindIsKeptWithItsButtons()
    {
        tvtest::ScreenScript script;
        ui::information(QStringLiteral("Saved."));
        ui::warning(QStringLiteral("No details to edit!"));
        ui::error(QStringLiteral("Cannot find this bank!"), 1);
        ui::beep(2);
        // Answers are queued before the question is asked, because the call comes back with its
        // answer at once and leaves no time to give one.
        script.answer(ui::Answer::Cancel);
        QCOMPARE(ui::confirmOrCancel(QStringLiteral("Save changes?")), ui::Answer::Cancel);
        // An answer given with a text belongs to that question only; the one above, without a
        // text, serves whatever is asked next.
        script.answer(QStringLiteral("Connect backup media. Click 'Ok' when ready."), ui::Answer::Ok);
        QCOMPARE(ui::ask(ui::MsgKind::Confirmation, QStringLiteral("Connect backup media. Click 'Ok' when ready."),
                         {ui::Answer::Ok, ui::Answer::Cancel}),
                 ui::Answer::Ok);

        const QList<tvtest::ShownMessage> m = script.messages();
        // Three statements and two questions. The bare beep shows no message, so it is missing
        // here and counted only in the beeps.
        QCOMPARE(m.size(), 5);
        QCOMPARE(m[0].kind, ui::MsgKind::Information);
        QCOMPARE(m[0].buttons, QList<ui::Answer>{ui::Answer::Ok});
        QCOMPARE(m[1].kind, ui::MsgKind::Warning);
        QCOMPARE(m[2].kind, ui::MsgKind::Error);
        QCOMPARE(m[2].buttons, QList<ui::Answer>{ui::Answer::Ok});  // it tells: nothing to cancel
        QCOMPARE(m[2].beeps, 1);
        QCOMPARE(m[3].buttons, (QList<ui::Answer>{ui::Answer::Yes, ui::Answer::No, ui::Answer::Cancel}));
        QCOMPARE(m[4].answer, ui::Answer::Ok);
        // One beep came with the error and two from the call to beep.
        QCOMPARE(script.beeps(), 3);
        QCOMPARE(script.lastText(), QStringLiteral("Connect backup media. Click 'Ok' when ready."));
    }

    void aQuestionOtherThanTheScriptedOneFails()
    {
        tvtest::ScreenScript script;
        script.answer(QStringLiteral("Delete this payment?"), ui::Answer::Yes);
        // The check is meant to fail, since the script holds an answer for a payment and the
        // question is about a line. If the answer were given all the same, Qt Test would report an
        // unexpected pass, which counts as a failure.
        QEXPECT_FAIL("", "the screen asked another question", Continue);
        QVERIFY(ui::confirm(QStringLiteral("Delete this line?")));
    }
};

TV_TEST_CLASS(TestNumberEdit)
TV_TEST_CLASS(TestDateAndChoiceControls)
TV_TEST_CLASS(TestDateEdit)
TV_TEST_CLASS(TestMessageService)
#include "tst_controls.moc"
