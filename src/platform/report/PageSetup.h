#pragma once

// The paper of a report and where its bands go on it, in millimetres: width and length of the
// sheet as it lies under the report (a landscape A4 is 297 wide), the four margins, and the
// number of columns across for label sheets (detail bands fill a row of columns left to right,
// then the next row).

#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

namespace report {

struct Margins {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct PageSetup {
    double width = 210;
    double height = 297;
    Margins margins;
    int columns = 1;
    double columnSpacing = 0;

    static PageSetup a4Portrait();
    static PageSetup a4Landscape();
    static PageSetup usLetterPortrait();
    // A cheque, a label or a label sheet.
    static PageSetup custom(double width, double height);

    PageSetup &withMargins(double all);
    PageSetup &withMargins(double left, double top, double right, double bottom);
    PageSetup &withColumns(int count, double spacing = 0);

    QSizeF size() const { return {width, height}; }
    // The area inside the margins, from the sheet's top left corner.
    QRectF printable() const;
    double columnWidth() const;
    // For printers and PDF writers: the sheet in the orientation a printer expects (a sheet wider
    // than long goes out as a landscape page of the portrait size), no margins of its own since
    // the report places everything itself.
    QPageLayout pageLayout() const;
};

}  // namespace report
