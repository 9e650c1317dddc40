#include "StatementFiles.h"

#include "platform/ini/TextEncodings.h"
#include "platform/money/Money.h"
#include "platform/text/Csv.h"
#include "platform/ui/Format.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace banking {

using text::CsvRecord;

namespace {

enum class Dates { DayFirst, YearFirst };

// A layout recognised by its header: the column of each value by its title.
struct Layout {
    QString name;
    QStringList header;
    Dates dates;
    QString date, amount, payee, particulars, code, reference, tranType, chequeNo;
    // Where a layout keeps both parties' particulars, code and reference, those of money that
    // came in (the columns above are those of money paid out).
    QString particularsIn = {}, codeIn = {}, referenceIn = {};
};

const QList<Layout> &layouts()
{
    static const QList<Layout> list{
        {QStringLiteral("ANZ"),
         {"Type", "Details", "Particulars", "Code", "Reference", "Amount", "Date", "ForeignCurrencyAmount",
          "ConversionCharge"},
         Dates::DayFirst, "Date", "Amount", "Details", "Particulars", "Code", "Reference", "Type", {}},
        {QStringLiteral("ASB"),
         {"Date", "Unique Id", "Tran Type", "Cheque Number", "Payee", "Memo", "Amount"},
         Dates::YearFirst, "Date", "Amount", "Payee", "Memo", {}, {}, "Tran Type", "Cheque Number"},
        {QStringLiteral("BNZ"),
         {"Date", "Amount", "Payee", "Particulars", "Code", "Reference", "Tran Type", "This Party Account",
          "Other Party Account", "Serial", "Transaction Code", "Batch Number", "Originating Bank/Branch",
          "Processed Date"},
         Dates::DayFirst, "Date", "Amount", "Payee", "Particulars", "Code", "Reference", "Tran Type", "Serial"},
        {QStringLiteral("BNZ (older)"),
         {"Date", "Amount", "Payee", "Particulars", "Code", "Reference", "Tran Type"},
         Dates::DayFirst, "Date", "Amount", "Payee", "Particulars", "Code", "Reference", "Tran Type", {}},
        {QStringLiteral("Westpac"),
         {"Date", "Amount", "Other Party", "Description", "Reference", "Particulars", "Analysis Code"},
         Dates::DayFirst, "Date", "Amount", "Other Party", "Particulars", "Analysis Code", "Reference", "Description", {}},
        {QStringLiteral("Kiwibank"),
         {"Account number", "Date", "Memo/Description", "Source Code (payment type)", "TP ref", "TP part", "TP code",
          "OP ref", "OP part", "OP code", "OP name", "OP Bank Account Number", "Amount (credit)", "Amount (debit)",
          "Amount", "Balance"},
         Dates::DayFirst, "Date", "Amount", "Memo/Description", "OP part", "OP code", "OP ref",
         "Source Code (payment type)", {}, "TP part", "TP code", "TP ref"},
        {QStringLiteral("Kiwibank (newer)"),
         {"Account number", "Effective Date", "Transaction Date", "Description", "Transaction Code", "Particulars",
          "Code", "Reference", "Other Party Name", "Other Party Account Number", "Other Party Particulars",
          "Other Party Code", "Other Party Reference", "Amount", "Balance"},
         Dates::YearFirst, "Transaction Date", "Amount", "Description", "Particulars", "Code", "Reference",
         "Transaction Code", {}},
        {QStringLiteral("This system's own"),
         {"Date", "Amount", "Particulars", "Code", "Reference", "Narrative"},
         Dates::DayFirst, "Date", "Amount", "Narrative", "Particulars", "Code", "Reference", {}, {}},
    };
    return list;
}

const QString kAnzOlder = QStringLiteral("ANZ (older, no header)");

QString normal(const QString &title) { return title.trimmed().toLower(); }

// A header that starts with the layout's columns; columns a bank adds after them (the
// processed date of a credit card's export) are passed over. A layout whose columns begin
// another's comes after it in the list.
bool isHeaderOf(const QStringList &fields, const Layout &layout)
{
    if (fields.size() < layout.header.size())
        return false;
    for (qsizetype i = 0; i < layout.header.size(); ++i)
        if (normal(fields.at(i)) != normal(layout.header.at(i)))
            return false;
    return true;
}

// A card authorisation a bank lists before it posts the transaction (again, later): its payee
// or its type reads "PENDING".
bool isPending(const StatementLine &line)
{
    for (const QString &text : {line.payee, line.tranType}) {
        const QString t = text.trimmed().toUpper();
        if (t == QLatin1String("PENDING") || t.startsWith(QLatin1String("PENDING ")) || t.startsWith(QLatin1String("PENDING-")))
            return true;
    }
    return false;
}

// A payee as the bank wrote it, without the separator some banks end it with ("Rent June ;").
QString payeeText(QString text)
{
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text = text.chopped(1).trimmed();
    return text;
}

bool isBlank(const QStringList &fields)
{
    for (const QString &f : fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

// A date of the file, or why it is not one.
struct DateRead {
    QDate date;
    QString problem;
};

// The forms a file's dates are read in, its bank's own first: a bank writes its dates one way,
// and a spreadsheet that saved the file again writes them day first, as a New Zealand desktop
// shows them ("3/04/2026"). A date is year first when it starts with its four-digit year.
QString expectedDates(Dates dates)
{
    const QString dayFirst = QStringLiteral("day/month/year (3/04/2026)");
    const QString yearFirst = QStringLiteral("year/month/day (2026/04/03)");
    return dates == Dates::YearFirst ? yearFirst + QStringLiteral(" or ") + dayFirst
                                     : dayFirst + QStringLiteral(" or ") + yearFirst;
}

DateRead readDate(const QString &text, Dates dates)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {{}, QStringLiteral("the date is missing.")};
    const QString cannot = QStringLiteral("the date \"") + t + QStringLiteral("\" cannot be read: the dates of this file are ")
                           + expectedDates(dates) + QLatin1Char('.');
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})[/\\-.](\\d{1,2})[/\\-.](\\d{1,2})$"));
    if (const auto m = yearFirst.match(t); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return d.isValid() && d.year() >= 1900 ? DateRead{d, {}} : DateRead{{}, cannot};
    }
    // Eight digits run together: year first when they make such a date, else day first.
    static const QRegularExpression packed(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    if (const auto m = packed.match(t); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (d.isValid() && d.year() >= 1900)
            return {d, {}};
    }
    // A statement's line happened in a year of its own: a date without one is not taken as this
    // year's, as a date typed into a box would be.
    static const QRegularExpression parts(QStringLiteral("[\\s/\\-.,]+"));
    if (t.split(parts, Qt::SkipEmptyParts).size() == 2)
        return {{}, QStringLiteral("the date ") + t + QStringLiteral(" has no year.")};
    const QDate d = ui::parseDate(t);
    return {d, d.isValid() ? QString() : cannot};
}

// An amount of the file, or why it is not an amount of the books.
struct AmountRead {
    std::optional<double> amount;
    QString problem;
};

AmountRead readAmount(const QString &text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char('$'));
    t.remove(QLatin1Char(' '));
    const auto value = t.isEmpty() ? std::nullopt : ui::parseNumber(t);
    if (!value)
        return {std::nullopt, QStringLiteral("the amount cannot be read.")};
    // Cents are the smallest amount of the books: "1.234" is not rounded to 1.23 behind the
    // user's back ("1.230" is 1.23 as written).
    if (const qsizetype point = t.indexOf(QLatin1Char('.')); point >= 0) {
        QString decimals = t.mid(point + 1);
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        if (decimals.size() > 2)
            return {std::nullopt, QStringLiteral("the amount ") + text.trimmed() + QStringLiteral(" has more than two decimals.")};
    }
    if (!money::fitsTheBooks(*value))
        return {std::nullopt, QStringLiteral("the amount ") + text.trimmed()
                                  + QStringLiteral(" is larger than the books hold (999,999,999,999.99).")};
    return {money::roundCents(*value), {}};
}

// A statement line happened within the years books are kept for: a year such as 1901 or 9999 is
// a damaged or hand-edited file, not a bank transaction, and would sort and age as nonsense.
QString implausibleDate(const QDate &date, const QString &text)
{
    const QDate earliest(kEarliestStatementYear, 1, 1);
    const QDate latest = QDate::currentDate().addYears(1);
    if (date >= earliest && date <= latest)
        return {};
    return QStringLiteral("the date \"") + text.trimmed() + QStringLiteral("\" lies outside the years a statement covers (")
           + QString::number(kEarliestStatementYear) + QStringLiteral(" to ") + QString::number(latest.year())
           + QStringLiteral(").");
}

StatementError lineError(int lineNo, const QString &problem)
{
    return {lineNo, QStringLiteral("Line ") + QString::number(lineNo) + QStringLiteral(": ") + problem};
}

void readRows(const QList<CsvRecord> &records, qsizetype from, const std::function<int(const QString &)> &column,
              const Layout &layout, StatementFile &file)
{
    auto field = [&](const QStringList &fields, const QString &title) -> QString {
        if (title.isEmpty())
            return {};
        const int c = column(title);
        return c >= 0 && c < fields.size() ? fields.at(c).trimmed() : QString();
    };
    for (qsizetype r = from; r < records.size(); ++r) {
        const CsvRecord &record = records.at(r);
        if (isBlank(record.fields))
            continue;
        StatementLine line;
        line.lineNo = record.lineNo;
        const QString dateText = field(record.fields, layout.date);
        DateRead date = readDate(dateText, layout.dates);
        if (date.date.isValid()) {
            date.problem = implausibleDate(date.date, dateText);
            if (!date.problem.isEmpty())
                date.date = QDate();
        }
        const AmountRead amount = readAmount(field(record.fields, layout.amount));
        if (!date.date.isValid() || !amount.amount) {
            file.errors << lineError(record.lineNo, date.problem.isEmpty() ? amount.problem : date.problem);
            continue;
        }
        line.date = date.date;
        line.amount = *amount.amount;
        line.payee = payeeText(field(record.fields, layout.payee));
        line.particulars = field(record.fields, layout.particulars);
        line.code = field(record.fields, layout.code);
        line.reference = field(record.fields, layout.reference);
        // Both parties' columns: money that came in carries this account's own details, read
        // from the other side's only when the line has none of its own.
        if (!layout.particularsIn.isEmpty() && line.amount > 0.0) {
            const QStringList own{field(record.fields, layout.particularsIn), field(record.fields, layout.codeIn),
                                  field(record.fields, layout.referenceIn)};
            if (!isBlank(own)) {
                line.particulars = own.at(0);
                line.code = own.at(1);
                line.reference = own.at(2);
            }
        }
        line.tranType = field(record.fields, layout.tranType);
        line.chequeNo = field(record.fields, layout.chequeNo);
        line.pending = isPending(line);
        file.lines << line;
    }
}

// ANZ's older export: type, details, particulars, code, reference, amount, date; no header.
bool looksLikeAnzOlder(const QStringList &fields)
{
    return fields.size() == 7 && readAmount(fields.at(5)).amount && readDate(fields.at(6), Dates::DayFirst).date.isValid();
}

}  // namespace

QString StatementLine::narrative() const
{
    QStringList parts;
    for (const QString &p : {payee, particulars, code, reference})
        if (!p.trimmed().isEmpty())
            parts << p.trimmed();
    return parts.join(QLatin1Char(' '));
}

QStringList statementLayoutNames()
{
    QStringList names;
    for (const Layout &l : layouts()) {
        if (l.name == QLatin1String("ANZ"))
            names << l.name << kAnzOlder;
        else
            names << l.name;
    }
    return names;
}

QString unrecognisedLayoutText()
{
    return QStringLiteral("This file is not a bank statement this window can read. It reads the statement files of ")
           + statementLayoutNames().join(QStringLiteral(", "))
           + QStringLiteral(" (Date,Amount,Particulars,Code,Reference,Narrative).");
}

StatementFile readStatementText(const QString &input)
{
    StatementFile file;
    QString text = input;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    int unclosed = 0;
    const QList<CsvRecord> records = text::parseCsv(text, &unclosed);
    if (unclosed > 0) {
        file.error = QStringLiteral("This file cannot be read: the quoted field that starts on line ")
                     + QString::number(unclosed) + QStringLiteral(" has no closing quote.");
        return file;
    }
    for (qsizetype r = 0; r < records.size(); ++r) {
        for (const Layout &layout : layouts()) {
            if (!isHeaderOf(records.at(r).fields, layout))
                continue;
            file.layout = layout.name;
            const QStringList header = layout.header;
            readRows(records, r + 1, [&header](const QString &title) {
                for (qsizetype i = 0; i < header.size(); ++i)
                    if (normal(header.at(i)) == normal(title))
                        return int(i);
                return -1;
            }, layout, file);
            return file;
        }
    }
    // No header: ANZ's older export, known by its first line.
    for (qsizetype r = 0; r < records.size(); ++r) {
        if (isBlank(records.at(r).fields))
            continue;
        if (looksLikeAnzOlder(records.at(r).fields)) {
            file.layout = kAnzOlder;
            const Layout older{kAnzOlder, {"Type", "Details", "Particulars", "Code", "Reference", "Amount", "Date"},
                               Dates::DayFirst, "Date", "Amount", "Details", "Particulars", "Code", "Reference", "Type",
                               {}};
            readRows(records, r, [&older](const QString &title) { return int(older.header.indexOf(title)); }, older,
                     file);
            return file;
        }
        break;
    }
    file.error = unrecognisedLayoutText();
    return file;
}

StatementFile readStatementFile(const QString &path)
{
    StatementFile file;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        file.error = QStringLiteral("Cannot open the file ") + path + QLatin1Char('.');
        return file;
    }
    // Checked before a byte is read: a file of hundreds of megabytes is not a statement, and
    // reading it would hold the window for a long time.
    if (f.size() > kLargestStatementFile) {
        file.error = QStringLiteral("This file is too large for a bank statement (")
                     + QString::number(double(f.size()) / (1024 * 1024), 'f', 0)
                     + QStringLiteral(" MB; a statement file is at most ")
                     + QString::number(kLargestStatementFile / (1024 * 1024)) + QStringLiteral(" MB).");
        return file;
    }
    return readStatementText(ini::decodeText(f.readAll()));
}

const QList<LineKind> &lineKinds()
{
    static const QList<LineKind> kinds{LineKind::Deposit, LineKind::Withdrawal, LineKind::Interest,
                                       LineKind::Fees, LineKind::Cheque, LineKind::Receipt};
    return kinds;
}

QString lineKindName(LineKind kind)
{
    switch (kind) {
    case LineKind::Deposit: return QStringLiteral("Deposit");
    case LineKind::Withdrawal: return QStringLiteral("Withdrawal");
    case LineKind::Interest: return QStringLiteral("Interest");
    case LineKind::Fees: return QStringLiteral("Fees");
    case LineKind::Cheque: return QStringLiteral("Cheque");
    case LineKind::Receipt: return QStringLiteral("Customer receipt");
    }
    return {};
}

LineKind proposedKind(const StatementLine &line)
{
    const QString type = line.tranType.trimmed().toUpper();
    const bool in = money::cents(line.amount) > 0;
    if (in && (type == QLatin1String("INT") || type.startsWith(QLatin1String("INTEREST"))))
        return LineKind::Interest;
    if (!in && (type.contains(QLatin1String("FEE")) || type.contains(QLatin1String("CHARGE"))))
        return LineKind::Fees;
    if (!in && (!line.chequeNo.trimmed().isEmpty() || type == QLatin1String("CHQ") || type.startsWith(QLatin1String("CHEQUE"))))
        return LineKind::Cheque;
    return in ? LineKind::Deposit : LineKind::Withdrawal;
}

}  // namespace banking
