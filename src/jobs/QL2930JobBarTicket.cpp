/*
 * Fills one Design with the label's page and item boxes; the boxes lie inside the 29 by 30.5 page,
 * whose full height the band takes.
 */
#include "QL2930JobBarTicket.h"

jobs::JobLabelLayout::Design TQL2930JobBarTicketForm::design() const
{
    Design d;
    d.page = report::PageSetup::custom(29.0, 30.5).withMargins(0);
    d.bandHeight = 30.5;
    d.rotation = 0;
    d.number = QRectF(1.0, 1.0, 27.0, 4.5);
    d.numberSize = 9;
    d.description = QRectF(1.0, 5.5, 27.0, 8.0);
    d.descriptionSize = 6;
    d.barcode = QRectF(1.65, 16.0, 25.7, 10.6);
    d.digitSize = 6;
    return d;
}
