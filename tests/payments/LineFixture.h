#pragma once

// The payment company of PaymentFixture.h with what payment lines post to: ledger accounts of
// every kind, two departments, two supplier charges with their lines and a billed invoice of
// the customer SMITH.
//   610 Timber, expense, GST, company level         620 Bank fees, expense, no GST
//   630 Vehicle, GST, 40 % private, counterpart 910  640 Home phone, GST, wholly private, 910
//   650 Gifts, GST, wholly private, no counterpart   660 Car hire, GST, 40 % private, none
//   410 Sales returns, income, GST                   700 Feed, GST, department 2 (no GST)
//   910 Private use, department 1
//   Department 1-1 MAIN "Main shop"; 1-2 FARM "Farm", GST switched off
//   Charges INV1 of ACME (230.00: lines 1 and 2 of 115.00) and INV2 of ACME (50.00: one line)
//   Invoice 1234 of SMITH, 200.00, with its debtor row
// An open payment is built over real cursors, as the payment window hands it to its editor.

#include "PaymentFixture.h"

#include "payments/PaymentLinePosting.h"

#include "platform/db/Table.h"

#include <QMap>
#include <QStringList>

#include <memory>

namespace linetest {

void seedLines(tvtest::AppDatabase &app, const QString &gstBasis = QStringLiteral("I"));

// A saved payment numbered `number` and open as the payment window hands it over: the header
// cursor on it, the line cursor on its first line (or the line numbered `onLine`).
class OpenPaymentOver {
public:
    OpenPaymentOver(tvtest::AppDatabase &app, const paytest::SavedPayment &saved, int onLine = 0);

    payments::OpenPayment payment;
    // Reads the cursors again after a save and puts the line cursor on line `lineNo` (the first
    // when 0). False when there is no such line.
    bool moveToLine(int lineNo);

private:
    tvtest::AppDatabase &m_app;
    std::unique_ptr<db::Table> m_header;
    std::unique_ptr<db::Table> m_lines;
};

// Answers every question the same way and keeps them.
struct Answers {
    bool yes = true;
    QStringList asked;
    payments::AskQuestion ask()
    {
        return [this](const QString &question, int) {
            asked << question;
            return yes;
        };
    }
};

double balanceOf(tvtest::AppDatabase &app, const QString &bankLink);

// Every row of every table a payment touches (its header, lines, cash-journal rows, bank
// transaction, the bank accounts, the charges and their lines, the debtor rows), by table, to show
// that a routine left them all as they were, or as they were before the payment.
QMap<QString, QList<QVariantMap>> everyPaymentRow(tvtest::AppDatabase &app);

}  // namespace linetest
