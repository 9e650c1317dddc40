/*
 * Changes the styles inherited from the text invoice in its constructor; the layout code itself
 * stays in the base classes.
 */
#include "CliInvNDTxtFm.h"

TClientInvoiceNDText::TClientInvoiceNDText(QWidget *owner) : TClientInvoiceText(owner)
{
    setLogoVariant(documents::LogoVariant::Always);

    Columns &col = columns();
    col.discount = false;
    col.descWidth = 95.5;
    // The units span 123.3 to 138.6, which is 15.3 mm; move both edges together.
    col.unitsLeft = 123.3;
    col.unitsRight = 138.6;
    col.unitsHeadRight = 134.4;
    col.textTop = 5.3;
    col.textWidth = 114.0;

    documents::TaxBandStyle &tax = taxBandStyle();
    tax.exclusiveCaption = QStringLiteral("Plus sales tax:");
    tax.inclusiveCaption = QStringLiteral("Includes sales tax of:");

    documents::SummaryStyle &summary = summaryStyle();
    summary.paidLeft = 28.6;
    summary.paidTop = 6.1;
}
