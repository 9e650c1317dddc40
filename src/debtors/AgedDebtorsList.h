#pragma once

// The aged debtors list ("Customer statements for :  " and the company): what each customer
// owes today, aged by the month of the invoice's entry date, built once when the window first
// shows, and the statements of the listed customers: "All statements" previews the statements of
// the whole run, "Selected customer" the statement of the highlighted row's customer, with the
// statement options of the window. On Exit the window's own run is taken out of the work table.
// The opener sets iCoyCode; nothing is returned.

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace ui {
class DateEdit;
class Grid;
}  // namespace ui

class TAgedDebtorsListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TAgedDebtorsListForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    QLabel *WaitLabel;
    ui::Grid *DBGrid1;
    QComboBox *PaymentCombo;  // "Include payments :"
    QComboBox *SlipCombo;     // "Include payment slip :"
    QCheckBox *FromCheck;     // "Payments due since"
    QLabel *DateLabel;
    ui::DateEdit *DatePicker;
    QCheckBox *LetterHeadCheck;
    QCheckBox *NotesCheck;
    QPushButton *AllBtn;
    QPushButton *SelectedBtn;
    QPushButton *ExitBtn;

    db::PagedQuery RunList;
    QString runKey() const { return m_runKey; }

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;
    void formClose() override;

private:
    bool previewBusy();
    void AllClick();
    void SelectedClick();

    QString m_runKey;
    bool m_built = false;
};
