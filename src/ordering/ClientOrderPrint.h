#pragma once

// The printed client order, on A4 (TClientOrder) or on an 80 mm receipt printer
// (TClientOrder80): "Customer order" with the company's name and address, the customer (on A4
// with the postal address), the customer code, the order number and date, one row per order
// line (on A4 with the item code) and "Total order". The client order window previews either
// (caption "Order") and exports the A4 one to PDF for e-mail.
//
//     TClientOrder printed;
//     printed.iCoyCode = iCoyCode;
//     printed.sOrdNum = OrdNoEdit->text();
//     printed.sCliCode = CliCodeEdit->text();
//     printed.preview(this);               // or printed.exportPdf(path)

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

class QWidget;

namespace ordering {

// What a printed client order shows, read from the books.
struct PrintedClientOrder {
    bool found = false;
    QString busName, address1, address2, address3, coyDesc;
    QString fullName, post1, post2, post3, postZone;
    QString cliCode;
    QString orderNo;
    QDate ordDate;
    struct Line {
        QString code;
        QString desc;
        double units = 0.0;
        double amount = 0.0;
    };
    QList<Line> lines;
    double total = 0.0;
};

PrintedClientOrder readPrintedClientOrder(const db::Database &db, int coyCode, const QString &orderNo,
                                          const QString &cliCode);

}  // namespace ordering

class TClientOrder {
public:
    virtual ~TClientOrder() = default;

    int iCoyCode = 0;
    QString sOrdNum;
    QString sCliCode;
    QString sCaption = QStringLiteral("Order");  // the preview's title

    virtual std::unique_ptr<report::Report> report(const ordering::PrintedClientOrder &printed) const;

    // Previews the order; false when a preview of the caption is open already.
    bool preview(QWidget *parent);
    // Writes the order as PDF to the file, overwriting it; false (with `error`) when it cannot.
    bool exportPdf(const QString &fileName, QString *error = nullptr);
};

class TClientOrder80 : public TClientOrder {
public:
    std::unique_ptr<report::Report> report(const ordering::PrintedClientOrder &printed) const override;
};
