#pragma once

// The page shared by the aged debtors and the aged creditors reports over one run of the ageing
// work table WOBDEBT: A4 landscape, a framed title (printed on, company, page, the report's
// heading and date), the column header Current / 30 days / 60 days / 90 Days + / Due, one line
// per row of the run in CLIENTDESC order and a framed line of totals. Saved as PDF, CSV or Excel.
// Each report names its own texts.

#include "data/CompanyName.h"
#include "platform/db/Database.h"
#include "platform/db/RowAccess.h"
#include "platform/report/Report.h"
#include "platform/ui/Format.h"

#include <QDate>

#include <memory>
#include <vector>

namespace debtors {

struct AgedBalancesTexts {
    QString caption;        // the preview's caption
    QString heading;        // the report's heading, followed by the "to" date
    QString nameColumn;     // the heading over CLIENTDESC
    QString printedOnMask;  // the mask of the printed-on date
};

inline std::unique_ptr<report::Report> agedBalancesReport(const db::Database &db, int coyCode,
                                                          const QString &runKey, const QDate &to,
                                                          const AgedBalancesTexts &texts)
{
    const QStringList amounts{QStringLiteral("CURRENT"), QStringLiteral("MTHONE"), QStringLiteral("MTHTWO"),
                              QStringLiteral("MTHTHREE"), QStringLiteral("AMOUNTDUE")};
    constexpr double kFirstAmount = 140;  // right edge of the first amount column, mm
    constexpr double kAmountStep = 30;
    const auto amountRight = [](int column) { return kFirstAmount + kAmountStep * column; };

    auto rpt = std::make_unique<report::Report>(texts.caption);
    rpt->page() = report::PageSetup::a4Landscape().withMargins(10);
    rpt->setExports({report::ExportFormat::Pdf, report::ExportFormat::Csv, report::ExportFormat::Xlsx});

    QList<QVariantMap> rows;
    db::selectRows(db, QStringLiteral("SELECT * FROM WOBDEBT WHERE KEYCODE =:sKeyCode ORDER BY CLIENTDESC"),
                   {{QStringLiteral("sKeyCode"), runKey}}, rows);
    QStringList fields{QStringLiteral("CLIENTDESC")};
    fields << amounts;
    auto data = std::make_shared<report::ListData>(fields);
    auto totals = std::make_shared<std::vector<double>>(amounts.size(), 0.0);
    for (const QVariantMap &row : rows) {
        QVariantList values{row.value(QStringLiteral("CLIENTDESC"))};
        for (int i = 0; i < amounts.size(); ++i) {
            values << row.value(amounts[i]);
            (*totals)[size_t(i)] += row.value(amounts[i]).toDouble();
        }
        data->add(values);
    }
    rpt->setData(data);

    report::Frame frame;
    frame.top = frame.bottom = true;
    frame.width = report::points(2);
    report::Band &title = rpt->titleBand(24);
    title.frame(frame);
    title.text(QStringLiteral("Printed on :")).at(0, 2);
    title.text(ui::formatDate(QDate::currentDate(), texts.printedOnMask)).at(22, 2);
    title.text(data::companyName(db, coyCode).value_or(QString())).centreAcross(2).bold();
    title.computed([](const report::Context &c) { return QStringLiteral("Page : %1").arg(c.pageNumber()); })
        .rightTo(277, 2);
    title.text(texts.heading + ui::formatDate(to, QStringLiteral("dd mmmm yyyy"))).centreAcross(12).size(12).bold();

    report::Band &header = rpt->columnHeader(8);
    header.text(texts.nameColumn).at(0, 2).bold();
    const QStringList headings{QStringLiteral("Current"), QStringLiteral("30 days"), QStringLiteral("60 days"),
                               QStringLiteral("90 Days +"), QStringLiteral("Due")};
    for (int i = 0; i < headings.size(); ++i)
        header.text(headings[i]).rightTo(amountRight(i), 2).bold();

    report::Band &line = rpt->detail(6);
    line.field(QStringLiteral("CLIENTDESC")).box(0, 1, amountRight(0) - kAmountStep - 2);
    for (int i = 0; i < amounts.size(); ++i)
        line.field(amounts[i], QStringLiteral("0.00")).rightTo(amountRight(i), 1);

    report::Band &summary = rpt->summary(9);
    summary.frame(frame);
    summary.text(QStringLiteral("Totals")).at(0, 2).bold();
    for (int i = 0; i < amounts.size(); ++i)
        summary.computed([totals, i](const report::Context &) { return (*totals)[size_t(i)]; }, QStringLiteral("0.00"))
            .rightTo(amountRight(i), 2)
            .bold();
    return rpt;
}

}  // namespace debtors
