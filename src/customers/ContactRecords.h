#pragma once

// Contacts: the people of one customer (CONTACTS rows under the customer's key CLIENTCOY), each
// with a code unique among that customer's contacts, upper case. The code, the customer code,
// the company and the key are written when a contact is added and never change. A contact with
// notes and a reminder date (BIRTHDAY) is also a reminder.
//
// Adding checks the code inside the transaction that inserts, so two desktops adding the same
// code for one customer cannot both store it; every failed post is reported with the engine's
// text.

#include "data/Outcome.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>

#include <optional>

namespace customers {

using data::Outcome;

// What the contact dialogs gather.
struct ContactInput {
    QString code;  // used when adding only
    QString firstName, lastName, role;
    QString home1, home2, home3;
    QString post1, post2, post3, postZone;
    QString phone;   // DDI
    QString mobile;
    QString email;
    QString notes;
    QDate reminder;  // BIRTHDAY
};

struct Contact {
    qint64 recNo = 0;
    int coyCode = 0;
    QString clientCoy, cliCode, contCode;
    ContactInput fields;
};

std::optional<Contact> findContact(const db::Database &db, qint64 recNo);

// The code as stored: trimmed, letters a to z in capitals, other characters as typed.
QString normaliseContactCode(const QString &typed);

enum class ContactCodeStatus { Invalid, Duplicate, Unique };
// The status shown while a code is typed: the text exactly as typed is looked up among the
// customer's contacts.
ContactCodeStatus checkContactCode(const db::Database &db, const QString &clientCoy, const QString &typed);
// "Duplicate contact code", "Unique code", "Invalid".
QString contactCodeStatusText(ContactCodeStatus status);

// Adds a contact to the customer `cliCode` of `coyCode`. Refused, with nothing written, for a
// blank code ("Contact code required!"), an empty last name ("Please enter a last name.") and a
// code the customer's contacts already have ("Duplicate Contact Code!", with a beep).
Outcome addContact(const db::Database &db, int coyCode, const QString &cliCode, const ContactInput &input);
// Changes every field of a contact but its code and keys.
Outcome changeContact(const db::Database &db, qint64 recNo, const ContactInput &input);
Outcome deleteContact(const db::Database &db, qint64 recNo);

QString contactCodeRequiredMessage();
QString contactLastNameMessage();
QString duplicateContactMessage();

}  // namespace customers
