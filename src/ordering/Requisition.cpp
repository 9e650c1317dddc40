/*
 * Builds the printed page for one requisition and shows it in a preview. report() reads the header
 * row, then its lines by the same key of number and company, copies them into a list, and lays the
 * title, column heads and detail band over that list. preview() opens the KDW database, calls
 * report() and passes the result to the viewer. iCoyCode and sReqNum must both be set before
 * either is called.
 */
#include "Requisition.h"

#include "data/CompanyName.h"
#include "data/OrderKeys.h"

#include "platform/db/RowAccess.h"
#include "platform/report/Data.h"
#include "platform/report/Preview.h"
#include "platform/ui/Format.h"

std::unique_ptr<report::Report> TRequisition::report(const db::Database &db) const
{
    auto rpt = std::make_unique<report::Report>(caption());
    rpt->page() = report::PageSetup::a4Portrait().withMargins(15);
    const QString reqNo = sReqNum.trimmed();
    // If more than one row has the key, the one with the lowest rowid is printed.
    const auto header = db::selectRow(
        db,
        QStringLiteral("SELECT REQNO, WHOFOR, REASON, REQDATE FROM LQREQUISITION WHERE COYCODE = :iCoyCode AND REQNOCOY = :sKey "
                       "ORDER BY rowid LIMIT 1"),
        {{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("sKey"), data::requisitionKey(reqNo, iCoyCode)}});
    // The detail band finds its values by these names, and the rows below are added by position,
    // so both must keep the same order.
    auto rows = std::make_shared<report::ListData>(
        QStringList{QStringLiteral("MATCODE"), QStringLiteral("MATDESC"), QStringLiteral("QUANTITY")});
    if (header) {
        // The description comes from a subquery and not a join: a line whose code is not in
        // MATERIALS still prints, with a blank description, and a code held there twice does not
        // print its line twice.
        db.forEachRow(QStringLiteral("SELECT D.MATCODE, (SELECT M.MATDESC FROM MATERIALS M WHERE M.COYCODE = ? "
                                     "AND M.MATCODE = D.MATCODE ORDER BY M.rowid LIMIT 1), D.QUANTITY FROM LQREQDET D "
                                     "WHERE D.REQNOCOY = ? ORDER BY D.rowid"),
                      {iCoyCode, data::requisitionKey(reqNo, iCoyCode)}, [&](const QVariantList &row) {
                          rows->add({row.value(0).toString().trimmed(), row.value(1).toString().trimmed(),
                                     row.value(2).toDouble()});
                          return true;
                      });
    }
    rpt->setData(rows);
    // With no header or no lines the list is empty; the title block and the signature line are
    // still printed.
    rpt->setPrintIfEmpty(true);
    const auto text = [&](const char *field) {
        return header ? header->value(QLatin1String(field)).toString().trimmed() : QString();
    };

    report::Band &title = rpt->titleBand(56);
    title.text(QStringLiteral("Stock Requisitions ")).at(0, 0).size(16).bold();
    title.text(data::companyName(db, iCoyCode).value_or(QString())).at(0, 9).size(12);
    title.text(QStringLiteral("Date :")).at(0, 20).bold();
    title.text(header ? ui::formatDate(header->value(QStringLiteral("REQDATE")).toDate(), QStringLiteral("dd mmmm yyyy"))
                      : QString())
        .at(40, 20);
    title.text(QStringLiteral("Requisition No. :")).at(0, 26).bold();
    title.text(text("REQNO")).at(40, 26);
    title.text(QStringLiteral("Who by : ")).at(0, 32).bold();
    title.text(text("WHOFOR")).at(40, 32);
    title.text(QStringLiteral("Reason : ")).at(0, 38).bold();
    title.text(text("REASON")).box(40, 38, 140, 5);
    title.text(QStringLiteral("Signature :")).at(0, 48).bold();
    title.line(40, 52, 140, 52);

    report::Band &heads = rpt->columnHeader(7).ruleBottom();
    heads.text(QStringLiteral("Code")).at(0, 1).bold();
    heads.text(QStringLiteral("Description")).at(45, 1).bold();
    // The right edge of 180 is the A4 width of 210 less the two margins of 15; the quantities
    // below end at the same edge.
    heads.text(QStringLiteral("Quantity")).rightTo(180, 1).bold();

    report::Band &line = rpt->detail(5);
    line.field(QStringLiteral("MATCODE")).box(0, 0.5, 44);
    line.field(QStringLiteral("MATDESC")).box(45, 0.5, 110);
    line.field(QStringLiteral("QUANTITY"), QStringLiteral("0.00")).rightTo(180, 0.5);
    return rpt;
}

bool TRequisition::preview(QWidget *parent) const
{
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    const auto rpt = report(db);
    return !report::preview(*rpt, parent).alreadyOpen;
}
