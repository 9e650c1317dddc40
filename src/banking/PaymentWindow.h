#pragma once

// The ways the banking windows open the payment window.

#include <QString>

#include <optional>

class QWidget;

namespace banking {

// "Open payment": the company's payment numbered `tranNum`, shown with the bank code and
// account number of the bank transaction it was opened from.
void openPayment(QWidget *parent, int coyCode, qint64 tranNum, const QString &bankCode, const QString &acctNo);

// "Pay your suppliers": the payment window as "Enter payments".
void enterPayments(QWidget *parent, int coyCode);

// "Opening-balance cheques" of an account: the payment window in opening-balance mode. The total
// of the account's payments when the user pressed "Update Balance", else nothing.
std::optional<double> openingBalanceCheques(QWidget *parent, int coyCode, const QString &bankCode,
                                            const QString &acctNo);

}  // namespace banking
