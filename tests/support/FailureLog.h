#pragma once

// What the engine's failure log holds (db::failureLogPath()): the statements and driver texts
// that screens do not show, for tests that force a failure and check what was kept.

#include <QByteArray>

namespace tvtest {

QByteArray loggedFailures();

}  // namespace tvtest
