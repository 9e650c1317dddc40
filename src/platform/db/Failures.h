#pragma once

// Failures of the engine in words, and the log that keeps what a screen does not show.
//
// A screen that reports a failed post shows its own message and, under it, Error::cause(); the
// statement and the driver's own text go to the log, `tallyvane.log` in the program folder,
// one line per failure with the time and the data folder, for whoever looks into it later.

#include "Database.h"

namespace db {

// Appends the failure to the log; a log that cannot be written is passed over (the failure
// itself is what the user is told about). `location` is the data folder or the server's URI
// without its password.
void logFailure(const Error &error, const QString &location = {});

// The log's file.
QString failureLogPath();

}  // namespace db
