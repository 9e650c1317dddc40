/*
 * Builds a row of tool buttons and turns each click into a move or an edit on the attached row
 * source. A table, query or paged query is wrapped in a RowSource, whose signals lead to
 * updateButtons(), the one place that decides what is enabled. A click goes to act(), which asks
 * the `before` hook, carries out the action, updates the buttons and emits `clicked`. Which
 * buttons are visible is kept apart from which are enabled.
 */
#include "Navigator.h"

#include "Messages.h"
#include "RowSource.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace ui {

namespace {
struct ButtonLook {
    Navigator::Button which;
    const char *name;
    const char *text;
    const char *hint;
};
// The order here is the order on screen, and the names become the buttons' object names.
constexpr ButtonLook kLooks[] = {
    {Navigator::First, "First", "|<", "First record"},   {Navigator::Prior, "Prior", "<", "Prior record"},
    {Navigator::Next, "Next", ">", "Next record"},       {Navigator::Last, "Last", ">|", "Last record"},
    {Navigator::Insert, "Insert", "+", "Insert record"}, {Navigator::Delete, "Delete", "-", "Delete record"},
    {Navigator::Edit, "Edit", "^", "Edit record"},       {Navigator::Post, "Post", "\u2713", "Post edit"},
    {Navigator::Cancel, "Cancel", "x", "Cancel edit"},   {Navigator::Refresh, "Refresh", "\u21bb", "Refresh data"},
};
}  // namespace

Navigator::Navigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const ButtonLook &look : kLooks) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(look.name));
        b->setText(QString::fromUtf8(look.text));
        b->setToolTip(QString::fromLatin1(look.hint));
        // A click leaves the keyboard focus in the field the user was in.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        const Button which = look.which;
        connect(b, &QToolButton::clicked, this, [this, which] { act(which); });
        m_buttons.append({which, b});
    }
    // All ten buttons exist from the start; the four moves are shown until a screen asks for
    // others.
    setButtons(moves());
}

Navigator::~Navigator() = default;

// Null detaches the navigator, which disables every button.
void Navigator::setTable(db::Table *table) { attach(table ? std::make_unique<RowSource>(table) : nullptr); }
void Navigator::setQuery(db::Query *query) { attach(query ? std::make_unique<RowSource>(query) : nullptr); }
void Navigator::setPagedQuery(db::PagedQuery *list) { attach(list ? std::make_unique<RowSource>(list) : nullptr); }

void Navigator::attach(std::unique_ptr<RowSource> source)
{
    // Replacing the pointer destroys the old RowSource, and its connections go with it, so the
    // former table or query no longer updates these buttons.
    m_source = std::move(source);
    if (m_source) {
        connect(m_source.get(), &RowSource::currentChanged, this, &Navigator::updateButtons);
        connect(m_source.get(), &RowSource::rowsChanged, this, &Navigator::updateButtons);
        connect(m_source.get(), &RowSource::stateChanged, this, &Navigator::updateButtons);
    }
    updateButtons();
}

void Navigator::setButtons(Buttons buttons)
{
    m_visible = buttons;
    for (const auto &[which, b] : std::as_const(m_buttons))
        b->setVisible(buttons.testFlag(which));
    updateButtons();
}

QToolButton *Navigator::button(Button which) const
{
    for (const auto &[w, b] : m_buttons)
        if (w == which)
            return b;
    return nullptr;
}

void Navigator::press(Button which)
{
    QToolButton *b = button(which);
    // Tests m_visible rather than isVisible(), which would be false for every button while the
    // window itself is not shown.
    if (b && m_visible.testFlag(which) && b->isEnabled())
        b->click();
}

// On the first of three table rows, First and Prior are off while Next and Last are on. Once the
// table is being edited, just Post and Cancel are on.
void Navigator::updateButtons()
{
    const bool open = m_source && m_source->isOpen();
    const bool editing = open && m_source->isEditing();
    const bool browsing = open && !editing;
    // Insert, Delete and Edit need a table; for either kind of query they stay off.
    const bool table = open && m_source->table();
    const bool hasRows = open && m_source->hasRows();
    // Asked of the rows around the current one, never by counting the rows before it.
    const bool before = browsing && m_source->hasRowBefore();
    // `browsing` is tested first, so a closed or editing source is not asked about its
    // neighbouring rows.
    const bool after = browsing && m_source->hasRowAfter();
    auto enable = [this](Button which, bool on) {
        if (QToolButton *b = button(which))
            b->setEnabled(on);
    };
    enable(First, before);
    enable(Prior, before);
    enable(Next, after);
    enable(Last, after);
    enable(Insert, browsing && table);
    enable(Delete, browsing && table && hasRows);
    enable(Edit, browsing && table && hasRows);
    enable(Post, editing);
    enable(Cancel, editing);
    enable(Refresh, browsing);
}

void Navigator::act(Button which)
{
    if (!m_source || !m_source->isOpen())
        return;
    // The hook runs before the delete question, so a refusal there asks the user nothing.
    if (m_before && !m_before(which))
        return;
    db::Table *table = m_source->table();
    switch (which) {
    case First: m_source->first(); break;
    case Prior: m_source->prior(); break;
    case Next: m_source->next(); break;
    case Last: m_source->last(); break;
    case Insert:
        if (table)
            table->insert();
        break;
    case Delete:
        // Declining returns at once, without `clicked`. A delete that fails shows its cause and
        // still goes on to the update and the signal, so `clicked` does not prove that the action
        // succeeded.
        if (!table || !confirm(confirmDeleteText()))
            return;
        if (!table->remove())
            error(table->lastError().cause());
        break;
    case Edit:
        if (table && !table->edit())
            error(table->lastError().cause());
        break;
    case Post:
        if (table && !table->post())
            error(table->lastError().cause());
        break;
    case Cancel:
        if (table)
            table->cancel();
        break;
    // A table refreshes itself; a plain query is opened again.
    case Refresh:
        if (table)
            table->refresh();
        else if (m_source->query())
            m_source->query()->open();
        break;
    }
    // Done before the signal, so that a screen's handler sees the buttons in their new state.
    updateButtons();
    Q_EMIT clicked(which);
}

}  // namespace ui
