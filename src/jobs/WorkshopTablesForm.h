#pragma once

// The workshop tables window: the company's employees and vehicles with their dated rates, work
// types, activity codes and plant items, as the job cards, job estimates and job-costing invoice
// lines read them. It stands in for the workshop system that keeps them where that system is
// not installed: on a data folder without the tables it offers to set them up first, and closes
// when that is declined. Each tab lists its rows; choosing one fills the entry under the list,
// "New" clears it, "Save" writes it and "Delete" removes the row once asked (a code in use stays).
// System settings opens it with iCoyCode.

#include "data/Outcome.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

namespace ui {
class DateEdit;
class Grid;
class NumberEdit;
}  // namespace ui

class TWorkshopTablesForm : public ui::Form {
    Q_OBJECT
public:
    explicit TWorkshopTablesForm(QWidget *parent = nullptr);
    ~TWorkshopTablesForm() override;

    int iCoyCode = 0;

    QTabWidget *PageControl1;
    // Employees
    ui::Grid *EmpGrid;
    QLineEdit *EmpCodeEdit, *FirstNameEdit, *InitialsEdit, *LastNameEdit, *FullNameEdit;
    QCheckBox *ActiveCheck;
    QPushButton *NewEmpBtn, *SaveEmpBtn, *DeleteEmpBtn;
    ui::Grid *RateGrid;
    ui::DateEdit *StartDateEdit;
    ui::NumberEdit *CostEdit[3];
    ui::NumberEdit *ChargeEdit[3];
    QPushButton *NewRateBtn, *SaveRateBtn, *DeleteRateBtn;
    // Work types, activities
    ui::Grid *TypeGrid, *ActivityGrid;
    QLineEdit *TypeCodeEdit, *TypeDescEdit, *ActCodeEdit, *ActDescEdit;
    QPushButton *NewTypeBtn, *SaveTypeBtn, *DeleteTypeBtn, *NewActBtn, *SaveActBtn, *DeleteActBtn;
    // Plant
    ui::Grid *PlantGrid;
    QLineEdit *PltCodeEdit, *PltDescEdit, *PltSuppEdit, *PltTypeEdit;
    ui::NumberEdit *PltCostEdit, *PltChargeEdit;
    QCheckBox *PltActiveCheck;
    QPushButton *NewPltBtn, *SavePltBtn, *DeletePltBtn;
    QPushButton *ExitBtn;

    db::Table EmpTable, RateTable, TypeTable, ActivityTable, PlantTable;

    static QString setUpQuestion()
    {
        return QStringLiteral("This data folder has no workshop tables (employees, rates, work types, activities and "
                              "plant).  Set them up now?");
    }
    static QString confirmDeleteText() { return QStringLiteral("Confirm you want to delete this entry?"); }

protected:
    void formActivate(bool first) override;
    void formClose() override;

private:
    void openTables();
    void showEmployee();
    void showRate();
    void showCoded(db::Table &table, QLineEdit *code, QLineEdit *desc, const QString &descField);
    void showPlant();
    // Writes through a routine and shows the row written.
    void saved(db::Table &table, const data::Outcome &outcome);
    void removeRow(db::Table &table, const std::function<data::Outcome(qint64 recNo)> &remove);

    qint64 m_emp = 0, m_rate = 0, m_type = 0, m_activity = 0, m_plant = 0;
};
