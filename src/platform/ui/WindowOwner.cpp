#include "WindowOwner.h"

#include "Form.h"

#include <QApplication>
#include <QDialog>

namespace ui {

QWidget *dialogOwner()
{
    QWidget *active = QApplication::activeWindow();
    // A top-level window that is no dialog (a preview) is the one the user is working in.
    if (active && active->isVisible() && !qobject_cast<QDialog *>(active))
        return active;
    return currentForm();
}

}  // namespace ui
