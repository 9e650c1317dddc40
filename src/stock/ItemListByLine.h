#pragma once

// The stock item picker by line and group "Stock list for:  " + the company's name, used when
// the company has stock lines. Besides the flat picker's searches (description, alternate code)
// and its non-stock tick it searches by item code (then bar code, when no code matches) and by
// group, and, with "Display all items" unticked, lists only the items of the active line: the
// line whose code the "  Active Line  " group shows, moved through the company's lines by its
// navigator or chosen with the line picker. It opens with every item listed, from the last code
// to the first. The contract with its openers is ItemPickerBase's.

#include "ItemPickerBase.h"

#include "platform/db/Table.h"

#include <QGroupBox>
#include <QLabel>

namespace ui {
class Navigator;
}

class TListDisCodesForm : public stock::ItemPickerBase {
    Q_OBJECT
public:
    explicit TListDisCodesForm(QWidget *parent = nullptr);

    QLineEdit *GroupSrchEdit;      // "Search Group :"
    QLineEdit *CodeSrchEdit;       // "Search code :"
    QCheckBox *AllItemsCheck;      // "Display all items"
    QGroupBox *ActiveLineGroup;    // "  Active Line  "
    QLineEdit *LineCodeEdit;       // "Code :"
    QLabel *LineDescLabel;
    QPushButton *LinePickBtn;      // the line picker
    ui::Navigator *LineNavigator;

    db::Table LinesTable;

    // The active line's code (empty before the company's first line is made active).
    QString activeLine() const { return m_activeLine; }

    static QString discontinuedText() { return QStringLiteral("Stock item has been discontinued. Select anyway?"); }
    static QString lineNotFoundText() { return QStringLiteral("Stock line code not found."); }
    static QString noLinesText() { return QStringLiteral("Stock lines not entered."); }

protected:
    void formShow() override;
    stock::PickerFilter filter() const override;
    QString discontinuedQuestion() const override { return discontinuedText(); }
    void printList() override;

private:
    void lineRefresh();
    void lineCodeChanged();
    void modeChanged();
    void descriptionChanged();
    void codeChanged();
    void titleClick(int column);
    void LinePickBtnClick();

    QString m_activeLine;
};
