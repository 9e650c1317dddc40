/*
 * Collects an estimate's description and date and reports through bSaved whether to keep them; it
 * writes nothing to the database itself. Both buttons set m_closing before they call closeWith,
 * and formCanClose lets the window go only when that flag is set.
 */
#include "AEQuote.h"

#include "JobEstimates.h"

#include "platform/ui/Edits.h"

TAddEditQuotesForm::TAddEditQuotesForm(QWidget *parent) : ui::Form(parent)
{
    keepNoPlacement();
    resize(480, 260);
    Memo1 = addMemo(body(), QStringLiteral("Description :"), QStringLiteral("Memo1"));
    DateTimePicker1 = addDateEdit(body(), QStringLiteral("Date :"), QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setMask(QStringLiteral("d mmmm yyyy"));
    auto *buttons = addRow();
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("&Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("&Cancel"), QStringLiteral("CancelBtn"), [this] {
        bSaved = false;
        m_closing = true;
        closeWith(ui::mrCancel);
    });
    highlightOnFocus({Memo1, DateTimePicker1});
    // Escape and the window's close box do not close it: only the two buttons do.
    setEscapeCloses(false);
}

bool TAddEditQuotesForm::formCanClose() { return m_closing; }

void TAddEditQuotesForm::formActivate(bool)
{
    // Both flags are cleared on every activation, not just the first, so a dialog shown again
    // starts unsaved and refuses to close until a button is pressed.
    bSaved = false;
    m_closing = false;
}

void TAddEditQuotesForm::SaveBtnClick()
{
    if (Memo1->toPlainText().trimmed().isEmpty()) {
        ui::warning(jobs::descriptionNeededText());
        return;
    }
    bSaved = true;
    m_closing = true;
    closeWith(ui::mrOk);
}
