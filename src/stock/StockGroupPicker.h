#pragma once

// The stock group picker "Select/View stock groups of :  " + the company's name: one line of
// the company at a time (its code and description, moved through the company's lines with a
// navigator) and the groups of that line. Opened by the item editor and the customer group
// discounts. The opener sets iCoyCode, sLineCode (the line shown first; empty: the company's
// first line) and enables BitBtn2 ("Select") while its own record is being added or edited;
// "Select" puts the group's STKGRP into sCodeHolder and ends with OK. "New" opens the line
// maintenance and reads the groups again. A line code that is not one of the company's shows
// "Line code not found." and no groups.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TStockGroupListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TStockGroupListForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sLineCode;
    // Result, read on OK.
    QString sCodeHolder;

    QGroupBox *LineGroup;          // " Current Stock Line "
    QLineEdit *LineCodeEdit;       // "Line Code : "
    QLineEdit *LineDescEdit;       // "Description :"
    ui::Navigator *LineNavigator;
    ui::Grid *DBGrid1;
    ui::Navigator *GroupNavigator;
    QPushButton *BitBtn2;          // "Select"
    QPushButton *NewBtn;           // "New"
    QPushButton *ExitBtn;          // "Exit"

    db::Table LinesTable;
    db::Table GroupsTable;

    static QString lineNotFoundText() { return QStringLiteral("Line code not found."); }

protected:
    void formShow() override;

private:
    void lineCodeChanged();
    void BitBtn2Click();
    void NewBtnClick();
};
