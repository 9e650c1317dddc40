/*
 * Turns rendered pages, exported files and SQLite plans into plain strings and lists that a test
 * can compare. Wherever a text item is matched by its wording it goes through flatText first, so
 * an item that wrapped over several lines still compares as one string. The helpers keep no state
 * between calls and do not stop a test themselves: what went wrong comes back as a null pointer,
 * an empty result, a cleared flag or an error text, and the caller has to check it.
 */
#include "DocumentReading.h"

#include "Programs.h"

#include "platform/db/Query.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace doctest {

QString flatText(const report::PageText &text) { return text.lines.join(QLatin1Char(' ')); }

const report::PageText *textItem(const report::Page &page, const QString &text)
{
    for (const report::PageText *t : page.texts())
        if (flatText(*t) == text)
            return t;
    return nullptr;
}

QStringList itemTexts(const report::Page &page)
{
    QStringList out;
    for (const report::PageText *t : page.texts())
        out << flatText(*t);
    return out;
}

QList<report::PageImage> images(const report::Page &page)
{
    QList<report::PageImage> out;
    for (const report::PageItem &item : page.items())
        if (const auto *image = std::get_if<report::PageImage>(&item))
            out << *image;
    return out;
}

std::vector<report::PageBand> printedBands(const report::Page &page, report::BandType type)
{
    std::vector<report::PageBand> out;
    for (const report::PageBand &b : page.bands())
        if (b.type == type)
            out.push_back(b);
    return out;
}

QStringList textsOfBand(const report::Page &page, const report::PageBand &band)
{
    QStringList out;
    // Matching on the band's index rather than its type keeps two bands of the same kind apart.
    for (const report::PageText *t : page.texts())
        if (t->bandIndex == band.index && !flatText(*t).isEmpty())
            out << flatText(*t);
    return out;
}

const report::PageText *textInBand(const report::Page &page, report::BandType type, const QString &text)
{
    for (const report::PageText *t : page.texts())
        if (t->band == type && flatText(*t) == text)
            return t;
    return nullptr;
}

QStringList allLines(const report::Document &doc)
{
    QStringList out;
    // Pages are numbered from 1, so the last one is pageCount() itself.
    for (int p = 1; p <= doc.pageCount(); ++p)
        out << QStringLiteral("-- page %1").arg(p) << doc.page(p).lines();
    return out;
}

void setInvoice(documents::InvoiceDocument &invoice)
{
    invoice.iCoyCode = 1;
    invoice.sInvoiceNo = kInvoiceNo;
    invoice.sCliCode = kCustomer;
}

QString pdfText(const QString &pdf)
{
    QProcess reader;
    reader.start(tvtest::program(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A reader that does not start, does not end in time or exits with an error gives the same
    // empty string as a PDF without text.
    if (!reader.waitForFinished() || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

QString missingInOrder(const QString &text, const QStringList &parts)
{
    qsizetype from = 0;
    for (const QString &part : parts) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0)
            return part + QStringLiteral(" after ") + text.mid(from, 120);
        // The search goes on behind the part just found, so a repeated part needs a second
        // occurrence: "2.00" twice is not satisfied by "2.00 tin", and the result is then "2.00
        // after  tin".
        from = at + part.size();
    }
    return {};
}

QStringList csvCellsOfRow(const QString &csvFile, const QString &cell, bool *ok)
{
    QFile file(csvFile);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    QStringList cells;
    for (const QStringList &row : readers::parseCsv(file.readAll(), ok))
        if (row.contains(cell))
            for (const QString &c : row)
                if (!c.isEmpty())
                    cells << c;
    return cells;
}

int numberCells(const readers::Sheet &sheet, const QString &value)
{
    int count = 0;
    // Each comparison adds 1 or 0; a text cell with the same characters is not counted, because
    // its type must be "n" as well.
    for (auto it = sheet.values.begin(); it != sheet.values.end(); ++it)
        count += it.value() == value && sheet.types.value(it.key()) == QStringLiteral("n");
    return count;
}

QStringList queryPlan(const db::Query &query, const QVariantMap &bindings)
{
    db::Query plan(query.database(), QStringLiteral("EXPLAIN QUERY PLAN ") + query.sql());
    for (auto it = bindings.begin(); it != bindings.end(); ++it)
        plan.bind(it.key(), it.value());
    QStringList out;
    // A plan that cannot be opened returns the database's error as its only line, so a failing
    // comparison shows the reason.
    if (!plan.open())
        return {plan.lastError().text};
    for (plan.first(); !plan.eof(); plan.next())
        out << plan.str(QStringLiteral("detail"));
    return out;
}

}  // namespace doctest
