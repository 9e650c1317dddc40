#pragma once

// The contact picker: one customer's contacts by last name, searched by last name or by the
// first line of the postal address as the user types (entering one search box empties the
// other). The opener sets iCoyCode, sCliCode, sClientCoy (the customer's key) and the caption,
// and enables SelectButton only while a choice is allowed; "Select" sets bSelected and puts the
// highlighted contact's code in CodeHolder (empty on an empty list). "New contact" adds a
// contact to the customer; the list is read afresh, unfiltered, on every activation.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TContactListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TContactListForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sCliCode;
    QString sClientCoy;
    // Results.
    bool bSelected = false;
    QString CodeHolder;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QLineEdit *NameSrchEdit;
    QLineEdit *AddressSrchEdit;
    QPushButton *SelectButton;
    QPushButton *CloseBtn;
    QPushButton *NewContactBtn;

    db::Query ContactQuery;

protected:
    void formActivate(bool first) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readList(const QString &column = {}, const QString &typed = {});
    void SelectButtonClick();
    void NewContactBtnClick();
};
