/*
 * Draws one item's invoiced sales per day as a bar chart and redraws it when the item or a date
 * changes. Typing, the picker and the navigator all write to MatCodeEdit, whose change signal runs
 * codeChanged(); once the text matches an item, that becomes m_code and refreshChart() builds the
 * chart for it. Date changes go to refreshChart() directly. ItemsQuery feeds the navigator and
 * lends its database to the other statements.
 */
#include "TCStockInvGraph.h"

#include "ItemPickers.h"
#include "StockCard.h"

#include "data/CompanyName.h"

#include "platform/db/RowAccess.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Navigator.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>

TTCStockInvGraph::TTCStockInvGraph(QWidget *parent)
    : ui::Form(parent), ItemsQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Stock invoiced sales graph for: "));
    resize(900, 600);
    auto *item = addRow();
    MatCodeEdit = addEdit(item, QStringLiteral("Selected stock item : "), QStringLiteral("MatCodeEdit"));
    MatCodeEdit->setMaxLength(25);
    PickerBtn = addButton(item, QStringLiteral("..."), QStringLiteral("PickerBtn"), [this] { PickerBtnClick(); });
    MatDescLabel = addLabel(item, QString(), QStringLiteral("MatDescLabel"));
    MatDescLabel->setMinimumWidth(300);
    item->addStretch();
    auto *dates = addRow();
    StartDatePicker = addDateEdit(dates, QStringLiteral("Invoices between : "), QStringLiteral("StartDatePicker"));
    StartDatePicker->setMask(QStringLiteral("dddd, d mmmm yyyy"));
    EndDatePicker = addDateEdit(dates, QStringLiteral("and : "), QStringLiteral("EndDatePicker"));
    EndDatePicker->setMask(QStringLiteral("dddd, d mmmm yyyy"));
    DBNavigator1 = addNavigator(dates, QStringLiteral("DBNavigator1"));
    DBNavigator1->setButtons(ui::Navigator::moves());
    DBNavigator1->setQuery(&ItemsQuery);
    dates->addStretch();
    ChartView = add(body(), {}, QStringLiteral("ChartView"), new QChartView);
    ChartView->setRenderHint(QPainter::Antialiasing);
    auto *buttons = addRow();
    buttons->addStretch();
    CloseBtn = addButton(buttons, QStringLiteral("Close"), QStringLiteral("CloseBtn"), [this] { close(); });

    connect(MatCodeEdit, &QLineEdit::textChanged, this, [this] { codeChanged(); });
    // Stepping through the items only changes the text; the description and the chart follow from
    // the text's own signal.
    connect(&ItemsQuery, &db::Query::afterScroll, this, [this] {
        if (ItemsQuery.isOpen() && !ItemsQuery.isEmpty())
            MatCodeEdit->setText(ItemsQuery.str(QStringLiteral("MATCODE")).trimmed());
    });
    connect(StartDatePicker, &ui::DateEdit::dateChanged, this, [this] { refreshChart(); });
    connect(EndDatePicker, &ui::DateEdit::dateChanged, this, [this] { refreshChart(); });
}

TTCStockInvGraph::~TTCStockInvGraph() = default;

// The pointer holds only until the next refresh, which deletes the chart.
QChart *TTCStockInvGraph::chart() const { return ChartView->chart(); }

// The set-up runs on the first activation only. Repeating it each time the window regains focus
// would throw away the user's item and dates.
void TTCStockInvGraph::formActivate(bool first)
{
    if (!first)
        return;
    const db::Database db = ItemsQuery.database();
    if (const auto name = data::companyName(db, iCoyCode))
        setWindowTitle(QStringLiteral("Stock invoiced sales graph for: ") + *name);
    {
        // Setting the default dates would otherwise ask for a redraw for each picker. The blockers
        // end with this block, so later changes by the user are noticed.
        const QSignalBlocker blockStart(StartDatePicker), blockEnd(EndDatePicker);
        // On 31 March the range starts at 1 March.
        StartDatePicker->setDate(QDate::currentDate().addDays(-30));
        EndDatePicker->setDate(QDate::currentDate());
    }
    // In ROWID order, so the navigator follows the table's row order and not the codes'
    // alphabetical order.
    ItemsQuery.setSql(QStringLiteral("SELECT MATCODE FROM MATERIALS WHERE COYCODE = :iCoyCode ORDER BY ROWID"));
    ItemsQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    if (!ItemsQuery.open()) {
        ui::error(ItemsQuery.lastError().cause());
        return;
    }
    ItemsQuery.first();
    // This draws the first chart. If the scroll handler has already set the same text, QLineEdit
    // sends no second change signal and nothing is drawn twice.
    if (!ItemsQuery.isEmpty())
        MatCodeEdit->setText(ItemsQuery.str(QStringLiteral("MATCODE")).trimmed());
}

// Runs on each edit of the text, so unfinished codes are normal. While "AB12" is typed, "A" and
// "AB" usually match nothing, and the previous item's description and chart stay until a code
// matches. An empty text clears the description but leaves m_code and the chart.
void TTCStockInvGraph::codeChanged()
{
    const QString code = MatCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        MatDescLabel->clear();
        return;
    }
    const auto item = db::selectRow(ItemsQuery.database(),
                                    QStringLiteral("SELECT MATCODE, MATDESC FROM MATERIALS WHERE COYCODE = :iCoyCode "
                                                   "AND MATCODE = :sMatCode"),
                                    {{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("sMatCode"), code}});
    if (!item)
        return;
    // Only a code found in the table gets here, so m_code always names an item of this company.
    m_code = item->value(QStringLiteral("MATCODE")).toString().trimmed();
    MatDescLabel->setText(item->value(QStringLiteral("MATDESC")).toString().trimmed());
    refreshChart();
}

// Builds a complete new chart each time instead of updating the old one. Before the first item is
// found there is nothing to draw, so it returns at once.
void TTCStockInvGraph::refreshChart()
{
    if (m_code.isEmpty())
        return;
    bool ok = true;
    const QList<stock::DaySales> days = stock::readInvoicedSalesByDay(ItemsQuery.database(), iCoyCode, m_code,
                                                                      StartDatePicker->date(), EndDatePicker->date(), &ok);
    if (!ok)
        ui::error(ItemsQuery.lastError().cause());
    auto *value = new QBarSet(QStringLiteral("Sale value"));
    auto *units = new QBarSet(QStringLiteral("No. of units"));
    QStringList categories;
    // The labels and both bar sets are filled in step, because the bars are matched to the
    // categories by position. The axis has a slot for each entry returned, not for each date of
    // the range.
    for (const stock::DaySales &day : days) {
        categories << ui::formatDate(day.day, ui::shortDateMask());
        *value << day.value;
        *units << day.units;
    }
    // Ownership passes upwards: the series takes the sets, and the chart takes the series and the
    // axes, so deleting the chart frees them all.
    auto *series = new QBarSeries;
    series->append(value);
    series->append(units);
    // Each bar a fifth of its day's slot, the pair side by side.
    series->setBarWidth(0.4);

    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Selected stock item - invoiced sales"));
    chart->addSeries(series);
    auto *axisX = new QBarCategoryAxis;
    axisX->append(categories);
    axisX->setTitleText(QStringLiteral("Date"));
    // An axis has to be added to the chart before the series can be attached to it.
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    // Both sets share this axis: a day with 4 units worth 200.00 shows bars of 4 and 200 on the
    // same scale.
    auto *axisY = new QValueAxis;
    axisY->setTitleText(QStringLiteral("No. of Units / Amount"));
    axisY->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    // A range without invoices shows the title and the legend over an empty plot.
    axisX->setVisible(!categories.isEmpty());
    axisY->setVisible(!categories.isEmpty());
    // QChartView does not delete a chart that is replaced, so the old one is fetched first and
    // deleted once the view has let go of it.
    QChart *old = ChartView->chart();
    ChartView->setChart(chart);
    delete old;
}

void TTCStockInvGraph::PickerBtnClick()
{
    const stock::PickedItem picked = stock::pickStockItem(this, iCoyCode, true);
    // Cancelling the picker leaves the item and the chart as they are.
    if (picked.bSelected)
        MatCodeEdit->setText(picked.CodeHolder);
}
