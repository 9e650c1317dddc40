/*
 * Turns one customer's name and postal address into a mailing label document. build reads the
 * address rows, mailLabelLines shapes each into four texts stored as LINE1 to LINE4, and the
 * derived layout's design places those fields on the page. iCoyCode and sCliCode must be set
 * before build runs.
 */
#include "MailLabelLayout.h"

#include "platform/db/Query.h"

namespace customers {

QStringList mailLabelLines(const QString &fname, const QString &initials, const QString &lname,
                           const QString &post1, const QString &post2, const QString &post3,
                           const QString &postZone)
{
    const QString seven(7, QLatin1Char(' '));
    // Empty parts keep their separators: "Ann", "" and "Lee" give the leading blanks, then Ann and
    // Lee with two blanks between them.
    return {QString(8, QLatin1Char(' ')) + fname + QLatin1Char(' ') + initials + QLatin1Char(' ') + lname,
            seven + post1, seven + post2, seven + post3 + QLatin1Char(' ') + postZone};
}

MailLabelLayout::~MailLabelLayout() = default;

std::unique_ptr<report::Report> MailLabelLayout::build(const db::Database &db, bool forPreview) const
{
    const QStringList fields{QStringLiteral("LINE1"), QStringLiteral("LINE2"), QStringLiteral("LINE3"),
                             QStringLiteral("LINE4")};
    auto rows = std::make_shared<report::ListData>(fields);
    db::Query q(db, QStringLiteral("SELECT C.FNAME, C.INITIALS, C.LNAME, W.POSTADDR1, W.POSTADDR2, W.POSTADDR3, "
                                   "W.POSTZONE FROM CLIENTS C, CLIWIP W WHERE C.COYCODE = :sCoyCode "
                                   "AND C.CLICODE = :sCliCode AND W.CLIENTCOY = C.CLIENTCOY"));
    q.bind(QStringLiteral("sCoyCode"), QString::number(iCoyCode));
    q.bind(QStringLiteral("sCliCode"), sCliCode.trimmed());
    // A query that fails to open leaves the list empty, and the caller still gets a report.
    if (q.open())
        for (q.first(); !q.eof(); q.next()) {
            const QStringList lines = mailLabelLines(
                q.str(QStringLiteral("FNAME")), q.str(QStringLiteral("INITIALS")), q.str(QStringLiteral("LNAME")),
                q.str(QStringLiteral("POSTADDR1")), q.str(QStringLiteral("POSTADDR2")),
                q.str(QStringLiteral("POSTADDR3")), q.str(QStringLiteral("POSTZONE")));
            rows->add(QVariantList(lines.cbegin(), lines.cend()));
        }

    const Design d = design();
    auto rpt = std::make_unique<report::Report>(forPreview ? previewTitle() : reportTitle());
    rpt->page() = d.page;
    rpt->font() = report::Font{QStringLiteral("Arial"), d.fontSize};
    rpt->setData(rows);
    report::Band &label = rpt->detail(d.bandHeight);
    // A line's box starts at top and fills the rest of the band, so a design with bandHeight 80
    // and top 5 gives the turned text a length of 75.
    for (int i = 0; i < 4; ++i)
        label.field(fields.at(i)).box(d.lefts[i], d.top, d.lineWidth, d.bandHeight - d.top).rotate(270);
    return rpt;
}

}  // namespace customers
