#include "CustomerExport.h"

#include "data/CompanyKeys.h"

#include "platform/db/Query.h"
#include "platform/text/Csv.h"

#include <QFile>

namespace customers {

namespace {

// The columns of a line after the full name, in the order of the header.
const char *const kAddressColumns[] = {"POSTADDR1", "POSTADDR2", "POSTADDR3", "POSTZONE", "ADDRESS1",
                                       "ADDRESS2",  "ADDRESS3",  "PHONENUM",  "FAXNUM",   "EMAILID"};

// Appends one value as the file holds it: without its trailing blanks, made safe from being
// read as a formula, and quoted, its quotes doubled, when it holds a comma, a quote or a line
// break.
void appendValue(QString &line, const QString &value)
{
    qsizetype n = value.size();
    while (n > 0 && value.at(n - 1).isSpace())
        --n;
    line += text::csvField(value.left(n));
}

}  // namespace

QString exportFileName() { return QStringLiteral("VYCustomers.csv"); }

QString exportHeaderLine()
{
    return QStringLiteral("Full Name,Postal Address 1,Postal Address 2,Postal Address 3,Post Zone,Physcial Address 1,"
                          "Physical Address 2,Physical Address 3,Phone No.,Fax Number,Email Id");
}

QString exportSql()
{
    // Each customer with its own address row: the first row under its key, found by the key's
    // tag; a customer without one gives no row.
    // The customers are read a block at a time, each block after the last customer of the one
    // before, so that a large company is never held in memory whole.
    QString columns = QStringLiteral("C.rowid AS RECNO, C.FULLNAME");
    for (const char *c : kAddressColumns)
        columns += QStringLiteral(", W.") + QLatin1String(c);
    return QStringLiteral("SELECT ") + columns
           + QStringLiteral(" FROM CLIENTS C JOIN CLIWIP W ON W.rowid = (SELECT A.rowid FROM CLIWIP A "
                            "WHERE A.CLIENTCOY = C.CLIENTCOY ORDER BY A.rowid LIMIT 1) "
                            "WHERE C.COYCODE = :sCoyCode AND C.rowid > :iAfter ORDER BY C.rowid LIMIT :iRows");
}

int exportCount(const db::Database &db, int coyCode)
{
    db::Query q(db, QStringLiteral("SELECT COUNT(*) AS N FROM CLIENTS WHERE COYCODE = :sCoyCode"));
    q.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    return q.open() ? int(q.integer(QStringLiteral("N"))) : 0;
}

ExportResult exportCustomers(const db::Database &db, int coyCode, const QString &path,
                             const std::function<void(int written)> &progress)
{
    constexpr int kBlockRows = 1000;
    ExportResult result;
    result.customers = exportCount(db, coyCode);
    db::Query rows(db, exportSql());
    rows.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    rows.bind(QStringLiteral("iRows"), kBlockRows);
    const auto readBlock = [&](qint64 after) {
        rows.bind(QStringLiteral("iAfter"), after);
        if (rows.open())
            return true;
        result.error = rows.lastError().cause();
        return false;
    };
    if (!readBlock(0))
        return result;

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        result.error = file.errorString();
        return result;
    }
    // Lines are gathered and written a block at a time.
    QByteArray block = exportHeaderLine().toUtf8() + "\r\n";
    const auto flush = [&] {
        const bool written = file.write(block) == block.size();
        block.clear();
        if (!written)
            result.error = file.errorString();
        return written;
    };
    QStringList fields{QStringLiteral("FULLNAME")};
    for (const char *c : kAddressColumns)
        fields << QString::fromLatin1(c);
    const QString recNo = QStringLiteral("RECNO");
    QString line;
    for (;;) {
        int read = 0;
        qint64 last = 0;
        for (; !rows.eof(); rows.next()) {
            line.clear();
            for (qsizetype f = 0; f < fields.size(); ++f) {
                if (f)
                    line += QLatin1Char(',');
                appendValue(line, rows.str(fields.at(f)));
            }
            block += line.toUtf8();
            block += "\r\n";
            last = rows.integer(recNo);
            ++read;
            ++result.written;
            if (progress)
                progress(result.written);
        }
        if (!flush())
            return result;
        if (read < kBlockRows || !readBlock(last))
            break;
    }
    if (!result.error.isEmpty())
        return result;
    if (!file.flush()) {
        result.error = file.errorString();
        return result;
    }
    file.close();
    result.ok = true;
    return result;
}

}  // namespace customers
