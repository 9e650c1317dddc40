// Every writer of cash-journal lines built so far, on each GST basis: its line is written
// settled exactly when a document the basis counts instead stands behind it, so a return counts
// the money once. Payment lines are covered beside their posting (tests/payments).

#include "GstFixture.h"
#include "TestMain.h"

#include "banking/BankEntry.h"
#include "banking/RecurringRuns.h"
#include "banking/StatementImport.h"
#include "creditors/SupplierRefunds.h"
#include "data/CreditorKeys.h"
#include "reports/gst/GstReturn.h"

#include <QTest>

using gsttest::GstFixture;

namespace {

// Ties the writers to the seeded account. seedWriters stores it in BANKLINK beside the company 1,
// bank code ANZ and account number it is made up of, and the writers other than the supplier
// refund pass it on. A change here has to be carried into those columns and into the recurring
// entry's bank fields.
const QString kBankLink = QStringLiteral("1-ANZ-01-0123-0123456-00");
// Lies inside the period of 1 May to 30 June 2024 that the return is calculated for, while the
// seeded supplier invoice is dated 2 April. The boxes therefore show what the written line brings
// in, not the invoice.
const QDate kDay(2024, 5, 20);

// Goes through the test table as an int, since a QTest column of an own type would have to be
// declared as a metatype, and is cast back before write is called.
enum class Writer { Deposit, Withdrawal, RecurringDeposit, ImportedDeposit, ImportedCheque, ImportedReceipt, Refund };

// Stores the master rows the writers refer to, so it has to run before write. It puts nothing in
// LQACTTR, which lets the test expect exactly one line there afterwards.
void seedWriters(GstFixture &app)
{
    app.insert(QStringLiteral("LQBKHDR"), {{"BANKCODE", "ANZ"}, {"BANKNAME", "ANZ Bank"}});
    // The balance starts at 0, so a withdrawal or cheque of 115 overdraws the account; ALLOWOD and
    // the 10000 in ODAMOUNT leave room for it. LASTREFNO 10 goes with the refNo 11 of the
    // hand-made entry.
    app.insert(QStringLiteral("LQBNKACT"),
               {{"COYCODE", "1"}, {"BANKLINK", kBankLink}, {"ACCTNO", "01-0123-0123456-00"}, {"BANKCODE", "ANZ"},
                {"DESC", "Cheque account"}, {"DEFAULT", 1}, {"ALLOWOD", 1}, {"ODAMOUNT", 10000.0}, {"CURRBAL", 0.0},
                {"LASTREFNO", 10}, {"LASTCHQ", 500}, {"STARTDATE", QDate(2024, 4, 1)}, {"LINKCODE", "1"}});
    app.insert(QStringLiteral("LQSUPP"), {{"COYNO", 1}, {"SUPPCODE", "ACME"}, {"SUPPCOY", "1-ACME"},
                                          {"BUSNAME", "Acme Supplies"}, {"GSTREG", 1}, {"SUPTRNO", "0"}});
    // The invoice is paid in full, 230 of 230 with 30 GST, so there is money to give back: the
    // refund takes half of it, 115 with 15 GST.
    app.insert(QStringLiteral("CREDITORS"), {{"COYCODE", "1"}, {"INVOICENO", "C1"}, {"SUPPCODE", "ACME"},
                                             {"SUPPCOY", "1-ACME"}, {"INVSUPCOY", data::invSupCoyKey("C1", "ACME", 1)},
                                             {"ENTRYDATE", QDate(2024, 4, 2)}, {"AMOUNT", 230.0}, {"BUSAMT", 230.0},
                                             {"GSTAMOUNT", 30.0}, {"HASGST", 1}, {"AMTPAID", 230.0}});
    app.insert(QStringLiteral("CLIENTS"), {{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}});
}

// Posts one line through the program's own posting function and turns the outcome into text: empty
// for success, otherwise the writer's message, which the test shows when it fails.
QString write(GstFixture &app, Writer writer)
{
    const db::Database &db = app.database();
    // Serves the three import cases. The kind decides the source and which extra fields are
    // filled, and the amount comes in already signed, so the cheque passes -115.
    auto imported = [&](banking::LineKind kind, double amount, const QString &acct) {
        banking::ImportLine l;
        l.line.date = kDay;
        l.line.amount = amount;
        l.line.payee = QStringLiteral("Statement line");
        l.kind = kind;
        l.acctCode = acct;
        l.source = banking::defaultImportSource(kind);
        if (kind == banking::LineKind::Cheque) {
            l.chequeNo = 601;
            l.suppCode = QStringLiteral("ACME");
        }
        if (kind == banking::LineKind::Receipt) {
            l.clientCode = QStringLiteral("SMITH");
            l.invoiceNo = QStringLiteral("1001");
        }
        const banking::PostResult r = banking::postImportLine(db, 1, kBankLink, l);
        return r.ok ? QString() : r.message;
    };
    switch (writer) {
    case Writer::Deposit:
    case Writer::Withdrawal: {
        banking::BankEntry e;
        e.coyCode = 1;
        e.bankLink = kBankLink;
        e.type = writer == Writer::Deposit ? banking::EntryType::Deposit : banking::EntryType::Withdrawal;
        e.date = kDay;
        e.refNo = 11;
        // The type has to be set before this, because the sign is worked out from it; deposit and
        // withdrawal both hand over a plain 115.
        e.amount = banking::signedAmount(e.type, 115.0);
        e.purpose = writer == Writer::Deposit ? QStringLiteral("200") : QStringLiteral("400");
        e.source = banking::defaultSource(e.type);
        e.narrative = QStringLiteral("Counter");
        const banking::PostResult r = banking::postBankEntry(db, e);
        return r.ok ? QString() : r.message;
    }
    case Writer::RecurringDeposit: {
        banking::RecurringEntry e;
        e.coyNo = 1;
        e.tranCode = QStringLiteral("RENT");
        e.bank = kBankLink;
        e.bankCode = QStringLiteral("ANZ");
        e.bankAcct = QStringLiteral("01-0123-0123456-00");
        e.acctCode = QStringLiteral("200");
        e.desc = QStringLiteral("Rent received");
        e.amount = 115.0;
        e.tranType = QStringLiteral("DEP");
        e.frequency = QStringLiteral("M");
        e.nextDate = kDay;
        e.active = true;
        // The entry is filled by hand, but recNo should point to a stored row, so a short LQRECTR
        // row goes in and the value insert returns is kept.
        e.recNo = app.insert(QStringLiteral("LQRECTR"), {{"COYNO", 1}, {"TRANCODE", "RENT"}, {"NEXTDATE", kDay}});
        const banking::PostResult r = banking::postRecurringRun(db, e, kDay);
        return r.ok ? QString() : r.message;
    }
    case Writer::ImportedDeposit:
        return imported(banking::LineKind::Deposit, 115.0, QStringLiteral("200"));
    case Writer::ImportedCheque:
        return imported(banking::LineKind::Cheque, -115.0, QStringLiteral("400"));
    case Writer::ImportedReceipt:
        return imported(banking::LineKind::Receipt, 115.0, QStringLiteral("200"));
    case Writer::Refund: {
        creditors::RefundInput in;
        in.suppCode = QStringLiteral("ACME");
        in.invoiceNo = QStringLiteral("C1");
        in.acctCode = QStringLiteral("400");
        in.date = kDay;
        in.amount = 115.0;
        in.gst = 15.0;
        in.narrative = QStringLiteral("Overcharge");
        const creditors::Outcome r = creditors::addSupplierRefund(db, 1, in);
        return r.ok ? QString() : r.message;
    }
    }
    // Reached just for a value outside the enum, as the cases above all return. The text is not
    // empty, so such a row fails instead of passing unnoticed.
    return QStringLiteral("no such writer");
}

}  // namespace

class TestSettledWriters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writerByBasis_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<QString>("basis");
        QTest::addColumn<int>("gstCalc");
        QTest::addColumn<double>("box5");   // what the return counts of the line
        QTest::addColumn<double>("box11");
        // A 0 stands for an open line and a 1 for a settled one. The customer receipt is settled
        // on the invoice and hybrid bases and the refund on the invoice basis; the other writers
        // stay open throughout.
        const struct {
            Writer writer;
            const char *name;
            int payments, invoice, hybrid;  // GSTCALC on each basis
            bool moneyIn;
        } writers[] = {
            {Writer::Deposit, "bank deposit", 0, 0, 0, true},
            {Writer::Withdrawal, "bank withdrawal", 0, 0, 0, false},
            {Writer::RecurringDeposit, "recurring deposit", 0, 0, 0, true},
            {Writer::ImportedDeposit, "imported deposit", 0, 0, 0, true},
            {Writer::ImportedCheque, "imported cheque to no charge", 0, 0, 0, false},
            {Writer::ImportedReceipt, "imported customer receipt", 0, 1, 1, true},
            {Writer::Refund, "supplier refund", 0, 1, 0, true},
        };
        for (const auto &w : writers) {
            for (const char *basis : {"P", "I", "H"}) {
                // The first letter of the basis picks the column. A withdrawal on "P" gives
                // settled 0 and counted 115, so box 11 expects 115 and box 5 nothing; a receipt on
                // "H" gives settled 1 and expects 0 in both.
                const int settled = basis[0] == 'P' ? w.payments : basis[0] == 'I' ? w.invoice : w.hybrid;
                const double counted = settled ? 0.0 : 115.0;
                QTest::newRow(qPrintable(QStringLiteral("%1, basis %2").arg(QLatin1String(w.name), QLatin1String(basis))))
                    << int(w.writer) << basis << settled << (w.moneyIn ? counted : 0.0)
                    << (w.moneyIn ? 0.0 : counted);
            }
        }
    }
    void writerByBasis()
    {
        QFETCH(int, writer);
        QFETCH(QString, basis);
        QFETCH(int, gstCalc);
        QFETCH(double, box5);
        QFETCH(double, box11);
        GstFixture app(basis);
        seedWriters(app);
        const QString failure = write(app, Writer(writer));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QList<QVariantMap> lines = app.rows(QStringLiteral("LQACTTR"));
        // Has to pass before front() is called, which needs a list with something in it; a failed
        // QCOMPARE leaves the function here.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.front().value("GSTCALC").toInt(), gstCalc);

        // The return counts an open line by its sense; a settled line's document counts instead
        // (a supplier refund on the invoice basis through the receipts journal).
        const auto calc = gst::calculateReturn(app.database(), 1, QDate(2024, 5, 1), QDate(2024, 6, 30), 0, 0);
        QVERIFY(calc);
        // The table holds 0 in box 5 for this row because the line is settled, yet the 115 still
        // reaches the box by the other path. The refund thus shows 115 on each basis, once.
        const bool refundByItsReceipt = Writer(writer) == Writer::Refund && basis == QLatin1String("I");
        QCOMPARE(calc->boxes.box5, refundByItsReceipt ? 115.0 : box5);
        QCOMPARE(calc->boxes.box11, box11);
    }
};

TV_TEST_CLASS(TestSettledWriters)
#include "tst_writers.moc"
