/*
 * Prints a stock order for its supplier, as a preview or as a PDF. Both routes open the database,
 * let read() collect the company, order, supplier and lines into a plain Printed value, and pass
 * that to report(), which does the layout without touching the database. The order is found by
 * sOrdNum and iCoyCode, so both must be set before either call. Since the data is read anew each
 * time, the paper shows what is stored at that moment.
 */
#include "OrderForm.h"

#include "data/CreditorKeys.h"
#include "data/OrderKeys.h"

#include "platform/db/RowAccess.h"
#include "platform/report/Data.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/Format.h"

namespace {

// A column that is absent or null gives an empty string, and surrounding blanks are dropped, so
// callers can test the result with isEmpty().
QString textOf(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toString().trimmed(); }

}  // namespace

// Missing company, supplier or customer number rows simply leave their fields empty; only a
// missing order ends the reading early.
TOrderForm::Printed TOrderForm::read(const db::Database &db) const
{
    Printed p;
    const QString orderNo = sOrdNum.trimmed();
    if (const auto company = db::selectRow(
            db, QStringLiteral("SELECT BUSNAME, ADDRESS1, ADDRESS2, ADDRESS3 FROM LQCNTRL WHERE COYCODE = :iCoyCode"),
            {{QStringLiteral("iCoyCode"), iCoyCode}})) {
        p.busName = textOf(*company, "BUSNAME");
        p.address1 = textOf(*company, "ADDRESS1");
        p.address2 = textOf(*company, "ADDRESS2");
        p.address3 = textOf(*company, "ADDRESS3");
    }
    const auto order = db::selectRow(
        db, QStringLiteral("SELECT ORDERNO, ORDDATE, SUPPCODE FROM STKORDER WHERE ORDCOYNO = :sKey"),
        {{QStringLiteral("sKey"), data::stockOrderKey(orderNo, iCoyCode)}});
    // found stays false here, while the company's name and address are already filled in.
    if (!order)
        return p;
    p.found = true;
    p.orderNo = textOf(*order, "ORDERNO");
    p.ordDate = order->value(QStringLiteral("ORDDATE")).toDate();
    const QString suppCode = textOf(*order, "SUPPCODE");
    if (const auto supplier = db::selectRow(
            db,
            QStringLiteral("SELECT BUSNAME, POST_ADDR1, POST_ADDR2, POST_ADDR3, POSTCODE FROM LQSUPP WHERE SUPPCOY = :sSuppCoy"),
            {{QStringLiteral("sSuppCoy"), data::suppCoyKey(iCoyCode, suppCode)}})) {
        p.suppName = textOf(*supplier, "BUSNAME");
        p.post1 = textOf(*supplier, "POST_ADDR1");
        p.post2 = textOf(*supplier, "POST_ADDR2");
        p.post3 = textOf(*supplier, "POST_ADDR3");
        p.postCode = textOf(*supplier, "POSTCODE");
    }
    // Our customer number with the supplier, from this company's own numbers.
    if (const auto number = db::selectRow(
            db,
            QStringLiteral("SELECT CUSTNUM FROM STKCUST WHERE COYCODE = :iCoyCode AND SUPPCODE = :sSuppCode "
                           "ORDER BY ROWID LIMIT 1"),
            {{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("sSuppCode"), suppCode}}))
        p.custNum = textOf(*number, "CUSTNUM");
    QList<QVariantMap> lines;
    // The fixed row order makes repeated prints list the lines in the same sequence.
    db::selectRows(db,
                   QStringLiteral("SELECT STOCKNO, LINEDESC, LINEUNITS FROM ORDDETAIL WHERE ORDNOCOY = :sOrdNoCoy "
                                  "ORDER BY ROWID"),
                   {{QStringLiteral("sOrdNoCoy"), data::stockOrderKey(orderNo, iCoyCode)}}, lines);
    for (const QVariantMap &line : std::as_const(lines)) {
        PrintedLine printed;
        printed.desc = textOf(line, "LINEDESC");
        printed.units = line.value(QStringLiteral("LINEUNITS")).toDouble();
        const QString stockNo = textOf(line, "STOCKNO");
        // The supplier's own code of the item the line names by bar code, else by code.
        QString code;
        // A column name cannot be a bound parameter, so it is joined into the SQL text; it comes
        // only from this fixed pair. The first item found ends the search, even when its BUSCODE
        // is empty.
        for (const QString &field : {QStringLiteral("BARCODE"), QStringLiteral("MATCODE")}) {
            const auto item = db::selectRow(db,
                                            QStringLiteral("SELECT BUSCODE FROM MATERIALS WHERE COYCODE = :iCoyCode AND ")
                                                + field + QStringLiteral(" = :sMatCode ORDER BY ROWID LIMIT 1"),
                                            {{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("sMatCode"), stockNo}});
            if (item) {
                code = textOf(*item, "BUSCODE");
                break;
            }
        }
        // A line with stock number 123 prints A7 if its item has BUSCODE A7, and 123 if no item
        // matches or the item has no such code.
        printed.code = code.isEmpty() ? stockNo : code;
        p.lines.append(printed);
    }
    return p;
}

std::unique_ptr<report::Report> TOrderForm::report(const Printed &p) const
{
    auto rpt = std::make_unique<report::Report>(sCaption);
    rpt->page() = report::PageSetup::a4Portrait().withMargins(15);
    rpt->setSaveName(QStringLiteral("Stock order ") + p.orderNo, QStringLiteral("Stock order"));
    // These names must agree with the field() names of the detail band below, and their order with
    // the values given to rows->add().
    auto rows = std::make_shared<report::ListData>(QStringList{QStringLiteral("CODE"), QStringLiteral("LINEDESC"),
                                                               QStringLiteral("LINEUNITS")});
    for (const PrintedLine &line : p.lines)
        rows->add({line.code, line.desc, line.units});
    rpt->setData(rows);
    // An order without lines still gives a page with its heading.
    rpt->setPrintIfEmpty(true);

    report::Band &title = rpt->titleBand(62);
    title.text(QStringLiteral("Stock Order")).at(0, 0).size(16).bold();
    title.text(QStringLiteral("For :")).at(0, 12).bold();
    double y = 12;
    // y advances for empty texts too, so a missing address line leaves a gap and the following
    // ones keep their places.
    for (const QString &text : {p.busName, p.address1, p.address2, p.address3}) {
        title.text(text).at(20, y);
        y += 5;
    }
    title.text(QStringLiteral("Customer Code : ")).at(110, 12).bold();
    title.text(p.custNum).at(145, 12);
    title.text(QStringLiteral("Order date :")).at(110, 17).bold();
    title.text(ui::formatDate(p.ordDate, QStringLiteral("dd mmmm yyyy"))).at(145, 17);
    title.text(QStringLiteral("Order No. :")).at(110, 22).bold();
    title.text(p.orderNo).at(145, 22);
    title.text(QStringLiteral("Supplier :")).at(0, 36).bold();
    y = 36;
    // The five texts stand at 36, 41, 46, 51 and 56, which just fits the title band's height of
    // 62; a further one would need a taller band.
    for (const QString &text : {p.suppName, p.post1, p.post2, p.post3, p.postCode}) {
        title.text(text).at(20, y);
        y += 5;
    }

    report::Band &header = rpt->columnHeader(7).ruleBottom();
    header.text(QStringLiteral("Code")).at(0, 1).bold();
    header.text(QStringLiteral("Description")).at(45, 1).bold();
    // A4 is 210 mm wide, and two margins of 15 leave 180, the right edge shared by this heading
    // and the quantities beneath it.
    header.text(QStringLiteral("Quantity")).rightTo(180, 1).bold();

    report::Band &line = rpt->detail(5);
    line.field(QStringLiteral("CODE")).box(0, 0.5, 44);
    line.field(QStringLiteral("LINEDESC")).box(45, 0.5, 110);
    line.field(QStringLiteral("LINEUNITS"), QStringLiteral("0.##")).rightTo(180, 0.5);

    rpt->summary(4).ruleTop();
    return rpt;
}

// Returns false when a preview was already open, and true otherwise.
bool TOrderForm::preview(QWidget *parent)
{
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    const auto rpt = report(read(db));
    return !report::preview(*rpt, parent).alreadyOpen;
}

// Renders the same layout as the preview straight to fileName, without showing a window here; the
// result and the error text are those of report::exportPdf().
bool TOrderForm::exportPdf(const QString &fileName, QString *error)
{
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    const auto rpt = report(read(db));
    return report::exportPdf(rpt->render(), fileName, error);
}
