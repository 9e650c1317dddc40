/*
 * Gives build() the boxes and type sizes of an unturned label.
 */
#include "JobPB6136Ticket.h"

jobs::JobLabelLayout::Design TJobPB6136TicketForm::design() const
{
    Design d;
    d.page = report::PageSetup::custom(61.0, 36.0).withMargins(1);
    // 36 mm less the 1 mm margins.
    d.bandHeight = 34.0;
    d.rotation = 0;
    d.number = QRectF(0.0, 0.0, 59.0, 6.0);
    d.numberSize = 12;
    d.description = QRectF(0.0, 6.0, 59.0, 9.0);
    d.descriptionSize = 8;
    // 2.5 + 54 leaves 2.5 of 59 mm.
    d.barcode = QRectF(2.5, 17.0, 54.0, 14.3);
    d.digitSize = 8;
    return d;
}
