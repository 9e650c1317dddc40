/*
 * Edits the batch number and the manufacture and expiry dates of the order line on which the
 * context's line table stands. The first activation loads the line's values or proposes new ones,
 * and Save passes the inputs with the line's record number to ordering::saveLineBatch().
 */
#include "OrderBatch.h"

#include "OrderPosting.h"

#include "platform/db/Table.h"
#include "platform/ui/Edits.h"

TOrderBatchForm::TOrderBatchForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Batch details for item: "));
    keepNoPlacement();
    setBackground(QColor(216, 191, 216));
    auto *fields = addFields();
    BatchEdit = addEdit(fields, QStringLiteral("Batch number :"), QStringLiteral("BatchEdit"));
    BatchEdit->setMaxLength(25);
    MadePicker = addDateEdit(fields, QStringLiteral("Manufactured date :"), QStringLiteral("MadePicker"));
    MadePicker->setMask(QStringLiteral("d mmmm yyyy"));
    ExpiryPicker = addDateEdit(fields, QStringLiteral("Expiration date :"), QStringLiteral("ExpiryPicker"));
    ExpiryPicker->setMask(QStringLiteral("d mmmm yyyy"));
    auto *buttons = addRow();
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { close(); });
    highlightOnFocus({BatchEdit, MadePicker, ExpiryPicker});
    // Keeps Save tied to the batch number, so clearing the field of an existing batch disables it
    // again.
    connect(BatchEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { SaveBtn->setEnabled(!text.isEmpty()); });
}

void TOrderBatchForm::formActivate(bool first)
{
    // Without a current line there is nothing to read, and later activations must not replace what
    // has been typed.
    if (!first || !context || !context->lines || context->lines->isEmpty())
        return;
    const db::Table &line = *context->lines;
    const QString batch = line.str(QStringLiteral("BATCHID")).trimmed();
    if (!batch.isEmpty()) {
        BatchEdit->setText(batch);
        MadePicker->setDate(line.date(QStringLiteral("MANDATE")));
        ExpiryPicker->setDate(line.date(QStringLiteral("EXPDATE")));
    } else {
        // Set by hand because the field is still empty here, so no textChanged signal arrives to
        // do it.
        SaveBtn->setEnabled(false);
        MadePicker->setDate(QDate::currentDate());
        ExpiryPicker->setDate(QDate::currentDate().addDays(30));
    }
    BatchEdit->setFocus();
}

void TOrderBatchForm::SaveBtnClick()
{
    if (!context || !context->lines || context->lines->isEmpty())
        return;
    // The record number names the line to write, so the table must still stand on the line that
    // was loaded.
    const data::Outcome saved = ordering::saveLineBatch(context->db, context->lines->recNo(), BatchEdit->text(),
                                                        MadePicker->date(), ExpiryPicker->date());
    if (!saved) {
        ui::showMessage(saved.text(), saved.beeps);
        return;
    }
    closeWith(ui::mrOk);
}
