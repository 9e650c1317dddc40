#pragma once

// What the six loyalty card label layouts share: their parameters, the card they print (the
// company's card whose CARDNUM is the number text, read as a number; a text that is no number
// finds no card, so the label is empty), and how a layout becomes a document for the printer or
// the preview. Each layout (TQL2930LoyaltyBarForm and the others) lays its one label out on its
// stock; the card number prints as an EAN-8 bar code whose eighth digit is its check digit.

#include "platform/db/Database.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"

#include <QString>

#include <memory>

namespace customers {

class LoyaltyLabelLayout {
public:
    virtual ~LoyaltyLabelLayout();

    int iCoyCode = 0;
    QString sMatCode;  // the card number as the loyalty dialog's box holds it
    QString sCliName;  // printed by the layouts that name the customer
    QString sPrinter;  // the labels' printer
    int iPrinter = 0;

    // The report, its rows read from the database; titled "Loyalty labels" for a preview.
    std::unique_ptr<report::Report> build(const db::Database &db, bool forPreview) const;
    virtual QString reportTitle() const = 0;
    virtual report::PreviewOptions previewOptions() const { return {false, report::Zoom::WholePage}; }

    static QString previewTitle() { return QStringLiteral("Loyalty labels"); }

protected:
    virtual void layOut(report::Report &rpt) const = 0;

    // The card's fields as the layouts print them: BARCODE (the number as digits), STARTDATE and
    // STOPDATE (short dates), CLINAME.
    static report::Element &validFrom(report::Band &band);
    static report::Element &validTo(report::Band &band);
    static report::Element &barcode(report::Band &band, double x, double y, double width, double height,
                                    bool boldDigits = true);
};

}  // namespace customers
