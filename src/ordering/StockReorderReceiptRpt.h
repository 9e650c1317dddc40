#pragma once

// The reorder report on an 80 mm receipt roll (297 mm long, 2 mm side and 10 mm top and bottom
// margins): "Printed on : " and the date, the title, and per item its description, order price
// and quantity to order. The rows are TStockReorderReportForm's.

#include "StockReorderReport.h"

class TStockReorderReceiptRptForm : public TStockReorderReportForm {
public:
    std::unique_ptr<report::Report> report(const db::Database &db) const override;
};
