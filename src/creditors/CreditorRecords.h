#pragma once

// What the creditors routines read of their own and their neighbours' tables (the company's
// name, a supplier, a charge), and the outcome every posting routine hands back to the screen
// that called it. Ledger accounts and the company's GST settings come from data/CashJournal.h.

#include "data/CashJournal.h"
#include "data/Outcome.h"
#include "data/UnitOfWork.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace creditors {

// The result of a posting routine: done, or refused with the text the screen shows word for
// word. A failure of the engine carries the driver's text and statement beside the message.
using Outcome = data::Outcome;
using data::notSavedMessage;

// The creditors routines post through the unit of work (data/UnitOfWork.h).
using data::postTogether;

// The line beside an account's code: its description with its private share.
QString accountShareText(const data::LedgerAccount &account);

// A supplier of the company (LQSUPP), found by its exact code.
struct Supplier {
    bool found = false;
    qint64 recNo = 0;
    QString suppCode;
    QString suppCoy;
    QString busName;
    QString fullName;
    bool gstReg = false;
    QString supTrNo;
};
Supplier findSupplier(const db::Database &db, int coyNo, const QString &suppCode);

// A supplier charge (CREDITORS) by its key, with its row number as RECNO.
std::optional<QVariantMap> readCharge(const db::Database &db, const QString &invSupCoy);

// The amount still owed on a charge, to the cent: AMOUNT - TOTCREDIT + TOTDEBIT - AMTPAID.
double chargeAmountDue(double amount, double totCredit, double totDebit, double amtPaid);

}  // namespace creditors
