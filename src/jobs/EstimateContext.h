#pragma once

// What the job estimates window lends its line editors and its copy dialog while they are open:
// its company, connection and GST settings, the customer as shown, the selected job card, the
// active estimate and its three line views (each on its selected line). The children read it and
// write through the estimate routines (jobs/JobEstimates.h); the window rereads its views when
// they close.

#include "JobEstimates.h"

#include "platform/db/Database.h"

#include <QString>

namespace db {
class Table;
}

struct EstimateContext {
    int iCoyCode = 0;
    db::Database db;
    QString sCliCode;       // the customer code as typed
    QString sCustomerName;  // the name as shown
    bool bIsClosed = false; // the customer's CANBILL is not 1
    jobs::EstimateJob job;  // the selected job card; cliJobLink empty when none
    QString sQuoteNo;       // the active estimate's QUOTENO; empty when none
    QString sQuoteLabel;    // "Quote :" + QUOTENO
    db::Table *Labour = nullptr;
    db::Table *Materials = nullptr;
    db::Table *Plant = nullptr;
    bool bGSTEnabled = false;
    double dGSTPercent = 0.0;  // 0 when GST is off
    bool bHasStockLines = false;
};
