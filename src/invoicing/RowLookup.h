#pragma once

// The first row a look-up of the invoice records finds, read through the connection's prepared
// statements (the window repeats the same few look-ups each time it shows an invoice), with its
// fields typed as their record format reads them.
//
//     const auto row = RowLookup::first(db, "DEBTORS", {"AMOUNT", "AMTPAID"},
//                                       "CLIENTCOY = ? AND INVOICENO = ?", {clientCoy, 1234});
//     if (row) owing = row->num("AMOUNT") - row->num("AMTPAID");
//
// The condition is SQL written by the program with positional "?" values; text values are
// bound trimmed, as char fields are stored.

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace invoicing {

class RowLookup {
public:
    // SELECT rowid, <columns> FROM <table> WHERE <condition> ORDER BY <order> LIMIT 1 (order
    // "rowid" unless given). Nothing when no row matches or the engine failed (`error` set).
    static std::optional<RowLookup> first(const db::Database &db, const QString &table, const QStringList &columns,
                                          const QString &condition, const QVariantList &params,
                                          const QString &order = QStringLiteral("rowid"), db::Error *error = nullptr);
    // Whether any row matches.
    static bool exists(const db::Database &db, const QString &table, const QString &condition,
                       const QVariantList &params);

    qint64 recNo() const { return m_recNo; }
    QVariant value(const QString &column) const;
    QString str(const QString &column) const { return value(column).toString(); }
    double num(const QString &column) const { return value(column).toDouble(); }
    qint64 integer(const QString &column) const { return value(column).toLongLong(); }
    QDate date(const QString &column) const { return value(column).toDate(); }

private:
    const db::TableDef *m_def = nullptr;
    QStringList m_columns;
    QVariantList m_values;
    qint64 m_recNo = 0;
};

}  // namespace invoicing
