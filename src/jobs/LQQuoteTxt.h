#pragma once

// "Text for quote item.": one line of free text for one line of a quick quote, kept in the
// company's quote text file (jobs::QuoteLineTexts). "Save" writes it (an empty text removes the
// line's key), "Cancel" closes. The opener sets sCoyCode, iLineNo, sQuote and sDataFolder.

#include "platform/ui/Form.h"

class TQuoteTextForm : public ui::Form {
    Q_OBJECT
public:
    explicit TQuoteTextForm(QWidget *parent = nullptr);

    QString sCoyCode;
    int iLineNo = 0;
    QString sQuote;
    QString sDataFolder;

    QLineEdit *TextEdit;
    QPushButton *SaveBtn;    // "Save"
    QPushButton *CancelBtn;  // "Cancel"

protected:
    void formActivate(bool first) override;

private:
    void SaveBtnClick();
};
