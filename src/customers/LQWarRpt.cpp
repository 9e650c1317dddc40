/*
 * Turns the chosen filters into one parameterised query on CLICONTACT, loads the result into
 * memory and lays it out as a printable report. The filter fields must be set first: rowsSql()
 * writes the conditions and rowsParams() supplies their values under the same tests. readRows()
 * runs the pair and fills rows, adding customer names on the way. report() works from rows and the
 * fields without touching the database, so it belongs after a successful readRows().
 */
#include "LQWarRpt.h"

#include "data/CustomerKeys.h"

#include "platform/db/Query.h"
#include "platform/ui/Format.h"

#include <QHash>

namespace {

const QString kRangeMask = QStringLiteral("d mmm yyyy");
const QString kFinishMask = QStringLiteral("dddd mmmm yyyy");

// Column edges, mm from the left margin.
constexpr double kReasonLeft = 32, kStartsRight = 118, kFinishesRight = 190;

}  // namespace

QString TWarrantyReportForm::title() { return QStringLiteral("Registrations report"); }

// Company and date range are tested in every run; kind, customer and status only when in use. A
// placeholder added here needs its value in rowsParams() under the same condition, or statement
// and bindings no longer match.
QString TWarrantyReportForm::rowsSql() const
{
    QString sql = QStringLiteral("SELECT * FROM CLICONTACT WHERE COYCODE = :iCoyCode");
    if (!sConCode.isEmpty())
        sql += QStringLiteral(" AND CONCODE = :sConCode");
    if (bSelectedCustomer)
        sql += QStringLiteral(" AND CLIENTCOY = :sClientCoy");
    sql += QStringLiteral(" AND (CONDATE BETWEEN :BegDate AND :EndDate)");
    // Any status but these two, "ALL" included, adds no condition, so open and closed actions are
    // listed together.
    if (sStatus == QLatin1String("OPEN") || sStatus == QLatin1String("CLOSED"))
        sql += QStringLiteral(" AND CLOSED = :iClosed");
    // Rows of one finish date in the order they were recorded.
    return sql + QStringLiteral(" ORDER BY CONDATE, rowid");
}

QVariantMap TWarrantyReportForm::rowsParams() const
{
    QVariantMap params{{QStringLiteral("iCoyCode"), iCoyCode},
                       {QStringLiteral("BegDate"), dFrom},
                       {QStringLiteral("EndDate"), dTo}};
    if (!sConCode.isEmpty())
        params.insert(QStringLiteral("sConCode"), sConCode);
    // The statement compares CLIENTCOY, so the typed code is first combined with the company into
    // a key.
    if (bSelectedCustomer)
        params.insert(QStringLiteral("sClientCoy"), data::customerKey(sCliCode, iCoyCode));
    if (sStatus == QLatin1String("OPEN") || sStatus == QLatin1String("CLOSED"))
        params.insert(QStringLiteral("iClosed"), sStatus == QLatin1String("CLOSED") ? 1 : 0);
    return params;
}

bool TWarrantyReportForm::readRows(const db::Database &db, QString *error)
{
    // Emptied before anything can fail, so a second read does not add to the first. If a name
    // lookup fails midway, the rows read so far remain; use them only when the result is true.
    rows.clear();
    auto failed = [&](const db::Query &q) {
        if (error)
            *error = q.lastError().cause();
        return false;
    };
    db::Query q(db, rowsSql());
    const QVariantMap params = rowsParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    if (!q.open())
        return failed(q);

    // Each customer's name is read once, by its key, however often its heading prints.
    QHash<QString, QString> names;
    db::Query name(db, QStringLiteral("SELECT CLICODE, FULLNAME FROM CLIENTS WHERE CLIENTCOY = :sClientCoy LIMIT 1"));
    for (; !q.eof(); q.next()) {
        WarrantyReportRow row;
        // Trimmed because report() groups on this value: "AB" with and without trailing blanks
        // must count as one customer.
        row.cliCode = q.str(QStringLiteral("CLICODE")).trimmed();
        row.matCode = q.str(QStringLiteral("MATCODE"));
        row.reason = q.str(QStringLiteral("CONDESC"));
        row.starts = q.date(QStringLiteral("OPENDATE"));
        row.finishes = q.date(QStringLiteral("CONDATE"));
        row.finishTime = q.str(QStringLiteral("FINACT"));
        const QString key = q.str(QStringLiteral("CLIENTCOY")).trimmed();
        auto known = names.constFind(key);
        // A missing customer is remembered too, as an empty name, so 50 rows with one such key
        // cost one lookup.
        if (known == names.constEnd()) {
            name.bind(QStringLiteral("sClientCoy"), key);
            if (!name.open())
                return failed(name);
            known = names.insert(key, name.isEmpty() ? QString() : name.str(QStringLiteral("FULLNAME")));
        }
        row.fullName = *known;
        rows << row;
    }
    return true;
}

std::unique_ptr<report::Report> TWarrantyReportForm::report() const
{
    auto rpt = std::make_unique<report::Report>(caption);
    // A4 is 210 mm wide, so margins of 10 leave 190 mm, exactly the right edge of the last column
    // (kFinishesRight).
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    rpt->setExports(report::allExportFormats());
    rpt->setPrintIfEmpty(true);

    report::Band &titleBand = rpt->titleBand(16);
    titleBand.text(bSelectedCustomer ? QStringLiteral("Registration report for selected customer.")
                                     : QStringLiteral("Registration report for all customers."))
        .centreAcross(1)
        .size(12)
        .bold()
        .underline();
    titleBand.text(QStringLiteral("For Registrations that expire between  ") + ui::formatDate(dFrom, kRangeMask)
                   + QStringLiteral(" and ") + ui::formatDate(dTo, kRangeMask))
        .centreAcross(8);

    report::Band &headings = rpt->columnHeader(7);
    headings.text(QStringLiteral("Item Code ")).at(0, 1).bold().underline();
    headings.text(QStringLiteral("Description ")).at(kReasonLeft, 1).bold().underline();
    headings.text(QStringLiteral("Purchased on")).rightTo(kStartsRight, 1).bold().underline();
    headings.text(QStringLiteral("Finishes on")).rightTo(kFinishesRight, 1).bold().underline();

    // Values are matched to these names by position, so add() below must keep this order. FINISHES
    // is not a table column but text joined from the finish date, "At :" and the finish time.
    auto data = std::make_shared<report::ListData>(QStringList{QStringLiteral("CLICODE"), QStringLiteral("FULLNAME"),
                                                               QStringLiteral("MATCODE"), QStringLiteral("CONDESC"),
                                                               QStringLiteral("OPENDATE"), QStringLiteral("FINISHES")});
    for (const WarrantyReportRow &r : rows)
        data->add({r.cliCode, r.fullName, r.matCode, r.reason, r.starts,
                   ui::formatDate(r.finishes, kFinishMask) + QStringLiteral(" ") + QStringLiteral("At :")
                       + QStringLiteral(" ") + r.finishTime});
    rpt->setData(data);

    // Rows arrive in date order, so customers A, A, B, A give three headings.
    report::Group &customer = rpt->addGroup(QStringLiteral("CLICODE"));
    report::Band &heading = customer.header(8);
    heading.text(QStringLiteral("Customer  :")).at(0, 2).bold().underline();
    heading.field(QStringLiteral("CLICODE")).box(22, 2, 28);
    heading.field(QStringLiteral("FULLNAME")).box(52, 2, 100);

    report::Band &line = rpt->detail(5);
    // The box is 30 mm wide, which leaves a 2 mm gap before the description at 32.
    line.field(QStringLiteral("MATCODE")).box(0, 0.5, kReasonLeft - 2);
    line.field(QStringLiteral("CONDESC")).box(kReasonLeft, 0.5, 62);
    // The start date is stored as a date and needs its mask here; FINISHES is already formatted
    // text.
    line.field(QStringLiteral("OPENDATE"), kRangeMask).rightTo(kStartsRight, 0.5);
    line.field(QStringLiteral("FINISHES")).rightTo(kFinishesRight, 0.5);
    return rpt;
}
