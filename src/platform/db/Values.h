#pragma once

// The value rules of the record formats, applied on every write through the engine, and the
// ordering the engine shares with SQLite for keeping a cursor's rows in tag order.

#include "Schema.h"

#include <QDate>
#include <QVariant>

namespace db {

// Rounds to the given number of decimals, half away from zero, on the decimal value the double
// stands for (2.675 becomes 2.68 and -2.675 becomes -2.68, although neither is exact in binary).
double roundDecimal(double value, int decimals);

// The value as the record format stores it: char(n) trimmed on the right and cut to n
// characters, numeric(p,s) rounded to s decimals, whole numbers whole, logicals 0 or 1, an
// empty or invalid date NULL. Text that is not a number stores as 0 in a number field.
QVariant storedValue(const FieldDef &field, const QVariant &value);

// What reading a field gives: the stored value as its type (QString, double, qint64, QDate),
// with the type's empty value ("", 0, a null QDate) for a missing one.
QVariant readValue(const FieldDef &field, const QVariant &raw);

// The empty value of a field's type, as read.
QVariant emptyValue(const FieldDef &field);

// Orders two stored values the way SQLite's BINARY collation orders them in an index: NULL
// first, then numbers by value, then text by its UTF-8 bytes. Returns <0, 0 or >0. With
// `nullsFirst` false NULL comes last, as a server's index keeps it.
int compareStored(const QVariant &a, const QVariant &b, bool nullsFirst = true);

}  // namespace db
