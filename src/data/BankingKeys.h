#pragma once

// The keys that tie bank accounts, bank transactions and the rows banked in them together.
// Every key joins its parts with "-", each part trimmed, numbers written without leading zeros:
//
//   BANKLINK  (accounts and their transactions)   company, bank code, account number
//   BNKTRNLNK of a bank transaction               bank code, account number, reference number
//   BNKTRNLNK of a cash-journal or receipt row    the same, then the company
//   BNKLINKNO of a banked cash-journal row        bank code, account number, reference number
//   FULLLINK  of a bank transaction               bank code, account number, department link
//
// The bank transaction's BNKTRNLNK has no company while the journals' has one: the two forms
// are never compared with each other.

#include <QString>
#include <QStringList>

namespace data {

// The links of a row that is in no bank transaction (cash-journal rows, undeposited receipts).
inline const QString kUnbankedLink = QStringLiteral("0-0-0");

// Parts trimmed and joined with "-".
QString joinKey(const QStringList &parts);
// A whole number as the keys write it: no leading zeros, no decimals.
QString keyNumber(qint64 number);

QString bankLink(int coyCode, const QString &bankCode, const QString &acctNo);
QString bankTranLink(const QString &bankCode, const QString &acctNo, qint64 refNo);
QString journalBankTranLink(const QString &bankCode, const QString &acctNo, qint64 refNo, int coyCode);
QString bankLinkNo(const QString &bankCode, const QString &acctNo, qint64 refNo);
QString bankFullLink(const QString &bankCode, const QString &acctNo, const QString &deptLinkCode);

// BNKLINKNO of a recurring run's cash-journal row: the entry's bank code and the run's number.
QString recurringBankLinkNo(const QString &bankCode, qint64 refNo);

// A recurring entry's TRANLINK: company, entry code.
QString recurringTranLink(int coyCode, const QString &tranCode);

}  // namespace data
