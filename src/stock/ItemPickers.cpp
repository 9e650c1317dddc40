/*
 * Opens a stock item picker or the detail-item prompt as a modal window and returns its answer as
 * a plain struct. The window is a local object that outlives its modal run, so its fields are
 * filled before the run and read after it.
 */
#include "ItemPickers.h"

#include "DetailItemPrompt.h"
#include "ItemList.h"
#include "ItemListByLine.h"
#include "StockLineRecords.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/ModalRunner.h"

namespace stock {

namespace {

PickedItem run(ItemPickerBase &picker, int coyCode, bool selectAllowed, const QString &suppCode)
{
    picker.iCoyCode = coyCode;
    picker.sSuppCode = suppCode;
    picker.SelectButton->setEnabled(selectAllowed);
    ui::runModal(&picker);
    PickedItem picked;
    picked.bSelected = picker.bSelected;
    // Without a selection the code fields stay empty, so no caller can pick up a leftover code.
    if (picked.bSelected) {
        picked.CodeHolder = picker.CodeHolder;
        picked.sAltCodeHolder = picker.sAltCodeHolder;
    }
    return picked;
}

}  // namespace

PickedItem pickStockItem(QWidget *owner, int coyCode, bool selectAllowed, PickerChoice choice, const QString &suppCode)
{
    // The database is asked about stock lines only for ByCompanyLines; Flat falls through to the
    // picker below.
    if (choice == PickerChoice::ByLineAndGroup
        || (choice == PickerChoice::ByCompanyLines
            && companyHasStockLines(db::Database::forAlias(QStringLiteral("KDW")), coyCode))) {
        TListDisCodesForm picker(owner);
        return run(picker, coyCode, selectAllowed, suppCode);
    }
    TListMatCodesForm picker(owner);
    return run(picker, coyCode, selectAllowed, suppCode);
}

DetailItemAnswer promptDetailItem(QWidget *owner, int coyCode, const QString &matCode, const QString &desc,
                                  const QString &action, double quantity)
{
    TItemsPromptForm prompt(owner);
    prompt.iCoyCode = coyCode;
    prompt.sMatCode = matCode;
    prompt.sDesc = desc;
    prompt.sAction = action;
    // For other actions the quantity is ignored and the box keeps what the prompt put there.
    if (action == QLatin1String("RETURN"))
        prompt.edQty->setText(ui::amountText(quantity));
    ui::runModal(&prompt);
    return {prompt.dNoItems, prompt.dSalesValue, prompt.sItemDesc};
}

}  // namespace stock
