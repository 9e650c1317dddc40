#pragma once

// The job sheet dialog: a blank sheet, or a sheet for a customer and the job chosen in the list
// of its jobs, previewed ("Job sheet") or printed straight on the default printer, with or
// without the standard job notes. The customer is typed, picked from the customer list or
// stepped to with the navigator. The opener sets iCoyCode and may set sCliCode (the sheet then
// starts for that customer).

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

namespace ui {
class Grid;
class Navigator;
class RadioGroup;
}  // namespace ui

class TJobSheetForm : public ui::Form {
    Q_OBJECT
public:
    explicit TJobSheetForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sCliCode;

    ui::RadioGroup *TypeGroup;      // "  Type  ": "Blank", "Customer"
    QGroupBox *CustomerGroup;       // "  Select/Create customer  "
    QLineEdit *CliCodeEdit;         // "Code :"
    QPushButton *CliPickBtn;        // the customer picker
    ui::Navigator *CliNavigator;
    QLabel *CliNameLabel;
    ui::Grid *JobsGrid;             // the customer's job cards
    QCheckBox *IncNotesCheck;       // "Include notes."
    QPushButton *PreviewBtn;        // "Preview"
    QPushButton *PrintBtn;          // "Print"
    QPushButton *ExitBtn;           // "Exit"

    db::Table ClientsTable;
    db::Table JobsTable;

    static QString noCustomersText() { return QStringLiteral("No customers created.  Select the list to create one."); }
    static QString notFoundText() { return QStringLiteral("Could not find that customer."); }
    static QString alreadyActiveText() { return QStringLiteral("The preview is already active.  Reselect it."); }

protected:
    void formActivate(bool first) override;

private:
    void typeChanged();
    void codeChanged();
    void showCustomer();
    void makeSheet(bool preview);
    void CliPickBtnClick();

    bool m_stepping = false;
};
