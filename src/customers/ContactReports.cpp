/*
 * Holds the statements behind the contact reports, the reading of their rows into plain lists, and
 * the page frame the reports share. Customers and their contacts are read by separate statements
 * and joined in memory by CLIENTCOY, while the reminders come from a single query. Both readers
 * empty the caller's list first, and on failure return false with the cause in `error` if one was
 * given.
 */
#include "ContactReports.h"

#include "data/BankingKeys.h"

#include "platform/db/Query.h"

namespace customers {

namespace {

// Returns false in every case so that a reader can report and leave in one statement.
bool failed(const db::Query &q, QString *error)
{
    if (error)
        *error = q.lastError().cause();
    return false;
}

ReportContact contactOf(const db::Query &q)
{
    // The values fill ReportContact by position, so their order must follow the order of its
    // fields.
    return {q.str(QStringLiteral("FIRSTNAME")), q.str(QStringLiteral("LASTNAME")), q.str(QStringLiteral("DDI")),
            q.str(QStringLiteral("EMAIL")), q.str(QStringLiteral("NOTES"))};
}

}  // namespace

QString ReportCustomer::postalAddress() const
{
    // Empty parts keep their blanks: "1 High St", two empty lines and "1010" come out with three
    // blanks before "1010".
    return postAddr1 + QStringLiteral(" ") + postAddr2 + QStringLiteral(" ") + postAddr3 + QStringLiteral(" ") + postZone;
}

// Text that is not a number gives 0: " 1 " is 1, while "" and "x" are both 0.
int reportCompany(const QString &coyText) { return coyText.trimmed().toInt(); }

QString reportCustomersSql()
{
    // CROSS JOIN walks the customers first, in last-name order on their company tag, and finds
    // each one's address row by its key.
    return QStringLiteral("SELECT C.CLIENTCOY, C.FULLNAME, W.PHONENUM, W.EMAILID, W.POSTADDR1, W.POSTADDR2, "
                          "W.POSTADDR3, W.POSTZONE FROM CLIENTS C CROSS JOIN CLIWIP W "
                          "WHERE C.COYCODE = ? AND W.CLIENTCOY = C.CLIENTCOY ORDER BY C.LNAME, C.CLICODE");
}

QString reportContactsSql()
{
    // The company is tested on the customer, not on the contact's own COYCODE as the reminders do.
    // The rowid settles the order of equal last names.
    return QStringLiteral("SELECT K.CLIENTCOY, K.FIRSTNAME, K.LASTNAME, K.DDI, K.EMAIL, K.NOTES FROM CONTACTS K "
                          "WHERE K.CLIENTCOY IN (SELECT C.CLIENTCOY FROM CLIENTS C WHERE C.COYCODE = ?) "
                          "ORDER BY K.CLIENTCOY, K.LASTNAME, K.rowid");
}

QString remindersDueSql()
{
    return QStringLiteral("SELECT * FROM CONTACTS WHERE COYCODE = :iCoyCode AND BIRTHDAY = :dtDate "
                          "ORDER BY LASTNAME, rowid");
}

bool readReportCustomers(const db::Database &db, int coyCode, bool withContacts, QList<ReportCustomer> &customers,
                         QString *error)
{
    customers.clear();
    // Hides the helper of the same name above, because forEachRow leaves its error on the database
    // and there is no query to ask.
    auto failed = [&] {
        if (error)
            *error = db.lastError().cause();
        return false;
    };
    // One pass over each list, keeping only what prints.
    const QVariantList company{data::keyNumber(coyCode)};
    // Columns are taken by position, from c[0] for CLIENTCOY to c[7] for POSTZONE, so the select
    // list and this initialiser must change together.
    const bool read = db.forEachRow(reportCustomersSql(), company, [&](const QVariantList &c) {
        customers << ReportCustomer{c[0].toString(), c[1].toString(), c[2].toString(), c[3].toString(),
                                    c[4].toString(), c[5].toString(), c[6].toString(), c[7].toString(), {}};
        return true;
    });
    if (!read)
        return failed();
    if (!withContacts)
        return true;

    QHash<QString, QList<ReportContact>> byCustomer;
    const bool contactsRead = db.forEachRow(reportContactsSql(), company, [&](const QVariantList &k) {
        // k[0] only picks the customer; k[1] to k[5] make the contact. Appending keeps the
        // statement's last-name order within each customer, though the hash itself has no order.
        byCustomer[k[0].toString()] << ReportContact{k[1].toString(), k[2].toString(), k[3].toString(),
                                                     k[4].toString(), k[5].toString()};
        return true;
    });
    if (!contactsRead)
        return failed();
    // A customer without contacts gets an empty list from value(). Contacts whose customer was not
    // listed, having no address row, are never picked up.
    for (ReportCustomer &c : customers)
        c.contacts = byCustomer.value(c.clientCoy);
    return true;
}

bool readRemindersDue(const db::Database &db, int coyCode, const QDate &day, QList<ReportContact> &contacts,
                      QString *error)
{
    contacts.clear();
    db::Query q(db, remindersDueSql());
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("dtDate"), day);
    if (!q.open())
        return failed(q, error);
    for (; !q.eof(); q.next())
        contacts << contactOf(q);
    return true;
}

std::unique_ptr<report::Report> contactReport(const QString &caption, const QString &heading, const QString &right,
                                              const QList<QPair<QString, double>> &columns)
{
    auto rpt = std::make_unique<report::Report>(caption);
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    rpt->setExports(report::allExportFormats());
    // A report without rows, such as a day with no reminders, still prints its headed page.
    rpt->setPrintIfEmpty(true);

    report::Band &title = rpt->titleBand(10);
    title.text(heading).at(0, 1).size(12).bold();
    // 190 is the printable width in mm: A4 is 210 wide, less a margin of 10 on either side.
    if (!right.isEmpty())
        title.text(right).rightTo(190, 1).bold();

    report::Band &headings = rpt->columnHeader(7).ruleBottom(0.3);
    for (const auto &[text, left] : columns)
        headings.text(text).at(left, 1).bold();
    return rpt;
}

}  // namespace customers
