#pragma once

// What the six job label layouts share: their parameters, the job they print (the company's job
// card with the number sJobNo; a number no card has prints nothing), and how a layout becomes a
// document for the printer or the preview ("Label"). Each layout puts one label on its stock:
// the job number at the top, the description under it (cut to its box) and the job's bar code
// (CLIJOBNO, an EAN-13 drawn from its thirteen stored digits) with its digits under the bars;
// a job without a bar code prints the number and description alone.

#include "platform/db/Database.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"

#include <QRectF>
#include <QString>

#include <memory>

namespace jobs {

class JobLabelLayout {
public:
    virtual ~JobLabelLayout();

    int iCoyCode = 0;
    QString sJobNo;
    QString sPrinter;  // the labels' printer
    int iPrinter = 0;

    // The report, its row read from the database; titled "Label" for a preview.
    std::unique_ptr<report::Report> build(const db::Database &db, bool forPreview) const;
    virtual QString reportTitle() const = 0;
    virtual report::PreviewOptions previewOptions() const { return {false, report::Zoom::WholePage}; }

    static QString previewTitle() { return QStringLiteral("Label"); }

protected:
    // One label's design, in millimetres from the top left corner inside the margins; a turned
    // label (270) runs its texts and bars from top to bottom, the tops of the letters towards
    // the right edge.
    struct Design {
        report::PageSetup page;
        double bandHeight = 0;
        int rotation = 0;
        QRectF number;
        double numberSize = 10;
        QRectF description;
        double descriptionSize = 8;
        QRectF barcode;
        double digitSize = 8;
    };
    virtual Design design() const = 0;
};

}  // namespace jobs
