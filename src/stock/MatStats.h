#pragma once

// The stock card "Stock card summary for :  " and the company's name: one item's status,
// stock and value, and between two dates (the last 30 days at first) its order lines, its cash
// sales at the point of sale (the "  Sales  " group, shown only when the books hold the sale
// dockets; a returned line counts negative) and its invoiced sales, each with its totals and last
// date. The item is the opener's current one (sMatCode), else the company's first; the
// navigator, the three searches and the picker show another, and a change of a date recomputes
// the three groups. A book shop sees titles, authors, publishers and editions. "Audit" opens the
// supplier stock report dialog. The opener sets iCoyCode and sMatCode.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace ui {
class DateEdit;
class Grid;
class Navigator;
}  // namespace ui

class TMatStatsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TMatStatsForm(QWidget *parent = nullptr);
    ~TMatStatsForm() override;

    int iCoyCode = 0;
    QString sMatCode;
    bool bIsBooks = false;

    // " Active Item  "
    QLabel *CodeLabel;         // "Code :"
    QLabel *DescCaption;       // "Description :" / "Title :"
    QLabel *DescLabel;
    QLabel *StatusLabel;       // "Status :"
    QLabel *InStockLabel;      // "In stock :"
    QLabel *ValueLabel;        // "Stock value :"
    QLabel *CreatedLabel;      // "Created on: "
    QLabel *AuthorLabel;       // "Author :"
    QLabel *PublisherLabel;    // "Publisher :"
    QLabel *EditionLabel;      // "Edition : "
    ui::Navigator *ItemsNavigator;
    ui::DateEdit *StartDatePicker;  // "Transactions between"
    ui::DateEdit *EndDatePicker;    // "and :"
    // "  Orders  "
    ui::Grid *OrdersGrid;
    ui::Navigator *OrdersNavigator;
    QLabel *OrdItemsLabel;     // "Total items :"
    QLabel *OrdValueLabel;     // "Total value :"
    QLabel *OrdLastLabel;      // "Last order date :"
    // "  Sales  "
    QGroupBox *SalesGroup;
    ui::Grid *SalesGrid;
    QLabel *SalesItemsLabel;   // "Total items:"
    QLabel *SalesValueLabel;   // "Total sales value :"
    QLabel *SalesLastLabel;    // "Last sale date :"
    // "  Invoiced    "
    ui::Grid *InvGrid;
    QLabel *InvItemsLabel;     // "Total items :"
    QLabel *InvValueLabel;     // "Total value :"
    QLabel *InvLastLabel;      // "Last invoice date :"
    // "  Search "
    QLineEdit *CodeSrchEdit;   // "By code:"
    QLabel *DescSrchCaption;   // "Search by description :" / "Search by title ;"
    QLineEdit *DescSrchEdit;
    QLineEdit *AltSrchEdit;    // "By alternate code"
    QPushButton *PickerBtn;
    QPushButton *AuditBtn;     // "Audit"
    QPushButton *ExitBtn;      // "E&xit"

    db::Query ItemsQuery;
    db::Query OrdersQuery;
    db::Query SalesQuery;
    db::Query InvoicesQuery;

    // The item shown.
    QString shownCode() const { return m_code; }

    static QString unableToOpenText() { return QStringLiteral("Unable to open all tables"); }

protected:
    void formActivate(bool first) override;

private:
    bool showItemByCode(const QString &code);
    void showItem(const QVariantMap &item);
    void computeGroups();
    void search(const QString &field, const QString &typed);
    void PickerBtnClick();
    void AuditBtnClick();

    QString m_code;
    bool m_opened = false;
    QFormLayout *m_bookFields = nullptr;
};
