#pragma once

// The bank statement report dialog: one of the company's bank accounts and a date range,
// previewed or printed as its statement (BankStatement.h). The opener sets iCoyCode to the
// company number as text. Only one preview of the statement may be open; the dialog does not
// close while it is.

#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
}

class TBankStatementDiaForm : public ui::Form {
    Q_OBJECT
public:
    explicit TBankStatementDiaForm(QWidget *parent = nullptr);

    QString iCoyCode;  // the company number as text
    QString sAcctNo;   // the account to start on; the default account when empty

    QLineEdit *BankCodeEdit;
    QLineEdit *AcctNoEdit;
    QPushButton *AcctSelBtn;
    QLabel *BankAcctLabel;
    ui::DateEdit *FromDateEdit;
    ui::DateEdit *ToDateEdit;
    QPushButton *PreviewBtn;
    QPushButton *PrintBtn;
    QPushButton *ExitBtn;

protected:
    void formShow() override;

private:
    int coy() const { return iCoyCode.trimmed().toInt(); }
    void openAccount(const QString &bankLink);
    bool previewBusy();
    void PreviewClick();
    void PrintClick();
};
