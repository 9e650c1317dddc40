/*
 * Turns the design() of a concrete label into a one-label report. build() reads the job into an
 * in-memory list of at most one row, then lays out a detail band whose number, description and bar
 * code take their values from that list by column name.
 */
#include "JobLabelLayout.h"

#include "data/CompanyKeys.h"

#include "platform/db/Query.h"

namespace jobs {

JobLabelLayout::~JobLabelLayout() = default;

std::unique_ptr<report::Report> JobLabelLayout::build(const db::Database &db, bool forPreview) const
{
    auto rows = std::make_shared<report::ListData>(
        QStringList{QStringLiteral("JOBNO"), QStringLiteral("DESC"), QStringLiteral("CLIJOBNO")});
    db::Query q(db, QStringLiteral("SELECT JOBNO, \"DESC\", CLIJOBNO FROM CLIJOBS WHERE JOBNO = :sJobNo "
                                   "AND +COYCODE = :sCoyCode"));
    q.bind(QStringLiteral("sJobNo"), sJobNo.trimmed());
    q.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    // A blank number skips the query; the list then stays empty, as it does for an unknown number,
    // and the band has no row to print.
    if (!sJobNo.trimmed().isEmpty() && q.open() && !q.isEmpty())
        rows->add({q.str(QStringLiteral("JOBNO")).trimmed(), q.str(QStringLiteral("DESC")).trimmed(),
                   q.str(QStringLiteral("CLIJOBNO")).trimmed()});

    const Design d = design();
    auto rpt = std::make_unique<report::Report>(forPreview ? previewTitle() : reportTitle());
    rpt->page() = d.page;
    rpt->font() = report::Font{QStringLiteral("Arial"), d.descriptionSize};
    rpt->setData(rows);
    report::Band &label = rpt->detail(d.bandHeight);
    // Puts an element into its design box and hands it back, so that font, wrapping and rotation
    // can be chained.
    const auto place = [](report::Element &e, const QRectF &box) -> report::Element & {
        return e.box(box.x(), box.y(), box.width(), box.height());
    };
    place(label.field(QStringLiteral("JOBNO")), d.number).font(QStringLiteral("Arial"), d.numberSize).bold().rotate(d.rotation);
    place(label.field(QStringLiteral("DESC")), d.description).size(d.descriptionSize).wrap().rotate(d.rotation);
    place(label.barcode(labels::Symbology::Ean13, QStringLiteral("CLIJOBNO")), d.barcode)
        .digitFont(QStringLiteral("Tahoma"), d.digitSize)
        .rotate(d.rotation);
    return rpt;
}

}  // namespace jobs
