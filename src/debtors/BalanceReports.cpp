/*
 * Lays out three customer balance reports from figures computed beforehand into CustomerBalance
 * records. Each report function sets up the page, reads its customers, keeps those with canPrint
 * set, then adds a heading, the lists, a balance line and a closing total. The builders share one
 * customer list and one current index: the customer heading sets the index as it prints, and the
 * lists, sums and balance below it look their customer up through it. List and index are held by
 * shared pointers copied into the report's callbacks, so they still exist when the report is
 * rendered after the function has returned.
 */
#include "BalanceReports.h"

#include "AgedDebtReport.h"

#include "data/CompanyName.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"

namespace debtors {

namespace {

// Used for sums, balances and closing totals, and for list amounts unless a caller of addList
// passes another mask.
const QString kMask = QStringLiteral("0.00");

QString shortDate(const QDate &d) { return ui::formatDate(d, ui::shortDateMask()); }

// Columns from the left edge of the printable width: number, text, amount (right edge), date
// (right edge).
struct Columns {
    // Printable width of the page in millimetres; A4 portrait with 10 mm margins gives 210 - 20 =
    // 190.
    double width;
    double number() const { return 2; }
    double text() const { return 32; }
    // The text ends at 32 + 76 = 108, which leaves 53 mm before the right edge of the amount at
    // 161. Widening the text eats into that space.
    double textWidth() const { return 76; }
    double amount() const { return 161; }
    // Held to the printable width so that the dates cannot run into the right margin: with a width
    // of 190 the result is 190, not 193.
    double date() const { return std::min(193.0, width); }
};

using Customers = std::shared_ptr<QList<CustomerBalance>>;
using Current = std::shared_ptr<int>;

// Page setup and export formats common to the three reports. The caption also names the preview,
// and callers ask by that name whether one is open, so reports given the same caption count as one
// preview.
std::unique_ptr<report::Report> newReport(const QString &caption)
{
    auto rpt = std::make_unique<report::Report>(caption);
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    // An empty selection still prints its headings and a total of 0.00.
    rpt->setPrintIfEmpty(true);
    rpt->setExports({report::ExportFormat::Pdf, report::ExportFormat::Text, report::ExportFormat::Csv,
                     report::ExportFormat::Xlsx});
    return rpt;
}

// Print date on the left, company in the centre, page number on the right. The caption is joined
// directly to the number, so "Page :" on the second page reads "Page :2"; a space has to come from
// the caption itself.
void addPageHeader(report::Report &rpt, const QString &company, const QString &pageCaption)
{
    const double w = rpt.page().printable().width();
    report::Band &page = rpt.pageHeader(9);
    page.text(QStringLiteral("Printed on : ") + shortDate(QDate::currentDate())).at(0, 2);
    page.text(company).centreAcross(1).size(12).bold();
    // Worked out per page, as the number is unknown while the report is being built. The caption
    // is captured by value because the reference is gone by the time the pages are rendered.
    page.computed([pageCaption](const report::Context &c) { return pageCaption + QString::number(c.pageNumber()); })
        .rightTo(w, 2);
}

// The customers as rows of the report, each heading `CLICODE` and `FULLNAME`.
void addCustomers(report::Report &rpt, const Customers &customers, const Current &current)
{
    // IDX carries the customer's position in the shared list, not something to print. It ties a
    // report row back to its full CustomerBalance, so the rows must be added in list order and the
    // list must not change afterwards.
    auto rows = std::make_shared<report::ListData>(QStringList{QStringLiteral("IDX"), QStringLiteral("CLICODE"),
                                                               QStringLiteral("FULLNAME")});
    for (int i = 0; i < customers->size(); ++i)
        rows->add({i, (*customers)[i].cliCode, (*customers)[i].fullName});
    rpt.setData(rows);
    report::Band &heading = rpt.detail(8);
    // Everything below the heading depends on this step: without it the lists, sums and balance of
    // every customer would be taken from the first one, because the index starts at 0.
    heading.onBeforePrint([current](const report::Context &c) {
        *current = int(c.num(QStringLiteral("IDX")));
        return true;
    });
    heading.field(QStringLiteral("CLICODE")).at(0, 2).bold();
    heading.field(QStringLiteral("FULLNAME")).at(32, 2).bold();
}

// One list of the current customer: a heading, its rows and a footer with its sum.
void addList(report::Report &rpt, const Columns &col, const Customers &customers, const Current &current,
             QList<BalanceLine> CustomerBalance::*lines, const QString &title, const QString &amountCaption,
             const QString &dateCaption, const QString &amountMask, const QString &sumCaption,
             std::function<double(const CustomerBalance &)> sum, bool printIfEmpty = false)
{
    // The rows are built when the callback runs, not when the list is added, so they belong to the
    // customer whose heading last set the index. The captures are by value; only the index behind
    // the shared pointer changes.
    report::SubDetail &list = rpt.addSubDetail([customers, current, lines](const report::Context &) {
        auto rows = std::make_shared<report::ListData>(
            QStringList{QStringLiteral("NO"), QStringLiteral("TEXT"), QStringLiteral("AMOUNT"), QStringLiteral("DATE")});
        // The pointer to member chooses which list of the customer is shown, which lets one
        // function serve invoices, payments, write-offs, notes and refunds.
        for (const BalanceLine &l : (*customers)[*current].*lines)
            rows->add({l.no, l.text, l.amount, l.date});
        return report::Data(rows);
    });
    list.printIfEmpty(printIfEmpty);
    report::Band &head = list.header(7);
    head.text(title).at(col.number(), 1.5).bold().underline();
    head.text(amountCaption).rightTo(col.amount(), 1.5).underline();
    head.text(dateCaption).rightTo(col.date(), 1.5).underline();
    report::Band &row = list.detail(5.5);
    row.field(QStringLiteral("NO")).at(col.number(), 0.5);
    row.memo(QStringLiteral("TEXT")).box(col.text(), 0.5, col.textWidth());
    row.field(QStringLiteral("AMOUNT"), amountMask).rightTo(col.amount(), 0.5);
    row.field(QStringLiteral("DATE"), QStringLiteral("d mmmm yyyy")).rightTo(col.date(), 0.5);
    report::Band &foot = list.footer(7);
    // The caption ends 30 mm left of the amount's right edge, at 161 - 30 = 131. The balance line
    // and the closing total use the same offset, so the captions line up down the page.
    foot.text(sumCaption).rightTo(col.amount() - 30, 1).bold();
    // Shows the figure the caller picks from the CustomerBalance and does not add up the printed
    // rows. The list and the sum passed to addList must therefore cover the same entries.
    foot.computed([customers, current, sum](const report::Context &) { return sum((*customers)[*current]); }, kMask)
        .rightTo(col.amount(), 1)
        .bold()
        .underline();
}

// The customer's balance line, under its lists.
void addBalance(report::Report &rpt, const Columns &col, const Customers &customers, const Current &current,
                const QString &caption, std::function<double(const CustomerBalance &)> balance)
{
    // A list of one dummy row makes the band print once for the customer. The value in ONE is
    // never shown; the band computes the balance from the current customer instead.
    report::SubDetail &line = rpt.addSubDetail([](const report::Context &) {
        auto rows = std::make_shared<report::ListData>(QStringList{QStringLiteral("ONE")});
        rows->add({1});
        return report::Data(rows);
    });
    report::Band &band = line.detail(10);
    band.text(caption).rightTo(col.amount() - 30, 2).bold();
    band.computed([customers, current, balance](const report::Context &) { return balance((*customers)[*current]); }, kMask)
        .rightTo(col.amount(), 2)
        .bold()
        .underline();
}

// The value is formatted here, while the report is built, unlike the footers: it spans all the
// customers and does not depend on the current index.
void addSummary(report::Report &rpt, const Columns &col, const QString &caption, double value)
{
    report::Band &summary = rpt.summary(10).ruleTop();
    summary.text(caption).rightTo(col.amount() - 30, 2).bold();
    summary.text(ui::formatNumber(value, kMask)).rightTo(col.amount(), 2).bold().underline();
}

}  // namespace

QString paymentsPreviewCaption() { return QStringLiteral("Payments"); }

// Reports a single customer, so the shared list holds one entry or none. With none, the headings
// and the closing total still print.
std::unique_ptr<report::Report> dueDateBalanceReport(const db::Database &db, const BalancePeriod &period,
                                                     const QString &cliCode)
{
    auto rpt = newReport(debtorsPreviewCaption());
    const Columns col{rpt->page().printable().width()};
    // A company whose name cannot be found leaves the name blank and does not stop the report.
    const QString company = data::companyName(db, period.coyCode).value_or(QString());
    addPageHeader(*rpt, QStringLiteral("Corvanes Tallyvane : ") + company, QStringLiteral("Page :"));
    report::Band &title = rpt->titleBand(14);
    title.text(QStringLiteral("Client Balances/Work-in-progress")).centreAcross(1).size(12).bold().underline();
    // An invalid start date means a period open at its beginning, and the title then names only
    // the end date.
    title.text(period.from.isValid() ? QStringLiteral("From : ") + shortDate(period.from) + QStringLiteral(" to ") + shortDate(period.to)
                                     : QStringLiteral("For the period to : ") + shortDate(period.to))
        .centreAcross(8);

    auto customers = std::make_shared<QList<CustomerBalance>>();
    CustomerBalance c;
    readDueDateBalance(db, period, cliCode, c);
    // A customer without an invoice due in the period prints no heading and no balance.
    if (!c.cliCode.isEmpty() && c.canPrint)
        customers->append(c);
    // Must be the same pointer in addCustomers and in each list and balance: one writes it, the
    // others read it.
    auto current = std::make_shared<int>(0);
    addCustomers(*rpt, customers, current);
    addList(*rpt, col, customers, current, &CustomerBalance::invoices, QStringLiteral("Invoices"),
            QStringLiteral("Invoice Amount"), QStringLiteral("Invoice date"), kMask, QStringLiteral("Total billed :"),
            [](const CustomerBalance &b) { return b.debt; });
    addList(*rpt, col, customers, current, &CustomerBalance::payments, QStringLiteral("Payments "),
            QStringLiteral("Amount paid"), QStringLiteral("Pay Date"), kMask, QStringLiteral("Total Paid :"),
            [](const CustomerBalance &b) { return b.paid; });
    // The write-off rows have a mask of their own, while the footer's total keeps the common one.
    addList(*rpt, col, customers, current, &CustomerBalance::writeOffs, QStringLiteral("Write Offs "),
            QStringLiteral("Amount Written Off"), QStringLiteral("Entry Date"), QStringLiteral("00.00"),
            QStringLiteral("Total Written off :"), [](const CustomerBalance &b) { return b.writeOff; });
    // Credits and debits share one list here, so its footer takes notesTotal() and not the credit
    // field alone.
    addList(*rpt, col, customers, current, &CustomerBalance::notes, QStringLiteral("Credits/Debits"),
            QStringLiteral("Credit/Debit Amount"), QStringLiteral("Credit/Debit Date"), kMask,
            QStringLiteral("Total Credits/Debits"), [](const CustomerBalance &b) { return b.notesTotal(); });
    addBalance(*rpt, col, customers, current, QStringLiteral("Balance :"),
               [](const CustomerBalance &b) { return b.dueDateBalance(); });
    // The customer's sums count whether or not its heading printed.
    addSummary(*rpt, col, QStringLiteral("Total Net Debt Balance"), c.cliCode.isEmpty() ? 0.0 : c.dueDateBalance());
    return rpt;
}

// Customers are chosen in two steps: readEntryDateBalances receives the period and onlyCode, then
// those it returns without canPrint are dropped. The closing total is built in the same loop, so
// it covers exactly the customers printed.
std::unique_ptr<report::Report> entryDateBalanceReport(const db::Database &db, const BalancePeriod &period,
                                                       const QString *onlyCode)
{
    auto rpt = newReport(debtorsPreviewCaption());
    const Columns col{rpt->page().printable().width()};
    const QString company = data::companyName(db, period.coyCode).value_or(QString());
    addPageHeader(*rpt, QStringLiteral("Corvanes Tallyvane : ") + company, QStringLiteral("Page :"));
    report::Band &title = rpt->titleBand(9);
    title.text(QStringLiteral("Client Balances")).at(0, 1).size(12).bold().underline();
    title.text(period.from.isValid()
                   ? QStringLiteral("Invoices between : ") + shortDate(period.from) + QStringLiteral(" and ") + shortDate(period.to)
                   : QStringLiteral("The period to : ") + shortDate(period.to))
        .rightTo(col.date(), 2);

    QList<CustomerBalance> all;
    readEntryDateBalances(db, period, onlyCode, all);
    // Only a customer with an invoice entered in the period is reported.
    auto customers = std::make_shared<QList<CustomerBalance>>();
    double net = 0.0;
    for (const CustomerBalance &c : std::as_const(all))
        if (c.canPrint) {
            customers->append(c);
            // Rounded at each addition so that binary fractions do not build up: 0.10 + 0.20 is
            // slightly more than 0.30 as a double and is brought back to 0.30. The balance
            // function must be the one given to addBalance below, or the total would not match the
            // balances printed.
            net = money::roundCents(net + c.entryDateBalance());
        }
    auto current = std::make_shared<int>(0);
    addCustomers(*rpt, customers, current);
    addList(*rpt, col, customers, current, &CustomerBalance::invoices, QStringLiteral("Invoices"), QStringLiteral("Billed"),
            QStringLiteral("Due date"), kMask, QStringLiteral("Total billed :"), [](const CustomerBalance &b) { return b.debt; });
    addList(*rpt, col, customers, current, &CustomerBalance::payments, QStringLiteral("Payments "), QStringLiteral("Paid"),
            QStringLiteral("Pay Date"), kMask, QStringLiteral("Total Paid :"), [](const CustomerBalance &b) { return b.paid; });
    // The footers of credits and refunds come from two separate fields, credit and refund, since
    // each has its own list in this report.
    addList(*rpt, col, customers, current, &CustomerBalance::notes, QStringLiteral("Credits "), QStringLiteral("Amount"),
            QStringLiteral("Date"), kMask, QStringLiteral("Total credits :"), [](const CustomerBalance &b) { return b.credit; });
    addList(*rpt, col, customers, current, &CustomerBalance::refunds, QStringLiteral("Refunds :"), QStringLiteral("Amount"),
            QStringLiteral("Date"), kMask, QStringLiteral("Total refunds :"), [](const CustomerBalance &b) { return b.refund; });
    addBalance(*rpt, col, customers, current, QStringLiteral("Client's Balance :"),
               [](const CustomerBalance &b) { return b.entryDateBalance(); });
    // The sum of the balances above it: customers at 120.50 and -20.50 give 100.00.
    addSummary(*rpt, col, QStringLiteral("Net amount outstanding :"), net);
    return rpt;
}

// Follows the steps of the entry date report with only two lists, invoices and payments, and with
// paymentsBalance() as the balance. It has a preview caption of its own, so an open payments
// preview is not taken for one of the other two reports.
std::unique_ptr<report::Report> paymentsReport(const db::Database &db, const BalancePeriod &period, const QString *onlyCode)
{
    auto rpt = newReport(paymentsPreviewCaption());
    const Columns col{rpt->page().printable().width()};
    addPageHeader(*rpt, data::companyName(db, period.coyCode).value_or(QString()), QStringLiteral("Page No. :"));
    report::Band &title = rpt->titleBand(14);
    title.text(QStringLiteral("Client Invoices and Payments")).centreAcross(1).size(12).bold().underline();
    title.text(period.from.isValid() ? QStringLiteral("For payments due in the period between : ") + shortDate(period.from)
                                           + QStringLiteral(" and ") + shortDate(period.to)
                                     : QStringLiteral("For payments due in the period to : ") + shortDate(period.to))
        .centreAcross(8);

    QList<CustomerBalance> all;
    readPaymentBalances(db, period, onlyCode, all);
    // A customer without an invoice due in the period is left out, its payments too.
    auto customers = std::make_shared<QList<CustomerBalance>>();
    double net = 0.0;
    for (const CustomerBalance &c : std::as_const(all))
        if (c.canPrint) {
            customers->append(c);
            // Added only for customers that print, with the same balance function as their balance
            // line, so that the closing total agrees with the page.
            net = money::roundCents(net + c.paymentsBalance());
        }
    auto current = std::make_shared<int>(0);
    addCustomers(*rpt, customers, current);
    addList(*rpt, col, customers, current, &CustomerBalance::invoices, QStringLiteral("Invoice Details"),
            QStringLiteral("Billed"), QStringLiteral("Due date"), kMask, QStringLiteral("Total owing :"),
            [](const CustomerBalance &b) { return b.debt; });
    addList(*rpt, col, customers, current, &CustomerBalance::payments, QStringLiteral("Payments "), QStringLiteral("Paid"),
            QStringLiteral("Pay Date"), kMask, QStringLiteral("Total Paid :"), [](const CustomerBalance &b) { return b.paid; });
    addBalance(*rpt, col, customers, current, QStringLiteral("Client's Balance :"),
               [](const CustomerBalance &b) { return b.paymentsBalance(); });
    addSummary(*rpt, col, QStringLiteral("Net amount owed :"), net);
    return rpt;
}

}  // namespace debtors
