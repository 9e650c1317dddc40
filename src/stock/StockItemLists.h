#pragma once

// The item lists of the stock items window, one family: each shows one list of the company's
// rows with a navigator, a search box (case-insensitive, on the description), "Select" and
// "Exit" ("Close" on the lay-by list), and hands one item code back. They have no close box:
// they end by their buttons only.
//
//   TNoBuyPriceForm       items with no buy price, by code descending; the "Code" and
//                         "Description" titles sort (the direction flips on each click);
//                         hands back sCode
//   TStockBelowZeroForm   items with two or fewer in stock (negatives included), by code
//                         descending; hands back sCode
//   TListSaleItemsForm    items flagged on special (whatever the special's dates), by code; an
//                         emptied search keeps the last result; Select (the opener enables it
//                         while browsing) ends with OK and hands back CodeHolder
//   TLayBysItemsListForm  every lay-by line of the company with its lay-by, open or closed; a
//                         line of a discontinued item is yellow and asks before it is chosen;
//                         hands back bSelected and CodeHolder
//
// The opener sets iCoyCode.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QHash>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

namespace stock {

class ItemListForm : public ui::Form {
    Q_OBJECT
public:
    ~ItemListForm() override;

    int iCoyCode = 0;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QLineEdit *SearchEdit;
    QPushButton *SelectBtn;
    QPushButton *ExitBtn;

    db::Query ListQuery;

protected:
    ItemListForm(QWidget *parent, const QString &searchCaption, const QString &exitCaption);
    void formActivate(bool first) override;

    // The caption before the company's name (empty: none set).
    virtual QString captionPrefix() const = 0;
    // Runs the first list (empty text) or a search; false when the read failed.
    virtual bool runList(const QString &typed) = 0;
    // An emptied search box shows the first list again (all but the specials list).
    virtual bool emptiedRestores() const { return true; }
    virtual void selectCurrent() = 0;

    // Opens ListQuery on MATERIALS rows of the company meeting `condition`, with the search on
    // MATDESC when typed, in `order` (empty: table order).
    bool openItems(const QString &condition, const QVariantMap &params, const QString &typed, const QString &order);
    QString currentCode() const;

private:
    void searchChanged(const QString &text);
};

}  // namespace stock

class TNoBuyPriceForm : public stock::ItemListForm {
    Q_OBJECT
public:
    explicit TNoBuyPriceForm(QWidget *parent = nullptr);

    QString sCode;
    // "ASC" or "DESC": the direction of the next title sort.
    QString sSortOrder = QStringLiteral("DESC");

protected:
    QString captionPrefix() const override { return QStringLiteral("List of stock items with no buy price for  "); }
    bool runList(const QString &typed) override;
    void selectCurrent() override;

private:
    void titleClicked(int column);
    QString m_order = QStringLiteral("MATCODE DESC");
};

class TStockBelowZeroForm : public stock::ItemListForm {
    Q_OBJECT
public:
    explicit TStockBelowZeroForm(QWidget *parent = nullptr);

    QString sCode;

protected:
    QString captionPrefix() const override { return QStringLiteral("Stock items with level less than three for:   "); }
    bool runList(const QString &typed) override;
    void selectCurrent() override;
};

class TListSaleItemsForm : public stock::ItemListForm {
    Q_OBJECT
public:
    explicit TListSaleItemsForm(QWidget *parent = nullptr);

    bool bSelected = false;
    QString CodeHolder;

protected:
    QString captionPrefix() const override { return QStringLiteral("Stock items on special for:  "); }
    bool runList(const QString &typed) override;
    bool emptiedRestores() const override { return false; }
    void selectCurrent() override;
};

class TLayBysItemsListForm : public stock::ItemListForm {
    Q_OBJECT
public:
    explicit TLayBysItemsListForm(QWidget *parent = nullptr);

    bool bSelected = false;
    QString CodeHolder;

    static QString discontinuedQuestion() { return QStringLiteral("Item has been discontinued. Select anyway?"); }

protected:
    QString captionPrefix() const override { return QString(); }
    bool runList(const QString &typed) override;
    void selectCurrent() override;

private:
    bool discontinued(const QString &matCode) const;
    QString customerName(const QString &cliCode) const;

    mutable QHash<QString, bool> m_discontinued;
    mutable QHash<QString, QString> m_names;
};
