#pragma once

// A customer's regular-customer arrangements "Regular customer arrangements for :  <name>": the
// general discount, cash or invoice customer, and a loyalty card of one of the company's card
// types with its number, id, points and validity. A customer without a record gets a new one
// (discount 10.00); an existing record is read-only until "Edit F3". The number of a new card is
// proposed from its type; the save refuses a number another customer of the company holds or
// one outside the type's range. From here the card list, the discounts by stock group (when the
// data folder has them) and the card labels are opened; coming back leaves the dialog as it was.
// The opener sets iCoyCode, sCliCode and sCliName.

#include "LoyaltyRecords.h"

#include "platform/ui/Form.h"

#include <QListWidget>

#include <optional>

class TClientLoyaltyForm : public ui::Form {
    Q_OBJECT
public:
    explicit TClientLoyaltyForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sCliCode;
    QString sCliName;

    QPushButton *EditBtn;        // "Edit F3"
    QPushButton *SaveBtn;        // "Save F4"
    QPushButton *CancelBtn;      // "Cancel F5"
    QPushButton *DeleteBtn;      // "Delete F6"
    QPushButton *ListBtn;        // "List cards"
    QPushButton *DiscountsBtn;   // "Discounts"
    QPushButton *LabelsBtn;      // "Card Labels"
    QGroupBox *Panel1;
    ui::NumberEdit *DiscountEdit;
    ui::RadioGroup *CustTypeGroup;   // "  Customer type  "
    QCheckBox *ActiveCheck;          // "Loyalty card active"
    QWidget *CardPanel;              // the card fields, the type list and the text lines
    QListWidget *ListBox1;           // "Available Card Types"
    QLineEdit *TypeEdit;
    QLineEdit *CardNoEdit;
    QPushButton *Ean8Btn;            // "EAN8 check digit"
    QLineEdit *edCardId;
    ui::DateEdit *StartDate;         // "Card active from :"
    ui::DateEdit *StopDate;          // "To :"
    QLabel *RangeLabel;
    QLabel *PointsLabel;
    QLabel *ValueLabel;
    QLabel *MinPointsLabel;

    bool isNewRecord() const { return m_new; }
    bool isEditing() const { return m_editing; }

    static QString noProgramText() { return QStringLiteral("Please create a loyalty card program first."); }
    static QString unknownTypeText()
    {
        return QStringLiteral("Could not find that loyalty card type. If you deleted it change client's card.");
    }
    static QString deleteQuestion() { return QStringLiteral("Deletion removes all customer's points. Proceed?"); }
    static QString notSevenDigitsText() { return QStringLiteral("A check digit is added to seven digits only."); }

protected:
    void formActivate(bool first) override;

private:
    db::Database database() const;
    void showRecord();
    void showCardFields(bool shown);
    void typeChanged();
    void activeClicked();
    void numberChanged();
    void Ean8BtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void DeleteBtnClick();
    void ListBtnClick();
    void DiscountsBtnClick();
    void LabelsBtnClick();

    QList<customers::CardType> m_types;
    std::optional<customers::CardType> m_lastType;
    double m_points = 0;
    bool m_new = true;
    bool m_editing = false;
};
