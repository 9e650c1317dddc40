#pragma once

// The cheque itself, printed on cheque stationery: a page 180 mm wide and 70 mm long with no
// margins, one cheque for the payment chosen by its number, with the date, the payee, the amount
// in figures and the amount in words (AmountInWords.h) at the places the stationery leaves for
// them. Previewed as "Cheque report", like the cheque report.
//
// The payee is the payment's own: the registered supplier's BUSNAME, the customer's FULLNAME for
// a refund, or the name typed for a miscellaneous payee (none when none was typed).
//
//     TChequePrintForm cheque;
//     cheque.sCoyCode = "1"; cheque.sChequeNo = "104";
//     if (!cheque.readPayments(db, &error)) ...;
//     report::openPreview(cheque.report()->render(), this);

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

struct ChequeToPrint {
    QDate date;
    QString payee;
    double amount = 0.0;
};

class TChequePrintForm {
public:
    QString sCoyCode;
    QString sChequeNo;  // the payment's number (read as a number)
    QString sSupplier;  // when not empty, only a payment with this SUPPLIER prints

    QList<ChequeToPrint> cheques;

    // Reads the payment and its payee. False with the engine's reason.
    bool readPayments(const db::Database &db, QString *error = nullptr);
    std::unique_ptr<report::Report> report() const;
};
