#pragma once

// The GST return window ("G.S.T. calculation for : " and the company's name): the period after
// the company's last stored return, the due date Inland Revenue sets for it, and boxes 5 to 15
// worked out on the company's basis (gst::calculateReturn). The user types box 9's adjustment
// (to which the return adds the GST of bad debts recovered, shown beneath it) and the manual
// adjustment (added to box 13); every other box is worked out and read-only. "Trans Audit"
// previews the audit report of the basis and works the boxes out again when it closes; "Print
// Return" previews the printed return of the period (before it is finalised, the return as
// worked out, marked as not yet finalised); "Finalise" marks the period's rows and
// stores the return (gst::finaliseReturn) and shows the figures it stored. Exit is disabled, and
// the window stays open, while a preview it opened is shown.
//
// Opened by the main window's "G.S.T. returns" with iCoyCode; returns nothing.

#include "GstReturn.h"

#include "platform/db/Database.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <optional>

namespace report {
class PreviewWindow;
}

class TGSTCalcForm : public ui::Form {
    Q_OBJECT
public:
    explicit TGSTCalcForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    QLabel *HeadingLabel;
    QLabel *CoyNameLabel;
    QLabel *GSTNoLabel;
    ui::DateEdit *DateTimePicker1;  // start
    ui::DateEdit *DateTimePicker2;  // end
    ui::DateEdit *DateTimePicker3;  // payment due
    ui::NumberEdit *TotSalesEdit;     // box 5
    ui::NumberEdit *ZeroRatedEdit;    // box 6
    ui::NumberEdit *SubTot1Edit;      // box 7
    ui::NumberEdit *SubTot2Edit;      // box 8
    ui::NumberEdit *AdjustmentsEdit;  // box 9, as typed
    ui::NumberEdit *RecoveredGstEdit; // added to box 9: the GST of bad debts recovered
    ui::NumberEdit *TotGSTCollEdit;   // box 10
    ui::NumberEdit *TotExpEdit;       // box 11
    ui::NumberEdit *SubTot3Edit;      // box 12
    ui::NumberEdit *CreditAdjEdit;    // box 13
    ui::NumberEdit *ManAdjEdit;       // added to box 13
    ui::NumberEdit *SubTot4Edit;      // box 14
    ui::NumberEdit *TotPaymentEdit;   // box 15
    QPushButton *TransAuditBtn;
    QPushButton *FinaliseBtn;
    QPushButton *PrintReturnBtn;
    QPushButton *RecalcBtn;
    QPushButton *ExitBtn;

    // Works the boxes out for the dates and adjustments shown (Recalc). False, with every box
    // left as it was, when an adjustment is not a number or the rows cannot be read.
    bool CalcGSTTotal();

    static QString finaliseQuestion();
    static QString alreadyRunningText();

protected:
    void formShow() override;
    bool formCanClose() override;

private:
    void TransAuditClick();
    void PrintReturnClick();
    void FinaliseClick();
    void StartDateChanged(const QDate &date);
    // Box 9 and the manual adjustment as numbers (an empty box shows "0.00" and counts 0);
    // nothing, after the message, when one holds no number.
    std::optional<std::pair<double, double>> adjustments();
    void showBoxes(const gst::Boxes &boxes);
    gst::Boxes shownBoxes() const;
    // Exit follows the previews this window opened.
    void watchPreview(report::PreviewWindow *preview, bool recalcAfter);
    void updateExit();

    db::Database m_db;
    gst::Company m_company;
    QList<QPointer<report::PreviewWindow>> m_previews;
};
