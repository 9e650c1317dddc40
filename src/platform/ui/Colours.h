#pragma once

// The colours the screens name.

#include <QColor>

namespace ui::colours {

inline QColor skyBlue() { return QColor(166, 202, 240); }      // a focused entry box, striped rows
inline QColor selectedRow() { return QColor(0, 0, 255); }      // the selected row of a list
inline QColor darkSeaGreen() { return QColor(143, 188, 143); } // the dialogs that paint their background
inline QColor wheat() { return QColor(245, 222, 179); }        // the stock pickers and windows
inline QColor moneyGreen() { return QColor(192, 220, 192); }   // money rows of a list

}  // namespace ui::colours
