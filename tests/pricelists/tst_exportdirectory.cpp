// The export folder chooser as a user drives it: the box empty at first, the tree's current
// folder taken into it, a typed folder, Confirm with and without a folder, and Cancel.

#include "ScreenScript.h"
#include "TestMain.h"

#include "pricelists/SetExportDirectory.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using tvtest::ScreenScript;

class TestExportDirectory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choosesAFolder()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Exports/Customers")));
        ScreenScript script;
        TSetExportDirectory chooser;
        tvtest::showForm(chooser);
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Setting export destination"));
        QVERIFY(chooser.DirectoryEdit->text().isEmpty());
        QVERIFY(chooser.DriveComboBox1->count() >= 1);
        QVERIFY(chooser.ConfirmBtn->isDefault());

        // Walking the tree puts its current folder in the box; opening a folder lists its own.
        chooser.showFolder(dir.filePath(QStringLiteral("Exports")));
        QCOMPARE(chooser.DirectoryEdit->text(), QDir::toNativeSeparators(dir.filePath(QStringLiteral("Exports"))));
        QTreeWidgetItem *exports = chooser.DirectoryTree->currentItem();
        QVERIFY(exports);
        exports->setExpanded(true);
        QCOMPARE(exports->childCount(), 1);
        QCOMPARE(exports->child(0)->text(0), QStringLiteral("Customers"));
        chooser.DirectoryTree->setCurrentItem(exports->child(0));
        const QString customers = QDir::toNativeSeparators(dir.filePath(QStringLiteral("Exports/Customers")));
        QCOMPARE(chooser.DirectoryEdit->text(), customers);
        QCOMPARE(chooser.currentFolder(), dir.filePath(QStringLiteral("Exports/Customers")));

        // A folder typed with blanks around it is taken trimmed, nothing added.
        chooser.DirectoryEdit->setText(QStringLiteral("  ") + customers + QStringLiteral(" "));
        QTest::keyClick(chooser.DirectoryEdit, Qt::Key_Return);
        QVERIFY(!chooser.isVisible());
        QVERIFY(chooser.bFileSel);
        QCOMPARE(chooser.sFileLoc, customers);
        QVERIFY(script.texts().isEmpty());
    }

    void confirmWithoutAFolderAndCancel()
    {
        ScreenScript script;
        TSetExportDirectory empty;
        tvtest::showForm(empty);
        empty.ConfirmBtn->click();
        QCOMPARE(script.texts(), QStringList{TSetExportDirectory::noFolderText()});
        QCOMPARE(script.messages().first().kind, ui::MsgKind::Warning);
        QVERIFY(!empty.isVisible());
        QVERIFY(!empty.bFileSel);

        TSetExportDirectory cancelled;
        tvtest::showForm(cancelled);
        cancelled.DirectoryEdit->setText(QDir::tempPath());
        QTest::keyClick(cancelled.DirectoryEdit, Qt::Key_Escape);
        QVERIFY(!cancelled.isVisible());
        QVERIFY(!cancelled.bFileSel);
        QVERIFY(cancelled.sFileLoc.isEmpty());
    }
};

TV_TEST_CLASS(TestExportDirectory)

#include "tst_exportdirectory.moc"
