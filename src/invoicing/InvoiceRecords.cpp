/*
 * Looks up the records around an invoice in the database and keeps two small ini files in the data
 * folder; each function is given its database or folder, so nothing is cached between calls. The
 * finders return only a customer's code or record number, which findInvoiceCustomer or customerAt
 * turns into a full customer. That customer's clientCoy is then the key which the job and contact
 * look-ups take. An empty optional stands for "not found", while writes answer with an Outcome or
 * a bool. In the database only LQINVCON is written; the other tables are just read.
 */
#include "InvoiceRecords.h"

#include "RowLookup.h"

#include "data/CompanyKeys.h"
#include "data/CustomerKeys.h"
#include "data/InvoiceKeys.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"
#include "platform/money/Money.h"
#include "platform/ui/Search.h"

#include <QDir>

namespace invoicing {

namespace {

// The customer's header with its first address row, in one statement.
std::optional<InvoiceCustomer> customerWhere(const db::Database &db, const QString &condition, const QVariantList &params)
{
    // The inner SELECT picks the lowest CLIWIP rowid of the customer, so several address rows
    // still give one result row. The LEFT JOIN keeps a customer who has no address row.
    // `condition` is pasted into the statement as it stands, so it must be fixed SQL with its
    // values passed in `params`.
    const QString sql = QStringLiteral(
        "SELECT C.rowid, C.CLICODE, C.CLIENTCOY, C.FULLNAME, C.CANBILL, W.POSTADDR1, W.POSTADDR2, W.POSTADDR3, "
        "W.POSTZONE, W.EMAILID FROM CLIENTS C LEFT JOIN CLIWIP W ON W.rowid = "
        "(SELECT W2.rowid FROM CLIWIP W2 WHERE W2.CLIENTCOY = C.CLIENTCOY ORDER BY W2.rowid LIMIT 1) WHERE ")
        + condition + QStringLiteral(" ORDER BY C.rowid LIMIT 1");
    QVariantList row;
    bool found = false;
    // A failed statement and a missing customer both end as an empty optional, so the caller can't
    // tell them apart.
    if (!db.selectRow(sql, params, row, found) || !found)
        return std::nullopt;
    InvoiceCustomer out;
    // Values are taken by position: a column added to or moved in the SELECT above shifts these
    // indexes too.
    out.recNo = row.value(0).toLongLong();
    out.cliCode = row.value(1).toString().trimmed();
    out.clientCoy = row.value(2).toString().trimmed();
    out.fullName = row.value(3).toString();
    // A null CANBILL converts to 0 as well and so counts as closed.
    out.closed = row.value(4).toLongLong() == 0;
    out.postAddr1 = row.value(5).toString();
    out.postAddr2 = row.value(6).toString();
    out.postAddr3 = row.value(7).toString();
    out.postZone = row.value(8).toString();
    out.emailId = row.value(9).toString();
    return out;
}

// Finds one job of the customer by the column the caller names, and is shared by the JOBNO and the
// bar-code look-ups. `column` becomes part of the SQL text, so pass only a literal column name;
// `value` is bound. A blank value returns nothing before any query, so it can't match a job whose
// column is empty.
std::optional<CustomerJob> oneJob(const db::Database &db, int coyCode, const QString &clientCoy,
                                  const QString &column, const QString &value)
{
    if (value.trimmed().isEmpty())
        return std::nullopt;
    // In SQLite the "+" also strips the column's affinity, so the bound company must already have
    // the type that is stored: the companyText form here, the plain integer in hasUnbilledTime.
    const auto j = RowLookup::first(db, QStringLiteral("CLIJOBS"),
                                    {QStringLiteral("JOBNO"), QStringLiteral("CLIJOBNO"), QStringLiteral("CLIJOBLINK"),
                                     QStringLiteral("DESC"), QStringLiteral("ITEMID")},
                                    // the "+" keep the look-up on the job's key, off the company's tag
                                    column + QStringLiteral(" = ? AND +COYCODE = ? AND CLIENTCOY = ?"),
                                    {value.trimmed(), data::companyText(coyCode), clientCoy});
    if (!j)
        return std::nullopt;
    CustomerJob job;
    job.jobNo = j->str(QStringLiteral("JOBNO")).trimmed();
    job.barCode = j->str(QStringLiteral("CLIJOBNO")).trimmed();
    job.jobLink = j->str(QStringLiteral("CLIJOBLINK")).trimmed();
    job.desc = j->str(QStringLiteral("DESC"));
    job.itemId = j->str(QStringLiteral("ITEMID")).trimmed();
    return job;
}

}  // namespace

// Reads the company's control row into plain flags. Without a row the defaults of InvoiceCompany
// come back, which means GST off and recNo 0, so test recNo to tell a missing row from a company
// that has GST switched off.
InvoiceCompany readInvoiceCompany(const db::Database &db, int coyCode)
{
    InvoiceCompany c;
    const auto row = RowLookup::first(db, QStringLiteral("LQCNTRL"),
                                      {QStringLiteral("BUSNAME"), QStringLiteral("GSTENABLED"), QStringLiteral("GSTEXCL"),
                                       QStringLiteral("GSTPERCENT"), QStringLiteral("USETABLE1"), QStringLiteral("USETABLE2"),
                                       QStringLiteral("BUSCODE"), QStringLiteral("NOMINUTES")},
                                      QStringLiteral("COYCODE = ?"), {coyCode});
    if (!row)
        return c;
    c.recNo = row->recNo();
    c.busName = row->str(QStringLiteral("BUSNAME"));
    c.gstEnabled = row->integer(QStringLiteral("GSTENABLED")) == 1;
    // The sense is turned round here: GSTEXCL 1 means exclusive prices, and any other value counts
    // as inclusive.
    c.pricesIncludeGst = row->integer(QStringLiteral("GSTEXCL")) != 1;
    c.gstPercent = row->num(QStringLiteral("GSTPERCENT"));
    c.addTax = row->integer(QStringLiteral("USETABLE1")) == 1;
    c.autoNo = row->integer(QStringLiteral("USETABLE2")) == 1;
    c.busCode = row->str(QStringLiteral("BUSCODE"));
    c.noMinutes = row->integer(QStringLiteral("NOMINUTES"));
    return c;
}

// The company's switch and the zero rating are settled first, so the price basis matters only for
// an amount that bears GST. The same amount gives different GST on the two bases, so `amount` must
// be on the basis that pricesIncludeGst states.
double lineGst(const InvoiceCompany &company, double amount, bool zeroRated)
{
    if (!company.gstEnabled || zeroRated)
        return 0.0;
    return company.pricesIncludeGst ? money::gstContent(amount, company.gstPercent)
                                    : money::gstOfExclusive(amount, company.gstPercent);
}

// Does not look at pricesIncludeGst, so the caller has to make sure the charges exclude GST. For
// example, 200.00 at 15 percent gives 200 * 15 / 100 = 30.00.
double jobChargeGst(const InvoiceCompany &company, double amount)
{
    if (!company.gstEnabled || company.gstPercent == 0.0)
        return 0.0;
    return amount * company.gstPercent / 100.0;
}

QDate defaultDueDate(const QDate &today)
{
    // Only the year and month of this date are used, so the shortening that addMonths does at
    // month ends is harmless: 31 January moves to the end of February and gives 20 February. 15
    // December gives 20 January of the next year.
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

// The row id alone decides, with no test of the company, so the record number should come from a
// look-up already limited to the right company, such as customerNeighbour.
std::optional<InvoiceCustomer> customerAt(const db::Database &db, qint64 recNo)
{
    return customerWhere(db, QStringLiteral("C.rowid = ?"), {recNo});
}

// The typed code is trimmed but compared for equality; customerCodeContaining is the look-up for
// part of a code.
std::optional<InvoiceCustomer> findInvoiceCustomer(const db::Database &db, int coyCode, const QString &cliCode)
{
    if (cliCode.trimmed().isEmpty())
        return std::nullopt;
    return customerWhere(db, QStringLiteral("C.COYCODE = ? AND C.CLICODE = ?"),
                         {data::companyText(coyCode), cliCode.trimmed()});
}

// Steps through the customers by comparing row ids instead of counting positions, so `fromRecNo`
// need not exist any more. With rows 3, 7 and 9, Next from 7 gives 9, Prior from 7 gives 3, and
// Next from 8 still gives 9. First and Last ignore `fromRecNo`.
std::optional<qint64> customerNeighbour(const db::Database &db, int coyCode, qint64 fromRecNo, Move move)
{
    QString condition = QStringLiteral("COYCODE = ?");
    QVariantList params{data::companyText(coyCode)};
    QString order = QStringLiteral("rowid");
    switch (move) {
    case Move::First:
        break;
    case Move::Last:
        order = QStringLiteral("rowid DESC");
        break;
    case Move::Next:
        condition += QStringLiteral(" AND rowid > ?");
        params << fromRecNo;
        break;
    case Move::Prior:
        condition += QStringLiteral(" AND rowid < ?");
        params << fromRecNo;
        // Descending order makes the nearest lower row come first; ascending, Prior from 9 in that
        // example would jump to 3 instead of 7.
        order = QStringLiteral("rowid DESC");
        break;
    }
    // No columns are asked for, because only the record number is used.
    const auto row = RowLookup::first(db, QStringLiteral("CLIENTS"), {}, condition, params, order);
    if (!row)
        return std::nullopt;
    return row->recNo();
}

std::optional<QString> customerCodeContaining(const db::Database &db, int coyCode, const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    // The parameters are positional: the pattern comes first here because its condition does,
    // while customerCodeByLastName has the company first. Reorder both lists together.
    const auto row = RowLookup::first(db, QStringLiteral("CLIENTS"), {QStringLiteral("CLICODE")},
                                      ui::search::condition(QStringLiteral("CLICODE")) + QStringLiteral(" AND COYCODE = ?"),
                                      {ui::search::pattern(typed), data::companyText(coyCode)});
    if (!row)
        return std::nullopt;
    return row->str(QStringLiteral("CLICODE")).trimmed();
}

std::optional<QString> customerCodeByLastName(const db::Database &db, int coyCode, const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    // The condition fixes the company, so the order is in effect by last name, and customers who
    // share a last name come by code. The result is the customer's code, not the name that was
    // matched.
    const auto row = RowLookup::first(db, QStringLiteral("CLIENTS"), {QStringLiteral("CLICODE")},
                                      QStringLiteral("COYCODE = ? AND ") + ui::search::condition(QStringLiteral("LNAME")),
                                      {data::companyText(coyCode), ui::search::pattern(typed)},
                                      QStringLiteral("COYCODE, LNAME, CLICODE"));
    if (!row)
        return std::nullopt;
    return row->str(QStringLiteral("CLICODE")).trimmed();
}

// ---- jobs

bool customerHasJobs(const db::Database &db, int coyCode, const QString &clientCoy)
{
    // CLIENTCOY does the narrowing, and the "+" leaves the company as a mere filter on those rows,
    // as in oneJob.
    return RowLookup::exists(db, QStringLiteral("CLIJOBS"), QStringLiteral("CLIENTCOY = ? AND +COYCODE = ?"),
                             {clientCoy, data::companyText(coyCode)});
}

std::optional<CustomerJob> findCustomerJob(const db::Database &db, int coyCode, const QString &clientCoy,
                                           const QString &text)
{
    // JOBNO takes precedence: if the text is one job's JOBNO and another job's bar-code number,
    // the first of these jobs is returned and the bar code is not tried.
    if (auto job = oneJob(db, coyCode, clientCoy, QStringLiteral("JOBNO"), text))
        return job;
    return oneJob(db, coyCode, clientCoy, QStringLiteral("CLIJOBNO"), text);
}

// Unlike findCustomerJob this has no fallback to the bar code, so a job found here has exactly the
// number asked for.
std::optional<CustomerJob> jobNumbered(const db::Database &db, int coyCode, const QString &clientCoy,
                                       const QString &jobNo)
{
    return oneJob(db, coyCode, clientCoy, QStringLiteral("JOBNO"), jobNo);
}

// The customer is not part of the condition; the job number is looked up within the whole company.
// A row whose BILLED is null does not satisfy BILLED = 0 and is not counted.
bool hasUnbilledTime(const db::Database &db, int coyCode, const QString &jobNo)
{
    return RowLookup::exists(db, QStringLiteral("TSLEDGER"), QStringLiteral("+COYCODE = ? AND JOBNO = ? AND BILLED = 0"),
                             {coyCode, jobNo.trimmed()});
}

// ---- the addressee

std::optional<QString> invoiceContactCode(const db::Database &db, const QString &clientCoy, const QString &invNum)
{
    // A row with a blank CONCODE gives an empty string, which differs from no row at all;
    // contactName answers nothing for such a code.
    const auto row = RowLookup::first(db, QStringLiteral("LQINVCON"), {QStringLiteral("CONCODE")},
                                      QStringLiteral("CLIENTCOY = ? AND INVNUM = ?"), {clientCoy, invNum.trimmed()});
    if (!row)
        return std::nullopt;
    return row->str(QStringLiteral("CONCODE")).trimmed();
}

std::optional<QString> contactName(const db::Database &db, const QString &clientCoy, const QString &contCode)
{
    if (contCode.trimmed().isEmpty())
        return std::nullopt;
    const auto row = RowLookup::first(db, QStringLiteral("CONTACTS"), {QStringLiteral("FIRSTNAME"), QStringLiteral("LASTNAME")},
                                      QStringLiteral("CLIENTCOY = ? AND CONTCODE = ?"), {clientCoy, contCode.trimmed()});
    if (!row)
        return std::nullopt;
    return row->str(QStringLiteral("FIRSTNAME")).trimmed() + QLatin1Char(' ') + row->str(QStringLiteral("LASTNAME")).trimmed();
}

// Replaces by deleting and inserting inside one transaction, so that a failed insert does not cost
// the invoice its former addressee. The returned Outcome carries the record number of the row that
// holds the contact, whether it was kept or newly inserted.
Outcome saveInvoiceContact(const db::Database &db, int coyCode, const QString &cliCode, const QString &invNum,
                           const QString &contact)
{
    // Built from the code and company here, whereas the readers are handed the key; both must give
    // the same text or the saved row won't be found again.
    const QString clientCoy = data::customerKey(cliCode, coyCode);
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError());
    db::Table rows(db, QStringLiteral("LQINVCON"));
    rows.setIndexName(QStringLiteral("CLIENTCOY"));
    // The range confines the table to this customer's rows, so the locate below can't hit the same
    // invoice number under another customer.
    rows.setRange(clientCoy);
    if (!rows.open())
        return Outcome::failed(rows.lastError());
    if (rows.locate(QStringLiteral("INVNUM"), invNum.trimmed())) {
        // The right contact is already stored: nothing has been written yet, so leaving without a
        // commit loses nothing.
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
        // The error is copied before cancel, so that cancelling can't replace the reason that is
        // reported.
        const db::Error e = rows.lastError();
        rows.cancel();
        return Outcome::failed(e);
    }
    const qint64 recNo = rows.recNo();
    if (!tx.commit())
        return Outcome::failed(tx.lastError());
    return Outcome::done(recNo);
}

// One statement removes all rows of the customer that carry this invoice number, should there be
// more than one.
Outcome removeInvoiceContact(const db::Database &db, const QString &clientCoy, const QString &invNum)
{
    if (!db.write(QStringLiteral("DELETE FROM LQINVCON WHERE CLIENTCOY = ? AND INVNUM = ?"), {clientCoy, invNum.trimmed()}))
        return Outcome::failed(db.lastError());
    return Outcome::done();
}

// ---- files

QString commentsFile(const QString &dataFolder) { return QDir(dataFolder).filePath(QStringLiteral("InvComments.ini")); }

namespace {

// A value of a settings file is one line of it: a line break in a comment would end the value
// there and turn the rest into lines of their own (a key, even a section, of another invoice).
// Breaks are written as "\n" and a backslash as "\\"; reading turns them back, and leaves any
// other backslash as it stands, as older files hold it.
QString escapedComment(const QString &comment)
{
    QString text = comment;
    // The pair must go first: with the lone carriage return replaced first, one CR LF would become
    // two line breaks. A comment therefore comes back with plain LF breaks, whichever kind it was
    // typed with.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out;
    out.reserve(text.size());
    // One pass over the characters keeps the two escapes apart, since a backslash written for a
    // line break is never itself doubled. The text C:\new is stored as C:\\new; undoubled, its \n
    // would be read back as a line break.
    for (const QChar c : std::as_const(text)) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else
            out += c;
    }
    return out;
}

QString unescapedComment(const QString &stored)
{
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        // The null character stands in past the end, so a single backslash at the very end matches
        // neither escape and is kept.
        const QChar next = i + 1 < stored.size() ? stored.at(i + 1) : QChar();
        if (c == QLatin1Char('\\') && next == QLatin1Char('n')) {
            out += QLatin1Char('\n');
            ++i;
        } else if (c == QLatin1Char('\\') && next == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            // Skipping the second backslash keeps it from starting another escape: the stored \\n
            // gives a backslash and the letter n, not a line break. An older C:\docs passes
            // through unchanged, as \d is no escape.
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

QString invoiceComment(const QString &dataFolder, const QString &invoiceNo)
{
    if (invoiceNo.trimmed().isEmpty())
        return {};
    return unescapedComment(
        ini::IniFile(commentsFile(dataFolder)).readString(invoiceNo.trimmed(), QStringLiteral("Comment")));
}

// invoiceComment returns nothing for a blank number without opening the file, so a comment can be
// read back only if it was written under a number that isn't blank.
bool writeInvoiceComment(const QString &dataFolder, const QString &invoiceNo, const QString &comment)
{
    ini::IniFile file(commentsFile(dataFolder));
    return file.writeString(invoiceNo.trimmed(), QStringLiteral("Comment"), escapedComment(comment));
}

bool deleteInvoiceComment(const QString &dataFolder, const QString &invoiceNo)
{
    ini::IniFile file(commentsFile(dataFolder));
    const QString section = invoiceNo.trimmed();
    // An invoice without a comment counts as success, so callers need not check first. Otherwise
    // the section is erased only after its key was deleted, and both steps must succeed.
    if (!file.sectionExists(section))
        return true;
    return file.deleteKey(section, QStringLiteral("Comment")) && file.eraseSection(section);
}

QString tempAddressFile(const QString &dataFolder) { return QDir(dataFolder).filePath(QStringLiteral("TempAddr.ini")); }

// Invoice 10023 of company 1 gives "10023-1". The company keeps equal invoice numbers of two
// companies apart; the comment file's sections hold the invoice number alone.
QString tempAddressSection(const QString &invoiceNo, int coyCode)
{
    return invoiceNo.trimmed() + QLatin1Char('-') + QString::number(coyCode);
}

namespace {
// Reader and writer share these names; changing one would leave the addresses already stored under
// the old key unread.
const QString kStreet = QStringLiteral("Street");
const QString kSuburb = QStringLiteral("Suburb");
const QString kCity = QStringLiteral("City");
const QString kPostZone = QStringLiteral("PostZone");
}  // namespace

DeliveryAddress readDeliveryAddress(const QString &dataFolder, const QString &invoiceNo, int coyCode)
{
    const ini::IniFile file(tempAddressFile(dataFolder));
    const QString section = tempAddressSection(invoiceNo, coyCode);
    // The values fill DeliveryAddress in the order its fields are declared. All four are strings,
    // so a swapped pair would still compile.
    return {file.readString(section, kStreet), file.readString(section, kSuburb), file.readString(section, kCity),
            file.readString(section, kPostZone)};
}

bool writeDeliveryAddress(const QString &dataFolder, const QString &invoiceNo, int coyCode,
                          const DeliveryAddress &address)
{
    ini::IniFile file(tempAddressFile(dataFolder));
    const QString section = tempAddressSection(invoiceNo, coyCode);
    // All four keys go in one call, with empty parts included, so a part left blank replaces what
    // an earlier address stored.
    return file.writeStrings({{section, kStreet, address.street},
                              {section, kSuburb, address.suburb},
                              {section, kCity, address.city},
                              {section, kPostZone, address.postZone}});
}

}  // namespace invoicing
