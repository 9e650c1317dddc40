/*
 * Builds the results a posting routine returns; a failure is a refusal that also carries the
 * engine's error, so both leave ok false and recNo at 0.
 */
#include "Outcome.h"

namespace data {

QString notSavedMessage() { return QStringLiteral("Something went wrong. The record was not saved."); }

Outcome Outcome::done(qint64 recNo)
{
    Outcome o;
    o.recNo = recNo;
    return o;
}

Outcome Outcome::refused(const QString &message, int beeps)
{
    Outcome o;
    o.ok = false;
    o.message = message;
    o.beeps = beeps;
    return o;
}

Outcome Outcome::failed(const db::Error &error, const QString &message, int beeps)
{
    Outcome o = refused(message, beeps);
    o.error = error;
    return o;
}

}  // namespace data
