#pragma once

// The load of a stocktake, "Selecting items for stock take." + the company's name: "All" the
// company's items kept in stock, or "By line" the items of one stock line (typed, picked with
// TStockLineForm or reached with the navigator over the company's lines), loaded by "Create"
// (stock::loadStockTake). The stocktake window opens it with iCoyCode and reads its rows again
// afterwards.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

namespace ui {
class Navigator;
class RadioGroup;
}  // namespace ui

class TStockTakeSelectionForm : public ui::Form {
    Q_OBJECT
public:
    explicit TStockTakeSelectionForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    ui::RadioGroup *RadioGroup1;    // "  Items to select  ": "All", "By line"
    QGroupBox *LineGroup;           // "  Stock line selection  "
    QLineEdit *LineCodeEdit;        // "Line code :"
    QPushButton *LineBtn;           // opens the stock line picker
    ui::Navigator *DBNavigator1;    // over the company's stock lines
    QLabel *LineDescLabel;          // STKDESC or "Stock line code not found."
    QPushButton *CreateBtn;
    QPushButton *ExitBtn;

    db::Table LinesTable;

protected:
    void formShow() override;

private:
    void choiceChanged(int index);
    void lineCodeChanged(const QString &code);
    void LineBtnClick();
    void CreateBtnClick();
};
