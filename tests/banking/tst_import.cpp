// Posting a bank statement: every kind of line with the rows it writes, lines refused for a
// reason, and a second import of the same file posting nothing.

#include "BankingFixture.h"
#include "TestMain.h"

#include "banking/ImportText.h"
#include "banking/StatementImport.h"
#include "ScreenScript.h"
#include "platform/ini/IniFile.h"

#include <QDir>

#include <QTest>

using banking::ImportLine;
using banking::LineKind;
using namespace bankingtest;

namespace {

void seedParties(tvtest::AppDatabase &app)
{
    app.insert(QStringLiteral("LQSUPP"), {{"COYNO", 1}, {"SUPPCODE", "ACME"}, {"SUPPCOY", "1-ACME"},
                                           {"BUSNAME", "Acme Stationers"}, {"GSTREG", 1}});
    app.insert(QStringLiteral("CLIENTS"), {{"CLICODE", "BROWN"}, {"COYCODE", "1"}, {"CLIENTCOY", "BROWN-1"},
                                            {"FULLNAME", "Brown Ltd"}});
    app.insert(QStringLiteral("CLILEDG"), {{"CLICODE", "BROWN"}, {"COYCODE", "1"}, {"CLIENTCOY", "BROWN-1"},
                                            {"YTDPAID", 100.0}});
    app.insert(QStringLiteral("DEBTORS"), {{"CLICODE", "BROWN"}, {"COYCODE", "1"}, {"INVOICENO", 1042},
                                            {"INVCLILNK", "1042-BROWN-1"}, {"AMOUNT", 57.5}, {"AMTPAID", 0.0}});
}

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
    for (ImportLine &l : lines)
        l.source = banking::defaultImportSource(l.kind);
    return lines;
}

}  // namespace

class TestStatementImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyKindOfLine()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        seedParties(app);
        const banking::StatementFile file = banking::readStatementFile(QFINDTESTDATA("statements/import.csv"));
        QCOMPARE(file.lines.size(), 6);
        const QList<ImportLine> lines = assigned(file);
        const banking::ImportSummary s = banking::importStatementLines(app.database(), 1, kAnzLink, lines);
        QVERIFY2(s.failures.isEmpty(), qPrintable(s.failures.join('\n')));
        QCOMPARE(s.posted, 6);

        QCOMPARE(balanceOf(app, kAnzLink), -8.0);  // 100 + 115 - 46 + 0.50 - 5 - 230 + 57.50
        QCOMPARE(lastRefNoOf(app, kAnzLink), 15);  // five numbered lines; the cheque keeps its number
        QCOMPARE(app.value("LQBNKACT", "LASTCHQ", "BANKLINK = ?", {kAnzLink}).toLongLong(), 512);

        const QList<QVariantMap> bank = app.rows(QStringLiteral("LQBNKTR"));
        QCOMPARE(bank.size(), 6);
        QStringList types, reasons;
        for (const QVariantMap &b : bank)
            types << b["TRANTYPE"].toString();
        QCOMPARE(types, (QStringList{"DEP", "WD", "INT", "FEES", "CHQ", "DEP"}));
        QCOMPARE(bank[0]["REASON"].toString(), QStringLiteral("Smith J Inv 77"));
        QCOMPARE(bank[0]["TRANNUM"].toLongLong(), 11);
        QCOMPARE(bank[0]["PURPOSE"].toString(), QStringLiteral("200"));
        QCOMPARE(bank[2]["SOURCE"].toString(), QStringLiteral("INT"));
        QCOMPARE(bank[4]["TRANNUM"].toLongLong(), 512);
        QCOMPARE(bank[4]["SOURCE"].toString(), QStringLiteral("CHEQUE"));
        QCOMPARE(bank[4]["PURPOSE"].toString(), QString());
        QCOMPARE(bank[4]["AMOUNT"].toDouble(), -230.0);

        const QList<QVariantMap> journal = app.rows(QStringLiteral("LQACTTR"));
        QCOMPARE(journal.size(), 6);
        for (const QVariantMap &j : journal) {
            reasons << j["REASON"].toString();
            QCOMPARE(j["LINENO"].toInt(), 1);
            QCOMPARE(j["HASBNKACCT"].toInt(), 1);
        }
        QCOMPARE(reasons, (QStringList{"DEP", "WD", "INT", "FEES", "CHEQUE", "DEP"}));
        QCOMPARE(journal[1]["SRCHCODE"].toString(), QStringLiteral("1-400-12"));
        QCOMPARE(journal[1]["GSTAMT"].toDouble(), 6.0);
        const QVariantMap &chequeLine = journal[4];
        QCOMPARE(chequeLine["SRCHCODE"].toString(), QStringLiteral("1-400-512-1"));
        QCOMPARE(chequeLine["BNKLINKNO"].toString(), QStringLiteral("ANZ-01-0123-0123456-00-512"));
        QCOMPARE(chequeLine["SUPPCODE"].toString(), QStringLiteral("ACME"));
        QCOMPARE(chequeLine["GSTAMT"].toDouble(), 30.0);

        const QVariantMap header = app.rows(QStringLiteral("LQCHHDR"))[0];
        QCOMPARE(header["PAYTYPE"].toString(), QStringLiteral("CHQ"));
        QCOMPARE(header["TRANTYPE"].toString(), QStringLiteral("CHQ"));
        QCOMPARE(header["NUMLINES"].toInt(), 1);
        QCOMPARE(header["LINKCODE"].toString(), QStringLiteral("1"));
        QCOMPARE(header["SUPPLIER"].toString(), QStringLiteral("ACME"));
        QCOMPARE(header["SUPPTYPE"].toString(), QStringLiteral("REG"));
        QCOMPARE(header["CHQBNKCOY"].toString(), QStringLiteral("512-01-0123-0123456-00-1"));
        QCOMPARE(header["CHEQUENO"].toString(), QStringLiteral("512"));
        QCOMPARE(header["AMOUNT"].toDouble(), 230.0);
        const QVariantMap detail = app.rows(QStringLiteral("LQCHQDET"))[0];
        QCOMPARE(detail["LINENO"].toInt(), 1);
        QCOMPARE(detail["JOBNO"].toString(), QStringLiteral("J7"));
        QCOMPARE(detail["STATUS"].toString(), QStringLiteral("P"));
        QCOMPARE(detail["CHQBNKCOY"].toString(), header["CHQBNKCOY"].toString());
        QCOMPARE(detail["TOT_AMT"].toDouble(), 230.0);

        const QVariantMap receipt = app.rows(QStringLiteral("TRANJOU"))[0];
        QCOMPARE(receipt["BANKLINK"].toString(), kAnzLink);
        QCOMPARE(receipt["BNKTRNLNK"].toString(), QStringLiteral("ANZ-01-0123-0123456-00-15-1"));
        QCOMPARE(receipt["DEPOSITED"].toInt(), 0);
        QCOMPARE(receipt["REF"].toString(), QStringLiteral("15"));
        QCOMPARE(receipt["PAYMETHOD"].toString(), QStringLiteral("AP"));
        QCOMPARE(receipt["PAYEE"].toString(), QString());
        QCOMPARE(receipt["CLIJOBLINK"].toString(), QStringLiteral("\\1"));
        QCOMPARE(receipt["AMOUNT"].toDouble(), 57.5);
        QCOMPARE(app.value("CLILEDG", "YTDPAID").toDouble(), 157.5);
        QCOMPARE(app.value("DEBTORS", "AMTPAID").toDouble(), 57.5);

        // The same file again: every line is already in the account.
        const banking::ImportSummary again = banking::importStatementLines(app.database(), 1, kAnzLink, lines);
        QCOMPARE(again.posted, 0);
        QCOMPARE(again.alreadyIn, 6);
        QVERIFY(again.failures.isEmpty());
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 6);
        QCOMPARE(balanceOf(app, kAnzLink), -8.0);
    }

    void refusedLines_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("problem");
        QTest::newRow("deposit taking money out") << 1 << "deposit" << "Line 3: a deposit brings money into the account.";
        QTest::newRow("expense account on a deposit") << 0 << "expense" << "Line 2: The purpose account's type does not match the transaction type.";
        QTest::newRow("no account") << 0 << "noaccount" << "Line 2: Cannot find this cash account!";
        QTest::newRow("cheque number in use") << 4 << "usedcheque" << "Line 6: cheque number 512 is already used by a payment or bank transaction.";
        QTest::newRow("unknown supplier") << 4 << "supplier" << "Line 6: cannot find the supplier NOBODY.";
        QTest::newRow("unknown customer") << 5 << "customer" << "Line 7: Cannot find this client.";
    }

    void refusedLines()
    {
        QFETCH(int, row);
        QFETCH(QString, change);
        QFETCH(QString, problem);
        tvtest::AppDatabase app;
        seedCompany(app);
        seedParties(app);
        QList<ImportLine> lines = assigned(banking::readStatementFile(QFINDTESTDATA("statements/import.csv")));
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
        QCOMPARE(lastRefNoOf(app, kAnzLink), 10);
    }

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
        QVERIFY(!form.ReceiptBtn->isEnabled());  // the receipt invoice picker is not here yet

        const QString path = QFINDTESTDATA("statements/import.csv");
        script.chooseFile(path);
        form.OpenBtn->click();
        QCOMPARE(form.LayoutLabel->text(), QStringLiteral("This system's own"));
        QCOMPARE(form.LinesGrid->rowCount(), 6);
        QCOMPARE(form.LinesGrid->item(1, 3)->text(), QStringLiteral("Stationery Shop"));
        QCOMPARE(form.LinesGrid->item(1, 4)->text(), QStringLiteral("Withdrawal"));

        auto assign = [&](int row, const QString &kind, const QString &acct) {
            form.LinesGrid->setCurrentCell(row, 0);
            form.KindCombo->setCurrentText(kind);
            form.AcctEdit->setText(acct);
        };
        assign(0, QStringLiteral("Deposit"), QStringLiteral("200"));
        assign(1, QStringLiteral("Withdrawal"), QStringLiteral("400"));
        QCOMPARE(form.AcctLabel->text(), QStringLiteral("Office expenses"));
        assign(2, QStringLiteral("Interest"), QStringLiteral("250"));
        QCOMPARE(form.SourceEdit->text(), QStringLiteral("INT"));
        assign(4, QStringLiteral("Cheque"), QStringLiteral("400"));
        form.ChequeNoEdit->setText(QStringLiteral("512"));
        QCOMPARE(form.LinesGrid->item(4, 8)->text(), QStringLiteral("Ready"));

        form.ImportBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("4 lines imported.\n2 lines have no account and were not imported."));
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 4);
        QCOMPARE(app.count(QStringLiteral("LQCHHDR")), 1);
        QCOMPARE(form.LinesGrid->item(0, 8)->text(), QStringLiteral("Already imported"));
        QCOMPARE(balanceOf(app, kAnzLink), -60.5);
        form.close();

        // The narratives are remembered for the next statement.
        const ini::IniFile memory(QDir(app.programFolder()).filePath(QStringLiteral("ImpNarr.ini")));
        QCOMPARE(memory.readString(QStringLiteral("Stationery Shop"), QStringLiteral("Account")), QStringLiteral("400"));
        QCOMPARE(memory.readString(QStringLiteral("Credit interest"), QStringLiteral("Type")), QStringLiteral("Interest"));
        QCOMPARE(memory.readDate(QStringLiteral("Import"), QStringLiteral("LastDate")), QDate::currentDate());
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
        script.chooseFile(QFINDTESTDATA("statements/asb.csv"));
        form.OpenBtn->click();
        QCOMPARE(form.LinesGrid->rowCount(), 2);
        QCOMPARE(script.lastText(), QStringLiteral("These lines cannot be read and will not be imported:\n"
                                                   "Line 11: the date cannot be read."));
        form.close();
    }
};

TV_TEST_CLASS(TestStatementImport)
#include "tst_import.moc"
