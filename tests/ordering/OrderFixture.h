#pragma once

// The books the ordering tests start from: "Harbour Hardware" (company 1, GST registered at 15
// per cent, retail prices with GST) and "Hill Books" (company 2); suppliers of company 1 ACME
// (GST registered, last transaction 41, orders@acme.example) and BOLTCO (not registered), and
// ACME of company 2; our customer numbers with ACME (C-778 for company 1, Z-2 for company 2);
// the stock counter of company 1 at 1234; one expense account 420 "Stock purchases"; and items
// of company 1:
//
//   HAMMER   Claw hammer     ACME    10 on hand,  5 on order   bar code 9400000000017, AC-HAM
//   NEGNAIL  Nails 1kg       ACME    -3 on hand,  0 on order
//   SAW01    Panel saw       BOLTCO   2 on hand,  0 on order
//
// and company 2's HAMMER (ACME). order() adds an order with lines.

#include "AppDatabase.h"

#include <QDate>
#include <QList>

namespace tvtest {

class OrderFixture : public AppDatabase {
public:
    OrderFixture();

    static constexpr int coy = 1;

    struct Line {
        QString stockNo;
        double units = 0.0;
        double provided = 0.0;
        double amount = 0.0;
        QString desc = QStringLiteral("A line");
    };
    // Adds order `orderNo` of company 1 for the supplier (empty: a client order of SMITH) with
    // its lines and ORDAMOUNT their sum; returns the header's row.
    qint64 order(const QString &orderNo, const QString &suppCode, const QList<Line> &lines = {}, int sent = 0,
                 int status = 0, int coyCode = coy);

    double onHand(const QString &matCode, int coyCode = coy);
    double onOrder(const QString &matCode, int coyCode = coy);
    double orderAmount(const QString &orderNo, int coyCode = coy);
    double lastStockOrder(int coyCode = coy);
};

}  // namespace tvtest
