#pragma once

// The supplier control centre: the company's suppliers with what is still due to each, found by
// typing part of a name, and the way into everything about suppliers: their maintenance, their
// charges, refunds, the supplier report and aged creditors, the payment window and (when it
// exists) the supplier order window. The list is read again after each closes. The
// opener sets iCoyCode.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
}

class TSupplierOpsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TSupplierOpsForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    QLineEdit *SearchEdit;
    ui::Grid *DBGrid1;
    QPushButton *PayBtn;
    QPushButton *StockOrdersBtn;
    QPushButton *SuppliersBtn;
    QPushButton *ChargesBtn;
    QPushButton *RefundsBtn;
    QPushButton *SuppReportBtn;
    QPushButton *AgedBtn;
    QPushButton *ExitBtn;

    db::Query SuppQuery;

    // The code of the supplier the list stands on; empty when there is none.
    QString selectedCode() const;

protected:
    void formShow() override;
    void formActivate(bool first) override;

private:
    void openList(const QString &keepCode);
    void PayClick();
    void SuppliersClick();
    void ChargesClick();
    void RefundsClick();
    void SuppReportClick();
    void AgedClick();
};
