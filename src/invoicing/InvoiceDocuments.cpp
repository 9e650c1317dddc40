/*
 * Picks the invoice document that a pressed button should open and fills it with the values that
 * document takes. The choice is worked out first as plain data, from the button, the print
 * controls, the invoice shown and an optional delivery address, without creating a form. A small
 * decision function per kind of document picks the member, and a bit mask per button decides which
 * settings are passed on. A second step turns the finished choice into a form object and copies
 * the values across. Nothing is kept between calls, so the same inputs give the same choice.
 */
#include "InvoiceDocuments.h"

#include "documents/CliCrNoteFm.h"
#include "documents/CliInvFm.h"
#include "documents/CliInvNDTxtFm.h"
#include "documents/CliInvNSCNoDiscFm.h"
#include "documents/CliInvNoCodeFm.h"
#include "documents/CliInvNoDiscFm.h"
#include "documents/CliInvRAFm.h"
#include "documents/CliInvRANSCFm.h"
#include "documents/CliInvRATxtFm.h"
#include "documents/CliInvTxtFm.h"
#include "documents/FCInvFm.h"
#include "documents/FCInvNDFm.h"
#include "documents/InvRANDNSCTxtFm.h"
#include "documents/InvRANDTxtFm.h"
#include "documents/JobInvFm.h"
#include "documents/LQDeliveryFm.h"

namespace invoicing {

// Gives the enumerator's own spelling. The switch has no default, so a compiler that warns about
// unhandled enumerators can point here when a member is added; a value outside the enum falls
// through to an empty string.
QString memberName(DocumentMember member)
{
    switch (member) {
    case DocumentMember::TClientInvoice: return QStringLiteral("TClientInvoice");
    case DocumentMember::TClientInvoiceNoCode: return QStringLiteral("TClientInvoiceNoCode");
    case DocumentMember::TClientInvoiceNoDiscount: return QStringLiteral("TClientInvoiceNoDiscount");
    case DocumentMember::TClientInvoiceNSCNoDiscount: return QStringLiteral("TClientInvoiceNSCNoDiscount");
    case DocumentMember::TClientInvoiceText: return QStringLiteral("TClientInvoiceText");
    case DocumentMember::TClientInvoiceNDText: return QStringLiteral("TClientInvoiceNDText");
    case DocumentMember::TClientRAInvoice: return QStringLiteral("TClientRAInvoice");
    case DocumentMember::TClientRANSCInvoice: return QStringLiteral("TClientRANSCInvoice");
    case DocumentMember::TClientRATxtInvoice: return QStringLiteral("TClientRATxtInvoice");
    case DocumentMember::TClientRANDTxtInvoice: return QStringLiteral("TClientRANDTxtInvoice");
    case DocumentMember::TClientRANDNSCTxtInvoice: return QStringLiteral("TClientRANDNSCTxtInvoice");
    case DocumentMember::TJobInvoice: return QStringLiteral("TJobInvoice");
    case DocumentMember::TFCInvoiceForm: return QStringLiteral("TFCInvoiceForm");
    case DocumentMember::TFCInvoiceNoDiscount: return QStringLiteral("TFCInvoiceNoDiscount");
    case DocumentMember::TClientCreditNote: return QStringLiteral("TClientCreditNote");
    case DocumentMember::TClientDelivery: return QStringLiteral("TClientDelivery");
    }
    return {};
}

namespace {

using M = DocumentMember;

// Text is tested first and discount second, so with "Include text" ticked the stock code box has
// no effect: text, no discount and no stock codes together give TClientInvoiceNDText.
M invoiceMember(const PrintControls &c)
{
    if (c.incText)
        return c.noDiscount ? M::TClientInvoiceNDText : M::TClientInvoiceText;
    if (c.noDiscount)
        return c.noStockCodes ? M::TClientInvoiceNSCNoDiscount : M::TClientInvoiceNoDiscount;
    return c.noStockCodes ? M::TClientInvoiceNoCode : M::TClientInvoice;
}

M serviceMember(const PrintControls &c)
{
    // No payment-slip document has per-line text and a discount column without stock codes:
    // "Exclude stock codes" with "Include text" drops the discount column too.
    if (c.incText) {
        // Has to be tested before noDiscount: with text and no stock codes the result is the same
        // whether the discount box is ticked or not.
        if (c.noStockCodes)
            return M::TClientRANDNSCTxtInvoice;
        return c.noDiscount ? M::TClientRANDTxtInvoice : M::TClientRATxtInvoice;
    }
    // Without text the discount box is not consulted; only the stock code box chooses between the
    // two.
    return c.noStockCodes ? M::TClientRANSCInvoice : M::TClientRAInvoice;
}

// The first match wins, in the order foreign currency, text, paid. A paid foreign invoice with
// text therefore still gets one of the two TFC members. The stock code box plays no part on this
// road.
M emailMember(const PrintControls &c, const ShownInvoice &s)
{
    if (s.foreignCurrency)
        return c.noDiscount ? M::TFCInvoiceNoDiscount : M::TFCInvoiceForm;
    if (c.incText)
        return M::TClientRATxtInvoice;
    if (s.paid)
        return c.noDiscount ? M::TClientInvoiceNDText : M::TClientInvoice;
    return M::TClientRAInvoice;
}

void putAddress(DocumentValues &v, const std::optional<DeliveryAddress> &address)
{
    // With no accepted address the four fields keep their empty defaults.
    if (!address)
        return;
    v.sTempAd1 = address->street;
    v.sTempAd2 = address->suburb;
    v.sTempAd3 = address->city;
    v.sTempPZ = address->postZone;
}

// The print controls a document takes; the others keep their defaults.
enum Takes : unsigned {
    // One bit each, so a document's set is built with | and tested with &: Paid | IncNotes is 1 +
    // 8 = 9. A new control needs its own unused bit and a matching test in take().
    Paid = 1u << 0,
    ExclTaxTot = 1u << 1,
    UseContact = 1u << 2,
    IncNotes = 1u << 3,
    IncPhNo = 1u << 4,
    Letterhead = 1u << 5,
};

// Copies a setting only when its bit is in the mask. A ticked box the document does not take stays
// false in the values, so it cannot reach the form. Paid is the one bit filled from the invoice
// shown instead of the check boxes.
void take(DocumentValues &v, const PrintControls &c, const ShownInvoice &s, unsigned takes)
{
    if (takes & Paid)
        v.bPaid = s.paid;
    if (takes & ExclTaxTot)
        v.bExclTaxTot = c.exclTaxTot;
    if (takes & UseContact)
        v.bUseContact = c.useContact;
    if (takes & IncNotes)
        v.bIncNotes = c.incNotes;
    if (takes & IncPhNo)
        v.bIncPhNo = c.incPhNo;
    if (takes & Letterhead)
        v.bLetterhead = c.letterhead;
}

// The credit note, from "Invoice" and from the e-mail road: no delivery address.
constexpr unsigned kCreditNoteTakes = Paid | IncNotes | Letterhead;

}  // namespace

DocumentChoice chooseDocument(DocumentButton button, const PrintControls &c, const ShownInvoice &s,
                              const std::optional<DeliveryAddress> &address)
{
    DocumentChoice choice;
    DocumentValues &v = choice.values;
    // These four go to every document, whichever button was pressed; the job invoice replaces the
    // customer code further down.
    v.iCoyCode = s.coyCode;
    v.sInvoiceNo = s.invoiceNo;
    v.sCliCode = s.cliCode;
    v.sComment = s.comment;
    switch (button) {
    case DocumentButton::Invoice:
        // Tested before the print controls, so a credit coupon gives the credit note whatever
        // boxes are ticked.
        if (s.creditCoupon) {
            choice.member = M::TClientCreditNote;
            take(v, c, s, kCreditNoteTakes);
            break;
        }
        choice.member = invoiceMember(c);
        take(v, c, s, Paid | ExclTaxTot | UseContact | IncNotes | IncPhNo | Letterhead);
        putAddress(v, address);
        break;
    case DocumentButton::Service:
        choice.member = serviceMember(c);
        // Neither Paid nor IncNotes is in this mask, so bPaid stays false here even for an invoice
        // with nothing owing.
        take(v, c, s, ExclTaxTot | UseContact | IncPhNo | Letterhead);
        putAddress(v, address);
        break;
    case DocumentButton::JobInvoice:
        choice.member = M::TJobInvoice;
        // Overwrites the current customer's code set above, so it must stay after the common
        // assignments.
        v.sCliCode = s.headerCliCode;
        take(v, c, s, Paid | UseContact | IncNotes);
        putAddress(v, address);
        break;
    case DocumentButton::ForeignInvoice:
        // The button alone leads to the foreign documents; s.foreignCurrency is consulted only on
        // the e-mail road.
        choice.member = c.noDiscount ? M::TFCInvoiceNoDiscount : M::TFCInvoiceForm;
        take(v, c, s, Paid | UseContact | IncNotes | IncPhNo | Letterhead);
        putAddress(v, address);
        break;
    case DocumentButton::DeliveryDocket:
        choice.member = M::TClientDelivery;
        take(v, c, s, IncNotes | IncPhNo | Letterhead);
        putAddress(v, address);
        break;
    case DocumentButton::Email:
        if (s.creditCoupon) {
            choice.member = M::TClientCreditNote;
            take(v, c, s, kCreditNoteTakes);
            choice.exportFile = QStringLiteral("creditnote.pdf");
            break;
        }
        choice.member = emailMember(c, s);
        // One mask serves every member emailMember() can return. It lacks ExclTaxTot, so
        // TClientInvoice sent by e-mail has bExclTaxTot false, while the same member opened by the
        // Invoice button follows the check box.
        take(v, c, s, Paid | UseContact | IncNotes | IncPhNo | Letterhead);
        putAddress(v, address);
        choice.exportFile = QStringLiteral("invoice.pdf");
        break;
    }
    return choice;
}

namespace {

std::unique_ptr<documents::InvoiceDocument> newMember(DocumentMember member, QWidget *owner)
{
    switch (member) {
    case M::TClientInvoice: return std::make_unique<TClientInvoice>(owner);
    case M::TClientInvoiceNoCode: return std::make_unique<TClientInvoiceNoCode>(owner);
    case M::TClientInvoiceNoDiscount: return std::make_unique<TClientInvoiceNoDiscount>(owner);
    case M::TClientInvoiceNSCNoDiscount: return std::make_unique<TClientInvoiceNSCNoDiscount>(owner);
    case M::TClientInvoiceText: return std::make_unique<TClientInvoiceText>(owner);
    case M::TClientInvoiceNDText: return std::make_unique<TClientInvoiceNDText>(owner);
    case M::TClientRAInvoice: return std::make_unique<TClientRAInvoice>(owner);
    case M::TClientRANSCInvoice: return std::make_unique<TClientRANSCInvoice>(owner);
    case M::TClientRATxtInvoice: return std::make_unique<TClientRATxtInvoice>(owner);
    case M::TClientRANDTxtInvoice: return std::make_unique<TClientRANDTxtInvoice>(owner);
    case M::TClientRANDNSCTxtInvoice: return std::make_unique<TClientRANDNSCTxtInvoice>(owner);
    case M::TJobInvoice: return std::make_unique<TJobInvoice>(owner);
    case M::TFCInvoiceForm: return std::make_unique<TFCInvoiceForm>(owner);
    case M::TFCInvoiceNoDiscount: return std::make_unique<TFCInvoiceNoDiscount>(owner);
    case M::TClientCreditNote: return std::make_unique<TClientCreditNote>(owner);
    case M::TClientDelivery: return std::make_unique<TClientDelivery>(owner);
    }
    // Reached only for a value outside the enum. It matches the default member of DocumentChoice
    // and means the caller gets a document, not a null pointer.
    return std::make_unique<TClientInvoice>(owner);
}

}  // namespace

// The returned pointer owns the document; setting the caption, previewing or exporting is left to
// the caller. Every field of DocumentValues is copied by hand, so a field added there must be
// added here too, or the choice will hold it and the form will not.
std::unique_ptr<documents::InvoiceDocument> createDocument(const DocumentChoice &choice, QWidget *owner)
{
    auto doc = newMember(choice.member, owner);
    const DocumentValues &v = choice.values;
    doc->iCoyCode = v.iCoyCode;
    doc->sInvoiceNo = v.sInvoiceNo;
    doc->sCliCode = v.sCliCode;
    doc->sComment = v.sComment;
    doc->bPaid = v.bPaid;
    doc->bExclTaxTot = v.bExclTaxTot;
    doc->bUseContact = v.bUseContact;
    doc->bIncNotes = v.bIncNotes;
    doc->bIncPhNo = v.bIncPhNo;
    doc->bLetterhead = v.bLetterhead;
    doc->sTempAd1 = v.sTempAd1;
    doc->sTempAd2 = v.sTempAd2;
    doc->sTempAd3 = v.sTempAd3;
    doc->sTempPZ = v.sTempPZ;
    return doc;
}

}  // namespace invoicing
