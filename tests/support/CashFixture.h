#pragma once

// One company with two bank accounts, cash-journal lines inside and outside April 2024,
// invoices, receipts and supplier charges, and rows of company 2 that must not count. In
// April 2024 company 1 has: bank total 1,000.04; income 345.10 (GST 45.01); expenses 57.50
// (GST 7.50); net 287.60; owed by customers 252.50; received 100.00; owed to suppliers 260.00.

#include "AppDatabase.h"

namespace tvtest {

void addCashFixture(AppDatabase &app);

}  // namespace tvtest
