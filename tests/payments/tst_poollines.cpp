// The routines of the pool of unbanked lines: the fields a saved line carries in each dialog,
// its number, the charge it pays and the charge line it marks, what is refused and left
// unwritten, deleting only the line itself, linking a line into a bank transaction, and the
// sign rule of Select and Exit.

#include "PoolFixture.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "payments/CashLines.h"

#include "platform/db/PagedQuery.h"

#include <QTest>

using payments::PoolDialog;
using payments::PoolLineInput;
using pooltest::PoolFixture;

// Registers the enum as a Qt metatype so that it can be a test data column: addColumn, the row
// streaming and QFETCH all look values up by metatype id. The macro has to stay at global scope,
// outside any namespace.
Q_DECLARE_METATYPE(payments::PoolDialog)

// A value of the current row of the test data, where a QFETCH would declare one local too many.
#define FETCHED(Type, name) (*static_cast<Type *>(QTest::qData(#name, ::qMetaTypeId<Type>())))

namespace {

// Builds an input that is valid as it stands; tests then change the one thing they are about. It
// sets no record number, so the line is saved as a new one unless the caller fills in recNo.
// newLineFields compares the date and narrative literally, so a change here has to be made there
// too.
PoolLineInput line(PoolDialog dialog, const QString &acct, double amount, double tax = 0.0)
{
    PoolLineInput in;
    in.dialog = dialog;
    in.acctCode = acct;
    in.date = QDate(2024, 6, 5);
    in.amount = amount;
    in.tax = tax;
    in.narrative = QStringLiteral("Cash sale");
    return in;
}

// Builds a supplier payment on account 610. With recNo 0 it adds a line, with an existing record
// number it edits that line. An empty invoice makes it a miscellaneous line, and an empty charge
// line stands for an invoice typed without picking one of its lines.
PoolLineInput chargePayment(qint64 recNo, const QString &invoice, const QString &chargeLine, double amount)
{
    PoolLineInput in = line(PoolDialog::BankLines, QStringLiteral("610"), amount, 0.0);
    in.recNo = recNo;
    // The supplier code below is filled in even when this is false. chargeUpkeep relies on that:
    // after a change to miscellaneous it expects an empty SUPPCODE, so it is the save that has to
    // drop the supplier, not the caller.
    in.supplierPayment = !invoice.isEmpty();
    in.suppCode = QStringLiteral("ACME");
    in.invoiceNo = invoice;
    in.invSupLine = chargeLine;
    return in;
}

// Saves for company 1 and returns the record number, or 0 when the save is refused, so callers can
// pass the result straight to QVERIFY. The refusal text goes to the log because the 0 alone would
// not say what went wrong.
qint64 save(PoolFixture &app, const PoolLineInput &in)
{
    const payments::Outcome saved = payments::savePoolLine(app.database(), 1, in);
    if (!saved)
        qWarning("%s", qPrintable(saved.text()));
    return saved ? saved.recNo : 0;
}

}  // namespace

// Qt Test runs the private slots, calling a slot once per row of the _data slot of the same name.
// Tests that touch the database build their own PoolFixture, so rows saved for one data row are
// not there for the next; the expected line number 1 and the row counts depend on this. The two
// sign rule tests work on plain values and need no fixture.
class TestPoolLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What each dialog writes for a new line on each kind of account.
    void newLineFields_data()
    {
        // The first three columns are input, the rest are the expected fields of the saved row.
        // Column names and types must match the QFETCH and FETCHED uses exactly, since qData looks
        // a column up by name and aborts the run on a type mismatch.
        QTest::addColumn<PoolDialog>("dialog");
        QTest::addColumn<QString>("acct");
        QTest::addColumn<bool>("zeroRated");
        QTest::addColumn<QString>("linkCode");
        QTest::addColumn<int>("branch");
        QTest::addColumn<QString>("tranType");
        QTest::addColumn<double>("busAmt");
        QTest::addColumn<double>("gstAmt");
        QTest::addColumn<int>("hasGst");
        QTest::addColumn<QString>("splitDest");
        // Six cases for two dialogs give twelve rows with the same expected figures. What does
        // differ between the dialogs, TRANNUM and BNKTRNLNK, is worked out in the test body
        // instead of taking up columns.
        for (const PoolDialog d : {PoolDialog::BankLines, PoolDialog::CashTransactions}) {
            const char *name = d == PoolDialog::BankLines ? "bank lines" : "cash";
            QTest::addRow("%s, company-level expense with GST", name) << d << "610" << false << "1" << 0 << "E" << 115.0 << 15.0 << 1 << "";
            // The test enters 15.00 of tax in every row, so the 0.0 here shows that the account
            // decides: without GST on the account the entered tax is dropped and HASGST stays 0.
            QTest::addRow("%s, account without GST", name) << d << "620" << false << "1" << 0 << "E" << 115.0 << 0.0 << 0 << "";
            // A department account takes its branch into the link code: branch 2 gives 1-2, and
            // with the account the full code 1-2-700. The company-level accounts above have branch
            // 0 and just 1.
            QTest::addRow("%s, department without GST", name) << d << "700" << false << "1-2" << 2 << "E" << 115.0 << 0.0 << 0 << "";
            // Here it is the zero-rated flag that comes with the entered tax being dropped; the
            // business amount remains the whole 115.00.
            QTest::addRow("%s, zero-rated income", name) << d << "410" << true << "1" << 0 << "I" << 115.0 << 0.0 << 0 << "";
            // With 40 % private the business amount is 115.00 x 0.6 = 69.00, while the GST amount
            // stays at the full 15.00. SPLITDEST names the counterpart account 910. The doubled
            // percent sign is needed because addRow takes a printf format.
            QTest::addRow("%s, 40 %% private with a counterpart", name) << d << "630" << false << "1-1" << 1 << "E" << 69.0 << 15.0 << 1 << "910";
            // A wholly private line has a business amount of 0 but still keeps its amount, its GST
            // and its counterpart.
            QTest::addRow("%s, wholly private", name) << d << "640" << false << "1-1" << 1 << "E" << 0.0 << 15.0 << 1 << "910";
        }
    }

    void newLineFields()
    {
        QFETCH(PoolDialog, dialog);
        QFETCH(QString, acct);
        QFETCH(bool, zeroRated);
        PoolFixture app;
        // Amount and tax are the same for all rows, so differences in the saved fields come from
        // the dialog, the account and the zero-rated flag alone.
        PoolLineInput in = line(dialog, acct, 115.0, 15.0);
        in.zeroRated = zeroRated;
        qint64 lineNo = 0;
        const payments::Outcome saved = payments::savePoolLine(app.database(), 1, in, &lineNo);
        QVERIFY2(saved, qPrintable(saved.text()));
        // The fixture starts without pool lines, so the first number handed out is 1. REF,
        // SRCHCODE and LINENO below are all built on it.
        QCOMPARE(lineNo, 1);
        const QVariantMap row = app.row(QStringLiteral("LQACTTR"), saved.recNo);
        const bool cash = dialog == PoolDialog::CashTransactions;
        QCOMPARE(row.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(row.value("ACCTCODE").toString(), acct);
        QCOMPARE(row.value("LINKCODE").toString(), FETCHED(QString, linkCode));
        // FULLCODE is the link code and the account joined by a hyphen, for example 1-1-630 for
        // account 630 in branch 1.
        QCOMPARE(row.value("FULLCODE").toString(), FETCHED(QString, linkCode) + QLatin1Char('-') + acct);
        QCOMPARE(row.value("BRANCH").toInt(), FETCHED(int, branch));
        QCOMPARE(row.value("TRANTYPE").toString(), FETCHED(QString, tranType));
        QCOMPARE(row.value("REASON").toString(), QStringLiteral("CSH"));
        QCOMPARE(row.value("GSTTYPE").toString(), QStringLiteral("N"));
        QCOMPARE(row.value("GSTCALC").toInt(), 0);
        QCOMPARE(row.value("HASBNKACCT").toInt(), 0);
        QCOMPARE(row.value("BNKLINKNO").toString(), QStringLiteral("0-0-0"));
        // An unbanked line holds the placeholder 0-0-0 in BNKLINKNO in both dialogs, but in
        // BNKTRNLNK only when it comes from the bank lines dialog; a cash line leaves that field
        // empty.
        QCOMPARE(row.value("BNKTRNLNK").toString(), cash ? QString() : QStringLiteral("0-0-0"));
        QCOMPARE(row.value("LINENO").toInt(), 1);
        // A cash line repeats its line number in TRANNUM, a bank line has 0 there. linkPoolLine
        // later puts the bank transaction's number into this field.
        QCOMPARE(row.value("TRANNUM").toInt(), cash ? 1 : 0);
        QCOMPARE(row.value("REF").toString(), QStringLiteral("1"));
        // The middle part is the line's number, for example 610-1-1. For a supplier payment the
        // invoice number takes its place, as chargeUpkeep checks.
        QCOMPARE(row.value("SRCHCODE").toString(), acct + QStringLiteral("-1-1"));
        QCOMPARE(row.value("SUPPCODE").toString(), QString());
        QCOMPARE(row.value("DESC").toString(), QStringLiteral("Cash sale"));
        QCOMPARE(row.value("TRANDATE").toDate(), QDate(2024, 6, 5));
        // The line keeps the full amount whatever the private share; only BUSAMT is reduced.
        QCOMPARE(row.value("AMOUNT").toDouble(), 115.0);
        QCOMPARE(row.value("BUSAMT").toDouble(), FETCHED(double, busAmt));
        QCOMPARE(row.value("ZERORATED").toInt(), zeroRated ? 1 : 0);
        QCOMPARE(row.value("GSTAMT").toDouble(), FETCHED(double, gstAmt));
        QCOMPARE(row.value("HASGST").toInt(), FETCHED(int, hasGst));
        QCOMPARE(row.value("SPLITDEST").toString(), FETCHED(QString, splitDest));
        // A private share is kept on the line itself: no second row is written.
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 1);
    }

    // The number of a new line is one above the highest of the company's ledger and cash lines,
    // banked or not, so no two lines share a search code.
    void numbersAreUniqueAmongTheCompanysLines()
    {
        // Of the numbers set up here, 3 and the banked 8 count, while 40 belongs to another
        // company and 50 to a payment line. The highest that counts is 8, so the next number is 9.
        PoolFixture app;
        app.addPoolLine(QStringLiteral("610"), 10.0, 3);
        app.addBankedLine(12, QStringLiteral("610"), 20.0, QStringLiteral("E"), {{"LINENO", 8}});
        app.addPoolLine(QStringLiteral("610"), 30.0, 40, {{"COYCODE", "2"}});            // another company
        app.addPoolLine(QStringLiteral("610"), 30.0, 50, {{"REASON", "CHQ"}});           // a payment line
        // Asking for the next number does not use it up: the first save below still gets 9.
        QCOMPARE(payments::nextPoolLineNo(app.database(), 1), 9);
        qint64 first = 0;
        qint64 second = 0;
        QVERIFY(payments::savePoolLine(app.database(), 1, line(PoolDialog::CashTransactions, "610", 5.0), &first));
        // Saved through the other dialog on purpose: both draw from one series, so this line gets
        // 10 and not a second 9.
        QVERIFY(payments::savePoolLine(app.database(), 1, line(PoolDialog::BankLines, "610", 5.0), &second));
        QCOMPARE(first, 9);
        QCOMPARE(second, 10);
        QCOMPARE(app.count(QStringLiteral("LQACTTR"), QStringLiteral("SRCHCODE = '610-9-1'")), 1);
        QCOMPARE(app.count(QStringLiteral("LQACTTR"), QStringLiteral("SRCHCODE = '610-10-1'")), 1);

        // An edit keeps the line's number, also on another account.
        const qint64 recNo = app.recNoOf(QStringLiteral("LQACTTR"), QStringLiteral("LINENO = 9"));
        // The edit moves the line from account 610 to 620. The number 9 stays and the search code
        // is rebuilt around it, from 610-9-1 to 620-9-1.
        PoolLineInput edit = line(PoolDialog::CashTransactions, QStringLiteral("620"), 6.0);
        edit.recNo = recNo;
        qint64 kept = 0;
        QVERIFY(payments::savePoolLine(app.database(), 1, edit, &kept));
        QCOMPARE(kept, 9);
        QCOMPARE(app.row(QStringLiteral("LQACTTR"), recNo).value("SRCHCODE").toString(), QStringLiteral("620-9-1"));
        // An older cash line kept its number in TRANNUM only; an edit writes it to LINENO.
        const qint64 older = app.addPoolLine(QStringLiteral("610"), 1.0, 0, {{"TRANNUM", 4}, {"BNKTRNLNK", ""}});
        // Reuses the same input for the older line, which has LINENO 0 and TRANNUM 4. The save has
        // to fall back on TRANNUM; taking a fresh number would give 11 here, one above the 10
        // saved earlier.
        edit.recNo = older;
        QVERIFY(payments::savePoolLine(app.database(), 1, edit, &kept));
        QCOMPARE(kept, 4);
        QCOMPARE(app.row(QStringLiteral("LQACTTR"), older).value("LINENO").toInt(), 4);
    }

    // The charge a supplier payment pays carries what it pays, and the charge line it pays is
    // marked paid while it pays it.
    void chargeUpkeep_data()
    {
        QTest::addColumn<QString>("toInvoice");   // the charge after the edit; empty: miscellaneous
        // Each row describes the second save. The first is the same for all of them: 115.00 paid
        // on INV1-ACME-1. In the status columns B is a charge line marked paid and U an open one.
        QTest::addColumn<QString>("toLine");
        QTest::addColumn<double>("toAmount");
        QTest::addColumn<double>("inv1Paid");
        QTest::addColumn<double>("inv2Paid");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::addColumn<QString>("inv2Line");
        // The new amount replaces the old one: 115.00 is taken off and 100.00 put on, leaving
        // 100.00 paid and not 215.00.
        QTest::newRow("same charge line, new amount") << "INV1" << "INV1-ACME-1" << 100.0 << 100.0 << 0.0 << "B" << "U" << "U";
        // The charge total stays at 115.00, but the mark has to move: the first charge line is
        // released and the second marked.
        QTest::newRow("another line of the charge") << "INV1" << "INV1-ACME-2" << 115.0 << 115.0 << 0.0 << "U" << "B" << "U";
        // Both charges change in one edit: INV1 goes from 115.00 back to 0 and INV2 rises from 0
        // to 50.00.
        QTest::newRow("another charge") << "INV2" << "INV2-ACME-1" << 50.0 << 0.0 << 50.0 << "U" << "U" << "B";
        // The payment still counts towards INV2, but as no charge line was picked none is marked,
        // and the one paid before is released.
        QTest::newRow("typed invoice, no line picked") << "INV2" << "" << 50.0 << 0.0 << 50.0 << "U" << "U" << "U";
        // The line keeps its 115.00 but pays no charge any more, so INV1 falls back to 0 and its
        // line opens again.
        QTest::newRow("miscellaneous") << "" << "" << 115.0 << 0.0 << 0.0 << "U" << "U" << "U";
    }

    void chargeUpkeep()
    {
        QFETCH(QString, toInvoice);
        QFETCH(QString, toLine);
        QFETCH(double, toAmount);
        PoolFixture app;
        // Added: AMTPAID rises by the line and its charge line is marked paid.
        const qint64 recNo = save(app, chargePayment(0, QStringLiteral("INV1"), QStringLiteral("INV1-ACME-1"), 115.0));
        QVERIFY(recNo);
        QCOMPARE(app.chargePaid(QStringLiteral("INV1")), 115.0);
        QCOMPARE(app.chargeLineStatus(QStringLiteral("INV1-ACME-1")), QStringLiteral("B"));
        const QVariantMap added = app.row(QStringLiteral("LQACTTR"), recNo);
        QCOMPARE(added.value("SUPPCODE").toString(), QStringLiteral("ACME"));
        // A supplier payment carries the invoice number in REF and in the middle of SRCHCODE,
        // where newLineFields finds the line number for other lines.
        QCOMPARE(added.value("REF").toString(), QStringLiteral("INV1"));
        QCOMPARE(added.value("SRCHCODE").toString(), QStringLiteral("610-INV1-1"));
        QCOMPARE(added.value("INVSUPLINE").toString(), QStringLiteral("INV1-ACME-1"));

        // Passing the same record number makes this an edit. The save must undo what the stored
        // line paid before it applies the new input, or the old charge would keep an amount that
        // nothing pays.
        QVERIFY(save(app, chargePayment(recNo, toInvoice, toLine, toAmount)));
        QCOMPARE(app.chargePaid(QStringLiteral("INV1")), FETCHED(double, inv1Paid));
        QCOMPARE(app.chargePaid(QStringLiteral("INV2")), FETCHED(double, inv2Paid));
        QCOMPARE(app.chargeLineStatus(QStringLiteral("INV1-ACME-1")), FETCHED(QString, line1));
        QCOMPARE(app.chargeLineStatus(QStringLiteral("INV1-ACME-2")), FETCHED(QString, line2));
        QCOMPARE(app.chargeLineStatus(QStringLiteral("INV2-ACME-1")), FETCHED(QString, inv2Line));
        const QVariantMap edited = app.row(QStringLiteral("LQACTTR"), recNo);
        // The input names ACME in every row, so the empty code expected for a miscellaneous line
        // shows that the supplier is cleared together with the invoice.
        QCOMPARE(edited.value("SUPPCODE").toString(), toInvoice.isEmpty() ? QString() : QStringLiteral("ACME"));
        QCOMPARE(edited.value("INVSUPLINE").toString(), toLine);

        // Deleted: the charge gets back what the line paid, the line is open again.
        QVERIFY(payments::deletePoolLine(app.database(), 1, PoolDialog::BankLines, recNo));
        // Both charges are checked whichever one the edited line paid: the deletion has to reverse
        // the payment as it stands after the edit, not as first saved. Taking off the first 115.00
        // after the edit to 100.00 would leave -15.00.
        QCOMPARE(app.chargePaid(QStringLiteral("INV1")), 0.0);
        QCOMPARE(app.chargePaid(QStringLiteral("INV2")), 0.0);
        for (const char *l : {"INV1-ACME-1", "INV1-ACME-2", "INV2-ACME-1"})
            QCOMPARE(app.chargeLineStatus(QString::fromLatin1(l)), QStringLiteral("U"));
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
    }

    // A line paying a charge line is written settled where the basis counts the charge instead,
    // so the return never counts the purchase twice; it stays open to changes until a finalised
    // return takes it up (GSTDATE). Every other line is written open.
    void settledAtWritingByBasis_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QString>("chargeLine");
        QTest::addColumn<int>("gstCalc");
        // The one row that expects GSTCALC 1: it takes both the invoice basis and a picked charge
        // line. The two rows below drop the charge line, the last two change the basis, and in all
        // four the line is written open.
        QTest::newRow("invoice basis, charge line paid") << "I" << "INV1" << "INV1-ACME-1" << 1;
        QTest::newRow("invoice basis, typed invoice") << "I" << "INV1" << "" << 0;
        QTest::newRow("invoice basis, miscellaneous") << "I" << "" << "" << 0;
        QTest::newRow("hybrid basis, charge line paid") << "H" << "INV1" << "INV1-ACME-1" << 0;
        QTest::newRow("payments basis, charge line paid") << "P" << "INV1" << "INV1-ACME-1" << 0;
    }

    void settledAtWritingByBasis()
    {
        QFETCH(QString, basis);
        QFETCH(QString, invoice);
        QFETCH(QString, chargeLine);
        QFETCH(int, gstCalc);
        // The basis belongs to the fixture's company data and has to be set before the first save,
        // which derives GSTCALC from it.
        PoolFixture app(basis);
        const qint64 recNo = save(app, chargePayment(0, invoice, chargeLine, 115.0));
        QVERIFY(recNo);
        const QVariantMap row = app.row(QStringLiteral("LQACTTR"), recNo);
        QCOMPARE(row.value("GSTCALC").toInt(), gstCalc);
        // GSTCALC alone does not lock a line. On the invoice basis with a charge line paid it is
        // already 1 here, yet the line does not count as part of a return, which is why the edit
        // and the deletion below go through.
        QVERIFY(!payments::lineInGstReturn(row, basis));
        // Still changed and deleted as any open line, the charge kept with it.
        QVERIFY(save(app, chargePayment(recNo, invoice, chargeLine, 100.0)));
        // The edit derives the flag again and must arrive at the same value; a line that came back
        // open would be counted in addition to its charge.
        QCOMPARE(app.row(QStringLiteral("LQACTTR"), recNo).value("GSTCALC").toInt(), gstCalc);
        QVERIFY(payments::deletePoolLine(app.database(), 1, PoolDialog::BankLines, recNo));
        QCOMPARE(app.chargePaid(QStringLiteral("INV1")), 0.0);
        // Once a finalised return has taken a line up, it is locked on every basis.
        const qint64 finalised = app.addPoolLine(QStringLiteral("610"), 10.0, 7, {{"GSTCALC", 1}, {"GSTDATE", QDate(2024, 6, 30)}});
        // This line has GSTDATE set as well as GSTCALC, and that makes the difference to the line
        // above. It pays no charge line, so the lock does not depend on one.
        QVERIFY(payments::lineInGstReturn(app.row(QStringLiteral("LQACTTR"), finalised), basis));
        QCOMPARE(payments::deletePoolLine(app.database(), 1, PoolDialog::BankLines, finalised).message,
                 QStringLiteral("Cannot delete, G.S.T. has been calculated."));
    }

    // What is refused writes nothing.
    void refusals_data()
    {
        QTest::addColumn<PoolDialog>("dialog");
        // A keyword that refusals() turns into an input, not a value to be saved. A new keyword
        // needs its own branch there, ahead of the final else, which treats anything it does not
        // know as the banked line.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("amount 0") << PoolDialog::BankLines << "amount 0" << "You must enter a transaction amount greater than zero.";
        QTest::newRow("amount below 0") << PoolDialog::BankLines << "amount -5" << "You must enter a transaction amount greater than zero.";
        QTest::newRow("unknown account") << PoolDialog::BankLines << "account 999" << "Cannot find account!";
        QTest::newRow("unknown supplier") << PoolDialog::BankLines << "supplier NOBODY" << "Could not find that supplier.";
        // The same settled line is refused in both dialogs but with different texts, hence a row
        // for each.
        QTest::newRow("edit of a settled line, bank lines") << PoolDialog::BankLines << "settled" << "Cannot edit... G.S.T. has been calculated.";
        QTest::newRow("edit of a settled line, cash") << PoolDialog::CashTransactions << "settled" << "Cannot edit... sales imputation has been run.";
        QTest::newRow("edit of a private part") << PoolDialog::CashTransactions << "private part" << "This entry is the private part of another entry.";
        // Takes the text from the payments code, so this row checks which refusal is given and not
        // its wording.
        QTest::newRow("edit of a banked line") << PoolDialog::BankLines << "banked" << payments::leftPoolText();
    }

    void refusals()
    {
        QFETCH(PoolDialog, dialog);
        QFETCH(QString, change);
        PoolFixture app;
        // The three stored lines are present in every row, also where they are not used, so that
        // the snapshot comparison would notice a change to any of them.
        const qint64 settled = app.addPoolLine(QStringLiteral("610"), 10.0, 1, {{"GSTCALC", 1}, {"GSTDATE", QDate(2024, 6, 30)}});
        const qint64 privatePart = app.addPoolLine(QStringLiteral("910"), 10.0, 2, {{"SPLITSOURC", "630"}});
        const qint64 banked = app.addBankedLine(12, QStringLiteral("610"), 20.0, QStringLiteral("E"));
        // The snapshot must be taken after the set-up rows and before the save; the final
        // comparison then shows that a refused save neither added nor altered a row.
        const auto before = linetest::everyPaymentRow(app);
        // Valid by itself, so the one change applied below is the only reason for a refusal.
        PoolLineInput in = line(dialog, QStringLiteral("610"), 50.0);
        if (change == QLatin1String("amount 0"))
            in.amount = 0.0;
        else if (change == QLatin1String("amount -5"))
            in.amount = -5.0;
        else if (change == QLatin1String("account 999"))
            in.acctCode = QStringLiteral("999");
        else if (change == QLatin1String("supplier NOBODY")) {
            // INV1 is an invoice the fixture does have, under ACME. Only the supplier is wrong, so
            // the message must come from the supplier check.
            in.supplierPayment = true;
            in.suppCode = QStringLiteral("NOBODY");
            in.invoiceNo = QStringLiteral("INV1");
        } else if (change == QLatin1String("settled"))
            in.recNo = settled;
        else if (change == QLatin1String("private part"))
            in.recNo = privatePart;
        else
            in.recNo = banked;
        const payments::Outcome saved = payments::savePoolLine(app.database(), 1, in);
        QVERIFY(!saved);
        QCOMPARE(saved.message, FETCHED(QString, message));
        QCOMPARE(linetest::everyPaymentRow(app), before);
    }

    void deletionRefusals()
    {
        PoolFixture app;
        const qint64 settled = app.addPoolLine(QStringLiteral("610"), 10.0, 1, {{"GSTCALC", 1}, {"GSTDATE", QDate(2024, 6, 30)}});
        const qint64 privatePart = app.addPoolLine(QStringLiteral("910"), 10.0, 2, {{"SPLITSOURC", "630"}});
        const qint64 banked = app.addBankedLine(12, QStringLiteral("610"), 20.0, QStringLiteral("E"));
        // One snapshot serves all three deletions: each must leave the rows alone, so comparing
        // once at the end is enough.
        const auto before = linetest::everyPaymentRow(app);
        const db::Database db = app.database();
        // For a deletion the cash dialog gives the same G.S.T. text as the bank lines dialog does
        // in settledAtWritingByBasis, unlike for an edit, where the two texts differ.
        QCOMPARE(payments::deletePoolLine(db, 1, PoolDialog::CashTransactions, settled).message,
                 QStringLiteral("Cannot delete, G.S.T. has been calculated."));
        QCOMPARE(payments::deletePoolLine(db, 1, PoolDialog::CashTransactions, privatePart).message,
                 payments::privatePartText());
        QCOMPARE(payments::deletePoolLine(db, 1, PoolDialog::BankLines, banked).message, payments::leftPoolText());
        QCOMPARE(linetest::everyPaymentRow(app), before);
    }

    // A deletion removes the line only, never a row that happens to carry a private-part link
    // made of the same parts (a payment line's counterpart).
    void deletionRemovesTheLineOnly()
    {
        PoolFixture app;
        // Account 630 is partly private with counterpart 910, so this line is one for which a
        // deletion might go looking for a private part.
        const qint64 recNo = save(app, line(PoolDialog::CashTransactions, QStringLiteral("630"), 100.0));
        // Shaped like the private part of the line above: its link holds 910 and the line number
        // 1, and its source is 630. REASON and BNKLINKNO mark it as belonging to a banked payment
        // instead.
        const qint64 counterpart = app.insert(QStringLiteral("LQACTTR"),
                                              {{"COYCODE", "1"}, {"ACCTCODE", "910"}, {"SPLITLINK", "1-1-910-1"},
                                               {"SPLITSOURC", "630"}, {"REASON", "CHQ"}, {"BNKLINKNO", "ANZ-1-1"}});
        QVERIFY(payments::deletePoolLine(app.database(), 1, PoolDialog::CashTransactions, recNo));
        // The count shows that one row went, the check below that the remaining one is the
        // counterpart. Either alone would let a wrong deletion pass.
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 1);
        QVERIFY(!app.row(QStringLiteral("LQACTTR"), counterpart).isEmpty());
    }

    // A line and its charge are one unit: when the charge cannot be written, the line is not.
    void lineAndChargeCommitTogether()
    {
        PoolFixture app;
        // Makes updates of AMTPAID in CREDITORS fail from here on. The payment saved below is the
        // one chargeUpkeep saves successfully, so this refusal is what stops it.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("UPDATE OF AMTPAID"), QStringLiteral("CREDITORS"),
                                     QStringLiteral("charges are locked")));
        const auto before = linetest::everyPaymentRow(app);
        const payments::Outcome saved =
            payments::savePoolLine(app.database(), 1, chargePayment(0, QStringLiteral("INV1"), QStringLiteral("INV1-ACME-1"), 115.0));
        QVERIFY(!saved);
        // A database failure gives the general text to the user and keeps the cause in error. That
        // sets it apart from a rule refusal, whose message names the rule.
        QCOMPARE(saved.message, QStringLiteral("Unable to save... try again."));
        QVERIFY(saved.error.isSet());
        // Whatever the save had written before the charge failed must be rolled back, otherwise a
        // line would exist whose payment the charge does not show.
        QCOMPARE(linetest::everyPaymentRow(app), before);
    }

    void poolListAndTotal()
    {
        PoolFixture app;
        // Income adds and expense subtracts: 100.00 - 30.00 = 70.00. The other three lines are
        // left out for being a receipt, another company's or banked. Their amounts differ so that
        // a wrong total points to the culprit: 77, 79 or 81.
        app.addPoolLine(QStringLiteral("200"), 100.0, 1, {{"TRANTYPE", "I"}});
        app.addPoolLine(QStringLiteral("610"), 30.0, 2);
        app.addPoolLine(QStringLiteral("300"), 7.0, 3, {{"REASON", "PAY"}, {"TRANTYPE", "I"}});  // a receipt
        app.addPoolLine(QStringLiteral("300"), 9.0, 4, {{"COYCODE", "2"}, {"TRANTYPE", "I"}});
        app.addBankedLine(12, QStringLiteral("200"), 11.0, QStringLiteral("I"));
        QCOMPARE(payments::poolTotal(app.database(), 1), 70.0);
        db::PagedQuery list(app.database());
        payments::readPool(list, 1);
        QCOMPARE(list.recordCount(), 2);
        // readPool leaves the query on its first record, so the field can be read without moving;
        // last() then goes to the other line.
        QCOMPARE(list.str(QStringLiteral("ACCTCODE")), QStringLiteral("200"));
        list.last();
        QCOMPARE(list.str(QStringLiteral("ACCTCODE")), QStringLiteral("610"));
        // Company 3 has no lines at all, and the total of nothing must come back as 0.
        QCOMPARE(payments::poolTotal(app.database(), 3), 0.0);
    }

    void linking()
    {
        PoolFixture app;
        const qint64 recNo = app.addPoolLine(QStringLiteral("200"), 100.0, 1, {{"TRANTYPE", "I"}});
        // Number 77 appears in the link itself and in both link texts. After linking, REF and
        // TRANNUM hold it too, replacing the line's own number there.
        payments::PoolLink link{77, paytest::kAnzAcct, pooltest::depositBankLinkNo(77), pooltest::depositJournalLink(77)};
        payments::LinkedLine linked;
        QVERIFY(payments::linkPoolLine(app.database(), 1, recNo, link, &linked));
        // The amount comes back unsigned with the direction in income, the same pair
        // selectDecision takes.
        QCOMPARE(linked.amount, 100.0);
        QVERIFY(linked.income);
        const QVariantMap row = app.row(QStringLiteral("LQACTTR"), recNo);
        QCOMPARE(row.value("REF").toString(), QStringLiteral("77"));
        QCOMPARE(row.value("TRANNUM").toInt(), 77);
        QCOMPARE(row.value("BANKACCT").toString(), paytest::kAnzAcct);
        QCOMPARE(row.value("HASBNKACCT").toInt(), 1);
        // BNKTRNLNK and BNKLINKNO replace the values of an unbanked line. The first identifies the
        // line within the transaction and the second the transaction, so they differ here only by
        // the ending -1.
        QCOMPARE(row.value("BNKTRNLNK").toString(), QStringLiteral("ANZ-01-0123-0123456-00-77-1"));
        QCOMPARE(row.value("BNKLINKNO").toString(), QStringLiteral("ANZ-01-0123-0123456-00-77"));
        // A line another desktop linked first is not linked twice.
        const payments::Outcome again = payments::linkPoolLine(app.database(), 1, recNo, link);
        QVERIFY(!again);
        QCOMPARE(again.message, payments::leftPoolText());
    }

    // The sign rule of Select: a deposit's lines stay net positive, a withdrawal's net negative.
    void selectSignRule_data()
    {
        QTest::addColumn<bool>("deposit");
        // The running total is signed, income positive and expense negative, while amount has no
        // sign and gets it from the income column.
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("income");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("accepted");
        // The total the line would lead to. It is filled in for refused rows too, because the
        // decision reports it either way.
        QTest::addColumn<double>("after");
        // From 0 a line of the wrong direction is accepted, although the total becomes -50.00.
        // This lets the user pick the lines in any order; exitRefusal stops the dialog from
        // closing while the total is still negative.
        QTest::newRow("deposit at 0, expense") << true << 0.0 << false << 50.0 << true << -50.0;
        // Once the deposit is negative another expense is refused, while income is accepted, as in
        // the next row: -50.00 + 80.00 = 30.00.
        QTest::newRow("deposit at -50, expense") << true << -50.0 << false << 10.0 << false << -60.0;
        QTest::newRow("deposit at -50, income") << true << -50.0 << true << 80.0 << true << 30.0;
        // Landing exactly on 0 is refused as well. The next row leaves 0.01 and is accepted, which
        // fixes the limit to the cent.
        QTest::newRow("deposit at 100, expense of 100") << true << 100.0 << false << 100.0 << false << 0.0;
        QTest::newRow("deposit at 100, expense of 99.99") << true << 100.0 << false << 99.99 << true << 0.01;
        // From here the rows mirror the deposit: at 0 an income line is accepted, and at -100.00
        // income is accepted only while the total stays below 0.
        QTest::newRow("withdrawal at 0, income") << false << 0.0 << true << 40.0 << true << 40.0;
        QTest::newRow("withdrawal at -100, income of 40") << false << -100.0 << true << 40.0 << true << -60.0;
        QTest::newRow("withdrawal at -100, income of 100") << false << -100.0 << true << 100.0 << false << 0.0;
        QTest::newRow("withdrawal at -100, expense") << false << -100.0 << false << 25.5 << true << -125.5;
        // The total is still positive at 15.00, but an expense moves a withdrawal the right way
        // and is therefore accepted. exitRule has the same 15.00 as a total on which a withdrawal
        // cannot close.
        QTest::newRow("withdrawal at 40, expense") << false << 40.0 << false << 25.0 << true << 15.0;
    }

    void selectSignRule()
    {
        QFETCH(bool, deposit);
        QFETCH(bool, accepted);
        const payments::SelectDecision d =
            payments::selectDecision(deposit, FETCHED(double, total), FETCHED(bool, income), FETCHED(double, amount));
        QCOMPARE(d.accepted, accepted);
        // Compared for refused rows too. A caller must therefore look at accepted before taking
        // over the total.
        QCOMPARE(d.total, FETCHED(double, after));
        // The text depends on the kind of transaction and names the direction that would help:
        // income for a deposit, expense for a withdrawal. An accepted line has an empty refusal.
        QCOMPARE(d.refusal, accepted ? QString()
                            : deposit ? QStringLiteral("This transaction will result in a negative amount.  Select an income transaction.")
                                      : QStringLiteral("This transaction will result in a positive amount.  Select an expense transaction."));
    }

    void exitRule_data()
    {
        QTest::addColumn<bool>("deposit");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("refusal");
        // Both texts are compared character for character with what exitRefusal returns, so a
        // change of wording there has to be repeated here.
        const QString negative = QStringLiteral("You cannot exit. The value of the transaction is negative. It is a deposit.");
        const QString positive = QStringLiteral("You cannot exit. The value of the transation is positive. It is a withdrawal.");
        // Zero closes for both kinds, unlike in Select, where a line that brings the total back to
        // 0 is refused. A dialog in which nothing was selected can therefore be left.
        QTest::newRow("deposit at 0") << true << 0.0 << QString();
        QTest::newRow("deposit above 0") << true << 0.01 << QString();
        // The state Select allows when an expense is picked first on a deposit. An empty string
        // means the dialog may close, so this text is what keeps it open.
        QTest::newRow("deposit below 0") << true << -50.0 << negative;
        QTest::newRow("withdrawal at 0") << false << 0.0 << QString();
        QTest::newRow("withdrawal below 0") << false << -1.0 << QString();
        QTest::newRow("withdrawal above 0") << false << 15.0 << positive;
        QTest::newRow("rounding to 0 closes") << true << 0.004 << QString();
    }

    void exitRule()
    {
        QCOMPARE(payments::exitRefusal(FETCHED(bool, deposit), FETCHED(double, total)), FETCHED(QString, refusal));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output is
// included below, after the full definition it refers to.
TV_TEST_CLASS(TestPoolLines)

#include "tst_poollines.moc"
