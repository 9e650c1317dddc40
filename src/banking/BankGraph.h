#pragma once

// The window of one of the main window's graphs: the chart, "Print" and "Exit". The opener sets
// iCoyCode, the graph (iGraph) and, for the graphs over a period, dFrom and dTo.

#include "platform/ui/Form.h"

#include <QDate>
#include <QPushButton>

class QChart;
class QChartView;

class TBankGraphForm : public ui::Form {
    Q_OBJECT
public:
    enum Graph { Display = 0, TransSource = 1, LedgerTrans = 2 };

    explicit TBankGraphForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    int iGraph = Display;
    QDate dFrom;
    QDate dTo;

    QChartView *ChartView;
    QPushButton *PrintBtn;
    QPushButton *ExitBtn;

    QChart *chart() const;

protected:
    void formShow() override;

private:
    void PrintClick();

    QString m_heading;
};
