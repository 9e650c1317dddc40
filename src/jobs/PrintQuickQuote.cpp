/*
 * Prints a quick quote in two stages. The preparation reads the company, logo, layout settings,
 * tax name, quote, customer, lines and notes into members, and the layout then places those
 * members in report bands without any query of its own. The quote header has to be read before the
 * lines, because it holds the key they are found by. One flag, set by the text variant's
 * constructor, selects between two sets of measurements and decides whether the lines' free texts
 * are read.
 */
#include "PrintQuickQuote.h"

#include "QuickQuotes.h"

#include "company/CompanyLogo.h"
#include "data/CustomerKeys.h"
#include "data/InvoiceNotes.h"
#include "data/JobKeys.h"
#include "documents/InvoiceFormat.h"

#include "platform/db/DataFiles.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/money/Money.h"
#include "platform/report/Data.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/report/Units.h"
#include "platform/ui/Format.h"
#include "platform/ui/Messages.h"


namespace {

// Shared by the line columns and the totals, so that both show two decimals.
const QString kMoney = QStringLiteral("0.00");
const QString kLongDate = QStringLiteral("d mmmm yyyy");
// The width of an A4 page, 210 mm, less the 10 mm margin on both sides; it must change with the
// page setup below.
constexpr double kBandWidth = 190.0;

}  // namespace

TPrintQuickQuoteForm::TPrintQuickQuoteForm(QWidget *owner)
    : documents::PrintedDocument(owner, QStringLiteral("Quote"), report::PageSetup::a4Portrait().withMargins(10),
                                 {report::ExportFormat::Pdf, report::ExportFormat::Text, report::ExportFormat::Csv,
                                  report::ExportFormat::Html, report::ExportFormat::Xlsx, report::ExportFormat::Rtf})
{
}

TPrintQuickQuoteForm::~TPrintQuickQuoteForm() = default;

// The flag is all that sets this variant apart. prepare and layOut read it later, so setting it
// after the base constructor has run is early enough.
TPrintQuickQuoteTextForm::TPrintQuickQuoteTextForm(QWidget *owner) : TPrintQuickQuoteForm(owner) { m_withTexts = true; }

// Names the sum of the lines. With the tax name "VAT" it gives "Including VAT:" or "Excluding
// VAT:"; without a name the G.S.T. wording is used.
QString TPrintQuickQuoteForm::firstTotalCaption(bool inclusive, const QString &taxName)
{
    if (taxName.isEmpty())
        return inclusive ? QStringLiteral("Including G.S.T:") : QStringLiteral("Excluding G.S.T.");
    return (inclusive ? QStringLiteral("Including ") : QStringLiteral("Excluding ")) + taxName + QLatin1Char(':');
}

// Once a tax name is known, inclusive makes no difference here: "VAT" gives "Total VAT:" either
// way.
QString TPrintQuickQuoteForm::secondTotalCaption(bool inclusive, const QString &taxName)
{
    if (taxName.isEmpty())
        return inclusive ? QStringLiteral("Total G.S.T:") : QStringLiteral("Total G.S.T.");
    return QStringLiteral("Total ") + taxName + QLatin1Char(':');
}

QString TPrintQuickQuoteForm::thirdTotalCaption(bool estimate)
{
    return estimate ? QStringLiteral("Total Estimate :") : QStringLiteral("Total Quote :");
}

// The rate is worked back from the amount and rounded to cents, so it need not multiply out again:
// 100.00 over 3 units prints 33.33, and 3 times that is 99.99. The zero check also keeps the
// division from running on a line without units.
double TPrintQuickQuoteForm::unitRate(double lineAmt, double units)
{
    return units != 0.0 ? money::roundCents(lineAmt / units) : lineAmt;
}

bool TPrintQuickQuoteForm::prepare()
{
    // 1. No preview may be minimised behind the window that asked for this one.
    report::removeMinimiseButtons();
    // 2.
    m_lineTotal = m_taxTotal = 0.0;
    // Starting from a fresh letterhead keeps a logo or position of an earlier run from carrying
    // over. The fonts and the logo's left edge set here are the starting values that the layout
    // step may replace, so they must come before it.
    m_letterhead = documents::Letterhead{};
    m_letterhead.name.font = {QStringLiteral("Arial"), 12};
    m_letterhead.desc.font = {QStringLiteral("Arial"), 10};
    m_letterhead.logoLeft = m_withTexts ? 2.4 : 2.1;
    // saveKind and saveName answer from this member, so until the first preparation they say
    // "Quote" whatever the context asks for.
    m_estimate = context && context->bPrintAsEstimate;
    const db::Database db = context ? context->db : db::Database::forAlias(QStringLiteral("KDW"));
    const QString folder = db.dataFolder();

    // 3. The company.
    db::Query company(db);
    company.bind(QStringLiteral("iCoyCode"), iCoyCode);
    if (!openData(company, QStringLiteral("SELECT * FROM LQCNTRL WHERE COYCODE = :iCoyCode")))
        return false;
    // Prices count as including tax only with GSTENABLED at 1 and GSTEXCL at anything but 1. This
    // decides the captions and whether quoteTotal adds the tax: with GSTENABLED at 0 the result is
    // false, and the lines' tax is added to their sum.
    m_inclusive = firstNum(company, QStringLiteral("GSTENABLED")) == 1 && firstNum(company, QStringLiteral("GSTEXCL")) != 1;
    m_busName = firstStr(company, QStringLiteral("BUSNAME")).trimmed();
    m_coyDesc = firstStr(company, QStringLiteral("COYDESC")).trimmed();
    m_address1 = firstStr(company, QStringLiteral("ADDRESS1")).trimmed();
    m_address2 = firstStr(company, QStringLiteral("ADDRESS2")).trimmed() + QLatin1Char(' ')
                 + firstStr(company, QStringLiteral("ADDRESS3")).trimmed();
    m_phone = QStringLiteral("  Phone ") + firstStr(company, QStringLiteral("PHONENO")).trimmed();

    // 4. The logo: shown when the bitmap is there, loaded when the company has one recorded.
    const QString bitmap = company::logoBitmapFile();
    // A bitmap that cannot be read or decoded yields a null image. That brings up a message but
    // does not stop the printing; layOut then leaves the picture out, as it does when the company
    // has no logo recorded.
    if (!bLetterhead && db::files::exists(bitmap)) {
        m_letterhead.logoVisible = true;
        if (!company::recordedLogo(iCoyCode).isEmpty()) {
            const QImage picture = QImage::fromData(db::files::read(bitmap).value_or(QByteArray()));
            if (picture.isNull())
                ui::showMessage(documents::logoNotFoundText(bitmap), 1);
            else
                m_letterhead.logo = picture;
        }
    }
    // 5. The letterhead layout.
    const documents::InvoiceFormat format = documents::readInvoiceFormat(folder);
    // A configured left edge replaces the default of 2.4 or 2.1 and is converted by report::pixels
    // first, because the bands are not measured in pixels.
    if (!bLetterhead)
        if (const auto left = format.logoLeft())
            m_letterhead.logoLeft = report::pixels(*left);
    if (format.applies()) {
        documents::applyLayout(m_letterhead.name, format.coyName, true);
        documents::applyLayout(m_letterhead.desc, format.desc, true);
        documents::applyLayout(m_letterhead.side, format.addr, false);
    }
    // 6. The tax's name.
    m_taxName.clear();
    const QString settings = documents::intSettingsFile(folder);
    // Without the settings file the name stays empty, and the captions fall back to their G.S.T.
    // wording.
    if (db::files::exists(settings))
        m_taxName = ini::IniFile(settings).readString(QStringLiteral("TaxType"), QStringLiteral("TaxType")).trimmed();

    // 7. The quote, its customer and its lines.
    db::Query header(db);
    header.bind(QStringLiteral("iCoyCode"), iCoyCode);
    header.bind(QStringLiteral("sQuoteNo"), sQuoteNo.trimmed());
    if (!openData(header, QStringLiteral("SELECT * FROM LQQUOTES WHERE COYCODE = :iCoyCode AND QUOTENO = :sQuoteNo")))
        return false;
    m_quoteNo = firstStr(header, QStringLiteral("QUOTENO")).trimmed();
    m_quoteDesc = firstStr(header, QStringLiteral("QUDESC")).trimmed();
    // The date is read straight from the query, so an empty result is caught first and gives a
    // null date.
    m_validTo = header.isEmpty() ? QDate() : header.date(QStringLiteral("CURRTO"));
    // Links the header to its lines: QUOTEDET is searched by this key and not by the quote number.
    const QString quoteKey = firstStr(header, QStringLiteral("CLIQUOTECO")).trimmed();

    db::Query customer(db);
    // The customer comes from the opener's sClientCoy, not from the quote header, so the opener
    // has to set the two to match.
    customer.bind(QStringLiteral("sClientCoy"), sClientCoy.trimmed());
    if (!openData(customer, QStringLiteral("SELECT * FROM CLIENTS WHERE CLIENTCOY = :sClientCoy")))
        return false;
    m_fullName = firstStr(customer, QStringLiteral("FULLNAME")).trimmed();
    db::Query address(db);
    address.bind(QStringLiteral("sClientCoy"), sClientCoy.trimmed());
    if (!openData(address, QStringLiteral("SELECT * FROM CLIWIP WHERE CLIENTCOY = :sClientCoy")))
        return false;
    m_postal.clear();
    // The order is fixed, since layOut picks the entries by position: 0 to 2 are the address lines
    // and 3 is the postal zone.
    for (const char *field : {"POSTADDR1", "POSTADDR2", "POSTADDR3", "POSTZONE"})
        m_postal << firstStr(address, QString::fromLatin1(field)).trimmed();

    // The lines of this quote alone, by the key its header gives them, in line order.
    db::Query lines(db);
    lines.bind(QStringLiteral("sKey"), quoteKey);
    if (!openData(lines, QStringLiteral("SELECT * FROM QUOTEDET WHERE QUOCLICOY = :sKey ORDER BY QUOLINENUM")))
        return false;
    // A new list for each run, so that rows do not pile up when the document is output again. The
    // column order must match the values passed to add below, and layOut refers to the columns by
    // these names.
    m_lines = std::make_shared<report::ListData>(QStringList{QStringLiteral("LINEDESC"), QStringLiteral("LINEUNITS"),
                                                             QStringLiteral("LINEITEM"), QStringLiteral("RATE"),
                                                             QStringLiteral("LINEAMT"), QStringLiteral("LINETEXT")});
    const jobs::QuoteLineTexts texts(folder, iCoyCode);
    for (lines.first(); !lines.eof(); lines.next()) {
        const double amount = lines.num(QStringLiteral("LINEAMT"));
        const double units = lines.num(QStringLiteral("LINEUNITS"));
        m_lineTotal += amount;
        m_taxTotal += lines.num(QStringLiteral("LINEGST"));
        // The free texts are looked up by quote number and line number, and only for the text
        // variant; otherwise the column is filled with empty strings.
        m_lines->add({lines.str(QStringLiteral("LINEDESC")).trimmed(), units, lines.str(QStringLiteral("LINEITEM")).trimmed(),
                      unitRate(amount, units), amount,
                      m_withTexts ? texts.read(m_quoteNo, int(lines.integer(QStringLiteral("QUOLINENUM")))) : QString()});
    }
    // Rounded once after adding up, which removes the small errors of binary fractions: 0.1 + 0.2
    // is held as slightly more than 0.3 and becomes 0.30.
    m_lineTotal = money::roundCents(m_lineTotal);
    m_taxTotal = money::roundCents(m_taxTotal);

    // 8. The standing quote notes.
    m_notes.clear();
    // Unlike the queries above, notes that cannot be opened do not stop the printing; the quote
    // goes out without them.
    if (bIncNotes) {
        db::Query notes(db);
        if (data::openStandingNotes(notes, iCoyCode, data::noteKindCode(QStringLiteral("QUOTE"))))
            for (notes.first(); !notes.eof(); notes.next())
                m_notes << notes.str(QStringLiteral("NOTE")).trimmed();
    }
    return true;
}

// Places what prepare has gathered, so it relies on prepare having succeeded first. Where two
// measurements stand side by side, the first belongs to the text variant.
void TPrintQuickQuoteForm::layOut(report::Report &rpt)
{
    const bool t = m_withTexts;
    rpt.font() = report::Font{QStringLiteral("Arial"), 10};
    rpt.setData(report::Data(m_lines));
    // A quote without lines still prints its letterhead, customer and totals.
    rpt.setPrintIfEmpty(true);

    // The letterhead: blank but as high with "Leave letterhead clear".
    report::Band &title = rpt.titleBand(t ? 46.0 : 40.0);
    if (!bLetterhead) {
        documents::placeText(title, kBandWidth, m_busName, m_letterhead.name, 2.1);
        documents::placeText(title, kBandWidth, m_coyDesc, m_letterhead.desc, t ? 10.6 : 11.4);
        documents::LetterheadItem side = m_letterhead.side;
        documents::placeText(title, kBandWidth, m_address1, side, t ? 26.7 : 21.7);
        documents::placeText(title, kBandWidth, m_address2, side, t ? 32.8 : 27.8);
        documents::placeText(title, kBandWidth, m_phone, side, t ? 38.9 : 33.9);
        // Both conditions are needed, because logoVisible is set as soon as the bitmap exists,
        // even if no picture was loaded.
        if (m_letterhead.logoVisible && !m_letterhead.logo.isNull())
            title.image(m_letterhead.logo).box(m_letterhead.logoLeft, t ? 18.3 : 17.5, 27.8, t ? 24.3 : 21.7);
    }

    // The customer and the quote's particulars.
    report::Band &customer = rpt.titleBand(38.1);
    customer.ruleBottom(0.8, QColor(128, 128, 128));
    customer.text(m_fullName).at(25.4, 4.2);
    customer.text(m_postal.value(0)).at(25.4, 10.6);
    customer.text(m_postal.value(1)).at(25.4, 16.9);
    customer.text(m_postal.value(2)).at(25.4, 23.3);
    // The postal zone shares the height of the third address line and stands to its right.
    customer.text(m_postal.value(3)).at(57.1, 23.3);
    customer.text(m_estimate ? QStringLiteral("Estimate") : QStringLiteral("Quote")).at(137.6, 4.2).size(14);
    customer.text(QStringLiteral("Our Ref:")).at(137.6, 12.7);
    customer.text(m_quoteNo).rightTo(184.1, 12.7);
    customer.text(QStringLiteral("Printed on : ") + ui::formatDate(QDate::currentDate(), kLongDate)).at(137.6, 19.1);
    customer.text(m_estimate ? QStringLiteral("This estimate is valid to :") : QStringLiteral("This quote is valid to :"))
        .at(110.1, 27.5);
    customer.text(ui::formatDate(m_validTo, kLongDate)).rightTo(183.9, 27.5);

    report::Band &quote = rpt.titleBand(10.6);
    quote.text(m_quoteDesc).centreAcross(4.2);

    report::Band &headings = rpt.columnHeader(10.6);
    headings.ruleBottom();
    headings.text(QStringLiteral("Description")).at(2.1, 3);
    headings.text(QStringLiteral("Quantity")).rightTo(119.6, 3);
    headings.text(QStringLiteral("Units")).at(127.0, 3);
    headings.text(t ? QStringLiteral("Unit Rate") : QStringLiteral("Unit Rate ($)")).rightTo(t ? 162.8 : 163.3, 3);
    headings.text(t ? QStringLiteral("Amount") : QStringLiteral("Amount ($)")).rightTo(t ? 187.4 : 187.3, 3);

    report::Band &line = rpt.detail(t ? 10.3 : 5.0);
    // In the text variant the description keeps a fixed height of 5, because the free text starts
    // right below it at 4.8 and is the part that grows. In the plain variant the description
    // itself may stretch.
    if (t)
        line.field(QStringLiteral("LINEDESC")).box(2.1, 0, 95.0, 5);
    else
        line.field(QStringLiteral("LINEDESC")).box(2.1, 0, 82.8, 5).stretch();
    line.field(QStringLiteral("LINEUNITS"), kMoney).rightTo(119.1, 0);
    line.field(QStringLiteral("LINEITEM")).at(127.0, 0);
    line.field(QStringLiteral("RATE"), kMoney).rightTo(163.3, 0);
    line.field(QStringLiteral("LINEAMT"), kMoney).rightTo(t ? 188.6 : 187.9, 0);
    if (t)
        line.field(QStringLiteral("LINETEXT")).box(2.4, 4.8, 94.7, 5).stretch();

    report::Band &totals = rpt.summary(24.6);
    totals.ruleTop();
    totals.text(firstTotalCaption(m_inclusive, m_taxName)).at(114.3, 4.2);
    totals.text(ui::formatNumber(m_lineTotal, kMoney)).rightTo(187.6, 4.2);
    totals.text(secondTotalCaption(m_inclusive, m_taxName)).at(114.3, 10.6);
    totals.text(ui::formatNumber(m_taxTotal, kMoney)).rightTo(187.9, 10.6);
    totals.text(thirdTotalCaption(m_estimate)).at(114.3, 16.9);
    // With prices including tax, lines of 110.00 holding 10.00 tax total 110.00; with prices
    // excluding it, lines of 100.00 and 10.00 tax also total 110.00.
    totals.text(ui::formatNumber(quoteTotal(), kMoney)).rightTo(187.8, 16.9);

    // The band grows by 5 for each note, in step with the loop below. Three notes make it 31.9
    // high; the last one starts at 20.6 and ends at 25.6.
    report::Band &summary = rpt.summary(16.9 + 5.0 * double(m_notes.size()));
    summary.text(sComment).centreAcross(2.1);
    for (int n = 0; n < m_notes.size(); ++n)
        summary.text(m_notes.at(n)).box(2.1, 10.6 + 5.0 * n, 186.5, 5);
}
