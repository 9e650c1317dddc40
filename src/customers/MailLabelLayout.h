#pragma once

// What the two mailing label layouts share: their parameters, the customer's postal address
// (the customer row joined with its address row, so a customer without an address row prints
// nothing), the four lines of a label with their leading blanks, and how a layout becomes a
// document for the printer or the preview ("Label"). Each layout turns its lines by 270
// degrees, so the text runs down the label with the name nearest one long edge.

#include "platform/db/Database.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace customers {

// The lines of one label: eight blanks and the name, then seven blanks before each address line.
QStringList mailLabelLines(const QString &fname, const QString &initials, const QString &lname,
                           const QString &post1, const QString &post2, const QString &post3,
                           const QString &postZone);

class MailLabelLayout {
public:
    virtual ~MailLabelLayout();

    int iCoyCode = 0;
    QString sCliCode;
    int iPrinter = 0;

    std::unique_ptr<report::Report> build(const db::Database &db, bool forPreview) const;
    virtual report::PreviewOptions previewOptions() const = 0;

    static QString reportTitle() { return QStringLiteral("Mailing Labels"); }
    static QString previewTitle() { return QStringLiteral("Label"); }

protected:
    struct Design {
        report::PageSetup page;
        double bandHeight = 0;
        double fontSize = 10;
        double lefts[4] = {0, 0, 0, 0};  // each line's distance from the left edge
        double top = 0;
        double lineWidth = 0;            // across the label, as the turned line stands
    };
    virtual Design design() const = 0;
};

}  // namespace customers
