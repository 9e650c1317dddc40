/*
 * Supplies what a single customer's statement adds to the shared statement dialog: the payment
 * options, the invoice test, the statement built from the controls and the e-mail subject. The
 * base class calls these overrides when the window is first activated, when the customer code
 * changes and when a statement is asked for.
 */
#include "SelClientStatement.h"

#include "data/CompanyKeys.h"
#include "email/EmailOrder.h"
#include "platform/db/RowAccess.h"
#include "platform/ui/Edits.h"

#include <QFormLayout>

TSelClientStatementDia::TSelClientStatementDia(QWidget *parent)
    : StatementDialog(parent, QStringLiteral("Customer code :"), QStringLiteral("Payments due to :"))
{
    setWindowTitle(QStringLiteral("Generate Client Statements"));
    keepNoPlacement();
    auto *payments = addFields(optionsBox());
    PaymentCombo = addCombo(payments, QStringLiteral("Include payments :"), QStringLiteral("PaymentCombo"),
                            {QStringLiteral("Yes"), QStringLiteral("No")});
    FromCheck = addCheck(optionsBox(), QStringLiteral("For payments due since the date "), QStringLiteral("FromCheck"));
    // Only the caption changes with the tick; the chosen date stays, and makeStatement passes the
    // tick on in bFrom.
    connect(FromCheck, &QCheckBox::toggled, this, [this](bool on) {
        DateLabel->setText(on ? QStringLiteral("Payments due since:") : QStringLiteral("Payments due to :"));
    });
}

QString TSelClientStatementDia::captionFor(const QString &busName) const { return QStringLiteral("Statements for  ") + busName; }

bool TSelClientStatementDia::hasInvoices(const debtors::StatementCustomer &c) const
{
    // One row is enough to answer the question. No amount is tested, so a customer whose single
    // invoice of 115.00 is fully paid still counts.
    return db::selectRow(CustomersList.database(),
                         QStringLiteral("SELECT 1 FROM DEBTORS WHERE COYCODE = :sCoyCode AND CLICODE = :sCliCode LIMIT 1"),
                         {{QStringLiteral("sCoyCode"), data::companyText(iCoyCode)}, {QStringLiteral("sCliCode"), c.cliCode}})
        .has_value();
}

void TSelClientStatementDia::resetOptions()
{
    PaymentCombo->setCurrentIndex(0);
    FromCheck->setChecked(false);
}

std::unique_ptr<debtors::StatementDocument> TSelClientStatementDia::makeStatement() const
{
    auto st = std::make_unique<debtors::TClientInvStatement>(const_cast<TSelClientStatementDia *>(this));
    st->iCoyCode = QString::number(iCoyCode);
    st->sCliCode = CliCodeEdit->text();
    st->dtDateTo = DatePicker->date();
    // The item's text is compared, so rewording "Yes" in the constructor alone would turn the
    // option off.
    st->bInclPayment = PaymentCombo->currentText() == QLatin1String("Yes");
    st->bInclSlip = SlipCombo->currentText() == QLatin1String("Yes");
    st->bFrom = FromCheck->isChecked();
    st->bInclNotes = NotesCheck->isChecked();
    st->bLetterHead = LetterHeadCheck->isChecked();
    return st;
}

void TSelClientStatementDia::prepareSender(TEmailOrderForm &sender) const
{
    // EmailClick has set the address and the PDF by now and opens the form afterwards.
    sender.sType = QStringLiteral("STATE");
    sender.bUseStandText = true;
    sender.edSubject->setText(QStringLiteral("Statement"));
}
