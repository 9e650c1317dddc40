// The keys that tie bank rows together and the values every cash-journal writer takes from the
// account, the company's GST and the amount.

#include "TestMain.h"

#include "data/BankingKeys.h"
#include "data/CashJournal.h"

#include <QTest>

#include <cmath>

// Pins the exact text of the bank keys and the figures that cashJournalValues works out for one
// cash entry. The key checks compare literal results. The figures come from a table of rows that
// vary the GST switches, the private share and the rule, and a last case covers an account that
// belongs to a department. No database is opened and nothing is kept between cases, so they can
// run in any order.
class TestBankingKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keysTrimTheirPartsAndDropLeadingZeros()
    {
        // Outer spaces go, but the hyphens and zeros inside the account number stay, so it still
        // reads 01-0123-0123456-00 at the end of the key.
        QCOMPARE(data::bankLink(1, QStringLiteral("ANZ   "), QStringLiteral(" 01-0123-0123456-00 ")),
                 QStringLiteral("1-ANZ-01-0123-0123456-00"));
        QCOMPARE(data::bankTranLink(QStringLiteral("ANZ"), QStringLiteral("123 "), 7), QStringLiteral("ANZ-123-7"));
        // The 16-digit number does not fit in 32 bits; it has to pass through as a 64-bit integer
        // to come out whole.
        QCOMPARE(data::journalBankTranLink(QStringLiteral("ANZ"), QStringLiteral("123"), 1000000000000007LL, 12),
                 QStringLiteral("ANZ-123-1000000000000007-12"));
        // The last part holds a hyphen of its own, so a joined key cannot be split back into its
        // parts by hyphens.
        QCOMPARE(data::bankFullLink(QStringLiteral("ANZ"), QStringLiteral("123"), QStringLiteral("1-2")),
                 QStringLiteral("ANZ-123-1-2"));
        QCOMPARE(data::recurringBankLinkNo(QStringLiteral("ANZ "), 42), QStringLiteral("ANZ-42"));
        QCOMPARE(data::recurringTranLink(3, QStringLiteral("RENT ")), QStringLiteral("3-RENT"));
        QCOMPARE(data::bankEntrySearchCode(QStringLiteral("1"), QStringLiteral("400"), 11), QStringLiteral("1-400-11"));
    }

    void cashJournalValues_data()
    {
        QTest::addColumn<bool>("companyGst");
        QTest::addColumn<bool>("accountGst");
        QTest::addColumn<bool>("departmentGst");
        QTest::addColumn<int>("domestic");   // private per cent; -1 for an account that is not private
        QTest::addColumn<int>("rule");       // 0 whole amount, 1 business per cent
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("busAmt");
        QTest::addColumn<double>("gstAmt");

        // GST is contained in the amount, not added to it: 115.00 x 15 / 115 = 15.00.
        QTest::newRow("business account with GST") << true << true << true << -1 << 1 << 115.0 << 115.0 << 15.0;
        QTest::newRow("negative amount books its size") << true << true << true << -1 << 1 << -115.0 << 115.0 << 15.0;
        // 10.00 x 15 / 115 = 1.3043, which is kept to the cent as 1.30.
        QTest::newRow("content rounds half away from zero") << true << true << true << -1 << 1 << 10.0 << 10.0 << 1.3;
        // The business share is 60 per cent of 115.00, so 69.00, while the GST is still worked out
        // on the full 115.00.
        QTest::newRow("40 per cent private, by per cent") << true << true << true << 40 << 1 << 115.0 << 69.0 << 15.0;
        QTest::newRow("40 per cent private, whole amount") << true << true << true << 40 << 0 << 115.0 << 115.0 << 15.0;
        // 0.01 x 60 per cent = 0.006, which becomes a whole cent and not zero.
        QTest::newRow("a cent of business share rounds up") << true << false << true << 40 << 1 << 0.01 << 0.01 << 0.0;
        QTest::newRow("wholly private") << true << true << true << 100 << 1 << 115.0 << 0.0 << 15.0;
        // This row and the next two switch off one GST condition at a time, so a failing row names
        // the condition that was ignored.
        QTest::newRow("company without GST") << false << true << true << -1 << 1 << 115.0 << 115.0 << 0.0;
        QTest::newRow("account without GST") << true << false << true << -1 << 1 << 115.0 << 115.0 << 0.0;
        QTest::newRow("department without GST") << true << true << false << -1 << 1 << 115.0 << 115.0 << 0.0;
    }

    void cashJournalValues()
    {
        QFETCH(bool, companyGst);
        QFETCH(bool, accountGst);
        QFETCH(bool, departmentGst);
        QFETCH(int, domestic);
        QFETCH(int, rule);
        QFETCH(double, amount);
        QFETCH(double, busAmt);
        QFETCH(double, gstAmt);

        data::LedgerAccount account;
        account.acctCode = QStringLiteral("410");
        account.linkCode = QStringLiteral("0");
        account.typeCode = QStringLiteral("EXP");
        account.gstApplies = accountGst;
        account.domestic = domestic >= 0;
        // The -1 is turned into a false flag and a share of 0, so it does not reach the
        // calculation as a percentage.
        account.allocPer = domestic >= 0 ? domestic : 0;
        data::CompanyGst gst;
        gst.enabled = companyGst;
        gst.percent = 15.0;

        const auto v = data::cashJournalValues(account, 7, gst, departmentGst, amount,
                                               rule ? data::PrivateShareRule::BusinessPercent
                                                    : data::PrivateShareRule::WholeAmount);
        QCOMPARE(v.amount, std::fabs(amount));
        QCOMPARE(v.busAmt, busAmt);
        // QCOMPARE allows doubles a relative error, which is nothing at zero: where a row expects
        // 0.0 the result must be exactly zero.
        QCOMPARE(v.gstAmt, gstAmt);
        QCOMPARE(v.hasGst, companyGst && accountGst && departmentGst);
        // A company-level account carries the company number as its department link.
        QCOMPARE(v.linkCode, QStringLiteral("7"));
        QCOMPARE(v.fullCode, QStringLiteral("7-410"));
        QCOMPARE(v.branch, 0);
        QCOMPARE(v.tranType, QStringLiteral("E"));
    }

    void departmentAccountsKeepTheirDepartment()
    {
        data::LedgerAccount account;
        account.acctCode = QStringLiteral("300");
        account.linkCode = QStringLiteral("1-2");
        account.branch = 2;
        account.typeCode = QStringLiteral("INC");
        // The company's GST is left at its defaults, as this case compares keys, branch and type
        // and no GST figure.
        const auto v = data::cashJournalValues(account, 1, {}, true, 50.0, data::PrivateShareRule::BusinessPercent);
        QCOMPARE(v.linkCode, QStringLiteral("1-2"));
        QCOMPARE(v.fullCode, QStringLiteral("1-2-300"));
        QCOMPARE(v.branch, 2);
        QCOMPARE(v.tranType, QStringLiteral("I"));
    }
};

TV_TEST_CLASS(TestBankingKeys)
#include "tst_keys.moc"
