/*
 * Draws one of three bar charts and prints it as a picture. On showing, the form picks its figures
 * by iGraph, turns them into bar sets over a shared list of categories, and puts a newly built
 * chart in the view in place of the old one. The company, graph and dates must be set before the
 * form is shown, because they are read only then. Printing grabs the view as it stands, under the
 * window title made at the same time.
 */
#include "BankGraph.h"

#include "data/CompanyName.h"

#include "BankGraphs.h"

#include "platform/report/ReportOutput.h"

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/Format.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QValueAxis>

namespace {

// A bar set has no labels of its own: its values match the categories by position. So a value is
// added for every category, 0 where no bar has that label. With categories 100 and 200 and a
// single bar of 50 for 200, the set holds 0, 50.
void addSet(QBarSeries *series, const QString &name, const QStringList &categories, const QList<banking::GraphBar> &bars)
{
    auto *set = new QBarSet(name);
    for (const QString &category : categories) {
        double value = 0.0;
        for (const banking::GraphBar &bar : bars)
            if (bar.label == category)
                value = bar.value;
        *set << value;
    }
    series->append(set);
}

}  // namespace

TBankGraphForm::TBankGraphForm(QWidget *parent) : ui::Form(parent)
{
    resize(760, 520);
    ChartView = add(body(), {}, QStringLiteral("ChartView"), new QChartView);
    ChartView->setRenderHint(QPainter::Antialiasing);
    auto *buttons = addRow();
    buttons->addStretch();
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { PrintClick(); });
    bindKey(Qt::Key_F7, PrintBtn);
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

QChart *TBankGraphForm::chart() const { return ChartView->chart(); }

void TBankGraphForm::formShow()
{
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    const QString busName = data::companyName(db, iCoyCode).value_or(QString());
    // The bounds are shown as inclusive because the queries include both end dates.
    const QString range = QStringLiteral(" from ") + ui::formatDate(dFrom, QStringLiteral("dd mmm yyyy"))
                          + QStringLiteral(" to ") + ui::formatDate(dTo, QStringLiteral("dd mmm yyyy"));

    auto *series = new QBarSeries;
    QStringList categories;
    if (iGraph == TransSource) {
        m_heading = QStringLiteral("Bank transactions by source") + range;
        const QList<banking::GraphBar> bars = banking::totalsBySource(db, iCoyCode, dFrom, dTo);
        for (const banking::GraphBar &b : bars)
            categories << b.label;
        addSet(series, QStringLiteral("Amount"), categories, bars);
    } else if (iGraph == LedgerTrans) {
        m_heading = QStringLiteral("Ledger transactions") + range;
        const banking::LedgerTotals totals = banking::ledgerTotals(db, iCoyCode, dFrom, dTo);
        // Income and expense may cover different accounts, so the axis takes the union of both,
        // each label once.
        for (const banking::GraphBar &b : totals.income + totals.expense)
            if (!categories.contains(b.label))
                categories << b.label;
        // Joining the lists puts accounts with only expenses last: income 100, 300 and expense 200
        // give 100, 300, 200. Sorting restores the order, as text, so "1000" comes before "200".
        // It must be done before addSet(), which fills values by position.
        categories.sort();
        addSet(series, QStringLiteral("Income"), categories, totals.income);
        addSet(series, QStringLiteral("Expense"), categories, totals.expense);
    } else {
        // Any other iGraph value ends here; balances are current, so the dates are not used.
        m_heading = QStringLiteral("Bank account balances");
        const QList<banking::GraphBar> bars = banking::accountBalances(db, iCoyCode);
        for (const banking::GraphBar &b : bars)
            categories << b.label;
        addSet(series, QStringLiteral("Balance"), categories, bars);
    }
    setWindowTitle(m_heading + QStringLiteral(" : ") + busName);

    auto *chart = new QChart;
    chart->setTitle(m_heading);
    chart->addSeries(series);
    auto *axisX = new QBarCategoryAxis;
    axisX->append(categories);
    chart->addAxis(axisX, Qt::AlignBottom);
    // An axis can be attached only once both it and the series belong to the chart.
    series->attachAxis(axisX);
    auto *axisY = new QValueAxis;
    axisY->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    // A legend helps only when income and expense stand side by side; a single set is explained by
    // the heading.
    chart->legend()->setVisible(series->count() > 1);
    // setChart() takes over the new chart but hands the previous one back to the caller, so it is
    // fetched first and deleted after the swap.
    QChart *old = ChartView->chart();
    ChartView->setChart(chart);
    delete old;
}

void TBankGraphForm::PrintClick()
{
    const QImage picture = ChartView->grab().toImage();
    report::Report rpt(windowTitle());
    rpt.page() = report::PageSetup::a4Landscape().withMargins(10);
    report::Band &band = rpt.titleBand(185);
    band.text(windowTitle()).at(0, 0).size(12).bold();
    // A4 landscape less 10 on each side leaves 277 by 190; the picture ends at 10 + 170 = 180,
    // inside the band of 185.
    band.image(picture).box(0, 10, 277, 170);
    report::printStraight(rpt.render(), this);
}
