// The frequent reads of the customer screens each use the tag declared for them, never a walk
// through a table and never a sort of a whole company's customers: the register's and the
// picker's pages in every order they offer, their counts and searches, a customer's place in
// the register, the contact picker's list and searches, and the cash-journal lines a deletion
// blanks.

#include "AppDatabase.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "customers/CustomerDeletion.h"
#include "customers/CustomerExport.h"
#include "customers/CustomerLists.h"
#include "customers/CustomerOperations.h"

#include "platform/db/Query.h"

#include <QTest>

using namespace customers;

namespace {

// Checks how SQLite would run the customer screens' statements, not what they return. A data row
// pairs a short text naming a read with the tag its plan must use. The test body takes that text
// apart, builds the matching SQL and parameters, mostly through the same functions the customer
// headers offer, and hands them as one Statement to planOf. The plan must then name the tag and
// hold no temporary B-tree. Rows and branches are tied together by the wording of the text alone,
// so both have to change together.
struct Statement {
    QString sql;
    // Keys are the placeholder names without their colon: "sClientCoy" here stands for :sClientCoy
    // in the SQL.
    QVariantMap params;
};

// The plan's lines, as SQLite explains them.
QStringList planOf(const db::Database &db, const Statement &statement)
{
    // With this prefix SQLite answers with the steps it would take instead of running the
    // statement, so even the statement that blanks cash-journal lines changes no data here.
    db::Query q(db, QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql);
    for (auto it = statement.params.cbegin(); it != statement.params.cend(); ++it)
        q.bind(it.key(), it.value());
    // A statement that does not open comes back as a one-line plan, so the error text ends up in
    // the message the test prints when its check fails.
    if (!q.open())
        return {QStringLiteral("failed: ") + q.lastError().toString()};
    QStringList out;
    // SQLite puts the readable part of each step in the "detail" column; the step numbers beside
    // it are not needed.
    for (; !q.eof(); q.next())
        out << q.str(QStringLiteral("detail"));
    return out;
}

// Takes the bindings by value, so the list's own are left alone. The plan is asked for the first
// page: 100 rows from row 0.
QVariantMap withPage(QVariantMap params)
{
    params.insert(QStringLiteral("iPageRows"), 100);
    params.insert(QStringLiteral("iPageStart"), 0);
    return params;
}

Statement pageOf(const db::PagedQuery &list) { return {list.pageSql(), withPage(list.bindings())}; }

// Without a condition the whole list is counted. With one, such as an order's before(), the count
// gives a customer's place, and the condition's key and tie values have to be bound too. "M" is
// just a value to bind, as the count itself is never looked at.
Statement countOf(const db::PagedQuery &list, const QString &condition = {})
{
    QVariantMap params = list.bindings();
    if (!condition.isEmpty()) {
        params.insert(QStringLiteral("sOrderKey"), QStringLiteral("M"));
        params.insert(QStringLiteral("sOrderTie"), QStringLiteral("M"));
    }
    return {list.countSql(condition), params};
}

}  // namespace

class TestCustomerPlans : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this first, then runs the test of the same name once for each row. The first
    // word of "what" picks the branch and the later words pick the column or the kind of
    // statement: "register place name" is a count of the rows before a place, in name order.
    void everyFrequentReadUsesItsTag_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("index");

        QTest::newRow("register by code") << "register code" << "CLIENTS_COYCLICODE";
        QTest::newRow("register by name") << "register name" << "CLIENTS_COYFULLNAM";
        QTest::newRow("register count") << "register count" << "CLIENTS_CO";
        QTest::newRow("register place by code") << "register place code" << "CLIENTS_COYCLICODE";
        QTest::newRow("register place by name") << "register place name" << "CLIENTS_COYFULLNAM";
        QTest::newRow("register code search") << "register search code" << "CLIENTS_COYCLICODE";
        QTest::newRow("register name search in name order") << "register search name" << "CLIENTS_COYFULLNAM";
        // The same statement as "register by code", checked again for a second tag, since one page
        // reads from two tables and each has its own. The two "picker joins" rows and the second
        // export row do likewise.
        QTest::newRow("register phone of a row") << "register code" << "CLIWIP_CLIENTCOY";

        QTest::newRow("picker by last name") << "picker LastName" << "CLIENTS_COYLNAME";
        QTest::newRow("picker by code") << "picker Code" << "CLIENTS_COYCLICODE";
        QTest::newRow("picker by full name") << "picker FullName" << "CLIENTS_COYFULLNAM";
        QTest::newRow("picker by first name") << "picker FirstName" << "CLIENTS_COYFNAME";
        QTest::newRow("picker by postal address") << "picker PostalAddress" << "CLIWIP_COYPOSTAD1";
        QTest::newRow("picker by phone") << "picker Phone" << "CLIWIP_COYPHONE";
        QTest::newRow("picker joins the address row") << "picker LastName" << "CLIWIP_CLIENTCOY";
        QTest::newRow("picker joins the header") << "picker Phone" << "CLIENTS_CLIENTCOY";
        QTest::newRow("picker last name search") << "picker search LastName" << "CLIENTS_COYLNAME";
        QTest::newRow("picker first name search") << "picker search FirstName" << "CLIENTS_COYFNAME";
        QTest::newRow("picker postal search") << "picker search PostalAddress" << "CLIWIP_COYPOSTAD1";
        QTest::newRow("picker phone search") << "picker search Phone" << "CLIWIP_COYPHONE";
        QTest::newRow("picker count") << "picker count" << "CLIENTS_CO";

        QTest::newRow("contact picker") << "contacts" << "CONTACTS_CLILASTNAM";
        QTest::newRow("contact picker name search") << "contacts name" << "CONTACTS_CLILASTNAM";
        QTest::newRow("deletion blanks the cash journal") << "cash journal" << "LQACTTR_CLIENTCODE";

        // All four reads of the operations screen expect the same tag, the last name search
        // included, unlike the picker, where the tag changes with the searched column.
        QTest::newRow("operations: the company's customers") << "operations list" << "CLIENTS_COYCODE";
        QTest::newRow("operations: a customer's place") << "operations place" << "CLIENTS_COYCODE";
        QTest::newRow("operations: code search") << "operations code" << "CLIENTS_COYCODE";
        QTest::newRow("operations: last name search") << "operations name" << "CLIENTS_COYCODE";
        // The position in this list is the position in billingSummarySql(): "summary 3" must use
        // WRITEOFF_CLIENTCOY. Names that appear twice belong to two separate statements, so the
        // repeats must stay and the order must follow that function's.
        const QStringList summaryIndexes{"DEBTORS_CLIENTCOY", "DEBTORS_CLIENTCOY", "TRANJOU_CLIENTCOY",
                                         "WRITEOFF_CLIENTCOY", "LQNOTES_CLIENTCOY", "LQNOTES_CLIENTCOY"};
        for (qsizetype i = 0; i < summaryIndexes.size(); ++i)
            QTest::newRow(qPrintable(QStringLiteral("operations: summary figure %1").arg(i)))
                << QStringLiteral("summary %1").arg(i) << summaryIndexes.at(i);
        QTest::newRow("export: the company's customers") << "export" << "CLIENTS_COYCODE";
        QTest::newRow("export: each one's address row") << "export" << "CLIWIP_CLIENTCOY";
    }
    void everyFrequentReadUsesItsTag()
    {
        QFETCH(QString, what);
        QFETCH(QString, index);
        tvtest::AppDatabase app;
        const db::Database &db = app.database();
        db::PagedQuery list(db);
        Statement statement;

        // Names must be spelled exactly as the keys here: value() gives a default-constructed
        // PickerColumn for an unknown name, and the row would then test some other column.
        const auto pickerColumn = [](const QString &name) {
            static const QMap<QString, PickerColumn> columns{
                {"Code", PickerColumn::Code},           {"FullName", PickerColumn::FullName},
                {"LastName", PickerColumn::LastName},   {"FirstName", PickerColumn::FirstName},
                {"PostalAddress", PickerColumn::PostalAddress}, {"Phone", PickerColumn::Phone}};
            return columns.value(name);
        };
        const QString coy = QStringLiteral("1");
        if (what.startsWith(QLatin1String("register"))) {
            // Anything that does not end in "name" is read in code order, "register count" among
            // them.
            const bool byName = what.endsWith(QLatin1String("name"));
            const ListOrder order = registerOrder(byName ? RegisterColumn::Name : RegisterColumn::Code, false);
            readRegisterList(list, 1, order);
            if (what.contains(QLatin1String("search")))
                statement = {registerSearchSql(order, byName ? RegisterSearch::Name : RegisterSearch::Code),
                             {{"sCoyCode", coy}, {"sSearch", "%MIT%"}}};
            else if (what.contains(QLatin1String("place")))
                statement = countOf(list, order.before());
            else if (what.contains(QLatin1String("count")))
                statement = countOf(list);
            else
                statement = pageOf(list);
        } else if (what.startsWith(QLatin1String("picker"))) {
            if (what == QLatin1String("picker count")) {
                readPickerList(list, 1, pickerOrder(PickerColumn::LastName, false));
                statement = countOf(list);
            } else if (what.startsWith(QLatin1String("picker search "))) {
                // Split at the blanks, "picker search LastName" has the column as part 2; in the
                // branch below, "picker LastName" has it as part 1.
                const PickerColumn column = pickerColumn(what.section(QLatin1Char(' '), 2));
                // The search text goes in plain, as a user would type it. Statements that are
                // bound directly in the other branches take a finished pattern instead, "%MIT%".
                readPickerList(list, 1, pickerOrder(column, true), column, QStringLiteral("mit"));
                statement = pageOf(list);
            } else {
                readPickerList(list, 1, pickerOrder(pickerColumn(what.section(QLatin1Char(' '), 1)), false));
                statement = pageOf(list);
            }
        } else if (what.startsWith(QLatin1String("contacts"))) {
            // The contact picker's statements, as it runs them.
            statement = {what == QLatin1String("contacts")
                             ? QStringLiteral("SELECT * FROM CONTACTS C WHERE C.CLIENTCOY = :sClientCoy ORDER BY C.LASTNAME")
                             : QStringLiteral("SELECT * FROM CONTACTS C WHERE UPPER(C.LASTNAME) LIKE :sSearch ESCAPE '\\' "
                                              "AND C.CLIENTCOY = :sClientCoy ORDER BY C.LASTNAME"),
                         {{"sClientCoy", "SMITH-1"}, {"sSearch", "%SMI%"}}};
        } else if (what.startsWith(QLatin1String("operations"))) {
            // The place is counted by row number rather than by an order's key, so its parameters
            // are written out here; countOf would bind a key and a tie that this condition does
            // not use.
            readOperationsList(list, 1);
            if (what == QLatin1String("operations list"))
                statement = pageOf(list);
            else if (what == QLatin1String("operations place"))
                statement = {list.countSql(QStringLiteral("C.rowid < :iRecNo")), {{"sCoyCode", coy}, {"iRecNo", 5}}};
            else
                statement = {what.endsWith(QLatin1String("code")) ? codeSearchSql() : lastNameSearchSql(),
                             {{"sCoyCode", coy}, {"sSearch", "%MIT%"}}};
        } else if (what.startsWith(QLatin1String("summary"))) {
            // The number after the blank is the figure's position, so "summary 3" explains the
            // fourth statement. The same three parameters are offered to each figure.
            statement = {billingSummarySql().value(what.section(QLatin1Char(' '), 1).toInt()),
                         {{"sClientCoy", "SMITH-1"}, {"v0", "C"}, {"v1", "CRDD"}}};
        } else if (what == QLatin1String("export")) {
            statement = {exportSql(), {{"sCoyCode", coy}, {"iAfter", 0}, {"iRows", 1000}}};
        } else {
            // "cash journal" is the text meant to arrive here, but so does one that no earlier
            // branch knows.
            statement = {cashJournalBlankingSql(), {{"sCliCode", "SMITH"}, {"sCoyCode", coy}}};
        }

        const QStringList plan = planOf(db, statement);
        const QString text = plan.join(QStringLiteral(" | "));
        QVERIFY2(tvtest::usesTag(db, plan, index), qPrintable(text));
        // SQLite writes "USE TEMP B-TREE FOR ORDER BY" when it has to sort the rows itself. A plan
        // can use the right tag to find rows and still sort them, so this is checked apart from
        // the tag.
        QVERIFY2(!text.contains(QStringLiteral("TEMP B-TREE")), qPrintable(text));
    }
};

TV_TEST_CLASS(TestCustomerPlans)

#include "tst_plans.moc"
