#pragma once

// Multi-item discounts: a number of units and a discounted unit price that apply to any mix of
// the items linked to the discount. A discount is a HXBUCKPR row, its items HXBUCKCODE rows, and
// every linked item also has a PENROCKSPL row with AUTOORDER 1 carrying the discount's price
// and units (MINSTOCK: the discount). The tables are kept for the point of sale.
//
// TBucketPricesForm (the stock items window's "Multi-item discounts", with iCoyCode) lists the
// company's discounts, changes them with their items' rows, removes them with their links and
// rows; its link dialog TBucketItemsLink adds an item (by code or bar code) to the current
// discount. An item with price breaks of its own cannot join a discount, nor one that has joined
// one get price breaks. Every change that writes several rows is one unit.

#include "data/Outcome.h"

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace ui {
class Grid;
class Navigator;
class NumberEdit;
}  // namespace ui

namespace stock {

// Whole units from the number box's text; nothing when it is not a whole number.
std::optional<int> wholeUnits(const QString &text);
QString notWholeUnitsText();

// Adds a discount of the company (its BUCKETCODE one more than the highest in use) or changes
// one, bringing each linked item's row in line. The outcome's recNo is the discount's
// BUCKETCODE.
data::Outcome saveDiscount(const db::Database &db, int coyCode, bool adding, int bucketCode, const QString &unitsText,
                           double price);
// Deletes the linked items' rows, the links and the discount.
data::Outcome removeDiscount(const db::Database &db, int coyCode, int bucketCode);
// Deletes one link with its item's row.
data::Outcome removeDiscountItem(const db::Database &db, int coyCode, qint64 linkRecNo, const QString &matCode);

// What the link dialog says of a typed code.
struct LinkCheck {
    bool found = false;
    bool hasVolumeDiscounts = false;  // the item's row is one of price breaks
    QString desc;
    double price = 0.0;
};
LinkCheck checkLinkCode(const db::Database &db, int coyCode, const QString &text);
// Links the item a code names to a discount, with its row.
data::Outcome linkDiscountItem(const db::Database &db, int coyCode, int bucketCode, const QString &text, double price,
                               int units);

}  // namespace stock

class TBucketPricesForm : public ui::Form {
    Q_OBJECT
public:
    enum class Mode { Browsing, Adding, Editing };

    explicit TBucketPricesForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    ui::Navigator *DBNavigator1;
    QWidget *Panel1;
    ui::NumberEdit *UnitsEdit;  // "Number of units :"
    ui::NumberEdit *PriceEdit;  // "Discounted price :"
    ui::Grid *ItemsGrid;
    QPushButton *NewBtn;         // "New price discount"
    QPushButton *ChangeBtn;      // "Change discount settings"
    QPushButton *SaveBtn;        // "Save discount"
    QPushButton *CancelBtn;      // "Cancel changes"
    QPushButton *RemoveBtn;      // "Remove discount"
    QPushButton *SelectBtn;      // "Select stock item"
    QPushButton *RemoveItemBtn;  // "Remove item"
    QPushButton *ExitBtn;        // "Exit"

    db::Query DiscountsQuery;
    db::Query LinksQuery;

    Mode mode() const { return m_mode; }
    // The discount shown (0: none).
    int currentBucket() const;

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;

private:
    friend class TBucketItemsLink;
    void setMode(Mode mode);
    void readDiscounts(int bucketCode = 0);
    void showDiscount();
    void NewBtnClick();
    void ChangeBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void RemoveBtnClick();
    void SelectBtnClick();
    void RemoveItemBtnClick();

    Mode m_mode = Mode::Browsing;
    bool m_reading = false;
};

class TBucketItemsLink : public ui::Form {
    Q_OBJECT
public:
    explicit TBucketItemsLink(TBucketPricesForm *owner);

    QLineEdit *ItemEdit;     // "Stock item :"
    QPushButton *PickBtn;
    QLabel *MessageLabel;
    QPushButton *SaveBtn;    // "Save"
    QPushButton *CancelBtn;  // "Cancel"

private:
    void codeChanged();
    void SaveBtnClick();
    TBucketPricesForm *m_owner;
};
