#pragma once

// The order books of OrderFixture with client orders: the customer SMITH (Jane Smith) open for
// billing with her postal address and e-mail, a closed customer SHUT (Shut Down Ltd), and
// clientOrder() to add a client order of SMITH with open lines (LINEITEM empty), each line
// carrying the supplier of its item.

#include "OrderFixture.h"

namespace tvtest {

class ClientOrderFixture : public OrderFixture {
public:
    ClientOrderFixture();

    struct ClientLine {
        QString stockNo;
        double units = 0.0;
        double price = 0.0;   // NETAMT; LINEAMT is units x price
        QString suppCode;     // the item's supplier
        QString lineItem;     // "" open, "P" consolidated
    };
    qint64 clientOrder(const QString &orderNo, const QList<ClientLine> &lines, int sent = 0,
                       const QString &cliCode = QStringLiteral("SMITH"));
};

}  // namespace tvtest
