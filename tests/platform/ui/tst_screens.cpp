// The screen framework driven end to end through two demo screens: keys and their buttons,
// refused closing, window placement in KDWCash.ini, a nested picker answered through the modal
// runner, questions and messages word for word, activation, grids, navigators and help.

#include "DataFolder.h"
#include "DemoScreens.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"
#include "platform/ui/Colours.h"
#include "platform/ui/StatusBar.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using demo::TDemoEntryForm;
using demo::TDemoPickerForm;

namespace {

// Plays a user at two demo forms and at bare grids, with simulated keys, clicks and wheel turns,
// then checks modes, texts, recorded messages, stored rows and the ini file. The helpers fill and
// count the demo tables, so a test needs its DataFolder first and its rows before the form opens.
// Message boxes and dialogs are answered by a ScreenScript, and an answer must be queued before
// the action that calls for it, since that action returns only when the box is closed. Locals are
// destroyed in reverse, so forms go before the script and the folder.
void addAccounts(int count)
{
    db::Database database = demo::database();
    db::Table t(database, QStringLiteral("DEMOACCT"));
    QVERIFY(t.open());
    // One transaction spans all the inserts, so a thousand rows are committed once and not one by
    // one.
    db::Transaction tx(database);
    for (int i = 1; i <= count; ++i) {
        t.insert();
        t.setValue(QStringLiteral("COYCODE"), 1);
        // Padding to four digits makes text order equal number order: A0002 sorts before A0010.
        // Tests that expect a given code in a given row rely on it, up to A1000 in row 999.
        t.setValue(QStringLiteral("ACCTCODE"), QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0')));
        t.setValue(QStringLiteral("DESCR"), QStringLiteral("Account number %1").arg(i));
        // QVERIFY returns from this helper only. The calling test runs on with the failure
        // recorded, so later failures there may be consequences of this one.
        QVERIFY(t.post());
    }
    QVERIFY(tx.commit());
}

void addLine(int lineNo, const QString &acct, double amount, const QString &narrative = {})
{
    db::Table t(demo::database(), QStringLiteral("DEMOLINE"));
    QVERIFY(t.open());
    t.insert();
    t.setValue(QStringLiteral("COYCODE"), 1);
    t.setValue(QStringLiteral("LINENO"), lineNo);
    t.setValue(QStringLiteral("ACCTCODE"), acct);
    t.setValue(QStringLiteral("AMOUNT"), amount);
    t.setValue(QStringLiteral("NARRATIVE"), narrative);
    t.setValue(QStringLiteral("LINEDATE"), QDate(2024, 3, lineNo));
    QVERIFY(t.post());
}

// Counts through a table opened afresh, so the tests see what was stored and not what a form's own
// table holds. When the table cannot be opened the result is -1, which no expected count equals.
int lineCount()
{
    db::Table t(demo::database(), QStringLiteral("DEMOLINE"));
    return t.open() ? t.recordCount() : -1;
}

}  // namespace

// Behaviour of whole windows. Except for the caption table, each test builds its own folder,
// script and form, so no rows, settings or messages carry over from one test to the next.
class TestDemoScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Sends function keys to controls that are not the buttons themselves and follows the form's
    // mode: F2 to Adding, F4 back to Browsing once the save passes, F3 to Editing, F5 back to
    // Browsing.
    void keysActOnlyWhileTheirButtonIsEnabled()
    {
        tvtest::DataFolder folder;
        addLine(1, QStringLiteral("A0001"), 10);
        tvtest::ScreenScript script;
        TDemoEntryForm form;
        tvtest::showForm(form);

        // Browsing: Save is disabled, so F4 does nothing.
        QTest::keyClick(form.DBGrid1, Qt::Key_F4);
        QCOMPARE(form.mode(), TDemoEntryForm::Mode::Browsing);
        // The refusal is silent: a key without an enabled button gives no message at all.
        QVERIFY(script.messages().isEmpty());

        // F2 from any control of the window adds; a second F2 meets a disabled Add.
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QCOMPARE(form.mode(), TDemoEntryForm::Mode::Adding);
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Creating new line."));
        QTest::keyClick(form.AcctEdit, Qt::Key_F2);
        QCOMPARE(form.mode(), TDemoEntryForm::Mode::Adding);

        // F4 runs the button's own checks and messages.
        QTest::keyClick(form.AmountEdit, Qt::Key_F4);
        // Nothing has been typed into the amount yet, so the save stops at the amount check, with
        // one warning and one beep.
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Amount must be greater than 0!")});
        QCOMPARE(script.messages().front().kind, ui::MsgKind::Warning);
        QCOMPARE(script.beeps(), 1);

        form.AmountEdit->setText(QStringLiteral("12.345"));
        form.AcctEdit->setText(QStringLiteral("A0002"));
        QTest::keyClick(form.AmountEdit, Qt::Key_F4);
        QCOMPARE(form.mode(), TDemoEntryForm::Mode::Browsing);
        // One line was there from the start, so 2 means the save added exactly one row.
        QCOMPARE(lineCount(), 2);
        // 12.345 was typed and 12.35 is in the table: the amount is rounded to two decimals when
        // it is saved, not merely when it is shown.
        QCOMPARE(form.LineTable.num(QStringLiteral("AMOUNT")), 12.35);

        // A hidden button's key does nothing either.
        form.BitBtn1->hide();
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QCOMPARE(form.mode(), TDemoEntryForm::Mode::Browsing);
        form.BitBtn1->show();
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QCOMPARE(form.mode(), TDemoEntryForm::Mode::Editing);
        QTest::keyClick(form.DBGrid1, Qt::Key_F5);
        QCOMPARE(form.mode(), TDemoEntryForm::Mode::Browsing);
        // The form has to be back in Browsing here, as closing is refused while a line is being
        // added.
        form.closeWith(ui::mrOk);
    }

    void keysComeFromTheCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("key");
        // The column is an int, so the enum value is cast; Qt Test insists that a cell has exactly
        // its column's type.
        QTest::newRow("Add F2") << "Add F2" << int(Qt::Key_F2);
        QTest::newRow("Delete F12") << "Delete F12" << int(Qt::Key_F12);
        QTest::newRow("Select printer F2") << "Select printer F2" << int(Qt::Key_F2);
        // Blanks after the key are ignored, so the caption still counts as ending in F4.
        QTest::newRow("trailing blank") << "Save F4 " << int(Qt::Key_F4);
        QTest::newRow("no key") << "Exit" << 0;
        // A key counts only as the last word of the caption, and 0 means there is none. F13 in the
        // next row is outside the accepted keys, although Qt has a key of that name.
        QTest::newRow("key not at the end") << "F1 - Help" << 0;
        QTest::newRow("not a function key") << "Page F13" << 0;
    }
    void keysComeFromTheCaption()
    {
        QFETCH(QString, caption);
        QFETCH(int, key);
        // captionKey is static and needs only the text, so the table runs without a form or a data
        // folder.
        QCOMPARE(ui::Form::captionKey(caption), key);
    }

    // Tries four ways out of a form in Adding: close(), the Exit button, Escape and closeWith. All
    // must meet the same question, so no way of closing can lose the half-entered line.
    void closingWhileAddingIsRefusedWithTheScreensMessage()
    {
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        TDemoEntryForm form;
        tvtest::showForm(form);
        form.BitBtn1->click();

        form.close();
        QVERIFY(form.isVisible());
        form.BitBtn6->click();
        QVERIFY(form.isVisible());
        // Escape is Exit: it asks the same.
        QTest::keyClick(form.AcctEdit, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        QVERIFY(!form.closeWith(ui::mrOk));
        // Builds a list of four copies, one for each attempt, so a missing message fails as surely
        // as a doubled one.
        QCOMPARE(script.texts(), QStringList(4, QStringLiteral("Must save or cancel before exiting!")));
        QCOMPARE(script.messages().front().kind, ui::MsgKind::Error);
        QCOMPARE(script.messages().front().buttons, QList<ui::Answer>{ui::Answer::Ok});

        // Leaving Adding first is what lets the same Exit button close the form now. The result is
        // mrCancel and the message count stays at 4, so nothing more was asked.
        form.BitBtn4->click();
        form.BitBtn6->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(ui::mrCancel));
        QCOMPARE(script.messages().size(), 4);
    }

    // Follows the window's place from closing to the file and from the file to the next opening.
    void placementRoundTripsThroughKdwCashIni()
    {
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        // The file must be missing at the start, so that whatever is read from it below was
        // written by this test.
        QVERIFY(!QFile::exists(paths::kdwCashIni()));
        {
            TDemoEntryForm form;
            tvtest::showForm(form);
            form.setGeometry(40, 50, 700, 420);
            QVERIFY(form.closeWith(ui::mrOk));
        }
        ini::IniFile ini(paths::kdwCashIni());
        // Compares the whole key list, so the order counts and an extra key fails. A State key,
        // for one, is not written unless the form asks for it.
        QCOMPARE(ini.readSection(QStringLiteral("DemoEntryForm")),
                 (QStringList{QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"), QStringLiteral("Height")}));
        QCOMPARE(ini.readInteger(QStringLiteral("DemoEntryForm"), QStringLiteral("Left")), 40);
        QCOMPARE(ini.readInteger(QStringLiteral("DemoEntryForm"), QStringLiteral("Top")), 50);
        QCOMPARE(ini.readInteger(QStringLiteral("DemoEntryForm"), QStringLiteral("Width")), 700);
        QCOMPARE(ini.readInteger(QStringLiteral("DemoEntryForm"), QStringLiteral("Height")), 420);

        // Another window of the class opens exactly where the last one was, at its size; closed
        // and opened again and again, it does not move.
        ini.writeInteger(QStringLiteral("DemoEntryForm"), QStringLiteral("Width"), 710);
        // Each round closes the form and so writes its place again. An error such as mixing up
        // positions with and without the window frame would add up and show from the second round.
        // The width of 710 exists only in the file, so the first round also proves that the file
        // is read.
        for (int round = 0; round < 3; ++round) {
            TDemoEntryForm again;
            tvtest::showForm(again);
            QCOMPARE(again.geometry(), QRect(40, 50, 710, 420));
            QCOMPARE(again.objectName(), QStringLiteral("DemoEntryForm"));
            again.closeWith(ui::mrOk);
        }

        // A window that keeps no position leaves the file alone.
        TDemoPickerForm picker;
        // Has to come before the form is shown and closed, as the check below expects no section
        // for it at all.
        picker.keepNoPlacement();
        tvtest::showForm(picker);
        picker.close();
        QVERIFY(!ini.sectionExists(QStringLiteral("DemoPickerForm")));
    }

    // Every window opens wholly on its screen, its title bar included; one without a kept
    // position opens centred on its owner; a move the desktop makes while the window settles
    // (a dialog of a dialog put at the screen's corner) is taken back.
    void windowsOpenOnScreenAndStayWherePlaced()
    {
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        ini::IniFile ini(paths::kdwCashIni());
        // Puts the window mostly off the screen. With a screen 1920 wide starting at 0, Left is
        // 1819 and a width of 500 would reach 2318. Top at the screen's edge would also push the
        // title bar out of sight.
        ini.writeInteger(QStringLiteral("DemoEntryForm"), QStringLiteral("Left"), screen.right() - 100);
        ini.writeInteger(QStringLiteral("DemoEntryForm"), QStringLiteral("Top"), screen.top());
        ini.writeInteger(QStringLiteral("DemoEntryForm"), QStringLiteral("Width"), 500);
        ini.writeInteger(QStringLiteral("DemoEntryForm"), QStringLiteral("Height"), 300);
        TDemoEntryForm owner;
        tvtest::showForm(owner);
        QVERIFY2(screen.contains(owner.geometry()), qPrintable(QStringLiteral("%1,%2").arg(owner.x()).arg(owner.y())));
        // geometry() leaves the window frame out, so the contents must start some way below the
        // top for the title bar to fit.
        QVERIFY(owner.geometry().top() >= screen.top() + 30);  // the title bar is on the screen
        // A known place with room around it: a picker of 200 by 120 centred here starts 190 right
        // of and 150 below the screen's corner, so keeping it on the screen does not disturb the
        // centring.
        owner.setGeometry(QRect(screen.left() + 40, screen.top() + 60, 500, 300));

        TDemoPickerForm picker(&owner);
        picker.resize(200, 120);
        tvtest::showForm(picker);
        QCOMPARE(picker.geometry().center(), owner.geometry().center());
        const QPoint placed = picker.geometry().topLeft();
        // Stands in for the move made by the desktop. The correction comes through the event loop,
        // hence the waiting comparison on the next line.
        picker.move(screen.topLeft());
        QTRY_COMPARE(picker.geometry().topLeft(), placed);
        picker.close();
        owner.close();
    }

    // Opens the picker twice, once while browsing and once while adding, and checks what the
    // opener passes in, what comes back and how often the form is activated.
    void thePickerIsAnsweredThroughTheRunner()
    {
        tvtest::DataFolder folder;
        addAccounts(5);
        tvtest::ScreenScript script;
        TDemoEntryForm form;
        tvtest::showForm(form);
        QCOMPARE(form.iActivations, 1);
        QVERIFY(form.bFirstActivation);

        // While browsing the opener disables Select: the picker only shows.
        bool selectWasEnabled = true;
        // Queued before the click, because the click runs the picker modally and does not return
        // until it is closed. The handler runs inside that click, so capturing a local by
        // reference is sound. A failed check in it leaves the handler only, not the test.
        script.onDialog<TDemoPickerForm>([&](TDemoPickerForm &picker) {
            selectWasEnabled = picker.BitBtn1->isEnabled();
            QCOMPARE(picker.DBGrid1->rowCount(), 5);
            picker.BitBtn2->click();
        });
        form.SpeedButton1->click();
        // The flag began as true, so this also fails if the handler was never run.
        QVERIFY(!selectWasEnabled);
        QCOMPARE(form.AcctEdit->text(), QString());
        // Closing the picker hands activation back to the form: once for the first show, once for
        // the return, and the second is no longer a first activation.
        QCOMPARE(form.iActivations, 2);
        QVERIFY(!form.bFirstActivation);

        // While adding it picks the third row shown after a search.
        form.BitBtn1->click();
        script.onDialog<TDemoPickerForm>([](TDemoPickerForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            // All five descriptions contain "number", so the search keeps every row and row 2,
            // counted from 0, is A0003.
            QTest::keyClicks(picker.SearchEdit, QStringLiteral("number"));
            picker.DBGrid1->setCurrentRow(2);
            picker.BitBtn1->click();
        });
        form.SpeedButton1->click();
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("A0003"));
        // Class names are recorded with their namespace, one entry for each dialog run.
        QCOMPARE(script.dialogsRun(), (QStringList{QStringLiteral("demo::TDemoPickerForm"), QStringLiteral("demo::TDemoPickerForm")}));
        QCOMPARE(form.iActivations, 3);
        form.BitBtn4->click();
        form.closeWith(ui::mrOk);
    }

    // The handler does nothing, so the picker is still open when it returns and the runner has to
    // close it. Without that, the modal call would wait for ever.
    void aDialogLeftOpenIsClosedAsByItsCloseBox()
    {
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        TDemoEntryForm form;
        tvtest::showForm(form);
        // Adding comes first because it is the mode in which the picker's Select is enabled. An
        // empty account box then shows that closing picked nothing, not that picking was
        // impossible.
        form.BitBtn1->click();
        script.onDialog<TDemoPickerForm>([](TDemoPickerForm &) {});
        form.SpeedButton1->click();
        QCOMPARE(form.AcctEdit->text(), QString());
        form.BitBtn4->click();
        form.closeWith(ui::mrOk);
    }

    void deletingAsksFirst()
    {
        tvtest::DataFolder folder;
        addLine(1, QStringLiteral("A0001"), 10);
        addLine(2, QStringLiteral("A0002"), 20);
        tvtest::ScreenScript script;
        TDemoEntryForm form;
        tvtest::showForm(form);

        // This answer is tied to the question's exact words, the later one is given without them.
        // Both must be queued before the key press that raises the question.
        script.answer(QStringLiteral("Delete line 1?"), ui::Answer::No);
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QCOMPARE(lineCount(), 2);

        script.answer(ui::Answer::Yes);
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QCOMPARE(lineCount(), 1);
        // The cursor was on the deleted line, so the form must move on to the remaining one and
        // show its account.
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("A0002"));

        QCOMPARE(script.texts(), (QStringList{QStringLiteral("Delete line 1?"), QStringLiteral("Delete line 1?")}));
        QCOMPARE(script.messages().at(0).kind, ui::MsgKind::Confirmation);
        QCOMPARE(script.messages().at(0).buttons, (QList<ui::Answer>{ui::Answer::Yes, ui::Answer::No}));
        QCOMPARE(script.messages().at(0).answer, ui::Answer::No);
        QCOMPARE(script.messages().at(1).answer, ui::Answer::Yes);
        // Each box that closed made the window active again.
        QCOMPARE(form.iActivations, 3);
        form.closeWith(ui::mrOk);
    }

    void anUnansweredQuestionFailsTheTest()
    {
        tvtest::DataFolder folder;
        addLine(1, QStringLiteral("A0001"), 10);
        tvtest::ScreenScript script;
        TDemoEntryForm form;
        tvtest::showForm(form);
        // Must stand before the click, as it marks the next failing check, which is raised while
        // the question is being handled. Continue lets the test run on. If the click raised no
        // failure, the mark would fall on the count below, and its unexpected pass would be
        // reported as a failure.
        QEXPECT_FAIL("", "the question has no scripted answer", Continue);
        form.BitBtn5->click();
        // The cautious answer was given: nothing was deleted.
        QCOMPARE(lineCount(), 1);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().front().answer, ui::Answer::No);
        form.closeWith(ui::mrOk);
    }

    // A message shown during activation activates the form again when it closes. Unless that is
    // ignored, the form would show its message again and again without end.
    void activationIsNotReenteredByItsOwnMessages()
    {
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        // A local subclass that shows a box from inside its own activation. The count that the
        // test reads is inherited, so the base handler is still called, and called first.
        struct Chatty : TDemoEntryForm {
            void formActivate(bool first) override
            {
                TDemoEntryForm::formActivate(first);
                ui::information(QStringLiteral("Activated"));
            }
        } form;
        tvtest::showForm(form);
        QCOMPARE(form.iActivations, 1);
        ui::showMessage(QStringLiteral("From outside"));
        // The outside box raises the count by one when it closes, and the message this activation
        // shows adds nothing further. That gives the three texts below, with "Activated" before
        // and after the outside one.
        QCOMPARE(form.iActivations, 2);
        QCOMPARE(script.texts(),
                 (QStringList{QStringLiteral("Activated"), QStringLiteral("From outside"), QStringLiteral("Activated")}));
        form.closeWith(ui::mrOk);
    }

    // Calls show() directly, as showForm returns only after the activation has taken place and
    // would hide the gap tested here.
    void theFirstActivationFollowsTheFirstShowThroughTheEventLoop()
    {
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        TDemoEntryForm form;
        form.show();
        // show() has returned but no events have been handled yet, so the activation is pending
        // and not counted. The waiting comparison below runs the event loop that delivers it.
        QCOMPARE(form.iActivations, 0);
        QVERIFY(form.activationPending());
        QTRY_COMPARE(form.iActivations, 1);
        QVERIFY(form.bFirstActivation);
        form.closeWith(ui::mrOk);
    }

    void focusedBoxesTurnSkyBlue()
    {
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        TDemoEntryForm form;
        tvtest::showForm(form);
        // A control gets keyboard focus only in the active window, so the colours cannot be tested
        // before the desktop has activated this one.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.BitBtn1->click();
        // Starting a new line moves the focus to the account box, which saves the test from
        // setting it.
        QTRY_VERIFY(form.AcctEdit->hasFocus());
        QCOMPARE(form.AcctEdit->palette().color(QPalette::Base), ui::colours::skyBlue());
        form.AmountEdit->setFocus();
        QTRY_VERIFY(form.AmountEdit->hasFocus());
        QCOMPARE(form.AmountEdit->palette().color(QPalette::Base), ui::colours::skyBlue());
        // The box that lost the focus must return to the form's ordinary background, so the
        // highlight is undone as well as applied.
        QCOMPARE(form.AcctEdit->palette().color(QPalette::Base), form.palette().color(QPalette::Base));
        form.BitBtn4->click();
        form.closeWith(ui::mrOk);
    }

    void theStatusBarShowsTodaysDate()
    {
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        TDemoEntryForm form;
        tvtest::showForm(form);
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Browsing lines."));
        // Worked out after the form has filled its status bar, so the bar can be a day behind this
        // text but not ahead of it.
        const QString today = ui::formatDate(QDate::currentDate(), QStringLiteral("dd mmmm yyyy"));
        // Read twice around midnight's turn: one of them is today.
        QVERIFY(form.statusBar()->text(1) == today
                || form.statusBar()->text(1) == ui::formatDate(QDate::currentDate().addDays(-1), QStringLiteral("dd mmmm yyyy")));
        form.closeWith(ui::mrOk);
    }

    void returnPressesSelectAndEscapeExits()
    {
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        TDemoPickerForm picker;
        int selects = 0;
        // An extra connection on the same signal counts the presses and leaves the form's own
        // handling in place.
        QObject::connect(picker.BitBtn1, &QPushButton::clicked, [&] { ++selects; });
        tvtest::showForm(picker);
        // The picker names no default button: its Select is.
        QVERIFY(picker.BitBtn1->isDefault());
        QTest::keyClick(picker.SearchEdit, Qt::Key_Return);
        QCOMPARE(selects, 1);
        // Not while the opener has Select disabled.
        picker.BitBtn1->setEnabled(false);
        QTest::keyClick(picker.SearchEdit, Qt::Key_Return);
        QCOMPARE(selects, 1);
        picker.BitBtn1->setEnabled(true);
        // Return on a focused button presses that button.
        int exits = 0;
        // A second button shows that Return follows the focus: this counter goes up while the
        // Select counter stays at 1.
        QPushButton *other = picker.addButton(nullptr, QStringLiteral("Other"), QStringLiteral("OtherBtn"), [&] { ++exits; });
        other->show();
        other->setFocus();
        QTest::keyClick(other, Qt::Key_Return);
        QCOMPARE(exits, 1);
        QCOMPARE(selects, 1);

        // A screen can keep Escape from closing it (the main window).
        picker.setEscapeCloses(false);
        // With the setting off, Escape must leave the picker open. Switched on again, the same key
        // closes it with mrCancel, as Exit does.
        QTest::keyClick(picker.SearchEdit, Qt::Key_Escape);
        QVERIFY(picker.isVisible());
        picker.setEscapeCloses(true);
        QTest::keyClick(picker.SearchEdit, Qt::Key_Escape);
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.result(), int(ui::mrCancel));
        // Windows are looked up by title here, and a closed one must no longer be found.
        QVERIFY(!ui::isWindowOpen(QStringLiteral("Accounts")));
    }

    void aMaximisedWindowKeepsItsStateWhereAsked()
    {
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        ini::IniFile ini(paths::kdwCashIni());
        // State 2 is the maximised window. It is written before the form exists, so that showing
        // the form has something to restore.
        ini.writeInteger(QStringLiteral("DemoPickerForm"), QStringLiteral("State"), 2);
        TDemoPickerForm picker;
        // Off unless asked for, and needed before the form is shown, since the kept state is
        // applied on opening and written on closing.
        picker.setPlacementKeepsState(true);
        tvtest::showForm(picker);
        QVERIFY(picker.windowState() & Qt::WindowMaximized);
        picker.setWindowState(Qt::WindowNoState);
        picker.close();
        // The -1 is the value for a missing key, so a 0 here proves that the normal state was
        // really written.
        QCOMPARE(ini.readInteger(QStringLiteral("DemoPickerForm"), QStringLiteral("State"), -1), 0);
    }

    void f1OpensTheFormsHelpContext()
    {
        tvtest::DataFolder folder;
        tvtest::ScreenScript script;
        TDemoEntryForm form;
        tvtest::showForm(form);

        // No help installed: a plain message says so.
        QTest::keyClick(form.DBGrid1, Qt::Key_F1);
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Help is not installed.")});
        QCOMPARE(script.messages().front().kind, ui::MsgKind::Plain);
        QVERIFY(script.helpOpened().isEmpty());

        // The book's location is a setting; "%1" takes the context.
        QDir(folder.programFolder()).mkpath(QStringLiteral("help/main"));
        QFile page(folder.programFolder() + QStringLiteral("/help/main/4242.html"));
        // An empty file is enough: opening it for writing creates it, and the test checks which
        // page is opened, not what is in it. The name 4242 is the form's help context put in place
        // of %1.
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        // The setting is a relative path, while the expected address lies in the program folder,
        // so that folder is what it is resolved against. It is written while the form is open and
        // must take effect at the next F1.
        ini::IniFile(paths::kdwCashIni()).writeString(QStringLiteral("Help"), QStringLiteral("MainFile"), QStringLiteral("help/main/%1.html"));
        QTest::keyClick(form.AcctEdit, Qt::Key_F1);
        QCOMPARE(script.helpOpened(), QList<QUrl>{QUrl::fromLocalFile(page.fileName())});
        // Still the one message from the first F1: with a page to open, nothing is said.
        QCOMPARE(script.messages().size(), 1);
        form.closeWith(ui::mrOk);
    }
};

// Lists, navigators and searches. Some tests use a bare ui::Grid, others the demo forms, where the
// grid is tied to a table and to edit boxes.
class TestGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The spare width is the view's width less 450 and is split evenly between the two widening
    // columns. At 650 there are 200 to spare, so Narrative grows from 150 to 250 and Date from 100
    // to 200.
    void wideningColumnsShareTheSpareWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("widths");
        // Declared 40 + 80 + 150 + 80 + 100 = 450; Narrative and Date widen (minimums 200, 100).
        QTest::newRow("wide") << 650 << QList<int>{40, 80, 250, 80, 200};
        // Of 201 spare pixels each column gets 100 and the last one is left unused, so the columns
        // add up to 650.
        QTest::newRow("odd spare pixel") << 651 << QList<int>{40, 80, 250, 80, 200};
        // Here the share is negative, -75 each, and both columns stop at their minimums. The total
        // of 500 is wider than the view, so a minimum wins over fitting.
        QTest::newRow("narrow keeps minimums") << 300 << QList<int>{40, 80, 200, 80, 100};
        // Nothing to spare, yet Narrative still rises from its declared 150 to its minimum of 200.
        QTest::newRow("one at its minimum") << 450 << QList<int>{40, 80, 200, 80, 100};
    }
    void wideningColumnsShareTheSpareWidth()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, widths);
        ui::Grid grid;
        grid.addColumn(QStringLiteral("Line"), QStringLiteral("LINENO")).width(40);
        grid.addColumn(QStringLiteral("Account"), QStringLiteral("ACCTCODE")).width(80);
        grid.addColumn(QStringLiteral("Narrative"), QStringLiteral("NARRATIVE")).width(150).minWidth(200).widening();
        grid.addColumn(QStringLiteral("Amount"), QStringLiteral("AMOUNT")).width(80);
        grid.addColumn(QStringLiteral("Date"), QStringLiteral("LINEDATE")).width(100).minWidth(100).widening();
        // A scroll bar that came and went would take width from the view and upset the sums, so
        // both are kept off.
        grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.show();
        // The rule follows every resize of the list.
        grid.resize(width + 2 * grid.frameWidth(), 200);
        QCOMPARE(grid.viewport()->width(), width);
        QList<int> got;
        for (int c = 0; c < grid.columnCount(); ++c)
            got << grid.columnWidth(c);
        QCOMPARE(got, widths);
    }

    void cellsFollowTheirMasksAndTheCursor()
    {
        tvtest::DataFolder folder;
        addLine(1, QStringLiteral("A0001"), 1234.5, QStringLiteral("First"));
        addLine(2, QStringLiteral("A0002"), -2.675, QStringLiteral("Second"));
        tvtest::ScreenScript script;
        TDemoEntryForm form;
        tvtest::showForm(form);
        ui::Grid &grid = *form.DBGrid1;
        QCOMPARE(grid.titles(), (QStringList{QStringLiteral("Line"), QStringLiteral("Account"), QStringLiteral("Narrative"),
                                             QStringLiteral("Amount"), QStringLiteral("Date")}));
        QCOMPARE(grid.rowTexts(0), (QStringList{QStringLiteral("1"), QStringLiteral("A0001"), QStringLiteral("First"),
                                                QStringLiteral("1234.50"), QStringLiteral("01 Mar 2024")}));
        // Column 3 is the amount. The mask rounds -2.675 to -2.68 for display, by the same rule as
        // the number formatter.
        QCOMPARE(grid.cellText(1, 3), QStringLiteral("-2.68"));
        // The role's value may hold a vertical flag as well, so only the horizontal bit is
        // compared.
        QCOMPARE(grid.model()->data(grid.model()->index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
                 Qt::AlignRight);
        QCOMPARE(grid.model()->data(grid.model()->index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft,
                 Qt::AlignLeft);

        // The cursor and the selected row follow each other.
        QCOMPARE(grid.selectionModel()->currentIndex().row(), 0);
        // First direction: moving the table through the navigator must carry the selected row and
        // the edit box with it. The mouse click below tests the way back, from the list to the
        // table.
        form.DBNavigator1->press(ui::Navigator::Next);
        QCOMPARE(grid.selectionModel()->currentIndex().row(), 1);
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("A0002"));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 1)).center());
        QCOMPARE(form.LineTable.position(), 0);
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("A0001"));

        // The selected row: window-coloured text on blue.
        QCOMPARE(grid.palette().color(QPalette::Active, QPalette::Highlight), QColor(0, 0, 255));
        // The inactive colour is checked as well, since otherwise the selected row could lose its
        // blue when the window is not the active one.
        QCOMPARE(grid.palette().color(QPalette::Inactive, QPalette::Highlight), QColor(0, 0, 255));
        QCOMPARE(grid.palette().color(QPalette::HighlightedText), grid.palette().color(QPalette::Base));
        form.closeWith(ui::mrOk);
    }

    // Each press records the account on the cursor's row, so the list shows both that the button
    // was pressed and for which row.
    void spaceTicksARowAsTheDoubleClickDoes()
    {
        tvtest::DataFolder folder;
        addLine(1, QStringLiteral("A0001"), 10.0);
        addLine(2, QStringLiteral("A0002"), 20.0);
        tvtest::ScreenScript script;
        TDemoEntryForm form;
        tvtest::showForm(form);
        QStringList ticked;
        // Declared after the form it belongs to, so it is destroyed first and detaches itself. The
        // other way round, the form would delete a local object.
        QPushButton tick(QStringLiteral("Tick / untick"), &form);
        tick.show();
        QObject::connect(&tick, &QPushButton::clicked, [&] { ticked << form.AcctEdit->text(); });
        form.DBGrid1->pressOnSpace(&tick);
        form.DBGrid1->pressOnDoubleClick(&tick);
        form.DBGrid1->setFocus();
        QTest::keyClick(form.DBGrid1, Qt::Key_Space);
        QTest::keyClick(form.DBGrid1, Qt::Key_Down);
        QTest::keyClick(form.DBGrid1, Qt::Key_Space);
        // Only the signal is sent, with no real mouse. Row 1 is already current after the Down
        // key, so the button sees A0002 a second time.
        Q_EMIT form.DBGrid1->rowDoubleClicked(1);
        QCOMPARE(ticked, (QStringList{QStringLiteral("A0001"), QStringLiteral("A0002"), QStringLiteral("A0002")}));
        // Not while the screen has the button disabled.
        tick.setEnabled(false);
        QTest::keyClick(form.DBGrid1, Qt::Key_Space);
        QCOMPARE(ticked.size(), 3);
        form.closeWith(ui::mrOk);
    }

    // Any title click reverses the order, whichever column it lands on. The first code goes from
    // A0001 to A0003, back to A0001 and to A0003 again over the three clicks. Codes and
    // descriptions of these accounts sort alike, so checking column 0 is enough.
    void titleClicksFlipTheDirection()
    {
        tvtest::DataFolder folder;
        addAccounts(3);
        tvtest::ScreenScript script;
        TDemoPickerForm picker;
        // The form's opener normally sets this; a picker opened directly by a test has to be given
        // it before it is shown.
        picker.iCoyCode = 1;
        tvtest::showForm(picker);
        QCOMPARE(picker.DBGrid1->cellText(0, 0), QStringLiteral("A0001"));
        QVERIFY(picker.DBGrid1->horizontalHeader()->sectionsClickable());
        QCOMPARE(picker.DBGrid1->horizontalHeader()->cursor().shape(), Qt::PointingHandCursor);
        picker.DBGrid1->clickTitle(1);
        QCOMPARE(picker.DBGrid1->cellText(0, 0), QStringLiteral("A0003"));
        picker.DBGrid1->clickTitle(0);
        QCOMPARE(picker.DBGrid1->cellText(0, 0), QStringLiteral("A0001"));
        // Repeats the click with a real mouse event. A header receives those on its viewport, so
        // the position is worked out in the viewport's coordinates, a few pixels inside the first
        // title.
        QTest::mouseClick(picker.DBGrid1->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(picker.DBGrid1->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
        QCOMPARE(picker.DBGrid1->cellText(0, 0), QStringLiteral("A0003"));

        // The title of the sorting column can be drawn bold, the others stay plain.
        auto titleFont = [&](int column) {
            return picker.DBGrid1->model()->headerData(column, Qt::Horizontal, Qt::FontRole);
        };
        picker.DBGrid1->column(1).boldTitle();
        QVERIFY(titleFont(1).value<QFont>().bold());
        // A plain title returns no font at all, which leaves the header to draw it in its own.
        // Switching bold off must return to that state and not to an explicit plain font.
        QVERIFY(!titleFont(0).isValid());
        picker.DBGrid1->column(1).boldTitle(false);
        QVERIFY(!titleFont(1).isValid());
        picker.close();
    }

    // One notch of the wheel must move the list by as many rows as the desktop's setting says, so
    // the expected value is read from the application and not fixed at 3.
    void theWheelScrollsByTheDesktopsLineCount()
    {
        tvtest::DataFolder folder;
        // A hundred rows are far more than a window 300 high can show, so there is room to scroll.
        addAccounts(100);
        tvtest::ScreenScript script;
        TDemoPickerForm picker;
        picker.iCoyCode = 1;
        picker.resize(400, 300);
        tvtest::showForm(picker);
        ui::Grid &grid = *picker.DBGrid1;
        QCOMPARE(grid.verticalScrollBar()->value(), 0);
        const QPoint at = grid.viewport()->rect().center();
        // An angle of -120 is one notch towards the user; Qt counts in eighths of a degree and a
        // usual notch is 15 degrees.
        QWheelEvent down(at, grid.viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &down);
        QCOMPARE(grid.verticalScrollBar()->value(), QApplication::wheelScrollLines());
        // The scroll bar counts whole rows, so the row at the top of the view must have the same
        // number as its value.
        QCOMPARE(grid.indexAt(QPoint(5, 2)).row(), QApplication::wheelScrollLines());
        // Scrolling moves the view, not the cursor.
        QCOMPARE(picker.AcctQuery.position(), 0);
        picker.close();
    }

    // The list fetches its rows in portions, but a count or a total worked out from one portion
    // would be wrong. The test first proves that the list is incomplete and then asks for whole
    // results.
    void aLazyListNeverCutsATotalShort()
    {
        tvtest::DataFolder folder;
        addAccounts(1000);
        db::Database database = demo::database();
        db::Query query(database, QStringLiteral("SELECT ACCTCODE, COYCODE FROM DEMOACCT ORDER BY ACCTCODE"));
        QVERIFY(query.open());
        ui::Grid grid;
        grid.addColumn(QStringLiteral("Code"), QStringLiteral("ACCTCODE"));
        // The grid is handed a pointer, so the query must outlive it; declaring the query first
        // sees to that.
        grid.setQuery(&query);
        // The list holds what it has read so far...
        QVERIFY(grid.model()->rowCount() < 1000);
        QVERIFY(grid.model()->canFetchMore({}));
        // ...while counts, cells and sums read every row.
        QCOMPARE(grid.rowCount(), 1000);
        QCOMPARE(grid.cellText(999, 0), QStringLiteral("A1000"));
        // Each account was stored with COYCODE 1, so the sum equals the number of rows and any row
        // left out shows.
        QCOMPARE(grid.sum(QStringLiteral("COYCODE")), 1000.0);
        // Moving the query past what the list holds brings the list along.
        query.last();
        QCOMPARE(grid.selectionModel()->currentIndex().row(), 999);
    }

    // Walks two rows from end to end and then through an edit, checking at each stop which buttons
    // can be pressed.
    void theNavigatorEnablesWhatMakesSense()
    {
        tvtest::DataFolder folder;
        addLine(1, QStringLiteral("A0001"), 10);
        addLine(2, QStringLiteral("A0002"), 20);
        tvtest::ScreenScript script;
        TDemoEntryForm form;
        tvtest::showForm(form);
        ui::Navigator &nav = *form.DBNavigator1;
        QVERIFY(nav.button(ui::Navigator::First)->isVisible());
        // Until a screen asks for more, the edit buttons are hidden.
        QVERIFY(!nav.button(ui::Navigator::Insert)->isVisible());
        QVERIFY(!nav.button(ui::Navigator::First)->isEnabled());
        QVERIFY(!nav.button(ui::Navigator::Prior)->isEnabled());
        QVERIFY(nav.button(ui::Navigator::Next)->isEnabled());
        // With two rows the last position is 1, and there Next and Last must go dead as First and
        // Prior did on row 0.
        nav.press(ui::Navigator::Last);
        QCOMPARE(form.LineTable.position(), 1);
        QVERIFY(!nav.button(ui::Navigator::Next)->isEnabled());
        QVERIFY(!nav.button(ui::Navigator::Last)->isEnabled());
        nav.press(ui::Navigator::Prior);
        QCOMPARE(form.LineTable.position(), 0);

        // The edit buttons, where a screen shows them; delete asks first.
        nav.setButtons(ui::Navigator::moves() | ui::Navigator::Delete | ui::Navigator::Edit | ui::Navigator::Post
                       | ui::Navigator::Cancel);
        QVERIFY(nav.button(ui::Navigator::Delete)->isEnabled());
        // Post has nothing to store until an edit is under way. Once it is, the moves are disabled
        // instead, so the cursor cannot leave a half-changed row.
        QVERIFY(!nav.button(ui::Navigator::Post)->isEnabled());
        nav.press(ui::Navigator::Edit);
        QVERIFY(form.LineTable.isEditing());
        QVERIFY(!nav.button(ui::Navigator::Next)->isEnabled());
        QVERIFY(nav.button(ui::Navigator::Post)->isEnabled());
        // Ends the edit, so that the delete below starts from a row that is only being browsed.
        nav.press(ui::Navigator::Cancel);
        script.answer(QStringLiteral("Delete record?"), ui::Answer::Yes);
        nav.press(ui::Navigator::Delete);
        QCOMPARE(lineCount(), 1);
        form.closeWith(ui::mrOk);
    }

    void searchesMatchTheTypedTextAnywhere_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // Found in the middle of "Account number 1" and "Account number 2", across the blank
        // between the words.
        QTest::newRow("middle, any case") << "ount num" << QStringList{QStringLiteral("A0001"), QStringLiteral("A0002")};
        QTest::newRow("blanks trimmed") << "  cafe  " << QStringList{QStringLiteral("A0003")};
        // In an SQL LIKE pattern % matches any run of characters and _ any single one. Typed by a
        // user they must mean themselves, so the pattern has to escape them.
        QTest::newRow("percent is itself") << "50%" << QStringList{QStringLiteral("A0004")};
        QTest::newRow("underscore is itself") << "a_b" << QStringList{QStringLiteral("A0005")};
        // The quote would end an SQL string if the text were pasted into the statement; it travels
        // as a bound value instead.
        QTest::newRow("quote is a value") << "o'brien" << QStringList{QStringLiteral("A0006")};
        QTest::newRow("empty finds all") << "" << QStringList{QStringLiteral("A0001"), QStringLiteral("A0002"),
                                                              QStringLiteral("A0003"), QStringLiteral("A0004"),
                                                              QStringLiteral("A0005"), QStringLiteral("A0006")};
    }
    void searchesMatchTheTypedTextAnywhere()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        tvtest::DataFolder folder;
        addAccounts(2);
        db::Database database = demo::database();
        db::Table t(database, QStringLiteral("DEMOACCT"));
        QVERIFY(t.open());
        const QStringList descriptions{QStringLiteral("Corner Cafe"), QStringLiteral("50% off sale"),
                                       QStringLiteral("A_B trading"), QStringLiteral("O'Brien and Sons")};
        for (int i = 0; i < descriptions.size(); ++i) {
            t.insert();
            t.setValue(QStringLiteral("COYCODE"), 1);
            // The two accounts added above take A0001 and A0002, so i + 3 continues with A0003 for
            // the cafe up to A0006 for O'Brien. The order of the list decides the codes that the
            // rows expect.
            t.setValue(QStringLiteral("ACCTCODE"), QStringLiteral("A%1").arg(i + 3, 4, 10, QLatin1Char('0')));
            t.setValue(QStringLiteral("DESCR"), descriptions[i]);
            QVERIFY(t.post());
        }
        // The same condition serves a query and a cursor's filter.
        db::Query q(database, QStringLiteral("SELECT ACCTCODE FROM DEMOACCT WHERE ")
                                  + ui::search::condition(QStringLiteral("DESCR"), QStringLiteral(":s"))
                                  + QStringLiteral(" ORDER BY ACCTCODE"));
        q.bind(QStringLiteral("s"), ui::search::pattern(typed));
        QVERIFY2(q.open(), qPrintable(q.lastError().toString()));
        QStringList got;
        for (q.first(); !q.eof(); q.next())
            got << q.str(QStringLiteral("ACCTCODE"));
        QCOMPARE(got, found);

        // The index gives the cursor the same code order as the query's ORDER BY, so both results
        // can be compared with one expected list.
        t.setIndexName(QStringLiteral("ACCTCODE"));
        // Without a placeholder name the pattern goes in as a list of values beside the condition,
        // so here too the typed text stays out of the SQL.
        t.setFilter(ui::search::condition(QStringLiteral("DESCR")), {ui::search::pattern(typed)});
        QVERIFY(t.refresh());
        got.clear();
        for (t.first(); !t.eof(); t.next())
            got << t.str(QStringLiteral("ACCTCODE"));
        QCOMPARE(got, found);
    }
};

// The moc include below covers both classes, so it must follow both of their bodies.
TV_TEST_CLASS(TestDemoScreen)
TV_TEST_CLASS(TestGrid)
#include "tst_screens.moc"
