#pragma once

// The windows that keep an item's package components (TPackageItemsForm), combo deal
// components (TComboItemsForm) and option buttons (TOptionItemsForm): one design, a grid of the
// item's rows, a " Component " group with the current row's fields, and Add, Edit, Save,
// Cancel, Delete and Exit. The stock items window opens them on its current item with its
// context, iCoyCode, sMatCode and the caption, and reads bHasComponents and bModified after
// (stock/StockHub.h: subGroupAfter).
//
// - The code box looks up the company's item by code, then bar code, as it is typed; in adding
//   mode a found item fills the description and prices. The package's own code is refused; the
//   combo window refuses a package and takes a combo item without filling anything in.
// - A package component's units recompute its prices from the item looked up last.
// - Saves and deletes are one unit each with the package's prices or the combo component's
//   state (stock/CompositeRows.h).
// - A window opened on an item with no row of its kind starts adding; the windows are left
//   with "Exit" (Escape too), while browsing.

#include "CompositeRows.h"
#include "StockHub.h"

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <vector>

namespace ui {
class Grid;
class NumberEdit;
}  // namespace ui

namespace stock {

class CompositeItemsForm : public ui::Form {
    Q_OBJECT
public:
    enum class Mode { Browsing, Adding, Editing };

    ~CompositeItemsForm() override;

    // Set by the opener.
    HubContext context;
    int iCoyCode = 0;
    QString sMatCode;
    // Results.
    bool bHasComponents = false;
    bool bModified = false;

    // Window state.
    double dMatPrice = 1.0;
    double dTradeprice = 1.0;
    double dOldPrice = 0.0;
    double dOldUnits = 0.0;
    double dOldTradePrice = 0.0;

    ui::Grid *DBGrid1;
    QGroupBox *ComponentGroup;
    QLineEdit *CodeEdit;          // "Code : "
    QPushButton *PickBtn;         // the picker beside it
    QLineEdit *DescEdit;          // "Description :" / "Button caption"
    ui::NumberEdit *UnitsEdit = nullptr;  // "Number of units :"
    ui::NumberEdit *PriceEdit;    // "Retail price:" / "Price :"
    ui::NumberEdit *TradeEdit = nullptr;  // "Trade price:" / "Combo price:"
    QPushButton *AddBtn;
    QPushButton *EditBtn;         // "Edit"
    QPushButton *SaveBtn;         // "Save"
    QPushButton *CancelBtn;       // "Cancel "
    QPushButton *DeleteBtn;       // "Delete"
    QPushButton *ExitBtn;         // "Exit"

    Mode mode() const { return m_mode; }
    QList<ComponentRow> rows() const { return m_rows; }
    int currentIndex() const { return m_current; }
    // The item the code box found last (0: none).
    qint64 lookedUpRecNo() const { return m_lookedUp; }

protected:
    CompositeItemsForm(QWidget *parent, CompositeKind kind);

    void formActivate(bool first) override;
    bool formCanClose() override;

    // The window's own steps.
    virtual QString selfText() const = 0;
    virtual int selfBeeps() const { return 0; }
    virtual QString noRowsText() const = 0;
    // The checks of Save; false when one refused (it said why).
    virtual bool checkSave() = 0;
    virtual void afterRowsChanged() {}
    virtual void startAdding();

    void setMode(Mode mode);
    void showRow(int index);
    void readRows(qint64 current = 0);
    double box(ui::NumberEdit *edit) const;

    CompositeKind m_kind;
    Mode m_mode = Mode::Browsing;
    QList<ComponentRow> m_rows;
    int m_current = -1;
    qint64 m_lookedUp = 0;
    bool m_showing = false;

private:
    void watchRows();
    void lookUp();
    void unitsChanged();
    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void PickBtnClick();

    std::unique_ptr<db::Query> RowsQuery;
};

}  // namespace stock

class TPackageItemsForm : public stock::CompositeItemsForm {
    Q_OBJECT
public:
    explicit TPackageItemsForm(QWidget *parent = nullptr);

protected:
    QString selfText() const override { return QStringLiteral("You cannot include the package as a component."); }
    QString noRowsText() const override
    {
        return QStringLiteral("No items for this package.  Click 'Add to package' to create some.");
    }
    bool checkSave() override;
};

class TComboItemsForm : public stock::CompositeItemsForm {
    Q_OBJECT
public:
    explicit TComboItemsForm(QWidget *parent = nullptr);

protected:
    QString selfText() const override { return QStringLiteral("You cannot include the combo item as a component."); }
    int selfBeeps() const override { return 2; }
    QString noRowsText() const override
    {
        return QStringLiteral("No items for this package.  Click 'Add to package' to create some.");
    }
    bool checkSave() override;
};

class TOptionItemsForm : public stock::CompositeItemsForm {
    Q_OBJECT
public:
    explicit TOptionItemsForm(QWidget *parent = nullptr);
    ~TOptionItemsForm() override;

    // The button number a new row takes.
    int iID = 0;
    QWidget *PreviewPanel;
    // The preview's buttons, in the rows' order.
    const std::vector<QPushButton *> &previewButtons() const { return m_buttons; }

protected:
    QString selfText() const override { return QStringLiteral("You cannot include this item as an option of itself."); }
    QString noRowsText() const override
    {
        return QStringLiteral("No options set this item.  Click 'Add to options' to create some.");
    }
    bool checkSave() override;
    void afterRowsChanged() override;
    void startAdding() override;
    bool formCanClose() override;

private:
    void refreshButtons();
    std::vector<QPushButton *> m_buttons;
};
