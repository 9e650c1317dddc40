/*
 * Builds a printed quote or estimate in two stages that share the members of TPrintQuoteForm.
 * prepare() reads the company, the estimate, the customer and three kinds of line from the
 * database, filling m_lines with rows and m_sections with sums; layOut() then places them in
 * bands. The printed rows come from m_lines, while subtotals, GST and total are worked out from
 * m_sections, so prepare() has to succeed first. One section number, 0 to 2, ties titles, queries,
 * rows and sums together.
 */
#include "PrntQuo.h"

#include "company/CompanyLogo.h"
#include "data/CustomerKeys.h"
#include "documents/InvoiceFormat.h"

#include "platform/db/DataFiles.h"
#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "platform/report/Data.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/report/Units.h"
#include "platform/ui/Format.h"
#include "platform/ui/Messages.h"


namespace {

const QString kMoney = QStringLiteral("0.00");
const QString kLongDate = QStringLiteral("d mmmm yyyy");
constexpr double kBandWidth = 190.0;
// Labour is 0, materials 1 and plant 2; reorder these only together with the sources in prepare()
// and the labour(), materials() and plant() accessors.
const QStringList kSectionTitles = {QStringLiteral("Labour"), QStringLiteral("Materials"), QStringLiteral("Plant items")};

}  // namespace

TPrintQuoteForm::TPrintQuoteForm(QWidget *owner)
    : documents::PrintedDocument(owner, QStringLiteral("Quote"), report::PageSetup::a4Portrait().withMargins(10),
                                 {report::ExportFormat::Pdf, report::ExportFormat::Text, report::ExportFormat::Csv})
{
}

TPrintQuoteForm::~TPrintQuoteForm() = default;

// The result is not rounded here; prepare() rounds it when it stores the row. A charge of 100 at
// 15 percent gives 115 inclusive and 100 exclusive.
double TPrintQuoteForm::lineAmount(double charge, double gstPercent, bool exclusive)
{
    return exclusive ? charge : charge + money::gstOfExclusive(charge, gstPercent);
}

// Adds section amounts that prepare() has already rounded to cents; the outer rounding clears what
// binary addition leaves behind.
double TPrintQuoteForm::gstTotal() const
{
    return money::roundCents(m_sections[0].gst + m_sections[1].gst + m_sections[2].gst);
}

// The sections hold charges without GST in both price modes, so GST is added once here however the
// lines are shown. Charges of 100, 50 and 0 with GST of 15, 7.50 and 0 give 172.50.
double TPrintQuoteForm::total() const
{
    return money::roundCents(m_sections[0].charge + m_sections[1].charge + m_sections[2].charge + gstTotal());
}

// The section must be 0 to 2. The amount follows the same price mode as the lines above it: a
// charge of 100 with 15 GST shows as 115 inclusive or 100 exclusive.
double TPrintQuoteForm::subtotal(int section) const
{
    const Section &s = m_sections[section];
    return money::roundCents(m_exclusive ? s.charge : s.charge + s.gst);
}

// Stops with false at the first openData call that fails, leaving the members partly filled; a
// logo that can't be loaded only brings a message.
bool TPrintQuoteForm::prepare()
{
    report::removeMinimiseButtons();
    // The lines loop below adds to these sums, so without the reset a second output from the same
    // form would show doubled amounts.
    for (Section &s : m_sections)
        s = {};
    const db::Database db = choices ? choices->db : db::Database::forAlias(QStringLiteral("KDW"));
    m_letterhead = documents::Letterhead{};

    // The company and its GST.
    db::Query company(db);
    company.bind(QStringLiteral("iCoyCode"), iCoyCode);
    if (!openData(company, QStringLiteral("SELECT * FROM LQCNTRL WHERE COYCODE = :iCoyCode")))
        return false;
    // A rate of 0 when GST is off lets the later sums run unchanged, with each GST amount coming
    // out as 0.
    m_rate = firstNum(company, QStringLiteral("GSTENABLED")) == 1 ? firstNum(company, QStringLiteral("GSTPERCENT")) : 0.0;
    m_exclusive = firstNum(company, QStringLiteral("GSTEXCL")) != 0;
    m_busName = firstStr(company, QStringLiteral("BUSNAME")).trimmed();
    m_coyDesc = firstStr(company, QStringLiteral("COYDESC")).trimmed();
    m_address1 = firstStr(company, QStringLiteral("ADDRESS1")).trimmed();
    m_address2 = firstStr(company, QStringLiteral("ADDRESS2")).trimmed();
    m_address3 = firstStr(company, QStringLiteral("ADDRESS3")).trimmed() + QStringLiteral("  Phone ")
                 + firstStr(company, QStringLiteral("PHONENO")).trimmed();

    // The logo: shown when the bitmap is there, loaded when the company has one recorded.
    const QString bitmap = company::logoBitmapFile();
    if (!bLetterhead && db::files::exists(bitmap)) {
        m_letterhead.logoVisible = true;
        if (!company::recordedLogo(iCoyCode).isEmpty()) {
            // An unreadable file becomes an empty byte array and so a null image, which takes the
            // same message path as a damaged bitmap.
            const QImage picture = QImage::fromData(db::files::read(bitmap).value_or(QByteArray()));
            if (picture.isNull())
                ui::showMessage(documents::logoNotFoundText(bitmap), 1);
            else
                m_letterhead.logo = picture;
        }
    }
    // The letterhead layout.
    const documents::InvoiceFormat format = documents::readInvoiceFormat(db.dataFolder());
    if (!bLetterhead)
        if (const auto left = format.logoLeft())
            m_letterhead.logoLeft = report::pixels(*left);
    if (format.applies()) {
        documents::applyLayout(m_letterhead.name, format.coyName, true);
        documents::applyLayout(m_letterhead.desc, format.desc, true);
        documents::applyLayout(m_letterhead.side, format.addr, false);
    }

    // The estimate and its customer.
    db::Query header(db);
    header.bind(QStringLiteral("iCoyCode"), iCoyCode);
    header.bind(QStringLiteral("sQuoteNo"), sQuoteNo.trimmed());
    if (!openData(header, QStringLiteral("SELECT * FROM VYQUOTES WHERE COYCODE = :iCoyCode AND QUOTENO = :sQuoteNo")))
        return false;
    m_quoteNo = firstStr(header, QStringLiteral("QUOTENO")).trimmed();
    m_quoteDesc = firstStr(header, QStringLiteral("QUDESC")).trimmed();
    // The customer comes from the dialog's choices, not from the estimate row just read; without
    // choices the key is built from an empty code.
    const QString clientCoy = data::customerKey(choices ? choices->sCliCode.trimmed() : QString(), iCoyCode);
    db::Query customer(db);
    customer.bind(QStringLiteral("sClientCoy"), clientCoy);
    if (!openData(customer, QStringLiteral("SELECT * FROM CLIENTS WHERE CLIENTCOY = :sClientCoy")))
        return false;
    m_fullName = firstStr(customer, QStringLiteral("FULLNAME")).trimmed();
    db::Query address(db);
    address.bind(QStringLiteral("sClientCoy"), clientCoy);
    if (!openData(address, QStringLiteral("SELECT * FROM CLIWIP WHERE CLIENTCOY = :sClientCoy")))
        return false;
    // Empty address fields are kept as blank entries, so that each one stays at the position where
    // layOut() looks for it.
    m_postal.clear();
    for (const char *field : {"POSTADDR1", "POSTADDR2", "POSTADDR3", "POSTZONE"})
        m_postal << firstStr(address, QString::fromLatin1(field)).trimmed();

    // The lines, section by section, with their amounts as printed.
    m_lines = std::make_shared<report::ListData>(QStringList{QStringLiteral("SECTION"), QStringLiteral("CODE"),
                                                             QStringLiteral("DESC"), QStringLiteral("UNITS"),
                                                             QStringLiteral("AMOUNT")});
    struct Source {
        const char *sql;
        const char *code;
        const char *units;
        const char *charge;
    };
    // The materials query fetches its description through a subselect with LIMIT 1, so a code
    // found twice in MATERIALS can't print its quote line twice, as a join would.
    const Source sources[3] = {
        {"SELECT * FROM TSQUOTE WHERE COYCODE = :iCoyCode AND QUOTENO = :sQuoteNo ORDER BY EMPCODE", "EMPCODE", "UNITS",
         "CHARAMT"},
        {"SELECT Q.*, (SELECT M.MATDESC FROM MATERIALS M WHERE M.COYCODE = :iCoyCode AND M.MATCODE = Q.MATCODE LIMIT 1) "
         "AS ITEMDESC FROM MATQUOTE Q WHERE Q.COYCODE = :iCoyCode AND Q.QUOTENO = :sQuoteNo ORDER BY Q.MATCODE",
         "MATCODE", "MATQUAT", "MATCHAR"},
        {"SELECT * FROM PLTQOTE WHERE COYCODE = :iCoyCode AND QUOTENO = :sQuoteNo ORDER BY PLTCODE", "PLTCODE", "UNITS",
         "CHARAMT"},
    };
    // Rows are added one section after the other, which keeps each SECTION value together for the
    // group in layOut().
    for (int section = 0; section < 3; ++section) {
        const Source &src = sources[section];
        db::Query lines(db);
        lines.bind(QStringLiteral("iCoyCode"), iCoyCode);
        lines.bind(QStringLiteral("sQuoteNo"), sQuoteNo.trimmed());
        if (!openData(lines, QString::fromLatin1(src.sql)))
            return false;
        for (lines.first(); !lines.eof(); lines.next()) {
            const double charge = lines.num(QString::fromLatin1(src.charge));
            // The sums take the unrounded charge while the printed row is rounded: three charges
            // of 10.004 sum to 30.012 and end as 30.01, not 30.00.
            m_sections[section].charge += charge;
            m_sections[section].gst += money::gstOfExclusive(charge, m_rate);
            const QString desc = section == 1 ? lines.str(QStringLiteral("ITEMDESC")) : lines.str(QStringLiteral("DESCR"));
            m_lines->add({section, lines.str(QString::fromLatin1(src.code)).trimmed(), desc.trimmed(),
                          lines.num(QString::fromLatin1(src.units)), money::roundCents(lineAmount(charge, m_rate, m_exclusive))});
        }
    }
    // Rounding waits until the lines are in, so that fractions of a cent are not lost line by
    // line.
    for (Section &s : m_sections) {
        s.charge = money::roundCents(s.charge);
        s.gst = money::roundCents(s.gst);
    }
    return true;
}

void TPrintQuoteForm::layOut(report::Report &rpt)
{
    const bool quote = isQuote();
    rpt.font() = report::Font{QStringLiteral("Arial"), 10};
    rpt.setData(report::Data(m_lines));
    // An estimate without lines still prints its letterhead, customer and totals.
    rpt.setPrintIfEmpty(true);

    // The letterhead: blank but as high on pre-printed paper.
    report::Band &title = rpt.titleBand(40.0);
    if (!bLetterhead) {
        documents::placeText(title, kBandWidth, m_busName, m_letterhead.name, 2.1);
        documents::placeText(title, kBandWidth, m_coyDesc, m_letterhead.desc, 11.4);
        // A copy is made bold for the first address line; changing m_letterhead.side itself would
        // embolden the two lines below as well.
        documents::LetterheadItem first = m_letterhead.side;
        first.font.bold = true;
        documents::placeText(title, kBandWidth, m_address1, first, 21.7);
        documents::placeText(title, kBandWidth, m_address2, m_letterhead.side, 27.8);
        documents::placeText(title, kBandWidth, m_address3, m_letterhead.side, 33.9);
        if (m_letterhead.logoVisible && !m_letterhead.logo.isNull())
            title.image(m_letterhead.logo).box(m_letterhead.logoLeft, 17.5, 27.8, 21.7);
    }

    // The customer and the estimate's particulars.
    report::Band &customer = rpt.titleBand(38.1);
    customer.ruleBottom(0.8, QColor(128, 128, 128));
    customer.text(m_fullName).at(25.4, 4.2);
    // value() gives an empty string for a missing entry, where plain indexing would require it to
    // exist.
    customer.text(m_postal.value(0)).at(25.4, 10.6);
    customer.text(m_postal.value(1)).at(25.4, 16.9);
    customer.text(m_postal.value(2)).at(25.4, 23.3);
    customer.text(m_postal.value(3)).at(25.4, 29.6);
    customer.text(quote ? QStringLiteral("Quote") : QStringLiteral("Estimate")).at(120.0, 4.2).size(14).bold();
    customer.text((quote ? QStringLiteral("Quote :") : QStringLiteral("Estimate :")) + QLatin1Char(' ') + m_quoteNo).at(120.0, 12.7);
    customer.text(QStringLiteral("Printed on : ") + ui::formatDate(QDate::currentDate(), kLongDate)).at(120.0, 19.1);
    customer.text((quote ? QStringLiteral("Quote is valid until: ") : QStringLiteral("Estimate is valid until : "))
                  + ui::formatDate(choices ? choices->validTo : QDate(), kLongDate))
        .at(120.0, 25.5);

    report::Band &desc = rpt.titleBand(10.6);
    desc.text(m_quoteDesc).centreAcross(3.0).bold();

    // Each section: its heading, its lines (unless a summary) and its subtotal.
    report::Group &section = rpt.addGroup(QStringLiteral("SECTION"));
    section.header(8.0).computed([](const report::Context &c) {
        return kSectionTitles.value(int(c.num(QStringLiteral("SECTION"))));
    }).at(2.1, 2.0).bold();
    report::Band &line = rpt.detail(5.0);
    // Hiding only the detail band gives the summary form: headings and subtotals still print, and
    // the amounts stay right because they don't depend on printed lines.
    line.onBeforePrint([this](const report::Context &) { return bDetails; });
    line.field(QStringLiteral("CODE")).box(6.0, 0, 40.0, 5);
    // With units the description ends at 138 instead of 158, leaving room for the figure that is
    // right-aligned at 158.
    line.field(QStringLiteral("DESC")).box(48.0, 0, m_withUnits ? 90.0 : 110.0, 5);
    if (m_withUnits)
        line.field(QStringLiteral("UNITS"), kMoney).rightTo(158.0, 0);
    line.field(QStringLiteral("AMOUNT"), kMoney).rightTo(187.0, 0);
    report::Band &footer = section.footer(8.0);
    footer.computed([this](const report::Context &c) {
        const int s = int(c.num(QStringLiteral("SECTION")));
        return s == 2 && !m_withUnits ? QString() : QStringLiteral("Subtotal ");
    }).at(120.0, 1.5);
    // The subtotal is looked up in m_sections while the footer prints, not added up from the rows
    // of the group.
    footer.computed([this](const report::Context &c) { return subtotal(int(c.num(QStringLiteral("SECTION")))); }, kMoney)
        .rightTo(187.0, 1.5)
        .bold();
    footer.line(150.0, 0.5, 187.0, 0.5);

    // The GST, the notes and the total.
    const QString notes = choices ? choices->sNotes.trimmed() : QString();
    // Notes push the total line down by 8, from 10 to 18, so the band grows by the same 8.
    report::Band &totals = rpt.summary(notes.isEmpty() ? 20.0 : 28.0);
    totals.ruleTop();
    // Only the wording depends on the price mode; the GST and the total beneath are the same
    // figures in both.
    totals.text(m_exclusive ? QStringLiteral("Plus G.S.T. of") : QStringLiteral("Total includes G.S.T. of")).at(120.0, 3.0);
    totals.text(ui::formatNumber(gstTotal(), kMoney)).rightTo(187.0, 3.0);
    double y = 10.0;
    if (!notes.isEmpty()) {
        totals.text(notes).centreAcross(y);
        y += 8.0;
    }
    totals.text(quote ? QStringLiteral("Total Quote") : QStringLiteral("Total Estimate")).at(120.0, y).bold().underline();
    totals.text(ui::formatNumber(total(), kMoney)).rightTo(187.0, y).bold().underline();
}
