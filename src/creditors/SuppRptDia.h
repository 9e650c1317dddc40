#pragma once

// The supplier charges report dialog: all suppliers or one, all charges or only the unpaid or
// the paid ones, the detailed report (each charge with its lines) or the summary (one line per
// supplier), charges received between two dates; previewed or printed straight. The opener
// sets iCoyCode; nothing is returned.

#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace report {
class Report;
}
namespace ui {
class DateEdit;
class RadioGroup;
}  // namespace ui

class TSuppRptDiaForm : public ui::Form {
    Q_OBJECT
public:
    explicit TSuppRptDiaForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    ui::RadioGroup *SuppRadio;    // All suppliers / One supplier
    QLineEdit *SuppEdit;
    QPushButton *SpeedButton1;    // supplier picker
    QLabel *SuppNameLabel;
    ui::RadioGroup *StatusRadio;  // All / Unpaid / Paid
    ui::RadioGroup *KindRadio;    // Detail / Summary
    ui::DateEdit *FromDatePicker;
    ui::DateEdit *ToDatePicker;
    QPushButton *BitBtn1;  // Print
    QPushButton *BitBtn2;  // Preview
    QPushButton *BitBtn3;  // Exit

protected:
    void formActivate(bool first) override;

private:
    std::unique_ptr<report::Report> buildReport();
    void PrintClick();
    void PreviewClick();
    void PickSupplierClick();
    void lookUpSupplier();
};
