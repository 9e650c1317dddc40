/*
 * Builds the job sheet in two stages: everything is read from the database into plain containers
 * first, then the bands are laid out to print from them. The main container holds one row of
 * finished texts, so the layout has next to no formatting to do; the others hold the service's
 * items and the notes. Customer and job are looked up independently, and one that is not given or
 * not found leaves its texts empty, at a bare caption or as a blank to fill in. A missing company
 * row ends the reading at once with no row to print.
 */
#include "JobSheetRpt.h"

#include "JobCards.h"

#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "data/InvoiceNotes.h"
#include "stock/PointOfSale.h"

#include "platform/db/Query.h"
#include "platform/ui/Format.h"

namespace {

const QString kDateMask = QStringLiteral("dd mmm yyyy");

// The sheet's one row: every text it prints, worked out before it prints.
const QStringList kFields{
    QStringLiteral("BUSNAME"),  QStringLiteral("CLICODE"),   QStringLiteral("FULLNAME"),  QStringLiteral("ADDR1"),
    QStringLiteral("ADDR2"),    QStringLiteral("ADDR3"),     QStringLiteral("PHONENUM"),  QStringLiteral("EMAILID"),
    QStringLiteral("MOBILE"),   QStringLiteral("STARTDATE"), QStringLiteral("ENDDATE"),   QStringLiteral("REGIOID"),
    QStringLiteral("PRIORITY"), QStringLiteral("JOBCARD"),   QStringLiteral("REASON"),    QStringLiteral("WORKBY"),
    QStringLiteral("CHECKBY"),  QStringLiteral("TESTBY"),    QStringLiteral("JOBNOTES"),  QStringLiteral("DESC"),
    QStringLiteral("JOBSTATE"), QStringLiteral("BARCODE"),
};

// Values other than 1 and 2 come out as "Low", so 0 and an unexpected 7 print the same word. The
// caller asks only when there is a job; without one the cell stays empty instead of claiming a low
// priority.
QString priorityText(qint64 priority)
{
    switch (priority) {
    case 1:
        return QStringLiteral("Medium");
    case 2:
        return QStringLiteral("High");
    default:
        return QStringLiteral("Low");
    }
}

// "Work by : " and the staff member's name, the blank to fill in when the job names nobody, or
// the caption alone for a code the staff table does not have.
QString staffLine(const db::Database &db, int coyCode, const QString &caption, const QString &empCode, bool hasJob)
{
    // Decided before the staff table is read, so an empty code costs no lookup. Without a job, the
    // caption "Work by : " gives "Work by : [________]".
    if (!hasJob || empCode.trimmed().isEmpty())
        return caption + TJobSheetRptForm::nameBlank();
    return caption + jobs::employeeName(db, coyCode, empCode).value_or(QString());
}

// What build() needs from the database. The two lists are shared pointers so that the report can
// go on holding them after the local Sheet is gone; the notes are plain texts because build()
// writes them into the footer itself.
struct Sheet {
    std::shared_ptr<report::ListData> row = std::make_shared<report::ListData>(kFields);
    std::shared_ptr<report::ListData> items = std::make_shared<report::ListData>(QStringList{QStringLiteral("MENDESC")});
    QStringList notes;
};

// The job is matched against the company but not against the customer, so the opener has to pass a
// job that belongs to sCliCode, or the heading and the job card speak of different customers.
Sheet readSheet(const db::Database &db, const TJobSheetRptForm &form)
{
    Sheet sheet;
    const auto busName = data::companyName(db, form.iCoyCode);
    if (!busName)
        return sheet;  // no company row: nothing prints
    const QString coyText = data::companyText(form.iCoyCode);

    // The join needs a CLIWIP row: a customer without one counts as not found, and its code and
    // name stay empty too.
    db::Query customer(db, QStringLiteral("SELECT C.CLICODE, C.FULLNAME, W.ADDRESS1, W.ADDRESS2, W.ADDRESS3, "
                                          "W.PHONENUM, W.EMAILID, W.DESCR FROM CLIENTS C, CLIWIP W "
                                          "WHERE C.COYCODE = :sCoyCode AND C.CLICODE = :sCliCode "
                                          "AND W.CLIENTCOY = C.CLIENTCOY"));
    bool hasCustomer = false;
    if (!form.sCliCode.trimmed().isEmpty()) {
        customer.bind(QStringLiteral("sCoyCode"), coyText);
        customer.bind(QStringLiteral("sCliCode"), form.sCliCode.trimmed());
        // A query that fails to open is treated like one that finds nothing; no error is shown and
        // the sheet prints without the customer. The job below is handled the same way.
        hasCustomer = customer.open() && !customer.isEmpty();
    }
    // The unary plus leaves the value as it is but, in SQLite, keeps COYCODE from being matched
    // through an index. JOBNO is then the term to search by, and the company is only checked on
    // what it finds.
    db::Query job(db, QStringLiteral("SELECT * FROM CLIJOBS WHERE JOBNO = :sJobNo AND +COYCODE = :sCoyCode"));
    bool hasJob = false;
    if (!form.sJobNo.trimmed().isEmpty()) {
        job.bind(QStringLiteral("sCoyCode"), coyText);
        job.bind(QStringLiteral("sJobNo"), form.sJobNo.trimmed());
        hasJob = job.open() && !job.isEmpty();
    }
    // The flag is tested before the query is touched, since without a code the query was never
    // opened. An absent row therefore yields empty texts.
    auto cust = [&](const char *field) { return hasCustomer ? customer.str(QString::fromLatin1(field)).trimmed() : QString(); };
    auto card = [&](const char *field) { return hasJob ? job.str(QString::fromLatin1(field)).trimmed() : QString(); };
    auto cardDate = [&](const char *field) {
        return hasJob ? ui::formatDate(job.date(QString::fromLatin1(field)), kDateMask) : QString();
    };
    // The job's delivery address, else the customer's street address.
    const bool jobAddress = hasJob;
    // The choice is made once for the whole address and not line by line: a job with LOCATION1
    // filled and LOCATION2 empty prints an empty second line, with nothing mixed in from the
    // customer.
    auto address = [&](int line) {
        const QString n = QString::number(line);
        return jobAddress ? job.str(QStringLiteral("LOCATION") + n).trimmed() : cust(line == 1 ? "ADDRESS1" : line == 2 ? "ADDRESS2" : "ADDRESS3");
    };
    QString jobState;
    if (hasJob)
        jobState = job.integer(QStringLiteral("JOBOPEN")) == 1 ? QStringLiteral("Open job") : QStringLiteral("Closed job");

    // The values go in by position and must match kFields one for one, 22 names and 22 values,
    // from BUSNAME to BARCODE, which is filled from CLIJOBNO. A field added to one list alone
    // would shift the texts after it into the wrong boxes.
    sheet.row->add({*busName, cust("CLICODE"), cust("FULLNAME"), address(1), address(2), address(3), cust("PHONENUM"),
                    cust("EMAILID"), cust("DESCR"), cardDate("STARTDATE"), cardDate("ENDDATE"), card("REGIOID"),
                    hasJob ? priorityText(job.integer(QStringLiteral("PRIORITY"))) : QString(),
                    hasJob ? QStringLiteral("Job card : ") + card("JOBNO") : QStringLiteral("Job card :"),
                    card("REASON"),
                    staffLine(db, form.iCoyCode, QStringLiteral("Work by : "), card("EMPCODE"), hasJob),
                    staffLine(db, form.iCoyCode, QStringLiteral("Checked by : "), card("CHECKBY"), hasJob),
                    staffLine(db, form.iCoyCode, QStringLiteral("Tested by : "), card("TESTBY"), hasJob),
                    card("JOBNOTES"), card("DESC"), jobState, card("CLIJOBNO")});

    // The items of the job's standard service, as the point of sale keeps them.
    const QString reason = card("REASON");
    // REASON is both the text printed as the standard service and the key of its service menu. It
    // is empty without a job, so no tick lines appear then.
    if (!reason.isEmpty())
        for (const QString &item : stock::readServiceMenu(db, form.iCoyCode, reason))
            sheet.items->add({item});
    if (form.bIncNotes) {
        db::Query notes(db);
        if (data::openStandingNotes(notes, form.iCoyCode, data::noteKindCode(QStringLiteral("JOB"))))
            for (notes.first(); !notes.eof(); notes.next())
                sheet.notes << notes.str(QStringLiteral("NOTE")).trimmed();
    }
    return sheet;
}

}  // namespace

QString TJobSheetRptForm::lineBlank() { return QLatin1Char('[') + QString(77, QLatin1Char('_')) + QLatin1Char(']'); }

std::unique_ptr<report::Report> TJobSheetRptForm::build(const db::Database &db) const
{
    auto rpt = std::make_unique<report::Report>(previewTitle());
    // A4 is 210 mm wide; 10 off each side leaves 190, the right-hand limit that the boxes and
    // rules below keep to.
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    rpt->font() = report::Font{QStringLiteral("Arial"), 10};
    const Sheet sheet = readSheet(db, *this);
    rpt->setData(sheet.row);

    report::Band &title = rpt->titleBand(24);
    title.computed([](const report::Context &c) { return QStringLiteral("Job sheet for ") + c.str(QStringLiteral("BUSNAME")); })
        .box(0, 2, 130, 6)
        .bold();
    title.field(QStringLiteral("JOBSTATE")).box(0, 12, 60, 7).size(12).bold();
    title.barcode(labels::Symbology::Ean13, QStringLiteral("BARCODE")).box(140, 0, 50, 15).digitFont(QStringLiteral("Tahoma"), 8);

    // The positions inside are fixed and do not grow with the text. The lowest box, the
    // description, ends at 110 + 25 = 135, inside the band's 140.
    report::Band &detail = rpt->detail(140);
    const double right = 110, rightValue = 140;
    detail.text(QStringLiteral("Code/Name : ")).at(0, 0);
    detail.field(QStringLiteral("CLICODE")).box(25, 0, 25, 5);
    detail.field(QStringLiteral("FULLNAME")).box(50, 0, 58, 5);
    detail.text(QStringLiteral("Date opened :")).at(right, 0);
    detail.field(QStringLiteral("STARTDATE")).box(rightValue, 0, 50, 5);

    detail.text(QStringLiteral("Address :")).at(0, 7);
    // The lines fall at 7, 12 and 17, level with the finish date, phone and email on the right.
    // The boxes end at 25 + 83 = 108, just short of the right column at 110.
    for (int line = 0; line < 3; ++line)
        detail.field(QStringLiteral("ADDR%1").arg(line + 1)).box(25, 7 + line * 5, 83, 5);
    detail.text(QStringLiteral("Planned finish :")).at(right, 7);
    detail.field(QStringLiteral("ENDDATE")).box(rightValue, 7, 50, 5);
    detail.text(QStringLiteral("Phone : ")).at(right, 12);
    detail.field(QStringLiteral("PHONENUM")).box(rightValue, 12, 50, 5);
    detail.text(QStringLiteral("Email :")).at(right, 17);
    detail.field(QStringLiteral("EMAILID")).box(rightValue, 17, 50, 5);

    detail.text(QStringLiteral("Registration: ")).at(0, 25);
    detail.field(QStringLiteral("REGIOID")).box(25, 25, 83, 5);
    detail.text(QStringLiteral("Mobile : ")).at(right, 25);
    detail.field(QStringLiteral("MOBILE")).box(rightValue, 25, 50, 5);

    detail.text(QStringLiteral("Priority :")).at(0, 33);
    detail.field(QStringLiteral("PRIORITY")).box(25, 32, 40, 6).size(12).bold().underline();
    detail.field(QStringLiteral("JOBCARD")).box(right, 33, 80, 5);

    detail.text(QStringLiteral("Standard service :")).at(0, 41);
    detail.field(QStringLiteral("REASON")).box(33, 41, 150, 5);

    detail.field(QStringLiteral("WORKBY")).box(0, 49, 62, 5);
    detail.field(QStringLiteral("CHECKBY")).box(64, 49, 62, 5);
    detail.field(QStringLiteral("TESTBY")).box(128, 49, 62, 5);

    detail.line(0, 57, 190, 57);
    detail.text(QStringLiteral("Additional information : ")).at(0, 60);
    detail.field(QStringLiteral("JOBNOTES")).box(42, 60, 148, 10).wrap();
    // The blanks fall at 72, 79, 86 and 93; the last one ends at 98, above the rule at 101.
    for (int blank = 0; blank < 4; ++blank)
        detail.text(lineBlank()).box(0, 72 + blank * 7, 190, 5);
    detail.line(0, 101, 190, 101);
    detail.text(QStringLiteral("Job description :")).at(0, 104).bold();
    detail.field(QStringLiteral("DESC")).box(0, 110, 190, 25).wrap();

    // One tick line for each of the service's items.
    const auto items = sheet.items;
    // Capturing the pointer by value keeps the items alive for as long as the report holds this
    // callback. The context is ignored because the sheet has one row and so one list.
    report::SubDetail &service = rpt->addSubDetail([items](const report::Context &) { return report::Data(items); });
    report::Band &item = service.detail(7);
    item.field(QStringLiteral("MENDESC")).box(5, 1, 150, 5);
    item.text(tickBox()).at(160, 1);

    // The standard job notes at the foot of the page, as many lines as there are notes.
    if (bIncNotes && !sheet.notes.isEmpty()) {
        // Three notes give a band of 4 + 15 = 19, with lines at 2, 7 and 12, the last ending at
        // 17.
        report::Band &footer = rpt->pageFooter(4 + 5 * double(sheet.notes.size()));
        for (int n = 0; n < sheet.notes.size(); ++n)
            footer.text(sheet.notes.at(n)).box(0, 2 + 5 * n, 190, 5).size(9);
    }
    return rpt;
}
