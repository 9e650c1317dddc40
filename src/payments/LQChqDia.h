#pragma once

// The cheque report dialog "Cheque reports for : " and the company's name, opened by the payment
// window's "Cheques report" with iCoyCode. It chooses one payment ("&Select Specific Cheque",
// by number or from the payment list) or a date range (to a date, and from one when "Enter
// 'From' &date" is ticked), optionally one supplier ("Selected supplier"), and previews
// ("Pre&View") or prints ("Print", which then closes the dialog with OK):
// - one payment with "Display Details": the cheque report of that payment (LQChqRpt.h);
// - one payment without details: the cheque itself (LQChqFm.h);
// - no payment chosen: the cheque report of the date range.
// Either is previewed as "Cheque report", and only one such preview is open at a time.

#include "platform/report/Document.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace ui {
class DateEdit;
}

class TChequeRptDiaForm : public ui::Form {
    Q_OBJECT
public:
    explicit TChequeRptDiaForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    // The company (or, once a supplier is found, that supplier) has a payment.
    bool bHasCheques = false;
    // One chosen payment is to be printed.
    bool bSingleCheque = false;
    // A supplier code was entered and found.
    bool bForSupplier = false;

    QCheckBox *SelectChequeBox;  // "&Select Specific Cheque"
    QWidget *ChequePanel;
    QLineEdit *ChequeNoEdit;     // "&Cheque No. :"
    QPushButton *SpeedButton1;   // the payment list
    QLabel *ChequeLabel;         // what the payment is

    QCheckBox *SupplierBox;      // "Selected supplier"
    QWidget *SupplierPanel;
    QLineEdit *SuppCodeEdit;
    QPushButton *SpeedButton2;   // the supplier list
    QLabel *SuppNameLabel;

    QWidget *DatePanel;
    ui::DateEdit *ToDatePicker;
    QCheckBox *FromDateBox;      // "Enter 'From' &date"
    ui::DateEdit *FromDatePicker;

    QCheckBox *DetailsBox;       // "Display Details"

    QPushButton *PreviewBtn;     // "Pre&View"
    QPushButton *PrintBtn;       // "Print"
    QPushButton *ExitBtn;        // "E&xit"

    static QString previewActiveText();   // "The preview is already active.  Reselect it."
    static QString previewStillText();    // "The preview is still active.  Reselect it."
    static QString notAWholeNumberText();

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;

private:
    void SelectChequeClick();
    void SupplierBoxClick();
    void FromDateClick();
    void showFromDate(bool shown);
    void ChequeNoChange();
    void SuppCodeChange();
    void PaymentListClick();
    void SupplierListClick();
    void PreviewClick();
    void PrintClick();

    // The document the choices ask for; nothing (after its message) when they are refused.
    std::optional<report::Document> chosenDocument(bool forPrint);
    bool companyHasPayments() const;
    QString companysFirstPayment() const;

    QString m_busName;
    QString m_currentNumber;  // the payment a ticked "&Select Specific Cheque" starts from
};
