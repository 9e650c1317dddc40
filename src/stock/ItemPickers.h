#pragma once

// How a screen that names a stock item offers the item pickers: the flat list when the company
// has no stock lines, else the list by line and group (or always the flat one, where a screen
// says so), with "Select" allowed only while the screen's own record is being added or edited.
// Used by the invoice line editors, the action editor, the asset windows and the item editor,
// and later by the order, requisition, quote, estimate, stocktake and label screens.
//
//     const stock::PickedItem picked = stock::pickStockItem(this, iCoyCode, editing);
//     if (picked.bSelected) MatCodeEdit->setText(picked.CodeHolder);
//
// The size and colour prompt of a clothing shop's styled items is TItemsPromptForm
// (stock/DetailItemPrompt.h); promptDetailItem() opens it the same way.

#include <QString>

class QWidget;

namespace stock {

enum class PickerChoice {
    ByCompanyLines,  // the flat picker when the company has no stock lines, else by line and group
    Flat,            // the flat picker always
    ByLineAndGroup,  // the picker by line and group always (the caller chose by its own rule)
};

struct PickedItem {
    bool bSelected = false;
    QString CodeHolder;      // MATCODE of the chosen item
    QString sAltCodeHolder;  // its SRCHNAME
};

// Opens the picker modally over `owner` and hands back what it chose (nothing unless bSelected).
PickedItem pickStockItem(QWidget *owner, int coyCode, bool selectAllowed, PickerChoice choice = PickerChoice::ByCompanyLines,
                         const QString &suppCode = {});

struct DetailItemAnswer {
    double dNoItems = 0.0;  // 0: nothing was chosen
    double dSalesValue = 0.0;
    QString sItemDesc;
};
// Opens the detail-item prompt for an item; `quantity` fills its box for "RETURN" (as "0.00").
DetailItemAnswer promptDetailItem(QWidget *owner, int coyCode, const QString &matCode, const QString &desc,
                                  const QString &action, double quantity = 0.0);

}  // namespace stock
