#pragma once

// The list dialog "Stock report selection.": the full stock list of the company in one of five
// layouts (stock/StockListReports.h). "  Define Format  " chooses "By lines and groups" (the
// default) or "No grouping"; "Export as text" takes the bare export layout instead and hides the
// format; "No discontinued items." (ticked at opening) leaves discontinued items out of the
// ungrouped and export layouts. A clothing shop (bHasclothing) gets the clothing layouts.
// "Preview " and "Print" refuse while a preview titled "Stock report" is open, and "Exit" waits
// for it to close. The opener sets iCoyCode and bHasclothing.

#include "StockListReports.h"

#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QPushButton>

#include <memory>

namespace ui {
class RadioGroup;
}

class TStockRptsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TStockRptsForm(QWidget *parent = nullptr);
    ~TStockRptsForm() override;

    int iCoyCode = 0;
    bool bHasclothing = false;

    ui::RadioGroup *FormatGroup;  // "  Define Format  "
    QCheckBox *ExportCheck;       // "Export as text"
    QCheckBox *NoDisCheck;        // "No discontinued items."
    QPushButton *PreviewBtn;      // "Preview "
    QPushButton *PrintBtn;        // "Print"
    QPushButton *ExitBtn;         // "Exit"

    // The report the choices name, not yet opened.
    std::unique_ptr<stock::StockListReport> chosenReport() const;

    static QString runningText() { return QStringLiteral("The report is already running.  Reselect it."); }
    static QString stillRunningText() { return QStringLiteral("The stock report is still running.  Close it."); }

protected:
    bool formCanClose() override;

private:
    void run(bool preview);
};
