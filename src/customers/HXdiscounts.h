#pragma once

// A customer's discounts by stock group "Customer group discount maintenance": the list of the
// discounts with each group's description, and "New", "Edit", "Save", "Delete" and "Cancel"
// on them, each change posted at once. The opener sets iCoyCode and sCliCode. The button beside
// the group box opens the stock group picker, whose choice goes into the box.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

class THXDiscountsForm : public ui::Form {
    Q_OBJECT
public:
    explicit THXDiscountsForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sCliCode;

    ui::Grid *DBGrid1;
    QGroupBox *GroupBox1;        // "  Group(s) discounts apply to  "
    QLineEdit *GroupEdit;
    QPushButton *GroupPickBtn;
    QLabel *GroupDescLabel;
    ui::NumberEdit *DiscountEdit;
    QPushButton *ExitBtn;
    QPushButton *NewBtn;
    QPushButton *EditBtn;
    QPushButton *CancelBtn;
    QPushButton *DeleteBtn;
    QPushButton *SaveBtn;

    db::Query DiscountsQuery;

    enum class Mode { Browsing, Adding, Editing };
    Mode mode() const { return m_mode; }

    static QString nothingToEditText() { return QStringLiteral("No discounts to edit. Click 'New' instead."); }
    static QString nothingToDeleteText() { return QStringLiteral("No discounts to delete."); }

protected:
    void formActivate(bool first) override;
    void formClose() override;

private:
    void readDiscounts(qint64 recNo = 0);
    void browse();
    void entering(Mode mode);
    void showCurrent();
    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void DeleteBtnClick();

    Mode m_mode = Mode::Browsing;
};
