/*
 * Prepares and lays out the goods docket of an invoice. The base preparation runs first, with the
 * contact, paid and tax-total switches forced off; then one delivery address is chosen and kept in
 * m_delivery for buildBands. As the lines print, QRSubDetail2AfterPrint takes the row of a goods
 * line, looks up its stock code and returns the component rows that go beneath it. Its two queries
 * are members that are bound afresh on every lookup, so the rows are copied into a list of their
 * own before it returns.
 */
#include "LQDeliveryFm.h"

#include "platform/report/Report.h"

#include <memory>

namespace {

const QString kDateMask = QStringLiteral("d mmmm yyyy");
const QString kQuantityMask = QStringLiteral("0.00");
constexpr double kAddresseeHeight = 53.7;
// QRSubDetail2AfterPrint adds its rows by position, so this order must match the order of the
// values there.
const QStringList kComponentFields{QStringLiteral("ITEMCODE"), QStringLiteral("ITEMDESC"), QStringLiteral("ITEMSTKD")};

}  // namespace

// CoyQu comes from the base, which is built before these members, so both lookups can take over
// its connection here.
TClientDelivery::TClientDelivery(QWidget *owner)
    : documents::InvoiceDocument(owner), MatCodeQu(CoyQu.database()), StkItemQu(CoyQu.database())
{
    setReadsTaxLabel(false);
    // Must equal the height of the addressee band that buildBands makes, hence the shared
    // constant.
    setAddresseeBandHeight(kAddresseeHeight);
    setExportFormats({report::ExportFormat::Pdf});
    documents::TitleBandStyle &title = titleBandStyle();
    title.descTop = 9.3;
    title.sideTops[0] = 16.9;
    title.sideTops[1] = 23.3;
    title.sideTops[2] = 29.6;
    title.sideTops[3] = 36.0;
    title.logoTop = 15.1;
}

QString TClientDelivery::goodsReceivedText()
{
    return QStringLiteral("Goods received : ") + QString(30, QLatin1Char('_')) + QLatin1Char('-');
}

// The switches are set before the base preparation so that a caller's values never reach it, and
// they are not put back afterwards. The address is chosen only after it has succeeded, because the
// customer's fields are read then.
bool TClientDelivery::QuickRepBeforePrint()
{
    // The "For" block always names the invoice's contact; the docket has no contact addressee.
    bUseContact = false;
    bPaid = false;
    bExclTaxTot = false;
    // Emptied first, so a preparation that stops leaves no address from an earlier output.
    m_delivery.clear();
    if (!InvoiceDocument::QuickRepBeforePrint())
        return false;
    // One whole address, never one spliced line by line from the physical and postal ones.
    if (!sTempAd1.isEmpty()) {
        // The first line alone decides: an address typed only from the second line on is passed
        // over for the customer's own. The docket prints three address lines, so the post zone
        // shares the last one: "Hilltown" with zone "1234" gives "Hilltown 1234".
        m_delivery = {sTempAd1, sTempAd2, sTempAd3 + QLatin1Char(' ') + sTempPZ};
    } else if (!customerField(QStringLiteral("ADDRESS1")).isEmpty()) {
        m_delivery = {customerField(QStringLiteral("ADDRESS1")), customerField(QStringLiteral("ADDRESS2")),
                      customerField(QStringLiteral("ADDRESS3"))};
    } else {
        // Taken without a further test, so a customer with neither address gets blank lines on the
        // docket and the preparation still succeeds.
        m_delivery = {customerField(QStringLiteral("POSTADDR1")), customerField(QStringLiteral("POSTADDR2")),
                      customerField(QStringLiteral("POSTADDR3")) + QLatin1Char(' ') + customerField(QStringLiteral("POSTZONE"))};
    }
    return true;
}

// Works in two steps: the stock code must first be found as a PACKAGE material of the company, and
// only then are its components read. A failed query shows its message and gives no rows, so the
// docket goes on printing without components for that line.
report::Data TClientDelivery::QRSubDetail2AfterPrint(const report::Row &line)
{
    auto rows = std::make_shared<report::ListData>(kComponentFields);
    // A code of nothing but blanks becomes empty here and costs no query.
    const QString stockNo = line.str(QStringLiteral("STOCKNO")).trimmed();
    if (stockNo.isEmpty())
        return rows;
    MatCodeQu.clearBindings();
    MatCodeQu.bind(QStringLiteral("iCoyCode"), iCoyCode);
    MatCodeQu.bind(QStringLiteral("sStockNo"), stockNo);
    MatCodeQu.bind(QStringLiteral("sSubGroup"), QStringLiteral("PACKAGE"));
    // Only the presence of a row counts; neither column is read. isEmpty() is asked only when the
    // query has opened.
    if (!openData(MatCodeQu, QStringLiteral("SELECT MATCODE, SUBGROUP FROM MATERIALS WHERE COYCODE = :iCoyCode "
                                            "AND MATCODE = :sStockNo AND SUBGROUP = :sSubGroup"))
        || MatCodeQu.isEmpty())
        return rows;
    StkItemQu.clearBindings();
    StkItemQu.bind(QStringLiteral("iCoyCode"), iCoyCode);
    StkItemQu.bind(QStringLiteral("sMatCode"), stockNo);
    StkItemQu.bind(QStringLiteral("sItemCoy"), QStringLiteral("PACKAGE"));
    if (!openData(StkItemQu, QStringLiteral("SELECT * FROM STKITEMS WHERE COYCODE = :iCoyCode "
                                            "AND STKCODE = :sMatCode AND ITEMCOY = :sItemCoy")))
        return rows;
    // openData has already read through the rows to count them, so the loop goes back to the
    // first.
    for (StkItemQu.first(); !StkItemQu.eof(); StkItemQu.next())
        rows->add({StkItemQu.str(QStringLiteral("ITEMCODE")), StkItemQu.str(QStringLiteral("ITEMDESC")),
                   StkItemQu.num(QStringLiteral("ITEMSTKD"))});
    if (rows->rowCount() == 0)
        rows->add({QString(), QString(), QVariant()});  // a package without components: one empty band
    return rows;
}

void TClientDelivery::buildBands(report::Report &rpt)
{
    addTitleBand(rpt);

    report::Band &band = rpt.addGroup().header(kAddresseeHeight);
    const documents::Addressee &a = addressee();
    band.text(QStringLiteral("To :")).at(19.1, 2.1);
    band.field(QStringLiteral("FULLNAME")).at(33.9, 2.1).bold();
    // These come from the preparation; value() gives empty text should the list be empty.
    band.text(m_delivery.value(0)).at(34.1, 7.9);
    band.text(m_delivery.value(1)).at(34.1, 14.3);
    band.text(m_delivery.value(2)).at(34.1, 20.4);
    band.text(a.phoneLine).at(33.9, 27.5);
    band.text(a.forCaption).at(19.1, 33.9);
    // The block has 53.7 - 33.9 = 19.8 of room before it has to stretch.
    band.text(a.forLines.join(QLatin1Char('\n'))).box(33.9, 33.9, 44.7, kAddresseeHeight - 33.9).stretch();
    constexpr double captions = 124.9, values = 186.8;
    band.text(QStringLiteral("Delivery Docket")).rightTo(186.0, 2.1).font(QStringLiteral("Verdana"), 10).bold();
    band.text(QStringLiteral("For Invoice  :")).at(captions, 8.5);
    band.field(QStringLiteral("INVOICENO")).rightTo(values, 8.5);
    band.text(QStringLiteral("Order No./Job Card :")).at(captions, 27.5);
    band.field(QStringLiteral("CLIJOBNO")).rightTo(values, 27.5);
    band.text(QStringLiteral("Date :")).at(captions, 33.9);
    band.field(QStringLiteral("INVDATE"), kDateMask).rightTo(values, 33.9);
    band.field(QStringLiteral("DESC")).centreAcross(48.7).bold();

    report::Band &heads = rpt.addGroup().header(6.1).ruleBottom();
    constexpr double top = 0.5;
    heads.text(QStringLiteral("Stock Code")).box(0, top, 23.3).right().bold();
    heads.text(QStringLiteral("Description")).at(31.0, top).bold();
    heads.text(QStringLiteral("Units")).rightTo(151.4, top).bold();
    heads.text(QStringLiteral("Quantity")).at(168.5, top).bold();

    // One line of goods; a line without a unit rate prints no stock code.
    report::Band &line = rpt.detail(5.6);
    constexpr double y = 0.3;
    // Only the printed text is cleared. The component lookup reads STOCKNO from the row, so a
    // package without a unit rate still lists its components.
    line.field(QStringLiteral("STOCKNO")).box(4.8, y, 16.9).onPrint([](report::ItemPrint &cell) {
        if (cell.context.num(QStringLiteral("UNITCHAR")) == 0.0)
            cell.text.clear();
    });
    line.memo(QStringLiteral("LINEDESC")).box(31.0, y, 89.4);
    // Mind the names: LINEITEM prints under "Units" and LINEUNITS under "Quantity".
    line.field(QStringLiteral("LINEITEM")).box(136.0, y, 151.3 - 136.0).right();
    line.field(QStringLiteral("LINEUNITS"), kQuantityMask).box(165.9, y, 183.1 - 165.9).right();

    // The components of a package, under its line.
    report::SubDetail &components =
        rpt.addSubDetail([this](const report::Context &master) { return QRSubDetail2AfterPrint(master.row()); });
    report::Band &component = components.detail(6.1);
    component.field(QStringLiteral("ITEMCODE")).at(11.4, y);
    // Wraps at 42.1 + 78.3 = 120.4, the same right edge as the line description above (31.0 +
    // 89.4).
    component.field(QStringLiteral("ITEMDESC")).box(42.1, y, 78.3).wrap();
    // The empty row of a package without components carries an invalid value, and clearing it
    // keeps a figure out of the quantity column. A real quantity of 2 prints as 2.00.
    component.field(QStringLiteral("ITEMSTKD"), kQuantityMask).box(165.9, y, 183.1 - 165.9).right().onPrint([](report::ItemPrint &cell) {
        if (!cell.value.isValid() || cell.value.isNull())
            cell.text.clear();
    });

    report::Band &goods = rpt.summary(11.1).ruleTop();
    // The docket has no tax band but borrows its test: where an invoice would print no tax, the
    // signing line is left out.
    goods.onBeforePrint([this](const report::Context &) { return printsTaxBand(); });
    goods.text(goodsReceivedText()).at(102.4, 5.0);

    report::Band &summary = rpt.summary(21.2).ruleBottom();
    summary.text(sComment).centreAcross(6.3);
    // 21.2 - 14.8 leaves 6.4 for the notes; longer ones stretch the block.
    summary.text(notesBlock().join(QLatin1Char('\n'))).box(2.1, 14.8, 186.5, 21.2 - 14.8).stretch();
}
