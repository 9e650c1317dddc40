/*
 * Builds the SQLite book the finance benchmarks run on, or takes over the one an earlier run left
 * in the folder. financeBook compares a marker file with the size asked for; when they differ it
 * deletes the database, opens a new one, has generate fill it, rebuilds the indexes and writes the
 * marker last. generate draws dates, amounts and accounts from one seeded random sequence, so the
 * order of the draws is part of the result. Periods decides from a row's date whether it counts as
 * already returned, and writeLine applies that to the journal lines. Payments are written before
 * the supplier charges, because a paid charge copies its payment's date, amount and supplier.
 */
#include "FinanceBook.h"

#include "platform/db/Database.h"
#include "platform/money/Money.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <sqlite3.h>

#include <cstdio>
#include <random>
#include <vector>

namespace bench {

namespace {

// The rules in accountsOf go by the index 0 to 99 of a code, so another count here also moves the
// departments' halves and the wholly private last code.
constexpr int kCodes = 100;        // account codes, each at company level and in a department
constexpr int kIncomeCodes = 40;   // the first codes are income
const QString kMarker = QStringLiteral("finance-book.txt");

// One ledger account as the journal lines need it. branch 0 is the company level and has link "0";
// allocPer is the private share in percent, where 0 means all business and 100 means nothing is
// claimed.
struct Account {
    QByteArray code, link, fullCode;
    int branch = 0;
    bool income = false;
    bool gst = true;
    int allocPer = 0;
};

// The book's two-monthly periods, from the first of its years to 31 March 2025; the last is open.
struct Periods {
    // With years = 10 this is 1 April 2015 and count is 60, so the periods run from 0 to 59 and
    // open() is 59.
    QDate first;
    int count = 0;
    explicit Periods(int years) : first(QDate(2025, 4, 1).addYears(-years)), count(6 * years) {}
    int open() const { return count - 1; }
    QDate start(int period) const { return first.addMonths(2 * period); }
    // The day before the next period starts, which spares any reckoning with month lengths: period
    // 58 ends on 31 January 2025 because period 59 starts on 1 February.
    QDate end(int period) const { return start(period + 1).addDays(-1); }
    // Whole months since first, halved: over ten years 15 February 2025 gives (120 + 2 - 4) / 2 =
    // 59, the open period. Expects no date before first, since the division truncates toward zero
    // and the March before would also give 0.
    int of(const QDate &d) const { return ((d.year() - first.year()) * 12 + d.month() - 4) / 2; }
};

// A prepared statement filled by position.
class Insert {
public:
    // A statement that can't be prepared is printed and leaves m_stmt null; every later run() then
    // prints an error of its own and the generation goes on without those rows.
    Insert(sqlite3 *db, const char *sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
    }
    ~Insert() { sqlite3_finalize(m_stmt); }
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;

    // The setters bind the next question mark and return the object, so a chain of calls must
    // follow the order of the placeholders in the SQL. SQLITE_TRANSIENT makes SQLite copy the
    // bytes at once, which the temporary QByteArrays passed in need.
    Insert &text(const QByteArray &v)
    {
        sqlite3_bind_text(m_stmt, ++m_at, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // An invalid QDate becomes NULL; writeLine uses this for the GSTDATE of lines no return has
    // counted.
    Insert &date(const QDate &d) { return d.isValid() ? text(d.toString(Qt::ISODate).toLatin1()) : null(); }
    Insert &num(double v)
    {
        sqlite3_bind_double(m_stmt, ++m_at, v);
        return *this;
    }
    Insert &integer(qint64 v)
    {
        sqlite3_bind_int64(m_stmt, ++m_at, v);
        return *this;
    }
    Insert &null()
    {
        sqlite3_bind_null(m_stmt, ++m_at);
        return *this;
    }
    // Writes the row and makes the statement ready for the next one. The reset has to come before
    // new values are bound, and m_at goes back to 0 so that they start at the first placeholder. A
    // reset keeps the old bindings, so a value left out of a chain would be carried over from the
    // row before.
    void run()
    {
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            std::fprintf(stderr, "insert: %s\n", sqlite3_errmsg(m_db));
        sqlite3_reset(m_stmt);
        m_at = 0;
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    int m_at = 0;
};

// Prints a failure and carries on; the message is allocated by SQLite and has to go back through
// sqlite3_free.
void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error ? error : "");
        sqlite3_free(error);
    }
}

// Serves both dropTags and the rebuild in financeBook, so that an index dropped before the filling
// has its table rebuilt after it. Every table generate writes to is listed.
const QStringList kTables{"LQCNTRL", "LQCOY", "LQACCDET", "LQACTTR", "LQINVOICE", "DEBTORS", "TRANJOU",
                          "LQCHHDR", "LQCHQDET", "CREDITORS", "LQNOTES", "WRITEOFF", "LQGST", "LQSUPP"};

// Drops the indexes so that the mass insert need not keep them up to date row by row. Indexes
// without SQL text are those SQLite made itself for UNIQUE and PRIMARY KEY constraints; they can't
// be dropped and are left out.
void dropTags(sqlite3 *db)
{
    for (const QString &table : kTables) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL",
                           -1, &s, nullptr);
        const QByteArray t = table.toLatin1();
        sqlite3_bind_text(s, 1, t.constData(), -1, SQLITE_TRANSIENT);
        // The names are gathered and the query finalized before the first DROP, because SQLite
        // refuses to drop an index while a SELECT is still running on the connection.
        QList<QByteArray> names;
        while (sqlite3_step(s) == SQLITE_ROW)
            names << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        for (const QByteArray &n : names)
            exec(db, QByteArray("DROP INDEX \"" + n + "\"").constData());
    }
}

// Gives the 100 company-level accounts first and then the same codes in a department; generate
// relies on this order when it cuts the second company's list to kCodes. Entry 152, for example,
// has i = 52: code 1520, branch 2, link "1-2", full code "1-2-1520", an expense with GST and, as
// 52 % 7 is 3, 40 % private.
std::vector<Account> accountsOf(int coy)
{
    std::vector<Account> out;
    const QByteArray coyText = QByteArray::number(coy);
    for (int k = 0; k < 2 * kCodes; ++k) {
        const int i = k % kCodes;
        Account a;
        a.code = QByteArray::number(1000 + 10 * i);
        a.branch = k < kCodes ? 0 : (i < kCodes / 2 ? 1 : 2);
        a.link = a.branch == 0 ? QByteArray("0") : coyText + '-' + QByteArray::number(a.branch);
        a.fullCode = a.link + '-' + a.code;
        a.income = i < kIncomeCodes;
        a.gst = i % 10 != 9;
        a.allocPer = i == kCodes - 1 ? 100 : (!a.income && i % 7 == 3 ? 40 : 0);
        out.push_back(a);
    }
    return out;
}

// Expects a database that has the tables but none of these rows yet. Errors are printed by the
// helpers and don't stop it.
void generate(sqlite3 *db, int rows, int years)
{
    const Periods periods(years);
    // The fixed seed repeats the same sequence for the same rows and years. A draw added, removed
    // or moved changes every row drawn after it.
    std::mt19937 rng(26);
    // Gives 0 to n - 1. n must not be 0, hence the fallback to 1 where an invoice is picked and
    // there may be none.
    const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    // The 1 added counts both end days, so that 31 March 2025 can be drawn too.
    const int days = int(periods.first.daysTo(QDate(2025, 3, 31))) + 1;
    const auto someDay = [&] { return periods.first.addDays(pick(days)); };
    // Drawn in whole cents, from 5.00 to 2004.99.
    const auto someAmount = [&] { return double(500 + pick(200000)) / 100.0; };
    const auto gstOf = [](double amount) { return money::gstContent(amount, 15.0); };

    // Writing without waiting for the disk can leave a damaged file after a power cut. The marker
    // isn't written until the book is finished, so such a file isn't taken for a finished book.
    exec(db, "PRAGMA synchronous=OFF");
    dropTags(db);
    // One transaction holds the whole book, as otherwise each insert would be a commit of its own.
    exec(db, "BEGIN");
    // Company 1 is updated, not inserted, so its LQCNTRL row must already be in the database;
    // without it the statement changes nothing and reports no error.
    exec(db, "UPDATE LQCNTRL SET BUSNAME = 'Harbour Traders', BUSCODE = 'HARB', GSTENABLED = 1, GSTPERCENT = 15, "
             "GSTTYPE = 'I', GSTPERIOD = 2, GSTNUMBER = '123-456-789' WHERE COYCODE = 1");
    exec(db, "INSERT INTO LQCNTRL (COYCODE, BUSNAME, BUSCODE, GSTENABLED, GSTPERCENT, GSTTYPE, GSTPERIOD) VALUES "
             "(2, 'Second Company', 'SECOND', 1, 15, 'P', 2)");
    exec(db, "INSERT INTO LQCOY (COYCODE, LINKCODE, DEPTCODE, BUSNAME, BRANCH, GSTENABLED) VALUES "
             "(1, '1-1', 'NORTH', 'Northern branch', 1, 1), (1, '1-2', 'SOUTH', 'Southern branch', 2, 1)");

    Insert account(db, "INSERT INTO LQACCDET (COYCODE, ACCTCODE, FULLCODE, DESCR, LINKCODE, BRANCH, TYPECODE, "
                       "GSTAPPLIES, ACTACTIVE, DOMESTIC, ALLOCPER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)");
    const std::vector<Account> accounts = accountsOf(1);
    std::vector<Account> otherAccounts = accountsOf(2);
    otherAccounts.resize(kCodes);  // company 2 keeps to company-level accounts
    for (int coy : {1, 2})
        for (const Account &a : coy == 1 ? accounts : otherAccounts)
            account.text(QByteArray::number(coy))
                .text(a.code)
                .text(a.fullCode)
                .text("Account " + a.code)
                .text(a.link)
                .integer(a.branch)
                .text(a.income ? "INC" : "EXP")
                .integer(a.gst ? 1 : 0)
                .integer(a.allocPer > 0 ? 1 : 0)
                .integer(a.allocPer)
                .run();

    // Positions in accounts, 80 of income and 120 of expense, so that receipts and payments can
    // each draw from their own kind.
    std::vector<int> incomeAccounts, expenseAccounts;
    for (int k = 0; k < int(accounts.size()); ++k)
        (accounts[size_t(k)].income ? incomeAccounts : expenseAccounts).push_back(k);

    Insert line(db, "INSERT INTO LQACTTR (COYCODE, ACCTCODE, FULLCODE, LINKCODE, BRANCH, TRANTYPE, TRANDATE, AMOUNT, "
                    "BUSAMT, GSTAMT, HASGST, ZERORATED, GSTCALC, GSTDATE, \"DESC\", REASON, REF, SRCHCODE, BNKLINKNO, "
                    "TRANNUM, GSTTYPE, HASBNKACCT, LINENO) VALUES "
                    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', 1, 1)");
    // A line on an account, settled at writing when `settled` (its document counts instead).
    qint64 lineNo = 0;
    // Writes one LQACTTR row. GSTCALC is 1 when the period is already returned or a document
    // counts instead, but GSTDATE is set only in the first case. A receipt line of 10 February
    // 2025 gets 1 and NULL, a bank entry of that day 0 and NULL, and any line of 10 January 1 and
    // 31 January.
    const auto writeLine = [&](int coy, const Account &a, const QDate &date, double amount, bool moneyIn,
                               bool zeroRated, bool settled, const QByteArray &reason, const QByteArray &desc) {
        // Runs on through both companies, so REF and TRANNUM never repeat. Its parity and last
        // digit also choose the GST share and the link code below, which makes them depend on the
        // order of the calls.
        ++lineNo;
        const int period = periods.of(date);
        const bool marked = period < periods.open();
        const bool hasGst = a.gst && !zeroRated;
        const double gst = hasGst ? gstOf(amount) : 0.0;
        double busAmt = amount, storedGst = gst;
        // A wholly private line keeps its full AMOUNT and HASGST but has no business amount or
        // GST. At 40 % private an amount of 100.00 has a BUSAMT of 60.00, while GSTAMT is cut to
        // 60 % on even line numbers and left whole on odd ones.
        if (a.allocPer == 100) {
            busAmt = 0.0;
            storedGst = 0.0;
        } else if (a.allocPer > 0) {
            busAmt = money::percentOf(amount, 100 - a.allocPer);
            if (lineNo % 2 == 0)
                storedGst = money::percentOf(gst, 100 - a.allocPer);
        }
        const QByteArray coyText = QByteArray::number(coy);
        // Company-level lines carry the company number, as the writers give them; older ones "0".
        const QByteArray link = a.branch != 0 ? a.link : (lineNo % 10 == 0 ? QByteArray("0") : coyText);
        line.text(coyText)
            .text(a.code)
            .text(link + '-' + a.code)
            .text(link)
            .integer(a.branch)
            .text(moneyIn ? "I" : "E")
            .date(date)
            .num(amount)
            .num(busAmt)
            .num(storedGst)
            .integer(hasGst ? 1 : 0)
            .integer(zeroRated ? 1 : 0)
            .integer(marked || settled ? 1 : 0)
            .date(marked ? periods.end(period) : QDate())
            .text(desc)
            .text(reason)
            .text(QByteArray::number(lineNo))
            .text(link + '-' + a.code + '-' + QByteArray::number(lineNo))
            .text("ANZ-01-0123-0123456-00-" + QByteArray::number(lineNo))
            .integer(lineNo)
            .run();
    };

    // Invoices and their debtor rows.
    const int invoices = rows / 10;
    Insert invoice(db, "INSERT INTO LQINVOICE (COYCODE, INVOICENO, CLICODE, CLIENTCOY, INVCLICOY, \"DESC\", INVDATE, "
                       "INVAMOUNT, INVGST, STATUS, ZERORATED, GSTCALC) VALUES ('1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // AMTPAID stays 0 for every debtor row: the receipts written later name an invoice but don't
    // update it here.
    Insert debtor(db, "INSERT INTO DEBTORS (COYCODE, INVOICENO, CLICODE, CLIENTCOY, INVCLILNK, ENTRYDATE, DUEDATE, "
                      "AMOUNT, GSTAMOUNT, AMTPAID) VALUES ('1', ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    for (int i = 0; i < invoices; ++i) {
        const QDate date = someDay();
        const double amount = someAmount();
        // Numbers ending in 42 leave 2 when divided by 20, so an invoice with status "C" is never
        // zero-rated as well.
        const bool zero = i % 20 == 7;
        const QByteArray no = QByteArray::number(100000 + i);
        const QByteArray cli = "C" + QByteArray::number(i % 5000);
        invoice.text(no)
            .text(cli)
            .text(cli + "-1")
            .text(no + '-' + cli + "-1")
            .text("Invoice " + no)
            .date(date)
            .num(amount)
            .num(zero ? 0.0 : gstOf(amount))
            .text(i % 100 == 42 ? "C" : "U")
            .integer(zero ? 1 : 0)
            .integer(periods.of(date) < periods.open() ? 1 : 0)
            .run();
        // INVCLILNK gets the same text as the invoice's INVCLICOY, such as "100007-C7-1", and ties
        // the two rows together.
        debtor.integer(100000 + i)
            .text(cli)
            .text(cli + "-1")
            .text(no + '-' + cli + "-1")
            .date(date)
            .date(date.addDays(20))
            .num(amount)
            .num(zero ? 0.0 : gstOf(amount))
            .run();
    }

    // Receipts, payments and bank entries of company 1.
    Insert receipt(db, "INSERT INTO TRANJOU (COYCODE, INVOICENO, CLICODE, CLIENTCOY, SUPPCOY, PAYEE, NARRATIVE, "
                       "PAY_DATE, AMOUNT, GSTAMT, GSTCALC, ZERORATED, REF) VALUES ('1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)");
    Insert header(db, "INSERT INTO LQCHHDR (COYCODE, CHEQUENO, TRANNUM, SUPPLIER, CHQDATE, AMOUNT, BUSAMT, GSTAMT, "
                      "GSTCALC, NUMLINES, TRANTYPE, PAYTYPE) VALUES ('1', ?, ?, ?, ?, ?, ?, ?, ?, 1, 'CHQ', 'CHQ')");
    Insert paymentLine(db, "INSERT INTO LQCHQDET (COYCODE, CHEQUENO, SUPPCODE, ACCTNO, INVOICENO, INVSUPCOY, NARRATIVE, "
                           "CHQDATE, TOT_AMT, BUS_AMT, GSTAMT, GSTCALC, LINENO) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
    int payment = 0;
    // The supplier charges the payments pay, by charge number: most charges are paid, each by
    // one payment a week to two months after it was entered (a few stay owing: see below).
    struct PaidBy {
        QDate date;
        double amount = 0.0;
        QByteArray supplier;
    };
    // Matches the number of payments that pay a charge: a million rows give 100,000 payments,
    // every fifth of them for a charge, and 20,000 charges.
    const int charges = rows / 50;
    // Filled by the payments and read when the charges are written. An entry whose date is still
    // invalid means that nothing paid the charge.
    std::vector<PaidBy> paidBy(size_t(std::max(charges, 0)));
    int paying = 0;
    for (int r = 0; r < rows; ++r) {
        const QDate date = someDay();
        const double amount = someAmount();
        const bool open = periods.of(date) >= periods.open();
        if (r % 10 == 0) {
            // A customer receipt: its invoice counts on the invoice basis, so the line is settled.
            const Account &a = accounts[size_t(incomeAccounts[size_t(pick(int(incomeAccounts.size())))])];
            // Drawn at random, so an invoice may have several receipts or none, and the receipt's
            // amount has no relation to the invoice's.
            const QByteArray inv = QByteArray::number(100000 + pick(invoices > 0 ? invoices : 1));
            const QByteArray cli = "C" + QByteArray::number(pick(5000));
            const double gst = a.gst ? gstOf(amount) : 0.0;
            receipt.text(inv)
                .text(cli)
                .text(cli + "-1")
                .text(QByteArray())
                .text("C")
                .text("Receipt for " + inv)
                .date(date)
                .num(amount)
                .num(gst)
                .integer(open ? 0 : 1)
                .text(QByteArray::number(r))
                .run();
            writeLine(1, a, date, amount, true, false, true, "PAY", "Receipt " + inv);
        } else if (r % 10 == 1) {
            // A payment with its one line; one in five pays a supplier charge.
            const Account &a = accounts[size_t(expenseAccounts[size_t(pick(int(expenseAccounts.size())))])];
            ++payment;
            const bool paysCharge = payment % 5 == 0;
            const QByteArray no = QByteArray::number(payment);
            const QByteArray supp = "SUP" + QByteArray::number(payment % 200);
            // About one charge in fifty is never paid.
            const int paid = paysCharge ? paying++ : -1;
            // Charges 0, 49, 98 and so on stay unpaid: their payment still names them in INVOICENO
            // and its line is still settled, but INVSUPCOY is left empty. The bound is needed when
            // rows is no multiple of 50: with 42 rows the fifth payment comes at r = 41 while
            // charges is 0.
            const bool paysOne = paid >= 0 && paid < charges && paid % 49 != 0;
            if (paysOne)
                paidBy[size_t(paid)] = {date, amount, supp};
            // Reads "S-1" when no charge is paid; the two uses below are guarded by paysCharge and
            // paysOne.
            const QByteArray chargeNo = "S" + QByteArray::number(paid);
            const double gst = a.gst ? gstOf(amount) : 0.0;
            header.text(no).integer(payment).text(supp).date(date).num(amount).num(amount).num(gst)
                .integer(open ? 0 : 1)
                .run();
            paymentLine.text(no)
                .text(supp)
                .text(a.code)
                .text(paysCharge ? chargeNo : QByteArray())
                .text(paysOne ? chargeNo + '-' + supp + "-1" : QByteArray())
                .text("Payment " + no)
                .date(date)
                .num(amount)
                .num(amount)
                .num(gst)
                .integer(open ? 0 : 1)
                .run();
            writeLine(1, a, date, amount, false, false, paysCharge, "CHQ", "Payment " + no);
        } else {
            const Account &a = accounts[size_t(pick(int(accounts.size())))];
            // Tests the account as well as the row number, so an expense line is never zero-rated.
            const bool zero = a.income && r % 20 == 5;
            writeLine(1, a, date, amount, a.income, zero, false, a.income ? "DEP" : "WD", "Bank entry");
        }
    }

    // Supplier charges and notes.
    Insert charge(db, "INSERT INTO CREDITORS (COYCODE, INVOICENO, SUPPCODE, SUPPCOY, INVSUPCOY, \"DESC\", ENTRYDATE, "
                      "DUEDATE, AMOUNT, BUSAMT, GSTAMOUNT, HASGST, GSTCALC, AMTPAID, TOTCREDIT, TOTDEBIT) VALUES "
                      "('1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)");
    for (int i = 0; i < charges; ++i) {
        // Day and amount are drawn for paid charges too, though replaced below, so the number of
        // draws doesn't depend on which charges are paid.
        QDate date = someDay();
        double amount = someAmount();
        const bool gst = i % 10 != 3;
        const bool partPrivate = i % 10 == 6;
        const QByteArray no = "S" + QByteArray::number(i);
        QByteArray supp = "SUP" + QByteArray::number(i % 200);
        // A paid charge was entered 5 to 60 days before its payment, for the payment's amount;
        // about one in fifty of them for twice it, and so left half owing.
        const PaidBy &by = paidBy[size_t(i)];
        double paid = 0.0;
        if (by.date.isValid()) {
            // Charge 100 was entered 5 + 44 = 49 days before its payment. Early in the book the
            // date is held at the first day, which shortens the gap and keeps Periods::of within
            // its range.
            date = std::max(periods.first, by.date.addDays(-(5 + i % 56)));
            paid = by.amount;
            // If 300.00 paid charge S25, the charge is for 600.00 with an AMTPAID of 300.00.
            amount = i % 51 == 25 ? 2 * by.amount : by.amount;
            // Needed for INVSUPCOY to match on both sides: payment 10 pays charge S1 and wrote
            // "S1-SUP10-1", whereas the charge's own number would give SUP1.
            supp = by.supplier;
        }
        // GSTCALC follows the entry date, not the payment: a charge entered on 20 January 2025 and
        // paid on 10 February has 1, while its payment header has 0.
        charge.text(no)
            .text(supp)
            .text("1-" + supp)
            .text(no + '-' + supp + "-1")
            .text("Charge " + no)
            .date(date)
            .date(date.addDays(30))
            .num(amount)
            .num(partPrivate ? money::percentOf(amount, 60) : amount)
            .num(gst ? gstOf(amount) : 0.0)
            .integer(gst ? 1 : 0)
            .integer(periods.of(date) < periods.open() ? 1 : 0)
            .num(paid)
            .run();
    }
    Insert note(db, "INSERT INTO LQNOTES (COYCODE, CLICODE, SUPPCODE, CRDR, INVCODLINE, \"DESC\", CRDR_DATE, CRDRAMOUNT, "
                    "BUSAMT, GSTAMT, GSTCALC) VALUES ('1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Goes in groups of four: supplier credit, customer credit, supplier debit, customer debit.
    // 1000 rows give 16 notes, four of each kind.
    for (int i = 0; i < 4 * (rows / 250); ++i) {
        const QDate date = someDay();
        // The division can leave a tenth of a cent, as 12.34 gives 1.234, so the amount is rounded
        // before it is stored and before its GST is worked out.
        const double amount = someAmount() / 10.0;
        const bool supplier = i % 2 == 0;
        const QByteArray crdr = i % 4 < 2 ? "CR" : "DR";
        note.text(supplier ? QByteArray() : "C" + QByteArray::number(i % 5000))
            .text(supplier ? "SUP" + QByteArray::number(i % 200) : QByteArray())
            .text(crdr)
            .text(supplier ? "S" + QByteArray::number(i) : QByteArray::number(100000 + i))
            .text(crdr + " note")
            .date(date)
            .num(money::roundCents(amount))
            .num(money::roundCents(amount))
            .num(gstOf(money::roundCents(amount)))
            .integer(periods.of(date) < periods.open() ? 1 : 0)
            .run();
    }

    // Supplier refunds with their lines, and write-offs.
    Insert writeOff(db, "INSERT INTO WRITEOFF (COYCODE, CLICODE, INVOICENO, NARRATIVE, ENT_DATE, AMOUNT, GSTAMT, GSTCALC) "
                        "VALUES ('1', ?, ?, 'Bad debt', ?, ?, ?, ?)");
    // Each pass writes a supplier refund with its journal line and a customer write-off, both with
    // the same date and amount.
    for (int i = 0; i < rows / 500; ++i) {
        const QDate date = someDay();
        const double amount = someAmount() / 10.0;
        const bool open = periods.of(date) >= periods.open();
        const Account &a = accounts[size_t(expenseAccounts[size_t(i % int(expenseAccounts.size()))])];
        const QByteArray supp = "SUP" + QByteArray::number(i % 200);
        const double refund = money::roundCents(amount);
        // Uses the customers' receipt statement: PAYEE "S" and a filled SUPPCOY mark the supplier
        // refund, CLICODE holds the supplier's code, and the R in REF keeps it apart from the
        // plain row numbers of the receipts.
        receipt.text("S" + QByteArray::number(i))
            .text(supp)
            .text(supp + "-1")
            .text("1-" + supp)
            .text("S")
            .text("Refund")
            .date(date)
            .num(refund)
            .num(a.gst ? gstOf(refund) : 0.0)
            .integer(open ? 0 : 1)
            .text("R" + QByteArray::number(i))
            .run();
        // Money in on an expense account: TRANTYPE is "I" though the account is "EXP", so a line's
        // direction can't be read from the type of its account.
        writeLine(1, a, date, refund, true, false, true, "PAY", "Refund of S" + QByteArray::number(i));
        writeOff.text("C" + QByteArray::number(i % 5000))
            .text(QByteArray::number(100000 + pick(invoices > 0 ? invoices : 1)))
            .date(date)
            .num(refund)
            .num(gstOf(refund))
            .integer(open ? 0 : 1)
            .run();
    }

    // Company 2.
    for (int r = 0; r < rows / 10; ++r) {
        // These lines have no receipts, payments or invoices behind them, so none is settled by a
        // document; they are marked by the same periods as company 1's.
        const Account &a = otherAccounts[size_t(pick(int(otherAccounts.size())))];
        writeLine(2, a, someDay(), someAmount(), a.income, false, false, a.income ? "DEP" : "WD", "Bank entry");
    }

    // The stored returns of every period before the open one.
    Insert stored(db, "INSERT INTO LQGST (COYNO, BRANCH, GSTBEGDATE, GSTENDDATE, INCOME, ZERORATED, TOTSALES, "
                      "INCOMEGST, SALEADJGST, GSTCOLLECT, PUREXP, EXPGST, CREDADJ, GSTCREDIT, GSTAMOUNT, REFUND) "
                      "VALUES (1, 0, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1)");
    // Only the dates carry meaning, the figures being zeros. Ten years give 59 returns, the last
    // one ending on 31 January 2025.
    for (int p = 0; p < periods.open(); ++p)
        stored.date(periods.start(p)).date(periods.end(p)).run();
    exec(db, "COMMIT");
    // Has to follow the COMMIT, as SQLite doesn't allow this setting to change inside a
    // transaction.
    exec(db, "PRAGMA synchronous=FULL");
}

}  // namespace

// Returns the paths in every case. If the database can't be opened for filling, the error is
// printed and generated stays false; the marker is gone by then, so the next call tries again.
FinanceBook financeBook(const QString &folder, int journalRows, int years)
{
    FinanceBook book;
    book.folder = QDir(folder).absolutePath();
    book.dataFolder = QDir(book.folder).filePath(QStringLiteral("data"));
    book.journalRows = journalRows;
    book.years = years;
    book.firstDay = Periods(years).first;
    QDir().mkpath(book.dataFolder);
    const QString marker = QDir(book.folder).filePath(kMarker);
    // The size, the years and the book's make (its supplier charges paid since the second).
    const QString size = QStringLiteral("%1 %2 charges paid").arg(journalRows).arg(years);
    {
        QFile m(marker);
        // The book is reused only if the marker can be read, its text is the same, such as
        // "1000000 10 charges paid", and the database file exists. A change to what generate
        // writes needs a change in that text, or books already on disk go on being used.
        if (m.open(QIODevice::ReadOnly) && QString::fromLatin1(m.readAll()).trimmed() == size
            && QFile::exists(QDir(book.dataFolder).filePath(db::Database::fileName()))) {
            // The tags a later program declares, made as its start-up makes them.
            db::Database database = db::Database::open(book.dataFolder, db::Schema::application(), false);
            if (database.isOpen())
                database.addMissingTags();
            return book;
        }
    }
    // The marker goes first, so that a run broken off from here on leaves nothing that vouches for
    // an incomplete database.
    QFile::remove(marker);
    QFile::remove(QDir(book.dataFolder).filePath(db::Database::fileName()));
    {
        // The inner block destroys this Database before the marker is written.
        db::Database database = db::Database::open(book.dataFolder, db::Schema::application(), false);
        if (!database.isOpen()) {
            std::fprintf(stderr, "%s\n", qPrintable(db::Database::lastOpenError().toString()));
            return book;
        }
        generate(database.handle(), journalRows, years);
        // Follows generate, so that each index is built over the finished rows in one go.
        for (const QString &table : kTables)
            database.rebuildTags(table);
    }
    QFile m(marker);
    // If the marker can't be written the book still serves this run, but the next call generates
    // it again.
    if (m.open(QIODevice::WriteOnly))
        QTextStream(&m) << size << '\n';
    book.generated = true;
    return book;
}

}  // namespace bench
