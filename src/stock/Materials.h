#pragma once

// The stock items window: the stock hub of one company. A list of its items (read a page at a
// time, colour-coded, sortable by code, description and price), three searches and "Go", the
// stock totals, and the launcher of the item editor and of the windows of stock management.
// The main window opens it with iCoyCode and bfrmCash true (the supplier order window likewise);
// the client order window leaves bfrmCash off, and only then are " Sales options  ", "Items on
// layby" and "Invoiced sales" shown.
//
// While it is open it is the working context of its dialogs: hubContext() is the connection,
// the company, the current item and the shop modes, handed to each dialog that works on them
// (stock/StockHub.h).
//
// - Every activation recomputes the totals; a change of the current row enables "Package items"
//   and "Item styles" by the item, and shows "Batch details" only for an item with batches.
// - F2, F3 and F6 act while the window is browsing; "Exit" is refused while a "Label" preview is
//   open.

#include "ItemEditorContext.h"
#include "StockHub.h"

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
}

class TMaterialsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TMaterialsForm(QWidget *parent = nullptr);
    ~TMaterialsForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    bool bfrmCash = false;
    // The access level handed to the item editor.
    int iAccess = 1;
    // "ASC" or "DESC": the title sort; empty until a title is clicked.
    QString sSortOrder;

    // ---- the list and its searches
    ui::Grid *DBGrid1;
    QLineEdit *CodeSrchEdit;   // "By code:"
    QPushButton *GoBtn;        // "Go"
    QPushButton *ClrBtn;       // "Clr"
    QLineEdit *DescSrchEdit;   // "By description :"
    QLineEdit *AltSrchEdit;    // "By alternate code "
    QLabel *ValueLabel;        // "Total value:  "
    QLabel *ItemsLabel;        // "Total items:  "
    QLabel *RetailLabel;       // "Total retail value : "
    QLabel *DiscontinuedLegend;  // "Discontinued item "
    QLabel *ReorderLegend;       // "Reorder item"
    QLabel *PackageLegend;       // "Is a package" / "Has options"
    QLabel *ComboLegend;         // "Combo pricing"

    // ---- item buttons
    QPushButton *AddBtn;        // "Add F2"
    QPushButton *EditBtn;       // "Edit F3"
    QPushButton *DeleteBtn;     // "Delete F6"
    QPushButton *ExitBtn;       // "Exit"
    QPushButton *TotalsBtn;     // "Refresh totals"
    QPushButton *LongDescBtn;   // "Long Description"
    QPushButton *InvSalesBtn;   // "Invoiced sales"
    QPushButton *BatchBtn;      // "Batch details"
    QPushButton *BatchRptBtn;   // "Batch Report"

    // ---- " Sales options  "
    QGroupBox *SalesOptionsGroup;
    QPushButton *VolumeBtn;     // "Volume discounts"
    QPushButton *PackageBtn;    // "Package items"
    QPushButton *StylesBtn;     // "Item styles"
    QPushButton *BucketBtn;     // "Multi-item discounts"
    QPushButton *OptionsBtn;    // "Options buttons"
    QPushButton *ComboBtn;      // "Combo deal"

    // ---- " Labels "
    QCheckBox *A4SetupCheck;    // "Set up price labels (A4)"
    QPushButton *A4SheetBtn;    // "A4 sheet"
    QPushButton *A4NoBCBtn;     // "A4 sheet no bar codes"
    QPushButton *BarPricesBtn;  // "Bar codes (prices)"
    QPushButton *NoBarBtn;      // "No bar code"
    QPushButton *BarNoPricesBtn;  // "Bar codes (no prices)"
    QPushButton *QtyLabelsBtn;  // "Quantity labels"
    QPushButton *WeightLabelsBtn;  // "Weight labels"

    // ---- "  Lists  "
    QPushButton *NoBuyBtn;      // "No buy price"
    QPushButton *ListBtn;       // "List/Select"
    QPushButton *SpecialsBtn;   // "Specials"
    QPushButton *FullListBtn;   // "Full list"
    QPushButton *BySuppBtn;     // "By supplier"
    QPushButton *PackagesBtn;   // "Packages"
    QPushButton *SuppDetBtn;    // "Suppliers - details"
    QPushButton *BelowBtn;      // "Level below 3"
    QPushButton *LayByBtn;      // "Items on layby"
    QPushButton *ReorderBtn;    // "Reorder items"

    // ---- "  Utilities  "
    QPushButton *ImageBtn;      // "Get/view image"
    QPushButton *ExportBtn;     // "Export"
    QPushButton *LoadBtn;       // "Load from file"
    QPushButton *UpdateFileBtn; // "Update from file"
    QPushButton *UpdatePricesBtn;  // "Update prices"

    // ---- the panel
    QPushButton *StatsBtn;      // "Stock  statistics"
    QPushButton *ReplenishBtn;  // "Replenish stock"
    QPushButton *StockTakeBtn;  // "Stock take"
    QPushButton *RequisitionBtn;  // "Requisitions"
    QPushButton *SuppOrdersBtn; // "Supplier orders"
    QPushButton *CustOrdersBtn; // "Customer orders"
    QPushButton *ProcessBtn;    // "Process orders"
    QPushButton *SuppliersBtn;  // "Suppliers"
    QPushButton *StockLinesBtn; // "Stock lines" / "Stock line buttons"
    QPushButton *StockConfigBtn;  // "Stock config"

    db::PagedQuery ItemsList;

    // The working context handed to the dialogs: connection, company, current item, modes.
    stock::HubContext hubContext() const { return m_hub; }
    bool tablesOpen() const { return m_open; }
    bool isBrowsing() const { return !m_updating; }
    // The current item's has-orders flag and batch list.
    bool currentHasOrders() const { return m_hasOrders; }
    QList<stock::BatchLine> currentBatches() const { return m_batches; }
    // Moves the list to the company's item of a code; false when the list has no such row.
    bool locate(const QString &matCode);

    // The texts of the window.
    static QString noItemsToEditText() { return QStringLiteral("There are no stock items to edit."); }
    static QString cannotLoadText()
    {
        return QStringLiteral("You may not load from a text file.  There are already stock items.  Use 'Update from "
                              "file' to update.");
    }
    static QString discontinuedText() { return QStringLiteral("Item has been discontinued."); }
    static QString labelsActiveText() { return QStringLiteral("The labels preview is still active.  Close it."); }
    static QString unableToOpenText() { return QStringLiteral("Unable to open all tables"); }
    static QString noLoadText()
    {
        return QStringLiteral("You may not load from a text file.  There are already stock items.  Use 'Update from file' to update.");
    }
    // The six row colours.
    static QColor greenYellow() { return QColor(0xAD, 0xFF, 0x2F); }
    static QColor khaki() { return QColor(0xF0, 0xE6, 0x8C); }

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;

private:
    void buildButtons(QBoxLayout *into);
    bool openList();
    void setModes();
    void showTotals();
    void rowChanged();
    // Re-reads the list and returns to the item of a code (the first row when it is gone).
    void refresh(const QString &matCode = {});
    void titleClicked(int column);
    QString orderField() const;
    static QString listColumns();

    stock::ItemEditorContext editorContext(stock::EditorMode mode) const;
    void AddBtnClick();
    void EditBtnClick();
    void viewItem();
    void DeleteBtnClick();
    void GoBtnClick();
    void ClrBtnClick();
    void LongDescBtnClick();
    void BatchBtnClick();
    void VolumeBtnClick();
    void PackageBtnClick();
    void StylesBtnClick();
    void BucketBtnClick();
    void OptionsBtnClick();
    void ComboBtnClick();
    void ListBtnClick();
    void PackagesBtnClick();
    void FullListBtnClick();
    void BySuppBtnClick();
    void SuppDetBtnClick();
    void StatsBtnClick();
    void InvSalesBtnClick();
    void NoBuyBtnClick();
    void BelowBtnClick();
    void SpecialsBtnClick();
    void LayByBtnClick();
    void A4SetupCheckClick();
    // A code handed back by a list becomes the current row, found as one try of "Go" finds it.
    void locateFromList(const QString &code);
    void ImageBtnClick();
    void SuppliersBtnClick();
    void SuppOrdersBtnClick();
    void CustOrdersBtnClick();
    void ProcessBtnClick();
    void LoadBtnClick();
    void ExportBtnClick();
    void StockLinesBtnClick();
    void StockConfigBtnClick();
    void StockTakeBtnClick();
    void ReplenishBtnClick();
    void ReorderBtnClick();
    void RequisitionBtnClick();
    // Writes the SUBGROUP a package, combo or option window leaves and re-reads the list.
    void afterComposite(stock::CompositeKind kind, bool hasComponents, bool modified);

    stock::HubContext m_hub;
    QString m_order;  // the ORDER BY the list was read with
    bool m_open = false;
    bool m_updating = false;
    bool m_editorOpen = false;
    bool m_hasOrders = false;
    QList<stock::BatchLine> m_batches;
    // Controls the modes hid: they stay hidden for the window's life.
    QList<QWidget *> m_hidden;
};
