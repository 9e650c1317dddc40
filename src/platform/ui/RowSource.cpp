/*
 * Gives a table, a query and a paged query one interface for reading and moving through rows. Each
 * constructor sets one of three pointers and relays that object's signals, and the methods then
 * pick the pointer that is set. Rows are addressed in two ways: by position in the whole result,
 * or by index among the shown rows, which for a table are just those it has loaded. For queries
 * the two are the same.
 */
#include "RowSource.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace ui {

// Only a table relays the load and unload signals; the two query constructors have none to pass
// on.
RowSource::RowSource(db::Table *table, QObject *parent) : QObject(parent), m_table(table)
{
    connect(table, &db::Table::afterScroll, this, &RowSource::currentChanged);
    connect(table, &db::Table::rowsChanged, this, &RowSource::rowsChanged);
    connect(table, &db::Table::stateChanged, this, &RowSource::stateChanged);
    connect(table, &db::Table::rowsAboutToLoad, this, &RowSource::rowsAboutToLoad);
    connect(table, &db::Table::rowsLoaded, this, &RowSource::rowsLoaded);
    connect(table, &db::Table::rowsAboutToUnload, this, &RowSource::rowsAboutToUnload);
    connect(table, &db::Table::rowsUnloaded, this, &RowSource::rowsUnloaded);
}

RowSource::RowSource(db::Query *query, QObject *parent) : QObject(parent), m_query(query)
{
    connect(query, &db::Query::afterScroll, this, &RowSource::currentChanged);
    connect(query, &db::Query::rowsChanged, this, &RowSource::rowsChanged);
    connect(query, &db::Query::stateChanged, this, &RowSource::stateChanged);
}

RowSource::RowSource(db::PagedQuery *list, QObject *parent) : QObject(parent), m_paged(list)
{
    connect(list, &db::PagedQuery::afterScroll, this, &RowSource::currentChanged);
    connect(list, &db::PagedQuery::rowsChanged, this, &RowSource::rowsChanged);
    connect(list, &db::PagedQuery::stateChanged, this, &RowSource::stateChanged);
}

// With no object set the answer is false. Methods that return early on a closed source can
// therefore use m_query unchecked once the other two pointers are ruled out.
bool RowSource::isOpen() const
{
    if (m_table)
        return m_table->isOpen();
    if (m_paged)
        return m_paged->isOpen();
    return m_query && m_query->isOpen();
}

// A paged query is never editing: both other pointers are null, so this gives false.
bool RowSource::isEditing() const
{
    if (m_table)
        return m_table->isEditing();
    return m_query && m_query->state() == db::Query::State::Edit;
}

// A table that holds its whole range answers from the rows it holds; only a longer one counts.
static bool holdsAll(const db::Table &t) { return t.loadedFromStart() && t.loadedToEnd(); }

bool RowSource::hasRow(int position) const
{
    if (!isOpen() || position < 0)
        return false;
    // With 40 rows, all loaded, position 39 exists and 40 does not, and no count is asked for.
    if (m_table)
        return position < (holdsAll(*m_table) ? m_table->loadedCount() : m_table->recordCount());
    if (m_paged)
        return m_paged->hasRow(position);
    return m_query->hasRow(position);
}

int RowSource::count() const
{
    if (!isOpen())
        return 0;
    if (m_paged)
        return m_paged->recordCount();
    if (m_table)
        return holdsAll(*m_table) ? m_table->loadedCount() : m_table->recordCount();
    return m_query->recordCount();
}

QVariant RowSource::valueAt(int position, const QString &field) const
{
    if (!isOpen())
        return {};
    if (m_paged)
        return m_paged->valueAt(position, field);
    // When the whole range is loaded, it begins at the first row, so a position is also an index
    // into the loaded rows.
    if (m_table)
        return holdsAll(*m_table) ? m_table->loadedValue(position, field) : m_table->valueAt(position, field);
    return m_query->valueAt(position, field);
}

// Needs no open source, unlike the methods that read rows.
bool RowSource::hasField(const QString &field) const
{
    if (m_table)
        return m_table->def().hasField(field);
    if (m_paged)
        return m_paged->hasField(field);
    return m_query && m_query->hasField(field);
}

// A closed source answers -1, which hasRowBefore() and hasRowAfter() both take as no row.
int RowSource::position() const
{
    if (!isOpen())
        return -1;
    if (m_paged)
        return m_paged->position();
    return m_table ? m_table->position() : m_query->position();
}

bool RowSource::moveTo(int position)
{
    if (!isOpen())
        return false;
    if (m_paged)
        return m_paged->moveTo(position);
    return m_table ? m_table->moveTo(position) : m_query->moveTo(position);
}

// A table holding 50 of 1000 rows gives 50 here, while count() gives its record count.
int RowSource::shownCount() const
{
    if (!isOpen())
        return 0;
    return m_table ? m_table->loadedCount() : count();
}

int RowSource::shownIndex() const
{
    if (!isOpen())
        return -1;
    return m_table ? m_table->loadedIndex() : position();
}

QVariant RowSource::shownValue(int index, const QString &field) const
{
    if (!isOpen())
        return {};
    return m_table ? m_table->loadedValue(index, field) : valueAt(index, field);
}

// The index counts from the first loaded row, so for a table it must not be mixed up with the
// position that moveTo() takes.
bool RowSource::moveToShown(int index)
{
    if (!isOpen())
        return false;
    return m_table ? m_table->moveToLoaded(index) : moveTo(index);
}

bool RowSource::canShowMore(db::Table::Direction direction) const
{
    if (!isOpen() || !m_table)
        return false;
    // With nothing loaded there is no row to extend from in either direction.
    if (m_table->loadedCount() == 0)
        return false;
    return direction == db::Table::Direction::Forward ? !m_table->loadedToEnd() : !m_table->loadedFromStart();
}

// Queries have no further rows to load, so they give 0, as does a closed source.
int RowSource::showMore(db::Table::Direction direction)
{
    return isOpen() && m_table ? m_table->loadMore(direction) : 0;
}

bool RowSource::hasRowBefore() const
{
    if (!isOpen())
        return false;
    // For queries both 0 and -1 mean that nothing comes before.
    return m_table ? m_table->hasRowBefore() : position() > 0;
}

bool RowSource::hasRowAfter() const
{
    if (!isOpen())
        return false;
    if (m_table)
        return m_table->hasRowAfter();
    const int pos = position();
    // Without the test for -1, hasRow(0) would report the first row as following a current row
    // that does not exist.
    return pos >= 0 && hasRow(pos + 1);
}

bool RowSource::hasRows() const
{
    if (!isOpen())
        return false;
    // Asks a query for its first row instead of counting them all.
    return m_table ? !m_table->isEmpty() : hasRow(0);
}

// The four moves do not test whether the source is open; the call goes straight to the object that
// is set. Navigator::act() makes that test before it calls them.
void RowSource::first()
{
    if (m_table)
        m_table->first();
    else if (m_paged)
        m_paged->first();
    else if (m_query)
        m_query->first();
}

void RowSource::prior()
{
    if (m_table)
        m_table->prior();
    else if (m_paged)
        m_paged->prior();
    else if (m_query)
        m_query->prior();
}

void RowSource::next()
{
    if (m_table)
        m_table->next();
    else if (m_paged)
        m_paged->next();
    else if (m_query)
        m_query->next();
}

void RowSource::last()
{
    if (m_table)
        m_table->last();
    else if (m_paged)
        m_paged->last();
    else if (m_query)
        m_query->last();
}

}  // namespace ui
