/*
 * Keeps the estimates of jobs: a header in VYQUOTES and its labour, materials and plant lines in
 * three tables, tied to it by company code and quote number. Writes run inside
 * data::postTogether() and answer with an Outcome, refused when a rule stops them and failed on a
 * database error. The line editors' amounts are worked out apart from the database, in
 * labourAmounts() and materialsAmounts(), and the line saves store them as given. From its stored
 * lines an estimate can be totalled, posted to the job-cost ledgers, turned into stock orders by
 * supplier, or copied to another job.
 */
#include "JobEstimates.h"

#include "data/CustomerKeys.h"
#include "data/JobKeys.h"
#include "data/OrderKeys.h"
#include "data/UnitOfWork.h"
#include "invoicing/RowLookup.h"

#include "platform/db/Query.h"
#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"

namespace jobs {

using invoicing::RateKind;
using invoicing::RowLookup;

QString descriptionNeededText() { return QStringLiteral("Must include a description!"); }
QString notCompleteText() { return QStringLiteral("This quote is not complete!"); }
QString estimateGoneText()
{
    return QStringLiteral("This quote/estimate is no longer on file; another user may have deleted it.");
}
QString materialsPriceNeededText() { return QStringLiteral("You must enter a unit price."); }
QString noRatesText() { return QStringLiteral("Please create cost and charge rates for this employee."); }
QString notStartedText() { return QStringLiteral("Employee start date is later than today!"); }
// Normal leaves the switch and shares the last return with a value outside the named kinds, so
// there is a text for whatever kind comes in.
QString noRateText(RateKind kind)
{
    switch (kind) {
    case RateKind::Overtime:
        return QStringLiteral("Employee does not have an overtime rates entered!");
    case RateKind::DoubleTime:
        return QStringLiteral("Employee does not have a double time rates entered.");
    case RateKind::Normal:
        break;
    }
    return QStringLiteral("Employee does not have normal time rates entered!");
}
QString ledgersHoldJobText()
{
    return QStringLiteral("Cannot copy quote to ledgers ... there are already entries for this job.");
}
QString ledgersPostedText() { return QStringLiteral("Copy successfull."); }
QString ledgersNotPostedText() { return QStringLiteral("Copy not successfull!"); }
QString ordersNotBuiltText() { return QStringLiteral("The stock orders could not all be written."); }

namespace {

// These names go into the SQL and the schema lookup as they stand, so each must match its table
// exactly, PLTQOTE included.
const QString kLabour = QStringLiteral("TSQUOTE");
const QString kMaterials = QStringLiteral("MATQUOTE");
const QString kPlant = QStringLiteral("PLTQOTE");

// The shared refusal for a header, line or job row that can no longer be found when the write is
// about to happen.
Outcome gone() { return Outcome::refused(estimateGoneText(), 1); }

// Reads one table's lines of an estimate in rowid order, which is also the order in which posting
// and copying write them. An empty list alone does not say whether the estimate has no lines or
// the read failed, so callers must look at ok before they use the rows.
QList<QVariantMap> linesOf(const db::Database &db, const QString &table, int coyCode, const QString &quoteNo, bool &ok)
{
    QList<QVariantMap> rows;
    // The declared fields by name: "*" gives whatever else an engine keeps in the row.
    QStringList fields;
    // The double quotes let a field whose name is also an SQL word pass as a column name.
    for (const db::FieldDef &f : db.schema().table(table).fields())
        fields << QLatin1Char('"') + f.name + QLatin1Char('"');
    ok = db::selectRows(db, QStringLiteral("SELECT %1 FROM %2 WHERE COYCODE = :coy AND QUOTENO = :quoteNo ORDER BY rowid")
                                .arg(fields.join(QStringLiteral(", ")), table),
                        {{QStringLiteral("coy"), coyCode}, {QStringLiteral("quoteNo"), quoteNo.trimmed()}}, rows);
    return rows;
}

// text() and num() give an empty string and 0 for a field that is absent or null, so callers need
// no test of their own before they write the value on.
QString text(const QVariantMap &row, const char *field) { return row.value(QString::fromLatin1(field)).toString().trimmed(); }
double num(const QVariantMap &row, const char *field) { return row.value(QString::fromLatin1(field)).toDouble(); }

// Looks at the header only, so an estimate without lines still exists.
bool estimateExists(const db::Database &db, int coyCode, const QString &quoteNo)
{
    return RowLookup::exists(db, QStringLiteral("VYQUOTES"), QStringLiteral("COYCODE = ? AND QUOTENO = ?"),
                             {coyCode, quoteNo.trimmed()});
}

// Clears the three line tables and stops at the first that fails. It opens no unit of work of its
// own, so it must be called inside data::postTogether(); otherwise a failure in the second table
// would leave the first already emptied.
bool deleteLinesOf(const db::Database &db, int coyCode, const QString &quoteNo)
{
    for (const QString &table : {kLabour, kMaterials, kPlant})
        if (!db.exec(QStringLiteral("DELETE FROM %1 WHERE COYCODE = :coy AND QUOTENO = :quoteNo").arg(table),
                     {{QStringLiteral("coy"), coyCode}, {QStringLiteral("quoteNo"), quoteNo.trimmed()}}))
            return false;
    return true;
}

// Adds or changes a line of an estimate still on file.
Outcome saveLine(const db::Database &db, const QString &table, const LineOwner &owner, qint64 recNo, QVariantMap values)
{
    return data::postTogether(db, [&]() -> Outcome {
        // The header is looked up in the same unit of work as the write, so a line is not added to
        // an estimate that was deleted while its editor was open.
        if (!estimateExists(db, owner.coyCode, owner.quoteNo))
            return gone();
        // The owner's keys are set on a change as well as on an add, and they replace entries of
        // the same name in values. CLIENTCOY is derived from customer and company, so it has to be
        // rebuilt whenever either differs.
        values.insert(QStringLiteral("COYCODE"), owner.coyCode);
        values.insert(QStringLiteral("QUOTENO"), owner.quoteNo.trimmed());
        values.insert(QStringLiteral("JOBNO"), owner.jobNo.trimmed());
        values.insert(QStringLiteral("CLICODE"), owner.cliCode.trimmed());
        values.insert(QStringLiteral("CLIENTCOY"), data::customerKey(owner.cliCode.trimmed(), owner.coyCode));
        // A recNo of 0 means a new line. The Outcome then carries the rowid just given to it,
        // while a change hands back the recNo it came with.
        if (recNo == 0) {
            qint64 added = 0;
            if (!db::insertRow(db, table, values, &added))
                return Outcome::failed(db.lastError());
            return Outcome::done(added);
        }
        // The line may have been deleted on its own while its header stayed on file, so the header
        // test above is not enough for a change.
        if (!RowLookup::exists(db, table, QStringLiteral("rowid = ?"), {recNo}))
            return gone();
        if (!db::updateRow(db, table, recNo, values))
            return Outcome::failed(db.lastError());
        return Outcome::done(recNo);
    });
}

// Holds only the line's own columns; saveLine() adds the owner's keys. The codes are trimmed
// because other rows are matched by them, while the description stays as typed.
QVariantMap labourValues(const LabourLine &l)
{
    return {{QStringLiteral("EMPCODE"), l.empCode.trimmed()}, {QStringLiteral("JOBCODE"), l.jobCode.trimmed()},
            {QStringLiteral("DESCR"), l.descr},               {QStringLiteral("UNITS"), l.units},
            {QStringLiteral("COSTAMT"), l.cost},              {QStringLiteral("CHARAMT"), l.charge},
            {QStringLiteral("TTYPE"), l.ttype}};
}

// This table has column names of its own: MATQUAT for the units, MATCHAR for the charge and
// MATCOST for the cost, where labour and plant have UNITS, CHARAMT and COSTAMT. estimateTotals()
// and the ledger posting read the same names, so a change here must be made there too.
QVariantMap materialsValues(const MaterialsLine &m)
{
    return {{QStringLiteral("SUPPCODE"), m.suppCode.trimmed()}, {QStringLiteral("MATCODE"), m.matCode.trimmed()},
            {QStringLiteral("MATQUAT"), m.units},              {QStringLiteral("MATCHAR"), m.charge},
            {QStringLiteral("UNITPRICE"), m.unitPrice},        {QStringLiteral("MARKUP"), m.markup},
            {QStringLiteral("CALCTYPE"), m.calcType},          {QStringLiteral("MATCOST"), m.cost}};
}

// Laid out as a labour line is, with PLTCODE in place of EMPCODE and without a TTYPE.
QVariantMap plantValues(const PlantLine &p)
{
    return {{QStringLiteral("PLTCODE"), p.pltCode.trimmed()}, {QStringLiteral("JOBCODE"), p.jobCode.trimmed()},
            {QStringLiteral("DESCR"), p.descr},               {QStringLiteral("UNITS"), p.units},
            {QStringLiteral("COSTAMT"), p.cost},              {QStringLiteral("CHARAMT"), p.charge}};
}

}  // namespace

// Finds the job by its link alone, so the link has to identify the job without help from the
// company code. A blank link is turned away first; it would otherwise be searched for and could
// match a job whose own link is blank.
std::optional<EstimateJob> findEstimateJob(const db::Database &db, const QString &cliJobLink)
{
    if (cliJobLink.trimmed().isEmpty())
        return std::nullopt;
    const auto row = RowLookup::first(db, QStringLiteral("CLIJOBS"),
                                      {QStringLiteral("JOBNO"), QStringLiteral("CLIJOBLINK"), QStringLiteral("LINKCODE"),
                                       QStringLiteral("CLIENTCOY"), QStringLiteral("CLICODE"), QStringLiteral("JOBOPEN")},
                                      QStringLiteral("CLIJOBLINK = ?"), {cliJobLink.trimmed()});
    if (!row)
        return std::nullopt;
    EstimateJob job;
    // The row number is kept so that updateEstimateBudget() can write to this very row.
    job.recNo = row->recNo();
    job.jobNo = row->str(QStringLiteral("JOBNO")).trimmed();
    job.cliJobLink = row->str(QStringLiteral("CLIJOBLINK")).trimmed();
    job.linkCode = row->str(QStringLiteral("LINKCODE")).trimmed();
    job.clientCoy = row->str(QStringLiteral("CLIENTCOY")).trimmed();
    job.cliCode = row->str(QStringLiteral("CLICODE")).trimmed();
    // Only a JOBOPEN of 1 is open; 0, 2 or another number counts as closed.
    job.closed = row->integer(QStringLiteral("JOBOPEN")) != 1;
    return job;
}

// ---- headers

QString lastEstimateNumber(const db::Database &db, const QString &cliJobLink, db::Error *error)
{
    // The last estimate is the one with the highest rowid, not the one with the highest number. An
    // empty result can mean that the job has no estimate yet or that the read failed, and only
    // error tells the two apart.
    const auto row = RowLookup::first(db, QStringLiteral("VYQUOTES"), {QStringLiteral("QUOTENO")},
                                      QStringLiteral("CLIJOBLINK = ?"), {cliJobLink.trimmed()},
                                      QStringLiteral("rowid DESC"), error);
    return row ? row->str(QStringLiteral("QUOTENO")).trimmed() : QString();
}

// Continues from the job's last estimate. It finds a free number but does not reserve it, so the
// caller should insert the header in the same unit of work and must check error before using the
// result.
QString nextEstimateNumber(const db::Database &db, const QString &cliJobLink, db::Error *error)
{
    const QString last = lastEstimateNumber(db, cliJobLink, error);
    // Past a number another estimate already holds (a last number whose sequence was unreadable).
    int sequence = data::nextEstimateSequence(last);
    // The test names QUOTENO alone, so a number held under another company counts as taken too. If
    // the number made with sequence 4 is on file, 5 is tried, then 6, until one is free.
    while (RowLookup::exists(db, QStringLiteral("VYQUOTES"), QStringLiteral("QUOTENO = ?"),
                             {data::estimateNumber(cliJobLink.trimmed(), sequence)}))
        ++sequence;
    return data::estimateNumber(cliJobLink.trimmed(), sequence);
}

// The description is checked before the unit of work begins, so a refusal does no database work.
// The customer comes from cliCode and clientCoy rather than from the job, which supplies only its
// number and link.
Outcome addEstimate(const db::Database &db, int coyCode, const EstimateJob &job, const QString &cliCode,
                    const QString &clientCoy, const EstimateHeader &header)
{
    if (header.desc.trimmed().isEmpty())
        return Outcome::refused(descriptionNeededText());
    return data::postTogether(db, [&]() -> Outcome {
        db::Error error;
        const QString quoteNo = nextEstimateNumber(db, job.cliJobLink, &error);
        // After a failed read the last number is empty, just as for a job without estimates, so
        // the number worked out from it must not be used.
        if (error.isSet())
            return Outcome::failed(error);
        qint64 recNo = 0;
        // QUAMOUNT starts at 0 because the estimate has no lines yet; the amounts are added up
        // from the lines by estimateTotals().
        const bool added = db::insertRow(db, QStringLiteral("VYQUOTES"),
                                         {{QStringLiteral("COYCODE"), coyCode},
                                          {QStringLiteral("QUOTENO"), quoteNo},
                                          {QStringLiteral("CLIQUOTECO"), data::estimateKey(cliCode.trimmed(), quoteNo, coyCode)},
                                          {QStringLiteral("JOBNO"), job.jobNo},
                                          {QStringLiteral("CLIJOBLINK"), job.cliJobLink},
                                          {QStringLiteral("CLICODE"), cliCode.trimmed()},
                                          {QStringLiteral("CLIENTCOY"), clientCoy.trimmed()},
                                          {QStringLiteral("QUDESC"), header.desc},
                                          {QStringLiteral("QUDATE"), header.date},
                                          {QStringLiteral("QUAMOUNT"), 0.0}},
                                         &recNo);
        if (!added)
            return Outcome::failed(db.lastError());
        return Outcome::done(recNo);
    });
}

// Writes the description and the date only. Number, job and customer stay as they were added,
// which keeps the lines, found by company and quote number, tied to their header.
Outcome changeEstimate(const db::Database &db, qint64 recNo, const EstimateHeader &header)
{
    if (header.desc.trimmed().isEmpty())
        return Outcome::refused(descriptionNeededText());
    return data::postTogether(db, [&]() -> Outcome {
        // Tells an estimate that was deleted in the meantime apart from a database error, so that
        // the user gets the fitting message.
        if (!RowLookup::exists(db, QStringLiteral("VYQUOTES"), QStringLiteral("rowid = ?"), {recNo}))
            return gone();
        if (!db::updateRow(db, QStringLiteral("VYQUOTES"), recNo,
                           {{QStringLiteral("QUDESC"), header.desc}, {QStringLiteral("QUDATE"), header.date}}))
            return Outcome::failed(db.lastError());
        return Outcome::done(recNo);
    });
}

Outcome deleteEstimate(const db::Database &db, int coyCode, const QString &quoteNo)
{
    return data::postTogether(db, [&]() -> Outcome {
        // Lines and header go in one unit of work, so that no lines are left behind without their
        // header. Deleting an estimate that is already gone matches no rows, which is not an
        // error, and so ends as done.
        if (!deleteLinesOf(db, coyCode, quoteNo))
            return Outcome::failed(db.lastError(), QStringLiteral("Unable to delete all entries!"), 1);
        if (!db.exec(QStringLiteral("DELETE FROM VYQUOTES WHERE COYCODE = :coy AND QUOTENO = :quoteNo"),
                     {{QStringLiteral("coy"), coyCode}, {QStringLiteral("quoteNo"), quoteNo.trimmed()}}))
            return Outcome::failed(db.lastError(), QStringLiteral("Unable to delete all entries!"), 1);
        return Outcome::done();
    });
}

// Adds up what is charged, not what it costs. Each total is rounded once, after the sum: three
// lines of 0.004 make 0.012 and give 0.01, where rounding each line first would give 0.
EstimateTotals estimateTotals(const db::Database &db, int coyCode, const QString &quoteNo)
{
    // A sum that cannot be read counts as 0.
    auto sum = [&](const QString &table, const QString &field) {
        db::Query q(db, QStringLiteral("SELECT SUM(%1) AS TOTAL FROM %2 WHERE COYCODE = :coy AND QUOTENO = :quoteNo")
                            .arg(field, table));
        q.bind(QStringLiteral("coy"), coyCode);
        q.bind(QStringLiteral("quoteNo"), quoteNo.trimmed());
        return q.open() && !q.isEmpty() ? money::roundCents(q.num(QStringLiteral("TOTAL"))) : 0.0;
    };
    EstimateTotals t;
    t.labour = sum(kLabour, QStringLiteral("CHARAMT"));
    t.materials = sum(kMaterials, QStringLiteral("MATCHAR"));
    t.plant = sum(kPlant, QStringLiteral("CHARAMT"));
    return t;
}

Outcome updateEstimateBudget(const db::Database &db, const QString &cliJobLink, double total)
{
    // The test is made in whole cents, so a total of 0.004 counts as nothing and is refused, as a
    // negative one is.
    if (money::cents(total) <= 0)
        return Outcome::refused(notCompleteText());
    return data::postTogether(db, [&]() -> Outcome {
        // The job is looked up again inside the unit of work, so that the row number used for the
        // write is a current one. The total replaces the job's BUDGET and is not added to it.
        const auto job = findEstimateJob(db, cliJobLink);
        if (!job)
            return gone();
        if (!db::updateRow(db, QStringLiteral("CLIJOBS"), job->recNo, {{QStringLiteral("BUDGET"), money::roundCents(total)}}))
            return Outcome::failed(db.lastError());
        return Outcome::done(job->recNo);
    });
}

// ---- lines

Outcome saveLabourLine(const db::Database &db, const LineOwner &owner, qint64 recNo, const LabourLine &line)
{
    // The amounts are stored as they come in and not worked out again, so cost and charge must
    // already fit the units; labourAmounts() gives them.
    return saveLine(db, kLabour, owner, recNo, labourValues(line));
}

Outcome saveMaterialsLine(const db::Database &db, const LineOwner &owner, qint64 recNo, const MaterialsLine &line)
{
    return saveLine(db, kMaterials, owner, recNo, materialsValues(line));
}

Outcome savePlantLine(const db::Database &db, const LineOwner &owner, qint64 recNo, const PlantLine &line)
{
    return saveLine(db, kPlant, owner, recNo, plantValues(line));
}

// The row number means something only together with its table: row 12 of the labour table and row
// 12 of the plant table are different lines. The caller must therefore pass the table the line was
// read from.
Outcome deleteEstimateLine(const db::Database &db, const QString &table, qint64 recNo)
{
    return data::postTogether(db, [&]() -> Outcome {
        if (!db::deleteRow(db, table, recNo))
            return Outcome::failed(db.lastError());
        return Outcome::done(recNo);
    });
}

// ---- what the line editors work out

LabourAmounts labourAmounts(const QList<invoicing::EmployeeRate> &rates, const QDate &day, RateKind kind, double units,
                            bool onEmployeeChange)
{
    LabourAmounts a;
    // When the employee has just been changed, the normal rate is used whatever kind is passed in.
    const RateKind used = onEmployeeChange ? RateKind::Normal : kind;
    const invoicing::RateInForce inForce = invoicing::rateInForce(rates, day);
    // An employee without rates and one whose rates do not apply yet get different messages. Both
    // return before computed is set, so the caller can tell that there are no amounts to take
    // over.
    if (inForce.state == invoicing::RateInForce::NoRates) {
        a.message = noRatesText();
        return a;
    }
    if (inForce.state == invoicing::RateInForce::NotStarted) {
        a.message = notStartedText();
        return a;
    }
    // The value of the kind is the index into both arrays, so the order of RateKind and the order
    // of the stored rates must stay the same.
    const double costRate = inForce.rate.cost[int(used)];
    const double chargeRate = inForce.rate.charge[int(used)];
    // A cost rate of 0 counts as not entered, even if there is a charge rate. On a change of
    // employee this passes without a message; when a kind was asked for, the user gets the text
    // for that kind and one beep.
    if (costRate == 0.0) {
        if (!onEmployeeChange) {
            a.message = noRateText(used);
            a.beeps = 1;
        }
        return a;
    }
    a.computed = true;
    // With 7.5 units, a cost rate of 30.00 and a charge rate of 55.00, the cost is 225.00 and the
    // charge 412.50.
    a.cost = money::roundCents(units * costRate);
    a.charge = money::roundCents(units * chargeRate);
    return a;
}

// The order of the steps decides the charge: discount comes off first, markup is added to what
// remains, and GST is taken out last. For 10 units at 11.00 with 10 % discount and 20 % markup,
// 110.00 becomes 99.00 and then 118.80; a markup on the full 110.00 would add 22.00 instead of
// 19.80.
MaterialsAmounts materialsAmounts(double units, double unitPrice, double discount, double markup, double gstPercent,
                                  double matBuy)
{
    MaterialsAmounts a;
    // A price of 0 ends without a message, as for a line whose price is not filled in yet, while a
    // negative price gets one. Neither sets computed.
    if (unitPrice == 0.0)
        return a;
    if (unitPrice < 0.0) {
        a.message = materialsPriceNeededText();
        return a;
    }
    double charge = units * unitPrice;
    if (discount != 0.0)
        charge -= charge * discount / 100.0;
    if (markup != 0.0)
        charge += charge * markup / 100.0;
    // The cost rests on the buying price alone, so discount and markup change the charge but not
    // the cost.
    double cost = units * matBuy;
    // GST is taken out of both amounts, so that cost and charge stay comparable. A percentage of 0
    // leaves both as they are.
    if (gstPercent > 0.0) {
        charge -= money::gstContent(charge, gstPercent);
        cost -= money::gstContent(cost, gstPercent);
    }
    a.computed = true;
    a.charge = money::roundCents(charge);
    // The cost keeps its full precision, unlike the charge: 3 units bought at 0.333 give 0.999,
    // not 1.00.
    a.cost = cost;
    return a;
}

// ---- posting to the job-cost ledgers

bool ledgersHoldJob(const db::Database &db, int coyCode, const QString &jobNo, db::Error *error)
{
    // The materials ledger names the job in CLIJOBNO.
    for (const auto &[table, column] : {std::pair{"TSLEDGER", "JOBNO"}, {"MATLEDG", "CLIJOBNO"}, {"PLTLEDGER", "JOBNO"}}) {
        // A fresh error for each ledger keeps the result of one read apart from the next. A single
        // entry in one ledger is enough to end the search.
        db::Error failed;
        const auto row = RowLookup::first(db, QString::fromLatin1(table), {QStringLiteral("COYCODE")},
                                          QStringLiteral("COYCODE = ? AND %1 = ?").arg(QString::fromLatin1(column)),
                                          {coyCode, jobNo.trimmed()}, QStringLiteral("rowid"), &failed);
        // A ledger that cannot be read counts as holding the job, so that doubt blocks the posting
        // instead of letting entries be doubled. The caller tells this from a real entry by
        // looking at error.
        if (failed.isSet()) {
            if (error)
                *error = failed;
            return true;
        }
        if (row)
            return true;
    }
    return false;
}

// Writes one ledger row for each line of the estimate: labour to TSLEDGER, materials to MATLEDG
// and plant to PLTLEDGER. The amounts are those stored with the estimate; they are not worked out
// again from today's rates or prices.
Outcome postEstimateToLedgers(const db::Database &db, int coyCode, const QString &cliCode, const EstimateJob &job,
                              const QString &quoteNo)
{
    const QString clientCoy = data::customerKey(cliCode, coyCode);
    // Taken once, so that all the rows carry the same date even if the posting runs past midnight.
    const QDate today = QDate::currentDate();
    return data::postTogether(db, [&]() -> Outcome {
        db::Error error;
        // The check is made in the same unit of work as the inserts. Once an estimate's lines are
        // posted, the job has ledger entries, so posting it again, or posting another estimate of
        // that job, is refused.
        if (ledgersHoldJob(db, coyCode, job.jobNo, &error))
            return error.isSet() ? Outcome::failed(error, ledgersNotPostedText())
                                 : Outcome::refused(ledgersHoldJobText(), 1);
        bool ok = true;
        // Each read is made only if those before it worked. linesOf() sets ok anew on each call,
        // so a later good read would otherwise hide an earlier failure and the posting would go on
        // without some of the lines.
        const QList<QVariantMap> labour = linesOf(db, kLabour, coyCode, quoteNo, ok);
        const QList<QVariantMap> materials = ok ? linesOf(db, kMaterials, coyCode, quoteNo, ok) : QList<QVariantMap>{};
        const QList<QVariantMap> plant = ok ? linesOf(db, kPlant, coyCode, quoteNo, ok) : QList<QVariantMap>{};
        if (!ok)
            return Outcome::failed(db.lastError(), ledgersNotPostedText());
        for (const QVariantMap &l : labour) {
            // Read once because it is written twice, as the plain code and within the EMPCOY key
            // made from code and company.
            const QString empCode = text(l, "EMPCODE");
            if (!db::insertRow(db, QStringLiteral("TSLEDGER"),
                               {{QStringLiteral("COYCODE"), coyCode},
                                {QStringLiteral("CLICODE"), cliCode},
                                {QStringLiteral("CLIENTCOY"), clientCoy},
                                {QStringLiteral("EMPCODE"), empCode},
                                {QStringLiteral("EMPCOY"), data::ledgerCodeKey(empCode, coyCode)},
                                {QStringLiteral("JOBNO"), job.jobNo},
                                {QStringLiteral("LNKCLIJOB"), job.cliJobLink},
                                {QStringLiteral("LINKCODE"), job.linkCode},
                                {QStringLiteral("JOBCODE"), text(l, "JOBCODE")},
                                {QStringLiteral("DESCR"), l.value(QStringLiteral("DESCR"))},
                                {QStringLiteral("COSTAMT"), num(l, "COSTAMT")},
                                {QStringLiteral("CHARAMT"), num(l, "CHARAMT")},
                                {QStringLiteral("TTYPE"), text(l, "TTYPE")},
                                {QStringLiteral("UNITS"), num(l, "UNITS")},
                                {QStringLiteral("BILLED"), 0},
                                {QStringLiteral("ENTRYDATE"), today}}))
                return Outcome::failed(db.lastError(), ledgersNotPostedText());
        }
        // The ledger names differ from those of the estimate: MATQUAT goes to MATUNITS, MATCHAR to
        // MATCHARGE and the job number to CLIJOBNO. MARKUP and MATDISC are written as 0 while the
        // charge is carried over whole; materialsAmounts() works discount and markup into that
        // charge.
        for (const QVariantMap &m : materials) {
            const QString matCode = text(m, "MATCODE");
            if (!db::insertRow(db, QStringLiteral("MATLEDG"),
                               {{QStringLiteral("COYCODE"), coyCode},
                                {QStringLiteral("LNKCLIJOB"), job.cliJobLink},
                                {QStringLiteral("CLICODE"), cliCode},
                                {QStringLiteral("CLIJOBNO"), job.jobNo},
                                {QStringLiteral("CLIENTCOY"), clientCoy},
                                {QStringLiteral("MATCODE"), matCode},
                                {QStringLiteral("MATCOY"), data::ledgerCodeKey(matCode, coyCode)},
                                {QStringLiteral("MARKUP"), 0.0},
                                {QStringLiteral("MATUNITS"), num(m, "MATQUAT")},
                                {QStringLiteral("MATDISC"), 0.0},
                                {QStringLiteral("CALCTYPE"), text(m, "CALCTYPE")},
                                {QStringLiteral("MATCOST"), num(m, "MATCOST")},
                                {QStringLiteral("MATCHARGE"), num(m, "MATCHAR")},
                                {QStringLiteral("MATDATE"), today},
                                {QStringLiteral("MATBILLED"), 0}}))
                return Outcome::failed(db.lastError(), ledgersNotPostedText());
        }
        // Follows the labour posting, with the plant code and its PLTCOY key in place of the
        // employee's and without a TTYPE.
        for (const QVariantMap &p : plant) {
            const QString pltCode = text(p, "PLTCODE");
            if (!db::insertRow(db, QStringLiteral("PLTLEDGER"),
                               {{QStringLiteral("COYCODE"), coyCode},
                                {QStringLiteral("CLICODE"), cliCode},
                                {QStringLiteral("CLIENTCOY"), clientCoy},
                                {QStringLiteral("PLTCODE"), pltCode},
                                {QStringLiteral("PLTCOY"), data::ledgerCodeKey(pltCode, coyCode)},
                                {QStringLiteral("JOBNO"), job.jobNo},
                                {QStringLiteral("LNKCLIJOB"), job.cliJobLink},
                                {QStringLiteral("LINKCODE"), job.linkCode},
                                {QStringLiteral("JOBCODE"), text(p, "JOBCODE")},
                                {QStringLiteral("DESCR"), p.value(QStringLiteral("DESCR"))},
                                {QStringLiteral("COSTAMT"), num(p, "COSTAMT")},
                                {QStringLiteral("CHARAMT"), num(p, "CHARAMT")},
                                {QStringLiteral("UNITS"), num(p, "UNITS")},
                                {QStringLiteral("BILLED"), 0},
                                {QStringLiteral("ENTRYDATE"), today}}))
                return Outcome::failed(db.lastError(), ledgersNotPostedText());
        }
        return Outcome::done();
    });
}

// ---- stock orders

Outcome buildStockOrders(const db::Database &db, int coyCode, const EstimateJob &job, const QString &quoteNo,
                         QStringList *orders)
{
    // The estimate's materials lines whose item is one of the company's and whose supplier is
    // one of the company's suppliers, supplier by supplier.
    QList<QVariantMap> rows;
    // The order by supplier is needed by the loop below, which gathers only neighbouring rows;
    // unsorted, one supplier could get several orders. Within a supplier, rowid keeps the lines in
    // the order of the estimate. A line that fails either join is left out and does not stop the
    // orders.
    if (!db::selectRows(db,
                        QStringLiteral("SELECT S.SUPPCODE AS ORDSUPP, Q.MATCODE AS QMATCODE, Q.MATQUAT AS QUNITS, "
                                       "Q.UNITPRICE AS QPRICE, Q.MATCHAR AS QCHARGE, M.MATDESC AS ITEMDESC "
                                       "FROM MATQUOTE Q JOIN LQSUPP S ON S.COYNO = :coy AND S.SUPPCODE = Q.SUPPCODE "
                                       "JOIN MATERIALS M ON M.COYCODE = :coy AND M.MATCODE = Q.MATCODE "
                                       "WHERE Q.COYCODE = :coy AND Q.QUOTENO = :quoteNo ORDER BY S.SUPPCODE, Q.rowid"),
                        {{QStringLiteral("coy"), coyCode}, {QStringLiteral("quoteNo"), quoteNo.trimmed()}}, rows))
        return Outcome::failed(db.lastError(), ordersNotBuiltText());
    const QDate today = QDate::currentDate();
    // Each pass handles the rows of one supplier, from first up to but not including end.
    // Suppliers A, A, B give the runs 0 to 2 and 2 to 3, and so two orders. Without rows the loop
    // is skipped, and the result is done with no order written.
    for (int first = 0; first < rows.size();) {
        const QString supplier = text(rows.at(first), "ORDSUPP");
        // The row at first matches its own supplier, so end moves on by at least one and the outer
        // loop cannot stand still.
        int end = first;
        while (end < rows.size() && text(rows.at(end), "ORDSUPP") == supplier)
            ++end;
        QString orderNo;
        // Each order is a unit of work of its own. If the second supplier's order fails, the first
        // one stays on file and is already listed in orders, so a caller must not take a failure
        // to mean that nothing was written.
        const Outcome written = data::postTogether(db, [&]() -> Outcome {
            db::Error error;
            // The number is taken in the same unit of work as the header and detail rows that
            // carry it.
            const auto number = data::takeStockOrderNumberInUnit(db, coyCode, &error);
            if (!number)
                return Outcome::failed(error, ordersNotBuiltText());
            orderNo = data::stockOrderNumberText(*number);
            const QString orderKey = data::stockOrderKey(orderNo, coyCode);
            // The order's amount is the sum of the line charges, rounded once at the end: 10.10
            // and 5.25 give 15.35.
            double total = 0.0;
            for (int n = first; n < end; ++n)
                total += num(rows.at(n), "QCHARGE");
            if (!db::insertRow(db, QStringLiteral("STKORDER"),
                               {{QStringLiteral("ORDERNO"), orderNo},
                                {QStringLiteral("COYCODE"), QString::number(coyCode)},
                                {QStringLiteral("DESC"), QStringLiteral("Order for Quote : ") + quoteNo.trimmed()
                                                             + QStringLiteral(" Job : ") + job.jobNo},
                                {QStringLiteral("SUPPCODE"), supplier},
                                {QStringLiteral("CLICODE"), job.cliCode},
                                {QStringLiteral("CLIENTCOY"), job.clientCoy},
                                {QStringLiteral("ORDCOYNO"), orderKey},
                                {QStringLiteral("ORDSUPNO"), data::stockOrderSupplierKey(orderNo, supplier)},
                                {QStringLiteral("ORDDATE"), today},
                                {QStringLiteral("STATUS"), 1},
                                {QStringLiteral("ORDAMOUNT"), money::roundCents(total)}}))
                return Outcome::failed(db.lastError(), ordersNotBuiltText());
            for (int n = first; n < end; ++n) {
                const QVariantMap &r = rows.at(n);
                // The detail row is tied to its header by orderKey. LINEAMT is the charge of the
                // estimate's line, so it need not equal units times UNITCHAR: discount, markup and
                // GST may have changed it.
                if (!db::insertRow(db, QStringLiteral("ORDDETAIL"),
                                   {{QStringLiteral("COYCODE"), coyCode},
                                    {QStringLiteral("ORDNOCOY"), orderKey},
                                    {QStringLiteral("ORDNUM"), orderNo},
                                    {QStringLiteral("STOCKNO"), text(r, "QMATCODE")},
                                    {QStringLiteral("LINEDESC"), text(r, "ITEMDESC")},
                                    {QStringLiteral("LINEUNITS"), num(r, "QUNITS")},
                                    {QStringLiteral("UNITCHAR"), num(r, "QPRICE")},
                                    {QStringLiteral("LINEAMT"), num(r, "QCHARGE")},
                                    {QStringLiteral("ORDPROV"), 0.0}}))
                    return Outcome::failed(db.lastError(), ordersNotBuiltText());
            }
            return Outcome::done();
        });
        if (!written)
            return written;
        // The number is handed out only once its order has been written, so the list holds no
        // number of a failed order.
        if (orders)
            *orders << orderNo;
        first = end;
    }
    return Outcome::done();
}

// ---- copying

Outcome copyEstimate(const db::Database &db, int coyCode, const QString &sourceQuoteNo, const QString &sourceCliCode,
                     const QString &destCliCode, const EstimateJob &destJob, bool removeSource, QString *newQuoteNo)
{
    // Trimmed once here because the code goes into the header, the derived keys and each copied
    // line, which must agree.
    const QString dest = destCliCode.trimmed();
    const QString clientCoy = data::customerKey(dest, coyCode);
    return data::postTogether(db, [&]() -> Outcome {
        if (!estimateExists(db, coyCode, sourceQuoteNo))
            return gone();
        db::Error error;
        // The copy is numbered in the sequence of the destination job and does not keep the
        // source's number, so it works within one job as well.
        const QString quoteNo = nextEstimateNumber(db, destJob.cliJobLink, &error);
        if (error.isSet())
            return Outcome::failed(error);
        qint64 recNo = 0;
        // The source's description and date are not carried over. A copy from customer AB1 to CD2
        // is described as "Copied from AB1 to CD2" and dated today.
        if (!db::insertRow(db, QStringLiteral("VYQUOTES"),
                           {{QStringLiteral("COYCODE"), coyCode},
                            {QStringLiteral("QUOTENO"), quoteNo},
                            {QStringLiteral("CLIQUOTECO"), data::estimateKey(dest, quoteNo, coyCode)},
                            {QStringLiteral("JOBNO"), destJob.jobNo},
                            {QStringLiteral("CLIJOBLINK"), destJob.cliJobLink},
                            {QStringLiteral("CLICODE"), dest},
                            {QStringLiteral("CLIENTCOY"), clientCoy},
                            {QStringLiteral("QUDESC"), QStringLiteral("Copied from ") + sourceCliCode.trimmed()
                                                           + QStringLiteral(" to ") + dest},
                            {QStringLiteral("QUDATE"), QDate::currentDate()},
                            {QStringLiteral("QUAMOUNT"), 0.0}},
                           &recNo))
            return Outcome::failed(db.lastError());
        // Every line as it stands, under the new estimate, job and customer.
        for (const QString &table : {kLabour, kMaterials, kPlant}) {
            bool ok = true;
            // A table without lines gives an empty list and is passed over; only a failed read
            // ends the copy.
            const QList<QVariantMap> lines = linesOf(db, table, coyCode, sourceQuoteNo, ok);
            if (!ok)
                return Outcome::failed(db.lastError());
            for (QVariantMap line : lines) {
                // RECNO belongs to the source row, so it is dropped before the line is inserted as
                // a new row.
                line.remove(QStringLiteral("RECNO"));
                // insert() replaces the value the line came with. COYCODE is left alone, so the
                // copy stays in the company of the source.
                line.insert(QStringLiteral("QUOTENO"), quoteNo);
                line.insert(QStringLiteral("JOBNO"), destJob.jobNo);
                line.insert(QStringLiteral("CLICODE"), dest);
                line.insert(QStringLiteral("CLIENTCOY"), clientCoy);
                // A key carried over from the source line would belong to the old estimate, so it
                // is blanked. The test keeps the field from being added to a line that does not
                // have it.
                if (line.contains(QStringLiteral("CLIQUOTECO")))
                    line.insert(QStringLiteral("CLIQUOTECO"), QString());
                if (!db::insertRow(db, table, line))
                    return Outcome::failed(db.lastError());
            }
        }
        // With removeSource the copy becomes a move. The source goes last, as linesOf() must still
        // find its lines while they are being copied, and in the same unit of work, so that a
        // failure here fails the whole move.
        if (removeSource) {
            if (!deleteLinesOf(db, coyCode, sourceQuoteNo)
                || !db.exec(QStringLiteral("DELETE FROM VYQUOTES WHERE COYCODE = :coy AND QUOTENO = :quoteNo"),
                            {{QStringLiteral("coy"), coyCode}, {QStringLiteral("quoteNo"), sourceQuoteNo.trimmed()}}))
                return Outcome::failed(db.lastError());
        }
        // Reached only after the writes above have worked, so a caller's string is left as it was
        // when one of them fails. The Outcome itself carries the new header's rowid.
        if (newQuoteNo)
            *newQuoteNo = quoteNo;
        return Outcome::done(recNo);
    });
}

}  // namespace jobs
