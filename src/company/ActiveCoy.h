#pragma once

// "Set active company.": the user types a company code (BUSCODE) or steps through the
// companies; the window shows the company's name, or "Not found.". "Set" closes with OK and
// the company's number in iCoyCode; "Cancel" closes without a result. Opened without
// parameters.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Navigator;
}

class TActiveCoyForm : public ui::Form {
    Q_OBJECT
public:
    explicit TActiveCoyForm(QWidget *parent = nullptr);

    // Result.
    int iCoyCode = 0;

    QLineEdit *CoyCodeEdit;
    QLabel *CoyNameLabel;
    ui::Navigator *DBNavigator1;
    QPushButton *SetBtn;
    QPushButton *CancelBtn;

    db::Table ControlTable;

    static QString notFoundText();

protected:
    void formShow() override;

private:
    void showFound(bool found);
    void codeTyped();
    void SetBtnClick();

    bool m_found = false;
    bool m_showingRow = false;
};
