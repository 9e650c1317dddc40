#include "SqlFunctions.h"

#include "InvoiceKeys.h"

#include "platform/db/Schema.h"
#include "platform/money/Money.h"

namespace data {

void declareSqlFunctions(db::Schema &schema)
{
    schema.addFunction(QStringLiteral("DEBTORSTATE"), 6, [](const QVariantList &args) -> QVariant {
        DebtorAmounts d;
        d.amount = args.value(0).toDouble();
        d.totDebit = args.value(1).toDouble();
        d.amtPaid = args.value(2).toDouble();
        d.totCredit = args.value(3).toDouble();
        d.wrOff = args.value(4).toDouble();
        d.refund = args.value(5).toDouble();
        return debtorStateText(debtorState(d));
    });
    schema.addFunction(QStringLiteral("RECOVERED"), 4, [](const QVariantList &a) -> QVariant {
        return recoveredByReceipt(a.value(0).toDouble(), a.value(1).toDouble(), a.value(2).toDouble(),
                                  a.value(3).toDouble());
    });
    schema.addFunction(QStringLiteral("GSTCONTENT"), 2, [](const QVariantList &a) -> QVariant {
        return money::gstContent(a.value(0).toDouble(), a.value(1).toDouble());
    });
    schema.addFunction(QStringLiteral("GSTCLAIM"), 4, [](const QVariantList &a) -> QVariant {
        return money::businessGstClaim(a.value(0).toDouble(), a.value(1).toDouble(), a.value(2).toDouble(),
                                       a.value(3).toDouble());
    });
    schema.addFunction(QStringLiteral("SHAREOF"), 3, [](const QVariantList &a) -> QVariant {
        return money::gstShare(a.value(0).toDouble(), a.value(1).toDouble(), a.value(2).toDouble());
    });
}

}  // namespace data
