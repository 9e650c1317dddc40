/*
 * Keeps the loyalty record of a customer and its discounts per stock group, and judges loyalty
 * card numbers. For a save, cardCheckNeeded() decides whether the number has to be tested, and
 * saveLoyalty() then tests it and edits or adds the record within one transaction. Card types
 * supply the permitted range and the next number to propose. The saving and deleting functions
 * return an Outcome, whereas the lookups return an empty result both when nothing is found and
 * when the query fails.
 */
#include "LoyaltyRecords.h"

#include "data/CustomerKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Format.h"

#include <QRegularExpression>

#include <cmath>

namespace customers {

namespace {

// These names serve table checks, inserts and live rows. The SELECT texts spell the tables out
// themselves, so a changed name has to be changed in both places.
const QString kLoyalty = QStringLiteral("LQLOYALTY");
const QString kDiscounts = QStringLiteral("LQCUSTDISC");
const QString kCardTypes = QStringLiteral("HXLOYALTY");

// An empty text, a sign, a decimal point or a blank inside the number fails, and so do digits of
// other scripts.
bool allDigits(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

CardType cardTypeOf(const db::Query &q)
{
    CardType t;
    t.name = q.str(QStringLiteral("LOYALTYPE"));
    t.first = q.integer(QStringLiteral("CARDFIRST"));
    t.last = q.integer(QStringLiteral("CARDLAST"));
    t.minPoints = q.num(QStringLiteral("LOYALMIN"));
    t.dollarValue = q.num(QStringLiteral("DOLLARVAL"));
    return t;
}

// The customer's record, through a query whose row can be written back.
bool openLoyalty(db::Query &row, int coyCode, const QString &cliCode)
{
    // The row number comes along as RECNO because the callers return it. Should a customer have
    // several records, the lowest rowid is taken by reading, saving and deleting alike. A customer
    // without a record still gives true, so callers must test isEmpty() as well.
    row.setSql(QStringLiteral("SELECT L.rowid AS RECNO, L.* FROM LQLOYALTY L "
                              "WHERE L.COYCODE = :iCoyCode AND L.CLICODE = :sCliCode ORDER BY L.rowid LIMIT 1"));
    row.setLive(kLoyalty, QStringLiteral("L"));
    row.bind(QStringLiteral("iCoyCode"), coyCode);
    row.bind(QStringLiteral("sCliCode"), cliCode.trimmed());
    return row.open();
}

// Another customer of the company holds the number.
bool numberTaken(const db::Database &db, int coyCode, const QString &cliCode, qint64 number, bool &taken,
                 db::Error &error)
{
    // The customer's own record is left out, so saving a card again with its unchanged number is
    // no duplicate. The return value tells whether the query ran; taken means something only when
    // it is true.
    db::Query q(db, QStringLiteral("SELECT 1 FROM LQLOYALTY WHERE COYCODE = :iCoyCode AND CLICODE <> :sCliCode "
                                   "AND CARDNUM = :iCardNum LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sCliCode"), cliCode.trimmed());
    q.bind(QStringLiteral("iCardNum"), double(number));
    if (!q.open()) {
        error = q.lastError();
        return false;
    }
    taken = !q.isEmpty();
    return true;
}

// Serves both a live query row in edit and a table row being inserted. The caller starts the edit
// or insert before this and posts after it. POINTS is not touched here, so an edit keeps the
// points collected.
template <typename Row>
void writeLoyalty(Row &row, const LoyaltyInput &in, double discount, qint64 cardNum)
{
    row.setValue(QStringLiteral("DISCOUNT"), discount);
    if (in.active) {
        row.setValue(QStringLiteral("LOYACTIVE"), 1);
        row.setValue(QStringLiteral("HOLDNAME"), in.typeName.trimmed());
        row.setValue(QStringLiteral("STARTDATE"), in.startDate);
        row.setValue(QStringLiteral("STOPDATE"), in.stopDate);
        row.setValue(QStringLiteral("CARDNUM"), double(cardNum));
        row.setValue(QStringLiteral("CARDID"), in.cardId.trimmed());
        row.setValue(QStringLiteral("LINKCODE"), QString());
    } else {
        // The dates and the card id stay for a card that is switched on again.
        row.setValue(QStringLiteral("LOYACTIVE"), 0);
        row.setValue(QStringLiteral("HOLDNAME"), QString());
        // With the number at zero and the type name empty, the card is released: numberTaken() no
        // longer finds its old number, and proposedCardNumber() no longer counts on from it.
        row.setValue(QStringLiteral("CARDNUM"), 0.0);
    }
    row.setValue(QStringLiteral("CUSTTYPE"), in.cash ? QStringLiteral("CASH") : QStringLiteral("INV"));
}

}  // namespace

QString duplicateCardMessage()
{
    return QStringLiteral("Duplicate loyalty card number. Or not in the range permitted for this card type!");
}
QString saveFailedMessage() { return QStringLiteral("Save failed. Try again."); }
QString invalidGroupMessage() { return QStringLiteral("Please select a valid stock group to apply the discount to!"); }
QString discountNotPositiveMessage()
{
    return QStringLiteral("Please enter a value greater than zero in the discount field!");
}

// Weighs the digits 3, 1, 3 and so on from the right and returns what is missing to the next
// multiple of ten. For 9638507 the sum is 21 + 0 + 15 + 8 + 9 + 6 + 27 = 86, the remainder 6 and
// the check digit 4. Anything but exactly seven digits gives no result.
std::optional<int> ean8CheckDigit(const QString &sevenDigits)
{
    if (sevenDigits.size() != 7 || !allDigits(sevenDigits))
        return std::nullopt;
    int sum = 0;
    for (int i = 0; i < 7; ++i) {
        const int digit = sevenDigits.at(6 - i).digitValue();
        sum += digit * (i % 2 == 0 ? 3 : 1);
    }
    const int remainder = sum % 10;
    // A sum that is already a multiple of ten needs the digit 0; the subtraction alone would give
    // 10.
    return remainder == 0 ? 0 : 10 - remainder;
}

// Blanks are not trimmed here, so a caller with typed text has to do that first. 96385074 passes
// because 9638507 calls for a 4, and 96385075 fails.
bool isValidEan8(const QString &number)
{
    if (number.size() != 8 || !allDigits(number))
        return false;
    return ean8CheckDigit(number.left(7)) == number.at(7).digitValue();
}

std::optional<qint64> cardNumberOf(const QString &typed)
{
    const QString text = typed.trimmed();
    // Fifteen digits keep a whole number exact in the double the record holds.
    if (text.isEmpty() || text.size() > 15 || !allDigits(text))
        return std::nullopt;
    // At most fifteen digits get here, so the conversion cannot overflow. Leading zeros count
    // towards the length but not in the value: 00123 gives 123.
    return text.toLongLong();
}

// A first number of 0 means that the type has no range, whatever last holds; a last number of 0
// leaves the range open upwards. With 1000 to 1999, both ends are admitted and 999 and 2000 are
// not.
bool CardType::admits(qint64 number) const
{
    if (first == 0)
        return true;
    if (number < first)
        return false;
    return last == 0 || number <= last;
}

QList<CardType> cardTypes(const db::Database &db, int coyCode)
{
    QList<CardType> out;
    // A database without the card type table counts as one without card types, not as an error.
    if (!db.tableExists(kCardTypes))
        return out;
    db::Query q(db, QStringLiteral("SELECT * FROM HXLOYALTY WHERE COYCODE = :iCoyCode ORDER BY rowid"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    if (!q.open())
        return out;
    for (q.first(); !q.eof(); q.next())
        out << cardTypeOf(q);
    return out;
}

// A blank name, a missing table, a failed query and an unknown type all give no type. Of several
// types with one name the lowest rowid wins.
std::optional<CardType> findCardType(const db::Database &db, int coyCode, const QString &name)
{
    if (name.trimmed().isEmpty() || !db.tableExists(kCardTypes))
        return std::nullopt;
    db::Query q(db, QStringLiteral("SELECT * FROM HXLOYALTY WHERE COYCODE = :iCoyCode AND LOYALTYPE = :sType "
                                   "ORDER BY rowid LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sType"), name.trimmed());
    if (!q.open() || q.isEmpty())
        return std::nullopt;
    return cardTypeOf(q);
}

// Counts on from the type's record with the highest rowid, not from the highest number: if that
// record holds 1005, the proposal is 1006. Without such a record it is the start of the range,
// which is 0 for a type without one. The proposal is tested neither against the range nor for
// duplicates; saveLoyalty() does that when the check applies.
qint64 proposedCardNumber(const db::Database &db, int coyCode, const CardType &type)
{
    db::Query q(db, QStringLiteral("SELECT CARDNUM FROM LQLOYALTY WHERE COYCODE = :iCoyCode AND HOLDNAME = :sCardType "
                                   "ORDER BY rowid DESC LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sCardType"), type.name.trimmed());
    if (q.open() && !q.isEmpty())
        return q.integer(QStringLiteral("CARDNUM")) + 1;
    return type.first;
}

std::optional<LoyaltyRecord> findLoyalty(const db::Database &db, int coyCode, const QString &cliCode)
{
    db::Query q(db);
    if (!openLoyalty(q, coyCode, cliCode) || q.isEmpty())
        return std::nullopt;
    LoyaltyRecord r;
    r.recNo = q.integer(QStringLiteral("RECNO"));
    r.discount = q.num(QStringLiteral("DISCOUNT"));
    r.custType = q.str(QStringLiteral("CUSTTYPE"));
    // Any value other than 1 counts as switched off.
    r.active = q.integer(QStringLiteral("LOYACTIVE")) == 1;
    r.holdName = q.str(QStringLiteral("HOLDNAME"));
    r.startDate = q.date(QStringLiteral("STARTDATE"));
    r.stopDate = q.date(QStringLiteral("STOPDATE"));
    r.cardNum = q.integer(QStringLiteral("CARDNUM"));
    r.cardId = q.str(QStringLiteral("CARDID"));
    r.linkCode = q.str(QStringLiteral("LINKCODE"));
    r.points = q.num(QStringLiteral("POINTS"));
    return r;
}

// Decides from the input alone, without the database. For a new record an empty number passes, a
// plain 0 is refused even when the card is inactive, and another number is checked if the card is
// active. For an existing record the number is checked only while it is being edited and the card
// is active.
CardCheck cardCheckNeeded(const LoyaltyInput &input, const LoyaltySave &how)
{
    const QString number = input.cardNumber.trimmed();
    if (how.isNew) {
        if (number.isEmpty())
            return CardCheck::Passes;
        if (number == QLatin1String("0"))
            return CardCheck::Refused;
        return input.active ? CardCheck::Checked : CardCheck::Passes;
    }
    return how.editing && input.active ? CardCheck::Checked : CardCheck::Passes;
}

// What can be judged from the input is refused before the transaction starts. The duplicate test
// then runs inside the same transaction as the write it guards. Each return ahead of commit()
// leaves the transaction uncommitted.
Outcome saveLoyalty(const db::Database &db, int coyCode, const QString &cliCode, const LoyaltyInput &input,
                    const LoyaltySave &how)
{
    const CardCheck check = cardCheckNeeded(input, how);
    if (check == CardCheck::Refused)
        return Outcome::refused(duplicateCardMessage(), 1);
    // A number or discount that is not a number is refused in words before anything is written.
    const std::optional<qint64> cardNum = cardNumberOf(input.cardNumber);
    // After this test cardNum has a value wherever it is dereferenced below, and the fallback to 0
    // concerns inactive cards only. An active new card with an empty number passes
    // cardCheckNeeded() but is refused here.
    if ((check == CardCheck::Checked || input.active) && !cardNum)
        return Outcome::refused(saveFailedMessage(), 1);
    const std::optional<double> discount = ui::parseNumber(input.discount);
    if (!discount)
        return Outcome::refused(saveFailedMessage(), 1);

    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), saveFailedMessage(), 1);
    if (check == CardCheck::Checked) {
        bool taken = false;
        db::Error error;
        if (!numberTaken(db, coyCode, cliCode, *cardNum, taken, error))
            return Outcome::failed(error, saveFailedMessage(), 1);
        // Without a lastType there is no range to test, and only a duplicate refuses the number.
        if (taken || (how.lastType && !how.lastType->admits(*cardNum)))
            return Outcome::refused(duplicateCardMessage(), 1);
    }

    db::Query row(db);
    if (!openLoyalty(row, coyCode, cliCode))
        return Outcome::failed(row.lastError(), saveFailedMessage(), 1);
    qint64 recNo = 0;
    // The record on file decides between edit and insert, not how.isNew.
    if (!row.isEmpty()) {
        // One record per customer: another desktop may have added it since the dialog opened.
        recNo = row.integer(QStringLiteral("RECNO"));
        if (!row.edit())
            return Outcome::failed(row.lastError(), saveFailedMessage(), 1);
        writeLoyalty(row, input, *discount, cardNum.value_or(0));
        if (!row.post()) {
            // The error is copied before cancel(), so that the cancelling cannot replace the cause
            // that gets reported.
            const db::Error e = row.lastError();
            row.cancel();
            return Outcome::failed(e, saveFailedMessage(), 1);
        }
    } else {
        db::Table loyalty(db, kLoyalty);
        loyalty.setIndexName(QStringLiteral("COYCODE"));
        loyalty.setRange(coyCode);
        if (!loyalty.open())
            return Outcome::failed(loyalty.lastError(), saveFailedMessage(), 1);
        loyalty.insert();
        // Company, customer, their joint key and the zero points are set only for an added record;
        // the edit above leaves them as they are.
        loyalty.setValue(QStringLiteral("COYCODE"), coyCode);
        loyalty.setValue(QStringLiteral("CLICODE"), cliCode.trimmed());
        loyalty.setValue(QStringLiteral("CLIENTCOY"), data::customerKey(cliCode, coyCode));
        loyalty.setValue(QStringLiteral("POINTS"), 0.0);
        writeLoyalty(loyalty, input, *discount, cardNum.value_or(0));
        if (!loyalty.post()) {
            const db::Error e = loyalty.lastError();
            loyalty.cancel();
            return Outcome::failed(e, saveFailedMessage(), 1);
        }
        // The number of the new row is taken after a successful post(), once the row has been
        // written.
        recNo = loyalty.recNo();
    }
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), saveFailedMessage(), 1);
    return Outcome::done(recNo);
}

Outcome deleteLoyalty(const db::Database &db, int coyCode, const QString &cliCode)
{
    db::Query row(db);
    if (!openLoyalty(row, coyCode, cliCode))
        return Outcome::failed(row.lastError(), QStringLiteral("The record was not deleted."));
    // A customer without a record counts as done, since the wanted state is already there.
    // Otherwise remove() deletes the one row that openLoyalty() found.
    if (row.isEmpty() || row.remove())
        return Outcome::done();
    return Outcome::failed(row.lastError(), QStringLiteral("The record was not deleted."));
}

// A result means that the group exists, even if its description is empty, and saveGroupDiscount()
// uses it as that test. The code is compared as passed, so trimming is left to the caller.
std::optional<QString> stockGroupDescription(const db::Database &db, int coyCode, const QString &group)
{
    if (group.isEmpty())
        return std::nullopt;
    db::Query q(db, QStringLiteral("SELECT GRPDESC FROM STCKGRP WHERE COYCODE = :iCoyCode AND STKGRP = :sGroup LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sGroup"), group);
    if (!q.open() || q.isEmpty())
        return std::nullopt;
    return q.str(QStringLiteral("GRPDESC"));
}

// A blank group gives an empty text, so that a box not yet filled in does not read as a wrong
// group.
QString groupDescriptionText(const db::Database &db, int coyCode, const QString &group)
{
    if (group.trimmed().isEmpty())
        return {};
    return stockGroupDescription(db, coyCode, group).value_or(QStringLiteral("No matching group."));
}

// A recNo above zero changes that discount, and any other value adds one. The group is judged
// before the percentage, so when both are wrong the user hears of the group first. The Outcome
// carries the number of the row changed or added.
Outcome saveGroupDiscount(const db::Database &db, int coyCode, const QString &cliCode, qint64 recNo,
                          const QString &group, const QString &discount)
{
    const std::optional<double> percent = ui::parseNumber(discount);
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError());
    // The group is looked up inside the write, so a group deleted meanwhile is not saved.
    if (!stockGroupDescription(db, coyCode, group.trimmed()))
        return Outcome::refused(invalidGroupMessage(), 1);
    // A text that is no number gets the same message as zero or a negative value.
    if (!percent || *percent <= 0)
        return Outcome::refused(discountNotPositiveMessage(), 1);

    if (recNo > 0) {
        db::Query row(db, QStringLiteral("SELECT D.* FROM LQCUSTDISC D WHERE D.rowid = :iRecNo"));
        row.setLive(kDiscounts, QStringLiteral("D"));
        row.bind(QStringLiteral("iRecNo"), recNo);
        if (!row.open())
            return Outcome::failed(row.lastError());
        // A row deleted in the meantime is refused and not added again. An edit writes only group
        // and percentage, so the discount stays with its customer.
        if (row.isEmpty())
            return Outcome::refused(QStringLiteral("This discount is no longer on file."), 1);
        if (!row.edit())
            return Outcome::failed(row.lastError());
        row.setValue(QStringLiteral("STKGRP"), group.trimmed());
        row.setValue(QStringLiteral("DISCOUNT"), *percent);
        if (!row.post()) {
            const db::Error e = row.lastError();
            row.cancel();
            return Outcome::failed(e);
        }
    } else {
        db::Table discounts(db, kDiscounts);
        discounts.setFilter(QStringLiteral("0 = 1"));  // nothing to read: only a row to add
        if (!discounts.open())
            return Outcome::failed(discounts.lastError());
        discounts.insert();
        discounts.setValue(QStringLiteral("COYCODE"), coyCode);
        discounts.setValue(QStringLiteral("CLICODE"), cliCode.trimmed());
        discounts.setValue(QStringLiteral("CLIENTCOY"), data::customerKey(cliCode, coyCode));
        discounts.setValue(QStringLiteral("STKGRP"), group.trimmed());
        discounts.setValue(QStringLiteral("DISCOUNT"), *percent);
        if (!discounts.post()) {
            // Copied first for the same reason as in saveLoyalty(): cancel() comes before the
            // report.
            const db::Error e = discounts.lastError();
            discounts.cancel();
            return Outcome::failed(e);
        }
        recNo = discounts.recNo();
    }
    if (!tx.commit())
        return Outcome::failed(tx.lastError());
    return Outcome::done(recNo);
}

// The row number alone identifies the discount. One that is already gone counts as deleted,
// whereas saving to it is refused.
Outcome deleteGroupDiscount(const db::Database &db, qint64 recNo)
{
    db::Query row(db, QStringLiteral("SELECT D.* FROM LQCUSTDISC D WHERE D.rowid = :iRecNo"));
    row.setLive(kDiscounts, QStringLiteral("D"));
    row.bind(QStringLiteral("iRecNo"), recNo);
    if (!row.open())
        return Outcome::failed(row.lastError(), QStringLiteral("The discount was not deleted."));
    if (row.isEmpty() || row.remove())
        return Outcome::done();
    return Outcome::failed(row.lastError(), QStringLiteral("The discount was not deleted."));
}

}  // namespace customers
