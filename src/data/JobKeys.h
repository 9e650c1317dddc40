#pragma once

// The keys of the jobs and quotes tables beyond the job card's own. The job number, the job
// link and the successor of a customer's last job sequence are InvoiceKeys.h's (the invoice
// window, the receipts and the actions centre build them too); this header brings them in.
//
//     LINKCODE    of a job card and its ledger rows    company number "-0"              2-0
//     QUOTENO     of a job estimate                     CLIJOBLINK "/" n                 SMITH-3-2-0/4
//     CLIQUOTECO  of an estimate made for its job       CLICODE "-" QUOTENO "-" company  SMITH-SMITH-3-2-0/4-2
//     CLIQUOTECO  of an estimate copied by older copies  CLICODE "-" QUOTENO             SMITH-SMITH-3-2-0/4
//                 (a copy made now takes the form of one made for its job)
//     QUOTENO     of a quick quote                      "QUO-" and an invoice number     QUO-1235
//     CLIQUOTECO  of a quick quote (QUOCLICOY of its lines)  QUOTENO "-" CLICODE "-" company  QUO-1235-SMITH-2
//     EMPCOY, MATCOY, PLTCOY  of a job-cost ledger row  employee, item or plant code "-" company
//
// Who builds them: the job card window and the actions centre (the job card's link code); the
// job estimates window with its copying and posting to the ledgers (the estimate keys and
// the ledger keys); the quick quotes (the quick-quote keys; their number is taken from the
// company's LASTINV through takeInvoiceNumber(), the sequence invoices use).

#include "InvoiceKeys.h"

#include <QString>
#include <QStringList>

namespace data {

// LINKCODE of a job card: the company level of the company ("2-0"); CLIJOBLINK ends in it.
QString jobLinkCode(int coyCode);

// The 29 running totals a new job card starts at 0, in record order. Every creator of job
// cards writes them.
const QStringList &newJobCardTotals();

// ---- job estimates (VYQUOTES and their lines TSQUOTE, MATQUOTE, PLTQOTE by QUOTENO)

// The estimate number: the job's link, "/", the estimate's sequence within the job.
QString estimateNumber(const QString &jobLink, int sequence);
// The sequence of the estimate that follows the job's last estimate (in CLIJOBLINK tag order,
// the one added last): 1 when the job has none, else one more than the number after the last
// "/" of the last one's QUOTENO. The last "/" is taken because a customer code may hold one
// ("A/B-3-2-0/4"); a number that is no number counts as 0.
int nextEstimateSequence(const QString &lastQuoteNo);
// CLIQUOTECO of an estimate made in the estimates window (or copied to a job), and of one that
// an older copy made.
QString estimateKey(const QString &cliCode, const QString &quoteNo, int coyCode);
QString copiedEstimateKey(const QString &cliCode, const QString &quoteNo);

// ---- quick quotes (LQQUOTES and their lines QUOTEDET)

// "QUO-" and the number a quote takes from the company's invoice numbers.
QString quickQuoteNumber(qint64 invoiceNumber);
// The quote's CLIQUOTECO, which each of its lines holds as QUOCLICOY.
QString quickQuoteKey(const QString &quoteNo, const QString &cliCode, int coyCode);

// ---- job-cost ledgers (TSLEDGER, MATLEDG, PLTLEDGER)

// EMPCOY of a time entry, MATCOY of a materials entry, PLTCOY of a plant entry: the code, "-",
// the company number.
QString ledgerCodeKey(const QString &code, int coyCode);

}  // namespace data
