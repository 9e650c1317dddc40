// The quick-quote routines without windows: the pricing of a line for each GST setting, the price
// breaks and the discount limit, the header's duplicate check, a line and the quote total as one
// unit, the deletions with their texts and comment, and the clone read back from every table it
// writes, with a failure of its stock step leaving nothing behind.

#include "QuotesFixture.h"
#include "StatementLog.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "data/InvoiceKeys.h"
#include "jobs/QuickQuotes.h"

#include "platform/ini/IniFile.h"

#include <QFileInfo>
#include <QTest>

using tvtest::QuotesFixture;

namespace {

// An unregistered company is forced to exclusive prices and a zero rate whatever the caller passes
// for inclusive, so no test can build a tax setting that contradicts itself. Only addTax goes
// through unchanged.
jobs::QuoteTax taxOf(bool gst, bool inclusive, bool addTax)
{
    return jobs::QuoteTax{gst, gst && inclusive, gst ? 15.0 : 0.0, addTax};
}

// Prices a line in the same order as pricing() below: charge, then tax, then the amounts to store.
// The fields not set here keep their defaults, which save the line as a new one; an edit must set
// adding and lineRecNo itself.
jobs::QuoteLineInput lineInput(const jobs::QuoteTax &tax, bool stock, double units, double price, double discount,
                               const QString &code = {})
{
    jobs::QuoteLineInput in;
    in.desc = QStringLiteral("A line");
    in.stockNo = code;
    in.units = units;
    in.discount = discount;
    // calcCharge gives nothing for a zero price and the result is dereferenced unchecked, so
    // callers must pass a price other than zero.
    const double charge = *jobs::calcCharge(tax, stock, units, price, discount);
    // The two tax routines read the charge differently. With exclusive prices at 15 %, a stock
    // charge of 115 already holds its 15 of tax, while a free-text charge of 100 has 15 still to
    // be added.
    const double lineTax = stock ? tax.calcMatGST(charge) : tax.calcGST(charge);
    in.amounts = jobs::quoteLineAmounts(tax, stock, price, charge, lineTax);
    return in;
}

}  // namespace

// Each test that needs tables or text files builds its own QuotesFixture, so no test depends on
// rows another one left. The pure arithmetic tests use no fixture at all.
class TestQuickQuotes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs pricing() once for each row added here. The column names are matched as strings
    // by QFETCH and QTEST, and the values of a row must follow the order of the columns, with the
    // exact types declared.
    void pricing_data()
    {
        QTest::addColumn<bool>("gst");
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<bool>("addTax");
        QTest::addColumn<bool>("stock");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("units");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("charge");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("unitChar");
        QTest::addColumn<double>("lineAmt");
        QTest::addColumn<double>("contribution");
        // 2 x 23.00 is 46.00, less 10 % is 41.40. The tax inside it is 41.40 x 15 / 115 = 5.40,
        // and as the price includes tax the line adds just 41.40 to the quote.
        QTest::newRow("inclusive stock, 10 % off") << true << true << false << true << 23.0 << 2.0 << 10.0 << 41.40 << 5.40
                                                 << 23.0 << 41.40 << 41.40;
        // The charge of 100 is stored without tax, so the contribution to the quote total is 100 +
        // 15 = 115.
        QTest::newRow("exclusive free text") << true << false << false << false << 100.0 << 1.0 << 0.0 << 100.0 << 15.0
                                           << 100.0 << 100.0 << 115.0;
        // The typed 100 has its tax added in the charge, giving 115, but the unit price and line
        // amount are stored without tax. The contribution puts the 15 back.
        QTest::newRow("exclusive stock, tax added") << true << false << true << true << 100.0 << 1.0 << 0.0 << 115.0
                                                  << 15.0 << 100.0 << 100.0 << 115.0;
        // Differs from the row above only in addTax: here the typed 115 already holds the tax, so
        // the charge stays 115 and the stored unit price drops to 100. Reopening the line must
        // turn that 100 back into 115.
        QTest::newRow("exclusive stock, prices hold tax") << true << false << false << true << 115.0 << 1.0 << 0.0 << 115.0
                                                        << 15.0 << 100.0 << 100.0 << 115.0;
        QTest::newRow("inclusive free text") << true << true << false << false << 46.0 << 1.0 << 0.0 << 46.0 << 6.0
                                           << 46.0 << 46.0 << 46.0;
        QTest::newRow("not registered") << false << false << false << true << 20.0 << 3.0 << 0.0 << 60.0 << 0.0 << 20.0
                                      << 60.0 << 60.0;
        // Negative units carry their sign through charge, tax and contribution. The tax is -20 x
        // 15 / 115 = -2.6087, expected rounded to the cent as -2.61.
        QTest::newRow("a credit line") << true << true << false << false << 10.0 << -2.0 << 0.0 << -20.0 << -2.61 << 10.0
                                     << -20.0 << -20.0;
    }
    // Follows one line from the typed price to what is stored, then back to the typed price, so a
    // change to either direction that the other does not mirror fails here.
    void pricing()
    {
        QFETCH(bool, gst);
        QFETCH(bool, inclusive);
        QFETCH(bool, addTax);
        QFETCH(bool, stock);
        QFETCH(double, price);
        QFETCH(double, units);
        QFETCH(double, discount);
        const jobs::QuoteTax tax = taxOf(gst, inclusive, addTax);
        const auto charge = jobs::calcCharge(tax, stock, units, price, discount);
        QVERIFY(charge);
        QTEST(*charge, "charge");
        const double lineTax = stock ? tax.calcMatGST(*charge) : tax.calcGST(*charge);
        QTEST(lineTax, "tax");
        const jobs::QuoteLineAmounts a = jobs::quoteLineAmounts(tax, stock, price, *charge, lineTax);
        QTEST(a.unitChar, "unitChar");
        QTEST(a.lineAmt, "lineAmt");
        // With inclusive prices the line amount alone counts towards the quote; otherwise the
        // line's tax is added to it. An unregistered company takes the second path with a tax of
        // zero.
        QTEST(jobs::lineContribution(tax.inclusive, a.lineAmt, a.lineGst), "contribution");
        // Opened again, the line shows the price it was saved with.
        QCOMPARE(jobs::storedUnitPrice(tax, stock, a.unitChar), price);
        // No price, no charge.
        QVERIFY(!jobs::calcCharge(tax, stock, units, 0.0, discount));
    }

    void priceBreaks()
    {
        // The values alternate price and quantity: 10.00 from one unit, 9.00 from 10 units, 8.00
        // from 50 units.
        const jobs::PriceBreaks b{10.0, 10.0, 9.0, 50.0, 8.0};
        // Each break starts at its own quantity, so 9 units still cost 10.00 and 10 units cost
        // 9.00. Less than one unit has no rate and gives 0.
        const QList<std::pair<double, double>> rates{{0.5, 0.0}, {1, 10.0}, {9, 10.0}, {10, 9.0}, {49, 9.0}, {50, 8.0}, {200, 8.0}};
        for (const auto &[units, rate] : rates)
            QVERIFY2(jobs::breakRate(b, units) == rate, qPrintable(QString::number(units)));
        // A break quantity of zero means the break is not in use, not that it starts at zero;
        // otherwise 7 units here would get a rate of 0.
        QCOMPARE(jobs::breakRate({10.0, 0, 0, 0, 0}, 7), 10.0);  // one price for every quantity
        QCOMPARE(jobs::breakRate({10.0, 10.0, 9.0, 0, 0}, 70), 9.0);  // no third break
        QCOMPARE(jobs::breakCaptions(b), (QStringList{"1 + : 10.00", "10 + : 9.00", "50 + : 8.00"}));
        // The list keeps three entries even for a single price, with empty texts in place of the
        // unused breaks.
        QCOMPARE(jobs::breakCaptions({10.0, 0, 0, 0, 0}), (QStringList{"1 + : 10.00", "", ""}));
        // Units at the rate, or at the typed price with "Over ride"; a discount of 1 is 1 % off.
        QCOMPARE(*jobs::priceBreakCharge(20, 9.0, 9.0, false, 0), 180.0);
        // The second argument is the typed price and the third the rate. With the override set the
        // typed one counts: 20 x 7.50 = 150.00, not 180.00.
        QCOMPARE(*jobs::priceBreakCharge(20, 7.5, 9.0, true, 0), 150.0);
        // The discount is a percentage, not an amount per unit: 180.00 less 1 % is 178.20.
        QCOMPARE(*jobs::priceBreakCharge(20, 9.0, 9.0, false, 1), 178.2);
        // A typed price of zero gives no charge even though the rate is 9.00, so callers must test
        // the result before using it.
        QVERIFY(!jobs::priceBreakCharge(20, 0.0, 9.0, false, 0));

        QuotesFixture app;
        QVERIFY(jobs::hasPriceBreaks(app.database(), 1));
        QVERIFY(!jobs::hasPriceBreaks(app.database(), 2));
        QCOMPARE(jobs::findPriceBreaks(app.database(), 1, QStringLiteral("PR100"))->break2, 50.0);
        QVERIFY(!jobs::findPriceBreaks(app.database(), 1, QStringLiteral("PR999")));
    }

    // The arguments are the limit, the normal price and the price charged. The limit is an amount
    // of money per item, not a percentage.
    void discountLimit()
    {
        QVERIFY(!jobs::exceedsDiscountLimit(5.0, 20.0, 15.0));  // exactly the limit passes
        // 20.00 - 14.99 is 5.01, one cent over the limit of 5.00.
        QVERIFY(jobs::exceedsDiscountLimit(5.0, 20.0, 14.99));
        QVERIFY(!jobs::exceedsDiscountLimit(0.0, 20.0, 1.0));   // no limit
        QVERIFY(!jobs::exceedsDiscountLimit(5.0, 20.0, 25.0));  // above the price
        QCOMPARE(jobs::discountLimitText(5), QStringLiteral("The discount exceeds the item discount limit of $5.00"));
    }

    void totals()
    {
        // The total holds its tax: 345 x 15 / 115 = 45, which leaves 300.
        const jobs::QuoteTotals t = jobs::quoteTotals(345.0, true, 15.0);
        QCOMPARE(t.tax, 45.0);
        QCOMPARE(t.exclusive, 300.0);
        const jobs::QuoteTotals none = jobs::quoteTotals(345.0, false, 0.0);
        QCOMPARE(none.tax, 0.0);
        QCOMPARE(none.exclusive, 345.0);
        // The invoice number is the quote number without its "QUO-" prefix; a number that has no
        // prefix comes back unchanged.
        QCOMPARE(jobs::invoiceNumberOfQuote(QStringLiteral("QUO-1234")), QStringLiteral("1234"));
        QCOMPARE(jobs::invoiceNumberOfQuote(QStringLiteral("1234")), QStringLiteral("1234"));
    }

    void headers()
    {
        QuotesFixture app;
        jobs::QuoteHeader h{QStringLiteral("QUO-42"), QStringLiteral("SMITH"), QStringLiteral("Antifoul"),
                            QStringLiteral("PO-1"), QuotesFixture::day(1), QuotesFixture::day(31)};
        const jobs::Outcome added = jobs::addQuickQuote(app.database(), 1, h);
        QVERIFY2(added, qPrintable(added.text()));
        const QVariantMap row = app.rows(QStringLiteral("LQQUOTES")).value(0);
        // The key joins quote number, customer code and company number. The quote's lines carry
        // the same key in QUOCLICOY, so both sides must build it alike.
        QCOMPARE(row.value("CLIQUOTECO").toString(), QStringLiteral("QUO-42-SMITH-1"));
        QCOMPARE(row.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(row.value("COYCODE").toInt(), 1);
        // A new quote starts at zero; its total then moves only by what saving and deleting lines
        // add or take off.
        QCOMPARE(row.value("QUAMOUNT").toDouble(), 0.0);
        QCOMPARE(row.value("CURRTO").toDate(), QuotesFixture::day(31));
        // The same number again, for any customer of the company, is a duplicate.
        h.cliCode = QStringLiteral("BROWN");
        const jobs::Outcome again = jobs::addQuickQuote(app.database(), 1, h);
        QVERIFY(!again);
        QCOMPARE(again.message, jobs::duplicateQuoteText());
        QCOMPARE(app.count(QStringLiteral("LQQUOTES")), 1);
        h.desc = QStringLiteral("Antifoul and polish");
        // The header passed in still says BROWN from the duplicate check, yet the row keeps SMITH:
        // a change writes the description but does not move the quote to another customer.
        QVERIFY(jobs::changeQuickQuote(app.database(), added.recNo, h));
        QCOMPARE(app.value("LQQUOTES", "QUDESC").toString(), QStringLiteral("Antifoul and polish"));
        QCOMPARE(app.value("LQQUOTES", "CLICODE").toString(), QStringLiteral("SMITH"));
    }

    void linesKeepTheTotal()
    {
        QuotesFixture app;
        app.exclusive(false);
        const qint64 quote = app.addQuote(QStringLiteral("QUO-42"));
        const jobs::QuoteTax tax = taxOf(true, false, false);
        // A free line of an exclusive company adds its charge and its tax.
        const jobs::Outcome first = jobs::saveQuoteLine(app.database(), 1, quote, lineInput(tax, false, 1, 100, 0));
        QVERIFY2(first, qPrintable(first.text()));
        // 100 for the line plus 15 tax.
        QCOMPARE(app.quAmount(quote), 115.0);
        // Another desktop added a line meanwhile: its amount stays counted.
        app.addLine(QStringLiteral("QUO-42"), 7, 50.0, 7.5);
        // 115 + 50 + 7.50 = 172.50. Setting the total directly in the table imitates the other
        // desktop, so a save that worked from an earlier remembered total would lose the 57.50.
        app.update(QStringLiteral("LQQUOTES"), "rowid = ?", {quote}, {{"QUAMOUNT", 172.5}});
        // 2 x 23 = 46 with the tax inside, stored as 40 and 6, so the total becomes 172.50 + 46 =
        // 218.50.
        const jobs::Outcome second = jobs::saveQuoteLine(app.database(), 1, quote, lineInput(tax, true, 2, 23, 0, "PAINT"));
        QVERIFY(second);
        QCOMPARE(app.value("QUOTEDET", "QUOLINENUM", "rowid = ?", {second.recNo}).toInt(), 8);  // one above the highest
        QCOMPARE(app.value("QUOTEDET", "QUONUM", "rowid = ?", {second.recNo}).toString(), QStringLiteral("QUO-42"));
        QCOMPARE(app.value("QUOTEDET", "QUOCLICOY", "rowid = ?", {second.recNo}).toString(), QStringLiteral("QUO-42-SMITH-1"));
        QCOMPARE(app.value("QUOTEDET", "LINEAMT", "rowid = ?", {second.recNo}).toDouble(), 40.0);
        QCOMPARE(app.value("QUOTEDET", "LINEGST", "rowid = ?", {second.recNo}).toDouble(), 6.0);
        QCOMPARE(app.quAmount(quote), 218.5);
        // An edit moves the total by what the line adds against what it held.
        jobs::QuoteLineInput edit = lineInput(tax, false, 2, 100, 0);
        edit.adding = false;
        // An edit finds its line by record number, and the amount that line held before is needed
        // to work out the difference.
        edit.lineRecNo = first.recNo;
        QVERIFY(jobs::saveQuoteLine(app.database(), 1, quote, edit));
        // The line now adds 200 + 30 = 230 where it held 115, so the total rises by 115, from
        // 218.50 to 333.50.
        QCOMPARE(app.quAmount(quote), 333.5);
        // Deleting a line takes its contribution off, and its text with it.
        jobs::QuoteLineTexts texts(app.dataFolder(), 1);
        QVERIFY(texts.write(QStringLiteral("QUO-42"), 1, QStringLiteral("Two coats")));
        QVERIFY(jobs::deleteQuoteLine(app.database(), 1, first.recNo));
        // 333.50 less the edited line's 230 leaves 103.50, which is the other desktop's 57.50 plus
        // the stock line's 46.
        QCOMPARE(app.quAmount(quote), 103.5);
        QCOMPARE(texts.read(QStringLiteral("QUO-42"), 1), QString());
        // A delete that fails leaves the total as it was.
        app.failWritesTo(QStringLiteral("QUOTEDET"), QStringLiteral("DELETE"));
        QVERIFY(!jobs::deleteQuoteLine(app.database(), 1, second.recNo));
        QCOMPARE(app.quAmount(quote), 103.5);
        // The two lines left are the other desktop's and the stock line whose delete was refused.
        QCOMPARE(app.count(QStringLiteral("QUOTEDET")), 2);
    }

    void aLineOfAQuoteGoneIsRefused()
    {
        QuotesFixture app;
        // Record 999 belongs to no quote. The save must notice this before it writes, as a line
        // without its header would count towards no total.
        const jobs::Outcome saved = jobs::saveQuoteLine(app.database(), 1, 999, lineInput(taxOf(true, true, false), false, 1, 5, 0));
        QVERIFY(!saved);
        QCOMPARE(saved.message, jobs::quoteGoneText());
        QCOMPARE(app.count(QStringLiteral("QUOTEDET")), 0);
    }

    void deletingAQuote()
    {
        QuotesFixture app;
        const qint64 quote = app.addQuote(QStringLiteral("QUO-42"), QStringLiteral("SMITH"), 30.0);
        app.addLine(QStringLiteral("QUO-42"), 1, 10.0, 1.3);
        app.addLine(QStringLiteral("QUO-42"), 2, 20.0, 2.6);
        const qint64 other = app.addQuote(QStringLiteral("QUO-43"));
        // The second quote is there to show that deletion keeps to one quote's rows and texts.
        app.addLine(QStringLiteral("QUO-43"), 1, 5.0, 0.65);
        jobs::QuoteLineTexts texts(app.dataFolder(), 1);
        texts.write(QStringLiteral("QUO-42"), 2, QStringLiteral("Undercoat"));
        texts.write(QStringLiteral("QUO-43"), 1, QStringLiteral("Stays"));
        QVERIFY(jobs::keepQuoteComment(app.dataFolder(), QStringLiteral("QUO-42"), QStringLiteral("Call first")));

        // A failure deletes nothing.
        app.failWritesTo(QStringLiteral("LQQUOTES"), QStringLiteral("DELETE"));
        // Only the delete of the header row is made to fail, so the three lines still present show
        // that the lines and the header go together or not at all. The line texts must survive as
        // well, since files are not covered by a database rollback.
        const jobs::Outcome failed = jobs::deleteQuickQuote(app.database(), 1, quote);
        QVERIFY(!failed);
        QCOMPARE(failed.message, jobs::detailsNotDeletedText());
        QCOMPARE(app.count(QStringLiteral("QUOTEDET")), 3);
        QCOMPARE(texts.read(QStringLiteral("QUO-42"), 2), QStringLiteral("Undercoat"));
        // The block on deletes has to be lifted first, or the second attempt would fail in the
        // same way.
        QVERIFY(tvtest::allowWrites(app.database(), QStringLiteral("LQQUOTES")));

        QVERIFY(jobs::deleteQuickQuote(app.database(), 1, quote));
        QCOMPARE(app.count(QStringLiteral("LQQUOTES")), 1);
        QCOMPARE(app.count(QStringLiteral("QUOTEDET")), 1);
        QCOMPARE(texts.read(QStringLiteral("QUO-42"), 2), QString());
        QVERIFY(ini::IniFile(texts.filePath()).sectionExists(QStringLiteral("QUO-42")));  // the section stays
        QCOMPARE(texts.read(QStringLiteral("QUO-43"), 1), QStringLiteral("Stays"));
        QCOMPARE(jobs::quoteComment(app.dataFolder(), QStringLiteral("QUO-42")), QString());
        // Unlike the line texts, whose empty section stays in its file, the comment's whole
        // section is removed.
        QVERIFY(!ini::IniFile(app.dataPath(QStringLiteral("InvComments.ini"))).sectionExists(QStringLiteral("QUO-42")));
        QVERIFY(app.quAmount(other) == 0.0);
    }

    void cloning()
    {
        QuotesFixture app;
        // The total matches the lines added next: 115 + 180 + 50 = 345. Their taxes, 15 + 23.48 +
        // 6.52, come to 45, the figure expected on the invoice.
        const qint64 quote = app.addQuote(QStringLiteral("QUO-1234"), QStringLiteral("SMITH"), 345.0);
        app.addLine(QStringLiteral("QUO-1234"), 1, 115.0, 15.0, QStringLiteral("9400000000017"), 5.0);  // PAINT by bar code
        app.addLine(QStringLiteral("QUO-1234"), 2, 180.0, 23.48, QStringLiteral("KIT"), 3.0);
        app.addLine(QStringLiteral("QUO-1234"), 3, 50.0, 6.52);  // free text
        jobs::QuoteLineTexts(app.dataFolder(), 1).write(QStringLiteral("QUO-1234"), 1, QStringLiteral("Two coats"));

        jobs::CloneQuoteRequest r{1, quote, QuotesFixture::day(2), QuotesFixture::day(32), QStringLiteral("Hull repaint"), true};
        const jobs::Outcome cloned = jobs::cloneQuickQuote(app.database(), r);
        QVERIFY2(cloned, qPrintable(cloned.text()));

        const QVariantMap invoice = app.rows(QStringLiteral("LQINVOICE")).value(0);
        QCOMPARE(invoice.value("INVOICENO").toString(), QStringLiteral("1234"));
        QCOMPARE(invoice.value("INVCLICOY").toString(), QStringLiteral("1234-SMITH-1"));
        QCOMPARE(invoice.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(invoice.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(invoice.value("STATUS").toString(), QString());
        QCOMPARE(invoice.value("HASDETAILS").toInt(), 1);
        QCOMPARE(invoice.value("CLIJOBNO").toString(), QStringLiteral("PO-7"));
        // The description and both dates come from the request, not from the quote.
        QCOMPARE(invoice.value("DESC").toString(), QStringLiteral("Hull repaint"));
        QCOMPARE(invoice.value("INVDATE").toDate(), QuotesFixture::day(2));
        QCOMPARE(invoice.value("DUEDATE").toDate(), QuotesFixture::day(32));
        QCOMPARE(invoice.value("INVAMOUNT").toDouble(), 345.0);
        QCOMPARE(invoice.value("INVGST").toDouble(), 45.0);
        QCOMPARE(invoice.value("GSTCALC").toInt(), 0);

        // The quote lines cross one for one with their numbers, amounts and tax.
        const QList<QVariantMap> lines = app.rows(QStringLiteral("INVDETAIL"));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0).value("INVNUM").toString(), QStringLiteral("1234"));
        QCOMPARE(lines.at(0).value("INVCLICOY").toString(), QStringLiteral("1234-SMITH-1"));
        // The line keeps the bar code as it was entered, although the stock step resolves it to
        // PAINT.
        QCOMPARE(lines.at(0).value("STOCKNO").toString(), QStringLiteral("9400000000017"));
        QCOMPARE(lines.at(1).value("LINEAMT").toDouble(), 180.0);
        QCOMPARE(lines.at(1).value("LINEGST").toDouble(), 23.48);
        QCOMPARE(lines.at(2).value("STOCKNO").toString(), QString());
        QCOMPARE(lines.at(2).value("INVLINENUM").toInt(), 3);

        const QVariantMap debtor = app.rows(QStringLiteral("DEBTORS")).value(0);
        // This table's invoice number is compared as a number, while LQINVOICE's is compared as
        // text.
        QCOMPARE(debtor.value("INVOICENO").toDouble(), 1234.0);
        QCOMPARE(debtor.value("INVCLILNK").toString(), QStringLiteral("1234-SMITH-1"));
        QCOMPARE(debtor.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(debtor.value("AMOUNT").toDouble(), 345.0);
        QCOMPARE(debtor.value("GSTAMOUNT").toDouble(), 45.0);
        // The amount without tax: 345 - 45.
        QCOMPARE(debtor.value("MINUSGST").toDouble(), 300.0);
        QCOMPARE(debtor.value("ENTRYDATE").toDate(), QuotesFixture::day(2));
        QCOMPARE(debtor.value("AMTPAID").toDouble(), 0.0);

        // Stock: the item found by its bar code, the package and its component found by bar code.
        QCOMPARE(app.onHand(QStringLiteral("PAINT")), 45.0);
        QCOMPARE(app.onHand(QStringLiteral("KIT")), 47.0);
        // Three kits use six rollers, two to a kit, so selling a package moves both its own stock
        // and that of its component.
        QCOMPARE(app.onHand(QStringLiteral("ROLLER")), 44.0);
        QCOMPARE(app.sold(QStringLiteral("ROLLER")), 6.0);
        // The counter is not touched; the texts went across in the single-key form.
        QCOMPARE(app.value("LQCNTRL", "LASTINV", "COYCODE = 1").toInt(), 41);
        const ini::IniFile invTexts(app.dataPath(QStringLiteral("InvTxt1.ini")));
        QCOMPARE(invTexts.readString(QStringLiteral("1234"), QStringLiteral("1")), QStringLiteral("Two coats"));
        QVERIFY(!invTexts.valueExists(QStringLiteral("1234"), QStringLiteral("2")));

        // Once cloned, never again.
        const jobs::Outcome again = jobs::cloneQuickQuote(app.database(), r);
        QVERIFY(!again);
        QCOMPARE(again.message, jobs::alreadyClonedText());
        QCOMPARE(app.count(QStringLiteral("LQINVOICE")), 1);
        QCOMPARE(app.count(QStringLiteral("DEBTORS")), 1);
    }

    void aCloneWithoutLinesAndOneThatFails()
    {
        QuotesFixture app;
        // A quote without lines still makes an invoice and a debtor row, so the counts of one
        // further down belong to this clone and not to the failed one.
        const qint64 empty = app.addQuote(QStringLiteral("QUO-50"));
        jobs::CloneQuoteRequest r{1, empty, QuotesFixture::day(0), QuotesFixture::day(30), QStringLiteral("Nothing"), false};
        QVERIFY(jobs::cloneQuickQuote(app.database(), r));
        QCOMPARE(app.count(QStringLiteral("LQINVOICE")), 1);
        QCOMPARE(app.count(QStringLiteral("DEBTORS")), 1);
        QCOMPARE(app.count(QStringLiteral("INVDETAIL")), 0);

        // The stock step fails: nothing of the clone is written, and a second press may try again.
        const qint64 quote = app.addQuote(QStringLiteral("QUO-51"), QStringLiteral("SMITH"), 46.0);
        app.addLine(QStringLiteral("QUO-51"), 1, 46.0, 6.0, QStringLiteral("PAINT"), 2.0);
        // Blocking updates of the stock table stops the clone at its stock step, which shows
        // whether the invoice, its lines and the debtor row are undone along with it.
        app.failWritesTo(QStringLiteral("MATERIALS"), QStringLiteral("UPDATE"));
        r.headerRecNo = quote;
        const jobs::Outcome failed = jobs::cloneQuickQuote(app.database(), r);
        QVERIFY(!failed);
        QCOMPARE(failed.message, jobs::cloneFailedText());
        QCOMPARE(app.count(QStringLiteral("LQINVOICE")), 1);
        QCOMPARE(app.count(QStringLiteral("INVDETAIL")), 0);
        QCOMPARE(app.count(QStringLiteral("DEBTORS")), 1);
        QCOMPARE(app.onHand(QStringLiteral("PAINT")), 50.0);
        QVERIFY(tvtest::allowWrites(app.database(), QStringLiteral("MATERIALS")));
        // The retry succeeds only because the failed attempt left no invoice behind; a leftover
        // one would make this clone be refused as already done.
        QVERIFY(jobs::cloneQuickQuote(app.database(), r));
        QCOMPARE(app.onHand(QStringLiteral("PAINT")), 48.0);
    }

    // The look-ups a quote repeats find their rows by a tag, whatever the size of the books.
    void plans()
    {
        QuotesFixture app;
        // Each pair holds a query and the index SQLite is expected to use for it. The SQL is
        // spelled out here, so a query changed in the program is covered only once its text here
        // is changed too.
        const QList<std::pair<QString, QString>> plans{
            {"SELECT rowid FROM LQQUOTES WHERE COYCODE = ? AND QUOTENO = ? ORDER BY rowid LIMIT 1", "LQQUOTES_COYQUOTENO"},
            {"SELECT MAX(QUOLINENUM) AS LASTLINE FROM QUOTEDET WHERE QUOCLICOY = :key", "QUOTEDET_QUOLINES"},
            {"SELECT * FROM QUOTEDET WHERE QUOCLICOY = :sKey ORDER BY QUOLINENUM", "QUOTEDET_QUOLINES"},
            {"SELECT rowid FROM LQINVOICE WHERE COYCODE = ? AND INVOICENO = ? ORDER BY rowid LIMIT 1", "LQINVOICE_COYINVNO"},
            {"SELECT Q.rowid AS RECNO, Q.QUOTENO FROM LQQUOTES Q WHERE Q.COYCODE = :iCoyCode ORDER BY Q.COYCODE, Q.rowid "
             "LIMIT 50",
             "LQQUOTES_COYCODE"},
        };
        for (const auto &[sql, tag] : plans) {
            const QString plan = tvtest::queryPlan(app.database(), sql).join(' ');
            // The index must also deliver the rows in the wanted order: "TEMP B-TREE" in SQLite's
            // plan means a separate sort, which grows with the table.
            QVERIFY2(plan.contains(tag) && !plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(sql + QStringLiteral(": ") + plan));
        }
    }

    void lineTexts()
    {
        QuotesFixture app;
        jobs::QuoteLineTexts texts(app.dataFolder(), 1);
        // The file name carries the company number, which keeps the texts of companies with equal
        // quote numbers apart.
        QCOMPARE(QFileInfo(texts.filePath()).fileName(), QStringLiteral("QuoteTxt1.ini"));
        QVERIFY(texts.write(QStringLiteral("QUO-42"), 3, QStringLiteral("Sand first")));
        QCOMPARE(texts.read(QStringLiteral("QUO-42"), 3), QStringLiteral("Sand first"));
        QVERIFY(texts.write(QStringLiteral("QUO-42"), 3, QString()));  // empty removes the key
        // Looks at the file directly, because read() gives an empty text both for a missing key
        // and for an empty one and so could not show that the key is gone.
        const ini::IniFile file(texts.filePath());
        QVERIFY(!file.valueExists(QStringLiteral("QUO-42"), QStringLiteral("3")));
        QVERIFY(file.sectionExists(QStringLiteral("QUO-42")));
    }
};

TV_TEST_CLASS(TestQuickQuotes)

#include "tst_quickquotes.moc"
