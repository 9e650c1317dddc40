#pragma once

// The books every quick-quote test starts from (on top of the jobs fixture's customers SMITH,
// open with an e-mail address, and BROWN, closed, of company 1 "Harbour Workshop"):
//
//   company 1  GST 15 %, prices including GST, LASTINV 41
//   items      PAINT  paint tin, 23.00 a tin, bar code 9400000000017, 50 on hand
//              BRUSH  paint brush, 20.00, DISCLIMIT 5.00
//              OLD    discontinued
//              PR100  of the supplier PENROCKS, without a bar code, breaks 10.00 / 10+ 9.00 / 50+ 8.00
//              KIT    a package of 2 of the item found by the bar code 9400000000024 (ROLLER)
//              ROLLER paint roller, bar code 9400000000024
//
// inclusive(), exclusive(addTax) and unregistered() set the company's GST.

#include "JobsFixture.h"

namespace tvtest {

class QuotesFixture : public JobsFixture {
public:
    QuotesFixture();

    void inclusive();
    void exclusive(bool addTax);
    void unregistered();

    // A header as the window writes it; returns its record number.
    qint64 addQuote(const QString &quoteNo, const QString &cliCode = QStringLiteral("SMITH"), double quAmount = 0.0);
    // A line as the editor writes it; returns its record number.
    qint64 addLine(const QString &quoteNo, int lineNo, double lineAmt, double lineGst, const QString &stockNo = {},
                   double units = 1.0, const QString &cliCode = QStringLiteral("SMITH"));
    double quAmount(qint64 headerRecNo);
    double onHand(const QString &matCode);
    double sold(const QString &matCode);
};

}  // namespace tvtest
