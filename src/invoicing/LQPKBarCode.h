#pragma once

// "Creating barcode": a bar code for a price-list item that has none. The box takes at least four
// characters before "Save" is offered; "Save" ends the dialog with OK and sBarCode holds the code,
// "Cancel" closes it. No parameters.

#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPushButton>

class TPenrocksBarCodeForm : public ui::Form {
    Q_OBJECT
public:
    explicit TPenrocksBarCodeForm(QWidget *parent = nullptr);

    // Valid only when the dialog ended with OK.
    QString sBarCode;

    QLineEdit *Edit1;      // "Bar code : "
    QPushButton *SaveBtn;  // "Save"
    QPushButton *CancelBtn;

protected:
    void formActivate(bool first) override;

private:
    void codeChanged(const QString &text);
};
