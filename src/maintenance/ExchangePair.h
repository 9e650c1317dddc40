#pragma once

// The pair of files two installations exchange a company's transactions through: KDWExp.csv,
// one line per cash-journal line (21 fields), and KDWBnk.csv, one line per bank transaction
// (16 fields). Both are comma-separated with text fields in double quotes and numbers bare in
// their shortest form (2.5, -1500.5, 115); dates are "d/mm/yyyy", read day first, an empty date
// written as 30/12/1899 (bare in KDWExp.csv, quoted in KDWBnk.csv). Every line ends in CR LF.
//
// A text value never holds a double quote or a line end: a double quote is written as a single
// quote and a line end as a blank, so that a reader that ends a quoted field at the next quote
// (the older installations' reader) still reads every line. The files are written in UTF-8,
// which those readers take as they take Windows-1252, so macrons survive between two current
// installations.
//
//     const QString line = maintenance::journalPairLine(l);          // without the CR LF
//     for (const PairRecord &r : maintenance::readPairRecords(text)) {
//         QString why;
//         if (const auto l = maintenance::journalLineFrom(r.fields, &why)) ...
//     }

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace maintenance {

inline const QString kJournalPairName = QStringLiteral("KDWExp.csv");
inline const QString kBankPairName = QStringLiteral("KDWBnk.csv");
inline constexpr int kJournalPairFields = 21;
inline constexpr int kBankPairFields = 16;

// One line of KDWExp.csv: a cash-journal line (LQACTTR).
struct PairJournalLine {
    QString acctCode;
    QString ref;
    QString suppCode;
    QString clientCode;
    QString gstType;
    int lineNo = 0;
    QString bankAcct;
    QString desc;
    double amount = 0.0;
    double busAmt = 0.0;
    int zeroRated = 0;
    double gstAmt = 0.0;
    QDate gstDate;  // null: never in a GST return
    qint64 tranNum = 0;
    QDate tranDate;
    int hasBnkAcct = 0;
    QString tranType;  // "I" or "E"
    QString splitDest;
    QString splitSource;
    QString reason;
    QString cliJobNo;
};

// One line of KDWBnk.csv: a bank transaction (LQBNKTR).
struct PairBankLine {
    QString bankCode;
    QString bankAcct;
    QString source;
    QString destBank;
    QString destAcct;
    QString sourceBank;
    QString sourceAcct;
    QString reason;
    double amount = 0.0;  // signed: deposits positive
    int confirmed = 0;
    int reconciled = 0;
    QDate tranDate;
    qint64 tranNum = 0;
    QString tranType;
    QString tranRef;
    int cshAccDet = 0;
};

// A text value as the pair writes it (without its quotes): double quotes become single quotes,
// line ends blanks.
QString pairText(const QString &value);
// A date as the pair writes it: "d/mm/yyyy", 30/12/1899 for an empty date.
QString pairDate(const QDate &date);
// A date read back: a null date for 30/12/1899; nothing when the text is no date of that form.
std::optional<QDate> readPairDate(const QString &text);

// The lines, without their CR LF.
QString journalPairLine(const PairJournalLine &line);
QString bankPairLine(const PairBankLine &line);

// One non-empty line of a pair file, split into its fields.
struct PairRecord {
    int lineNo = 0;
    QStringList fields;
};
// The records of a file's text: empty lines are skipped. `unclosedQuoteLine` gets the line where
// a quoted field starts that the text never closes (0 when none does); nothing from there on is
// a record.
QList<PairRecord> readPairRecords(const QString &text, int *unclosedQuoteLine = nullptr);

// A record read as a line of its file; nothing, with `why` set, when it has the wrong number of
// fields or a value that does not convert.
std::optional<PairJournalLine> journalLineFrom(const QStringList &fields, QString *why);
std::optional<PairBankLine> bankLineFrom(const QStringList &fields, QString *why);

}  // namespace maintenance
