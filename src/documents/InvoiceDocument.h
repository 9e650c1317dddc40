#pragma once

// The family of invoice documents: the tax invoice (TClientInvoice) and every invoice, credit
// note, delivery docket, receipt and statement told as its differences. What they share lives
// here, once:
// - the document parameters, set by the opener as public fields (a field left alone is false,
//   empty or 0);
// - the five data sets CoyQu (the company), CliWIPQu (the customer and its address row),
//   CliInvoiceQu (one row per invoice line with its header and customer, driving the line
//   band), NotesQu (the standing invoice notes) and ContactsQu (the invoice's contact);
// - the preparation QuickRepBeforePrint with its logo step, letterhead step SetheaderFormat,
//   tax-label step GetTaxType (TaxType or Label variant), notes step RunNotesQu and the
//   addressee block, rebuilt from the parameters, the tables and the files on every run, so
//   that running it again gives the same pages;
// - the rules the bands print by: the document title, the GST number rule, the rate and total
//   headings, the tax band and its "Total excluding tax" layout, the line amount;
// - the shared bands (letterhead, addressee, tax, summary) that a member adds in its
//   buildBands() next to its own column heading and line bands.
//
// A document is never a window of its own. The opener creates it with itself as owner, sets
// the parameters and the caption by which it recognises an open preview, and asks for a
// preview, a straight print or a PDF file; then lets it go. It only reads.
//
//     TClientInvoice invoice(this);
//     invoice.iCoyCode = iCoyCode;
//     invoice.sInvoiceNo = QStringLiteral("1042");
//     invoice.sCliCode = QStringLiteral("SMITH");
//     invoice.bIncNotes = true;
//     invoice.setCaption(QStringLiteral("Preview"));
//     invoice.preview();

#include "InvoiceFormat.h"
#include "PrintedDocument.h"

#include "platform/db/Query.h"
#include "platform/report/Document.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

namespace report {
class Band;
class Report;
}  // namespace report

namespace documents {

// One text of the letterhead as the letterhead step leaves it.
struct LetterheadItem {
    report::Align align = report::Align::Centre;
    report::Font font;
};

// The letterhead band as the logo and letterhead steps worked it out.
struct Letterhead {
    LetterheadItem name{report::Align::Centre, {QStringLiteral("Arial"), 14, true}};
    LetterheadItem desc{report::Align::Centre, {QStringLiteral("Arial"), 10, true}};
    // The four lines at the side: two address lines, the phone line and the e-mail line.
    LetterheadItem side{report::Align::Right, {QStringLiteral("Arial"), 10}};
    bool logoVisible = false;
    QImage logo;           // null when nothing was loaded
    double logoLeft = 2.1;  // mm from the band's left edge
};

// The letterhead step on one text: the position, size (withSize) and style the settings file
// gives; what it leaves out keeps the designed value.
void applyLayout(LetterheadItem &item, const LetterheadText &layout, bool withSize);
// One letterhead text at its position across a band `bandWidth` wide.
void placeText(report::Band &band, double bandWidth, const QString &text, const LetterheadItem &item, double top);

// The addressee block: "To" (bold), the address under it, the phone line, and "For".
struct Addressee {
    QStringList toLines;
    QString address1, address2, address3;
    QString line3, postZone;  // the two parts address3 joins, for members that print them apart
    QString phoneLine;
    QString forCaption;  // "For : ", emptied when there is nobody to name
    QStringList forLines;
};

// How a member places its letterhead; the tax invoice's unless a member says.
struct TitleBandStyle {
    double height = 47.4;
    int rulePx = 4;  // the grey rule along its bottom, in screen pixels
    double nameTop = 0;
    double nameSize = 14;  // points, unless the letterhead settings give another
    double descTop = 8.5;
    double descSize = 10;  // points, unless the letterhead settings give another
    // The four lines at the side: two address lines, the phone line and the e-mail line.
    double sideTops[4] = {19.3, 25.4, 31.5, 37.6};
    double logoTop = 14.3;
};

// How a member draws its tax band and summary band; the tax invoice's unless a member says.
struct TaxBandStyle {
    QString exclusiveCaption = QStringLiteral("Plus Sales Tax.");        // prices exclude GST
    QString inclusiveCaption = QStringLiteral("Includes Sales Tax of :");
    QString exclTotalCaption = QStringLiteral("Total excluding tax");
    bool underlined = false;  // captions bold and underlined
    double height = 5.6;      // mm, and the top of the tax caption, without "Total excluding tax"
    double lineTop = 0.8;
    // The tax-total layout of bExclTaxTot, in screen pixels (96 to the inch): the band's
    // height, and the top of the tax caption and GST amount under "Total excluding tax".
    int totalLayoutHeightPx = 58;
    int totalLayoutLinePx = 35;
    // A member without the "Total excluding tax" line leaves bExclTaxTot unread.
    bool exclTotalLine = true;
    double exclCaptionLeft = 105.0, exclAmountRight = 189.4;
    double captionLeft = 105.3, amountRight = 189.1;
};

struct SummaryStyle {
    double height = 25.9;
    QString totalCaption = QStringLiteral("Total Amount Due : ");  // bold and underlined
    double totalLeft = 105.8, totalRight = 188.9, totalTop = 1.3;
    bool paidStamp = true;  // a member that stamps "PAID" elsewhere says false
    report::Font paidFont{QStringLiteral("Arial"), 26, false, false, false, QColor(128, 128, 128)};
    double paidLeft = 30.7, paidTop = 1.6;
    double commentTop = 12.2;
    bool commentBold = false;
    double notesLeft = 1.6, notesTop = 20.1;
};

// The "PAID" stamp of the members that print it 24 points high in medium grey.
inline const report::Font kMediumGreyStamp{QStringLiteral("Arial"), 24, false, false, false, QColor(160, 160, 164)};

// A print hook leaving a cell empty when its value is 0 (the unit rate of most members).
void blankWhenZero(report::ItemPrint &cell);

// Which logo a member prints: the tax invoice's (the picture only when the company's logo is
// recorded; a picture that cannot be loaded leaves the logo area empty), one that prints the
// picture whenever the data folder holds it (a picture that cannot be loaded hides the logo), or
// none (the logo area stays empty).
enum class LogoVariant { Recorded, Always, None };

class InvoiceDocument : public PrintedDocument {
public:
    explicit InvoiceDocument(QWidget *owner = nullptr);
    ~InvoiceDocument() override;

    // ---- parameters
    int iCoyCode = 0;
    QString sInvoiceNo;
    QString sCliCode;
    bool bPaid = false;        // print the "PAID" stamp
    bool bExclTaxTot = false;  // "Total excluding tax" above the GST line
    bool bUseContact = false;  // the invoice's contact is the primary addressee
    // A delivery address typed for this document; used when its first line is not empty.
    QString sTempAd1, sTempAd2, sTempAd3, sTempPZ;
    QString sComment;
    bool bIncNotes = false;    // print the standing invoice notes
    bool bIncPhNo = false;     // print the customer's phone number under the address
    bool bLetterhead = false;  // pre-printed letterhead: leave the letterhead area blank

    // ---- working values
    QString sDataPath;  // the data folder, ending in "/"
    QString sTaxType;   // replaces "G.S.T. Number :" when not empty
    QString sCountry;

    // ---- data sets
    db::Query CoyQu;
    db::Query CliWIPQu;
    db::Query CliInvoiceQu;
    db::Query NotesQu;
    db::Query ContactsQu;

    // ---- preparation
    // Runs every step in order; false when a query failed (its message has been shown). A
    // member that keeps values of its own for one run clears them first.
    virtual bool QuickRepBeforePrint();
    void SetheaderFormat();
    void GetTaxType();
    bool RunNotesQu();

    // ---- what the preparation worked out
    const Letterhead &letterhead() const { return m_letterhead; }
    const Addressee &addressee() const { return m_addressee; }
    const QStringList &notesBlock() const { return m_notes; }
    double taxBandHeight() const { return m_taxBandHeight; }
    double taxLineTop() const { return m_taxLineTop; }
    bool showsTotalExclTax() const { return m_showsExclTotal; }

    // ---- the rules the bands print by (after the preparation)
    bool gstEnabled() const;    // the company is registered for GST
    bool gstExclusive() const;  // the company's prices exclude GST
    int zeroRated() const;      // the invoice's ZERORATED
    // "Tax Invoice." for a registered company's invoice that is not zero-rated, else "INVOICE".
    QString documentTitle() const;
    QString gstNumberCaption() const;
    QString gstNumber() const;
    QString rateHeading() const;
    QString totalHeading() const;
    bool printsTaxBand() const;
    QString taxCaption() const;
    // The amount a line prints: LINEAMT for a registered company, else NETAMT.
    double lineAmount(const report::Row &line) const;
    // The figure of "Total excluding tax": INVAMOUNT - INVGST, in cents.
    static double amountExcludingTax(const report::Context &invoice);

    // The letterhead texts of the company row.
    virtual QString companyPhoneLine() const;

    // The per-line text step: the texts of the line band's row from the company's invoice text
    // file (invoicing/InvoiceLineTexts.h), read afresh for every line printed, one entry a row.
    QStringList QRMemo4Print(const report::Row &line) const;

protected:
    bool prepare() override { return QuickRepBeforePrint(); }
    // A saved copy is proposed as the document's kind and the invoice's number ("Invoice 1042").
    QString saveName() const override { return saveKind() + QLatin1Char(' ') + sInvoiceNo.trimmed(); }
    QString saveKind() const override { return QStringLiteral("Invoice"); }
    // The lines of CliInvoiceQu as the rows, then the member's bands.
    void layOut(report::Report &rpt) override;

    // The member's bands, added to a report whose page, font, save formats and rows (the lines
    // of CliInvoiceQu) are set. Called after a successful preparation.
    virtual void buildBands(report::Report &rpt) = 0;

    void setTaxLabelVariant(TaxLabelVariant variant) { m_taxLabel = variant; }
    // A member that prints no GST number leaves IntSettings.ini unread.
    void setReadsTaxLabel(bool on) { m_readsTaxLabel = on; }
    // A member whose preview may be minimised behind the window that asked for it.
    void setKeepsMinimiseButtons(bool on) { m_keepsMinimise = on; }
    void setLogoVariant(LogoVariant variant) { m_logo = variant; }
    void setAddresseeBandHeight(double mm) { m_addresseeHeight = mm; }
    TitleBandStyle &titleBandStyle() { return m_titleStyle; }
    TaxBandStyle &taxBandStyle() { return m_taxStyle; }
    SummaryStyle &summaryStyle() { return m_summaryStyle; }

    // The shared bands, in printing order.
    report::Band &addTitleBand(report::Report &rpt);      // TitleBand1, the letterhead
    report::Band &addAddresseeBand(report::Report &rpt);  // QRGroup1, once above the headings
    // The left side of the addressee band: "To :" with the addressee block, the phone line and
    // "For : " with its block, where the tax invoice places them.
    void addAddresseeLeft(report::Band &band) const;
    report::Band &addTaxBand(report::Report &rpt);        // QRBand1, once after the last line
    report::Band &addSummaryBand(report::Report &rpt);    // SummaryBand1

    // The text area QRMemo4 of a line band: the line's texts from the per-line text step, one
    // row each, wrapped at spaces to `width`; the band grows to hold them. A line without text
    // keeps the band's own height.
    report::Element &addTextArea(report::Band &line, double left, double top, double width) const;

    // A field of the company row and of the customer row (empty when there is none).
    QString companyField(const QString &field) const { return firstStr(CoyQu, field); }
    QString customerField(const QString &field) const { return firstStr(CliWIPQu, field); }

private:
    void applyTaxTotalLayout();
    void logoStep();
    void fillAddressee();

    TaxLabelVariant m_taxLabel = TaxLabelVariant::TaxType;
    bool m_readsTaxLabel = true;
    bool m_keepsMinimise = false;
    LogoVariant m_logo = LogoVariant::Recorded;
    double m_addresseeHeight = 53.7;
    TitleBandStyle m_titleStyle;
    TaxBandStyle m_taxStyle;
    SummaryStyle m_summaryStyle;

    Letterhead m_letterhead;
    Addressee m_addressee;
    QStringList m_notes;
    double m_taxBandHeight = 5.6;
    double m_taxLineTop = 0.8;
    bool m_showsExclTotal = false;
};

}  // namespace documents
