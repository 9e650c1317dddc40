/*
 * Puts the stock line entry of the StockLineEntry base into a dialog of its own with a save and a
 * cancel button. The base builds the fields, loads the line and saves it; this form decides when
 * that happens. SaveBtn exists before buildDetails because it is passed in there, and it gets its
 * place in the button row afterwards.
 */
#include "LQInvDetails.h"

TLQInvoiceDetailsForm::TLQInvoiceDetailsForm(QWidget *parent)
    : ui::Form(parent), invoicing::StockLineEntry(Flavour::Invoice)
{
    setWindowTitle(QStringLiteral("Invoice details maintenance for : "));
    setHelpContext(620);
    setPlacementSection(QStringLiteral("LQInvoiceDetailsForm"));
    SaveBtn = new QPushButton(QStringLiteral("Save F2"));
    buildDetails(this, body(), SaveBtn);
    auto *buttons = addRow();
    buttons->addStretch();
    add(buttons, {}, QStringLiteral("SaveBtn"), SaveBtn);
    bindKey(Qt::Key_F2, SaveBtn);
    connect(SaveBtn, &QPushButton::clicked, this, [this] {
        if (SaveDetails())
            closeWith(ui::mrOk);
    });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { close(); });
}

void TLQInvoiceDetailsForm::formActivate(bool first)
{
    // The opening runs once: a message box closing makes the editor active again, and the entry
    // typed so far stays.
    if (!first)
        return;
    setWindowTitle(readCompany());
    resetItem();
    if (adding()) {
        startAdding();
        MatCodeEdit->setFocus();
    } else {
        // A billed line has ContentGroup locked; the description is enabled separately below, as
        // it may still be changed.
        ContentGroup->setEnabled(!bBilled);
        showStoredLine();
        DetDescEdit->setEnabled(true);
        DetDescEdit->setFocus();
    }
}

bool TLQInvoiceDetailsForm::SaveDetails() { return saveLine(); }
