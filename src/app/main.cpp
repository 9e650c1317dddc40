// The program's entry: the application object, its title and main window, the message loop.

#include "data/ApplicationSchema.h"
#include "platform/db/Database.h"
#include "platform/db/Server.h"
#include "startup/LQCoyOps.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvanes Tallyvane V 7.5"));

    data::declareApplicationSchema();
    // Books on a server whose password the desktop's password file does not hold: it is asked
    // for, kept in memory for the connections of this run, and written nowhere.
    db::setPasswordPrompt([](const QString &question) -> std::optional<QString> {
        bool ok = false;
        const QString password = QInputDialog::getText(nullptr, QApplication::applicationDisplayName(), question,
                                                       QLineEdit::Password, {}, &ok);
        if (!ok || password.isEmpty())
            return std::nullopt;
        return password;
    });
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
