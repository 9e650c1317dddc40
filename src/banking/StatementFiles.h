#pragma once

// The bank statement files the import reads: the CSV exports of the New Zealand banks, told
// apart by their header line (ANZ's older export, which has none, by the shape of its lines),
// and one layout of this system's own for any other bank:
//
//     Date,Amount,Particulars,Code,Reference,Narrative
//
// Files are read as RFC 4180 CSV by the program's one reader (platform/text/Csv.h): fields in
// double quotes may hold commas, quotes ("") and line breaks; a quote that is never closed makes
// the whole file unreadable (it would swallow the lines after it). Lines before the header (a
// bank's preamble) and blank lines are passed over.
// Particulars, code and reference stay text as written, leading zeros and all; where a layout
// has both parties' columns they are read by the line's direction. Columns a bank adds after a
// layout's own are passed over. Dates are read as the bank writes them and, in every layout,
// day first as a spreadsheet saves the file again ("3/04/2026"); a date starting with its
// four-digit year is year first. A line whose date cannot be read (a date without its year
// included; the text and the forms expected are named), lies outside the years a statement
// covers (from kEarliestStatementYear to a year after today), or whose amount is not an amount
// of the books (more than two decimals, beyond 999,999,999,999.99) is reported with its line
// number and its reason, and left out. A line whose payee or type reads "PENDING" is a card
// authorisation: it is read, marked pending, and never posted.
//
// The bytes are UTF-8 or UTF-16 by their byte-order mark, UTF-8 when valid, else Windows-1252.
// A file far larger than any statement is refused before it is read.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace banking {

// The first year a statement line may be dated in.
inline constexpr int kEarliestStatementYear = 1970;

struct StatementLine {
    int lineNo = 0;  // the line of the file the record starts on
    QDate date;
    double amount = 0.0;  // signed: money into the account positive
    QString payee;        // the other party or the bank's description
    QString particulars;
    QString code;
    QString reference;
    QString tranType;     // the bank's own type of transaction
    QString chequeNo;
    // A card authorisation the bank lists before it posts the transaction, which a later
    // statement then carries: it is shown and never posted.
    bool pending = false;

    // The narrative a bank transaction of the line carries: payee, particulars, code and
    // reference, those that are not empty, joined with blanks.
    QString narrative() const;
};

struct StatementError {
    int lineNo = 0;
    QString text;
};

struct StatementFile {
    QString layout;  // the layout recognised; empty when none was
    QString error;   // the file as a whole cannot be read
    QList<StatementLine> lines;
    QList<StatementError> errors;
};

// The names of the layouts the import reads, as its messages list them.
QStringList statementLayoutNames();
QString unrecognisedLayoutText();

StatementFile readStatementText(const QString &text);
// The largest file taken as a statement: years of a busy account's lines fit many times over.
inline constexpr qint64 kLargestStatementFile = 32 * 1024 * 1024;
StatementFile readStatementFile(const QString &path);

// What a statement line is entered as.
enum class LineKind { Deposit, Withdrawal, Interest, Fees, Cheque, Receipt };
QString lineKindName(LineKind kind);
const QList<LineKind> &lineKinds();
// The kind the bank's transaction type suggests, by the amount's sign when it suggests none.
LineKind proposedKind(const StatementLine &line);

}  // namespace banking
