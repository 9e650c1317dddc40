/*
 * Holds the data preparation, wording rules and standard bands shared by the invoice layouts.
 * QuickRepBeforePrint opens the queries in a fixed order and fills m_letterhead, m_addressee and
 * m_notes; layOut then hands the invoice rows to the report and lets the derived class's
 * buildBands assemble it from the add... methods. The rule methods read the open queries directly,
 * so they give meaningful answers after the preparation. Derived classes vary the result through
 * the style structures, which have to be set before the preparation, because parts of them are
 * copied into computed members there.
 */
#include "InvoiceDocument.h"

#include "company/CompanyLogo.h"
#include "data/InvoiceNotes.h"
#include "invoicing/InvoiceLineTexts.h"

#include "platform/db/DataFiles.h"
#include "platform/money/Money.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Messages.h"

#include <QDir>

namespace documents {

namespace {

const QColor kGrey(128, 128, 128);

}  // namespace

// Overlays stored settings on an item that already has its defaults. A position or style word that
// is not understood leaves the default, so a partly filled settings file still gives a complete
// letterhead.
void applyLayout(LetterheadItem &item, const LetterheadText &layout, bool withSize)
{
    if (const auto align = alignOf(layout.pos))
        item.align = *align;
    // A layout saved with no size chosen says 0: the text keeps its own size.
    if (withSize && layout.size > 0)
        item.font.size = layout.size;
    if (const auto style = styleOf(layout.style)) {
        item.font.bold = style->bold;
        item.font.italic = style->italic;
        item.font.underline = style->underline;
    }
}

// The band width matters for right alignment, where it is the edge the text ends at. Left starts
// at 0, and centring is left to the band.
void placeText(report::Band &band, double bandWidth, const QString &text, const LetterheadItem &item, double top)
{
    report::Element &e = band.text(text).font(item.font);
    switch (item.align) {
    case report::Align::Left:
        e.at(0, top);
        break;
    case report::Align::Right:
        e.rightTo(bandWidth, top);
        break;
    case report::Align::Centre:
        e.centreAcross(top);
        break;
    }
}

// Clears the printed text and leaves the value, so sums are unaffected. A value that does not
// convert to a number counts as zero and is blanked too.
void blankWhenZero(report::ItemPrint &cell)
{
    if (cell.value.toDouble() == 0.0)
        cell.text.clear();
}

// The other queries take their database from CoyQu, so all five work on the same one. Members are
// initialised in the order they are declared, which means CoyQu must stay declared ahead of them.
InvoiceDocument::InvoiceDocument(QWidget *owner)
    : PrintedDocument(owner, QStringLiteral("Client invoice"), report::PageSetup::a4Portrait().withMargins(10),
                      {report::ExportFormat::Pdf, report::ExportFormat::Text, report::ExportFormat::Html,
                       report::ExportFormat::Csv, report::ExportFormat::Rtf}),
      CoyQu(db::Database::forAlias(QStringLiteral("KDW"))),
      CliWIPQu(CoyQu.database()),
      CliInvoiceQu(CoyQu.database()),
      NotesQu(CoyQu.database()),
      ContactsQu(CoyQu.database())
{
}

InvoiceDocument::~InvoiceDocument() = default;

// Stops with false at the first query that fails, so nothing is laid out from half the data. The
// numbered steps depend on each other: the data path serves the settings, the invoice row supplies
// the contact key, and the addressee needs customer and contact.
bool InvoiceDocument::QuickRepBeforePrint()
{
    // 1. No preview may be minimised behind the window that asked for this one.
    if (!m_keepsMinimise)
        report::removeMinimiseButtons();

    // 2. Every computed value starts afresh, so a second run gives the same pages.
    sDataPath = QDir(CoyQu.database().dataFolder()).absolutePath() + QLatin1Char('/');
    sTaxType.clear();
    sCountry.clear();
    m_letterhead = Letterhead();
    // The style's sizes go in first as defaults; SetheaderFormat may replace them with stored ones
    // later.
    m_letterhead.name.font.size = m_titleStyle.nameSize;
    m_letterhead.desc.font.size = m_titleStyle.descSize;
    m_addressee = Addressee();
    m_notes.clear();

    // 3.
    applyTaxTotalLayout();

    // 4.
    CoyQu.clearBindings();
    CoyQu.bind(QStringLiteral("CoyCode"), iCoyCode);
    if (!openData(CoyQu, QStringLiteral("SELECT * FROM LQCNTRL WHERE COYCODE = :CoyCode")))
        return false;

    // 5, 6.
    logoStep();
    SetheaderFormat();

    // 7.
    CliWIPQu.clearBindings();
    CliWIPQu.bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
    CliWIPQu.bind(QStringLiteral("CliCode"), sCliCode);
    // Both tables must have a row: a customer without a CLIWIP record gives an empty result.
    if (!openData(CliWIPQu, QStringLiteral("SELECT * FROM CLIENTS C, CLIWIP W WHERE C.COYCODE = :iCoyCode "
                                           "AND C.CLICODE = :CliCode AND W.CLIENTCOY = C.CLIENTCOY")))
        return false;

    // 8. The header is held to the document's company as its lines are, and the lines are
    // joined to it by the invoice key, so that one customer code and invoice number in two
    // companies never doubles or mixes the lines.
    CliInvoiceQu.clearBindings();
    CliInvoiceQu.bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
    // The lines' company is a number, compared as one: the "+" that keeps the look-up on the
    // invoice key also takes the column's own conversion of a text value away.
    CliInvoiceQu.bind(QStringLiteral("nCoyCode"), iCoyCode);
    CliInvoiceQu.bind(QStringLiteral("CliCode"), sCliCode);
    CliInvoiceQu.bind(QStringLiteral("InvoiceNo"), sInvoiceNo);
    // Yields one row per invoice line, with the invoice and customer columns repeated on each, in
    // the order the lines print. An invoice without lines yields no row, and so no header values
    // either.
    if (!openData(CliInvoiceQu, QStringLiteral("SELECT * FROM LQINVOICE I, CLIENTS C, INVDETAIL D "
                                               "WHERE C.COYCODE = :iCoyCode AND I.COYCODE = :iCoyCode "
                                               "AND +D.COYCODE = :nCoyCode AND C.CLICODE = :CliCode "
                                               "AND I.CLICODE = C.CLICODE AND I.INVOICENO = :InvoiceNo "
                                               "AND D.INVCLICOY = I.INVCLICOY ORDER BY D.INVLINENUM")))
        return false;

    // 9.
    if (bIncNotes && !RunNotesQu())
        return false;

    // 10.
    ContactsQu.clearBindings();
    // The key comes from the first invoice row, which is why this query follows the invoice's.
    ContactsQu.bind(QStringLiteral("sClientCoy"), firstStr(CliInvoiceQu, QStringLiteral("CLIENTCOY")));
    ContactsQu.bind(QStringLiteral("sInvNum"), sInvoiceNo);
    if (!openData(ContactsQu, QStringLiteral("SELECT * FROM LQINVCON I, CONTACTS C WHERE I.CLIENTCOY = :sClientCoy "
                                             "AND I.INVNUM = :sInvNum AND C.CLIENTCOY = I.CLIENTCOY "
                                             "AND C.CONTCODE = I.CONCODE")))
        return false;
    fillAddressee();
    return true;
}

// Fixes the tax band's height and line position before the bands are built. The extra line appears
// when the user's option and the layout both allow it; its measures are in pixels and are
// converted, while the ordinary ones are already millimetres.
void InvoiceDocument::applyTaxTotalLayout()
{
    m_showsExclTotal = bExclTaxTot && m_taxStyle.exclTotalLine;
    m_taxBandHeight = m_showsExclTotal ? report::pixels(m_taxStyle.totalLayoutHeightPx) : m_taxStyle.height;
    m_taxLineTop = m_showsExclTotal ? report::pixels(m_taxStyle.totalLayoutLinePx) : m_taxStyle.lineTop;
}

// Decides separately whether the logo is visible and which picture it has. addTitleBand wants
// both, so leaving early after setting the flag prints no logo.
void InvoiceDocument::logoStep()
{
    if (bLetterhead || m_logo == LogoVariant::None)
        return;  // hidden, nothing loaded
    const QString bitmap = company::logoBitmapFile();
    if (!db::files::exists(bitmap))
        return;
    m_letterhead.logoVisible = true;
    // The recorded path only switches loading on; the documents print the bitmap.
    if (m_logo == LogoVariant::Recorded && company::recordedLogo(iCoyCode).isEmpty())
        return;
    // A failed read becomes empty bytes and then a null image, so a missing file and a damaged one
    // take the same path.
    const QImage picture = QImage::fromData(db::files::read(bitmap).value_or(QByteArray()));
    if (picture.isNull()) {
        ui::showMessage(logoNotFoundText(bitmap), 1);
        if (m_logo == LogoVariant::Always)
            m_letterhead.logoVisible = false;
        return;
    }
    m_letterhead.logo = picture;
}

// Needs sDataPath and the letterhead defaults to be set already. On pre-printed paper the logo
// position is skipped, as no logo is printed.
void InvoiceDocument::SetheaderFormat()
{
    const InvoiceFormat format = readInvoiceFormat(sDataPath);
    if (format.applies()) {
        applyLayout(m_letterhead.name, format.coyName, true);
        applyLayout(m_letterhead.desc, format.desc, true);
        applyLayout(m_letterhead.side, format.addr, false);
        // A LogoPos that is not a whole number is passed over: the logo keeps its own place
        // and the document still prints.
        if (!bLetterhead)
            if (const auto left = format.logoLeft())
                m_letterhead.logoLeft = report::pixels(*left);
    }
    if (m_readsTaxLabel)
        GetTaxType();
}

// An empty label leaves sTaxType as cleared by the preparation, and gstNumberCaption then falls
// back to its own wording.
void InvoiceDocument::GetTaxType()
{
    const TaxLabel label = readTaxLabel(sDataPath, m_taxLabel);
    sCountry = label.country;
    if (!label.taxType.isEmpty())
        sTaxType = label.taxType;
}

bool InvoiceDocument::RunNotesQu()
{
    m_notes.clear();
    if (!data::openStandingNotes(NotesQu, iCoyCode, data::noteKindCode(QString()))) {
        ui::error(NotesQu.lastError().text);
        return false;
    }
    for (NotesQu.first(); !NotesQu.eof(); NotesQu.next())
        m_notes << NotesQu.str(QStringLiteral("NOTE"));
    // After success the list has at least one entry, possibly an empty one.
    if (m_notes.isEmpty())
        m_notes << QString();
    return true;
}

// A contact appears in one of two places. With bUseContact the name stands under the customer's in
// "To" and the contact's postal address is used; without it the contact gets a separate "For"
// block with the home address, and the customer's postal address is used.
void InvoiceDocument::fillAddressee()
{
    Addressee a;
    const bool hasContact = ContactsQu.hasRow(0);
    const auto contact = [&](const char *field) { return firstStr(ContactsQu, QLatin1String(field)); };
    const auto customer = [&](const char *field) { return firstStr(CliWIPQu, QLatin1String(field)); };
    const QString contactName = contact("FIRSTNAME") + QLatin1Char(' ') + contact("LASTNAME");

    if (!bUseContact && hasContact) {
        a.forCaption = QStringLiteral("For : ");
        a.forLines << contactName;
        for (const char *field : {"HOMEADDR1", "HOMEADDR2", "HOMEADDR3"})
            if (!contact(field).isEmpty())
                a.forLines << contact(field);
    }

    a.toLines << customer("FULLNAME");
    // Without a contact a blank second line is kept in the "To" block.
    if (bUseContact)
        a.toLines << (hasContact ? contactName : QStringLiteral(" "));

    const auto postal = [&](const char *field) { return bUseContact ? contact(field) : customer(field); };
    // The first temporary line alone decides. Once it is filled, all four parts come from the
    // temporary address, so an empty second line stays empty and is not filled from the customer's
    // record.
    if (!sTempAd1.isEmpty()) {
        a.address1 = sTempAd1;
        a.address2 = sTempAd2;
        a.line3 = sTempAd3;
        a.postZone = sTempPZ;
    } else {
        a.address1 = postal("POSTADDR1");
        a.address2 = postal("POSTADDR2");
        a.line3 = postal("POSTADDR3");
        a.postZone = postal("POSTZONE");
    }
    a.address3 = a.line3 + QLatin1Char(' ') + a.postZone;
    if (bIncPhNo)
        a.phoneLine = QStringLiteral("Contact Phone: ") + customer("PHONENUM");
    m_addressee = a;
}

// Gives the report its rows before the bands, whose detail, fields and callbacks draw on them.
void InvoiceDocument::layOut(report::Report &rpt)
{
    rpt.setData(report::rowsOf(CliInvoiceQu));
    buildBands(rpt);
}

// ---- rules

bool InvoiceDocument::gstEnabled() const { return firstNum(CoyQu, QStringLiteral("GSTENABLED")) == 1; }
bool InvoiceDocument::gstExclusive() const { return firstNum(CoyQu, QStringLiteral("GSTEXCL")) == 1; }
// The callers test this in two ways: the title, GST number and tax band compare with 1, the column
// headings with 0. A value of 2 would therefore print the tax band under plain "Unit Rate" and
// "Total" headings.
int InvoiceDocument::zeroRated() const { return int(firstNum(CliInvoiceQu, QStringLiteral("ZERORATED"))); }

QString InvoiceDocument::documentTitle() const
{
    return gstEnabled() && zeroRated() != 1 ? QStringLiteral("Tax Invoice.") : QStringLiteral("INVOICE");
}

// The order of the tests matters: an unregistered company gets no caption, then a label from the
// settings wins, and the built-in wording comes last.
QString InvoiceDocument::gstNumberCaption() const
{
    if (!gstEnabled())
        return {};
    if (!sTaxType.isEmpty())
        return sTaxType;
    return zeroRated() == 1 ? QString() : QStringLiteral("G.S.T. Number :");
}

QString InvoiceDocument::gstNumber() const
{
    return gstEnabled() && zeroRated() != 1 ? firstStr(CoyQu, QStringLiteral("GSTNUMBER")) : QString();
}

QString InvoiceDocument::rateHeading() const
{
    if (zeroRated() != 0)
        return QStringLiteral("Unit Rate");
    return gstExclusive() ? QStringLiteral("Unit rate - excl G.S.T.") : QStringLiteral("Unit rate - incl G.S.T.");
}

QString InvoiceDocument::totalHeading() const
{
    if (zeroRated() != 0)
        return QStringLiteral("Total");
    return gstExclusive() ? QStringLiteral("Total - excl G.S.T.") : QStringLiteral("Total - incl G.S.T.");
}

bool InvoiceDocument::printsTaxBand() const { return gstEnabled() && zeroRated() != 1; }

QString InvoiceDocument::taxCaption() const
{
    return gstExclusive() ? m_taxStyle.exclusiveCaption : m_taxStyle.inclusiveCaption;
}

// A registered company's lines use LINEAMT and others NETAMT. Layouts that convert or sum lines
// should go through here, so that they agree on the column.
double InvoiceDocument::lineAmount(const report::Row &line) const
{
    return line.num(gstEnabled() ? QStringLiteral("LINEAMT") : QStringLiteral("NETAMT"));
}

// With a total of 115.00 and GST of 15.00 this gives 100.00. Rounding removes the small remainders
// that subtracting binary fractions can leave.
double InvoiceDocument::amountExcludingTax(const report::Context &invoice)
{
    return money::roundCents(invoice.num(QStringLiteral("INVAMOUNT")) - invoice.num(QStringLiteral("INVGST")));
}

QString InvoiceDocument::companyPhoneLine() const
{
    const QString phone = firstStr(CoyQu, QStringLiteral("PHONENO"));
    const QString fax = firstStr(CoyQu, QStringLiteral("FAXNO"));
    if (!fax.isEmpty())
        return QStringLiteral("Phone : ") + phone + QLatin1Char(' ') + QStringLiteral("Fax :") + QLatin1Char(' ') + fax;
    return QStringLiteral("Phone:  ") + phone;
}

// ---- bands

report::Band &InvoiceDocument::addTitleBand(report::Report &rpt)
{
    const TitleBandStyle &style = m_titleStyle;
    // Made before the letterhead test, so the pre-printed variant keeps the height and the rule
    // beneath it.
    report::Band &band = rpt.titleBand(style.height).ruleBottom(report::pixels(style.rulePx), kGrey);
    // A pre-printed letterhead: the area stays blank at its full height.
    if (bLetterhead)
        return band;
    // A4 is 210 mm wide; the 10 mm margins leave 190 mm, the right edge for right-aligned texts.
    const double width = rpt.page().printable().width();
    const Letterhead &l = m_letterhead;
    const auto coy = [&](const char *field) { return firstStr(CoyQu, QLatin1String(field)); };
    placeText(band, width, coy("BUSNAME"), l.name, style.nameTop);
    placeText(band, width, coy("COYDESC"), l.desc, style.descTop);
    placeText(band, width, coy("ADDRESS1") + QLatin1Char(' ') + coy("ADDRESS2"), l.side, style.sideTops[0]);
    placeText(band, width, coy("ADDRESS3"), l.side, style.sideTops[1]);
    placeText(band, width, companyPhoneLine(), l.side, style.sideTops[2]);
    placeText(band, width, coy("SIGNAME"), l.side, style.sideTops[3]);
    // Visibility alone is not enough, since logoStep can leave the flag set without a picture.
    if (l.logoVisible && !l.logo.isNull())
        band.image(l.logo).at(l.logoLeft, style.logoTop);
    return band;
}

report::Band &InvoiceDocument::addAddresseeBand(report::Report &rpt)
{
    report::Band &band = rpt.addGroup().header(m_addresseeHeight);
    addAddresseeLeft(band);

    constexpr double captions = 124.9, values = 186.8;
    band.text(documentTitle()).rightTo(186.0, 2.1).font(QStringLiteral("Verdana"), 10).bold();
    band.text(QStringLiteral("Invoice Number :")).at(captions, 8.5);
    band.field(QStringLiteral("INVOICENO")).rightTo(values, 8.5);
    band.text(gstNumberCaption()).at(captions, 20.6);
    band.text(gstNumber()).rightTo(values, 20.6);
    band.text(QStringLiteral("Order No./Job Card :")).at(captions, 27.5);
    band.field(QStringLiteral("CLIJOBNO")).rightTo(values, 27.5);
    band.text(QStringLiteral("Date :")).at(captions, 33.9);
    band.field(QStringLiteral("INVDATE"), QStringLiteral("d mmmm yyyy")).rightTo(values, 33.9);
    band.text(QStringLiteral("Payment due by : ")).at(captions, 40.2);
    band.field(QStringLiteral("DUEDATE"), QStringLiteral("d mmmm yyyy")).rightTo(values, 40.2);
    band.field(QStringLiteral("DESC")).centreAcross(48.7).bold();
    return band;
}

// Uses fixed tops, so an empty address line leaves a gap and does not move the others up. The
// "For" block is sized from m_addresseeHeight, which must therefore match the height of the band
// passed in.
void InvoiceDocument::addAddresseeLeft(report::Band &band) const
{
    const Addressee &a = m_addressee;
    band.text(QStringLiteral("To :")).at(19.1, 2.1);
    // One or two lines in a single text; the address below starts at 13.2, so a third line would
    // need the tops moved.
    band.text(a.toLines.join(QLatin1Char('\n'))).at(33.9, 2.4).bold();
    band.text(a.address1).at(33.9, 13.2);
    band.text(a.address2).at(33.9, 18.5);
    band.text(a.address3).at(33.9, 23.8);
    band.text(a.phoneLine).at(33.9, 29.1);
    band.text(a.forCaption).at(19.1, 33.9);
    // The block grows the band only when it needs more than the room left under it.
    band.text(a.forLines.join(QLatin1Char('\n'))).box(33.9, 33.9, 44.7, m_addresseeHeight - 33.9).stretch();
}

// The band is added in every case and its callback decides at print time whether it appears,
// leaving it out for unregistered companies and zero-rated invoices.
report::Band &InvoiceDocument::addTaxBand(report::Report &rpt)
{
    report::Band &band = rpt.summary(m_taxBandHeight).ruleTop();
    band.onBeforePrint([this](const report::Context &) { return printsTaxBand(); });
    const auto caption = [&](const QString &text, double left, double top) {
        band.text(text).at(left, top).bold().underline(m_taxStyle.underlined);
    };
    const TaxBandStyle &t = m_taxStyle;
    if (m_showsExclTotal) {
        caption(t.exclTotalCaption, t.exclCaptionLeft, t.lineTop);
        band.computed([](const report::Context &c) { return amountExcludingTax(c); }, QStringLiteral("0.00"))
            .rightTo(t.exclAmountRight, t.lineTop)
            .bold();
    }
    // Takes the line position applyTaxTotalLayout chose, which makes room for the total excluding
    // tax when that is printed above.
    caption(taxCaption(), t.captionLeft, m_taxLineTop);
    band.field(QStringLiteral("INVGST"), QStringLiteral("0.00")).rightTo(t.amountRight, m_taxLineTop).bold();
    return band;
}

report::Band &InvoiceDocument::addSummaryBand(report::Report &rpt)
{
    const SummaryStyle &s = m_summaryStyle;
    report::Band &band = rpt.summary(s.height).ruleBottom();
    band.text(s.totalCaption).at(s.totalLeft, s.totalTop).bold().underline();
    band.field(QStringLiteral("INVAMOUNT"), QStringLiteral("0.00")).rightTo(s.totalRight, s.totalTop).bold().underline();
    band.text(sComment).centreAcross(s.commentTop).bold(s.commentBold);
    // The box takes whatever height is left under notesTop and grows for longer notes. Without
    // notes the joined text is empty.
    band.text(m_notes.join(QLatin1Char('\n'))).box(s.notesLeft, s.notesTop, 186.5, s.height - s.notesTop).stretch();
    // Last, so that the stamp is drawn over whatever lies beneath it.
    if (bPaid && s.paidStamp)
        band.text(QStringLiteral("PAID")).at(s.paidLeft, s.paidTop).font(s.paidFont);
    return band;
}

// ---- the per-line text

QStringList InvoiceDocument::QRMemo4Print(const report::Row &line) const
{
    // The other lines of the invoice: a file of the older form may hold one of their texts under
    // a key that reads as this line's too.
    QList<int> lines;
    // Goes through the rows by index until none is left, so this line's own number is in the list
    // as well.
    for (int i = 0; CliInvoiceQu.hasRow(i); ++i)
        lines << CliInvoiceQu.valueAt(i, QStringLiteral("INVLINENUM")).toInt();
    const int lineNo = int(line.num(QStringLiteral("INVLINENUM")));
    return invoicing::InvoiceLineTexts(sDataPath, iCoyCode).read(line.str(QStringLiteral("INVOICENO")), lineNo, lines);
}

// The text is fetched row by row while printing, so the document has to live as long as the
// report. The box has no set height and grows with the text.
report::Element &InvoiceDocument::addTextArea(report::Band &line, double left, double top, double width) const
{
    return line
        .computed([this](const report::Context &c) { return QRMemo4Print(c.row()).join(QLatin1Char('\n')); })
        .box(left, top, width)
        .stretch();
}

}  // namespace documents
