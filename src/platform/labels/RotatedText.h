#pragma once

// Text and symbols turned on the page, as the narrow labels print them: turned by 270 degrees
// (counter-clockwise, as the old rotated fonts counted) the text reads from top to bottom with
// the tops of the letters towards the right edge; turned by 90 it reads from bottom to top.
//
// A turned item is given the box it covers on the page; it is laid out upright in a box of the
// swapped size and mapped into place by rotationTransform().

#include <QRectF>
#include <QTransform>

namespace labels {

// 0, 90 or 270; any other angle counts as 0.
int normalisedRotation(int degrees);

// The size of the upright box that fills `box` once turned.
QSizeF uprightSize(const QSizeF &box, int degrees);

// Maps upright coordinates (origin at the upright box's top left) to the page.
QTransform rotationTransform(const QRectF &box, int degrees);

}  // namespace labels
