/*
 * Places number, description and bar code one under another, unturned; the 34.8 band is the 36.8
 * page height less two margins of 1.
 */
#include "JobDY3257BarTicket.h"

jobs::JobLabelLayout::Design TJobDY3257BarTicketForm::design() const
{
    Design d;
    d.page = report::PageSetup::custom(59.0, 36.8).withMargins(1);
    d.bandHeight = 34.8;
    d.rotation = 0;
    d.number = QRectF(0.0, 0.0, 57.0, 6.0);
    d.numberSize = 12;
    d.description = QRectF(0.0, 6.0, 57.0, 9.0);
    d.descriptionSize = 8;
    d.barcode = QRectF(1.9, 17.0, 53.2, 13.5);
    d.digitSize = 8;
    return d;
}
