// tallyvane-books: moves a set of books between a data folder (SQLite) and a PostgreSQL server,
// and compares two sets row by row.
//
//     tallyvane-books copy FROM TO [--replace]
//     tallyvane-books compare FIRST SECOND
//
// Each of FROM, TO, FIRST and SECOND is a data folder or a PostgreSQL connection URI
// ("postgresql://clerk@books-pc/acme"). A copy takes every table with its rows and every file
// of the data folder, writes the target in one transaction (nothing of it stays when it
// fails), and then compares both sides. The target must be empty books (a folder without a
// database, a database without tables) unless --replace is given. A password the server asks
// for and the password file does not give is asked for on the terminal and never kept.

#include "data/ApplicationSchema.h"
#include "platform/db/BooksCopy.h"
#include "platform/db/Database.h"
#include "platform/db/Server.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: tallyvane-books copy FROM TO [--replace]\n"
                 "       tallyvane-books compare FIRST SECOND\n"
                 "FROM, TO, FIRST, SECOND: a data folder or a PostgreSQL URI (postgresql://user@host/database)\n");
    return 2;
}

// Reads a password from the terminal without showing it.
std::optional<QString> askPassword(const QString &question)
{
    std::fprintf(stderr, "%s ", qPrintable(question));
    std::fflush(stderr);
    termios old{};
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &old) == 0;
    if (terminal) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    const bool read = bool(std::getline(std::cin, line));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::fprintf(stderr, "\n");
    }
    if (!read || line.empty())
        return std::nullopt;
    return QString::fromStdString(line);
}

db::Database openBooks(const QString &where)
{
    db::Database books = db::Database::open(where, db::Schema::application(), false);
    if (!books.isOpen())
        std::fprintf(stderr, "tallyvane-books: %s\n", qPrintable(db::Database::lastOpenError().cause()));
    return books;
}

int compare(const db::Database &a, const db::Database &b)
{
    db::Error error;
    const QList<db::Difference> differences = db::compareBooks(a, b, 50, &error);
    if (error.isSet()) {
        std::fprintf(stderr, "tallyvane-books: %s\n", qPrintable(error.text));
        return 1;
    }
    for (const db::Difference &d : differences)
        std::printf("%s: %s\n", qPrintable(d.table.isEmpty() ? QStringLiteral("files") : d.table), qPrintable(d.what));
    if (!differences.isEmpty()) {
        std::printf("The books differ (%s%lld shown).\n", differences.size() >= 50 ? "the first " : "",
                    static_cast<long long>(differences.size()));
        return 1;
    }
    std::printf("The books are the same, row by row and file by file.\n");
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tallyvane"));
    QStringList args = app.arguments().mid(1);
    const bool replace = args.removeAll(QStringLiteral("--replace")) > 0;
    if (args.size() != 3 || (args[0] != QLatin1String("copy") && args[0] != QLatin1String("compare")))
        return usage();
    data::declareApplicationSchema();
    db::setPasswordPrompt(&askPassword);

    const db::Database first = openBooks(args[1]);
    if (!first.isOpen())
        return 1;
    const db::Database second = openBooks(args[2]);
    if (!second.isOpen())
        return 1;
    if (args[0] == QLatin1String("compare"))
        return compare(first, second);

    db::CopyOptions options;
    options.replace = replace;
    options.progress = [](const QString &what, qint64 rows) {
        if (rows >= 0)
            std::printf("%-12s %lld rows\n", qPrintable(what), static_cast<long long>(rows));
        else
            std::printf("%-12s file\n", qPrintable(what));
        std::fflush(stdout);
    };
    db::CopyReport report;
    db::Error error;
    if (!db::copyBooks(first, second, options, &report, &error)) {
        std::fprintf(stderr, "tallyvane-books: %s Nothing was written to %s.\n", qPrintable(error.text),
                     qPrintable(second.location()));
        return 1;
    }
    std::printf("Copied %d tables, %lld rows and %d files from %s to %s.\n", report.tables,
                static_cast<long long>(report.rows), report.files, qPrintable(first.location()),
                qPrintable(second.location()));
    return compare(first, second);
}
