#pragma once

// The requisition window "Maintaining requisitions for :  " + the company's name: the
// company's requisitions (number, who by, reason, date, "Draw down stock") with a navigator and
// a search list, their lines (item code, description, quantity) and a panel for the line being
// added or edited. The stock items window opens it with iCoyCode and reads nothing back.
//
// Three modes: browsing; a requisition being added or edited ("Add F2" takes the next stock
// order number at once as "REQ-" n; "Save F4" / "Cancel F5"); a line being added or edited
// ("Add F10", "Edit F11"; the panel's "Save" / "Cancel"). The line buttons wait for a
// requisition. The writes and the stock they move are ordering/RequisitionRecords.h's.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

namespace ui {
class DateEdit;
class Grid;
class Navigator;
}  // namespace ui

class TRequisitionForm : public ui::Form {
    Q_OBJECT
public:
    explicit TRequisitionForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    enum class Mode { Browsing, AddingRequisition, EditingRequisition, AddingLine, EditingLine };
    Mode mode() const { return m_mode; }

    QPushButton *SearchBtn;
    QPushButton *AddBtn;           // "Add F2"
    QPushButton *EditBtn;          // "Edit F3"
    QPushButton *SaveBtn;          // "Save F4"
    QPushButton *CancelBtn;        // "Cancel F5"
    QPushButton *DeleteBtn;        // "Delete F6"
    ui::Navigator *DBNavigator1;
    QGroupBox *ReqGroup;           // "  Requisition  "
    QLineEdit *ReqNoEdit;          // "Number :"
    QLineEdit *WhoEdit;            // "Who by : "
    QLineEdit *ReasonEdit;         // "Reason :"
    ui::DateEdit *DatePicker;      // "Date :"
    QCheckBox *DrawDownCheck;      // "Draw down stock"
    ui::Grid *LinesGrid;
    QPushButton *AddLineBtn;       // "Add F10"
    QPushButton *EditLineBtn;      // "Edit F11"
    QPushButton *DeleteLineBtn;    // "Delete F12"
    QLabel *CaptionPanel;          // "Adding to requisition." / "Editing requisition item."
    QGroupBox *DetailsGroup;       // "  Details  "
    QLineEdit *StockCodeEdit;      // "Stock Code :"
    QPushButton *ItemBtn;          // the item picker
    QLabel *ItemDescLabel;         // the item's description or "Could not find that stock item."
    QLineEdit *QuantityEdit;       // "Quantity"
    QPushButton *LineSaveBtn;      // "Save"
    QPushButton *LineCancelBtn;    // "Cancel"
    QPushButton *PrintBtn;
    QPushButton *ReportBtn;
    QPushButton *ExitBtn;

    db::Table ReqTable;
    db::Table LinesTable;

protected:
    void formShow() override;
    bool formCanClose() override;

private:
    void setMode(Mode mode);
    bool hasRequisition() const;
    void DisplayRequisition();
    void showLine();
    void codeChanged();
    void SearchBtnClick();
    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void AddLineBtnClick();
    void EditLineBtnClick();
    void DeleteLineBtnClick();
    void LineSaveBtnClick();
    void LineCancelBtnClick();
    void ItemBtnClick();
    void PrintBtnClick();
    void ReportBtnClick();

    Mode m_mode = Mode::Browsing;
    bool m_itemFound = false;
};
