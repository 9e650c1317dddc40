/*
 * Turns one company's journal lines, bank transactions and payments for a period into the files of
 * the chosen format, placed in the database's data folder. exportTransactions() makes an Exporter,
 * whose run() counts the selection and hands over to the writer for the format. The writer walks
 * the rows through the query functions further down, builds its output in memory and puts its
 * files in place together at the end. Messages, file names and counts gather in one result, so an
 * Exporter serves a single run. Column lists and row readers are tied to each other by position.
 */
#include "TransactionExport.h"

#include "ExportText.h"
#include "XbaseTable.h"

#include "platform/db/RowAccess.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"
#include "platform/text/Csv.h"
#include "platform/ui/Format.h"

#include <QDir>
#include <QHash>

#include <cmath>
#include <vector>

namespace maintenance {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString text(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }
// Only the first ten characters are parsed, so a value with a time after its ISO date still gives
// the date. Null or unreadable text gives an invalid QDate, which shortDate() writes as an empty
// field.
QDate date(const QVariant &v) { return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate); }
// The company code as text, for the queries that compare COYCODE as text; the LQBNKTR and LQCHQDET
// queries bind the integer itself.
QString coyText(int coyCode) { return QString::number(coyCode); }
QString shortDate(const QDate &d) { return d.isValid() ? pairDate(d) : QString(); }
// Rounds to cents before formatting, so that remainders of double arithmetic do not reach the
// file.
QString number(double v) { return ui::numberText(money::roundCents(v)); }
// Zero is returned as plain 0.0, because negating it would give the floating-point value -0.0.
double negated(double v) { return v == 0.0 ? 0.0 : -v; }
// The type is trimmed first because a stored code may carry padding. Whatever is not "E" counts as
// income throughout the export.
bool isExpense(const QString &tranType) { return tranType.trimmed() == QLatin1String("E"); }

// A text of a package's file on one line.
QString oneLine(const QString &value)
{
    QString t = value;
    // The pair goes first: replaced one character at a time, a CR LF would leave two spaces
    // instead of one.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

// journalRow() reads these columns by index, so a column added, removed or moved here must be
// changed there too. The last three come from the joined account, not from the journal line.
const QString kJournalColumns = QStringLiteral(
    "A.ACCTCODE, A.REF, A.SUPPCODE, A.CLIENTCODE, A.GSTTYPE, A.LINENO, A.BANKACCT, A.\"DESC\", A.AMOUNT, A.BUSAMT, "
    "A.ZERORATED, A.GSTAMT, A.GSTDATE, A.TRANNUM, A.TRANDATE, A.HASBNKACCT, A.TRANTYPE, A.SPLITDEST, A.SPLITSOURC, "
    "A.REASON, A.CLIJOBNO, C.EXPCODE, C.DOMESTIC, C.ALLOCPER");
// A line joined with the company's account of its FULLCODE.
const QString kJournalFrom = QStringLiteral(
    " FROM LQACTTR A JOIN LQACCDET C ON C.COYCODE = A.COYCODE AND C.FULLCODE = A.FULLCODE"
    " WHERE A.COYCODE = ? AND A.TRANDATE BETWEEN ? AND ?");

// Reads one row in the order of kJournalColumns. A null number becomes 0 and a null text an empty
// string, so later code does not have to tell null from zero.
JournalRow journalRow(const QVariantList &v)
{
    JournalRow r;
    r.acctCode = text(v.value(0));
    r.ref = text(v.value(1));
    r.suppCode = text(v.value(2));
    r.clientCode = text(v.value(3));
    r.gstType = text(v.value(4));
    r.lineNo = v.value(5).toInt();
    r.bankAcct = text(v.value(6));
    r.desc = text(v.value(7));
    r.amount = v.value(8).toDouble();
    r.busAmt = v.value(9).toDouble();
    r.zeroRated = v.value(10).toInt();
    r.gstAmt = v.value(11).toDouble();
    r.gstDate = date(v.value(12));
    r.tranNum = v.value(13).toLongLong();
    r.tranDate = date(v.value(14));
    r.hasBnkAcct = v.value(15).toInt();
    r.tranType = text(v.value(16));
    r.splitDest = text(v.value(17));
    r.splitSource = text(v.value(18));
    r.reason = text(v.value(19));
    r.cliJobNo = text(v.value(20));
    r.expCode = text(v.value(21));
    // Only the value 1 marks a domestic account; null or another number leaves the line to count
    // at its full AMOUNT in businessAmount().
    r.domestic = v.value(22).toInt() == 1;
    r.allocPer = v.value(23).toInt();
    return r;
}

// Reads one row by position; the indexes follow the column list in the SELECT of forEachBankRow().
PairBankLine bankRow(const QVariantList &v)
{
    PairBankLine r;
    r.bankCode = text(v.value(0));
    r.bankAcct = text(v.value(1));
    r.source = text(v.value(2));
    r.destBank = text(v.value(3));
    r.destAcct = text(v.value(4));
    r.sourceBank = text(v.value(5));
    r.sourceAcct = text(v.value(6));
    r.reason = text(v.value(7));
    r.amount = v.value(8).toDouble();
    r.confirmed = v.value(9).toInt();
    r.reconciled = v.value(10).toInt();
    r.tranDate = date(v.value(11));
    r.tranNum = v.value(12).toLongLong();
    r.tranType = text(v.value(13));
    r.tranRef = text(v.value(14));
    r.cshAccDet = v.value(15).toInt();
    return r;
}

// Runs a COUNT query and returns its single value. A failed query, or one that gives no row at
// all, returns -1, which callers tell apart from a true count of 0; `error` may be null.
int countOf(const db::Database &db, const QString &sql, const QVariantList &params, db::Error *error)
{
    std::vector<QVariantList> rows;
    if (!db.selectRows(sql, params, rows) || rows.empty()) {
        if (error)
            *error = db.lastError();
        return -1;
    }
    return rows.front().value(0).toInt();
}

void begin(const ExportProgress &p, int rows)
{
    // Both callbacks are optional: calling an empty std::function would throw, and the default
    // ExportProgress has neither set.
    if (p.begin)
        p.begin(rows);
}
void step(const ExportProgress &p)
{
    if (p.step)
        p.step();
}

// The net amount and the GST of a line as Kestrel and Brackwell take them: by the business
// amount rule (nothing for a wholly private line), negative for an expense.
std::optional<std::pair<double, double>> netAndGst(const JournalRow &row)
{
    // Worked example: an amount of 110.00 with GST of 10.00 gives a net of 100.00, returned as
    // (100.00, 10.00) for income and (-100.00, -10.00) for an expense.
    const auto amount = businessAmount(row);
    if (!amount)
        return std::nullopt;
    const double net = money::roundCents(*amount - row.gstAmt);
    if (isExpense(row.tranType))
        return std::pair{negated(net), negated(row.gstAmt)};
    return std::pair{net, row.gstAmt};
}

// A ledger line as the MYOB journal writes it.
struct MyobLine {
    // The ledger line's own date, which is written beside it even where the bank transaction has
    // another one.
    QDate date;
    QString desc;
    QString expCode;
    double amount = 0.0;
    // Which side the line takes, debit or credit, is worked out from this flag together with the
    // sign of the amount.
    bool expense = false;
};

// The control character between the parts keeps keys distinct: without it account "12" with number
// 3 and account "1" with number 23 would both give "123". The account is trimmed so that padding
// in one table does not prevent a match.
QString bankKey(const QString &acct, qint64 number) { return acct.trimmed() + QChar(0x1f) + QString::number(number); }

// The run of one export: the request, where its files go and what it tells.
class Exporter {
public:
    // The database, request and progress are held by reference and must outlive the Exporter. The
    // folder ends in a slash, so that a file name can be appended directly.
    Exporter(const db::Database &db, const ExportRequest &r, const ExportProgress &p)
        : m_db(db), m_r(r), m_p(p), m_folder(QDir(db.dataFolder()).absolutePath() + QLatin1Char('/'))
    {
    }

    // Counts before writing, which both rejects an empty period and gives the progress bar its
    // length. MYOB is counted in bank transactions because its journal file is driven by them; the
    // other formats are counted in journal lines.
    ExportResult run()
    {
        const bool myob = m_r.format == ExportFormat::Myob;
        db::Error error;
        const int rows = myob ? countBankSelection(m_db, m_r.coyCode, m_r.from, m_r.to, &error)
                              : countJournalSelection(m_db, m_r.coyCode, m_r.from, m_r.to, &error);
        m_rows = rows;
        // A count of 0 and a failed query (-1) end with the same message; only the failed one has
        // an error whose cause is added to it.
        if (rows <= 0)
            return failed(noEntriesText(), error);
        switch (m_r.format) {
        case ExportFormat::Tallyvane:
            return ownPair();
        case ExportFormat::Kestrel:
            return kestrel();
        case ExportFormat::Excel:
            return excel();
        case ExportFormat::Myob:
            return myobFiles();
        case ExportFormat::Quicken:
            return quicken();
        case ExportFormat::Brackwell:
            return brackwell();
        }
        return {};
    }

private:
    // Ends the run with a message and, when the error is set, its cause on a second line. The
    // default error is for failures that have nothing to do with the database.
    ExportResult failed(const QString &message, const db::Error &error = {})
    {
        m_result.ok = false;
        if (!message.isEmpty())
            m_result.messages << (error.isSet() ? message + QLatin1Char('\n') + error.cause() : message);
        return m_result;
    }

    // Puts the finished files in place as one set and lists them only when that succeeds, so the
    // result does not name files from a failed attempt.
    ExportResult written(const QList<OutputFile> &files)
    {
        QString why;
        if (!writeFilesTogether(files, &why))
            return failed(why);
        m_result.ok = true;
        for (const OutputFile &f : files)
            m_result.files << QDir::toNativeSeparators(f.path);
        return m_result;
    }

    // Walks the journal selection, a step of the bar per line.
    bool journal(const std::function<void(const JournalRow &)> &line, db::Error *error)
    {
        begin(m_p, m_rows);
        // The callback returns true for each line, so the walk is not cut short by the writer; a
        // line the writer skips still moves the bar.
        return forEachJournalRow(m_db, m_r.coyCode, m_r.from, m_r.to,
                                 [&](const JournalRow &row) {
                                     line(row);
                                     step(m_p);
                                     return true;
                                 },
                                 error);
    }

    // Both texts are complete before either file is written. A period without bank transactions
    // therefore fails the export as a whole, rather than replacing only the journal half of the
    // pair.
    ExportResult ownPair()
    {
        QString journalText;
        db::Error error;
        if (!journal([&](const JournalRow &row) { journalText += journalPairLine(row) + kCrLf; }, &error))
            return failed(noEntriesText(), error);
        const int bankRows = countBankSelection(m_db, m_r.coyCode, m_r.from, m_r.to, &error);
        if (bankRows <= 0)
            return failed(noBankTransactionsText(), error);
        QString bankText;
        // The bar starts again here with the bank count; journal() has already run it once for the
        // journal lines.
        begin(m_p, bankRows);
        if (!forEachBankRow(m_db, m_r.coyCode, m_r.from, m_r.to,
                            [&](const PairBankLine &row) {
                                bankText += bankPairLine(row) + kCrLf;
                                step(m_p);
                                return true;
                            },
                            &error))
            return failed(noBankTransactionsText(), error);
        // The pair is written as UTF-8, unlike the files for the other packages, which go through
        // packageBytes().
        return written({{m_folder + kJournalPairName, journalText.toUtf8()}, {m_folder + kBankPairName, bankText.toUtf8()}});
    }

    // A package's file of lines for each journal line, written whole in its code page.
    ExportResult journalFile(const QString &name, QString out,
                             const std::function<void(const JournalRow &, QString &)> &lines)
    {
        // `out` arrives holding whatever must stand before the first record, such as Quicken's
        // type line, and the callback appends to it. The callback may append nothing, which leaves
        // that journal line out of the file.
        db::Error error;
        if (!journal([&](const JournalRow &row) { lines(row, out); }, &error))
            return failed(noEntriesText(), error);
        return written({{m_folder + name, packageBytes(out)}});
    }

    ExportResult kestrel()
    {
        return journalFile(kKestrelFileName, {}, [](const JournalRow &row, QString &out) {
            // No value here means a wholly private line, which is left out of the file.
            const auto amounts = netAndGst(row);
            if (!amounts)
                return;
            // The fields are joined without quotes, so oneLine() is what keeps a line break in a
            // code or description from splitting the record.
            out += QStringList{shortDate(row.tranDate), QString::number(row.tranNum), oneLine(row.acctCode),
                               number(amounts->first), number(amounts->second), QStringLiteral("0"), oneLine(row.desc)}
                       .join(QLatin1Char(','))
                   + kCrLf;
        });
    }

    ExportResult excel()
    {
        return journalFile(kExcelFileName, {}, [](const JournalRow &row, QString &out) {
            // Unlike the Kestrel and Quicken files, this one takes each journal line, wholly
            // private ones included, with AMOUNT, BUSAMT and GST as stored and no sign change for
            // expenses. The sixth column is left empty to hold its place.
            out += QStringList{QString::number(row.tranNum),      shortDate(row.tranDate),
                               text::csvField(row.acctCode),     text::csvField(row.suppCode),
                               text::csvField(row.clientCode),   QString(),
                               text::csvField(row.bankAcct),     text::csvField(row.desc),
                               number(row.amount),                 number(row.busAmt),
                               number(row.gstAmt),                 text::csvField(row.splitDest),
                               text::csvField(row.reason)}
                       .join(QLatin1Char(','))
                   + kCrLf;
        });
    }

    ExportResult quicken()
    {
        return journalFile(kQuickenFileName, QStringLiteral("!Type:Cash") + kCrLf, [](const JournalRow &row, QString &out) {
            const auto amount = businessAmount(row);
            if (!amount)
                return;
            // An expense takes money out, so its sign is turned; a negative expense, such as a
            // refund, becomes positive.
            const double t = isExpense(row.tranType) ? negated(*amount) : *amount;
            // Each field is a line that starts with its QIF letter, and "^" closes the entry. An
            // expense of 25.00 gives T with -25.00 and, on the split to [Cash], $ with 25.00.
            out += QLatin1Char('D') + shortDate(row.tranDate) + kCrLf;
            out += QLatin1Char('T') + ui::amountText(t) + kCrLf;
            out += QLatin1Char('N') + QString::number(row.tranNum) + kCrLf;
            out += QLatin1Char('M') + oneLine(row.desc) + kCrLf;
            out += QStringLiteral("S[Cash]") + kCrLf;
            out += QLatin1Char('$') + ui::amountText(negated(t)) + kCrLf;
            out += QLatin1Char('^') + kCrLf;
        });
    }

    // JOURNAL.txt: each bank transaction but transfers, its bank line on one side and its ledger
    // lines on the other, so that every entry balances: a deposit's bank line is a debit and its
    // income lines credits, a withdrawal the reverse (an expense line of a deposit is a debit,
    // a negative line the opposite of its sense).
    bool myobJournal(QString &out, db::Error *error)
    {
        // The ledger lines of the period by their bank transaction (account and number), read
        // in one pass in date order.
        QHash<QString, QList<MyobLine>> linesOf;
        // The lines are collected first because the bank walk runs in another order, by number and
        // then date; grouping them by key avoids a query for each bank transaction. The bar does
        // not move during this pass.
        if (!forEachJournalRow(m_db, m_r.coyCode, m_r.from, m_r.to,
                               [&](const JournalRow &row) {
                                   linesOf[bankKey(row.bankAcct, row.tranNum)]
                                       << MyobLine{row.tranDate, row.desc, row.expCode, row.amount, isExpense(row.tranType)};
                                   return true;
                               },
                               error))
            return false;
        out = QStringLiteral("Journal Number, Date, Memo, Account No, Debit Amount, Credit Amount, Job") + kCrLf;
        // Started only now: m_rows holds the count of bank transactions for this format, which
        // matches the walk that follows.
        begin(m_p, m_rows);
        return forEachBankRow(
            m_db, m_r.coyCode, m_r.from, m_r.to,
            [&](const PairBankLine &bank) {
                // Stepped before the transfer check, so that skipped transfers count too and the
                // bar reaches its end.
                step(m_p);
                if (bank.source.trimmed() == QLatin1String("TRNFR"))
                    return true;
                // The amount is written without its sign; the column it stands in, debit or
                // credit, carries the sense instead.
                const QString amount = myobAmount(std::fabs(bank.amount));
                const bool deposit = bank.amount >= 0.0;
                out += QStringList{QString::number(bank.tranNum), shortDate(bank.tranDate), text::csvQuoted(oneLine(bank.reason)),
                                   text::csvQuoted(m_r.bankCode), deposit ? amount : QString(), deposit ? QString() : amount,
                                   QString()}
                           .join(QLatin1Char(','))
                       + kCrLf;
                // A bank transaction without ledger lines in the period gives an empty list, and
                // its bank line is then written alone.
                const QList<MyobLine> lines = linesOf.value(bankKey(bank.bankAcct, bank.tranNum));
                for (const MyobLine &line : lines) {
                    // An expense is a debit and an income a credit; a negative amount (a refund
                    // among the lines) stands on the other side.
                    const QString lineAmount = myobAmount(std::fabs(line.amount));
                    // The two conditions cancel out when both hold. An expense of 50.00 gives true
                    // != false, a debit; an expense of -50.00 gives true != true, a credit; an
                    // income of -50.00 gives false != true, a debit.
                    const bool debit = line.expense != (line.amount < 0.0);
                    out += QStringList{QString::number(bank.tranNum), shortDate(line.date), text::csvQuoted(oneLine(line.desc)),
                                       text::csvQuoted(line.expCode), debit ? lineAmount : QString(),
                                       debit ? QString() : lineAmount, QString()}
                               .join(QLatin1Char(','))
                           + kCrLf;
                }
                // The empty line separates one journal entry from the next.
                out += kCrLf;
                return true;
            },
            error);
    }

    // Builds the payments text, one group for each payment with its lines below it. It returns
    // false both on a query error and when there is nothing to write; in the second case `error`
    // stays unset and the caller shows its message without a cause.
    bool myobCheques(QString &out, db::Error *error)
    {
        QList<PaymentRow> payments;
        if (!paymentSelection(m_db, m_r.coyCode, m_r.from, m_r.to, payments, error) || payments.isEmpty())
            return false;
        out = QStringLiteral("Cheque Account, Cheque No., Date, Co./Last Name, Memo, Allocation Account, Amount, GST "
                             "Amount, Job")
              + kCrLf;
        begin(m_p, int(payments.size()));
        int withLines = 0;
        for (const PaymentRow &p : payments) {
            step(m_p);
            QList<PaymentLineRow> lines;
            if (!paymentLines(m_db, m_r.coyCode, p, lines, error))
                return false;
            // A payment with no line on an account of the company's chart is left out entirely,
            // its own row included.
            if (lines.isEmpty())
                continue;
            ++withLines;
            out += QStringList{text::csvQuoted(m_r.chequeCode), text::csvQuoted(p.chequeNo), shortDate(p.chqDate), QString(),
                               myobAmount(p.amount), QString()}
                       .join(QLatin1Char(','))
                   + kCrLf;
            for (const PaymentLineRow &l : lines)
                out += QStringList{QString(), text::csvQuoted(p.chequeNo), shortDate(p.chqDate), QString(),
                                   text::csvQuoted(oneLine(l.narrative)), text::csvQuoted(l.acctCode), myobAmount(l.totAmt),
                                   myobAmount(l.gstAmt)}
                           .join(QLatin1Char(','))
                       + kCrLf;
            out += kCrLf;
        }
        // Payments that all turned out to have no usable lines count as no cheques, so a file of
        // headings alone is not written.
        return withLines > 0;
    }

    // Both texts must succeed before either file is put in place, so a period without cheques
    // leaves the earlier JOURNAL.txt as it was.
    ExportResult myobFiles()
    {
        QString journalText, spendText;
        db::Error error;
        if (!myobJournal(journalText, &error))
            return failed(noEntriesText(), error);
        if (!myobCheques(spendText, &error))
            return failed(noChequesText(), error);
        return written({{m_folder + kMyobJournalName, packageBytes(journalText)},
                        {m_folder + kMyobSpendName, packageBytes(spendText)}});
    }

    ExportResult brackwell()
    {
        // Checked before the journal is read, because the field widths and the rows written below
        // both depend on this table.
        if (!m_db.tableExists(QStringLiteral("CASHMAN")))
            return failed(QStringLiteral("The required data file for Brackwell 'CASHMAN.DBF' does not exist.  Please "
                                         "contact Corvane Systems."));
        struct Row {
            QDate date;
            QString ref, account, details, source;
            double amount = 0.0;
            // Set for a journal line and absent for a balancing row; its absence later leaves
            // GSTAMOUNT, QUANTITY and SOURCE null in both the table and the file.
            std::optional<double> gst;
        };
        std::vector<Row> rows;
        // The cast to an unsigned size holds because run() returns early when the count is zero or
        // negative.
        rows.reserve(size_t(m_rows));
        QStringList log;
        double receipts = 0.0, payments = 0.0, gstReceipts = 0.0, gstPayments = 0.0;
        db::Error error;
        const bool ok = journal(
            [&](const JournalRow &line) {
                const bool expense = isExpense(line.tranType);
                // The totals are added up before the checks below, so they also take in lines that
                // are not copied because their account has no export code.
                if (!expense) {
                    receipts += line.amount;
                    gstReceipts += line.gstAmt;
                } else {
                    if (const auto a = businessAmount(line))
                        payments += *a;
                    gstPayments += line.gstAmt;
                }
                // A line without an export code has no account to go to. It is logged and counted
                // as missed, and the export carries on.
                if (line.expCode.trimmed().isEmpty()) {
                    log << noExportCodeText(line.acctCode);
                    ++m_result.missed;
                    return;
                }
                const auto amounts = netAndGst(line);
                // A wholly private line is neither copied nor missed, so the two counts in the log
                // may add up to less than the number of journal lines.
                if (!amounts)
                    return;
                rows.push_back(Row{line.tranDate, line.ref, line.expCode, line.desc,
                                   brackwellSource(line.reason, line.tranType), amounts->first, amounts->second});
                ++m_result.copied;
            },
            &error);
        if (!ok)
            return failed(noTotalsText(), error);
        log << QString::number(m_result.copied) + QStringLiteral(" transactions were copied.")
            << QString::number(m_result.missed) + QStringLiteral(" were not copied because of errors.");
        // The balancing rows are added after the counts are logged and are not part of `copied`.
        // Receipts and their GST stay as summed while payments and theirs are negated: payments of
        // 300.00 give -300.00.
        if (m_r.balance) {
            const QDate today = m_r.today.isValid() ? m_r.today : QDate::currentDate();
            const QString ref = QStringLiteral("999999");
            rows.push_back(Row{today, ref, QString(), QStringLiteral("Cash receipts total - Bank #1"), QString(),
                               money::roundCents(receipts), std::nullopt});
            rows.push_back(Row{today, ref, QString(), QStringLiteral("Cash payments total - Bank #1"), QString(),
                               negated(money::roundCents(payments)), std::nullopt});
            rows.push_back(Row{today, ref, m_r.chequeCode, QStringLiteral("G.S.T. on Cash receipts - Bank #1"),
                               QString(), money::roundCents(gstReceipts), std::nullopt});
            rows.push_back(Row{today, ref, m_r.bankCode, QStringLiteral("G.S.T. on Cash payments - Bank #1"), QString(),
                               negated(money::roundCents(gstPayments)), std::nullopt});
        }

        // The table and its file: the table's own names, texts as wide as its fields.
        const db::TableDef &def = m_db.schema().table(QStringLiteral("CASHMAN"));
        // Taking the widths from the schema keeps the text fields of the file as wide as those of
        // the table, should the table change.
        const auto width = [&](const char *field) { return def.fieldDef(QString::fromLatin1(field)).width; };
        // The order of these fields is also the order of `record` below, whose indexes 4, 5 and 7
        // stand for GSTAMOUNT, QUANTITY and SOURCE.
        XbaseTable file({{QStringLiteral("DATE"), 'D', 8, 0},
                         {QStringLiteral("REF"), 'C', width("REF"), 0},
                         {QStringLiteral("ACCOUNT"), 'C', width("ACCOUNT"), 0},
                         {QStringLiteral("AMOUNT"), 'N', 15, 2},
                         {QStringLiteral("GSTAMOUNT"), 'N', 15, 2},
                         {QStringLiteral("QUANTITY"), 'N', 10, 2},
                         {QStringLiteral("DETAILS"), 'C', width("DETAILS"), 0},
                         {QStringLiteral("SOURCE"), 'C', width("SOURCE"), 0}});
        // Opened only after the rows are ready, so reading the journal does not hold the
        // transaction. The returns between here and commit() leave without committing.
        db::Transaction tx(m_db);
        if (!tx.isActive())
            return failed(QStringLiteral("The Brackwell table could not be written."), tx.lastError());
        // The table holds one export at a time: the rows of the one before are removed in the same
        // transaction that inserts the new ones.
        if (!m_db.write(QStringLiteral("DELETE FROM CASHMAN"), {}))
            return failed(QStringLiteral("The Brackwell table could not be emptied."), m_db.lastError());
        for (const Row &row : rows) {
            QVariantMap values{{QStringLiteral("DATE"), row.date},       {QStringLiteral("REF"), row.ref},
                               {QStringLiteral("ACCOUNT"), row.account}, {QStringLiteral("AMOUNT"), row.amount},
                               {QStringLiteral("DETAILS"), row.details}};
            // The same row in two shapes, by name for the table and by position for the file. A
            // field added to one must be added to the other, or the two copies will differ.
            QVariantList record{row.date, row.ref, row.account, row.amount, QVariant(), QVariant(), row.details,
                                QVariant()};
            if (row.gst) {
                values.insert(QStringLiteral("GSTAMOUNT"), *row.gst);
                // Quantity is a plain zero on journal rows, while on balancing rows it stays null.
                values.insert(QStringLiteral("QUANTITY"), 0.0);
                values.insert(QStringLiteral("SOURCE"), row.source);
                record[4] = *row.gst;
                record[5] = 0.0;
                record[7] = row.source;
            }
            QString why;
            if (!file.addRecord(record, &why))
                return failed(QStringLiteral("A Brackwell row could not be written: ") + why);
            if (!db::insertRow(m_db, QStringLiteral("CASHMAN"), values))
                return failed(QStringLiteral("A Brackwell row could not be written."), m_db.lastError());
        }
        QString logText;
        for (const QString &l : log)
            logText += l + kCrLf;
        const QDate today = m_r.today.isValid() ? m_r.today : QDate::currentDate();
        QString why;
        // The files are put in place before the commit, so a failure to write them returns while
        // the table's changes are still uncommitted. The table file and the log are replaced
        // together.
        if (!writeFilesTogether({{m_folder + kBrackwellFileName, file.bytes(today)},
                                 {m_folder + kErrorLogName, logText.toUtf8()}},
                                &why))
            return failed(why);
        if (!tx.commit())
            return failed(QStringLiteral("The Brackwell table could not be written."), tx.lastError());
        m_result.ok = true;
        // Only the table file is reported; the log is written beside it but not listed.
        m_result.files << QDir::toNativeSeparators(m_folder + kBrackwellFileName);
        return m_result;
    }

    const db::Database &m_db;
    const ExportRequest &m_r;
    const ExportProgress &m_p;
    // An absolute path with forward slashes; names are turned into the platform's form only when
    // they are reported.
    const QString m_folder;
    // The count from run(): bank transactions for MYOB, journal lines otherwise. It sets the
    // length of the bar.
    int m_rows = 0;
    ExportResult m_result;
};

}  // namespace

const QStringList &exportFormatNames()
{
    // The position of a name is its ExportFormat value, so a new format must be inserted at the
    // same place in both.
    static const QStringList names{QStringLiteral("Corvanes Tallyvane"), QStringLiteral("Kestrel Cash Manager"),
                                   QStringLiteral("Excel CSV"),          QStringLiteral("MYOB"),
                                   QStringLiteral("Quicken"),            QStringLiteral("Brackwell Cash Manager")};
    return names;
}

std::optional<ExportFormat> exportFormatNamed(const QString &name)
{
    // The match is exact, including case and spaces; a name outside the list gives no value
    // instead of a default format.
    const qsizetype at = exportFormatNames().indexOf(name);
    if (at < 0)
        return std::nullopt;
    // The cast is valid only while the list and the enumeration have the same order and length.
    return ExportFormat(at);
}

ExportPeriod defaultExportPeriod(const QDate &today)
{
    // January to March belong to the year that began the April before: 15 February 2024 gives 1
    // April 2023, while 1 April 2024 gives a period of that single day.
    const int year = today.month() <= 3 ? today.year() - 1 : today.year();
    return {QDate(year, 4, 1), today};
}

QDate yearEndFrom(const QDate &from) { return from.addYears(1).addDays(-1); }

std::optional<double> businessAmount(const JournalRow &row)
{
    if (!row.domestic)
        return row.amount;
    // A private share of 100 means that nothing of the line is business. With a lower share the
    // stored BUSAMT is used as it is; it is not worked out from the share here.
    if (row.allocPer == 100)
        return std::nullopt;
    return row.busAmt;
}

int countJournalSelection(const db::Database &db, int coyCode, const QDate &from, const QDate &to, db::Error *error)
{
    // Uses the same FROM and WHERE as forEachJournalRow(), so the count agrees with the rows
    // walked. Being an inner join, it leaves out a line whose FULLCODE has no account in the
    // company.
    return countOf(db, QStringLiteral("SELECT COUNT(*)") + kJournalFrom, {coyText(coyCode), from, to}, error);
}

bool forEachJournalRow(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                       const std::function<bool(const JournalRow &)> &row, db::Error *error)
{
    // The order by date, number and line number fixes the order of records in the files, and of
    // the ledger lines under each MYOB entry.
    const bool ok = db.forEachRow(QStringLiteral("SELECT ") + kJournalColumns + kJournalFrom
                                      + QStringLiteral(" ORDER BY A.TRANDATE, A.TRANNUM, A.LINENO"),
                                  {coyText(coyCode), from, to}, [&](const QVariantList &v) { return row(journalRow(v)); });
    if (!ok && error)
        *error = db.lastError();
    return ok;
}

namespace {
// Shared by the count and the walk, so that both select the same transactions. The parameters are
// the company as an integer, then the first and last day, both included.
const QString kBankFrom = QStringLiteral(" FROM LQBNKTR WHERE COYCODE = ? AND TRANDATE BETWEEN ? AND ?");
}

int countBankSelection(const db::Database &db, int coyCode, const QDate &from, const QDate &to, db::Error *error)
{
    return countOf(db, QStringLiteral("SELECT COUNT(*)") + kBankFrom, {coyCode, from, to}, error);
}

bool forEachBankRow(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                    const std::function<bool(const PairBankLine &)> &row, db::Error *error)
{
    // bankRow() reads these columns by position. Ordering by number first sets the order of
    // entries in both the pair's bank file and the MYOB journal.
    const bool ok = db.forEachRow(
        QStringLiteral("SELECT BANKCODE, BANKACCT, SOURCE, DESTBANK, DESTACCT, SOURCEBANK, SOURCEACCT, REASON, AMOUNT, "
                       "CONFIRMED, RECONCILED, TRANDATE, TRANNUM, TRANTYPE, TRANREF, CSHACCDET")
            + kBankFrom + QStringLiteral(" ORDER BY TRANNUM, TRANDATE, BANKACCT"),
        {coyCode, from, to}, [&](const QVariantList &v) { return row(bankRow(v)); });
    if (!ok && error)
        *error = db.lastError();
    return ok;
}

bool paymentSelection(const db::Database &db, int coyCode, const QDate &from, const QDate &to, QList<PaymentRow> &rows,
                      db::Error *error)
{
    // Emptied first, so that a list used before does not keep old rows, even when the query fails.
    rows.clear();
    const bool ok = db.forEachRow(QStringLiteral("SELECT CHEQUENO, CHQDATE, AMOUNT, CHQBNKCOY FROM LQCHHDR WHERE COYCODE = ? AND "
                                                 "CHQDATE BETWEEN ? AND ? ORDER BY CHQDATE, TRANNUM"),
                                  {coyText(coyCode), from, to}, [&](const QVariantList &v) {
                                      // The key is kept just as stored, because paymentLines()
                                      // matches it against CHQBNKCOY of the lines.
                                      rows << PaymentRow{text(v.value(0)), date(v.value(1)), v.value(2).toDouble(), text(v.value(3))};
                                      return true;
                                  });
    if (!ok && error)
        *error = db.lastError();
    return ok;
}

bool paymentLines(const db::Database &db, int coyCode, const PaymentRow &payment, QList<PaymentLineRow> &rows,
                  db::Error *error)
{
    rows.clear();
    // A line counts when its account is in the company's chart (in any department: the line
    // is written once whatever the number of departments that have the account).
    std::vector<QVariantList> found;
    // The payment is found by its key and trimmed cheque number together. The company is bound
    // twice, as an integer for LQCHQDET and as text for the account table. Finding no lines is a
    // success with an empty list.
    const bool ok = db.selectRows(
        QStringLiteral("SELECT L.NARRATIVE, L.ACCTNO, L.TOT_AMT, L.GSTAMT FROM LQCHQDET L WHERE L.CHQBNKCOY = ? AND "
                       "L.CHEQUENO = ? AND L.COYCODE = ? AND EXISTS (SELECT 1 FROM LQACCDET C WHERE C.COYCODE = ? AND C.ACCTCODE = "
                       "L.ACCTNO) ORDER BY L.LINENO"),
        {payment.key, payment.chequeNo.trimmed(), coyCode, coyText(coyCode)}, found);
    if (!ok) {
        if (error)
            *error = db.lastError();
        return false;
    }
    for (const QVariantList &v : found)
        rows << PaymentLineRow{text(v.value(0)), text(v.value(1)), v.value(2).toDouble(), v.value(3).toDouble()};
    return true;
}

QString brackwellSource(const QString &reason, const QString &tranType)
{
    // Trimmed and put in capitals, so that " chq " is read as CHQ and gives "C".
    const QString r = reason.trimmed().toUpper();
    if (r == QLatin1String("CHQ") || r == QLatin1String("WD"))
        return QStringLiteral("C");
    if (r == QLatin1String("AUTO") || r == QLatin1String("AP"))
        return QStringLiteral("B");
    if (r == QLatin1String("DEP"))
        return QStringLiteral("D");
    // CSH, and every reason the table does not name: by the line's sense.
    return isExpense(tranType) ? QStringLiteral("C") : QStringLiteral("D");
}

QString myobAmount(double amount)
{
    const QString t = QLatin1Char('$') + ui::amountText(amount);
    // The quotes protect longer amounts in a comma-separated line: $999.99 has seven characters
    // and stays bare, while an amount of a thousand or more is longer and is quoted.
    return t.size() > 7 ? QLatin1Char('"') + t + QLatin1Char('"') : t;
}

ExportResult exportTransactions(const db::Database &db, const ExportRequest &request, const ExportProgress &progress)
{
    // A new Exporter for each call, so that messages and counts of an earlier export do not carry
    // over.
    return Exporter(db, request, progress).run();
}

QString noEntriesText()
{
    // The wording covers both causes because run() and the writers use it for an empty selection
    // as well as for a failed query.
    return QStringLiteral("Not able to build the transactions record. Or there are no entries in the selected period.");
}
QString noChequesText() { return QStringLiteral("Either there are no cheques between those dates, or the run failed."); }
QString noBankTransactionsText()
{
    return QStringLiteral("There are no bank transactions in the selected period: neither file of the pair was written.");
}
QString noTotalsText() { return QStringLiteral("Could not build transaction totals."); }
QString noExportCodeText(const QString &acctCode)
{
    return QStringLiteral("Account code ") + acctCode + QStringLiteral(" has no export account defined.");
}

}  // namespace maintenance
