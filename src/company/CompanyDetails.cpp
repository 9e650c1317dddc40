/*
 * Moves the company control record between a database cursor and a plain struct, and applies the
 * rules that a save must pass. saveCompany ties the rest together inside one transaction: it asks
 * companyProblem first, then either takes a number from nextCompanyNumber and inserts a row or
 * finds the existing row and edits it, lets writeCompany fill the buffer, posts and commits. A
 * refusal travels back as the text to show, taken from the small text functions at the top.
 */
#include "CompanyDetails.h"

#include "data/Outcome.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

namespace company {

namespace {

int flag(bool on) { return on ? 1 : 0; }

}  // namespace

QString gstRateText() { return QStringLiteral("Enter a GST rate above 0 while the company is registered for GST."); }
QString minutesText() { return QStringLiteral("The minutes in a charged hour must be more than 0."); }
QString gstPeriodText() { return QStringLiteral("The GST period must be from 1 to 12 months."); }
QString duplicateCodeText() { return QStringLiteral("Another company already uses this company code."); }
QString notSavedText() { return data::notSavedMessage(); }

CompanyDetails readCompany(const db::Table &t)
{
    CompanyDetails d;
    d.coyCode = int(t.integer(QStringLiteral("COYCODE")));
    d.busCode = t.str(QStringLiteral("BUSCODE"));
    d.busName = t.str(QStringLiteral("BUSNAME"));
    d.coyDesc = t.str(QStringLiteral("COYDESC"));
    d.address1 = t.str(QStringLiteral("ADDRESS1"));
    d.address2 = t.str(QStringLiteral("ADDRESS2"));
    d.address3 = t.str(QStringLiteral("ADDRESS3"));
    d.phoneNo = t.str(QStringLiteral("PHONENO"));
    d.faxNo = t.str(QStringLiteral("FAXNO"));
    d.sigName = t.str(QStringLiteral("SIGNAME"));
    d.gstEnabled = t.flag(QStringLiteral("GSTENABLED"));
    d.gstPercent = t.num(QStringLiteral("GSTPERCENT"));
    d.gstNumber = t.str(QStringLiteral("GSTNUMBER"));
    d.gstType = t.str(QStringLiteral("GSTTYPE"));
    d.gstExcl = t.flag(QStringLiteral("GSTEXCL"));
    d.gstPeriod = int(t.integer(QStringLiteral("GSTPERIOD")));
    d.useTable1 = t.flag(QStringLiteral("USETABLE1"));
    d.useTable2 = t.flag(QStringLiteral("USETABLE2"));
    d.schedTabNo = t.num(QStringLiteral("SCHEDTABNO"));
    d.noMinutes = int(t.integer(QStringLiteral("NOMINUTES")));
    d.budgetOn = t.flag(QStringLiteral("BUDGETON"));
    d.recAuto = t.flag(QStringLiteral("RECAUTO"));
    d.lastInv = t.num(QStringLiteral("LASTINV"));
    return d;
}

// Only fills the buffer: the caller must have called insert() or edit() before and must post()
// afterwards. Text is trimmed here, so the details may still carry the spaces a user typed.
void writeCompany(db::Table &t, const CompanyDetails &d)
{
    t.setValue(QStringLiteral("COYCODE"), d.coyCode);
    t.setValue(QStringLiteral("BUSCODE"), d.busCode.trimmed());
    t.setValue(QStringLiteral("BUSNAME"), d.busName.trimmed());
    t.setValue(QStringLiteral("COYDESC"), d.coyDesc.trimmed());
    t.setValue(QStringLiteral("ADDRESS1"), d.address1.trimmed());
    t.setValue(QStringLiteral("ADDRESS2"), d.address2.trimmed());
    t.setValue(QStringLiteral("ADDRESS3"), d.address3.trimmed());
    t.setValue(QStringLiteral("PHONENO"), d.phoneNo.trimmed());
    t.setValue(QStringLiteral("FAXNO"), d.faxNo.trimmed());
    t.setValue(QStringLiteral("SIGNAME"), d.sigName.trimmed());
    t.setValue(QStringLiteral("GSTENABLED"), flag(d.gstEnabled));
    t.setValue(QStringLiteral("GSTPERCENT"), d.gstPercent);
    t.setValue(QStringLiteral("GSTNUMBER"), d.gstNumber.trimmed());
    // Stored in upper case without spaces, the form in which the maintenance window looks the code
    // up; " p" becomes "P".
    t.setValue(QStringLiteral("GSTTYPE"), d.gstType.trimmed().toUpper());
    t.setValue(QStringLiteral("GSTEXCL"), flag(d.gstExcl));
    t.setValue(QStringLiteral("GSTPERIOD"), d.gstPeriod);
    t.setValue(QStringLiteral("USETABLE1"), flag(d.useTable1));
    t.setValue(QStringLiteral("USETABLE2"), flag(d.useTable2));
    // The customer add dialogs count on from this number only while codes are automatic.
    t.setValue(QStringLiteral("SCHEDTABNO"), d.useTable2 ? d.schedTabNo : 0.0);
    t.setValue(QStringLiteral("NOMINUTES"), d.noMinutes);
    t.setValue(QStringLiteral("BUDGETON"), flag(d.budgetOn));
    t.setValue(QStringLiteral("RECAUTO"), flag(d.recAuto));
    t.setValue(QStringLiteral("LASTINV"), d.lastInv);
}

// The first rule that fails decides the message, so a record with several problems reports them
// one save at a time.
QString companyProblem(const db::Database &database, const CompanyDetails &d)
{
    // Written as "not above 0" so that a rate that is not a number is refused too. A rate of 0
    // passes while the company is not registered.
    if (d.gstEnabled && !(d.gstPercent > 0.0))
        return gstRateText();
    if (d.noMinutes <= 0)
        return minutesText();
    if (d.gstPeriod < 1 || d.gstPeriod > 12)
        return gstPeriodText();
    const QString code = d.busCode.trimmed();
    // An empty code is not compared, so several companies may go without one.
    if (!code.isEmpty()) {
        // The company's own row is left out of the count, otherwise saving it again with its code
        // unchanged would be refused. For a new company the number is still 0, which leaves out no
        // row numbered from 1 up.
        db::Query q(database, QStringLiteral("SELECT COUNT(*) AS N FROM LQCNTRL WHERE BUSCODE = :sBusCode"
                                             " AND COYCODE <> :iCoyCode"));
        q.bind(QStringLiteral("sBusCode"), code);
        q.bind(QStringLiteral("iCoyCode"), d.coyCode);
        if (q.open() && q.integer(QStringLiteral("N")) > 0)
            return duplicateCodeText();
    }
    return {};
}

int nextCompanyNumber(const db::Database &database)
{
    db::Query q(database, QStringLiteral("SELECT MAX(COYCODE) AS TOP FROM LQCNTRL"));
    // Gaps are not filled: with companies 1, 2 and 7 the next number is 8. In an empty table MAX
    // gives a null, which has to count as 0 to arrive at 1.
    return q.open() ? int(q.integer(QStringLiteral("TOP"))) + 1 : 1;
}

bool saveCompany(const db::Database &database, CompanyDetails &details, QString *message)
{
    // Tested, and a new company numbered, inside the transaction that saves.
    db::Transaction tx(database);
    const QString problem = companyProblem(database, details);
    if (!problem.isEmpty()) {
        *message = problem;
        return false;
    }
    db::Table control(database, QStringLiteral("LQCNTRL"));
    // findKey below searches by the current index, so the company number must be the index before
    // a row is looked up.
    control.setIndexName(QStringLiteral("COYCODE"));
    if (!tx.isActive() || !control.open()) {
        *message = notSavedText();
        return false;
    }
    // Work goes on in a copy, and the caller's details change only after the commit. If a new
    // company fails to save, its number is still 0, so the next attempt is an insert again and not
    // an edit of a row that does not exist.
    CompanyDetails saved = details;
    if (saved.coyCode == 0) {
        saved.coyCode = nextCompanyNumber(database);
        // A number other than 0 must lead to an existing row. If that row is gone the save fails;
        // it is not turned into an insert.
        control.insert();
    } else if (!control.findKey(saved.coyCode) || !control.edit()) {
        *message = notSavedText();
        return false;
    }
    writeCompany(control, saved);
    // The commit is tried only once the post has succeeded, and a failure of either one ends in
    // the same message.
    if (!control.post() || !tx.commit()) {
        control.cancel();
        *message = notSavedText();
        return false;
    }
    details = saved;
    return true;
}

}  // namespace company
