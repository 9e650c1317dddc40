#pragma once

// The stock configuration "Maintain stock configuration for :  " + the company's name: the
// company's stock control row (unique code, description, last bar code, last stock order
// number, last sales slip number, book-shop mode) and its customer numbers with suppliers,
// which supplier orders print. Opened by the stock items window with iCoyCode; it returns
// nothing.
//
// Browsing shows both groups read-only; "Edit" of the configuration adds the company's row when
// it has none (proposing "Stock configuration for  " + the company's name and slip number "00"),
// "Edit" or "Add" of the customer numbers edits or adds one. While one group is added or edited
// only its "Save" and "Cancel" act, and the window refuses to close. "Delete" of the
// configuration removes the company's customer numbers with it.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Navigator;
class NumberEdit;
}  // namespace ui

class TStockConfigForm : public ui::Form {
    Q_OBJECT
public:
    explicit TStockConfigForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    enum class State { Browsing, AddingConfig, EditingConfig, AddingNumber, EditingNumber };
    State state() const { return m_state; }

    QGroupBox *ConfigGroup;        // " Stock Configuration  "
    QLineEdit *KeyEdit;            // "Unique code :"
    QLineEdit *DescEdit;           // "Description :"
    QLineEdit *LastBarcEdit;       // "Last bar code: "
    QLineEdit *LastOrderEdit;      // "Last Stock Order :"
    ui::NumberEdit *SlipNoEdit;    // "Last Sales Slip No. :"
    QCheckBox *BookCheck;          // "Use book labels"
    QPushButton *EditBtn;
    QPushButton *SaveBtn;
    QPushButton *CancelBtn;
    QPushButton *DeleteBtn;
    QPushButton *ExitBtn;
    QGroupBox *NumbersGroup;       // "  Your customer number(s) - print on supplier orders  "
    QLineEdit *SuppEdit;           // "For Supplier :"
    QLabel *SuppLabel;             // the supplier's name
    QPushButton *SuppBtn;          // the supplier picker
    QLineEdit *CustNumEdit;        // "Number :"
    ui::Navigator *NumberNavigator;
    QPushButton *CustEditBtn;
    QPushButton *CustAddBtn;
    QPushButton *CustSaveBtn;
    QPushButton *CustCancelBtn;
    QPushButton *CustDeleteBtn;

    db::Table NumbersTable;

protected:
    void formShow() override;
    bool formCanClose() override;

private:
    void setState(State state);
    void showConfig();
    void showNumber();
    void supplierChanged();
    void EditClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();
    void CustEditClick();
    void CustAddClick();
    void CustSaveClick();
    void CustCancelClick();
    void CustDeleteClick();
    void SuppBtnClick();

    State m_state = State::Browsing;
    qint64 m_configRecNo = 0;
    QString m_busName;
};
