#pragma once

// The action report dialog: the range of finish dates ("Expires between " .. "and :", a fortnight
// either side of today at first), all customers or the one of "For selected customer" (typed,
// picked or reached with the navigator), all, open or closed actions, and "Preview", "Print" and
// "Exit". The opener sets iCoyCode and usually the caption ("Report on actions."); without one
// the dialog is captioned with the company's name. Only one preview of the report
// ("Registrations report") is open at a time, and the dialog is not left while it is.

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

class TWarrantyReportForm;

namespace ui {
class DateEdit;
class Navigator;
class RadioGroup;
}  // namespace ui

class TWarrantyDiagForm : public ui::Form {
    Q_OBJECT
public:
    explicit TWarrantyDiagForm(QWidget *parent = nullptr);
    ~TWarrantyDiagForm() override;

    int iCoyCode = 0;

    ui::DateEdit *FromDatePicker;   // "Expires between "
    ui::DateEdit *ToDatePicker;     // "and :"
    QCheckBox *CustomerBox;         // "For selected customer"
    QGroupBox *CustomerGroup;       // "  Active customer    "
    QLineEdit *CliCodeEdit;         // "Code :"
    QPushButton *ClientListBtn;     // the customer picker
    QLabel *NameLabel;
    ui::Navigator *DBNavigator1;    // the company's customers
    ui::RadioGroup *StatusRadio;    // "  Status  "
    QPushButton *PreviewBtn;        // "Preview"
    QPushButton *PrintBtn;          // "Print"
    QPushButton *ExitBtn;           // "Exit"

    db::PagedQuery ClientsList;

    static QString alreadyRunningText();  // "The report is already running.  Reselect it."
    static QString stillRunningText();    // "The actions report is still running.  Close it."
    static QString notFoundText();        // "Could not find this client code."

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;

private:
    void showCustomerGroup();
    void CliCodeChange();
    void ClientListBtnClick();
    void PreviewBtnClick();
    void PrintBtnClick();
    // The report of the choices with its rows read; null (after its message) when refused.
    std::unique_ptr<TWarrantyReportForm> chosenReport();
};
