#pragma once

// The estimate header dialog: the caller sets the caption, the description (Memo1) and the date
// (DateTimePicker1) before showing it and reads bSaved, the description and the date after it
// closes. "&Save" refuses an empty description with "Must include a description!" and keeps the
// dialog open; "&Cancel" closes unsaved. It closes only through these two buttons.

#include "platform/ui/Form.h"

namespace ui {
class DateEdit;
}

class TAddEditQuotesForm : public ui::Form {
    Q_OBJECT
public:
    explicit TAddEditQuotesForm(QWidget *parent = nullptr);

    bool bSaved = false;

    QPlainTextEdit *Memo1;
    ui::DateEdit *DateTimePicker1;
    QPushButton *SaveBtn;    // "&Save"
    QPushButton *CancelBtn;  // "&Cancel"

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;

private:
    void SaveBtnClick();
    bool m_closing = false;
};
