#pragma once

// The stock line maintenance "Stock line maintenance for :  " + the company's name: the
// company's lines (code and description) with a navigator, the groups of the current line in a
// list with theirs, and a panel for adding or editing a group (code, description, sale on with
// its percentage and days, sales tax). Opened by the stock items window and by the "New" of the
// line and group pickers; the opener sets iCoyCode and reads nothing back.
//
// States: browsing, adding or editing a line, adding or editing a group. "New", "Edit", "New
// group" and "Edit group" leave browsing; a save, a refused duplicate and "Cancel" come back; a
// save that fails stays with what was typed. Deletions ask nothing: a line with groups and a
// group an item uses are refused (stock/StockLineRecords.h).

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
class Grid;
class Navigator;
class NumberEdit;
}  // namespace ui

class TStockControlForm : public ui::Form {
    Q_OBJECT
public:
    explicit TStockControlForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    enum class State { Browsing, AddingLine, EditingLine, AddingGroup, EditingGroup };
    State state() const { return m_state; }

    QGroupBox *LineGroup;          // " Current Stock Line Configuration "
    QLineEdit *LineCodeEdit;       // "Line Code : "
    QLineEdit *LineDescEdit;       // "Description :"
    ui::Navigator *LineNavigator;
    ui::Grid *GroupsGrid;
    ui::Navigator *GroupNavigator;
    QPushButton *NewBtn;
    QPushButton *EditBtn;
    QPushButton *SaveBtn;
    QPushButton *CancelBtn;
    QPushButton *DeleteBtn;
    QPushButton *NewGroupBtn;
    QPushButton *EditGroupBtn;
    QPushButton *DeleteGroupBtn;
    QPushButton *ExitBtn;
    QGroupBox *GroupPanel;         // "Adding new group." / "Editing group."
    QLineEdit *GrpCodeEdit;        // "Code :"
    QLineEdit *GrpDescEdit;        // "Description :"
    QCheckBox *SaleOnCheck;        // " Sale on"
    ui::NumberEdit *PercentEdit;   // "Percent :"
    ui::DateEdit *SaleStartPicker; // "Sale between :"
    ui::DateEdit *SaleEndPicker;   // "and :"
    QCheckBox *TaxCheck;           // "Sales tax enabled"
    QPushButton *SaveGroupBtn;     // "Save group"
    QPushButton *CancelGroupBtn;   // "Cancel"

    db::Table LinesTable;
    db::Table GroupsTable;

    static QString noLineText() { return QStringLiteral("You must create a stock line first"); }
    static QString nothingToDeleteText() { return QStringLiteral("Nothing to delete."); }

protected:
    void formShow() override;
    bool formCanClose() override;

private:
    void setState(State state);
    void lineMoved();
    void showLine();
    void showGroup();
    void showSaleFields();
    void clearGroupBoxes();
    void NewClick();
    void EditClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();
    void NewGroupClick();
    void EditGroupClick();
    void SaveGroupClick();
    void CancelGroupClick();
    void DeleteGroupClick();
    void SaleOnClick(bool ticked);
    QString currentLineCode() const;

    State m_state = State::Browsing;
    QFormLayout *m_groupFields = nullptr;
};
