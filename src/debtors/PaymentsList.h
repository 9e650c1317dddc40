#pragma once

// The receipts list: the company's receipts, by customer code from Z to A at first, of the
// customers whose code holds the text typed in "Customer code :" (with the first such customer's
// name beside it, or "No customer code match." and every receipt when there is none), sorted by
// a click on any column title, each by its own column, the direction turning over on each
// click. The opener sets iCoyCode and the caption and enables or disables Select (SelectBtn).
// Select ends with the result OK, CodeHolder the receipt's invoice number and sCliCode its payer.

#include "debtors/ReceiptLists.h"

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
}

class TPaymentsListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TPaymentsListForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    // Results.
    QString CodeHolder;
    QString sCliCode;

    QLineEdit *CodeEdit;     // "Customer code :"
    QPushButton *ClientBtn;  // the customer picker
    QLabel *NameLabel;
    ui::Grid *DBGrid1;
    QPushButton *SelectBtn;
    QPushButton *CloseBtn;
    QPushButton *DisplayAllBtn;

    db::PagedQuery PaymentsList;

    QString sortDirection() const { return m_direction; }
    static QString noMatchText() { return QStringLiteral("No customer code match."); }

protected:
    void formActivate(bool first) override;

private:
    void list(debtors::ReceiptsOrder order, const QString &codeLike);
    void codeChanged();
    void titleClick(int column);
    void SelectBtnClick();
    void ClientBtnClick();
    void DisplayAllBtnClick();

    QString m_direction = QStringLiteral("DESC");
    QString m_codeLike;  // the customers listed: those whose code holds it (all when empty)
};
