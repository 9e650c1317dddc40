// The exchange of transactions without windows: the pair's lines and how they read back, every
// writer's lines for the same journal, the Brackwell table and its file read by a DBF reader, the
// import's posting tables, an export read back into a second company, the same pair twice, a
// pair with failing transactions among good ones, and files that are never left half written.

#include "ExchangeFixture.h"
#include "Programs.h"
#include "Readers.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "maintenance/ExchangePair.h"
#include "maintenance/ExportText.h"
#include "maintenance/TransactionExport.h"
#include "maintenance/TransactionImport.h"
#include "platform/db/DataFiles.h"
#include "platform/db/RowAccess.h"
#include "platform/ini/TextEncodings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using tvtest::AppDatabase;
using tvtest::crlfLines;
using tvtest::kExchangeAccount;
using namespace maintenance;

namespace {

// A file's bytes through the files layer (a file of books on a server is a row there).
QByteArray fileBytes(const QString &path) { return db::files::read(path).value_or(QByteArray()); }

// Runs one export with fixed settings, so a caller varies only the format, the company and the
// balancing rows. The fixed today, 1 June 2024, comes back as the date on Brackwell's balancing
// rows. The two codes must stay different: MYOB's payments file shows chequeCode (1-1100) and its
// journal shows bankCode (1-1200), so a mix-up of the two would show in the expected lines.
ExportResult exportAs(AppDatabase &app, ExportFormat format, int coy = 1, bool balance = false)
{
    ExportRequest r;
    r.format = format;
    r.coyCode = coy;
    r.from = tvtest::kExchangeFrom;
    r.to = tvtest::kExchangeTo;
    r.chequeCode = format == ExportFormat::Brackwell ? QStringLiteral("2-1000") : QStringLiteral("1-1100");
    r.bankCode = format == ExportFormat::Brackwell ? QStringLiteral("2-1100") : QStringLiteral("1-1200");
    r.balance = balance;
    r.today = QDate(2024, 6, 1);
    return exportTransactions(app.database(), r);
}

// Decodes as UTF-8, which the pair needs to keep a macron such as the one in Ōtaki. The files for
// other packages must not be read with this, because they carry single-byte text such as 0xE9 for
// é.
QString pairText(AppDatabase &app, const QString &name) { return QString::fromUtf8(fileBytes(app.dataPath(name))); }

// A nullopt stands for a file that is not given at all. A text holding nothing but blank lines is
// a different case, which the import logs as an error.
ImportOutcome importInto(AppDatabase &app, int coy, const std::optional<QString> &journal,
                         const std::optional<QString> &bank)
{
    return importPair(app.database(), coy, journal, bank);
}

// The order comes from the ORDER BY in the caller's statement; nothing is sorted here. A failing
// query gives a warning and not a failed test, so the comparison in the caller has to notice the
// missing rows.
QList<QVariantMap> sorted(AppDatabase &app, const QString &sql, const QVariantMap &params)
{
    QList<QVariantMap> rows;
    if (!db::selectRows(app.database(), sql, params, rows))
        qWarning() << app.database().lastError().toString();
    return rows;
}

// A company's ledger rows as the pair carries them, in order.
QStringList ledgerRows(AppDatabase &app, int coy)
{
    QStringList out;
    // Double quotes in DESC are turned into apostrophes here because the pair carries them that
    // way. Without it, company 1's Paper "A4" would never equal the Paper 'A4' that company 2 gets
    // from the import. The supplier code is left out of the comparison. COYCODE is bound as text
    // for this table.
    for (const QVariantMap &r : sorted(app, "SELECT * FROM LQACTTR WHERE COYCODE = :c AND TRANDATE BETWEEN :f AND :t "
                                            "ORDER BY TRANDATE, REF, LINENO",
                                       {{"c", QString::number(coy)}, {"f", tvtest::kExchangeFrom}, {"t", tvtest::kExchangeTo}}))
        out << QStringList{r["ACCTCODE"].toString(),      r["REF"].toString(),          r["LINENO"].toString(),
                           r["DESC"].toString().replace('"', '\''), r["AMOUNT"].toString(), r["BUSAMT"].toString(),
                           r["GSTAMT"].toString(),        r["TRANDATE"].toDate().toString(Qt::ISODate),
                           r["TRANNUM"].toString(),       r["TRANTYPE"].toString(),     r["REASON"].toString(),
                           r["HASBNKACCT"].toString(),    r["BANKACCT"].toString()}
                   .join('|');
    return out;
}

// LQBNKTR takes the company as a number, while ledgerRows binds it as text for LQACTTR. There is
// no limit on dates, so a transaction posted under a wrong date would still be listed.
QStringList bankRows(AppDatabase &app, int coy)
{
    QStringList out;
    for (const QVariantMap &r : sorted(app, "SELECT * FROM LQBNKTR WHERE COYCODE = :c ORDER BY TRANNUM", {{"c", coy}}))
        out << r["TRANNUM"].toString() + '|' + r["AMOUNT"].toString() + '|' + r["TRANTYPE"].toString() + '|'
                   + r["SOURCE"].toString();
    return out;
}

}  // namespace

// Tests that need books create their own AppDatabase and fill it with addExchangeBooks, so no test
// relies on rows left by another. Company 1 is the one whose transactions are exported, and
// company 2 receives the imports. A slot whose name ends in _data supplies the rows for the test
// of the same name, which runs once for each row.
class TestExchange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A round trip through text alone, without a database: a struct becomes a line, the line
    // becomes fields, and the fields become a struct again. The values are picked to strain the
    // conversion, with a comma, double quotes, a line break, an inexact sum and a date that was
    // never set.
    void thePairsLinesAndTheirReading()
    {
        PairJournalLine l;
        l.acctCode = "610";
        l.ref = "1042";
        // The three awkward parts fare differently. The double quotes become apostrophes, the CR
        // LF pair becomes a single space, and the comma stays because the field is quoted.
        l.desc = "Paper \"A4\", two reams\r\nand pens";
        l.amount = -1500.5;
        // In binary floating point this sum is 0.30000000000000004. The line must carry 0.3, so
        // the writer has to round and cannot print every digit of the double.
        l.busAmt = 0.1 + 0.2;
        l.gstAmt = 115;
        l.lineNo = 3;
        l.tranNum = 1042;
        l.tranDate = QDate(2024, 4, 1);
        l.hasBnkAcct = 1;
        l.tranType = "E";
        l.reason = "CHQ";
        // The GST date was never set on the struct. It is written as 30/12/1899, and the reader
        // must turn that day back into a null QDate, as the check on gstDate shows further down.
        const QString line = journalPairLine(l);
        QCOMPARE(line, QStringLiteral("\"610\",\"1042\",\"\",\"\",\"\",3,\"\",\"Paper 'A4', two reams and pens\",-1500.5,"
                                      "0.3,0,115,30/12/1899,1042,1/04/2024,1,\"E\",\"\",\"\",\"CHQ\",\"\""));
        // The older reader ends a quoted field at the next quote: the line has no quote inside a
        // value, so both readers split it alike.
        const QList<PairRecord> records = readPairRecords(line + "\r\n\r\n" + line + "\r\n");
        // The text holds the line twice with a blank line between the copies. Two records and not
        // three means that the blank line is skipped and does not come back as a record without
        // fields.
        QCOMPARE(records.size(), 2);
        QString why;
        const auto back = journalLineFrom(records.at(1).fields, &why);
        QVERIFY2(back, qPrintable(why));
        QCOMPARE(back->desc, QStringLiteral("Paper 'A4', two reams and pens"));
        QCOMPARE(back->gstDate, QDate());
        QCOMPARE(back->tranDate, QDate(2024, 4, 1));
        QCOMPARE(back->amount, -1500.5);
        QVERIFY(back->suppCode.isEmpty() && back->clientCode.isEmpty() && back->splitDest.isEmpty()
                && back->cliJobNo.isEmpty());

        // Bank lines differ from journal lines in that the transaction date is quoted. The comma
        // in the reason checks that a quoted field is not split in two.
        PairBankLine b;
        b.bankCode = "ANZ";
        b.reason = "Transfer, to savings";
        b.amount = 200;
        b.tranDate = QDate(2024, 12, 25);
        b.tranNum = 77;
        b.tranType = "TR";
        b.cshAccDet = 1;
        const QString bankLine = bankPairLine(b);
        QVERIFY(bankLine.contains(",\"25/12/2024\",77,\"TR\",\"\",1"));
        const auto bankBack = bankLineFrom(readPairRecords(bankLine).first().fields, &why);
        QVERIFY2(bankBack, qPrintable(why));
        QCOMPARE(bankBack->cshAccDet, 1);
        QCOMPARE(bankBack->reason, b.reason);

        // Values that do not convert fail their line, naming the field.
        QStringList bad = records.first().fields;
        // Field 8, counted from 0, is the amount. A decimal comma must be refused: reading 12,5 as
        // 12 or as 125 would post a wrong sum without any message.
        bad[8] = "12,5";
        QVERIFY(!journalLineFrom(bad, &why));
        bad = records.first().fields;
        bad[14] = "4/13/2024";  // month first: no such month
        QVERIFY(!journalLineFrom(bad, &why));
        QCOMPARE(why, QStringLiteral("TRANDATE \"4/13/2024\" is not a date (d/mm/yyyy)."));
        // The bad month is still in the list when the last field is taken away, yet the message is
        // about the number of fields. The count is therefore checked before any value is
        // converted, and field positions are not used on a line of the wrong length.
        bad.removeLast();
        QVERIFY(!journalLineFrom(bad, &why));
        QCOMPARE(why, QStringLiteral("The line has 20 fields instead of 21."));
        QStringList badBank = readPairRecords(bankLine).first().fields;
        // Field 15 is the last of the 16 in a bank line, the cash-details value that was 1 above.
        // The text 10 is a valid number and is still refused there.
        badBank[15] = "10";
        QVERIFY(!bankLineFrom(badBank, &why));
    }

    // Rules for single values, checked without books. The writers' tests rely on them, so a
    // mistake here shows as one wrong value and not as a whole file that differs.
    void packageTextsAndFields()
    {
        // These are Windows-1252 bytes. That set has é (E9), the en dash (96) and the curly quotes
        // (93 and 94), so they survive. It has no ā, which falls back to the plain letter, and the
        // snowman has no near letter, so it becomes a question mark.
        QCOMPARE(packageBytes(QStringLiteral("Māori café – “quoted” ☃")), QByteArray("Maori caf\xe9 \x96 \x93quoted\x94 ?"));
        // The two amounts sit on either side of the limit: 999.99 is written bare, and 1000.00 is
        // the first to be put in quotes. A reader of MYOB's files therefore has to handle both
        // forms in the same column.
        QCOMPARE(myobAmount(999.99), QStringLiteral("$999.99"));
        QCOMPARE(myobAmount(1000.0), QStringLiteral("\"$1000.00\""));
        // Cash has no source letter of its own. The same reason gives D for income and C for an
        // expense, while AUTO below gives B for an expense.
        QCOMPARE(brackwellSource("CSH", "I"), QStringLiteral("D"));
        QCOMPARE(brackwellSource("CSH", "E"), QStringLiteral("C"));
        QCOMPARE(brackwellSource("AUTO", "E"), QStringLiteral("B"));
        QCOMPARE(brackwellSource("INT", "I"), QStringLiteral("D"));   // not named: by the sense
        QCOMPARE(brackwellSource("FEES", "E"), QStringLiteral("C"));
    }

    // The period runs from the latest 1 April up to the day given, so the day itself decides which
    // year it falls in. A year end is the day before the same date one year later.
    void thePeriod()
    {
        // 15 March 2017 still belongs to the year that began on 1 April 2016. On 1 April 2017 the
        // start moves to that same day, which makes a period of one day.
        QCOMPARE(defaultExportPeriod(QDate(2017, 3, 15)).from, QDate(2016, 4, 1));
        QCOMPARE(defaultExportPeriod(QDate(2017, 3, 15)).to, QDate(2017, 3, 15));
        QCOMPARE(defaultExportPeriod(QDate(2017, 4, 1)).from, QDate(2017, 4, 1));
        // Adding a fixed 364 days would pass here, but from 1 April 2015 it would give 30 March
        // 2016, because 29 February 2016 lies between. The three checks together require calendar
        // arithmetic.
        QCOMPARE(yearEndFrom(QDate(2016, 4, 1)), QDate(2017, 3, 31));
        QCOMPARE(yearEndFrom(QDate(2015, 4, 1)), QDate(2016, 3, 31));  // across a leap day
        QCOMPARE(yearEndFrom(QDate(2016, 3, 1)), QDate(2017, 2, 28));
    }

    // Each row names a format, the files it writes in order, and their expected lines. Where a
    // format writes two files, a line of two hyphens marks where the second begins. The same books
    // feed every row, so the differences between the rows are differences between the writers.
    void eachWritersLines_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("lines");
        const QString a = kExchangeAccount;
        // Entries 8 and 9 are cash: they have no bank account and do not appear in the bank file.
        // The transfer, 12, is the reverse case, with a bank line and no ledger line; its last
        // field is 0 where the other three have 1. Cheque 101 has two journal lines but one bank
        // line of -34.5, the sum of 23 and 11.5.
        QTest::newRow("own pair") << int(ExportFormat::Tallyvane) << QStringList{kJournalPairName, kBankPairName}
                                  << QStringList{
                                         "\"200\",\"6\",\"\",\"\",\"N\",1,\"" + a + "\",\"Sales, cash\",115,115,0,15,30/12/1899,6,2/04/2024,1,\"I\",\"\",\"\",\"DEP\",\"\"",
                                         "\"610\",\"7\",\"\",\"\",\"N\",1,\"" + a + "\",\"Paper 'A4'\",57.5,57.5,0,7.5,30/12/1899,7,3/04/2024,1,\"E\",\"\",\"\",\"WD\",\"\"",
                                         "\"650\",\"8\",\"\",\"\",\"N\",1,\"\",\"Home phone\",40,0,0,5.22,30/12/1899,8,4/04/2024,0,\"E\",\"\",\"\",\"CSH\",\"\"",
                                         "\"660\",\"9\",\"\",\"\",\"N\",1,\"\",\"Vehicle Ōtaki\",100,60,0,13.04,30/12/1899,9,5/04/2024,0,\"E\",\"\",\"\",\"CSH\",\"\"",
                                         "\"610\",\"101\",\"ACME\",\"\",\"N\",1,\"" + a + "\",\"Pens\",23,23,0,3,30/12/1899,101,6/04/2024,1,\"E\",\"\",\"\",\"CHQ\",\"\"",
                                         "\"700\",\"101\",\"ACME\",\"\",\"N\",2,\"" + a + "\",\"=1+2 misc\",11.5,11.5,0,1.5,30/12/1899,101,6/04/2024,1,\"E\",\"\",\"\",\"CHQ\",\"\"",
                                         "--",
                                         "\"ANZ\",\"" + a + "\",\"Misc\",\"\",\"\",\"\",\"\",\"Deposit\",115,1,0,\"2/04/2024\",6,\"DEP\",\"\",1",
                                         "\"ANZ\",\"" + a + "\",\"Misc\",\"\",\"\",\"\",\"\",\"Withdrawal\",-57.5,1,0,\"3/04/2024\",7,\"WD\",\"\",1",
                                         "\"ANZ\",\"" + a + "\",\"TRNFR\",\"\",\"\",\"\",\"\",\"To savings\",-200,1,0,\"9/04/2024\",12,\"TR\",\"\",0",
                                         "\"ANZ\",\"" + a + "\",\"CHEQUE\",\"\",\"\",\"\",\"\",\"Cheque 101\",-34.5,1,0,\"6/04/2024\",101,\"CHQ\",\"\",1"};
        // The private account's lines (650) are left out; the partly private one counts its
        // business part; expenses are negative; nothing is quoted.
        QTest::newRow("Kestrel") << int(ExportFormat::Kestrel) << QStringList{kKestrelFileName}
                                 << QStringList{"2/04/2024,6,200,100,15,0,Sales, cash",
                                                "3/04/2024,7,610,-50,-7.5,0,Paper \"A4\"",
                                                "5/04/2024,9,660,-46.96,-13.04,0,Vehicle Otaki",
                                                "6/04/2024,101,610,-20,-3,0,Pens",
                                                "6/04/2024,101,700,-10,-1.5,0,=1+2 misc"};
        // This format keeps the private account's line (650), which Kestrel and Quicken leave out,
        // and writes expenses as positive amounts. Double quotes inside a text are doubled, as CSV
        // requires. The description =1+2 misc gets a leading apostrophe so that a spreadsheet does
        // not take it for a formula.
        QTest::newRow("Excel") << int(ExportFormat::Excel) << QStringList{kExcelFileName}
                               << QStringList{"6,2/04/2024,200,,,," + a + ",\"Sales, cash\",115,115,15,,DEP",
                                              "7,3/04/2024,610,,,," + a + ",\"Paper \"\"A4\"\"\",57.5,57.5,7.5,,WD",
                                              "8,4/04/2024,650,,,,,Home phone,40,0,5.22,,CSH",
                                              "9,5/04/2024,660,,,,,Vehicle Otaki,100,60,13.04,,CSH",
                                              "101,6/04/2024,610,ACME,,," + a + ",Pens,23,23,3,,CHQ",
                                              "101,6/04/2024,700,ACME,,," + a + ",'=1+2 misc,11.5,11.5,1.5,,CHQ"};
        QTest::newRow("Quicken") << int(ExportFormat::Quicken) << QStringList{kQuickenFileName}
                                 << QStringList{"!Type:Cash",
                                                "D2/04/2024", "T115.00", "N6", "MSales, cash", "S[Cash]", "$-115.00", "^",
                                                "D3/04/2024", "T-57.50", "N7", "MPaper \"A4\"", "S[Cash]", "$57.50", "^",
                                                "D5/04/2024", "T-60.00", "N9", "MVehicle Otaki", "S[Cash]", "$60.00", "^",
                                                "D6/04/2024", "T-23.00", "N101", "MPens", "S[Cash]", "$23.00", "^",
                                                "D6/04/2024", "T-11.50", "N101", "M=1+2 misc", "S[Cash]", "$11.50", "^"};
        // Each entry balances: the bank line on one side, its ledger lines on the other; the
        // transfer is left out.
        QTest::newRow("MYOB") << int(ExportFormat::Myob) << QStringList{kMyobJournalName, kMyobSpendName}
                              << QStringList{"Journal Number, Date, Memo, Account No, Debit Amount, Credit Amount, Job",
                                             "6,2/04/2024,Deposit,1-1200,$115.00,,",
                                             "6,2/04/2024,\"Sales, cash\",4-1000,,$115.00,",
                                             "",
                                             "7,3/04/2024,Withdrawal,1-1200,,$57.50,",
                                             "7,3/04/2024,\"Paper \"\"A4\"\"\",6-1100,$57.50,,",
                                             "",
                                             "101,6/04/2024,Cheque 101,1-1200,,$34.50,",
                                             "101,6/04/2024,Pens,6-1100,$23.00,,",
                                             "101,6/04/2024,=1+2 misc,,$11.50,,",
                                             "",
                                             "--",
                                             "Cheque Account, Cheque No., Date, Co./Last Name, Memo, Allocation Account, Amount, GST Amount, Job",
                                             "1-1100,101,6/04/2024,,$34.50,",
                                             ",101,6/04/2024,,Pens,610,$23.00,$3.00",
                                             ",101,6/04/2024,,=1+2 misc,700,$11.50,$1.50",
                                             ""};
    }

    // Exports company 1 and compares the list of files reported, the line ends and the full text
    // with the row's expectation. The books are made anew for each row, so a file found in the
    // folder was written by the format under test.
    void eachWritersLines()
    {
        QFETCH(int, format);
        QFETCH(QStringList, names);
        QFETCH(QStringList, lines);
        AppDatabase app;
        tvtest::addExchangeBooks(app);
        const ExportResult done = exportAs(app, ExportFormat(format));
        QVERIFY2(done.ok, qPrintable(done.messages.join('\n')));
        QStringList paths;
        for (const QString &n : names)
            paths << QDir::toNativeSeparators(app.dataPath(n));
        // The result reports full paths with the platform's own separators, in the order written:
        // the journal before the bank file, and MYOB's journal before its payments.
        QCOMPARE(done.files, paths);
        QStringList written;
        for (const QString &n : names) {
            if (!written.isEmpty())
                written << "--";
            bool crlf = false;
            // True for the program's own pair alone, the one format here whose expected lines keep
            // the macron in Ōtaki; the other writers give plain letters.
            const bool own = ExportFormat(format) == ExportFormat::Tallyvane;
            written << crlfLines(fileBytes(app.dataPath(n)), own, &crlf);
            QVERIFY(crlf);
        }
        QCOMPARE(written, lines);
        QVERIFY(!QFileInfo::exists(app.dataPath(names.first() + ".part")));
    }

    // Every entry of JOURNAL.txt balances, a refund among a deposit's lines and a credit among a
    // withdrawal's too.
    void theMyobJournalBalances()
    {
        AppDatabase app;
        tvtest::addExchangeBooks(app);
        struct Line {
            int number;
            const char *acct, *type, *reason;
            double amount;
        };
        // Two mixed entries join the ordinary ones. Deposit 20 has lines of 1100 and -10 against a
        // bank amount of 1090, and withdrawal 21 has 60 and -10 against -50. The negative line of
        // each must move to the opposite column, or the entry would not balance.
        for (const Line &l : {Line{20, "200", "I", "DEP", 1100.0}, Line{20, "200", "I", "DEP", -10.0},
                              Line{21, "610", "E", "WD", 60.0}, Line{21, "610", "E", "WD", -10.0}})
            app.insert("LQACTTR", {{"COYCODE", "1"}, {"ACCTCODE", l.acct}, {"FULLCODE", QStringLiteral("1-1-") + l.acct},
                                   {"REF", QString::number(l.number)}, {"TRANNUM", l.number}, {"TRANDATE", QDate(2024, 4, 12)},
                                   {"AMOUNT", l.amount}, {"TRANTYPE", l.type}, {"REASON", l.reason}, {"HASBNKACCT", 1},
                                   {"BANKACCT", kExchangeAccount}, {"DESC", "Line, of " + QString::number(l.number)}});
        for (const auto &[number, amount] : {std::pair{20, 1090.0}, std::pair{21, -50.0}})
            app.insert("LQBNKTR", {{"COYCODE", 1}, {"BANKACCT", kExchangeAccount}, {"TRANNUM", number},
                                   {"TRANDATE", QDate(2024, 4, 12)}, {"AMOUNT", amount}, {"SOURCE", "Misc"},
                                   {"REASON", "Entry " + QString::number(number)}});
        QVERIFY(exportAs(app, ExportFormat::Myob).ok);
        bool ok = false;
        // The file goes through a CSV reader and is not split at commas, because amounts from 1000
        // up are quoted and the descriptions added above contain commas.
        const QList<QStringList> rows = readers::parseCsv(fileBytes(app.dataPath(kMyobJournalName)), &ok);
        QVERIFY(ok);
        // An empty column counts as 0. A text that is not a number would count as 0 too, and then
        // the entry would fail to balance.
        const auto money = [](const QString &t) { return t.isEmpty() ? 0.0 : QString(t).remove('$').toDouble(); };
        QMap<QString, std::pair<double, double>> entries;  // number: debits, credits
        for (const QStringList &r : rows.mid(1)) {
            if (r.size() < 6)
                continue;  // the blank line between entries
            // Exactly one of the debit and credit columns may be filled. Without this check, a
            // line with the same amount in both columns, or with neither, would still let its
            // entry balance.
            QVERIFY2(r.at(4).isEmpty() != r.at(5).isEmpty(), qPrintable(r.join('|')));  // one column only
            entries[r.at(0)].first += money(r.at(4));
            entries[r.at(0)].second += money(r.at(5));
        }
        // The map sorts its keys as text, so 101 comes before 20. Cash entries 8 and 9 and the
        // transfer 12 must be absent, since the journal holds banked ledger entries only.
        QCOMPARE(entries.keys(), (QStringList{"101", "20", "21", "6", "7"}));
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            QVERIFY2(qAbs(it->first - it->second) < 0.005, qPrintable(it.key()));
        // On the debit side stand the bank line of 1090 and the refund of 10, and on the credit
        // side the full 1100. Had the refund been netted on the credit side, both sides would
        // balance at 1090, which is why the total is checked as well.
        QCOMPARE(entries["20"].first, 1100.0);  // the deposit's 1090 and the refund's 10
    }

    // The raw lines are compared elsewhere. Here the file is parsed, to show that the quoting
    // works in use: each of the six rows must come back with 13 fields, and a comma or a doubled
    // quote must not shift the columns after it.
    void theExcelFileReadsAsASpreadsheetReadsIt()
    {
        AppDatabase app;
        tvtest::addExchangeBooks(app);
        QVERIFY(exportAs(app, ExportFormat::Excel).ok);
        bool ok = false;
        const QList<QStringList> rows = readers::parseCsv(fileBytes(app.dataPath(kExcelFileName)), &ok);
        QVERIFY(ok);
        QCOMPARE(rows.size(), 6);
        for (const QStringList &r : rows)
            QCOMPARE(r.size(), 13);
        QCOMPARE(rows.at(0).at(7), QStringLiteral("Sales, cash"));
        QCOMPARE(rows.at(1).at(7), QStringLiteral("Paper \"A4\""));
        QCOMPARE(rows.at(5).at(7), QStringLiteral("'=1+2 misc"));
    }

    // The export fills the table CASHMAN in the books and also writes a DBF file. The test goes
    // through a missing table, an export with balancing rows, the file as an independent reader
    // sees it, and a second export without balancing rows.
    void theBrackwellTableAndItsFile()
    {
        AppDatabase app;
        tvtest::addExchangeBooks(app);
        // Without the other package's table nothing is written.
        ExportResult done = exportAs(app, ExportFormat::Brackwell);
        QVERIFY(!done.ok);
        QVERIFY(!QFileInfo::exists(app.dataPath(kBrackwellFileName)));

        app.createTable("CASHMAN");
        // A leftover row from an earlier export. It must be gone afterwards: the comparison of the
        // whole table below would show it if the export only added rows.
        app.insert("CASHMAN", {{"REF", "old"}, {"DETAILS", "from the export before"}});
        done = exportAs(app, ExportFormat::Brackwell, 1, true);
        QVERIFY2(done.ok, qPrintable(done.messages.join('\n')));
        // Of the six ledger lines, the private one (650) is left out and counted nowhere, and the
        // one on account 700 is missed because it has no export account. That leaves 4 copied and
        // 1 missed, and the export still succeeds.
        QCOMPARE(done.copied, 4);
        QCOMPARE(done.missed, 1);
        QCOMPARE(crlfLines(fileBytes(app.dataPath(kErrorLogName))),
                 (QStringList{"Account code 700 has no export account defined.", "4 transactions were copied.",
                              "1 were not copied because of errors."}));
        QStringList table;
        for (const QVariantMap &r : app.rows("CASHMAN"))
            table << QStringList{r["DATE"].toDate().toString(Qt::ISODate), r["REF"].toString(), r["ACCOUNT"].toString(),
                                 r["AMOUNT"].toString(), r["GSTAMOUNT"].toString(), r["DETAILS"].toString(),
                                 r["SOURCE"].toString()}
                         .join('|');
        const QStringList expected{
            "2024-04-02|6|4-1000|100|15|Sales, cash|D",
            "2024-04-03|7|6-1100|-50|-7.5|Paper \"A4\"|C",
            "2024-04-05|9|6-1300|-46.96|-13.04|Vehicle Ōtaki|C",
            "2024-04-06|101|6-1100|-20|-3|Pens|C",
            // Totals over every line: receipts 115 (GST 15); payments 57.50 + 60 + 23 + 11.50
            // (the private line counts nothing but its GST).
            "2024-06-01|999999||115|0|Cash receipts total - Bank #1|",
            "2024-06-01|999999||-152|0|Cash payments total - Bank #1|",
            "2024-06-01|999999|2-1000|15|0|G.S.T. on Cash receipts - Bank #1|",
            "2024-06-01|999999|2-1100|-30.26|0|G.S.T. on Cash payments - Bank #1|"};
        QCOMPARE(table, expected);

        // CASHMAN.DBF read by a DBF reader.
        // Debian's python3 with python3-dbf; a Python that a user's PATH puts ahead of it
        // (pyenv's) has none of Debian's modules.
        QString python = tvtest::program("python3");
        if (QProcess::execute(python, {"-c", "import dbf"}) != 0)
            python = QStandardPaths::findExecutable("python3", {"/usr/bin", "/bin"});
        QVERIFY2(!python.isEmpty() && QProcess::execute(python, {"-c", "import dbf"}) == 0,
                 "python3 with python3-dbf is needed");
        // The reader gets a copy of the file on this machine (books on a server keep it as a row).
        QTemporaryDir copy;
        const QString dbfFile = copy.filePath(kBrackwellFileName);
        {
            // The inner block closes the file, and so flushes it, before the Python process opens
            // it. Without the block the reader could find a file that is still partly in the
            // buffer.
            QFile out(dbfFile);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(fileBytes(app.dataPath(kBrackwellFileName))) > 0);
        }
        QProcess reader;
        // Text columns in a DBF are padded with blanks, hence the strip calls. The amount is made
        // a float for JSON, but gstamount is passed on as it is, because float would fail on an
        // empty value and the test needs to see that it is empty.
        reader.start(python, {"-c", "import dbf, json, sys\n"
                                    "t = dbf.Table(sys.argv[1]); t.open()\n"
                                    "print(json.dumps({'fields': [f for f in t.field_names],"
                                    " 'rows': [[str(r.date), r.ref.strip(), r.account.strip(), float(r.amount),"
                                    " r.gstamount, r.details.strip(), r.source.strip()] for r in t]}))",
                              dbfFile});
        QVERIFY(reader.waitForFinished(30000));
        QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
        const QJsonObject read = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
        QCOMPARE(read["fields"].toArray().toVariantList(),
                 (QVariantList{"date", "ref", "account", "amount", "gstamount", "quantity", "details", "source"}));
        const QJsonArray rows = read["rows"].toArray();
        // Four copied transactions followed by the four balancing rows, in the same order as in
        // the table.
        QCOMPARE(rows.size(), 8);
        QCOMPARE(rows.at(0).toArray().toVariantList(),
                 (QVariantList{"2024-04-02", "6", "4-1000", 100.0, 15.0, "Sales, cash", "D"}));
        // The table in the books keeps the macron in Ōtaki, while the file has the plain letter,
        // since it is written in the packages' smaller character set.
        QCOMPARE(rows.at(2).toArray().at(5).toString(), QStringLiteral("Vehicle Otaki"));
        QCOMPARE(rows.at(7).toArray().at(3).toDouble(), -30.26);
        // On a balancing row the GST column is empty in the file and reads as null. The same
        // column in the table was compared as 0 above, so the two must not be expected to match
        // here.
        QVERIFY(rows.at(7).toArray().at(4).isNull());

        // Unticked, no balancing rows; the table holds this export's rows only.
        QVERIFY(exportAs(app, ExportFormat::Brackwell, 1, false).ok);
        QCOMPARE(app.count("CASHMAN"), 4);
    }

    // The cases share one set of books and depend on their order. Each takes away something an
    // export needs, checks the refusal, and then puts it back for the next. A new case has to
    // leave company 1 complete again.
    void refusalsAndFilesNeverLeftHalfWritten()
    {
        AppDatabase app;
        tvtest::addExchangeBooks(app);
        // A period without ledger lines.
        ExportRequest r;
        r.coyCode = 1;
        r.from = QDate(2023, 1, 1);
        r.to = QDate(2023, 1, 31);
        for (ExportFormat f : {ExportFormat::Tallyvane, ExportFormat::Kestrel, ExportFormat::Myob}) {
            r.format = f;
            const ExportResult done = exportTransactions(app.database(), r);
            QVERIFY(!done.ok);
            QCOMPARE(done.messages, QStringList{noEntriesText()});
        }
        // The pair both or neither: ledger lines but no bank transactions writes neither file
        // and leaves the pair of the export before as it was.
        QVERIFY(exportAs(app, ExportFormat::Tallyvane).ok);
        const QByteArray journalBefore = fileBytes(app.dataPath(kJournalPairName));
        const QByteArray bankBefore = fileBytes(app.dataPath(kBankPairName));
        // Moves every bank transaction to company 9, so company 1 still has ledger lines but
        // nothing for the second file of the pair.
        app.update("LQBNKTR", {}, {}, {{"COYCODE", 9}});
        // Changes what a new journal file would contain. If the books were unchanged, a file
        // written again would have the same bytes, and the comparisons below could not tell it
        // from one left alone.
        app.update("LQACTTR", "REF = ?", {"6"}, {{"DESC", "Changed"}});
        ExportResult done = exportAs(app, ExportFormat::Tallyvane);
        QVERIFY(!done.ok);
        QCOMPARE(done.messages, QStringList{noBankTransactionsText()});
        QCOMPARE(fileBytes(app.dataPath(kJournalPairName)), journalBefore);
        QCOMPARE(fileBytes(app.dataPath(kBankPairName)), bankBefore);
        // MYOB without payments in the period: neither file.
        app.update("LQBNKTR", {}, {}, {{"COYCODE", 1}});
        // Company 1 loses its payment headers, so the payments file would have nothing to hold
        // while the journal still has entries. The journal must not appear on its own.
        app.update("LQCHHDR", {}, {}, {{"COYCODE", "9"}});
        done = exportAs(app, ExportFormat::Myob);
        QVERIFY(!done.ok);
        QCOMPARE(done.messages, QStringList{noChequesText()});
        QVERIFY(!QFileInfo::exists(app.dataPath(kMyobJournalName)));
        // A file that cannot be written fails the export and leaves both of the export before
        // as they were.
        app.update("LQCHHDR", {}, {}, {{"COYCODE", "1"}});
        QVERIFY(exportAs(app, ExportFormat::Myob).ok);
        const QByteArray journalThen = fileBytes(app.dataPath(kMyobJournalName));
        const QByteArray spendThen = fileBytes(app.dataPath(kMyobSpendName));
        app.update("LQACTTR", "REF = ?", {"7"}, {{"DESC", "Changed again"}});
        // The second file is the one made to fail, since by then the first could already have been
        // replaced. In a folder, a directory that bears the .part name blocks the temporary file.
        // On a server, the insert of that one row is refused.
        if (app.database().isServer())
            // There the file is a row of the books, whose write is refused.
            QVERIFY(tvtest::refuseWrites(app.database(), "INSERT", "tallyvane_files", "cannot be written",
                                         QStringLiteral("NEW.name = '%1'").arg(kMyobSpendName)));
        else
            QVERIFY(QDir().mkpath(app.dataPath(kMyobSpendName + ".part")));
        done = exportAs(app, ExportFormat::Myob);
        if (app.database().isServer())
            QVERIFY(tvtest::allowWrites(app.database(), "tallyvane_files"));
        QVERIFY(!done.ok);
        QCOMPARE(done.messages.size(), 1);
        QCOMPARE(fileBytes(app.dataPath(kMyobJournalName)), journalThen);
        QCOMPARE(fileBytes(app.dataPath(kMyobSpendName)), spendThen);
        // The temporary file of the journal must be cleaned up when its partner fails. The
        // payments file's .part name is not checked because, in a folder, the test itself made a
        // directory there.
        QVERIFY(!QFileInfo::exists(app.dataPath(kMyobJournalName + ".part")));
    }

    // Exports company 1 and imports the result into company 2, then checks each table that the
    // import posts to. At the end it exports company 2 and compares the texts, so that a field
    // lost on either way shows up.
    void importPostingTables()
    {
        AppDatabase app;
        tvtest::addExchangeBooks(app);
        QVERIFY(exportAs(app, ExportFormat::Tallyvane).ok);
        // Both texts are taken into memory now because the export of company 2 at the end writes
        // to the same file name.
        const QString journal = pairText(app, kJournalPairName);
        const QString bank = pairText(app, kBankPairName);
        // The blank lines added around the journal must not count as transactions or errors.
        const ImportOutcome done = importInto(app, 2, "\r\n" + journal + "\r\n", bank);
        QCOMPARE(done.log, QStringList{});
        // Transactions are counted, not lines: 6, 7 and 101 from the banked journal lines, 8 and 9
        // in cash, and the transfer 12 from the bank file. The bank lines for 6, 7 and 101 find
        // their transactions already made and add nothing.
        QCOMPARE(done.posted, 6);
        QCOMPARE(done.errors, 0);
        QCOMPARE(importEndText(done), QStringLiteral("Import succeeded. 6 transactions posted. There were  0 errors."));

        // Bank transactions by reason; the transfer comes from the bank file typed "TR".
        QCOMPARE(bankRows(app, 2), (QStringList{"6|115|DEP|Misc", "7|-57.5|WD|Misc", "12|-200|TR|TRNFR",
                                                "101|-34.5|CHQ|CHEQUE"}));
        const QVariantMap deposit = app.rows("LQBNKTR", "COYCODE = 2 AND TRANNUM = 6").first();
        QCOMPARE(deposit["BNKTRNLNK"].toString(), "ANZ-" + kExchangeAccount + "-6");
        QCOMPARE(deposit["BANKLINK"].toString(), "2-ANZ-" + kExchangeAccount);
        QCOMPARE(deposit["FULLCODE"].toString(), QStringLiteral("2-1-200"));
        QCOMPARE(deposit["PURPOSE"].toString(), QStringLiteral("200"));
        QCOMPARE(deposit["REASON"].toString(), QStringLiteral("Sales, cash"));
        QCOMPARE(deposit["BRANCH"].toInt(), 1);
        // The balance moves by every posted line but the transfer; the counters keep the highest.
        const QVariantMap account = app.rows("LQBNKACT", "COYCODE = '2'").first();
        // 115 - 57.50 - 34.50 = 23. With the transfer of 200 included the balance would be -177.
        QCOMPARE(account["CURRBAL"].toDouble(), 23.0);
        QCOMPARE(account["LASTCHQ"].toLongLong(), 101);
        // The highest number here is the transfer's, so a transfer moves this counter although it
        // leaves the balance alone. The cheque number 101 goes to LASTCHQ and must not appear
        // here.
        QCOMPARE(account["LASTREFNO"].toLongLong(), 12);

        // One payment header of the cheque's two lines, its NUMLINES untouched.
        const QList<QVariantMap> headers = app.rows("LQCHHDR", "COYCODE = '2'");
        QCOMPARE(headers.size(), 1);
        // The sum of the cheque's two lines, 23 + 11.50, just as the GST below is 3 + 1.50. A
        // header taken from the last line alone would show 11.50.
        QCOMPARE(headers.first()["AMOUNT"].toDouble(), 34.5);
        QCOMPARE(headers.first()["GSTAMT"].toDouble(), 4.5);
        QCOMPARE(headers.first()["CHQBNKCOY"].toString(), "101-" + kExchangeAccount + "-2");
        QCOMPARE(headers.first()["SUPPCOY"].toString(), QStringLiteral("2-ACME"));
        QCOMPARE(headers.first()["SUPPTYPE"].toString(), QStringLiteral("REG"));
        QCOMPARE(headers.first()["BANKCODE"].toString(), QStringLiteral("ANZ"));
        QCOMPARE(headers.first()["NUMLINES"].toInt(), 0);
        QCOMPARE(app.count("LQCHQDET", "COYCODE = 2 AND STATUS = 'P' AND CHQSUPLNK = ?", {"101-ACME-2"}), 2);
        QCOMPARE(app.value("LQCHQDET", "DOM_AMT", "COYCODE = 2 AND LINENO = 1").toDouble(), 0.0);

        // Ledger rows: the same lines as company 1's; cash lines carry the unbanked links.
        QCOMPARE(ledgerRows(app, 1).size(), 6);
        // The check just before, that company 1 has six rows, keeps this comparison from passing
        // on two empty lists.
        QCOMPARE(ledgerRows(app, 2), ledgerRows(app, 1));
        QCOMPARE(app.value("LQACTTR", "BNKLINKNO", "COYCODE = '2' AND REF = '8'").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(app.value("LQACTTR", "SRCHCODE", "COYCODE = '2' AND REF = '101' AND LINENO = 2").toString(),
                 QStringLiteral("2-1-700-101-2"));
        // In the ledger this link ends with the company number. The column of the same name in
        // LQBNKTR stops after the transaction number, as checked for the deposit above, so the two
        // cannot be compared directly.
        QCOMPARE(app.value("LQACTTR", "BNKTRNLNK", "COYCODE = '2' AND REF = '6'").toString(),
                 "ANZ-" + kExchangeAccount + "-6-2");
        QCOMPARE(app.count("LQACTTR", "COYCODE = '2' AND GSTCALC = 0 AND GSTTYPE = 'N'"), 6);
        QCOMPARE(app.count("LQACTTR", "COYCODE = '2' AND HASGST = 1"), 6);

        // The second company exports the same pair of ledger lines (but the supplier codes,
        // which a ledger row does not keep).
        QVERIFY(exportAs(app, ExportFormat::Tallyvane, 2).ok);
        QString again = pairText(app, kJournalPairName);
        // Apart from the supplier code on the cheque's two lines, the text must be identical,
        // field by field. This also shows that the apostrophes in a description are not changed
        // again on a second trip.
        QCOMPARE(again, QString(journal).replace("\"ACME\"", "\"\""));
    }

    // One banked journal line of 100 by its reason and type, or one bank-file line by its type:
    // the bank transaction it makes and how the account's balance and counters move.
    void bankTransactionsByReason_data()
    {
        QTest::addColumn<QString>("file");  // "journal" or "bank"
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("tranType");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("cashDetails");
        QTest::addColumn<bool>("fullCode");  // FULLCODE is the account's (else blank)
        QTest::addColumn<double>("balance");
        // Names the counter that must move; the test checks that the other one stays. Rows with
        // the reason or type CHQ move LASTCHQ, and the rest move LASTREFNO.
        QTest::addColumn<QString>("counter");
        QTest::newRow("CHQ E") << "journal" << "CHQ" << "E" << "CHEQUE" << "CHQ" << -100.0 << 0 << true << -100.0 << "LASTCHQ";
        // Cash paid through the bank stands apart from the other reasons: its source is DETAILS,
        // its type and account code stay blank, and the cash-details value is 1. The next row
        // differs only in the sign.
        QTest::newRow("CSH I") << "journal" << "CSH" << "I" << "DETAILS" << "" << 100.0 << 1 << false << 100.0 << "LASTREFNO";
        QTest::newRow("CSH E") << "journal" << "CSH" << "E" << "DETAILS" << "" << -100.0 << 1 << false << -100.0 << "LASTREFNO";
        QTest::newRow("FEES E") << "journal" << "FEES" << "E" << "FEES" << "FEES" << -100.0 << 0 << true << -100.0 << "LASTREFNO";
        // AP has no fixed type. An expense is stored as WD and income as DEP, while its source is
        // AP both ways.
        QTest::newRow("AP E") << "journal" << "AP" << "E" << "AP" << "WD" << -100.0 << 0 << true << -100.0 << "LASTREFNO";
        QTest::newRow("AP I") << "journal" << "AP" << "I" << "AP" << "DEP" << 100.0 << 0 << true << 100.0 << "LASTREFNO";
        QTest::newRow("WD E") << "journal" << "WD" << "E" << "Misc" << "WD" << -100.0 << 0 << true << -100.0 << "LASTREFNO";
        QTest::newRow("DEP I") << "journal" << "DEP" << "I" << "Misc" << "DEP" << 100.0 << 0 << true << 100.0 << "LASTREFNO";
        QTest::newRow("INT I") << "journal" << "INT" << "I" << "INT" << "INT" << 100.0 << 0 << true << 100.0 << "LASTREFNO";
        // A reason the table does not name: a deposit or withdrawal by the line's sense.
        QTest::newRow("JNL E") << "journal" << "JNL" << "E" << "Misc" << "WD" << -100.0 << 0 << true << -100.0 << "LASTREFNO";
        // Bank-file lines are stored typed "TR"; a transfer leaves the balance.
        QTest::newRow("bank TR") << "bank" << "To savings" << "TR" << "TRNFR" << "TR" << -100.0 << 0 << false << 0.0 << "LASTREFNO";
        // The WD in the file decides that the balance moves by -100, but the stored type is TR.
        // The original type therefore cannot be read back from the bank transaction.
        QTest::newRow("bank WD") << "bank" << "Rent" << "WD" << "Misc" << "TR" << -100.0 << 0 << false << -100.0 << "LASTREFNO";
        QTest::newRow("bank CHQ") << "bank" << "Cheque" << "CHQ" << "CHEQUE" << "TR" << -100.0 << 0 << false << -100.0 << "LASTCHQ";
    }

    // Imports a single line into company 2 for each row of the table. It then imports the same
    // line under a lower number, to show that the balance moves again while the counter holds.
    void bankTransactionsByReason()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        QFETCH(QString, type);
        QFETCH(QString, source);
        QFETCH(QString, tranType);
        QFETCH(double, amount);
        QFETCH(int, cashDetails);
        QFETCH(bool, fullCode);
        QFETCH(double, balance);
        QFETCH(QString, counter);
        AppDatabase app;
        tvtest::addExchangeBooks(app);
        // Starting values other than zero make each move visible. With both counters at 40,
        // transaction 50 raises one of them, and the other can be recognised as untouched.
        app.update("LQBNKACT", "COYCODE = '2'", {}, {{"CURRBAL", 500.0}, {"LASTCHQ", 40}, {"LASTREFNO", 40}});
        // The line of a transaction number, as its file carries it.
        const auto fileOf = [&](int number) {
            if (file == "journal") {
                PairJournalLine l;
                l.acctCode = type == "E" ? "610" : "200";
                l.ref = QString::number(number);
                l.lineNo = 1;
                l.bankAcct = kExchangeAccount;
                l.desc = "The line";
                // The journal carries the amount without a sign, and the line's type decides the
                // direction. The same 100 becomes -100 in the bank transaction for E and 100 for
                // I. The bank line below carries its sign already.
                l.amount = 100;
                l.busAmt = 100;
                l.gstAmt = 13.04;
                l.tranNum = number;
                l.tranDate = QDate(2024, 4, 10);
                l.hasBnkAcct = 1;
                l.tranType = type;
                l.reason = reason;
                return journalPairLine(l) + "\r\n";
            }
            PairBankLine b;
            b.bankCode = "ANZ";
            b.bankAcct = kExchangeAccount;
            b.source = source;
            b.reason = reason;
            b.amount = amount;
            b.tranDate = QDate(2024, 4, 10);
            b.tranNum = number;
            b.tranType = type;
            return bankPairLine(b) + "\r\n";
        };
        const auto importNumber = [&](int number) {
            return file == "journal" ? importInto(app, 2, fileOf(number), std::nullopt)
                                     : importInto(app, 2, std::nullopt, fileOf(number));
        };
        ImportOutcome done = importNumber(50);
        QCOMPARE(done.log, QStringList{});
        QCOMPARE(done.posted, 1);
        const QList<QVariantMap> trans = app.rows("LQBNKTR", "COYCODE = 2");
        QCOMPARE(trans.size(), 1);
        const QVariantMap &t = trans.first();
        QCOMPARE(t["SOURCE"].toString(), source);
        QCOMPARE(t["TRANTYPE"].toString(), tranType);
        QCOMPARE(t["AMOUNT"].toDouble(), amount);
        QCOMPARE(t["CSHACCDET"].toInt(), cashDetails);
        // The code is built from the company, the branch and the account, as in 2-1-610 for an
        // expense. Trimming lets an empty code and one of blanks count alike.
        QCOMPARE(t["FULLCODE"].toString().trimmed(), fullCode ? "2-1-" + QString(type == "E" ? "610" : "200") : QString());
        QCOMPARE(t["BNKTRNLNK"].toString(), "ANZ-" + kExchangeAccount + "-50");
        QCOMPARE(t["BANKLINK"].toString(), "2-ANZ-" + kExchangeAccount);
        QCOMPARE(t["TRANNUM"].toLongLong(), 50);
        const QVariantMap account = app.rows("LQBNKACT", "COYCODE = '2'").first();
        QCOMPARE(account["CURRBAL"].toDouble(), 500.0 + balance);
        QCOMPARE(account[counter].toLongLong(), 50);
        // The counter not named by the row keeps its 40, which shows that one import never raises
        // both.
        QCOMPARE(account[counter == "LASTCHQ" ? "LASTREFNO" : "LASTCHQ"].toLongLong(), 40);
        // A journal line also makes its ledger row; a cheque line its payment header and line.
        if (file == "journal") {
            QCOMPARE(app.count("LQACTTR", "COYCODE = '2' AND REF = '50' AND HASGST = 1"), 1);
            QCOMPARE(app.count("LQCHHDR", "COYCODE = '2'"), reason == "CHQ" ? 1 : 0);
            QCOMPARE(app.count("LQCHQDET", "COYCODE = 2"), reason == "CHQ" ? 1 : 0);
        }
        // A lower number after it never takes the counter back.
        QCOMPARE(importNumber(30).posted, 1);
        // Number 30 is new and is posted, though it is lower than both counters. The counters only
        // record the highest number and do not decide what has been imported.
        QCOMPARE(app.value("LQBNKACT", counter, "COYCODE = '2'").toLongLong(), 50);
        // Both imports count in the balance. For a CHQ expense it is 500 - 200 = 300, and for a
        // transfer it stays at 500.
        QCOMPARE(app.value("LQBNKACT", "CURRBAL", "COYCODE = '2'").toDouble(), 500.0 + 2 * balance);
    }

    // Lines with the same transaction number belong together: 60 and 40 must make one bank
    // transaction of 100, and the balance must move by 100 once. The ledger still keeps two rows,
    // one for each line.
    void twoLinesOfOneDeposit()
    {
        AppDatabase app;
        tvtest::addExchangeBooks(app);
        QString journal;
        for (const auto &[lineNo, amount] : {std::pair{1, 60.0}, std::pair{2, 40.0}}) {
            PairJournalLine l;
            l.acctCode = "200";
            l.ref = "60";
            l.lineNo = lineNo;
            l.bankAcct = kExchangeAccount;
            l.amount = amount;
            l.busAmt = amount;
            l.tranNum = 60;
            l.tranDate = QDate(2024, 4, 10);
            l.hasBnkAcct = 1;
            l.tranType = "I";
            l.reason = "DEP";
            journal += journalPairLine(l) + "\r\n";
        }
        const ImportOutcome done = importInto(app, 2, journal, std::nullopt);
        // The count is of transactions, so two lines give 1.
        QCOMPARE(done.posted, 1);
        QCOMPARE(bankRows(app, 2), QStringList{"60|100|DEP|Misc"});
        QCOMPARE(app.value("LQBNKACT", "CURRBAL", "COYCODE = '2'").toDouble(), 100.0);
        QCOMPARE(app.value("LQBNKACT", "LASTREFNO", "COYCODE = '2'").toLongLong(), 60);
        QCOMPARE(app.count("LQACTTR", "COYCODE = '2' AND REF = '60'"), 2);
    }

    void theSamePairTwice()
    {
        AppDatabase app;
        tvtest::addExchangeBooks(app);
        QVERIFY(exportAs(app, ExportFormat::Tallyvane).ok);
        const QString journal = pairText(app, kJournalPairName);
        const QString bank = pairText(app, kBankPairName);
        QCOMPARE(importInto(app, 2, journal, bank).posted, 6);
        // Rows, bank transactions and the account record are kept from after the first import.
        // Comparing whole rows with them catches a doubled balance or counter as well as doubled
        // postings.
        const QStringList ledger = ledgerRows(app, 2);
        const QStringList banks = bankRows(app, 2);
        const QList<QVariantMap> account = app.rows("LQBNKACT", "COYCODE = '2'");

        const ImportOutcome again = importInto(app, 2, journal, bank);
        QCOMPARE(again.posted, 0);
        // A repeated transaction is logged and counted under alreadyImported, not as an error, so
        // importing a pair again is harmless.
        QCOMPARE(again.errors, 0);
        QCOMPARE(again.alreadyImported, 9);  // 3 bank transactions, 2 cash lines, 4 bank-file lines
        QVERIFY(again.log.contains(alreadyImportedText("101")));
        QCOMPARE(ledgerRows(app, 2), ledger);
        QCOMPARE(bankRows(app, 2), banks);
        QCOMPARE(app.rows("LQBNKACT", "COYCODE = '2'"), account);
        QCOMPARE(app.count("LQCHHDR", "COYCODE = '2'"), 1);
        QCOMPARE(app.rows("LQCHHDR", "COYCODE = '2'").first()["AMOUNT"].toDouble(), 34.5);
        QCOMPARE(app.count("LQCHQDET", "COYCODE = 2"), 2);
    }

    // One line that cannot be read and one cheque with an unknown account stand among good
    // entries. The good ones must be posted all the same, and the cheque must be refused as a
    // whole although its first line is valid.
    void failingTransactionsAmongGoodOnes()
    {
        AppDatabase app;
        tvtest::addExchangeBooks(app);
        QVERIFY(exportAs(app, ExportFormat::Tallyvane).ok);
        QString journal = pairText(app, kJournalPairName);
        journal.replace(",100,60,", ",abc,60,");  // line 9's amount
        const QString bank = pairText(app, kBankPairName);
        // The cheque's second line names an account company 2 does not have.
        app.update("LQACCDET", "COYCODE = '2' AND ACCTCODE = '700'", {}, {{"ACCTCODE", "701"}});

        ImportOutcome done = importInto(app, 2, journal, bank);
        QCOMPARE(done.log, (QStringList{
                               lineFailedText("9", "AMOUNT \"abc\" is not a number."),
                               lineFailedText("101", "account 700 is not in the company's chart of accounts."),
                               lineFailedText("101", "account 700 is not in the company's chart of accounts."),
                               lineFailedText("101", "its ledger lines in KDWExp.csv could not be posted.")}));
        // Messages and failures are counted apart: the log has four messages, while failed is 3.
        // The closing text gives both numbers.
        QCOMPARE(done.errors, 4);
        QCOMPARE(done.failed, 3);
        // Entries 6, 7 and 8 from the journal and the transfer 12 from the bank file.
        QCOMPARE(done.posted, 4);
        QCOMPARE(importEndText(done), QStringLiteral("Import finished with errors: 4 transactions posted, 3 could not be "
                                                     "posted. There were  4 errors."));
        // Nothing of the cheque stands: no header, lines, bank transaction or balance move.
        QCOMPARE(app.count("LQCHHDR", "COYCODE = '2'"), 0);
        QCOMPARE(app.count("LQCHQDET", "COYCODE = 2"), 0);
        QCOMPARE(app.count("LQACTTR", "COYCODE = '2' AND REF IN ('9', '101')"), 0);
        QCOMPARE(bankRows(app, 2), (QStringList{"6|115|DEP|Misc", "7|-57.5|WD|Misc", "12|-200|TR|TRNFR"}));
        // 115 - 57.50. Had the cheque's first line been kept, its 23 would be missing from this
        // sum.
        QCOMPARE(app.value("LQBNKACT", "CURRBAL", "COYCODE = '2'").toDouble(), 57.5);
        QCOMPARE(app.value("LQBNKACT", "LASTCHQ", "COYCODE = '2'").toLongLong(), 0);

        // Once the account is there, the same pair posts what failed and nothing twice.
        app.update("LQACCDET", "COYCODE = '2' AND ACCTCODE = '701'", {}, {{"ACCTCODE", "700"}});
        done = importInto(app, 2, journal, bank);
        QCOMPARE(done.posted, 1);  // the cheque; its bank-file line is the transaction it made
        QCOMPARE(done.failed, 1);  // line 9 still does not read
        QCOMPARE(app.value("LQBNKACT", "CURRBAL", "COYCODE = '2'").toDouble(), 23.0);
        QCOMPARE(app.count("LQCHQDET", "COYCODE = 2"), 2);
    }

    // Three kinds of unusable input: a file with nothing in it, a file whose quoting breaks off,
    // and a reference that is not a number. The first two refuse the whole file, and the last
    // refuses a single transaction.
    void filesThatDoNotRead()
    {
        AppDatabase app;
        tvtest::addExchangeBooks(app);
        // The journal is given but holds only blank lines, which is logged as an error. The bank
        // file is nullopt and must not produce a message of its own.
        ImportOutcome done = importInto(app, 2, QString("\r\n\r\n"), std::nullopt);
        QCOMPARE(done.log, QStringList{"KDWExp.csv holds no transactions."});
        QCOMPARE(done.errors, 1);
        // An unclosed quote swallows what follows it, so the records after that point cannot be
        // relied on. The message names the line where the quote starts, and nothing is posted, not
        // even from earlier lines.
        done = importInto(app, 2, std::nullopt, QString("\"ANZ\",\"12\",\"unclosed\r\n"));
        QCOMPARE(done.log, QStringList{"KDWBnk.csv: the quoted field that starts on line 1 has no closing quote; "
                                       "nothing of the file was imported."});
        QCOMPARE(app.count("LQBNKTR", "COYCODE = 2"), 0);
        // A cash line whose reference is not a number is posted; a bank line's is refused.
        QVERIFY(exportAs(app, ExportFormat::Tallyvane).ok);
        QString journal = pairText(app, kJournalPairName);
        // The quoted form matches the reference and not the transaction number, which is written
        // without quotes and stays 7 and 8. The refusal that follows is therefore about REF alone.
        journal.replace("\"7\",", "\"7A\",").replace("\"8\",", "\"8B\",");
        done = importInto(app, 2, journal, std::nullopt);
        QCOMPARE(done.log, QStringList{lineFailedText("7A", "its reference is not a number.")});
        QCOMPARE(app.count("LQACTTR", "COYCODE = '2' AND REF = '8B'"), 1);
    }
};

TV_TEST_CLASS(TestExchange)

#include "tst_exchange.moc"
