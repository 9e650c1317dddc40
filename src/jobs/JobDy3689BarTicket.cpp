/*
 * Places the fields side by side, turned by 270 degrees; the 88.8 band is the 90.8 page height
 * less two margins of 1.
 */
#include "JobDy3689BarTicket.h"

jobs::JobLabelLayout::Design TJobDy3689BarTicketForm::design() const
{
    Design d;
    d.page = report::PageSetup::custom(38.1, 90.8).withMargins(1);
    d.bandHeight = 88.8;
    d.rotation = 270;
    d.number = QRectF(30.0, 2.0, 5.5, 84.0);
    d.numberSize = 10;
    d.description = QRectF(21.0, 2.0, 8.0, 84.0);
    d.descriptionSize = 8;
    d.barcode = QRectF(4.0, 10.0, 14.6, 33.6);
    d.digitSize = 6;
    return d;
}
