#pragma once

// The flat stock item picker "Stock list for:  " + the company's name, used when the company has
// no stock lines: the company's items (one supplier's, when the opener names one) from the last
// code to the first, searched by description or alternate code as the user types, limited to the
// non-stock items by a tick, ordered by a click on the "Stock Code" or "Description" title (the
// first click ascending). The contract with its openers is ItemPickerBase's.

#include "ItemPickerBase.h"

class TListMatCodesForm : public stock::ItemPickerBase {
    Q_OBJECT
public:
    explicit TListMatCodesForm(QWidget *parent = nullptr);

    static QString discontinuedText() { return QStringLiteral("Item has been discontinued. Select anyway?"); }

protected:
    void formShow() override;
    stock::PickerFilter filter() const override;
    QString discontinuedQuestion() const override { return discontinuedText(); }
    void printList() override;

private:
    void searchChanged(stock::PickerList list, QLineEdit *box);
    void titleClick(int column);
};
