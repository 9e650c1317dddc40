#pragma once

// The booking reasons of a company (its standard services of type "POS"): a list of code and
// description, and an edit panel shown while a reason is added ("Add F2") or its description
// changed ("Edit F3"). A code is checked as it is left and again on "Save F4"; "Delete F6"
// deletes the current reason at once unless the point of sale has set up its items. The window
// stays open while a reason is being added or changed. The opener sets iCoyCode.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TPOSServiceForm : public ui::Form {
    Q_OBJECT
public:
    explicit TPOSServiceForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QGroupBox *EditPanel;      // "  Maintain services "
    QLineEdit *CodeEdit;       // "Code:"
    QLineEdit *DescEdit;       // "Description :"
    QCheckBox *HasMenuCheck;   // "Has standard service set up."
    QPushButton *AddBtn;       // "Add F2"
    QPushButton *EditBtn;      // "Edit F3"
    QPushButton *SaveBtn;      // "Save F4"
    QPushButton *CancelBtn;    // "Cancel F5"
    QPushButton *DeleteBtn;    // "Delete F6"
    QPushButton *BackBtn;      // "Back"

    db::Table ServiceTable;

    ui::RecordMode mode() const { return m_mode; }

protected:
    void formActivate(bool first) override;
    bool formCanClose() override { return m_mode == ui::RecordMode::Browsing; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setMode(ui::RecordMode mode);
    void showReason();
    // Leaving the code box while adding: whether the code may be saved.
    bool checkCode(bool say);
    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();

    ui::RecordMode m_mode = ui::RecordMode::Browsing;
};
