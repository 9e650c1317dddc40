// The booking reasons and their picker: only the company's services of type "POS", a code unique
// among them to the letter, the refusal to delete a service whose items the point of sale has
// set up, and the picker with "New service".

#include "JobsFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "jobs/BookingReasons.h"
#include "jobs/ListPOSServices.h"
#include "jobs/POSService.h"

#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QTest>

using tvtest::JobsFixture;
using tvtest::ScreenScript;

namespace {

// Rows are read from top to bottom, so a comparison with this list checks the order as well as the
// codes.
QStringList codes(const ui::Grid *grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cellText(r, 0);
    return out;
}

// The company is set before the window is shown, as the title and the list depend on it.
void open(TPOSServiceForm &form)
{
    form.iCoyCode = 1;
    tvtest::showForm(form);
}

// Selecting everything first makes the typed keys replace the old text. Taking the focus also
// leaves the box that had it, which can set off that box's own check.
void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

}  // namespace

// Each case builds its own JobsFixture, so what one adds or deletes is not seen by the next. The
// ScreenScript is created before the windows and collects the messages and beeps they give.
class TestBookingReasons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Follows one window through a whole addition: a code already taken, a missing description, a
    // successful save and a cancelled entry. Each step starts from the state the one before it
    // left, so their order matters.
    void listAndAdd()
    {
        JobsFixture app;
        ScreenScript script;
        TPOSServiceForm form;
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Maintain booking reasons for : Harbour Workshop"));
        QCOMPARE(form.DBGrid1->titles(), (QStringList{"Service code", "Description"}));
        // LUNCH is of type REST and OTHER belongs to company 2, so neither is listed.
        QCOMPARE(codes(form.DBGrid1), (QStringList{"SERVICE", "WOF"}));
        QVERIFY(form.EditPanel->isHidden());
        QVERIFY(form.AddBtn->isEnabled() && form.EditBtn->isEnabled() && form.DeleteBtn->isEnabled());
        QVERIFY(!form.SaveBtn->isEnabled() && !form.CancelBtn->isEnabled());

        // The keys stand for the buttons: F2 adds, F3 edits, F4 saves, F5 cancels and F6 deletes.
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(form.mode(), ui::RecordMode::Adding);
        QVERIFY(!form.EditPanel->isHidden() && form.HasMenuCheck->isHidden());
        QVERIFY(form.CodeEdit->hasFocus() && form.CodeEdit->text().isEmpty());
        QVERIFY(!form.SaveBtn->isEnabled() && !form.DBGrid1->isEnabled() && !form.BackBtn->isEnabled());
        // A code taken (exactly) is said so as the box is left, and Save waits.
        QTest::keyClicks(form.CodeEdit, QStringLiteral("WOF"));
        // Save is already off while the code is being typed; the message comes only when the box
        // loses the focus.
        QVERIFY(!form.SaveBtn->isEnabled());
        form.DescEdit->setFocus();
        QCOMPARE(script.texts(), QStringList{jobs::duplicatedReasonMessage()});
        QCOMPARE(script.beeps(), 1);
        // Pending events are run first, so that a focus change queued by the check has taken place
        // before it is tested.
        QCoreApplication::processEvents();
        QVERIFY(form.CodeEdit->hasFocus());
        // The window stays while a reason is added, without a word.
        QVERIFY(!form.close());
        QCOMPARE(script.texts().size(), 1);
        // Emptied so that the next comparison sees just the messages that come after this point.
        script.clear();
        // The same letters in another case are another code.
        type(form.CodeEdit, QStringLiteral("wof"));
        QVERIFY(form.SaveBtn->isEnabled());
        // A free code is enough to enable Save. The description is checked on saving, and a
        // refusal keeps the window in adding mode.
        QTest::keyClick(&form, Qt::Key_F4);
        QCOMPARE(script.texts(), QStringList{jobs::reasonDescMissingMessage()});
        QCOMPARE(form.mode(), ui::RecordMode::Adding);
        type(form.DescEdit, QStringLiteral("Warrant, small vehicles"));
        QTest::keyClick(&form, Qt::Key_F4);
        QCOMPARE(form.mode(), ui::RecordMode::Browsing);
        QCOMPARE(codes(form.DBGrid1), (QStringList{"SERVICE", "WOF", "wof"}));
        // Rows count from 0, so the cursor is on the reason just added.
        QCOMPARE(form.DBGrid1->currentRow(), 2);
        // If no row is found, value(0) gives an empty map, and the comparisons below fail instead
        // of reading past the end.
        const QVariantMap row = app.rows(QStringLiteral("HXSERVICE"), QStringLiteral("SERVCODE = ?"), {"wof"}).value(0);
        QCOMPARE(row.value("COYCODE").toInt(), 1);
        QCOMPARE(row.value("SERVDESCR").toString(), QStringLiteral("Warrant, small vehicles"));
        QCOMPARE(row.value("SERVTYPE").toString(), QStringLiteral("POS"));
        QCOMPARE(row.value("HASMENU").toInt(), 0);
        QCOMPARE(row.value("STARTTIME").toString(), QString());
        // Cancel drops what was typed.
        QTest::keyClick(&form, Qt::Key_F2);
        QTest::keyClicks(form.CodeEdit, QStringLiteral("NEW"));
        QTest::keyClick(&form, Qt::Key_F5);
        // The box shows the code of the current row again, which is still the one added before.
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("wof"));
        // The fixture's four services and "wof"; the cancelled NEW was not stored.
        QCOMPARE(app.count(QStringLiteral("HXSERVICE")), 5);
    }

    // Works on SERVICE, the first row, and then on WOF, which differ in HASMENU: the first may be
    // edited but not deleted, the second is deleted.
    void editAndDelete()
    {
        JobsFixture app;
        ScreenScript script;
        TPOSServiceForm form;
        open(form);
        QTest::keyClick(&form, Qt::Key_F3);
        QCOMPARE(form.mode(), ui::RecordMode::Editing);
        QVERIFY(!form.CodeEdit->isEnabled() && form.DescEdit->hasFocus());
        // The box is hidden while adding and appears on editing, ticked here because the fixture
        // gives SERVICE HASMENU 1.
        QVERIFY(!form.HasMenuCheck->isHidden() && form.HasMenuCheck->isChecked());
        type(form.DescEdit, QStringLiteral("Full service and valet"));
        QTest::keyClick(&form, Qt::Key_F4);
        QCOMPARE(app.value("HXSERVICE", "SERVDESCR", "SERVCODE = ?", {"SERVICE"}).toString(),
                 QStringLiteral("Full service and valet"));
        // Saving a new description must keep HASMENU, since the refusal to delete below depends on
        // it.
        QCOMPARE(app.value("HXSERVICE", "HASMENU", "SERVCODE = ?", {"SERVICE"}).toInt(), 1);

        // The point of sale's service is not deleted here, by the button or its key.
        form.DeleteBtn->click();
        QTest::keyClick(&form, Qt::Key_F6);
        // The same message twice, once for the button and once for the key.
        QCOMPARE(script.texts(), (QStringList{jobs::itemsSetUpMessage(), jobs::itemsSetUpMessage()}));
        QCOMPARE(app.count(QStringLiteral("HXSERVICE"), QStringLiteral("SERVCODE = ?"), {"SERVICE"}), 1);
        // Moves from SERVICE to WOF, whose HASMENU is 0.
        form.DBNavigator1->press(ui::Navigator::Next);
        QTest::keyClick(&form, Qt::Key_F6);
        QCOMPARE(codes(form.DBGrid1), QStringList{"SERVICE"});
        // Still the two earlier refusals, so WOF was deleted without a message.
        QCOMPARE(script.texts().size(), 2);
        // The other kinds of service and the other company's are untouched.
        QCOMPARE(app.count(QStringLiteral("HXSERVICE")), 3);
    }

    // Calls the save function directly, without a window, to check the rules it enforces itself.
    // Record number 0 asks for a new reason.
    void saveRules()
    {
        JobsFixture app;
        const db::Database &db = app.database();
        // A code made up of a space counts as missing.
        QCOMPARE(jobs::saveBookingReason(db, 1, 0, QStringLiteral(" "), QStringLiteral("x")).message,
                 jobs::reasonCodeMissingMessage());
        QCOMPARE(jobs::saveBookingReason(db, 1, 0, QStringLiteral("WOF"), QStringLiteral("x")).message,
                 jobs::duplicatedReasonMessage());
        // A code of another type or company is free.
        QVERIFY(jobs::saveBookingReason(db, 1, 0, QStringLiteral("LUNCH"), QStringLiteral("A POS lunch")).ok);
        QVERIFY(jobs::saveBookingReason(db, 1, 0, QStringLiteral("OTHER"), QStringLiteral("Ours too")).ok);
        // The restaurant's LUNCH is still there beside the new one of type POS, so the save added
        // a row and did not take over the existing one.
        QCOMPARE(app.count(QStringLiteral("HXSERVICE"), QStringLiteral("SERVCODE = ? AND SERVTYPE = ?"), {"LUNCH", "REST"}), 1);
        // A failed post leaves nothing and says so.
        app.failWritesTo(QStringLiteral("HXSERVICE"));
        const jobs::Outcome failed = jobs::saveBookingReason(db, 1, 0, QStringLiteral("NEW"), QStringLiteral("New one"));
        QVERIFY(!failed.ok);
        // The general message comes first, and the details of the failure follow on a new line.
        QVERIFY(failed.text().startsWith(data::notSavedMessage() + QLatin1Char('\n')));
        QCOMPARE(app.count(QStringLiteral("HXSERVICE"), QStringLiteral("SERVCODE = ?"), {"NEW"}), 0);
    }

    void picker()
    {
        JobsFixture app;
        ScreenScript script;
        {
            // This window lives in its own block, so it is gone before the second one opens.
            // Cancelling leaves no service chosen.
            TListPOSServicesForm form;
            form.iCoyCode = 1;
            tvtest::showForm(form);
            QCOMPARE(form.windowTitle(), QStringLiteral("Select service."));
            QCOMPARE(form.DBGrid1->titles(), (QStringList{" Code", "Description"}));
            QCOMPARE(codes(form.DBGrid1), (QStringList{"SERVICE", "WOF"}));
            form.CancelBtn->click();
            QVERIFY(form.sServiceCode.isEmpty());
        }
        TListPOSServicesForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        // A reason added through "New service" is listed when the maintenance window closes.
        script.onDialog<TPOSServiceForm>([](TPOSServiceForm &reasons) {
            // The picker must hand its own company on to the maintenance window, or the new reason
            // would be stored elsewhere.
            QCOMPARE(reasons.iCoyCode, 1);
            reasons.AddBtn->click();
            QTest::keyClicks(reasons.CodeEdit, QStringLiteral("BRAKES"));
            QTest::keyClicks(reasons.DescEdit, QStringLiteral("Brake check"));
            reasons.SaveBtn->click();
            // Back is disabled while a reason is being added, so it works here because Save came
            // first.
            reasons.BackBtn->click();
        });
        // The steps for the maintenance window are registered before this click, as they have to
        // run while that window is open.
        form.NewServiceBtn->click();
        // BRAKES comes last although it is first by the alphabet: the list follows the order of
        // entry, which makes it row 2 below.
        QCOMPARE(codes(form.DBGrid1), (QStringList{"SERVICE", "WOF", "BRAKES"}));
        form.DBGrid1->setCurrentRow(2);
        form.SelectBtn->click();
        QCOMPARE(form.result(), int(ui::mrOk));
        QCOMPARE(form.sServiceCode, QStringLiteral("BRAKES"));
    }
};

TV_TEST_CLASS(TestBookingReasons)

#include "tst_bookingreasons.moc"
