#pragma once

// The supplier refund window: the company's supplier refunds (receipts-journal rows with PAYEE
// "S"), entered against one of the supplier's charges and a ledger account; F2 adds, F3 edits,
// F4 saves, F5 cancels, F6 deletes. Each save writes the receipts row and its cash-journal row
// together; a deposited refund, or one in a GST return, keeps its amount, tax and date and
// cannot be deleted. The opener sets iCoyCode.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include "data/CashJournal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace ui {
class DateEdit;
class Grid;
class NumberEdit;
}  // namespace ui

class TSuppRefundForm : public ui::Form {
    Q_OBJECT
public:
    explicit TSuppRefundForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    ui::Grid *DBGrid1;
    QLineEdit *SuppEdit;
    QPushButton *SpeedButton1;  // supplier picker
    QLabel *SuppNameLabel;
    QLineEdit *InvoiceEdit;
    QPushButton *SpeedButton2;  // charge picker
    QLabel *ChargeLabel;
    QLineEdit *AcctEdit;
    QPushButton *SpeedButton3;  // ledger-account picker
    QLabel *AcctLabel;
    ui::DateEdit *DateTimePicker1;
    ui::NumberEdit *AmountEdit;
    ui::NumberEdit *TaxEdit;
    QCheckBox *ZeroRatedCheck;
    QLineEdit *NarrEdit;
    QComboBox *PayMethodCombo;
    QLabel *DepositLabel;
    QLabel *GSTStateLabel;
    QPushButton *BitBtn1;  // Add F2
    QPushButton *BitBtn2;  // Edit F3
    QPushButton *BitBtn3;  // Save F4
    QPushButton *BitBtn4;  // Cancel F5
    QPushButton *BitBtn5;  // Delete F6
    QPushButton *BitBtn6;  // Exit

    db::Table RefundTable;

    using Mode = ui::RecordMode;
    Mode mode() const { return m_mode; }

protected:
    void formShow() override;

private:
    void setMode(Mode mode);
    void showRefund();
    void clearRefund();
    void lookUpSupplier();
    void lookUpCharge();
    void lookUpAccount();
    void proposeTax();
    bool refundFixed() const;
    QVariantMap currentRow() const;

    void AddClick();
    void EditClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();
    void PickSupplierClick();
    void PickChargeClick();
    void PickAccountClick();

    Mode m_mode = Mode::Browsing;
    QString m_busName;
    data::CompanyGst m_gst;
    std::optional<data::LedgerAccount> m_account;
    bool m_departmentGst = true;
};
