/*
 * Sets up the payment window for three uses by filling its public fields before running it
 * modally. The form reads its mode and company from those fields, so they have to be set before
 * runModal.
 */
#include "PaymentWindow.h"

#include "data/BankingKeys.h"
#include "data/CompanyKeys.h"
#include "payments/LQChqEnt.h"

#include "platform/ui/ModalRunner.h"

namespace banking {

void openPayment(QWidget *parent, int coyCode, qint64 tranNum, const QString &bankCode, const QString &acctNo)
{
    TChqEntryForm payment(parent);
    payment.sActCoy = data::companyText(coyCode);
    payment.sRefNo = data::keyNumber(tranNum);
    // Trimmed so that blanks padding a stored code do not end up in the field.
    payment.BankCodeEdit->setText(bankCode.trimmed());
    payment.AcctNoEdit->setText(acctNo.trimmed());
    ui::runModal(&payment);
}

void enterPayments(QWidget *parent, int coyCode)
{
    TChqEntryForm payment(parent);
    payment.sActCoy = data::companyText(coyCode);
    payment.bExportTotal = false;
    ui::runModal(&payment);
}

std::optional<double> openingBalanceCheques(QWidget *parent, int coyCode, const QString &bankCode,
                                            const QString &acctNo)
{
    TChqEntryForm payment(parent);
    payment.sActCoy = data::companyText(coyCode);
    payment.bExportTotal = true;
    payment.sBankCode = bankCode.trimmed();
    payment.sBankAcct = acctNo.trimmed();
    payment.setWindowTitle(QStringLiteral("Cheques not yet on the statement for : ") + acctNo.trimmed());
    // A cancelled window gives no value, which differs from a total of 0.0 that the user accepted.
    if (ui::runModal(&payment) != ui::mrOk)
        return std::nullopt;
    return payment.ChequeTotal;
}

}  // namespace banking
