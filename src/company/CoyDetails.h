#pragma once

// The company maintenance window: the control record of each company (LQCNTRL), stepped
// through with a navigator in company-number order. "Add F2" starts a new company (the next
// company number), "Edit F3" edits the one shown, "Save F4" saves under the company rules,
// "Cancel F5" throws the changes away; closing is refused while adding or editing. Opened with
// iCoyCode, it shows that company first. Opened by the first-run set-up (bSetUp), it edits that
// one company at once and offers neither Add nor the other companies.

#include "company/CompanyDetails.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Navigator;
class NumberEdit;
}  // namespace ui

class TCoyDetailsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TCoyDetailsForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    bool bSetUp = false;

    using Mode = ui::RecordMode;
    Mode mode() const { return m_mode; }

    ui::Navigator *DBNavigator1;
    QLabel *CoyCodeLabel;
    QLineEdit *BusCodeEdit;
    QLineEdit *BusNameEdit;
    QLineEdit *CoyDescEdit;
    QLineEdit *Address1Edit;
    QLineEdit *Address2Edit;
    QLineEdit *Address3Edit;
    QLineEdit *PhoneEdit;
    QLineEdit *FaxEdit;
    QLineEdit *EmailEdit;  // SIGNAME
    QCheckBox *GSTEnabledCheck;
    QLineEdit *GSTNumberEdit;
    ui::NumberEdit *GSTPercentEdit;
    QComboBox *GSTTypeCombo;    // Invoice, Payments, Hybrid
    QComboBox *GSTPeriodCombo;  // months
    QCheckBox *GSTExclCheck;
    QCheckBox *UseTable1Check;
    QCheckBox *UseTable2Check;  // "Auto generate customer codes."
    ui::NumberEdit *SchedTabNoEdit;  // "Last customer number :"
    ui::NumberEdit *NoMinutesEdit;
    QCheckBox *BudgetOnCheck;
    QCheckBox *RecAutoCheck;
    ui::NumberEdit *LastInvEdit;
    QPushButton *BitBtn1;  // Add F2
    QPushButton *BitBtn2;  // Edit F3
    QPushButton *BitBtn3;  // Save F4
    QPushButton *BitBtn4;  // Cancel F5
    QPushButton *BitBtn5;  // Exit

    db::Table ControlTable;

protected:
    void formShow() override;

private:
    void setMode(Mode mode);
    void showCompany(const company::CompanyDetails &details);
    company::CompanyDetails typedCompany() const;
    void updateCustomerNumber();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

    Mode m_mode = Mode::Browsing;
    QList<QWidget *> m_fields;
};
