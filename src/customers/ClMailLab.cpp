/*
 * Fills a Design with the fixed page size and text positions that the MailLabelLayout base obtains
 * through design().
 */
#include "ClMailLab.h"

customers::MailLabelLayout::Design TClientsLabelForm::design() const
{
    Design d;
    d.page = report::PageSetup::custom(29.1, 90.0);
    d.bandHeight = 90.0;
    d.fontSize = 10;
    d.lefts[0] = 25.4;
    d.lefts[1] = 18.0;
    d.lefts[2] = 12.7;
    d.lefts[3] = 7.1;
    d.top = 2.4;
    d.lineWidth = 3.7;
    return d;
}
