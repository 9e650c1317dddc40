#pragma once

// Regular-customer arrangements: one LQLOYALTY row per customer of a company (general
// discount, cash or invoice customer, and a loyalty card of one of the company's card types),
// the card types HXLOYALTY that the point-of-sale module keeps (read here only; a data folder
// without that module has no such table and so no card types), and the customer's discounts by
// stock group in LQCUSTDISC.
//
// Card numbers are unique among the customers of one company and lie in their type's range.
// The check runs again inside the transaction that writes the row, so two desktops cannot give
// one number to two customers. Every save writes one row; a refused or failed save leaves the
// row as it was.

#include "data/Outcome.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace customers {

using data::Outcome;

// ---- card numbers

// The EAN-8 check digit of seven digits: weights 3 and 1 from the right, the weighted sum taken
// modulo 10 and its complement to 10 (0 for a remainder of 0). Nothing for anything but seven
// digits.
std::optional<int> ean8CheckDigit(const QString &sevenDigits);
// Eight digits whose last is the check digit of the first seven.
bool isValidEan8(const QString &number);

// A card number typed as a whole number ("1000", " 42 "); nothing for an empty or other text.
std::optional<qint64> cardNumberOf(const QString &typed);

// ---- card types

struct CardType {
    QString name;        // LOYALTYPE
    qint64 first = 0;    // CARDFIRST; 0 leaves the range open
    qint64 last = 0;     // CARDLAST; 0 leaves it open upwards
    double minPoints = 0;    // LOYALMIN
    double dollarValue = 0;  // DOLLARVAL of one point

    // Whether a number lies in the type's range.
    bool admits(qint64 number) const;
};

// The company's card types in table order; none when the point-of-sale tables are absent.
QList<CardType> cardTypes(const db::Database &db, int coyCode);
std::optional<CardType> findCardType(const db::Database &db, int coyCode, const QString &name);
// The number a new card of a type is given: the last card of that type in the company plus 1,
// else the type's first number (0 for an open range). Not checked against the range.
qint64 proposedCardNumber(const db::Database &db, int coyCode, const CardType &type);

// ---- the loyalty record

struct LoyaltyRecord {
    qint64 recNo = 0;
    double discount = 0;
    QString custType;    // "CASH" or "INV"
    bool active = false; // LOYACTIVE
    QString holdName;    // the card type
    QDate startDate, stopDate;
    qint64 cardNum = 0;
    QString cardId;
    QString linkCode;    // the card id recorded by the point-of-sale module
    double points = 0;

    // The id the dialog shows: LINKCODE when the point-of-sale module recorded one.
    QString shownCardId() const { return linkCode.trimmed().isEmpty() ? cardId : linkCode; }
};

std::optional<LoyaltyRecord> findLoyalty(const db::Database &db, int coyCode, const QString &cliCode);

// What the loyalty dialog gathers, as typed.
struct LoyaltyInput {
    QString discount;
    bool cash = false;       // "Cash" chosen; otherwise (also with nothing chosen) an invoice customer
    bool active = false;     // "Loyalty card active"
    QString typeName;
    QDate startDate, stopDate;
    QString cardNumber;
    QString cardId;
};

// How the dialog stands when Save is pressed.
struct LoyaltySave {
    bool isNew = true;
    bool editing = false;                // "Edit F3" pressed on an existing record
    std::optional<CardType> lastType;    // the card type last looked up
};

// Whether the number must pass the card-number check: a new record's box is checked when it is
// not empty and the card is active; "0" is refused on a new record; an existing record's box
// is checked only while it is edited with the card active.
enum class CardCheck { Passes, Refused, Checked };
CardCheck cardCheckNeeded(const LoyaltyInput &input, const LoyaltySave &how);

// Saves the customer's record: refused with duplicateCardMessage() (a beep) when the number is
// another customer's in the company or outside the type's range, and with saveFailedMessage()
// (a beep) when the discount or an active card's number is not a number or the post fails.
Outcome saveLoyalty(const db::Database &db, int coyCode, const QString &cliCode, const LoyaltyInput &input,
                    const LoyaltySave &how);
// Deletes the customer's own record (nothing when there is none).
Outcome deleteLoyalty(const db::Database &db, int coyCode, const QString &cliCode);

QString duplicateCardMessage();
QString saveFailedMessage();

// ---- discounts by stock group

// The description of one of the company's stock groups, exact code; nothing when none has it.
std::optional<QString> stockGroupDescription(const db::Database &db, int coyCode, const QString &group);
// "No matching group." for an unknown code, empty for an empty one.
QString groupDescriptionText(const db::Database &db, int coyCode, const QString &group);

// Adds (recNo 0) or changes a discount row. Refused: a code that names no stock group of the
// company; a discount of 0 or less, or not a number. A failed post is reported with the
// engine's text.
Outcome saveGroupDiscount(const db::Database &db, int coyCode, const QString &cliCode, qint64 recNo,
                          const QString &group, const QString &discount);
Outcome deleteGroupDiscount(const db::Database &db, qint64 recNo);

QString invalidGroupMessage();
QString discountNotPositiveMessage();

}  // namespace customers
