/*
 * Keeps the code returned to the caller and the Save button in step with the box, setting both on
 * each text change, so a code too short to save is not left in sBarCode.
 */
#include "LQPKBarCode.h"

TPenrocksBarCodeForm::TPenrocksBarCodeForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Creating barcode"));
    auto *fields = addFields();
    Edit1 = addEdit(fields, QStringLiteral("Bar code : "), QStringLiteral("Edit1"));
    Edit1->setMaxLength(25);
    auto *buttons = addRow();
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { closeWith(ui::mrOk); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { close(); });
    SaveBtn->setDefault(true);
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString &text) { codeChanged(text); });
}

void TPenrocksBarCodeForm::formActivate(bool first)
{
    // Later activations change nothing: the typed text is still there, and no text change would
    // follow to restore the code or Save.
    if (!first)
        return;
    Edit1->setFocus();
    SaveBtn->setEnabled(false);
    sBarCode.clear();
}

void TPenrocksBarCodeForm::codeChanged(const QString &text)
{
    // An emptied box is as short as a code can be: it offers no "Save" for the code it held.
    const bool longEnough = text.size() >= 4;
    SaveBtn->setEnabled(longEnough);
    sBarCode = longEnough ? text : QString();
}
