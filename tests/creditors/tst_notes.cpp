// Credit and debit notes of a supplier charge: the charge's note totals follow every add, edit
// and delete, and a note in a GST return is locked.

#include "CreditorFixture.h"
#include "TestMain.h"

#include "creditors/SupplierNotes.h"

#include <QTest>

using namespace creditors;
using tvtest::CreditorFixture;

namespace {

// The key joins invoice number, supplier and company in that order, so it names the ACME charge N1
// of company 1 that each test adds first. If a test changes the invoice or supplier passed to
// addChargeRow, this key must change with it.
const QString kKey = QStringLiteral("N1-ACME-1");

NoteInput note(bool credit, double amount)
{
    return {credit, QDate(2024, 7, 3), amount, amount / 23.0 * 3.0, QStringLiteral("Short delivery")};
}

// Returns a copy of the first CREDITORS row, so it has to be called again after each write to see
// new totals. It suits tests that hold a single charge.
QVariantMap charge(CreditorFixture &app) { return app.rows(QStringLiteral("CREDITORS")).value(0); }

}  // namespace

// Each test starts from its own CreditorFixture and one charge, changes notes through the add,
// edit and delete functions, then reads LQNOTES and CREDITORS back to compare what was stored.
class TestSupplierNotes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void totalsFollowTheNotes()
    {
        CreditorFixture app;
        // Only 115 of the 230 is business, and that ratio is what a note's BUSAMT is checked
        // against below.
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("N1"), QDate(2024, 7, 20), 230.0, {{"BUSAMT", 115.0}});
        qint64 credit10 = 0, credit20 = 0, debit = 0;
        QVERIFY(addSupplierNote(app.database(), kKey, note(true, 10.0), &credit10).ok);
        QVERIFY(addSupplierNote(app.database(), kKey, note(true, 20.0), &credit20).ok);
        QVERIFY(addSupplierNote(app.database(), kKey, note(false, 46.0), &debit).ok);
        // Credits and debits are summed apart and not netted: 10 + 20 = 30 on one side, 46 on the
        // other.
        QCOMPARE(charge(app).value("TOTCREDIT").toDouble(), 30.0);
        QCOMPARE(charge(app).value("TOTDEBIT").toDouble(), 46.0);
        QCOMPARE(charge(app).value("HASNOTES").toLongLong(), 1);

        // The number handed back by addSupplierNote is the row's ROWID, which edit and delete take
        // later.
        const QVariantMap row = app.rows(QStringLiteral("LQNOTES"), QStringLiteral("ROWID = ?"), {debit}).value(0);
        QCOMPARE(row.value("INVCODECOY").toString(), kKey);
        QCOMPARE(row.value("INVCODLINE").toString(), QStringLiteral("N1"));
        QCOMPARE(row.value("SUPPCODE").toString(), QStringLiteral("ACME"));
        QCOMPARE(row.value("SUPPCOY").toString(), QStringLiteral("1-ACME"));
        QCOMPARE(row.value("SUPPTYPE").toString(), QStringLiteral("REG"));
        QCOMPARE(row.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(row.value("CRDR").toString(), QStringLiteral("DR"));
        QCOMPARE(row.value("CRDRAMOUNT").toDouble(), 46.0);
        QCOMPARE(row.value("GSTAMT").toDouble(), 6.0);
        QCOMPARE(row.value("BUSAMT").toDouble(), 23.0);  // the charge is half business
        QCOMPARE(row.value("GSTCALC").toLongLong(), 0);
        QCOMPARE(row.value("CLICODE").toString(), QString());
        // toString() gives an empty string for NULL too, so the comparison above cannot tell the
        // two apart. This count requires real empty strings in both columns.
        QCOMPARE(app.count(QStringLiteral("LQNOTES"), QStringLiteral("CLICODE IS NULL OR CLIENTCOY IS NULL")), 0);

        // A credit turned into a debit moves between the totals.
        QVERIFY(editSupplierNote(app.database(), credit20, note(false, 20.0)).ok);
        // The edited 20 leaves the credits, 30 - 20 = 10, and joins the debits, 46 + 20 = 66.
        QCOMPARE(charge(app).value("TOTCREDIT").toDouble(), 10.0);
        QCOMPARE(charge(app).value("TOTDEBIT").toDouble(), 66.0);

        QVERIFY(deleteSupplierNote(app.database(), credit10).ok);
        QVERIFY(deleteSupplierNote(app.database(), debit).ok);
        QCOMPARE(charge(app).value("TOTCREDIT").toDouble(), 0.0);
        QCOMPARE(charge(app).value("TOTDEBIT").toDouble(), 20.0);
        // The edited note is still there, so the flag stays set until the last note goes.
        QCOMPARE(charge(app).value("HASNOTES").toLongLong(), 1);
        QVERIFY(deleteSupplierNote(app.database(), credit20).ok);
        QCOMPARE(charge(app).value("TOTDEBIT").toDouble(), 0.0);
        QCOMPARE(charge(app).value("HASNOTES").toLongLong(), 0);
    }

    void amountMustBeAboveZero_data()
    {
        QTest::addColumn<double>("amount");
        QTest::newRow("zero") << 0.0;
        // 0.004 is above zero as a double but is less than one cent, so it has to be refused like
        // zero.
        QTest::newRow("below a cent") << 0.004;
        QTest::newRow("negative") << -5.0;
    }
    void amountMustBeAboveZero()
    {
        QFETCH(double, amount);
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("N1"), QDate(2024, 7, 20), 100.0);
        QCOMPARE(addSupplierNote(app.database(), kKey, note(true, amount)).message,
                 QStringLiteral("The amount must be greater than zero!"));
        QCOMPARE(app.count(QStringLiteral("LQNOTES")), 0);
    }

    void noteInGstReturnIsLocked()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("N1"), QDate(2024, 7, 20), 100.0);
        qint64 recNo = 0;
        QVERIFY(addSupplierNote(app.database(), kKey, note(true, 10.0), &recNo).ok);
        // The empty filter marks every note in the table, which here is the one just added.
        app.update(QStringLiteral("LQNOTES"), {}, {}, {{"GSTCALC", 1}});
        // The new amount differs from the stored 10, so an edit that got through would show in the
        // checks of the note and the total below.
        QCOMPARE(editSupplierNote(app.database(), recNo, note(true, 12.0)).message,
                 QStringLiteral("Cannot edit. G.S.T. has been run."));
        QCOMPARE(deleteSupplierNote(app.database(), recNo).message,
                 QStringLiteral("Cannot delete note...has been included in G.S.T. imputation!"));
        QCOMPARE(app.value(QStringLiteral("LQNOTES"), QStringLiteral("CRDRAMOUNT")).toDouble(), 10.0);
        QCOMPARE(charge(app).value("TOTCREDIT").toDouble(), 10.0);
    }

    // A customer's notes on the same table stay out of a charge's totals.
    void customerNotesAreNotCounted()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("N1"), QDate(2024, 7, 20), 100.0);
        // The note shares invoice number N1 with the charge but has another key and a customer
        // code. Were it counted, the credit total would be 109 and not 10.
        app.insert(QStringLiteral("LQNOTES"), {{"INVCODECOY", "N1-CUST-1"}, {"CLICODE", "CUST"}, {"CRDR", "CR"},
                                               {"CRDRAMOUNT", 99.0}});
        QVERIFY(addSupplierNote(app.database(), kKey, note(true, 10.0)).ok);
        QCOMPARE(charge(app).value("TOTCREDIT").toDouble(), 10.0);
    }
};

TV_TEST_CLASS(TestSupplierNotes)
#include "tst_notes.moc"
