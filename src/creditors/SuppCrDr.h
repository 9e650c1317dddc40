#pragma once

// The credit and debit notes of one supplier charge: added, edited and deleted here, each save
// keeping the charge's credit and debit totals equal to the sums of its notes. A note included
// in a GST return can be neither edited nor deleted. The opener sets the charge (sInvSupCoy,
// sSuppCode, sInvoiceNo), iCoyCode and the GST settings that the tax proposal follows
// (bGSTEnabled: the company charges GST and the supplier is registered; dGSTPercent).

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
class Navigator;
class NumberEdit;
class RadioGroup;
}  // namespace ui

class TSuppCrDrForm : public ui::Form {
    Q_OBJECT
public:
    explicit TSuppCrDrForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sInvSupCoy;
    QString sSuppCode;
    QString sInvoiceNo;
    bool bGSTEnabled = false;
    double dGSTPercent = 0.0;

    ui::RadioGroup *RadioGroup1;  // Credit / Debit
    ui::Navigator *DBNavigator1;
    ui::DateEdit *DateTimePicker1;
    ui::NumberEdit *AmountEdit;
    ui::NumberEdit *TaxEdit;
    QLineEdit *DescEdit;
    QLabel *GSTLabel;
    QPushButton *BitBtn1;  // New F2
    QPushButton *BitBtn2;  // Edit F3
    QPushButton *BitBtn3;  // Save F4
    QPushButton *BitBtn4;  // Cancel F5
    QPushButton *BitBtn5;  // Delete F6
    QPushButton *BitBtn6;  // Exit

    db::Table NotesTable;

    using Mode = ui::RecordMode;
    Mode mode() const { return m_mode; }

protected:
    void formShow() override;

private:
    void setMode(Mode mode);
    void showNote();
    void clearNote();
    void AmountEdited();
    void NewClick();
    void EditClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();
    void reopenAt(qint64 recNo);
    bool noteLocked() const;

    Mode m_mode = Mode::Browsing;
};
