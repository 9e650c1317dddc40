/*
 * Passes one shared schema through the declare function of each subsystem in turn, then registers
 * what fills a blank database. The schema's own content records that this has been done.
 */
#include "ApplicationSchema.h"

#include "BankingTables.h"
#include "BlankDatabase.h"
#include "CompanyTables.h"
#include "CreditorTables.h"
#include "CustomerTables.h"
#include "DebtorTables.h"
#include "InvoicingTables.h"
#include "JobTables.h"
#include "LedgerTables.h"
#include "OrderingTables.h"
#include "OtherModuleTables.h"
#include "PaymentTables.h"
#include "ReportTables.h"
#include "SqlFunctions.h"
#include "StockTables.h"

#include "platform/db/Database.h"
#include "platform/db/Schema.h"

namespace data {

void declareApplicationSchema()
{
    db::Schema &schema = db::Schema::application();
    // Any content counts as already declared, so a table added before the first call would skip
    // everything below, the hook included.
    if (!schema.isEmpty())
        return;
    // By owning subsystem, in the order of the subsystems.
    declareCompanyTables(schema);
    declareBankingTables(schema);
    declareCreditorTables(schema);
    declarePaymentTables(schema);
    declareCustomerTables(schema);
    declareInvoicingTables(schema);
    declareDebtorTables(schema);
    declareLedgerTables(schema);
    declareReportTables(schema);
    declareStockTables(schema);
    declareOrderingTables(schema);
    declareJobTables(schema);
    declareOtherModuleTables(schema);
    declareSqlFunctions(schema);

    // Only the function's address is handed over; nothing is written here.
    db::Database::setBlankDatabaseHook(schema, &fillBlankDatabase);
}

}  // namespace data
