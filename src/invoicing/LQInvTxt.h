#pragma once

// "Text for invoice item.": the free text of one invoice line, several lines long, printed under
// the line on the invoice's documents. It is kept in the company's invoice line text file
// (InvoiceLineTexts.h), not in the line row. "Save" writes the text as the box holds it and
// closes; "Cancel" closes without writing.
//
// Opened by the invoice window's "Text" with sCoyCode (the company number), iLineNo (the line's
// INVLINENUM) and sInvoice (the invoice number). No results.

#include "platform/ui/Form.h"

#include <QPlainTextEdit>
#include <QPushButton>

class TInvTextForm : public ui::Form {
    Q_OBJECT
public:
    explicit TInvTextForm(QWidget *parent = nullptr);

    QString sCoyCode;
    int iLineNo = 0;
    QString sInvoice;

    QPlainTextEdit *Memo1;
    QPushButton *SaveBtn;    // "Save"
    QPushButton *CancelBtn;  // "Cancel"

    // The lines of the box: none for an empty box, and no empty last line for a text that ends
    // in a line break.
    QStringList boxLines() const;
    // "Save": false (after the message) when the file could not be written.
    bool SaveText();

protected:
    void formActivate(bool first) override;
};
