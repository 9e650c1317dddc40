#pragma once

// The job card window: the job cards of the company's customers, one customer at a time. The
// customer is typed, picked, stepped to, or added with "New" beside its code; its cards are
// stepped through with the job navigator. "New" proposes the customer's next job number and its
// delivery address, "Edit" changes the shown card, "Save " writes the card with its contact
// link (jobs::addJobCard / changeJobCard), "Cancel" drops the entries, "Delete" deletes the card
// with its ledger rows and estimates once asked (jobs::deleteJobCard). The staff, work-type,
// standard-service and contact pickers fill their codes while a card is added or edited, and
// "Generate bar code" makes the card an EAN-13 bar code. "Search Jobs", "Job label" and "Job
// sheet" open the job list, the label dialog and the job sheet dialog.
//
// The window is closed only while browsing. The opener sets iCoyCode and may set sCliCode (a
// customer to show first), sJobCard (a job of it to show), bFromClient (opened from a
// customer's window: no customer picker) and bCustClosed (replaced by each customer shown).

#include "JobCards.h"

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <optional>

namespace ui {
class DateEdit;
class Navigator;
class NumberEdit;
class RadioGroup;
}  // namespace ui

class TWOBJobsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TWOBJobsForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sCliCode;
    QString sJobCard;
    bool bFromClient = false;
    bool bCustClosed = false;

    // The customer group.
    QGroupBox *CustomerGroup;
    QLineEdit *CliCodeEdit;        // "Code :"
    QPushButton *CliPickBtn;       // the customer picker
    QPushButton *NewCliBtn;        // "New"
    ui::Navigator *CliNavigator;
    QLabel *CliNameLabel;
    // The job card group.
    QGroupBox *JobGroup;
    QLineEdit *JobCodeEdit;        // "Code :"
    QLineEdit *DescEdit;           // "Description :"
    QLineEdit *EmpCodeEdit;        // "Staff member:"
    QPushButton *EmpPickBtn;
    QLabel *EmpNameLabel;
    QLineEdit *ContactEdit;        // "Contact :"
    QPushButton *ContactPickBtn;
    QLineEdit *WorkTypeEdit;       // "Job type :"
    QPushButton *WorkTypePickBtn;
    QLabel *WorkTypeLabel;
    QLineEdit *Location1Edit;      // "Delivery address :"
    QLineEdit *Location2Edit;
    QLineEdit *Location3Edit;
    QLabel *BudgetLabel;           // "Fixed price  :"
    ui::NumberEdit *BudgetEdit;
    ui::DateEdit *StartDateEdit;   // "Planned start :"
    ui::DateEdit *EndDateEdit;     // "Planned finish :"
    QLineEdit *BarCodeEdit;        // "Bar code :"
    QPushButton *BarCodeBtn;       // "Generate bar code"
    ui::NumberEdit *BayNoEdit;     // "Work bay :"
    QLineEdit *RegoEdit;           // "Registration No.:"
    QLineEdit *ReasonEdit;         // "Standard service :"
    QPushButton *ReasonPickBtn;
    QLabel *ReasonLabel;
    QPlainTextEdit *NotesMemo;     // "Notes:"
    QLineEdit *CheckByEdit;        // "Checked by :"
    QPushButton *CheckByPickBtn;
    QLabel *CheckByLabel;
    QLineEdit *TestByEdit;         // "Test by :"
    QPushButton *TestByPickBtn;
    QLabel *TestByLabel;
    ui::RadioGroup *PriorityGroup; // "  Priority  "
    QCheckBox *ClosedCheck;        // "Job is closed"
    ui::Navigator *JobNavigator;
    // The buttons.
    QPushButton *NewBtn;           // "New"
    QPushButton *EditBtn;          // "Edit"
    QPushButton *SaveBtn;          // "Save "
    QPushButton *CancelBtn;        // "Cancel"
    QPushButton *DeleteBtn;        // "Delete"
    QPushButton *ExitBtn;          // "Exit"
    QPushButton *SearchJobsBtn;    // "Search Jobs"
    QPushButton *JobLabelBtn;      // "Job label"
    QPushButton *JobSheetBtn;      // "Job sheet"

    db::Table ClientsTable;  // the company's customers in code order
    db::Table JobsTable;     // the shown customer's job cards

    ui::RecordMode mode() const { return m_mode; }
    bool usesBudgets() const { return m_budgets; }
    // The customer shown (its code found among the company's customers).
    bool customerShown() const { return m_customerShown; }
    bool hasJob() const { return m_customerShown && JobsTable.isOpen() && !JobsTable.isEmpty(); }

    static QString captionText(const QString &busName);
    static QString noCustomersText();
    static QString closedCustomerText();
    static QString nothingToEditText() { return QStringLiteral("Nothing to edit."); }
    static QString nothingToDeleteText() { return QStringLiteral("Nothing to delete."); }
    static QString clientNotFoundText() { return QStringLiteral("Cannot find this client."); }
    static QString employeeNotFoundText() { return QStringLiteral("Cannot find this employee code."); }
    static QString workTypeNotFoundText() { return QStringLiteral("Cannot find this work type."); }
    static QString serviceNotFoundText() { return QStringLiteral("Could not find that service."); }

protected:
    void formActivate(bool first) override;
    bool formCanClose() override { return m_mode == ui::RecordMode::Browsing; }

private:
    void setMode(ui::RecordMode mode);
    void codeTyped();
    void showCustomer();
    void showJob();
    void clearJob();
    void showLookUp(QLineEdit *code);
    void showLookUps();
    void showContact();
    jobs::JobCardEntry entry() const;
    jobs::ContactLink contactChange() const;
    void pickEmployee(QLineEdit *edit);
    void NewCliBtnClick();
    void CliPickBtnClick();
    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void SearchJobsBtnClick();
    void JobLabelBtnClick();
    void JobSheetBtnClick();
    void WorkTypePickBtnClick();
    void ReasonPickBtnClick();
    void ContactPickBtnClick();

    ui::RecordMode m_mode = ui::RecordMode::Browsing;
    bool m_budgets = false;
    bool m_customerShown = false;
    bool m_customerClosed = false;
    bool m_stepping = false;
    bool m_filling = false;  // a card's values going into the boxes
    bool m_hasServices = false;
    std::optional<jobs::ProposedJob> m_proposal;  // the number "New" proposed
    QString m_oldContact;  // the contact linked when the card was shown
    QString m_newContact;  // the contact picked during this edit
};
