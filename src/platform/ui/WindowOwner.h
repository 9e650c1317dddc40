#pragma once

// The window a message box or a chooser of the desktop belongs to: the program's active window
// when it is one the user works in beside the screens (a report preview saving a file), else
// the screen on top. A box returns the user to its owner when it closes, so a preview that
// asked for a file name stays in front of the dialog that opened it.

class QWidget;

namespace ui {

QWidget *dialogOwner();

}  // namespace ui
