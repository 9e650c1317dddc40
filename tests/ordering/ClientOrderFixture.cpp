/*
 * Adds a billable customer and a closed one to the base order books, and writes client orders
 * straight into the tables instead of through the ordering functions under test. The base
 * constructor has already run when this one starts, so the SMITH row it updates exists.
 * clientOrder() inserts the lines first, then the header with their sum, and returns what the
 * header's insert returns. It leaves MATERIALS alone, so stock figures stay as the base books set
 * them.
 */
#include "ClientOrderFixture.h"

namespace tvtest {

ClientOrderFixture::ClientOrderFixture()
{
    update("CLIENTS", "CLIENTCOY = ?", {"SMITH-1"}, {{"CANBILL", 1}});
    insert("CLIWIP", {{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}, {"POSTADDR1", "4 Hill Road"},
                      {"POSTADDR2", "Sumner"}, {"POSTADDR3", "Christchurch"}, {"POSTZONE", "8081"},
                      {"EMAILID", "jane@smith.example"}});
    insert("CLIENTS", {{"COYCODE", 1}, {"CLICODE", "SHUT"}, {"CLIENTCOY", "SHUT-1"}, {"FULLNAME", "Shut Down Ltd"},
                       {"CANBILL", 0}});
    insert("CLIWIP", {{"COYCODE", 1}, {"CLICODE", "SHUT"}, {"CLIENTCOY", "SHUT-1"}, {"POSTADDR1", "9 Gone Lane"}});
}

qint64 ClientOrderFixture::clientOrder(const QString &orderNo, const QList<ClientLine> &lines, int sent,
                                       const QString &cliCode)
{
    // Lines hold this key in ORDNOCOY and the header in ORDCOYNO; order "1240" gives "1240-1".
    const QString key = orderNo + "-1";
    double total = 0.0;
    for (const ClientLine &line : lines) {
        insert("ORDDETAIL", {{"COYCODE", 1}, {"SUPPCODE", line.suppCode}, {"ORDNOCOY", key}, {"ORDNUM", orderNo},
                             {"STOCKNO", line.stockNo}, {"LINEDESC", "Line of " + line.stockNo}, {"LINEUNITS", line.units},
                             {"ORDPROV", 0.0}, {"NETAMT", line.price}, {"LINEAMT", line.units * line.price},
                             {"UNITCHAR", 12.0}, {"LINEITEM", line.lineItem}});
        total += line.units * line.price;
    }
    // The empty SUPPCODE marks a client order.
    return insert("STKORDER", {{"SUPPCODE", ""}, {"ORDSUPNO", orderNo + "-" + cliCode}, {"COYCODE", "1"},
                               {"ORDDATE", QDate(2026, 3, 2)}, {"DUEDATE", QDate(2026, 4, 1)}, {"ORDERNO", orderNo},
                               {"ORDCOYNO", key}, {"ORDAMOUNT", total}, {"DESC", "Client order " + orderNo},
                               {"SENT", sent}, {"STATUS", 0}, {"CLICODE", cliCode}, {"CLIENTCOY", cliCode + "-1"}});
}

}  // namespace tvtest
