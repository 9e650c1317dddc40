#pragma once

// The invoiced-sales graph "Stock invoiced sales graph for: " and the company's name: for one
// item (typed, picked, or reached with the navigator; the company's first at opening) and two
// dates (the last 30 days at first), two bar series per day with invoices: "Sale value" (the
// lines' net amounts) and "No. of units". Only the company's own invoices count. The opener sets
// iCoyCode.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class QChart;
class QChartView;

namespace ui {
class DateEdit;
class Navigator;
}  // namespace ui

class TTCStockInvGraph : public ui::Form {
    Q_OBJECT
public:
    explicit TTCStockInvGraph(QWidget *parent = nullptr);
    ~TTCStockInvGraph() override;

    int iCoyCode = 0;

    QLineEdit *MatCodeEdit;       // "Selected stock item : "
    QPushButton *PickerBtn;
    QLabel *MatDescLabel;
    ui::DateEdit *StartDatePicker;  // "Invoices between : "
    ui::DateEdit *EndDatePicker;    // "and : "
    ui::Navigator *DBNavigator1;
    QChartView *ChartView;
    QPushButton *CloseBtn;        // "Close"

    db::Query ItemsQuery;

    QChart *chart() const;
    // The item the chart shows now.
    QString shownCode() const { return m_code; }

protected:
    void formActivate(bool first) override;

private:
    void codeChanged();
    void refreshChart();
    void PickerBtnClick();

    QString m_code;
};
