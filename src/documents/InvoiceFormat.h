#pragma once

// The two small files of the data folder that shape the letterhead of every invoice, credit
// note, delivery docket, statement and quote.
//
// InvoiceFormat.ini, one for all companies of the data folder, written by the letterhead
// settings dialog (keys in this order):
//
//     [COYNAME]  POS=Center|Left|Right  size=8..30 or 0  style=B|I|U|BI|BU|IU|BIU
//     [DESC]     POS, size, style       the company description line
//     [ADDR]     POS, style             the four lines at the side (no size)
//     [LOGO]     LogoLoc=LEFT|CENTER|RIGHT  LogoPos=left edge in pixels at 96 to the inch
//
// A document applies the layout only when COYNAME POS is set; an absent file or key reads as
// empty text or 0, and words other than those above change nothing. Values are checked as they
// are read, since the file can be edited by hand: a size outside 8..30 reads as 0 (none), a style
// keeps only its letters B, I and U (each once, in that order), and a LogoPos off an A4 page
// (below 0 or beyond kLargestLogoLeft) gives no logo place.
//
// IntSettings.ini, placed by hand: [TaxType] TaxType or [TaxLabel] Label (which one depends on
// the document) replaces the caption "G.S.T. Number :" of a GST-registered company; [Country]
// Country is read and printed nowhere.

#include "platform/report/Element.h"

#include <QString>

#include <optional>

namespace documents {

// The sizes the letterhead dialog offers run from 8 to 30 points.
inline constexpr int kSmallestSize = 8;
inline constexpr int kLargestSize = 30;
// The width of an A4 page in pixels at 96 to the inch: the logo's left edge lies on the page.
inline constexpr int kLargestLogoLeft = 794;

// One text of the letterhead as the file lays it out.
struct LetterheadText {
    QString pos;    // "Center", "Left", "Right" or empty
    int size = 0;   // points; 0 when no size was chosen
    QString style;  // the letters of bold, italic and underline in that order, or empty
};

struct InvoiceFormat {
    LetterheadText coyName;  // [COYNAME]
    LetterheadText desc;     // [DESC]
    LetterheadText addr;     // [ADDR]; its size is never read or written
    QString logoLoc;         // [LOGO] LogoLoc: the logo button last chosen in the dialog
    QString logoPos;         // [LOGO] LogoPos as written

    // Whether documents apply the layout at all.
    bool applies() const { return !coyName.pos.isEmpty(); }
    // LogoPos as a whole number of pixels; nothing when it is empty or not a whole number (the
    // logo then keeps its own place).
    std::optional<int> logoLeft() const;
};

QString invoiceFormatFile(const QString &dataFolder);
InvoiceFormat readInvoiceFormat(const QString &dataFolder);
// Writes every key in the order of the file's table; the LOGO section only when logoPos is
// not empty (otherwise it is left as it was). Whole or not at all: false with the reason when
// the file could not be written, and the file is then as it was.
bool writeInvoiceFormat(const QString &dataFolder, const InvoiceFormat &format, QString *error);

// Position words: "Center", "Left", "Right"; nothing for any other word.
std::optional<report::Align> alignOf(const QString &pos);
QString posWord(report::Align align);

struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const TextStyle &) const = default;
};
// The seven style words; nothing for any other (the text keeps its own style).
std::optional<TextStyle> styleOf(const QString &style);
// "B", "I", "U", "BI", "BU", "IU", "BIU", or empty for none.
QString styleWord(const TextStyle &style);

// The message of a logo picture that would not load: "Could not find logo  " + the path + ". "
// + "You need to reload!".
QString logoNotFoundText(const QString &path);

// Which key of IntSettings.ini a document reads for its GST number caption.
enum class TaxLabelVariant {
    TaxType,  // [TaxType] TaxType (the tax invoice and its no-stock-code member)
    Label,    // [TaxLabel] Label, when not empty (the other invoice members, statements)
};

struct TaxLabel {
    QString taxType;  // the caption replacing "G.S.T. Number :", empty when none
    QString country;  // [Country] Country, printed nowhere
};

QString intSettingsFile(const QString &dataFolder);
TaxLabel readTaxLabel(const QString &dataFolder, TaxLabelVariant variant);

}  // namespace documents
