#pragma once

// The action editor "Maintaining actions for : " and the customer's name: adds, edits and
// deletes the actions of the customer the customer actions window shows, working on that
// window's list of the customer's actions, which it browses with its own navigator. Its states
// are browsing, adding and editing; "Back" (and Escape) leaves it only while browsing.
//
// - "New F2": every box emptied, starting now and finishing in 30 days, both times "12:00:00".
// - "Edit F3": edits the action shown ("No actions to edit." on an empty list).
// - "Save F4": refused without a reason, or with a start or finish time that is no time of day;
//   a failed post keeps the state and the boxes with "Error occurred while updating.".
// - "Cancel F5" writes nothing; "Delete F6" deletes the action shown at once, without a question.
// - The item code is looked up as it is typed: while adding or editing an item found gives the
//   reason its description, and a discontinued item is reported (it may still be used).
//
// The opener sets iCoycode and the context (LQWarrant.h builds it from its current customer).

#include "ActionRecords.h"

#include "platform/ui/Form.h"
#include "platform/ui/RecordMode.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace db {
class Table;
}

namespace ui {
class DateEdit;
class Navigator;
class NumberEdit;
}  // namespace ui

namespace customers {

// What the editor works on: the customer the customer actions window shows and that window's
// list of the customer's actions (a cursor over CLICONTACT), whose current row is the action
// shown and into which new actions go.
struct ActionEditorContext {
    QString cliCode;
    QString clientCoy;
    QString fullName;
    db::Table *actions = nullptr;
};

}  // namespace customers

class TWarrMainForm : public ui::Form {
    Q_OBJECT
public:
    explicit TWarrMainForm(QWidget *parent = nullptr);

    int iCoycode = 0;
    customers::ActionEditorContext context;

    QGroupBox *MaintainGroup;        // "  Maintain actions  "
    QLineEdit *ItemCodeEdit;         // "Stock Code (optional) :"
    QPushButton *ItemListBtn;        // the stock item picker
    QLineEdit *DescEdit;             // "Reason :"
    QLineEdit *SerialEdit;           // "Main Id/Serial No/Regio No.:"
    QLineEdit *ActCodeEdit;          // "Alternate Ids :"
    QLineEdit *RegIDEdit;
    ui::DateEdit *StartDatePicker;   // "Starts :"
    ui::DateEdit *FinishDatePicker;  // "Finishes :"
    QLineEdit *edStartHr;            // "Start time (24hr) :"
    QLineEdit *FinHrEdit;            // "Finish time (24hr) :"
    ui::NumberEdit *DepositEdit;     // "Payment :"
    QCheckBox *ClosedCheck;          // "Closed"
    ui::Navigator *DBNavigator1;
    QPushButton *NewBtn;             // "New F2"
    QPushButton *EditBtn;            // "Edit F3"
    QPushButton *SaveBtn;            // "Save F4"
    QPushButton *CancelBtn;          // "Cancel F5"
    QPushButton *DeleteBtn;          // "Delete F6"
    QPushButton *BackBtn;            // "Back"

    ui::RecordMode mode() const { return m_mode; }

    static QString noActionsText();      // "No actions to edit."
    static QString discontinuedText();   // "This item has been discontinued!"
    static QString defaultTime();        // "12:00:00"

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;

private:
    void setButtons();
    void showAction();
    void clearForNew();
    customers::ActionInput gathered() const;
    void ItemCodeChange();
    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();

    ui::RecordMode m_mode = ui::RecordMode::Browsing;
};
