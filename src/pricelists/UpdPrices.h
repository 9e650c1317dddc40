#pragma once

// "Stock price change utility.": every stock item of the company (active or not) gets the prices
// of the chosen coverage raised or lowered by the percentage typed, after a question, in one
// unit of work (PriceChange.h). The stock items window opens it with its company and reads its
// items again afterwards; the window stays open for another change until "Cancel".

#include "PriceChange.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"

#include <QPushButton>

class TUpdatePricesForm : public ui::Form {
    Q_OBJECT
public:
    explicit TUpdatePricesForm(QWidget *parent = nullptr);

    // Parameter.
    int iCoyCode = 0;
    // Result: a change went through (the opener reads its items again).
    bool bChanged = false;

    ui::NumberEdit *PercentEdit;
    ui::RadioGroup *CoverageGroup;
    QPushButton *ProceedBtn;
    QPushButton *CancelBtn;

    static QString questionText(const QString &typed)
    {
        return QStringLiteral("This will update stock prices by ") + typed + QStringLiteral("%.") + QLatin1Char(' ') +
               QStringLiteral("Proceed?");
    }
    static QString completedText() { return QStringLiteral("Update completed successfully."); }
    static QString failedText() { return QStringLiteral("Price update did not succeed!"); }
    static QString notANumberText() { return QStringLiteral("The percentage change is not a number."); }

private:
    void ProceedBtnClick();
};
