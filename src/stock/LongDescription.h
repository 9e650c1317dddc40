#pragma once

// The long description of a stock item: one text kept in LongDesc.ini of the data folder
// (stock/ItemFiles.h). Opened by the stock items window for an active item with iCoyCode,
// sStockCode (the item's code) and the caption "Long description for : " + its description.
// "Accept" keeps a text that is not empty and closes, "Clear" takes the kept text away, "Cancel"
// closes. A file that cannot be written says why and the dialog stays open.

#include "platform/ui/Form.h"

#include <QPlainTextEdit>
#include <QPushButton>

class TLongDescForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLongDescForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sStockCode;
    // The data folder of the books (the KDW connection's unless set).
    QString sDataFolder;

    QPlainTextEdit *DescMemo;
    QPushButton *AcceptBtn;  // "Accept"
    QPushButton *CancelBtn;  // "Cancel"
    QPushButton *ClearBtn;   // "Clear"

protected:
    void formActivate(bool first) override;

private:
    QString dataFolder() const;
    void AcceptBtnClick();
    void ClearBtnClick();
};
