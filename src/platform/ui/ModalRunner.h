#pragma once

// The one way a screen opens another modally. It shows the dialog, waits for it to close and
// returns its result; then the screen that opened it becomes active again (its activation
// is raised, see Form.h).
//
//     TAcctsListForm picker(this);
//     picker.iCoyCode = iCoyCode;
//     picker.BitBtn1->setEnabled(bEditing);
//     if (ui::runModal(&picker) == ui::mrOk) AcctEdit->setText(picker.CodeHolder);
//
// Tests install a hook that receives every dialog already shown (its show step and first
// activation have run, its tables are open), acts on it like a user (sets fields, picks a row,
// presses Select) and lets it close, without a nested event loop. A dialog the hook leaves
// open is closed as by its close box.

#include <QDialog>

#include <functional>

namespace ui {

// The results a button gives its form (the desktop's modal results). The close box gives
// mrCancel.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
};

int runModal(QDialog *dialog);

// Tests: called with each dialog that runModal shows, instead of a modal loop. Installing
// returns the hook it replaces; an empty hook restores the modal loop.
using ModalHook = std::function<void(QDialog &dialog)>;
ModalHook installModalHook(ModalHook hook);

}  // namespace ui
