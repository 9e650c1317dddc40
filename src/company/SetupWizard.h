#pragma once

// The first-run set-up, run by the company operations window on a blank database. Its first
// page shows the agreement License.txt of the data folder; only "I agree" opens the pages that
// set up the company, its departments and ledger accounts, and its bank accounts, each through
// its own maintenance window and each for the one company being set up (iCoyCode), whose name
// heads every page. "Next >" is the default button; "Finish", on the last page only, closes
// with the agreement (bAgreed); "Cancel", Escape or the close box without it, once the user
// has said so to the question that tells what leaving means (a company named here opens when
// the program next starts, and the set up does not start again).

#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <optional>

class TSetupWizardForm : public ui::Form {
    Q_OBJECT
public:
    explicit TSetupWizardForm(QWidget *parent = nullptr);

    int iCoyCode = 1;
    // Result.
    bool bAgreed = false;

    QLabel *CompanyLabel;        // the company being set up
    QStackedWidget *Pages;
    QPlainTextEdit *AgreementMemo;
    QCheckBox *AgreeCheck;       // "I agree"
    QPushButton *CompanyBtn;     // page 2
    QPushButton *DeptAcctsBtn;   // page 3
    QPushButton *BankAcctsBtn;   // page 4
    QPushButton *BackBtn;
    QPushButton *NextBtn;
    QPushButton *FinishBtn;
    QPushButton *CancelBtn;

    static QString agreementMissingText();
    // The company's name once it was given one (the blank company's placeholder "Name" is none).
    static std::optional<QString> givenName(int coyCode);
    // What leaving the set up asks, as it stands for the company.
    static QString leaveQuestion(int coyCode);

protected:
    void formShow() override;
    bool formCanClose() override;

private:
    QWidget *addStep(const QString &text, QPushButton **button, const QString &caption, const QString &name,
                     std::function<void()> onClick);
    void updateButtons();
    void showCompanyName();
    void CompanyBtnClick();
    void DeptAcctsBtnClick();

    bool m_finishing = false;
};
