#pragma once

// A ledger account box of the journal windows, in a row of a form layout: the box for the code
// (25 characters; its code is selected when the focus comes to it, so that typing replaces a
// proposed default), its picker button "..." and the line that names the account found.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <functional>

class QFormLayout;

namespace ui {
class Form;
}

namespace ledger {

struct AccountBox {
    QLineEdit *edit;
    QPushButton *picker;
    QLabel *description;
};

// The controls are named `editName`, `pickerName` and `descriptionName`.
AccountBox addAccountBox(ui::Form &form, QFormLayout *fields, const QString &caption, const QString &editName,
                         const QString &pickerName, const QString &descriptionName, std::function<void()> pick);

}  // namespace ledger
