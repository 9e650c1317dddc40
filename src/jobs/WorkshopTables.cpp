/*
 * Saves, deletes and looks up the workshop's coded rows (employees, work types, activities and
 * plant) and the dated rates of employees. A Kind describes each sort of coded row, and saveCoded
 * and deleteCoded do the shared work from it: they check the code, look for other tables that
 * still use it, and write. The public functions mostly supply the Kind and the column values; the
 * employee functions also carry the rate rows along, which are tied to their employee by a key
 * made of code and company. Writes run inside data::postTogether and report done, refused (a rule
 * was broken) or failed (a database error).
 */
#include "WorkshopTables.h"

#include "data/JobKeys.h"
#include "data/UnitOfWork.h"
#include "invoicing/RowLookup.h"

#include "platform/db/RowAccess.h"
#include "platform/db/Transaction.h"

namespace jobs {

using invoicing::RowLookup;

QString codeNeededText() { return QStringLiteral("Enter a code."); }
QString codeTooLongText(int width)
{
    return QStringLiteral("The code is longer than %1 characters.").arg(width);
}
QString codeTakenText() { return QStringLiteral("This code is already used by another entry."); }
QString codeInUseText()
{
    return QStringLiteral("This code is in use by job cards, estimates or job ledgers; it cannot be changed or deleted.");
}
QString startDateNeededText() { return QStringLiteral("Enter the date the rates start."); }
QString startDateTakenText() { return QStringLiteral("The employee already has rates starting on that date."); }
QString entryGoneText() { return QStringLiteral("This entry is no longer on file; another user may have deleted it."); }

QStringList workshopTableNames()
{
    return {QStringLiteral("TIMCODE"), QStringLiteral("EMPRATES"), QStringLiteral("JOBTYPE"), QStringLiteral("JOBCODE"),
            QStringLiteral("ZEMPLANT")};
}

// TIMCODE alone stands for the whole set here; the code below still tests for the particular table
// where it can do without it.
bool hasWorkshopTables(const db::Database &db) { return db.tableExists(QStringLiteral("TIMCODE")); }

Outcome setUpWorkshopTables(const db::Database &db)
{
    return data::postTogether(db, [&]() -> Outcome {
        db::Database writable = db;
        // Tables already present are skipped, so running this again creates only the ones that are
        // lacking. The creation goes through a copy because db is const.
        for (const QString &table : workshopTableNames())
            if (!db.tableExists(table) && !writable.createTable(table))
                return Outcome::failed(db.lastError());
        return Outcome::done();
    });
}

namespace {

// Where a code of the workshop is used: the table, its column and how it keeps the company.
struct Use {
    const char *table;
    const char *column;
    bool companyAsText;
};

// Rates are not listed as a use, so they never block a change or deletion of an employee:
// saveEmployee and deleteEmployee move or remove them instead. A new table that stores one of
// these codes needs an entry in the matching list, or its rows would be left pointing at a code
// that is gone.
const std::initializer_list<Use> kEmployeeUses = {
    {"CLIJOBS", "EMPCODE", true}, {"TSQUOTE", "EMPCODE", false}, {"TSLEDGER", "EMPCODE", false}};
const std::initializer_list<Use> kWorkTypeUses = {{"CLIJOBS", "WORKTYPE", true}};
const std::initializer_list<Use> kActivityUses = {{"TSQUOTE", "JOBCODE", false},
                                                  {"PLTQOTE", "JOBCODE", false},
                                                  {"TSLEDGER", "JOBCODE", false},
                                                  {"PLTLEDGER", "JOBCODE", false}};
const std::initializer_list<Use> kPlantUses = {{"PLTQOTE", "PLTCODE", false}, {"PLTLEDGER", "PLTCODE", false}};

// One kind of coded row: its table, code column and the uses that keep a code.
struct Kind {
    const char *table;
    const char *codeField;
    // An initializer_list only refers to its elements and does not own them. The named lists above
    // live as long as the program, which keeps the copies held in the kinds valid.
    std::initializer_list<Use> uses;
};

// Tells whether a row of this company in one of the listed tables holds the code, stopping at the
// first hit.
bool inUse(const db::Database &db, int coyCode, const QString &code, std::initializer_list<Use> uses)
{
    for (const Use &use : uses) {
        const QString table = QString::fromLatin1(use.table);
        // A table that does not exist can hold no use, and querying it would fail.
        if (!db.tableExists(table))
            continue;
        // The value is bound in the form the column keeps: company 3 is looked for as the text "3"
        // in CLIJOBS but as the number 3 in TSLEDGER.
        const QVariant coy = use.companyAsText ? QVariant(QString::number(coyCode)) : QVariant(coyCode);
        if (RowLookup::exists(db, table, QStringLiteral("COYCODE = ? AND %1 = ?").arg(QString::fromLatin1(use.column)),
                              {coy, code}))
            return true;
    }
    return false;
}

// Reads the code as it is on file now, not as the caller last saw it. An empty result can mean a
// missing row or a failed read, so callers look at `error` to tell the two apart.
QString storedCode(const db::Database &db, const Kind &kind, qint64 recNo, db::Error &error)
{
    const auto row = RowLookup::first(db, QString::fromLatin1(kind.table), {QString::fromLatin1(kind.codeField)},
                                      QStringLiteral("rowid = ?"), {recNo}, QStringLiteral("rowid"), &error);
    return row ? row->str(QString::fromLatin1(kind.codeField)).trimmed() : QString();
}

// Adds or changes one coded row of the company with `values` (the code among them).
Outcome saveCoded(const db::Database &db, int coyCode, const Kind &kind, qint64 recNo, const QString &rawCode,
                  QVariantMap values)
{
    const QString table = QString::fromLatin1(kind.table);
    const QString field = QString::fromLatin1(kind.codeField);
    // Trimming comes first, so blanks alone count as no code and trailing blanks do not count
    // towards the width. With a width of 4, "AB12 " passes and "AB123" is refused.
    const QString code = rawCode.trimmed();
    if (code.isEmpty())
        return Outcome::refused(codeNeededText(), 1);
    const int width = db.schema().table(table).fieldDef(field).width;
    if (code.size() > width)
        return Outcome::refused(codeTooLongText(width), 1);
    return data::postTogether(db, [&]() -> Outcome {
        db::Error error;
        const auto holder = RowLookup::first(db, table, {field}, QStringLiteral("COYCODE = ? AND %1 = ?").arg(field),
                                             {coyCode, code}, QStringLiteral("rowid"), &error);
        if (error.isSet())
            return Outcome::failed(error);
        // A recNo of 0 means a new row, so any holder of the code blocks an addition. On a change
        // the row may find itself: row 7 saving its own code passes, while row 9 asking for that
        // code is refused.
        if (holder && holder->recNo() != recNo)
            return Outcome::refused(codeTakenText(), 1);
        // The trimmed code and the company are put in last and replace whatever the caller
        // supplied under those names.
        values.insert(field, code);
        values.insert(QStringLiteral("COYCODE"), coyCode);
        if (recNo == 0) {
            qint64 added = 0;
            if (!db::insertRow(db, table, values, &added))
                return Outcome::failed(db.lastError());
            return Outcome::done(added);
        }
        // Another user may have deleted the row since it was shown, so it is read again before
        // being updated.
        const QString before = storedCode(db, kind, recNo, error);
        if (before.isEmpty())
            return error.isSet() ? Outcome::failed(error) : Outcome::refused(entryGoneText(), 1);
        // Only a change of the code itself is held back by its uses; a description or rate can be
        // altered while the code is in use. The comparison is exact, so going from "a1" to "A1"
        // counts as a change.
        if (before != code && inUse(db, coyCode, before, kind.uses))
            return Outcome::refused(codeInUseText(), 1);
        if (!db::updateRow(db, table, recNo, values))
            return Outcome::failed(db.lastError());
        return Outcome::done(recNo);
    });
}

// Deletes a coded row unless its code is in use. `alsoDelete` receives the code on file and
// removes rows that belong to the entry; when it returns false the deletion is reported as failed.
Outcome deleteCoded(const db::Database &db, int coyCode, const Kind &kind, qint64 recNo,
                    const std::function<bool(const QString &code)> &alsoDelete = {})
{
    return data::postTogether(db, [&]() -> Outcome {
        db::Error error;
        const QString code = storedCode(db, kind, recNo, error);
        if (code.isEmpty())
            return error.isSet() ? Outcome::failed(error) : Outcome::refused(entryGoneText(), 1);
        if (inUse(db, coyCode, code, kind.uses))
            return Outcome::refused(codeInUseText(), 1);
        // Dependent rows go after the use check, so a refused deletion leaves them untouched, and
        // before the row itself, inside the same posting.
        if (alsoDelete && !alsoDelete(code))
            return Outcome::failed(db.lastError());
        if (!db::deleteRow(db, QString::fromLatin1(kind.table), recNo))
            return Outcome::failed(db.lastError());
        return Outcome::done(recNo);
    });
}

const Kind kEmployees{"TIMCODE", "EMPCODE", kEmployeeUses};
const Kind kWorkTypes{"JOBTYPE", "TYPECODE", kWorkTypeUses};
const Kind kActivities{"JOBCODE", "JOBCODE", kActivityUses};
const Kind kPlant{"ZEMPLANT", "PLTCODE", kPlantUses};

}  // namespace

Outcome saveEmployee(const db::Database &db, int coyCode, qint64 recNo, const EmployeeEntry &entry)
{
    // An empty full name is built from first and last name. The outer trim drops the joining blank
    // when one of them is missing: "Ann" and "" give "Ann", not "Ann ".
    QString fullName = entry.fullName.trimmed();
    if (fullName.isEmpty())
        fullName = QStringList{entry.firstName.trimmed(), entry.lastName.trimmed()}.join(QLatin1Char(' ')).trimmed();
    const QString code = entry.code.trimmed();
    // Rates are found by this key, so it has to be built from the trimmed code, the same form that
    // saveCoded stores.
    const QString empCoy = data::ledgerCodeKey(code, coyCode);
    // This posting encloses the one saveCoded opens, so that the employee and the moved rates
    // belong to one piece of work.
    return data::postTogether(db, [&]() -> Outcome {
        db::Error error;
        // The old code must be read before saveCoded overwrites it; afterwards the key of the
        // existing rates could no longer be worked out.
        const QString before = recNo == 0 ? QString() : storedCode(db, kEmployees, recNo, error);
        Outcome saved = saveCoded(db, coyCode, kEmployees, recNo, code,
                                  {{QStringLiteral("EMPCOY"), empCoy},
                                   {QStringLiteral("EMPFNAME"), entry.firstName.trimmed()},
                                   {QStringLiteral("EMPINIT"), entry.initials.trimmed()},
                                   {QStringLiteral("EMPLNAME"), entry.lastName.trimmed()},
                                   {QStringLiteral("EMPFULLNA"), fullName},
                                   {QStringLiteral("ACTIVE"), entry.active ? 1 : 0}});
        // The rates follow an employee whose code changed.
        if (saved && !before.isEmpty() && before != code) {
            // The rows are picked by the old key and receive both the new code and the new key.
            // Changing the code alone would leave them out of reach of lookups by EMPCOY.
            if (!db.exec(QStringLiteral("UPDATE EMPRATES SET EMPCODE = :code, EMPCOY = :empCoy WHERE EMPCOY = :before"),
                         {{QStringLiteral("code"), code},
                          {QStringLiteral("empCoy"), empCoy},
                          {QStringLiteral("before"), data::ledgerCodeKey(before, coyCode)}}))
                return Outcome::failed(db.lastError());
        }
        return saved;
    });
}

Outcome deleteEmployee(const db::Database &db, int coyCode, qint64 recNo)
{
    // The key comes from the code on file that deleteCoded passes in, so the caller needs to give
    // only the record number.
    return deleteCoded(db, coyCode, kEmployees, recNo, [&](const QString &code) {
        return db.exec(QStringLiteral("DELETE FROM EMPRATES WHERE EMPCOY = :empCoy"),
                       {{QStringLiteral("empCoy"), data::ledgerCodeKey(code, coyCode)}});
    });
}

Outcome saveEmployeeRate(const db::Database &db, int coyCode, const QString &empCode, qint64 recNo,
                         const RateEntry &entry)
{
    // The start date tells an employee's rates apart, so a rate without one cannot be stored.
    if (!entry.start.isValid())
        return Outcome::refused(startDateNeededText(), 1);
    const QString code = empCode.trimmed();
    const QString empCoy = data::ledgerCodeKey(code, coyCode);
    return data::postTogether(db, [&]() -> Outcome {
        db::Error error;
        // The employee must be on file under this code, otherwise the rate would belong to nobody.
        // A new employee therefore has to be saved before the first rate.
        if (!RowLookup::exists(db, QStringLiteral("TIMCODE"), QStringLiteral("COYCODE = ? AND EMPCODE = ?"), {coyCode, code}))
            return Outcome::refused(entryGoneText(), 1);
        const auto same = RowLookup::first(db, QStringLiteral("EMPRATES"), {QStringLiteral("STARTDATE")},
                                           QStringLiteral("EMPCOY = ? AND STARTDATE = ?"), {empCoy, entry.start},
                                           QStringLiteral("rowid"), &error);
        if (error.isSet())
            return Outcome::failed(error);
        // One rate row per employee and start date. As with codes, a row may keep its own date:
        // row 4 finds itself and passes, while an addition (recNo 0) is refused.
        if (same && same->recNo() != recNo)
            return Outcome::refused(startDateTakenText(), 1);
        const QVariantMap values{{QStringLiteral("COYCODE"), coyCode},
                                 {QStringLiteral("EMPCODE"), code},
                                 {QStringLiteral("EMPCOY"), empCoy},
                                 {QStringLiteral("STARTDATE"), entry.start},
                                 {QStringLiteral("COSTRATE"), entry.cost[0]},
                                 {QStringLiteral("OTCOST"), entry.cost[1]},
                                 {QStringLiteral("DTCOST"), entry.cost[2]},
                                 {QStringLiteral("CHRATE"), entry.charge[0]},
                                 {QStringLiteral("OTCHARGE"), entry.charge[1]},
                                 {QStringLiteral("DTCHARGE"), entry.charge[2]}};
        if (recNo == 0) {
            qint64 added = 0;
            if (!db::insertRow(db, QStringLiteral("EMPRATES"), values, &added))
                return Outcome::failed(db.lastError());
            return Outcome::done(added);
        }
        // Looked up first so that a rate deleted meanwhile is refused with a clear message instead
        // of being handed to the update.
        if (!RowLookup::exists(db, QStringLiteral("EMPRATES"), QStringLiteral("rowid = ?"), {recNo}))
            return Outcome::refused(entryGoneText(), 1);
        if (!db::updateRow(db, QStringLiteral("EMPRATES"), recNo, values))
            return Outcome::failed(db.lastError());
        return Outcome::done(recNo);
    });
}

// Takes the row by its number alone; no other table is searched for uses, as is done for a coded
// row.
Outcome deleteEmployeeRate(const db::Database &db, qint64 recNo)
{
    return data::postTogether(db, [&]() -> Outcome {
        if (!db::deleteRow(db, QStringLiteral("EMPRATES"), recNo))
            return Outcome::failed(db.lastError());
        return Outcome::done(recNo);
    });
}

Outcome saveWorkType(const db::Database &db, int coyCode, qint64 recNo, const CodeEntry &entry)
{
    // Only the code is required; a blank description is stored as it is.
    return saveCoded(db, coyCode, kWorkTypes, recNo, entry.code, {{QStringLiteral("TYPEDESC"), entry.desc.trimmed()}});
}

Outcome deleteWorkType(const db::Database &db, int coyCode, qint64 recNo)
{
    return deleteCoded(db, coyCode, kWorkTypes, recNo);
}

Outcome saveActivity(const db::Database &db, int coyCode, qint64 recNo, const CodeEntry &entry)
{
    return saveCoded(db, coyCode, kActivities, recNo, entry.code, {{QStringLiteral("JOBDESC"), entry.desc.trimmed()}});
}

Outcome deleteActivity(const db::Database &db, int coyCode, qint64 recNo)
{
    // Estimates and ledgers, both labour and plant, can hold an activity code, so four tables are
    // searched before the row goes.
    return deleteCoded(db, coyCode, kActivities, recNo);
}

Outcome savePlant(const db::Database &db, int coyCode, qint64 recNo, const PlantEntry &entry)
{
    // The rates are stored as entered, without a range check. The active flag becomes the letter
    // "A" or "I" here, whereas an employee's is kept as 1 or 0.
    return saveCoded(db, coyCode, kPlant, recNo, entry.code,
                     {{QStringLiteral("PLTDESC"), entry.desc.trimmed()},
                      {QStringLiteral("COSTRATE"), entry.costRate},
                      {QStringLiteral("CHARGERATE"), entry.chargeRate},
                      {QStringLiteral("SUPPCODE"), entry.suppCode.trimmed()},
                      {QStringLiteral("STATUS"), entry.active ? QStringLiteral("A") : QStringLiteral("I")},
                      {QStringLiteral("TYPE"), entry.type.trimmed()}});
}

Outcome deletePlant(const db::Database &db, int coyCode, qint64 recNo)
{
    return deleteCoded(db, coyCode, kPlant, recNo);
}

// ---- readers

std::optional<QString> activityName(const db::Database &db, int coyCode, const QString &jobCode)
{
    // No value means a blank code, no table or no such row. An activity that exists without a
    // description gives an empty string instead, so test the optional and not the text.
    if (jobCode.trimmed().isEmpty() || !db.tableExists(QStringLiteral("JOBCODE")))
        return std::nullopt;
    const auto row = RowLookup::first(db, QStringLiteral("JOBCODE"), {QStringLiteral("JOBDESC")},
                                      QStringLiteral("COYCODE = ? AND JOBCODE = ?"), {coyCode, jobCode.trimmed()});
    if (!row)
        return std::nullopt;
    return row->str(QStringLiteral("JOBDESC")).trimmed();
}

std::optional<PlantItem> findPlantItem(const db::Database &db, int coyCode, const QString &pltCode)
{
    if (pltCode.trimmed().isEmpty() || !db.tableExists(QStringLiteral("ZEMPLANT")))
        return std::nullopt;
    const auto row = RowLookup::first(db, QStringLiteral("ZEMPLANT"),
                                      {QStringLiteral("PLTCODE"), QStringLiteral("PLTDESC"), QStringLiteral("COSTRATE"),
                                       QStringLiteral("CHARGERATE")},
                                      QStringLiteral("COYCODE = ? AND PLTCODE = ?"), {coyCode, pltCode.trimmed()});
    if (!row)
        return std::nullopt;
    // The code returned is the one on file, trimmed, not the caller's text.
    return PlantItem{row->str(QStringLiteral("PLTCODE")).trimmed(), row->str(QStringLiteral("PLTDESC")).trimmed(),
                     row->num(QStringLiteral("COSTRATE")), row->num(QStringLiteral("CHARGERATE"))};
}

}  // namespace jobs
