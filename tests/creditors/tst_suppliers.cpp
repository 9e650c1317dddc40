// Supplier maintenance: the supplier rules (code unique within the company, the key built from
// it, a new supplier's counter at 0, a supplier in use keeps its code) and the window driven by
// its keys, with its refusals and placement.

#include "CreditorFixture.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "creditors/AddEditSupp.h"
#include "creditors/SupplierPosting.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"
#include "platform/ui/Navigator.h"

#include <QTest>

using namespace creditors;
using tvtest::CreditorFixture;
using tvtest::ScreenScript;

namespace {

// Tests supplier maintenance first through addSupplier, editSupplier, deleteSupplier and
// supplierInUse, then through the window that lets a user do the same by keys. The fixture starts
// with two suppliers for company 1, ACME and BOLT, and the row counts in the tests rest on that.
// Refusals are checked by their exact message as well as by the table or the form's mode being
// unchanged. This helper turns a supplier code into the record number that editing and deleting
// take, and gives 0 when the code is not found.
qint64 recNoOf(CreditorFixture &app, const QString &code)
{
    db::Table t(app.database(), QStringLiteral("LQSUPP"));
    t.open();
    return t.locate(QStringLiteral("SUPPCODE"), code) ? t.recNo() : 0;
}

}  // namespace

class TestSuppliers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newSupplierGetsItsKeyAndCounter()
    {
        CreditorFixture app;
        SupplierInput in;
        // The surrounding spaces must be gone both from the stored code and from the key built
        // from it, 1-Kiwi.
        in.suppCode = QStringLiteral(" Kiwi ");
        in.busName = QStringLiteral("Kiwi Paper");
        in.gstReg = true;
        in.postAddr1 = QStringLiteral("1 Queen St");
        qint64 recNo = 0;
        // The call hands back the new record's number, which is then used to read exactly that
        // row.
        QVERIFY(addSupplier(app.database(), 1, in, &recNo).ok);
        const QVariantMap row = app.rows(QStringLiteral("LQSUPP"), QStringLiteral("ROWID = ?"), {recNo}).value(0);
        QCOMPARE(row.value("SUPPCODE").toString(), QStringLiteral("Kiwi"));  // case kept as typed
        QCOMPARE(row.value("SUPPCOY").toString(), QStringLiteral("1-Kiwi"));
        QCOMPARE(row.value("COYNO").toLongLong(), 1);
        // A new supplier's counter starts at 0 though the input has no value for it; it is
        // compared as text.
        QCOMPARE(row.value("SUPTRNO").toString(), QStringLiteral("0"));
        QCOMPARE(row.value("GSTREG").toLongLong(), 1);
        QCOMPARE(row.value("POST_ADDR1").toString(), QStringLiteral("1 Queen St"));
    }

    void codeRules_data()
    {
        QTest::addColumn<int>("coy");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // Two spaces count as empty, because the code is trimmed before it is checked.
        QTest::newRow("empty") << 1 << "  " << "Please enter a supplier code.";
        QTest::newRow("taken") << 1 << "ACME" << "This supplier code is already in use.";
        // An empty message stands for success. Codes differing in case are different suppliers,
        // and uniqueness holds within one company, so ACME is free in company 2.
        QTest::newRow("other case is another code") << 1 << "Acme" << "";
        QTest::newRow("taken in another company only") << 2 << "ACME" << "";
        // Eleven characters, one more than the limit.
        QTest::newRow("too long") << 1 << "ABCDEFGHIJK" << "A supplier code has at most 10 characters.";
    }
    void codeRules()
    {
        QFETCH(int, coy);
        QFETCH(QString, code);
        QFETCH(QString, message);
        CreditorFixture app;
        SupplierInput in;
        in.suppCode = code;
        const Outcome outcome = addSupplier(app.database(), coy, in);
        QCOMPARE(outcome.message, message);
        // Two suppliers exist beforehand, so an accepted code makes three and a refused one must
        // leave two.
        QCOMPARE(app.count(QStringLiteral("LQSUPP")), message.isEmpty() ? 3 : 2);
    }

    void supplierInUseKeepsItsCode_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // Some tables refer to a supplier by the bare code and others by the key with the company
        // in front, so each row names the field and the form of the value to store.
        QTest::newRow("a charge") << "CREDITORS" << "SUPPCODE" << "ACME";
        QTest::newRow("a payment") << "LQCHHDR" << "SUPPCOY" << "1-ACME";
        QTest::newRow("a refund") << "TRANJOU" << "SUPPCOY" << "1-ACME";
        QTest::newRow("a note") << "LQNOTES" << "SUPPCOY" << "1-ACME";
        QTest::newRow("a stock order") << "STKORDER" << "SUPPCODE" << "ACME";
    }
    void supplierInUseKeepsItsCode()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, value);
        CreditorFixture app;
        const qint64 acme = recNoOf(app, QStringLiteral("ACME"));
        // Checked before the row is added, so that the change to in use can be put down to that
        // one row.
        QVERIFY(!supplierInUse(app.database(), 1, QStringLiteral("ACME")));
        app.insert(table, {{"COYCODE", "1"}, {field, value}});
        QVERIFY(supplierInUse(app.database(), 1, QStringLiteral("ACME")));
        // Use is judged per supplier: a row for ACME must not hold BOLT back.
        QVERIFY(!supplierInUse(app.database(), 1, QStringLiteral("BOLT")));

        SupplierInput in;
        in.suppCode = QStringLiteral("ACME2");
        // A change of code is refused while other rows still refer to the old one, as they would
        // lose their supplier; deleting is refused for the same reason.
        QCOMPARE(editSupplier(app.database(), acme, in).message,
                 QStringLiteral("Cannot change the code. This supplier has charges, payments, refunds, notes or stock orders."));
        QCOMPARE(deleteSupplier(app.database(), acme).message,
                 QStringLiteral("Cannot delete. This supplier has charges, payments, refunds, notes or stock orders."));
        // Its other details may change.
        in.suppCode = QStringLiteral("ACME");
        in.busName = QStringLiteral("Acme Supplies (NZ)");
        // Saving with the code unchanged is accepted even though the supplier is in use, and even
        // though the code is already taken, by this very record.
        QVERIFY(editSupplier(app.database(), acme, in).ok);
        QCOMPARE(app.value(QStringLiteral("LQSUPP"), QStringLiteral("BUSNAME"), QStringLiteral("ROWID = ?"), {acme}).toString(),
                 QStringLiteral("Acme Supplies (NZ)"));
    }

    void unusedSupplierChangesCodeAndKey()
    {
        CreditorFixture app;
        const qint64 bolt = recNoOf(app, QStringLiteral("BOLT"));
        SupplierInput in;
        in.suppCode = QStringLiteral("BOLTS");
        QVERIFY(editSupplier(app.database(), bolt, in).ok);
        // The key has to be rebuilt together with the code, otherwise lookups by SUPPCOY would
        // still find 1-BOLT.
        QCOMPARE(app.value(QStringLiteral("LQSUPP"), QStringLiteral("SUPPCOY"), QStringLiteral("ROWID = ?"), {bolt}).toString(),
                 QStringLiteral("1-BOLTS"));
        QVERIFY(deleteSupplier(app.database(), bolt).ok);
        QCOMPARE(app.count(QStringLiteral("LQSUPP")), 1);
    }

    void windowAddsEditsAndDeletes()
    {
        CreditorFixture app;
        ScreenScript script;
        TAddEditSuppForm form;
        form.iCoyCode = 1;
        // The key of the supplier to open on is set before the form is shown, since it decides
        // which record appears first.
        form.sSuppCoy = QStringLiteral("1-BOLT");
        tvtest::showForm(form);
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("BOLT"));  // the opener's supplier first
        QVERIFY(!form.CodeEdit->isEnabled());

        QTest::keyClick(form.DBNavigator1, Qt::Key_F2);
        QCOMPARE(form.mode(), TAddEditSuppForm::Mode::Adding);
        QVERIFY(form.CodeEdit->text().isEmpty());
        QVERIFY(!form.close());  // closing refused while adding
        QCOMPARE(script.lastText(), QStringLiteral("Must save or cancel before exiting!"));
        QTest::keyClicks(form.CodeEdit, QStringLiteral("ACME"));
        QTest::keyClicks(form.NameEdit, QStringLiteral("Second Acme"));
        // Refused because the code is taken. The form stays in Adding and keeps what was typed:
        // the code alone is replaced below, and the record is then saved with the name entered
        // here.
        QTest::keyClick(form.NameEdit, Qt::Key_F4);
        QCOMPARE(script.lastText(), QStringLiteral("This supplier code is already in use."));
        QCOMPARE(form.mode(), TAddEditSuppForm::Mode::Adding);
        form.CodeEdit->setText(QStringLiteral("CEDAR"));
        QTest::keyClicks(form.EmailEdit, QStringLiteral("orders@cedar.nz"));
        QTest::keyClick(form.NameEdit, Qt::Key_F4);
        QCOMPARE(form.mode(), TAddEditSuppForm::Mode::Browsing);
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("CEDAR"));  // the new supplier is shown
        const QVariantMap cedar = app.rows(QStringLiteral("LQSUPP"), QStringLiteral("SUPPCODE = ?"), {QStringLiteral("CEDAR")}).value(0);
        QCOMPARE(cedar.value("BUSNAME").toString(), QStringLiteral("Second Acme"));
        QCOMPARE(cedar.value("EMAIL").toString(), QStringLiteral("orders@cedar.nz"));
        QCOMPARE(cedar.value("SUPPCOY").toString(), QStringLiteral("1-CEDAR"));

        QTest::keyClick(form.DBNavigator1, Qt::Key_F3);
        form.NameEdit->setText(QStringLiteral("Cedar Timber"));
        // F5 drops the edit and shows the stored name again, so the same change has to be entered
        // once more before F4 can save it.
        QTest::keyClick(form.NameEdit, Qt::Key_F5);
        QCOMPARE(form.NameEdit->text(), QStringLiteral("Second Acme"));  // cancelled
        QTest::keyClick(form.DBNavigator1, Qt::Key_F3);
        form.NameEdit->setText(QStringLiteral("Cedar Timber"));
        QTest::keyClick(form.NameEdit, Qt::Key_F4);
        QCOMPARE(app.value(QStringLiteral("LQSUPP"), QStringLiteral("BUSNAME"), QStringLiteral("SUPPCODE = ?"),
                           {QStringLiteral("CEDAR")}).toString(),
                 QStringLiteral("Cedar Timber"));

        // Each answer is registered just before the key that asks for it; after No all three
        // suppliers are still there.
        script.answer(QStringLiteral("Delete this supplier?"), ui::Answer::No);
        QTest::keyClick(form.DBNavigator1, Qt::Key_F6);
        QCOMPARE(app.count(QStringLiteral("LQSUPP")), 3);
        script.answer(QStringLiteral("Delete this supplier?"), ui::Answer::Yes);
        QTest::keyClick(form.DBNavigator1, Qt::Key_F6);
        QCOMPARE(app.count(QStringLiteral("LQSUPP"), QStringLiteral("SUPPCODE = ?"), {QStringLiteral("CEDAR")}), 0);

        form.resize(600, 450);
        QVERIFY(form.close());
        // Opened after the form has closed, because closing is what writes the window's size to
        // the settings.
        ini::IniFile ini(paths::kdwCashIni());
        QCOMPARE(ini.readInteger(QStringLiteral("AddEditSuppForm"), QStringLiteral("Width")), 600);
    }

    void failedSaveSaysSoAndStaysAdding()
    {
        CreditorFixture app;
        // Makes the database reject inserts into LQSUPP from here on, so the save fails in the
        // engine and not in the supplier rules.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("LQSUPP"), QStringLiteral("locked")));
        ScreenScript script;
        TAddEditSuppForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.BitBtn1->click();
        form.CodeEdit->setText(QStringLiteral("DUNE"));
        form.BitBtn3->click();
        // The system's message, then the cause in words (what the engine said is in the log).
        QCOMPARE(script.texts().size(), 1);
        QCOMPARE(script.lastText(), QStringLiteral("Something went wrong. The record was not saved.\n"
                                                   "The change breaks a rule of the database."));
        // A failed save keeps the form in Adding, so what was typed is not lost; the entry has to
        // be cancelled before the form will close.
        QCOMPARE(form.mode(), TAddEditSuppForm::Mode::Adding);
        form.BitBtn4->click();
        QVERIFY(form.close());
    }
};

TV_TEST_CLASS(TestSuppliers)
#include "tst_suppliers.moc"
