#pragma once

// The row navigator: first, prior, next and last, and where a screen asks for them the edit
// buttons (insert, delete, edit, post, cancel, refresh), bound to a table cursor or a query.
// A button is enabled only when its move or action makes sense for the current row and state;
// delete asks "Delete record?" first. After each action `clicked` tells the screen, which may
// show the row its own way; a `before` hook may refuse an action.

#include <QFlags>
#include <QWidget>

#include <functional>
#include <memory>

class QToolButton;

namespace db {
class PagedQuery;
class Query;
class Table;
}  // namespace db

namespace ui {

class RowSource;

class Navigator : public QWidget {
    Q_OBJECT
public:
    enum Button {
        First = 0x1,
        Prior = 0x2,
        Next = 0x4,
        Last = 0x8,
        Insert = 0x10,
        Delete = 0x20,
        Edit = 0x40,
        Post = 0x80,
        Cancel = 0x100,
        Refresh = 0x200,
    };
    Q_DECLARE_FLAGS(Buttons, Button)
    static constexpr Buttons moves() { return Buttons(First | Prior | Next | Last); }

    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    void setTable(db::Table *table);
    void setQuery(db::Query *query);
    void setPagedQuery(db::PagedQuery *list);
    void setButtons(Buttons buttons);
    Buttons buttons() const { return m_visible; }

    QToolButton *button(Button which) const;
    // Presses a button as the user does (nothing when it is hidden or disabled).
    void press(Button which);

    // Return false to stop the action.
    void setBefore(std::function<bool(Button)> before) { m_before = std::move(before); }

    static QString confirmDeleteText() { return QStringLiteral("Delete record?"); }

Q_SIGNALS:
    void clicked(ui::Navigator::Button which);

private:
    void attach(std::unique_ptr<RowSource> source);
    void act(Button which);
    void updateButtons();

    std::unique_ptr<RowSource> m_source;
    QList<QPair<Button, QToolButton *>> m_buttons;
    Buttons m_visible = moves();
    std::function<bool(Button)> m_before;
};

}  // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::Navigator::Buttons)
