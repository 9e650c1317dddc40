/*
 * Turns the assets read by scheduleAssets into a printed depreciation schedule. The data is
 * flattened to one list of rows, each tagged with a KIND, and four detail bands share that list by
 * printing just the rows of their own kind. TAllAssetsReport takes its selection from public
 * fields, so these must be set before document(), preview() or print() is called. document()
 * reads, builds and renders; the other two go through readDocument(), which wraps it with the
 * display of a read error, and stop when it gives nothing.
 */
#include "AllAssetsReport.h"

#include "ReportPreview.h"

#include "data/CompanyName.h"
#include "platform/report/ReportOutput.h"

#include "platform/report/Data.h"
#include "platform/report/Preview.h"
#include "platform/ui/Format.h"

namespace ledger {

namespace {

const QString kAmount = QStringLiteral("0.00");
const QString kLongDate = QStringLiteral("d mmmm yyyy");

QString s(const char *text) { return QString::fromLatin1(text); }

// `kind` is captured by value because the callback runs at print time, long after the argument is
// gone. The callback's answer is whether the row's KIND is this band's, so a row added with a new
// KIND prints nowhere until it has a band of its own.
report::Band &kindBand(report::Report &rpt, const QString &kind, double height)
{
    return rpt.detail(height).onBeforePrint([kind](const report::Context &c) { return c.str(s("KIND")) == kind; });
}

}  // namespace

QString allAssetsReportTitle() { return QStringLiteral("All assets report"); }

std::unique_ptr<report::Report> allAssetsReport(const QString &busName, bool oneAsset,
                                                const QList<ScheduleAsset> &assets, const QDate &printedOn)
{
    constexpr double kRight = 190, kEnds = 45, kAmountRight = 130;
    auto rpt = std::make_unique<report::Report>(allAssetsReportTitle());
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    rpt->setExports({report::ExportFormat::Pdf, report::ExportFormat::Csv, report::ExportFormat::Xlsx});

    report::Band &pageHeader = rpt->pageHeader(7);
    pageHeader.text(QStringLiteral("Printed on : ") + ui::formatDate(printedOn, kLongDate)).at(0, 1);
    pageHeader.computed([](const report::Context &c) { return QStringLiteral("Page :") + QLatin1Char(' ') + QString::number(c.pageNumber()); })
        .rightTo(kRight, 1);
    report::Band &title = rpt->titleBand(16);
    title.text(QStringLiteral("Depreciation schedule for:  ") + busName).centreAcross(1).size(13).bold();
    title.text(oneAsset ? QStringLiteral("Selected asset.") : QStringLiteral("All assets")).centreAcross(9);

    // One row per printed line; the totals are summed here, from the very rows printed.
    auto rows = std::make_shared<report::ListData>(
        QStringList{s("KIND"), s("T1"), s("T2"), s("D1"), s("D2"), s("N1"), s("N2"), s("N3")});
    // Summed from the same a.total() that goes into the footer rows, so the summary agrees with
    // the footers: two assets with 150.00 and 75.50 give 225.50.
    double grandTotal = 0.0;
    for (const ScheduleAsset &a : assets) {
        // The columns are shared, and their meaning depends on KIND: D1 and D2 are purchase and
        // disposal here but the period's begin and end in a "line" row, and N1 is price,
        // depreciation or total. The disposed flag decides whether a disposal date shows, since
        // SaveItem leaves DIS_DATE alone when it resets a disposal.
        rows->add({s("asset"), a.itemDesc, {}, a.purDate, a.disposed ? QVariant(a.disDate) : QVariant(), a.purPrice,
                   a.disPrice, a.glDisposal});
        // An asset without schedule rows gets its own block but no heading, lines or footer.
        if (a.rows.isEmpty())
            continue;
        rows->add({s("heading"), {}, {}, {}, {}, {}, {}, {}});
        for (const ScheduleRow &r : a.rows)
            rows->add({s("line"), {}, {}, r.perBeg, r.perEnd, r.depAmount, r.curValue, {}});
        rows->add({s("footer"), {}, {}, {}, {}, a.total(), {}, {}});
        grandTotal += a.total();
    }
    rpt->setData(rows);
    // A company without assets still gets its report, with a total of 0.00.
    rpt->setPrintIfEmpty(true);

    report::Band &asset = kindBand(*rpt, s("asset"), 22).ruleTop();
    asset.text(QStringLiteral("Asset")).at(0, 2).bold();
    asset.field(s("T1")).box(25, 2, 165).bold();
    asset.text(QStringLiteral("Purchased :")).at(0, 8);
    asset.field(s("D1"), kLongDate).at(25, 8);
    asset.text(QStringLiteral("Purchase price :")).at(95, 8);
    asset.field(s("N1"), kAmount).rightTo(160, 8);
    asset.text(QStringLiteral("Disposed of :")).at(0, 14);
    asset.field(s("D2"), kLongDate).at(25, 14);
    asset.text(QStringLiteral("Disposal price :")).at(95, 14);
    asset.field(s("N2"), kAmount).rightTo(160, 14);
    asset.text(QStringLiteral("Gain/Loss on disposal :")).at(95, 19);
    asset.field(s("N3"), kAmount).rightTo(160, 19);
    report::Band &heading = kindBand(*rpt, s("heading"), 7);
    heading.text(QStringLiteral("Year begins")).at(0, 1).bold();
    heading.text(QStringLiteral("Year ends")).at(kEnds, 1).bold();
    heading.text(QStringLiteral("Depreciation amount")).rightTo(kAmountRight, 1).bold();
    heading.text(QStringLiteral("Adjusted tax value")).rightTo(kRight, 1).bold();
    report::Band &line = kindBand(*rpt, s("line"), 5);
    line.field(s("D1"), kLongDate).at(0, 0.5);
    line.field(s("D2"), kLongDate).at(kEnds, 0.5);
    line.field(s("N1"), kAmount).rightTo(kAmountRight, 0.5);
    line.field(s("N2"), kAmount).rightTo(kRight, 0.5);
    report::Band &footer = kindBand(*rpt, s("footer"), 8);
    footer.text(QStringLiteral("Total depreciation for this asset :")).at(kEnds, 1.5).bold();
    footer.field(s("N1"), kAmount).rightTo(kAmountRight, 1.5).bold();
    report::Band &summary = rpt->summary(10).ruleTop();
    summary.text(QStringLiteral("Total Depreciation : ")).at(kEnds, 2).bold();
    // Plain text rather than a data field: the loop above has already finished, so the figure is
    // final here.
    summary.text(ui::formatNumber(grandTotal, kAmount)).rightTo(kAmountRight, 2).bold();
    return rpt;
}

}  // namespace ledger

TAllAssetsReport::TAllAssetsReport(QWidget *owner, const db::Database &db) : m_owner(owner), m_db(db) {}

// Nothing is returned just when the assets cannot be read. A company name that cannot be found
// leaves the title without a name and does not stop the report.
std::optional<report::Document> TAllAssetsReport::document(db::Error *error) const
{
    const auto assets = ledger::scheduleAssets(m_db, iCoyCode, sYearSelected, sAssetCode, error);
    if (!assets)
        return std::nullopt;
    // The code is trimmed here as scheduleAssets trims it, so a code of blanks selects every asset
    // and the subtitle says so.
    const auto rpt = ledger::allAssetsReport(data::companyName(m_db, iCoyCode).value_or(QString()),
                                             !sAssetCode.trimmed().isEmpty(), *assets, QDate::currentDate());
    return rpt->render();
}

// `this` is captured for the length of the read, and the lambda passes on the error pointer it is
// given, so the cause of a failure reaches the message.
std::optional<report::Document> TAllAssetsReport::readDocument() const
{
    return ledger::readOrShow([this](db::Error *error) { return document(error); }, QStringLiteral("The assets could not be read."));
}

// Gives nullptr when there was nothing to show. The document is moved into the preview, so `doc`
// must not be used after that call.
report::PreviewWindow *TAllAssetsReport::preview()
{
    auto doc = readDocument();
    if (!doc)
        return nullptr;
    report::removeMinimiseButtons();
    return ledger::showPreview(std::move(*doc), m_owner);
}

// False when the read failed, otherwise the result of the printing itself.
bool TAllAssetsReport::print()
{
    auto doc = readDocument();
    if (!doc)
        return false;
    report::removeMinimiseButtons();
    return report::printStraight(*doc, m_owner);
}
