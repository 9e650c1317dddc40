#pragma once

// What a posting routine tells the screen that called it: done (with the row it wrote), refused
// with the text to show (and its beeps), or failed, with what the engine said under the
// screen's message. Routines write nothing when they refuse or fail.

#include "platform/db/Database.h"

#include <QString>

namespace data {

// The common message of a post that did not go through.
QString notSavedMessage();

struct Outcome {
    bool ok = true;
    QString message;
    int beeps = 0;
    db::Error error;
    qint64 recNo = 0;  // the row written, where the routine says which

    // What the screen shows: the message, and under it the cause in words when the engine
    // failed (the statement itself is in the engine's log).
    QString text() const { return error.isSet() ? message + QLatin1Char('\n') + error.cause() : message; }

    static Outcome done(qint64 recNo = 0);
    static Outcome refused(const QString &message, int beeps = 0);
    static Outcome failed(const db::Error &error, const QString &message = notSavedMessage(), int beeps = 0);
    explicit operator bool() const { return ok; }
};

}  // namespace data
