#pragma once

// The company control record (LQCNTRL, one row per company) as the company maintenance window
// edits it, and the rules a save follows: a new company takes the next company number, and a
// save is refused while the GST rate, the minutes of a charged hour, the GST period or the
// company code would leave the record unusable for the windows that read it.

#include <QString>

namespace db {
class Database;
class Table;
}  // namespace db

namespace company {

struct CompanyDetails {
    int coyCode = 0;  // 0 for a company not yet saved
    QString busCode;
    QString busName;
    QString coyDesc;
    QString address1, address2, address3;
    QString phoneNo, faxNo;
    QString sigName;  // the company's e-mail address
    bool gstEnabled = false;
    double gstPercent = 15.0;
    QString gstNumber;
    QString gstType = QStringLiteral("I");  // "I" invoice, "P" payments, "H" hybrid basis
    bool gstExcl = false;
    int gstPeriod = 2;  // months
    bool useTable1 = false;  // GST is added to entered prices
    bool useTable2 = false;  // automatic customer codes
    double schedTabNo = 0;   // the last automatic customer number
    int noMinutes = 60;      // minutes in a charged hour
    bool budgetOn = false;
    bool recAuto = false;  // back up the whole system when the main window closes
    double lastInv = 0;    // the last invoice number
};

// The current row of a cursor on LQCNTRL.
CompanyDetails readCompany(const db::Table &control);
// Puts the details into the cursor's insert or edit buffer (COYCODE included). Flags are
// written as 0 or 1 only, since some readers test "= 1" and others "<> 0".
void writeCompany(db::Table &control, const CompanyDetails &details);

// The reason a save is refused, in the words shown to the user; empty when the details can be
// saved. `details.coyCode` 0 is a new company.
QString companyProblem(const db::Database &database, const CompanyDetails &details);

// The number a new company takes: one more than the highest in use (1 in an empty table).
int nextCompanyNumber(const db::Database &database);

// Saves a new company (coyCode 0: it gets the next number) or changes the row of
// details.coyCode. False with the message to show when the save is refused or fails; nothing
// is written then.
bool saveCompany(const db::Database &database, CompanyDetails &details, QString *message);

// Texts of the save rules.
QString gstRateText();
QString minutesText();
QString gstPeriodText();
QString duplicateCodeText();
QString notSavedText();

}  // namespace company
