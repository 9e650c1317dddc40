// The entry boxes' input rules, the choosers' filters and the message service as screens and
// tests meet them.

#include "ScreenScript.h"
#include "TestMain.h"

#include "platform/ui/Choosers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Messages.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

class TestNumberEdit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void takesOnlyWhatKeepsANumber_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("from");    // cursor, or start of the selection
        QTest::addColumn<int>("length");  // of the selection
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        const QString notANumber = QStringLiteral("Not a valid part of a number.");
        const QString minusFirst = QStringLiteral("'-' is only allowed at beginning of number.");
        QTest::newRow("digit") << "" << 0 << 0 << "7" << "7" << "";
        QTest::newRow("point") << "12" << 2 << 0 << "." << "12." << "";
        QTest::newRow("second point") << "12.5" << 4 << 0 << "." << "12.5" << notANumber;
        QTest::newRow("leading minus") << "" << 0 << 0 << "-" << "-" << "";
        QTest::newRow("minus before digits") << "25" << 0 << 0 << "-" << "-25" << "";
        QTest::newRow("minus after digits") << "12" << 2 << 0 << "-" << "12" << minusFirst;
        QTest::newRow("second minus") << "-5" << 0 << 0 << "-" << "-5" << notANumber;
        QTest::newRow("letter") << "12" << 2 << 0 << "a" << "12" << notANumber;
        QTest::newRow("blank") << "12" << 2 << 0 << " " << "12" << notANumber;
        QTest::newRow("comma") << "1" << 1 << 0 << "," << "1" << notANumber;
        QTest::newRow("digit in front of the minus") << "-5" << 0 << 0 << "3" << "-5" << notANumber;
        QTest::newRow("minus over the whole text") << "12.5" << 0 << 4 << "-" << "-" << "";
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
        QTest::keyClick(&edit, typed.at(0).toLatin1());
        QCOMPARE(edit.text(), after);
        QCOMPARE(script.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(script.messages().front().kind, ui::MsgKind::Plain);
    }

    // An amount box takes digits while the amount stays within what the books hold
    // (999,999,999,999.99); a box for other numbers (a reference number) takes more.
    void anAmountBoxStaysWithinTheBooks()
    {
        tvtest::ScreenScript script;
        ui::NumberEdit amount;
        amount.limitToAmounts();
        QTest::keyClicks(&amount, QStringLiteral("-999999999999.99"));
        QCOMPARE(amount.text(), QStringLiteral("-999999999999.99"));
        QVERIFY(script.texts().isEmpty());
        amount.setCursorPosition(1);
        QTest::keyClick(&amount, '1');
        QCOMPARE(amount.text(), QStringLiteral("-999999999999.99"));
        QCOMPARE(script.texts(), QStringList{QStringLiteral("An amount cannot be more than 999,999,999,999.99.")});
        amount.selectAll();
        QTest::keyClicks(&amount, QStringLiteral("1000000000000"));
        QCOMPARE(amount.text(), QStringLiteral("100000000000"));

        ui::NumberEdit number;
        QTest::keyClicks(&number, QStringLiteral("1234567890123456"));
        QCOMPARE(number.text(), QStringLiteral("1234567890123456"));
    }

    void controlKeysAndProgramTextPass()
    {
        tvtest::ScreenScript script;
        ui::NumberEdit edit;
        edit.setText(QStringLiteral("123"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("12"));
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(edit.text(), QStringLiteral("2"));
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit.selectedText(), QStringLiteral("2"));
        edit.setValue(-2.675);
        QCOMPARE(edit.text(), QStringLiteral("-2.68"));
        QCOMPARE(edit.value(), -2.68);
        edit.clear();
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
        QTest::newRow("dd mmm yyyy") << "dd mmm yyyy" << "dd MMM yyyy" << "05 Mar 2024";
        QTest::newRow("d mmmm yyyy") << "d mmmm yyyy" << "d MMMM yyyy" << "5 March 2024";
        QTest::newRow("dd/mm/yy") << "dd/mm/yy" << "dd/MM/yy" << "05/03/24";
        QTest::newRow("long date") << "dddd, d mmmm yyyy" << "dddd, d MMMM yyyy" << "Tuesday, 5 March 2024";
        QTest::newRow("quoted words") << "\"Due\" d mmm" << "'Due 'd MMM" << "Due 5 Mar";
    }
    void dateBoxesShowTheSystemsMasks()
    {
        QFETCH(QString, mask);
        QFETCH(QString, qtFormat);
        QFETCH(QString, shown);
        QCOMPARE(ui::DateEdit::qtDisplayFormat(mask), qtFormat);
        const QLocale saved;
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
        QCOMPARE(group.itemIndex(), -1);
        QSignalSpy changed(&group, &ui::RadioGroup::itemIndexChanged);
        group.setItemIndex(1);
        QCOMPARE(group.itemIndex(), 1);
        group.button(2)->click();
        QCOMPARE(group.itemIndex(), 2);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.back().front().toInt(), 2);
        QCOMPARE(group.button(0)->objectName(), QStringLiteral("RadioGroup1_0"));
        group.setItemIndex(-1);
        QCOMPARE(group.itemIndex(), -1);
    }

    void filtersBecomeTheDesktopsFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("qt");
        QTest::newRow("pictures") << "PNG files (*.png)|*.PNG|Jpeg files(*.jpg)|*.JPG|Bit map files(*.bmp)|*.BMP"
                                  << QStringList{QStringLiteral("PNG files (*.PNG *.png)"), QStringLiteral("Jpeg files (*.JPG *.jpg)"),
                                                 QStringLiteral("Bit map files (*.BMP *.bmp)")};
        QTest::newRow("all files") << "All files (*.*)|*.*" << QStringList{QStringLiteral("All files (*)")};
        QTest::newRow("two patterns") << "Text files|*.txt;*.csv"
                                      << QStringList{QStringLiteral("Text files (*.txt *.TXT *.csv *.CSV)")};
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
        QCOMPARE(ui::saveFile(request), std::optional<QString>(QStringLiteral("/tmp/VYCustomers.csv")));
        script.chooseFile(QStringLiteral("/tmp/list.txt"));
        QCOMPARE(ui::saveFile(request), std::optional<QString>(QStringLiteral("/tmp/list.txt")));
        script.cancelChooser();
        QCOMPARE(ui::openFile(request), std::nullopt);
        script.chooseFile(QStringLiteral("/media/backup"));
        QCOMPARE(ui::chooseFolder(QStringLiteral("Backup to")), std::optional<QString>(QStringLiteral("/media/backup")));
        script.choosePrinter(QStringLiteral("Brother QL"));
        QCOMPARE(ui::choosePrinter(), std::optional<QString>(QStringLiteral("Brother QL")));

        QCOMPARE(script.fileRequests().size(), 4);
        QCOMPARE(script.fileRequests().at(0).mode, ui::FileRequest::Mode::Save);
        QCOMPARE(script.fileRequests().at(2).mode, ui::FileRequest::Mode::Open);
        QCOMPARE(script.fileRequests().at(2).filter, QStringLiteral("CSV files (*.csv)|*.CSV"));
        QCOMPARE(script.fileRequests().at(3).mode, ui::FileRequest::Mode::Folder);
        QCOMPARE(script.fileRequests().at(3).title, QStringLiteral("Backup to"));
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
        script.answer(ui::Answer::Cancel);
        QCOMPARE(ui::confirmOrCancel(QStringLiteral("Save changes?")), ui::Answer::Cancel);
        script.answer(QStringLiteral("Connect backup media. Click 'Ok' when ready."), ui::Answer::Ok);
        QCOMPARE(ui::ask(ui::MsgKind::Confirmation, QStringLiteral("Connect backup media. Click 'Ok' when ready."),
                         {ui::Answer::Ok, ui::Answer::Cancel}),
                 ui::Answer::Ok);

        const QList<tvtest::ShownMessage> m = script.messages();
        QCOMPARE(m.size(), 5);
        QCOMPARE(m[0].kind, ui::MsgKind::Information);
        QCOMPARE(m[0].buttons, QList<ui::Answer>{ui::Answer::Ok});
        QCOMPARE(m[1].kind, ui::MsgKind::Warning);
        QCOMPARE(m[2].kind, ui::MsgKind::Error);
        QCOMPARE(m[2].buttons, QList<ui::Answer>{ui::Answer::Cancel});
        QCOMPARE(m[2].beeps, 1);
        QCOMPARE(m[3].buttons, (QList<ui::Answer>{ui::Answer::Yes, ui::Answer::No, ui::Answer::Cancel}));
        QCOMPARE(m[4].answer, ui::Answer::Ok);
        QCOMPARE(script.beeps(), 3);
        QCOMPARE(script.lastText(), QStringLiteral("Connect backup media. Click 'Ok' when ready."));
    }

    void aQuestionOtherThanTheScriptedOneFails()
    {
        tvtest::ScreenScript script;
        script.answer(QStringLiteral("Delete this payment?"), ui::Answer::Yes);
        QEXPECT_FAIL("", "the screen asked another question", Continue);
        QVERIFY(ui::confirm(QStringLiteral("Delete this line?")));
    }
};

TV_TEST_CLASS(TestNumberEdit)
TV_TEST_CLASS(TestDateAndChoiceControls)
TV_TEST_CLASS(TestMessageService)
#include "tst_controls.moc"
