// Eight desktops, each with a connection of its own (on the server engine: the way desktops on
// several machines share one set of books), posting at once through the program's own routines
// to one bank account and one customer: supplier payments and deposits to the account, invoices
// and their receipts to the customer. No number goes to two rows, nothing is overwritten, the
// account's balance equals its rows and the customer's totals equal theirs.

#include "AppDatabase.h"
#include "Desktops.h"
#include "TestMain.h"

#include "banking/BankAccounts.h"
#include "banking/BankEntry.h"
#include "data/InvoiceKeys.h"
#include "data/PaymentKeys.h"
#include "debtors/ReceiptPosting.h"
#include "invoicing/InvoiceLineSave.h"
#include "invoicing/InvoicePosting.h"
#include "payments/OpenPayment.h"
#include "payments/PaymentHeader.h"
#include "payments/PaymentLinePosting.h"
#include "payments/PaymentNumbering.h"
#include "platform/db/Table.h"
#include "platform/money/Money.h"

#include <QSet>
#include <QTest>
#include <QThread>

#include <latch>
#include <memory>

namespace {

// The start latch is made for this many arrivals and one thread is started for each, so the two
// counts must stay equal.
constexpr int kDesktops = 8;
constexpr int kRounds = 3;
// This goes into CURRBAL with no bank row behind it, so the balance checks add it to the sum of
// the rows.
constexpr double kOpeningBalance = 1000.0;
constexpr double kBilledBefore = 500.0;
constexpr double kPaidBefore = 120.0;
// Seeded as LASTINV, so the first number taken is 1001 and a full run of 24 invoices leaves the
// counter at 1024.
constexpr qint64 kLastInvoiceBefore = 1000;
constexpr qint64 kPayRefBefore = 40;

// The BANKLINK value ties rows to the account. It holds the company, the bank code and the account
// number joined by hyphens, and must match the seeded row exactly.
const QString kBankLink = QStringLiteral("1-ANZ-01-0123-0123456-00");
const QString kBankAcct = QStringLiteral("01-0123-0123456-00");

// Each desktop's amounts differ from every other's, so that a row one desktop overwrote with
// another's shows.
double paymentAmount(int desktop, int round) { return 11.5 * desktop + round + 0.15; }
// Rounds differ by 1 and desktops by 20, so no two deposits are equal. Desktop 2 in round 1
// deposits 41.35.
double depositAmount(int desktop, int round) { return 20.0 * desktop + round + 0.35; }
// Multiples of 2.30 keep the tax in whole cents. Desktop 1 in round 1 bills 48.30, of which 3/23
// is 6.30.
double invoiceAmount(int desktop, int round) { return 46.0 * desktop + 2.3 * round; }
// Exactly half of the same round's invoice, so a receipt stays below what is owed: 24.15 against
// 48.30.
double receiptAmount(int desktop, int round) { return 23.0 * desktop + 1.15 * round; }

// Must run before the desktop threads open the books, since every posting looks up the company,
// account, supplier or customer made here.
void seedBooks(tvtest::AppDatabase &app)
{
    app.setCompany({{"BUSNAME", "Kauri Joinery Ltd"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}, {"GSTTYPE", "I"},
                    {"GSTEXCL", 0}, {"LASTINV", double(kLastInvoiceBefore)}});
    app.insert(QStringLiteral("LQBKHDR"), {{"BANKCODE", "ANZ"}, {"BANKNAME", "ANZ Bank"}});
    // The seeded CURRBAL, LASTCHQ and LASTREFNO are the shared counters and balance that all the
    // desktops compete to change.
    app.insert(QStringLiteral("LQBNKACT"),
               {{"COYCODE", "1"}, {"BANKLINK", kBankLink}, {"ACCTNO", kBankAcct}, {"BANKCODE", "ANZ"},
                {"DESC", "Cheque account"}, {"DEFAULT", 1}, {"ALLOWOD", 1}, {"ODAMOUNT", 5000.0},
                {"CURRBAL", kOpeningBalance}, {"LASTCHQ", 100}, {"LASTREFNO", 500}, {"LINKCODE", "1"}});
    app.insert(QStringLiteral("LQSUPP"), {{"COYNO", 1}, {"SUPPCODE", "ACME"}, {"SUPPCOY", "1-ACME"},
                                           {"BUSNAME", "Acme Timber Ltd"}, {"GSTREG", 1}});
    app.insert(QStringLiteral("CLIENTS"), {{"CLICODE", "SMITH"}, {"COYCODE", "1"}, {"CLIENTCOY", "SMITH-1"},
                                            {"LNAME", "Smith"}, {"FULLNAME", "Jane Smith"}, {"CANBILL", 1},
                                            {"OPEN", 1}, {"PAYREF", double(kPayRefBefore)}});
    // The ledger starts with totals that have no invoice or receipt rows behind them. The final
    // checks therefore add 500 and 120 to the sums.
    app.insert(QStringLiteral("CLILEDG"), {{"CLICODE", "SMITH"}, {"COYCODE", "1"}, {"CLIENTCOY", "SMITH-1"},
                                            {"YTDBILLED", kBilledBefore}, {"YTDPAID", kPaidBefore}});
    // FULLCODE is built from the link code and the account code, so account 200 is stored as
    // 0-200.
    const auto account = [&](const char *code, const char *descr, const char *type) {
        app.insert(QStringLiteral("LQACCDET"),
                   {{"COYCODE", "1"}, {"ACCTCODE", code}, {"FULLCODE", QStringLiteral("0-") + code}, {"DESCR", descr},
                    {"LINKCODE", "0"}, {"TYPECODE", type}, {"GSTAPPLIES", 1}, {"ACTACTIVE", 1}});
    };
    account("200", "Sales", "INC");
    account("610", "Timber", "EXP");
}

// Tells a refusal for the writer lock from a real failure by a piece of the message. If that
// wording changes, a lock refusal counts as a failure and ends the retries.
bool busy(const data::Outcome &o) { return o.text().contains(QStringLiteral("Another desktop is saving")); }

// Each thread writes to one of these and the test reads them after waiting for the threads, so
// they need no lock.
struct DesktopRun {
    // Counted apart from the invoices list, because a number is used up even when saving its
    // invoice then fails.
    int invoiceNumbers = 0;   // numbers taken from the company's counter
    QStringList failures;
    // One entry is added per finished round, so the index is the round. receipt() relies on that
    // to find the invoice it pays.
    QList<qint64> invoices;   // by round
    QList<qint64> payments;   // by round
};

// Built inside its own thread, so the connection is opened, used and closed there. Each posting
// method returns false only after adding a text to the run's failures.
class Desktop {
public:
    Desktop(const QString &books, int desktop, DesktopRun &run)
        : m_db(db::Database::open(books, db::Schema::application(), false)), m_desktop(desktop), m_run(run)
    {
    }

    // Posts once every desktop has its books open, so that they all post at once.
    void run(std::latch &allOpen)
    {
        // Arrives before looking at whether the books opened. Returning first would leave the
        // other desktops waiting at the latch for good.
        allOpen.arrive_and_wait();
        if (!m_db.isOpen()) {
            m_run.failures << db::Database::lastOpenError().toString();
            return;
        }
        // The connection itself waits for the writer lock for this long; the attempts counted in
        // the methods below come on top of that wait.
        m_db.setBusyTimeout(20000);
        // Stops at the first failure, which also covers receipt(), whose result is not looked at
        // here.
        for (int round = 0; round < kRounds && m_run.failures.isEmpty(); ++round) {
            // The invoice must be saved before the receipt, which pays the invoice recorded for
            // the same round.
            if (!payment(round) || !deposit(round) || !invoice(round))
                return;
            receipt(round);
        }
    }

private:
    // Runs one unit until it is not refused for another desktop's lock ("Another desktop is
    // saving; try again."), trying again as a clerk would.
    bool retrying(const QString &what, const std::function<data::Outcome()> &unit)
    {
        // Calls the whole unit again on each attempt, so a refused unit must have left nothing
        // behind.
        for (int attempt = 0; attempt < 30; ++attempt) {
            const data::Outcome o = unit();
            if (o.ok)
                return true;
            if (!busy(o)) {
                // The last two texts are filled in by one call, so a percent sign inside the first
                // is not taken for a place marker.
                m_run.failures << QStringLiteral("desktop %1, %2: %3").arg(m_desktop).arg(what, o.text());
                return false;
            }
        }
        m_run.failures << QStringLiteral("desktop %1, %2: still busy").arg(m_desktop).arg(what);
        return false;
    }

    // A supplier payment as the payment window makes it: the account chosen (both numbers
    // reserved), the header saved, then one line paying ACME.
    bool payment(int round)
    {
        QString why;
        std::optional<payments::Reservation> reserved;
        // Has its own loop because the reservation returns an optional and a reason, not the
        // Outcome that retrying() works on. A reason other than the lock ends the loop at once.
        for (int attempt = 0; attempt < 30 && !reserved; ++attempt) {
            reserved = payments::reserveNumbers(m_db, kBankLink, &why);
            if (!reserved && !why.contains(QStringLiteral("Another desktop is saving")))
                break;
        }
        if (!reserved) {
            m_run.failures << QStringLiteral("desktop %1: no payment number: %2").arg(m_desktop).arg(why);
            return false;
        }
        const payments::PayType type = payments::PayType::Electronic;
        // The reservation covers more than one kind of number; the payment type picks the one this
        // payment carries.
        const qint64 number = reserved->numberFor(type);
        payments::HeaderEntry h;
        h.coyCode = 1;
        h.type = type;
        h.bankCode = QStringLiteral("ANZ");
        h.acctNo = kBankAcct;
        h.bankLink = kBankLink;
        h.payee = payments::lookUpPayee(m_db, 1, QStringLiteral("ACME"), false, true);
        h.date = QDate(2024, 6, 3).addDays(round);
        h.reservation = reserved;
        h.numberText = QString::number(number);
        // The reservation was made before this, so each attempt saves the same header under the
        // same number.
        if (!retrying(QStringLiteral("payment header"), [&] { return payments::saveHeader(m_db, h); }))
            return false;
        // Recorded once the header is stored, so that the test can look up this payment's header
        // and bank row by number.
        m_run.payments << number;

        // Filled by hand with what the payment window would hold, since savePaymentLine works from
        // this state.
        payments::OpenPayment p;
        p.iCoyCode = 1;
        p.sActCoy = QStringLiteral("1");
        p.paymentNo = h.numberText;
        p.date = h.date;
        p.bankCode = h.bankCode;
        p.acctNo = kBankAcct;
        p.type = type;
        p.payee = h.payee;
        p.bGSTEnabled = true;
        p.dGSTPercent = 15.0;
        p.sGSTType = QStringLiteral("I");
        if (const auto account = banking::findBankAccount(m_db, 1, kBankAcct))
            p.account = *account;
        // Both cursors are held to this one payment by the same key of number, account and
        // company, so rows of other desktops stay out of them.
        db::Table header(m_db, QStringLiteral("LQCHHDR"));
        header.setIndexName(QStringLiteral("CHQBNKCOY"));
        header.setRange(data::paymentKey(number, kBankAcct, 1));
        header.open();
        db::Table lines(m_db, QStringLiteral("LQCHQDET"));
        lines.setIndexName(QStringLiteral("CHQBNKCOY"));
        lines.setRange(data::paymentKey(number, kBankAcct, 1));
        lines.open();
        // Plain pointers to local cursors: they hold good because the last use of p is within this
        // method.
        p.header = &header;
        p.lines = &lines;
        payments::LineEntry line;
        line.acctCode = QStringLiteral("610");
        line.amount = paymentAmount(m_desktop, round);
        // At 15% included in the price the tax is 15/115, or 3/23, of the amount. For 11.65 that
        // is 1.5196, stored as 1.52.
        line.tax = money::roundCents(line.amount * 3.0 / 23.0);
        line.narrative = QStringLiteral("Desktop %1 payment %2").arg(m_desktop).arg(round);
        // Stands in for the clerk and answers every question with yes.
        const payments::AskQuestion yes = [](const QString &, int) { return true; };
        return retrying(QStringLiteral("payment line"), [&] {
            // Other desktops, or an attempt that was refused, may have passed since the cursors
            // last read, so each attempt starts from the stored rows.
            header.refresh();
            lines.refresh();
            return payments::savePaymentLine(m_db, p, line, yes);
        });
    }

    bool deposit(int round)
    {
        // Unlike the payment, each attempt takes a new number as well as posting. A refused post
        // can leave a gap, so the test asks for different numbers and not for consecutive ones.
        for (int attempt = 0; attempt < 30; ++attempt) {
            QString why;
            const std::optional<qint64> refNo = banking::reserveNextRefNo(m_db, kBankLink, &why);
            if (!refNo && why.contains(QStringLiteral("Another desktop is saving")))
                continue;
            if (!refNo) {
                m_run.failures << QStringLiteral("desktop %1: no deposit number: %2").arg(m_desktop).arg(why);
                return false;
            }
            banking::BankEntry e;
            e.coyCode = 1;
            e.bankLink = kBankLink;
            e.type = banking::EntryType::Deposit;
            e.date = QDate(2024, 6, 3).addDays(round);
            e.refNo = *refNo;
            // Gives the amount the sign its entry type is stored with, so that bank rows can
            // simply be added up.
            e.amount = banking::signedAmount(e.type, depositAmount(m_desktop, round));
            e.purpose = QStringLiteral("200");
            e.source = banking::defaultSource(e.type);
            // Names the desktop and the round, because the deposit's number is not recorded; the
            // test finds the row by this text in REASON.
            e.narrative = QStringLiteral("Desktop %1 deposit %2").arg(m_desktop).arg(round);
            const banking::PostResult r = banking::postBankEntry(m_db, e);
            if (r.ok)
                return true;
            if (!r.message.contains(QStringLiteral("Another desktop is saving"))) {
                m_run.failures << QStringLiteral("desktop %1, deposit: %2").arg(m_desktop).arg(r.message);
                return false;
            }
        }
        m_run.failures << QStringLiteral("desktop %1, deposit: still busy").arg(m_desktop);
        return false;
    }

    // An invoice as the invoice window makes it: a number taken, the header saved, one line
    // and the debtor row brought up to date.
    bool invoice(int round)
    {
        std::optional<qint64> number;
        for (int attempt = 0; attempt < 30 && !number; ++attempt) {
            db::Error error;
            number = data::takeInvoiceNumber(m_db, 1, &error);
            // Only the lock's refusal is tried again. Any other cause is reported with the full
            // error and ends the invoice.
            if (!number && !error.cause().contains(QStringLiteral("Another desktop is saving"))) {
                m_run.failures << QStringLiteral("desktop %1: no invoice number: %2").arg(m_desktop).arg(error.toString());
                return false;
            }
        }
        if (!number) {
            m_run.failures << QStringLiteral("desktop %1: no invoice number: still busy").arg(m_desktop);
            return false;
        }
        // Counted before anything is saved under the number, as the company's counter has already
        // moved.
        ++m_run.invoiceNumbers;
        invoicing::HeaderEntry h;
        h.coyCode = 1;
        h.cliCode = QStringLiteral("SMITH");
        h.invoiceNo = QString::number(*number);
        h.invDate = QDate(2024, 6, 3).addDays(round);
        h.dueDate = h.invDate.addDays(30);
        h.desc = QStringLiteral("Desktop %1 invoice %2").arg(m_desktop).arg(round);
        // Header, line and debtor row are separate units with their own attempts, so a refusal of
        // one does not repeat those already saved.
        if (!retrying(QStringLiteral("invoice header"), [&] { return invoicing::saveInvoiceHeader(m_db, h); }))
            return false;
        // Number, customer and company make the key that ties the line and the debtor row to the
        // header; the test looks up DEBTORS with the same key.
        const QString key = data::invoiceKey(h.invoiceNo, h.cliCode, 1);
        invoicing::InvoiceLineRow line;
        line.desc = QStringLiteral("Joinery");
        // With one unit the line amount equals the unit charge, so the invoice total is just
        // invoiceAmount().
        line.units = 1.0;
        line.unitChar = invoiceAmount(m_desktop, round);
        line.lineAmt = line.unitChar;
        line.lineGst = money::roundCents(line.lineAmt * 3.0 / 23.0);
        // The debtor row is brought up to date only after the line is saved, so that it has the
        // line's amount to take in.
        if (!retrying(QStringLiteral("invoice line"),
                      [&] { return invoicing::saveInvoiceLine(m_db, 1, key, line).outcome; })
            || !retrying(QStringLiteral("debtor row"), [&] { return invoicing::refreshDebtorRow(m_db, 1, key); }))
            return false;
        m_run.invoices << *number;
        return true;
    }

    // Pays half of the invoice this desktop made in the same round, dated a week after it.
    bool receipt(int round)
    {
        debtors::ReceiptInput in;
        in.payerCode = QStringLiteral("SMITH");
        in.invoiceNo = QString::number(m_run.invoices.value(round));
        in.acctCode = QStringLiteral("200");
        in.date = QDate(2024, 6, 10).addDays(round);
        in.amount = receiptAmount(m_desktop, round);
        in.gst = debtors::proposedReceiptTax(in.amount, 100, 15.0, true, false);
        in.payMethod = QStringLiteral("CHQ");
        in.narrative = QStringLiteral("Desktop %1 receipt %2").arg(m_desktop).arg(round);
        return retrying(QStringLiteral("receipt"), [&] {
            return debtors::saveReceipt(m_db, 1, 0, in, debtors::EditNumbering::Renumber);
        });
    }

    db::Database m_db;
    int m_desktop;
    // Refers to an element of the test's vector, which must not be resized while the desktops run.
    DesktopRun &m_run;
};

// Repeated numbers fall together in the set, so a set smaller than the list of rows means that two
// rows share a number.
QSet<qint64> numbersOf(const QList<QVariantMap> &rows, const QString &field)
{
    QSet<qint64> out;
    for (const QVariantMap &r : rows)
        out.insert(r.value(field).toLongLong());
    return out;
}

double sumOf(const QList<QVariantMap> &rows, const QString &field)
{
    double total = 0.0;
    for (const QVariantMap &r : rows)
        total += r.value(field).toDouble();
    // Adding cents as doubles leaves tiny remainders; rounding the total once removes them before
    // it is compared.
    return money::roundCents(total);
}

}  // namespace

class TestDesktopPosting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eightDesktopsPayDepositInvoiceAndReceiveAtOnce()
    {
        tvtest::AppDatabase app;
        seedBooks(app);
        const QString books = app.dataFolder();
        // Sized in full at the start, so each thread can keep a reference to its own element.
        std::vector<DesktopRun> runs(kDesktops);
        std::latch allOpen(kDesktops);
        std::vector<std::unique_ptr<QThread>> threads;
        // The desktop's index is captured by value because the loop goes on changing it; the
        // shared objects are captured by reference.
        for (int d = 0; d < kDesktops; ++d)
            threads.emplace_back(QThread::create([&, d] { Desktop(books, d + 1, runs[size_t(d)]).run(allOpen); }));
        for (auto &t : threads)
            t->start();
        // Waiting for every thread comes before any read of the runs or the books.
        for (auto &t : threads)
            QVERIFY(t->wait(240000));
        int invoiceNumbers = 0;
        for (const DesktopRun &r : runs) {
            QVERIFY2(r.failures.isEmpty(), qPrintable(r.failures.join(QLatin1Char('\n'))));
            QCOMPARE(r.invoices.size(), kRounds);
            QCOMPARE(r.payments.size(), kRounds);
            invoiceNumbers += r.invoiceNumbers;
        }
        // Eight desktops by three rounds gives 24 rows of each kind.
        constexpr int each = kDesktops * kRounds;

        // The bank account: one payment and one deposit per round of every desktop, each under
        // a number of its own, and the balance is the opening balance and its rows.
        const QList<QVariantMap> bank = app.rows(QStringLiteral("LQBNKTR"), QStringLiteral("BANKLINK = ?"), {kBankLink});
        QCOMPARE(bank.size(), 2 * each);
        // Payments and deposits are counted together, so a payment may not share its number with a
        // deposit either.
        QCOMPARE(numbersOf(bank, QStringLiteral("TRANNUM")).size(), 2 * each);
        const QList<QVariantMap> headers = app.rows(QStringLiteral("LQCHHDR"));
        QCOMPARE(headers.size(), each);
        QCOMPARE(numbersOf(headers, QStringLiteral("TRANNUM")).size(), each);
        QCOMPARE(app.count(QStringLiteral("LQCHQDET")), each);
        // The expected totals come from the amount functions and not from the books, so a lost or
        // doubled row cannot hide in them.
        double paid = 0.0, deposited = 0.0, billed = 0.0, received = 0.0;
        for (int d = 1; d <= kDesktops; ++d)
            for (int i = 0; i < kRounds; ++i) {
                paid += paymentAmount(d, i);
                deposited += depositAmount(d, i);
                billed += invoiceAmount(d, i);
                received += receiptAmount(d, i);
            }
        const double balance =
            app.value(QStringLiteral("LQBNKACT"), QStringLiteral("CURRBAL"), QStringLiteral("BANKLINK = ?"), {kBankLink})
                .toDouble();
        // Deposits of 2192.40 and payments of 1269.60 take the opening 1000.00 to 1922.80.
        QCOMPARE(balance, money::roundCents(kOpeningBalance + deposited - paid));
        // Payments are stored as negative amounts, so the plain sum of the rows is the change in
        // the balance.
        QCOMPARE(balance, money::roundCents(kOpeningBalance + sumOf(bank, QStringLiteral("AMOUNT"))));

        // The customer: every invoice under a number of its own, taken once from the counter,
        // each with its own amount and its own receipt; the ledger's totals are their rows'.
        QCOMPARE(app.value(QStringLiteral("LQCNTRL"), QStringLiteral("LASTINV"), QStringLiteral("COYCODE = 1")).toLongLong(),
                 kLastInvoiceBefore + invoiceNumbers);
        const QList<QVariantMap> invoices = app.rows(QStringLiteral("LQINVOICE"));
        QCOMPARE(invoices.size(), each);
        QCOMPARE(numbersOf(invoices, QStringLiteral("INVOICENO")).size(), each);
        const QList<QVariantMap> receipts = app.rows(QStringLiteral("TRANJOU"));
        QCOMPARE(receipts.size(), each);
        QSet<QString> refs;
        for (const QVariantMap &r : receipts)
            refs.insert(r.value(QStringLiteral("REF")).toString());
        QCOMPARE(refs.size(), each);
        // One payment reference is taken per receipt, which takes PAYREF from 40 to 64.
        QCOMPARE(app.value(QStringLiteral("CLIENTS"), QStringLiteral("PAYREF"), QStringLiteral("CLICODE = 'SMITH'")).toLongLong(),
                 kPayRefBefore + each);
        for (int d = 1; d <= kDesktops; ++d)
            for (int i = 0; i < kRounds; ++i) {
                // Desktops count from 1 in the amounts and texts, but their runs are stored from
                // 0.
                const qint64 number = runs[size_t(d - 1)].invoices[i];
                const QList<QVariantMap> debtor =
                    app.rows(QStringLiteral("DEBTORS"), QStringLiteral("INVCLILNK = ?"),
                             {data::invoiceKey(QString::number(number), QStringLiteral("SMITH"), 1)});
                // One debtor row per invoice, holding that desktop's own amounts, shows that no
                // desktop wrote over another's row.
                QCOMPARE(debtor.size(), 1);
                QCOMPARE(debtor.front().value(QStringLiteral("AMOUNT")).toDouble(), invoiceAmount(d, i));
                QCOMPARE(debtor.front().value(QStringLiteral("AMTPAID")).toDouble(), receiptAmount(d, i));
                QCOMPARE(app.count(QStringLiteral("LQBNKTR"), QStringLiteral("REASON = ?"),
                                   {QStringLiteral("Desktop %1 deposit %2").arg(d).arg(i)}),
                         1);
                // The number ties the header to its bank row, which must carry the same amount
                // with the sign turned.
                const qint64 payment = runs[size_t(d - 1)].payments[i];
                const QList<QVariantMap> header =
                    app.rows(QStringLiteral("LQCHHDR"), QStringLiteral("TRANNUM = ?"), {payment});
                QCOMPARE(header.size(), 1);
                QCOMPARE(header.front().value(QStringLiteral("AMOUNT")).toDouble(), paymentAmount(d, i));
                QCOMPARE(header.front().value(QStringLiteral("NUMLINES")).toInt(), 1);
                const QList<QVariantMap> paid =
                    app.rows(QStringLiteral("LQBNKTR"), QStringLiteral("TRANNUM = ?"), {payment});
                QCOMPARE(paid.size(), 1);
                QCOMPARE(paid.front().value(QStringLiteral("AMOUNT")).toDouble(), -paymentAmount(d, i));
            }
        const QList<QVariantMap> debtors = app.rows(QStringLiteral("DEBTORS"));
        const QVariantMap ledger = app.rows(QStringLiteral("CLILEDG"), QStringLiteral("CLIENTCOY = 'SMITH-1'")).value(0);
        // Billing of 5023.20 on top of 500.00 gives 5523.20. The next check reaches the same total
        // from the stored debtor rows.
        QCOMPARE(ledger.value(QStringLiteral("YTDBILLED")).toDouble(), money::roundCents(kBilledBefore + billed));
        QCOMPARE(ledger.value(QStringLiteral("YTDBILLED")).toDouble(),
                 money::roundCents(kBilledBefore + sumOf(debtors, QStringLiteral("AMOUNT"))));
        // Receipts of 2511.60 on top of 120.00 give 2631.60, again checked against the stored rows
        // just after.
        QCOMPARE(ledger.value(QStringLiteral("YTDPAID")).toDouble(), money::roundCents(kPaidBefore + received));
        QCOMPARE(ledger.value(QStringLiteral("YTDPAID")).toDouble(),
                 money::roundCents(kPaidBefore + sumOf(receipts, QStringLiteral("AMOUNT"))));
        QCOMPARE(sumOf(debtors, QStringLiteral("AMTPAID")), sumOf(receipts, QStringLiteral("AMOUNT")));
    }

    // A desktop killed as its post commits (on the server: its connection's server process ends
    // with the transaction open): another desktop sees nothing of the post then or after, a
    // number taken by a unit that died is not taken, and the desktop posts again at once.
    void aDesktopKilledAtItsCommitLeavesNothing()
    {
        tvtest::AppDatabase app;
        seedBooks(app);
        // Opened before the kill, so that this second desktop can look at the books at the very
        // moment of the commit.
        const db::Database other = db::Database::open(app.dataFolder(), db::Schema::application(), false);
        QVERIFY(other.isOpen());
        // Adds the bank rows and the account rows in one statement, so both counts belong to the
        // same view of the books.
        const auto rowsOnOther = [&] {
            QVariantList row;
            bool found = false;
            other.selectRow(QStringLiteral("SELECT (SELECT COUNT(*) FROM LQBNKTR) + (SELECT COUNT(*) FROM LQACTTR)"), {},
                            row, found);
            return row.value(0).toInt();
        };
        banking::BankEntry e;
        e.coyCode = 1;
        e.bankLink = kBankLink;
        e.type = banking::EntryType::Deposit;
        e.date = QDate(2024, 6, 3);
        // The number is fixed because this same entry is posted again further down, which works
        // only if the first post left nothing.
        e.refNo = 900;
        e.amount = 25.0;
        e.purpose = QStringLiteral("200");
        e.source = banking::defaultSource(e.type);
        // Starts at a value no count can have, so the check for 0 also proves that the look was
        // taken.
        int seen = -1;
        {
            // The block ends the kill's life before the next post. Asking whether it ran tells a
            // post that died at its commit from one refused earlier for another reason.
            tvtest::KilledAtCommit kill(app.database(), [&] { seen = rowsOnOther(); });
            QVERIFY(!banking::postBankEntry(app.database(), e).ok);
            QVERIFY(kill.ran());
        }
        QCOMPARE(seen, 0);
        QCOMPARE(rowsOnOther(), 0);
        QCOMPARE(app.value(QStringLiteral("LQBNKACT"), QStringLiteral("CURRBAL"), QStringLiteral("BANKLINK = ?"), {kBankLink})
                     .toDouble(),
                 kOpeningBalance);
        {
            // Nothing needs to be seen this time; what matters is that the counter's change dies
            // with its unit.
            tvtest::KilledAtCommit kill(app.database(), [] {});
            QVERIFY(!data::takeInvoiceNumber(app.database(), 1));
            QVERIFY(kill.ran());
        }
        QCOMPARE(app.value(QStringLiteral("LQCNTRL"), QStringLiteral("LASTINV"), QStringLiteral("COYCODE = 1")).toLongLong(),
                 kLastInvoiceBefore);

        // Posts on the same database object that has just lost its unit, with no step taken here
        // to open it again.
        const banking::PostResult again = banking::postBankEntry(app.database(), e);
        QVERIFY2(again.ok, qPrintable(again.message));
        // One deposit leaves two rows across the bank and account transaction tables.
        QCOMPARE(rowsOnOther(), 2);
        // The number taken by the unit that died is given out again: 1001, not 1002.
        QCOMPARE(data::takeInvoiceNumber(app.database(), 1), std::optional<qint64>(kLastInvoiceBefore + 1));
        QCOMPARE(app.value(QStringLiteral("LQBNKACT"), QStringLiteral("CURRBAL"), QStringLiteral("BANKLINK = ?"), {kBankLink})
                     .toDouble(),
                 kOpeningBalance + 25.0);
    }
};

TV_TEST_CLASS(TestDesktopPosting)
#include "tst_desktopposting.moc"
