#pragma once

// The printed stock order sent to a supplier, A4 portrait: "Stock Order", the company's name and
// address, our customer number with the supplier ("Customer Code : "), the order date and number,
// the supplier's postal address, and one line per order line with the supplier's own code of the
// item (else the line's code), its description and the quantity. The order window previews it
// ("Print", caption "Stock order") and exports it to PDF for e-mail.
//
//     TOrderForm printed;
//     printed.iCoyCode = iCoyCode;
//     printed.sOrdNum = NumberEdit->text();
//     printed.sCaption = QStringLiteral("Stock order");
//     printed.preview(this);               // or printed.exportPdf(path)

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

class QWidget;

class TOrderForm {
public:
    int iCoyCode = 0;
    QString sOrdNum;
    QString sCaption = QStringLiteral("Stock order");  // the preview's title

    struct PrintedLine {
        QString code;
        QString desc;
        double units = 0.0;
    };
    struct Printed {
        bool found = false;
        QString busName, address1, address2, address3;
        QString custNum;
        QDate ordDate;
        QString orderNo;
        QString suppName, post1, post2, post3, postCode;
        QList<PrintedLine> lines;
    };
    // What the document shows, read from the books.
    Printed read(const db::Database &db) const;
    std::unique_ptr<report::Report> report(const Printed &printed) const;

    // Previews the order; false when a preview of the caption is open already.
    bool preview(QWidget *parent);
    // Writes the order as PDF to the file, overwriting it; false (with `error`) when it cannot.
    bool exportPdf(const QString &fileName, QString *error = nullptr);
};
