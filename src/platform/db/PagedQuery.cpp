/*
 * Serves one ordered SELECT from a small cache of pages, running the statement with LIMIT and
 * OFFSET when a page is missing. A field read goes from valueAt() through hasRow() to page(),
 * which reports to learnRows() how far the list is now known to reach. m_count is the exact number
 * of rows once m_counted is set and a lower bound before that. The const reads fill the mutable
 * cache, count and error as they go. Text and bindings are taken up when a statement runs, so
 * setSql() and bind() come before open().
 */
#include "PagedQuery.h"

#include "Query.h"

#include <algorithm>

namespace db {

namespace {
// Pages kept at once: a screenful or two each side of where the list is, and where a search
// last jumped to.
constexpr size_t kPagesKept = 6;
}  // namespace

PagedQuery::PagedQuery(const Database &db, QObject *parent) : QObject(parent), m_db(db) {}

PagedQuery::~PagedQuery() = default;

void PagedQuery::setSql(const QString &columns, const QString &from, const QString &order)
{
    close();
    m_columns = columns;
    m_from = from;
    m_order = order;
}

void PagedQuery::bind(const QString &name, const QVariant &value)
{
    // Dropping the colon makes ":sCoyCode" and "sCoyCode" one entry, so a second bind replaces the
    // first value. Pages already read keep their rows until refresh() or open() clears them.
    m_bindings.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

void PagedQuery::clearBindings() { m_bindings.clear(); }

bool PagedQuery::open()
{
    close();
    m_error = {};
    if (!restartCount())
        return false;
    m_open = true;
    // A list not counted reads its first page now, so that a faulty statement fails here.
    if (!m_countOnOpen && !page(0) && m_error.isSet()) {
        m_open = false;
        return false;
    }
    setPosition(hasRow(0) ? 0 : -1);
    // setPosition() has just cleared both marks if there is a row, so the start is marked after
    // it.
    m_bof = true;
    Q_EMIT stateChanged();
    Q_EMIT rowsChanged();
    Q_EMIT afterScroll();
    return true;
}

void PagedQuery::close()
{
    const bool wasOpen = m_open;
    m_open = false;
    m_pages.clear();
    m_count = 0;
    m_counted = false;
    m_pos = -1;
    m_eof = m_bof = true;
    if (wasOpen)
        Q_EMIT stateChanged();
}

bool PagedQuery::refresh()
{
    if (!m_open)
        return open();
    m_pages.clear();
    if (!restartCount())
        return false;
    // The position is a row number, not a key. At 250 in a counted list that has shrunk to 200
    // rows it becomes 199; an emptied list gives -1.
    int pos = std::max(m_pos, 0);
    if (!hasRow(pos))
        pos = recordCount() - 1;
    setPosition(hasRow(pos) ? pos : -1);
    Q_EMIT rowsChanged();
    Q_EMIT afterScroll();
    return true;
}

bool PagedQuery::restartCount()
{
    m_count = 0;
    m_counted = false;
    if (!m_countOnOpen)
        return true;
    const int count = countWhere({});
    if (count < 0)
        return false;
    learnRows(count, true);
    return true;
}

int PagedQuery::recordCount() const
{
    if (!m_open)
        return 0;
    if (!m_counted) {
        const int count = countWhere({});
        if (count >= 0)
            learnRows(count, true);
    }
    return m_count;
}

bool PagedQuery::hasRow(int position) const
{
    if (!m_open || position < 0)
        return false;
    if (m_counted || position < m_count)
        return position < m_count;
    // Reading the page may raise m_count through learnRows(). Position 250 reads page 2, which
    // starts at row 200; if 60 rows come back, m_count is 260 and the row exists.
    page(position / kPageRows);
    return position < m_count;
}

void PagedQuery::learnRows(int atLeast, bool exact) const
{
    if (m_counted)
        return;
    if (exact) {
        m_count = atLeast;
        m_counted = true;
    } else {
        m_count = std::max(m_count, atLeast);
    }
}

QString PagedQuery::pageSql() const
{
    return QStringLiteral("SELECT ") + m_columns + QStringLiteral(" FROM ") + m_from + QStringLiteral(" ORDER BY ")
           + m_order + QStringLiteral(" LIMIT :iPageRows OFFSET :iPageStart");
}

QString PagedQuery::countSql(const QString &condition) const
{
    QString sql = QStringLiteral("SELECT COUNT(*) AS N FROM ") + m_from;
    // The condition is joined by AND, so m_from must already carry its WHERE clause. The
    // parentheses keep an OR inside the condition from widening the count.
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND (") + condition + QLatin1Char(')');
    return sql;
}

int PagedQuery::countWhere(const QString &condition, const QVariantMap &params) const
{
    Query q(m_db, countSql(condition));
    for (auto it = m_bindings.cbegin(); it != m_bindings.cend(); ++it)
        q.bind(it.key(), it.value());
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    if (!q.open()) {
        m_error = q.lastError();
        return -1;
    }
    return int(q.integer(QStringLiteral("N")));
}

Query *PagedQuery::page(int index) const
{
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it)
        if (it->index == index) {
            // Splicing relinks the node without copying it, so pointers to its Query stay good.
            if (it != m_pages.begin())
                m_pages.splice(m_pages.begin(), m_pages, it);
            return m_pages.front().rows.get();
        }
    auto rows = std::make_unique<Query>(m_db, pageSql());
    for (auto it = m_bindings.cbegin(); it != m_bindings.cend(); ++it)
        rows->bind(it.key(), it.value());
    rows->bind(QStringLiteral("iPageRows"), kPageRows);
    rows->bind(QStringLiteral("iPageStart"), index * kPageRows);
    if (!rows->open()) {
        m_error = rows->lastError();
        return nullptr;
    }
    const int read = rows->recordCount();  // the whole page, so that the statement is done with
    // A page short of full ends the list; a full one, or one that starts where the rows known
    // end, says how far it goes at least.
    if (read > 0)
        learnRows(index * kPageRows + read, read < kPageRows);
    else if (index * kPageRows <= m_count)
        learnRows(m_count, true);
    // New pages enter at the front and hits move there, so the page dropped from the back is the
    // one unused for longest. A pointer returned from here lasts until its page is dropped or the
    // cache is cleared.
    m_pages.push_front({index, std::move(rows)});
    if (m_pages.size() > kPagesKept)
        m_pages.pop_back();
    return m_pages.front().rows.get();
}

QVariant PagedQuery::valueAt(int position, const QString &field) const
{
    if (!hasRow(position))
        return {};
    Query *rows = page(position / kPageRows);
    if (!rows)
        return {};
    return rows->valueAt(position % kPageRows, field);
}

bool PagedQuery::hasField(const QString &field) const
{
    if (!m_open)
        return false;
    const Query *rows = page(std::max(m_pos, 0) / kPageRows);
    return rows && rows->hasField(field);
}

void PagedQuery::setPosition(int position)
{
    // As a data set: both ends when empty; first() and last() mark their end, a move neither.
    m_pos = position;
    m_bof = m_eof = position < 0;
}

bool PagedQuery::moveTo(int position)
{
    if (!hasRow(position))
        return false;
    setPosition(position);
    Q_EMIT afterScroll();
    return true;
}

void PagedQuery::first()
{
    if (!m_open)
        return;
    setPosition(hasRow(0) ? 0 : -1);
    m_bof = true;
    Q_EMIT afterScroll();
}

void PagedQuery::last()
{
    if (!m_open)
        return;
    // An uncounted list is counted here. No rows gives 0 - 1 = -1, which setPosition() takes as no
    // current row.
    setPosition(recordCount() - 1);
    m_eof = true;
    Q_EMIT afterScroll();
}

void PagedQuery::next()
{
    if (m_open && m_pos >= 0 && hasRow(m_pos + 1)) {
        setPosition(m_pos + 1);
        Q_EMIT afterScroll();
    } else {
        // The position stays on the last row and no scroll is signalled; the mark alone ends a
        // loop that runs until eof().
        m_eof = true;
    }
}

void PagedQuery::prior()
{
    if (m_open && m_pos > 0) {
        setPosition(m_pos - 1);
        Q_EMIT afterScroll();
    } else {
        m_bof = true;
    }
}

}  // namespace db
