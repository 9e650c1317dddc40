#include "AgedDebtReport.h"

#include "creditors/RowAccess.h"
#include "data/CompanyName.h"
#include "platform/ui/Format.h"

namespace debtors {

namespace {

const QStringList kAmounts{QStringLiteral("CURRENT"), QStringLiteral("MTHONE"), QStringLiteral("MTHTWO"),
                           QStringLiteral("MTHTHREE"), QStringLiteral("AMOUNTDUE")};
constexpr double kFirstAmount = 140;  // right edge of the first amount column, mm
constexpr double kAmountStep = 30;

double amountRight(int column) { return kFirstAmount + kAmountStep * column; }

}  // namespace

QString debtorsPreviewCaption() { return QStringLiteral("Debtors"); }

std::unique_ptr<report::Report> agedDebtReport(const db::Database &db, int coyCode, const QString &runKey,
                                               const QDate &endDate)
{
    auto rpt = std::make_unique<report::Report>(debtorsPreviewCaption());
    rpt->page() = report::PageSetup::a4Landscape().withMargins(10);
    rpt->setExports({report::ExportFormat::Pdf, report::ExportFormat::Csv, report::ExportFormat::Xlsx});

    QList<QVariantMap> rows;
    creditors::selectRows(db, QStringLiteral("SELECT * FROM WOBDEBT WHERE KEYCODE =:sKeyCode ORDER BY CLIENTDESC"),
                          {{QStringLiteral("sKeyCode"), runKey}}, rows);
    QStringList fields{QStringLiteral("CLIENTDESC")};
    fields << kAmounts;
    auto data = std::make_shared<report::ListData>(fields);
    auto totals = std::make_shared<std::vector<double>>(kAmounts.size(), 0.0);
    for (const QVariantMap &row : rows) {
        QVariantList values{row.value(QStringLiteral("CLIENTDESC"))};
        for (int i = 0; i < kAmounts.size(); ++i) {
            values << row.value(kAmounts[i]);
            (*totals)[size_t(i)] += row.value(kAmounts[i]).toDouble();
        }
        data->add(values);
    }
    rpt->setData(data);

    report::Frame frame;
    frame.top = frame.bottom = true;
    frame.width = report::points(2);
    report::Band &title = rpt->titleBand(24);
    title.frame(frame);
    title.text(ui::formatDate(QDate::currentDate(), ui::shortDateMask())).at(22, 2);
    title.text(QStringLiteral("Printed on :")).at(0, 2);
    title.text(data::companyName(db, coyCode).value_or(QString())).centreAcross(2).bold();
    title.computed([](const report::Context &c) { return QStringLiteral("Page : %1").arg(c.pageNumber()); }).rightTo(277, 2);
    title.text(QStringLiteral("Aged Debtors Report - to  ") + ui::formatDate(endDate, QStringLiteral("dd mmmm yyyy")))
        .centreAcross(12)
        .size(12)
        .bold();

    report::Band &header = rpt->columnHeader(8);
    header.text(QStringLiteral("Customer")).at(0, 2).bold();
    const QStringList headings{QStringLiteral("Current"), QStringLiteral("30 days"), QStringLiteral("60 days"),
                               QStringLiteral("90 Days +"), QStringLiteral("Due")};
    for (int i = 0; i < headings.size(); ++i)
        header.text(headings[i]).rightTo(amountRight(i), 2).bold();

    report::Band &line = rpt->detail(6);
    line.field(QStringLiteral("CLIENTDESC")).box(0, 1, amountRight(0) - kAmountStep - 2);
    for (int i = 0; i < kAmounts.size(); ++i)
        line.field(kAmounts[i], QStringLiteral("0.00")).rightTo(amountRight(i), 1);

    report::Band &summary = rpt->summary(9);
    summary.frame(frame);
    summary.text(QStringLiteral("Totals")).at(0, 2).bold();
    for (int i = 0; i < kAmounts.size(); ++i)
        summary.computed([totals, i](const report::Context &) { return (*totals)[size_t(i)]; }, QStringLiteral("0.00"))
            .rightTo(amountRight(i), 2)
            .bold();
    return rpt;
}

}  // namespace debtors
