// The application's tables: which tables a blank database holds, that every declared field and
// tag is in the file, the record formats of the most used tables, the widths that keep links
// between tables intact, the blank database's contents and the value rules on real tables.

#include "AppDatabase.h"
#include "DataFolder.h"
#include "TestMain.h"

#include "data/ApplicationSchema.h"
#include "data/BlankDatabase.h"
#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QTest>

using tvtest::AppDatabase;

namespace {

// Holds three things against each other: fixed lists of expected names and formats, the declared
// schema, and what a real database contains. initTestCase fills the shared
// db::Schema::application(), and the helpers and tests that need declarations read it through
// app(), so it has to run first. declaredFormat and declaredTags turn declarations into strings,
// while fileColumns and fileIndexes do the same from the database's own catalogue, on SQLite or on
// a server. Tests that need a database make their own AppDatabase, some of them preparing its
// folder through a callback.
const db::Schema &app() { return db::Schema::application(); }

// Skipping empty parts means doubled or trailing spaces in a long literal never yield an empty
// name.
QStringList words(const char *text) { return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// The system's own tables: a blank database has every one of them.
const QStringList &ownTables()
{
    // Static because a reference is returned. Adjacent literals are joined without a separator, so
    // each piece but the last must end in a space: without it "LQACCDET" and "LQBKHDR" would
    // become one name.
    static const QStringList names = words(
        "LQCNTRL LQCOY LQACCDET "
        "LQBKHDR LQBNKACT LQBNKTR LQRECTR "
        "LQSUPP CREDITORS LQCRDET LQNOTES "
        "LQACTTR LQCHHDR LQCHQDET "
        "CLIENTS CLIWIP CLILEDG CONTACTS LQLOYALTY CLICONTACT LQCUSTDISC "
        "LQINVOICE INVDETAIL DEBTORS LQINVCON LQINVRECTR INVNOTES "
        "TRANJOU WOBDEBT WRITEOFF "
        "LQJOURNAL LQJOUTRAN LQJOUCNTR LQBUDCNTR LQACCBUD LQDEPCNTR DEPITEM DEPDETAILS DEPYRS DEPPOOL "
        "LQRPTHDR XTAB1MTH XTAB2MTH LQHDRACT XTABACT1 LQGST "
        "MATERIALS STKLINE STCKGRP STKCNTRL STKCUST STKITEMS BARCODES HXBUCKPR HXBUCKCODE PENROCKSPL STKTAKE "
        "STKORDER ORDDETAIL LQREQUISITION LQREQDET "
        "CLIJOBS VYQUOTES TSQUOTE MATQUOTE PLTQOTE LQQUOTES QUOTEDET TSLEDGER MATLEDG PLTLEDGER HXSERVICE "
        // totals the engine keeps for the screens
        "RECONTOTAL RECEIPTTOTAL BANKMONTH LEDGERMONTH LEDGERYEAR DEBTORMONTH RECEIPTMONTH REFUNDMONTH CUSTNOTEMONTH SUPPLIEROWED "
        "JOURNALMONTH RECEIVEDMONTH DEBTORTOTAL CREDITORTOTAL");
    return names;
}

// Tables of the other programs sharing the data folder, and those known only by name: declared,
// but a blank database leaves them out.
const QStringList &otherTables()
{
    static const QStringList names = words(
        "HXGLOBAL HXLOYALTY HXMENU SALESDET CSHSALES LQLAYBY LQLAYBYDET HOSPBTN HOSPBTNLNK INVLINES "
        "TIMCODE EMPRATES JOBTYPE JOBCODE ZEMPLANT OHCODE PREXPCODE PMCUSTITEMS PMITEMHIST "
        "SECLOG WOBPWORD CASHMAN LQXTABCOL LQXTABFM LQXTABHD XTAB3MTH");
    return names;
}

// Takes the list by value, so the caller's order is untouched. Duplicates stay in, which lets a
// comparison of two sorted lists notice a name that occurs twice.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

QStringList declaredNames()
{
    QStringList out;
    for (const db::TableDef *t : app().tables())
        out << t->name();
    return out;
}

// "NAME type" of each column of a table as the books hold it (a server's record number left
// out: SQLite keeps its own).
QStringList fileColumns(const db::Database &database, const QString &table)
{
    // A table that is not in the database gives no rows and so an empty list; the comparison with
    // the declared columns is what then fails.
    QStringList out;
    // PostgreSQL keeps unquoted names in lower case, hence lower(?) going in and upper() coming
    // out. Types are cut at the first space, so "double precision" becomes DOUBLE while
    // "numeric(14,2)" stays whole. The conditions on attnum and attisdropped leave out system
    // columns and the entries that dropped columns leave behind. Both queries sort by position,
    // since the caller compares column order too.
    const QString sql =
        database.isServer()
            ? QStringLiteral("SELECT upper(a.attname), upper(split_part(format_type(a.atttypid, a.atttypmod), ' ', 1)) "
                             "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON "
                             "n.oid = c.relnamespace WHERE n.nspname = current_schema() AND c.relname = lower(?) "
                             "AND a.attnum > 0 AND NOT a.attisdropped AND a.attname <> 'rowid' ORDER BY a.attnum")
            : QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid");
    database.forEachRow(sql, {table}, [&](const QVariantList &r) {
        out << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
        return true;
    });
    return out;
}

// "INDEXNAME: FIELD,FIELD" of each index of a table as the books hold it.
QStringList fileIndexes(const db::Database &database, const QString &table)
{
    QStringList out;
    // The position of a field within its index matters: A,B and B,A serve different searches. WITH
    // ORDINALITY and seqno carry that position into the joined text. COLLATE "C" sorts by
    // character code, as a QStringList sort does, where a server's language rules could place
    // underscores differently. The primary key is left out because no tag declares it.
    const QString sql =
        database.isServer()
            ? QStringLiteral("SELECT upper(i.relname), upper(string_agg(a.attname, ',' ORDER BY k.n)) FROM pg_index x "
                             "JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid "
                             "JOIN pg_namespace ns ON ns.oid = t.relnamespace "
                             "CROSS JOIN LATERAL unnest(x.indkey) WITH ORDINALITY AS k(attnum, n) "
                             "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
                             "WHERE ns.nspname = current_schema() AND t.relname = lower(?) AND NOT x.indisprimary "
                             // Every tag ends with the record number, as SQLite's do unlisted.
                             "AND a.attname <> 'rowid' "
                             "GROUP BY i.relname ORDER BY upper(i.relname) COLLATE \"C\"")
            : QStringLiteral("SELECT l.name, (SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_index_info(l.name) "
                             "ORDER BY seqno)) FROM pragma_index_list(?) l ORDER BY l.name");
    const bool read = database.forEachRow(sql, {table}, [&](const QVariantList &r) {
        out << r.value(0).toString() + QStringLiteral(": ") + r.value(1).toString();
        return true;
    });
    // A failed query would otherwise look like a table without indexes. With the error text in the
    // list, the failing comparison shows the reason.
    if (!read)
        out << database.lastError().text;
    return out;
}

// "NAME format" of each declared field, e.g. "AMOUNT numeric(14,2)".
QStringList declaredFormat(const QString &table)
{
    // Fields come out in declared order, so a comparison with this list pins the order of the
    // record as well as the formats.
    QStringList out;
    for (const db::FieldDef &f : app().table(table).fields())
        out << f.name + QLatin1Char(' ') + f.formatText();
    return out;
}

// Gives names alone; the fields behind each tag are compared in fileMatchesEveryDeclaration.
QStringList declaredTags(const QString &table)
{
    QStringList out;
    for (const db::TagDef &t : app().table(table).tagDefs())
        out << t.name;
    return out;
}

}  // namespace

// Some tests read nothing but declarations, such as the format rules and the widths of copied
// keys; the others open a database and look at what is in it. Tests that run once per table use
// the table's name as the row name, so a failure says which table is wrong.
class TestApplicationSchema : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before the other tests and their _data functions. Several of those loop
    // over app().tables() to make their rows, and would have nothing to loop over if the schema
    // were still empty.
    void initTestCase() { data::declareApplicationSchema(); }

    void declaresEveryTableOnce()
    {
        // Comparing whole sorted lists works both ways: a table missing from the schema fails, and
        // so does one declared but not entered in either list. A new table must therefore be added
        // to ownTables or otherTables.
        QCOMPARE(sorted(declaredNames()), sorted(ownTables() + otherTables()));
        // The two loops check the flag that decides whether a blank database gets the table, so
        // moving a table between the groups means changing both its declaration and its list.
        for (const QString &name : ownTables())
            QVERIFY2(app().table(name).createdInBlankDatabase(), qPrintable(name));
        for (const QString &name : otherTables())
            QVERIFY2(!app().table(name).createdInBlankDatabase(), qPrintable(name));
    }

    // initTestCase has already declared the schema, so the call here is a repeat and must leave
    // the number of tables as it was.
    void declaringAgainChangesNothing()
    {
        const int before = int(app().tables().size());
        data::declareApplicationSchema();
        QCOMPARE(int(app().tables().size()), before);
    }

    void blankDatabaseHoldsTheSystemsOwnTables()
    {
        AppDatabase fixture;
        QStringList inFile;
        // Names are raised to upper case because a server may report them in lower case, while the
        // lists are written in capitals.
        for (const QString &t : fixture.database().tableNames())
            inFile << t.toUpper();
        // Equality, not mere presence: a table of another program turning up in a blank database
        // fails here too.
        QCOMPARE(sorted(inFile), sorted(ownTables()));
    }

    // Every declared field is a column of the file in record order, with its type, and every
    // tag is an index on its fields; tables of other programs are checked once a test has
    // created them, as a test of their feature would.
    void fileMatchesEveryDeclaration_data()
    {
        QTest::addColumn<QString>("table");
        // Tables declared by name alone have no fields to compare, so they get no row.
        for (const db::TableDef *t : app().tables())
            if (!t->fields().isEmpty())
                QTest::newRow(qPrintable(t->name())) << t->name();
    }
    void fileMatchesEveryDeclaration()
    {
        QFETCH(QString, table);
        AppDatabase fixture;
        const db::TableDef &def = app().table(table);
        // Without this a table of another program would not exist yet, and the catalogue queries
        // would return empty lists.
        if (!def.createdInBlankDatabase())
            fixture.createTable(table);

        QStringList expectedColumns;
        // The expected type comes from the dialect of the database in use, so the same test serves
        // SQLite and a server. It is cut to its first word and raised to upper case to match the
        // text the server query in fileColumns produces.
        for (const db::FieldDef &f : def.fields())
            expectedColumns << f.name + QLatin1Char(' ')
                                   + fixture.database().dialect().columnType(f).section(QLatin1Char(' '), 0, 0).toUpper();
        QCOMPARE(fileColumns(fixture.database(), table), expectedColumns);

        QStringList expectedIndexes;
        for (const db::TagDef &t : def.tagDefs())
            expectedIndexes << def.indexName(t) + QStringLiteral(": ") + t.fields.join(QLatin1Char(','));
        // A table of kept totals has one row per group, which its unique index holds.
        if (const auto &kept = def.keptTotals()) {
            // This index belongs to no tag, so it has to be added by hand. For a table T grouped
            // by A and then B the entry is "T_GROUP: A,B"; the order of the groups counts.
            QStringList groups;
            for (const db::KeptGroup &g : kept->groups)
                groups << g.field;
            expectedIndexes << table + QStringLiteral("_GROUP: ") + groups.join(QLatin1Char(','));
        }
        // The list from the database is already sorted by its query, so the expected side alone is
        // sorted here.
        QCOMPARE(fileIndexes(fixture.database(), table), sorted(expectedIndexes));
    }

    // Rules every record format of the system keeps: a tag named after a field is that one field
    // (tags of several fields have names of their own and fields of the table), text fits a
    // fixed-width record, and every row carries its company except the bank names and
    // the report work tables, whose rows belong to a run key.
    void everyFormatKeepsTheSystemsRules_data()
    {
        // Unlike fileMatchesEveryDeclaration, tables without fields get a row as well; the loops
        // simply have nothing to check for them.
        QTest::addColumn<QString>("table");
        for (const db::TableDef *t : app().tables())
            QTest::newRow(qPrintable(t->name())) << t->name();
    }
    void everyFormatKeepsTheSystemsRules()
    {
        QFETCH(QString, table);
        const db::TableDef &def = app().table(table);
        for (const db::TagDef &t : def.tagDefs()) {
            // In LQACTTR the tag ACCTCODE must cover just the field ACCTCODE. COYDATE is no field
            // of that table, so it must be a tag over several fields. A tag's name therefore tells
            // which kind it is.
            if (t.fields.size() == 1)
                QCOMPARE(t.fields, QStringList{t.name});
            else
                QVERIFY2(!def.hasField(t.name), qPrintable(t.name));
            for (const QString &field : t.fields)
                QVERIFY2(def.hasField(field), qPrintable(t.name + QLatin1Char(' ') + field));
        }
        for (const db::FieldDef &f : def.fields()) {
            // Both ends count: a width of 0 could hold nothing, and 254 is the widest text
            // accepted. The longest in the formats below is char(250).
            if (f.type == db::FieldType::Char)
                QVERIFY2(f.width >= 1 && f.width <= 254, qPrintable(f.name));
            // The width must exceed the decimals so that a place is left before the point:
            // numeric(14,2) passes, numeric(2,2) would not.
            if (f.type == db::FieldType::Numeric)
                QVERIFY2(f.width > f.decimals && f.width <= 20, qPrintable(f.name));
        }
        // A new table of the system without a company field fails below unless it is entered here,
        // which makes leaving the company out a deliberate choice.
        static const QStringList withoutCompany =
            words("LQBKHDR LQRPTHDR XTAB1MTH XTAB2MTH LQHDRACT XTABACT1");
        // Either name of the company field will do. Tables that a blank database leaves out are
        // not held to this rule.
        if (def.createdInBlankDatabase() && !withoutCompany.contains(table))
            QVERIFY(def.hasField(QStringLiteral("COYCODE")) || def.hasField(QStringLiteral("COYNO")));
    }

    // A key copied from one table into another must fit there whole, or links by equality
    // break (a budget no longer finds its account, a receipt its cash-journal line).
    void copiedKeysFitWhereTheyAreCopied_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("copy");
        // Each pair reads source first, then the field that receives the copy. Where a key travels
        // both ways the pair is listed in both directions, which forces equal widths.
        // LQACTTR.SRCHCODE is char(50) and is paired with TRANJOU.REF both ways, so TRANJOU.REF
        // must be exactly 50 wide as well. Widening a key at its source means widening every copy
        // listed here.
        const char *links[][2] = {
            {"LQACCDET.FULLCODE", "LQBUDCNTR.FULLCODE"},
            {"LQACCDET.FULLCODE", "LQACCBUD.FULLCODE"},
            {"LQACCDET.FULLCODE", "LQACTTR.FULLCODE"},
            {"LQACCDET.FULLCODE", "LQDEPCNTR.DEPCODE"},
            {"LQACCDET.BUDGLINK", "LQBUDCNTR.BUDGLINK"},
            {"LQBUDCNTR.BUDGLINK", "LQACCDET.BUDGLINK"},
            {"LQCOY.LINKCODE", "LQACCDET.LINKCODE"},
            {"LQCOY.LINKCODE", "LQACTTR.LINKCODE"},
            {"LQCOY.LINKCODE", "TRANJOU.LINKCODE"},
            {"LQACTTR.SRCHCODE", "TRANJOU.REF"},
            {"TRANJOU.REF", "LQACTTR.SRCHCODE"},
            {"LQACTTR.SRCHCODE", "DEPITEM.SRCHCODE"},
            {"DEPITEM.SRCHCODE", "DEPDETAILS.SRCHCODE"},
            {"LQBKHDR.BANKCODE", "LQBNKACT.BANKCODE"},
            {"LQBKHDR.BANKCODE", "LQBNKTR.BANKCODE"},
            {"LQBKHDR.BANKCODE", "LQCHHDR.BANKCODE"},
            {"LQBNKACT.BANKLINK", "LQBNKTR.BANKLINK"},
            {"LQBNKACT.LASTREFNO", "LQBNKTR.TRANNUM"},
            {"LQBNKACT.LASTREFNO", "LQCHHDR.TRANNUM"},
            {"LQCRDET.INVSUPLINE", "LQCHQDET.INVSUPLINE"},
            {"CREDITORS.INVSUPCOY", "LQCRDET.INVSUPCOY"},
            {"CREDITORS.INVSUPCOY", "LQCHQDET.INVSUPCOY"},
            {"STKORDER.ORDERNO", "CREDITORS.INVSUPLNK"},
            {"LQQUOTES.CLIQUOTECO", "QUOTEDET.QUOCLICOY"},
            {"CLIJOBS.CLIJOBLINK", "TSLEDGER.LNKCLIJOB"},
            {"CLIJOBS.CLIJOBLINK", "MATLEDG.LNKCLIJOB"},
            {"CLIJOBS.CLIJOBLINK", "PLTLEDGER.LNKCLIJOB"},
            {"CLIJOBS.JOBNO", "MATLEDG.CLIJOBNO"},
            {"CLIJOBS.JOBNO", "DEBTORS.CLIJOBNO"},
            {"LQINVOICE.CLIJOBNO", "DEBTORS.CLIJOBNO"},
            {"MATERIALS.MATCODE", "STKTAKE.MATCODE"},
            {"MATERIALS.SRCHNAME", "STKTAKE.SRCHNAME"},
            {"CLIENTS.CLICODE", "CLILEDG.CLICODE"},
            {"CLIENTS.CLIENTCOY", "CLILEDG.CLIENTCOY"},
        };
        for (const auto &link : links)
            QTest::newRow(qPrintable(QStringLiteral("%1 > %2").arg(QLatin1String(link[0]), QLatin1String(link[1]))))
                << QString::fromLatin1(link[0]) << QString::fromLatin1(link[1]);
    }
    void copiedKeysFitWhereTheyAreCopied()
    {
        QFETCH(QString, source);
        QFETCH(QString, copy);
        // Splits at the point: "LQACTTR.SRCHCODE" gives table LQACTTR and field SRCHCODE. The
        // written-out return type hands back a reference to the declaration; plain deduction would
        // copy the FieldDef.
        auto field = [](const QString &name) -> const db::FieldDef & {
            return app().table(name.section(QLatin1Char('.'), 0, 0)).fieldDef(name.section(QLatin1Char('.'), 1));
        };
        const db::FieldDef &from = field(source);
        const db::FieldDef &to = field(copy);
        // A number copied into text, or the reverse, would no longer compare as the same key, so a
        // wide enough field of another type does not pass.
        QCOMPARE(to.type, from.type);
        // A wider copy is fine, a narrower one would cut the key. LQACTTR.LINKCODE is char(9), so
        // LQCOY.LINKCODE may be at most 9 wide.
        QVERIFY2(to.width >= from.width, qPrintable(from.formatText() + QStringLiteral(" into ") + to.formatText()));
        // Decimals must be equal, not just sufficient: more of them at the same width would leave
        // fewer places before the point.
        QCOMPARE(to.decimals, from.decimals);
    }

    // The record formats of the most used tables, field by field.
    void recordFormats_data()
    {
        // The formats are written out by hand rather than derived from the declarations, so a
        // change to a declaration has to be repeated here on purpose.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("format");
        QTest::addColumn<QStringList>("tags");

        // REASON holds six characters: "CHEQUE" is one of its values.
        QTest::newRow("LQACTTR") << "LQACTTR"
                                 << QStringList{"ACCTCODE char(30)",     "FULLCODE char(40)",   "SRCHCODE char(50)",
                                                "REF char(20)",          "SUPPCODE char(20)",   "CLIENTCODE char(20)",
                                                "GSTTYPE char(1)",       "LINENO numeric(3,0)", "LINKCODE char(9)",
                                                "BANKACCT char(30)",     "BNKTRNLNK char(50)",  "COYCODE char(3)",
                                                "BRANCH numeric(5,0)",   "PERIODNO numeric(2,0)", "DESC char(250)",
                                                "AMOUNT numeric(14,2)",  "BUSAMT numeric(14,2)", "ZERORATED numeric(1,0)",
                                                "GSTAMT numeric(14,2)",  "GSTCALC numeric(1,0)", "GSTDATE date",
                                                "TRANNUM numeric(11,0)", "TRANDATE date",       "HASBNKACCT numeric(1,0)",
                                                "BNKLINKNO char(50)",    "TRANTYPE char(25)",   "SPLITDEST char(30)",
                                                "SPLITNO numeric(15,0)", "SPLITSOURC char(30)", "SPLITLINK char(33)",
                                                "REASON char(6)",        "CLIJOBNO char(25)",   "HASGST numeric(1,0)",
                                                "INVSUPLINE char(30)"}
                                 << words("ACCTCODE BANKACCT BNKLINKNO BNKTRNLNK BRANCH CLIENTCODE CLIJOBNO COYCODE "
                                          "FULLCODE LINKCODE SPLITLINK SRCHCODE SUPPCODE TRANNUM ACCTLINES COYDATE COYBNKLINK COYRSNLINE");

        // The flags and counts are whole numbers; amounts have the cash journal's width and
        // TRANNUM the sixteen digits of a bank account's reference numbers.
        QTest::newRow("LQCHHDR") << "LQCHHDR"
                                 << QStringList{"BANKCODE char(10)",    "FULLCODE char(40)",      "ACCTCODE char(25)",
                                                "CHQBNKCOY char(60)",   "SUPPLIER char(50)",      "SUPPCOY char(20)",
                                                "CLICODE char(20)",     "CLIREFUND numeric(1,0)", "CHQSUPLNK char(50)",
                                                "SUPPTYPE char(4)",     "CHEQUENO char(11)",      "LINKCODE char(9)",
                                                "COYCODE char(3)",      "PERIODNO numeric(2,0)",  "VALIDATED char(1)",
                                                "PRINTED numeric(1,0)", "CONFIRMED numeric(1,0)", "AMOUNT numeric(14,2)",
                                                "BUSAMT numeric(14,2)", "GSTAMT numeric(14,2)",   "CHQDATE date",
                                                "GSTCALC numeric(1,0)", "GSTDATE date",           "TRANNUM numeric(16,0)",
                                                "NUMLINES numeric(5,0)", "TRANTYPE char(3)",      "PAYTYPE char(3)"}
                                 << words("ACCTCODE BANKCODE CHEQUENO CHQBNKCOY CHQDATE CHQSUPLNK CLICODE COYCODE "
                                          "FULLCODE LINKCODE SUPPCOY SUPPLIER COYTRANNUM COYCHQDATE");

        // COYCODE is numeric(3,0) here but char(3) in LQCHHDR, and CHQSUPLNK is 55 wide against 50
        // there. Code that links a cheque to its lines cannot assume that fields of the same name
        // have the same format.
        QTest::newRow("LQCHQDET") << "LQCHQDET"
                                  << QStringList{"COYCODE numeric(3,0)",  "SUPPCODE char(10)",      "CHEQUENO char(11)",
                                                 "CHQBNKCOY char(60)",    "SUPPCOY char(20)",       "CHQSUPLNK char(55)",
                                                 "ACCTNO char(20)",       "CLICODE char(20)",       "LINKCODE char(9)",
                                                 "BANKACCT char(30)",     "INVOICENO char(25)",     "INVSUPLINE char(30)",
                                                 "JOBNO char(10)",        "NARRATIVE char(250)",    "CHAR_AMT numeric(14,2)",
                                                 "STATUS char(1)",        "TOT_AMT numeric(14,2)",  "BUS_AMT numeric(14,2)",
                                                 "DOM_AMT numeric(14,2)", "GSTAMT numeric(14,2)",   "UNITS numeric(5,2)",
                                                 "CHARDATE date",         "DUE_DATE date",          "CRAMT numeric(14,2)",
                                                 "DRAMT numeric(14,2)",   "LINENO numeric(3,0)",    "CHQDATE date",
                                                 "GSTCALC numeric(1,0)",  "GST_DATE date",          "SUPTRNO char(10)",
                                                 "SPLITNO numeric(10,0)", "SPLITDEST char(33)",     "SPLITSOURC char(33)",
                                                 "INVSUPCOY char(55)",    "SUPTRNCOY char(55)",     "HASGST numeric(1,0)"}
                                  << words("ACCTNO BANKACCT CHARDATE CHEQUENO CHQBNKCOY CHQDATE CHQSUPLNK CLICODE "
                                           "COYCODE INVOICENO INVSUPCOY JOBNO LINKCODE SUPPCODE SUPPCOY SUPTRNCOY "
                                           "SUPTRNO COYLINEDATE COYCHGPAY");

        // The flags CANBILL and OPEN are integers in this table, where LQCHHDR keeps its flags as
        // numeric(1,0).
        QTest::newRow("CLIENTS") << "CLIENTS"
                                 << QStringList{"CLICODE char(20)",  "COYCODE char(3)",   "CLIENTCOY char(22)",
                                                "PAYREF double",     "FNAME char(15)",    "INITIALS char(5)",
                                                "LNAME char(25)",    "FULLNAME char(45)", "OPENDATE date",
                                                "CLOSEDATE date",    "RESPEMP char(10)",  "CANBILL integer",
                                                "OPEN integer",      "LASTJOBNO char(10)", "PHOTOLOC char(250)"}
                                 << words("CLICODE CLIENTCOY COYCODE COYCLICODE COYFULLNAM COYLNAME COYFNAME");

        // Prices and quantities are doubles, which have no fixed number of decimals; a value is
        // not brought to cents on writing as it is in a numeric(14,2) field. The company is an
        // integer here, not text as in CLIENTS.
        QTest::newRow("MATERIALS")
            << "MATERIALS"
            << QStringList{"COYCODE integer",    "BUSCODE char(10)",    "LINKCODE char(10)",  "MATCODECOY char(30)",
                           "STKLINE char(20)",   "STKGROUP char(20)",   "SUBGROUP char(20)",  "MATCODE char(25)",
                           "SUPPCODE char(25)",  "BARCODE char(25)",    "MATACTIVE integer",  "MATDESC char(240)",
                           "MATCOST double",     "MATPRICE double",     "MATNUM double",      "MATBUY double",
                           "OPENSTK double",     "LINENO double",       "NOITEMS double",     "ITEMSOLD double",
                           "ITEMWARN double",    "ITEMDATE date",       "ITEMLIFE double",    "ITEMSTOCK double",
                           "REPLACE date",       "STOCKCODE char(50)",  "AUTOLOAD integer",   "UNITS char(10)",
                           "WARNPER double",     "HASITEMS integer",    "AUTHOR char(100)",   "PUBLISHER char(200)",
                           "EDITION char(10)",   "SRCHNAME char(30)",   "TOTALSOLD double",   "RETURNED double",
                           "RET_DATE date",      "LAST_ORD date",       "TOTAL_ORD double",   "LAST_SOLD date",
                           "NO_SOLD double",     "IMAGELOC char(100)",  "DISCLIMIT double",   "NONSTOCK integer",
                           "PROMPT integer",     "NOLOYALTY integer"}
            << words("COYCODE MATCODE MATCODECOY BARCODE ITEMCODES ITEMDESCS ITEMPRICES ITEMALTCODES ITEMLINES ITEMLINECODES "
                     "ITEMSUPPLIERS ITEMGROUPS ITEMSTOCKCODES");
    }
    void recordFormats()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, format);
        QFETCH(QStringList, tags);
        // Both comparisons are in order, so a field or tag that has merely moved fails too.
        QCOMPARE(declaredFormat(table), format);
        QCOMPARE(declaredTags(table), tags);
    }

    void blankDatabaseHasOneCompanyNamedName()
    {
        AppDatabase fixture;
        const QList<QVariantMap> rows = fixture.rows(QStringLiteral("LQCNTRL"));
        QCOMPARE(rows.size(), 1);
        const QVariantMap &row = rows.first();
        QCOMPARE(row.value(QStringLiteral("COYCODE")).toLongLong(), 1);
        QCOMPARE(row.value(QStringLiteral("BUSNAME")).toString(), QStringLiteral("Name"));
        QCOMPARE(row.value(QStringLiteral("NOMINUTES")).toLongLong(), 60);
        QCOMPARE(row.value(QStringLiteral("GSTPERCENT")).toDouble(), 15.0);
        QCOMPARE(row.value(QStringLiteral("GSTPERIOD")).toLongLong(), 2);
        QCOMPARE(row.value(QStringLiteral("GSTENABLED")).toLongLong(), 0);
        // Collects the fields that are filled on purpose. The names come from blankCompanyDefaults
        // itself, so a default added there is skipped below without a change here, though its
        // value is then checked only if a line above does so.
        QStringList preset{QStringLiteral("COYCODE"), QStringLiteral("BUSNAME")};
        for (const auto &entry : data::blankCompanyDefaults())
            preset << entry.first;
        for (const db::FieldDef &f : app().table(QStringLiteral("LQCNTRL")).fields()) {
            if (preset.contains(f.name))
                continue;
            // Every remaining field must hold the empty value of its own format, so a field that
            // was left unset or given a stray value shows up.
            QCOMPARE(row.value(f.name), db::emptyValue(f));
        }
    }

    void newDataFolderGetsTheAgreement()
    {
        AppDatabase fixture;
        const std::optional<QByteArray> bytes = db::files::read(fixture.dataPath(data::agreementFileName()));
        QVERIFY(bytes);
        const QString text = QString::fromUtf8(*bytes);
        // Both sides come from the application, so this proves the file was written whole but not
        // what it says; the next check looks for words of the text itself.
        QCOMPARE(text, data::agreementText());
        QVERIFY(text.contains(QStringLiteral("I agree")));
        // The file was found through the same function, so a changed name would go unnoticed
        // without this literal.
        QCOMPARE(data::agreementFileName(), QStringLiteral("License.txt"));
    }

    void agreementPlacedByAnInstallerIsKept()
    {
        // The callback receives the data folder and puts the file there before the application's
        // database is set up. A QVERIFY inside it returns from the callback alone, not from the
        // test, so a failed write lets the test run on to the comparison below.
        AppDatabase fixture([](const QString &folder) {
            QVERIFY(db::files::write(folder + QLatin1Char('/') + data::agreementFileName(), "Our own terms.\n"));
        });
        // Comparing optionals covers a missing file as well: an empty optional is not equal to the
        // expected bytes, and nothing has to be dereferenced.
        QCOMPARE(db::files::read(fixture.dataPath(data::agreementFileName())),
                 std::optional<QByteArray>(QByteArray("Our own terms.\n")));
    }

    // An older data folder: its tables keep their rows, gain the columns and tags they lack and
    // are joined by the tables they lack; it gets no second company and no agreement file.
    void olderDatabaseIsCompleted()
    {
        AppDatabase fixture([](const QString &folder) {
            // A separate Schema object describes the old layout, so the shared application schema
            // is not altered for later tests. Two tables with a few fields each are enough to
            // leave columns, tags and whole tables to be added.
            db::Schema older;
            older.add(db::TableDef(QStringLiteral("LQCNTRL"))
                          .integer(QStringLiteral("COYCODE"))
                          .chr(QStringLiteral("BUSNAME"), 45));
            older.add(db::TableDef(QStringLiteral("CLIENTS"))
                          .chr(QStringLiteral("CLICODE"), 20)
                          .chr(QStringLiteral("COYCODE"), 3)
                          .chr(QStringLiteral("CLIENTCOY"), 22));
            // The database is local to the callback and goes out of scope when it ends, before the
            // fixture's database is examined.
            db::Database database = db::Database::open(folder, older, false);
            QVERIFY(database.isOpen());
            QVERIFY(database.exec(QStringLiteral("INSERT INTO LQCNTRL (COYCODE, BUSNAME) VALUES (1, 'Acme Ltd')")));
            QVERIFY(database.exec(
                QStringLiteral("INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY) VALUES ('SMITH', '1', 'SMITH-1')")));
        });
        // One row means the blank company "Name" was not added beside the existing one; the next
        // checks show that the old values survived the added columns.
        QCOMPARE(fixture.count(QStringLiteral("LQCNTRL")), 1);
        QCOMPARE(fixture.value(QStringLiteral("LQCNTRL"), QStringLiteral("BUSNAME")).toString(),
                 QStringLiteral("Acme Ltd"));
        QCOMPARE(fixture.value(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY")).toString(),
                 QStringLiteral("SMITH-1"));
        // Neither column is in the old layout above, so finding them proves they were added to
        // tables that already held rows.
        QVERIFY(fixture.database().hasColumn(QStringLiteral("CLIENTS"), QStringLiteral("PHOTOLOC")));
        QVERIFY(fixture.database().hasColumn(QStringLiteral("LQCNTRL"), QStringLiteral("GSTPERCENT")));
        const db::TableDef &clients = app().table(QStringLiteral("CLIENTS"));
        const QStringList indexes = fixture.database().indexNames(QStringLiteral("CLIENTS"));
        // Index names are looked up in upper case, matching the form in which indexNames is
        // expected to give them.
        for (const db::TagDef &tag : clients.tagDefs())
            QVERIFY2(indexes.contains(clients.indexName(tag).toUpper()), qPrintable(tag.name));
        for (const QString &name : ownTables())
            QVERIFY2(fixture.database().tableExists(name), qPrintable(name));
        // Completing a folder follows the same division as creating one: tables of other programs
        // are still left out.
        for (const QString &name : otherTables())
            QVERIFY2(!fixture.database().tableExists(name), qPrintable(name));
        // The agreement goes with a new data folder; one that already held a database is left
        // without it.
        QVERIFY(!db::files::exists(fixture.dataPath(data::agreementFileName())));
    }

    // Values written into the application's tables keep their record formats.
    void valuesKeepTheirFormats_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        // The values are QVariants so that one table of cases can carry text, numbers and dates.
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("read");

        QTest::newRow("cheque reason whole") << "LQACTTR" << "REASON" << QVariant("CHEQUE") << QVariant("CHEQUE");
        QTest::newRow("reason cut to six") << "LQACTTR" << "REASON" << QVariant("CHEQUES") << QVariant("CHEQUE");
        // The 25 letters A to Y are cut to the 20 of CLICODE, so the last one kept is T.
        QTest::newRow("customer code cut") << "CLIENTS" << "CLICODE" << QVariant("ABCDEFGHIJKLMNOPQRSTUVWXY")
                                           << QVariant("ABCDEFGHIJKLMNOPQRST");
        QTest::newRow("trailing blanks dropped") << "LQSUPP" << "SUPPCODE" << QVariant("ACME   ") << QVariant("ACME");
        QTest::newRow("contact first name 25") << "CONTACTS" << "FIRSTNAME" << QVariant("Alexandra-Catherine Jo")
                                               << QVariant("Alexandra-Catherine Jo");
        QTest::newRow("line type of three") << "INVDETAIL" << "DETTYPE" << QVariant("ABCD") << QVariant("ABC");
        // As a double, 2.675 lies slightly below the half, so rounding its binary value would give
        // 2.67. The expected 2.68 requires rounding by the decimal digits as written.
        QTest::newRow("amount to cents") << "LQACTTR" << "AMOUNT" << QVariant(2.675) << QVariant(2.68);
        // Halves go away from zero on the negative side too: -10.005 becomes -10.01, not -10.00.
        QTest::newRow("negative amount to cents") << "LQCHHDR" << "AMOUNT" << QVariant(-10.005) << QVariant(-10.01);
        // 2.5 tells this rounding from rounding to the even digit, which would give 2. A field
        // without decimals is read back as a whole number.
        QTest::newRow("line number whole") << "LQACTTR" << "LINENO" << QVariant(2.5) << QVariant(qint64(3));
        // Far above 2147483647, so this fails if the number passes through a 32-bit integer
        // anywhere on its way.
        QTest::newRow("fifteen-digit reference") << "LQBNKTR" << "TRANNUM" << QVariant(qint64(999999999999999))
                                                 << QVariant(qint64(999999999999999));
        // The same 10.125 in a numeric(14,2) field such as LQACTTR.AMOUNT would lose its third
        // decimal.
        QTest::newRow("double kept as written") << "LQBNKTR" << "AMOUNT" << QVariant(10.125) << QVariant(10.125);
        QTest::newRow("text into a number") << "STKCNTRL" << "LASTSTKORD" << QVariant("1235") << QVariant(qint64(1235));
        // A null date has to come back as a null date, not as some first day of the calendar or as
        // text.
        QTest::newRow("empty date") << "LQBNKACT" << "STARTDATE" << QVariant(QDate()) << QVariant(QDate());
        QTest::newRow("date") << "LQBNKACT" << "STARTDATE" << QVariant(QDate(2024, 4, 1)) << QVariant(QDate(2024, 4, 1));
    }
    void valuesKeepTheirFormats()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QVariant, written);
        QFETCH(QVariant, read);
        AppDatabase fixture;
        // One field is written and the rest of the row is left to the fixture. The record number
        // returned picks out this very row when reading back, whatever else the table holds.
        const qint64 recNo = fixture.insert(table, {{field, written}});
        QVERIFY(recNo > 0);
        const QVariant stored = fixture.value(table, field, QStringLiteral("rowid = ?"), {recNo});
        // Doubles are compared as doubles, where QCOMPARE allows for the tiny error of binary
        // fractions; other values are compared as variants.
        if (read.typeId() == QMetaType::Double)
            QCOMPARE(stored.toDouble(), read.toDouble());
        else
            QCOMPARE(stored, read);
    }
};

// Q_OBJECT is used in a class defined in a .cpp file, so the generated moc code has to be included
// after the class.
TV_TEST_CLASS(TestApplicationSchema)

#include "tst_schema.moc"
