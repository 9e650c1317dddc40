/*
 * Reads the rows and totals of a GST audit report and lays them out as a printable document.
 * AuditReportForm::preview calls document, which runs readAudit and then hands the result to
 * auditReport for rendering. A section is known throughout by its index in definition.sections:
 * the rows, the sums and the report's SECTION field all carry or follow that index, so the order
 * of sections must not change between reading and layout. Section footers come from the listed
 * rows, while the income line comes from boxes worked out by a separate sumSources call.
 */
#include "GstAudit.h"

#include "data/CompanyKeys.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "platform/report/Preview.h"
#include "platform/ui/Format.h"
#include "platform/ui/Messages.h"

#include <algorithm>

namespace gst {

namespace {

const QString kAmountMask = QStringLiteral("0.00");
const QString kRowDateMask = QStringLiteral("dd/mm/yyyy");

// Collects one section's rows in a local list and appends them to rows only when all of its
// queries have succeeded. On failure rows is left as it was, and the engine's error is copied out
// if the caller asked for it.
bool readSection(const db::Database &db, const Company &company, const QDate &from, const QDate &to, int index,
                 const AuditSection &section, QList<AuditRow> &rows, db::Error *error)
{
    // The sources of one section share their table: one query, in date order.
    QList<AuditRow> found;
    // Sources go together when both their FROM text and their base condition are equal. If the
    // first and third of three sources match, the groups are {first, third} and {second}, which
    // means two queries instead of three.
    QList<QList<Source>> groups;
    for (Source s : section.sources) {
        bool placed = false;
        for (QList<Source> &g : groups) {
            const SourceSql a = sourceSql(g.front()), b = sourceSql(s);
            if (a.from == b.from && a.base == b.base) {
                g << s;
                placed = true;
                break;
            }
        }
        if (!placed)
            groups << QList<Source>{s};
    }
    for (const QList<Source> &group : groups) {
        const SourceSql first = sourceSql(group.front());
        QStringList conditions;
        QStringList amountCases, gstCases;
        for (Source s : group) {
            const SourceSql sql = sourceSql(s);
            // The brackets keep each condition whole when they are joined with OR below.
            conditions << QLatin1Char('(') + sql.condition + QLatin1Char(')');
            amountCases << QStringLiteral("WHEN %1 THEN %2").arg(sql.condition, sql.amount);
            gstCases << QStringLiteral("WHEN %1 THEN %2").arg(sql.condition, sql.gst);
        }
        // Each row's amount and GST are its own source's.
        const auto byCase = [&](const QString &one, const QStringList &cases) {
            return group.size() == 1 ? one
                                     : QStringLiteral("CASE ") + cases.join(QLatin1Char(' ')) + QStringLiteral(" ELSE 0 END");
        };
        const QString amount = byCase(first.amount, amountCases);
        const QString gst = byCase(first.gst, gstCases);
        // The reference, text, date and row id expressions are taken from the group's first
        // source, so sources that share a table and base must also agree on these. All nine parts
        // go into one arg call, which fills the places in a single pass; a percent sign followed
        // by a digit inside a fragment is therefore not replaced again. The row id settles the
        // order of rows with the same date.
        db::Query q(db, QStringLiteral("SELECT %1 AS REF, %2 AS TXT, %3 AS DT, %4 AS AMT, %5 AS GST FROM %6 "
                                       "WHERE %7 AND (%8) ORDER BY %3, %9")
                            .arg(first.ref, first.text, first.date, amount, gst, first.from, first.base,
                                 conditions.join(QStringLiteral(" OR ")), first.rowId));
        q.bind(QStringLiteral("sCoyCode"), data::companyText(company.coyCode));
        q.bind(QStringLiteral("dFrom"), from);
        q.bind(QStringLiteral("dTo"), to);
        q.bind(QStringLiteral("fRate"), company.rate);
        if (!q.open()) {
            if (error)
                *error = q.lastError();
            return false;
        }
        for (; !q.eof(); q.next()) {
            AuditRow r;
            r.section = index;
            r.ref = q.str(QStringLiteral("REF"));
            r.text = q.str(QStringLiteral("TXT"));
            r.date = q.date(QStringLiteral("DT"));
            // Rounded row by row, so that a footer equals the sum of the figures printed above it.
            // Two rows of 10.004 print as 10.00 each and add up to 20.00, whereas the unrounded
            // sum 20.008 would show 20.01.
            r.amount = money::roundCents(q.num(QStringLiteral("AMT")));
            r.gst = money::roundCents(q.num(QStringLiteral("GST")));
            found << r;
        }
    }
    // One group is already in date order from its query. Several have to be merged, and the stable
    // sort keeps rows of the same date in group order and, within a group, in row id order.
    if (groups.size() > 1)
        std::stable_sort(found.begin(), found.end(),
                         [](const AuditRow &a, const AuditRow &b) { return a.date < b.date; });
    rows << found;
    return true;
}

}  // namespace

// Gives nothing as soon as one section or the box sums cannot be read, so a caller does not get a
// partly filled report.
std::optional<AuditData> readAudit(const db::Database &db, const AuditDefinition &definition, int coyCode,
                                   const QDate &from, const QDate &to, db::Error *error)
{
    AuditData data;
    data.company = readCompany(db, coyCode);
    data.company.basis = definition.basis;  // the report lists what its own basis counts
    data.from = from;
    data.to = to;
    for (int i = 0; i < definition.sections.size(); ++i) {
        // Marks where this section's rows begin in the shared list. With 5 rows already there and
        // 3 added, before is 5 and the loop below sums rows 5 to 7.
        const qsizetype before = data.rows.size();
        if (!readSection(db, data.company, from, to, i, definition.sections[i], data.rows, error))
            return std::nullopt;
        Amounts sum;
        for (qsizetype r = before; r < data.rows.size(); ++r) {
            sum.amount += data.rows[r].amount;
            sum.gst += data.rows[r].gst;
            ++sum.rows;
        }
        // The cents were rounded already; this removes the small binary residue that adding
        // doubles leaves, as in 0.1 + 0.2.
        sum.amount = money::roundCents(sum.amount);
        sum.gst = money::roundCents(sum.gst);
        data.sectionSums << sum;
    }
    // The boxes are worked out from the sources directly, not from the rows gathered above, using
    // the same company record with the definition's basis in it.
    const auto sums = sumSources(db, data.company, from, to, error);
    if (!sums)
        return std::nullopt;
    data.boxes = boxesFrom(*sums, definition.basis, 0.0, 0.0);
    // The last member is the row count, which the summary does not print, so it is left at 0 here
    // and in the lines below.
    data.income = {data.boxes.box5, data.boxes.box8, 0};
    double expenses = 0.0;
    // A section not flagged as an expense still prints its own footer but adds nothing to this
    // total.
    for (int i = 0; i < definition.sections.size(); ++i)
        if (definition.sections[i].expense)
            expenses += data.sectionSums[i].amount;
    data.expenses = {money::roundCents(expenses), money::roundCents(data.boxes.box12 + data.boxes.box13), 0};
    return data;
}

namespace {

// Where the columns go on each layout, in millimetres inside the margins.
struct Columns {
    // amountRight and gstRight are right edges for right-aligned figures; ref, text and date are
    // left edges. width is the space between the 10 mm margins: 210 - 20 = 190 for A4 portrait and
    // 297 - 20 = 277 for landscape.
    double ref, text, textWidth, date, amountRight, gstRight, width;
};

// The values follow the member order of Columns. The text must end before the date starts: 30 + 86
// = 116 against 118 in portrait, 40 + 132 = 172 against 176 in landscape.
Columns columnsOf(const AuditDefinition &d)
{
    if (d.invoiceLayout)
        return {0, 30, 86, 118, 160, 189, 190};
    return {0, 40, 132, 176, 238, 275, 277};
}

QString dateText(const QDate &date, const QString &mask) { return ui::formatDate(date, mask); }

}  // namespace

std::unique_ptr<report::Report> auditReport(const AuditDefinition &definition, const AuditData &audit)
{
    // The bands' hooks keep their own copies: the report may render after the caller's go.
    const auto shared = std::make_shared<const std::pair<AuditDefinition, AuditData>>(definition, audit);
    // These references point into shared and serve only while the report is being built. A hook
    // that runs at render time has to capture shared itself, by value, to keep the data alive.
    const AuditDefinition &d = shared->first;
    const AuditData &data = shared->second;
    auto rpt = std::make_unique<report::Report>(d.title);
    rpt->page() = (d.invoiceLayout ? report::PageSetup::a4Portrait() : report::PageSetup::a4Landscape()).withMargins(10);
    rpt->setExports({report::ExportFormat::Text, report::ExportFormat::Csv, report::ExportFormat::Xlsx,
                     report::ExportFormat::Pdf},
                    report::ExportFormat::Pdf);
    const Columns c = columnsOf(d);

    // One row per listed row; a section printed without rows gets a row that prints nothing.
    auto rows = std::make_shared<report::ListData>(
        QStringList{QStringLiteral("SIDE"), QStringLiteral("SECTION"), QStringLiteral("REF"), QStringLiteral("TEXT"),
                    QStringLiteral("DATE"), QStringLiteral("AMOUNT"), QStringLiteral("GST"), QStringLiteral("EMPTY")});
    QList<int> sides;  // the banner each section falls under
    int side = -1;
    // A section without a banner belongs to the last one that had one. If only sections 0 and 2 of
    // four have banners, sides becomes 0, 0, 2, 2; sections before the first banner get -1.
    for (int i = 0; i < d.sections.size(); ++i) {
        if (!d.sections[i].banner.isEmpty())
            side = i;
        sides << side;
    }
    int row = 0;
    for (int i = 0; i < d.sections.size(); ++i) {
        bool any = false;
        // row moves forward only, so this relies on data.rows being grouped in section order, as
        // readAudit leaves it. A row out of order would stop the walk, and the rows after it would
        // be missing from the report.
        for (; row < data.rows.size() && data.rows[row].section == i; ++row) {
            const AuditRow &r = data.rows[row];
            rows->add({sides[i], i, r.ref, r.text, r.date, r.amount, r.gst, false});
            any = true;
        }
        // The placeholder carries the side and section so that their heading and footer have a row
        // to hang on, while EMPTY keeps the detail line from printing. Without printIfEmpty, a
        // section with no rows adds nothing to the list.
        if (!any && d.sections[i].printIfEmpty)
            rows->add({sides[i], i, QString(), QString(), QVariant(), 0.0, 0.0, true});
    }
    rpt->setData(rows);

    const QString printed = dateText(QDate::currentDate(), QStringLiteral("dd/mm/yyyy"));
    if (d.invoiceLayout) {
        report::Band &header = rpt->pageHeader(8);
        header.text(QStringLiteral("Printed on :")).at(0, 1);
        header.text(printed).at(22, 1);
        // Computed while rendering, because the page number is not known when the layout is built;
        // the print date beside it is fixed now.
        header.computed([](const report::Context &ctx) { return QStringLiteral("Page : %1").arg(ctx.pageNumber()); })
            .rightTo(c.width, 1);
        rpt->titleBand(12)
            .text(QStringLiteral("G.S.T. invoice basis audit report for : ") + data.company.busName)
            .centreAcross(2)
            .size(12)
            .bold();
    } else {
        report::Band &header = rpt->pageHeader(21);
        header.text(QStringLiteral("Printed on :")).at(0, 1);
        header.text(printed).at(22, 1);
        header.text(QStringLiteral("G.S.T. Audit Report")).centreAcross(1).size(12).bold();
        header.computed([](const report::Context &ctx) { return QStringLiteral("Page No. : %1").arg(ctx.pageNumber()); })
            .rightTo(c.width, 1);
        header.text(data.company.busName).centreAcross(7).bold();
        header.text(QStringLiteral("Transactions between ") + dateText(data.from, ui::shortDateMask())
                    + QStringLiteral(" and ") + dateText(data.to, ui::shortDateMask()))
            .centreAcross(13);
        report::Band &columns = rpt->columnHeader(7);
        columns.ruleBottom();
        columns.text(QStringLiteral("Account/Reason")).at(c.ref, 1).bold();
        columns.text(QStringLiteral("Description")).at(c.text, 1).bold();
        columns.text(QStringLiteral("Date")).at(c.date, 1).bold();
        columns.text(QStringLiteral("Amount")).rightTo(c.amountRight, 1).bold();
        columns.text(QStringLiteral("G.S.T. ")).rightTo(c.gstRight, 1).bold();
    }

    // The banner of each side of the invoice report.
    if (d.invoiceLayout) {
        report::Group &sideGroup = rpt->addGroup(QStringLiteral("SIDE"));
        sideGroup.header(10).computed([shared](const report::Context &ctx) -> QVariant {
            // SIDE is -1 for sections ahead of the first banner, which must not be used as an
            // index, so they get an empty text.
            const int at = int(ctx.num(QStringLiteral("SIDE")));
            return at >= 0 ? shared->first.sections[at].banner : QString();
        }).centreAcross(3).bold();
    }

    report::Group &section = rpt->addGroup(QStringLiteral("SECTION"));
    // The explicit return type matters: without it the lambda would return a copy of the section
    // on each call. The reference stays valid because the lambda holds shared.
    const auto sectionOf = [shared](const report::Context &ctx) -> const AuditSection & {
        return shared->first.sections[int(ctx.num(QStringLiteral("SECTION")))];
    };
    // The invoice heading is taller because its column captions sit at 8 mm, below the section
    // title; the landscape layout has them in the column header instead.
    report::Band &heading = section.header(d.invoiceLayout ? 13 : 8);
    heading.computed([sectionOf](const report::Context &ctx) -> QVariant { return sectionOf(ctx).heading; })
        .at(0, 2)
        .bold()
        .underline();
    if (d.invoiceLayout) {
        heading.computed([sectionOf](const report::Context &ctx) -> QVariant { return sectionOf(ctx).refCaption; })
            .at(c.ref, 8)
            .bold();
        heading.computed([sectionOf](const report::Context &ctx) -> QVariant { return sectionOf(ctx).textCaption; })
            .at(c.text, 8)
            .bold();
        heading.text(QStringLiteral("Date")).at(c.date, 8).bold();
        heading.text(QStringLiteral("Amount")).rightTo(c.amountRight, 8).bold();
        heading.text(QStringLiteral("G.S.T.")).rightTo(c.gstRight, 8).bold();
    }

    report::Band &line = rpt->detail(5);
    // Skips the placeholder rows added above for sections without transactions.
    line.onBeforePrint([](const report::Context &ctx) { return ctx.num(QStringLiteral("EMPTY")) == 0.0; });
    line.field(QStringLiteral("REF")).box(c.ref, 0.5, c.text - c.ref - 2);
    line.field(QStringLiteral("TEXT")).box(c.text, 0.5, c.textWidth);
    line.field(QStringLiteral("DATE"), kRowDateMask).at(c.date, 0.5);
    line.field(QStringLiteral("AMOUNT"), kAmountMask).rightTo(c.amountRight, 0.5);
    line.computed(
            [sectionOf](const report::Context &ctx) -> QVariant {
                const double gst = ctx.num(QStringLiteral("GST"));
                return sectionOf(ctx).gstWithoutMask ? QVariant(ui::numberText(gst))
                                                     : QVariant(ui::formatNumber(gst, kAmountMask));
            })
        .rightTo(c.gstRight, 0.5);

    report::Band &footer = section.footer(8);
    footer.ruleTop();
    // Footers print the sums made by readAudit rather than adding up the detail lines, so
    // sectionSums needs an entry for each section that prints.
    const auto sumOf = [shared](const report::Context &ctx) -> const Amounts & {
        return shared->second.sectionSums[int(ctx.num(QStringLiteral("SECTION")))];
    };
    footer.computed([sectionOf](const report::Context &ctx) -> QVariant { return sectionOf(ctx).footer; })
        .at(c.text, 1.5)
        .bold();
    footer.computed([sumOf](const report::Context &ctx) -> QVariant { return sumOf(ctx).amount; }, kAmountMask)
        .rightTo(c.amountRight, 1.5)
        .bold();
    footer.computed([sumOf](const report::Context &ctx) -> QVariant { return sumOf(ctx).gst; }, kAmountMask)
        .rightTo(c.gstRight, 1.5)
        .bold();

    report::Band &summary = rpt->summary(24);
    summary.ruleTop(0.5);
    // Income less expenses, separately for amount and GST: 1000.00 and 150.00 less 400.00 and
    // 60.00 gives 600.00 and 90.00. Expenses above income give a negative balance.
    const Amounts balance{money::roundCents(data.income.amount - data.expenses.amount),
                          money::roundCents(data.income.gst - data.expenses.gst), 0};
    const QList<std::pair<QString, Amounts>> totals{
        {d.incomeCaption, data.income}, {d.expensesCaption, data.expenses}, {d.balanceCaption, balance}};
    // The three lines fall at 3, 9.5 and 16 mm, inside the 24 mm band; a further line would start
    // at 22.5 and need a taller one.
    double y = 3;
    for (const auto &[caption, amounts] : totals) {
        summary.text(caption).at(c.text, y).bold();
        summary.text(ui::formatNumber(amounts.amount, kAmountMask)).rightTo(c.amountRight, y).bold();
        summary.text(ui::formatNumber(amounts.gst, kAmountMask)).rightTo(c.gstRight, y).bold();
        y += 6.5;
    }
    // A period without transactions can have no rows at all, and its summary should still be
    // printed.
    rpt->setPrintIfEmpty(true);
    return rpt;
}

AuditReportForm::AuditReportForm(QWidget *owner, const AuditDefinition &definition)
    : m_owner(owner), m_definition(definition), m_db(db::Database::forAlias(QStringLiteral("KDW")))
{
}

AuditReportForm::~AuditReportForm() = default;

// Reads afresh on each call with the dates and company set at that moment. Blanks around the
// company text are ignored, and text that is not a whole number is read as company 0: " 12 " gives
// 12, "12A" gives 0.
std::optional<report::Document> AuditReportForm::document(db::Error *error) const
{
    bool isNumber = false;
    const int coy = companyText().trimmed().toInt(&isNumber);
    const auto data = readAudit(m_db, m_definition, isNumber ? coy : 0, dStartDate, dEndDate, error);
    if (!data)
        return std::nullopt;
    return auditReport(m_definition, *data)->render();
}

report::PreviewWindow *AuditReportForm::preview()
{
    // Checked before reading, so asking again while the preview is open runs no queries. The
    // caller gets null here without a message, unlike after a failed read.
    if (report::previewIsOpen(m_definition.title))
        return nullptr;
    db::Error error;
    auto doc = document(&error);
    if (!doc) {
        ui::error(QStringLiteral("The audit report could not be read.\n") + error.cause(), 1);
        return nullptr;
    }
    // The pages are moved into the window, so doc must not be used after this. m_owner is a
    // QPointer and passes null if the owner has been destroyed meanwhile.
    report::PreviewWindow *shown = report::openPreview(std::move(*doc), m_owner, {true, report::Zoom::WholePage});
    if (shown)
        shown->removeMinimiseButton();  // never minimised behind the window that asked for it
    return shown;
}

}  // namespace gst
