#pragma once

// Price breaks (volume discounts) of one item: up to three unit prices, from 1 unit, from a first
// break quantity and from a second, kept in the company's PENROCKSPL row of the item (AUTOORDER
// 0; a row with AUTOORDER 1 belongs to a multi-item discount, stock/BucketPrices.h).
//
// The stock items window's "Volume discounts" looks for the item's row: one of a discount is
// refused, an existing one opens TPriceBreaksForm (its prices changed or the row deleted), none
// opens TNewPriceBreaksForm (the breaks created), each with the window's context and sMatCode.

#include "StockHub.h"

#include "data/Outcome.h"

#include "platform/ui/Form.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace ui {
class NumberEdit;
}

namespace stock {

struct PriceBreakRow {
    qint64 recNo = 0;  // 0: the item has no row
    int autoOrder = 0;
    double rrp = 0.0, price1 = 0.0, break1 = 0.0, price2 = 0.0, break2 = 0.0, price3 = 0.0;
    bool failed = false;
    db::Error error;
};
// The company's row of a product code.
PriceBreakRow readPriceBreaks(const db::Database &db, int coyCode, const QString &prodCode);

QString bucketPricingSetText();
QString notSavedPricesText();

// Sets the prices of the breaks the row has (PRICE1 when it is not 0, PRICE2 when BREAK1 is
// not 0, PRICE3 when BREAK2 is not 0).
data::Outcome changePriceBreaks(const db::Database &db, const PriceBreakRow &row, double price1, double price2, double price3);
// Deletes the item's row; refused with "Nothing to delete." when the company has no row at all.
data::Outcome deletePriceBreaks(const db::Database &db, int coyCode, const PriceBreakRow &row);

struct NewPriceBreaks {
    QString prodCode;
    double rrp = 0.0;
    int count = 1;  // 1 to 3
    double price1 = 0.0, price2 = 0.0, price3 = 0.0;
    int quantity2 = 0, quantity3 = 0;
};
// Inserts the item's row (refused when the item has a row already).
data::Outcome createPriceBreaks(const db::Database &db, int coyCode, const NewPriceBreaks &breaks);

}  // namespace stock

class TPriceBreaksForm : public ui::Form {
    Q_OBJECT
public:
    explicit TPriceBreaksForm(QWidget *parent = nullptr);

    stock::HubContext context;
    QString sMatCode;

    QLabel *Break1Label;
    QLabel *Break2Label;
    QLabel *Break3Label;
    ui::NumberEdit *Price1Edit;
    ui::NumberEdit *Price2Edit;
    ui::NumberEdit *Price3Edit;
    QPushButton *SaveBtn;    // "Save"
    QPushButton *CancelBtn;  // "Cancel"
    QPushButton *DeleteBtn;  // "Delete"

protected:
    void formActivate(bool first) override;

private:
    void SaveBtnClick();
    void DeleteBtnClick();
    stock::PriceBreakRow m_row;
};

class TNewPriceBreaksForm : public ui::Form {
    Q_OBJECT
public:
    explicit TNewPriceBreaksForm(QWidget *parent = nullptr);

    stock::HubContext context;
    QString sMatCode;
    double dRRP = 0.0;

    QSpinBox *CountSpin;     // "How many price breaks?"
    QLabel *Break1Label;
    QLabel *Break2Label;
    QLabel *Break3Label;
    ui::NumberEdit *Price1Edit;
    ui::NumberEdit *Price2Edit;
    ui::NumberEdit *Price3Edit;
    QLabel *FirstLabel;      // "First break"
    QLabel *SecondLabel;     // "Second break"
    QLabel *ThirdLabel;      // "Third break"
    QSpinBox *Qty2Spin;
    QSpinBox *Qty3Spin;
    QPushButton *SaveBtn;    // "Save"
    QPushButton *CancelBtn;  // "Cancel"

private:
    void countChanged(int count);
    void SaveBtnClick();
};
