// The company operations window driven as at start-up: the first-run set-up on a blank
// database, the column upgrades, the tables it opens, the company and cash summary it shows,
// the areas its buttons open, and closing with the automatic backup.

#include "AppDatabase.h"
#include "CashFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"
#include "TestVolumes.h"

#include "banking/LQBankAcct.h"
#include "banking/LQBankNames.h"
#include "company/CoyDetails.h"
#include "company/DeptAccts.h"
#include "company/LQCashAccount.h"
#include "company/SetupWizard.h"
#include "data/StartupUpgrades.h"
#include "maintenance/BackupSet.h"
#include "maintenance/LQArRes.h"
#include "maintenance/LQArchiv.h"
#include "maintenance/LQTools.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "startup/CoyOpsAreas.h"
#include "startup/LQCoyOps.h"
#include "stock/Materials.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using tvtest::AppDatabase;
using tvtest::ScreenScript;

namespace {

// Replaces the opener of one area while it lives (the windows of most areas are built later).
class AreaStandIn {
public:
    AreaStandIn(const QString &name, startup::AreaOpener opener)
    {
        for (qsizetype i = 0; i < startup::coyOpsAreas().size(); ++i)
            if (startup::coyOpsAreas()[i].name == name)
                m_index = i;
        m_saved = startup::coyOpsAreas()[m_index].open;
        startup::coyOpsAreas()[m_index].open = std::move(opener);
    }
    // The area list is shared by the whole program, so the opener goes back even when a check ends
    // the test early. It is found again by index, so the list must keep its order meanwhile.
    ~AreaStandIn() { startup::coyOpsAreas()[m_index].open = m_saved; }

private:
    qsizetype m_index = 0;
    startup::AreaOpener m_saved;
};

// Does for the opener of the closing backup what AreaStandIn does for an area: swaps it while the
// object lives and puts it back afterwards.
class BackupStandIn {
public:
    // The old opener is copied in the initialiser list, which runs before the body overwrites the
    // shared one.
    explicit BackupStandIn(startup::AreaOpener opener) : m_saved(startup::backupOpener())
    {
        startup::backupOpener() = std::move(opener);
    }
    ~BackupStandIn() { startup::backupOpener() = m_saved; }

private:
    startup::AreaOpener m_saved;
};

// Turns a table into a view holding the same columns but `without`: the column is missing,
// and adding it fails as it does on a table that cannot be altered.
void makeUnalterable(AppDatabase &app, const QString &table, const QString &without)
{
    // The column names have to be read before the table is dropped. An empty `without` matches no
    // column, so the view then keeps them all.
    QStringList columns;
    for (const QString &c : app.columns(table))
        if (c != without)
            columns << QStringLiteral("NULL AS \"%1\"").arg(c);
    QVERIFY(app.database().exec(QStringLiteral("DROP TABLE \"%1\"").arg(table)));
    // The view has no source table: it gives a single row of NULLs under the old column names,
    // enough for a check of which columns exist.
    QVERIFY(app.database().exec(QStringLiteral("CREATE VIEW \"%1\" AS SELECT %2").arg(table, columns.join(", "))));
}

// A failed check in this helper or in makeUnalterable marks the test as failed but returns from
// the helper alone, so the calling test goes on to its next line.
void dropColumn(AppDatabase &app, const QString &table, const QString &column)
{
    QVERIFY2(app.database().exec(QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\"").arg(table, column)),
             qPrintable(app.database().lastError().toString()));
}

}  // namespace

class TestCoyOps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void columnUpgrades_data()
    {
        QTest::addColumn<int>("upgrade");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<bool>("fails");
        // Every upgrade gives four rows, one for each mix of column present or missing and table
        // alterable or not. The row carries the index in the list, and the test looks the upgrade
        // up again.
        for (int i = 0; i < data::startupColumnUpgrades().size(); ++i) {
            const data::ColumnUpgrade &u = data::startupColumnUpgrades()[i];
            const QByteArray name = (u.table + QLatin1Char('.') + u.column.name).toLatin1();
            QTest::addRow("%s present", name.constData()) << i << false << false;
            QTest::addRow("%s present, table unalterable", name.constData()) << i << false << true;
            QTest::addRow("%s missing", name.constData()) << i << true << false;
            QTest::addRow("%s missing, add fails", name.constData()) << i << true << true;
        }
    }

    void columnUpgrades()
    {
        QFETCH(int, upgrade);
        QFETCH(bool, missing);
        QFETCH(bool, fails);
        const data::ColumnUpgrade u = data::startupColumnUpgrades()[upgrade];
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Acme Ltd"}});
        // Another upgrade, of another table, that must still run.
        const data::ColumnUpgrade other = data::startupColumnUpgrades()[u.table == QLatin1String("MATERIALS") ? 0 : 4];
        dropColumn(app, other.table, other.column.name);
        // When the column is present but the table cannot be altered, the view keeps every column:
        // the upgrade has nothing to add and must not complain.
        if (fails)
            makeUnalterable(app, u.table, missing ? u.column.name : QString());
        else if (missing)
            dropColumn(app, u.table, u.column.name);
        // Taken after the column was dropped or the view made, so it is what the window finds when
        // it starts.
        const QStringList before = app.columns(u.table);

        ScreenScript script;
        TLQCoyOpsForm form;
        tvtest::showForm(form);
        // An upgrade speaks up just when it had a column to add and could not. The message about
        // opening a table, added below, comes after it because the upgrades run first.
        QStringList expected = missing && fails ? QStringList{u.failureMessage} : QStringList{};
        // The cash journal is a table the window opens: as a view it cannot.
        const bool opensIt = QStringList{"LQCNTRL", "LQCOY", "LQBNKACT", "LQACCDET", "LQACTTR", "TRANJOU", "DEBTORS",
                                         "CREDITORS"}
                                 .contains(u.table);
        if (fails && opensIt)
            expected << TLQCoyOpsForm::tablesFailedText() + u.table;
        QCOMPARE(script.texts(), expected);
        for (const tvtest::ShownMessage &m : script.messages()) {
            QCOMPARE(m.kind, ui::MsgKind::Error);
            QCOMPARE(m.beeps, 1);
        }
        QVERIFY(app.columns(other.table).contains(other.column.name));
        const QStringList after = app.columns(u.table);
        // An added column lands at the end of the table, so the old list with the name appended
        // must match in order as well.
        if (missing && !fails)
            QCOMPARE(after, before + QStringList{u.column.name});
        else
            QCOMPARE(after, before);
        // Nothing was loaded, so there is no later activation to try.
        if (fails && opensIt) {
            QVERIFY(!form.isLoaded());
            return;
        }
        QVERIFY(form.isLoaded());

        // Later activations (after every dialog and message) add nothing and say nothing.
        form.raiseActivation();
        QCOMPARE(script.texts(), expected);
        QCOMPARE(app.columns(u.table), after);
        form.close();
    }

    // "Name" is the business name that brings up the set up, with or without trailing blanks. With
    // any real name, here Acme, the wizard must stay away, so the agreed flag has no effect on
    // those rows.
    void firstRunSetup_data()
    {
        QTest::addColumn<QString>("busName");
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<bool>("wizardRuns");
        for (const bool agreed : {true, false}) {
            const char *outcome = agreed ? "agreed" : "not agreed";
            QTest::addRow("Name, %s", outcome) << "Name" << agreed << true;
            QTest::addRow("Name with blanks, %s", outcome) << "Name   " << agreed << true;
            QTest::addRow("Acme, %s", outcome) << "Acme" << agreed << false;
        }
    }

    void firstRunSetup()
    {
        QFETCH(QString, busName);
        QFETCH(bool, agreed);
        QFETCH(bool, wizardRuns);
        AppDatabase app;
        app.setCompany({{"BUSNAME", busName}});
        ScreenScript script;
        // The handler is registered before the window is shown, because the wizard runs inside
        // that call and control comes back once it has closed.
        if (wizardRuns)
            script.onDialog<TSetupWizardForm>([agreed](TSetupWizardForm &wizard) {
                QVERIFY(!wizard.NextBtn->isEnabled());
                QVERIFY(!wizard.FinishBtn->isEnabled());
                QVERIFY(wizard.AgreementMemo->toPlainText().contains(QStringLiteral("licence agreement")));
                if (!agreed) {
                    // Cancel asks first: No stays in the set up.
                    wizard.CancelBtn->click();
                    QVERIFY(wizard.isVisible());
                    wizard.CancelBtn->click();
                    return;
                }
                wizard.AgreeCheck->setChecked(true);
                QVERIFY(wizard.NextBtn->isEnabled());
                // Finish waits for the last page: it would skip the set-up.
                QVERIFY(!wizard.FinishBtn->isEnabled());
                // Starts at 1 because the wizard is already on page 0. With four pages that makes
                // three clicks, which end on the page where Finish is enabled.
                for (int page = 1; page < wizard.Pages->count(); ++page)
                    wizard.NextBtn->click();
                wizard.FinishBtn->click();
            });
        // The question names the company once it has a name. Nothing renames it in this test, so
        // the text can be worked out before the wizard opens.
        const QString leave = TSetupWizardForm::leaveQuestion(1);
        if (wizardRuns && !agreed) {
            // The answers are used in the order given: No for the first click on Cancel, which
            // leaves the wizard open, and Yes for the second, which closes it.
            script.answer(leave, ui::Answer::No);
            script.answer(leave, ui::Answer::Yes);
        }
        TLQCoyOpsForm form;
        tvtest::showForm(form);
        QCOMPARE(script.dialogsRun(), wizardRuns ? QStringList{"TSetupWizardForm"} : QStringList{});
        const bool incomplete = wizardRuns && !agreed;
        // The question is recorded both times it is asked, and the window adds its own message
        // after the wizard has closed.
        QCOMPARE(script.texts(), incomplete ? (QStringList{leave, leave, "Tallyvane set up is not complete."}) : QStringList{});
        QVERIFY(form.isVisible());
        // Finishing is what counts, not naming: the agreed rows never change the business name,
        // and the window still loads and shows "Name".
        QCOMPARE(form.isLoaded(), !incomplete);
        QCOMPARE(form.tablesOpen(), !incomplete);
        QCOMPARE(form.CoyNameLabel->text(), incomplete ? QString() : busName.trimmed());
        // With no company loaded the set up button is off too, and the way back into the set up is
        // the next start.
        QCOMPARE(form.button("SetupBtn")->isEnabled(), !incomplete);
        // A window left with nothing loaded says why.
        QCOMPARE(form.statusBar()->text(0), incomplete ? TLQCoyOpsForm::setupPendingText() : QString());
        form.close();
    }

    // Escape on a page of the set up asks; once the company is named, the question and the main
    // window say that it opens at the next start and the set up does not come back.
    void leavingTheSetUpAfterNamingTheCompany()
    {
        // No company is set here: the blank database already holds one that is not yet named,
        // which is enough to start the wizard.
        AppDatabase app;
        ScreenScript script;
        script.onDialog<TSetupWizardForm>([&](TSetupWizardForm &wizard) {
            QCOMPARE(TSetupWizardForm::leaveQuestion(1),
                     QStringLiteral("Leave the set up before it is finished?\nNothing is set up yet; the set up starts "
                                    "again when Tallyvane next starts."));
            wizard.AgreeCheck->setChecked(true);
            wizard.NextBtn->click();
            // Writes the name straight to the table, as if the company details had been saved,
            // without opening that window.
            app.update("LQCNTRL", {}, {}, {{"BUSNAME", "Kiwi Cafe Limited"}});
            // Has to be asked for again after the update, since the text now mentions the company
            // and an answer queued under the old wording would not match.
            const QString leave = TSetupWizardForm::leaveQuestion(1);
            QVERIFY(leave.contains(QStringLiteral("Kiwi Cafe Limited is kept and opens when Tallyvane next starts")));
            script.answer(leave, ui::Answer::No);
            // The key goes to a button on the page, so this also shows that Escape reaches the
            // wizard from a control inside it.
            QTest::keyClick(wizard.CompanyBtn, Qt::Key_Escape);
            QVERIFY(wizard.isVisible());
            QCOMPARE(wizard.Pages->currentIndex(), 1);
            // Queued after the No has been used and the wizard found still open on page 1, so the
            // second Escape is the one that leaves.
            script.answer(leave, ui::Answer::Yes);
            QTest::keyClick(wizard.CompanyBtn, Qt::Key_Escape);
        });
        TLQCoyOpsForm form;
        tvtest::showForm(form);
        QVERIFY(!form.isLoaded());
        QCOMPARE(form.statusBar()->text(0), TLQCoyOpsForm::setupLeftText(QStringLiteral("Kiwi Cafe Limited")));
        form.close();

        // The next start opens the company named, without the set up.
        TLQCoyOpsForm next;
        tvtest::showForm(next);
        // The same script watches both windows, so its list covers both starts: a single entry
        // means the second one did not run the wizard.
        QCOMPARE(script.dialogsRun(), QStringList{"TSetupWizardForm"});
        QVERIFY(next.isLoaded());
        QCOMPARE(next.CoyNameLabel->text(), QStringLiteral("Kiwi Cafe Limited"));
        next.close();
    }

    // A new user sets up the books on a blank database with the keyboard: the wizard edits the
    // one company the database holds and every step works on it.
    void firstRunSetupEndToEnd()
    {
        AppDatabase app;
        ScreenScript script;
        // The handlers nest the way the windows do. A click or key that opens a dialog returns
        // after that dialog has closed, so the handler for it must be registered just before.
        script.onDialog<TSetupWizardForm>([&script](TSetupWizardForm &wizard) {
            QCOMPARE(wizard.CompanyLabel->text(), QStringLiteral("Setting up company 1 (not named yet)"));
            QTest::keyClick(wizard.AgreeCheck, Qt::Key_Space);
            QVERIFY(wizard.AgreeCheck->isChecked());
            QVERIFY(!wizard.FinishBtn->isEnabled());
            // Return on the ticked box moves on to the next page, so the keyboard user does not
            // have to reach for Next.
            QTest::keyClick(wizard.AgreeCheck, Qt::Key_Return);
            QCOMPARE(wizard.Pages->currentIndex(), 1);

            script.onDialog<TCoyDetailsForm>([](TCoyDetailsForm &f) {
                // Company 1 itself, already in edit: no Add, no other company.
                QVERIFY(!f.BitBtn1->isVisible());
                QVERIFY(!f.DBNavigator1->isVisible());
                QCOMPARE(f.mode(), TCoyDetailsForm::Mode::Editing);
                // The cursor must already be in the name box, so that a new user can start typing
                // at once.
                QCOMPARE(QApplication::focusWidget(), f.BusNameEdit);
                QTest::keyClicks(f.BusNameEdit, QStringLiteral("Kiwi Cafe Limited"));
                QTest::keyClicks(f.Address1Edit, QStringLiteral("12 Wharf Road"));
                f.GSTEnabledCheck->setChecked(true);
                QTest::keyClicks(f.GSTNumberEdit, QStringLiteral("123-456-789"));
                // F4 saves and ends the edit. Escape then closes a window that has nothing
                // unsaved, and no question is expected.
                QTest::keyClick(f.GSTNumberEdit, Qt::Key_F4);
                QCOMPARE(f.mode(), TCoyDetailsForm::Mode::Browsing);
                QTest::keyClick(f.BusNameEdit, Qt::Key_Escape);
            });
            QTest::keyClick(wizard.CompanyBtn, Qt::Key_Space);
            // The label was "not named yet" before the details window ran, so the wizard must read
            // the company again once that window closes.
            QCOMPARE(wizard.CompanyLabel->text(), QStringLiteral("Setting up company 1 : Kiwi Cafe Limited"));
            wizard.NextBtn->click();

            script.onDialog<TDeptAcctsForm>([&script](TDeptAcctsForm &f) {
                QCOMPARE(f.iCoyCode, 1);
                // F2 starts a new department and F4 saves it. This comes before the account, which
                // is entered under the department code CAFE.
                QTest::keyClick(&f, Qt::Key_F2);
                QTest::keyClicks(f.DeptCodeEdit, QStringLiteral("CAFE"));
                QTest::keyClicks(f.DeptNameEdit, QStringLiteral("Cafe"));
                QTest::keyClick(f.DeptNameEdit, Qt::Key_F4);
                script.onDialog<TLQCashAccountForm>([](TLQCashAccountForm &editor) {
                    QTest::keyClicks(editor.DeptEdit, QStringLiteral("CAFE"));
                    QTest::keyClicks(editor.AcctCodeEdit, QStringLiteral("400"));
                    QTest::keyClicks(editor.DescrEdit, QStringLiteral("Cafe sales"));
                    editor.TypeCombo->setCurrentIndex(0);
                    QTest::keyClick(editor.DescrEdit, Qt::Key_F4);
                });
                f.NewAcctBtn->click();
                f.ExitBtn->click();
            });
            // By this time the handler above is in place; the key opens the departments window and
            // returns when its Exit has been clicked.
            QTest::keyClick(wizard.DeptAcctsBtn, Qt::Key_Space);
            QCOMPARE(wizard.CompanyLabel->text(), QStringLiteral("Setting up company 1 : Kiwi Cafe Limited"));
            wizard.NextBtn->click();
            // Page 3 is the last one: Next goes off, and Finish comes on and becomes the default
            // button, which the Return at the end of this handler relies on.
            QCOMPARE(wizard.Pages->currentIndex(), 3);
            QVERIFY(!wizard.NextBtn->isEnabled());
            QVERIFY(wizard.FinishBtn->isEnabled());
            QVERIFY(wizard.FinishBtn->isDefault());

            script.onDialog<TLQBankAcctForm>([&script](TLQBankAcctForm &f) {
                QCOMPARE(f.windowTitle(), QStringLiteral("Bank accounts for : Kiwi Cafe Limited"));
                // The bank is added first, from inside the accounts window, because the account
                // below is entered with its code KIWI.
                script.onDialog<TLQBankNamesForm>([](TLQBankNamesForm &banks) {
                    QTest::keyClick(banks.DBGrid1, Qt::Key_F2);
                    QTest::keyClicks(banks.BankCodeEdit, QStringLiteral("KIWI"));
                    QTest::keyClicks(banks.BankNameEdit, QStringLiteral("Kiwibank"));
                    QTest::keyClick(banks.BankNameEdit, Qt::Key_F4);
                    banks.ExitBtn->click();
                });
                f.BanksBtn->click();
                QTest::keyClick(f.AcctNoEdit, Qt::Key_F2);
                QTest::keyClicks(f.BankCodeEdit, QStringLiteral("KIWI"));
                QTest::keyClicks(f.AcctNoEdit, QStringLiteral("38-9000-0000001-00"));
                QTest::keyClicks(f.DescEdit, QStringLiteral("Cheque account"));
                QTest::keyClick(f.DescEdit, Qt::Key_F4);
                // Back in browsing mode means that F4 saved the account; a refused save would
                // leave the window in edit.
                QCOMPARE(f.mode(), TLQBankAcctForm::Mode::Browsing);
                f.ExitBtn->click();
            });
            QTest::keyClick(wizard.BankAcctsBtn, Qt::Key_Space);
            // Takes the focus off the bank accounts button. In a Qt dialog a focused auto-default
            // button answers Return in place of the default one, so the key could open the
            // accounts again instead of finishing.
            wizard.setFocus();
            QTest::keyClick(&wizard, Qt::Key_Return);
        });
        TLQCoyOpsForm form;
        tvtest::showForm(form);
        // Dialogs are listed in the order they opened, so an outer window comes before the one
        // opened from it.
        QCOMPARE(script.dialogsRun(), (QStringList{"TSetupWizardForm", "TCoyDetailsForm", "TDeptAcctsForm",
                                                   "TLQCashAccountForm", "TLQBankAcctForm", "TLQBankNamesForm"}));
        // A set up done in the right order gives no message or question at all.
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.isLoaded());
        QCOMPARE(form.CoyNameLabel->text(), QStringLiteral("Kiwi Cafe Limited"));

        // One company holds everything typed.
        QCOMPARE(app.count("LQCNTRL"), 1);
        const QVariantMap company = app.rows("LQCNTRL")[0];
        QCOMPARE(company["COYCODE"].toInt(), 1);
        QCOMPARE(company["BUSNAME"].toString(), QStringLiteral("Kiwi Cafe Limited"));
        QCOMPARE(company["ADDRESS1"].toString(), QStringLiteral("12 Wharf Road"));
        QCOMPARE(company["GSTNUMBER"].toString(), QStringLiteral("123-456-789"));
        QCOMPARE(app.count("LQCOY"), 1);
        // The department and, below, its account must carry the same link code, which is what ties
        // the account to the department.
        QCOMPARE(app.value("LQCOY", "LINKCODE", "DEPTCODE = 'CAFE'").toString(), QStringLiteral("1-1"));
        QCOMPARE(app.count("LQACCDET"), 1);
        QCOMPARE(app.value("LQACCDET", "LINKCODE", "ACCTCODE = '400'").toString(), QStringLiteral("1-1"));
        QCOMPARE(app.count("LQBNKACT"), 1);
        // The link joins the company code 1, the bank code KIWI and the account number with
        // dashes, so it depends on the bank chosen as well as on the number typed.
        QCOMPARE(app.value("LQBNKACT", "BANKLINK").toString(), QStringLiteral("1-KIWI-38-9000-0000001-00"));
        QCOMPARE(form.BankGrid->rowCount(), 1);
        form.close();
    }

    void tableThatCannotOpen_data()
    {
        QTest::addColumn<QString>("table");
        // These are the same eight tables as in the list in columnUpgrades. A table added to those
        // the window opens belongs in both.
        for (const char *t : {"LQCNTRL", "LQCOY", "LQBNKACT", "LQACCDET", "LQACTTR", "TRANJOU", "DEBTORS", "CREDITORS"})
            QTest::newRow(t) << t;
    }

    void tableThatCannotOpen()
    {
        QFETCH(QString, table);
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Acme Ltd"}});
        QVERIFY(app.database().exec(QStringLiteral("DROP TABLE ") + table));
        ScreenScript script;
        TLQCoyOpsForm form;
        tvtest::showForm(form);
        // A missing cash journal cannot take the column its upgrade adds either, nor a missing
        // debtors table have its widened column mended.
        QStringList expected;
        // The messages are expected in the order of the start: column upgrades, then width
        // upgrades, then the opening of the tables. A table with no upgrade of its own gives the
        // last message alone.
        for (const data::ColumnUpgrade &u : data::startupColumnUpgrades())
            if (u.table == table)
                expected << u.failureMessage;
        for (const data::WidthUpgrade &u : data::startupWidthUpgrades())
            if (u.table == table)
                expected << u.failureMessage;
        // Spelled out here, two blanks included, while columnUpgrades takes the text from the
        // form; a change of wording shows up in this test.
        expected << "Unable to open all tables! Failed on  " + table;
        QCOMPARE(script.texts(), expected);
        // Unlike a set up left unfinished, which keeps the window on screen, a table that cannot
        // open closes it, so there is no call to close here.
        QVERIFY(!form.isVisible());
        QVERIFY(!form.tablesOpen());
    }

    void companyAndCashSummary()
    {
        AppDatabase app;
        // The stored codes are checked below as the words shown for them: H as Hybrid, a period of
        // 2 as 2 months, and GSTEXCL 1 as prices exclusive of GST.
        app.setCompany({{"BUSNAME", "Acme Ltd"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}, {"GSTNUMBER", "12-345-678"},
                        {"GSTTYPE", "H"}, {"GSTPERIOD", 2}, {"GSTEXCL", 1}});
        tvtest::addCashFixture(app);
        // A payment of the 260.00 owed, from the cheque account, posted as
        // the payment window posts it: every total shows it once the window closes.
        AreaStandIn payment(QStringLiteral("PaySuppliersBtn"), [&app](TLQCoyOpsForm &w) {
            QCOMPARE(w.iCoyCode, 1);
            // The cheque account goes from 1,200.10 to 940.10, which is the payment of 260.00.
            app.update("LQBNKACT", "ACCTNO = ?", {"12-3456-01"}, {{"CURRBAL", 940.10}});
            app.insert("LQACTTR", {{"COYCODE", "1"}, {"TRANTYPE", "E"}, {"AMOUNT", 260.0}, {"GSTAMT", 33.91},
                                   {"TRANDATE", QDate(2024, 4, 15)}});
            // AMTPAID rises from 100.00 to 360.00, so what is owed becomes 400 - 50 + 10 - 360 =
            // 0.00.
            app.update("CREDITORS", "COYCODE = ?", {"1"}, {{"AMTPAID", 360.0}});
        });
        ScreenScript script;
        TLQCoyOpsForm form;
        tvtest::showForm(form);
        QCOMPARE(form.CoyNameLabel->text(), QStringLiteral("Acme Ltd"));
        QCOMPARE(form.GSTRegisteredLabel->text(), QStringLiteral("Registered"));
        QCOMPARE(form.GSTRateLabel->text(), QStringLiteral("15.00 %"));
        QCOMPARE(form.GSTNumberLabel->text(), QStringLiteral("12-345-678"));
        QCOMPARE(form.GSTBasisLabel->text(), QStringLiteral("Hybrid"));
        QCOMPARE(form.GSTPeriodLabel->text(), QStringLiteral("2 months"));
        QCOMPARE(form.GSTPricesLabel->text(), QStringLiteral("Exclusive of GST"));
        // Before anyone touches the dates, the range runs from the start of the current financial
        // year to today.
        QCOMPARE(form.FromDatePicker->date(), data::financialYearStart(QDate::currentDate()));
        QCOMPARE(form.ToDatePicker->date(), QDate::currentDate());

        // A new date refreshes the figures by itself, with no button to press. They are read after
        // both dates are set, when the range is April 2024.
        form.FromDatePicker->setDate(QDate(2024, 4, 1));
        form.ToDatePicker->setDate(QDate(2024, 4, 30));
        QCOMPARE(form.BankGrid->rowCount(), 2);
        // The figures are those of the cash summary tests for the same fixture, now as text with
        // two decimals and thousands separators.
        QCOMPARE(form.BankGrid->rowTexts(0), (QStringList{"12-3456-00", "Savings", "-200.06"}));
        QCOMPARE(form.BankGrid->rowTexts(1), (QStringList{"12-3456-01", "Cheque", "1,200.10"}));
        QCOMPARE(form.BankTotalLabel->text(), QStringLiteral("1,000.04"));
        QCOMPARE(form.IncomeLabel->text(), QStringLiteral("345.10"));
        QCOMPARE(form.IncomeGSTLabel->text(), QStringLiteral("45.01"));
        QCOMPARE(form.ExpensesLabel->text(), QStringLiteral("57.50"));
        QCOMPARE(form.ExpensesGSTLabel->text(), QStringLiteral("7.50"));
        QCOMPARE(form.NetLabel->text(), QStringLiteral("287.60"));
        QCOMPARE(form.OwedByCustomersLabel->text(), QStringLiteral("252.50"));
        QCOMPARE(form.ReceivedLabel->text(), QStringLiteral("100.00"));
        QCOMPARE(form.OwedToSuppliersLabel->text(), QStringLiteral("260.00"));

        QVERIFY(form.button("PaySuppliersBtn")->isEnabled());
        form.button("PaySuppliersBtn")->click();
        QCOMPARE(form.BankGrid->rowTexts(1), (QStringList{"12-3456-01", "Cheque", "940.10"}));
        // 940.10 - 200.06 = 740.04. The expenses become 57.50 + 260.00 = 317.50, their GST 7.50 +
        // 33.91 = 41.41, and the net 345.10 - 317.50 = 27.60.
        QCOMPARE(form.BankTotalLabel->text(), QStringLiteral("740.04"));
        QCOMPARE(form.ExpensesLabel->text(), QStringLiteral("317.50"));
        QCOMPARE(form.ExpensesGSTLabel->text(), QStringLiteral("41.41"));
        QCOMPARE(form.NetLabel->text(), QStringLiteral("27.60"));
        QCOMPARE(form.OwedToSuppliersLabel->text(), QStringLiteral("0.00"));
        // A payment to a supplier must leave the income as it was.
        QCOMPARE(form.IncomeLabel->text(), QStringLiteral("345.10"));
        QVERIFY(script.texts().isEmpty());
        form.close();
    }

    void areasNotBuiltAreDisabled()
    {
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Acme Ltd"}});
        ScreenScript script;
        TLQCoyOpsForm form;
        tvtest::showForm(form);
        const QList<startup::CoyOpsArea> &areas = startup::coyOpsAreas();
        QCOMPARE(form.AreaButtons.size(), size_t(areas.size()));
        // The captions follow the order of the area list, so a new or moved area needs the same
        // change here.
        const QStringList captions{"System settings", "Banking", "Customer invoices", "Customer operations",
                                   "Stock Management", "Actions center", "Supplier operations", "Reports",
                                   "Balance sheet", "Tools (back up, restore)", "Cash  transactions",
                                   "G.S.T. returns", "Budget maintenance", "Recurring transactions",
                                   "Pay suppliers", "Bank transactions", "Display", "Trans source", "Ledger trans"};
        for (size_t i = 0; i < form.AreaButtons.size(); ++i) {
            // value() gives an empty string past the end of the captions, so an area without one
            // fails this comparison and does not stop the program.
            QCOMPARE(form.AreaButtons[i]->text(), captions.value(qsizetype(i)));
            QCOMPARE(form.AreaButtons[i]->objectName(), areas[qsizetype(i)].name);
            // The expected state comes from the area itself, so the test still holds when an area
            // gains an opener and its button comes on.
            QCOMPARE(form.AreaButtons[i]->isEnabled(), bool(areas[qsizetype(i)].open));
        }
        QVERIFY(form.button("SetupBtn")->isEnabled());
        form.close();
    }

    // "Stock Management" opens the stock items window of the company, as the main window's
    // own: without the sales options.
    void stockManagementOpensTheStockItemsWindow()
    {
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Acme Ltd"}});
        ScreenScript script;
        TLQCoyOpsForm form;
        tvtest::showForm(form);
        QVERIFY(form.button("StockBtn")->isEnabled());
        script.onDialog<TMaterialsForm>([](TMaterialsForm &stock) {
            // The window opened must be for the company on show, which the main window passes on.
            QCOMPARE(stock.iCoyCode, 1);
            QVERIFY(stock.bfrmCash);
            QCOMPARE(stock.windowTitle(), QStringLiteral("Stock management for :  Acme Ltd"));
            // isVisibleTo asks whether the group would show along with its window, so the answer
            // depends on the group's own setting and not on whether the window is on screen yet.
            QVERIFY(!stock.SalesOptionsGroup->isVisibleTo(&stock));
            stock.ExitBtn->click();
        });
        form.button("StockBtn")->click();
        QCOMPARE(script.dialogsRun(), QStringList{"TMaterialsForm"});
        form.close();
    }

    void toolsRunWithTheTablesClosed()
    {
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Acme Ltd"}});
        bool ran = false;
        // The tables must be closed while the tools run, but the company code stays set, because
        // the tools still need to know which company they work for.
        AreaStandIn tools(QStringLiteral("ToolsBtn"), [&ran](TLQCoyOpsForm &w) {
            ran = true;
            QVERIFY(!w.tablesOpen());
            QCOMPARE(w.iCoyCode, 1);
        });
        ScreenScript script;
        TLQCoyOpsForm form;
        tvtest::showForm(form);
        form.button("ToolsBtn")->click();
        QVERIFY(ran);
        // Once the opener returns, the window must open its tables and load the company again
        // without being asked.
        QVERIFY(form.tablesOpen());
        QVERIFY(form.isLoaded());
        form.close();
    }

    // The tools menu opens with the company and the tables closed; a restore made from it shows
    // in the main window once the menu is left.
    void toolsMenuRestoresTheBooks()
    {
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Acme Ltd"}});
        const QString target = app.folder().path(QStringLiteral("backups"));
        // An observer that overrides nothing: the backup needs one to report to, and this test has
        // no use for the reports.
        struct Quiet : maintenance::SetObserver {
        } quiet;
        const maintenance::BackupOutcome out = maintenance::backUp(app.database(), target, quiet);
        QCOMPARE(out.result, maintenance::BackupOutcome::Done);
        // Renames the company after the backup was made, so the name on show tells which state of
        // the books the window has read.
        app.setCompany({{"BUSNAME", "Changed Ltd"}});

        ScreenScript script;
        TLQCoyOpsForm form;
        tvtest::showForm(form);
        QCOMPARE(form.CoyNameLabel->text(), QStringLiteral("Changed Ltd"));
        QVERIFY(form.button("ToolsBtn")->isEnabled());
        script.onDialog<TLQToolsForm>([&](TLQToolsForm &menu) {
            QCOMPARE(menu.iCoyCode, 1);
            QVERIFY(!form.tablesOpen());
            // Runs the whole restore window, whose handler is registered below, and comes back
            // when that window exits. The menu is then left with the next click.
            menu.RecoverBtn->click();
            menu.BackBtn->click();
        });
        script.onDialog<TRestoreArchiveForm>([&](TRestoreArchiveForm &restore) {
            restore.DirectoryListBox1->showFolder(target);
            restore.RestoreBtn->click();
            QCOMPARE(restore.StatusLabel->text(), TRestoreArchiveForm::completedText());
            restore.ExitBtn->click();
        });
        // The books as the window names them: their data folder, or their server and database.
        const QString books = app.database().isServer() ? app.database().location()
                                                        : QDir::cleanPath(app.dataFolder()) + QLatin1Char('/');
        // The question names the books and the time the backup was taken, so it can be queued only
        // once the backup exists and its record is known.
        script.answer(TRestoreArchiveForm::questionText(books, out.record.taken), ui::Answer::Yes);
        form.button("ToolsBtn")->click();
        QCOMPARE(script.dialogsRun(), (QStringList{"TLQToolsForm", "TRestoreArchiveForm"}));
        QCOMPARE(script.lastText(), TRestoreArchiveForm::succeededText());
        QVERIFY(form.tablesOpen());
        // The old name is back without a restart: the window read the restored books when it
        // opened its tables again.
        QCOMPARE(form.CoyNameLabel->text(), QStringLiteral("Acme Ltd"));
        form.close();
    }

    // Closing with the automatic backup on: the question, then the backup window on the target
    // it remembers.
    void backupWhenTheWindowCloses()
    {
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Acme Ltd"}, {"RECAUTO", 1}});
        tvtest::TestVolumes volumes;
        const QString stick = app.folder().path(QStringLiteral("stick"));
        volumes.addVolume(stick, 256 << 20, QStringLiteral("STICK"));
        const QString target = QDir(stick).filePath(QStringLiteral("Backups"));
        QVERIFY(QDir().mkpath(target));
        {
            ini::IniFile ini(paths::kdwCashIni());
            ini.writeString(QStringLiteral("LQArchiveForm"), QStringLiteral("Drive"), stick);
            ini.writeString(QStringLiteral("LQArchiveForm"), QStringLiteral("Folder"), target + QLatin1Char('/'));
        }
        ScreenScript script;
        // OK to this question is what leads to the backup window; the Cancel case is in the
        // closing test.
        script.answer(TLQCoyOpsForm::backupQuestionText(), ui::Answer::Ok);
        bool ran = false;
        script.onDialog<TLQArchiveForm>([&](TLQArchiveForm &backup) {
            // The target on the label is the remembered folder with its closing slash, which shows
            // that the backup window took it from the ini file.
            QCOMPARE(backup.TargetLabel->text(), QStringLiteral("Archiving to ") + target + QLatin1Char('/'));
            backup.BackupBtn->click();
            QCOMPARE(backup.StatusLabel->text(), TLQArchiveForm::successText());
            ran = true;
            backup.ExitBtn->click();
        });
        TLQCoyOpsForm form;
        tvtest::showForm(form);
        // The question and the backup window both run inside this call, so the results can be
        // checked as soon as it returns.
        form.close();
        QVERIFY(ran);
        QVERIFY(!form.isVisible());
        const QString setFolder = QDir(target).filePath(maintenance::setFolderName());
        // Looks for the record on disk as well, so the test does not rest on the success text
        // alone.
        QVERIFY(QFileInfo::exists(QDir(setFolder).filePath(maintenance::recordFileName())));
        QCOMPARE(script.dialogsRun(), QStringList{"TLQArchiveForm"});
    }

    void closing_data()
    {
        QTest::addColumn<int>("recAuto");
        // The answer travels as an int and is turned back into ui::Answer in the test. None stands
        // for a close at which no question is expected.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("backsUp");
        QTest::newRow("no automatic backup") << 0 << int(ui::Answer::None) << false;
        QTest::newRow("backup, OK") << 1 << int(ui::Answer::Ok) << true;
        QTest::newRow("backup, Cancel") << 1 << int(ui::Answer::Cancel) << false;
    }

    void closing()
    {
        QFETCH(int, recAuto);
        QFETCH(int, answer);
        QFETCH(bool, backsUp);
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Acme Ltd"}, {"RECAUTO", recAuto}});
        // With the file removed first, finding it again below shows that opening the window
        // creates it.
        QFile::remove(paths::kdwCashIni());
        bool backedUp = false;
        BackupStandIn backup([&backedUp](TLQCoyOpsForm &w) {
            backedUp = true;
            // The backup must start after the window has closed its tables, as with the tools.
            QVERIFY(!w.tablesOpen());
        });
        ScreenScript script;
        if (answer != int(ui::Answer::None))
            script.answer(QStringLiteral("Connect backup media. Click 'Ok' when ready."), ui::Answer(answer));
        TLQCoyOpsForm form;
        tvtest::showForm(form);
        QVERIFY(QFile::exists(paths::kdwCashIni()));
        form.move(40, 30);
        form.resize(910, 650);
        form.close();
        // The window closes in all three cases: Cancel gives up the backup, not the closing.
        QVERIFY(!form.isVisible());
        QVERIFY(!form.tablesOpen());
        QCOMPARE(backedUp, backsUp);
        if (recAuto) {
            // One message in all, offering OK and Cancel, whichever of the two is then chosen.
            QCOMPARE(script.messages().size(), 1);
            QCOMPARE(script.messages()[0].buttons, (QList<ui::Answer>{ui::Answer::Ok, ui::Answer::Cancel}));
        }
        // Read after the close, which is when the new size must have been stored; the size is kept
        // even when the backup is cancelled.
        const ini::IniFile ini(paths::kdwCashIni());
        QCOMPARE(ini.readInteger("LQCoyOpsForm", "Width"), 910);
        QCOMPARE(ini.readInteger("LQCoyOpsForm", "Height"), 650);
    }
};

TV_TEST_CLASS(TestCoyOps)
#include "tst_coyops.moc"
