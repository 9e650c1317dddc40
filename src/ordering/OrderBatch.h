#pragma once

// The batch window ("Batch details"): the batch identifier, manufacture date and expiry date of
// the goods of the line selected in the order window. A line without a batch proposes today
// and today + 30.

#include "StockOrderContext.h"

#include "platform/ui/Form.h"

class TOrderBatchForm : public ui::Form {
    Q_OBJECT
public:
    explicit TOrderBatchForm(QWidget *parent = nullptr);

    StockOrderContext *context = nullptr;

    QLineEdit *BatchEdit;          // "Batch number :"
    ui::DateEdit *MadePicker;      // "Manufactured date :"
    ui::DateEdit *ExpiryPicker;    // "Expiration date :"
    QPushButton *SaveBtn;          // "Save"
    QPushButton *CancelBtn;        // "Cancel"

protected:
    void formActivate(bool first) override;

private:
    void SaveBtnClick();
};
