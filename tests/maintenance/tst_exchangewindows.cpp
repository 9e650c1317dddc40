// The export, import and error log windows driven as a user drives them: captions, the period,
// the format list and its code boxes with MYOBCode.ini, refusals, the copy panel with a drive,
// the file dialogs with their names and messages, the run's end message and log, and the log's
// grid.

#include "ExchangeFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"
#include "TestVolumes.h"

#include "maintenance/LQErrLog.h"
#include "maintenance/LQImpKDW.h"
#include "maintenance/LQKDWExp.h"
#include "platform/db/DataFiles.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

using tvtest::AppDatabase;
using tvtest::ScreenScript;
using namespace maintenance;

namespace {

// Selects by the shown caption. findText gives -1 for a caption that is not in the list, which
// leaves the box without a choice, so a misspelt name here ends in the "no format" refusal instead
// of an error at this call.
void chooseFormat(TExportKDWForm &form, const QString &name)
{
    form.FormatComboBox->setCurrentIndex(form.FormatComboBox->findText(name));
}

// A file's bytes through the files layer (a file of books on a server is a row there).
QByteArray fileBytes(const QString &path) { return db::files::read(path).value_or(QByteArray()); }

void exportPair(AppDatabase &app)
{
    ExportRequest r;
    r.coyCode = 1;
    r.from = tvtest::kExchangeFrom;
    r.to = tvtest::kExchangeTo;
    QVERIFY(exportTransactions(app.database(), r).ok);
}

}  // namespace

// Each test makes its own books and its own ScreenScript, so none depends on what another left
// behind. File choices and dialog handlers are queued before the click that needs them, because
// the click runs straight through them.
class TestExchangeWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Takes one window through its refusals in turn. The order matters: a refusal leaves the
    // Export button usable, while a run that really starts disables it, so the run without entries
    // has to come last.
    void theExportWindow()
    {
        AppDatabase app;
        tvtest::addExchangeBooks(app);
        ScreenScript script;
        TExportKDWForm form;
        // The company is set before the window is shown; the caption checked below carries its
        // name.
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Exporting text file of transactions for  Acme Ltd"));
        QCOMPARE(form.helpContext(), 1240);
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!form.keepsPlacement());
        // The expected dates come from the routine for today's date and not from constants, since
        // the default period depends on the day the test runs.
        const ExportPeriod period = defaultExportPeriod(QDate::currentDate());
        QCOMPARE(form.FromDatePicker->date(), period.from);
        QCOMPARE(form.ToDatePicker->date(), period.to);
        // A new start date moves the end date to one year later less a day: 1 April 2016 gives 31
        // March 2017. The Quicken run further down still uses this period.
        form.FromDatePicker->setDate(QDate(2016, 4, 1));
        QCOMPARE(form.ToDatePicker->date(), QDate(2017, 3, 31));
        QStringList entries;
        for (int i = 0; i < form.FormatComboBox->count(); ++i)
            entries << form.FormatComboBox->itemText(i);
        // The comparison covers the order as well as the names. An index of -1 after it means that
        // no format is preselected and the user has to pick one.
        QCOMPARE(entries, (QStringList{"Corvanes Tallyvane", "Kestrel Cash Manager", "Excel CSV", "MYOB", "Quicken",
                                       "Brackwell Cash Manager"}));
        QCOMPARE(form.FormatComboBox->currentIndex(), -1);
        QVERIFY(form.AcctGroupBox->isHidden());
        QVERIFY(form.CopyPanel->isHidden());

        // The script has not been cleared yet, so this comparison also shows that opening the
        // window and changing the date raised no message.
        form.ExportBtn->click();
        QCOMPARE(script.texts(), QStringList{TExportKDWForm::noFormatText()});
        QCOMPARE(script.messages().last().beeps, 1);

        // MYOB: its codes, remembered in MYOBCode.ini; both are needed.
        ini::IniFile codes(app.dataPath("MYOBCode.ini"));
        // Written after the window is shown and before the format is chosen, so the value has to
        // be read at the choice. The bank code is left out on purpose: its box stays empty, and
        // that alone brings the refusal below.
        codes.writeString("MYOB Cheque Code", "Code", "1-1100");
        chooseFormat(form, "MYOB");
        QVERIFY(form.AcctGroupBox->isVisible());
        QCOMPARE(form.AcctGroupBox->title(), QStringLiteral(" MYOB Account Codes "));
        QCOMPARE(form.MYOBAcctLabel->text(), QStringLiteral("Cheque account code."));
        QCOMPARE(form.BankCodeLabel->text(), QStringLiteral("Bank account code."));
        QVERIFY(form.BalanceCheckBox->isHidden());
        QCOMPARE(form.MYOBAcctEdit->text(), QStringLiteral("1-1100"));
        // Six characters is exactly the length of a code such as 1-1100.
        QCOMPARE(form.MYOBAcctEdit->maxLength(), 6);
        QVERIFY(form.BankCodeEdit->text().isEmpty());
        // Drops the messages so far, so that the next comparison sees those of one click.
        script.clear();
        form.ExportBtn->click();
        QCOMPARE(script.texts(), QStringList{TExportKDWForm::myobCodesText()});

        // Brackwell: the GST accounts shown while "Balance Bank and G.S.T." is ticked; the
        // other package's table is needed.
        codes.writeString("Brackwell", "GST receipts", "2-1000");
        // MYOBAcctEdit serves both formats: the cheque account for MYOB, the GST receipts account
        // here. Its label and its source in the ini file change with the format, so the 1-1100 of
        // before must not remain in it.
        chooseFormat(form, "Brackwell Cash Manager");
        QCOMPARE(form.AcctGroupBox->title(), QStringLiteral(" Brackwell Cash Manager "));
        QCOMPARE(form.MYOBAcctLabel->text(), QStringLiteral("General Ledger a/c for GST receipts."));
        QVERIFY(form.BalanceCheckBox->isVisible());
        QVERIFY(form.MYOBAcctEdit->isHidden());
        // Ticking the box brings the edit into view, already filled with the remembered 2-1000.
        form.BalanceCheckBox->setChecked(true);
        QVERIFY(form.MYOBAcctEdit->isVisible());
        QCOMPARE(form.MYOBAcctEdit->text(), QStringLiteral("2-1000"));
        script.clear();
        form.ExportBtn->click();
        QCOMPARE(script.texts(), QStringList{TExportKDWForm::noCashmanText()});
        // The table is looked for before the codes. Without CASHMAN the click stops at the missing
        // table, although codes are missing as well; once the table exists, even empty, the same
        // click gets as far as the codes refusal.
        app.createTable("CASHMAN");
        script.clear();
        form.ExportBtn->click();
        QCOMPARE(script.texts(), QStringList{TExportKDWForm::brackwellCodesText()});
        // Quicken asks for no account codes, so nothing is left to refuse and the next click
        // reaches the run itself.
        chooseFormat(form, "Quicken");
        QVERIFY(form.AcctGroupBox->isHidden());

        // A period without entries fails, and says so only.
        script.clear();
        // The reason comes first and the general failure after it. The button is disabled although
        // the run failed, and the copy panel stays hidden because there is nothing to copy.
        form.ExportBtn->click();
        QCOMPARE(script.texts(), (QStringList{noEntriesText(), TExportKDWForm::failedText()}));
        QVERIFY(!form.ExportBtn->isEnabled());  // one export per opening
        QVERIFY(form.ExitBtn->isEnabled());
        QVERIFY(form.CopyPanel->isHidden());
    }

    // Uses two windows because each allows one export: the first copies its pair of files to the
    // drive, the second meets a drive that has gone.
    void exportingAndCopying()
    {
        AppDatabase app;
        tvtest::addExchangeBooks(app);
        QTemporaryDir drives;
        const QString stick = drives.filePath("STICK");
        tvtest::TestVolumes volumes;
        volumes.addVolume(stick, 64 * 1024 * 1024, "STICK");
        ScreenScript script;
        TExportKDWForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        // The start date must be set first. Changing it moves the end date, so in the other order
        // the end date given here would be overwritten.
        form.FromDatePicker->setDate(tvtest::kExchangeFrom);
        form.ToDatePicker->setDate(tvtest::kExchangeTo);
        chooseFormat(form, "Corvanes Tallyvane");
        form.ExportBtn->click();
        QCOMPARE(script.texts(), QStringList{TExportKDWForm::completeText()});
        QVERIFY(form.CopyPanel->isVisible());
        QCOMPARE(form.CopyPanel->title(), QStringLiteral("Copy export files to :"));
        QCOMPARE(form.CopyStatusLabel->text(), QStringLiteral("Copying KDWExp.csv and KDWBnk.csv"));
        QCOMPARE(form.ProgressBar1->value(), form.ProgressBar1->maximum());
        // The drive is picked by its folder, which TestVolumes presents as a volume of 64 MiB.
        form.DriveComboBox1->chooseDriveOf(stick);
        form.CopyBtn->click();
        QVERIFY(form.CopyPanel->isHidden());
        // The export is read through the files layer because it may be kept in the books'
        // database, while the copy is a plain file on the drive; sizes are compared across the
        // two.
        QCOMPARE(QFile(stick + "/KDWExp.csv").size(), fileBytes(app.dataPath("KDWExp.csv")).size());
        QVERIFY(QFile::exists(stick + "/KDWBnk.csv"));

        // A drive that cannot take the file: the two messages, and the panel stays.
        TExportKDWForm excel;
        excel.iCoyCode = 1;
        tvtest::showForm(excel);
        excel.FromDatePicker->setDate(tvtest::kExchangeFrom);
        excel.ToDatePicker->setDate(tvtest::kExchangeTo);
        chooseFormat(excel, "Excel CSV");
        script.clear();
        excel.ExportBtn->click();
        // A format with a single file shows its full path in native separators, where the pair
        // above is shown by bare names.
        QCOMPARE(excel.CopyStatusLabel->text(), "Copying " + QDir::toNativeSeparators(app.dataPath("KDWExcel.csv")));
        excel.DriveComboBox1->chooseDriveOf(stick);
        // The folder is removed after the drive was chosen, so the choice succeeds and the failure
        // falls in the copying. The copies made by the first window go with it.
        QVERIFY(QDir(stick).removeRecursively());
        script.clear();
        excel.CopyBtn->click();
        QCOMPARE(script.texts(), (QStringList{TExportKDWForm::copyFailedText(), TExportKDWForm::copyIncompleteText()}));
        QVERIFY(excel.CopyPanel->isVisible());
        // Cancel puts the panel away without a copy, the way out after a drive has failed.
        excel.CancelBtn->click();
        QVERIFY(excel.CopyPanel->isHidden());
    }

    // Exports from company 1 and imports into company 2. Company 2 has no rows in LQACTTR at the
    // start, so a count on its COYCODE shows exactly what the import posted.
    void theImportWindowsFilesAndRun()
    {
        AppDatabase app;
        tvtest::addExchangeBooks(app);
        exportPair(app);
        ScreenScript script;
        TImportKDWForm form;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Importing Corvanes Transaction Files"));
        QCOMPARE(form.helpContext(), 1230);
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(form.CompanyLabel->text(), QStringLiteral("ACME Acme Ltd"));
        QCOMPARE(form.ErrorLogBtn->toolTip(), QStringLiteral("View the import error log"));
        for (QWidget *w : std::initializer_list<QWidget *>{form.CashLabel, form.CashProgressBar, form.BankLabel,
                                                           form.BankProgressBar})
            QVERIFY(w->isHidden());
        // Moving to the next company changes iCoyCode as well as the label, and the runs below
        // post to that company.
        form.DBNavigator1->press(ui::Navigator::Next);
        QCOMPARE(form.CompanyLabel->text(), QStringLiteral("BETA Beta Ltd"));
        QCOMPARE(form.iCoyCode, 2);

        // A journal file named in other letters is refused; the bank dialog cancelled: nothing.
        QTemporaryDir elsewhere;
        QVERIFY(db::files::copy(app.dataPath("KDWExp.csv"), elsewhere.filePath("kdwexp.csv")));
        // Queued answers are used in the order the dialogs open: the journal file first, the bank
        // file second.
        script.chooseFile(elsewhere.filePath("kdwexp.csv"));
        script.cancelChooser();
        form.ImportBtn->click();
        QCOMPARE(script.texts(), (QStringList{TImportKDWForm::journalNameText(), TImportKDWForm::failedText()}));
        // Two requests show that a refused journal file does not keep the bank dialog from
        // opening.
        QCOMPARE(script.fileRequests().size(), 2);
        QCOMPARE(script.fileRequests().at(0).title, QStringLiteral("Open journal  KDWExp.csv File"));
        QCOMPARE(script.fileRequests().at(0).filter, QStringLiteral("Comma seperated files (*.csv)|*CSV"));
        QCOMPARE(script.fileRequests().at(1).title, QStringLiteral("Open bank  KDWBnk.csv File"));
        QCOMPARE(script.fileRequests().at(1).filter, QStringLiteral("Comma seperated files (*.csv)|*.CSV"));
        QCOMPARE(app.count("LQACTTR", "COYCODE = '2'"), 0);

        // An accepted journal file, a wrongly named bank file: nothing.
        script.clear();
        QVERIFY(db::files::copy(app.dataPath("KDWBnk.csv"), elsewhere.filePath("KDWBank.csv")));
        // The journal file is good this time, yet the count below stays 0: one refused file stops
        // the posting of both.
        script.chooseFile(app.dataPath("KDWExp.csv"));
        script.chooseFile(elsewhere.filePath("KDWBank.csv"));
        form.ImportBtn->click();
        QCOMPARE(script.texts(), (QStringList{TImportKDWForm::bankNameText(), TImportKDWForm::failedText()}));
        QCOMPARE(app.count("LQACTTR", "COYCODE = '2'"), 0);

        // A file that cannot be opened.
        script.clear();
        // The file name is the right one and its folder does not exist, so the name check passes
        // and the opening fails.
        script.chooseFile(elsewhere.filePath("missing/KDWExp.csv"));
        script.cancelChooser();
        form.ImportBtn->click();
        QCOMPARE(script.texts(), (QStringList{TImportKDWForm::fileErrorText(), TImportKDWForm::failedText()}));
        QCOMPARE(script.messages().first().kind, ui::MsgKind::Error);
        QCOMPARE(script.messages().first().buttons, QList<ui::Answer>{ui::Answer::Ok});

        // Both files: the run posts them, says what it posted, and logs its total.
        script.clear();
        script.chooseFile(app.dataPath("KDWExp.csv"));
        script.chooseFile(app.dataPath("KDWBnk.csv"));
        form.ImportBtn->click();
        QCOMPARE(script.texts(), QStringList{"Import succeeded. 6 transactions posted. There were  0 errors."});
        QCOMPARE(app.count("LQACTTR", "COYCODE = '2'"), 6);
        QVERIFY(form.CashProgressBar->isVisible() && form.BankProgressBar->isVisible());
        // The journal bar ends at 6 and the bank bar at 4. Those 4 come back below as "imported
        // before" when the bank file is offered again.
        QCOMPARE(form.CashProgressBar->maximum(), 6);
        QCOMPARE(form.CashProgressBar->value(), 6);
        QCOMPARE(form.BankProgressBar->value(), 4);
        // A run without errors still writes its total, so the log is never left empty by it.
        QCOMPARE(tvtest::crlfLines(fileBytes(app.dataPath("KDWErr.txt"))), QStringList{"Total errors. 0"});

        // Cancelling the journal dialog and accepting the bank file posts the bank file only:
        // here it was all imported before.
        script.clear();
        // A cancelled journal dialog is not a failure by itself, unlike a refused name: with a
        // good bank file the run goes ahead and reports success.
        script.cancelChooser();
        script.chooseFile(app.dataPath("KDWBnk.csv"));
        form.ImportBtn->click();
        QCOMPARE(script.texts(), QStringList{"Import succeeded. 0 transactions posted, 4 imported before. There were  0 errors."});
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
    }

    // The two handlers are used in the order the window opens: the first finds a log of twelve
    // lines, the second finds no file.
    void theErrorLog()
    {
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Acme Ltd"}});
        QStringList lines;
        // Twelve lines must give twelve rows: the line end after the last one adds no empty row.
        for (int i = 1; i <= 12; ++i)
            lines << "Could not import transaction no.  " + QString::number(i);
        QVERIFY(db::files::write(app.dataPath("KDWErr.txt"), (lines.join("\r\n") + "\r\n").toUtf8()));
        ScreenScript script;
        script.onDialog<TErrorLogForm>([&](TErrorLogForm &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Corvane Systems Tallyvane - system import error log."));
            QCOMPARE(w.sFileName, app.dataPath("KDWErr.txt"));
            QCOMPARE(w.StringGrid1->rowCount(), 12);
            QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
            QCOMPARE(w.StringGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("Error message."));
            QCOMPARE(w.StringGrid1->columnWidth(0), 64);
            // The first column numbers the lines from 1 while rows count from 0, so row 0 shows 1
            // and row 11 holds the twelfth line.
            QCOMPARE(w.StringGrid1->item(0, 0)->text(), QStringLiteral("1"));
            QCOMPARE(w.StringGrid1->item(11, 1)->text(), lines.last());
            w.ExitBtn->click();
        });
        script.onDialog<TErrorLogForm>([](TErrorLogForm &w) {
            QCOMPARE(w.StringGrid1->rowCount(), 0);
            w.ExitBtn->click();
        });
        TImportKDWForm form;
        tvtest::showForm(form);
        form.ErrorLogBtn->click();
        // With the file gone the window still opens, with an empty grid, and the one message names
        // the path it could not open.
        QVERIFY(db::files::remove(app.dataPath("KDWErr.txt")));
        form.ErrorLogBtn->click();
        QCOMPARE(script.texts(), QStringList{TErrorLogForm::cannotOpenText(app.dataPath("KDWErr.txt"))});
    }
};

TV_TEST_CLASS(TestExchangeWindows)

#include "tst_exchangewindows.moc"
