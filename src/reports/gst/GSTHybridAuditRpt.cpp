/*
 * Defines the hybrid-basis audit as data: invoice-based income and cash-based expenses are listed
 * as sections in one static layout, which the constructor passes to the shared report base.
 */
#include "GSTHybridAuditRpt.h"

using gst::Source;

QString TGSTHybridAuditRptForm::title() { return QStringLiteral("GST hybrid basis audit report"); }

const gst::AuditDefinition &TGSTHybridAuditRptForm::layout()
{
    // The lambda runs on the first call only, and its result is shared by every later report, so
    // nothing specific to a company or period belongs in it.
    static const gst::AuditDefinition d = [] {
        gst::AuditDefinition d;
        d.title = title();
        d.basis = gst::Basis::Hybrid;
        // Income sections come first and the four marked true, from client credits on, are the
        // expense side. Zero-rated cash sales share a section with the other cash sales, while
        // zero-rated invoices have their own. A source named in two sections would be listed
        // twice.
        d.sections = {
            {{}, QStringLiteral("Sales and Income (Client Invoices)"), {Source::Invoices},
             QStringLiteral("Total income - client invoices")},
            {{}, QStringLiteral("Client Debits"), {Source::CustomerDebits}, QStringLiteral("Total client debits")},
            {{}, QStringLiteral("Zero-rated supplies"), {Source::ZeroRatedInvoices},
             QStringLiteral("Total zero-rated supplies")},
            {{}, QStringLiteral("Exempt supplies (no G.S.T., not zero-rated: not in Boxes 5 and 6)"),
             {Source::ExemptSupplies}, QStringLiteral("Total exempt supplies")},
            {{}, QStringLiteral("Bad debts recovered (G.S.T. added to Box 9)"), {Source::BadDebtsRecovered},
             QStringLiteral("Total recovered")},
            {{}, QStringLiteral("Cash sales, income and supplier refunds"), {Source::CashSales, Source::CashZeroRated},
             QStringLiteral("Total cash sales and refunds")},
            {{}, QStringLiteral("Client Credits"), {Source::CustomerCredits}, QStringLiteral("Total client credits"),
             true},
            {{}, QStringLiteral("Cash Expenses"), {Source::CashPurchases}, QStringLiteral("Total cash expenses"), true},
            {{}, QStringLiteral("Adjustments - business use of private goods and services"),
             {Source::CashPrivatePurchases}, QStringLiteral("Total - expense adjustments"), true},
            {{}, QStringLiteral("Write Offs"), {Source::WriteOffs}, QStringLiteral("Write offs totals :"), true},
        };
        d.incomeCaption = QStringLiteral("Total Income");
        d.expensesCaption = QStringLiteral("Total Expenses");
        d.balanceCaption = QStringLiteral("Balances ");
        return d;
    }();
    return d;
}

// layout() is static, so it can be called here before the object itself exists.
TGSTHybridAuditRptForm::TGSTHybridAuditRptForm(QWidget *owner) : gst::AuditReportForm(owner, layout()) {}
