/*
 * Defines the invoice-basis audit as data for the shared report base. A small helper fills in the
 * fields common to the sections, layout() adds special captions and banners where needed, and the
 * finished list is put in order with expenses ahead of income.
 */
#include "GSTInvoices.h"

using gst::AuditSection;
using gst::Source;

QString TGSTInvoicesForm::title() { return QStringLiteral("GST invoice basis audit report"); }

namespace {

// Sets the common fields by name and leaves the others, such as banner and refCaption, at their
// defaults for the caller to change. Taking the sources by value lets the list be moved into the
// section.
AuditSection section(const QString &heading, QList<Source> sources, const QString &footer, bool expense)
{
    AuditSection s;
    s.heading = heading;
    s.sources = std::move(sources);
    s.footer = footer;
    s.expense = expense;
    return s;
}

}  // namespace

const gst::AuditDefinition &TGSTInvoicesForm::layout()
{
    // Built once, on the first call, and then shared by every report of this class.
    static const gst::AuditDefinition d = [] {
        gst::AuditDefinition d;
        d.title = title();
        d.basis = gst::Basis::Invoice;
        // Set by this report and not by the payments or hybrid layouts.
        d.invoiceLayout = true;

        // Sections that need more than the helper's fields are prepared as named variables; the
        // plain ones are written directly in the list below.
        AuditSection charges = section(QStringLiteral("Supplier Invoices "), {Source::Charges},
                                       QStringLiteral("Supplier Totals :"), true);
        charges.banner = QStringLiteral("************** Invoiced Expenses **************");
        AuditSection credits = section(QStringLiteral("Credit Notes"), {Source::CustomerCredits},
                                       QStringLiteral("Credit Notes Totals :"), true);
        credits.textCaption = QStringLiteral("Narrative");
        AuditSection cashExpenses = section(QStringLiteral("Cash Expenses"), {Source::CashPurchases},
                                            QStringLiteral("Total cash expenses"), true);
        cashExpenses.refCaption = QStringLiteral("Account");
        AuditSection cashPrivate =
            section(QStringLiteral("Adjustments - business use of private goods and services"),
                    {Source::CashPrivatePurchases}, QStringLiteral("Total - expense adjustments"), true);
        cashPrivate.refCaption = QStringLiteral("Account");

        // Ordinary and zero-rated invoices are listed together here, unlike in the hybrid report,
        // where each has its own section.
        AuditSection invoices = section(QStringLiteral("Customer Invoices (Includes zerorated supplies)"),
                                        {Source::Invoices, Source::ZeroRatedInvoices},
                                        QStringLiteral("Customer totals :"), false);
        invoices.banner = QStringLiteral("**************  Invoiced Income **************");
        invoices.refCaption = QStringLiteral("Invoice ");
        // Keeps the section, which also carries the income banner, in the report when the period
        // has no customer invoices.
        invoices.printIfEmpty = true;
        AuditSection supplierCredits = section(QStringLiteral("Supplier credit adjustments:"), {Source::SupplierCredits},
                                               QStringLiteral("Total credit adjustments :"), false);
        supplierCredits.gstWithoutMask = true;
        AuditSection exempt = section(QStringLiteral("Exempt supplies (no G.S.T., not zero-rated: not in Boxes 5 and 6)"),
                                      {Source::ExemptSupplies}, QStringLiteral("Total exempt supplies :"), false);
        AuditSection recovered = section(QStringLiteral("Bad debts recovered (G.S.T. added to Box 9)"),
                                         {Source::BadDebtsRecovered}, QStringLiteral("Total recovered :"), false);
        AuditSection cashSales = section(QStringLiteral("Cash sales and income (Includes zerorated supplies)"),
                                         {Source::CashSales, Source::CashZeroRated},
                                         QStringLiteral("Total cash sales and income"), false);
        cashSales.refCaption = QStringLiteral("Account");

        // The order matters because each banner belongs to one section: charges opens the expenses
        // and invoices opens the income. A section placed ahead of either would come before its
        // banner, and an expense moved below invoices would sit under the income heading.
        d.sections = {
            charges,
            credits,
            section(QStringLiteral("Write Offs"), {Source::WriteOffs}, QStringLiteral("Write offs totals :"), true),
            section(QStringLiteral("Supplier debits"), {Source::SupplierDebits}, QString(), true),
            section(QStringLiteral("Expense adjustments "), {Source::PrivateCharges},
                    QStringLiteral("Adjustment totals :"), true),
            cashExpenses,
            cashPrivate,
            invoices,
            exempt,
            section(QStringLiteral("Customer debits :"), {Source::CustomerDebits}, QStringLiteral("Debit Totals :"),
                    false),
            section(QStringLiteral("Supplier refunds :"), {Source::SupplierRefunds}, QStringLiteral("Total refunds:"),
                    false),
            supplierCredits,
            recovered,
            cashSales,
        };
        d.incomeCaption = QStringLiteral("Total Income :");
        d.expensesCaption = QStringLiteral("Total Expenses :");
        d.balanceCaption = QStringLiteral("Net :");
        return d;
    }();
    return d;
}

TGSTInvoicesForm::TGSTInvoicesForm(QWidget *owner) : gst::AuditReportForm(owner, layout()) {}
