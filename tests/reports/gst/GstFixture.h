#pragma once

// A company for GST returns, GST at 15 % on a two-monthly period, and its ledger accounts:
//   200 Sales (income, GST)               300 Interest (income, no GST)
//   400 Office expenses (expense, GST)    410 Vehicle (expense, GST, 40 % private)
//   420 Drawings (expense, GST, wholly private)   450 Bank fees (expense, no GST)
//   500 Consulting (income, GST) at company level and again in the department "1-2"
// Rows are added the way their writers leave them (tvtest::AppDatabase inserts them directly):
// a cash-journal line of a company-level account carries the company number as its link code.
//
// book() adds one book of every kind of row for 1 May to 30 June 2024, written on the company's
// basis (receipts, refunds and payments of charges settled at writing by data::gstCalcOnWriting),
// with rows of another company, rows outside the period and rows already in a return that no
// return may count.

#include "AppDatabase.h"

#include <QDate>
#include <QString>

namespace gsttest {

inline const QDate kFrom(2024, 5, 1);
inline const QDate kTo(2024, 6, 30);

class GstFixture : public tvtest::AppDatabase {
public:
    explicit GstFixture(const QString &basis = QStringLiteral("P"), int period = 2, double rate = 15.0);

    void setBasis(const QString &basis);

    // A cash-journal line: `type` "I" money in or "E" money out; `busAmt` below 0 means the
    // whole amount. Returns its record number.
    struct Line {
        QString acct;
        QString type;
        double amount = 0;
        double gst = 0;
        double busAmt = -1;
        bool zeroRated = false;
        QDate date = QDate(2024, 5, 15);
        int gstCalc = 0;
        QString link;  // empty: the link a writer gives the account
        QString coy = QStringLiteral("1");
        QString desc;
        QString reason = QStringLiteral("DEP");
    };
    qint64 line(const Line &l);

    qint64 invoice(const QString &no, double amount, double gst, const QDate &date, const QString &status = "U",
                   bool zeroRated = false, const QString &coy = QStringLiteral("1"), int gstCalc = 0);
    // `party` is the customer (CLICODE) or, with `supplier`, the supplier (SUPPCODE).
    qint64 note(const QString &crdr, const QString &party, bool supplier, double amount, double gst,
                const QDate &date, const QString &invoice = QStringLiteral("1001"), int gstCalc = 0);
    qint64 charge(const QString &no, double amount, double busAmt, double gst, bool hasGst, const QDate &date,
                  int gstCalc = 0);
    // A receipts-journal row: a supplier refund when `suppCoy` is not empty, else a customer's.
    qint64 receipt(const QString &invoiceNo, const QString &suppCoy, double amount, double gst, const QDate &date,
                   int gstCalc = 0);
    qint64 writeOff(const QString &invoiceNo, double amount, const QDate &date, int gstCalc = 0);
    qint64 paymentHeader(const QString &no, double amount, const QDate &date);
    qint64 paymentLine(const QString &no, double amount, double gst, const QDate &date);

    // The book described above.
    void book();

    // The cash-journal line's GSTCALC after a writer on this basis wrote it.
    int settledAtWriting(bool customerReceipt, bool chargeBehind) const;

private:
    QString m_basis;
};

}  // namespace gsttest
