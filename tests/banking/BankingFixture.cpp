/*
 * Fills an empty test database with one company and its accounts, and reads single values back for
 * the banking tests to compare. seedCompany has to run first: the readers look a bank account up
 * by the link it was seeded with, and a link without a row comes back as 0. The expected figures
 * in the tests rest on these rows, so a changed balance, GST rate or private share changes their
 * results.
 */
#include "BankingFixture.h"

#include "platform/db/Table.h"

namespace bankingtest {

void seedCompany(tvtest::AppDatabase &app)
{
    app.setCompany({{"BUSNAME", "Harbour Traders"}, {"BUSCODE", "HARB"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0},
                    {"GSTTYPE", "P"}});
    // Account 300 below carries this department's link code and branch, so entries on it are
    // treated as the department's, without GST.
    app.insert(QStringLiteral("LQCOY"), {{"COYCODE", 1}, {"LINKCODE", "1-2"}, {"DEPTCODE", "EXPORT"},
                                          {"BUSNAME", "Export sales"}, {"BRANCH", 2}, {"GSTENABLED", 0}});
    app.insert(QStringLiteral("LQBKHDR"), {{"BANKCODE", "ANZ"}, {"BANKNAME", "ANZ Bank"}});
    app.insert(QStringLiteral("LQBKHDR"), {{"BANKCODE", "ASB"}, {"BANKNAME", "ASB Bank"}});
    // FULLCODE joins link and code: "1-2" and "300" give "1-2-300".
    auto account = [&](const char *code, const char *descr, const char *type, int gst, const char *link, int branch,
                       int domestic, int allocPer) {
        app.insert(QStringLiteral("LQACCDET"),
                   {{"COYCODE", "1"}, {"ACCTCODE", code}, {"FULLCODE", QString(link) + "-" + code}, {"DESCR", descr},
                    {"LINKCODE", link}, {"BRANCH", branch}, {"TYPECODE", type}, {"GSTAPPLIES", gst},
                    {"DOMESTIC", domestic}, {"ALLOCPER", allocPer}, {"ACTACTIVE", 1}});
    };
    account("200", "Sales", "INC", 1, "0", 0, 0, 0);
    account("250", "Interest received", "INC", 0, "0", 0, 0, 0);
    account("300", "Export sales", "INC", 1, "1-2", 2, 0, 0);
    account("400", "Office expenses", "EXP", 1, "0", 0, 0, 0);
    account("410", "Vehicle", "EXP", 1, "0", 0, 1, 40);
    account("420", "Drawings", "EXP", 1, "0", 0, 1, 100);
    account("450", "Bank fees", "EXP", 0, "0", 0, 0, 0);
    app.insert(QStringLiteral("LQBNKACT"),
               {{"COYCODE", "1"}, {"BANKLINK", kAnzLink}, {"ACCTNO", kAnzAcct}, {"BANKCODE", "ANZ"},
                {"DESC", "Cheque account"}, {"DEFAULT", 1}, {"ALLOWOD", 0}, {"CURRBAL", 100.0}, {"LASTREFNO", 10},
                {"LASTCHQ", 500}, {"OPENBAL", 100.0}, {"STARTDATE", QDate(2024, 4, 1)}, {"LINKCODE", "1"}});
    // LASTREFNO is left out, so this account has numbered nothing yet and its first reference
    // number is 1.
    app.insert(QStringLiteral("LQBNKACT"),
               {{"COYCODE", "1"}, {"BANKLINK", kAsbLink}, {"ACCTNO", kAsbAcct}, {"BANKCODE", "ASB"},
                {"DESC", "Savings"}, {"ALLOWOD", 1}, {"ODAMOUNT", 500.0}, {"CURRBAL", 0.0}, {"LINKCODE", "1"},
                {"STARTDATE", QDate(2024, 4, 1)}});
}

double balanceOf(tvtest::AppDatabase &app, const QString &bankLink)
{
    return app.value(QStringLiteral("LQBNKACT"), QStringLiteral("CURRBAL"), QStringLiteral("BANKLINK = ?"), {bankLink})
        .toDouble();
}

qint64 lastRefNoOf(tvtest::AppDatabase &app, const QString &bankLink)
{
    return app.value(QStringLiteral("LQBNKACT"), QStringLiteral("LASTREFNO"), QStringLiteral("BANKLINK = ?"),
                     {bankLink})
        .toLongLong();
}

qint64 recNoOf(tvtest::AppDatabase &app, const QString &table, const QString &condition, const QVariantList &params)
{
    db::Table t(app.database(), table);
    t.setFilter(condition, params);
    // A table that does not open gives 0 as well, the same answer as no match.
    return t.open() && !t.isEmpty() ? t.recNo() : 0;
}

}  // namespace bankingtest
