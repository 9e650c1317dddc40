// Benchmark of a whole book against plain SQLite on the same file, in the same run.
//
//   QT_QPA_PLATFORM=offscreen build/tools/bench/bench_books [N ...]   (default 10000 100000)
//
// For each N it builds a book of N bank transactions through the program's own posting routines
// (deposits and withdrawals with their cash-journal rows, N/50 cheque payments, N/5 supplier
// charges of N/500 suppliers, every row but the last 300 reconciled), then does what a user does
// (saves, an import, window opens, a tick, start-up, the statement of a year, the aged creditors
// run, the supplier control centre) through the real routines and windows offscreen, and the
// same reads and writes with the sqlite3 C API on a connection of its own. It prints each
// action's time, the plain time and their ratio, and at the end how each action grew from the
// smallest book to the largest. Run by hand; figures go in the README.

#include "banking/BankAccounts.h"
#include "banking/BankEntry.h"
#include "banking/BankStatement.h"
#include "banking/LQBankRec.h"
#include "banking/LQBankTran.h"
#include "banking/LQBankTransView.h"
#include "banking/Reconciliation.h"
#include "banking/StatementImport.h"
#include "creditors/AgeingRun.h"
#include "creditors/ChargePosting.h"
#include "creditors/SupplierOps.h"
#include "creditors/SupplierPosting.h"
#include "data/ApplicationSchema.h"
#include "data/DebtorKeys.h"
#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Messages.h"
#include "startup/LQCoyOps.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Company 1, bank code ANZ and the account number in kAcct, joined by dashes. seedCompany() writes
// the account under these same parts, so a change to one must be made to all.
const QString kLink = QStringLiteral("1-ANZ-01-0123-0123456-00");
const QString kAcct = QStringLiteral("01-0123-0123456-00");
// Read once at the start, so a run that passes midnight still uses one date throughout.
const QDate kToday = QDate::currentDate();

// Questions are answered Yes, messages taken as read.
class Answers : public ui::MessageService {
public:
    // Answers at once, so no window waits for a person. Errors are printed and then answered like
    // the rest, so a failed save shows on stderr while the timing goes on.
    ui::Answer present(const ui::Message &m) override
    {
        if (m.kind == ui::MsgKind::Error)
            std::fprintf(stderr, "  message: %s\n", qPrintable(m.text));
        return m.buttons.contains(ui::Answer::Yes) ? ui::Answer::Yes : ui::Answer::Ok;
    }
    void beep(int) override {}
};

double micros(Clock::time_point from) { return std::chrono::duration<double, std::micro>(Clock::now() - from).count(); }

// The time spent in commits while an action runs, in microseconds: the plain side adds each
// COMMIT it runs; the engine's side is timed from the COMMIT its connection runs to the next
// statement or the action's end (`CommitClock` watches the connection's statements).
double g_commitUs = 0;

// The observer captures `this`, so the clock cannot be copied and the destructor takes the
// observer off before the object is gone.
class CommitClock {
public:
    explicit CommitClock(const db::Database &db) : m_db(db)
    {
        m_db.setStatementObserver([this](const QString &sql) {
            // The previous commit is closed before a new one is opened; the other way round, a
            // COMMIT would end its own span at once. A COMMIT seen at 100 us with the next
            // statement at 900 us adds 800 us.
            settle();
            if (sql.trimmed().compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0)
                m_since = Clock::now();
        });
    }
    ~CommitClock() { m_db.setStatementObserver({}); }
    CommitClock(const CommitClock &) = delete;
    CommitClock &operator=(const CommitClock &) = delete;
    // Ends a commit still running when the action ends.
    void settle()
    {
        if (m_since) {
            g_commitUs += micros(*m_since);
            // Emptied after adding, so a second call adds nothing. timeIt() can therefore call
            // settle() at the end of each run whether or not a commit is open.
            m_since.reset();
        }
    }

private:
    db::Database m_db;
    std::optional<Clock::time_point> m_since;
};

// Points at the clock that lives in measure() and is null outside it. The windows timed by
// emptyBook() therefore have no commit time, and both their medians are equal.
CommitClock *g_clock = nullptr;

// An action's median over several runs, in microseconds, and the median of the runs' time
// outside their commits.
struct Timing {
    double total = 0, besideCommit = 0;
};

// Median of several runs, in microseconds; `prepare` runs untimed before each.
Timing timeIt(int runs, const std::function<void()> &fn, const std::function<void()> &prepare = {})
{
    // The two medians are taken separately, so they may come from different runs.
    std::vector<double> t, beside;
    for (int r = 0; r < runs; ++r) {
        if (prepare)
            prepare();
        // Set to zero after `prepare`, so a commit made while preparing does not count against the
        // action.
        g_commitUs = 0;
        const auto start = Clock::now();
        fn();
        if (g_clock)
            g_clock->settle();
        const double total = micros(start);
        t.push_back(total);
        beside.push_back(total - g_commitUs);
    }
    std::sort(t.begin(), t.end());
    std::sort(beside.begin(), beside.end());
    return {t[t.size() / 2], beside[beside.size() / 2]};
}

QString amountsText(double us)
{
    // Seconds from 1e6 us up, milliseconds below that, with a second decimal under 10 ms: 1234567
    // gives 1.23 s, 45600 gives 45.6 ms and 4560 gives 4.56 ms.
    return us >= 1e6 ? QString::number(us / 1e6, 'f', 2) + QStringLiteral(" s")
                     : QString::number(us / 1e3, 'f', us < 1e4 ? 2 : 1) + QStringLiteral(" ms");
}

// The plain side: statements of the sqlite3 C API with bound values, prepared once.
class Plain {
public:
    explicit Plain(const QString &file)
    {
        sqlite3_open(QFile::encodeName(file).constData(), &m_db);
        // The program keeps its own connection to this file open, so a lock held there is waited
        // for, up to five seconds, instead of failing the statement at once.
        sqlite3_busy_timeout(m_db, 5000);
        // The setting belongs to the connection and not to the file, so the plain side sets it for
        // itself. With FULL, each of its commits waits for the disk.
        exec("PRAGMA synchronous=FULL");
    }
    ~Plain()
    {
        // The kept statements are finalized first, because sqlite3_close() refuses to close a
        // connection that still has any.
        for (auto &[sql, stmt] : m_statements)
            sqlite3_finalize(stmt);
        sqlite3_close(m_db);
    }
    void exec(const char *sql)
    {
        // The exact text COMMIT is what gets timed, so a plain action that writes must end its
        // transaction with this very string.
        const bool commit = std::strcmp(sql, "COMMIT") == 0;
        const auto start = Clock::now();
        sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
        if (commit)
            g_commitUs += micros(start);
    }
    // Runs a statement with values; calls `row` for each row; the number of rows.
    int run(const char *sql, std::initializer_list<QVariant> values = {},
            const std::function<void(sqlite3_stmt *)> &row = {})
    {
        // The map is keyed by the SQL text, and a text seen for the first time gets a null entry
        // that is prepared below. The cost of preparing therefore falls in the first run, and the
        // median passes over it.
        sqlite3_stmt *&stmt = m_statements[sql];
        if (!stmt && sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "plain: %s: %s\n", sqlite3_errmsg(m_db), sql);
            return 0;
        }
        int i = 1;
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so the texts must live
        // until the last step. When the vector grows it moves the QByteArray objects, but their
        // characters stay where they are.
        std::vector<QByteArray> keep;
        for (const QVariant &v : values) {
            if (v.isNull()) {
                sqlite3_bind_null(stmt, i);
            } else if (v.typeId() == QMetaType::Double) {
                sqlite3_bind_double(stmt, i, v.toDouble());
            } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
                sqlite3_bind_int64(stmt, i, v.toLongLong());
            } else {
                // Dates are bound as ISO text, so that the comparisons and ORDER BY in the SQL
                // follow the calendar.
                keep.push_back(v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate).toUtf8()
                                                              : v.toString().toUtf8());
                sqlite3_bind_text(stmt, i, keep.back().constData(), int(keep.back().size()), SQLITE_STATIC);
            }
            ++i;
        }
        int n = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++n;
            if (row)
                row(stmt);
        }
        // The reset ends the statement's read, which would otherwise stay open on the file;
        // clearing the bindings drops the pointers into `keep` before it is destroyed.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return n;
    }
    qint64 lastId() const { return sqlite3_last_insert_rowid(m_db); }

private:
    sqlite3 *m_db = nullptr;
    std::map<std::string, sqlite3_stmt *> m_statements;
};

// ---- the book

void seedCompany(db::Database &db)
{
    db.exec(QStringLiteral("UPDATE LQCNTRL SET BUSNAME = 'Harbour Traders', BUSCODE = 'HARB', GSTENABLED = 1, "
                           "GSTPERCENT = 15, GSTTYPE = 'P' WHERE COYCODE = 1"));
    // Adds one row through the program's own table class, in a table opened for that row alone.
    auto insert = [&](const QString &table, const QList<std::pair<QString, QVariant>> &values) {
        db::Table t(db, table);
        t.open();
        t.insert();
        for (const auto &[f, v] : values)
            t.setValue(f, v);
        t.post();
    };
    // The two accounts that entry() names as its purposes, 200 for deposits and 400 for
    // withdrawals. The charges and cheques also use 400, so both must exist before anything is
    // posted.
    for (const auto &[code, descr, type] : {std::tuple{"200", "Sales", "INC"}, std::tuple{"400", "Office expenses", "EXP"}})
        insert(QStringLiteral("LQACCDET"), {{"COYCODE", "1"}, {"ACCTCODE", code}, {"FULLCODE", QString("0-") + code},
                                             {"DESCR", descr}, {"LINKCODE", "0"}, {"TYPECODE", type},
                                             {"GSTAPPLIES", 1}, {"ACTACTIVE", 1}});
    insert(QStringLiteral("LQBKHDR"), {{"BANKCODE", "ANZ"}, {"BANKNAME", "ANZ Bank"}});
    // The start date lies five calendar years back, at least 1826 days with the leap day, and so
    // before the book's first row at 1825 days. The opening and current balances start equal, with
    // nothing posted yet.
    insert(QStringLiteral("LQBNKACT"), {{"COYCODE", "1"}, {"BANKLINK", kLink}, {"ACCTNO", kAcct}, {"BANKCODE", "ANZ"},
                                         {"DESC", "Cheque account"}, {"DEFAULT", 1}, {"ALLOWOD", 1},
                                         {"ODAMOUNT", 1e9}, {"CURRBAL", 1000.0}, {"OPENBAL", 1000.0},
                                         {"LINKCODE", "1"}, {"STARTDATE", kToday.addYears(-5)}});
}

banking::BankEntry entry(int i, const QDate &date)
{
    banking::BankEntry e;
    e.coyCode = 1;
    e.bankLink = kLink;
    // Every third row is a withdrawal, and the amounts go round in 97 steps from 3.17 to 307.49.
    // Row 0 is a withdrawal of 3.17, row 1 a deposit of 6.34.
    e.type = i % 3 == 0 ? banking::EntryType::Withdrawal : banking::EntryType::Deposit;
    e.purpose = e.type == banking::EntryType::Deposit ? QStringLiteral("200") : QStringLiteral("400");
    e.date = date;
    e.amount = banking::signedAmount(e.type, (i % 97 + 1) * 3.17);
    e.source = QStringLiteral("Misc");
    e.narrative = QStringLiteral("Entry %1").arg(i);
    return e;
}

// Posts in runs of a few thousand inside one transaction each, as a long import would.
void inRuns(db::Database &db, int count, const std::function<void(int)> &post)
{
    for (int from = 0; from < count; from += 5000) {
        db::Transaction tx(db);
        // The last run stops at `count`: 12,000 rows give runs from 0, 5000 and 10000, the third
        // with 2,000 rows. `post` gets the row's number in the whole, not in its run.
        for (int i = from; i < std::min(count, from + 5000); ++i)
            post(i);
        tx.commit();
    }
}

// The order matters: charges and cheques name suppliers by code and post to account 400, so the
// company and the suppliers come first, and the ticks last, when the rows exist.
void buildBook(db::Database &db, int n)
{
    seedCompany(db);
    // 10,000 rows give 20 suppliers and 2,000 charges. Small books still get ten suppliers, which
    // also keeps `i % suppliers` from dividing by zero.
    const int suppliers = std::max(10, n / 500), charges = n / 5;
    const int days = 5 * 365;
    inRuns(db, suppliers, [&](int i) {
        creditors::SupplierInput s;
        s.suppCode = QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
        s.busName = QStringLiteral("Supplier %1").arg(i);
        s.gstReg = true;
        creditors::addSupplier(db, 1, s);
    });
    inRuns(db, charges, [&](int i) {
        creditors::ChargeHeaderInput c;
        c.invoiceNo = QStringLiteral("I%1").arg(i, 7, 10, QLatin1Char('0'));
        c.entryDate = kToday.addDays(-days + qint64(i) * days / std::max(1, charges));
        c.dueDate = c.entryDate.addDays(30);
        c.desc = QStringLiteral("Goods");
        QString key;
        // The charges go round the suppliers in turn, and the key handed back here ties the line
        // below to its charge.
        creditors::addCharge(db, 1, QStringLiteral("S%1").arg(i % suppliers, 5, 10, QLatin1Char('0')), c, &key);
        creditors::addChargeLine(db, key, {QStringLiteral("400"), QStringLiteral("Goods"), (i % 50 + 1) * 11.5, 0.0});
    });
    inRuns(db, n, [&](int i) {
        // Spreads the rows evenly, oldest first. With 10,000 rows the last falls on 9999 x 1825 /
        // 10000 = 1824 days, which is yesterday, so rows dated today come from the actions timed
        // later. The product is 64 bits wide because i x 1825 leaves the range of int at about
        // 1.18 million rows.
        const QDate date = kToday.addDays(-days + qint64(i) * days / n);
        // Rows 49, 99, 149 and so on are cheques and leave the lambda early, without drawing a
        // reference number. Row 49 is paid as -((9 + 1) x 9.5) = -95.00.
        if (i % 50 == 49) {
            banking::ImportLine l;
            l.kind = banking::LineKind::Cheque;
            l.line.date = date;
            l.line.amount = -((i % 40 + 1) * 9.5);
            l.line.payee = QStringLiteral("Cheque %1").arg(i);
            l.acctCode = QStringLiteral("400");
            l.chequeNo = 100000 + i;
            l.suppCode = QStringLiteral("S%1").arg(i % suppliers, 5, 10, QLatin1Char('0'));
            banking::postImportLine(db, 1, kLink, l);
            return;
        }
        banking::BankEntry e = entry(i, date);
        // The number is drawn first because the posted row carries it.
        e.refNo = *banking::takeNextRefNo(db, kLink);
        banking::postBankEntry(db, e);
    });
    // The bank's statements so far: everything but the last few hundred rows is ticked.
    std::vector<qint64> rows;
    {
        // The record numbers are gathered before any row is ticked, so the updates cannot disturb
        // the walk, and the block lets the table go before the writing starts.
        db::Table t(db, QStringLiteral("LQBNKTR"));
        t.setIndexName(QStringLiteral("BANKDATE"));
        t.setRange(kLink);
        t.open();
        for (t.first(); !t.eof(); t.next())
            rows.push_back(t.recNo());
    }
    // The rows are in the order of the BANKDATE index, and the last 300 in it stay open. A book
    // with fewer rows than that gets no ticks, since the max() turns a negative count into 0.
    inRuns(db, std::max(0, int(rows.size()) - 300), [&](int i) { banking::setReconciled(db, rows[size_t(i)], true); });
}

// ---- the actions

struct Result {
    // Also the key by which main() finds the empty company's time for the same window, so the
    // texts here and in emptyBook() must match to the letter.
    QString action;
    Timing engine, plain;
};

// The window painted as a user would see it: rendered whole into an image.
void paint(QWidget &form) { (void)form.grab(); }

void showForm(ui::Form &form)
{
    // No event loop runs, so showing, activating and painting are each forced here, within the
    // caller's time. The caller sets the company on the form before this call.
    form.show();
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    form.deliverPendingActivation();
    paint(form);
}

// The plain reads a window makes to open: the company's name, the default account and the
// last page of its rows.
void plainOpenAccount(Plain &p)
{
    p.run("SELECT BUSNAME FROM LQCNTRL WHERE COYCODE = ?", {1});
    p.run("SELECT * FROM LQBNKACT WHERE COYCODE = ? AND \"DEFAULT\" = 1", {QStringLiteral("1")});
    // All the sort columns run downwards, so an index on them can be read from its end and the
    // read stops after 50 rows, however long the account is.
    p.run("SELECT * FROM LQBNKTR WHERE BANKLINK = ? ORDER BY BANKLINK DESC, TRANDATE DESC, TRANNUM DESC, rowid DESC "
          "LIMIT 50",
          {kLink});
}

// The plain writes of a deposit: its number, its check, its rows and the balance.
void plainDeposit(Plain &p, int i, bool withNumber = true)
{
    qint64 account = 0;
    double balance = 0;
    if (withNumber) {
        // The number is drawn in a transaction of its own, so a deposit with its number costs two
        // commits.
        p.exec("BEGIN IMMEDIATE");
        p.run("SELECT rowid, CURRBAL FROM LQBNKACT WHERE BANKLINK = ?", {kLink},
              [&](sqlite3_stmt *s) { account = sqlite3_column_int64(s, 0); });
        p.run("UPDATE LQBNKACT SET LASTREFNO = LASTREFNO + 1 WHERE rowid = ?", {account});
        p.exec("COMMIT");
    }
    p.run("SELECT * FROM LQACCDET WHERE COYCODE = ? AND ACCTCODE = ?", {QStringLiteral("1"), QStringLiteral("200")});
    p.run("SELECT AMOUNT FROM LQBNKTR WHERE BANKLINK = ? AND TRANDATE = ?", {kLink, kToday});
    // IMMEDIATE takes the write lock before the balance is read. No other connection can then
    // change it between this read and the UPDATE that writes balance + 12.34.
    p.exec("BEGIN IMMEDIATE");
    p.run("SELECT rowid, CURRBAL FROM LQBNKACT WHERE BANKLINK = ?", {kLink}, [&](sqlite3_stmt *s) {
        account = sqlite3_column_int64(s, 0);
        balance = sqlite3_column_double(s, 1);
    });
    p.run("INSERT INTO LQBNKTR (BANKLINK, FULLLINK, FULLCODE, LINKCODE, BANKCODE, COYCODE, BRANCH, TRANDATE, TRANTYPE, "
          "AMOUNT, BANKACCT, PURPOSE, CONFIRMED, RECONCILED, CSHACCDET, SOURCE, REASON, TRANNUM, BNKTRNLNK) "
          "VALUES (?, ?, ?, ?, ?, 1, 0, ?, 'DEP', ?, ?, '200', 0, 0, 0, 'Misc', ?, ?, ?)",
          {kLink, QStringLiteral("ANZ-01-0123-0123456-00-1"), QStringLiteral("1-200"), QStringLiteral("1"),
           QStringLiteral("ANZ"), kToday, 12.34, kAcct, QStringLiteral("Plain %1").arg(i), 900000 + i,
           QStringLiteral("ANZ-01-0123-0123456-00-%1").arg(900000 + i)});
    p.run("UPDATE LQBNKACT SET CURRBAL = ? WHERE rowid = ?", {balance + 12.34, account});
    // The tax is the part held in the amount at 15 percent: 12.34 x 15 / 115 = 1.61.
    p.run("INSERT INTO LQACTTR (ACCTCODE, FULLCODE, SRCHCODE, REF, COYCODE, LINKCODE, DESC, AMOUNT, BUSAMT, GSTAMT, "
          "TRANNUM, TRANDATE, BNKTRNLNK, BNKLINKNO, HASBNKACCT, BANKACCT, TRANTYPE, REASON) "
          "VALUES ('200', '1-200', ?, ?, '1', '1', ?, 12.34, 12.34, 1.61, ?, ?, ?, ?, 1, ?, 'I', 'DEP')",
          {QStringLiteral("1-200-%1").arg(900000 + i), QString::number(900000 + i), QStringLiteral("Misc-Plain"),
           900000 + i, kToday, QStringLiteral("ANZ-01-0123-0123456-00-%1-1").arg(900000 + i),
           QStringLiteral("ANZ-01-0123-0123456-00-%1").arg(900000 + i), kAcct});
    p.exec("COMMIT");
}

void openTranWindow()
{
    // The form is a local, so the time includes building it and tearing it down again as well as
    // showing it.
    TLQBankTranForm form;
    form.iCoyCode = 1;
    showForm(form);
}

void openBankingWindow()
{
    TLQBankTransViewForm form;
    form.iCoyCode = 1;
    showForm(form);
}

void startUp()
{
    TLQCoyOpsForm form;
    showForm(form);
    form.close();
}

void openSupplierCentre()
{
    TSupplierOpsForm form;
    form.iCoyCode = 1;
    showForm(form);
    form.close();
}

// The number the actions give their rows (payees, amounts); a kept book carries it on from the
// last run, so that no import line repeats a row the book already holds.
int g_serial = 0;

QList<Result> measure(db::Database &db, const QString &file, int n)
{
    QList<Result> out;
    // Watches the program's connection for as long as the actions run; the plain side adds its own
    // commits in Plain::exec().
    CommitClock clock(db);
    g_clock = &clock;
    Plain p(file);
    int &serial = g_serial;
    const int runs = 9;

    // Braced values are evaluated from left to right, so the program's side of each action runs in
    // full before the plain side. Both draw on the same serial, so no number is used twice.
    out.append({QStringLiteral("save one deposit (check + post)"), timeIt(runs, [&] {
                    banking::BankEntry e = entry(++serial, kToday);
                    e.refNo = *banking::reserveNextRefNo(db, kLink);
                    banking::checkBankEntry(db, e);
                    banking::postBankEntry(db, e);
                }),
                timeIt(runs, [&] { plainDeposit(p, ++serial); })});

    // Three runs instead of nine, since each posts 20 lines.
    out.append({QStringLiteral("import a 20-line statement"), timeIt(3, [&] {
                    QList<banking::ImportLine> lines;
                    for (int i = 0; i < 20; ++i) {
                        banking::ImportLine l;
                        l.kind = banking::LineKind::Deposit;
                        l.line.date = kToday;
                        // An amount of its own: a line with the date and amount of a row the
                        // account holds is a possible double, left out, and posts nothing.
                        l.line.payee = QStringLiteral("Import %1").arg(++serial);
                        // Amounts run from 10.00 to 1009.99 and repeat only after 100,000 serials:
                        // serial 37 gives 10.37.
                        l.line.amount = 10.0 + 0.01 * (serial % 100000);
                        l.acctCode = QStringLiteral("200");
                        lines << l;
                    }
                    banking::importStatementLines(db, 1, kLink, lines);
                }),
                timeIt(3, [&] {
                    for (int i = 0; i < 20; ++i)
                        plainDeposit(p, ++serial);
                })});

    out.append({QStringLiteral("open the bank transaction window"), timeIt(runs, openTranWindow),
                timeIt(runs, [&] { plainOpenAccount(p); })});

    {
        // One window stays open for all the runs, so this times the save and not the opening. The
        // block closes it before the next action begins.
        TLQBankTranForm form;
        form.iCoyCode = 1;
        showForm(form);
        out.append({QStringLiteral("Add, type, Save there"), timeIt(runs, [&] {
                        form.AddBtn->click();
                        form.AmountEdit->setText(QStringLiteral("45.67"));
                        form.PurposeEdit->setText(QStringLiteral("200"));
                        form.NarrativeEdit->setText(QStringLiteral("Window %1").arg(++serial));
                        form.SaveBtn->click();
                        paint(form);
                    }),
                    timeIt(runs, [&] {
                        plainDeposit(p, ++serial);
                        // After its deposit the plain side reads up to 50 rows from today on,
                        // standing for the list the window shows again after a save.
                        p.run("SELECT * FROM LQBNKTR WHERE BANKLINK = ? AND TRANDATE >= ? ORDER BY BANKLINK, TRANDATE, "
                              "TRANNUM, rowid LIMIT 50",
                              {kLink, kToday});
                    })});
        // What painting the window costs by itself, part of the figure above.
        out.append({QStringLiteral("  of which painting the window"), timeIt(runs, [&] { paint(form); }), {}});
    }

    out.append({QStringLiteral("open the banking window of the account"), timeIt(runs, openBankingWindow),
                timeIt(runs, [&] { plainOpenAccount(p); })});

    {
        TLQBankRecForm form;
        form.iCoyCode = 1;
        showForm(form);
        form.StatementDateEdit->setDate(kToday);
        out.append({QStringLiteral("tick one row in the reconciliation"), timeIt(runs, [&] {
                        form.TickBtn->click();
                        paint(form);
                    }),
                    timeIt(runs, [&] {
                        qint64 row = 0;
                        p.run("SELECT rowid FROM LQBNKTR WHERE BANKLINK = ? ORDER BY BANKLINK, TRANDATE, TRANNUM, rowid "
                              "LIMIT 1",
                              {kLink}, [&](sqlite3_stmt *s) { row = sqlite3_column_int64(s, 0); });
                        p.exec("BEGIN IMMEDIATE");
                        p.run("SELECT * FROM LQBNKTR WHERE rowid = ?", {row});
                        // 1 - RECONCILED turns the tick over, 0 to 1 and back, so every run
                        // changes the row and none writes the value already there.
                        p.run("UPDATE LQBNKTR SET RECONCILED = 1 - RECONCILED WHERE rowid = ?", {row});
                        p.exec("COMMIT");
                        p.run("SELECT * FROM LQBNKTR WHERE rowid = ?", {row});
                    })});
        out.append({QStringLiteral("  of which painting the window"), timeIt(runs, [&] { paint(form); }), {}});
    }

    const auto plainStartUp = [&](Plain &q) {
        q.run("SELECT * FROM LQCNTRL WHERE COYCODE = ?", {1});
        q.run("SELECT ACCTNO, \"DESC\", CURRBAL FROM LQBNKACT WHERE COYCODE = ? ORDER BY ACCTNO", {QStringLiteral("1")});
        // Income and expenses are summed in one pass over the year that starts on 1 April. From
        // April on that is this year's, before that last year's: in February 2024 the range starts
        // on 1 April 2023.
        q.run("SELECT SUM(CASE WHEN TRANTYPE = 'I' THEN IFNULL(AMOUNT, 0) ELSE 0 END), SUM(CASE WHEN TRANTYPE = 'E' THEN "
              "IFNULL(AMOUNT, 0) ELSE 0 END) FROM LQACTTR WHERE COYCODE = ? AND TRANDATE >= ? AND TRANDATE <= ?",
              {QStringLiteral("1"), QDate(kToday.month() >= 4 ? kToday.year() : kToday.year() - 1, 4, 1), kToday});
        q.run("SELECT SUM(IFNULL(AMOUNT, 0) + IFNULL(TOTDEBIT, 0) - (IFNULL(AMTPAID, 0) + IFNULL(TOTCREDIT, 0) + "
              "IFNULL(WROFF, 0) + IFNULL(REFUND, 0))) FROM DEBTORS WHERE COYCODE = ?",
              {QStringLiteral("1")});
        q.run("SELECT SUM(AMOUNT) FROM TRANJOU WHERE COYCODE = ? AND PAYEE = 'C' AND PAY_DATE >= ? AND PAY_DATE <= ?",
              {QStringLiteral("1"), kToday.addYears(-1), kToday});
        q.run("SELECT SUM(IFNULL(AMOUNT, 0) - IFNULL(TOTCREDIT, 0) + IFNULL(TOTDEBIT, 0) - IFNULL(AMTPAID, 0)) FROM "
              "CREDITORS WHERE COYCODE = ?",
              {QStringLiteral("1")});
    };
    out.append({QStringLiteral("start-up to the main window"), timeIt(5, startUp), timeIt(5, [&] { plainStartUp(p); })});

    out.append({QStringLiteral("bank statement's data for a year"), timeIt(3, [&] {
                    banking::computeBankStatement(db, 1, kAcct, kToday.addYears(-1), kToday);
                }),
                timeIt(3, [&] {
                    // The opening balance takes the dates before the first day and the read below
                    // includes both end days, so no row is counted twice or left out.
                    p.run("SELECT SUM(AMOUNT) FROM LQBNKTR WHERE COYCODE = ? AND BANKACCT = ? AND TRANDATE < ?",
                          {1, kAcct, kToday.addYears(-1)});
                    double balance = 0;
                    p.run("SELECT TRANDATE, TRANNUM, TRANTYPE, REASON, AMOUNT FROM LQBNKTR WHERE COYCODE = ? AND "
                          "BANKACCT = ? AND TRANDATE >= ? AND TRANDATE <= ? ORDER BY TRANDATE, TRANNUM, rowid",
                          {1, kAcct, kToday.addYears(-1), kToday},
                          [&](sqlite3_stmt *s) { balance += sqlite3_column_double(s, 4); });
                })});

    out.append({QStringLiteral("aged creditors run"), timeIt(3, [&] {
                    QString key;
                    creditors::buildAgedCreditorsRun(db, 1, kToday, &key);
                    // The run is emptied again within the time, so each run starts from the same
                    // state. The plain side deletes its rows for the same reason.
                    data::emptyAgeingRun(db, key);
                }),
                timeIt(3, [&] {
                    std::vector<QString> codes;
                    p.run("SELECT SUPPCODE, SUPPCOY, BUSNAME, FULLNAME FROM LQSUPP WHERE COYNO = ? ORDER BY SUPPCODE", {1},
                          [&](sqlite3_stmt *s) {
                              codes.push_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))));
                          });
                    // The charges summed by supplier and month bucket in SQL, as the best plain read.
                    std::map<QString, double> due;
                    const QDate month(kToday.year(), kToday.month(), 1);
                    // The numbered parameters let one date serve several tests. On 15 March ?1 is
                    // 1 March, ?2 is 1 February and ?3 is 1 January, so a charge due on 20
                    // February falls in the second sum. TOTAL gives 0.0 and not NULL for a bucket
                    // without rows.
                    p.run("SELECT SUPPCODE, TOTAL(CASE WHEN DUEDATE >= ?1 THEN ROUND(AMOUNT - TOTCREDIT + TOTDEBIT - "
                          "AMTPAID, 2) END), TOTAL(CASE WHEN DUEDATE < ?1 AND DUEDATE >= ?2 THEN ROUND(AMOUNT - TOTCREDIT + "
                          "TOTDEBIT - AMTPAID, 2) END), TOTAL(CASE WHEN DUEDATE < ?2 AND DUEDATE >= ?3 THEN ROUND(AMOUNT - "
                          "TOTCREDIT + TOTDEBIT - AMTPAID, 2) END), TOTAL(CASE WHEN DUEDATE < ?3 THEN ROUND(AMOUNT - "
                          "TOTCREDIT + TOTDEBIT - AMTPAID, 2) END) FROM CREDITORS WHERE COYCODE = ?4 AND DUEDATE <= ?5 "
                          "GROUP BY SUPPCODE ORDER BY SUPPCODE",
                          {month, month.addMonths(-1), month.addMonths(-2), QStringLiteral("1"), kToday},
                          [&](sqlite3_stmt *s) {
                              due[QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)))] =
                                  sqlite3_column_double(s, 1) + sqlite3_column_double(s, 2) +
                                  sqlite3_column_double(s, 3) + sqlite3_column_double(s, 4);
                          });
                    p.exec("BEGIN IMMEDIATE");
                    // Goes by the supplier list and not by the sums, so a supplier without charges
                    // gets a row too: due[code] then makes an entry of 0.
                    for (const QString &code : codes)
                        p.run("INSERT INTO WOBDEBT (COYCODE, KEYCODE, CLIENTDESC, AMOUNTDUE) VALUES (1, 'plain', ?, ?)",
                              {code, due[code]});
                    p.exec("COMMIT");
                    p.run("DELETE FROM WOBDEBT WHERE KEYCODE = 'plain'");
                })});

    out.append({QStringLiteral("supplier control centre"), timeIt(runs, openSupplierCentre),
                timeIt(runs, [&] {
                    int read = 0;
                    p.run("SELECT S.SUPPCODE, S.BUSNAME, (SELECT TOTAL(C.AMOUNT - C.TOTCREDIT + C.TOTDEBIT - C.AMTPAID) "
                          "FROM CREDITORS C WHERE C.COYCODE = ? AND C.SUPPCODE = S.SUPPCODE) FROM LQSUPP S WHERE "
                          "S.COYNO = ? ORDER BY S.SUPPCODE",
                          {QStringLiteral("1"), 1}, [&](sqlite3_stmt *) { ++read; });
                })});
    (void)n;
    // Cleared before `clock` goes out of scope, so that a later timeIt() does not reach a
    // destroyed object.
    g_clock = nullptr;
    return out;
}

// The windows on a company with one account and nothing posted: what building the window costs
// before it reads a book.
std::map<QString, Timing> emptyBook()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    // The shared connection is closed before the alias is pointed at another folder, so the next
    // forAlias() opens the new one.
    db::Database::closeShared();
    db::setAliasFolder(QStringLiteral("KDW"), QDir(dir.path()).filePath(QStringLiteral("data")));
    db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    seedCompany(db);
    std::map<QString, Timing> t;
    t[QStringLiteral("open the bank transaction window")] = timeIt(9, openTranWindow);
    t[QStringLiteral("open the banking window of the account")] = timeIt(9, openBankingWindow);
    t[QStringLiteral("start-up to the main window")] = timeIt(5, startUp);
    t[QStringLiteral("supplier control centre")] = timeIt(9, openSupplierCentre);
    // The local handle is let go before the shared connection is closed, and both before the
    // temporary folder is removed at the end of the function.
    db = db::Database();
    db::Database::closeShared();
    return t;
}

}  // namespace

// The offscreen platform's notes on window hints say nothing about the figures.
void quietNotes(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Debug messages are dropped along with the size hint notes; other messages still reach
    // stderr.
    if (type != QtDebugMsg && !text.contains(QLatin1String("propagateSizeHints")))
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before QApplication, so messages from its start pass through the filter as well.
    qInstallMessageHandler(quietNotes);
    QApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << std::atoi(argv[i]);
    if (sizes.isEmpty())
        sizes = {10000, 100000};
    // Comes before the first opening of a database, which happens in emptyBook().
    data::declareApplicationSchema();
    Answers answers;
    ui::installMessageService(&answers);
    QTemporaryDir programDir;
    db::setProgramFolder(programDir.path());

    // The windows' own cost, before any book.
    const std::map<QString, Timing> empty = emptyBook();

    QList<QList<Result>> all;
    // TV_BENCH_KEEP names a folder that keeps each book (DIR/N/data) for the next run: a 1M book
    // takes about half an hour to build. A kept book is opened as it stands, as an older book is
    // by a newer program (what the newer program keeps is filled on its first opening); the
    // actions' own saves and imports stay in it from run to run.
    const QString keep = qEnvironmentVariable("TV_BENCH_KEEP");
    for (int n : sizes) {
        QTemporaryDir dir;
        const QString folder = keep.isEmpty() ? QDir(dir.path()).filePath(QStringLiteral("data"))
                                              : QDir(keep).filePath(QStringLiteral("%1/data").arg(n));
        // Written after the actions have ended, so finding it means an earlier run got through
        // both the build and the measuring. It holds the last serial used.
        const QString builtMark = QDir(folder).filePath(QStringLiteral("bench-built"));
        const bool kept = !keep.isEmpty() && QFileInfo::exists(builtMark);
        // A new book counts from zero; a kept one goes on from its mark, because the rows of
        // earlier runs are still in it.
        g_serial = 0;
        if (kept) {
            QFile mark(builtMark);
            if (mark.open(QIODevice::ReadOnly))
                g_serial = mark.readAll().trimmed().toInt();
        }
        QDir().mkpath(folder);
        db::Database::closeShared();
        db::setAliasFolder(QStringLiteral("KDW"), folder);
        // Started before the opening, so a kept book's figure is the opening alone and a new
        // book's covers opening and building.
        const auto start = Clock::now();
        db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
        if (kept) {
            std::printf("kept book of %d bank transactions opened in %.1f s (%.0f MB)\n", n, micros(start) / 1e6,
                        double(QFileInfo(db.filePath()).size()) / 1e6);
        } else {
            buildBook(db, n);
            std::printf("book of %d bank transactions built in %.1f s (%.0f MB)\n", n, micros(start) / 1e6,
                        double(QFileInfo(db.filePath()).size()) / 1e6);
        }
        std::printf("%-40s %10s %10s %12s %10s %10s %8s %8s\n", "action", "engine", "no commit", "empty book", "plain",
                    "no commit", "ratio", "no commit");
        const QList<Result> results = measure(db, db.filePath(), n);
        // Rewritten on every run with a kept folder, since the actions have just used more
        // serials.
        if (!keep.isEmpty()) {
            QFile mark(builtMark);
            if (!mark.open(QIODevice::WriteOnly) || mark.write(QByteArray::number(g_serial)) < 0)
                std::fprintf(stderr, "cannot mark the kept book %s\n", qPrintable(builtMark));
        }
        for (const Result &r : results) {
            const auto e = empty.find(r.action);
            // The part beside the commit is shown for the actions that commit.
            const bool commits = r.plain.besideCommit < r.plain.total;
            const auto beside = [&](const Timing &t) { return commits ? amountsText(t.besideCommit) : QString(); };
            const auto ratio = [](double a, double b) {
                // The painting lines have no plain side, so their time is 0 and the ratio stays
                // blank instead of dividing by it.
                return b > 0 ? QStringLiteral("%1x").arg(a / b, 0, 'f', 2) : QString();
            };
            std::printf("%-40s %10s %10s %12s %10s %10s %8s %8s\n", qPrintable(r.action),
                        qPrintable(amountsText(r.engine.total)), qPrintable(beside(r.engine)),
                        e == empty.end() ? "" : qPrintable(amountsText(e->second.total)),
                        r.plain.total > 0 ? qPrintable(amountsText(r.plain.total)) : "", qPrintable(beside(r.plain)),
                        qPrintable(ratio(r.engine.total, r.plain.total)),
                        commits ? qPrintable(ratio(r.engine.besideCommit, r.plain.besideCommit)) : "");
        }
        std::printf("\n");
        // Pushes this book's table out now, as the next book may take long to build and redirected
        // output is buffered.
        std::fflush(stdout);
        all << results;
        // The handle and the shared connection go before the end of the pass, where `dir` removes
        // its folder.
        db = db::Database();
        db::Database::closeShared();
    }
    // Compares the first and last sizes as given, pairing actions by position, which works because
    // measure() appends the same list each time. From 10,000 to 100,000 rows, about 1x means the
    // action does not feel the size and about 10x that it grows in step.
    if (all.size() > 1) {
        std::printf("growth from %d to %d rows (engine time, larger / smaller)\n", sizes.first(), sizes.last());
        for (qsizetype i = 0; i < all.first().size(); ++i)
            std::printf("%-42s %7.2fx\n", qPrintable(all.first()[i].action),
                        all.last()[i].engine.total / all.first()[i].engine.total);
        // at() throws when the name is missing, so an action whose text begins with start-up needs
        // an entry of the same text in emptyBook().
        for (const Result &r : all.last())
            if (r.action.startsWith(QLatin1String("start-up")))
                std::printf("start-up on the largest book / an empty company: %.2fx\n",
                            r.engine.total / empty.at(r.action).total);
    }
    // `answers` is a local of main(), so it is taken out of service before it is destroyed.
    ui::installMessageService(nullptr);
    return 0;
}
