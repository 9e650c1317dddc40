#include "Form.h"

#include "Colours.h"
#include "Edits.h"
#include "Grid.h"
#include "Navigator.h"
#include "StatusBar.h"

#include "platform/ini/Paths.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

// A box inside a combo or spin box belongs to that control.
bool isOwnBox(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    return !qobject_cast<const QComboBox *>(parent) && !qobject_cast<const QAbstractSpinBox *>(parent);
}

// The forms on screen, in the order they were shown.
QList<QPointer<Form>> &shownForms()
{
    static QList<QPointer<Form>> forms;
    return forms;
}

// Sees every key press first, as a form that previews its keys: the form the receiving widget
// belongs to gets the key before the widget.
class KeyPreview : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::ReadOnlyChange)
            || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        auto *form = qobject_cast<Form *>(widget->window());
        if (!form)
            return false;
        if (type == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            return form->handleKey(key->key(), key->modifiers());
        }
        if (type == QEvent::ReadOnlyChange) {
            form->showBoxLook(widget);
            return false;
        }
        // A box the screen puts the focus into (a new record's first box, a box to mend) has its
        // text selected, so that typing replaces it; Tab selects it already.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::OtherFocusReason)
            if (auto *edit = qobject_cast<QLineEdit *>(widget); edit && isOwnBox(edit))
                edit->selectAll();
        return false;
    }
};

void installKeyPreview()
{
    static KeyPreview *preview = nullptr;
    if (!preview && qApp) {
        preview = new KeyPreview;
        qApp->installEventFilter(preview);
    }
}

}  // namespace

namespace {

// Keeps a window that was just shown where it was placed: some desktops put a dialog opened
// from a dialog at the screen's corner, its title bar above the screen. The first move the
// desktop makes elsewhere, while the window settles, is taken back.
class PlacementKeeper : public QObject {
public:
    static constexpr const char *kName = "placementKeeper";

    PlacementKeeper(QWidget *window, const QPoint &placedAt) : QObject(window), m_placedAt(placedAt)
    {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
        QTimer::singleShot(1500, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Hide) {
            deleteLater();
        } else if (event->type() == QEvent::Move && window->isVisible() && window->geometry().topLeft() != m_placedAt) {
            window->removeEventFilter(this);
            deleteLater();
            const QRect placed(m_placedAt, window->size());
            QTimer::singleShot(0, window, [window, placed] { window->setGeometry(placed); });
        }
        return false;
    }

private:
    QPoint m_placedAt;
};

// Puts a window being shown wholly on its screen, with room for the frame and title bar the
// desktop adds round its inside, and keeps it there while it settles.
void placeOnScreen(QWidget *window)
{
    QRect placed = window->geometry();
    QScreen *screen = QGuiApplication::screenAt(placed.center());
    if (!screen && window->parentWidget())
        screen = window->parentWidget()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect room = screen->availableGeometry().adjusted(8, 32, -8, -8);
        const auto within = [](int start, int length, int low, int high) {
            return length >= high - low ? low : std::clamp(start, low, high - length);
        };
        placed.moveLeft(within(placed.left(), placed.width(), room.left(), room.right() + 1));
        placed.moveTop(within(placed.top(), placed.height(), room.top(), room.bottom() + 1));
        if (placed != window->geometry())
            window->setGeometry(placed);
    }
    // A window shown again is kept where it is placed now.
    for (QObject *old : window->findChildren<QObject *>(QLatin1String(PlacementKeeper::kName), Qt::FindDirectChildrenOnly))
        delete old;
    new PlacementKeeper(window, placed.topLeft());
}

}  // namespace

Form::Form(QWidget *parent) : QDialog(parent)
{
    installKeyPreview();
    m_root = new QVBoxLayout(this);
    m_body = new QVBoxLayout;
    m_root->addLayout(m_body, 1);
}

Form::~Form() { shownForms().removeAll(this); }

// ---- closing

void Form::refuseCloseWhile(std::function<bool()> busy, const QString &message, MsgKind kind)
{
    m_guards.push_back({std::move(busy), message, kind});
}

bool Form::closeChecksPass()
{
    for (const Guard &g : m_guards) {
        if (g.busy && g.busy()) {
            notify(g.kind, g.message);
            return false;
        }
    }
    return formCanClose();
}

void Form::finishClose(int result)
{
    m_closing = true;
    formClose();
    savePlacement();
    QDialog::done(result);
    m_closing = false;
}

bool Form::closeWith(int result)
{
    if (m_closing)
        return false;
    if (!closeChecksPass())
        return false;
    finishClose(result);
    return true;
}

void Form::done(int result)
{
    if (m_closing)
        QDialog::done(result);
    else
        closeWith(result);
}

void Form::reject() { closeWith(mrCancel); }
void Form::accept() { closeWith(mrOk); }

void Form::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (!isVisible()) {
        event->accept();
        return;
    }
    if (!closeChecksPass()) {
        event->ignore();
        return;
    }
    finishClose(mrCancel);
    event->accept();
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // Escape is the screen's Exit (with its checks: a screen in the middle of an edit says so),
    // unless the screen keeps Escape from closing it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_escapeCloses)
            close();
        event->accept();
        return;
    }
    // Return on a button presses that button; elsewhere the default button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()); button && button->isEnabled()) {
            event->accept();
            button->click();
            return;
        }
        if (!commitFocusedEntry()) {
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

bool Form::commitFocusedEntry()
{
    auto *date = qobject_cast<DateEdit *>(focusWidget());
    return !date || date->commit();
}

// ---- activation

void Form::raiseActivation()
{
    if (m_inActivation || !isVisible())
        return;
    const bool first = !m_activatedOnce;
    m_activationPending = false;
    m_activatedOnce = true;
    m_inActivation = true;
    formActivate(first);
    m_inActivation = false;
}

void Form::deliverPendingActivation()
{
    if (m_activationPending)
        raiseActivation();
}

void Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (objectName().isEmpty())
        setObjectName(placementSection());
    shownForms().removeAll(this);
    shownForms().append(this);
    if (!m_prepared) {
        m_prepared = true;
        prepareControls();
    }
    restorePlacement();
    placeOnScreen(this);
    formShow();
    if (!m_activatedOnce) {
        m_activationPending = true;
        QMetaObject::invokeMethod(this, &Form::deliverPendingActivation, Qt::QueuedConnection);
    }
}

void Form::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        shownForms().removeAll(this);
}



Form *currentForm()
{
    auto &forms = shownForms();
    for (qsizetype i = forms.size() - 1; i >= 0; --i)
        if (forms[i] && forms[i]->isVisible())
            return forms[i];
    return nullptr;
}

void raiseActivationOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *form = qobject_cast<Form *>(w)) {
            form->raiseActivation();
            return;
        }
    }
}

bool isWindowOpen(const QString &caption)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [&](const QWidget *w) { return w->isVisible() && w->windowTitle() == caption; });
}

// ---- controls

namespace {

// Captions of the button that Return presses when a screen names none.
bool isDefaultCaption(QString caption)
{
    caption.remove(QLatin1Char('&'));
    caption = caption.trimmed();
    return caption == QLatin1String("Select") || caption == QLatin1String("OK") || caption == QLatin1String("Ok")
           || caption == QLatin1String("Next >");
}

}  // namespace

void Form::prepareControls()
{
    // A box for n characters is wide enough to show n typical characters (up to a line of 40;
    // longer texts scroll).
    // A box for a short code keeps that width; one for a longer text takes the spare width.
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        if (!isOwnBox(edit) || qobject_cast<DateEdit *>(edit) || qobject_cast<NumberEdit *>(edit))
            continue;
        const int length = edit->maxLength();
        // A screen that set a width of its own keeps it.
        if (length <= 0 || length >= 32767 || edit->maximumWidth() < QWIDGETSIZE_MAX)
            continue;
        const QFontMetrics metrics = edit->fontMetrics();
        const int chars = std::clamp(length, 4, 40);
        const int frame = edit->sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17;
        const int width = metrics.averageCharWidth() * chars + std::max(frame, 12) + 4;
        if (edit->minimumWidth() < width)
            edit->setMinimumWidth(width);
        if (length <= 30 && edit->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding)
            edit->setSizePolicy(QSizePolicy::Fixed, edit->sizePolicy().verticalPolicy());
    }
    // Read-only boxes look read-only (and whenever a screen changes one, see the key preview).
    for (QWidget *w : findChildren<QWidget *>())
        showBoxLook(w);
    // The window opens with the focus in its first box to type in, not in a box that only shows.
    if (!focusWidget()) {
        for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            const bool entry = qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
                               || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractItemView *>(w);
            if (entry && w->window() == this && (w->focusPolicy() & Qt::TabFocus) && w->isEnabledTo(this)
                && w->isVisibleTo(this) && !isReadOnlyBox(w)) {
                w->setFocus(Qt::ActiveWindowFocusReason);
                break;
            }
        }
    }
    // Return presses the screen's Select, OK or Next when it names no default button.
    const QList<QPushButton *> buttons = findChildren<QPushButton *>();
    if (std::none_of(buttons.begin(), buttons.end(), [](const QPushButton *b) { return b->isDefault(); })) {
        for (QPushButton *b : buttons) {
            if (isDefaultCaption(b->text())) {
                b->setDefault(true);
                break;
            }
        }
    }
}

bool Form::isReadOnlyBox(const QWidget *w)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->isReadOnly();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(w))
        return memo->isReadOnly();
    return false;
}

void Form::showBoxLook(QWidget *w)
{
    if (!((qobject_cast<QLineEdit *>(w) && isOwnBox(w)) || qobject_cast<QPlainTextEdit *>(w)))
        return;
    QPalette p = w->palette();
    const bool focused = w->hasFocus() && m_highlighted.contains(w);
    const QColor base = focused                   ? colours::skyBlue()
                        : isReadOnlyBox(w)        ? palette().color(QPalette::Window)
                                                  : palette().color(QPalette::Base);
    if (p.color(QPalette::Base) != base) {
        p.setColor(QPalette::Base, base);
        w->setPalette(p);
    }
}

// ---- placement

QString Form::placementSection() const
{
    if (!m_section.isEmpty())
        return m_section;
    QString name = QString::fromLatin1(metaObject()->className());
    name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
    if (name.size() > 1 && name.startsWith(QLatin1Char('T')) && name.at(1).isUpper())
        name.remove(0, 1);
    return name;
}

ini::IniFile Form::settings() { return ini::IniFile(paths::kdwCashIni()); }

void Form::restorePlacement()
{
    if (!m_keepsPlacement)
        return;
    const ini::IniFile ini = settings();
    const QString section = placementSection();
    // Left and Top are where the window's inside starts, as Width and Height are its inside:
    // the frame the desktop draws round it is not known until the window is on screen, and a
    // frame position read back as an inside position would move the window by its title bar
    // at each opening.
    const QRect design = geometry();
    const int left = int(ini.readInteger(section, QStringLiteral("Left"), design.x()));
    const int top = int(ini.readInteger(section, QStringLiteral("Top"), design.y()));
    const int width = int(ini.readInteger(section, QStringLiteral("Width"), design.width()));
    const int height = int(ini.readInteger(section, QStringLiteral("Height"), design.height()));
    QRect placed = design;
    if (width > 0 && height > 0)
        placed.setSize(QSize(width, height));
    // A position saved on a screen that is no longer there would put the window out of reach.
    if (ini.valueExists(section, QStringLiteral("Left")) || ini.valueExists(section, QStringLiteral("Top"))) {
        if (QGuiApplication::screenAt(QPoint(left + 20, top + 20)))
            placed.moveTopLeft(QPoint(left, top));
    }
    if (placed != design)
        setGeometry(placed);
    if (m_keepsState && ini.readInteger(section, QStringLiteral("State"), 0) == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void Form::savePlacement()
{
    if (!m_keepsPlacement)
        return;
    ini::IniFile ini = settings();
    const QString section = placementSection();
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    ini.writeInteger(section, QStringLiteral("Left"), normal.x());
    ini.writeInteger(section, QStringLiteral("Top"), normal.y());
    ini.writeInteger(section, QStringLiteral("Width"), normal.width());
    ini.writeInteger(section, QStringLiteral("Height"), normal.height());
    if (m_keepsState)
        ini.writeInteger(section, QStringLiteral("State"), isMaximized() ? 2 : 0);
}

// ---- help

void Form::setHelpContext(int context, help::Book book)
{
    m_helpContext = context;
    m_helpBook = book;
}

void Form::showHelp() { help::show(m_helpBook, m_helpContext); }

// ---- keys

int Form::captionKey(const QString &caption)
{
    static const QRegularExpression functionKey(QStringLiteral("\\bF([1-9]|1[0-2])\\s*$"));
    const auto match = functionKey.match(caption);
    return match.hasMatch() ? Qt::Key_F1 + match.captured(1).toInt() - 1 : 0;
}

void Form::bindKey(int key, QAbstractButton *button)
{
    std::erase_if(m_bindings, [key](const Binding &b) { return b.key == key; });
    m_bindings.push_back({key, button, {}});
}

void Form::bindKey(int key, std::function<void()> action)
{
    std::erase_if(m_bindings, [key](const Binding &b) { return b.key == key; });
    m_bindings.push_back({key, nullptr, std::move(action)});
}

bool Form::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier))
        return false;
    for (const Binding &b : m_bindings) {
        if (b.key != key)
            continue;
        // "Save F4" typed in a date box reads the date typed first; a refused one stops the key.
        if (!commitFocusedEntry())
            return true;
        if (b.action) {
            b.action();
            return true;
        }
        if (b.button && b.button->isVisible() && b.button->isEnabled()) {
            b.button->click();
            return true;
        }
        return false;
    }
    if (key == Qt::Key_F1) {
        showHelp();
        return true;
    }
    return false;
}

// ---- look

void Form::highlightOnFocus(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *w : widgets) {
        if (!w)
            continue;
        m_highlighted << w;
        w->installEventFilter(this);
        w->setAutoFillBackground(true);
    }
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && m_highlighted.contains(w))
            showBoxLook(w);
    }
    return QDialog::eventFilter(watched, event);
}

void Form::setBackground(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    setAutoFillBackground(true);
}

StatusBar *Form::statusBar()
{
    if (!m_statusBar) {
        m_statusBar = new StatusBar(this);
        m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
        m_root->addWidget(m_statusBar);
    }
    return m_statusBar;
}

// ---- building

void Form::place(QLayout *into, const QString &caption, const QString &name, QWidget *widget)
{
    if (!name.isEmpty())
        widget->setObjectName(name);
    if (!into)
        into = m_body;
    QLabel *label = nullptr;
    if (!caption.isEmpty()) {
        label = new QLabel(caption);
        label->setBuddy(widget);
        if (!name.isEmpty())
            label->setObjectName(name + QStringLiteral("Label"));
    }
    if (auto *fields = qobject_cast<QFormLayout *>(into)) {
        if (label)
            fields->addRow(label, widget);
        else
            fields->addRow(widget);
        return;
    }
    if (label)
        into->addWidget(label);
    into->addWidget(widget);
}

QHBoxLayout *Form::addRow(QBoxLayout *into)
{
    auto *row = new QHBoxLayout;
    (into ? into : m_body)->addLayout(row);
    return row;
}

QFormLayout *Form::addFields(QBoxLayout *into)
{
    auto *fields = new QFormLayout;
    (into ? into : m_body)->addLayout(fields);
    return fields;
}

QGroupBox *Form::addGroup(const QString &caption, const QString &name, QBoxLayout *into)
{
    auto *group = new QGroupBox(caption);
    group->setObjectName(name);
    new QVBoxLayout(group);
    (into ? into : m_body)->addWidget(group);
    return group;
}

QTabWidget *Form::addTabs(QLayout *into, const QString &name) { return add(into, {}, name, new QTabWidget); }

QWidget *Form::addPage(QTabWidget *tabs, const QString &caption, const QString &name)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    new QVBoxLayout(page);
    tabs->addTab(page, caption);
    return page;
}

QVBoxLayout *Form::boxOf(QWidget *container) { return qobject_cast<QVBoxLayout *>(container->layout()); }

QLabel *Form::addLabel(QLayout *into, const QString &text, const QString &name)
{
    auto *label = new QLabel(text);
    place(into, {}, name, label);
    return label;
}

QPushButton *Form::addButton(QLayout *into, const QString &caption, const QString &name, std::function<void()> onClick)
{
    auto *button = new QPushButton(caption);
    button->setAutoDefault(false);
    // A picker's "..." is a small button beside its box.
    if (caption == QLatin1String("...")) {
        const int side = button->fontMetrics().height() + 10;
        button->setFixedWidth(std::max(side, button->fontMetrics().horizontalAdvance(caption) + 14));
    }
    place(into, {}, name, button);
    if (onClick)
        connect(button, &QPushButton::clicked, this, [action = std::move(onClick)] { action(); });
    if (const int key = captionKey(caption))
        bindKey(key, button);
    return button;
}

QLineEdit *Form::addEdit(QLayout *into, const QString &caption, const QString &name)
{
    return add(into, caption, name, new QLineEdit);
}

NumberEdit *Form::addNumberEdit(QLayout *into, const QString &caption, const QString &name)
{
    return add(into, caption, name, new NumberEdit);
}

DateEdit *Form::addDateEdit(QLayout *into, const QString &caption, const QString &name)
{
    return add(into, caption, name, new DateEdit);
}

QCheckBox *Form::addCheck(QLayout *into, const QString &caption, const QString &name)
{
    return add(into, {}, name, new QCheckBox(caption));
}

QComboBox *Form::addCombo(QLayout *into, const QString &caption, const QString &name, const QStringList &items)
{
    auto *combo = add(into, caption, name, new QComboBox);
    combo->addItems(items);
    return combo;
}

RadioGroup *Form::addRadioGroup(QLayout *into, const QString &caption, const QString &name, const QStringList &items)
{
    auto *group = add(into, {}, name, new RadioGroup(caption));
    group->setItems(items);
    return group;
}

QPlainTextEdit *Form::addMemo(QLayout *into, const QString &caption, const QString &name)
{
    return add(into, caption, name, new QPlainTextEdit);
}

Grid *Form::addGrid(QLayout *into, const QString &name)
{
    auto *grid = add(into, {}, name, new Grid);
    if (auto *box = qobject_cast<QBoxLayout *>(into ? into : m_body))
        box->setStretchFactor(grid, 1);
    return grid;
}

Navigator *Form::addNavigator(QLayout *into, const QString &name)
{
    return add(into, {}, name, new Navigator);
}

}  // namespace ui
