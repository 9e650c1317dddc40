// The program's entry: the application object, its title and main window, the message loop.

#include "data/ApplicationSchema.h"
#include "platform/db/Database.h"
#include "startup/LQCoyOps.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvanes Tallyvane V 7.5"));

    data::declareApplicationSchema();
    // A data folder that cannot be opened leaves nothing for the main window to show: the
    // program says why, in words, and stops.
    if (!db::Database::forAlias(QStringLiteral("KDW")).isOpen()) {
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(),
                              QStringLiteral("The database could not be opened.\n")
                                  + db::Database::lastOpenError().cause());
        return 1;
    }

    TLQCoyOpsForm mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Corvanes Tallyvane V 7.5"));
    mainWindow.show();
    return app.exec();
}
