/*
 * Reads companies, customers and debts from the database and lays them out as three printed
 * statements: one customer's, those of a whole ageing run, and one customer's overdue invoices.
 * Each statement's prepare() runs first and fills the members (company, customer, debts,
 * letterhead, notes); layOut() then builds bands from them. Much of the text is not fixed at that
 * point but fetched by callbacks while the report prints, so the document and its members must
 * stay alive and unchanged until printing ends. The shared base holds the company, letterhead,
 * notes and the record of slips printed, and its prepareCommon() has to come before anything else
 * in a prepare().
 */
#include "Statements.h"

#include "company/CompanyLogo.h"
#include "data/CompanyKeys.h"
#include "data/InvoiceKeys.h"
#include "data/InvoiceNotes.h"
#include "platform/db/DataFiles.h"
#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Format.h"
#include "platform/ui/Messages.h"

#include <QImage>

#include <cmath>

namespace debtors {

namespace {

const QString kMask = QStringLiteral("0.00");
const QString kLongDate = QStringLiteral("dd mmmm yyyy");
const QColor kGrey(128, 128, 128);

QString amount(double v) { return ui::formatNumber(v, kMask); }

// A column that is missing from the row gives an invalid variant and so an empty string, the same
// as a blank column; callers cannot tell the two apart.
QString str(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toString().trimmed(); }

// Columns of the lists, from the right edge of the printable width.
struct Columns {
    double width;
    double number() const { return 1; }
    double text() const { return 24; }
    // The text column starts at 24 and ends 95 short of the right edge, which leaves 27 for the
    // amount before its right edge at width - 68. With a width of 190 the text runs from 24 to 95,
    // amounts end at 122, tax at 148 and dates at 190. Widening one column means moving its
    // neighbours too.
    double textWidth() const { return width - 24 - 95; }
    double amount() const { return width - 68; }
    double tax() const { return width - 42; }
    double date() const { return width; }
};

}  // namespace

// False means only that the read failed; a company without a control row gives true and a blank
// record. On failure `out` is left as it was and the error is copied if the caller wants it. If
// the company has several rows, the one with the lowest ROWID is used.
bool readStatementCompany(const db::Database &db, int coyCode, StatementCompany &out, db::Error *error)
{
    QList<QVariantMap> rows;
    if (!db::selectRows(db, QStringLiteral("SELECT * FROM LQCNTRL WHERE COYCODE = :iCoyCode ORDER BY ROWID"),
                        {{QStringLiteral("iCoyCode"), coyCode}}, rows)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    out = {};
    if (rows.isEmpty())
        return true;
    const QVariantMap &r = rows.first();
    out.busName = str(r, "BUSNAME");
    out.address1 = str(r, "ADDRESS1");
    out.address2 = str(r, "ADDRESS2");
    out.address3 = str(r, "ADDRESS3");
    out.phone = str(r, "PHONENO");
    out.gstNumber = str(r, "GSTNUMBER");
    out.gstEnabled = r.value(QStringLiteral("GSTENABLED")).toInt() == 1;
    // The rate is forced to 0 for a company that is not registered, even if a percentage is
    // stored, so later code can test gstPercent > 0 alone.
    out.gstPercent = out.gstEnabled ? r.value(QStringLiteral("GSTPERCENT")).toDouble() : 0.0;
    return true;
}

// True with out.found false means the customer is not there; false is kept for a failed read. The
// join is an inner one, so a customer without a CLIWIP row also counts as not found. The code is
// trimmed before it is compared.
bool readStatementCustomer(const db::Database &db, int coyCode, const QString &cliCode, StatementCustomer &out,
                           db::Error *error)
{
    // The customer by its company and code, its address row by the customer key; the "+" keep
    // both off the company tags (the name order and the address row's company tag would walk
    // every customer of the company to find one).
    QList<QVariantMap> rows;
    if (!db::selectRows(db,
                        QStringLiteral("SELECT C.CLICODE, C.CLIENTCOY, C.FULLNAME, C.CANBILL, W.POSTADDR1, W.POSTADDR2, "
                                       "W.POSTADDR3, W.POSTZONE, W.EMAILID FROM CLIENTS C JOIN CLIWIP W "
                                       "ON W.CLIENTCOY = C.CLIENTCOY AND +W.COYCODE = C.COYCODE "
                                       "WHERE C.COYCODE = :iCoyCode AND C.CLICODE = :sCliCode ORDER BY +C.FULLNAME"),
                        {{QStringLiteral("iCoyCode"), data::companyText(coyCode)},
                         {QStringLiteral("sCliCode"), cliCode.trimmed()}},
                        rows)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    out = {};
    if (rows.isEmpty())
        return true;
    const QVariantMap &r = rows.first();
    out.found = true;
    out.cliCode = str(r, "CLICODE");
    out.clientCoy = str(r, "CLIENTCOY");
    out.fullName = str(r, "FULLNAME");
    out.postAddr1 = str(r, "POSTADDR1");
    out.postAddr2 = str(r, "POSTADDR2");
    out.postAddr3 = str(r, "POSTADDR3");
    out.postZone = str(r, "POSTZONE");
    out.emailId = str(r, "EMAILID");
    // Closed is CANBILL equal to 0, and an empty or non-numeric value converts to 0 as well, so
    // such a customer is also taken as closed.
    out.closed = r.value(QStringLiteral("CANBILL")).toInt() == 0;
    return true;
}

// Lists what is still owed on invoices due strictly before `before`; one due on that very day is
// left out. The left join keeps a debt whose invoice row is gone, with an empty description. `out`
// and the totals are written even when the read fails, and then hold just the rows reached, so the
// result has to be checked before they are used.
bool readOverdueInvoices(const db::Database &db, int coyCode, const QString &cliCode, const QDate &before,
                         double gstPercent, QList<OverdueInvoice> &out, double *totalDue, double *totalGst, db::Error *error)
{
    out.clear();
    double due = 0.0, gst = 0.0;
    const bool ok = db.forEachRow(
        QStringLiteral("SELECT D.INVOICENO, I.DESC, D.AMOUNT, D.TOTDEBIT, D.AMTPAID, D.TOTCREDIT, D.WROFF, D.REFUND, D.DUEDATE "
                       "FROM DEBTORS D LEFT JOIN LQINVOICE I ON I.INVCLICOY = D.INVCLILNK "
                       "WHERE D.COYCODE = ? AND D.CLICODE = ? AND D.DUEDATE < ? ORDER BY D.ROWID"),
        {data::companyText(coyCode), cliCode.trimmed(), before}, [&](const QVariantList &r) {
            // The six figures go to amountOwing by position, in the order AMOUNT, TOTDEBIT,
            // AMTPAID, TOTCREDIT, WROFF, REFUND. Columns 2 to 7 of the SELECT follow that order,
            // so a change to the column list must be matched here.
            const double owing = data::amountOwing({r[2].toDouble(), r[3].toDouble(), r[4].toDouble(), r[5].toDouble(),
                                                    r[6].toDouble(), r[7].toDouble()});
            // Comparing in cents keeps the tiny remainders of floating-point sums from listing a
            // settled invoice. Only zero is skipped: a negative balance stays in the list and
            // lowers the total. Returning true goes on to the next row.
            if (money::cents(owing) == 0)
                return true;
            OverdueInvoice inv;
            // The number arrives as a double; rounding it to a 64-bit integer prints 1234.0 as
            // "1234", with no decimals or exponent.
            inv.invoiceNo = QString::number(qint64(std::llround(r[0].toDouble())));
            inv.desc = r[1].toString().trimmed();
            inv.due = owing;
            inv.gst = gstPercent > 0 ? money::gstContent(owing, gstPercent) : 0.0;
            // The first ten characters are the yyyy-mm-dd part, so a time behind the date does not
            // spoil the parse. Text that is not such a date gives an invalid QDate.
            inv.dueDate = QDate::fromString(r[8].toString().left(10), Qt::ISODate);
            // Both totals are rounded after every addition, so binary fractions cannot pile up
            // over a long list and the total matches the sum of the printed lines.
            due = money::roundCents(due + inv.due);
            gst = money::roundCents(gst + inv.gst);
            out << inv;
            return true;
        });
    if (!ok && error)
        *error = db.lastError();
    if (totalDue)
        *totalDue = due;
    if (totalGst)
        *totalGst = gst;
    return ok;
}

// Unlike the overdue list, this goes by ENTRYDATE and includes the day given. Any balance other
// than zero cents counts, a credit too. The answer is also false if the rows cannot be read, and
// no error is passed on.
bool hasOutstandingInvoice(const db::Database &db, int coyCode, const QString &cliCode, const QDate &enteredBy)
{
    bool found = false;
    db.forEachRow(QStringLiteral("SELECT D.AMOUNT, D.TOTDEBIT, D.AMTPAID, D.TOTCREDIT, D.WROFF, D.REFUND FROM DEBTORS D "
                                 "WHERE D.COYCODE = ? AND D.CLICODE = ? AND D.ENTRYDATE <= ?"),
                  {data::companyText(coyCode), cliCode.trimmed(), enteredBy}, [&](const QVariantList &r) {
                      found = money::cents(data::amountOwing({r[0].toDouble(), r[1].toDouble(), r[2].toDouble(),
                                                              r[3].toDouble(), r[4].toDouble(), r[5].toDouble()}))
                              != 0;
                      // Returns false once a balance is found, which ends the walk: one open
                      // invoice is enough for the answer.
                      return !found;
                  });
    return found;
}

// ---- what the statements share

StatementDocument::StatementDocument(QWidget *owner, const report::PageSetup &page)
    : PrintedDocument(owner, TClientInvStatement::reportTitle(), report::PageSetup(page).withMargins(10),
                      {report::ExportFormat::Pdf, report::ExportFormat::Text, report::ExportFormat::Html,
                       report::ExportFormat::Csv, report::ExportFormat::Rtf, report::ExportFormat::Xlsx})
{
}

double StatementDocument::width() const { return pageSetup().printable().width(); }

// Loads what all three statements need and resets what an earlier run left behind. It reports its
// own errors on screen, so a caller that gets false just returns false without a second message.
// It fills m_company, whose GST fields the later reading and layout depend on.
bool StatementDocument::prepareCommon(int coyCode, bool letterHead, bool notes)
{
    report::removeMinimiseButtons();
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    bFooterPrinted = false;
    // addSlip's callbacks note here which slips have gone out; without this reset, preparing the
    // same document again would print no slip.
    m_slipsPrinted.clear();
    db::Error error;
    if (!readStatementCompany(db, coyCode, m_company, &error)) {
        ui::error(error.text);
        return false;
    }
    // The letterhead starts from new each time, with default fonts that the stored layout may then
    // override. This also drops a logo loaded earlier, so loadLogo() and any change to the
    // letterhead must come after this function.
    m_letterhead = documents::Letterhead{};
    m_letterhead.name.font = {QStringLiteral("Arial"), 12, true};
    m_letterhead.desc.font = {QStringLiteral("Arial"), 12, true, false, true};
    m_letterhead.side.font = {QStringLiteral("Arial"), 10};
    const QString dataPath = db.dataFolder() + QLatin1Char('/');
    const documents::InvoiceFormat format = documents::readInvoiceFormat(dataPath);
    if (format.applies()) {
        documents::applyLayout(m_letterhead.name, format.coyName, true);
        documents::applyLayout(m_letterhead.desc, format.desc, true);
        documents::applyLayout(m_letterhead.side, format.addr, false);
        // The stored logo position matters only when the letterhead is printed; with it left
        // clear, loadLogo() loads no picture.
        if (!letterHead)
            if (const auto left = format.logoLeft())
                m_letterhead.logoLeft = report::pixels(*left);
    }
    // The label may be empty; the places that print it then fall back to their own "G.S.T."
    // wording.
    sTaxLabel = documents::readTaxLabel(dataPath, documents::TaxLabelVariant::Label).taxType;
    m_notes.clear();
    // Without the option m_notes stays empty, and since the layouts size their totals band by the
    // number of notes, no room is kept for them.
    if (notes) {
        db::Query q(db);
        if (!data::openStandingNotes(q, coyCode, data::noteKindCode(QString()))) {
            ui::error(q.lastError().text);
            return false;
        }
        for (q.first(); !q.eof(); q.next())
            m_notes << q.str(QStringLiteral("NOTE"));
    }
    return true;
}

// Adds the logo to the letterhead that prepareCommon() built. With `recordedOnly` the picture is
// used only if the company has a logo recorded, and only then is an unreadable picture reported;
// otherwise it is dropped quietly. A missing file is passed over without a message in both cases,
// and none of these outcomes stops the statement.
void StatementDocument::loadLogo(int coyCode, bool recordedOnly, bool letterHead)
{
    const QString bitmap = company::logoBitmapFile();
    if (letterHead || !db::files::exists(bitmap))
        return;
    if (recordedOnly && company::recordedLogo(coyCode).isEmpty())
        return;
    // A file that cannot be read becomes an empty byte array, which gives a null image, so it
    // takes the same branch as a damaged picture.
    const QImage picture = QImage::fromData(db::files::read(bitmap).value_or(QByteArray()));
    if (picture.isNull()) {
        if (recordedOnly)
            ui::showMessage(documents::logoNotFoundText(bitmap), 1);
        return;
    }
    m_letterhead.logoVisible = true;
    m_letterhead.logo = picture;
}

void StatementDocument::addPageHeader(report::Report &rpt, bool letterHead)
{
    // The band keeps its height of 8 even when the name is left blank, so everything below stands
    // in the same place whether or not pre-printed paper is used.
    report::Band &header = rpt.pageHeader(8);
    documents::placeText(header, width(), letterHead ? QString() : m_company.busName, m_letterhead.name, 1);
}

void StatementDocument::addAddress(report::Band &band, const QStringList &lines, double top, bool letterHead)
{
    // Works on a copy, so that right alignment applies to these lines and does not change the
    // shared letterhead.
    documents::LetterheadItem side = m_letterhead.side;
    side.align = report::Align::Right;
    double y = top;
    for (const QString &line : lines) {
        documents::placeText(band, width(), letterHead ? QString() : line, side, y);
        // The step is taken for blank lines too: an empty address line leaves a gap and the ones
        // after it do not move up. From a top of 8, four lines stand at 8, 13, 18 and 23.
        y += 5;
    }
}

void StatementDocument::addClientTitle(report::Report &rpt, bool letterHead)
{
    // The band of 30 has to hold the logo, which runs from 1 to 27, and the address lines that end
    // below 23; the grey rule closes it.
    report::Band &title = rpt.titleBand(30).ruleBottom(0.5, kGrey);
    if (m_letterhead.logoVisible)
        title.image(m_letterhead.logo).box(m_letterhead.logoLeft, 1, 40, 26);
    documents::placeText(title, width(), letterHead ? QString() : QStringLiteral("Client Statement."), m_letterhead.desc, 2);
    addAddress(title, {m_company.address1, m_company.address2, m_company.address3, m_company.phone}, 8, letterHead);
}

void StatementDocument::setCustomerRow(report::Report &rpt, const StatementCustomer &c)
{
    // A customer that is not on file prints no section.
    auto rows = std::make_shared<report::ListData>(QStringList{QStringLiteral("CLICODE")});
    if (c.found)
        rows->add({c.cliCode});
    rpt.setData(rows);
}

void StatementDocument::addHeading(report::Band &band, double top, const StatementCustomer &c, const QString &dateCaption,
                                   const QDate &date, const QString &taxInvoiceText)
{
    double y = top;
    for (const QString &line : {c.fullName, c.postAddr1, c.postAddr2, c.postAddr3, c.postZone}) {
        band.text(line).at(0, y);
        y += 5;
    }
    const double right = width();
    band.text(dateCaption + ui::formatDate(date, ui::shortDateMask())).rightTo(right, top);
    // A company that is not registered for GST issues no tax invoice and has no GST number.
    if (m_company.gstEnabled) {
        band.text(taxInvoiceText).rightTo(right, top + 5).bold();
        // A label set for the company replaces the whole caption, not just the "G.S.T." in it, so
        // the number follows directly after the label and a space.
        const QString caption = sTaxLabel.isEmpty() ? QStringLiteral("G.S.T. number:") : sTaxLabel;
        band.text(caption + QLatin1Char(' ') + m_company.gstNumber).rightTo(right, top + 10);
    }
}

// Puts the payment slip in the page footer, once for each value `current` gives. Code and total
// come as functions because the footer prints long after layOut() has returned, and in a run they
// differ from one customer to the next.
void StatementDocument::addSlip(report::Report &rpt, std::function<QString()> code, std::function<double()> due,
                                std::function<int()> current)
{
    const double right = width();
    report::Band &slip = rpt.pageFooter(46).ruleTop();
    // The slip is suppressed once its key is on the list. A single statement passes 0 throughout:
    // page one prints the slip and adds 0, and page two finds 0 and prints none. In a run the key
    // is the customer's index, so each customer's first page carries a slip of its own.
    slip.onBeforePrint([this, current](const report::Context &) { return !m_slipsPrinted.contains(current()); });
    slip.onAfterPrint([this, current](const report::Context &) {
        m_slipsPrinted << current();
        bFooterPrinted = true;
    });
    slip.text(QStringLiteral("PLEASE DETACH AND RETURN WITH PAYMENT")).centreAcross(1).size(8);
    slip.text(QStringLiteral("PAYMENT SLIP")).centreAcross(6).size(12).bold();
    double y = 14;
    for (const QString &line : {m_company.busName, m_company.address1, m_company.address2, m_company.address3}) {
        slip.text(line).at(0, y);
        y += 5;
    }
    slip.text(QStringLiteral("Client Code : ")).at(right - 80, 14);
    slip.computed([code](const report::Context &) { return code(); }).at(right - 40, 14);
    slip.text(QStringLiteral("Date printed :")).at(right - 80, 20);
    slip.text(ui::formatDate(QDate::currentDate(), ui::shortDateMask())).at(right - 40, 20);
    slip.text(QStringLiteral("Total due :")).at(right - 80, 26).bold();
    slip.computed([due](const report::Context &) { return due(); }, kMask).at(right - 40, 26).bold();
    slip.text(QStringLiteral("Amount paid : ____________________")).at(right - 80, 34);
}

// Each note takes 5 of height, and the caller must have made the band larger by 5.0 times the
// number of notes.
void StatementDocument::addNotes(report::Band &band, double top)
{
    double y = top;
    for (const QString &note : std::as_const(m_notes)) {
        band.text(note).box(0, y, width());
        y += 5;
    }
}

// ---- the lists of one customer

namespace {

struct ListLayout {
    double width;
    bool underlinedSums;
    QString invoicesHeading;
};

// The fields of a statement list's rows: number, text, amount, GST and date.
const QStringList kItemFields{QStringLiteral("NO"), QStringLiteral("TEXT"), QStringLiteral("AMOUNT"), QStringLiteral("GST"),
                              QStringLiteral("DATE")};

// A list under the customer's row over the rows `fill` adds.
report::SubDetail &addItemList(report::Report &rpt, std::function<void(report::ListData &)> fill)
{
    // `fill` is captured by value and called when the report asks for the rows, once the
    // customer's row is known. It must add its values in the order of kItemFields: number, text,
    // amount, GST, date.
    return rpt.addSubDetail([fill](const report::Context &) {
        auto rows = std::make_shared<report::ListData>(kItemFields);
        fill(*rows);
        return report::Data(rows);
    });
}

void addListHeading(report::Band &band, const Columns &col, const QString &title, bool underline,
                    const QString &amountCaption, const QString &taxCaption, const QString &dateCaption)
{
    band.ruleBottom();
    band.text(title).at(col.number(), 2).bold().underline(underline);
    band.text(amountCaption).rightTo(col.amount(), 2).bold();
    band.text(taxCaption).rightTo(col.tax(), 2).bold();
    band.text(dateCaption).rightTo(col.date(), 2).bold();
}

// The fields are found by the names in kItemFields, so one row layout serves every list; the only
// thing that varies is the amount's mask.
void addItemRow(report::Band &band, const Columns &col, const QString &amountMask)
{
    band.field(QStringLiteral("NO")).at(col.number(), 0.5);
    band.memo(QStringLiteral("TEXT")).box(col.text(), 0.5, col.textWidth());
    band.field(QStringLiteral("AMOUNT"), amountMask).rightTo(col.amount(), 0.5);
    band.field(QStringLiteral("GST"), kMask).rightTo(col.tax(), 0.5);
    band.field(QStringLiteral("DATE"), kLongDate).rightTo(col.date(), 0.5);
}

// The invoices, and with the payments itemised the receipts, write-offs and notes of the
// customer `debt()` gives, as sub-details of the customer's row.
void addLists(report::Report &rpt, const ListLayout &l, std::function<const CustomerDebt &()> debt)
{
    // The helpers below capture by reference because they are called only while this function
    // runs. What they hand to the report runs later, so those inner lambdas copy `sum`, `debt` and
    // `items`; a reference there would point to variables that are gone.
    const Columns col{l.width};
    const auto sumBand = [&](report::Band &band, const QString &caption, std::function<double()> sum) {
        band.ruleTop();
        band.text(caption).at(col.text(), 1).bold();
        band.computed([sum](const report::Context &) { return sum(); }, kMask)
            .rightTo(col.amount(), 1)
            .bold()
            .underline(l.underlinedSums);
    };
    const auto heading = [&](report::Band &band, const QString &title, bool underline, const QString &amountCaption,
                             const QString &dateCaption) {
        addListHeading(band, col, title, underline, amountCaption, QStringLiteral("Tax"), dateCaption);
    };
    const auto itemRow = [&](report::Band &band, const QString &amountMask) { addItemRow(band, col, amountMask); };
    // Receipts and write-offs: the items of the list `items` names.
    const auto addStatementItems = [&](QList<StatementItem> CustomerDebt::*items) -> report::SubDetail & {
        // `items` is a pointer to a member of CustomerDebt, applied to whichever customer debt()
        // returns when the rows are fetched, so payments and write-offs share this code.
        return addItemList(rpt, [debt, items](report::ListData &rows) {
            for (const StatementItem &p : debt().*items)
                rows.add({p.invoiceNo, p.narrative, p.amount, p.gst, p.date});
        });
    };

    report::SubDetail &invoices = addItemList(rpt, [debt](report::ListData &rows) {
        for (const StatementInvoice &i : debt().invoices)
            rows.add({i.invoiceNo, i.desc, i.amount, i.gst, i.dueDate});
    });
    // The invoice list keeps its heading and "Total billed" line even without rows. The payment,
    // write-off and note lists do not ask for this.
    invoices.printIfEmpty();
    heading(invoices.header(8), l.invoicesHeading, false, QStringLiteral("Amount"), QStringLiteral("Due date"));
    itemRow(invoices.detail(5.5), kMask);
    // The sum is taken from the customer's debt record, not added up from the printed rows, so the
    // figures in the record have to agree with its lists.
    sumBand(invoices.footer(7), QStringLiteral("Total billed :"), [debt] { return debt().debt; });

    report::SubDetail &payments = addStatementItems(&CustomerDebt::payments);
    heading(payments.header(8), QStringLiteral("Payments "), true, QStringLiteral("Amount paid"), QStringLiteral("Pay Date"));
    itemRow(payments.detail(5.5), kMask);
    sumBand(payments.footer(7), QStringLiteral("Total Paid :"), [debt] { return debt().paid; });

    report::SubDetail &writeOffs = addStatementItems(&CustomerDebt::writeOffs);
    heading(writeOffs.header(8), QStringLiteral("Write Offs "), false, QStringLiteral("Amount Written Off"),
            QStringLiteral("Entry Date"));
    itemRow(writeOffs.detail(5.5), QStringLiteral("00.00"));
    sumBand(writeOffs.footer(7), QStringLiteral("Total Written off :"), [debt] { return debt().writeOff; });

    // Notes have their own row type, so they cannot go through addStatementItems; their credit or
    // debit mark takes the place of the invoice number.
    report::SubDetail &notes = addItemList(rpt, [debt](report::ListData &rows) {
        for (const StatementNote &n : debt().notes)
            rows.add({n.crDr, n.desc, n.amount, n.gst, n.date});
    });
    heading(notes.header(8), QStringLiteral("Credits/Debits"), false, QStringLiteral("Credit/Debit Amount"),
            QStringLiteral("Credit/Debit Date"));
    itemRow(notes.detail(5.5), kMask);
    sumBand(notes.footer(7), QStringLiteral("Total Credits/Debits"), [debt] { return debt().notesTotal(); });
}

// The totals lines of a customer statement from the top of `band`; returns the next free top.
double addTotals(report::Band &band, double width, const StatementCompany &company, const QString &taxLabel,
                 std::function<const CustomerDebt &()> debt, bool dueUnderlined, const QString &dueCaption)
{
    // The figures end at width - 42, the right edge of the lists' tax column. With a width of 190,
    // captions start at 70 and figures end at 148.
    const double captionLeft = width - 120, right = width - 42;
    // Payments get this single line only when they are not itemised, as they otherwise have a list
    // of their own. Caption and figure are separate items that repeat the same test, so both must
    // change together, or one would print without the other.
    band.computed([debt](const report::Context &) {
            const CustomerDebt &d = debt();
            return !d.itemised && money::cents(d.paid) != 0 ? QStringLiteral("Payments received (thank you):") : QString();
        })
        .at(captionLeft, 1)
        .bold();
    band.computed([debt](const report::Context &) {
            const CustomerDebt &d = debt();
            return !d.itemised && money::cents(d.paid) != 0 ? amount(d.paid) : QString();
        })
        .rightTo(right, 1)
        .bold();
    QString exclCaption, gstCaption;
    if (company.gstEnabled) {
        exclCaption = taxLabel.isEmpty() ? QStringLiteral("Amount (excl G.S.T.):")
                                         : QStringLiteral("Amount (excl ") + taxLabel + QStringLiteral("):");
        gstCaption = taxLabel.isEmpty() ? QStringLiteral("Total G.S.T.") : QStringLiteral("Total ") + taxLabel;
    }
    band.text(exclCaption).at(captionLeft, 7).bold();
    // The three lines add up: the amount excluding GST is what is due less the GST printed.
    band.computed([debt](const report::Context &) {
            // With 110.00 due and a printed GST of 10.00 this gives 100.00. The GST line below
            // calls printedGst with the same arguments, which is what makes the lines agree to the
            // cent.
            const CustomerDebt &d = debt();
            return money::roundCents(d.totalDue() - printedGst(d.totalDue(), d.totalGst()));
        },
                  kMask)
        .rightTo(right, 7)
        .bold();
    band.text(gstCaption).at(captionLeft, 13).bold();
    band.computed([debt](const report::Context &) { return printedGst(debt().totalDue(), debt().totalGst()); }, kMask)
        .rightTo(right, 13)
        .bold();
    band.text(dueCaption).at(captionLeft, 19).bold();
    band.computed([debt](const report::Context &) { return debt().totalDue(); }, kMask)
        .rightTo(right, 19)
        .bold()
        .underline(dueUnderlined);
    // The last line stands at 19, and 27 is where notes may begin. TClientInvStatement sizes its
    // summary band from the same 27, so an extra totals line means changing both.
    return 27;
}

}  // namespace

// ---- the customer statement

TClientInvStatement::TClientInvStatement(QWidget *owner) : StatementDocument(owner, report::PageSetup::a4Portrait()) {}

// A customer who is not on file is no error: the result is still true, and setCustomerRow() then
// gives the report no row.
bool TClientInvStatement::prepare()
{
    const int coy = iCoyCode.toInt();
    if (!prepareCommon(coy, bLetterHead, bInclNotes))
        return false;
    loadLogo(coy, true, bLetterHead);
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    db::Error error;
    // The second read runs only if the first succeeded, so `error` holds the message of whichever
    // one failed.
    if (!readStatementCustomer(db, coy, sCliCode, m_customer, &error)
        || !readCustomerDebt(db, {coy, sCliCode, dtDateTo, bFrom}, bInclPayment, m_debt, &error)) {
        ui::error(error.text);
        return false;
    }
    dTotDue = m_debt.totalDue();
    dTotGST = m_debt.totalGst();
    return true;
}

void TClientInvStatement::layOut(report::Report &rpt)
{
    const double w = width();
    addPageHeader(rpt, bLetterHead);

    addClientTitle(rpt, bLetterHead);
    setCustomerRow(rpt, m_customer);
    report::Band &heading = rpt.detail(30);
    addHeading(heading, 3, m_customer, QStringLiteral("For the period to : "), dtDateTo,
               QStringLiteral("Tax Invoice if Payment made "));
    // The explicit reference return type is needed: without it the lambda would return a copy, and
    // the std::function, which returns a reference, would hand out one to a temporary already
    // destroyed.
    addLists(rpt, {w, true, QStringLiteral("Invoice")}, [this]() -> const CustomerDebt & { return m_debt; });

    // Three notes make the band 27 + 15 = 42 high, and they stand at 27, 32 and 37.
    report::Band &totals = rpt.summary(27 + 5.0 * m_notes.size()).ruleTop();
    const double top = addTotals(totals, w, m_company, sTaxLabel, [this]() -> const CustomerDebt & { return m_debt; }, false,
                                 QStringLiteral("Total due:"));
    addNotes(totals, top);

    if (bInclSlip)
        addSlip(rpt, [this] { return m_customer.cliCode; }, [this] { return dTotDue; }, [] { return 0; });
}

// ---- the statements of an ageing run

TDebtorsStatementForm::TDebtorsStatementForm(QWidget *owner) : StatementDocument(owner, report::PageSetup::usLetterPortrait())
{
}

// Collects the customers of one ageing run, named by company and sKeyCode, then reads their debts
// together. Standing notes are not loaded. An empty key gives a report without customers and still
// succeeds.
bool TDebtorsStatementForm::prepare()
{
    const int coy = iCoyCode.toInt();
    if (!prepareCommon(coy, bLetterHead, false))
        return false;
    // The section title takes the company name's position and style; the logo prints whenever
    // the picture is there.
    m_letterhead.desc.align = m_letterhead.name.align;
    // These changes rest on the letterhead prepareCommon() has just set up; made any earlier they
    // would be overwritten.
    m_letterhead.desc.font.bold = true;
    m_letterhead.desc.font.underline = true;
    loadLogo(coy, false, false);
    m_customers.clear();
    m_debts.clear();
    if (sKeyCode.isEmpty())
        return true;
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    QStringList codes;
    // The codes are gathered first and the customers read afterwards, in ROWID order, which is the
    // order the statements print in.
    const bool read = db.forEachRow(QStringLiteral("SELECT CLICODE FROM WOBDEBT WHERE COYCODE = ? AND KEYCODE = ? ORDER BY ROWID"),
                                    {coy, sKeyCode}, [&](const QVariantList &r) {
                                        codes << r[0].toString().trimmed();
                                        return true;
                                    });
    db::Error error;
    if (!read) {
        ui::error(db.lastError().text);
        return false;
    }
    for (const QString &code : std::as_const(codes)) {
        StatementCustomer c;
        if (!readStatementCustomer(db, coy, code, c, &error)) {
            ui::error(error.text);
            return false;
        }
        // Codes with no customer on file are left out here, before the debts are read.
        if (c.found)
            m_customers << c;
    }
    // layOut() uses one index for both m_customers and m_debts, so the debts are requested with
    // the codes of the customers kept, in that order. Passing `codes` instead would shift the
    // index after a dropped customer.
    QStringList found;
    for (const StatementCustomer &c : std::as_const(m_customers))
        found << c.cliCode;
    if (!found.isEmpty() && !readCustomerDebts(db, coy, found, dtToDate, bInclPayment, m_debts, &error)) {
        ui::error(error.text);
        return false;
    }
    return true;
}

void TDebtorsStatementForm::layOut(report::Report &rpt)
{
    const double w = width();
    addPageHeader(rpt, bLetterHead);
    // The index of the customer being printed, shared by the callbacks below. It lives on the heap
    // because they run after this function has returned, and each copy must see the same value.
    auto current = std::make_shared<int>(0);

    // The rows hold nothing but positions in m_customers. Grouping on them gives every entry its
    // own section, even if the same customer code appears twice in the run.
    auto rows = std::make_shared<report::ListData>(QStringList{QStringLiteral("IDX")});
    for (int i = 0; i < m_customers.size(); ++i)
        rows->add({i});
    rpt.setData(rows);
    report::Group &customer = rpt.addGroup(QStringLiteral("IDX"));
    report::Band &section = customer.header(62);
    // This is what moves the run to the next customer: the header's texts, the lists, the totals
    // and the slip all read `current`, so it has to be set before any of them is printed.
    // Returning true lets the section print.
    section.onBeforePrint([current](const report::Context &c) {
        *current = int(c.num(QStringLiteral("IDX")));
        return true;
    });
    if (m_letterhead.logoVisible)
        section.image(m_letterhead.logo).box(0, 1, 40, 26);
    addAddress(section, {m_company.address1, m_company.address2, m_company.address3}, 2, bLetterHead);
    documents::placeText(section, w, QStringLiteral("Statement"), m_letterhead.desc, 22);
    section.line(0, 29, w, 29);
    // The heading's texts are those of the customer the row names.
    const auto c = [this, current]() -> const StatementCustomer & { return m_customers[*current]; };
    // `field` itself is used only here, but the lambda it registers is called at print time and so
    // keeps its own copies of `c` and `text`.
    const auto field = [&](double x, double top, std::function<QString(const StatementCustomer &)> text) {
        section.computed([c, text](const report::Context &) { return text(c()); }).at(x, top);
    };
    field(0, 32, [](const StatementCustomer &s) { return s.fullName; });
    field(0, 37, [](const StatementCustomer &s) { return s.postAddr1; });
    field(0, 42, [](const StatementCustomer &s) { return s.postAddr2; });
    field(0, 47, [](const StatementCustomer &s) { return s.postAddr3; });
    field(0, 52, [](const StatementCustomer &s) { return s.postZone; });
    section.text(QStringLiteral("Invoices due for the period to : ") + ui::formatDate(dtToDate, ui::shortDateMask()))
        .rightTo(w, 32);
    if (m_company.gstEnabled) {
        section.text(QStringLiteral("Tax Invoice if Payment made ")).rightTo(w, 37).bold();
        section.text((sTaxLabel.isEmpty() ? QStringLiteral("G.S.T. number:") : sTaxLabel) + QLatin1Char(' ') + m_company.gstNumber)
            .rightTo(w, 42);
    }
    // The heading is in the group header and the items are in the sub-details, so the detail band
    // has no text and is given next to no height.
    rpt.detail(0.1);
    const auto debt = [this, current]() -> const CustomerDebt & { return m_debts[*current]; };
    addLists(rpt, {w, false, QStringLiteral("Invoices")}, debt);
    report::Band &totals = customer.footer(28).ruleTop();
    addTotals(totals, w, m_company, sTaxLabel, debt, true, QStringLiteral("Total due :"));
    // Each customer starts on a new page. The break also keeps the page footer with its customer,
    // since `current` moves on only when the next header prints.
    totals.newPageAfter();

    if (bInclSlip)
        addSlip(rpt, [c] { return c().cliCode; }, [debt] { return debt().totalDue(); }, [current] { return *current; });
}

// ---- the overdue statement

TOverDueInvStatement::TOverDueInvStatement(QWidget *owner) : StatementDocument(owner, report::PageSetup::usLetterPortrait())
{
}

// Needs prepareCommon() first, as the GST rate passed to the invoice read comes from m_company.
// dtDateTo is the exclusive limit, so an invoice due on that date is not listed. No logo is
// loaded, so the title band prints without one.
bool TOverDueInvStatement::prepare()
{
    const int coy = iCoyCode.toInt();
    if (!prepareCommon(coy, bLetterHead, bInclNotes))
        return false;
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    db::Error error;
    if (!readStatementCustomer(db, coy, sCliCode, m_customer, &error)
        || !readOverdueInvoices(db, coy, sCliCode, dtDateTo, m_company.gstPercent, m_rows, &dTotDue, &dTotGST, &error)) {
        ui::error(error.text);
        return false;
    }
    return true;
}

void TOverDueInvStatement::layOut(report::Report &rpt)
{
    const double w = width();
    const Columns col{w};
    addPageHeader(rpt, bLetterHead);
    addClientTitle(rpt, bLetterHead);
    setCustomerRow(rpt, m_customer);
    addHeading(rpt.detail(30), 3, m_customer, QStringLiteral("For the period to : "), dtDateTo,
               QStringLiteral("Tax invoice if payment made "));

    report::SubDetail &list = addItemList(rpt, [this](report::ListData &rows) {
        for (const OverdueInvoice &i : std::as_const(m_rows))
            rows.add({i.invoiceNo, i.desc, i.due, i.gst, i.dueDate});
    });
    // With nothing overdue the list still prints its heading, so the statement shows an empty list
    // above totals of 0.00.
    list.printIfEmpty();
    addListHeading(list.header(8), col, QStringLiteral("Invoice"), false, QStringLiteral("Amount due"), QStringLiteral("Tax "),
                   QStringLiteral("Due date"));
    addItemRow(list.detail(5.5), col, kMask);

    // There is no line for payments here, so the totals take 21 instead of 27, and the same 21 is
    // passed to addNotes() below. Two notes make the band 31 high.
    report::Band &totals = rpt.summary(21 + 5.0 * m_notes.size()).ruleTop();
    const double captionLeft = w - 120, right = w - 42;
    totals.text(QStringLiteral("Amount (Excl tax) :")).at(captionLeft, 1).bold();
    // The totals can be plain text because prepare() has already fixed them for the one customer.
    // With 220.00 due and a printed GST of 20.00 this line shows 200.00.
    totals.text(amount(money::roundCents(dTotDue - printedGst(dTotDue, dTotGST)))).rightTo(right, 1).bold();
    totals.text(QStringLiteral("Total tax :")).at(captionLeft, 7).bold();
    totals.text(amount(printedGst(dTotDue, dTotGST))).rightTo(right, 7).bold();
    totals.text(QStringLiteral("Total due:")).at(captionLeft, 13).bold();
    totals.text(amount(dTotDue)).rightTo(right, 13).bold();
    addNotes(totals, 21);

    // The slip shows the statement's whole total, however many pages the rows take.
    if (bInclSlip)
        addSlip(rpt, [this] { return m_customer.cliCode; }, [this] { return dTotDue; }, [] { return 0; });
}

}  // namespace debtors
