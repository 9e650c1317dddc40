#pragma once

// The on-screen keyboard of the touch-screen dialogs: large buttons that type into the box that
// has the focus, exactly as the keys of a keyboard would, so each box keeps its own rules (a
// number box refuses a letter with its hint). The buttons never take the focus themselves, so
// the box being typed in stays focused while the user presses them.
//
//     auto *keys = add(body(), {}, QStringLiteral("TouchKeyboard1"), new ui::TouchKeyboard);
//     keys->key(QStringLiteral("7"))->click();   // types "7" into the focused box
//
// Keys: the digits, the letters (typed as capitals, as stock codes are kept), ".", "-", ",",
// "/", "Space", "Back" (deletes the character before the cursor, or the selected text) and
// "Clear" (empties the box).

#include <QHash>
#include <QWidget>

class QPushButton;

namespace ui {

class TouchKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit TouchKeyboard(QWidget *parent = nullptr);

    // The button of a key by its caption; null when the keyboard has none.
    QPushButton *key(const QString &caption) const { return m_keys.value(caption); }
    QStringList captions() const { return m_order; }

    // Types one key into the widget that has the focus (nothing when none has it).
    static void type(const QString &caption);

private:
    QHash<QString, QPushButton *> m_keys;
    QStringList m_order;
};

}  // namespace ui
