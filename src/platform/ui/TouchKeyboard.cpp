/*
 * Builds a grid of buttons from one table of captions and turns each click into key events for the
 * focused widget. The caption is the whole identity of a key: the button's text, its entry in
 * m_keys and what type() interprets. type() looks up its target anew at each call, so the keyboard
 * holds no link to any box.
 */
#include "TouchKeyboard.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

namespace {

const QString kBack = QStringLiteral("Back");
const QString kClear = QStringLiteral("Clear");
const QString kSpace = QStringLiteral("Space");

// The rows of keys, each key one grid column wide unless it is Space.
const QList<QStringList> &rows()
{
    static const QList<QStringList> keys{
        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Back"},
        {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "Clear"},
        {"A", "S", "D", "F", "G", "H", "J", "K", "L", "-", "."},
        {"Z", "X", "C", "V", "B", "N", "M", ",", "/", "Space"},
    };
    return keys;
}

void send(QWidget *to, int key, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // sendEvent delivers before it returns and takes no ownership, so both events can live on the
    // stack and the press is handled before the release.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(to, &release);
}

int keyOf(const QString &caption)
{
    const QChar c = caption.at(0);
    if (c.isLetterOrNumber())
        return c.unicode();  // Qt::Key_A .. Qt::Key_Z and Qt::Key_0 .. Qt::Key_9 are the capitals' codes
    switch (c.unicode()) {
    case '-':
        return Qt::Key_Minus;
    case '.':
        return Qt::Key_Period;
    case ',':
        return Qt::Key_Comma;
    case '/':
        return Qt::Key_Slash;
    default:
        return Qt::Key_unknown;
    }
}

}  // namespace

TouchKeyboard::TouchKeyboard(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    QFont large = font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    large.setBold(true);
    for (int r = 0; r < rows().size(); ++r) {
        const QStringList &row = rows().at(r);
        for (int c = 0; c < row.size(); ++c) {
            const QString caption = row.at(c);
            auto *button = new QPushButton(caption, this);
            button->setObjectName(QStringLiteral("Key") + caption);
            button->setFocusPolicy(Qt::NoFocus);
            // In a dialog push buttons are auto-default, and Enter typed in a box could then press
            // one of these keys.
            button->setAutoDefault(false);
            button->setFont(large);
            button->setMinimumSize(caption.size() > 1 ? 72 : 44, 44);
            connect(button, &QPushButton::clicked, this, [caption] { type(caption); });
            // Space spans columns 9 and 10, so its row of 10 keys fills the same 11 columns as the
            // others.
            grid->addWidget(button, r, c, 1, caption == kSpace ? 2 : 1);
            m_keys.insert(caption, button);
            m_order << caption;
        }
    }
}

void TouchKeyboard::type(const QString &caption)
{
    QWidget *to = QApplication::focusWidget();
    if (!to || caption.isEmpty())
        return;
    if (caption == kBack) {
        send(to, Qt::Key_Backspace, {});
    } else if (caption == kClear) {
        // Ctrl+A has to come first: Backspace then deletes the selection, where on its own it
        // would take one character.
        send(to, Qt::Key_A, {}, Qt::ControlModifier);
        send(to, Qt::Key_Backspace, {});
    } else if (caption == kSpace) {
        send(to, Qt::Key_Space, QStringLiteral(" "));
    } else {
        send(to, keyOf(caption), caption);
    }
}

}  // namespace ui
