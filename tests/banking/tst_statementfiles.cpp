// Reading bank statement files: each bank's layout recognised, values kept as written, lines
// that cannot be read listed by number.

#include "TestMain.h"

#include "banking/StatementFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using banking::LineKind;

// Lets the test tables carry a LineKind through addColumn and QFETCH. It stands outside any
// namespace and ahead of the first use.
Q_DECLARE_METATYPE(banking::LineKind)

class TestStatementFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One row per sample file. The date, amount and texts describe its first line only, while the
    // line count and the bad lines cover the whole file.
    void layouts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QStringList>("texts");  // payee, particulars, code, reference, type, cheque
        QTest::addColumn<QStringList>("badLines");

        // The payee holds a comma and must still come back as one field. The reference keeps its
        // leading zeros because it is text, not a number.
        QTest::newRow("ANZ") << "anz.csv" << "ANZ" << 3 << QDate(2024, 6, 3) << -12.5
                             << QStringList{"Corner Dairy, Ponsonby", "4835****", "", "000123", "Eftpos", ""} << QStringList{};
        // With no heading row to go by, this layout has to be recognised from the data itself.
        QTest::newRow("ANZ older") << "anz-older.csv" << "ANZ (older, no header)" << 2 << QDate(2024, 6, 3) << -12.5
                                   << QStringList{"Corner Dairy", "4835****", "", "000123", "Eftpos", ""} << QStringList{};
        // Line numbers count from the top of the file, preamble included: the second good line of
        // this file is number 10, and the bad one is 11.
        QTest::newRow("ASB after its preamble") << "asb.csv" << "ASB" << 2 << QDate(2024, 6, 3) << 57.5
                                                << QStringList{"Smith, J", "Inv 1042", "", "", "D/C", ""}
                                                << QStringList{"Line 11: the date \"not a date\" cannot be read: the dates "
                                                               "of this file are year/month/day (2026/04/03) or "
                                                               "day/month/year (3/04/2026)."};
        // Saved again by a spreadsheet, which writes the dates day first.
        QTest::newRow("ASB saved again") << "asb-resaved.csv" << "ASB" << 2 << QDate(2024, 6, 3) << 57.5
                                         << QStringList{"Smith, J", "Inv 1042", "", "", "D/C", ""}
                                         << QStringList{"Line 7: the date \"31/06/2024\" cannot be read: the dates of "
                                                        "this file are year/month/day (2026/04/03) or day/month/year "
                                                        "(3/04/2026)."};
        QTest::newRow("BNZ") << "bnz.csv" << "BNZ" << 2 << QDate(2024, 6, 3) << -80.0
                             << QStringList{"Power Co", "Acct", "0099", "June", "DD", ""} << QStringList{};
        // Fields this file gives no value for come back as empty strings, so just the type is
        // filled.
        QTest::newRow("BNZ older") << "bnz-older.csv" << "BNZ (older)" << 1 << QDate(2024, 6, 3) << -15.0
                                   << QStringList{"", "", "", "", "FEE", ""} << QStringList{};
        // The credit card's export: the older layout and its processed date after it.
        QTest::newRow("BNZ credit card") << "bnz-creditcard.csv" << "BNZ (older)" << 2 << QDate(2024, 6, 3) << -64.9
                                         << QStringList{"COUNTDOWN PONSONBY", "", "", "", "DEBIT", ""} << QStringList{};
        QTest::newRow("Westpac") << "westpac.csv" << "Westpac" << 1 << QDate(2024, 6, 3) << 250.0
                                 << QStringList{"Brown Ltd", "00458", "01", "INV77", "DEPOSIT", ""} << QStringList{};
        QTest::newRow("Kiwibank") << "kiwibank.csv" << "Kiwibank" << 2 << QDate(2024, 6, 3) << -700.0
                                  << QStringList{"Rent June", "Rent", "0001", "June", "AP", ""} << QStringList{};
        QTest::newRow("Kiwibank newer") << "kiwibank-newer.csv" << "Kiwibank (newer)" << 1 << QDate(2024, 6, 3) << 3.1
                                        << QStringList{"Interest", "", "", "", "INT", ""} << QStringList{};
        // Expects exactly what the row before it does: saving again in a spreadsheet must not
        // change what is read.
        QTest::newRow("Kiwibank newer saved again") << "kiwibank-newer-resaved.csv" << "Kiwibank (newer)" << 1
                                                    << QDate(2024, 6, 3) << 3.1
                                                    << QStringList{"Interest", "", "", "", "INT", ""} << QStringList{};
        // The count of 3 includes the pending authorisation, which stays among the lines and is
        // not reported as an error. pendingCardAuthorisations checks its mark.
        QTest::newRow("Westpac with a card authorisation") << "westpac-card.csv" << "Westpac" << 3 << QDate(2024, 6, 3)
                                                           << 250.0
                                                           << QStringList{"Brown Ltd", "00458", "01", "INV77", "DEPOSIT", ""}
                                                           << QStringList{};
        // A line break, a comma and quote marks inside quoted fields all survive. As the record
        // spans two lines, the error is numbered by lines of the file, not by records.
        QTest::newRow("own, quoted over two lines") << "own.csv" << "This system's own" << 1 << QDate(2024, 6, 3) << -42.0
                                                    << QStringList{"Paper,\nand toner", "Stat \"A4\"", "001", "", "", ""}
                                                    << QStringList{"Line 4: the amount cannot be read."};
    }

    // Reads each sample through the same call, which is given only the path, so the layout has to
    // come from the content.
    void layouts()
    {
        QFETCH(QString, file);
        QFETCH(QString, layout);
        QFETCH(int, lines);
        QFETCH(QDate, date);
        QFETCH(double, amount);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, badLines);
        const QString path = QFINDTESTDATA(QStringLiteral("statements/") + file);
        // A sample that cannot be found gives an empty path, and stopping here keeps that apart
        // from a reading failure.
        QVERIFY(!path.isEmpty());
        const banking::StatementFile f = banking::readStatementFile(path);
        // This error is for a file that cannot be read as a whole. Lines that fail singly go to
        // the errors list and leave it empty, as the ASB rows show.
        QCOMPARE(f.error, QString());
        QCOMPARE(f.layout, layout);
        // Must pass before first() is called below, which needs a list that is not empty; a failed
        // QCOMPARE leaves the function.
        QCOMPARE(f.lines.size(), lines);
        const banking::StatementLine &first = f.lines.first();
        QCOMPARE(first.date, date);
        QCOMPARE(first.amount, amount);
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        QCOMPARE((QStringList{first.payee, first.particulars, first.code, first.reference, first.tranType, first.chequeNo}),
                 texts);
        QStringList bad;
        for (const banking::StatementError &e : f.errors) {
            bad << e.text;
            // The number in the text and the lineNo field must agree, since either may be used to
            // find the line.
            QVERIFY(e.text.startsWith(QStringLiteral("Line %1: ").arg(e.lineNo)));
        }
        // Comparing whole lists checks the wording, the count and the order together; an empty
        // expected list means no line was refused.
        QCOMPARE(bad, badLines);
    }

    void valuesAsTheBankWroteThem()
    {
        const banking::StatementFile anz = banking::readStatementFile(QFINDTESTDATA("statements/anz.csv"));
        QCOMPARE(anz.lines.at(1).amount, 1150.0);  // "1,150.00" in quotes
        // Read as numbers, 0042 and 007 would lose their zeros and no longer match what the bank
        // wrote.
        QCOMPARE(anz.lines.at(1).code, QStringLiteral("0042"));
        QCOMPARE(anz.lines.at(1).reference, QStringLiteral("007"));
        // The narrative is payee, particulars, code and reference joined by single spaces.
        QCOMPARE(anz.lines.at(1).narrative(), QStringLiteral("Smith J Inv 1042 0042 007"));
        const banking::StatementFile asb = banking::readStatementFile(QFINDTESTDATA("statements/asb.csv"));
        QCOMPARE(asb.lines.at(1).chequeNo, QStringLiteral("000512"));
        QCOMPARE(asb.lines.at(1).lineNo, 10);
        const banking::StatementFile bnz = banking::readStatementFile(QFINDTESTDATA("statements/bnz.csv"));
        // Qt by default puts a two-digit year in the 1900s, which would make this 1924.
        QCOMPARE(bnz.lines.at(1).date, QDate(2024, 6, 30));  // two-digit years are this century's
    }

    // Kiwibank's full export keeps both parties' details: money paid out carries what was
    // written for the other party, money received this account's own; the description loses
    // the separator it ends with.
    void kiwibankPartiesByDirection()
    {
        const banking::StatementFile f = banking::readStatementFile(QFINDTESTDATA("statements/kiwibank.csv"));
        QCOMPARE(f.lines.size(), 2);
        const banking::StatementLine &paid = f.lines.at(0);
        QCOMPARE((QStringList{paid.payee, paid.particulars, paid.code, paid.reference}),
                 (QStringList{"Rent June", "Rent", "0001", "June"}));
        const banking::StatementLine &received = f.lines.at(1);
        QCOMPARE((QStringList{received.payee, received.particulars, received.code, received.reference}),
                 (QStringList{"SMITH J", "Inv 1042", "0042", "77"}));
        // With the closing separator gone from the payee, only a single space stands before the
        // particulars.
        QCOMPARE(received.narrative(), QStringLiteral("SMITH J Inv 1042 0042 77"));
    }

    // A card authorisation the bank lists as pending is read and marked, never taken for a
    // withdrawal; the transaction the bank posts later is an ordinary line.
    void pendingCardAuthorisations()
    {
        const banking::StatementFile f = banking::readStatementFile(QFINDTESTDATA("statements/westpac-card.csv"));
        QCOMPARE(f.lines.size(), 3);
        // The pending line keeps its place between the two ordinary ones, so whoever walks the
        // list has to look at the mark.
        QCOMPARE((QList<bool>{f.lines[0].pending, f.lines[1].pending, f.lines[2].pending}), (QList<bool>{false, true, false}));
        QVERIFY(f.errors.isEmpty());
    }

    // Both forms of date in every layout, the four-digit year telling them apart; a date that is
    // neither names its text.
    void datesOfEitherForm_data()
    {
        // An invalid QDate in the second column means the text must be refused.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // Day first means 3 April; read month first it would be 4 March.
        QTest::newRow("day first") << "3/04/2026" << QDate(2026, 4, 3);
        QTest::newRow("day first, dashes") << "03-04-2026" << QDate(2026, 4, 3);
        // No four-digit year settles the order here, and day first is taken.
        QTest::newRow("day first, two-digit year") << "03/04/26" << QDate(2026, 4, 3);
        QTest::newRow("year first") << "2026/04/03" << QDate(2026, 4, 3);
        QTest::newRow("year first, dashes") << "2026-4-3" << QDate(2026, 4, 3);
        QTest::newRow("year first, run together") << "20260403" << QDate(2026, 4, 3);
        // Eight digits alone are ambiguous: taken year first this would be 2004 with a month 20,
        // which does not exist, so it is 20 April 2026. The row before it works year first.
        QTest::newRow("day first, run together") << "20042026" << QDate(2026, 4, 20);
        QTest::newRow("no such day") << "30/02/2026" << QDate();
        // Refused outright, not turned round into 13 January.
        QTest::newRow("no such month") << "2026/13/01" << QDate();
    }
    void datesOfEitherForm()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // Two headings with different column orders, so that the dates are shown to be read alike
        // whatever the layout.
        for (const QString &header : {QStringLiteral("Date,Amount,Particulars,Code,Reference,Narrative"),
                                      QStringLiteral("Date,Unique Id,Tran Type,Cheque Number,Payee,Memo,Amount")}) {
            // Chooses the data line that fits the heading. For 3/04/2026 that is
            // "3/04/2026,-1.00,,,,Shop" in the first case and "3/04/2026,1,D,,Shop,,-1.00" in the
            // second.
            const bool own = header.startsWith(QLatin1String("Date,Amount"));
            const banking::StatementFile f = banking::readStatementText(
                header + QLatin1Char('\n') + (own ? text + QStringLiteral(",-1.00,,,,Shop") : text + QStringLiteral(",1,D,,Shop,,-1.00")));
            // A refused date drops its line altogether; no line with an empty date is left behind.
            QCOMPARE(f.lines.size(), date.isValid() ? 1 : 0);
            if (date.isValid()) {
                QCOMPARE(f.lines.first().date, date);
            } else {
                QCOMPARE(f.errors.size(), 1);
                // The date must be quoted exactly as written. The list of accepted forms that ends
                // the message is left unchecked here.
                QVERIFY2(f.errors.first().text.startsWith(QStringLiteral("Line 2: the date \"") + text
                                                          + QStringLiteral("\" cannot be read: the dates of this file are ")),
                         qPrintable(f.errors.first().text));
            }
        }
    }

    // A date the calendar has but no statement can hold (a damaged or hand-edited file) is
    // refused with its line; the lines beside it are read.
    void implausibleDatesAreNamed()
    {
        // The last year accepted is next year, so the limit moves with the clock and has to be
        // worked out when the test runs.
        const QString nextYear = QString::number(QDate::currentDate().year() + 1);
        // The first year beyond the limit, to catch a bound that is one year too generous.
        const QString farAhead = QStringLiteral("01/06/") + QString::number(QDate::currentDate().year() + 2);
        const banking::StatementFile f = banking::readStatementText(
            QStringLiteral("Date,Amount,Particulars,Code,Reference,Narrative\r\n"
                           "01/01/1901,-4.50,,,,Too early\r\n"
                           "03/06/2024,-4.50,,,,Fine\r\n"
                           "31/12/9999,-4.50,,,,Too late\r\n")
            + farAhead + QStringLiteral(",-1.00,,,,Next year but one\r\n01/01/1970,1.00,,,,First day\r\n"));
        QCOMPARE(f.error, QString());
        QCOMPARE(f.lines.size(), 2);
        QCOMPARE(f.lines.at(0).date, QDate(2024, 6, 3));
        // The first day of 1970 is itself accepted: the lower limit is inclusive.
        QCOMPARE(f.lines.at(1).date, QDate(1970, 1, 1));
        QCOMPARE(f.errors.size(), 3);
        QCOMPARE(f.errors.at(0).text, QStringLiteral("Line 2: the date \"01/01/1901\" lies outside the years a statement covers "
                                                     "(1970 to ") + nextYear + QStringLiteral(")."));
        QCOMPARE(f.errors.at(1).lineNo, 4);
        QVERIFY(f.errors.at(1).text.contains(QStringLiteral("31/12/9999")));
        QCOMPARE(f.errors.at(2).lineNo, 5);
    }

    // An unknown layout fails the file as a whole, with no layout and no lines, and the message
    // tells the user which banks can be read.
    void unknownLayoutNamesTheOnesRead()
    {
        const banking::StatementFile f = banking::readStatementFile(QFINDTESTDATA("statements/unknown.csv"));
        QVERIFY(f.layout.isEmpty());
        QVERIFY(f.lines.isEmpty());
        QCOMPARE(f.error, banking::unrecognisedLayoutText());
        for (const char *bank : {"ANZ", "ASB", "BNZ", "Westpac", "Kiwibank"})
            QVERIFY2(f.error.contains(QString::fromLatin1(bank)), bank);
        // A file that cannot be opened is reported through the same error field, with a different
        // text.
        QVERIFY(banking::readStatementFile(QStringLiteral("/no/such/file.csv")).error.startsWith(QStringLiteral("Cannot open")));
    }

    // Windows-1252 by its own table (its curly quote and dash are not Latin-1 control codes),
    // UTF-16 by its byte-order mark in either byte order.
    void encodings_data()
    {
        // Every row holds the same statement in other bytes, so encodings can expect one payee and
        // one amount from them all.
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("Date,Amount,Particulars,Code,Reference,Narrative\r\n"
                                            "03/06/2024,-4.50,,,,O\u2019Brien\u2013Caf\u00e9\r\n");
        QTest::newRow("UTF-8") << text.toUtf8();
        // The mark has to be dropped, or it would stick to the first heading.
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        // The literal is split after \x92 and \x96 because a hex escape takes in every hex digit
        // that follows, and the B of Brien and the C of Caf would be swallowed.
        QTest::newRow("Windows-1252") << QByteArray("Date,Amount,Particulars,Code,Reference,Narrative\r\n"
                                                    "03/06/2024,-4.50,,,,O\x92" "Brien\x96" "Caf\xE9\r\n");
        // Both start with their byte-order mark. The loop then adds each character as two bytes:
        // U+2019 becomes 19 20 in the first and 20 19 in the second.
        QByteArray le("\xFF\xFE"), be("\xFE\xFF");
        for (const QChar c : text) {
            le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
            be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        }
        QTest::newRow("UTF-16, little end first") << le;
        QTest::newRow("UTF-16, big end first") << be;
    }

    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("s.csv")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closed before reading, so that the bytes have left the buffer and are in the file.
        f.close();
        const banking::StatementFile file = banking::readStatementFile(f.fileName());
        QCOMPARE(file.error, QString());
        QCOMPARE(file.lines.size(), 1);
        // Fails if the quote or dash was decoded as Latin-1, or the bytes of a UTF-16 pair were
        // swapped.
        QCOMPARE(file.lines.front().payee, QStringLiteral("O\u2019Brien\u2013Caf\u00e9"));
        QCOMPARE(file.lines.front().amount, -4.5);
    }

    // The kind depends on type, cheque number and sign together; the rows change one or another to
    // show which decides.
    void proposedKinds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("chequeNo");
        QTest::addColumn<double>("amount");
        QTest::addColumn<LineKind>("kind");
        QTest::newRow("direct credit") << "DC" << "" << 10.0 << LineKind::Deposit;
        QTest::newRow("automatic payment") << "AP" << "" << -10.0 << LineKind::Withdrawal;
        QTest::newRow("interest") << "INT" << "" << 0.42 << LineKind::Interest;
        // Interest counts as such only when money comes in; charged interest is proposed as an
        // ordinary withdrawal.
        QTest::newRow("interest charged") << "Interest" << "" << -3.0 << LineKind::Withdrawal;
        QTest::newRow("fee") << "FEE" << "" << -5.0 << LineKind::Fees;
        QTest::newRow("bank fee") << "Bank Fee" << "" << -5.0 << LineKind::Fees;
        // The type says nothing of a cheque, so the cheque number alone decides. The next row has
        // it the other way round.
        QTest::newRow("cheque number") << "DEBIT" << "000512" << -230.0 << LineKind::Cheque;
        QTest::newRow("cheque type") << "CHQ" << "" << -230.0 << LineKind::Cheque;
    }

    void proposedKinds()
    {
        QFETCH(QString, type);
        QFETCH(QString, chequeNo);
        QFETCH(double, amount);
        QFETCH(LineKind, kind);
        // Only the three fields the proposal is tested on are set; the rest keep their defaults.
        banking::StatementLine line;
        line.tranType = type;
        line.chequeNo = chequeNo;
        line.amount = amount;
        QCOMPARE(banking::proposedKind(line), kind);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
TV_TEST_CLASS(TestStatementFiles)
#include "tst_statementfiles.moc"
