#pragma once

// Which invoice document the invoice window's print controls choose, and the values it hands
// to it. The window gathers its check boxes and what it shows, asks chooseDocument() and then
// creates the chosen member (createDocument()), previews it under the caption "Preview" or, on
// the e-mail road, exports it. Keeping the choice here lets the choice tables be read and tested
// without a window.
//
//     const DocumentChoice choice = chooseDocument(DocumentButton::Service, controls, shown, address);
//     auto document = createDocument(choice, this);
//     document->setCaption(QStringLiteral("Preview"));
//     document->preview();

#include "InvoiceRecords.h"

#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace documents {
class InvoiceDocument;
}

namespace invoicing {

// The buttons of "  Print controls  " and the e-mail button.
enum class DocumentButton { Invoice, Service, JobInvoice, ForeignInvoice, DeliveryDocket, Email };

// The invoice documents the window opens.
enum class DocumentMember {
    TClientInvoice,
    TClientInvoiceNoCode,
    TClientInvoiceNoDiscount,
    TClientInvoiceNSCNoDiscount,
    TClientInvoiceText,
    TClientInvoiceNDText,
    TClientRAInvoice,
    TClientRANSCInvoice,
    TClientRATxtInvoice,
    TClientRANDTxtInvoice,
    TClientRANDNSCTxtInvoice,
    TJobInvoice,
    TFCInvoiceForm,
    TFCInvoiceNoDiscount,
    TClientCreditNote,
    TClientDelivery,
};
QString memberName(DocumentMember member);

// The check boxes of "  Print controls  ".
struct PrintControls {
    bool incPhNo = false;       // "Include contact number  "
    bool incNotes = false;      // "Include notes "
    bool letterhead = false;    // "Use preprinted  letterhead"
    bool incText = false;       // "Include text"
    bool useContact = false;    // "Contact as primary addressee"
    bool noDiscount = false;    // "Exclude discount column"
    bool exclTaxTot = false;    // "Show total excluding tax"
    bool noStockCodes = false;  // "Exclude stock codes"
};

// What the window shows.
struct ShownInvoice {
    int coyCode = 0;
    QString invoiceNo;      // the number shown
    QString cliCode;        // the current customer's code
    QString headerCliCode;  // the header's CLICODE (the job invoice's customer)
    QString comment;        // the comment field
    bool creditCoupon = false;
    bool foreignCurrency = false;  // "Foreign currency set" ticked
    bool paid = false;             // nothing is owing on it
};

// The parameters a document gets; those a member does not take stay false or empty.
struct DocumentValues {
    int iCoyCode = 0;
    QString sInvoiceNo;
    QString sCliCode;
    QString sComment;
    bool bPaid = false;
    bool bExclTaxTot = false;
    bool bUseContact = false;
    bool bIncNotes = false;
    bool bIncPhNo = false;
    bool bLetterhead = false;
    QString sTempAd1, sTempAd2, sTempAd3, sTempPZ;

    bool operator==(const DocumentValues &) const = default;
};

struct DocumentChoice {
    DocumentMember member = DocumentMember::TClientInvoice;
    DocumentValues values;
    // The file the e-mail road exports to in the program folder ("invoice.pdf" or
    // "creditnote.pdf"); empty for the document buttons.
    QString exportFile;
};

// The document a button opens for the invoice shown, with its values; `address` is the delivery
// address accepted for it, if any.
DocumentChoice chooseDocument(DocumentButton button, const PrintControls &controls, const ShownInvoice &shown,
                              const std::optional<DeliveryAddress> &address = std::nullopt);

// The chosen member, created with `owner` and given its values.
std::unique_ptr<documents::InvoiceDocument> createDocument(const DocumentChoice &choice, QWidget *owner);

}  // namespace invoicing
