#pragma once

// The stock item editor: one item of the company added, edited or shown, on four tabs ("Stock
// item details", "Item sales details", "Item restocking", "Item picture"). The stock items
// window opens it on its current item with the context it works in (stock/ItemEditorContext.h:
// mode, access, shop modes, the item) and the caption "Adding stock item.", "Editing stock
// item." or "Viewing stock item."; afterwards it reads bUpDated, set when an item was saved.
//
// - Add mode offers "Close", "Save" and "Clear fields"; edit mode "Close" and "Save"; view mode
//   only "Cancel", with the two tabs of fields disabled (the picture tab stays usable).
// - The code is 4 to 20 typed characters, its letters a to z made upper case on leaving the
//   box; the bar code warns of a duplicate, copies into the code, and takes its GS1 check digit
//   while it has 12 characters.
// - Beside "Supplier :", "Line :" and "Group :" the supplier's name, the line's and the group's
//   description (or that the code is not found), with their pickers; the alternate search code
//   can be copied from another item through the item pickers; a book shop's publisher box lists
//   PubList.txt and its button the suppliers.
// - "Save" writes the item (stock/ItemSave.h) and closes; a refusal or a failure says why and
//   the editor stays open with what was typed. The extras prompt and the picture are written
//   when they are changed, apart from "Save".

#include "ItemEditorContext.h"
#include "ItemSave.h"
#include "StockRecords.h"

#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

#include <optional>

class QFormLayout;

namespace ui {
class DateEdit;
class NumberEdit;
class RadioGroup;
}  // namespace ui

class TStockMainForm : public ui::Form {
    Q_OBJECT
public:
    explicit TStockMainForm(QWidget *parent = nullptr);

    stock::ItemEditorContext context;
    // Result.
    bool bUpDated = false;

    QTabWidget *PageControl1;
    QWidget *DetailsTab;       // "Stock item details"
    QWidget *SalesTab;         // "Item sales details"
    QWidget *RestockTab;       // "Item restocking"
    QWidget *PictureTab;       // "Item picture"

    // ---- "Stock item details"
    QLineEdit *MatCodeEdit;    // "Code/PLU :"
    QPushButton *CopyBarBtn;   // "Make Code/PLU the same as the bar code"
    QLineEdit *DescEdit;       // "Description :" ("Title :" in a book shop's view)
    QLabel *DescLabel;
    QLineEdit *SuppEdit;       // "Supplier :"
    QPushButton *SuppBtn;
    QLabel *SuppNameLabel;
    QLineEdit *BusCodeEdit;    // "Supplier's stock code :"
    QLineEdit *BarCodeEdit;    // "Bar Code :"
    QPushButton *CheckDigitBtn;  // "Barcode check digit"
    QLineEdit *LineEdit;       // "Line :" ("Line button:")
    QLabel *LineLabel;
    QPushButton *LineBtn;
    QLabel *LineDescLabel;
    QLineEdit *GroupEdit;      // "Group :"
    QPushButton *GroupBtn;
    QLabel *GroupDescLabel;
    ui::NumberEdit *InStockEdit;   // "In stock :"
    ui::NumberEdit *NewStockEdit;  // "New stock :"
    ui::NumberEdit *OnOrderEdit;   // "On Order :"
    ui::NumberEdit *TradeEdit;     // "Trade : "
    ui::NumberEdit *RetailEdit;    // "Retail :"
    ui::NumberEdit *BuyEdit;       // "Buy Price :"
    ui::NumberEdit *DistEdit;      // "Distributor price :"
    QLineEdit *UnitsEdit;      // "Unit :"
    QLineEdit *SrchNameEdit;   // "Alternate search code :"
    QPushButton *SrchNameBtn;
    QLineEdit *AuthorEdit;     // "Author :" / "Style :"
    QLabel *PublisherLabel;    // "Publisher :" / "Distributor :"
    QComboBox *PublisherCombo;
    QPushButton *PublisherBtn;
    QLineEdit *EditionEdit;    // "Edition : " / "Colour"
    QCheckBox *DiscontinuedCheck;  // "Has been discontinued."
    QCheckBox *PackageCheck;       // "Is a package" / "Has options set"
    QCheckBox *NonStockCheck;      // "Non-stock item"
    QCheckBox *NoPackUpdateCheck;  // "Do not update package price"

    // ---- "Item sales details"
    QCheckBox *SpecialCheck;       // "On special"
    ui::DateEdit *SpecialStartPicker;  // "Special starts"
    ui::DateEdit *SpecialEndPicker;    // "Finishes :"
    ui::NumberEdit *PercentOffEdit;    // "Percent decrease:"
    ui::NumberEdit *DollarOffEdit;     // "Dollar decrease :"
    ui::DateEdit *ExpiresPicker;       // "Expires by :"
    ui::NumberEdit *DiscLimitEdit;     // "Discount limit (0 is none):"
    QCheckBox *ExtrasCheck;        // "Extras prompt"
    QCheckBox *WarnDiscCheck;      // "Warn on discount."
    QCheckBox *OptPricesCheck;     // "Turn on optional prices display"
    QCheckBox *NoLoyaltyCheck;     // "Do not apply loyalty points to this item"
    ui::RadioGroup *PosRadio;      // "  POS response"

    // ---- "Item restocking"
    ui::NumberEdit *MinLevelEdit;  // "Minimum stock level :"
    ui::NumberEdit *MaxOrderEdit;  // "Maximum order level :"
    QCheckBox *AutoLoadCheck;      // "Generate replenishment orders"

    // ---- "Item picture"
    QScrollArea *ImageArea;
    QLabel *Image1;
    QPushButton *LoadPicBtn;   // "Load"
    QPushButton *ClearPicBtn;  // "Clear"

    // ---- buttons
    QPushButton *SaveBtn;      // "Save"
    QPushButton *CloseBtn;     // "Close"
    QPushButton *CancelBtn;    // "Cancel"
    QPushButton *ClearBtn;     // "Clear fields"

    // The POS response codes, in the radio's order.
    static QStringList posCodes();
    // The package the item being edited is a component of, found on opening.
    const std::optional<stock::PackageComponent> &packageComponent() const { return m_package; }

protected:
    void formShow() override;

private:
    bool adding() const { return context.mode == stock::EditorMode::Adding; }
    bool editing() const { return context.mode == stock::EditorMode::Editing; }
    bool viewing() const { return context.mode == stock::EditorMode::Viewing; }
    bool bookOrClothing() const { return context.bookShop || context.clothing; }
    db::Database database() const { return context.database; }

    void setAddDefaults();
    void showItem(const stock::StockItem &item);
    void showSpecialFields(bool shown);
    void setRowVisible(QWidget *field, bool visible);
    void showPicture(bool quietly);
    void openExtrasPrompt();
    stock::ItemEntry entry() const;

    void codeLeft();
    void barCodeChanged();
    void supplierChanged();
    void lineChanged();
    void groupChanged();
    void publisherEdited();
    void SpecialClick(bool ticked);
    void ExtrasClick(bool ticked);
    void CopyBarBtnClick();
    void CheckDigitBtnClick();
    void SuppBtnClick();
    void LineBtnClick();
    void GroupBtnClick();
    void SrchNameBtnClick();
    void PublisherBtnClick();
    void LoadPicBtnClick();
    void ClearPicBtnClick();
    void SaveBtnClick();
    void ClearBtnClick();

    std::optional<stock::StockItem> m_item;         // the item edited or shown
    std::optional<stock::PackageComponent> m_package;
    QString m_lineFound;      // the line last found by "Line :"
    bool m_publisherChanged = false;
    bool m_showing = false;   // the program is filling the boxes
    QList<QFormLayout *> m_fieldLayouts;
};
