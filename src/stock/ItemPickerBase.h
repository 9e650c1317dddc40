#pragma once

// What the two stock item pickers share (the flat list TListMatCodesForm and the one by line and
// group TListDisCodesForm, which derive from this): the contract with their openers, the list
// with its row colours, the sort direction, "Select" with its question for a discontinued item,
// "Image", "Print list" and "Exit".
//
// The contract, the same for both (callers choose one through stock/ItemPickers.h):
//   set before showing  iCoyCode; sSuppCode (after creating: the picker starts it empty) to
//                       list one supplier's items only; SelectButton enabled or not (a caller
//                       whose record is not being added or edited disables it: the picker is
//                       then a look-up, and a double click does not get round it);
//   read after closing  bSelected, and only when it is set CodeHolder (the item's MATCODE) and
//                       sAltCodeHolder (its SRCHNAME).
// The picker always ends with an ordinary close: callers decide by bSelected alone. Nothing in
// a picker writes a table.
//
// The list is read as it scrolls (one statement of stock/ItemPickerLists.h), so the first list
// of a company of 50,000 items reads the rows it shows. Rows: a discontinued item black on
// yellow, selected or not; otherwise the selected row white on blue, an item at or below its
// warning level white on red, and the rest black on money green.

#include "ItemPickerLists.h"

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
}

namespace stock {

class ItemPickerBase : public ui::Form {
    Q_OBJECT
public:
    ~ItemPickerBase() override;

    int iCoyCode = 0;
    QString sSuppCode;
    // Results.
    QString CodeHolder;
    QString sAltCodeHolder;
    bool bSelected = false;
    // "ASC" or "DESC": the direction of the lists that have one; "DESC" when the picker opens.
    QString sSortOrder;

    ui::Grid *DBGrid1 = nullptr;
    QLineEdit *DescSrchEdit = nullptr;   // "Search description : "
    QLineEdit *AltCodeEdit = nullptr;    // "Alternate code: " / "Alternate code :"
    QCheckBox *NonStockCheck = nullptr;  // "Display non-stock items only"
    QPushButton *SelectButton = nullptr; // "Select"
    QPushButton *ExitBtn = nullptr;      // "Exit"
    QPushButton *ImageBtn = nullptr;     // "Image"
    QPushButton *PrintBtn = nullptr;     // "Print list"

    db::Query ItemsQuery;

    // The list shown last and the statement it ran (tests and the benchmark).
    PickerList currentList() const { return m_list; }

    static QString noSupplierItemsText() { return QStringLiteral("No stock items for the selected supplier."); }
    static QColor discontinuedColour() { return QColor(Qt::yellow); }
    static QColor warningColour() { return QColor(Qt::red); }

protected:
    explicit ItemPickerBase(QWidget *parent);

    // The parts of the window, for the pickers' own layouts.
    QLineEdit *addSearchBox(QLayout *into, const QString &caption, const QString &name);
    void addList(QLayout *into);
    void addButtons(QLayout *into);

    // What the lists are limited to now.
    virtual PickerFilter filter() const = 0;
    virtual QString discontinuedQuestion() const = 0;
    // The printed list of the picker.
    virtual void printList() = 0;

    // Opening: the caption from the company's name, the results cleared, sSortOrder "DESC".
    void startPicker();
    // Runs a list in the current filter and direction; false when it found no row.
    bool showList(PickerList list, const QString &typed = {});
    bool ascending() const { return sSortOrder == QLatin1String("ASC"); }
    // A title click: titles plain, the clicked one bold when it sorts, the direction flipped.
    void titleClicked(int column, bool sorts);

private:
    void SelectButtonClick();
    void ImageBtnClick();
    void PrintBtnClick();
    void rowMoved();

    PickerList m_list = PickerList::Full;
};

}  // namespace stock
