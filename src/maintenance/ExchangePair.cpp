/*
 * Turns cash-journal and bank lines into the comma-separated text of the exchange pair and reads
 * such text back into the same structs. Writing joins the fields in a fixed order; reading goes
 * from readPairRecords, which splits the text into records, to journalLineFrom or bankLineFrom,
 * which check the field count and convert field by field through a FieldReader. The writer, the
 * list of field names and the reader of each kind of line must keep the same order, as fields are
 * matched by position alone. Reading returns nothing for a bad line and puts the reason in `why`.
 */
#include "ExchangePair.h"

#include "platform/text/Csv.h"
#include "platform/ui/Format.h"

#include <QRegularExpression>

#include <cmath>

namespace maintenance {

namespace {

// The date that stands for an empty one in both directions, so a true 30/12/1899 cannot be told
// from no date.
const QDate kDayZero(1899, 12, 30);

// pairText has already removed inner double quotes, so nothing needs doubling here, and a comma in
// the value stays inside the field.
QString quoted(const QString &value) { return QLatin1Char('"') + pairText(value) + QLatin1Char('"'); }
QString bare(double value) { return ui::numberText(value); }

// The number a field holds, read as the pair writes numbers.
std::optional<double> readNumber(const QString &text)
{
    // Takes "-1500.5", "5." and ".5", but not an empty field, a plus sign, an exponent or a
    // grouped "1,500".
    static const QRegularExpression form(QStringLiteral("^\\s*-?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    return text.trimmed().toDouble();
}

std::optional<qint64> readWhole(const QString &text)
{
    const auto n = readNumber(text);
    if (!n || std::floor(*n) != *n || std::fabs(*n) > 9.0e15)
        return std::nullopt;
    return qint64(*n);
}

// Reads the fields in order, remembering the first that does not convert.
class FieldReader {
public:
    // Both lists are held by reference and must outlive the reader.
    FieldReader(const QStringList &fields, const QStringList &names) : m_fields(fields), m_names(names) {}

    QString text() { return m_fields.value(m_at++); }
    double number()
    {
        // The position moves on even when the conversion fails, so that the fields after it still
        // line up with their names.
        const int at = m_at++;
        const auto n = readNumber(m_fields.value(at));
        if (!n)
            fail(at, QStringLiteral("is not a number"));
        return n.value_or(0.0);
    }
    qint64 whole()
    {
        const int at = m_at++;
        const auto n = readWhole(m_fields.value(at));
        if (!n)
            fail(at, QStringLiteral("is not a whole number"));
        return n.value_or(0);
    }
    QDate date()
    {
        const int at = m_at++;
        const auto d = readPairDate(m_fields.value(at));
        if (!d)
            fail(at, QStringLiteral("is not a date (d/mm/yyyy)"));
        // A failed date and an empty one (30/12/1899) both come back null; only ok() tells them
        // apart.
        return d.value_or(QDate());
    }
    // On success `why` is set to an empty string, clearing what the caller had in it.
    bool ok(QString *why) const
    {
        if (why)
            *why = m_why;
        return m_why.isEmpty();
    }

private:
    void fail(int at, const QString &what)
    {
        // Only the first failure is kept, for example: AMOUNT "2,5" is not a number.
        if (m_why.isEmpty())
            m_why = m_names.value(at) + QStringLiteral(" \"") + m_fields.value(at) + QStringLiteral("\" ") + what
                    + QLatin1Char('.');
    }
    const QStringList &m_fields;
    const QStringList &m_names;
    int m_at = 0;
    QString m_why;
};

// Has to pass before any field is read: QStringList::value gives an empty string past the end, so
// a short line would otherwise be reported as a bad value and surplus fields would go unnoticed.
bool countIs(const QStringList &fields, int wanted, QString *why)
{
    if (fields.size() == wanted)
        return true;
    if (why)
        *why = QStringLiteral("The line has %1 fields instead of %2.").arg(fields.size()).arg(wanted);
    return false;
}

}  // namespace

QString pairText(const QString &value)
{
    QString text = value;
    text.replace(QLatin1Char('"'), QLatin1Char('\''));
    // Done before the single characters, so that a CR LF becomes one blank and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString pairDate(const QDate &date)
{
    // The short date "d/mm/yyyy" (ui::shortDateMask()), written out directly: the pair writes
    // two dates on each of many thousand lines.
    const QDate d = date.isValid() ? date : kDayZero;
    // The month is padded and the day is not: 5 March 2026 becomes "5/03/2026".
    return QString::number(d.day()) + QLatin1Char('/') + QString::number(d.month()).rightJustified(2, QLatin1Char('0'))
           + QLatin1Char('/') + QString::number(d.year());
}

std::optional<QDate> readPairDate(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // The pattern lets through days that do not exist, such as 31/02/2026; QDate finds them
    // invalid.
    if (!date.isValid())
        return std::nullopt;
    return date == kDayZero ? QDate() : date;
}

QString journalPairLine(const PairJournalLine &l)
{
    // The order is that of `names` and of the reads in journalLineFrom, and the count is
    // kJournalPairFields; a field added here needs all three changed.
    const QStringList fields{quoted(l.acctCode),
                             quoted(l.ref),
                             quoted(l.suppCode),
                             quoted(l.clientCode),
                             quoted(l.gstType),
                             QString::number(l.lineNo),
                             quoted(l.bankAcct),
                             quoted(l.desc),
                             bare(l.amount),
                             bare(l.busAmt),
                             QString::number(l.zeroRated),
                             bare(l.gstAmt),
                             pairDate(l.gstDate),
                             QString::number(l.tranNum),
                             pairDate(l.tranDate),
                             QString::number(l.hasBnkAcct),
                             quoted(l.tranType),
                             quoted(l.splitDest),
                             quoted(l.splitSource),
                             quoted(l.reason),
                             quoted(l.cliJobNo)};
    return fields.join(QLatin1Char(','));
}

QString bankPairLine(const PairBankLine &l)
{
    // Same order as in bankLineFrom. The date is quoted here, unlike in the journal line, and any
    // cshAccDet other than 0 is written as 1, since the reader takes just 0 or 1.
    const QStringList fields{quoted(l.bankCode),
                             quoted(l.bankAcct),
                             quoted(l.source),
                             quoted(l.destBank),
                             quoted(l.destAcct),
                             quoted(l.sourceBank),
                             quoted(l.sourceAcct),
                             quoted(l.reason),
                             bare(l.amount),
                             QString::number(l.confirmed),
                             QString::number(l.reconciled),
                             QLatin1Char('"') + pairDate(l.tranDate) + QLatin1Char('"'),
                             QString::number(l.tranNum),
                             quoted(l.tranType),
                             quoted(l.tranRef),
                             QString::number(l.cshAccDet ? 1 : 0)};
    return fields.join(QLatin1Char(','));
}

QList<PairRecord> readPairRecords(const QString &input, int *unclosedQuoteLine)
{
    // This variable does not hide the namespace in text::parseCsv below, as the lookup of a name
    // before "::" passes over variables.
    QString text = input;
    // A byte order mark would otherwise stand before the opening quote of the first field.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<PairRecord> records;
    // The project's CSV reader; an empty line is a record of one empty field.
    for (const text::CsvRecord &r : text::parseCsv(text, unclosedQuoteLine)) {
        // Also drops a line of blanks alone; a line of bare commas has several fields and is kept.
        // Records carry the CSV reader's own line number, so skipped lines do not shift it.
        if (r.fields.size() == 1 && r.fields.first().trimmed().isEmpty())
            continue;
        records << PairRecord{r.lineNo, r.fields};
    }
    return records;
}

std::optional<PairJournalLine> journalLineFrom(const QStringList &fields, QString *why)
{
    if (!countIs(fields, kJournalPairFields, why))
        return std::nullopt;
    static const QStringList names{"ACCTCODE", "REF",       "SUPPCODE", "CLIENTCODE", "GSTTYPE",    "LINENO",
                                   "BANKACCT", "DESC",      "AMOUNT",   "BUSAMT",     "ZERORATED",  "GSTAMT",
                                   "GSTDATE",  "TRANNUM",   "TRANDATE", "HASBNKACCT", "TRANTYPE",   "SPLITDEST",
                                   "SPLITSOURC", "REASON",  "CLIJOBNO"};
    FieldReader r(fields, names);
    PairJournalLine l;
    // Each call takes the next field, so these statements cannot be reordered.
    l.acctCode = r.text();
    l.ref = r.text();
    l.suppCode = r.text();
    l.clientCode = r.text();
    l.gstType = r.text();
    l.lineNo = int(r.whole());
    l.bankAcct = r.text();
    l.desc = r.text();
    l.amount = r.number();
    l.busAmt = r.number();
    l.zeroRated = int(r.whole());
    l.gstAmt = r.number();
    l.gstDate = r.date();
    l.tranNum = r.whole();
    l.tranDate = r.date();
    l.hasBnkAcct = int(r.whole());
    l.tranType = r.text();
    l.splitDest = r.text();
    l.splitSource = r.text();
    l.reason = r.text();
    l.cliJobNo = r.text();
    // Asked before the date check below, because an unreadable date also leaves tranDate null and
    // would lose its more exact message.
    if (!r.ok(why))
        return std::nullopt;
    // Null here means that the file held 30/12/1899. That is accepted for gstDate but not for the
    // transaction date.
    if (!l.tranDate.isValid()) {
        if (why)
            *why = QStringLiteral("The line has no transaction date.");
        return std::nullopt;
    }
    return l;
}

std::optional<PairBankLine> bankLineFrom(const QStringList &fields, QString *why)
{
    if (!countIs(fields, kBankPairFields, why))
        return std::nullopt;
    static const QStringList names{"BANKCODE", "BANKACCT",   "SOURCE",   "DESTBANK", "DESTACCT", "SOURCEBANK",
                                   "SOURCEACCT", "REASON",   "AMOUNT",   "CONFIRMED", "RECONCILED", "TRANDATE",
                                   "TRANNUM",  "TRANTYPE",   "TRANREF",  "CSHACCDET"};
    FieldReader r(fields, names);
    PairBankLine l;
    l.bankCode = r.text();
    l.bankAcct = r.text();
    l.source = r.text();
    l.destBank = r.text();
    l.destAcct = r.text();
    l.sourceBank = r.text();
    l.sourceAcct = r.text();
    l.reason = r.text();
    l.amount = r.number();
    l.confirmed = int(r.whole());
    l.reconciled = int(r.whole());
    l.tranDate = r.date();
    l.tranNum = r.whole();
    l.tranType = r.text();
    l.tranRef = r.text();
    // Read by its index, the last of the 16, and not through the FieldReader. As it is checked
    // before r.ok(), its message wins over that of an earlier bad field.
    const QString flag = fields.value(15).trimmed();
    if (flag != QLatin1String("0") && flag != QLatin1String("1")) {
        if (why)
            *why = QStringLiteral("CSHACCDET \"") + flag + QStringLiteral("\" is not 0 or 1.");
        return std::nullopt;
    }
    l.cshAccDet = flag.toInt();
    if (!r.ok(why))
        return std::nullopt;
    if (!l.tranDate.isValid()) {
        if (why)
            *why = QStringLiteral("The line has no transaction date.");
        return std::nullopt;
    }
    return l;
}

}  // namespace maintenance
