#pragma once

// The printed lines of a financial statement and the one layout the statements share: the
// statement works its lines out first (captions, amounts in its columns, totals taken as the
// lines go), so that its figures are tested without a page, and the layout only places them.
//
//     reports::StatementLines lines;
//     lines.heading(QStringLiteral("Assets :"), reports::LineLook::Large);
//     lines.add({QStringLiteral("4000"), QStringLiteral("Sales"), {reports::Amount::plain(120.5)}});
//     auto report = reports::statementReport(layout, lines.lines());
//
// An amount prints with "0.00", a negative one with a leading minus, or in parentheses where the
// statement says so (a negative one as its magnitude between "(" and ")"); a spreadsheet made
// from the page keeps it as a number.

#include "platform/report/Report.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace reports {

// One amount of a line: a number (plain or in parentheses) or a text as it prints.
struct Amount {
    std::optional<double> value;
    bool bracketed = false;
    QString text;  // printed as it is when there is no value

    static Amount plain(double v) { return {v, false, {}}; }
    static Amount inParentheses(double v) { return {v, true, {}}; }
    static Amount asText(const QString &t) { return {std::nullopt, false, t}; }
    bool isBlank() const { return !value && text.isEmpty(); }
    // What the page shows.
    QString printed() const;
};

enum class LineLook {
    Plain,    // code and caption, amounts in their columns
    Narrow,   // as Plain, with a caption that stops short of the report's first column
    Bold,
    Heading,  // a caption in bold across the page
    Large,    // 14 point, bold
    Rule,     // a rule across the amount columns
};

struct StatementLine {
    QString code;
    QString caption;
    QList<Amount> amounts;  // one per column of the report, left to right; missing ones blank
    LineLook look = LineLook::Plain;

    // The amount of a column, blank when the line has none there.
    Amount amountAt(int column) const { return column < amounts.size() ? amounts.at(column) : Amount{}; }
};

class StatementLines {
public:
    void add(const StatementLine &line) { m_lines << line; }
    void heading(const QString &caption, LineLook look = LineLook::Heading) { m_lines << StatementLine{{}, caption, {}, look}; }
    void rule() { m_lines << StatementLine{{}, {}, {}, LineLook::Rule}; }
    const QList<StatementLine> &lines() const { return m_lines; }

private:
    QList<StatementLine> m_lines;
};

// "0.00" with a leading minus for a negative amount; in parentheses "(12.30)".
QString amountText(double value);
QString bracketedText(double value);

// Where a statement puts its lines (millimetres from the left margin).
struct StatementLayout {
    QString title;                 // the preview's caption and the print job
    QList<QString> titleLines;     // printed on the first page
    double titleSize = 12;
    bool titleCentred = true;
    double secondTitleSize = 10;   // of the title lines after the first
    bool titleRuled = true;        // a grey rule under the title
    QString identifier;            // printed in the middle of the page header, when set
    QStringList columnCaptions;    // printed right-aligned over the columns on every page
    QList<double> columnRights;    // the right edge of each amount column
    double codeX = 0;              // where an account code starts
    double captionX = 0;           // where a caption starts after a code
    double captionRight = 120;     // where captions of plain lines stop
    double narrowCaptionRight = 80;
    double largeSize = 14;
};

// The statement's page: A4 portrait, 10 mm margins, "Printed on :" with the date and "Page No:"
// with the page number in the page header; exports to PDF, text, CSV, HTML and Excel.
std::unique_ptr<report::Report> statementReport(const StatementLayout &layout, const QList<StatementLine> &lines);

// The page's texts, line by line, as a reader of the page sees them (tests and checks).
QStringList pageLines(const report::Document &doc);

}  // namespace reports
