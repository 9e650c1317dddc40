#pragma once

// The programs outside the project that tests run (readers of exported files, the test mail
// server). Every one is listed in tests/support/programs.txt, which the dependency check maps to
// Debian packages; asking for a program that is not listed there stops the test run, so the
// list cannot fall behind what the tests use.

#include <QString>

namespace tvtest {

// The full path of a listed program, or an empty text when it is not installed.
QString program(const QString &name);

}  // namespace tvtest
