#pragma once

// The plant line editor "Add/Edit plant items" of the active estimate: a plant item, an
// activity, a description and units charged at the plant item's cost and charge rates. Typing
// the plant item or the activity looks it up; typing the units works out the amounts. "&Save"
// checks the entry and writes it through the estimate routines; a line that cannot be written is
// reported and stays on screen.

#include "EstimateLineForm.h"

namespace ui {
class NumberEdit;
}

class TPltQuoteForm : public EstimateLineForm {
    Q_OBJECT
public:
    explicit TPltQuoteForm(QWidget *parent = nullptr);

    bool bValidEntry = false;  // plant item found
    bool bValidJob = false;    // activity found
    QString Msg;
    double dCostRate = 0.0;
    double dCharRate = 0.0;

    QLineEdit *PltCodeEdit;    // "Plant item :"
    QPushButton *PltSrchBtn;
    QLabel *PltNameLabel;
    QLineEdit *JobCodeEdit;    // "Activity Code"
    QPushButton *JobSrchBtn;
    QLabel *JobNameLabel;
    QLineEdit *DescEdit;       // "Description"
    ui::NumberEdit *UnitsEdit; // "Units"
    ui::NumberEdit *CostEdit;  // "Cost"
    ui::NumberEdit *ChargeEdit;  // "Charge"

    static QString unitsNeededText() { return QStringLiteral("Please enter the number of charge units!"); }

protected:
    void formActivate(bool first) override;
    bool codesValid() const override { return bValidEntry && bValidJob; }
    void clearEntry() override;
    bool saveEntry() override;

private:
    void FindPlantItem();
    void FindJobCode();
    void CalcCharges();

    bool m_showing = false;
};
