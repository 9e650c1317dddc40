#pragma once

// A long list read a page at a time: the rows of one SELECT in a total order (its last sort key
// unique, so that a row never moves between two pages read apart). Opening counts the rows once;
// rows are read when a list shows them or the program asks for them, a page at a time by LIMIT
// and OFFSET, so opening a list of 20,000 customers, jumping to its last row or to a row found by
// a search reads one page, never the whole list.
//
//     list.setSql(QStringLiteral("C.CLICODE, C.FULLNAME"),
//                 QStringLiteral("CLIENTS C WHERE C.COYCODE = :sCoyCode"),
//                 QStringLiteral("C.CLICODE DESC"));
//     list.bind(QStringLiteral("sCoyCode"), QStringLiteral("1"));
//     list.open();
//     // the row of code SMITH: as many rows come before it as have a greater code
//     list.moveTo(list.countWhere(QStringLiteral("C.CLICODE > :sCode"), {{QStringLiteral("sCode"), code}}));
//
// Named parameters are always bound values (db::Query's rules); values come back as db::Query
// gives them (a table column as its record format reads it). refresh() counts again and reads
// pages afresh, for a list whose rows another screen has changed.
//
// A list that can run to hundreds of thousands of rows (a company's customers) opens without
// counting them (setCountOnOpen(false)): its rows are known as far as its pages have been read
// or a search has found a row, a list shows them as it scrolls, and the rows are counted only
// when something asks for the whole count (last(), recordCount()).

#include "Database.h"

#include <QObject>
#include <QVariant>
#include <QVariantMap>

#include <cmath>
#include <list>
#include <memory>

namespace db {

class Query;

class PagedQuery : public QObject {
    Q_OBJECT
public:
    // Rows read in one go.
    static constexpr int kPageRows = 100;

    explicit PagedQuery(const Database &db, QObject *parent = nullptr);
    ~PagedQuery() override;

    Database database() const { return m_db; }
    Error lastError() const { return m_error; }

    // `columns` is the select list, `from` the FROM part with its WHERE clause, `order` the
    // ORDER BY list. New text closes the list; bound values stay until cleared.
    void setSql(const QString &columns, const QString &from, const QString &order);
    void bind(const QString &name, const QVariant &value);
    void clearBindings();
    QVariantMap bindings() const { return m_bindings; }
    // The statements the list runs (their plans are checked by tests): a page, with
    // :iPageRows and :iPageStart, and the count of the rows meeting a further condition.
    QString pageSql() const;
    QString countSql(const QString &condition = {}) const;

    // Counts the rows and moves to the first. False (lastError) when a statement fails.
    bool open();
    void close();
    // Counts again and forgets the pages read, staying at the same position where it still is.
    bool refresh();
    bool isOpen() const { return m_open; }

    // Whether open() and refresh() count the rows (the default), or leave them to be known as
    // they are read.
    void setCountOnOpen(bool count) { m_countOnOpen = count; }
    bool countsOnOpen() const { return m_countOnOpen; }
    // Every row: counted now when the list opened without counting and no page has shown its
    // end yet.
    int recordCount() const;
    bool isEmpty() const { return !hasRow(0); }
    // Whether the list has a row at a position; a list that was not counted reads that
    // position's page (or knows it from a page read or a row found).
    bool hasRow(int position) const;
    // Whether the list may have a row at a position, from what is known, reading nothing: true
    // for a known row and for one past the rows known of a list not yet counted.
    bool mayHaveRow(int position) const { return m_open && position >= 0 && (position < m_count || !m_counted); }
    // The rows of the list that also meet `condition` (SQL written by the program, never typed
    // text; its values bound by name). A row's position is the count of the rows before it.
    int countWhere(const QString &condition, const QVariantMap &params = {}) const;

    // 0-based position of the current row; -1 when the list is empty or closed.
    int position() const { return m_pos; }
    bool moveTo(int position);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }

    bool hasField(const QString &field) const;
    QVariant value(const QString &field) const { return valueAt(m_pos, field); }
    QString str(const QString &field) const { return value(field).toString(); }
    double num(const QString &field) const { return value(field).toDouble(); }
    qint64 integer(const QString &field) const { return qint64(std::llround(num(field))); }
    // A field of the row at a position, without moving (lists); invalid outside the list.
    QVariant valueAt(int position, const QString &field) const;

Q_SIGNALS:
    void afterScroll();
    void rowsChanged();
    void stateChanged();

private:
    struct Page {
        int index;
        std::unique_ptr<Query> rows;
    };
    Query *page(int index) const;
    void setPosition(int position);

    // Counts the rows again (a list counted on opening), or forgets how many were known.
    bool restartCount();
    // What a page read (or a row proved there) tells of the rows of a list not counted.
    void learnRows(int atLeast, bool exact) const;

    Database m_db;
    QString m_columns, m_from, m_order;
    QVariantMap m_bindings;
    bool m_open = false;
    bool m_countOnOpen = true;
    mutable bool m_counted = false;  // m_count is the number of rows; else at least that many
    mutable int m_count = 0;
    int m_pos = -1;
    bool m_eof = true, m_bof = true;
    mutable std::list<Page> m_pages;  // the pages read, the latest first
    mutable Error m_error;
};

}  // namespace db
