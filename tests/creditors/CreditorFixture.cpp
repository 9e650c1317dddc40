/*
 * Fills a test database with the least a creditors test needs and offers short ways to change it.
 * The constructor writes the company, its accounts and its suppliers, after which a test adds
 * charges for those suppliers. The helpers work straight on the tables, without going through the
 * creditors windows.
 */
#include "CreditorFixture.h"

#include "data/CreditorKeys.h"

namespace tvtest {

CreditorFixture::CreditorFixture()
{
    setCompany({{"BUSNAME", "Kauri Traders"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}, {"GSTTYPE", "I"}});
    insert(QStringLiteral("LQCOY"), {{"COYCODE", coy}, {"LINKCODE", "1-1"}, {"BRANCH", 1}, {"BUSNAME", "Main"}, {"GSTENABLED", 1}});
    insert(QStringLiteral("LQACCDET"), {{"COYCODE", "1"}, {"ACCTCODE", "400"}, {"FULLCODE", "1-1-400"},
                                        {"DESCR", "Purchases"}, {"LINKCODE", "1-1"}, {"BRANCH", 1},
                                        {"TYPECODE", "EXP"}, {"GSTAPPLIES", 1}});
    insert(QStringLiteral("LQACCDET"), {{"COYCODE", "1"}, {"ACCTCODE", "410"}, {"FULLCODE", "1-1-410"},
                                        {"DESCR", "Vehicle"}, {"LINKCODE", "1-1"}, {"BRANCH", 1},
                                        {"TYPECODE", "EXP"}, {"GSTAPPLIES", 1}, {"DOMESTIC", 1}, {"ALLOCPER", 40}});
    insert(QStringLiteral("LQACCDET"), {{"COYCODE", "1"}, {"ACCTCODE", "200"}, {"FULLCODE", "1-1-200"},
                                        {"DESCR", "Refunds received"}, {"LINKCODE", "1-1"}, {"BRANCH", 1},
                                        {"TYPECODE", "INC"}, {"GSTAPPLIES", 1}});
    insert(QStringLiteral("LQSUPP"), {{"COYNO", coy}, {"SUPPCODE", "ACME"}, {"SUPPCOY", "1-ACME"},
                                      {"BUSNAME", "Acme Supplies"}, {"FULLNAME", "Acme Supplies Limited"},
                                      {"GSTREG", 1}, {"SUPTRNO", "0"}});
    insert(QStringLiteral("LQSUPP"), {{"COYNO", coy}, {"SUPPCODE", "BOLT"}, {"SUPPCOY", "1-BOLT"},
                                      {"BUSNAME", "Bolt Hardware"}, {"GSTREG", 0}, {"SUPTRNO", "0"}});
}

// Builds the keys with the data:: helpers, so they match what code using the same helpers looks
// up. The entry date is 20 days before the due date: due 3 June 2024 gives 14 May 2024. The whole
// amount counts as business use.
qint64 CreditorFixture::addChargeRow(const QString &suppCode, const QString &invoiceNo, const QDate &dueDate,
                                     double amount, const FieldValues &more)
{
    FieldValues row{{"INVSUPCOY", data::invSupCoyKey(invoiceNo, suppCode, coy)},
                    {"INVOICENO", invoiceNo},
                    {"SUPPCODE", suppCode},
                    {"SUPPCOY", data::suppCoyKey(coy, suppCode)},
                    {"COYCODE", "1"},
                    {"ENTRYDATE", dueDate.addDays(-20)},
                    {"DUEDATE", dueDate},
                    {"AMOUNT", amount},
                    {"BUSAMT", amount}};
    // Adds the caller's own columns after the defaults, such as AMTPAID for a part-paid charge.
    row.append(more);
    return insert(QStringLiteral("CREDITORS"), row);
}

// Writes both settings each time, so a call with only a basis also turns GST on. The department's
// own GSTENABLED is left alone.
void CreditorFixture::setGstBasis(const QString &basis, bool enabled)
{
    setCompany({{"GSTTYPE", basis}, {"GSTENABLED", enabled ? 1 : 0}});
}

// Looks up by supplier code alone, which is enough while one company holds the suppliers. The
// number is kept and compared as text.
QString CreditorFixture::supTrNo(const QString &suppCode)
{
    return value(QStringLiteral("LQSUPP"), QStringLiteral("SUPTRNO"), QStringLiteral("SUPPCODE = ?"), {suppCode}).toString();
}

void CreditorFixture::setSupTrNo(const QString &suppCode, const QString &stored)
{
    update(QStringLiteral("LQSUPP"), QStringLiteral("SUPPCODE = ?"), {suppCode}, {{"SUPTRNO", stored}});
}

}  // namespace tvtest
