/*
 * Puts the entry rules into the boxes themselves, so that a screen reads a number, a date or a
 * choice that has already been checked. Number keys and pastes are tested against the text they
 * would produce before QLineEdit sees them; a date is typed freely and read by commit() when the
 * user leaves, presses Return or steps the day. Qt's modified mark separates what the user typed
 * from what the program showed, and setText() clears it, so values must be shown that way. The
 * text boxes pass their focus and mouse events to a SelectOnFocus after the base class has handled
 * them.
 */
#include "Edits.h"

#include "Format.h"
#include "Messages.h"

#include "platform/money/Money.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

// ---- SelectOnFocus

void SelectOnFocus::focusIn(QLineEdit *edit, Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::MouseFocusReason:
        // Selecting now would be undone by the press that follows, which places the cursor, so the
        // selection waits for mouseReleased().
        m_selectOnRelease = true;
        break;
    case Qt::PopupFocusReason:
        break;
    // The cursor is kept only when focusOut() saw this box lose the focus to another window or a
    // popup; a window opening with the box focused selects everything.
    case Qt::ActiveWindowFocusReason:
        if (!m_keepCursor)
            edit->selectAll();
        break;
    default:
        edit->selectAll();
        break;
    }
    // The mark serves one return of the focus; left set, it would stop a later window activation
    // from selecting.
    m_keepCursor = false;
}

void SelectOnFocus::focusOut(Qt::FocusReason reason)
{
    m_keepCursor = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    m_selectOnRelease = false;
}

void SelectOnFocus::mouseReleased(QLineEdit *edit)
{
    // A selection present at release was dragged by the user and stays.
    if (m_selectOnRelease && !edit->hasSelectedText())
        edit->selectAll();
    m_selectOnRelease = false;
}

namespace {

// The text a key or a paste goes into: the selection goes; `at` is where the new text lands.
QString textAround(const QLineEdit *edit, qsizetype *at)
{
    QString rest = edit->text();
    *at = edit->cursorPosition();
    // With a selection the text lands at its start, wherever the cursor stands: "12345" with "34"
    // selected gives "125" and position 2.
    if (edit->hasSelectedText()) {
        *at = edit->selectionStart();
        rest.remove(*at, edit->selectedText().size());
    }
    return rest;
}

// Whether a text that is a number holds an amount the books can hold (a text that is no number
// yet, "-" or ".", does).
bool fitsTheBooks(const QString &text)
{
    const auto amount = parseNumber(text);
    return !amount || money::fitsTheBooks(*amount);
}

// A click that leaves a box holding a refused entry must not act on what was clicked: the
// focus goes back to the box and the press that moved it away is dropped here.
class RefusedClick : public QObject {
public:
    static void dropNextPress()
    {
        static RefusedClick *filter = nullptr;
        // One filter serves the whole program and stays installed; between refusals m_drop is
        // false and events pass through.
        if (!filter && qApp) {
            filter = new RefusedClick;
            qApp->installEventFilter(filter);
        }
        if (filter)
            filter->m_drop = true;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_drop && event->type() == QEvent::MouseButtonPress) {
            // Cleared with the first press, so that one refusal costs one click and the next press
            // works again.
            m_drop = false;
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_drop = false;
};

// The drop-down arrow of a combo box, for the date box's calendar button.
QIcon dropDownIcon(const QWidget *box)
{
    const int side = 16;
    QIcon icon;
    // Drawn once enabled and once disabled, so that the arrow greys with the box.
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        QStyleOption option;
        option.initFrom(box);
        option.rect = QRect(3, 4, side - 6, side - 8);
        option.state = mode == QIcon::Normal ? QStyle::State_Enabled : QStyle::State_None;
        box->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, box);
        painter.end();
        icon.addPixmap(pixmap, mode);
    }
    return icon;
}

}  // namespace

// ---- NumberEdit

NumberEdit::NumberEdit(QWidget *parent) : QLineEdit(parent)
{
    // As wide as an amount in the millions, and no wider in a column of fields.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Dropped text would get round the number rule.
    setAcceptDrops(false);
    // A value the program shows while the box has the focus (a new line's "0.00") is selected,
    // so the first key typed replaces it.
    connect(this, &QLineEdit::textChanged, this, [this] {
        // setText() leaves the text unmodified, which tells a value from the program from an edit
        // by the user. m_typing covers changes made by this class's own key and paste handling,
        // where selecting would make the next key wipe the number.
        if (!m_typing && hasFocus() && !isModified())
            selectAll();
    });
}

QString NumberEdit::notANumberText() { return QStringLiteral("Not a valid part of a number."); }
QString NumberEdit::minusFirstText() { return QStringLiteral("'-' is only allowed at beginning of number."); }

double NumberEdit::value() const { return numberOrZero(text()); }

void NumberEdit::setValue(double value, const QString &mask) { setText(formatNumber(value, mask)); }

QSize NumberEdit::sizeHint() const
{
    QSize size = QLineEdit::sizeHint();
    const QFontMetrics metrics = fontMetrics();
    // QLineEdit sizes itself for 17 "x" characters; taking those away leaves the frame and
    // margins, to which the width of the widest expected amount is added.
    const int frame = size.width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17;
    size.setWidth(metrics.horizontalAdvance(QStringLiteral("-9,999,999.99")) + frame + 8);
    return size;
}

// Judges one character against the text without its selection. Commas are dealt with by
// keyPressEvent() before this is called. For "5", a "-" at 0 is taken and at 1 is refused; for
// "-5", a "3" at 0 is refused because it would make "3-5".
QString NumberEdit::refusal(const QString &rest, qsizetype at, QChar c)
{
    if (c == QLatin1Char('-')) {
        if (rest.contains(QLatin1Char('-')))
            return notANumberText();
        if (at != 0)
            return minusFirstText();
        return {};
    }
    // isDigit() also accepts the digits of other scripts, so the branch after this one limits them
    // to ASCII.
    if (c == QLatin1Char('.')) {
        if (rest.contains(QLatin1Char('.')))
            return notANumberText();
    } else if (!c.isDigit() || c.unicode() > 0x7F) {
        return notANumberText();
    }
    // Nothing goes in front of a minus.
    if (at == 0 && rest.startsWith(QLatin1Char('-')))
        return notANumberText();
    return {};
}

void NumberEdit::keyPressEvent(QKeyEvent *event)
{
    // Must come before the test for command keys below, which would hand Ctrl+V to QLineEdit and
    // insert the clipboard unchecked.
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        event->accept();
        pasteNumber();
        return;
    }
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Backspace, arrows, shortcuts and other keys that type no single printable character are left
    // to QLineEdit; they are not tested as part of a number.
    if (isReadOnly() || command || typed.size() != 1 || !typed.at(0).isPrint()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = typed.at(0);
    qsizetype at = 0;
    const QString rest = textAround(this, &at);
    QString refused;
    if (c == QLatin1Char(',')) {
        // A thousands separator after a digit of the whole part: taken, and left out.
        if (at > 0 && rest.at(at - 1).isDigit() && !rest.left(at).contains(QLatin1Char('.'))) {
            event->accept();
            return;
        }
        refused = notANumberText();
    } else {
        refused = refusal(rest, at, c);
    }
    // The limit is tested on the whole text as it would become, since a digit put in the middle or
    // at the front changes the amount as much as one at the end.
    if (refused.isEmpty() && m_amounts && !fitsTheBooks(QString(rest).insert(at, c)))
        refused = money::tooLargeText();
    if (!refused.isEmpty()) {
        event->accept();
        hint(this, refused);
        return;
    }
    m_typing = true;
    QLineEdit::keyPressEvent(event);
    m_typing = false;
}

// Builds the text the paste would produce, tests that, and inserts only when every test passes; a
// refused paste leaves text and selection as they were. The result may be unfinished, as with
// typed keys: "-" or "5." is taken.
void NumberEdit::pasteNumber(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString pasted = QGuiApplication::clipboard()->text(mode).trimmed();
    if (pasted.isEmpty())
        return;
    qsizetype at = 0;
    const QString rest = textAround(this, &at);
    QString plain = pasted;
    // Thousands separators are taken where they group the whole part of the resulting number.
    if (plain.contains(QLatin1Char(','))) {
        // Parsed with the commas still in, because their positions can no longer be checked once
        // they are removed. "5,920.00" pasted into an empty box goes in as "5920.00".
        if (!parseNumber(rest.left(at) + pasted + rest.mid(at))) {
            hint(this, notANumberText());
            return;
        }
        plain.remove(QLatin1Char(','));
    }
    static const QRegularExpression inTheMaking(QStringLiteral("^-?\\d*(\\.\\d*)?$"));
    const QString result = rest.left(at) + plain + rest.mid(at);
    if (!inTheMaking.match(result).hasMatch()) {
        hint(this, notANumberText());
        return;
    }
    if (m_amounts && !fitsTheBooks(result)) {
        hint(this, money::tooLargeText());
        return;
    }
    m_typing = true;
    // insert() replaces the selection, just as textAround() assumed when the result was tested.
    insert(plain);
    m_typing = false;
}

// ---- CodeEdit

void CodeEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Runs after the base class, which has its own selection rule for some focus reasons, so that
    // SelectOnFocus has the last word.
    m_select.focusIn(this, event->reason());
}

void CodeEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_select.focusOut(event->reason());
}

void CodeEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class must finish the drag first; mouseReleased() then sees whether it left a
    // selection.
    QLineEdit::mouseReleaseEvent(event);
    m_select.mouseReleased(this);
}

void NumberEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    m_select.focusIn(this, event->reason());
}

void NumberEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_select.focusOut(event->reason());
}

void NumberEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The desktop's middle-button paste goes through the number rule too.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
        // Moves the cursor to the point clicked and drops any selection, so the text lands there
        // and replaces nothing.
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        pasteNumber(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    m_select.mouseReleased(this);
}

void NumberEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The standard menu's Paste is wired straight to QLineEdit and would skip the number rule, so
    // its connections are replaced; the other entries keep theirs.
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] { pasteNumber(); });
        }
    }
    // popup() returns at once, which is why the menu deletes itself on closing.
    menu->popup(event->globalPos());
}

// ---- DateEdit

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent), m_mask(QStringLiteral("dd mmm yyyy"))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_calendarAction = addAction(dropDownIcon(this), QLineEdit::TrailingPosition);
    m_calendarAction->setObjectName(QStringLiteral("CalendarAction"));
    connect(m_calendarAction, &QAction::triggered, this, &DateEdit::showCalendar);
    setDate(QDate::currentDate());
}

QString DateEdit::notADateText(const QString &typed)
{
    return QStringLiteral("'") + typed + QStringLiteral("' is not a date. Type the day, the month and the year, "
                                                         "for example 15/11/2026.");
}

void DateEdit::setMask(const QString &mask)
{
    m_mask = mask;
    showDate(m_date);
    // sizeHint() measures dates through the mask, so a new mask means a new width for the layout.
    updateGeometry();
}

QDate DateEdit::date() const
{
    // A date typed but not yet read counts as soon as it is one.
    if (isModified()) {
        // Only looks: no message, no signal and no change to the text. An entry that is not yet a
        // date leaves the last one read as the answer.
        const QDate typed = parseDate(text());
        if (typed.isValid())
            return typed;
    }
    return m_date;
}

void DateEdit::setDate(const QDate &date)
{
    const bool changed = date != m_date;
    m_date = date;
    // Shown even when the date is the same, so that "15/11/2026" typed over that very day still
    // returns to the mask's form. The signal comes last, when date() already gives the new value.
    showDate(date);
    if (changed)
        Q_EMIT dateChanged(date);
}

void DateEdit::showDate(const QDate &date)
{
    // setText() also clears the modified mark, and with it commit() has nothing left to read.
    setText(formatDate(date, m_mask));
    if (hasFocus())
        selectAll();
}

QString DateEdit::shownText() const { return formatDate(m_date, m_mask); }

QString DateEdit::qtDisplayFormat(const QString &mask) { return qtDateFormat(mask); }

// Reads the entry once: an unmodified text passes without parsing, an empty one brings back the
// current date, and a valid one goes through setDate(). After a refusal the text stays modified,
// so the next attempt to leave tests it again.
bool DateEdit::commit()
{
    if (!isModified())
        return true;
    const QString typed = text().trimmed();
    if (typed.isEmpty()) {
        showDate(m_date);
        return true;
    }
    const QDate d = parseDate(typed);
    if (!d.isValid()) {
        // The message runs its own event loop, during which commit() can be reached again; that
        // inner call still fails but shows no second message.
        if (!m_refusing) {
            m_refusing = true;
            showMessage(notADateText(typed));
            m_refusing = false;
        }
        return false;
    }
    setDate(d);
    return true;
}

void DateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    const QDate typed = isModified() ? parseDate(text()) : m_date;
    auto *calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("Calendar"));
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setLocale(QLocale(QLocale::English, QLocale::NewZealand));
    calendar->setFirstDayOfWeek(Qt::Monday);
    // Opens on the typed date when it can be read, else on the box's own date, else on today.
    calendar->setSelectedDate(typed.isValid() ? typed : m_date.isValid() ? m_date : QDate::currentDate());
    // The date is set by the click itself, and the focus then returns to the box, which selects
    // the new text.
    connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](const QDate &d) {
        calendar->close();
        setDate(d);
        setFocus(Qt::OtherFocusReason);
    });
    connect(calendar, &QCalendarWidget::activated, calendar, &QWidget::close);
    calendar->adjustSize();
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
}

int DateEdit::textWidth() const
{
    // The widest dates: the longest month and weekday names with a two-digit day.
    int widest = 0;
    // Measured rather than chosen by length, as the widest depends on font and mask. Both 30
    // September and 30 December 2026 are Wednesdays, the longest weekday name.
    for (const QDate &d : {QDate(2026, 9, 30), QDate(2026, 12, 30), QDate(2027, 5, 31)})
        widest = std::max(widest, fontMetrics().horizontalAdvance(formatDate(d, m_mask)));
    return widest;
}

QSize DateEdit::sizeHint() const
{
    QSize size = QLineEdit::sizeHint();
    const int frame = size.width() - fontMetrics().horizontalAdvance(QLatin1Char('x')) * 17;
    // The font's height plus 12 leaves room for the calendar button beside the text.
    size.setWidth(textWidth() + frame + fontMetrics().height() + 12);
    return size;
}

QSize DateEdit::minimumSizeHint() const
{
    QSize size = QLineEdit::minimumSizeHint();
    // The minimum equals the preferred width, so a tight layout cannot cut the date off.
    size.setWidth(sizeHint().width());
    return size;
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Arrow keys can carry the keypad modifier; removing it lets them match the plain and Alt
    // combinations below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A refused entry keeps Return from pressing the default button.
        if (!commit()) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Down && mods == Qt::AltModifier) {
        event->accept();
        showCalendar();
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::NoModifier && !isReadOnly()) {
        event->accept();
        // The entry is read first so that the step starts from what was typed: "28/02/2026" and Up
        // gives 1 March 2026. A refused entry is not stepped.
        if (commit() && m_date.isValid())
            setDate(m_date.addDays(key == Qt::Key_Up ? 1 : -1));
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    m_select.focusIn(this, event->reason());
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    m_select.focusOut(reason);
    // Leaving the window, or a menu or the calendar opening, is not leaving the box.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !window()->isVisible())
        return;
    if (!commit()) {
        // This focus reason makes SelectOnFocus select the whole text, so the next key replaces
        // the refused entry.
        setFocus(Qt::OtherFocusReason);
        // Armed after commit() has returned and its message is closed; earlier, the click that
        // answers the message would be the one dropped.
        if (reason == Qt::MouseFocusReason)
            RefusedClick::dropNextPress();
    }
}

void DateEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    m_select.mouseReleased(this);
}

// ---- RadioGroup

RadioGroup::RadioGroup(const QString &caption, QWidget *parent) : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    // Becomes the group's layout through its parent; arrange() casts layout() back to a grid, so
    // the type must stay the same.
    new QGridLayout(this);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // A change of choice toggles two buttons, one off and one on; only the second is reported.
        // Clearing the choice therefore sends no signal.
        if (on)
            Q_EMIT itemIndexChanged(id);
    });
}

void RadioGroup::setItems(const QStringList &items)
{
    // The old buttons take the choice with them: after setItems() no item is chosen until the user
    // or setItemIndex() picks one.
    for (QRadioButton *b : std::as_const(m_buttons)) {
        m_group->removeButton(b);
        delete b;
    }
    m_buttons.clear();
    for (const QString &item : items) {
        auto *b = new QRadioButton(item, this);
        if (!objectName().isEmpty())
            b->setObjectName(objectName() + QLatin1Char('_') + QString::number(m_buttons.size()));
        // The id is the button's place in m_buttons, taken before it is appended; itemIndex() and
        // the signal rely on the two agreeing.
        m_group->addButton(b, int(m_buttons.size()));
        m_buttons << b;
    }
    arrange();
}

void RadioGroup::setColumns(int columns)
{
    // At least one column, since arrange() divides by this number.
    m_columns = std::max(1, columns);
    arrange();
}

void RadioGroup::arrange()
{
    // Items go down the first column, then the next, as many to a column as it takes.
    auto *grid = static_cast<QGridLayout *>(layout());
    const int count = int(m_buttons.size());
    // Rounded up: 5 items in 2 columns need 3 rows, so items 0 to 2 fill the first column and 3
    // and 4 the second. The minimum of 1 covers an empty group.
    const int rows = std::max(1, (count + m_columns - 1) / m_columns);
    for (int i = 0; i < count; ++i) {
        // Taken out first, because setColumns() arranges buttons that already have a cell.
        grid->removeWidget(m_buttons[i]);
        grid->addWidget(m_buttons[i], i % rows, i / rows);
    }
}

QStringList RadioGroup::items() const
{
    QStringList out;
    for (const QRadioButton *b : m_buttons)
        out << b->text();
    return out;
}

int RadioGroup::itemIndex() const { return m_group->checkedId(); }

void RadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons[index]->setChecked(true);
        return;
    }
    // An index outside the items, such as -1, clears the choice. An exclusive group does not let
    // its checked button be unchecked, so the rule is lifted for that one step.
    if (QAbstractButton *checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

// An index outside the items gives a null pointer, which the caller must check.
QRadioButton *RadioGroup::button(int index) const { return m_buttons.value(index); }

}  // namespace ui
