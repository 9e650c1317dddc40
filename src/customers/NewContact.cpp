/*
 * Fixes the shared contact form to adding: each show sets bAppending again, whatever the opener
 * left there, before prepareAdding runs, and renews the date in the second panel.
 */
#include "NewContact.h"

#include "platform/ui/StatusBar.h"

TNewContactForm::TNewContactForm(QWidget *parent) : customers::ContactEntryForm(parent)
{
    setWindowTitle(QStringLiteral("New contact."));
    bAppending = true;
    statusBar()->addPanel(160);
    statusBar()->addPanel();
    statusBar()->setText(0, QStringLiteral("Adding contact"));
}

void TNewContactForm::formShow()
{
    bAppending = true;
    statusBar()->setText(1, ui::formatDate(QDate::currentDate(), QStringLiteral("d mmmm yyyy")));
    prepareAdding();
}
