#include "InvoiceRecords.h"

#include "data/CompanyKeys.h"
#include "data/CustomerKeys.h"
#include "data/InvoiceKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"
#include "platform/money/Money.h"
#include "platform/ui/Search.h"

#include <QDir>

namespace invoicing {

namespace {

const QString kCustomerColumns =
    QStringLiteral("C.rowid AS RECNO, C.CLICODE, C.CLIENTCOY, C.FULLNAME, C.CANBILL, W.POSTADDR1, W.POSTADDR2, "
                   "W.POSTADDR3, W.POSTZONE, W.EMAILID");

// One row per customer: the address row is the first CLIWIP row of the key.
const QString kCustomerFrom = QStringLiteral(
    " FROM CLIENTS C LEFT JOIN CLIWIP W ON W.rowid = "
    "(SELECT W2.rowid FROM CLIWIP W2 WHERE W2.CLIENTCOY = C.CLIENTCOY ORDER BY W2.rowid LIMIT 1)");

InvoiceCustomer customerOf(const db::Query &q)
{
    InvoiceCustomer c;
    c.recNo = q.integer(QStringLiteral("RECNO"));
    c.cliCode = q.str(QStringLiteral("CLICODE")).trimmed();
    c.clientCoy = q.str(QStringLiteral("CLIENTCOY")).trimmed();
    c.fullName = q.str(QStringLiteral("FULLNAME"));
    c.closed = q.integer(QStringLiteral("CANBILL")) == 0;
    c.postAddr1 = q.str(QStringLiteral("POSTADDR1"));
    c.postAddr2 = q.str(QStringLiteral("POSTADDR2"));
    c.postAddr3 = q.str(QStringLiteral("POSTADDR3"));
    c.postZone = q.str(QStringLiteral("POSTZONE"));
    c.emailId = q.str(QStringLiteral("EMAILID"));
    return c;
}

std::optional<InvoiceCustomer> oneCustomer(const db::Database &db, const QString &where, const QVariantMap &values)
{
    db::Query q(db, QStringLiteral("SELECT ") + kCustomerColumns + kCustomerFrom + QStringLiteral(" WHERE ") + where);
    for (auto it = values.begin(); it != values.end(); ++it)
        q.bind(it.key(), it.value());
    if (!q.open() || q.isEmpty())
        return std::nullopt;
    return customerOf(q);
}

CustomerJob jobOf(const db::Query &q)
{
    CustomerJob job;
    job.jobNo = q.str(QStringLiteral("JOBNO")).trimmed();
    job.barCode = q.str(QStringLiteral("CLIJOBNO")).trimmed();
    job.jobLink = q.str(QStringLiteral("CLIJOBLINK")).trimmed();
    job.desc = q.str(QStringLiteral("DESC"));
    job.itemId = q.str(QStringLiteral("ITEMID")).trimmed();
    return job;
}

std::optional<CustomerJob> oneJob(const db::Database &db, int coyCode, const QString &clientCoy,
                                  const QString &column, const QString &value)
{
    if (value.trimmed().isEmpty())
        return std::nullopt;
    db::Query q(db, QStringLiteral("SELECT JOBNO, CLIJOBNO, CLIJOBLINK, DESC, ITEMID FROM CLIJOBS WHERE %1 = :sValue "
                                   "AND COYCODE = :sCoyCode AND CLIENTCOY = :sClientCoy ORDER BY rowid LIMIT 1")
                        .arg(column));
    q.bind(QStringLiteral("sValue"), value.trimmed());
    q.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    q.bind(QStringLiteral("sClientCoy"), clientCoy);
    if (!q.open() || q.isEmpty())
        return std::nullopt;
    return jobOf(q);
}

}  // namespace

InvoiceCompany readInvoiceCompany(const db::Database &db, int coyCode)
{
    InvoiceCompany c;
    db::Query q(db, QStringLiteral("SELECT rowid AS RECNO, BUSNAME, GSTENABLED, GSTEXCL, GSTPERCENT, USETABLE1, "
                                   "USETABLE2 FROM LQCNTRL WHERE COYCODE = :iCoyCode ORDER BY rowid LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    if (!q.open() || q.isEmpty())
        return c;
    c.recNo = q.integer(QStringLiteral("RECNO"));
    c.busName = q.str(QStringLiteral("BUSNAME"));
    c.gstEnabled = q.integer(QStringLiteral("GSTENABLED")) == 1;
    c.pricesIncludeGst = q.integer(QStringLiteral("GSTEXCL")) != 1;
    c.gstPercent = q.num(QStringLiteral("GSTPERCENT"));
    c.addTax = q.integer(QStringLiteral("USETABLE1")) == 1;
    c.autoNo = q.integer(QStringLiteral("USETABLE2")) == 1;
    return c;
}

double lineGst(const InvoiceCompany &company, double amount, bool zeroRated)
{
    if (!company.gstEnabled || zeroRated)
        return 0.0;
    return company.pricesIncludeGst ? money::gstContent(amount, company.gstPercent)
                                    : money::gstOfExclusive(amount, company.gstPercent);
}

double jobChargeGst(const InvoiceCompany &company, double amount)
{
    if (!company.gstEnabled || company.gstPercent == 0.0)
        return 0.0;
    return amount * company.gstPercent / 100.0;
}

QDate defaultDueDate(const QDate &today)
{
    const QDate next = today.addMonths(1);
    return QDate(next.year(), next.month(), 20);
}

// ---- customers

QString InvoiceCustomer::label() const
{
    QString text = cliCode + QLatin1Char(' ') + fullName;
    if (closed)
        text += QStringLiteral(" and is closed.");
    return text;
}

std::optional<InvoiceCustomer> customerAt(const db::Database &db, qint64 recNo)
{
    return oneCustomer(db, QStringLiteral("C.rowid = :iRecNo"), {{QStringLiteral("iRecNo"), recNo}});
}

std::optional<InvoiceCustomer> findInvoiceCustomer(const db::Database &db, int coyCode, const QString &cliCode)
{
    if (cliCode.trimmed().isEmpty())
        return std::nullopt;
    return oneCustomer(db, QStringLiteral("C.COYCODE = :sCoyCode AND C.CLICODE = :sCliCode ORDER BY C.rowid LIMIT 1"),
                       {{QStringLiteral("sCoyCode"), data::companyText(coyCode)},
                        {QStringLiteral("sCliCode"), cliCode.trimmed()}});
}

std::optional<qint64> customerNeighbour(const db::Database &db, int coyCode, qint64 fromRecNo, Move move)
{
    QString where = QStringLiteral("COYCODE = :sCoyCode");
    QString order = QStringLiteral(" ORDER BY rowid");
    switch (move) {
    case Move::First:
        break;
    case Move::Last:
        order = QStringLiteral(" ORDER BY rowid DESC");
        break;
    case Move::Next:
        where += QStringLiteral(" AND rowid > :iRecNo");
        break;
    case Move::Prior:
        where += QStringLiteral(" AND rowid < :iRecNo");
        order = QStringLiteral(" ORDER BY rowid DESC");
        break;
    }
    db::Query q(db, QStringLiteral("SELECT rowid AS RECNO FROM CLIENTS WHERE ") + where + order + QStringLiteral(" LIMIT 1"));
    q.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    if (move == Move::Next || move == Move::Prior)
        q.bind(QStringLiteral("iRecNo"), fromRecNo);
    if (!q.open() || q.isEmpty())
        return std::nullopt;
    return q.integer(QStringLiteral("RECNO"));
}

std::optional<QString> customerCodeContaining(const db::Database &db, int coyCode, const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    db::Query q(db, QStringLiteral("SELECT C.CLICODE FROM CLIENTS C WHERE ")
                        + ui::search::condition(QStringLiteral("C.CLICODE"), QStringLiteral(":sCliCode"))
                        + QStringLiteral(" AND C.COYCODE = :iCoyCode ORDER BY C.rowid LIMIT 1"));
    q.bind(QStringLiteral("sCliCode"), ui::search::pattern(typed));
    q.bind(QStringLiteral("iCoyCode"), data::companyText(coyCode));
    if (!q.open() || q.isEmpty())
        return std::nullopt;
    return q.str(QStringLiteral("CLICODE")).trimmed();
}

std::optional<QString> customerCodeByLastName(const db::Database &db, int coyCode, const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    db::Query q(db, QStringLiteral("SELECT C.CLICODE FROM CLIENTS C WHERE ")
                        + ui::search::condition(QStringLiteral("C.LNAME"), QStringLiteral(":sLName"))
                        + QStringLiteral(" AND C.COYCODE = :iCoyCode ORDER BY C.LNAME, C.rowid LIMIT 1"));
    q.bind(QStringLiteral("sLName"), ui::search::pattern(typed));
    q.bind(QStringLiteral("iCoyCode"), data::companyText(coyCode));
    if (!q.open() || q.isEmpty())
        return std::nullopt;
    return q.str(QStringLiteral("CLICODE")).trimmed();
}

// ---- jobs

bool customerHasJobs(const db::Database &db, int coyCode, const QString &clientCoy)
{
    db::Query q(db, QStringLiteral("SELECT 1 FROM CLIJOBS WHERE CLIENTCOY = :sClientCoy AND COYCODE = :sCoyCode LIMIT 1"));
    q.bind(QStringLiteral("sClientCoy"), clientCoy);
    q.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    return q.open() && !q.isEmpty();
}

std::optional<CustomerJob> findCustomerJob(const db::Database &db, int coyCode, const QString &clientCoy,
                                           const QString &text)
{
    if (auto job = oneJob(db, coyCode, clientCoy, QStringLiteral("JOBNO"), text))
        return job;
    return oneJob(db, coyCode, clientCoy, QStringLiteral("CLIJOBNO"), text);
}

std::optional<CustomerJob> jobNumbered(const db::Database &db, int coyCode, const QString &clientCoy,
                                       const QString &jobNo)
{
    return oneJob(db, coyCode, clientCoy, QStringLiteral("JOBNO"), jobNo);
}

bool hasUnbilledTime(const db::Database &db, int coyCode, const QString &jobNo)
{
    db::Query q(db, QStringLiteral("SELECT 1 FROM TSLEDGER WHERE COYCODE = :iCoyCode AND JOBNO = :sJobNo "
                                   "AND BILLED = :iBilled LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sJobNo"), jobNo.trimmed());
    q.bind(QStringLiteral("iBilled"), 0);
    return q.open() && !q.isEmpty();
}

// ---- the addressee

std::optional<QString> invoiceContactCode(const db::Database &db, const QString &clientCoy, const QString &invNum)
{
    db::Query q(db, QStringLiteral("SELECT CONCODE FROM LQINVCON WHERE CLIENTCOY = :sClientCoy AND INVNUM = :sInvNum "
                                   "ORDER BY rowid LIMIT 1"));
    q.bind(QStringLiteral("sClientCoy"), clientCoy);
    q.bind(QStringLiteral("sInvNum"), invNum.trimmed());
    if (!q.open() || q.isEmpty())
        return std::nullopt;
    return q.str(QStringLiteral("CONCODE")).trimmed();
}

std::optional<QString> contactName(const db::Database &db, const QString &clientCoy, const QString &contCode)
{
    if (contCode.trimmed().isEmpty())
        return std::nullopt;
    db::Query q(db, QStringLiteral("SELECT FIRSTNAME, LASTNAME FROM CONTACTS WHERE CLIENTCOY = :sClientCoy "
                                   "AND CONTCODE = :sContCode ORDER BY rowid LIMIT 1"));
    q.bind(QStringLiteral("sClientCoy"), clientCoy);
    q.bind(QStringLiteral("sContCode"), contCode.trimmed());
    if (!q.open() || q.isEmpty())
        return std::nullopt;
    return q.str(QStringLiteral("FIRSTNAME")).trimmed() + QLatin1Char(' ') + q.str(QStringLiteral("LASTNAME")).trimmed();
}

Outcome saveInvoiceContact(const db::Database &db, int coyCode, const QString &cliCode, const QString &invNum,
                           const QString &contact)
{
    const QString clientCoy = data::customerKey(cliCode, coyCode);
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError());
    db::Table rows(db, QStringLiteral("LQINVCON"));
    rows.setIndexName(QStringLiteral("CLIENTCOY"));
    rows.setRange(clientCoy);
    if (!rows.open())
        return Outcome::failed(rows.lastError());
    if (rows.locate(QStringLiteral("INVNUM"), invNum.trimmed())) {
        if (rows.str(QStringLiteral("CONCODE")).trimmed() == contact.trimmed())
            return Outcome::done(rows.recNo());
        if (!rows.remove())
            return Outcome::failed(rows.lastError());
    }
    rows.insert();
    rows.setValue(QStringLiteral("CLICODE"), cliCode.trimmed());
    rows.setValue(QStringLiteral("INVCLIENT"), data::contactKey(invNum, cliCode));
    rows.setValue(QStringLiteral("CLIENTCOY"), clientCoy);
    rows.setValue(QStringLiteral("COYCODE"), coyCode);
    rows.setValue(QStringLiteral("INVNUM"), invNum.trimmed());
    rows.setValue(QStringLiteral("CONCODE"), contact.trimmed());
    if (!rows.post()) {
        const db::Error e = rows.lastError();
        rows.cancel();
        return Outcome::failed(e);
    }
    const qint64 recNo = rows.recNo();
    if (!tx.commit())
        return Outcome::failed(tx.lastError());
    return Outcome::done(recNo);
}

Outcome removeInvoiceContact(const db::Database &db, const QString &clientCoy, const QString &invNum)
{
    db::Query q(db, QStringLiteral("DELETE FROM LQINVCON WHERE CLIENTCOY = :sClientCoy AND INVNUM = :sInvNum"));
    q.bind(QStringLiteral("sClientCoy"), clientCoy);
    q.bind(QStringLiteral("sInvNum"), invNum.trimmed());
    if (!q.exec())
        return Outcome::failed(q.lastError());
    return Outcome::done();
}

// ---- files

QString commentsFile(const QString &dataFolder) { return QDir(dataFolder).filePath(QStringLiteral("InvComments.ini")); }

QString invoiceComment(const QString &dataFolder, const QString &invoiceNo)
{
    if (invoiceNo.trimmed().isEmpty())
        return {};
    return ini::IniFile(commentsFile(dataFolder)).readString(invoiceNo.trimmed(), QStringLiteral("Comment"));
}

bool writeInvoiceComment(const QString &dataFolder, const QString &invoiceNo, const QString &comment)
{
    ini::IniFile file(commentsFile(dataFolder));
    return file.writeString(invoiceNo.trimmed(), QStringLiteral("Comment"), comment);
}

bool deleteInvoiceComment(const QString &dataFolder, const QString &invoiceNo)
{
    ini::IniFile file(commentsFile(dataFolder));
    const QString section = invoiceNo.trimmed();
    if (!file.sectionExists(section))
        return true;
    return file.deleteKey(section, QStringLiteral("Comment")) && file.eraseSection(section);
}

QString tempAddressFile(const QString &dataFolder) { return QDir(dataFolder).filePath(QStringLiteral("TempAddr.ini")); }

QString tempAddressSection(const QString &invoiceNo, int coyCode)
{
    return invoiceNo.trimmed() + QLatin1Char('-') + QString::number(coyCode);
}

}  // namespace invoicing
