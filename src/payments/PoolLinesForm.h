#pragma once

// What the two dialogs over the company's unbanked lines share (CashLines.h): the list of the
// pool with its total, and the line editor, panel "  Maintain cash transactions": the account
// look-up with its department and GST, the tax, zero rating, and a supplier payment against a
// charge line picked through the supplier and charge pickers. "Add F2", "Edit F3", "Save F4",
// "Cancel F5" and "Delete F6" keep a line with its charge through savePoolLine() and
// deletePoolLine(); every move in the list shows the line moved to, so that Edit, Delete (and
// Select of the ledger-line dialog) act on the line shown.
//
// The ledger-line dialog of a bank deposit or withdrawal (TLQCshTrnForm) and the cash
// transactions (TLQCashTranForm) derive from it; each names its company, its GST settings and
// its own texts.

#include "CashLines.h"

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
class Grid;
class Navigator;
class NumberEdit;
class RadioGroup;
}  // namespace ui

namespace payments {

class PoolLinesForm : public ui::Form {
    Q_OBJECT
public:
    PoolLinesForm(PoolDialog dialog, QWidget *parent = nullptr);

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QLabel *TotalLabel;         // beside "Total amount : "
    QPushButton *AddBtn;        // Add F2
    QPushButton *EditBtn;       // Edit F3
    QPushButton *DeleteBtn;     // Delete F6
    QPushButton *SaveBtn;       // Save F4
    QPushButton *CancelBtn;     // Cancel F5
    QPushButton *ExitBtn;       // Exit
    QGroupBox *EditPanel;       // "  Maintain cash transactions"
    QGroupBox *DetailsGroup;    // " Transaction Details "
    QLineEdit *AcctEdit;        // "Purpose :" / "Account :"
    QPushButton *AcctBtn;       // View/select from account list
    QLabel *AcctLabel;          // the account's description
    QLabel *DeptLabel;          // beside "Dept :"
    QLineEdit *LineNoEdit;      // "Line No. : " / "Number : ", read-only
    ui::DateEdit *DateTimePicker1;
    ui::NumberEdit *AmountEdit;
    QLabel *TaxCaption;
    ui::NumberEdit *TaxEdit;
    QLineEdit *NarrativeEdit;
    QCheckBox *ZeroRatedCheck;
    ui::RadioGroup *TypeGroup;  // "  Type": miscellaneous or supplier payment
    QWidget *SupplierRow;
    QLineEdit *SupplierEdit;
    QPushButton *SupplierBtn;
    QLabel *SupplierLabel;
    QWidget *InvoiceRow;
    QLineEdit *InvoiceEdit;
    QPushButton *InvoiceBtn;
    QLabel *InvoiceLabel;
    QLabel *GSTStateLabel;      // "G.S.T. calculated." / "Sales tax calculated." and the negatives

    db::PagedQuery PoolList;

    ui::RecordMode mode() const { return m_mode; }
    PoolDialog dialog() const { return m_dialog; }
    // The row number of the line shown; 0 when the list is empty.
    qint64 currentRecNo() const;
    // Whether the account of the line editor was found (Save is enabled only then).
    bool accountFound() const { return m_accountFound; }
    // Whether GST is worked for the line: the company and the account's department charge it.
    bool lineGstWorked() const { return m_lineGstWorked; }
    // Whether a supplier payment is in effect (a supplier found or a charge picked).
    bool supplierPayment() const { return m_supplierPayment; }
    QString pickedChargeLine() const { return m_invSupLine; }

    enum LineType { Miscellaneous = 0, SupplierPayment = 1 };

protected:
    // What the derived dialog tells the base.
    virtual int companyNumber() const = 0;
    // Ran once, at the first activation, before the pool is opened: the company's settings.
    virtual void prepare() {}
    // After each change of mode.
    virtual void modeChanged() {}
    // After the pool was read again (after a save, a deletion or a link).
    virtual void poolChanged() {}

    void formActivate(bool first) override;
    bool formCanClose() override;

    void setGst(bool enabled, double percent);
    // The row of the command buttons (Add F2 ... Cancel F5, a stretch, Exit).
    QHBoxLayout *commandRow() const { return m_commands; }
    // The row under the list: the navigator and "Total amount : ".
    QHBoxLayout *totalsRow() const { return m_totals; }
    void setCompanyName(const QString &busName) { m_busName = busName; }
    QString companyName() const { return m_busName; }
    // Reads the pool again and shows the line of that row number (or the first when 0, the last
    // when -1).
    void readPoolAgain(qint64 showRecNo);
    void setMode(ui::RecordMode mode);
    void applyButtons();
    void showLine();

    void AddClick();
    void EditClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();

private:
    void computeTotal();
    void clearEditor();
    void lookUpAccount();
    void computeTax();
    void lookUpSupplier();
    void showLineCharge();
    void typeChanged();
    void showSupplierRows();
    void AcctBtnClick();
    void SupplierBtnClick();
    void InvoiceBtnClick();
    void chargePicked();
    bool splitSourceShown() const;
    bool shownInGstReturn() const;

    PoolDialog m_dialog;
    QFormLayout *m_fields = nullptr;
    QHBoxLayout *m_commands = nullptr;
    QHBoxLayout *m_totals = nullptr;
    ui::RecordMode m_mode = ui::RecordMode::Browsing;
    QString m_busName;
    bool m_gstOn = false;
    QString m_gstBasis;  // the company's GST basis, which tells a line in a GST return
    double m_gstRate = 0.0;
    bool m_displaying = false;
    bool m_accountFound = false;
    bool m_accountGst = false;
    bool m_lineGstWorked = false;
    bool m_lineSettled = false;
    bool m_supplierRegistered = true;
    bool m_supplierPayment = false;
    QString m_suppCode;
    QString m_suppCoy;
    QString m_invSupLine;
};

}  // namespace payments
