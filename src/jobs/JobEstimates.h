#pragma once

// Job estimates without widgets: the estimate headers of a job card (VYQUOTES) with their
// labour (TSQUOTE), materials (MATQUOTE) and plant (PLTQOTE) lines, what the line editors work
// out, the posting of an estimate to the job-cost ledgers, the stock orders built from its
// materials, and copying or moving an estimate to another job card.
//
// An estimate is numbered within its job card: the job's link, "/" and one more than the number
// of the job's estimate added last (data::nextEstimateSequence). The number is worked out inside
// the unit that writes the header, so two desktops never give one job the same number twice.
// Every user action that writes several rows (deleting an estimate with its lines, posting to
// the three ledgers, an order with its lines and amount, a copy with its lines, a transfer with
// the removal of its source) is one unit: it commits whole or leaves nothing behind.

#include "data/Outcome.h"
#include "invoicing/JobCostingLines.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace jobs {

using data::Outcome;

// The job card an estimate belongs to.
struct EstimateJob {
    qint64 recNo = 0;
    QString jobNo;       // JOBNO
    QString cliJobLink;  // CLIJOBLINK
    QString linkCode;    // LINKCODE
    QString clientCoy;   // CLIENTCOY
    QString cliCode;     // CLICODE
    bool closed = false; // JOBOPEN not 1
};
std::optional<EstimateJob> findEstimateJob(const db::Database &db, const QString &cliJobLink);

// ---- headers

// QUOTENO of the job's estimate added last; empty when it has none.
QString lastEstimateNumber(const db::Database &db, const QString &cliJobLink, db::Error *error = nullptr);
// The number a new estimate of the job takes.
QString nextEstimateNumber(const db::Database &db, const QString &cliJobLink, db::Error *error = nullptr);

struct EstimateHeader {
    QString desc;  // QUDESC
    QDate date;    // QUDATE
};
// Adds an estimate to the job for the customer, under the job's next number; the outcome's recNo
// is the new header's. Refused without a description.
Outcome addEstimate(const db::Database &db, int coyCode, const EstimateJob &job, const QString &cliCode,
                    const QString &clientCoy, const EstimateHeader &header);
// Writes only the description and the date.
Outcome changeEstimate(const db::Database &db, qint64 recNo, const EstimateHeader &header);
// Deletes the estimate's labour, materials and plant lines and then its header, in one unit.
Outcome deleteEstimate(const db::Database &db, int coyCode, const QString &quoteNo);

struct EstimateTotals {
    double labour = 0.0;     // sum of TSQUOTE.CHARAMT
    double materials = 0.0;  // sum of MATQUOTE.MATCHAR
    double plant = 0.0;      // sum of PLTQOTE.CHARAMT
    double total() const { return labour + materials + plant; }
};
EstimateTotals estimateTotals(const db::Database &db, int coyCode, const QString &quoteNo);
// The job card's BUDGET := the estimate's total; refused with notCompleteText() unless the total
// is above 0.
Outcome updateEstimateBudget(const db::Database &db, const QString &cliJobLink, double total);

// ---- lines

// Who a line belongs to: the estimate, its job card and customer.
struct LineOwner {
    int coyCode = 0;
    QString quoteNo;  // QUOTENO
    QString jobNo;    // JOBNO
    QString cliCode;  // CLICODE (CLIENTCOY is made of it)
};
struct LabourLine {
    QString empCode, jobCode, descr;
    double units = 0.0, cost = 0.0, charge = 0.0;
    QString ttype;  // "NT", "OT", "DT"
};
struct MaterialsLine {
    QString matCode, suppCode;
    double units = 0.0, charge = 0.0, unitPrice = 0.0, markup = 0.0;
    double cost = 0.0;  // the line cost as worked out, not rounded
    QString calcType;   // "R", "B", "T", "M"
};
struct PlantLine {
    QString pltCode, jobCode, descr;
    double units = 0.0, cost = 0.0, charge = 0.0;
};
// Each adds a line when `recNo` is 0, else changes that line; refused when the estimate is gone.
Outcome saveLabourLine(const db::Database &db, const LineOwner &owner, qint64 recNo, const LabourLine &line);
Outcome saveMaterialsLine(const db::Database &db, const LineOwner &owner, qint64 recNo, const MaterialsLine &line);
Outcome savePlantLine(const db::Database &db, const LineOwner &owner, qint64 recNo, const PlantLine &line);
// Deletes one line of TSQUOTE, MATQUOTE or PLTQOTE.
Outcome deleteEstimateLine(const db::Database &db, const QString &table, qint64 recNo);

// ---- what the line editors work out

// The labour amounts for `units` of the chosen kind of time at the employee's rate in force on
// `day` (invoicing::rateInForce). On an employee change the normal-time rates are used whatever
// kind is chosen, and a rate of 0 is passed over silently.
struct LabourAmounts {
    bool computed = false;  // cost and charge hold the amounts (shown only when the cost is above 0)
    double cost = 0.0;
    double charge = 0.0;
    QString message;        // the refusal, when there is one
    int beeps = 0;
};
LabourAmounts labourAmounts(const QList<invoicing::EmployeeRate> &rates, const QDate &day, invoicing::RateKind kind,
                            double units, bool onEmployeeChange = false);

// The materials charge: units × unit price, less the discount, plus the markup, less its GST
// when the company charges GST (prices include it; the charge excludes it); the line cost is
// units × the item's buy price less its GST the same way. Nothing while the unit price is 0; a
// negative unit price is refused with materialsPriceNeededText().
struct MaterialsAmounts {
    bool computed = false;
    double charge = 0.0;  // to cents
    double cost = 0.0;    // not rounded
    QString message;
};
MaterialsAmounts materialsAmounts(double units, double unitPrice, double discount, double markup, double gstPercent,
                                  double matBuy);

// ---- posting to the job-cost ledgers

// Whether any of the three ledgers holds a row of the job.
bool ledgersHoldJob(const db::Database &db, int coyCode, const QString &jobNo, db::Error *error = nullptr);
// One ledger row per line of the estimate (time, materials, plant), all in one unit; refused
// with ledgersHoldJobText() when a ledger holds a row of the job (checked again inside the
// unit). `cliCode` is the customer code as the window shows it.
Outcome postEstimateToLedgers(const db::Database &db, int coyCode, const QString &cliCode, const EstimateJob &job,
                              const QString &quoteNo);

// ---- stock orders built from the materials

// One order per supplier of the company (in supplier code order) with materials lines on the
// estimate whose item is one of the company's: numbered through the stock order counter, its
// lines at the estimate's unit price and charge, its amount their sum, each order with its
// number, lines and amount one unit. Stops at the first order that cannot be written, keeping
// the orders written before it. `orders` gets the numbers written.
Outcome buildStockOrders(const db::Database &db, int coyCode, const EstimateJob &job, const QString &quoteNo,
                         QStringList *orders = nullptr);

// ---- copying

// Copies the estimate with all its lines to the destination job card under that job's next
// number, for the destination customer; with `removeSource` the source estimate with its lines
// goes in the same unit. The outcome's recNo is the new header's. A copied line keeps its rate
// kind and markup.
Outcome copyEstimate(const db::Database &db, int coyCode, const QString &sourceQuoteNo, const QString &sourceCliCode,
                     const QString &destCliCode, const EstimateJob &destJob, bool removeSource,
                     QString *newQuoteNo = nullptr);

// ---- messages
QString descriptionNeededText();  // "Must include a description!"
QString notCompleteText();        // "This quote is not complete!"
QString estimateGoneText();
QString materialsPriceNeededText();    // "You must enter a unit price."
QString noRatesText();            // "Please create cost and charge rates for this employee."
QString notStartedText();         // "Employee start date is later than today!"
QString noRateText(invoicing::RateKind kind);
QString ledgersHoldJobText();     // "Cannot copy quote to ledgers ... there are already entries for this job."
QString ledgersPostedText();      // "Copy successfull."
QString ledgersNotPostedText();   // "Copy not successfull!"
QString ordersNotBuiltText();

}  // namespace jobs
