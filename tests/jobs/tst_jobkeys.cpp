// The keys of the job tables and the job's bar code: the estimate, quick-quote and ledger keys,
// the 29 totals a new card starts at 0, the estimate numbers, and the EAN-13 check digit a
// generated bar code ends in (the job-number successor's table is with the actions centre's).

#include "TestMain.h"

#include "data/JobKeys.h"
#include "jobs/JobCards.h"

#include <QSet>
#include <QTest>

// Checks string and number helpers by feeding them fixed input and comparing the exact result,
// with no form or database involved. Methods ending in _data fill tables that Qt Test hands row by
// row to the method of the same name. The bar code checks build on each other: the table pins the
// check digit rule, which then serves to verify generated codes.
class TestJobKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keys()
    {
        QCOMPARE(data::jobLinkCode(2), QStringLiteral("2-0"));
        // The job number SMITH-3 gets the link code 2-0 appended after a dash, giving SMITH-3-2-0.
        QCOMPARE(data::jobLink(data::jobNumber(QStringLiteral("SMITH"), QStringLiteral("3")), 2),
                 QStringLiteral("SMITH-3-2-0"));
        QCOMPARE(data::estimateNumber(QStringLiteral("SMITH-3-2-0"), 4), QStringLiteral("SMITH-3-2-0/4"));
        QCOMPARE(data::estimateKey(QStringLiteral("SMITH"), QStringLiteral("SMITH-3-2-0/4"), 2),
                 QStringLiteral("SMITH-SMITH-3-2-0/4-2"));
        // The space after BROWN is trimmed, while the estimate number inside the key keeps its own
        // SMITH prefix.
        QCOMPARE(data::copiedEstimateKey(QStringLiteral("BROWN "), QStringLiteral("SMITH-3-2-0/4")),
                 QStringLiteral("BROWN-SMITH-3-2-0/4"));
        QCOMPARE(data::quickQuoteNumber(1235), QStringLiteral("QUO-1235"));
        QCOMPARE(data::quickQuoteKey(QStringLiteral("QUO-1235"), QStringLiteral("SMITH"), 2),
                 QStringLiteral("QUO-1235-SMITH-2"));
        QCOMPARE(data::ledgerCodeKey(QStringLiteral(" E1 "), 12), QStringLiteral("E1-12"));
        QCOMPARE(data::contactKey(QStringLiteral("SMITH-3"), QStringLiteral("SMITH")), QStringLiteral("SMITH-3-SMITH"));
    }

    void newCardTotals()
    {
        const QStringList totals = data::newJobCardTotals();
        QCOMPARE(totals.size(), 29);
        // A repeated name would shrink the set below 29, so this shows that each name is listed
        // once.
        QCOMPARE(QSet<QString>(totals.cbegin(), totals.cend()).size(), 29);
        // The materials totals and the year-to-date materials and plant figures stay empty.
        for (const char *untouched : {"UNCHMAT", "C_MATCHARG", "ACTMATCHA", "YTDMATCOST", "C_MATCOST", "YTDMATCH",
                                      "YTDDICHA", "YTDWROFF", "LYMATCHA", "LTMATCOST"})
            QVERIFY2(!totals.contains(QString::fromLatin1(untouched)), untouched);
    }

    void estimateSequence_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("next");
        QTest::newRow("none") << "" << 1;
        QTest::newRow("first") << "SMITH-3-1-0/1" << 2;
        QTest::newRow("nine") << "SMITH-3-1-0/9" << 10;
        // The number is read after the last slash: taken from the first one, B-3-1-0/4 would not
        // be a number and the answer would be 1.
        QTest::newRow("a slash in the customer code") << "A/B-3-1-0/4" << 5;
        QTest::newRow("no number") << "SMITH-3-1-0/x" << 1;
        QTest::newRow("no slash") << "SMITH-3-1-0" << 1;
    }

    void estimateSequence()
    {
        QFETCH(QString, last);
        QFETCH(int, next);
        QCOMPARE(data::nextEstimateSequence(last), next);
    }

    void checkDigit_data()
    {
        QTest::addColumn<QString>("twelve");
        QTest::addColumn<int>("check");
        // Digits weigh 1 and 3 in turn from the left: 9+21+8+0+3+0+6+12+0+18+1+15 is 93, and 7
        // brings it to 100.
        QTest::newRow("a book's ISBN") << "978030640615" << 7;
        QTest::newRow("a grocery item") << "930067502412" << 9;
        // The sum 0 is already a multiple of 10, so the digit is 0 and not 10.
        QTest::newRow("zeros") << "000000000000" << 0;
        QTest::newRow("a third") << "400638133393" << 1;
        QTest::newRow("a non-digit counts as 0") << "97803064061X" << 2;
        QTest::newRow("short: the missing places count as 0") << "9" << 1;
    }

    void checkDigit()
    {
        QFETCH(QString, twelve);
        QFETCH(int, check);
        QCOMPARE(jobs::ean13CheckDigit(twelve), check);
    }

    void generatedBarcodes()
    {
        // A drawn number is padded on the right to twelve digits.
        QCOMPARE(jobs::barcodeFromNumber(97803064061ULL), QStringLiteral("9780306406102"));
        QCOMPARE(jobs::barcodeFromNumber(0), QStringLiteral("0000000000000"));
        QCOMPARE(jobs::barcodeFromNumber(999999999999ULL), QStringLiteral("9999999999994"));
        for (int i = 0; i < 200; ++i) {
            const QString code = jobs::generateBarcode();
            QCOMPARE(code.size(), 13);
            for (const QChar c : code)
                QVERIFY(c.isDigit());
            // Recomputed from the first twelve digits, so the check holds whatever number was
            // drawn.
            QCOMPARE(code.right(1).toInt(), jobs::ean13CheckDigit(code.left(12)));
        }
    }
};

TV_TEST_CLASS(TestJobKeys)

#include "tst_jobkeys.moc"
