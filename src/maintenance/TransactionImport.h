#pragma once

// Posting the pair another installation exported (ExchangePair.h) into a company: its payment
// headers and lines, bank transactions and balances, ledger rows, and the bank file's
// transactions. The import window chooses the files, calls importPair() and writes its log.
//
// Both files are read whole before anything posts. The journal file's lines that share a
// reference and bank account form one transaction (a payment with its lines, a bank transaction
// with its ledger lines, a cash entry); each transaction posts in one unit or not at all, and
// each line of one that fails is logged with what failed. Each bank-file line is a unit of its
// own.
//
// Importing a pair again posts nothing twice: a transaction whose payment number, or bank
// transaction number in its account, the company had before the run is left and logged as
// imported before; so is a cash line whose ledger row (reference, account, line number and date)
// the company had. A bank transaction that the journal file's lines made in the run is not made
// again from the bank file. The bank accounts' LASTCHQ and LASTREFNO keep the highest number.
//
//     const maintenance::ImportOutcome done = maintenance::importPair(db, coy, journalText, bankText, progress);
//     log.write(done.log + {"Total errors. " + QString::number(done.errors)});

#include "ExchangePair.h"

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace maintenance {

enum class PairFile { Journal, Bank };

// The window's two bars: a file's line count, then a step for each line handled without
// failure.
struct ImportProgress {
    std::function<void(PairFile file, int lines)> begin;
    std::function<void(PairFile file)> step;
};

struct ImportOutcome {
    int posted = 0;           // transactions posted (journal transactions and bank-file lines)
    int failed = 0;           // transactions that could not be posted
    int alreadyImported = 0;  // transactions and cash lines left because the company had them
    int errors = 0;           // lines logged as errors
    QStringList log;          // the lines of the error log, but its total line
};

// Reads the files given (a file not chosen is nothing) and posts them into the company.
ImportOutcome importPair(const db::Database &db, int coyCode, const std::optional<QString> &journalText,
                         const std::optional<QString> &bankText, const ImportProgress &progress = {});

// The log's lines.
QString lineFailedText(const QString &number, const QString &why);
QString chequeFailedText(const QString &number, const QString &why);
QString alreadyImportedText(const QString &number);
QString totalErrorsText(int errors);
// The window's message at the end of a run whose files were chosen.
QString importEndText(const ImportOutcome &outcome);

}  // namespace maintenance
