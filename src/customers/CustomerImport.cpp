#include "CustomerImport.h"

#include "platform/db/Transaction.h"
#include "platform/text/Csv.h"

#include <QFile>

#include <algorithm>

namespace customers {

QStringList importValues(const QStringList &fields)
{
    QStringList values;
    values.reserve(kImportPositions);
    // Every field but the last fills the next position, up to the thirteenth.
    const qsizetype leading = std::clamp<qsizetype>(fields.size() - 1, 0, kImportPositions - 1);
    for (qsizetype i = 0; i < leading; ++i)
        values << fields.at(i);
    while (values.size() < kImportPositions - 1)
        values << QString();
    values << fields.mid(leading).join(QLatin1Char(','));
    return values;
}

QStringList splitImportLine(const QString &line)
{
    const QList<text::CsvRecord> records = text::parseCsv(line);
    return importValues(records.isEmpty() ? QStringList() : records.first().fields);
}

CustomerInput importInput(const QStringList &values)
{
    const auto at = [&values](int position) { return position <= values.size() ? values.at(position - 1) : QString(); };
    CustomerInput in;
    in.code = at(1);
    in.fname = at(2);
    in.initials = at(3);
    in.lname = at(4);
    in.address1 = at(5);
    in.address2 = at(6);
    in.address3 = at(7);
    in.phoneNum = at(8);
    in.faxNum = at(9);
    in.emailId = at(10);
    in.postAddr1 = at(11);
    in.postAddr2 = at(12);
    in.postAddr3 = at(13);
    in.postZone = at(14);
    in.lastJobNo.clear();
    return in;
}

Outcome importLine(const db::Database &db, int coyCode, const QString &line)
{
    return createCustomer(db, coyCode, importInput(splitImportLine(line)), CodeScope::Company, nullptr,
                          InputSource::File);
}

namespace {

bool isEmptyLine(const text::CsvRecord &record)
{
    return record.fields.size() == 1 && record.fields.first().isEmpty();
}

Outcome importRecord(const db::Database &db, int coyCode, const text::CsvFile &file, const text::CsvRecord &record)
{
    if (file.isDamaged(record))
        return Outcome::refused(damagedLineReason());
    return createCustomer(db, coyCode, importInput(importValues(record.fields)), CodeScope::Company, nullptr,
                          InputSource::File);
}

}  // namespace

ImportResult importFile(const db::Database &db, int coyCode, const QString &path)
{
    ImportResult result;
    const text::CsvFile file = text::readCsvFile(path, kLargestImportFile);
    if (!file.error.isEmpty() && file.unclosedQuoteLine == 0) {
        result.fileError = file.error;
        return result;
    }
    QList<text::CsvRecord> lines = file.records;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (isEmptyLine(lines.at(i))) {
            lines.resize(i);
            break;
        }
    // A quoted value that is never closed swallowed the rest of the file: the lines before it are
    // imported, and it is the line that fails.
    const bool unclosedAtEnd = file.unclosedQuoteLine > 0 && lines.size() == file.records.size();
    const auto stopAt = [&](int lineNo, const Outcome &why) {
        ++result.counter;
        result.failedLine = lineNo;
        result.failure = why;
        result.lastImported = false;
        return result;
    };

    // The lines are saved a batch at a time, each batch one transaction (a commit waits for the
    // disk, and one per line made a large file slow). A refused line ends the batch with the
    // lines before it saved; when the engine fails on a line the whole batch is undone and its
    // lines are saved one by one up to that line, so that it is reported with its cause and
    // nothing of it stays.
    qsizetype next = 0;
    while (next < lines.size()) {
        const qsizetype end = std::min(next + kImportBatchLines, lines.size());
        qsizetype saved = 0;
        Outcome refusal;
        bool failed = false;
        {
            db::Transaction tx(db);
            failed = !tx.isActive();
            for (qsizetype i = next; i < end && !failed && refusal.ok; ++i) {
                // Inside the batch's transaction a refusal comes before anything of the line is
                // written and leaves the batch as it is.
                refusal = importRecord(db, coyCode, file, lines.at(i));
                if (refusal.error.isSet())
                    failed = true;
                else if (refusal.ok)
                    ++saved;
            }
            if (!failed && !tx.commit())
                failed = true;
        }
        if (failed) {
            for (qsizetype i = next; i < end; ++i) {
                const Outcome one = importRecord(db, coyCode, file, lines.at(i));
                if (!one)
                    return stopAt(lines.at(i).lineNo, one);
                ++result.counter;
                ++result.imported;
                result.lastImported = true;
            }
            next = end;
            continue;
        }
        result.counter += int(saved);
        result.imported += int(saved);
        result.lastImported = saved > 0;
        if (!refusal.ok)
            return stopAt(lines.at(next + saved).lineNo, refusal);
        next = end;
    }
    if (unclosedAtEnd)
        return stopAt(file.unclosedQuoteLine, Outcome::refused(QStringLiteral("Its quoted value has no closing quote.")));
    return result;
}

QString importedText(int counter) { return QString::number(counter) + QStringLiteral(" customers imported."); }

QString importFailedText(const ImportResult &result)
{
    if (result.failedLine == 0)
        return result.counter == 0 && result.imported == 0
                   ? QStringLiteral("Nothing was imported: the file is empty or its first line is empty.")
                   : QString();
    QString before;
    if (result.imported == 0)
        before = QStringLiteral("No customer was imported.");
    else if (result.imported == 1)
        before = QStringLiteral("The 1 customer before it was imported.");
    else
        before = QStringLiteral("The %1 customers before it were imported.").arg(result.imported);
    return QStringLiteral("Line %1 was not imported: %2 %3").arg(result.failedLine).arg(result.failure.text(), before);
}

QString damagedLineReason()
{
    return QStringLiteral("It holds characters that are not UTF-8 text (the file is damaged there).");
}

}  // namespace customers
