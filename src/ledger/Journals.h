#pragma once

// The journal accounts window "Journal accounts maintenance for:  <company>": the company's
// journal accounts, each with a code (unique within the company, fixed once saved), a
// description and a default debit and credit ledger account, added, changed and deleted one at
// a time. An account with entries, posted or not, stays. Choosing a debit and a credit account
// of different types asks whether to go on; declining keeps Save unavailable until a box
// changes and the accounts are acceptable again. The opener sets iCoyCode.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TJournalsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TJournalsForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    QGroupBox *GroupBox1;  // "  Journal Account  "
    QLineEdit *CodeEdit;
    QLineEdit *DescEdit;
    QLabel *BalanceLabel;
    QLineEdit *DrAcctEdit;
    QPushButton *DrSpeedButton;
    QLabel *DrDescLabel;
    QLineEdit *CrAcctEdit;
    QPushButton *CrSpeedButton;
    QLabel *CrDescLabel;
    QPushButton *NewBtn;
    QPushButton *EditBtn;
    QPushButton *SaveBtn;
    QPushButton *CancelBtn;
    QPushButton *DeleteBtn;
    QPushButton *ExitBtn;
    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;

    db::Table JournalTable;

    using Mode = ui::RecordMode;
    Mode mode() const { return m_mode; }
    bool accountsAcceptable() const { return m_accountsAcceptable; }

    static QString exitRefusedText();

protected:
    void formShow() override;

private:
    void setMode(Mode mode);
    void showJournal();
    void clearJournal();
    // A default account box changed: `changed` is the box typed in, `other` the opposite box.
    void accountChanged(QLineEdit *changed, QLabel *description, QLineEdit *other, const QString &question);
    void pickAccount(QLineEdit *box);

    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();

    Mode m_mode = Mode::Browsing;
    bool m_accountsAcceptable = true;
};
