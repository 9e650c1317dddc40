// The program's entry: the application object, its title and main window, the message loop.

#include "data/ApplicationSchema.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvanes Tallyvane V 7.5"));

    data::declareApplicationSchema();
    db::Database database = db::Database::forAlias(QStringLiteral("KDW"));
    if (!database.isOpen()) {
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(),
                              QStringLiteral("The database could not be opened.\n")
                                  + db::Database::lastOpenError().toString());
        return 1;
    }

    // Until the company operations window lands, a plain window shows which data folder and
    // company the program opened.
    db::Table control(database, QStringLiteral("LQCNTRL"));
    control.open();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Corvanes Tallyvane V 7.5"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Company: ") + control.str(QStringLiteral("BUSNAME"))));
    layout->addWidget(new QLabel(QStringLiteral("Data folder: ") + database.dataFolder()));
    window.resize(480, 160);
    window.show();
    return app.exec();
}
