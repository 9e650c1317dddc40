#pragma once

// The bank transaction window of one bank account: deposits, withdrawals, transfers, interest
// and fees entered one at a time, each posted with its cash-journal line and the account's
// balance (BankEntry.h). The opener sets iCoyCode and, to start on a given account, sBankCode
// and sAcctNo; otherwise the company's default account is shown first. A new entry takes the
// account's next reference number at once.

#include "BankEntry.h"

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>

#include <optional>

namespace ui {
class DateEdit;
class Grid;
class Navigator;
class NumberEdit;
class RadioGroup;
}  // namespace ui

class TLQBankTranForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLQBankTranForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sBankCode;
    QString sAcctNo;

    QLineEdit *BankCodeEdit;
    QLineEdit *AcctNoEdit;
    QPushButton *AcctSelBtn;  // the bank-account picker
    QLabel *BankAcctLabel;
    ui::RadioGroup *RadioGroup1;  // "Deposit", "Withdrawal", "Transfer", "Interest", "Fees"
    QLabel *PaymentLabel;
    ui::DateEdit *DateTimePicker1;
    QLineEdit *RefNoEdit;
    ui::NumberEdit *AmountEdit;
    QLineEdit *PurposeEdit;
    QPushButton *PurposeBtn;  // the ledger-account picker
    QLabel *PurposeLabel;
    QLabel *DeptLabel;
    QComboBox *SourceCombo;
    QLineEdit *NarrativeEdit;
    QLabel *GSTLabel;
    QCheckBox *ReconciledCheck;
    QGroupBox *TransferGroup;
    QLineEdit *DestBankEdit;
    QLineEdit *DestAcctNoEdit;
    QPushButton *DestAcctBtn;
    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QPushButton *AddBtn;          // Add F2
    QPushButton *EditBtn;         // Edit F3
    QPushButton *SaveBtn;         // Save F4
    QPushButton *CancelBtn;       // Cancel F5
    QPushButton *DeleteBtn;       // Delete F6
    QPushButton *MiscTransBtn;    // "Misc trans": the ledger lines of a deposit or withdrawal
    QPushButton *DetailsBtn;      // "Details": the lines and receipts a transaction is made of
    QPushButton *ReceiptsBtn;     // the customer receipts put into a deposit
    QPushButton *OpenPaymentBtn;  // the payment window on a payment's transaction
    QPushButton *ExitBtn;

    db::Table BankTranTable;

    using Mode = ui::RecordMode;
    Mode mode() const { return m_mode; }
    // The bank account shown (its BANKLINK); empty when the company has none.
    QString bankLink() const { return m_bankLink; }

protected:
    void formShow() override;
    void formActivate(bool first) override;

private:
    void openAccount(const QString &bankLink);
    void setMode(Mode mode);
    void OpenPaymentClick();
    void showTransaction();
    void showAccountLabel();
    void showPurpose();
    void showGst();
    void typeChanged(int index);
    banking::EntryType entryType() const;
    banking::BankEntry entryFromScreen() const;
    void AddClick();
    void EditClick();
    void SaveClick();
    // Saves the entry on the screen after its checks and questions; false when it was not saved.
    bool saveEntry();
    void CancelClick();
    void DeleteClick();
    void AcctSelBtnClick();
    void PurposeBtnClick();
    void DestAcctBtnClick();
    // The ledger lines, the deposit details and the receipts a transaction is made of.
    void MiscTransClick();
    void DetailsClick();
    void ReceiptsClick();
    // Saves the entry with the amount (and GST) its lines or receipts make; when it cannot be
    // saved, the lines and receipts just put into it go back where they came from.
    void saveMadeOfLines(double amount, std::optional<double> gst, const QList<qint64> &lines,
                         const QList<qint64> &receipts);

    Mode m_mode = Mode::Browsing;
    QString m_bankLink;
    QString m_busName;
    std::optional<data::CompanyGst> m_gst;  // the company's GST settings, read when the window opens
    qint64 m_refNo = 0;          // the number of the entry being added or edited
    qint64 m_editRecNo = 0;
    bool m_editReconciled = false;
    double m_editFormerAmount = 0.0;
    // The entry being saved is made up of ledger lines or receipts, with this GST.
    bool m_madeOfLines = false;
    std::optional<double> m_madeOfLinesGst;
};
