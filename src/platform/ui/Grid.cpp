/*
 * Shows the rows of a table cursor, a query or a paged query in a read-only view with declared
 * columns, and keeps the selected row and the source's current row in step. GridModel answers the
 * view from the grid's RowSource and its GridColumns; the only row state of its own is m_loaded,
 * used when the source does not count at once. The source's signals, connected in attach(), drive
 * the model's resets, insertions and removals, and followCursor() then selects the source's row. A
 * selection made in the view moves the source instead. m_syncing keeps these two directions from
 * answering each other, and m_filling keeps page reads from nesting.
 */
#include "Grid.h"

#include <QAbstractButton>

#include "Colours.h"
#include "Format.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace ui {

namespace {
// Rows a plain query's list takes in at a time: up to 256 on reload(), then up to 256 more each
// time the view calls fetchMore().
constexpr int kBatch = 256;

// The text of a value whose column has no mask. The variant's type decides: a double 10.0 gives
// "10", and 5 March 2024 at 14:07:09 gives "5/03/2024 14:07:09".
QString plainText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(v.toDouble());
    case QMetaType::QDate:
        return formatDate(v.toDate(), shortDateMask());
    case QMetaType::QDateTime:
        return formatDateTime(v.toDateTime(), shortDateMask() + QStringLiteral(" hh:nn:ss"));
    default:
        return v.toString();
    }
}

// Goes by the variant's type, not its content: a string holding "12.5" is not a number here, so it
// is aligned left and no number mask is applied to it.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}
}  // namespace

// ---- GridColumn

GridColumn &GridColumn::mask(const QString &mask)
{
    m_mask = mask;
    changed();
    return *this;
}

// Like the other setters that end in changed(), this resets the model and reapplies the widths of
// all columns, so a chain of three setters does that three times.
GridColumn &GridColumn::width(int pixels)
{
    m_width = pixels;
    changed();
    return *this;
}

GridColumn &GridColumn::colours(const QColor &background, const QColor &text)
{
    m_background = background;
    m_text = text;
    changed();
    return *this;
}

GridColumn &GridColumn::minWidth(int pixels)
{
    m_minWidth = pixels;
    changed();
    return *this;
}

GridColumn &GridColumn::widening(bool widens)
{
    m_widening = widens;
    changed();
    return *this;
}

GridColumn &GridColumn::align(Qt::Alignment alignment)
{
    m_align = alignment;
    changed();
    return *this;
}

GridColumn &GridColumn::title(const QString &title)
{
    m_title = title;
    changed();
    return *this;
}

// Takes a lighter way than the other setters: only the header is told to redraw, so the rows, the
// selection and the scroll position are not reset when a list marks the column it is sorted by.
// Setting the same state again does nothing.
GridColumn &GridColumn::boldTitle(bool bold)
{
    if (m_boldTitle != bold) {
        m_boldTitle = bold;
        m_grid->titlesChanged();
    }
    return *this;
}

void GridColumn::changed() { m_grid->columnsChanged(); }

// The raw value, used to choose the alignment. A computed column gives its text here, so it counts
// as text and is aligned left unless align() was called.
QVariant GridColumn::value(const RowView &row) const
{
    if (m_compute)
        return m_compute(row);
    return row.value(m_field);
}

// A computed column's text is final: its mask is not looked at. For a field, the mask is read as a
// date mask or a number mask according to the value's type, and a value that is neither a date nor
// a number is shown unmasked.
QString GridColumn::text(const RowView &row) const
{
    if (m_compute)
        return m_compute(row);
    const QVariant v = row.value(m_field);
    if (m_mask.isEmpty())
        return plainText(v);
    if (v.typeId() == QMetaType::QDate)
        return formatDate(v.toDate(), m_mask);
    if (v.typeId() == QMetaType::QDateTime)
        return formatDateTime(v.toDateTime(), m_mask);
    if (isNumber(v))
        return formatNumber(v.toDouble(), m_mask);
    return v.toString();
}

Qt::Alignment GridColumn::alignmentFor(const QVariant &value) const
{
    // No flags set means align() was not called, and the value's type decides. An alignment that
    // was set is used whole, so it has to carry its own vertical part.
    if (m_align)
        return m_align;
    return (isNumber(value) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// ---- the model

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(Grid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    // True when the source is a table cursor. Its rows held can grow and shrink at both ends, so
    // the source tells of them by signals and m_loaded plays no part.
    bool overTable() const { return m_grid->source() && m_grid->source()->table(); }

    // A table's list shows the rows its cursor holds, a paged list all its rows (reading the
    // pages it shows), a query's list the rows read so far.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Rows have no children, so a valid parent has none; a source that is missing or closed
        // shows an empty list.
        if (parent.isValid() || !m_grid->source() || !m_grid->source()->isOpen())
            return 0;
        if (m_grid->source()->countsAtOnce())
            return m_grid->source()->shownCount();
        return m_loaded;
    }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_grid->columnCount();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || !m_grid->source())
            return {};
        const GridColumn &column = m_grid->column(index.column());
        const RowView row(*m_grid->source(), index.row(), true);
        switch (role) {
        case Qt::DisplayRole:
            return column.text(row);
        case Qt::TextAlignmentRole:
            // The value is fetched again just for its type, so a computed column runs its function
            // for the alignment as well as for the text. Keep such functions cheap.
            return QVariant::fromValue(column.alignmentFor(column.value(row)));
        case Qt::BackgroundRole:
            if (m_grid->m_rowBackground) {
                const QColor c = m_grid->m_rowBackground(row);
                if (c.isValid())
                    return c;
            }
            if (column.backgroundColour().isValid())
                return column.backgroundColour();
            return {};
        case Qt::ForegroundRole:
            if (m_grid->m_rowForeground) {
                const QColor c = m_grid->m_rowForeground(row);
                if (c.isValid())
                    return c;
            }
            if (column.textColour().isValid())
                return column.textColour();
            return {};
        // Asked for by SelectedRowDelegate, one role at a time, so the screen's function runs
        // twice for each selected cell drawn. An empty variant leaves that colour to the grid's
        // palette.
        case Grid::kSelectedBackgroundRole:
        case Grid::kSelectedTextRole: {
            if (!m_grid->m_selectedColours)
                return {};
            const Grid::RowColours c = m_grid->m_selectedColours(row);
            const QColor &colour = role == Grid::kSelectedBackgroundRole ? c.background : c.text;
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The section is checked against the column count because column() uses at(), which throws
        // when the index is out of range.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_grid->columnCount())
            return m_grid->column(section).titleText();
        if (orientation == Qt::Horizontal && role == Qt::FontRole && section < m_grid->columnCount()
            && m_grid->column(section).isTitleBold()) {
            QFont bold = m_grid->horizontalHeader()->font();
            bold.setBold(true);
            return bold;
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // Tells the view whether scrolling down can bring more rows. A table is asked about its
    // forward end; a source that counts at once already shows all it has.
    bool canFetchMore(const QModelIndex &parent) const override
    {
        const RowSource *s = m_grid->source();
        if (parent.isValid() || !s)
            return false;
        if (s->table())
            return s->canShowMore(db::Table::Direction::Forward);
        if (s->countsAtOnce())
            return false;
        // A paged list is not asked for its next page here: the view asks this on every change,
        // and a page read to answer it would make each keystroke of a search read two pages.
        if (const db::PagedQuery *paged = s->pagedQuery())
            return paged->mayHaveRow(m_loaded);
        return s->hasRow(m_loaded);
    }

    void fetchMore(const QModelIndex &parent) override
    {
        // Nothing is inserted here for a table: the source's signals around the load reach
        // aboutToLoad() and loaded(), and a second insertion would count the rows twice.
        if (overTable()) {
            if (!parent.isValid())
                m_grid->source()->showMore(db::Table::Direction::Forward);
            return;
        }
        // The last row wanted, counted from 0: with 256 rows loaded and a batch of 256 this asks
        // for row 511.
        loadTo(m_loaded + batch() - 1, parent);
    }

    // Rows made part of the list at once: a paged list's page, so that a list (re)opened or
    // scrolled to its end reads one page; a query's rows as it steps on.
    int batch() const
    {
        const RowSource *s = m_grid->source();
        return s && s->pagedQuery() ? db::PagedQuery::kPageRows : kBatch;
    }

    // Makes the rows up to `row` part of the list (a query's rows are read as far as that).
    void loadTo(int row, const QModelIndex &parent = {})
    {
        // Rows already in the list need no work, so a call with a row below m_loaded returns at
        // once. Sources that count at once never use m_loaded.
        const RowSource *s = m_grid->source();
        if (parent.isValid() || !s || s->countsAtOnce() || row < m_loaded)
            return;
        int upTo = m_loaded;
        // Stops at the first row the source does not have, so the list may end short of `row`:
        // loadTo(255) on a query of 100 rows leaves upTo at 100 and inserts rows 0 to 99.
        while (upTo <= row && s->hasRow(upTo))
            ++upTo;
        if (upTo == m_loaded)
            return;
        // The view must hear of the insertion while rowCount() still gives the old number, so
        // m_loaded changes only between the two calls.
        beginInsertRows({}, m_loaded, upTo - 1);
        m_loaded = upTo;
        endInsertRows();
    }

    // Starts the list again from the source. The first rows are loaded after the reset has ended,
    // because loadTo() announces an insertion of its own and that may not happen inside a reset.
    void reload()
    {
        beginResetModel();
        m_loaded = 0;
        endResetModel();
        loadTo(batch() - 1);
    }

    // A table's rows held grow or shrink at an end; the counts are told before the rows change.
    void aboutToLoad(int before, int after)
    {
        // The count before the load is needed to place rows at the end: with 50 rows held and 20
        // to come after them, the new rows are 50 to 69.
        const int n = rowCount();
        if (before > 0)
            beginInsertRows({}, 0, before - 1);
        else if (after > 0)
            beginInsertRows({}, n, n + after - 1);
    }
    // Closes what aboutToLoad() opened. Both test the same counts, so a begin is always matched by
    // an end and a load of no rows calls neither.
    void loaded(int before, int after)
    {
        if (before > 0 || after > 0)
            endInsertRows();
    }
    void aboutToUnload(int before, int after)
    {
        // Rows leaving at the end are the last ones held: of 50 rows with 20 to go, rows 30 to 49
        // are removed.
        const int n = rowCount();
        if (before > 0)
            beginRemoveRows({}, 0, before - 1);
        else if (after > 0)
            beginRemoveRows({}, n - after, n - 1);
    }
    void unloaded(int before, int after)
    {
        if (before > 0 || after > 0)
            endRemoveRows();
    }

    // Redraws the cells without a reset, so the selection and scroll position stay. The guard is
    // needed because an empty list has no first or last index to name.
    void refreshValues()
    {
        const int rows = rowCount();
        if (rows > 0 && columnCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
    }

    // Used when columns change. m_loaded is left as it is, so rows already taken from a query stay
    // in the list.
    void columnsReset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    Grid *m_grid;
    int m_loaded = 0;
};

// Draws a selected row in the colours the screen gives it, where it gives any.
class SelectedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The two extra roles are asked for only on selected rows, so the other rows do not run
        // the screen's colour function.
        if (!(option->state & QStyle::State_Selected))
            return;
        const QVariant background = index.data(Grid::kSelectedBackgroundRole);
        const QVariant text = index.data(Grid::kSelectedTextRole);
        // Both groups are set so that the row keeps its colours when the window loses the focus.
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            if (background.isValid())
                option->palette.setColor(group, QPalette::Highlight, background.value<QColor>());
            if (text.isValid())
                option->palette.setColor(group, QPalette::HighlightedText, text.value<QColor>());
        }
    }
};

// ---- Grid

Grid::Grid(QWidget *parent) : QTableView(parent), m_model(new GridModel(this))
{
    // The model must be set before selectionModel() is connected below: setModel() makes a new
    // selection model, and a connection to the earlier one would hear nothing.
    setModel(m_model);
    setItemDelegate(new SelectedRowDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by item makes the vertical scroll bar's value a number of rows. attach() relies on
    // this when it shifts the value by the rows that came in or left above.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Titles take no clicks until onTitleClick() is given a handler.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);

    // The selected row: window-coloured text on blue, whether or not the list has the focus.
    QPalette p = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, colours::selectedRow());
        p.setColor(group, QPalette::HighlightedText, p.color(group, QPalette::Base));
    }
    setPalette(p);

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        // m_syncing is set while followCursor() selects the row, so that selection does not move
        // the source again.
        if (m_syncing || !current.isValid() || !m_source)
            return;
        // While the source moves, its signals may call followCursor(), which returns at once
        // because of this flag; the view already shows the row.
        m_syncing = true;
        if (m_source->shownIndex() != current.row())
            m_source->moveToShown(current.row());
        m_syncing = false;
    });
    // Scrolled to the top of a table's rows held: the page before comes in above, and the view
    // stays on the rows it showed.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value == verticalScrollBar()->minimum())
            showMoreAbove();
    });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT rowDoubleClicked(index.row());
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &Grid::clickTitle);
}

Grid::~Grid() = default;

namespace {

// Return on a row of a grid presses the button its double click presses (Select in a picker).
class ReturnPresser : public QObject {
public:
    // The grid owns this filter as its parent. The button is held by a QPointer because it may be
    // deleted while the grid lives on.
    ReturnPresser(QAbstractItemView *grid, QAbstractButton *button) : QObject(grid), m_grid(grid), m_button(button)
    {
        grid->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_grid || event->type() != QEvent::KeyPress)
            return false;
        // Enter on the number pad carries the keypad modifier, so that one is ignored; with Ctrl,
        // Shift or Alt the key goes on to the grid.
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // With no current row or no usable button the key is passed on as if the filter were
        // absent. isHidden() tells of the button's own state, not of a hidden parent.
        if (!m_button || m_button->isHidden() || !m_button->isEnabled() || !m_grid->currentIndex().isValid())
            return false;
        // The key is consumed after the click, so the grid does not act on it too.
        m_button->click();
        return true;
    }

private:
    QAbstractItemView *m_grid;
    QPointer<QAbstractButton> m_button;
};

}  // namespace

void Grid::pressOnDoubleClick(QAbstractButton *button)
{
    // The button is the connection's context, so the connection ends when the button is destroyed
    // and the captured pointer is not used after that.
    connect(this, &Grid::rowDoubleClicked, button, [button] {
        if (!button->isHidden() && button->isEnabled())
            button->click();
    });
    new ReturnPresser(this, button);
}

void Grid::pressOnSpace(QAbstractButton *button) { m_spaceButton = button; }

void Grid::setTable(db::Table *table) { attach(table ? std::make_unique<RowSource>(table) : nullptr); }
void Grid::setQuery(db::Query *query) { attach(query ? std::make_unique<RowSource>(query) : nullptr); }
void Grid::setPagedQuery(db::PagedQuery *list) { attach(list ? std::make_unique<RowSource>(list) : nullptr); }

void Grid::attach(std::unique_ptr<RowSource> source)
{
    // Replacing the source destroys the old one, and its connections go with it. A null source
    // leaves an empty list, and no connections are made.
    m_source = std::move(source);
    m_model->reload();
    if (m_source) {
        connect(m_source.get(), &RowSource::rowsChanged, this, [this] {
            m_model->reload();
            followCursor();
        });
        connect(m_source.get(), &RowSource::stateChanged, this, [this] {
            // A state change resets the list only when the source has closed or nothing is shown;
            // otherwise the rows on view are left alone.
            if (!m_source->isOpen() || m_model->rowCount() == 0)
                m_model->reload();
        });
        connect(m_source.get(), &RowSource::currentChanged, this, [this] {
            m_model->refreshValues();
            followCursor();
        });
        connect(m_source.get(), &RowSource::rowsAboutToLoad, this,
                [this](int before, int after) { m_model->aboutToLoad(before, after); });
        connect(m_source.get(), &RowSource::rowsLoaded, this, [this](int before, int after) {
            m_model->loaded(before, after);
            if (before > 0) {
                // The scroll bar's range must grow first, or setValue() would be cut to the old
                // maximum. With 40 rows added above a list at value 0, the value becomes 40 and
                // the same row stays on top.
                updateGeometries();
                verticalScrollBar()->setValue(verticalScrollBar()->value() + before);
            }
        });
        connect(m_source.get(), &RowSource::rowsAboutToUnload, this,
                [this](int before, int after) { m_model->aboutToUnload(before, after); });
        connect(m_source.get(), &RowSource::rowsUnloaded, this, [this](int before, int after) {
            m_model->unloaded(before, after);
            if (before > 0) {
                updateGeometries();
                verticalScrollBar()->setValue(verticalScrollBar()->value() - before);
            }
        });
    }
    followCursor();
}

// Rows that fit in the view plus one for a row partly shown: 400 pixels at 20 a row give 21. The
// inner max() prevents a division by zero.
int Grid::visibleRows() const
{
    return std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize())) + 1;
}

void Grid::fillView()
{
    if (!m_source || !m_source->table() || !m_source->isOpen())
        return;
    // Wants a view's worth of rows on each side of the current one, so it can be shown at the top
    // or the bottom. With 21 visible, 10 rows held and the current row at index 4, only 5 lie
    // below it and more pages are read.
    const int visible = visibleRows();
    // A read that brings no rows ends the loop, even if the source still says it can show more.
    while (m_source->shownCount() - m_source->shownIndex() - 1 < visible
           && m_source->canShowMore(db::Table::Direction::Forward)
           && m_source->showMore(db::Table::Direction::Forward) > 0) {
    }
    while (m_source->shownIndex() < visible && m_source->canShowMore(db::Table::Direction::Backward)
           && m_source->showMore(db::Table::Direction::Backward) > 0) {
    }
}

void Grid::showMoreAbove()
{
    // The read scrolls the view through the rowsLoaded handler, which can fire the scroll bar's
    // signal again; m_filling stops a second read from starting inside the first. It also stops
    // followCursor() from filling meanwhile.
    if (m_filling || !m_source || !m_source->table() || !m_source->canShowMore(db::Table::Direction::Backward))
        return;
    m_filling = true;
    m_source->showMore(db::Table::Direction::Backward);
    m_filling = false;
}

void Grid::keyPressEvent(QKeyEvent *event)
{
    // Once a Space button is set, the key is taken even when the button cannot be pressed or there
    // is no current row, so the view does not act on it. If the button has been deleted, the
    // pointer is null and Space goes to the view.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && m_spaceButton) {
        event->accept();
        if (!m_spaceButton->isHidden() && m_spaceButton->isEnabled() && m_source && m_source->shownIndex() >= 0)
            m_spaceButton->click();
        return;
    }
    // First and last jump to the ends of a table at once, not to the ends of the rows held.
    if (m_source && (m_source->table() || m_source->pagedQuery()) && (event->modifiers() & Qt::ControlModifier)
        && (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
        if (event->key() == Qt::Key_Home)
            m_source->first();
        else
            m_source->last();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void Grid::followCursor()
{
    if (!m_source || m_syncing)
        return;
    // Filling comes before the index is read below, because rows added above move the current row
    // down: with 40 rows more above, index 3 becomes 43.
    if (!m_filling) {
        m_filling = true;
        fillView();
        m_filling = false;
    }
    const int pos = m_source->shownIndex();
    m_syncing = true;
    if (pos >= 0) {
        // The model gives no valid index for a row it has not counted, so a query's list is first
        // extended as far as the cursor.
        m_model->loadTo(pos);
        const QModelIndex index = m_model->index(pos, 0);
        if (index.isValid()) {
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollTo(index);
        }
    } else {
        // The cursor is on no row, so no row may stay selected.
        selectionModel()->clear();
    }
    m_syncing = false;
}

// The column is held by pointer, so the reference returned stays good when more columns are added;
// it ends with clearColumns() or the grid.
GridColumn &Grid::addColumn(const QString &title, const QString &field)
{
    // The constructor is private and open only to Grid as a friend, so std::make_unique cannot
    // call it.
    auto column = std::unique_ptr<GridColumn>(new GridColumn(this));
    column->m_title = title;
    column->m_field = field;
    m_columns.push_back(std::move(column));
    columnsChanged();
    return *m_columns.back();
}

// The function is run whenever a cell's text or alignment is wanted, for any row and in any order,
// so it should depend on nothing but the row it is given.
GridColumn &Grid::addComputed(const QString &title, std::function<QString(const RowView &)> text)
{
    auto column = std::unique_ptr<GridColumn>(new GridColumn(this));
    column->m_title = title;
    column->m_compute = std::move(text);
    m_columns.push_back(std::move(column));
    columnsChanged();
    return *m_columns.back();
}

// Destroys the columns, so a GridColumn reference kept from addColumn() or addComputed() must not
// be used afterwards.
void Grid::clearColumns()
{
    m_columns.clear();
    columnsChanged();
}

void Grid::titlesChanged()
{
    if (columnCount() > 0)
        Q_EMIT m_model->headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void Grid::columnsChanged()
{
    // The reset drops the view's current row and selection, so the widths are set again and
    // followCursor() selects the source's row once more.
    m_model->columnsReset();
    applyColumnWidths();
    followCursor();
}

void Grid::applyColumnWidths()
{
    int declared = 0;
    int widening = 0;
    for (const auto &c : m_columns) {
        declared += c->declaredWidth();
        if (c->isWidening())
            ++widening;
    }
    // The share is negative when the columns are declared wider than the view, and then narrows
    // the widening ones. With widths of 80 and 200, the second widening with a minimum of 350, a
    // view of 600 gives a share of 320 and a width of 520; a view of 300 gives 20, and the minimum
    // of 350 holds.
    const int share = widening > 0 ? (viewport()->width() - declared) / widening : 0;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const GridColumn &c = *m_columns[i];
        int w = c.declaredWidth();
        if (c.isWidening())
            w = std::max(c.minimumWidth(), w + share);
        setColumnWidth(int(i), w);
    }
}

void Grid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    applyColumnWidths();
}

int Grid::rowCount() const { return m_source ? m_source->count() : 0; }

QString Grid::cellText(int row, int column) const
{
    // A row or column out of range gives an empty text. The column is tested before column() is
    // called, which would throw.
    if (!m_source || column < 0 || column >= columnCount() || !m_source->hasRow(row))
        return {};
    return this->column(column).text(RowView(*m_source, row));
}

QStringList Grid::rowTexts(int row) const
{
    QStringList out;
    for (int c = 0; c < columnCount(); ++c)
        out << cellText(row, c);
    return out;
}

QStringList Grid::titles() const
{
    QStringList out;
    for (const auto &c : m_columns)
        out << c->titleText();
    return out;
}

double Grid::sum(const QString &field) const
{
    double total = 0.0;
    const int n = rowCount();
    // Works on a field of the source, whether or not a column shows it. A value that does not
    // convert to a number adds 0.
    for (int r = 0; r < n; ++r)
        total += m_source->valueAt(r, field).toDouble();
    return total;
}

int Grid::currentRow() const { return m_source ? m_source->position() : -1; }

void Grid::setCurrentRow(int row)
{
    if (m_source)
        m_source->moveTo(row);
}

// An empty handler turns title clicks off again and restores the arrow cursor.
void Grid::onTitleClick(std::function<void(int, bool)> handler)
{
    m_titleClick = std::move(handler);
    horizontalHeader()->setSectionsClickable(bool(m_titleClick));
    horizontalHeader()->setCursor(m_titleClick ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void Grid::clickTitle(int column)
{
    if (!m_titleClick)
        return;
    // The flip comes before the call, so the handler gets the new direction. m_ascending starts
    // true, so the first click passes false; after setAscending(false) the first click passes
    // true.
    m_ascending = !m_ascending;
    m_titleClick(column, m_ascending);
}

// The function is called while cells are drawn, once for each cell's background; an empty function
// removes the row colours.
void Grid::setRowBackground(std::function<QColor(const RowView &)> colour)
{
    m_rowBackground = std::move(colour);
    m_model->refreshValues();
}

void Grid::setRowForeground(std::function<QColor(const RowView &)> colour)
{
    m_rowForeground = std::move(colour);
    m_model->refreshValues();
}

void Grid::setSelectedRowColours(std::function<RowColours(const RowView &)> colours)
{
    m_selectedColours = std::move(colours);
    m_model->refreshValues();
}

}  // namespace ui
