#pragma once

// The trial balance dialog: a period ("For the period" ... "to"), the position carried forward
// into it (reports::openingPosition), and the trial balance report previewed ("Trial balance")
// or printed. Opened with
// iCoyCode; returns nothing. Every activation, also when a preview closes, sets the period back
// to the current financial year up to today and reads the loans account again.

#include "platform/db/Database.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QPushButton>

#include <optional>

namespace ui {
class DateEdit;
}

class TTrialBalanceForm : public ui::Form {
    Q_OBJECT
public:
    explicit TTrialBalanceForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sLoanCode;     // CAPCODE3 of the company's depreciation control record
    double dPLCFwd = 0.0;  // worked out on Preview and Print

    ui::DateEdit *FromDatePicker;
    ui::DateEdit *ToDatePicker;
    QPushButton *PrintBtn;
    QPushButton *PreviewBtn;
    QPushButton *ExitBtn;
    QLabel *HelpLabel;

    // The loans account code; empty without a record or a code.
    QString GetLoanCode();
    // The position at the start of the period: what the bank accounts and the cash held before
    // From less what the balance-sheet income accounts (the loans account among them) stood
    // at; the report adds the older assets' value.
    double GetPandLCFwd();

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;

private:
    void showReport(bool print);
    std::optional<double> carriedForward(const db::Database &db, const QDate &from, db::Error *error = nullptr) const;
};
