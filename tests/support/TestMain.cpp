/*
 * Keeps the registered test classes and desktops, and holds the main that runs them. Registration
 * happens in static initialisers before main starts; main then sets up the application and either
 * runs the one desktop named in the environment or goes through the test classes in turn.
 */
#include "TestMain.h"

#include "ScreenScript.h"

#include <QApplication>
#include <QHash>
#include <QLocale>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <vector>

namespace tvtest {

namespace {
std::vector<std::pair<QString, Factory>> &classes()
{
    // Built on first use: registrars in other source files run in no fixed order, possibly before
    // a global list here would exist.
    static std::vector<std::pair<QString, Factory>> list;
    return list;
}
}  // namespace

void registerTestClass(const char *name, Factory factory)
{
    classes().emplace_back(QString::fromLatin1(name), std::move(factory));
}

namespace {
QHash<QString, std::function<int()>> &desktops()
{
    static QHash<QString, std::function<int()>> map;
    return map;
}
}  // namespace

void registerDesktop(const char *name, std::function<int()> desktop)
{
    // A second desktop under the same name replaces the first.
    desktops().insert(QString::fromLatin1(name), std::move(desktop));
}

}  // namespace tvtest

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyvane"));
    // Moves the standard data and settings paths to test locations, away from the user's own
    // files.
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::NewZealand));
    // No test waits on a message box or a dialog that nobody will answer.
    tvtest::installScreenGuards();

    if (const QString desktop = qEnvironmentVariable("TV_TEST_DESKTOP"); !desktop.isEmpty()) {
        const auto run = tvtest::desktops().constFind(desktop);
        // An unknown name ends with 2.
        return run == tvtest::desktops().constEnd() ? 2 : run.value()();
    }

    const QStringList only = qEnvironmentVariable("TV_TEST_CLASS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    int failed = 0;
    for (const auto &[name, factory] : tvtest::classes()) {
        if (!only.isEmpty() && !only.contains(name))
            continue;
        // Created only now, with the QApplication in place, and destroyed before the next class
        // runs.
        std::unique_ptr<QObject> test = factory();
        if (QTest::qExec(test.get(), argc, argv) != 0)
            ++failed;
    }
    if (failed)
        std::fprintf(stderr, "%d test class(es) failed\n", failed);
    return failed == 0 ? 0 : 1;
}
