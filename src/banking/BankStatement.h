#pragma once

// The bank statement of one account over a date range: the opening balance (the statement
// balance at the start plus every amount of the account dated before the range), the account's
// transactions in the range in date and number order with a running balance, and the closing
// balance. The report prints it on A4 portrait under the title "Bank statement".

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace report {
class Report;
}

namespace banking {

struct StatementRow {
    QDate date;
    qint64 tranNum = 0;
    QString tranType;
    QString narrative;
    double deposit = 0.0;
    double withdrawal = 0.0;  // as a positive amount
    double balance = 0.0;
};

struct BankStatement {
    QString busName;
    QString acctNo;
    QString desc;
    QDate from;
    QDate to;
    double opening = 0.0;
    double closing = 0.0;
    QList<StatementRow> rows;
};

// Nothing is found (an empty statement) for an account the company does not have.
BankStatement computeBankStatement(const db::Database &db, int coyCode, const QString &acctNo, const QDate &from,
                                   const QDate &to);

QString bankStatementTitle();  // "Bank statement"
std::unique_ptr<report::Report> bankStatementReport(const BankStatement &statement);

}  // namespace banking
