// Posting a bank statement: every kind of line with the rows it writes, lines refused for a
// reason, and a second import of the same file posting nothing.

#include "BankingFixture.h"
#include "TestMain.h"

#include "banking/BankEntry.h"
#include "banking/ImportText.h"
#include "banking/StatementImport.h"
#include "debtors/ClientReceipts.h"
#include "Desktops.h"
#include "ScreenScript.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Grid.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QTest>

using banking::ImportLine;
using banking::LineKind;
using namespace bankingtest;

namespace {

// One supplier, one customer and one unpaid invoice, so tests can read these tables without a
// condition. Invoice 1042 is for 57.50 with 7.50 GST in it, the same amount as the statement's
// last line, and the customer has already paid 100 this year: a full receipt takes that to 157.50.
void seedParties(tvtest::AppDatabase &app)
{
    app.insert(QStringLiteral("LQSUPP"), {{"COYNO", 1}, {"SUPPCODE", "ACME"}, {"SUPPCOY", "1-ACME"},
                                           {"BUSNAME", "Acme Stationers"}, {"GSTREG", 1}});
    app.insert(QStringLiteral("CLIENTS"), {{"CLICODE", "BROWN"}, {"COYCODE", "1"}, {"CLIENTCOY", "BROWN-1"},
                                            {"FULLNAME", "Brown Ltd"}});
    app.insert(QStringLiteral("CLILEDG"), {{"CLICODE", "BROWN"}, {"COYCODE", "1"}, {"CLIENTCOY", "BROWN-1"},
                                            {"YTDPAID", 100.0}});
    app.insert(QStringLiteral("DEBTORS"), {{"CLICODE", "BROWN"}, {"COYCODE", "1"}, {"INVOICENO", 1042},
                                            {"INVCLILNK", "1042-BROWN-1"}, {"AMOUNT", 57.5}, {"GSTAMOUNT", 7.5},
                                            {"AMTPAID", 0.0}});
}

// The import window on the ANZ account with a statement open.
void openStatement(TImportTextForm &form, tvtest::ScreenScript &script, const QString &path)
{
    form.iCoyCode = 1;
    form.sAcctNo = kAnzAcct;
    tvtest::showForm(form);
    // The file is handed to the script before the click, because the click itself asks for it.
    script.chooseFile(path);
    form.OpenBtn->click();
}

// The import window with the test statement open, standing on its last line (Brown Ltd's 57.50).
void openOnTheBrownLine(TImportTextForm &form, tvtest::ScreenScript &script, const QString &path)
{
    openStatement(form, script, path);
    // Grid rows count from 0, so row 5 is the sixth line. The boxes below the grid act on the
    // current row, which is why callers can fill them straight after this.
    form.LinesGrid->setCurrentCell(5, 0);
}

// Gives the six lines of import.csv what a clerk would enter, one line for each kind of posting.
// It indexes up to lines[5], so it must be given that file and not a shorter one. The order
// matters to the tests: they pick lines[4] for the cheque and lines[5] for the customer's receipt.
QList<ImportLine> assigned(const banking::StatementFile &file)
{
    QList<ImportLine> lines;
    for (const banking::StatementLine &s : file.lines) {
        ImportLine l;
        l.line = s;
        l.kind = banking::proposedKind(s);
        lines << l;
    }
    lines[0].acctCode = QStringLiteral("200");
    lines[1].acctCode = QStringLiteral("400");
    lines[2].kind = LineKind::Interest;
    lines[2].acctCode = QStringLiteral("250");
    lines[3].kind = LineKind::Fees;
    lines[3].acctCode = QStringLiteral("450");
    lines[4].kind = LineKind::Cheque;
    lines[4].acctCode = QStringLiteral("400");
    lines[4].chequeNo = 512;
    lines[4].suppCode = QStringLiteral("ACME");
    lines[4].jobNo = QStringLiteral("J7");
    lines[5].kind = LineKind::Receipt;
    lines[5].acctCode = QStringLiteral("200");
    lines[5].clientCode = QStringLiteral("BROWN");
    lines[5].invoiceNo = QStringLiteral("1042");
    lines[5].payMethod = QStringLiteral("AP");
    // The sources come last because they follow from the kind: set in the first loop, the interest
    // and cheque lines would carry the source of the kind first proposed for them.
    for (ImportLine &l : lines)
        l.source = banking::defaultImportSource(l.kind);
    return lines;
}

// Lines of one statement in this system's own layout, each a deposit to Sales or a withdrawal
// to Office expenses by its sign.
QList<ImportLine> ownLines(const QStringList &rows)
{
    const banking::StatementFile file = banking::readStatementText(
        QStringLiteral("Date,Amount,Particulars,Code,Reference,Narrative\n") + rows.join(QLatin1Char('\n')));
    QList<ImportLine> lines;
    for (const banking::StatementLine &s : file.lines) {
        ImportLine l;
        l.line = s;
        // An amount of zero would fall to the withdrawal side.
        l.kind = s.amount > 0 ? LineKind::Deposit : LineKind::Withdrawal;
        l.acctCode = s.amount > 0 ? QStringLiteral("200") : QStringLiteral("400");
        l.source = banking::defaultImportSource(l.kind);
        lines << l;
    }
    return lines;
}

// A deposit or withdrawal typed into the account by hand, with the user's own narrative.
void typeIn(tvtest::AppDatabase &app, const QDate &date, double amount, const QString &purpose, const QString &narrative)
{
    // Goes through the ordinary post and not a plain insert, so the balance moves with the row, as
    // it would for a user at the entry window.
    banking::BankEntry e;
    e.coyCode = 1;
    e.bankLink = kAnzLink;
    e.type = amount > 0 ? banking::EntryType::Deposit : banking::EntryType::Withdrawal;
    e.date = date;
    // Numbers from 900 up, one further for each row already there, keep clear of the numbers an
    // import takes from the account's counter, which start at 11.
    e.refNo = 900 + app.count(QStringLiteral("LQBNKTR"));
    e.amount = amount;
    e.purpose = purpose;
    e.source = QStringLiteral("Misc");
    e.narrative = narrative;
    // A failure here marks the test as failed but returns from this helper alone; the calling test
    // runs on.
    QVERIFY(banking::postBankEntry(app.database(), e).ok);
}

// Compares with the account as seedCompany() leaves it: no rows, a balance of 100 and 10 as the
// last number used. It holds only for a test that has posted nothing, by hand or by import.
void verifyAccountUntouched(tvtest::AppDatabase &app)
{
    QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 0);
    QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
    QCOMPARE(balanceOf(app, kAnzLink), 100.0);
    QCOMPARE(lastRefNoOf(app, kAnzLink), 10);
}

}  // namespace

// The first tests call the import routines directly and look at the rows they write; the later
// ones drive the import window and compare what it shows with the same rows. Each test builds its
// own books, so the expected balances start from the seeded 100 and the numbers from 10, and no
// test depends on another having run.
class TestStatementImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Imports one line of each kind and follows it into the tables it touches: the bank row and
    // journal line for each of them, the header and detail for the cheque, the receipt, customer
    // ledger and invoice for the customer's payment.
    void everyKindOfLine()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        seedParties(app);
        const banking::StatementFile file = banking::readStatementFile(QFINDTESTDATA("statements/import.csv"));
        // Checked before assigned() runs, which indexes the six lines without looking.
        QCOMPARE(file.lines.size(), 6);
        const QList<ImportLine> lines = assigned(file);
        const banking::ImportSummary s = banking::importStatementLines(app.database(), 1, kAnzLink, lines);
        QVERIFY2(s.failures.isEmpty(), qPrintable(s.failures.join('\n')));
        QCOMPARE(s.posted, 6);

        QCOMPARE(balanceOf(app, kAnzLink), -8.0);  // 100 + 115 - 46 + 0.50 - 5 - 230 + 57.50
        QCOMPARE(lastRefNoOf(app, kAnzLink), 15);  // five numbered lines; the cheque keeps its number
        // The cheque raises the account's last cheque number, which is kept apart from the counter
        // for the other transactions.
        QCOMPARE(app.value("LQBNKACT", "LASTCHQ", "BANKLINK = ?", {kAnzLink}).toLongLong(), 512);

        const QList<QVariantMap> bank = app.rows(QStringLiteral("LQBNKTR"));
        QCOMPARE(bank.size(), 6);
        QStringList types, reasons;
        for (const QVariantMap &b : bank)
            types << b["TRANTYPE"].toString();
        // The rows stand in the order of the lines. A customer's receipt is an ordinary deposit in
        // the bank table; what makes it a receipt is in TRANJOU.
        QCOMPARE(types, (QStringList{"DEP", "WD", "INT", "FEES", "CHQ", "DEP"}));
        QCOMPARE(bank[0]["REASON"].toString(), QStringLiteral("Smith J Inv 77"));
        QCOMPARE(bank[0]["TRANNUM"].toLongLong(), 11);
        QCOMPARE(bank[0]["PURPOSE"].toString(), QStringLiteral("200"));
        QCOMPARE(bank[2]["SOURCE"].toString(), QStringLiteral("INT"));
        // The cheque goes in under its own number and takes none from the counter, so the numbers
        // run 11, 12, 13, 14, then 512, and the receipt after it gets 15.
        QCOMPARE(bank[4]["TRANNUM"].toLongLong(), 512);
        QCOMPARE(bank[4]["SOURCE"].toString(), QStringLiteral("CHEQUE"));
        // The bank row of a cheque names no account: account 400 is found in its journal line,
        // whose search code is checked below.
        QCOMPARE(bank[4]["PURPOSE"].toString(), QString());
        // The bank row carries the sign of the money's movement, while the cheque header below
        // holds the same 230 as a positive amount.
        QCOMPARE(bank[4]["AMOUNT"].toDouble(), -230.0);

        const QList<QVariantMap> journal = app.rows(QStringLiteral("LQACTTR"));
        QCOMPARE(journal.size(), 6);
        for (const QVariantMap &j : journal) {
            reasons << j["REASON"].toString();
            QCOMPARE(j["LINENO"].toInt(), 1);
            QCOMPARE(j["HASBNKACCT"].toInt(), 1);
        }
        // The journal spells the cheque's type out as CHEQUE where the bank row has CHQ; the other
        // kinds read the same in both tables.
        QCOMPARE(reasons, (QStringList{"DEP", "WD", "INT", "FEES", "CHEQUE", "DEP"}));
        // The key is company, account and transaction number. A cheque's key, below, has its line
        // number as a fourth part.
        QCOMPARE(journal[1]["SRCHCODE"].toString(), QStringLiteral("1-400-12"));
        // The GST is the part contained in the amount, at 15 per cent: 46 is 40 + 6, and the
        // cheque's 230 is 200 + 30.
        QCOMPARE(journal[1]["GSTAMT"].toDouble(), 6.0);
        const QVariantMap &chequeLine = journal[4];
        QCOMPARE(chequeLine["SRCHCODE"].toString(), QStringLiteral("1-400-512-1"));
        QCOMPARE(chequeLine["BNKLINKNO"].toString(), QStringLiteral("ANZ-01-0123-0123456-00-512"));
        QCOMPARE(chequeLine["SUPPCODE"].toString(), QStringLiteral("ACME"));
        QCOMPARE(chequeLine["GSTAMT"].toDouble(), 30.0);

        // Taking row 0 needs a row to be there; the cheque line is what writes it. The header
        // holds the whole payment, and NUMLINES says how many detail rows go with it, here one.
        const QVariantMap header = app.rows(QStringLiteral("LQCHHDR"))[0];
        QCOMPARE(header["PAYTYPE"].toString(), QStringLiteral("CHQ"));
        QCOMPARE(header["TRANTYPE"].toString(), QStringLiteral("CHQ"));
        QCOMPARE(header["NUMLINES"].toInt(), 1);
        QCOMPARE(header["LINKCODE"].toString(), QStringLiteral("1"));
        QCOMPARE(header["SUPPLIER"].toString(), QStringLiteral("ACME"));
        QCOMPARE(header["SUPPTYPE"].toString(), QStringLiteral("REG"));
        // Cheque number, then bank account, then company. The detail row must carry the identical
        // key, since that ties it to its header.
        QCOMPARE(header["CHQBNKCOY"].toString(), QStringLiteral("512-01-0123-0123456-00-1"));
        QCOMPARE(header["CHEQUENO"].toString(), QStringLiteral("512"));
        QCOMPARE(header["AMOUNT"].toDouble(), 230.0);
        const QVariantMap detail = app.rows(QStringLiteral("LQCHQDET"))[0];
        QCOMPARE(detail["LINENO"].toInt(), 1);
        QCOMPARE(detail["JOBNO"].toString(), QStringLiteral("J7"));
        QCOMPARE(detail["STATUS"].toString(), QStringLiteral("P"));
        QCOMPARE(detail["CHQBNKCOY"].toString(), header["CHQBNKCOY"].toString());
        QCOMPARE(detail["TOT_AMT"].toDouble(), 230.0);

        // The receipt is tied to the bank row by the number 15, in REF and again inside BNKTRNLNK,
        // and to the customer and invoice by the codes the line was given.
        const QVariantMap receipt = app.rows(QStringLiteral("TRANJOU"))[0];
        QCOMPARE(receipt["BANKLINK"].toString(), kAnzLink);
        QCOMPARE(receipt["BNKTRNLNK"].toString(), QStringLiteral("ANZ-01-0123-0123456-00-15-1"));
        QCOMPARE(receipt["DEPOSITED"].toInt(), 0);
        QCOMPARE(receipt["REF"].toString(), QStringLiteral("15"));
        QCOMPARE(receipt["PAYMETHOD"].toString(), QStringLiteral("AP"));
        QCOMPARE(receipt["PAYEE"].toString(), QStringLiteral("C"));
        // The text is one backslash and a 1; the other backslash is C++ escaping. This line has no
        // job, so the link has nothing in front of the backslash.
        QCOMPARE(receipt["CLIJOBLINK"].toString(), QStringLiteral("\\1"));
        QCOMPARE(receipt["AMOUNT"].toDouble(), 57.5);
        QCOMPARE(receipt["GSTAMT"].toDouble(), 7.5);
        QCOMPARE(journal[5]["GSTAMT"].toDouble(), 7.5);
        // The receipt is added to what was there, 100 + 57.50 for the customer and 0 + 57.50 for
        // the invoice. A second posting of the line would show here as 215.
        QCOMPARE(app.value("CLILEDG", "YTDPAID").toDouble(), 157.5);
        QCOMPARE(app.value("DEBTORS", "AMTPAID").toDouble(), 57.5);

        // The same file again: every line is already in the account.
        const banking::ImportSummary again = banking::importStatementLines(app.database(), 1, kAnzLink, lines);
        // The very same lines are passed again, cheque and receipt among them. Lines already in
        // the account are counted apart from failures, so a repeated import is a normal result and
        // not an error.
        QCOMPARE(again.posted, 0);
        QCOMPARE(again.alreadyIn, 6);
        QVERIFY(again.failures.isEmpty());
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 6);
        QCOMPARE(balanceOf(app, kAnzLink), -8.0);
    }

    // A customer's receipt carries its invoice's own GST in proportion: none for a zero-rated
    // invoice, less than the full rate for one with zero-rated lines.
    void aReceiptCarriesItsInvoicesGst_data()
    {
        // The receipt pays the whole 57.50, so its GST is the whole of the invoice's: 5.00 for the
        // second row, where a flat 15 per cent would have given 7.50.
        QTest::addColumn<double>("invoiceGst");
        QTest::addColumn<double>("gst");
        QTest::newRow("zero-rated") << 0.0 << 0.0;
        QTest::newRow("part zero-rated") << 5.0 << 5.0;
    }
    void aReceiptCarriesItsInvoicesGst()
    {
        QFETCH(double, invoiceGst);
        QFETCH(double, gst);
        tvtest::AppDatabase app;
        seedCompany(app);
        seedParties(app);
        // No condition is needed, as seedParties() puts in a single invoice.
        app.update(QStringLiteral("DEBTORS"), {}, {}, {{"GSTAMOUNT", invoiceGst}});
        const QList<ImportLine> lines = assigned(banking::readStatementFile(QFINDTESTDATA("statements/import.csv")));
        // Only the receipt line is imported, so TRANJOU and LQACTTR hold one row each and can be
        // read without a condition.
        QCOMPARE(banking::importStatementLines(app.database(), 1, kAnzLink, {lines[5]}).posted, 1);
        QCOMPARE(app.value("TRANJOU", "GSTAMT").toDouble(), gst);
        QCOMPARE(app.value("LQACTTR", "GSTAMT").toDouble(), gst);
    }

    // Three coffees of 4.50 on one day are three lines: alike lines of a file count against
    // the alike rows the account had before the import, not against each other.
    void alikeLinesAreCountedAgainstTheRowsBefore()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        const QString coffee = QStringLiteral("03/06/2024,-4.50,,,,Harbour Cafe");
        const QList<ImportLine> three = ownLines({coffee, coffee, coffee, QStringLiteral("03/06/2024,-9.00,,,,Harbour Cafe")});
        // Asked before anything is posted: the three equal lines do not make each other known. The
        // line of 9.00 has the same date and narrative but another amount, so it is not alike to
        // them.
        QCOMPARE(banking::linesAlreadyIn(app.database(), kAnzLink, three), (QList<bool>{false, false, false, false}));
        banking::ImportSummary s = banking::importStatementLines(app.database(), 1, kAnzLink, three);
        QCOMPARE(s.posted, 4);
        QCOMPARE(app.count(QStringLiteral("LQBNKTR"), QStringLiteral("AMOUNT = -4.5")), 3);
        // 100 - 3 x 4.50 - 9.00 = 77.50.
        QCOMPARE(balanceOf(app, kAnzLink), 77.5);

        // The next statement overlaps: it has the same three and a fourth coffee that day.
        const QList<ImportLine> four = ownLines({coffee, coffee, coffee, coffee});
        // Three rows answer for three lines, one each, and the fourth line finds none left. Were a
        // row allowed to answer for several lines, the fourth coffee would never be posted.
        QCOMPARE(banking::linesAlreadyIn(app.database(), kAnzLink, four), (QList<bool>{true, true, true, false}));
        s = banking::importStatementLines(app.database(), 1, kAnzLink, four);
        QCOMPARE(s.posted, 1);
        QCOMPARE(s.alreadyIn, 3);
        QCOMPARE(app.count(QStringLiteral("LQBNKTR"), QStringLiteral("AMOUNT = -4.5")), 4);
        // With four rows in the account the four lines are all covered, so the same statement can
        // be imported again without harm.
        QCOMPARE(banking::importStatementLines(app.database(), 1, kAnzLink, four).posted, 0);
    }

    // A withdrawal and a deposit typed in by hand before the statement came: same date and
    // amount, the user's own narrative. Their statement lines are possible doubles, left out
    // unless marked as none; each row answers for one line, after the lines alike to a row.
    void transactionsTypedInByHandAreNotImportedTwice()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        typeIn(app, QDate(2024, 6, 4), -46.00, QStringLiteral("400"), QStringLiteral("Paper and toner"));
        typeIn(app, QDate(2024, 6, 3), 115.00, QStringLiteral("200"), QStringLiteral("J Smith paid inv 77"));
        // 100 - 46 + 115 = 169.
        QCOMPARE(balanceOf(app, kAnzLink), 169.0);

        QList<ImportLine> lines = ownLines({QStringLiteral("03/06/2024,115.00,Inv 77,,,Smith J"),
                                            QStringLiteral("04/06/2024,-46.00,,,,Stationery Shop"),
                                            QStringLiteral("04/06/2024,-46.00,,,,Stationery Shop"),
                                            QStringLiteral("04/06/2024,-12.00,,,,Stationery Shop")});
        // The standings are worked out without posting, and the import below must come to the same
        // view of the four lines.
        const QList<banking::LineStanding> standings = banking::lineStandings(app.database(), kAnzLink, lines);
        QList<banking::LineMatch> matches;
        for (const banking::LineStanding &s : standings)
            matches << s.match;
        // The second stationery line of 46.00 has no row left to double: a second purchase.
        QCOMPARE(matches, (QList<banking::LineMatch>{banking::LineMatch::PossibleDouble,
                                                     banking::LineMatch::PossibleDouble, banking::LineMatch::New,
                                                     banking::LineMatch::New}));
        // The narrative of the row that the line may double, so that a user can tell which
        // transaction is meant.
        QCOMPARE(standings[0].resembles, QStringLiteral("J Smith paid inv 77"));

        banking::ImportSummary s = banking::importStatementLines(app.database(), 1, kAnzLink, lines);
        QCOMPARE(s.posted, 2);
        QCOMPARE(s.possibleDoubles, 2);
        QCOMPARE(s.outcomes, (QList<banking::LineOutcome>{banking::LineOutcome::PossibleDouble,
                                                          banking::LineOutcome::PossibleDouble,
                                                          banking::LineOutcome::Posted, banking::LineOutcome::Posted}));
        QCOMPARE(balanceOf(app, kAnzLink), 111.0);  // 169 - 46 - 12
        // The deposit typed in by hand is still the only one of 115.
        QCOMPARE(app.count(QStringLiteral("LQBNKTR"), QStringLiteral("AMOUNT = 115")), 1);

        // The same file again: the lines posted are alike to their rows now, the possible doubles
        // are still left out; one marked as not a double is posted, once.
        lines[1].notDouble = true;
        s = banking::importStatementLines(app.database(), 1, kAnzLink, lines);
        QCOMPARE(s.outcomes, (QList<banking::LineOutcome>{banking::LineOutcome::PossibleDouble,
                                                          banking::LineOutcome::Posted, banking::LineOutcome::AlreadyIn,
                                                          banking::LineOutcome::AlreadyIn}));
        QCOMPARE(balanceOf(app, kAnzLink), 65.0);
        s = banking::importStatementLines(app.database(), 1, kAnzLink, lines);
        QCOMPARE(s.posted, 0);
        QCOMPARE(s.alreadyIn, 3);
        QCOMPARE(s.possibleDoubles, 1);
        QCOMPARE(balanceOf(app, kAnzLink), 65.0);
    }

    // A narrative longer than the bank row holds is compared as the row holds it: cut to its
    // width, without the blank the cut leaves at its end.
    void aLongNarrativeIsImportedOnce()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        // The blank is the 200th character, so a cut just after it would leave a narrative ending
        // in a blank. The row holds the 199 letters alone, and the second import has to shorten
        // the statement's text the same way before it compares.
        const QString payee = QString(199, QLatin1Char('A')) + QStringLiteral(" Harbour Marine Services Limited");
        const QList<ImportLine> lines = ownLines({QStringLiteral("03/06/2024,-80.00,,,,\"") + payee + QLatin1Char('"')});
        QCOMPARE(lines.size(), 1);
        QCOMPARE(banking::importStatementLines(app.database(), 1, kAnzLink, lines).posted, 1);
        QCOMPARE(app.value(QStringLiteral("LQBNKTR"), QStringLiteral("REASON")).toString(), QString(199, QLatin1Char('A')));
        const banking::ImportSummary again = banking::importStatementLines(app.database(), 1, kAnzLink, lines);
        QCOMPARE(again.posted, 0);
        QCOMPARE(again.alreadyIn, 1);
        // The question asked without importing must agree with the import itself, also for a
        // shortened narrative.
        QCOMPARE(banking::linesAlreadyIn(app.database(), kAnzLink, lines), QList<bool>{true});
    }

    // Two desktops import one statement: the other desktop posts it all just before this one
    // begins writing its first line. Every line is then in the account once.
    void twoDesktopsImportingOneStatementPostEachLineOnce()
    {
        // Covers the gap between looking at the account and writing to it. An import that trusted
        // what it read before its first write would post all six lines a second time.
        tvtest::AppDatabase app;
        seedCompany(app);
        seedParties(app);
        const QList<ImportLine> lines = assigned(banking::readStatementFile(QFINDTESTDATA("statements/import.csv")));
        const db::Database other = tvtest::otherDesktop(app);
        banking::ImportSummary there;
        // The hook runs the other desktop's whole import at the moment this one is about to write.
        // It is set up after the lines are read and before the import starts, so the next write is
        // the import's own.
        tvtest::JustBeforeNextWrite race(app.database(),
                                         [&] { there = banking::importStatementLines(other, 1, kAnzLink, lines); });
        const banking::ImportSummary here = banking::importStatementLines(app.database(), 1, kAnzLink, lines);
        // Shows that the two imports really crossed; without that the counts below would say
        // nothing about the race.
        QVERIFY(race.ran());
        QCOMPARE(there.posted, 6);
        QCOMPARE(here.posted, 0);
        QCOMPARE(here.alreadyIn, 6);
        QVERIFY2(here.failures.isEmpty(), qPrintable(here.failures.join('\n')));
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 6);
        // The cheque is recorded once as well, not just its bank row.
        QCOMPARE(app.count(QStringLiteral("LQCHHDR")), 1);
        QCOMPARE(balanceOf(app, kAnzLink), -8.0);
    }

    // Each fault of a statement file: the file or the line is refused with its reason, and the
    // account is as it was.
    void badStatementFiles_data()
    {
        // Each row gives the bytes of a file, the error expected for the file as a whole and the
        // errors expected for single lines. Empty bytes stand for the oversized file, which the
        // test makes itself.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fileError");
        QTest::addColumn<QStringList>("lineErrors");
        const QByteArray header = "Date,Amount,Particulars,Code,Reference,Narrative\r\n";
        QTest::newRow("unclosed quote") << header + "03/06/2024,-4.50,,,,Cafe\r\n04/06/2024,-12.00,\"Paper,,,Shop\r\n"
                                                    "05/06/2024,-3.00,,,,Bus\r\n"
                                        << "This file cannot be read: the quoted field that starts on line 3 has no "
                                           "closing quote."
                                        << QStringList{};
        QTest::newRow("three decimals") << header + "03/06/2024,-1.234,,,,Cafe\r\n" << ""
                                        << QStringList{"Line 2: the amount -1.234 has more than two decimals."};
        // One cent above the largest amount the books hold.
        QTest::newRow("beyond the cash journal") << header + "03/06/2024,1000000000000.00,,,,Lotto\r\n" << ""
            << QStringList{"Line 2: the amount 1000000000000.00 is larger than the books hold (999,999,999,999.99)."};
        // Quoted because of its commas. Counted in cents this is 1 followed by 21 zeros, beyond a
        // signed 64-bit integer, which ends near 9.2 followed by 18 digits; the amount must be
        // refused and not wrap round to a smaller one.
        QTest::newRow("beyond what cents count") << header + "03/06/2024,\"10,000,000,000,000,000,000\",,,,Lotto\r\n" << ""
            << QStringList{"Line 2: the amount 10,000,000,000,000,000,000 is larger than the books hold (999,999,999,999.99)."};
        QTest::newRow("a date without its year") << header + "03/06,-4.50,,,,Cafe\r\n" << ""
                                                 << QStringList{"Line 2: the date 03/06 has no year."};
        QTest::newRow("far larger than a statement") << QByteArray() << "This file is too large for a bank statement "
                                                                         "(200 MB; a statement file is at most 32 MB)."
                                                     << QStringList{};
    }

    // Runs one row of the table above: writes the file, reads it back and compares both sorts of
    // error. No line may come out of any of these files, and reading alone must not touch the
    // account.
    void badStatementFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fileError);
        QFETCH(QStringList, lineErrors);
        tvtest::AppDatabase app;
        seedCompany(app);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("statement.csv"));
        {
            // The inner block closes the file, and so flushes it, before readStatementFile() opens
            // it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (bytes.isEmpty())
                QVERIFY(f.resize(qint64(200) * 1024 * 1024));  // sparse: nothing to read in it
            else
                f.write(bytes);
        }
        // The size has to be checked before the contents are read: the 200 MB file is expected to
        // fail with the size message and not with one about its layout.
        const banking::StatementFile file = banking::readStatementFile(path);
        QCOMPARE(file.error, fileError);
        QStringList errors;
        for (const banking::StatementError &e : file.errors)
            errors << e.text;
        QCOMPARE(errors, lineErrors);
        QVERIFY(file.lines.isEmpty());
        verifyAccountUntouched(app);
    }

    // The memory of narratives keeps a payee the bank broke over two lines as one section, so
    // the file keeps its sections; what one import remembers goes to the file in one write.
    void theMemoryKeepsItsSectionsOnOneLine()
    {
        // No company is set up, because the memory works on its own file and not on the books.
        tvtest::AppDatabase app;
        const QString path = QDir(app.programFolder()).filePath(QStringLiteral("ImpNarr.ini"));
        // The line break is inside a quoted field, so these two rows of the statement take up
        // three lines of text; the count below confirms they are still read as two.
        QList<ImportLine> lines = ownLines({QStringLiteral("03/06/2024,-42.00,,,,\"Paper,\r\nand [toner]\""),
                                            QStringLiteral("04/06/2024,-5.00,,,,Account fee")});
        QCOMPARE(lines.size(), 2);
        lines[0].acctCode = QStringLiteral("400");
        lines[1].kind = LineKind::Fees;
        lines[1].acctCode = QStringLiteral("450");
        // Everything remembered stays in the object until save(), which is what lets one import
        // write the file once.
        banking::ImportMemory memory(path);
        for (const ImportLine &l : std::as_const(lines))
            memory.remember(l);
        memory.rememberImportDate(QDate(2024, 6, 30));
        QVERIFY(!QFile::exists(path));  // nothing is written before save()
        QVERIFY(memory.save());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The line break in the payee becomes a blank and its square brackets become round ones,
        // since either would break the section heading. The fee line has Misc as its source
        // because ownLines() set the source while the line was still a withdrawal.
        QCOMPARE(bytes, QByteArray("[Paper, and (toner)]\r\nAccount=400\r\nSource=Misc\r\nType=Withdrawal\r\n\r\n"
                                   "[Account fee]\r\nAccount=450\r\nSource=Misc\r\nType=Fees\r\n\r\n"
                                   "[Import]\r\nLastDate=30/06/2024\r\n"));
        const banking::ImportMemory next(path);
        // The kind and account are spoilt in a copy, so the values checked below can only have
        // come from the file, by way of the line's narrative.
        ImportLine again = lines[1];
        again.kind = LineKind::Withdrawal;
        again.acctCode.clear();
        next.recall(again);
        QCOMPARE(again.kind, LineKind::Fees);
        QCOMPARE(again.acctCode, QStringLiteral("450"));
        QCOMPARE(next.lastImportDate(), QDate(2024, 6, 30));
    }

    void refusedLines_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("problem");
        // Row 1 is the withdrawal of 46.00, so calling it a deposit contradicts its sign.
        QTest::newRow("deposit taking money out") << 1 << "deposit" << "Line 3: a deposit brings money into the account.";
        QTest::newRow("expense account on a deposit") << 0 << "expense" << "Line 2: The purpose account's type does not match the transaction type.";
        QTest::newRow("no account") << 0 << "noaccount" << "Line 2: Cannot find this cash account!";
        // The line itself is left as it was here; the fault is put into the books, as a payment
        // that already has the number 512.
        QTest::newRow("cheque number in use") << 4 << "usedcheque" << "Line 6: cheque number 512 is already used by a payment or bank transaction.";
        QTest::newRow("unknown supplier") << 4 << "supplier" << "Line 6: cannot find the supplier NOBODY.";
        QTest::newRow("unknown customer") << 5 << "customer" << "Line 7: Cannot find this client.";
    }

    // Imports one spoilt line by itself. The refusal must give the one reason and leave the bank
    // table, the journal and the balance as they were.
    void refusedLines()
    {
        QFETCH(int, row);
        QFETCH(QString, change);
        QFETCH(QString, problem);
        tvtest::AppDatabase app;
        seedCompany(app);
        seedParties(app);
        QList<ImportLine> lines = assigned(banking::readStatementFile(QFINDTESTDATA("statements/import.csv")));
        // A copy is changed and imported alone, so no other line can fail or post. A word the
        // chain below does not know would leave the line good, and the check on posted would then
        // fail.
        ImportLine l = lines[row];
        if (change == "deposit")
            l.kind = LineKind::Deposit;
        else if (change == "expense")
            l.acctCode = QStringLiteral("400");
        else if (change == "noaccount")
            l.acctCode = QStringLiteral("999");
        else if (change == "usedcheque")
            app.insert(QStringLiteral("LQCHHDR"), {{"COYCODE", "1"}, {"TRANNUM", 512}});
        else if (change == "supplier")
            l.suppCode = QStringLiteral("NOBODY");
        else if (change == "customer")
            l.clientCode = QStringLiteral("NOBODY");
        const banking::ImportSummary s = banking::importStatementLines(app.database(), 1, kAnzLink, {l});
        QCOMPARE(s.posted, 0);
        QCOMPARE(s.failures, QStringList{problem});
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 0);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
        QCOMPARE(balanceOf(app, kAnzLink), 100.0);
        // A refused line must not use up a number either, or the account's numbering would show a
        // gap.
        QCOMPARE(lastRefNoOf(app, kAnzLink), 10);
    }

    // Takes the window through a whole import: open a statement, fill in four of its six lines,
    // import them, then open the same file in a new window and find the entries remembered.
    void importWindow()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        seedParties(app);
        tvtest::ScreenScript script;
        TImportTextForm form;
        form.iCoyCode = 1;
        form.sAcctNo = kAnzAcct;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Import bank statement for : Harbour Traders"));
        QVERIFY(!form.ReceiptBtn->isEnabled());  // no line to name a customer for yet

        const QString path = QFINDTESTDATA("statements/import.csv");
        script.chooseFile(path);
        form.OpenBtn->click();
        QCOMPARE(form.LayoutLabel->text(), QStringLiteral("This system's own"));
        QCOMPARE(form.LinesGrid->rowCount(), 6);
        QCOMPARE(form.LinesGrid->item(1, 3)->text(), QStringLiteral("Stationery Shop"));
        QCOMPARE(form.LinesGrid->item(1, 4)->text(), QStringLiteral("Withdrawal"));

        // The row is chosen first because the kind and account boxes write to the current line.
        // The last row assigned stays current, and the tests rely on that when they fill in
        // further boxes.
        auto assign = [&](int row, const QString &kind, const QString &acct) {
            form.LinesGrid->setCurrentCell(row, 0);
            form.KindCombo->setCurrentText(kind);
            form.AcctEdit->setText(acct);
        };
        // Rows 3 and 5 are left without an account on purpose; they are the two lines the closing
        // message counts as not imported.
        assign(0, QStringLiteral("Deposit"), QStringLiteral("200"));
        assign(1, QStringLiteral("Withdrawal"), QStringLiteral("400"));
        QCOMPARE(form.AcctLabel->text(), QStringLiteral("Office expenses"));
        assign(2, QStringLiteral("Interest"), QStringLiteral("250"));
        // Choosing the kind fills in the source by itself.
        QCOMPARE(form.SourceEdit->text(), QStringLiteral("INT"));
        assign(4, QStringLiteral("Cheque"), QStringLiteral("400"));
        // Goes to row 4, still the current line after the assign above. The cheque is ready with
        // an account and a number; it has no supplier, and none is asked for.
        form.ChequeNoEdit->setText(QStringLiteral("512"));
        QCOMPARE(form.LinesGrid->item(4, 8)->text(), QStringLiteral("Ready"));

        form.ImportBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("4 lines imported.\n"
                                                   "2 lines have no account or cheque number and were not imported."));
        QCOMPARE(script.messages().back().kind, ui::MsgKind::Information);
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 4);
        QCOMPARE(app.count(QStringLiteral("LQCHHDR")), 1);
        QCOMPARE(form.LinesGrid->item(0, 8)->text(), TImportTextForm::importedText());
        // 100 + 115 - 46 + 0.50 - 230 = -60.50; the fee and the customer's payment are not in it.
        QCOMPARE(balanceOf(app, kAnzLink), -60.5);
        form.close();

        // The narratives are remembered for the next statement.
        const ini::IniFile memory(QDir(app.programFolder()).filePath(QStringLiteral("ImpNarr.ini")));
        // Each narrative is a section of the file, and its keys hold what was entered for that
        // line.
        QCOMPARE(memory.readString(QStringLiteral("Stationery Shop"), QStringLiteral("Account")), QStringLiteral("400"));
        QCOMPARE(memory.readString(QStringLiteral("Credit interest"), QStringLiteral("Type")), QStringLiteral("Interest"));
        // The date kept is the day the import was run, not a date from the statement.
        QCOMPARE(memory.readDate(QStringLiteral("Import"), QStringLiteral("LastDate")), QDate::currentDate());
        // A fresh window shares nothing with the first but the file on disk. Row 2 shows its kind
        // and account as soon as it is selected, with nothing entered by hand.
        TImportTextForm next;
        next.iCoyCode = 1;
        tvtest::showForm(next);
        script.chooseFile(path);
        next.OpenBtn->click();
        next.LinesGrid->setCurrentCell(2, 0);
        QCOMPARE(next.KindCombo->currentText(), QStringLiteral("Interest"));
        QCOMPARE(next.AcctEdit->text(), QStringLiteral("250"));
        next.close();
    }

    // "Customer receipt" names the line's customer, invoice and job through the receipt
    // invoice picker; the account box takes the invoice's account, and the receipt is posted
    // as a customer's.
    void customerReceiptThroughThePicker()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        seedParties(app);
        // The invoice needs its own account for this test, since the account box is to be filled
        // from it.
        app.update(QStringLiteral("DEBTORS"), {}, {}, {{"ACCTNO", "200"}, {"CLIENTCOY", "BROWN-1"}});
        tvtest::ScreenScript script;
        // The handler is set before the button is clicked, because the picker opens and is
        // answered within that click.
        script.onDialog<TClientReceiptsForm>([](TClientReceiptsForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            // The picker opens on BROWN although the test has named no customer for the line.
            QCOMPARE(picker.ClientCodeEdit->text(), QStringLiteral("BROWN"));
            picker.SelectBtn->click();
        });
        TImportTextForm form;
        openOnTheBrownLine(form, script, QFINDTESTDATA("statements/import.csv"));
        QVERIFY(form.ReceiptBtn->isEnabled());
        // The status names one thing at a time: first the account, and the customer invoice only
        // once an account is there.
        QCOMPARE(form.LinesGrid->item(5, 8)->text(), QStringLiteral("Needs an account"));
        form.KindCombo->setCurrentText(QStringLiteral("Customer receipt"));
        form.AcctEdit->setText(QStringLiteral("200"));
        QCOMPARE(form.LinesGrid->item(5, 8)->text(), QStringLiteral("Needs a customer invoice"));
        // Emptied so that the 200 found after the picker can only be the invoice's account.
        form.AcctEdit->clear();
        form.ReceiptBtn->click();
        QCOMPARE(script.dialogsRun(), QStringList{QStringLiteral("TClientReceiptsForm")});
        const ImportLine &line = form.importLines().at(5);
        QCOMPARE(line.kind, LineKind::Receipt);
        QCOMPARE(line.clientCode, QStringLiteral("BROWN"));
        QCOMPARE(line.invoiceNo, QStringLiteral("1042"));
        // The invoice has no job, so the line gets none. The next test covers an invoice with one.
        QCOMPARE(line.jobNo, QString());
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("200"));
        QCOMPARE(form.KindCombo->currentText(), QStringLiteral("Customer receipt"));
        QCOMPARE(form.LinesGrid->item(5, 8)->text(), TImportTextForm::readyText());
        form.ImportBtn->click();
        // With no receipt written this gives an empty map, and the compares below fail without
        // reading past the end of the list.
        const QVariantMap receipt = app.rows(QStringLiteral("TRANJOU")).value(0);
        QCOMPARE(receipt.value("PAYEE").toString(), QStringLiteral("C"));
        QCOMPARE(receipt.value("CLICODE").toString(), QStringLiteral("BROWN"));
        QCOMPARE(receipt.value("INVOICENO").toString(), QStringLiteral("1042"));
        QCOMPARE(app.value("DEBTORS", "AMTPAID").toDouble(), 57.5);
        form.close();
    }

    // A job invoice as the invoice window writes it (the job's number in the debtor row): the
    // picker returns its job, and the receipt carries the job and raises the job's paid to date
    // with the customer's and the invoice's.
    void aReceiptForAJobInvoiceCarriesItsJob()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        seedParties(app);
        // The two tables use CLIJOBNO differently: here it holds BROWN-3, which the job's own row
        // keeps in JOBNO, while CLIJOBNO there is BC3. CLIJOBLINK has the same value in both.
        app.update(QStringLiteral("DEBTORS"), {}, {},
                   {{"ACCTNO", "200"}, {"CLIENTCOY", "BROWN-1"}, {"CLIJOBNO", "BROWN-3"}, {"CLIJOBLINK", "BROWN-3-1-0"}});
        app.insert(QStringLiteral("CLIJOBS"), {{"COYCODE", "1"}, {"CLICODE", "BROWN"}, {"CLIENTCOY", "BROWN-1"},
                                                {"JOBNO", "BROWN-3"}, {"CLIJOBNO", "BC3"}, {"CLIJOBLINK", "BROWN-3-1-0"},
                                                {"DESC", "Shop fit-out"}, {"YTDPAID", 10.0}});
        tvtest::ScreenScript script;
        script.onDialog<TClientReceiptsForm>([](TClientReceiptsForm &picker) {
            // The picker shows the job beside its invoice, so the user sees it before choosing.
            QCOMPARE(picker.DebtorGrid->cellText(0, 3), QStringLiteral("BROWN-3"));
            picker.SelectBtn->click();
        });
        TImportTextForm form;
        openOnTheBrownLine(form, script, QFINDTESTDATA("statements/import.csv"));
        form.KindCombo->setCurrentText(QStringLiteral("Customer receipt"));
        form.ReceiptBtn->click();
        QCOMPARE(form.importLines().at(5).jobNo, QStringLiteral("BROWN-3"));
        form.ImportBtn->click();
        const QVariantMap receipt = app.rows(QStringLiteral("TRANJOU")).value(0);
        // The receipt takes the number as the debtor row has it, BROWN-3, and not the job row's
        // BC3.
        QCOMPARE(receipt.value("CLIJOBNO").toString(), QStringLiteral("BROWN-3"));
        // Three running totals rise by the same 57.50: the job from 10, the customer from 100 and
        // the invoice from 0.
        QCOMPARE(app.value("CLIJOBS", "YTDPAID").toDouble(), 67.5);
        QCOMPARE(app.value("CLILEDG", "YTDPAID").toDouble(), 157.5);
        QCOMPARE(app.value("DEBTORS", "AMTPAID").toDouble(), 57.5);
        form.close();
    }

    // The Status column asks what the import asks: a cheque already in the account reads so
    // before the import, the import passes it over, and what the import posted reads imported.
    void statusAsksWhatTheImportAsks()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        seedParties(app);
        const QString path = QFINDTESTDATA("statements/import.csv");
        const QList<ImportLine> lines = assigned(banking::readStatementFile(path));
        // The cheque is posted by the routine before the window exists, so the window can know of
        // it only by looking in the account.
        QCOMPARE(banking::importStatementLines(app.database(), 1, kAnzLink, {lines[4]}).posted, 1);

        tvtest::ScreenScript script;
        TImportTextForm form;
        form.iCoyCode = 1;
        form.sAcctNo = kAnzAcct;
        tvtest::showForm(form);
        script.chooseFile(path);
        form.OpenBtn->click();
        const auto status = [&](int row) { return form.LinesGrid->item(row, 8)->text(); };
        const auto assign = [&](int row, const QString &kind, const QString &acct) {
            form.LinesGrid->setCurrentCell(row, 0);
            form.KindCombo->setCurrentText(kind);
            form.AcctEdit->setText(acct);
        };
        QCOMPARE(status(1), QStringLiteral("Needs an account"));
        assign(1, QStringLiteral("Withdrawal"), QStringLiteral("400"));
        assign(4, QStringLiteral("Cheque"), QStringLiteral("400"));
        // Row 4 is still current. Number and supplier repeat what the cheque was posted with, and
        // the status then changes to already imported before any import is run.
        form.ChequeNoEdit->setText(QStringLiteral("512"));
        form.SuppCodeEdit->setText(QStringLiteral("ACME"));
        QCOMPARE(status(1), TImportTextForm::readyText());
        QCOMPARE(status(4), TImportTextForm::alreadyImportedText());

        form.ImportBtn->click();
        // The counts cover the six lines: 1 posted, 1 already there and 4 not filled in.
        QCOMPARE(script.lastText(), QStringLiteral("1 line imported.\n1 line was already in this account.\n"
                                                   "4 lines have no account or cheque number and were not imported."));
        QCOMPARE(app.count(QStringLiteral("LQCHHDR")), 1);
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 2);
        // The two texts tell apart a line this window posted and one that was in the account
        // beforehand, though both are now in it.
        QCOMPARE(status(1), TImportTextForm::importedText());
        QCOMPARE(status(4), TImportTextForm::alreadyImportedText());

        // A second Import posts neither again, and the line posted still reads as this window's.
        form.ImportBtn->click();
        // The message counts row 1 as already in the account this time, while its status goes on
        // saying that this window imported it.
        QCOMPARE(script.lastText(), QStringLiteral("0 lines imported.\n2 lines were already in this account.\n"
                                                   "4 lines have no account or cheque number and were not imported."));
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 2);
        QCOMPARE(status(1), TImportTextForm::importedText());
        form.close();
    }

    // A line with the date and amount of a transaction typed in by hand reads as a possible
    // double, is left out and counted, and is imported once ticked.
    void possibleDoublesWaitForATick()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        seedParties(app);
        // Same date and amount as the statement's stationery line but another narrative, which
        // makes that line a possible double and not a known one.
        typeIn(app, QDate(2024, 6, 4), -46.00, QStringLiteral("400"), QStringLiteral("Paper and toner"));

        tvtest::ScreenScript script;
        TImportTextForm form;
        openStatement(form, script, QFINDTESTDATA("statements/import.csv"));
        // The item is kept and read again after both imports, so the window has to change the text
        // of its cells in place; replacing the items would leave this pointer dangling.
        QTableWidgetItem *status = form.LinesGrid->item(1, 8);
        QCOMPARE(status->text(), TImportTextForm::possibleDoubleText());
        QVERIFY(status->toolTip().contains(QStringLiteral("\"Paper and toner\"")));
        QCOMPARE(status->checkState(), Qt::Unchecked);
        form.LinesGrid->setCurrentCell(0, 0);
        // The box can be used only on a line that is a possible double, which row 0 is not.
        QVERIFY(!form.NotDoubleCheck->isEnabled());
        form.AcctEdit->setText(QStringLiteral("200"));
        form.LinesGrid->setCurrentCell(1, 0);
        QVERIFY(form.NotDoubleCheck->isEnabled());
        form.AcctEdit->setText(QStringLiteral("400"));
        // An account makes an ordinary line ready, but this one goes on waiting for the tick.
        QCOMPARE(status->text(), TImportTextForm::possibleDoubleText());

        form.ImportBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("1 line imported.\n"
                                                   "1 line has the date and amount of a transaction already in this "
                                                   "account and was not imported: tick \"Not a double\" to import one.\n"
                                                   "4 lines have no account or cheque number and were not imported."));
        QCOMPARE(app.count(QStringLiteral("LQBNKTR"), QStringLiteral("AMOUNT = -46")), 1);

        // The tick in the Status column and the box below it say one thing.
        status->setCheckState(Qt::Checked);
        QVERIFY(form.NotDoubleCheck->isChecked());
        QCOMPARE(status->text(), TImportTextForm::notDoubleText());
        form.NotDoubleCheck->click();
        QCOMPARE(status->checkState(), Qt::Unchecked);
        form.NotDoubleCheck->click();
        form.ImportBtn->click();
        // Row 0 was posted by the first import, so it is the line already in the account; the
        // ticked line is the one imported. The rest of the message is not compared.
        QVERIFY(script.lastText().startsWith(QStringLiteral("1 line imported.\n1 line was already in this account.")));
        // The transaction typed in by hand and the one imported now stand side by side.
        QCOMPARE(app.count(QStringLiteral("LQBNKTR"), QStringLiteral("AMOUNT = -46")), 2);
        QCOMPARE(status->text(), TImportTextForm::importedText());
        // Once posted, the line is no longer a possible double and there is nothing left to tick.
        QVERIFY(!form.NotDoubleCheck->isEnabled());
        form.close();
    }

    // A card authorisation the bank lists as pending is never posted, whatever it is given, and
    // is said when the import ends; the transaction the bank posts later is imported as usual.
    void pendingLinesAreNotPosted()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        tvtest::ScreenScript script;
        TImportTextForm form;
        openStatement(form, script, QFINDTESTDATA("statements/westpac-card.csv"));
        QCOMPARE(form.LinesGrid->item(1, 8)->text(), TImportTextForm::pendingText());
        form.LinesGrid->setCurrentCell(1, 0);
        // The account box is closed for a pending line, so from the window it cannot be made
        // ready.
        QVERIFY(!form.AcctEdit->isEnabled());
        form.LinesGrid->setCurrentCell(2, 0);
        form.AcctEdit->setText(QStringLiteral("400"));
        form.ImportBtn->click();
        // The three lines are each counted once: row 2 posted, row 1 pending, row 0 without an
        // account.
        QCOMPARE(script.lastText(), QStringLiteral("1 line imported.\n"
                                                   "1 line is a card authorisation still pending and was not imported: "
                                                   "the bank's next statement carries the transaction.\n"
                                                   "1 line has no account or cheque number and was not imported."));
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 1);
        form.close();

        // The routine passes a pending line over even with an account, and matches nothing to it.
        QList<ImportLine> lines = form.importLines();
        // Gives the pending line an account behind the window's back, to show that the refusal is
        // in the routine and not just in the disabled box.
        lines[1].acctCode = QStringLiteral("400");
        const banking::ImportSummary s = banking::importStatementLines(app.database(), 1, kAnzLink, lines);
        QCOMPARE(s.pending, 1);
        // The other two lines add nothing: one is in the account already and one still has no
        // account.
        QCOMPARE(s.posted, 0);
        // The outcomes stand at the same index as the lines passed in, so 1 is the pending line.
        QCOMPARE(s.outcomes.value(1), banking::LineOutcome::Pending);
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 1);
    }

    // A file with an unknown layout gives nothing to import and closes the Import button; a file
    // with one bad line is still opened, with its good lines in the grid and the bad one told.
    void unreadableFilesAreTold()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        tvtest::ScreenScript script;
        TImportTextForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        script.chooseFile(QFINDTESTDATA("statements/unknown.csv"));
        form.OpenBtn->click();
        QCOMPARE(script.lastText(), banking::unrecognisedLayoutText());
        QCOMPARE(form.LinesGrid->rowCount(), 0);
        QVERIFY(!form.ImportBtn->isEnabled());
        // The second file is opened in the same window, so a refused file must not stop the next
        // from being read.
        script.chooseFile(QFINDTESTDATA("statements/asb.csv"));
        form.OpenBtn->click();
        QCOMPARE(form.LinesGrid->rowCount(), 2);
        // The line is numbered from the top of the file, which is why it is 11 while the grid
        // holds two rows.
        QCOMPARE(script.lastText(), QStringLiteral("These lines cannot be read and will not be imported:\n"
                                                   "Line 11: the date \"not a date\" cannot be read: the dates of this "
                                                   "file are year/month/day (2026/04/03) or day/month/year (3/04/2026)."));
        form.close();
    }
};

TV_TEST_CLASS(TestStatementImport)
#include "tst_import.moc"
