/*
 * Gathers the figures of a customer's refund note and lays them out on one page. readRows()
 * queries the company, the customer, the refund and the invoice in that order and stores the
 * results in members; report() draws from those members alone, so it needs a successful readRows()
 * first. A query that cannot run ends the reading with its reason, while a refund or invoice that
 * is not found simply counts as 0.00.
 */
#include "LQRefund.h"

#include "data/CustomerKeys.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"

namespace {

const QString kAmountMask = QStringLiteral("0.00");

// Opens a query with its values bound; false (with the reason) when it cannot run.
bool run(db::Query &q, const QVariantMap &values, QString *error)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        q.bind(it.key(), it.value());
    if (q.open())
        return true;
    // The caller may pass null when it does not want the reason.
    if (error)
        *error = q.lastError().cause();
    return false;
}

}  // namespace

QString TRefundNoteForm::title() { return QStringLiteral("Refund note"); }

// Returns at the first query that fails, leaving the members of the earlier ones filled, so the
// note should be drawn only after true.
bool TRefundNoteForm::readRows(QString *error)
{
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    // The company number is bound as a number for LQCNTRL and as text for the other tables, hence
    // both forms.
    const QString coy = QString::number(iCoyCode);
    const QString cliCode = sCliCode.trimmed();

    db::Query company(db, QStringLiteral("SELECT * FROM LQCNTRL WHERE COYCODE = :iCoyCode"));
    if (!run(company, {{QStringLiteral("iCoyCode"), iCoyCode}}, error))
        return false;
    busName = company.str(QStringLiteral("BUSNAME")).trimmed();
    coyDesc = company.str(QStringLiteral("COYDESC")).trimmed();
    address1 = company.str(QStringLiteral("ADDRESS1")).trimmed();
    address2 = company.str(QStringLiteral("ADDRESS2")).trimmed();
    address3 = company.str(QStringLiteral("ADDRESS3")).trimmed();
    gstNumber = company.str(QStringLiteral("GSTNUMBER")).trimmed();

    // The two tables are not joined to each other; each is narrowed by its own key, CLIWIP by the
    // one customerKey() builds from customer and company. If either has no match the result is
    // empty, so a missing address row also loses the name.
    db::Query client(db, QStringLiteral("SELECT C.FULLNAME, L.POSTADDR1, L.POSTADDR2, L.POSTADDR3, L.POSTZONE "
                                        "FROM CLIENTS C, CLIWIP L WHERE C.COYCODE = :sCoyCode "
                                        "AND C.CLICODE = :sCliCode AND L.CLIENTCOY = :sClientCoy"));
    if (!run(client,
             {{QStringLiteral("sCoyCode"), coy},
              {QStringLiteral("sCliCode"), cliCode},
              {QStringLiteral("sClientCoy"), data::customerKey(cliCode, iCoyCode)}},
             error))
        return false;
    fullName = client.str(QStringLiteral("FULLNAME")).trimmed();
    postAddr1 = client.str(QStringLiteral("POSTADDR1")).trimmed();
    postAddr2 = client.str(QStringLiteral("POSTADDR2")).trimmed();
    postAddr3 = client.str(QStringLiteral("POSTADDR3")).trimmed();
    postZone = client.str(QStringLiteral("POSTZONE")).trimmed();

    db::Query refund(db, QStringLiteral("SELECT AMOUNT, GSTAMT FROM LQCHHDR WHERE COYCODE = :sCoyCode "
                                        "AND CLICODE = :sCliCode AND TRANNUM = :iTranNum"));
    // toLongLong() gives 0 for a blank or non-numeric text, so such a cheque number is searched
    // for as 0; the invoice number below behaves the same way.
    if (!run(refund,
             {{QStringLiteral("sCoyCode"), coy},
              {QStringLiteral("sCliCode"), cliCode},
              {QStringLiteral("iTranNum"), sChequeNo.trimmed().toLongLong()}},
             error))
        return false;

    db::Query invoice(db, QStringLiteral("SELECT INVOICENO, AMOUNT, GSTAMOUNT FROM DEBTORS WHERE COYCODE = :sCoyCode "
                                         "AND CLICODE = :sCliCode AND INVOICENO = :iInvoiceNo"));
    if (!run(invoice,
             {{QStringLiteral("sCoyCode"), coy},
              {QStringLiteral("sCliCode"), cliCode},
              {QStringLiteral("iInvoiceNo"), sInvNum.trimmed().toLongLong()}},
             error))
        return false;
    invoiceNo = invoice.isEmpty() ? QString() : QString::number(invoice.integer(QStringLiteral("INVOICENO")));

    // The four rows: the invoice's value, less the refund; its G.S.T., less the refund's.
    invoiceValue = invoice.isEmpty() ? 0.0 : money::roundCents(invoice.num(QStringLiteral("AMOUNT")));
    refundTotal = refund.isEmpty() ? 0.0 : money::roundCents(refund.num(QStringLiteral("AMOUNT")));
    // dAmount and dGSTAmt start as the invoice's figures and are then reduced. An invoice of
    // 115.00 with 15.00 G.S.T. and a refund of 23.00 with 3.00 end as 92.00 and 12.00.
    dAmount = invoiceValue;
    dGSTAmt = invoice.isEmpty() ? 0.0 : money::roundCents(invoice.num(QStringLiteral("GSTAMOUNT")));
    dAmount = money::roundCents(dAmount - refundTotal);
    dGSTAmt = money::roundCents(dGSTAmt - (refund.isEmpty() ? 0.0 : refund.num(QStringLiteral("GSTAMT"))));
    // Only the G.S.T. is held at zero. Without an invoice, a refund of 23.00 with 3.00 G.S.T.
    // gives a dAmount of -23.00 and a dGSTAmt of 0.00.
    if (money::cents(dGSTAmt) < 0)
        dGSTAmt = 0.0;
    return true;
}

std::unique_ptr<report::Report> TRefundNoteForm::report() const
{
    auto rpt = std::make_unique<report::Report>(title());
    // A4 is 210 mm wide, so margins of 10 leave 190, the right edge that the positions below count
    // on.
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    rpt->setExports({report::ExportFormat::Pdf, report::ExportFormat::Html, report::ExportFormat::Text});

    // The company, centred, with its G.S.T. number at the right.
    report::Band &top = rpt->titleBand(40);
    top.text(QStringLiteral("Client Refund")).centreAcross(1).size(14).bold().underline();
    top.text(busName).centreAcross(9).size(12).bold();
    double y = 15;
    for (const QString &line : {coyDesc, address1, address2, address3}) {
        if (!line.isEmpty())
            top.text(line).centreAcross(y);
        // Moves down for an empty line too, so each address line keeps its own place: 15, 20, 25
        // and 30, within the band's 40.
        y += 5;
    }
    top.text(QStringLiteral("G.S.T. Number : ") + gstNumber).rightTo(190, 15);

    // The customer at the left, the date and the invoice at the right.
    report::Band &client = rpt->detail(30);
    client.text(fullName).at(0, 1).bold();
    client.text(postAddr1).at(0, 6);
    client.text(postAddr2).at(0, 11);
    // The postcode shares the last address line, and its two spaces are added only when there is
    // one.
    client.text(postAddr3 + (postZone.isEmpty() ? QString() : QStringLiteral("  ") + postZone)).at(0, 16);
    client.text(QStringLiteral("Date printed :  ") + ui::formatDate(QDate::currentDate(), ui::shortDateMask()))
        .rightTo(190, 1);
    // invoiceNo is empty when the invoice was not found, and then just the caption prints.
    client.text(QStringLiteral("For invoice : ") + invoiceNo).rightTo(190, 6);

    report::Band &rows = rpt->summary(36);
    rows.line(0, 1, 190, 1).pen(0.3);
    // Printed in this order, 7 apart from 4: the rows stand at 4, 11, 18 and 25, and the closing
    // rule falls at 33 in a band of 36. A fifth row would put the rule at 40, so the band would
    // have to grow with it.
    const std::pair<QString, double> figures[] = {
        {QStringLiteral("Invoice value  (including G.S.T.);"), invoiceValue},
        {QStringLiteral("Refund total (including G.S.T.)"), refundTotal},
        {QStringLiteral("Revised taxable value :"), dAmount},
        {QStringLiteral("Total G.S.T."), dGSTAmt},
    };
    y = 4;
    for (const auto &[label, amount] : figures) {
        rows.text(label).at(20, y);
        rows.text(ui::formatNumber(amount, kAmountMask)).rightTo(170, y);
        y += 7;
    }
    rows.line(0, y + 1, 190, y + 1).pen(0.3);
    return rpt;
}
