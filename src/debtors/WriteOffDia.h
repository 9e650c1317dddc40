#pragma once

// The write-off report dialog "Client write offs for  ": the write-offs entered between two
// dates (the last 365 days at first), for every customer or, with "Selected customer" ticked,
// for the customer typed, picked or reached with the navigator. "Preview" shows the report in a
// window captioned "Write offs", "Print" prints it straight; neither while that preview is open,
// and "Exit" waits for it to close. The opener sets iCoyCode.

#include "AllWriteOffs.h"

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace ui {
class DateEdit;
class Navigator;
}  // namespace ui

class TWriteOffDiaForm : public ui::Form {
    Q_OBJECT
public:
    explicit TWriteOffDiaForm(QWidget *parent = nullptr);
    ~TWriteOffDiaForm() override;

    int iCoyCode = 0;

    ui::DateEdit *FromDatePicker;  // "Between :"
    ui::DateEdit *ToDatePicker;    // "and :"
    QCheckBox *SelectedCheck;      // "Selected customer"
    QWidget *CustomerPanel;
    QLineEdit *CustCodeEdit;       // "Customer code :"
    QPushButton *CustBtn;
    QLabel *CustNameLabel;
    ui::Navigator *DBNavigator1;
    QPushButton *PrintBtn;
    QPushButton *PreviewBtn;
    QPushButton *ExitBtn;

    db::PagedQuery CustomersList;

    static QString previewCaption() { return QStringLiteral("Write offs"); }

    // The report as the dialog's choices set it, its rows read; nothing (after the message)
    // when there is nothing to report or a preview is open.
    std::unique_ptr<TAllWriteOffsReport> chosenReport();

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;

private:
    void selectedToggled(bool on);
    void showNavigatorCustomer();
    void lookUpCustomer();
    bool anyWriteOffs() const;
    void PrintClick();
    void PreviewClick();
    void CustBtnClick();
};
