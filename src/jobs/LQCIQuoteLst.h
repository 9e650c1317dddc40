#pragma once

// The quote search "Listing quotes for :  ": every quick quote of the company, of all its
// customers, in the order they were written. "Number" moves to the quote of exactly that number,
// "Date" to the first quote of the date chosen; "Select" hands the current quote and its
// customer back, "Close" (the default button: Enter) closes without a selection. Writes nothing.
//
// The opener sets iCoyCode and reads bSelected, sQuoteNo and sCliCode.

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

namespace ui {
class DateEdit;
class Grid;
class Navigator;
}  // namespace ui

class TClientQuoteSrchForm : public ui::Form {
    Q_OBJECT
public:
    explicit TClientQuoteSrchForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    bool bSelected = false;
    QString sQuoteNo;
    QString sCliCode;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QLineEdit *NumberEdit;       // "Quote Number :"
    QPushButton *NumberBtn;      // "Number"
    ui::DateEdit *DatePicker;    // "Date :"
    QPushButton *DateBtn;        // "Date"
    QPushButton *SelectBtn;      // "Select"
    QPushButton *CloseBtn;       // "Close"

    // The company's quotes in the order they were written, read a page at a time.
    db::PagedQuery QuotesList;

    void NumberBtnClick();
    void DateBtnClick();

protected:
    void formActivate(bool first) override;
    void formClose() override;

private:
    void SelectBtnClick();
    void moveToRow(qint64 recNo);
};
