#pragma once

// Supplier maintenance: the company's suppliers one at a time, in code order, with a
// navigator; F2 adds, F3 edits, F4 saves, F5 cancels, F6 deletes. The opener sets iCoyCode and
// sSuppCoy (a supplier's key to show first, or empty); nothing is read back.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Navigator;
}

class TAddEditSuppForm : public ui::Form {
    Q_OBJECT
public:
    explicit TAddEditSuppForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sSuppCoy;

    QLineEdit *CodeEdit;
    QLineEdit *NameEdit;
    QLineEdit *FullNameEdit;
    QCheckBox *GSTRegCheck;
    QLineEdit *EmailEdit;
    QLineEdit *Addr1Edit;
    QLineEdit *Addr2Edit;
    QLineEdit *Addr3Edit;
    QLineEdit *PostCodeEdit;
    ui::Navigator *DBNavigator1;
    QPushButton *BitBtn1;  // Add F2
    QPushButton *BitBtn2;  // Edit F3
    QPushButton *BitBtn3;  // Save F4
    QPushButton *BitBtn4;  // Cancel F5
    QPushButton *BitBtn5;  // Delete F6
    QPushButton *BitBtn6;  // Exit

    db::Table SuppTable;

    using Mode = ui::RecordMode;
    Mode mode() const { return m_mode; }

protected:
    void formShow() override;

private:
    void setMode(Mode mode);
    void showSupplier();
    void clearFields();
    void AddClick();
    void EditClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();
    void reopenAt(qint64 recNo);

    Mode m_mode = Mode::Browsing;
};
