/*
 * Gives build() the boxes and type sizes of an unturned label.
 */
#include "JobQL6230BarTicket.h"

jobs::JobLabelLayout::Design TJobQL6230BarTicketForm::design() const
{
    Design d;
    d.page = report::PageSetup::custom(62.0, 30.5).withMargins(1);
    // 30.5 mm less the 1 mm margins.
    d.bandHeight = 28.5;
    d.rotation = 0;
    d.number = QRectF(0.0, 0.0, 60.0, 5.0);
    d.numberSize = 10;
    d.description = QRectF(0.0, 5.0, 60.0, 8.0);
    d.descriptionSize = 8;
    // 2.9 + 54.2 leaves 2.9 of 60 mm.
    d.barcode = QRectF(2.9, 14.0, 54.2, 13.8);
    d.digitSize = 6;
    return d;
}
