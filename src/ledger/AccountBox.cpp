/*
 * Builds one caption row holding the code box, the picker button and the description label, in
 * that order, and returns pointers to the three controls.
 */
#include "AccountBox.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"

#include <QFormLayout>
#include <QHBoxLayout>

namespace ledger {

AccountBox addAccountBox(ui::Form &form, QFormLayout *fields, const QString &caption, const QString &editName,
                         const QString &pickerName, const QString &descriptionName, std::function<void()> pick)
{
    auto *row = new QHBoxLayout;
    fields->addRow(caption, row);
    AccountBox box;
    box.edit = form.add(row, {}, editName, new ui::CodeEdit);
    box.edit->setMaxLength(25);
    box.picker = form.addButton(row, QStringLiteral("..."), pickerName, std::move(pick));
    box.description = form.addLabel(row, {}, descriptionName);
    // The stretch takes the row's spare width, keeping the controls together at its start.
    row->addStretch();
    return box;
}

}  // namespace ledger
