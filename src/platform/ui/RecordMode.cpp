/*
 * Enables a screen's record buttons from its mode and whether it has a row; Adding and Editing
 * count alike, and null buttons are skipped.
 */
#include "RecordMode.h"

#include <QAbstractButton>

namespace ui {

void RecordButtons::enable(RecordMode mode, bool hasRow) const
{
    const bool browsing = mode == RecordMode::Browsing;
    auto set = [](QAbstractButton *button, bool on) {
        if (button)
            button->setEnabled(on);
    };
    set(add, browsing);
    set(edit, browsing && hasRow);
    set(remove, browsing && hasRow);
    set(save, !browsing);
    set(cancel, !browsing);
}

}  // namespace ui
