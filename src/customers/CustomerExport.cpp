#include "CustomerExport.h"

#include "data/CompanyKeys.h"

#include "platform/db/Query.h"

#include <QFile>

namespace customers {

namespace {

// The columns of a line after the full name, in the order of the header.
const char *const kAddressColumns[] = {"POSTADDR1", "POSTADDR2", "POSTADDR3", "POSTZONE", "ADDRESS1",
                                       "ADDRESS2",  "ADDRESS3",  "PHONENUM",  "FAXNUM",   "EMAILID"};

QString rightTrimmed(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

}  // namespace

QString exportFileName() { return QStringLiteral("VYCustomers.csv"); }

QString exportHeaderLine()
{
    return QStringLiteral("Full Name,Postal Address 1,Postal Address 2,Postal Address 3,Post Zone,Physcial Address 1,"
                          "Physical Address 2,Physical Address 3,Phone No.,Fax Number,Email Id");
}

QString csvValue(const QString &value)
{
    const QString v = rightTrimmed(value);
    const bool quoted = v.contains(QLatin1Char(',')) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\n'))
                        || v.contains(QLatin1Char('\r'));
    if (!quoted)
        return v;
    QString out = v;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString csvLine(const QStringList &values)
{
    QStringList out;
    out.reserve(values.size());
    for (const QString &v : values)
        out << csvValue(v);
    return out.join(QLatin1Char(','));
}

QString exportSql()
{
    // Each customer with its own address row: the first row under its key, found by the key's
    // tag; a customer without one gives no row.
    QString columns = QStringLiteral("C.FULLNAME");
    for (const char *c : kAddressColumns)
        columns += QStringLiteral(", W.") + QLatin1String(c);
    return QStringLiteral("SELECT ") + columns
           + QStringLiteral(" FROM CLIENTS C JOIN CLIWIP W ON W.rowid = (SELECT A.rowid FROM CLIWIP A "
                            "WHERE A.CLIENTCOY = C.CLIENTCOY ORDER BY A.rowid LIMIT 1) "
                            "WHERE C.COYCODE = :sCoyCode ORDER BY C.rowid");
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
    ExportResult result;
    result.customers = exportCount(db, coyCode);
    db::Query rows(db, exportSql());
    rows.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    if (!rows.open()) {
        result.error = rows.lastError().cause();
        return result;
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray lineEnd("\r\n");
    const auto write = [&](const QString &line) {
        return file.write(line.toUtf8()) >= 0 && file.write(lineEnd) == lineEnd.size();
    };
    if (!write(exportHeaderLine())) {
        result.error = file.errorString();
        return result;
    }
    QStringList values;
    for (; !rows.eof(); rows.next()) {
        values.clear();
        values << rows.str(QStringLiteral("FULLNAME"));
        for (const char *c : kAddressColumns)
            values << rows.str(QLatin1String(c));
        if (!write(csvLine(values))) {
            result.error = file.errorString();
            return result;
        }
        ++result.written;
        if (progress)
            progress(result.written);
    }
    if (!file.flush()) {
        result.error = file.errorString();
        return result;
    }
    file.close();
    result.ok = true;
    return result;
}

}  // namespace customers
