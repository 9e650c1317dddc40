#pragma once

// The creditors tables: suppliers LQSUPP, supplier charges CREDITORS with their lines LQCRDET,
// and the credit and debit notes LQNOTES of both suppliers and customers.

#include "platform/db/Schema.h"

#include <QList>
#include <QString>

namespace data {

void declareCreditorTables(db::Schema &schema);

// What a charge still owes, as the payment window shows it, over CREDITORS' fields named bare
// (an empty field owes nothing): what the main window's total, SUPPLIEROWED and the aged run
// add, and what suppliers are owed at a day starts from.
QString chargeDueSql();
// The charges that still owe a cent or more: the condition of the tags of the charges still
// owing (COYOWING, COYSUPOWING). A charge left out owes nothing to the cent.
QString chargeOwingCondition();

// The sums CUSTNOTEMONTH keeps of a customer's notes by month, each an expression over a note's
// fields: CA and CG the amount and GST of the credit notes ("CR"), DA and DG of the debit notes
// ("DR"). A part-month's notes are read by the same expressions.
QList<db::KeptSum> customerNoteSums();
// The notes CUSTNOTEMONTH counts: those naming a customer.
QString customerNoteCondition();

}  // namespace data
