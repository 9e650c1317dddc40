#pragma once

// The stocktake "Carrying out stock take for:  " + the company's name: the company's stocktake
// rows in code order (code, description, count) with a navigator, the current row's code,
// description (title in a book shop), bar code, author (a book shop's) and its count, three
// searches, and the steps of a stocktake: "Load from inventory" (TStockTakeSelectionForm),
// "Edit" / "Save" / "Cancel" a count, "Audit report" (TStkTakeAuditForm), "Update stock",
// "Stock value" (TStockValueForm) and "Clear stock take". The stock items window opens it with
// iCoyCode and reads nothing back. The routines are stock/StockTakeRecords.h's.
//
// Each time the window becomes active it reads the company's rows, its name and the book-shop
// mode again, unless a count is being typed: a message shown while typing leaves the count as
// it is. "Edit" offers an empty box; "Save" stores what was typed (0 too) and keeps the stored
// count when nothing was; a count that cannot be saved is reported and stays to be saved.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

namespace ui {
class Grid;
class Navigator;
class NumberEdit;
}  // namespace ui

class TStockTakeForm : public ui::Form {
    Q_OBJECT
public:
    explicit TStockTakeForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    bool editing() const { return m_editing; }
    bool bookShop() const { return m_bookShop; }

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QGroupBox *ItemGroup;        // " Stock Item  "
    QLabel *CodeLabel;           // the row's MATCODE beside "Code :"
    QLabel *DescCaption;         // "Description :" / "Title :"
    QLabel *DescLabel;
    QLabel *BarCodeLabel;
    QLabel *AuthorLabel;
    QLabel *CountCaption;        // "Number in stock :"
    ui::NumberEdit *CountEdit;
    QLineEdit *CodeSrchEdit;     // "Search by code:"
    QLabel *DescSrchCaption;     // "Search by description :" / "Search by title ;"
    QLineEdit *DescSrchEdit;
    QLineEdit *NameSrchEdit;     // "Search by name:"
    QPushButton *EditBtn;
    QPushButton *SaveBtn;
    QPushButton *CancelBtn;
    QPushButton *ExitBtn;
    QPushButton *ListBtn;        // "List / Select"
    QPushButton *LoadBtn;        // "Load from inventory"
    QPushButton *AuditBtn;       // "Audit report"
    QPushButton *UpdateBtn;      // "Update stock"
    QPushButton *ValueBtn;       // "Stock value"
    QPushButton *ClearBtn;       // "Clear stock take"

    db::Table TakeTable;

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;

private:
    void setUp();
    void setEditing(bool editing);
    void showRow();
    void search(const QString &field, const QString &typed);
    void showCode(const QString &matCode);
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void ListBtnClick();
    void LoadBtnClick();
    void AuditBtnClick();
    void UpdateBtnClick();
    void ValueBtnClick();
    void ClearBtnClick();

    bool m_editing = false;
    bool m_bookShop = false;
};
