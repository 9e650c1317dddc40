#pragma once

// The cheque report "Cheques for :  " and the company's name (A4 portrait, previewed as "Cheque
// report"): one payment chosen by its number, or the company's payments in a date range (all
// payees or one supplier's), each as a block with its number, date, supplier and total, with its
// lines under it when details are asked for, and "Total Paid : " with the sums of what printed.
//
// The cheque report dialog (LQChqDia.h) sets the fields, reads the payments and previews or
// prints the report:
//
//     TChequeReportForm rpt;
//     rpt.sCoyCode = "1"; rpt.ToDate = ...; rpt.bDisplayDetails = true;
//     if (!rpt.readPayments(db, &error)) ...;
//     report::openPreview(rpt.report(busName)->render(), this);
//
// The payments are read with one query and, with details, all their lines with one more, so the
// cost follows the payments printed.

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

struct ChequeReportLine {
    QString invoiceNo;
    QString narrative;
    double amount = 0.0;  // TOT_AMT
    double gst = 0.0;
};

struct ChequeReportPayment {
    qint64 number = 0;  // TRANNUM
    QDate date;
    QString supplierName;  // the registered supplier's BUSNAME
    QString supplier;      // SUPPLIER: the supplier code or the name typed for a miscellaneous payee
    double amount = 0.0;
    QList<ChequeReportLine> lines;  // with details only
};

class TChequeReportForm {
public:
    QString sCoyCode;
    // One payment: its number (read as a number). Empty: the date range.
    QString sChequeNo;
    // A date range of one supplier's payments (SUPPLIER); empty for every payee.
    QString sSupplier;
    QDate ToDate;
    // The start of the range; a null date starts it at 1 January 1899.
    QDate FromDate;
    bool bDisplayDetails = true;

    // The running sums: with details the lines' TOT_AMT and GSTAMT, without the payments' AMOUNT
    // (and no GST). 0 until the payments are read.
    double dTotPayments = 0.0;
    double dTotGST = 0.0;

    QList<ChequeReportPayment> payments;

    static QString title();       // "Cheque report"
    static QDate earliestDate();  // 1 January 1899

    // Reads the payments (and their lines) and the sums. False with the engine's reason.
    bool readPayments(const db::Database &db, QString *error = nullptr);
    // The two statements readPayments() runs: the payments with their suppliers' names, and
    // every line of those payments.
    QString paymentsSql() const;
    QString linesSql() const;
    // The report of the payments read, titled with the company's name.
    std::unique_ptr<report::Report> report(const QString &busName) const;
};
