/*
 * Turns one loyalty card into a report that a concrete layout arranges on its label. build() reads
 * the card's rows, attaches them and then calls the layout's layOut(), which can place the shared
 * fields through validFrom(), validTo() and barcode(). Those helpers refer to the columns by the
 * names that cardRows() gives them.
 */
#include "LoyaltyLabelLayout.h"

#include "LoyaltyRecords.h"

#include "platform/db/Query.h"
#include "platform/ui/Format.h"

namespace customers {

namespace {

std::shared_ptr<report::ListData> cardRows(const db::Database &db, int coyCode, const QString &number,
                                           const QString &name)
{
    // The values added below follow the order of these column names, so a new column needs its
    // place in both.
    auto rows = std::make_shared<report::ListData>(
        QStringList{QStringLiteral("BARCODE"), QStringLiteral("STARTDATE"), QStringLiteral("STOPDATE"),
                    QStringLiteral("CLINAME")});
    // The card is found by its number as a number: " 96385074" and "96385074" are one card.
    const std::optional<qint64> cardNum = cardNumberOf(number);
    // A text that is no number, a failed query and an unknown card all end as a list without rows,
    // with no error reported.
    if (!cardNum)
        return rows;
    db::Query q(db, QStringLiteral("SELECT CARDNUM, STARTDATE, STOPDATE FROM LQLOYALTY "
                                   "WHERE COYCODE = :iCoyCode AND CARDNUM = :sBarCode ORDER BY rowid"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    // The number is bound as a double, the form in which saveLoyalty() stores CARDNUM.
    q.bind(QStringLiteral("sBarCode"), double(*cardNum));
    if (!q.open())
        return rows;
    for (q.first(); !q.eof(); q.next())
        rows->add({QString::number(q.integer(QStringLiteral("CARDNUM"))),
                   ui::formatDate(q.date(QStringLiteral("STARTDATE")), ui::shortDateMask()),
                   ui::formatDate(q.date(QStringLiteral("STOPDATE")), ui::shortDateMask()), name});
    return rows;
}

}  // namespace

LoyaltyLabelLayout::~LoyaltyLabelLayout() = default;

// The title depends on the purpose: a preview carries the fixed previewTitle(), by which the label
// window recognises that it is open. Font and data are set before layOut(), so a layout starts
// from both.
std::unique_ptr<report::Report> LoyaltyLabelLayout::build(const db::Database &db, bool forPreview) const
{
    auto rpt = std::make_unique<report::Report>(forPreview ? previewTitle() : reportTitle());
    rpt->font() = report::Font{QStringLiteral("Arial"), 10};
    rpt->setData(cardRows(db, iCoyCode, sMatCode, sCliName));
    layOut(*rpt);
    return rpt;
}

report::Element &LoyaltyLabelLayout::validFrom(report::Band &band) { return band.field(QStringLiteral("STARTDATE")); }

report::Element &LoyaltyLabelLayout::validTo(report::Band &band) { return band.field(QStringLiteral("STOPDATE")); }

report::Element &LoyaltyLabelLayout::barcode(report::Band &band, double x, double y, double width, double height,
                                             bool boldDigits)
{
    return band.barcode(labels::Symbology::Ean8, QStringLiteral("BARCODE"))
        .box(x, y, width, height)
        .digitFont(QStringLiteral("Tahoma"), 8, boldDigits);
}

}  // namespace customers
