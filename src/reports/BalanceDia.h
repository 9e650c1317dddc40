#pragma once

// The balance sheet dialog: a year ("For the year from :" ... "to :") and the balance sheet
// report previewed ("Balance sheet") or printed. Opened with iCoyCode; returns nothing. Every
// activation, also when a preview closes, sets the dates back to the current financial year up
// to today.

#include "platform/ui/Form.h"

#include <QLabel>
#include <QPushButton>

namespace ui {
class DateEdit;
}

class TBalanceDiaForm : public ui::Form {
    Q_OBJECT
public:
    explicit TBalanceDiaForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    ui::DateEdit *FromDatePicker;
    ui::DateEdit *ToDatePicker;
    QPushButton *PrintBtn;
    QPushButton *PreviewBtn;
    QPushButton *ExitBtn;
    QLabel *HelpLabel;

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;

private:
    void showReport(bool print);
};
