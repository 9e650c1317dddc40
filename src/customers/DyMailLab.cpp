/*
 * Supplies only the measurements of the mailing label, as a Design that the base class asks for
 * through design().
 */
#include "DyMailLab.h"

customers::MailLabelLayout::Design TDymoClientsLabelForm::design() const
{
    Design d;
    d.page = report::PageSetup::custom(37.8, 90.0).withMargins(1.0, 1.0, 1.0, 0);
    d.bandHeight = 88.9;
    d.fontSize = 12;
    d.lefts[0] = 28.6;
    d.lefts[1] = 19.3;
    d.lefts[2] = 12.2;
    d.lefts[3] = 5.6;
    d.top = 3.7;
    d.lineWidth = 4.5;
    return d;
}
