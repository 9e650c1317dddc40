/*
 * Turns the text of a supplier's price list into item records without touching the database. A
 * table describes each source: its header lines, layout, suffix and how strictly it is read.
 * readSourceFile decodes the bytes, readSourceText drops the header, splits the body into numbered
 * records and passes them one at a time through readLine to readFields, which knows the columns of
 * each source. Each line comes back with a kind that decides whether reading goes on, notes the
 * line, ends quietly or fails the file.
 */
#include "PriceListSources.h"

#include "InventoryExport.h"

#include "platform/money/Money.h"
#include "platform/text/Csv.h"
#include "platform/ui/Format.h"

#include <QFile>

#include <stdexcept>

namespace pricelists {

namespace {

// Replaces the supplier box for both Penrocks lists; the load creates a supplier row under the
// same code.
const QString kPenrocks = QStringLiteral("PENROCKS");

// The order of the entries matters: listTexts shows them in this order, and sourceDef falls back
// on the first.
QList<SourceDef> makeSources()
{
    using R = Reader;
    // Hardware sources: the books flag is fixed at false, and whether a supplier or an empty stock
    // is needed is stated for each.
    const auto hw = [](Source s, const char *text, R reader, bool supplier, int header, const char *suffix,
                       const char *failed, bool emptyStock, bool fixed, int columns) {
        return SourceDef{s, QString::fromUtf8(text), reader, supplier, header, QString::fromUtf8(suffix),
                         QString::fromUtf8(failed), false, emptyStock, fixed, columns};
    };
    // Book sources: each needs a supplier and none needs an empty stock, so neither is a
    // parameter.
    const auto book = [](Source s, const char *text, R reader, int header, const char *suffix, const char *failed,
                         bool fixed, int columns) {
        return SourceDef{s, QString::fromUtf8(text), reader, true, header, QString::fromUtf8(suffix),
                         QString::fromUtf8(failed), true, false, fixed, columns};
    };
    // The last number of an entry is the least number of columns a line must have. It is 0 for the
    // two fixed-width lists, whose lines are cut by character position.
    return {
        hw(Source::Placemakers, "Placemakers", R::StopOnFailure, true, 0, "-PL",
           "Importing of Placemakers stock list failed.", false, true, 0),
        hw(Source::CartersGroups, "Carters - with groups and sub-groups", R::StopOnFailure, true, 0, "-CA",
           "Importing of Carters stock list failed.", false, false, 7),
        hw(Source::CartersNoGroups, "Carters - no groups or sub-groups", R::StopOnFailure, true, 0, "-CA",
           "Importing of Carters stock list failed.", false, false, 5),
        hw(Source::MasterTrade, "MasterTrade/Corys/EquipSafety", R::StopOnFailure, true, 0, "-MT",
           "Importing of MasterTrade stock list failed.", false, false, 11),
        hw(Source::Mico, "Mico", R::StopOnFailure, true, 0, "-MI", "Importing of Mico stock list failed.", false,
           false, 8),
        hw(Source::Dravinor, "Dravinor", R::StopOnFailure, true, 0, "-VW", "Importing of Dravinor stock list failed.",
           false, false, 13),
        hw(Source::Ideal, "Ideal Electrical", R::StopOnFailure, true, 1, "-IE",
           "Importing of Ideal Electrical stock list failed.", false, false, 6),
        hw(Source::PenrocksBreaks, "Penrocks - with price breaks", R::PriceBreaks, false, 1, "-PK", "", false, false,
           9),
        hw(Source::Telfers, "Telfers (Redpath, Radcliff)", R::StopOnFailure, true, 1, "-TF",
           "Importing of Telfers stock list failed.", false, false, 6),
        hw(Source::PenrocksAmbergate, "Penrocks - NZ Ambergate prices", R::StopOnFailure, true, 3, "-PK",
           "Importing of Penrocks Ambergate price list failed.", false, false, 3),
        hw(Source::Corvanes, "Corvanes Inventory", R::StopOnFailure, false, 1, "", "Importing of Corvanes Inventory failed.",
           true, false, 10),
        hw(Source::Myob, "MYOB retail basics - stock export file (CSV)", R::StopOnFailure, false, 1, "",
           "Importing of MYOB stock file did not finish.", true, false, 9),
        hw(Source::Ferncastle, "Ferncastle - stock file (CSV)", R::StopOnFailure, false, 1, "",
           "Importing of Ferncastle stock file did not finish.", true, false, 9),
        hw(Source::QuickBooks, "QuickBooks IIF as CSV", R::StopOnFailure, false, 1, "",
           "Importing of Quickbooks export stock file did not finish.", true, false, 35),
        book(Source::Edl, "Education Distributors Ltd", R::WholeFile, 12, "-EDL", "Some EDL items were not imported.",
             false, 6),
        book(Source::Marrowgate, "Marrowgate", R::StopOnFailure, 0, "-MG", "Importing of Marrowgate stock list failed.",
             true, 0),
        book(Source::Ostley, "Ostley", R::StopOnFailure, 0, "-OZ", "Importing of Ostley stock list failed.", false, 10),
        book(Source::Reeds, "Reeds", R::WholeFile, 1, "-RD", "Importing of Reeds stock list failed.", false, 3),
        book(Source::Kelderby, "Kelderby Publishers", R::WholeFile, 1, "-KW", "Importing of Kelderby stock list failed.",
             false, 7),
    };
}

// A line that fails: thrown by the line routines and caught by readLine.
struct LineFailure : std::runtime_error {
    // The base class gets a fixed word only; the message for the user travels in text, which keeps
    // it a QString.
    explicit LineFailure(const QString &problem) : std::runtime_error("line"), text(problem) {}
    QString text;
};

// Gives the columns of a line by the numbers of the layout, counted from 1. Reading past the end
// gives an empty text, so optional last columns need no test of their own.
class Columns {
public:
    explicit Columns(const QStringList &fields) : m_fields(fields) {}
    // Column n (from 1); empty past the end.
    QString at(int n) const { return n >= 1 && n <= m_fields.size() ? m_fields.at(n - 1) : QString(); }
    // Column n and every column after it, joined by commas: the rest of the line.
    QString rest(int n) const { return n >= 1 && n <= m_fields.size() ? m_fields.mid(n - 1).join(QLatin1Char(',')) : QString(); }
    // The true number of fields, extra ones included, which the column checks compare with the
    // layout.
    int count() const { return int(m_fields.size()); }

private:
    QStringList m_fields;
};

// A number column: empty gives 0; text that is not a number fails the line, naming the column.
double number(const QString &text, const QString &what, bool dollars = false)
{
    // With dollars set, "$ 12.50" loses the sign and the blank after it and is read as 12.5. The
    // sign is taken off only for the lists that ask for it.
    QString t = text.trimmed();
    if (dollars && t.startsWith(QLatin1Char('$')))
        t = t.mid(1).trimmed();
    // Tested after the $ is removed, so a lone "$" also counts as empty and gives 0.
    if (t.isEmpty())
        return 0.0;
    const std::optional<double> value = ui::parseNumber(t);
    if (!value)
        throw LineFailure(QStringLiteral("the %1 \"%2\" is not a number.").arg(what, text.trimmed()));
    return *value;
}

// A number column that must not be empty.
double requiredNumber(const QString &text, const QString &what)
{
    // Has to come before number(), which would turn the empty text into 0. A written 0 is still
    // accepted.
    if (text.trimmed().isEmpty())
        throw LineFailure(QStringLiteral("it has no %1.").arg(what));
    return number(text, what);
}

// Lets the fixed-width layouts be written with the positions as they are counted in the line: 69
// to 72 becomes line.mid(68, 4). A line that ends earlier gives a shorter or empty text.
QString mid(const QString &line, int from, int to = -1)
{
    // 1-based positions, both ends included; to -1: to the end of the line.
    return to < 0 ? line.mid(from - 1) : line.mid(from - 1, to - from + 1);
}

// "Garden Tools" gives "Garden"; a text without a blank is returned whole.
QString firstWord(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    return blank < 0 ? t : t.left(blank);
}

// The own inventory export writes a text that a spreadsheet would take for a formula with a
// leading apostrophe (text::formulaSafe); the loader takes it back off.
QString unsafe(const QString &value)
{
    // The apostrophe is dropped only if what follows would be taken for a formula, so a value that
    // merely begins with an apostrophe keeps it.
    if (value.startsWith(QLatin1Char('\'')) && text::startsLikeFormula(value.mid(1)))
        return value.mid(1);
    return value;
}

void setLine(LineResult &r, const QString &lineCode, const QString &lineDesc, const QString &groupCode,
             const QString &groupDesc)
{
    LineToCreate line;
    // Cut to 20 characters here. The readers cut the item's own stkLine the same way, and the two
    // must agree or the item would name a line that was not created.
    line.lineCode = lineCode.left(20);
    line.lineDesc = lineDesc;
    line.groupCode = groupCode;
    line.groupDesc = groupDesc;
    r.line = line;
}

// Sets the three codes most sources share. With the suffix "-MT", the code " AB12 " gives MATCODE
// "AB12" and stock code "AB12-MT". Corvanes, MYOB, Ferncastle and QuickBooks do not come through
// here, so the supplier box does not reach their items.
void common(LineResult &r, const SourceDef &source, const LoadOptions &options, const QString &code)
{
    r.item.matCode = code.trimmed();
    r.item.suppCode = options.suppCode.trimmed();
    r.item.stockCode = source.suffix.isEmpty() ? QString() : r.item.matCode + source.suffix;
}

// Reads one line by its source's layout. A line that breaks a rule throws LineFailure; one that is
// to be passed over or that ends the list returns early with its kind set; the others fall out of
// the switch to the checks at the end, which hold for all of them.
LineResult readFields(const SourceDef &source, const LoadOptions &o, const Columns &c)
{
    LineResult r;
    ItemFields &it = r.item;
    const auto gst = [&o](double x) { return withGst(o, x); };
    // The website layout of the own export has 5 columns in place of the number in the table.
    const int columns = o.websiteLayout ? 5 : source.columns;
    // Only too few columns fail a line. More are let through, because an unquoted comma splits a
    // value and rest() joins the tail again. A fixed-width line arrives as one field and is not
    // counted.
    if (!source.fixedWidth && c.count() < columns)
        throw LineFailure(QStringLiteral("it has %1 columns; the layout has %2.").arg(c.count()).arg(columns));

    switch (source.source) {
    case Source::Placemakers: {
        const QString line = c.at(1);
        // The trade price ends at position 109, so a shorter line would give a cut price. The
        // stock line code from 150 on is optional, as a line that ends before it gives an empty
        // code.
        if (line.size() < 109)
            throw LineFailure(QStringLiteral("it has %1 characters; the layout has at least 109.").arg(line.size()));
        common(r, source, o, mid(line, 1, 8));
        it.barCode = it.matCode;
        it.desc = mid(line, 9, 68).trimmed();
        it.stkGroup = mid(line, 69, 72).trimmed();
        it.price = gst(number(mid(line, 73, 82), QStringLiteral("retail price")));
        it.units = mid(line, 83, 87).trimmed();
        it.buy = gst(number(mid(line, 88, 98), QStringLiteral("buy price")));
        it.cost = gst(number(mid(line, 99, 109), QStringLiteral("trade price")));
        const QString lineCode = mid(line, 150).trimmed();
        // The item only names the stock line; without a setLine call the load creates no row for
        // it.
        it.stkLine = lineCode.isEmpty() ? QString() : lineCode + QStringLiteral("-PL");
        break;
    }
    case Source::CartersGroups:
    case Source::CartersNoGroups: {
        common(r, source, o, c.at(1));
        it.desc = c.at(2).trimmed();
        it.units = c.at(3).trimmed();
        if (source.source == Source::CartersGroups) {
            it.buy = gst(number(c.at(6), QStringLiteral("buy price")));
            // The last column is taken with everything after it: an unquoted 1,250.00 arrives as
            // the fields "1" and "250.00" and is joined to "1,250.00" again before it is read.
            it.price = gst(number(c.rest(7), QStringLiteral("retail price")));
            // When lines are not to be created, the item carries neither line nor group, so it
            // does not refer to rows that may not exist.
            if (o.createLines) {
                const QString lineCode = c.at(4).trimmed() + QStringLiteral("-CG");
                const QString group = c.at(5).trimmed();
                setLine(r, lineCode, QStringLiteral("Carters stock line -") + lineCode,
                        group, QStringLiteral("Carters stock group- ") + group + QLatin1Char('-') + lineCode.left(20));
                // The suffix is added before the cut, as in setLine, so both hold the same first
                // 20 characters.
                it.stkLine = lineCode.left(20);
                it.stkGroup = group;
            }
        } else {
            it.buy = gst(number(c.at(4), QStringLiteral("buy price")));
            it.price = gst(number(c.rest(5), QStringLiteral("retail price")));
        }
        break;
    }
    case Source::MasterTrade:
        common(r, source, o, c.at(3));
        it.desc = c.at(4).trimmed();
        it.units = c.at(5).trimmed();
        it.cost = gst(number(c.at(8), QStringLiteral("trade price")));
        it.price = gst(number(c.at(10), QStringLiteral("retail price")));
        it.buy = gst(number(c.rest(11), QStringLiteral("buy price")));
        // This list gives no stock line of its own to the item; the window's line and group are
        // put on every item alike, and otherwise both stay empty.
        if (o.mtByGroup) {
            it.stkLine = o.mtLine.trimmed();
            it.stkGroup = o.mtGroup.trimmed();
        }
        break;
    case Source::Mico: {
        common(r, source, o, c.at(1));
        it.desc = c.at(3).trimmed();
        it.units = c.at(4).trimmed();
        it.price = gst(number(c.at(5), QStringLiteral("retail price")));
        it.buy = gst(number(c.at(6), QStringLiteral("buy price")));
        const QString lineCode = c.at(7).trimmed().left(20);
        const QString group = c.rest(8).trimmed();
        // The item keeps the list's line and group even when none are to be created; createLines
        // decides only about the rows.
        it.stkLine = lineCode;
        it.stkGroup = group;
        if (o.createLines && !lineCode.isEmpty())
            setLine(r, lineCode, QStringLiteral("Mico stock line -") + c.at(7).trimmed(), group,
                    QStringLiteral("Mico stock group- ") + group + QLatin1Char('-') + lineCode);
        break;
    }
    case Source::Dravinor:
        common(r, source, o, c.at(1));
        // The description is made of two columns. The outer trim removes the joining blank when
        // one of them is empty.
        it.desc = (c.at(2).trimmed() + QLatin1Char(' ') + c.at(10).trimmed()).trimmed();
        it.units = c.at(3).trimmed();
        it.barCode = c.at(5).trimmed();
        // The list's trade price becomes the item's selling price, and the cost stays at its
        // default.
        it.price = gst(number(c.at(7), QStringLiteral("trade price")));
        it.buy = gst(number(c.rest(13), QStringLiteral("buy price")));
        break;
    case Source::Ideal:
        common(r, source, o, c.at(1));
        it.desc = c.at(2).trimmed();
        it.units = c.at(3).trimmed();
        it.price = gst(number(c.at(4), QStringLiteral("retail price")));
        it.cost = gst(number(c.at(5), QStringLiteral("trade price")));
        it.buy = gst(number(c.rest(6), QStringLiteral("buy price")));
        break;
    case Source::Telfers:
        common(r, source, o, c.at(2));
        it.barCode = c.at(1).trimmed();
        it.desc = c.at(3).trimmed();
        it.units = c.at(4).trimmed();
        it.price = gst(number(c.at(5), QStringLiteral("trade price")));
        // The list's single trade price serves as selling price and cost. Copying it after gst()
        // keeps GST from being added twice.
        it.cost = it.price;
        it.buy = gst(number(c.rest(6), QStringLiteral("buy price")));
        break;
    case Source::PenrocksBreaks: {
        common(r, source, o, c.at(1));
        // A line without a code ends this list: what was read before it is kept, and the rest of
        // the file is not looked at.
        if (it.matCode.isEmpty()) {
            r.kind = LineResult::End;
            return r;
        }
        const QString price1Text = c.at(5).trimmed();
        QString bare = price1Text;
        if (bare.startsWith(QLatin1Char('$')))
            bare = bare.mid(1).trimmed();
        // Compared as text after an optional $, before any number is read, so such a line is noted
        // as passed over even if its other prices could not be read.
        if (bare == QStringLiteral("0.00")) {
            r.kind = LineResult::Skipped;
            r.problem = QStringLiteral("its price 1 is 0.00.");
            return r;
        }
        // The list's prices are in another currency: each is multiplied, a price of 0 stays 0.
        const auto converted = [&o](double x) { return x == 0.0 ? 0.0 : money::roundCents(x * o.multiplier); };
        // Overrides the supplier that common() took from the window, since the load creates this
        // supplier for the list.
        it.suppCode = kPenrocks;
        it.desc = c.at(3).trimmed();
        it.units = QStringLiteral("EA");
        const double rrp = number(c.at(4), QStringLiteral("retail price"), true);
        // The currency comes first, then GST: $10.00 with a multiplier of 1.5 is 15.00, and GST is
        // worked out on that.
        it.price = gst(converted(rrp));
        PriceBreak pb;
        pb.prodCode = it.matCode;
        // The retail price of the price-break row is the item's final price, GST included when it
        // is added; the three break prices below are converted but get no GST.
        pb.rrp = it.price;
        pb.price1 = converted(number(price1Text, QStringLiteral("price 1"), true));
        // The breaks are plain numbers, so they are neither converted nor read with a $ sign.
        pb.break1 = number(c.at(6), QStringLiteral("break 1"));
        pb.price2 = converted(number(c.at(7), QStringLiteral("price 2"), true));
        pb.break2 = number(c.at(8), QStringLiteral("break 2"));
        pb.price3 = converted(number(c.rest(9), QStringLiteral("price 3"), true));
        r.priceBreak = pb;
        break;
    }
    case Source::PenrocksAmbergate: {
        common(r, source, o, c.at(1));
        if (it.matCode.isEmpty()) {
            // The update passes over a line without a code; the first load ends there.
            r.kind = o.forUpdate ? LineResult::Skipped : LineResult::End;
            // Shown for a skipped line only; a line that ends the list is not reported.
            r.problem = QStringLiteral("it has no item code.");
            return r;
        }
        it.suppCode = kPenrocks;
        it.desc = c.at(3).trimmed();
        it.units = QStringLiteral("EA");
        const QString retail = c.at(4).trimmed();
        const QString second = c.at(5).trimmed();
        // The layout asks for 3 columns only, so heading lines inside the list come this far with
        // their price columns empty. They are noted and passed over instead of failing the file.
        if (!retail.startsWith(QLatin1Char('$')) || !second.startsWith(QLatin1Char('$'))) {
            r.kind = LineResult::Skipped;
            r.problem = QStringLiteral("it has no $ prices.");
            return r;
        }
        it.price = gst(number(retail, QStringLiteral("retail price"), true));
        it.buy = gst(number(second, QStringLiteral("second price"), true));
        it.barCode = c.rest(7).trimmed();
        break;
    }
    case Source::Corvanes: {
        const QString code = unsafe(c.at(1)).trimmed();
        // An empty code passes the line over without a note, unlike the skipped lines of other
        // sources.
        if (code.isEmpty()) {
            r.kind = LineResult::Silent;
            return r;
        }
        // Item codes of the own inventory are held in capitals, so "ab1" and "AB1" in the file are
        // the same item.
        it.matCode = code.toUpper();
        if (o.websiteLayout) {
            it.desc = unsafe(c.at(2)).trimmed();
            it.units = unsafe(c.at(3)).trimmed();
            // No gst() in this source: its prices are loaded as written, whatever the GST choice
            // is.
            it.price = number(c.at(4), QStringLiteral("retail price"));
            it.onHand = number(c.rest(5), QStringLiteral("quantity in stock"));
            break;
        }
        it.barCode = unsafe(c.at(2)).trimmed();
        it.desc = unsafe(c.at(3)).trimmed();
        // Optional columns shift those after them, so n counts along. Without options the supplier
        // is column 4 and the stock on hand column 9 of 10; with lines and distributor price the
        // supplier is column 6 and the stock on hand column 12 of 13. The reads below must
        // therefore stay in the order of the file.
        int n = 4;
        QString lineCode;
        if (o.includesLines) {
            lineCode = unsafe(c.at(n++)).trimmed().left(20);
            it.stkLine = lineCode;
            it.stkGroup = unsafe(c.at(n++)).trimmed();
        }
        const QString supplier = unsafe(c.at(n++)).trimmed();
        it.units = unsafe(c.at(n++)).trimmed();
        it.price = number(c.at(n++), QStringLiteral("retail price"));
        it.cost = number(c.at(n++), QStringLiteral("trade price"));
        it.buy = number(c.at(n++), QStringLiteral("buy price"));
        if (o.includesDistributor)
            it.dist = number(c.at(n++), QStringLiteral("distributor price"));
        it.onHand = number(c.at(n++), QStringLiteral("quantity in stock"));
        it.sold = number(c.rest(n), QStringLiteral("quantity on order"));
        // The check at the top knows only the basic 10 columns. Here n stands at the last column
        // this choice of options expects, up to 13, so a file exported without the optional
        // columns is caught.
        if (c.count() < n)
            throw LineFailure(QStringLiteral("it has %1 columns; the layout has %2.").arg(c.count()).arg(n));
        // An "S" in the supplier column, in either case, leaves the item without supplier code and
        // stock code. Another code is cut to 10 characters, and the same cut goes to the item, the
        // stock code and the supplier to be created, so that they match.
        if (supplier.compare(QStringLiteral("S"), Qt::CaseInsensitive) != 0) {
            const QString cut = supplier.left(10);
            it.suppCode = cut;
            it.stockCode = code + QLatin1Char('-') + cut;
            if (!cut.isEmpty())
                r.supplier = cut;
        }
        // Only the stock line is requested. The empty group code makes the load stop after the
        // line, so the item's group is not created from here.
        if (!lineCode.isEmpty())
            setLine(r, lineCode, lineCode, QString(), QString());
        break;
    }
    case Source::Myob: {
        it.matCode = c.at(1).trimmed();
        it.desc = c.at(2).trimmed();
        const QString lineCode = firstWord(c.at(3)).left(20);
        it.units = c.at(4).trimmed();
        it.price = number(c.at(6), QStringLiteral("retail price"));
        // The comparison is exact and untrimmed: a text other than "Active" makes the item
        // inactive.
        it.active = c.at(8) == QStringLiteral("Active") ? 1 : 0;
        const QString prompt = c.rest(9).trimmed();
        // The flag and the prompt go together: a prompt marks the item as having options, and the
        // load writes the prompt as its option row.
        it.hasItems = prompt.isEmpty() ? 0 : 1;
        r.prompt = prompt;
        if (o.createLines && !lineCode.isEmpty()) {
            it.stkLine = lineCode;
            // The file's single category serves as both line and group, so the two rows are made
            // with the same code.
            it.stkGroup = lineCode;
            setLine(r, lineCode, QStringLiteral("Stock line-") + lineCode, lineCode, QStringLiteral("Stock group: ") + lineCode);
        }
        break;
    }
    case Source::Ferncastle: {
        const QString lineCode = firstWord(c.at(1)).left(20);
        it.matCode = c.at(2).trimmed();
        it.desc = c.at(3).trimmed();
        it.units = c.at(4).trimmed();
        it.buy = gst(number(c.at(5), QStringLiteral("cost price")));
        it.price = gst(number(c.at(6), QStringLiteral("retail price")));
        it.onHand = number(c.at(8), QStringLiteral("quantity on hand"));
        it.onOrder = number(c.rest(9), QStringLiteral("quantity on order"));
        if (o.createLines && !lineCode.isEmpty()) {
            it.stkLine = lineCode;
            it.stkGroup = lineCode;
            setLine(r, lineCode, lineCode, lineCode, lineCode);
        }
        // A line without an item code writes no item but still hands over its stock line and
        // group. Clearing writeItem also exempts it from the code check at the end.
        if (it.matCode.isEmpty())
            r.writeItem = false;
        break;
    }
    case Source::QuickBooks: {
        const QString name = c.at(2);
        QString lineCode;
        QString itemName = name.trimmed();
        // "Timber:Pine 100" gives the line "Timber" and the item name "Pine 100". Only the first
        // colon divides, so later ones stay in the name; without a colon there is no stock line.
        const qsizetype colon = name.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            lineCode = name.left(colon).trimmed().left(20);
            itemName = name.mid(colon + 1).trimmed();
        }
        it.matCode = c.at(3).trimmed();
        it.desc = c.at(6).trimmed();
        // The name is the fallback for an item without a description of its own.
        if (it.desc.isEmpty())
            it.desc = itemName;
        it.units = QStringLiteral("Ea");
        QString bar = c.rest(35);
        const qsizetype tilde = bar.indexOf(QLatin1Char('~'));
        // The bar code is what follows the first tilde; without a tilde the whole text is taken.
        if (tilde >= 0)
            bar = bar.mid(tilde + 1);
        it.barCode = bar.trimmed();
        // The failure is caught here so that an unreadable price passes over this one line. Left
        // to readLine, it would fail the line and, with this source's reader, the whole file.
        try {
            it.price = gst(number(c.at(13), QStringLiteral("retail price")));
            it.buy = gst(number(c.at(15), QStringLiteral("cost price")));
        } catch (const LineFailure &failure) {
            r.kind = LineResult::Skipped;
            r.problem = (o.forUpdate ? QStringLiteral("Could not import/update item number:  ")
                                     : QStringLiteral("Could not import item number:  ")) + it.matCode + QLatin1Char(' ') + it.desc +
                        QStringLiteral(" (") + failure.text + QLatin1Char(')');
            return r;
        }
        // The line comes from the item's name and is created whatever createLines says.
        if (!lineCode.isEmpty()) {
            it.stkLine = lineCode;
            it.stkGroup = lineCode;
            setLine(r, lineCode, lineCode, lineCode, lineCode);
        }
        // Without a code or a price the line counts as a heading at most: its stock line is
        // created, the item is not.
        if (it.matCode.isEmpty() || it.price == 0.0)
            r.writeItem = false;
        break;
    }
    case Source::Edl:
        common(r, source, o, c.at(1));
        it.barCode = it.matCode;
        it.desc = c.at(2).trimmed();
        it.openStk = c.at(5).trimmed() == QStringLiteral("In Stock") ? 1.0 : 0.0;
        // Both values follow the same text: "In Stock" gives an opening stock of 1 and an active
        // item, other texts give 0 and an inactive one.
        it.active = int(it.openStk);
        // An empty price fails the line. This source is read as a whole file, so the line is then
        // listed as passed over and reading goes on.
        it.price = gst(requiredNumber(c.rest(6), QStringLiteral("retail price")));
        break;
    case Source::Marrowgate: {
        const QString line = c.at(1);
        common(r, source, o, mid(line, 1, 20));
        it.barCode = it.matCode;
        it.desc = mid(line, 21, 60).trimmed();
        it.author = mid(line, 61, 100).trimmed();
        it.srchName = mid(line, 101, 120).trimmed();
        const QString status = mid(line, 161, 167).trimmed();
        // The four letters make an item inactive; another status, an empty one included, leaves it
        // active.
        it.active = QStringList{QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("V"), QStringLiteral("Y")}
                            .contains(status)
                        ? 0
                        : 1;
        // The price runs from position 168 to the end of the line, so a line that is too short has
        // an empty price and fails here without a length check.
        it.price = gst(requiredNumber(mid(line, 168), QStringLiteral("retail price")));
        it.publisher = QStringLiteral("Marrowgate");
        break;
    }
    case Source::Ostley:
        common(r, source, o, c.at(1));
        it.barCode = it.matCode;
        it.author = c.at(2).trimmed();
        // Title and column 9 form one description, trimmed again in case either is empty.
        it.desc = (c.at(3).trimmed() + QLatin1Char(' ') + c.at(9).trimmed()).trimmed();
        it.publisher = c.at(4).trimmed();
        // The update takes an empty price as 0; the first load needs one.
        it.price = gst(o.forUpdate ? number(c.rest(10), QStringLiteral("retail price"))
                                   : requiredNumber(c.rest(10), QStringLiteral("retail price")));
        it.openStk = 1.0;
        break;
    case Source::Reeds:
        common(r, source, o, c.at(1));
        it.barCode = it.matCode;
        it.desc = c.at(2).trimmed();
        it.price = gst(requiredNumber(c.rest(3), QStringLiteral("retail price")));
        it.openStk = 1.0;
        break;
    case Source::Kelderby:
        common(r, source, o, c.at(2));
        // Tested before the prices, so a line without a code is passed over silently even if its
        // price columns are empty.
        if (it.matCode.isEmpty()) {
            r.kind = LineResult::Silent;
            return r;
        }
        it.barCode = it.matCode;
        it.desc = c.at(3).trimmed();
        it.author = c.at(4).trimmed();
        it.publisher = c.at(5).trimmed();
        it.buy = gst(requiredNumber(c.at(6), QStringLiteral("buy price")));
        it.price = gst(requiredNumber(c.rest(7), QStringLiteral("retail price")));
        it.openStk = 1.0;
        break;
    }
    // Set after the switch, so it holds for each book source whatever its reader filled in.
    if (source.books)
        it.units = QStringLiteral("EA");
    // The last check for the sources that did not return early: a line that is to give an item
    // needs a code. MYOB lines are exempt, as are lines that have already given up their item.
    if (r.writeItem && it.matCode.isEmpty() && source.source != Source::Myob)
        throw LineFailure(QStringLiteral("it has no item code."));
    return r;
}

// An empty line can arrive as no fields or as a single empty one; a line of commas only is not
// empty.
bool isEmptyRecord(const QStringList &fields) { return fields.isEmpty() || (fields.size() == 1 && fields.first().isEmpty()); }

}  // namespace

const QList<SourceDef> &sources()
{
    // Built at the first call and kept until the program ends, so the references handed out by
    // sourceDef stay valid.
    static const QList<SourceDef> all = makeSources();
    return all;
}

const SourceDef &sourceDef(Source source)
{
    for (const SourceDef &def : sources())
        if (def.source == source)
            return def;
    // A source that is not in the table gets the first entry, so the function always has something
    // to refer to.
    return sources().first();
}

QStringList listTexts(bool books)
{
    QStringList texts;
    for (const SourceDef &def : sources())
        if (def.books == books)
            texts << def.listText;
    return texts;
}

// The way back from listTexts: the text must match the table exactly, and an unknown text gives no
// source.
std::optional<Source> sourceOfText(const QString &listText)
{
    for (const SourceDef &def : sources())
        if (def.listText == listText)
            return def.source;
    return std::nullopt;
}

double withGst(const LoadOptions &options, double price)
{
    // In these cases the price is returned as it came, without rounding. A price of 0 stays 0,
    // which keeps "no price" recognisable.
    if (!options.addGst || price == 0.0 || options.gstPercent <= 0.0)
        return price;
    // The price is held to cents before the GST is added, while the GST itself is worked out from
    // the price as read.
    return money::roundCents(price) + money::gstOfExclusive(price, options.gstPercent);
}

// The place where a LineFailure stops. The failed line gets a new result, so fields filled before
// the failure are dropped. The caller sets the line number.
LineResult readLine(const SourceDef &source, const LoadOptions &options, const QStringList &fields)
{
    try {
        return readFields(source, options, Columns(fields));
    } catch (const LineFailure &failure) {
        LineResult r;
        r.kind = LineResult::Failed;
        r.problem = failure.text;
        return r;
    }
}

LineResult readTextLine(const SourceDef &source, const LoadOptions &options, const QString &line)
{
    if (source.fixedWidth)
        return readLine(source, options, {line});
    // Only the first record counts, as the text is meant to be one line. An empty text gives no
    // fields and is then judged by the column count.
    const QList<text::CsvRecord> records = text::parseCsv(line);
    return readLine(source, options, records.isEmpty() ? QStringList() : records.first().fields);
}

QString lineNoteText(const LineNote &note)
{
    QString problem = note.problem;
    return QStringLiteral("Line %1: %2").arg(note.lineNo).arg(problem);
}

// Runs in three steps: pass over the header, cut the body into records with their line numbers in
// the file, then read the records until one of them ends the list or fails it. The damaged lines
// are counted from the start of the file, as the records are.
ReadResult readSourceText(const SourceDef &source, const LoadOptions &options, const QString &text,
                          const QList<int> &damagedLines)
{
    ReadResult result;
    // The header lines are passed over as lines of text, whatever they hold.
    qsizetype start = 0;
    // After the header this is the file's line number of the first body line. With 3 header lines
    // it is 4, and a record numbered 1 in the body becomes 1 + 4 - 1 = 4.
    int lineNo = 1;
    for (int i = 0; i < source.headerLines && start < text.size(); ++i) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        start = end < 0 ? text.size() : end + 1;
        ++lineNo;
    }
    const QString body = text.mid(start);
    // A copy, because the layout of the own export is recognised from its header here and must
    // replace the caller's setting for the lines that follow.
    LoadOptions o = options;
    if (source.source == Source::Corvanes) {
        QString header = text.left(start).trimmed();
        // A byte-order mark is not removed by trimmed(), and with it the comparison below would
        // fail.
        if (header.startsWith(QChar(0xFEFF)))
            header = header.mid(1);
        o.websiteLayout = header == exportHeaderLine(ExportLayout::Website);
        result.websiteLayout = o.websiteLayout;
    }

    struct Line {
        int lineNo;
        // A quoted value may hold line breaks, so a record can cover several lines of the file.
        int lastLineNo;
        QStringList fields;
    };
    QList<Line> lines;
    if (source.fixedWidth) {
        const QStringList texts = body.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QString t = texts.at(i);
            // The split is at the line feed only. A carriage return left in place would count as a
            // character of the line and end up in the last field.
            if (t.endsWith(QLatin1Char('\r')))
                t.chop(1);
            // The text after the final line feed is not a line. Without this test every file that
            // ends properly would gain an empty last record.
            if (i == texts.size() - 1 && t.isEmpty())
                break;
            lines.append({lineNo + int(i), lineNo + int(i), {t}});
        }
    } else {
        // Stays 0 when all quotes are closed; otherwise it is the line, counted within the body,
        // that the message below turns into a line of the file.
        int unclosed = 0;
        const QList<text::CsvRecord> records = text::parseCsv(body, &unclosed);
        for (const text::CsvRecord &r : records)
            lines.append({r.lineNo + lineNo - 1, r.lastLineNo + lineNo - 1, r.fields});
        if (unclosed > 0) {
            // A quote that is never closed: the lines before it are read, and it refuses the file
            // unless an empty line ends the file before it.
            bool endsBefore = false;
            // Reading stops at the first empty record, so an open quote behind it is never reached
            // and need not refuse the file.
            for (const Line &l : lines)
                if (isEmptyRecord(l.fields))
                    endsBefore = true;
            if (!endsBefore) {
                result.failure = LineNote{unclosed + lineNo - 1,
                                          QStringLiteral("a quoted value has no closing quote.")};
                return result;
            }
        }
    }

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &l = lines.at(i);
        // The first empty line ends the list. If it is the very first, the caller is told, since
        // the load refuses most such files and accepts others as finished.
        if (isEmptyRecord(l.fields)) {
            if (i == 0)
                result.emptyFirstLine = true;
            break;
        }
        // Counts each line that was looked at, including those then passed over or failed.
        ++result.handled;
        bool damaged = false;
        for (int d : damagedLines)
            if (d >= l.lineNo && d <= l.lastLineNo)
                damaged = true;
        LineResult r;
        if (damaged) {
            // A damaged record is not read at all, as a code or price with replaced characters
            // could still look valid.
            r.kind = LineResult::Failed;
            r.problem = QStringLiteral("it holds characters that are not UTF-8 text (the file is damaged there).");
        } else {
            r = readLine(source, o, l.fields);
        }
        r.lineNo = l.lineNo;
        // Sources read as a whole file list a failed line and go on. With the other readers the
        // failure stays and stops the reading.
        if (r.kind == LineResult::Failed && source.reader == Reader::WholeFile) {
            r.kind = LineResult::Skipped;
        }
        switch (r.kind) {
        case LineResult::Failed:
            // The lines read so far remain in the result, but a set failure makes the load refuse
            // the file, so they are not written.
            result.failure = LineNote{l.lineNo, r.problem};
            return result;
        case LineResult::Skipped:
            result.skipped.append({l.lineNo, r.problem});
            break;
        case LineResult::Silent:
            break;
        // The lines gathered so far are the complete list, and no failure is reported.
        case LineResult::End:
            return result;
        case LineResult::Item:
            result.lines.append(r);
            break;
        }
    }
    // A file with nothing after its header is treated like one whose first line is empty.
    if (lines.isEmpty())
        result.emptyFirstLine = true;
    return result;
}

ReadResult readSourceFile(const SourceDef &source, const LoadOptions &options, const QString &path)
{
    ReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.fileError = QStringLiteral("The file \"%1\" cannot be opened: %2").arg(path, file.errorString());
        return result;
    }
    // Tested before readAll, so that a huge file chosen by mistake is not brought into memory.
    if (file.size() > kLargestSourceFile) {
        result.fileError = QStringLiteral("The file \"%1\" is too large to be a price list.").arg(path);
        return result;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading breaks off, so only the file's error state
    // shows that the bytes are incomplete.
    if (file.error() != QFileDevice::NoError) {
        result.fileError = QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, file.errorString());
        return result;
    }
    const text::DecodedText decoded = text::decodeText(bytes);
    // The damaged line numbers go along, so that only the lines that hold bad bytes are failed and
    // not the file as a whole at this point.
    return readSourceText(source, options, decoded.text, decoded.damagedLines);
}

}  // namespace pricelists
