/*
 * Gives build() the boxes and type sizes of an unturned label.
 */
#include "JobPB2840BarTicket.h"

jobs::JobLabelLayout::Design TJobPB2840BarTicketForm::design() const
{
    Design d;
    d.page = report::PageSetup::custom(40.0, 28.0).withMargins(1);
    // 28 mm less the 1 mm margins.
    d.bandHeight = 26.0;
    d.rotation = 0;
    d.number = QRectF(0.0, 0.0, 38.0, 4.0);
    d.numberSize = 8;
    d.description = QRectF(0.0, 4.0, 38.0, 6.5);
    d.descriptionSize = 6;
    // 3 + 32 leaves 3 of 38 mm.
    d.barcode = QRectF(3.0, 12.0, 32.0, 13.0);
    d.digitSize = 8;
    return d;
}
