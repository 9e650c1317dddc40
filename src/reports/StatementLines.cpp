/*
 * Turns amounts into printed text and lays a statement's lines out as a report. Each line becomes
 * one row that carries its look as a number beside its texts and amounts. There is one detail band
 * per look, and a test on that number lets each band print just the rows meant for it. The
 * finished report holds its own copy of the values and no longer needs the caller's lines or
 * layout.
 */
#include "StatementLines.h"

#include "platform/report/Data.h"
#include "platform/ui/Format.h"

#include <QColor>
#include <QDate>

namespace reports {

namespace {

const QString kMoney = QStringLiteral("0.00");
constexpr int kMostColumns = 4;

QString columnField(int column) { return QStringLiteral("A%1").arg(column); }

// What a column's element shows: the number itself where it prints plainly (so a spreadsheet
// keeps a number), else the text as it prints.
QVariant cellValue(const Amount &a)
{
    // A bracketed amount goes in as text, because a bare number under the column's "0.00" mask
    // would lose its parentheses. A blank amount gives an empty text.
    if (a.value && !a.bracketed)
        return *a.value;
    return a.printed();
}

}  // namespace

QString amountText(double value) { return ui::formatNumber(value, kMoney); }

QString bracketedText(double value)
{
    // The magnitude is formatted before the parentheses are chosen, so that an amount which rounds
    // to nothing gets none: -12.3 gives "(12.30)", but -0.004 gives "0.00".
    if (value < 0 && ui::formatNumber(-value, kMoney) != amountText(0))
        return QLatin1Char('(') + ui::formatNumber(-value, kMoney) + QLatin1Char(')');
    return ui::formatNumber(value < 0 ? -value : value, kMoney);
}

QString Amount::printed() const
{
    if (!value)
        return text;
    return bracketed ? bracketedText(*value) : amountText(*value);
}

std::unique_ptr<report::Report> statementReport(const StatementLayout &layout, const QList<StatementLine> &lines)
{
    auto rpt = std::make_unique<report::Report>(layout.title);
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    rpt->font().size = 9;
    rpt->setExports(report::allExportFormats());
    rpt->setPrintIfEmpty(true);
    const double width = 190;

    QStringList fields{QStringLiteral("CODE"), QStringLiteral("CAPTION"), QStringLiteral("LOOK")};
    // Rows always have four amount fields, A0 to A3. A layout with fewer columns leaves the
    // remaining fields null, and column edges after the fourth are ignored.
    const int columns = std::min<int>(kMostColumns, int(layout.columnRights.size()));
    for (int i = 0; i < kMostColumns; ++i)
        fields << columnField(i);
    auto rows = std::make_shared<report::ListData>(fields);
    for (const StatementLine &line : lines) {
        QVariantList values{line.code, line.caption, int(line.look)};
        for (int i = 0; i < kMostColumns; ++i)
            values << (i < columns ? cellValue(line.amountAt(i)) : QVariant());
        rows->add(values);
    }
    rpt->setData(rows);

    report::Band &header = rpt->pageHeader(8).ruleBottom(0.2, QColor(Qt::gray));
    header.text(QStringLiteral("Printed on :")).at(0, 1);
    header.text(ui::formatDate(QDate::currentDate(), ui::shortDateMask())).at(22, 1);
    if (!layout.identifier.isEmpty())
        header.text(layout.identifier).centreAcross(1);
    header.computed([](const report::Context &c) { return QStringLiteral("Page No: %1").arg(c.pageNumber()); })
        .rightTo(width, 1);

    if (!layout.titleLines.isEmpty()) {
        // Two title lines make a band 18 mm high, with the lines at 2 and 9 mm.
        const double height = 4 + 7.0 * layout.titleLines.size();
        report::Band &title = rpt->titleBand(height);
        if (layout.titleRuled)
            title.ruleBottom(0.2, QColor(Qt::gray));
        for (int i = 0; i < layout.titleLines.size(); ++i) {
            report::Element &e = title.text(layout.titleLines.at(i));
            if (layout.titleCentred)
                e.centreAcross(2 + 7.0 * i);
            else
                e.at(0, 2 + 7.0 * i);
            e.size(i == 0 ? layout.titleSize : layout.secondTitleSize);
            if (i == 0)
                e.bold();
        }
    }

    if (!layout.columnCaptions.isEmpty()) {
        report::Band &heads = rpt->columnHeader(7);
        // The second bound drops captions that have no column and keeps columnRights.at(i) in
        // range.
        for (int i = 0; i < layout.columnCaptions.size() && i < columns; ++i)
            heads.text(layout.columnCaptions.at(i)).rightTo(layout.columnRights.at(i), 1).bold();
    }

    const auto lookIs = [](LineLook look) {
        // The look is captured by value because the test runs when the report is rendered, after
        // this function has returned. The field names in the amount bands are copied for the same
        // reason.
        return [look](const report::Context &c) { return LineLook(int(c.num(QStringLiteral("LOOK")))) == look; };
    };
    const auto caption = [](const report::Context &c) { return c.str(QStringLiteral("CAPTION")); };

    // A line with amounts: its code, its caption beside it, the amounts right-aligned in their
    // columns.
    const auto amountBand = [&](LineLook look, double captionRight, bool bold, double size, double height) {
        report::Band &band = rpt->detail(height).onBeforePrint(lookIs(look));
        report::Element &code = band.field(QStringLiteral("CODE")).at(layout.codeX, 0.5);
        report::Element &text = band.computed(caption).box(layout.captionX, 0.5, captionRight - layout.captionX);
        code.bold(bold).size(size);
        text.bold(bold).size(size);
        for (int i = 0; i < columns; ++i) {
            const QString field = columnField(i);
            band.computed([field](const report::Context &c) { return c.value(field); }, kMoney)
                .rightTo(layout.columnRights.at(i), 0.5)
                .bold(bold)
                .size(size);
        }
    };
    // Captions that do not start after a code take the whole width up to the first column.
    const double firstColumn = columns > 0 ? layout.columnRights.at(0) - 25 : width;
    // The + 10 keeps a caption box at least 10 mm wide whatever edges the layout gives. With a
    // first column edge of 100, bold and large captions stop at 75, while plain ones run on to
    // captionRight.
    amountBand(LineLook::Plain, std::max(layout.captionRight, layout.captionX + 10), false, 9, 5);
    amountBand(LineLook::Narrow, std::max(layout.narrowCaptionRight, layout.captionX + 10), false, 9, 5);
    amountBand(LineLook::Bold, std::max(firstColumn, layout.captionX + 10), true, 9, 5.5);
    amountBand(LineLook::Large, std::max(firstColumn, layout.captionX + 10), true, layout.largeSize, 8);

    report::Band &heading = rpt->detail(6).onBeforePrint(lookIs(LineLook::Heading));
    heading.computed(caption).box(layout.codeX, 1, width - layout.codeX).bold();

    report::Band &ruleBand = rpt->detail(2).onBeforePrint(lookIs(LineLook::Rule));
    // Without columns there is no edge to start from and the band stays empty. With edges from 100
    // to 172 the rule runs from 70 to 172.
    if (columns > 0)
        ruleBand.line(layout.columnRights.at(0) - 30, 1, layout.columnRights.at(columns - 1), 1);
    return rpt;
}

QStringList pageLines(const report::Document &doc)
{
    QStringList out;
    // The pages follow one another without a mark between them, so the list does not tell where a
    // page ends.
    for (const report::Page &page : doc.pages)
        out << page.lines();
    return out;
}

}  // namespace reports
