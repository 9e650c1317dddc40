#pragma once

// The company's loyalty cards "Loyalty cards list.  All current cards.": every customer of the
// company whose record holds a card number, by customer code, with the customer's name, the
// card type, number, points and validity. The opener sets iCoyCode; "Exit" closes it.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

class TLoyaltyListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLoyaltyListForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    ui::Grid *DBGrid1;
    QPushButton *ExitBtn;

    db::Query LoyaltyQuery;

protected:
    void formActivate(bool first) override;
    void formClose() override;
};
