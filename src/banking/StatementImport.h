#pragma once

// Posting the lines of a bank statement into one bank account. Each line is written whole or
// not at all, with the account's balance:
// - a deposit, withdrawal, interest or fee: a bank row numbered with the account's next
//   reference number and one cash-journal row of its ledger account (LINENO 1);
// - a cheque: a one-line payment (header, line and its cash-journal row, REASON "CHEQUE") with
//   its bank row, numbered with the cheque number;
// - a customer receipt: a bank row and cash-journal row as a deposit, and a receipt in the
//   receipts journal already carrying the account's links, which raises the customer's
//   year-to-date paid and the invoice's amount paid.
// A line already in the account is not posted again. Lines are alike when they have the same
// date, amount and narrative (as the bank row stores it), or for a cheque the same number, date
// and amount; of n alike lines of a file against m alike rows that the account had without this
// import, n - m are posted (three coffees of 4.50 on one day are three lines).
// A line that is not alike to any row but has the date and amount of a row the account holds,
// and that row is not matched to another line of the file, is a possible double: a transaction
// typed in by hand with its own narrative. It is left out unless the user marked it as not a
// double. Rows and lines are matched one to one, alike lines first, then in the file's order.
// The counts are taken inside the transaction that posts the line, so two desktops importing
// one statement post each line once.

#include "BankEntry.h"
#include "StatementFiles.h"

#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace banking {

struct ImportLine {
    StatementLine line;
    LineKind kind = LineKind::Deposit;
    QString acctCode;   // the ledger account
    QString source;     // SOURCE of the bank row (not a cheque's)
    // A cheque.
    qint64 chequeNo = 0;
    QString suppCode;   // empty: a miscellaneous payee
    QString jobNo;
    // A customer receipt.
    QString clientCode;
    QString invoiceNo;
    QString payMethod;  // "EFTPOS" or "AP"
    // The user looked at a possible double and posts it all the same.
    bool notDouble = false;
};

// Whether the line names all it needs to be posted: its ledger account, a cheque's number, a
// customer receipt's customer and invoice.
bool lineIsAssigned(const ImportLine &line);

// The source a line of the kind starts with.
QString defaultImportSource(LineKind kind);

// What the account already holds of each line of a file, counted as the import counts them.
// A pending line (a card authorisation) is matched to nothing.
enum class LineMatch { New, AlreadyIn, PossibleDouble, Pending };
struct LineStanding {
    LineMatch match = LineMatch::New;
    QString resembles;  // a possible double: the narrative of the account's row of its date and amount
};
QList<LineStanding> lineStandings(const db::Database &db, const QString &bankLink, const QList<ImportLine> &lines);
// Which lines of a file are already in the account (alike to a row).
QList<bool> linesAlreadyIn(const db::Database &db, const QString &bankLink, const QList<ImportLine> &lines);

// Why the line cannot be posted, or an empty text.
QString importLineProblem(const db::Database &db, int coyCode, const QString &bankLink, const ImportLine &line);

PostResult postImportLine(const db::Database &db, int coyCode, const QString &bankLink, const ImportLine &line);

enum class LineOutcome { Posted, AlreadyIn, PossibleDouble, Pending, Waiting, Failed };

// Lines that are not assigned wait (they count as lines of the file, matched to their rows, but
// are not posted); possible doubles not marked as none are left out; pending lines are passed
// over.
struct ImportSummary {
    int posted = 0;
    int alreadyIn = 0;        // lines the account already had
    int possibleDoubles = 0;  // lines left out as possible doubles
    int pending = 0;          // card authorisations, never posted
    int waiting = 0;          // lines not assigned
    QStringList failures;     // one text per line not posted
    QList<LineOutcome> outcomes;  // one per line given, in order
};
ImportSummary importStatementLines(const db::Database &db, int coyCode, const QString &bankLink,
                                   const QList<ImportLine> &lines);

// ImpNarr.ini in the program folder remembers, per narrative (the line's payee, on one line
// however the bank broke it), the ledger account, source and kind last imported with it (keys
// Account, Source, Type), and the date of the last import (section Import, key LastDate).
QString importMemoryFile();

// The memory as one import uses it: read once when made, written once by save().
class ImportMemory {
public:
    explicit ImportMemory(const QString &path = importMemoryFile());

    // Fills account, source and kind of a line whose payee was imported before.
    void recall(ImportLine &line) const;
    void remember(const ImportLine &line);
    void rememberImportDate(const QDate &date);
    QDate lastImportDate() const;
    // Writes what was remembered; false (the file as it was) when it cannot be written.
    bool save();

private:
    QString m_path;
    ini::IniSnapshot m_read;
    QHash<QString, QHash<QString, QString>> m_written;  // section, key -> value, since the read
    QList<ini::IniFile::Value> m_writes;

    QString value(const QString &section, const QString &key, const QString &fallback) const;
    void write(const QString &section, const QString &key, const QString &value);
};

}  // namespace banking
