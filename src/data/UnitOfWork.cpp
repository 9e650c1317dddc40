/*
 * Calls the work only once a transaction is active; a refused outcome returns before the commit
 * and reaches the caller unchanged.
 */
#include "UnitOfWork.h"

#include "platform/db/Transaction.h"

namespace data {

Outcome postTogether(const db::Database &db, const std::function<Outcome()> &work)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError());
    Outcome outcome = work();
    if (!outcome)
        return outcome;
    if (!tx.commit())
        return Outcome::failed(tx.lastError());
    return outcome;
}

}  // namespace data
