#include "CustomerImport.h"

#include "platform/ini/TextEncodings.h"

#include <QFile>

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
    const QStringList lines = linesOf(ini::decodeText(bytes));
    for (const QString &line : lines) {
        if (line.isEmpty())
            break;
        ++result.counter;
        result.failure = importLine(db, coyCode, line);
        result.lastImported = result.failure.ok;
        if (!result.lastImported)
            break;
    }
    return result;
}

QString importedText(int counter) { return QString::number(counter) + QStringLiteral(" customers imported."); }

QString importFailedText()
{
    return QStringLiteral("Importing of customer file failed.  Check customer maintenance to find which one it failed on.");
}

}  // namespace customers
