/*
 * Asks for one line of text and reports Save or Cancel as its modal result; it stores nothing, so
 * the caller fills TextEdit beforehand and reads it afterwards.
 */
#include "ExtrasPrompt.h"

#include "platform/ui/Colours.h"

#include <QFormLayout>
#include <QHBoxLayout>

TExtrasForm::TExtrasForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Extras prompt"));
    setBackground(ui::colours::wheat());
    resize(520, 130);
    PromptGroup = addGroup(QStringLiteral("  Prompt   "), QStringLiteral("PromptGroup"));
    auto *fields = addFields(boxOf(PromptGroup));
    TextEdit = addEdit(fields, QStringLiteral("Text to display :"), QStringLiteral("TextEdit"));
    // QLineEdit applies this limit to setText() too, so a longer stored prompt would open cut to
    // 200 characters.
    TextEdit->setMaxLength(200);
    TextEdit->setMinimumWidth(340);
    highlightOnFocus({TextEdit});
    auto *buttons = addRow();
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { closeWith(ui::mrOk); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel "), QStringLiteral("CancelBtn"), [this] { closeWith(ui::mrCancel); });
    SaveBtn->setDefault(true);
}
