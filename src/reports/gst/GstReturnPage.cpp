/*
 * Builds the printable GST return and its payment slip as a report with one detail band, printed
 * once for each data row. returnPages reads the company and the stored rows, falls back on a draft
 * row when there are none, and then lays out the band a single time. Headings, taxpayer details
 * and due dates are fixed while the band is built; the box amounts, the slip's period end and the
 * draft mark are looked up by field name in the row being printed. The list of box fields ties the
 * query, the draft row and the layout together, so its order matters to all three.
 */
#include "GstReturnPage.h"

#include "GstPeriods.h"

#include "platform/db/Query.h"
#include "platform/ui/Format.h"

namespace gst {

namespace {

const QString kMoney = QStringLiteral("$0.00");
// A4 is 210 by 297 mm, so two 8 mm margins leave 194 by 281. The band height of 280 therefore
// leaves no room for a second return below the first. If the margins set in returnPages change,
// both values must change with them.
constexpr double kWidth = 194;       // inside the 8 mm margins
constexpr double kPageBand = 280;    // one return fills a page
constexpr double kCaptionWidth = 128;
// Both of these are right edges: box numbers end at 150 and amounts at 192, clear of captions that
// wrap at 128.
constexpr double kBoxNumberRight = 150;
constexpr double kAmountRight = 192;
const QString kBracket = QStringLiteral("(   )");
const QString kLongBracket = QStringLiteral("(                                              )");

// The position in this list stands for the box on the form: box n is at index n - 5, so box 8 is
// kBoxFields[3], INCOMEGST, and box 15 is kBoxFields[10], GSTAMOUNT. The draft row is filled by
// position and the layout picks fields by index, so inserting or moving a name shifts amounts into
// the wrong boxes.
const QStringList kBoxFields{QStringLiteral("INCOME"),    QStringLiteral("ZERORATED"), QStringLiteral("TOTSALES"),
                             QStringLiteral("INCOMEGST"), QStringLiteral("SALEADJGST"), QStringLiteral("GSTCOLLECT"),
                             QStringLiteral("PUREXP"),    QStringLiteral("EXPGST"),    QStringLiteral("CREDADJ"),
                             QStringLiteral("GSTCREDIT"), QStringLiteral("GSTAMOUNT")};

// Places one numbered box as three items on the same height y. The caption and number are fixed
// text, but the amount is bound by field name and so changes with the row. A long caption wraps
// downwards from y, and the caller must leave room for it before the next box.
void boxLine(report::Band &band, double y, const QString &caption, const QString &number, const QString &field)
{
    band.text(caption).box(0, y, kCaptionWidth).wrap().size(9);
    band.text(number).rightTo(kBoxNumberRight, y).bold();
    band.field(field, kMoney).rightTo(kAmountRight, y).bold();
}

}  // namespace

QString notFinalisedText()
{
    return QStringLiteral("NOT YET FINALISED - worked out from the transactions as they stand; not for filing");
}

// Callers have to tell two results apart: a null pointer means the query failed, while a report
// without rows is a valid answer that prints nothing.
std::unique_ptr<report::Report> returnPages(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                                            const ReturnPageTexts &texts, const std::optional<Boxes> &draft,
                                            db::Error *error)
{
    const Company company = readCompany(db, coyCode);
    // BETWEEN includes both ends, and only the start of a return's period is tested. With 1 April
    // to 31 May, a return that begins on 1 April is found, but one that runs from 1 March to 30
    // April is not, although it ends inside the range.
    db::Query stored(db, QStringLiteral("SELECT * FROM LQGST WHERE COYNO = :iCoyNo AND GSTBEGDATE BETWEEN :dFrom "
                                        "AND :dTo ORDER BY rowid"));
    stored.bind(QStringLiteral("iCoyNo"), coyCode);
    stored.bind(QStringLiteral("dFrom"), from);
    stored.bind(QStringLiteral("dTo"), to);
    if (!stored.open()) {
        if (error)
            *error = stored.lastError();
        return nullptr;
    }
    // The columns are the eleven boxes, then the period end, then the draft mark. Both places that
    // add a row must supply these thirteen values in this order.
    QStringList fields = kBoxFields;
    fields << QStringLiteral("GSTENDDATE");
    fields << QStringLiteral("DRAFT");
    auto rows = std::make_shared<report::ListData>(fields);
    for (; !stored.eof(); stored.next()) {
        QVariantList values;
        for (const QString &f : kBoxFields)
            values << stored.num(f);
        // The 0 marks a finalised return, which keeps the notice at the foot of the page blank.
        values << stored.date(QStringLiteral("GSTENDDATE")) << 0;
        rows->add(values);
    }
    // Nothing finalised yet: the return as it stands, for checking before it is finalised.
    if (rows->rowCount() == 0 && draft) {
        // The draft is used only when the query found no row, so it can never appear beside a
        // stored return. It takes `to` as its period end and 1 as its draft mark.
        const Boxes &b = *draft;
        rows->add({b.box5, b.box6, b.box7, b.box8, b.box9, b.box10, b.box11, b.box12, b.box13, b.box14, b.box15, to, 1});
    }

    auto rpt = std::make_unique<report::Report>();
    rpt->page() = report::PageSetup::a4Portrait().withMargins(8);
    rpt->setData(rows);
    rpt->setPrintIfEmpty(false);

    report::Band &p = rpt->detail(kPageBand);
    // The page setup and data are already in place here, so the caller gets a complete report that
    // has no rows and, with printing of empty reports turned off, yields no page.
    if (rows->rowCount() == 0)
        return rpt;  // no page
    // Worked out for each row as it prints, not once for the document. At 270 it stands below the
    // last line of the slip and still inside the band of 280.
    p.computed([](const report::Context &ctx) -> QVariant {
         return ctx.num(QStringLiteral("DRAFT")) != 0.0 ? notFinalisedText() : QString();
     })
        .centreAcross(270)
        .size(12)
        .bold();

    // Heading.
    p.text(QStringLiteral("Inland Revenue")).at(0, 0).size(12).bold();
    p.text(QStringLiteral("Te Tari Taake")).at(0, 6);
    p.text(QStringLiteral("Goods and services tax return")).centreAcross(0).size(14).bold();
    p.text(QStringLiteral("Goods and services Tax Act 1985")).centreAcross(7).size(9);
    p.text(QStringLiteral("GST 101A")).rightTo(kWidth, 0).size(14).bold();
    p.text(texts.monthLine).rightTo(kWidth, 7).size(11).bold();
    p.text(QStringLiteral("Please use the GST guide (IR375) to help you complete this return, or phone us on "
                          "0800 377 776"))
        .box(0, 14, kWidth)
        .wrap()
        .size(8);

    // Taxpayer: boxes 1 and 2.
    p.text(company.busName).at(0, 23).bold();
    // The company was read once before the rows, so these details are the same on each page of the
    // document.
    p.text(company.address1).at(0, 28);
    p.text(company.address2).at(0, 33);
    p.text(company.address3).at(0, 38);
    p.text(QStringLiteral("Registration number")).at(98, 23).size(9);
    p.text(QStringLiteral("1 >")).at(144, 23).bold();
    p.text(company.gstNumber).at(152, 23).bold();
    p.text(QStringLiteral("Period covered by the return")).at(98, 29).size(9);
    p.text(periodLine(company.period)).at(152, 29).bold();
    p.text(QStringLiteral("From")).at(98, 35);
    p.text(QStringLiteral("2 >")).at(108, 35).bold();
    p.text(texts.fromDate).at(116, 35);
    p.text(QStringLiteral("to ")).at(150, 35);
    p.text(texts.toDate).at(156, 35);
    p.text(QStringLiteral("This return and any payment are due")).at(98, 41).size(9);
    p.text(texts.dueLine).at(156, 41).size(9).bold();

    // Corrections: boxes 3 and 4, the basis.
    p.text(QStringLiteral("If your correct postal address for GST is not shown above, print it in Box 3"))
        .box(0, 49, 92)
        .wrap()
        .size(8);
    p.text(QStringLiteral("3 >")).at(98, 49).bold();
    p.text(kLongBracket).at(108, 49);
    p.text(kLongBracket).at(108, 55);
    p.text(basisLine(company.gstType)).at(0, 61).bold();
    p.text(QStringLiteral("If your correct daytime phone number is not shown here, print it in Box 4"))
        .box(0, 67, 70)
        .wrap()
        .size(8);
    p.text(company.phoneNo).at(72, 67);
    p.text(QStringLiteral("4 >")).at(98, 67).bold();
    p.text(QStringLiteral("Area code")).at(108, 67).size(8);
    p.text(QStringLiteral("(      )")).at(124, 67);
    p.text(QStringLiteral("Telephone number")).at(140, 67).size(8);
    p.text(QStringLiteral("(                )")).at(164, 67);
    p.line(0, 76, kWidth, 76);

    // Sales and income: boxes 5 to 10.
    p.text(QStringLiteral("Goods and services tax on your sales and income")).at(0, 78).bold();
    // The steps between boxes follow the length of the captions: 7 mm below a short one, 9 mm
    // below one that may take a second line, and 11 mm below box 11, the longest. A longer caption
    // needs the boxes under it moved down.
    boxLine(p, 85, QStringLiteral("Total sales and Income for the period (including GST and any zero-rated supplies)"),
            QStringLiteral("5 >"), kBoxFields[0]);
    boxLine(p, 94, QStringLiteral("Zero-rated supplies included in Box 5"), QStringLiteral("6 >"), kBoxFields[1]);
    boxLine(p, 101, QStringLiteral("Subtract Box 6 from Box 5"), QStringLiteral("7"), kBoxFields[2]);
    // The rate appears only in the wording of the caption. The amount beside it comes from the row
    // and is not recalculated from that rate.
    boxLine(p, 108, returnBox8Caption(company.rate), QStringLiteral("8 "), kBoxFields[3]);
    boxLine(p, 117, QStringLiteral("Adjustments from your calculation sheet"), QStringLiteral("9 >"), kBoxFields[4]);
    boxLine(p, 124, QStringLiteral("Add Boxes 8 and 9.  This is your total GST collected on sales and income"),
            QStringLiteral("10"), kBoxFields[5]);

    // Office use.
    p.text(QStringLiteral("Office use only")).at(0, 134).size(8).bold();
    p.text(QStringLiteral("Operator code")).at(28, 134).size(8);
    p.text(kBracket).at(50, 134).size(8);
    p.text(QStringLiteral("Corresp")).at(66, 134).size(8);
    p.text(kBracket).at(80, 134).size(8);
    p.text(QStringLiteral("Payment")).at(96, 134).size(8);
    p.text(kBracket).at(110, 134).size(8);
    p.text(QStringLiteral("Return")).at(126, 134).size(8);
    p.text(kBracket).at(138, 134).size(8);
    p.line(0, 140, kWidth, 140);

    // Purchases and expenses: boxes 11 to 15.
    p.text(QStringLiteral("Goods and services tax on your purchases and expenses")).at(0, 142).bold();
    boxLine(p, 149,
            QStringLiteral("Total purchases and expenses (including GST) for which the invoicing requirements have "
                           "been met, excluding any imported goods"),
            QStringLiteral("11 >"), kBoxFields[6]);
    boxLine(p, 160, returnBox12Caption(company.rate), QStringLiteral("12 "), kBoxFields[7]);
    boxLine(p, 169, QStringLiteral("Credit adjustments from calculation sheet"), QStringLiteral("13 >"), kBoxFields[8]);
    boxLine(p, 176, QStringLiteral("Add Box 12 and Box 13. This is your total GST credit for purchases and expenses"),
            QStringLiteral("14"), kBoxFields[9]);
    // Only the amount is printed. Whether it is a refund or GST to pay is left to the two brackets
    // in the declaration block below.
    boxLine(p, 185, QStringLiteral("Difference between Box 10 and Box 14"), QStringLiteral("15 >"), kBoxFields[10]);

    // Declaration.
    p.text(QStringLiteral("Declaration")).at(0, 195).bold();
    p.text(QStringLiteral("I declare that the information given in this return is true.")).at(0, 201).size(9);
    p.text(QStringLiteral("Signature")).at(0, 209).size(9);
    p.text(QStringLiteral("____________________    /    /        ")).at(18, 209).size(9);
    p.text(QStringLiteral("Date")).at(88, 209).size(9);
    p.text(QStringLiteral("Refund")).at(130, 195).size(9);
    p.text(kBracket).at(176, 195);
    p.text(QStringLiteral("If Box 10 is larger than Box 14 the difference is GST to pay"))
        .box(130, 201, 62)
        .wrap()
        .size(8);
    p.text(QStringLiteral("GST to pay")).at(130, 209).size(9);
    p.text(kBracket).at(176, 209);

    // The payment slip.
    p.line(0, 218, kWidth, 218).pen(0.3);
    p.text(QStringLiteral("Inland Revenue")).at(0, 221).size(11).bold();
    p.text(QStringLiteral("Te Tari Taake")).at(0, 226);
    p.text(QStringLiteral("Payment Slip")).centreAcross(221).size(12).bold();
    p.text(QStringLiteral("Has payment been made electronically?")).at(112, 228).size(8);
    p.text(QStringLiteral("Yes")).at(112, 233).size(8);
    p.text(kBracket).at(120, 233).size(8);
    p.text(QStringLiteral("No ")).at(134, 233).size(8);
    p.text(kBracket).at(141, 233).size(8);
    p.text(QStringLiteral("Registration number")).at(0, 233).size(9);
    p.text(company.gstNumber).at(36, 233).bold();
    p.text(company.busName).at(0, 239).bold();
    p.text(QStringLiteral("Return for the period ending")).at(0, 245).size(9);
    // Taken from the row, so with several returns in one document each slip names the end of its
    // own period.
    p.field(QStringLiteral("GSTENDDATE"), QStringLiteral("d mmmm yyyy")).at(50, 245).size(9);
    p.text(QStringLiteral("This return and payment are due")).at(0, 251).size(9);
    p.text(texts.slipDue).at(50, 251).size(9).bold();
    p.text(QStringLiteral("Amount of payment")).at(112, 245).size(9);
    // The number ends at 158 instead of the usual 150, which leaves more room for the label that
    // starts at 112.
    p.text(QStringLiteral("16")).rightTo(kBoxNumberRight + 8, 245).bold();
    // Bound to the same field as box 15, so the two amounts on a page cannot differ.
    p.field(kBoxFields[10], kMoney).rightTo(kAmountRight, 245).bold();
    p.text(QStringLiteral("Copy your total from box 15 to Box 16 and include any late payment penalties for this "
                          "period only"))
        .box(0, 259, kWidth)
        .wrap()
        .size(8);
    return rpt;
}

}  // namespace gst
