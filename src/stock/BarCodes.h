#pragma once

// The A4 label queue: "Setting labels to print for : " and the code queued (the item's bar
// code, or its code when it has none). "Number of labels to print for this item :" (3 at first,
// stepping by 3, though any number is taken) and "Save", which adds one row of BARCODES per
// label, all together or none; once saved, "Save" is off for the rest of the opening. A zero
// asks for a number; a negative number writes nothing. The A4 label sheets print the queue and
// empty it. The opener sets iCoyCode and sBarCode.

#include "data/Outcome.h"

#include "platform/ui/Form.h"

#include <QPushButton>
#include <QSpinBox>

namespace stock {

// Adds `count` labels of a code to the company's queue in one unit of work.
data::Outcome queueLabels(const db::Database &db, int coyCode, const QString &barCode, int count);

}  // namespace stock

class TBarCodesForm : public ui::Form {
    Q_OBJECT
public:
    explicit TBarCodesForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sBarCode;

    QSpinBox *NumberSpin;  // "Number of labels to print for this item :"
    QPushButton *SaveBtn;  // "Save"
    QPushButton *ExitBtn;  // "Exit"

    static QString noNumberText() { return QStringLiteral("Please enter the number of labels to print (multiples of 3)."); }

protected:
    void formActivate(bool first) override;

private:
    void SaveBtnClick();
};
