#pragma once

// A list over a table cursor or a query, with declared columns:
//
//     LinesGrid = addGrid(body(), QStringLiteral("DBGrid1"));
//     LinesGrid->setTable(&ChqDetTable);
//     LinesGrid->addColumn(QStringLiteral("Account"), QStringLiteral("ACCTNO")).width(80);
//     LinesGrid->addColumn(QStringLiteral("Narrative"), QStringLiteral("NARRATIVE")).width(200).minWidth(350).widening();
//     LinesGrid->addColumn(QStringLiteral("Amount"), QStringLiteral("TOT_AMT")).mask(QStringLiteral("0.00"));
//     LinesGrid->addComputed(QStringLiteral("Bank Account"), [](const ui::RowView &r) {
//         return r.str(QStringLiteral("BANKCODE")) + QLatin1Char('-') + r.str(QStringLiteral("ACCTCODE")); });
//
// - The current row of the cursor is the selected row of the list and follows it both ways;
//   it is drawn in window-coloured text on blue; whole rows are selected; cells are not edited.
// - When the list is resized, the widening columns share the difference between the list's
//   client width and the total width of the declared columns equally, none narrower than its
//   minimum; the other columns keep their width.
// - A title click, where the screen asks for it (onTitleClick), flips the direction each time
//   and hands the screen the column and the new direction (the first click gives descending).
// - The mouse wheel scrolls the list by the desktop's wheel line count.
// - A table's list shows the rows its cursor holds, a page at a time around the current row:
//   scrolling to the top or bottom reads the page beyond, Ctrl+Home and Ctrl+End jump to the
//   first and last row at once. A query's rows are read as the list scrolls down.
// - rowCount(), cellText(), rowTexts() and sum() speak of every row (reading the rest of a
//   query, counting a table's range), so totals, prints and exports are never cut short; like
//   currentRow() and setCurrentRow() they cost what counting to that row costs.

#include "RowSource.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

namespace db {
class PagedQuery;
class Query;
class Table;
}  // namespace db

namespace ui {

class Grid;
class GridModel;

class GridColumn {
public:
    GridColumn &mask(const QString &mask);
    GridColumn &width(int pixels);
    GridColumn &minWidth(int pixels);
    GridColumn &widening(bool widens = true);
    GridColumn &align(Qt::Alignment alignment);
    GridColumn &title(const QString &title);
    // The title drawn bold: the column a list is sorted by.
    GridColumn &boldTitle(bool bold = true);
    // The cells drawn on their own colours (a row colour of the list goes first); the selected row
    // keeps its selection colours.
    GridColumn &colours(const QColor &background, const QColor &text = {});
    QColor backgroundColour() const { return m_background; }
    QColor textColour() const { return m_text; }

    QString titleText() const { return m_title; }
    QString field() const { return m_field; }
    QString maskText() const { return m_mask; }
    int declaredWidth() const { return m_width; }
    int minimumWidth() const { return m_minWidth; }
    bool isWidening() const { return m_widening; }
    bool isTitleBold() const { return m_boldTitle; }

    // The text of a row's cell, as the list shows it.
    QString text(const RowView &row) const;
    // Right for numbers and left for text unless set.
    Qt::Alignment alignmentFor(const QVariant &value) const;
    QVariant value(const RowView &row) const;

private:
    friend class Grid;
    explicit GridColumn(Grid *grid) : m_grid(grid) {}
    void changed();

    Grid *m_grid;
    QString m_title;
    QString m_field;
    std::function<QString(const RowView &)> m_compute;
    QString m_mask;
    int m_width = 64;
    int m_minWidth = 0;
    bool m_widening = false;
    bool m_boldTitle = false;
    Qt::Alignment m_align;
    QColor m_background;
    QColor m_text;
};

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    void setTable(db::Table *table);
    void setQuery(db::Query *query);
    void setPagedQuery(db::PagedQuery *list);
    RowSource *source() const { return m_source.get(); }

    GridColumn &addColumn(const QString &title, const QString &field);
    GridColumn &addComputed(const QString &title, std::function<QString(const RowView &)> text);
    int columnCount() const { return int(m_columns.size()); }
    GridColumn &column(int index) { return *m_columns.at(size_t(index)); }
    const GridColumn &column(int index) const { return *m_columns.at(size_t(index)); }
    void clearColumns();

    // Every row of the source (reading the rest of a query).
    int rowCount() const;
    QString cellText(int row, int column) const;
    QStringList rowTexts(int row) const;
    QStringList titles() const;
    // The sum of a field over every row.
    double sum(const QString &field) const;

    // The row under the cursor; -1 when there is none.
    int currentRow() const;
    void setCurrentRow(int row);

    // Title clicks: the screen re-orders its rows; ascending flips on each click.
    void onTitleClick(std::function<void(int column, bool ascending)> handler);
    bool ascending() const { return m_ascending; }
    void setAscending(bool ascending) { m_ascending = ascending; }
    // Simulates a click on a column title (tests and keyboard users).
    void clickTitle(int column);

    // A double click on a row, and Return on it, press `button` while it is visible and enabled:
    // in a picker the opener decides whether Select is available, and neither must get round
    // that.
    void pressOnDoubleClick(QAbstractButton *button);
    // A list of ticks: Space on a row presses `button` (the tick and untick of the row), as the
    // double click does, while it is visible and enabled.
    void pressOnSpace(QAbstractButton *button);

    // A background per row (striped lists, money rows); an invalid colour keeps the default.
    void setRowBackground(std::function<QColor(const RowView &)> colour);
    // A text colour per row (a closed row white on red); an invalid colour keeps the default.
    void setRowForeground(std::function<QColor(const RowView &)> colour);
    // The colours of a row while it is the selected one (a discontinued item stays black on
    // yellow when chosen); invalid colours keep the selection's blue and white. The model gives
    // them under these roles.
    struct RowColours {
        QColor background;
        QColor text;
    };
    void setSelectedRowColours(std::function<RowColours(const RowView &)> colours);
    static constexpr int kSelectedBackgroundRole = Qt::UserRole + 1;
    static constexpr int kSelectedTextRole = Qt::UserRole + 2;

    // Re-applies the widening rule (called on every resize).
    void applyColumnWidths();

Q_SIGNALS:
    void rowDoubleClicked(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class GridColumn;
    friend class GridModel;
    void attach(std::unique_ptr<RowSource> source);
    void columnsChanged();
    void titlesChanged();
    void followCursor();
    // Reads pages of a table until the rows held fill the view around the current row.
    void fillView();
    void showMoreAbove();
    int visibleRows() const;

    std::unique_ptr<RowSource> m_source;
    std::vector<std::unique_ptr<GridColumn>> m_columns;
    GridModel *m_model;
    std::function<void(int, bool)> m_titleClick;
    std::function<QColor(const RowView &)> m_rowBackground;
    std::function<QColor(const RowView &)> m_rowForeground;
    std::function<RowColours(const RowView &)> m_selectedColours;
    QPointer<QAbstractButton> m_spaceButton;
    bool m_ascending = true;
    bool m_syncing = false;
    bool m_filling = false;
};

}  // namespace ui
