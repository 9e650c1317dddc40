#include "CustomerImport.h"

#include "platform/db/Transaction.h"
#include "platform/ini/TextEncodings.h"

#include <QFile>

#include <algorithm>

namespace customers {

QStringList splitImportLine(const QString &line)
{
    const QStringList parts = line.split(QLatin1Char(','));
    QStringList values;
    values.reserve(kImportPositions);
    // Every value but the last part fills the next position, up to the thirteenth.
    const qsizetype leading = std::min<qsizetype>(parts.size() - 1, kImportPositions - 1);
    for (qsizetype i = 0; i < leading; ++i)
        values << parts.at(i);
    while (values.size() < kImportPositions - 1)
        values << QString();
    values << parts.mid(leading).join(QLatin1Char(','));
    return values;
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

// The lines of the text, without their line ends (CR LF or LF).
QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

}  // namespace

ImportResult importFile(const db::Database &db, int coyCode, const QString &path)
{
    ImportResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.fileError = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.fileError = file.errorString();
        return result;
    }
    QStringList lines = linesOf(ini::decodeText(bytes));
    const qsizetype empty = lines.indexOf(QString());
    if (empty >= 0)
        lines.resize(empty);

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
                refusal = importLine(db, coyCode, lines.at(i));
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
                ++result.counter;
                result.failure = importLine(db, coyCode, lines.at(i));
                result.lastImported = result.failure.ok;
                if (!result.lastImported)
                    return result;
            }
            next = end;
            continue;
        }
        result.counter += int(saved);
        result.lastImported = saved > 0;
        if (!refusal.ok) {
            ++result.counter;
            result.failure = refusal;
            result.lastImported = false;
            return result;
        }
        next = end;
    }
    return result;
}

QString importedText(int counter) { return QString::number(counter) + QStringLiteral(" customers imported."); }

QString importFailedText()
{
    return QStringLiteral("Importing of customer file failed.  Check customer maintenance to find which one it failed on.");
}

}  // namespace customers
