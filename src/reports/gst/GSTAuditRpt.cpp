/*
 * Defines the payments-basis audit as data: layout() builds the section list and summary captions
 * once, and the constructor hands them to the shared report base, which does the work.
 */
#include "GSTAuditRpt.h"

using gst::Source;

QString TGSTAuditRptForm::title() { return QStringLiteral("GST payments basis audit report"); }

const gst::AuditDefinition &TGSTAuditRptForm::layout()
{
    // Built on the first call and shared by every later report. The entries are positional, so
    // field order matters; the trailing true appears on the two outgoings sections and is left out
    // for income.
    static const gst::AuditDefinition d = [] {
        gst::AuditDefinition d;
        d.title = title();
        d.basis = gst::Basis::Payments;
        d.sections = {
            {{}, QStringLiteral("Sales and Income "), {Source::CashSales}, QStringLiteral("Total - income")},
            {{}, QStringLiteral("Zero-rated supplies"), {Source::CashZeroRated},
             QStringLiteral("Total zero-rated supplies")},
            {{}, QStringLiteral("Total Purchases and expenses "), {Source::CashPurchases},
             QStringLiteral("Totals - expenses"), true},
            {{}, QStringLiteral("Adjustments - business use of private goods and services"),
             {Source::CashPrivatePurchases}, QStringLiteral("Totals - expense adjustments"), true},
        };
        d.incomeCaption = QStringLiteral("Total Income");
        d.expensesCaption = QStringLiteral("Total Expenses");
        d.balanceCaption = QStringLiteral("Balances ");
        return d;
    }();
    return d;
}

TGSTAuditRptForm::TGSTAuditRptForm(QWidget *owner) : gst::AuditReportForm(owner, layout()) {}
