/*
 * Builds the receipt from three data sets on one connection: the company row, the payer's row and
 * the payment. The base's render() calls prepare(), which opens them in that order, and then
 * layOut. The payer's row drives the detail band, while the payment hangs below it as a sub-detail
 * and also supplies the date beside the payer. Company texts are copied into the bands during
 * layOut, which therefore closes the company table at its end; each further output has to begin
 * with the preparation again.
 */
#include "PayRecpt.h"

#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Messages.h"

#include <QLocale>

namespace {

const QColor kGrey(128, 128, 128);

}  // namespace

// LQCntrlTable must stay declared ahead of the two queries: members are built in the order of
// their declaration, and both queries take their connection from it.
TPaymentReceipt::TPaymentReceipt(QWidget *owner)
    : documents::PrintedDocument(owner, QStringLiteral("Payments"), report::PageSetup::usLetterPortrait().withMargins(10),
                                 {report::ExportFormat::Pdf, report::ExportFormat::Rtf}),
      LQCntrlTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQCNTRL")),
      ClientsQu(LQCntrlTable.database()),
      PaymentsQu(LQCntrlTable.database())
{
}

// Fails only when the table will not open. A company number without a row still returns true: the
// GST flag is then false and company() gives empty texts.
bool TPaymentReceipt::GetCompany()
{
    // Every output runs this again, so the table is closed before its index and range are set
    // anew.
    LQCntrlTable.close();
    LQCntrlTable.setIndexName(QStringLiteral("COYCODE"));
    // Text that is no whole number gives 0: " 12 " becomes 12, while "12a" and an empty text
    // become 0.
    const int coyCode = iCoyCode.trimmed().toInt();
    LQCntrlTable.setRange(coyCode);
    if (!LQCntrlTable.open()) {
        ui::error(LQCntrlTable.lastError().text);
        return false;
    }
    LQCntrlTable.findKey(coyCode);
    // Set on every run, so the flag of an earlier company cannot linger. Only the value 1 counts
    // as registered.
    m_gstEnabled = !LQCntrlTable.isEmpty() && LQCntrlTable.integer(QStringLiteral("GSTENABLED")) == 1;
    return true;
}

// Any failure stops the document before its layout. A query that opens but finds no rows is no
// failure, and the layout then has to cope with the empty set.
bool TPaymentReceipt::QuickRepBeforePrint()
{
    // 1. No preview may be minimised behind the window that asked for this one.
    report::removeMinimiseButtons();
    // 2.
    if (!GetCompany())
        return false;
    // 3.
    ClientsQu.clearBindings();
    ClientsQu.bind(QStringLiteral("iCoyCode"), iCoyCode.trimmed());
    ClientsQu.bind(QStringLiteral("sCliCode"), sCliCode.trimmed());
    // The join keeps a customer only when CLIWIP has a row with the same CLIENTCOY.
    if (!openData(ClientsQu, QStringLiteral("SELECT * FROM CLIENTS C, CLIWIP W WHERE C.COYCODE = :iCoyCode "
                                            "AND C.CLICODE = :sCliCode AND W.CLIENTCOY = C.CLIENTCOY"))) {
        // layOut, which otherwise closes the company table, will not run after a failure, so it is
        // closed here.
        QuickRep1AfterPrint();
        return false;
    }
    // 4. One receipt: the company's, the payer's, for the invoice, with its own REF.
    PaymentsQu.clearBindings();
    PaymentsQu.bind(QStringLiteral("iCoyCode"), iCoyCode.trimmed());
    PaymentsQu.bind(QStringLiteral("CliCode"), sCliCode.trimmed());
    PaymentsQu.bind(QStringLiteral("sInvNum"), sInvNum.trimmed());
    // Bound as given, whereas the three values above lose their surrounding blanks.
    PaymentsQu.bind(QStringLiteral("sRef"), sRef);
    if (!openData(PaymentsQu, QStringLiteral("SELECT * FROM TRANJOU P WHERE P.COYCODE = :iCoyCode "
                                             "AND P.CLICODE = :CliCode AND P.INVOICENO = :sInvNum AND P.REF = :sRef"))) {
        QuickRep1AfterPrint();
        return false;
    }
    return true;
}

// Closes the company table alone. PaymentsQu has to stay open, because the callbacks set up in
// layOut read it later, when the bands print.
void TPaymentReceipt::QuickRep1AfterPrint() { LQCntrlTable.close(); }

// Gives text only while the table is open, so it is of use between GetCompany and the end of
// layOut; after that every field reads as empty.
QString TPaymentReceipt::company(const char *field) const
{
    return LQCntrlTable.isOpen() && !LQCntrlTable.isEmpty() ? LQCntrlTable.str(QLatin1String(field)) : QString();
}

void TPaymentReceipt::layOut(report::Report &rpt)
{
    rpt.setData(report::rowsOf(ClientsQu));
    const report::Font arial14Bold{QStringLiteral("Arial"), 14, true};

    report::Band &header = rpt.pageHeader(10.6);
    header.text(QStringLiteral("Printed on :")).at(2.1, 4.2);
    // The day of printing, in the short form of the system's locale; the day of payment stands
    // beside the payer.
    header.text(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)).at(21.2, 4.2);
    header.text(company("BUSNAME")).centreAcross(4.2).font(arial14Bold);

    report::Band &title = rpt.titleBand(28.3).ruleBottom(report::pixels(3), kGrey);
    title.text(QStringLiteral("Payment Receipt")).centreAcross(2.1).font(QStringLiteral("Arial"), 12).bold().underline();
    title.text(company("ADDRESS1")).at(40.2, 8.5);
    title.text(company("ADDRESS2")).at(40.2, 14.8);
    title.text(company("ADDRESS3")).at(40.2, 21.2);
    // A receipt is a tax invoice only from a company registered for GST.
    if (gstEnabled()) {
        title.text(QStringLiteral("Tax Invoice  ")).at(137.6, 14.8).bold();
        title.text(QStringLiteral("G.S.T. Number :")).at(137.6, 21.2);
        title.text(company("GSTNUMBER")).at(165.1, 21.2);
    }

    // The blank band before the customer.
    rpt.addGroup().header(2.9);

    report::Band &customer = rpt.detail(28.8).ruleBottom(report::pixels(2));
    customer.text(QStringLiteral("Paid by :")).at(2.1, 0);
    customer.field(QStringLiteral("FULLNAME")).at(25.4, 0);
    customer.field(QStringLiteral("POSTADDR1")).at(25.4, 6.3);
    customer.field(QStringLiteral("POSTADDR2")).at(25.4, 12.7);
    customer.field(QStringLiteral("POSTADDR3")).at(25.4, 19.1);
    customer.field(QStringLiteral("POSTZONE")).at(63.5, 19.1);
    customer.text(QStringLiteral("Payment was made on :")).at(120.7, 19.1);
    // The date belongs to the payment and not to the customer row behind this band, so it is
    // computed and not named as a field. Without a payment row the value is invalid and no date is
    // given.
    customer.computed([this](const report::Context &) -> QVariant {
        return PaymentsQu.hasRow(0) ? PaymentsQu.valueAt(0, QStringLiteral("PAY_DATE")) : QVariant();
    }, QStringLiteral("d mmmm yyyy")).rightTo(187.6, 19.1);

    // The customer row is ignored here: PaymentsQu was already narrowed to the one receipt by the
    // preparation.
    report::SubDetail &payments = rpt.addSubDetail([this](const report::Context &) { return report::rowsOf(PaymentsQu); });
    // Keeps the payment headings on the page even when the REF found no row.
    payments.printIfEmpty();
    report::Band &heading = payments.header(7.7);
    heading.text(QStringLiteral("Payment for ")).at(2.1, 0).bold().underline();
    heading.text(QStringLiteral("Amount Paid")).rightTo(133.6, 0).underline();
    heading.text(QStringLiteral("G.S.T.")).rightTo(159.8, 0).underline();
    report::Band &line = payments.detail(5.6);
    line.field(QStringLiteral("INVOICENO")).at(2.1, 0);
    line.memo(QStringLiteral("NARRATIVE")).box(29.6, 0, 70.1);
    line.field(QStringLiteral("AMOUNT"), QStringLiteral("0.00")).rightTo(133.3, 0);
    line.field(QStringLiteral("GSTAMT"), QStringLiteral("0.00")).rightTo(160.1, 0);
    // The blank band after the payments.
    payments.footer(5.3);

    report::Band &summary = rpt.summary(22.2).ruleTop();
    summary.text(QStringLiteral("Thank you")).centreAcross(2.1).font(arial14Bold);

    // Every company text is in the bands now.
    QuickRep1AfterPrint();
}
