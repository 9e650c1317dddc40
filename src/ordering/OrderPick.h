#pragma once

// The sales pick list ("From sales"): the point-of-sale sales of the order's supplier's items,
// all of them until "Refresh" narrows them to the two dates; "Select all" and "Select Current"
// copy sales into the order as lines of one unit at the item's retail price, with the order value
// set to the sum of its lines in the same unit.

#include "StockOrderContext.h"

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

class TOrderPickForm : public ui::Form {
    Q_OBJECT
public:
    explicit TOrderPickForm(QWidget *parent = nullptr);

    StockOrderContext *context = nullptr;
    // Result: lines were added.
    bool bUpDated = false;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    ui::DateEdit *StartDatePicker;  // "Between :"
    ui::DateEdit *EndDatePicker;    // "and : "
    QPushButton *RefreshBtn;        // "Refresh"
    QPushButton *SelectAllBtn;      // "Select all"
    QPushButton *SelectBtn;         // "Select Current"
    QPushButton *ExitBtn;           // "Exit"

    db::Query SalesQuery;

    // Whether the company has sales of the supplier's items.
    static bool hasSales(const db::Database &db, int coyCode, const QString &suppCode);

protected:
    void formActivate(bool first) override;

private:
    void readSales(bool betweenDates);
    void addSales(bool all);
};
