#pragma once

// The job-costing line editor, opened by the invoice window for a job invoice when job costing
// is installed: one line of the invoice on one of three tabs, every line carrying the invoice's
// job card (CLIJOBNO, CLIJOBCOY):
// - "General and stock ": a stock or free line, as the invoice line editor enters it but without
//   a discount limit, an item prompt or tax added to prices;
// - " Labour  ": an employee's hours at the employee's rate in force for normal time, overtime or
//   double time, per hour (the rate times the company's charge units per hour), DETTYPE "E";
// - " Plant": units of a plant item at its charge rate, DETTYPE "P".
// Editing opens only the tab of the line's kind (sDetType "GEN", "EMP" or "PLT"), so an edit
// never changes a line's kind. "Save F2" saves the line of the tab shown with its stock and the
// invoice's totals (InvoiceLineSave.h) and closes; "Cancel F5" closes.
//
// Opened with context, sCliCode, sActType, bBilled and, when editing, sDetType and sJobNo.

#include "JobCostingLines.h"
#include "StockLineEntry.h"

#include "platform/ui/Form.h"

#include <QComboBox>
#include <QTabWidget>

class TLQJCInvoiceDetailsForm : public ui::Form, public invoicing::StockLineEntry {
    Q_OBJECT
public:
    explicit TLQJCInvoiceDetailsForm(QWidget *parent = nullptr);

    QString sDetType;  // editing: "GEN", "EMP" or "PLT"
    QString sJobNo;    // editing: the invoice window's order number (the job card)

    double dUnitsPerHour = 0.0;  // 60 / NOMINUTES
    double dHourlyRate = 0.0;    // of the labour line: the chosen charge rate per hour

    QTabWidget *PageControl1;
    QWidget *GeneralSheet;  // "General and stock "
    QWidget *LabourSheet;   // " Labour  "
    QWidget *PlantSheet;    // " Plant"

    QGroupBox *LabourGroup;
    QLineEdit *EmpCodeEdit;      // "Employee :"
    QPushButton *SpeedButton3;   // the employee picker
    QLabel *EmpNameLabel;
    QComboBox *ComboBox1;        // "Rate :"
    ui::NumberEdit *edEmpUnits;  // "Hours :"
    QLineEdit *DescEdit;         // "Description :"
    ui::NumberEdit *EdDiscount;  // "Discount (%) :"
    ui::NumberEdit *EdChargeAmt; // "Charge amount : "
    ui::NumberEdit *EdTax;       // "Tax : "

    QGroupBox *PlantGroup;
    QLineEdit *EdPlantCode;      // "Code : "
    QPushButton *SpeedButton1;   // the plant picker
    QLabel *PlantDescLabel;
    QLineEdit *EdDesc;           // "Description :"
    ui::NumberEdit *EdUnits;     // "Units :"
    ui::NumberEdit *EdPltDiscount;
    ui::NumberEdit *EdPltCharge; // "Charge amount :"
    ui::NumberEdit *EdPltGSTAmt; // "Tax :"

    QPushButton *SaveBtn;    // "Save F2"
    QPushButton *CancelBtn;  // "Cancel F5"

    // "Save F2" for the tab shown: false when the line was not saved and the editor stays open.
    bool SaveDetails();

    static QString minutesNotSetText();

protected:
    void formActivate(bool first) override;

private:
    enum class Kind { General, Labour, Plant };
    Kind kindShown() const;
    Kind kindEdited() const;
    void openTab(Kind kind);
    void showStoredJobLine(Kind kind);

    void employeeChanged(const QString &code);
    void pickEmployee();
    void pickPlant();
    void computeLabour();
    void plantChanged(const QString &code);
    void computePlant();
    void taxFollowsCharge(ui::NumberEdit *charge, ui::NumberEdit *tax);
    bool discountAllowed(ui::NumberEdit *discount);
    bool saveJobLine(Kind kind);

    std::optional<invoicing::Employee> m_employee;
    QString m_employeeRefusal;
    QList<invoicing::EmployeeRate> m_rates;
    std::optional<invoicing::Plant> m_plant;
    QString m_plantRefusal;
    bool m_minutesSet = true;
};
