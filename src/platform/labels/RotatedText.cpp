#include "RotatedText.h"

namespace labels {

int normalisedRotation(int degrees)
{
    const int d = ((degrees % 360) + 360) % 360;
    return d == 90 || d == 270 ? d : 0;
}

QSizeF uprightSize(const QSizeF &box, int degrees)
{
    return normalisedRotation(degrees) == 0 ? box : box.transposed();
}

QTransform rotationTransform(const QRectF &box, int degrees)
{
    QTransform t;
    switch (normalisedRotation(degrees)) {
    case 270:  // top to bottom: the upright top edge lies along the box's right edge
        t.translate(box.right(), box.top());
        t.rotate(90);
        break;
    case 90:  // bottom to top: the upright top edge lies along the box's left edge
        t.translate(box.left(), box.bottom());
        t.rotate(-90);
        break;
    default:
        t.translate(box.left(), box.top());
        break;
    }
    return t;
}

}  // namespace labels
