// The job list, the employee picker and the work-type picker as their callers use them: what
// each lists, the searches of the job list over every customer with "Select" only on the given
// customer's rows, closed cards white on red, and a choice offered only while the caller adds
// or edits.

#include "JobsFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "jobs/EmpList.h"
#include "jobs/ListJobs.h"
#include "jobs/WorkType.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QTest>

using tvtest::JobsFixture;
using tvtest::ScreenScript;

namespace {

QStringList column(const ui::Grid *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cellText(r, col);
    return out;
}

QColor colour(const ui::Grid *grid, int row, int role)
{
    return grid->model()->data(grid->model()->index(row, 0), role).value<QColor>();
}

void addJobs(JobsFixture &app)
{
    app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-1"), {{"CLIJOBNO", "9300675024129"}, {"DESC", "Belt"}});
    app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-2"), {{"DESC", "Closed one"}, {"JOBOPEN", 0}});
    app.addJob(QStringLiteral("BROWN"), QStringLiteral("BROWN-20"), {{"CLIJOBNO", "9780306406102"}, {"DESC", "Pads"}});
    app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-1"), {{"DESC", "Another company's"}}, 2);
    app.update(QStringLiteral("CLIENTS"), "CLIENTCOY = ?", {"BROWN-1"}, {{"LNAME", "BROWNING"}});
}

}  // namespace

class TestJobPickers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void jobListOfTheCompany()
    {
        JobsFixture app;
        addJobs(app);
        ScreenScript script;
        TListJobsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("List of all jobs."));
        QCOMPARE(form.placementSection(), QStringLiteral("ListJobsForm"));
        QCOMPARE(form.DBGrid1->titles(),
                 (QStringList{"Name", "Job Card", "Bar code", "Description", "Date opened", "Planned finish"}));
        QCOMPARE(column(form.DBGrid1, 1), (QStringList{"BROWN-20", "SMITH-1", "SMITH-2"}));
        QCOMPARE(form.DBGrid1->cellText(0, 0), app.fullName("BROWN-1"));
        QCOMPARE(form.DBGrid1->cellText(0, 4), QStringLiteral("01 Mar 2026"));
        QCOMPARE(colour(form.DBGrid1, 2, Qt::BackgroundRole), QColor(Qt::red));
        QCOMPARE(colour(form.DBGrid1, 2, Qt::ForegroundRole), QColor(Qt::white));
        QVERIFY(!colour(form.DBGrid1, 1, Qt::BackgroundRole).isValid());
        QCOMPARE(form.ClosedLabel->palette().color(QPalette::Window), QColor(Qt::red));
        QVERIFY(form.ExitBtn->isDefault());
        // Every row may be chosen.
        form.DBGrid1->setCurrentRow(2);
        QVERIFY(form.SelectBtn->isEnabled());
        form.SelectBtn->click();
        QCOMPARE(form.result(), int(ui::mrOk));
        QCOMPARE(form.sCliJobNo, QStringLiteral("SMITH-2"));
    }

    void jobListOfOneCustomer()
    {
        JobsFixture app;
        addJobs(app);
        ScreenScript script;
        TListJobsForm form;
        form.iCoyCode = 1;
        form.sClientCoy = QStringLiteral("SMITH-1");
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Jobs list for a selected customer."));
        QCOMPARE(column(form.DBGrid1, 1), (QStringList{"SMITH-1", "SMITH-2"}));
        QVERIFY(form.SelectBtn->isEnabled());

        // A search looks over every customer; another customer's rows may not be chosen.
        QTest::keyClicks(form.NameSrchEdit, QStringLiteral("brown"));
        QCOMPARE(column(form.DBGrid1, 1), QStringList{"BROWN-20"});
        QVERIFY(!form.SelectBtn->isEnabled());
        QTest::keyClicks(form.BarCodeSrchEdit, QStringLiteral("675024"));
        QVERIFY(form.NameSrchEdit->text().isEmpty());
        QCOMPARE(column(form.DBGrid1, 1), QStringList{"SMITH-1"});
        QVERIFY(form.SelectBtn->isEnabled());
        form.BarCodeSrchEdit->clear();
        QTest::keyClicks(form.BarCodeSrchEdit, QStringLiteral("0306"));
        QCOMPARE(column(form.DBGrid1, 1), QStringList{"BROWN-20"});
        QVERIFY(!form.SelectBtn->isEnabled());
        // Entering the code box empties the last-name box; a code search in any case.
        QTest::keyClicks(form.NameSrchEdit, QStringLiteral("SMI"));
        QVERIFY(form.BarCodeSrchEdit->text().isEmpty());
        form.CodeSrchEdit->setFocus();
        QVERIFY(form.NameSrchEdit->text().isEmpty());
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("rown"));
        QCOMPARE(column(form.DBGrid1, 1), QStringList{"BROWN-20"});
        // A search that finds nothing: Select stays as it was and gives no job.
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("ZZZ"));
        QCOMPARE(form.DBGrid1->rowCount(), 0);
        // Emptying the box lists the customer's jobs again.
        form.CodeSrchEdit->clear();
        QCOMPARE(column(form.DBGrid1, 1), (QStringList{"SMITH-1", "SMITH-2"}));
        form.DBNavigator1->press(ui::Navigator::Last);
        form.SelectBtn->click();
        QCOMPARE(form.sCliJobNo, QStringLiteral("SMITH-2"));
    }

    void employeePicker()
    {
        JobsFixture app;
        app.installWorkshop();
        ScreenScript script;
        {
            // Opened while the caller only browses: the list, and nothing to choose.
            TEmpListForm form;
            form.iCoyCode = 1;
            form.SelectButton->setEnabled(false);
            tvtest::showForm(form);
            QCOMPARE(form.windowTitle(), QStringLiteral("List/select employees and vehicles for :Harbour Workshop"));
            QCOMPARE(form.DBGrid1->titles(), (QStringList{"Code", "Name"}));
            QCOMPARE(column(form.DBGrid1, 0), (QStringList{"E1", "E2"}));  // the inactive one too
            QCOMPARE(column(form.DBGrid1, 1), (QStringList{"Eric JONES", "Fay GRAY"}));
            QTest::keyClick(form.DBGrid1, Qt::Key_Return);
            QVERIFY(form.isVisible());
            form.ExitBtn->click();
            QVERIFY(!form.bSelected);
            QVERIFY(form.CodeHolder.isEmpty());
            QVERIFY(!form.keepsPlacement());
        }
        TEmpListForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.DBNavigator1->press(ui::Navigator::Last);
        form.SelectButton->click();
        QVERIFY(form.bSelected);
        QCOMPARE(form.CodeHolder, QStringLiteral("E2"));
        QCOMPARE(form.result(), int(ui::mrOk));

        // Without the staff table the list is empty.
        JobsFixture bare;
        TEmpListForm none;
        none.iCoyCode = 1;
        tvtest::showForm(none);
        QCOMPARE(none.DBGrid1->rowCount(), 0);
        none.SelectButton->click();
        QVERIFY(none.CodeHolder.isEmpty());
    }

    void workTypePicker()
    {
        JobsFixture app;
        app.installWorkshop();
        ScreenScript script;
        TWorkTypeForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("View/Select Work Types"));
        QCOMPARE(form.DBGrid1->titles(), (QStringList{"Code", "Description"}));
        QCOMPARE(column(form.DBGrid1, 0), (QStringList{"REPAIR", "SERVICING"}));
        // Odd rows on sky blue, even rows on the window's colour.
        QCOMPARE(colour(form.DBGrid1, 0, Qt::BackgroundRole), ui::colours::skyBlue());
        QVERIFY(colour(form.DBGrid1, 1, Qt::BackgroundRole) != ui::colours::skyBlue());
        form.ExitBtn->click();
        QCOMPARE(form.result(), int(ui::mrCancel));
        QVERIFY(!form.bSelected);

        TWorkTypeForm chosen;
        chosen.iCoyCode = 1;
        tvtest::showForm(chosen);
        chosen.DBGrid1->setCurrentRow(1);
        chosen.SelectButton->click();
        QCOMPARE(chosen.result(), int(ui::mrOk));
        QCOMPARE(chosen.CodeHolder, QStringLiteral("SERVICING"));
    }
};

TV_TEST_CLASS(TestJobPickers)

#include "tst_pickers.moc"
