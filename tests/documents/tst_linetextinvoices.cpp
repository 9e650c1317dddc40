// The invoices that print each line's free text under it, with and without a payment slip: the
// per-line text step over what the invoice text file holds, the text area and the growing line
// band, each member's columns, captions and tax band, the slip once at the foot of page 1, the
// logo and caption variants, and what the readers of their PDF, CSV and Excel saves see. The
// documents only read: the data folder is as it was after they ran.

#include "BooksFiles.h"
#include "DocumentReading.h"
#include "InvoiceFixture.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "documents/CliInvNDTxtFm.h"
#include "documents/CliInvRATxtFm.h"
#include "documents/CliInvTxtFm.h"
#include "documents/InvRANDNSCTxtFm.h"
#include "documents/InvRANDTxtFm.h"
#include "platform/db/DataFiles.h"
#include "platform/report/Export.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace doctest;

namespace {

// Positions and sizes on the page are computed fractions, so they are compared with a margin of
// 0.05 and not for equality. An expected 47 * 0.2646 is 12.4362, and a band height from about
// 12.39 to 12.48 passes.
bool near(double a, double b) { return std::abs(a - b) < 0.05; }

// These names are the keys of makeMember and also carry meaning for hasSlip, which looks at their
// first two letters. A name added here needs its own branch in makeMember, because an unknown name
// gets the last class there.
const QStringList kMembers{"Text", "NDText", "RATxt", "RANDTxt", "RANDNSCTxt"};

// The caller owns the new document. It comes back as the common base, so a test that needs a field
// of the slip members has to cast, as twoPagesSlipOnPageOne does for bPrintFooter.
std::unique_ptr<documents::InvoiceDocument> makeMember(const QString &name)
{
    if (name == QLatin1String("Text"))
        return std::make_unique<TClientInvoiceText>();
    if (name == QLatin1String("NDText"))
        return std::make_unique<TClientInvoiceNDText>();
    if (name == QLatin1String("RATxt"))
        return std::make_unique<TClientRATxtInvoice>();
    if (name == QLatin1String("RANDTxt"))
        return std::make_unique<TClientRANDTxtInvoice>();
    // Reached by "RANDNSCTxt" and by whatever name matched nothing above; there is no null result.
    return std::make_unique<TClientRANDNSCTxtInvoice>();
}

// The prefix picks out RATxt, RANDTxt and RANDNSCTxt, while Text and NDText fail it. The
// comparison is case-sensitive. Expected heights, rule counts, stamp places and export formats all
// hang on this answer.
bool hasSlip(const QString &member) { return member.startsWith(QLatin1String("RA")); }

// The text area of a printed line: the text lying below the line's first row.
const report::PageText *textArea(const report::Page &page, const report::PageBand &line)
{
    // The band index keeps out the texts of the lines further down, which also lie below this
    // line's top. The text areas start 4.8 or 5.3 below the band's top, so a limit of 4 parts them
    // from the texts of the first row.
    for (const report::PageText *t : page.texts())
        if (t->bandIndex == line.index && t->box.top() - line.rect.top() > 4)
            return t;
    // Null means that the line printed no text area; callers treat it as a line without free text.
    return nullptr;
}

// The rows of each printed line's text area, line by line over every page.
QList<QStringList> textRows(const report::Document &doc)
{
    // One entry is added per printed detail band, with an empty list for a line without text, so
    // an index here is the index of the printed line. An invoice whose second line has no text
    // gives {{"Two coats", "Hull and keel"}, {}}.
    QList<QStringList> out;
    // Page numbers start at 1, so the loop runs up to and including pageCount().
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const report::PageBand &line : printedBands(doc.page(p), report::BandType::Detail)) {
            const report::PageText *area = textArea(doc.page(p), line);
            out << (area ? area->lines : QStringList());
        }
    return out;
}

// SHA-1 serves here as a short fingerprint for comparing contents before and after a run, written
// as 40 hexadecimal characters.
QString digest(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// Every file of the data folder with a digest of its content (the database file's too); on a
// server every file of the books.
QStringList folderState(const QString &folder)
{
    // Each entry is a name, a space and a digest, so a file that is added, removed or renamed
    // changes the list as much as one whose content changes.
    QStringList out;
    // The books of a server are not files on disk, so their names come from db::files and their
    // bytes through readBooksFile, not from a directory walk.
    if (db::isServerPath(folder)) {
        for (const QString &name : db::files::all(folder))
            out << name + QLatin1Char(' ') + digest(tvtest::readBooksFile(folder + QLatin1Char('/') + name));
        return out;
    }
    // Subdirectories are needed to reach images/logo.bmp, and hidden files are counted too, so
    // that a stray dot file left by a document would show.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The database's shared-memory index changes as readers come and go.
        if (path.endsWith(QLatin1String("-shm")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        out << path + QLatin1Char(' ') + digest(file.readAll());
    }
    // QDirIterator promises no order; without the sort two walks over an unchanged folder could
    // give lists that differ.
    out.sort();
    return out;
}

}  // namespace

// Qt Test runs the private slots as test functions and feeds a slot named with _data to the
// function of the same name, row by row. Each test function builds its own InvoiceFixture, so no
// data passes from one to the next. The usual order inside is: write the data, make the member,
// call setInvoice, set the options, then render.
class TestLineTextInvoices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The per-line text step: the count key with its text keys, the single-line key, an absent
    // file, section or key, a negative or non-numeric count, and keys of two lines that read
    // alike. Each line's text area holds its own texts only; without text the line keeps its
    // height, each row beyond the first adds one.
    void textStep_data()
    {
        // An empty array stands for "no file": textStep then skips the write, so the document
        // meets an absent file and not an empty one.
        QTest::addColumn<QByteArray>("file");  // InvTxt1.ini; empty: none
        QTest::addColumn<int>("secondLine");    // INVLINENUM of the second line
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");

        QTest::newRow("no file") << QByteArray() << 2 << QStringList{} << QStringList{};
        QTest::newRow("another invoice's section")
            << QByteArray("[999]\r\n1Lines=1\r\n1-0=Not ours\r\n1=Not ours either\r\n") << 2 << QStringList{}
            << QStringList{};
        // The count says how many text keys follow, and these are numbered from 0: 1Lines=2 takes
        // 1-0 and 1-1, 2Lines=1 takes 2-0.
        QTest::newRow("count and text keys")
            << QByteArray("[1042]\r\n1Lines=2\r\n1-0=Two coats\r\n1-1=Hull and keel\r\n2Lines=1\r\n2-0=Saturday\r\n")
            << 2 << QStringList{"Two coats", "Hull and keel"} << QStringList{"Saturday"};
        QTest::newRow("the older form")
            << QByteArray("[1042]\r\n1Lines=2\r\n100=Old first\r\n101=Old second\r\n") << 2
            << QStringList{"Old first", "Old second"} << QStringList{};
        QTest::newRow("single-line keys, with and without a count of 0")
            << QByteArray("[1042]\r\n1=From the quote\r\n2Lines=0\r\n2=Zero count\r\n") << 2
            << QStringList{"From the quote"} << QStringList{"Zero count"};
        // A count of 3 asks for 100, 101 and 102. The absent 101 leaves an empty row and is not
        // closed up, so "Bottom" stays in the third row and the line grows by two rows.
        QTest::newRow("a text key missing") << QByteArray("[1042]\r\n1Lines=3\r\n100=Top\r\n102=Bottom\r\n") << 2
                                            << QStringList{"Top", "", "Bottom"} << QStringList{};
        // Unlike a count of 0, a negative count does not fall back: neither the single-line key
        // nor 1-0 prints, although both are there.
        QTest::newRow("negative count") << QByteArray("[1042]\r\n1Lines=-2\r\n1=Single\r\n1-0=Text\r\n") << 2
                                        << QStringList{} << QStringList{};
        // A count that is not a number behaves as if it were missing, so the single-line key is
        // used. This is the difference from the negative count in the row above.
        QTest::newRow("count not a number") << QByteArray("[1042]\r\n1Lines=two\r\n1=Single\r\n") << 2
                                            << QStringList{"Single"} << QStringList{};
        // Text 0 of line 1 in the older form is "100", which is also line 100's single-line key.
        QTest::newRow("line 1's older key is not line 100's")
            << QByteArray("[1042]\r\n1Lines=1\r\n100=Line one's text\r\n") << 100 << QStringList{"Line one's text"}
            << QStringList{};
        QTest::newRow("line 100's own single key")
            << QByteArray("[1042]\r\n1Lines=1\r\n1-0=Line one's text\r\n100=Line 100's text\r\n") << 100
            << QStringList{"Line one's text"} << QStringList{"Line 100's text"};
    }
    void textStep()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, secondLine);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);

        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        // The line number is changed in the database after the invoice is stored, because the text
        // keys are looked up by INVLINENUM. For rows with 2 the update writes the value that is
        // already there.
        app.update(QStringLiteral("INVDETAIL"), QStringLiteral("INVLINENUM = 2"), {}, {{"INVLINENUM", secondLine}});
        if (!file.isEmpty())
            app.writeDataFile(QStringLiteral("InvTxt1.ini"), file);
        // The script collects the messages shown while the members render; the check at the end
        // expects none, even for a damaged count or a missing key.
        tvtest::ScreenScript script;
        for (const QString &name : kMembers) {
            const auto invoice = makeMember(name);
            setInvoice(*invoice);
            const auto doc = invoice->render();
            QVERIFY(doc);
            // The extra parentheses keep the commas inside the braces from being read by the
            // QCOMPARE macro as separate arguments.
            QCOMPARE(textRows(*doc), (QList<QStringList>{first, second}));
            const auto lines = printedBands(doc->page(1), report::BandType::Detail);
            // The height of a line whose text area holds no row or one row: 9.5 on the slip
            // members and 10.1 on the others.
            const double least = hasSlip(name) ? 9.5 : 10.1;
            const QList<QStringList> rows{first, second};
            for (int i = 0; i < 2; ++i) {
                // The first row already fits in the least height, so the rows after it are the
                // ones that count, at about 4.0 each. Three rows on a slip member give 9.5 + 2 *
                // 4.0 = 17.5. The max keeps a line without text from coming out one row shorter
                // than the least height.
                const double grown = least + std::max<qsizetype>(0, rows[i].size() - 1) * 4.0;
                // The figure of 4.0 per row is approximate, so the allowance grows with the rows:
                // 0.7 for none or one, 2.1 for three. cutDescriptionAndWrappedText checks the
                // height against the measured row distance.
                QVERIFY2(std::abs(lines[i].rect.height() - grown) < std::max<qsizetype>(1, rows[i].size()) * 0.7,
                         qPrintable(name + QStringLiteral(": %1").arg(lines[i].rect.height())));
            }
        }
        QVERIFY(script.texts().isEmpty());
    }

    // One invoice number in two companies: each company's document lists its own lines only,
    // with the texts of its own text file.
    void otherCompanysTexts()
    {
        InvoiceFixture app;
        // The second company needs its own LQCNTRL row, and below it gets a customer and an
        // invoice under the same numbers as company 1. Only the company code then tells the two
        // invoices apart.
        app.insert(QStringLiteral("LQCNTRL"), {{"COYCODE", 2}, {"BUSNAME", "Second Company"}, {"GSTENABLED", 1}});
        app.addCustomer(2, kCustomer, QStringLiteral("John Smith of Two"));
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        app.addInvoice(2, kCustomer, kInvoiceNo,
                       {{QStringLiteral("OTHER"), QStringLiteral("Not ours"), 1, QStringLiteral("each"), 0, 9, 9, 8}});
        // The company code is part of the file name. Both files use the same section and the same
        // key, so reading the wrong one would show the other company's text and not merely a
        // blank.
        app.writeDataFile(QStringLiteral("InvTxt1.ini"), "[1042]\r\n1Lines=1\r\n1-0=Company one's text\r\n");
        app.writeDataFile(QStringLiteral("InvTxt2.ini"), "[1042]\r\n1Lines=1\r\n1-0=Company two's text\r\n");
        for (const QString &name : kMembers) {
            for (const int coy : {1, 2}) {
                const auto invoice = makeMember(name);
                setInvoice(*invoice);
                // The company is chosen after setInvoice and before render, so this value is the
                // one in force when the document reads its data.
                invoice->iCoyCode = coy;
                const auto doc = invoice->render();
                QVERIFY(doc);
                // Company 1 has two lines, the second without text, hence the trailing empty list;
                // company 2 has a single line. A line leaking across would change the number of
                // entries.
                const QList<QStringList> expected = coy == 1
                    ? QList<QStringList>{{"Company one's text"}, {}}
                    : QList<QStringList>{{"Company two's text"}};
                QCOMPARE(textRows(*doc), expected);
                // "Not ours" is the description of company 2's line, so it must be on that
                // company's page and missing from the other's.
                QCOMPARE(doc->page(1).says(QStringLiteral("Not ours")), coy == 2);
            }
        }
    }

    // Each member's headings, first row, tax band and text area over the price basis and
    // bExclTaxTot.
    void members_data()
    {
        QTest::addColumn<QString>("member");
        // Goes into GSTEXCL of the company record, whereas the next column is an option set on the
        // document itself. The two act separately, so the rows combine them.
        QTest::addColumn<int>("gstExcl");
        QTest::addColumn<bool>("exclTaxTot");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("taxLines");
        QTest::addColumn<double>("taxBandHeight");
        // The left edge is counted from the left margin and the top from the line's own band;
        // members() adds the margin of 10 before it compares the left edge.
        QTest::addColumn<QList<double>>("areaBox");  // left, top, width in the line band

        // GSTEXCL decides which of these two pairs of headings stands over the rate and total
        // columns.
        const QStringList incl{"Unit rate - incl G.S.T.", "Total - incl G.S.T."};
        const QStringList excl{"Unit rate - excl G.S.T.", "Total - excl G.S.T."};
        const QString due = QStringLiteral("Total Amount Due :  230.00");
        // The figures agree with one another: 2.00 at 57.50 makes 115.00, and the invoice total of
        // 230.00 holds 30.00 tax on 200.00.
        QTest::newRow("text")
            << "Text" << 0 << false << QStringList{"Quantity", "Description", "Units", "Discount (%)"} + incl
            << QStringList{"Code"} << "2.00 Antifouling paint 2 litre tin 0.00 57.50 115.00"
            << QStringList{"Includes tax of : 30.00"} << 6.3 << QList<double>{0.8, 4.8, 98.7};
        // The price basis changes the headings and the wording of the tax line, but the row still
        // shows 57.50 and 115.00. The extra excluding-tax line raises the band from 6.3 to 47
        // pixels at 0.2646 mm, about 12.4.
        QTest::newRow("text, prices exclude GST, total excluding tax")
            << "Text" << 1 << true << QStringList{"Quantity", "Description", "Units"} + excl << QStringList{"Code"}
            << "2.00 Antifouling paint 2 litre tin 0.00 57.50 115.00"
            << QStringList{"Total excluding tax 200.00", "Plus tax : 30.00"} << 47 * 0.2646
            << QList<double>{0.8, 4.8, 98.7};
        // Without the discount column the row goes from the unit straight to the rate. The text
        // area is wider here, 114.0 against 98.7, and starts 0.5 lower.
        QTest::newRow("no discount, text")
            << "NDText" << 0 << false << QStringList{"Quantity", "Description", "Units"} + incl
            << QStringList{"Code", "Discount (%)"} << "2.00 Antifouling paint 2 litre tin 57.50 115.00"
            << QStringList{"Includes sales tax of: 30.00"} << 6.3 << QList<double>{0.8, 5.3, 114.0};
        QTest::newRow("no discount, text, prices exclude GST, total excluding tax")
            << "NDText" << 1 << true << QStringList{"Units"} + excl << QStringList{"Discount (%)"}
            << "2.00 Antifouling paint 2 litre tin 57.50 115.00"
            << QStringList{"Total excluding tax 200.00", "Plus sales tax: 30.00"} << 47 * 0.2646
            << QList<double>{0.8, 5.3, 114.0};
        // The slip members put the code first and the quantity after the description, so the same
        // line reads in another order than on the members without slip.
        QTest::newRow("slip, text")
            << "RATxt" << 0 << false << QStringList{"Code", "Description", "Quantity", "Units", "Discount (%)"} + incl
            << QStringList{} << "ANT-200 Antifouling paint 2 litre 2.00 tin 0.00 57.50 115.00"
            << QStringList{"Includes Goods and Services Tax of : 30.00", due} << 14.6 << QList<double>{0.3, 4.8, 88.1};
        QTest::newRow("slip, text, prices exclude GST, total excluding tax")
            << "RATxt" << 1 << true << QStringList{"Code", "Discount (%)"} + excl << QStringList{}
            << "ANT-200 Antifouling paint 2 litre 2.00 tin 0.00 57.50 115.00"
            << QStringList{"Total excluding tax: 200.00", "Plus Goods and Services Tax. 30.00", due} << 73 * 0.2646
            << QList<double>{0.3, 4.8, 88.1};
        // Prices include GST here while the excluding-tax total is asked for. The tax line still
        // says "Includes", which shows that this word follows GSTEXCL, while bExclTaxTot adds the
        // line above it.
        QTest::newRow("slip, no discount, text, total excluding tax")
            << "RANDTxt" << 0 << true << QStringList{"Code", "Description", "Quantity", "Units"} + incl
            << QStringList{"Discount (%)"} << "ANT-200 Antifouling paint 2 litre 2.00 tin 57.50 115.00"
            << QStringList{"Total excluding tax : 200.00", "Includes Goods and Services Tax of : 30.00", due}
            << 75 * 0.2646 << QList<double>{0.3, 4.8, 99.7};
        // Dropping the code leaves the description as the first text of the row, but the text area
        // keeps the place and width it has on the slip member with codes and no discount.
        QTest::newRow("slip, no discount, no codes, text")
            << "RANDNSCTxt" << 0 << false << QStringList{"Description", "Quantity", "Units"} + incl
            << QStringList{"Code", "Discount (%)"} << "Antifouling paint 2 litre 2.00 tin 57.50 115.00"
            << QStringList{"Includes Goods and Services Tax of : 30.00", due} << 14.0 << QList<double>{0.3, 4.8, 99.7};
    }
    void members()
    {
        QFETCH(QString, member);
        QFETCH(int, gstExcl);
        QFETCH(bool, exclTaxTot);
        QFETCH(QStringList, headings);
        QFETCH(QStringList, absent);
        QFETCH(QString, row);
        QFETCH(QStringList, taxLines);
        QFETCH(double, taxBandHeight);
        QFETCH(QList<double>, areaBox);

        InvoiceFixture app;
        // The price basis is set before the invoice is added and before any document exists, so
        // the render sees it from the start.
        app.setCompany({{"GSTEXCL", gstExcl}});
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        app.writeDataFile(QStringLiteral("InvTxt1.ini"), "[1042]\r\n1Lines=1\r\n1-0=Two coats\r\n");
        tvtest::ScreenScript script;
        const auto invoice = makeMember(member);
        setInvoice(*invoice);
        invoice->bExclTaxTot = exclTaxTot;
        const auto doc = invoice->render();
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 1);
        const report::Page &page = doc->page(1);

        const auto heads = printedBands(page, report::BandType::GroupHeader);
        // Two group header bands print on the page, and the second holds the column headings that
        // are checked below.
        QCOMPARE(heads.size(), size_t(2));
        const QStringList headTexts = textsOfBand(page, heads[1]);
        // The headings are compared as whole texts, so "Unit rate - incl G.S.T." does not pass for
        // the "excl" one.
        for (const QString &h : headings)
            QVERIFY2(headTexts.contains(h), qPrintable(h + QStringLiteral(" in ") + headTexts.join(QLatin1Char('|'))));
        for (const QString &h : absent)
            QVERIFY2(!headTexts.contains(h), qPrintable(h));
        // The printed values are matched as one string, which checks their order across the page
        // together with the figures. A mismatch prints the whole page.
        QVERIFY2(page.says(row), qPrintable(page.lines().join(QLatin1Char('\n'))));

        const auto lines = printedBands(page, report::BandType::Detail);
        const report::PageText *area = textArea(page, lines[0]);
        QVERIFY(area && area->lines == QStringList{"Two coats"});
        // The left edge is an absolute page position, so the margin of 10 is added to the expected
        // value; the top is taken relative to the line band. For "Text" that means 10.8 across and
        // 4.8 down.
        QVERIFY(near(area->box.left(), 10 + areaBox[0]) && near(area->box.top() - lines[0].rect.top(), areaBox[1]));
        QVERIFY(near(area->box.width(), areaBox[2]));

        const auto summaries = printedBands(page, report::BandType::Summary);
        // The tax band is the first summary band on the page. Its height varies with bExclTaxTot,
        // for instance 14.6 without and 73 * 0.2646, about 19.3, with the extra line on RATxt.
        const report::PageBand &tax = summaries.at(0);
        QVERIFY2(near(tax.rect.height(), taxBandHeight), qPrintable(QString::number(tax.rect.height())));
        for (const QString &line : taxLines)
            QVERIFY2(page.says(line), qPrintable(line + QStringLiteral("\n") + page.lines().join(QLatin1Char('\n'))));
        // Text and NDText are left out because the places checked here belong to the slip members'
        // layout. The 180.4 below is the 170.4 of the layout plus the left margin of 10.
        if (exclTaxTot && hasSlip(member)) {
            // The excluding-tax figure starts at 170.4, left-aligned, above the right-aligned
            // GST and total.
            const report::PageText *excluded = textItem(page, QStringLiteral("200.00"));
            QVERIFY(excluded && near(excluded->box.left(), 180.4) && excluded->align == report::Align::Left);
            QVERIFY(near(excluded->box.top() - tax.rect.top(), 1.6));
        }
        QVERIFY(page.says(QStringLiteral("Total Amount Due :  230.00")));
        QVERIFY(script.texts().isEmpty());
    }

    // The description prints on one row cut at its column's edge; a long text wraps at spaces
    // within the text area and the line grows, the rules running its whole height; the unit
    // rate of 0 prints on the slip members only.
    void cutDescriptionAndWrappedText()
    {
        InvoiceFixture app;
        QList<Line> lines = standardLines();
        // Much longer than the description column is wide, so the row must cut it; the comma after
        // "paint" later tells this text from the others.
        lines[0].desc = QStringLiteral("Antifouling paint, two litre tins of the hard racing kind in dark blue for "
                                       "the hull below the waterline");
        // The second line has no free text and a rate of 0, so one invoice covers both the growing
        // line and the line that stays at its least height.
        lines[1].rate = 0;
        app.addInvoice(1, kCustomer, kInvoiceNo, lines);
        // The words are parted by single spaces, which lets the wrapped rows be joined with spaces
        // and compared with this string.
        const QString longText = QStringLiteral("Sand back to a sound surface, wash down with fresh water, apply a "
                                                "primer coat and two full coats of antifouling with a third at the "
                                                "waterline and on the leading edges of the keel and rudder");
        // The second text follows the long one to show that a new text starts a row of its own and
        // does not run on from the last wrapped row.
        app.writeDataFile(QStringLiteral("InvTxt1.ini"),
                          "[1042]\r\n1Lines=2\r\n1-0=" + longText.toUtf8() + "\r\n1-1=Short\r\n");
        for (const QString &name : kMembers) {
            const auto invoice = makeMember(name);
            setInvoice(*invoice);
            const auto doc = invoice->render();
            QVERIFY(doc);
            const report::Page &page = doc->page(1);
            const auto bands = printedBands(page, report::BandType::Detail);
            const report::PageText *desc = nullptr;
            for (const report::PageText *t : page.texts())
                if (t->bandIndex == bands[0].index && flatText(*t).startsWith(QStringLiteral("Antifouling paint,")))
                    desc = t;
            QVERIFY2(desc, qPrintable(name));
            // One row that is shorter than the stored description means the text was cut and not
            // wrapped; a wrapped description would push into the text area below it.
            QVERIFY(desc->clip && desc->lines.size() == 1 && desc->lines[0].size() < lines[0].desc.size());
            QVERIFY(desc->lineRects[0].right() <= desc->box.right() + 0.01);

            const report::PageText *area = textArea(page, bands[0]);
            QVERIFY(area);
            // At least three wrapped rows and the row for "Short". The height check further down
            // also reads the tops of the first two rows.
            QVERIFY2(area->lines.size() >= 4, qPrintable(area->lines.join(QLatin1Char('|'))));
            QCOMPARE(area->lines.last(), QStringLiteral("Short"));
            // All rows but the last, joined with spaces, must give back the long text exactly: no
            // word is lost, split or printed twice at a break.
            QCOMPARE(area->lines.mid(0, area->lines.size() - 1).join(QLatin1Char(' ')), longText);
            for (const QRectF &r : area->lineRects)
                QVERIFY(r.right() <= area->box.right() + 0.01);
            // The distance between rows is measured from the first two, so the line must grow by
            // exactly the space its rows take. With five rows a slip member is 9.5 plus four such
            // distances high.
            QVERIFY(near(bands[0].rect.height(), (hasSlip(name) ? 9.5 : 10.1) + (area->lines.size() - 1) * (area->lineRects[1].top() - area->lineRects[0].top())));
            // Counts the vertical lines that run from the top of the line band to its bottom. A
            // rule that kept the ungrown height would end too early and not be counted.
            int rules = 0;
            for (const report::PageItem &item : page.items())
                if (const auto *l = std::get_if<report::PageLine>(&item))
                    rules += l->line.dx() == 0 && near(l->line.y1(), bands[0].rect.top())
                             && near(l->line.y2(), bands[0].rect.bottom());
            QCOMPARE(rules, hasSlip(name) ? 4 : 3);
            // The second line: no text, one blank row, the rate of 0.
            QVERIFY(!textArea(page, bands[1]));
            QVERIFY(near(bands[1].rect.height(), hasSlip(name) ? 9.5 : 10.1));
            // The rate is found by its right edge, since its text may be missing: 176.4 on the
            // page for the slip members and 173.8 for the others.
            const double rateRight = 10 + (hasSlip(name) ? 166.4 : 163.8);
            const report::PageText *rate = nullptr;
            for (const report::PageText *t : page.texts())
                if (t->bandIndex == bands[1].index && near(t->box.right(), rateRight))
                    rate = t;
            // A missing text item is the expected result for Text and NDText; a blank or a zero
            // printed there would be found and fail.
            QCOMPARE(bool(rate), hasSlip(name));
            if (rate)
                QCOMPARE(flatText(*rate), QStringLiteral("0.00"));
        }
    }

    // Texts long enough to fill two pages: the slip at the foot of page 1 only, naming the
    // customer by its full name; each line's texts after that line; the totals after the last
    // line on page 2. As the PDF reader sees it, and on every run.
    void twoPagesSlipOnPageOne()
    {
        InvoiceFixture app;
        QList<Line> lines;
        QByteArray texts = "[1042]\r\n";
        for (int i = 1; i <= 8; ++i) {
            // Eight lines of 11.50 each make the total of 92.00 that the slip and the summary are
            // checked for.
            lines << Line{QStringLiteral("P%1").arg(i), QStringLiteral("Part %1").arg(i), 1, QStringLiteral("each"), 0, 11.5,
                          11.5, 10};
            texts += QByteArray::number(i) + "Lines=3\r\n";
            for (int j = 0; j < 3; ++j)
                texts += QByteArray::number(i) + "-" + QByteArray::number(j) + "=Note " + QByteArray::number(j + 1)
                         + " of part " + QByteArray::number(i) + "\r\n";
        }
        app.addInvoice(1, kCustomer, kInvoiceNo, lines);
        // Gives the customers a first name, so the slip has a full name, "John Smith", that
        // differs from the first name alone.
        app.update(QStringLiteral("CLIENTS"), {}, {}, {{"FNAME", "John"}});
        app.writeDataFile(QStringLiteral("InvTxt1.ini"), texts);
        tvtest::ScreenScript script;
        QTemporaryDir dir;
        // Only the slip members are run, which is also what makes the cast to TClientRAInvoice
        // below give a usable pointer.
        for (const QString &name : {QStringLiteral("RATxt"), QStringLiteral("RANDTxt"), QStringLiteral("RANDNSCTxt")}) {
            const auto invoice = makeMember(name);
            auto *slipped = dynamic_cast<TClientRAInvoice *>(invoice.get());
            setInvoice(*invoice);
            // The slip prints whatever this says.
            slipped->bPrintFooter = false;
            const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
            // The PDF is saved before render() is called on this document, so the export has to
            // prepare the pages by itself.
            QVERIFY(invoice->exportPdf(pdf));
            const QString first = readers::pdfText(pdf, 1), second = readers::pdfText(pdf, 2);
            // "Total due" belongs to the slip and "Total Amount Due" to the summary after the last
            // line. The first must be on page 1 alone and the second on page 2 alone, so the two
            // captions show that neither band has strayed.
            QVERIFY2(first.contains(QStringLiteral("PAYMENT SLIP")), qPrintable(first));
            QVERIFY(first.contains(QStringLiteral("Total due : 92.00")));
            QVERIFY(!second.contains(QStringLiteral("PAYMENT SLIP")) && !second.contains(QStringLiteral("Total due")));
            QVERIFY(!first.contains(QStringLiteral("Total Amount Due")));
            QVERIFY(second.contains(QStringLiteral("Total Amount Due : 92.00")));
            bool ok = false;
            // The page count comes from the pdfinfo program and not from the report's own figure.
            // The line end in the pattern keeps a count such as 20 from matching.
            QVERIFY(QString::fromUtf8(readers::run(QStringLiteral("pdfinfo"), {pdf}, &ok))
                        .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
            const QString all = first + QLatin1Char(' ') + second;
            QStringList inOrder;
            // Four entries per line, 32 in all: the description and then its three notes. Checking
            // them in order over both pages shows that no note slipped past the next line at the
            // page break.
            for (int i = 1; i <= 8; ++i)
                inOrder << QStringLiteral("Part %1 ").arg(i) << QStringLiteral("Note 1 of part %1").arg(i)
                        << QStringLiteral("Note 2 of part %1").arg(i) << QStringLiteral("Note 3 of part %1").arg(i);
            const QString missing = missingInOrder(all, inOrder);
            QVERIFY2(missing.isEmpty(), qPrintable(name + QStringLiteral(": ") + missing));

            // The same document object is rendered twice after the export, so anything left over
            // from an earlier run would show as a changed page count, slip or text.
            for (int run = 0; run < 2; ++run) {
                const auto doc = invoice->render();
                QCOMPARE(doc->pageCount(), 2);
                QCOMPARE(printedBands(doc->page(1), report::BandType::PageFooter).size(), size_t(1));
                QVERIFY(printedBands(doc->page(2), report::BandType::PageFooter).empty());
                const QList<QStringList> rows = textRows(*doc);
                // A line printed on both sides of the page break would add a ninth entry.
                QCOMPARE(rows.size(), 8);
                for (int i = 0; i < 8; ++i)
                    QCOMPARE(rows[i], (QStringList{QStringLiteral("Note 1 of part %1").arg(i + 1),
                                                   QStringLiteral("Note 2 of part %1").arg(i + 1),
                                                   QStringLiteral("Note 3 of part %1").arg(i + 1)}));
                const report::Page &page = doc->page(1);
                const report::PageBand slip = printedBands(page, report::BandType::PageFooter)[0];
                const report::PageText *from = textInBand(page, report::BandType::PageFooter, QStringLiteral("From :"));
                QVERIFY(from && near(from->box.left(), 137.0));
                const report::PageText *fullName =
                    textInBand(page, report::BandType::PageFooter, QStringLiteral("John Smith"));
                // The name is placed by its right edge, and its height is measured from the top of
                // the slip band, so the check holds wherever the slip lands on the page.
                QVERIFY(fullName && near(fullName->box.right(), 191.5) && near(fullName->box.top() - slip.rect.top(), 40.0));
                // textInBand matches a whole text: "John Smith" is found just above, yet "John"
                // must not be, so the first name may not stand as a text of its own.
                QVERIFY(!textInBand(page, report::BandType::PageFooter, QStringLiteral("John")));
            }
        }
        QVERIFY(script.texts().isEmpty());
    }

    // The slip members: without GST no tax band, the slip alone showing the total; the
    // comment-and-notes band only for a comment or the notes, with the stamp at its place. The
    // members without slip always print their summary, each with its stamp's place.
    void totalsAndStamp()
    {
        InvoiceFixture app;
        // With GST off the invoice has no tax to show, so the wish for an excluding-tax total set
        // below must have no effect either.
        app.setCompany({{"GSTENABLED", 0}});
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        for (const QString &name : kMembers) {
            const auto invoice = makeMember(name);
            setInvoice(*invoice);
            invoice->bPaid = true;
            invoice->bExclTaxTot = true;
            const auto bare = invoice->render();
            QVERIFY(bare);
            const report::Page &page = bare->page(1);
            QVERIFY(!page.says(QStringLiteral("tax of")) && !page.says(QStringLiteral("Total excluding tax")));
            // On the slip members the total sits in the tax band and goes away with it, leaving
            // the slip's "Total due". Text and NDText print theirs in a summary that is always
            // there.
            QCOMPARE(page.says(QStringLiteral("Total Amount Due")), !hasSlip(name));
            // The stamp is part of the band for comment and notes. That band is missing here on
            // the slip members, so a paid invoice without a comment carries no stamp on them.
            QCOMPARE(page.says(QStringLiteral("PAID")), !hasSlip(name));
            QCOMPARE(page.says(QStringLiteral("Total due :  230.00")), hasSlip(name));

            // The comment is added to the same document and rendered again. For the slip members
            // this alone brings back the band, and the stamp with it.
            invoice->sComment = QStringLiteral("Thank you");
            const auto doc = invoice->render();
            // The last summary band is the one that carries the stamp; its place is measured from
            // the top of this band.
            const report::PageBand summary = printedBands(doc->page(1), report::BandType::Summary).back();
            const report::PageText *stamp = textItem(doc->page(1), QStringLiteral("PAID"));
            QVERIFY2(stamp, qPrintable(name));
            QCOMPARE(stamp->bandIndex, summary.index);
            QCOMPARE(stamp->font, (report::Font{QStringLiteral("Arial"), 24, false, false, false, QColor(160, 160, 164)}));
            // Three layouts: one place shared by the slip members, one for Text and one for
            // NDText. The horizontal part is counted from the left margin, so 10 is added in the
            // check.
            const QPointF at = hasSlip(name) ? QPointF(42.3, 4.2)
                               : name == QLatin1String("Text") ? QPointF(38.1, 8.7)
                                                                : QPointF(28.6, 6.1);
            QVERIFY2(near(stamp->box.left(), 10 + at.x()) && near(stamp->box.top() - summary.rect.top(), at.y()),
                     qPrintable(name));
            QVERIFY(near(summary.rect.height(), hasSlip(name) ? 21.7 : 21.2));
        }
    }

    // The TaxLabel caption replaces "G.S.T. Number :" on every member (TaxType is not read);
    // the logo: the member without discount prints the picture whenever the data folder holds
    // it, the others only when the company's logo is recorded; none under a pre-printed
    // letterhead.
    void captionAndLogo()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        // Both keys are present, so a member that read TaxType would print "Not this" in place of
        // the label.
        app.writeDataFile(QStringLiteral("IntSettings.ini"),
                          "[TaxLabel]\r\nLabel=GST Reg No :\r\n[TaxType]\r\nTaxType=Not this\r\n");
        // The false argument puts the picture in the data folder without recording a logo for the
        // company, which is the case that sets NDText apart from the other members.
        app.writeLogo(1, false);
        tvtest::ScreenScript script;
        for (const QString &name : kMembers) {
            const auto invoice = makeMember(name);
            setInvoice(*invoice);
            const auto doc = invoice->render();
            QVERIFY(doc);
            QVERIFY2(doc->page(1).says(QStringLiteral("GST Reg No : 12-345-678")), qPrintable(name));
            QVERIFY(!doc->page(1).says(QStringLiteral("Not this")));
            QCOMPARE(images(doc->page(1)).size(), name == QLatin1String("NDText") ? 1 : 0);
            invoice->bLetterhead = true;
            const auto blank = invoice->render();
            QVERIFY(images(blank->page(1)).isEmpty());
            // The title band still prints under a pre-printed letterhead, but it holds no text.
            QVERIFY(textsOfBand(blank->page(1), printedBands(blank->page(1), report::BandType::Title).at(0)).isEmpty());
        }
        QVERIFY(script.texts().isEmpty());

        // A picture that cannot be loaded: the message, and the logo left out.
        app.writeDataFile(QStringLiteral("images/logo.bmp"), "not a picture");
        // NDText is used because it goes to the picture file without a recorded logo, so the
        // damaged file is reached with the data as it stands.
        TClientInvoiceNDText invoice;
        setInvoice(invoice);
        const auto doc = invoice.render();
        QVERIFY(doc);
        // The message names the full path of the picture, which differs from run to run, so its
        // beginning and its end are checked and the folder between them is left open.
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(script.lastText().startsWith(QStringLiteral("Could not find logo  ")));
        QVERIFY(script.lastText().endsWith(QStringLiteral("logo.bmp. You need to reload!")));
        // After a failed load this member marks the logo as not visible.
        QVERIFY(!invoice.letterhead().logoVisible);
    }

    // Every member's PDF read back with pdftotext; the members without slip saved as CSV, the
    // slip members as Excel, read back as other programs read them; each offers its formats.
    void readersSeeTheMembers()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        app.writeDataFile(QStringLiteral("InvTxt1.ini"), "[1042]\r\n1Lines=1\r\n1-0=Two coats\r\n2=Saturday\r\n");
        tvtest::ScreenScript script;
        QTemporaryDir dir;
        for (const QString &name : kMembers) {
            const auto invoice = makeMember(name);
            setInvoice(*invoice);
            // The lists are compared in order as well as in content. The slip members offer Excel
            // and no CSV, the others CSV and no Excel, and the rest is common to both.
            const QList<report::ExportFormat> formats =
                hasSlip(name) ? QList<report::ExportFormat>{report::ExportFormat::Pdf, report::ExportFormat::Xlsx,
                                                            report::ExportFormat::Text, report::ExportFormat::Html,
                                                            report::ExportFormat::Rtf}
                              : QList<report::ExportFormat>{report::ExportFormat::Pdf, report::ExportFormat::Text,
                                                            report::ExportFormat::Html, report::ExportFormat::Csv,
                                                            report::ExportFormat::Rtf};
            QCOMPARE(invoice->exportFormats(), formats);
            const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
            QVERIFY(invoice->exportPdf(pdf));
            const QString text = readers::pdfText(pdf);
            // The order of the texts as pdftotext gives them: letterhead, title, number, each line
            // followed by its own text, then the tax and the total.
            const QStringList inOrder{"Harbour Traders", "Tax Invoice.", "Invoice Number :", "1042",
                                      "Antifouling paint 2 litre", "Two coats", "Labour", "Saturday", "30.00",
                                      "Total Amount Due : 230.00"};
            const QString missing = missingInOrder(text, inOrder);
            QVERIFY2(missing.isEmpty(), qPrintable(name + QStringLiteral(": ") + missing));
            QCOMPARE(text.contains(QStringLiteral("PAYMENT SLIP")), hasSlip(name));

            const auto doc = invoice->render();
            QString error;
            QStringList values;
            // Each member is saved in the table format it offers, and the cells are gathered in
            // one list so that the same check below serves both formats.
            if (hasSlip(name)) {
                const QString xlsx = dir.filePath(name + QStringLiteral(".xlsx"));
                QVERIFY2(report::exportDocument(*doc, report::ExportFormat::Xlsx, xlsx, &error), qPrintable(error));
                bool ok = false;
                const readers::Sheet sheet = readers::readXlsx(xlsx, &ok);
                QVERIFY(ok);
                values = sheet.values.values();
            } else {
                const QString csv = dir.filePath(name + QStringLiteral(".csv"));
                QVERIFY2(report::exportDocument(*doc, report::ExportFormat::Csv, csv, &error), qPrintable(error));
                QFile file(csv);
                QVERIFY(file.open(QIODevice::ReadOnly));
                bool ok = false;
                for (const QStringList &r : readers::parseCsv(file.readAll(), &ok))
                    values << r;
                // The flag is filled by the parser while the loop header is evaluated, so it is
                // looked at after the loop.
                QVERIFY(ok);
            }
            // Cells are compared whole. The caption "Total Amount Due : " keeps its trailing space
            // because the amount is in a cell of its own.
            for (const char *expected : {"Antifouling paint 2 litre", "Two coats", "Saturday", "Total Amount Due : "})
                QVERIFY2(values.contains(QLatin1String(expected)), qPrintable(name + QLatin1Char(' ') + QLatin1String(expected)));
        }
        QVERIFY(script.texts().isEmpty());
    }

    // The documents only read: after previews, renders and saves the data folder holds the same
    // files with the same contents; a second run gives the same pages.
    void readOnlyAndRepeatable()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        // A note, a contact, a text file, a label and a logo are all present, so that the
        // documents read from as many places as possible before the folder is compared.
        app.addNote(1, QString(), QStringLiteral("Goods remain ours until paid for."));
        app.addContact(1, kCustomer, kInvoiceNo, {{"FIRSTNAME", "Mary"}, {"LASTNAME", "Jones"}});
        app.writeDataFile(QStringLiteral("InvTxt1.ini"), "[1042]\r\n1Lines=1\r\n100=Two coats\r\n2=Saturday\r\n");
        app.writeDataFile(QStringLiteral("IntSettings.ini"), "[TaxLabel]\r\nLabel=GST Reg No :\r\n");
        app.writeLogo(1);
        tvtest::ScreenScript script;
        // The PDFs go to a directory of their own; saved in the data folder they would count as
        // changes to it.
        QTemporaryDir dir;
        // The snapshot comes after the last write of the test and before the first document is
        // made, so a difference at the end can come only from the documents.
        const QStringList before = folderState(app.dataFolder());
        // Guards the comparison at the end, which two empty lists would pass without proving
        // anything.
        QVERIFY(!before.isEmpty());
        for (const QString &name : kMembers) {
            const auto invoice = makeMember(name);
            setInvoice(*invoice);
            invoice->bIncNotes = true;
            invoice->bExclTaxTot = true;
            invoice->sComment = QStringLiteral("Thank you");
            const auto once = invoice->render();
            QVERIFY(invoice->exportPdf(dir.filePath(name + QStringLiteral(".pdf"))));
            // The PDF export lies between the two renders, so this also shows that saving leaves
            // nothing behind that alters the next run.
            const auto twice = invoice->render();
            QVERIFY(once && twice);
            QCOMPARE(allLines(*twice), allLines(*once));
            QCOMPARE(textRows(*twice), (QList<QStringList>{{"Two coats"}, {"Saturday"}}));
        }
        // Compared once after the loop, so it covers the renders and exports of all five members
        // together.
        QCOMPARE(folderState(app.dataFolder()), before);
        QVERIFY(script.texts().isEmpty());
    }
};

// Q_OBJECT is used in a class declared in this .cpp, so the generated moc code has to be included
// after the class, as the next line does.
TV_TEST_CLASS(TestLineTextInvoices)
#include "tst_linetextinvoices.moc"
