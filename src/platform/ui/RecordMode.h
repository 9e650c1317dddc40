#pragma once

// The states of a data-entry screen and the rule for its record buttons, shared by every
// maintenance screen (suppliers, bank accounts, departments, ...).

class QAbstractButton;

namespace ui {

enum class RecordMode { Browsing, Adding, Editing };

// Add F2, Edit F3, Save F4, Cancel F5 and Delete F6 of a screen: Add while browsing, Edit and
// Delete while browsing a row, Save and Cancel while adding or editing. A screen without one of
// them leaves it null.
struct RecordButtons {
    QAbstractButton *add = nullptr;
    QAbstractButton *edit = nullptr;
    QAbstractButton *save = nullptr;
    QAbstractButton *cancel = nullptr;
    QAbstractButton *remove = nullptr;

    void enable(RecordMode mode, bool hasRow) const;
};

}  // namespace ui
