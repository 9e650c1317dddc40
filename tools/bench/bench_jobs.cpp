// Benchmark of the job list and the job card deletion checks against plain SQLite on the same
// file, in the same run.
//
//   build/tools/bench/bench_jobs [customers] [invoices]     (default 20,000 and 100,000)
//
// A generated book in company 1: the customers, three job cards each (60,000 at the default
// size, a tenth of them closed, each with a bar code), the invoices with one line, a debtor row
// and a receipt each (one invoice in ten for a job), a write-off and a credit note for one
// invoice in fifty, billed time, materials and plant entries for one job in five, and a second
// company of the same size. For each action it prints the time through the program (the real
// windows, offscreen, or the routine a window calls), the time of the same statements run with
// the sqlite3 C API, and their ratio. Run by hand; figures go in the README.

#include "data/ApplicationSchema.h"
#include "jobs/JobCards.h"
#include "jobs/ListJobs.h"
#include "jobs/WOBJobs.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Values.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 9;
constexpr int kShownRows = 30;  // the rows the list shows at once
constexpr int kJobsPerCustomer = 3;

volatile size_t g_sink = 0;

double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

double elapsed(const std::function<void()> &fn)
{
    const auto start = Clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const char *what, double program, double plain)
{
    std::printf("%-58s %10.2f ms %10.2f ms %8.2fx\n", what, program, plain, program / plain);
}

// Runs the program's way and plain SQLite's way in turn, so that both meet the same load on a
// shared machine, and reports the medians of each.
void compare(const char *what, const std::function<void(int run)> &program, const std::function<void(int run)> &plainWay)
{
    std::vector<double> p, q;
    for (int r = 0; r < kRuns; ++r) {
        p.push_back(elapsed([&] { program(r); }));
        q.push_back(elapsed([&] { plainWay(r); }));
    }
    report(what, median(p), median(q));
}

// The same for opening a window: building it, showing it, its first activation and reading
// what it shows; closing it is not counted.
void compareWindow(const char *what, const std::function<std::unique_ptr<ui::Form>()> &open,
                   const std::function<void(int run)> &plainWay)
{
    std::vector<double> p, q;
    for (int r = 0; r < kRuns; ++r) {
        std::unique_ptr<ui::Form> form;
        p.push_back(elapsed([&] { form = open(); }));
        form->hide();
        form.reset();
        q.push_back(elapsed([&] { plainWay(r); }));
    }
    report(what, median(p), median(q));
}

// ---- plain SQLite

struct Plain {
    sqlite3 *db = nullptr;

    sqlite3_stmt *prepare(const QByteArray &sql) const
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql.constData(), sqlite3_errmsg(db));
        return s;
    }
    static void bindText(sqlite3_stmt *s, int i, const QByteArray &v) { sqlite3_bind_text(s, i, v.constData(), -1, SQLITE_TRANSIENT); }
    // Binds values by name, as the program's statements name them.
    static void bind(sqlite3_stmt *s, const QVariantMap &values)
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const int i = sqlite3_bind_parameter_index(s, (QLatin1Char(':') + it.key()).toUtf8().constData());
            if (i <= 0)
                continue;
            if (it.value().typeId() == QMetaType::QString)
                bindText(s, i, it.value().toString().toUtf8());
            else if (it.value().typeId() == QMetaType::Double)
                sqlite3_bind_double(s, i, it.value().toDouble());
            else
                sqlite3_bind_int64(s, i, it.value().toLongLong());
        }
    }
    // Runs a statement and touches every column of every row, as a list does.
    int rows(const QString &sql, const QVariantMap &values) const
    {
        sqlite3_stmt *s = prepare(sql.toUtf8());
        bind(s, values);
        int n = 0;
        size_t bytes = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                sqlite3_column_text(s, c);
                bytes += size_t(sqlite3_column_bytes(s, c));
            }
            ++n;
        }
        sqlite3_finalize(s);
        g_sink = g_sink + bytes;
        return n;
    }
    void exec(const char *sql) const { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // What the job list reads: the count of its rows and the first page.
    void jobList(const db::PagedQuery &list) const
    {
        QVariantMap values = list.bindings();
        rows(list.countSql(), values);
        values.insert(QStringLiteral("iPageRows"), db::PagedQuery::kPageRows);
        values.insert(QStringLiteral("iPageStart"), 0);
        rows(list.pageSql(), values);
    }
};

// ---- the book

QByteArray code(int i) { return QByteArray("C") + QByteArray::number(i).rightJustified(6, '0'); }
QByteArray jobOf(int customer, int n) { return code(customer) + '-' + QByteArray::number(n); }
QByteArray barcodeOf(int customer, int n)
{
    return jobs::barcodeFromNumber(quint64(customer) * 10 + quint64(n) + 200000000000ULL).toLatin1();
}

const char *const kLastNames[] = {"SMITH", "WILLIAMS", "BROWN", "TAYLOR", "WILSON", "NGATA", "PATEL", "CHEN",
                                  "GOLDSMITH", "MACDONALD", "TE WHARE", "KAURI JOINERY LTD"};

void generate(const db::Database &database, int customers, int invoices)
{
    sqlite3 *db = database.handle();
    // Each CLIJOBNO holds the job number cut to its width, as posting writes it.
    const int debtorJobWidth = database.schema().table(QStringLiteral("DEBTORS")).fieldDef(QStringLiteral("CLIJOBNO")).width;
    const int writeOffJobWidth = database.schema().table(QStringLiteral("WRITEOFF")).fieldDef(QStringLiteral("CLIJOBNO")).width;
    std::mt19937 rng(11);
    const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    Plain p{db};
    const QList<QByteArray> tables{"CLIENTS", "CLIWIP", "CLIJOBS", "LQINVOICE", "INVDETAIL", "DEBTORS", "TRANJOU",
                                   "WRITEOFF", "LQNOTES", "TSLEDGER", "MATLEDG", "PLTLEDGER"};
    for (const QByteArray &t : tables) {
        sqlite3_stmt *s = p.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL");
        Plain::bindText(s, 1, t);
        QList<QByteArray> names;
        while (sqlite3_step(s) == SQLITE_ROW)
            names << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        for (const QByteArray &n : names)
            p.exec(QByteArray("DROP INDEX \"" + n + "\"").constData());
    }
    p.exec("BEGIN");
    p.exec("UPDATE LQCNTRL SET BUSNAME = 'Harbour Workshop', BUDGETON = 1 WHERE COYCODE = 1");
    p.exec("INSERT INTO LQCNTRL (COYCODE, BUSNAME) VALUES (2, 'Second Ltd')");
    sqlite3_stmt *client = p.prepare(
        "INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, FNAME, LNAME, FULLNAME, CANBILL, OPEN, LASTJOBNO) "
        "VALUES (?, ?, ?, 'Pat', ?, ?, 1, 1, '3')");
    sqlite3_stmt *address = p.prepare(
        "INSERT INTO CLIWIP (CLICODE, CLIENTCOY, COYCODE, ADDRESS1, POSTADDR1) VALUES (?, ?, ?, '1 Main Road', 'PO Box 9')");
    sqlite3_stmt *job = p.prepare(
        "INSERT INTO CLIJOBS (CLICODE, JOBNO, CLIJOBLINK, CLIJOBNO, COYCODE, LINKCODE, CLIENTCOY, DESC, JOBOPEN, "
        "ENABLED, STARTDATE, ENDDATE) VALUES (?, ?, ?, ?, ?, ?, ?, 'Service and repairs', ?, 1, '2024-05-01', "
        "'2024-06-01')");
    for (int coy = 1; coy <= 2; ++coy) {
        const QByteArray coyText = QByteArray::number(coy);
        for (int i = 0; i < customers; ++i) {
            const QByteArray cli = code(i), key = cli + '-' + coyText, last = kLastNames[pick(12)];
            Plain::bindText(client, 1, cli);
            Plain::bindText(client, 2, coyText);
            Plain::bindText(client, 3, key);
            Plain::bindText(client, 4, last);
            Plain::bindText(client, 5, "Pat  " + last);
            sqlite3_step(client);
            sqlite3_reset(client);
            Plain::bindText(address, 1, cli);
            Plain::bindText(address, 2, key);
            Plain::bindText(address, 3, coyText);
            sqlite3_step(address);
            sqlite3_reset(address);
            for (int n = 1; n <= kJobsPerCustomer; ++n) {
                const QByteArray jobNo = jobOf(i, n);
                Plain::bindText(job, 1, cli);
                Plain::bindText(job, 2, jobNo);
                Plain::bindText(job, 3, jobNo + '-' + coyText + "-0");
                Plain::bindText(job, 4, barcodeOf(i, n));
                Plain::bindText(job, 5, coyText);
                Plain::bindText(job, 6, coyText + "-0");
                Plain::bindText(job, 7, key);
                sqlite3_bind_int(job, 8, pick(10) == 0 ? 0 : 1);
                sqlite3_step(job);
                sqlite3_reset(job);
            }
        }
    }
    sqlite3_finalize(client);
    sqlite3_finalize(address);
    sqlite3_finalize(job);

    sqlite3_stmt *invoice = p.prepare(
        "INSERT INTO LQINVOICE (INVOICENO, CLICODE, INVCLICOY, CLIENTCOY, COYCODE, CLIJOBNO, INVDATE, INVAMOUNT) "
        "VALUES (?, ?, ?, ?, '1', ?, '2024-06-01', 115)");
    sqlite3_stmt *line = p.prepare(
        "INSERT INTO INVDETAIL (INVLINENUM, INVNUM, CLICODE, INVCLICOY, COYCODE, CLIJOBNO, LINEAMT) "
        "VALUES (1, ?, ?, ?, 1, ?, 115)");
    sqlite3_stmt *debtor = p.prepare(
        "INSERT INTO DEBTORS (INVOICENO, CLICODE, INVCLILNK, CLIENTCOY, COYCODE, CLIJOBNO, AMOUNT, AMTPAID) "
        "VALUES (?, ?, ?, ?, '1', ?, 115, 115)");
    sqlite3_stmt *receipt = p.prepare(
        "INSERT INTO TRANJOU (CLICODE, CLIJOBNO, COYCODE, CLIENTCOY, INVOICENO, PAYEE, TRANNO, REF, AMOUNT, PAY_DATE) "
        "VALUES (?, ?, '1', ?, ?, 'C', ?, ?, 115, '2024-06-15')");
    sqlite3_stmt *writeOff = p.prepare(
        "INSERT INTO WRITEOFF (CLICODE, CLIJOBNO, COYCODE, CLIENTCOY, INVOICENO, AMOUNT) VALUES (?, ?, '1', ?, ?, 5)");
    sqlite3_stmt *note = p.prepare(
        "INSERT INTO LQNOTES (CLICODE, COYCODE, CLIENTCOY, CLIJOBNO, CRDR, CRDRAMOUNT) VALUES (?, '1', ?, ?, 'CR', 5)");
    for (int i = 0; i < invoices; ++i) {
        const int who = pick(customers);
        const QByteArray cli = code(who), key = cli + "-1", no = QByteArray::number(1000 + i);
        // One invoice in ten is for a job; the others carry an order number or nothing.
        const QByteArray jobNo = i % 10 == 0 ? jobOf(who, 1 + pick(kJobsPerCustomer)) : QByteArray(i % 3 ? "" : "PO-77");
        const QByteArray invKey = no + '-' + key;
        Plain::bindText(invoice, 1, no);
        Plain::bindText(invoice, 2, cli);
        Plain::bindText(invoice, 3, invKey);
        Plain::bindText(invoice, 4, key);
        Plain::bindText(invoice, 5, jobNo);
        sqlite3_step(invoice);
        sqlite3_reset(invoice);
        Plain::bindText(line, 1, no);
        Plain::bindText(line, 2, cli);
        Plain::bindText(line, 3, invKey);
        Plain::bindText(line, 4, jobNo);
        sqlite3_step(line);
        sqlite3_reset(line);
        sqlite3_bind_int(debtor, 1, 1000 + i);
        Plain::bindText(debtor, 2, cli);
        Plain::bindText(debtor, 3, invKey);
        Plain::bindText(debtor, 4, key);
        Plain::bindText(debtor, 5, jobNo.left(debtorJobWidth));
        sqlite3_step(debtor);
        sqlite3_reset(debtor);
        Plain::bindText(receipt, 1, cli);
        Plain::bindText(receipt, 2, jobNo);
        Plain::bindText(receipt, 3, key);
        Plain::bindText(receipt, 4, no);
        sqlite3_bind_int(receipt, 5, i + 1);
        Plain::bindText(receipt, 6, key + "-200-0-" + QByteArray::number(i + 1));
        sqlite3_step(receipt);
        sqlite3_reset(receipt);
        if (i % 50 == 0) {
            for (sqlite3_stmt *s : {writeOff}) {
                Plain::bindText(s, 1, cli);
                Plain::bindText(s, 2, jobNo.left(writeOffJobWidth));
                Plain::bindText(s, 3, key);
                Plain::bindText(s, 4, no);
                sqlite3_step(s);
                sqlite3_reset(s);
            }
            Plain::bindText(note, 1, cli);
            Plain::bindText(note, 2, key);
            Plain::bindText(note, 3, jobNo);
            sqlite3_step(note);
            sqlite3_reset(note);
        }
    }
    for (sqlite3_stmt *s : {invoice, line, debtor, receipt, writeOff, note})
        sqlite3_finalize(s);

    // Billed job-cost entries for one job in five.
    sqlite3_stmt *time = p.prepare("INSERT INTO TSLEDGER (COYCODE, CLICODE, CLIENTCOY, JOBNO, LNKCLIJOB, BILLED, UNITS) "
                                   "VALUES (1, ?, ?, ?, ?, 1, 2)");
    sqlite3_stmt *materials = p.prepare("INSERT INTO MATLEDG (COYCODE, CLICODE, CLIENTCOY, CLIJOBNO, LNKCLIJOB, MATBILLED) "
                                        "VALUES (1, ?, ?, ?, ?, 1)");
    sqlite3_stmt *plant = p.prepare("INSERT INTO PLTLEDGER (COYCODE, CLICODE, CLIENTCOY, JOBNO, LNKCLIJOB, BILLED) "
                                    "VALUES (1, ?, ?, ?, ?, 1)");
    for (int i = 0; i < customers; i += 5)
        for (sqlite3_stmt *s : {time, materials, plant}) {
            const QByteArray jobNo = jobOf(i, 1);
            Plain::bindText(s, 1, code(i));
            Plain::bindText(s, 2, code(i) + "-1");
            Plain::bindText(s, 3, jobNo);
            Plain::bindText(s, 4, jobNo + "-1-0");
            sqlite3_step(s);
            sqlite3_reset(s);
        }
    for (sqlite3_stmt *s : {time, materials, plant})
        sqlite3_finalize(s);
    p.exec("COMMIT");
}

void readShown(const ui::Grid *grid)
{
    size_t bytes = 0;
    // As far as the list has rows: the list is not counted for it (rowCount() would count it).
    for (int r = 0; r < kShownRows && grid->source()->hasRow(r); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            bytes += size_t(grid->cellText(r, c).size());
    g_sink = g_sink + bytes;
}

// The list's own reads, through the engine: the count and the rows in sight.
void readList(db::PagedQuery &list)
{
    list.open();
    size_t bytes = 0;
    for (int r = 0; r < kShownRows && r < list.recordCount(); ++r)
        bytes += size_t(list.valueAt(r, QStringLiteral("JOBNO")).toString().size());
    g_sink = g_sink + bytes;
}

void prepareList(db::PagedQuery &list, const QString &clientCoy, TListJobsForm::Search search, const QString &typed)
{
    list.setSql(TListJobsForm::listColumns(), TListJobsForm::listFrom(!clientCoy.isEmpty(), search),
                TListJobsForm::listOrder());
    list.clearBindings();
    list.bind(QStringLiteral("sCoyCode"), QStringLiteral("1"));
    if (!clientCoy.isEmpty() && search == TListJobsForm::Search::None)
        list.bind(QStringLiteral("sClientCoy"), clientCoy);
    if (search != TListJobsForm::Search::None)
        list.bind(QStringLiteral("sSearch"), QLatin1Char('%') + typed.toUpper() + QLatin1Char('%'));
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int customers = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int invoices = argc > 2 ? std::atoi(argv[2]) : 100000;

    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    db::setProgramFolder(QDir(dir.path()).filePath(QStringLiteral("program")));
    db::setAliasFolder(QStringLiteral("KDW"), QDir(dir.path()).filePath(QStringLiteral("data")));
    data::declareApplicationSchema();
    db::Database database = db::Database::forAlias();
    if (!database.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(db::Database::lastOpenError().toString()));
        return 1;
    }
    std::printf("Generating %d customers with %d job cards in each of two companies, %d invoices with their "
                "lines, debtor rows and receipts...\n",
                customers, customers * kJobsPerCustomer, invoices);
    const auto started = Clock::now();
    generate(database, customers, invoices);
    database.createTable(QStringLiteral("TIMCODE"));
    for (const char *table : {"CLIENTS", "CLIWIP", "CLIJOBS", "LQINVOICE", "INVDETAIL", "DEBTORS", "TRANJOU", "WRITEOFF",
                              "LQNOTES", "TSLEDGER", "MATLEDG", "PLTLEDGER"})
        database.rebuildTags(QString::fromLatin1(table));
    std::printf("Generated in %.1f s\n", std::chrono::duration<double>(Clock::now() - started).count());

    Plain plain;
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain.db);
    std::printf("%-58s %13s %13s %9s\n", "action (company 1)", "program", "plain SQLite", "ratio");

    using Search = TListJobsForm::Search;
    const QString oneCustomer = QString::fromLatin1(code(customers / 2) + "-1");

    // 1. The job list of every customer: the join counted and its first page read.
    db::PagedQuery list(database);
    prepareList(list, {}, Search::None, {});
    const auto openList = [&](const QString &clientCoy) {
        auto form = std::make_unique<TListJobsForm>();
        form->iCoyCode = 1;
        form->sClientCoy = clientCoy;
        form->show();
        form->deliverPendingActivation();
        readShown(form->DBGrid1);
        return form;
    };
    compareWindow("open the job list of all customers (window)", [&] { return openList({}); },
                  [&](int) { plain.jobList(list); });
    compare("  the same reads through the engine", [&](int) { readList(list); }, [&](int) { plain.jobList(list); });

    // 2. One customer's list, as the job card window opens it.
    prepareList(list, oneCustomer, Search::None, {});
    compareWindow("open the job list of one customer (window)", [&] { return openList(oneCustomer); },
                  [&](int) { plain.jobList(list); });
    compare("  the same reads through the engine", [&](int) { readList(list); }, [&](int) { plain.jobList(list); });

    // 3. One keystroke of each search (over every customer), in the window: a letter typed, or
    //    taken back.
    {
        TListJobsForm form;
        form.iCoyCode = 1;
        form.sClientCoy = oneCustomer;
        form.show();
        form.deliverPendingActivation();
        struct Typed {
            const char *what;
            QLineEdit *box;
            Search search;
            QString text;
        };
        const Typed searches[] = {
            {"search: one keystroke of the customer code", form.CodeSrchEdit, Search::CustomerCode,
             QString::fromLatin1(code(customers / 3)).left(5)},
            {"search: one keystroke of the last name", form.NameSrchEdit, Search::LastName, QStringLiteral("goldsm")},
            {"search: one keystroke of the bar code", form.BarCodeSrchEdit, Search::BarCode,
             QString::fromLatin1(barcodeOf(customers / 4, 2)).mid(3, 7)},
        };
        for (const Typed &t : searches) {
            const QString shorter = t.text.left(t.text.size() - 1);
            const auto typed = [&](int run) { return run % 2 ? shorter : t.text; };
            t.box->setText(shorter);
            db::PagedQuery searched(database);
            const auto plainWay = [&](int run) {
                prepareList(searched, oneCustomer, t.search, typed(run));
                plain.jobList(searched);
            };
            compare(t.what,
                    [&](int run) {
                        t.box->setText(typed(run));
                        readShown(form.DBGrid1);
                    },
                    plainWay);
            compare("  the same reads through the engine",
                    [&](int run) {
                        prepareList(searched, oneCustomer, t.search, typed(run));
                        readList(searched);
                    },
                    plainWay);
            t.box->clear();
        }
        form.hide();
    }

    // 4. The job card window opened on a customer: its first card with the names beside it.
    compareWindow("open the job card window on a customer (window)",
                  [&] {
                      auto form = std::make_unique<TWOBJobsForm>();
                      form->iCoyCode = 1;
                      form->sCliCode = QString::fromLatin1(code(customers / 2));
                      form->show();
                      form->deliverPendingActivation();
                      return form;
                  },
                  [&](int) {
                      const QVariantMap key{{QStringLiteral("k"), QString::fromLatin1(code(customers / 2) + "-1")}};
                      plain.rows(QStringLiteral("SELECT * FROM CLIENTS WHERE CLIENTCOY = :k"), key);
                      plain.rows(QStringLiteral("SELECT * FROM CLIJOBS WHERE CLIENTCOY = :k LIMIT 50"), key);
                  });

    // 5. The deletion checks of one job: every table its number reaches, each by its tag. A job
    //    that nothing holds runs every check; one with billed ledger entries too.
    for (const auto &[what, customer] : {std::pair{"deletion checks of a job nothing holds", customers - 1},
                                         std::pair{"deletion checks of a job with billed entries", 0}}) {
        const QString jobNo = QString::fromLatin1(jobOf(customer, 1));
        // The same values the routine binds: the number as each column holds it, the company as
        // each table's column is typed.
        const auto values = [&](const QString &table, const char *jobField) {
            const db::TableDef &def = database.schema().table(table);
            return QVariantMap{{QStringLiteral("sJobNo"), db::storedValue(def.fieldDef(QString::fromLatin1(jobField)), jobNo)},
                               {QStringLiteral("coy"), db::storedValue(def.fieldDef(QStringLiteral("COYCODE")), 1)}};
        };
        compare(what,
                [&](int) {
                    const jobs::Outcome ok = jobs::checkJobDeletable(database, 1, jobNo);
                    g_sink = g_sink + size_t(ok.message.size());
                },
                [&](int) {
                    for (const QString &table : jobs::ledgerTables())
                        plain.rows(jobs::unbilledCheckSql(table),
                                   values(table, table == QLatin1String("MATLEDG") ? "CLIJOBNO" : "JOBNO"));
                    for (const QString &table : jobs::bookTables())
                        plain.rows(jobs::bookCheckSql(table), values(table, "CLIJOBNO"));
                });
    }

    sqlite3_close(plain.db);
    return 0;
}
