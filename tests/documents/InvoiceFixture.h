#pragma once

// An invoice to print: the company "Harbour Traders" (GST registered at 15 %, prices include
// GST, GST number 12-345-678), the customer SMITH "John Smith" with a postal address and phone,
// and invoice 1042 of 5 March 2024 due 20 March 2024 with the lines given.

#include "AppDatabase.h"

#include <QImage>
#include <QList>
#include <QString>

namespace doctest {

inline const QString kCustomer = QStringLiteral("SMITH");
inline const QString kInvoiceNo = QStringLiteral("1042");

struct Line {
    QString code;
    QString desc;
    double units = 1;
    QString item;     // unit of measure
    double disc = 0;  // per cent
    double rate = 0;  // unit rate
    double lineAmt = 0;
    double netAmt = 0;
};

class InvoiceFixture : public tvtest::AppDatabase {
public:
    InvoiceFixture();

    // A customer of a company with its address row.
    void addCustomer(int coyCode, const QString &cliCode, const QString &fullName, const tvtest::FieldValues &address = {});
    // An invoice header (fields given override the defaults) with its lines, numbered 1, 2, ...
    void addInvoice(int coyCode, const QString &cliCode, const QString &invoiceNo, const QList<Line> &lines,
                    const tvtest::FieldValues &header = {});
    // The invoice's contact, with a CONTACTS row.
    void addContact(int coyCode, const QString &cliCode, const QString &invoiceNo, const tvtest::FieldValues &contact);
    void addNote(int coyCode, const QString &kind, const QString &note);

    // Writes a file of the data folder (IntSettings.ini, InvoiceFormat.ini, ...).
    void writeDataFile(const QString &name, const QByteArray &content);
    // A real bitmap as images/logo.bmp, 96 pixels to the inch; with `recorded` the company's
    // Imageloc.ini entry too.
    QImage writeLogo(int coyCode, bool recorded = true);
};

// The two standard lines of invoice 1042: 230.00 including GST of 30.00.
QList<Line> standardLines();

}  // namespace doctest
