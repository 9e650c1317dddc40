/*
 * Holds the rules and the table writing for departments (LQCOY) and ledger accounts (LQACCDET).
 * The find and read functions fill plain structs from a row, the problem functions give the first
 * reason against saving or an empty text, and the save and delete functions test inside their own
 * transaction and then write, returning false with a text in message when they cannot. Users name
 * a department by its code but accounts store its link code, so departmentLink and
 * departmentCodeOf translate between the two. A department keeps its link code when edited, while
 * an account's key can change only as long as nothing uses the account.
 */
#include "ChartOfAccounts.h"

#include "CompanyDetails.h"

#include "data/CompanyKeys.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

namespace company {

QString departmentCodeText() { return QStringLiteral("Enter a department code."); }
QString duplicateDepartmentText() { return QStringLiteral("This department code is already used in this company."); }
QString departmentInUseText()
{
    return QStringLiteral("This department has ledger or bank accounts and cannot be deleted.");
}
QString departmentNotFoundText() { return QStringLiteral("Cannot find this department."); }
QString accountCodeText() { return QStringLiteral("Enter an account code."); }
QString duplicateAccountText() { return QStringLiteral("This account code is already used in this company."); }
QString percentageMissingText() { return QStringLiteral("Enter the private percentage of a domestic account."); }
QString percentageRangeText() { return QStringLiteral("The private percentage must be from 0 to 100."); }
QString counterpartNotFoundText() { return QStringLiteral("Cannot find the private counterpart account."); }
QString accountInUseText() { return QStringLiteral("This account is in use and cannot be deleted."); }
QString notDeletedText() { return QStringLiteral("Something went wrong. The record was not deleted."); }
QString accountKeyInUseText()
{
    return QStringLiteral("This account is in use: its code and department cannot be changed.");
}

namespace {

int flag(bool on) { return on ? 1 : 0; }

// Whether a query of the form "SELECT COUNT(*) AS N ..." counts any row. A query that cannot
// run counts as a use, so that nothing is deleted on a doubt.
bool counts(const db::Database &database, const QString &sql, const QVariantMap &values)
{
    db::Query q(database, sql);
    for (auto it = values.begin(); it != values.end(); ++it)
        q.bind(it.key(), it.value());
    if (!q.open())
        return true;
    return q.integer(QStringLiteral("N")) > 0;
}

// The link code and number of the department with that code; the company itself for an
// empty code.
bool departmentLink(const db::Database &database, int coyCode, const QString &deptCode, QString *linkCode,
                    int *branch)
{
    // An empty code needs no LQCOY row and is always found, with branch 0. For any other code the
    // result must be checked: when the department is missing, the outputs hold only the values of
    // an empty DepartmentDetails.
    if (deptCode.trimmed().isEmpty()) {
        *linkCode = data::companyLevelLinkCode();
        *branch = 0;
        return true;
    }
    bool found = false;
    const DepartmentDetails dept = findDepartment(database, coyCode, deptCode, &found);
    *linkCode = dept.linkCode;
    *branch = dept.branch;
    return found;
}

// The way back from departmentLink: turns a stored link code into the code the user knows. The
// result is empty for an account of the company itself and also for a link that no department row
// has, so a caller cannot tell these two apart.
QString departmentCodeOf(const db::Database &database, int coyCode, const QString &linkCode)
{
    if (data::isCompanyLevelLink(linkCode, coyCode))
        return {};
    bool found = false;
    const DepartmentDetails dept = findDepartmentByLink(database, linkCode, &found);
    return found ? dept.deptCode : QString();
}

}  // namespace

// ---- departments

DepartmentDetails readDepartment(const db::Table &t)
{
    DepartmentDetails d;
    d.coyCode = int(t.integer(QStringLiteral("COYCODE")));
    d.branch = int(t.integer(QStringLiteral("BRANCH")));
    d.linkCode = t.str(QStringLiteral("LINKCODE"));
    d.deptCode = t.str(QStringLiteral("DEPTCODE"));
    d.busName = t.str(QStringLiteral("BUSNAME"));
    d.gstEnabled = t.flag(QStringLiteral("GSTENABLED"));
    return d;
}

// A department code is unique only within its company, so the filter on COYCODE has to be set
// before the key is searched. When nothing is found the result is an empty struct, and found is
// the only sign of it.
DepartmentDetails findDepartment(const db::Database &database, int coyCode, const QString &deptCode, bool *found)
{
    db::Table t(database, QStringLiteral("LQCOY"));
    t.setIndexName(QStringLiteral("DEPTCODE"));
    t.setFilter(QStringLiteral("COYCODE = ?"), {coyCode});
    *found = t.open() && t.findKey(deptCode.trimmed());
    return *found ? readDepartment(t) : DepartmentDetails{};
}

// No company filter is needed here: the link code is made from the company number and the branch
// number together.
DepartmentDetails findDepartmentByLink(const db::Database &database, const QString &linkCode, bool *found)
{
    db::Table t(database, QStringLiteral("LQCOY"));
    t.setIndexName(QStringLiteral("LINKCODE"));
    *found = t.open() && t.findKey(linkCode.trimmed());
    return *found ? readDepartment(t) : DepartmentDetails{};
}

// One more than the highest number in use, so gaps are not filled: with departments 1, 2 and 5 the
// next is 6. If 5 is deleted first, the next is 3. Numbering starts at 1 because 0 stands for the
// company itself in departmentLink and for a department not yet saved in saveDepartment.
int nextDepartmentNumber(const db::Database &database, int coyCode)
{
    db::Query q(database, QStringLiteral("SELECT MAX(BRANCH) AS TOP FROM LQCOY WHERE COYCODE = :iCoyCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    return q.open() ? int(q.integer(QStringLiteral("TOP"))) + 1 : 1;
}

QString departmentProblem(const db::Database &database, const DepartmentDetails &d)
{
    const QString code = d.deptCode.trimmed();
    if (code.isEmpty())
        return departmentCodeText();
    // Leaving out the department's own BRANCH lets it be saved again under its unchanged code. A
    // new department comes with branch 0, so it is compared with every numbered department of the
    // company.
    if (counts(database,
               QStringLiteral("SELECT COUNT(*) AS N FROM LQCOY WHERE COYCODE = :iCoyCode AND DEPTCODE = :sDeptCode"
                              " AND BRANCH <> :iBranch"),
               {{QStringLiteral("iCoyCode"), d.coyCode},
                {QStringLiteral("sDeptCode"), code},
                {QStringLiteral("iBranch"), d.branch}}))
        return duplicateDepartmentText();
    return {};
}

bool saveDepartment(const db::Database &database, DepartmentDetails &d, QString *message)
{
    // Tested inside the transaction that saves: another desktop may have added the code.
    db::Transaction tx(database);
    const QString problem = departmentProblem(database, d);
    if (!problem.isEmpty()) {
        *message = problem;
        return false;
    }
    db::Table t(database, QStringLiteral("LQCOY"));
    t.setIndexName(QStringLiteral("LINKCODE"));
    if (!tx.isActive() || !t.open()) {
        *message = notSavedText();
        return false;
    }
    // The work is done on a copy, and d is replaced only after the commit. If a save fails, a new
    // department therefore still has branch 0 and the next attempt inserts it again instead of
    // looking for a row that was not kept.
    DepartmentDetails saved = d;
    // Branch 0 means a new department. Company, number and link code are written only in this
    // branch; an edit finds its row by the link code and leaves all three alone, because accounts
    // and bank accounts refer to the department by that link. Its DEPTCODE can thus change without
    // touching them.
    if (saved.branch == 0) {
        saved.branch = nextDepartmentNumber(database, saved.coyCode);
        saved.linkCode = data::departmentLinkCode(saved.coyCode, saved.branch);
        t.insert();
        t.setValue(QStringLiteral("COYCODE"), saved.coyCode);
        t.setValue(QStringLiteral("BRANCH"), saved.branch);
        t.setValue(QStringLiteral("LINKCODE"), saved.linkCode);
    } else if (!t.findKey(saved.linkCode.trimmed()) || !t.edit()) {
        *message = notSavedText();
        return false;
    }
    t.setValue(QStringLiteral("DEPTCODE"), saved.deptCode.trimmed());
    t.setValue(QStringLiteral("BUSNAME"), saved.busName.trimmed());
    t.setValue(QStringLiteral("GSTENABLED"), flag(saved.gstEnabled));
    if (!t.post() || !tx.commit()) {
        t.cancel();
        *message = notSavedText();
        return false;
    }
    d = saved;
    return true;
}

bool departmentInUse(const db::Database &database, const DepartmentDetails &d)
{
    // COYCODE is compared as text in LQACCDET and LQBNKACT but as a number in LQCOY, hence
    // companyText here and the plain number in departmentProblem.
    const QVariantMap values{{QStringLiteral("sCoyCode"), data::companyText(d.coyCode)},
                             {QStringLiteral("sLinkCode"), d.linkCode.trimmed()}};
    return counts(database,
                  QStringLiteral("SELECT COUNT(*) AS N FROM LQACCDET WHERE COYCODE = :sCoyCode AND LINKCODE = :sLinkCode"),
                  values)
           || counts(database,
                     QStringLiteral("SELECT COUNT(*) AS N FROM LQBNKACT WHERE COYCODE = :sCoyCode"
                                    " AND LINKCODE = :sLinkCode"),
                     values);
}

bool deleteDepartment(const db::Database &database, const DepartmentDetails &d, QString *message)
{
    // In use is decided inside the transaction that deletes.
    db::Transaction tx(database);
    if (departmentInUse(database, d)) {
        *message = departmentInUseText();
        return false;
    }
    db::Table t(database, QStringLiteral("LQCOY"));
    t.setIndexName(QStringLiteral("LINKCODE"));
    // The order matters: each step runs only if the one before it succeeded, so remove() is
    // reached only with the table on the department's row, and commit() only after the row was
    // removed.
    if (!tx.isActive() || !t.open() || !t.findKey(d.linkCode.trimmed()) || !t.remove() || !tx.commit()) {
        *message = notDeletedText();
        return false;
    }
    return true;
}

// ---- accounts

AccountDetails readAccount(const db::Database &database, const db::Table &t)
{
    AccountDetails a;
    a.coyCode = t.str(QStringLiteral("COYCODE")).toInt();
    // The row holds link codes but the struct carries department codes, so each link that is not
    // the company's own costs a further search in LQCOY.
    a.deptCode = departmentCodeOf(database, a.coyCode, t.str(QStringLiteral("LINKCODE")));
    a.acctCode = t.str(QStringLiteral("ACCTCODE"));
    a.descr = t.str(QStringLiteral("DESCR"));
    a.typeCode = t.str(QStringLiteral("TYPECODE"));
    a.rptCat = t.str(QStringLiteral("RPTCAT"));
    a.inclPl = t.flag(QStringLiteral("INCLPL"));
    a.gstApplies = t.flag(QStringLiteral("GSTAPPLIES"));
    a.actActive = t.flag(QStringLiteral("ACTACTIVE"));
    a.domestic = t.flag(QStringLiteral("DOMESTIC"));
    a.allocPer = int(t.integer(QStringLiteral("ALLOCPER")));
    a.domAcct = t.str(QStringLiteral("DOMACCT"));
    // Without a counterpart account DOMLINK says nothing, as saveAccount stores it empty;
    // domDeptCode then stays empty too.
    if (!a.domAcct.isEmpty())
        a.domDeptCode = departmentCodeOf(database, a.coyCode, t.str(QStringLiteral("DOMLINK")));
    a.expCode = t.str(QStringLiteral("EXPCODE"));
    return a;
}

// Looks the code up across all departments of the company. recNo may be null when only the answer
// matters; otherwise it gets the row's number, or 0 when there is none, the value with which
// saveAccount inserts a new account.
bool findAccount(const db::Database &database, int coyCode, const QString &acctCode, qint64 *recNo)
{
    db::Table t(database, QStringLiteral("LQACCDET"));
    t.setIndexName(QStringLiteral("ACCTCODE"));
    t.setFilter(QStringLiteral("COYCODE = ?"), {data::companyText(coyCode)});
    const bool found = t.open() && t.findKey(acctCode.trimmed());
    if (recNo)
        *recNo = found ? t.recNo() : 0;
    return found;
}

// The tests run in a fixed order and the first that fails gives the text. recNo is the account's
// own row, or 0 for a new one, so that an account being edited is not reported as a duplicate of
// itself.
QString accountProblem(const db::Database &database, const AccountDetails &a, qint64 recNo)
{
    const QString code = a.acctCode.trimmed();
    if (code.isEmpty())
        return accountCodeText();
    db::Table same(database, QStringLiteral("LQACCDET"));
    same.setFilter(QStringLiteral("COYCODE = ? AND ACCTCODE = ?"), {data::companyText(a.coyCode), code});
    if (!same.open())
        return notSavedText();
    // The department plays no part in this test: two departments of one company cannot both have
    // an account 400.
    for (same.first(); !same.isEmpty() && !same.eof(); same.next()) {
        if (same.recNo() != recNo)
            return duplicateAccountText();
    }
    QString link;
    int branch = 0;
    if (!departmentLink(database, a.coyCode, a.deptCode, &link, &branch))
        return departmentNotFoundText();
    // For a domestic account 0 counts as not entered, so 1 to 100 pass, 0 gets the missing text,
    // and -5 or 101 the range text. A business account is not tested, since saveAccount stores 0
    // for it whatever allocPer holds.
    if (a.domestic && a.allocPer == 0)
        return percentageMissingText();
    if (a.domestic && (a.allocPer < 0 || a.allocPer > 100))
        return percentageRangeText();
    // The counterpart is named by department and account code together. Both are combined into a
    // full code in the same way as saveAccount builds FULLCODE, so the comparison works only while
    // the two places use the same function.
    if (!a.domAcct.trimmed().isEmpty()) {
        QString domLink;
        int domBranch = 0;
        if (!departmentLink(database, a.coyCode, a.domDeptCode, &domLink, &domBranch))
            return counterpartNotFoundText();
        if (!counts(database,
                    QStringLiteral("SELECT COUNT(*) AS N FROM LQACCDET WHERE COYCODE = :sCoyCode"
                                   " AND FULLCODE = :sFullCode"),
                    {{QStringLiteral("sCoyCode"), data::companyText(a.coyCode)},
                     {QStringLiteral("sFullCode"), data::accountFullCode(domLink, a.domAcct)}}))
            return counterpartNotFoundText();
    }
    return {};
}

bool accountInUse(const db::Database &database, int coyCode, const QString &acctCode, const QString &fullCode)
{
    // Two sets of values are needed because LQCHQDET and LQCRDET are searched with the company as
    // a number and the other tables with it as text. The codes passed in must be those stored in
    // the account's row, as the postings were made under them.
    const QVariantMap byText{{QStringLiteral("sCoyCode"), data::companyText(coyCode)},
                             {QStringLiteral("sAcctCode"), acctCode.trimmed()},
                             {QStringLiteral("sFullCode"), fullCode.trimmed()}};
    const QVariantMap byNumber{{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("sAcctCode"), acctCode.trimmed()}};
    // The counts are joined with ||, so the first use found ends the search. The last one looks at
    // the account's own row: a budget flag there is a use even when no other table mentions the
    // account.
    return counts(database,
                  QStringLiteral("SELECT COUNT(*) AS N FROM TRANJOU WHERE COYCODE = :sCoyCode AND ACCTCODE = :sAcctCode"),
                  byText)
           || counts(database,
                     QStringLiteral("SELECT COUNT(*) AS N FROM LQACTTR WHERE COYCODE = :sCoyCode"
                                    " AND FULLCODE = :sFullCode"),
                     byText)
           || counts(database,
                     QStringLiteral("SELECT COUNT(*) AS N FROM LQCHQDET WHERE COYCODE = :iCoyCode"
                                    " AND ACCTNO = :sAcctCode"),
                     byNumber)
           || counts(database,
                     QStringLiteral("SELECT COUNT(*) AS N FROM LQCRDET WHERE COYCODE = :iCoyCode AND ACCTNO = :sAcctCode"),
                     byNumber)
           || counts(database,
                     QStringLiteral("SELECT COUNT(*) AS N FROM LQBUDCNTR WHERE COYCODE = :sCoyCode"
                                    " AND FULLCODE = :sFullCode"),
                     byText)
           || counts(database,
                     QStringLiteral("SELECT COUNT(*) AS N FROM LQACCDET WHERE COYCODE = :sCoyCode"
                                    " AND FULLCODE = :sFullCode AND HASBUDGET = 1"),
                     byText);
}

// recNo goes both ways: 0 asks for a new row, any other value names the row to change, and after a
// successful save it holds the row's number. On failure it is left as it was, so the caller can
// correct the details and call again.
bool saveAccount(const db::Database &database, const AccountDetails &a, qint64 *recNo, QString *message)
{
    // Tested inside the transaction that saves: another desktop may have added the code.
    db::Transaction tx(database);
    const QString problem = accountProblem(database, a, *recNo);
    if (!problem.isEmpty()) {
        *message = problem;
        return false;
    }
    QString link, domLink;
    int branch = 0, domBranch = 0;
    // The results are not looked at because accountProblem has just resolved the same two
    // departments inside this transaction.
    departmentLink(database, a.coyCode, a.deptCode, &link, &branch);
    const QString acctCode = a.acctCode.trimmed();
    const QString domAcct = a.domAcct.trimmed();
    if (!domAcct.isEmpty())
        departmentLink(database, a.coyCode, a.domDeptCode, &domLink, &domBranch);

    db::Table t(database, QStringLiteral("LQACCDET"));
    if (!tx.isActive() || !t.open()) {
        *message = notSavedText();
        return false;
    }
    // The batch number and budget fields get starting values only on insert. An edit does not
    // write them, so saving a changed description leaves an existing budget flag in place.
    if (*recNo == 0) {
        t.insert();
        t.setValue(QStringLiteral("LASTBNO"), 0);
        t.setValue(QStringLiteral("BUDGLINK"), QString());
        t.setValue(QStringLiteral("HASBUDGET"), 0);
    } else {
        if (!t.gotoRecNo(*recNo)) {
            *message = notSavedText();
            return false;
        }
        // Code and link together make up the full code by which other tables refer to the account,
        // so either may change only while the account is unused. The test uses the stored codes,
        // not the new ones: an account 400 with postings can get another description, but moving
        // it to 410 or to another department is refused.
        const bool keyChanges = t.str(QStringLiteral("ACCTCODE")) != acctCode || t.str(QStringLiteral("LINKCODE")) != link;
        if (keyChanges
            && accountInUse(database, a.coyCode, t.str(QStringLiteral("ACCTCODE")), t.str(QStringLiteral("FULLCODE")))) {
            *message = accountKeyInUseText();
            return false;
        }
        if (!t.edit()) {
            *message = notSavedText();
            return false;
        }
    }
    t.setValue(QStringLiteral("COYCODE"), data::companyText(a.coyCode));
    t.setValue(QStringLiteral("ACCTCODE"), acctCode);
    t.setValue(QStringLiteral("LINKCODE"), link);
    t.setValue(QStringLiteral("BRANCH"), branch);
    // FULLCODE and COYACCT repeat what the code, link and company fields say. They are rebuilt at
    // each save from the same values, as searches by full code would miss the account if they fell
    // out of step.
    t.setValue(QStringLiteral("FULLCODE"), data::accountFullCode(link, acctCode));
    t.setValue(QStringLiteral("COYACCT"), data::companyAccountKey(a.coyCode, acctCode));
    t.setValue(QStringLiteral("DESCR"), a.descr.trimmed());
    t.setValue(QStringLiteral("TYPECODE"), a.typeCode);
    t.setValue(QStringLiteral("RPTCAT"), a.rptCat);
    t.setValue(QStringLiteral("INCLPL"), flag(a.inclPl));
    t.setValue(QStringLiteral("GSTAPPLIES"), flag(a.gstApplies));
    t.setValue(QStringLiteral("ACTACTIVE"), flag(a.actActive));
    t.setValue(QStringLiteral("DOMESTIC"), flag(a.domestic));
    // A business account has no private share, whatever the box held before it was cleared.
    t.setValue(QStringLiteral("ALLOCPER"), a.domestic ? a.allocPer : 0);
    // Clearing the counterpart account clears its link and department as well, even if domDeptCode
    // is still filled in. With a counterpart, DOMDEPT holds the branch number as text, "0" for the
    // company itself, and not the department code.
    t.setValue(QStringLiteral("DOMLINK"), domAcct.isEmpty() ? QString() : domLink);
    t.setValue(QStringLiteral("DOMDEPT"), domAcct.isEmpty() ? QString() : QString::number(domBranch));
    t.setValue(QStringLiteral("DOMACCT"), domAcct);
    t.setValue(QStringLiteral("DOMFULLCOD"), data::domesticFullCode(domLink, domAcct));
    t.setValue(QStringLiteral("EXPCODE"), a.expCode.trimmed());
    if (!t.post() || !tx.commit()) {
        t.cancel();
        *message = notSavedText();
        return false;
    }
    *recNo = t.recNo();
    return true;
}

bool deleteAccount(const db::Database &database, qint64 recNo, QString *message)
{
    // In use is decided inside the transaction that deletes: a line posted to the account on
    // another desktop a moment ago keeps it.
    db::Transaction tx(database);
    db::Table t(database, QStringLiteral("LQACCDET"));
    if (!tx.isActive() || !t.open() || !t.gotoRecNo(recNo)) {
        *message = notDeletedText();
        return false;
    }
    // Company and codes are read from the row about to be removed, so the test cannot be misled by
    // details that changed since the caller read them.
    if (accountInUse(database, t.str(QStringLiteral("COYCODE")).toInt(), t.str(QStringLiteral("ACCTCODE")),
                     t.str(QStringLiteral("FULLCODE")))) {
        *message = accountInUseText();
        return false;
    }
    if (!t.remove() || !tx.commit()) {
        *message = notDeletedText();
        return false;
    }
    return true;
}

}  // namespace company
