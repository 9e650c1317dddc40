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
// A line already in the account (same date, amount and narrative) is not posted again.

#include "BankEntry.h"
#include "StatementFiles.h"

#include "platform/db/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ini {
class IniFile;
}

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
};

// The source a line of the kind starts with.
QString defaultImportSource(LineKind kind);

// Whether the account already has a bank row with the line's date, amount and narrative.
bool alreadyImported(const db::Database &db, const QString &bankLink, const StatementLine &line);

// Why the line cannot be posted, or an empty text.
QString importLineProblem(const db::Database &db, int coyCode, const QString &bankLink, const ImportLine &line);

PostResult postImportLine(const db::Database &db, int coyCode, const QString &bankLink, const ImportLine &line);

struct ImportSummary {
    int posted = 0;
    int alreadyIn = 0;     // lines the account already had
    QStringList failures;  // one text per line not posted
};
ImportSummary importStatementLines(const db::Database &db, int coyCode, const QString &bankLink,
                                   const QList<ImportLine> &lines);

// ImpNarr.ini in the program folder remembers, per narrative (the line's payee), the ledger
// account, source and kind last imported with it (keys Account, Source, Type), and the date of
// the last import (section Import, key LastDate).
QString importMemoryFile();
// Fills account, source and kind of a line whose payee was imported before.
void recallNarrative(const ini::IniFile &memory, ImportLine &line);
void rememberNarrative(ini::IniFile &memory, const ImportLine &line);
void rememberImportDate(ini::IniFile &memory, const QDate &date);

}  // namespace banking
