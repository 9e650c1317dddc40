/*
 * Describes a sheet in millimetres and derives from it the printable area, the column width and
 * the page layout Qt needs. The with... methods change the object and return it, so calls can be
 * chained, and the derived sizes are worked out afresh on each call and stop at zero when margins
 * or spacing exceed the sheet.
 */
#include "PageSetup.h"

#include <QPageSize>

#include <algorithm>

namespace report {

PageSetup PageSetup::a4Portrait() { return custom(210, 297); }
PageSetup PageSetup::a4Landscape() { return custom(297, 210); }
PageSetup PageSetup::usLetterPortrait() { return custom(215.9, 279.4); }

PageSetup PageSetup::custom(double width, double height)
{
    PageSetup p;
    p.width = width;
    p.height = height;
    return p;
}

PageSetup &PageSetup::withMargins(double all) { return withMargins(all, all, all, all); }

PageSetup &PageSetup::withMargins(double left, double top, double right, double bottom)
{
    margins = {left, top, right, bottom};
    return *this;
}

PageSetup &PageSetup::withColumns(int count, double spacing)
{
    columns = std::max(1, count);
    columnSpacing = std::max(0.0, spacing);
    return *this;
}

QRectF PageSetup::printable() const
{
    return QRectF(margins.left, margins.top, std::max(0.0, width - margins.left - margins.right),
                  std::max(0.0, height - margins.top - margins.bottom));
}

double PageSetup::columnWidth() const
{
    // columns is a public field and may not have passed through withColumns(), so the division is
    // guarded again.
    const int n = std::max(1, columns);
    // 190 mm printable with 3 columns 5 mm apart: (190 - 10) / 3 = 60 mm.
    return std::max(0.0, (printable().width() - (n - 1) * columnSpacing) / n);
}

QPageLayout PageSetup::pageLayout() const
{
    const bool landscape = width > height;
    const QSizeF portrait = landscape ? QSizeF(height, width) : QSizeF(width, height);
    // ExactMatch keeps a sheet that is nearly A4 from being taken for A4.
    const QPageSize pageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

}  // namespace report
