#pragma once

// Cloning an invoice of the invoice window into a new one with new dates ("Clone"). The new
// number is taken from the company's counter and committed at once (it stays used whatever
// happens next); then the clone is written as one unit: its header, every line of the invoice
// shown, the stock its stock lines take off the items' units on hand (as the recurring run's
// copies do), and its debtor row with the customer ledger's billed total (as a header save makes
// them). A failure leaves no clone behind and is reported.

#include "data/Outcome.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>

namespace invoicing {

// The clone's due date: day d of the shown due date, in the month after the later of that due
// date and today (compared as whole dates); a day the month lacks gives its last day.
QDate cloneDueDate(const QDate &shownDue, const QDate &today);

// What the window shows of the invoice to clone.
struct CloneRequest {
    int coyCode = 0;
    QString sourceKey;   // INVCLICOY of the invoice shown
    QString cliCode;
    QString clientCoy;
    QString desc;        // the description field
    QString orderNo;     // the order-number field, the clone's CLIJOBNO
    bool zeroRated = false;
    double amount = 0.0; // the totals shown
    double gst = 0.0;
    QDate shownDue;
    QDate today;
};

struct CloneResult {
    data::Outcome outcome;
    QString newNumber;   // the number taken, also when the clone failed afterwards
};

CloneResult cloneInvoice(const db::Database &db, const CloneRequest &request);

// Texts.
QString creditNoteNoCloneText();    // "Credit notes may not be cloned.  Generate in Hexdesk."
QString nothingDueNoCloneText();    // "This invoice doesn't have an due amount.  Cannot be cloned."
QString jobLedgerNoCloneText();     // "This invoice was built using job ledger billing. Cannot clone it!"
QString cloneQuestionText();        // "This will clone the displayed invoice to another with new dates. Continue?"
QString headerNotClonedText();      // "Could not clone invoice header."
QString linesNotClonedText();       // "Could not clone invoice detail lines."
QString clonedText(const QString &number);  // "Invoice cloned successfully. The new invoice is  " + number + "."

}  // namespace invoicing
