#pragma once

// Entry boxes with the system's input rules.

#include <QClipboard>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>

class QAction;
class QButtonGroup;
class QRadioButton;

namespace ui {

// What every entry box does when the focus comes to it: a box the program or the user moves
// into (by Tab, by a click, when its window opens with it) has its whole text selected, so
// typing replaces the value shown; a box that had the focus when its window was left keeps its
// cursor when the window is active again.
class SelectOnFocus {
public:
    void focusIn(QLineEdit *edit, Qt::FocusReason reason);
    void focusOut(Qt::FocusReason reason);
    // A click that gave the focus selects all when the button is released, unless the click
    // dragged a selection of its own.
    void mouseReleased(QLineEdit *edit);

private:
    bool m_keepCursor = false;
    bool m_selectOnRelease = false;
};

// A box for a code the program may propose (a default account): its whole text is selected
// when the focus comes to it, a click included, so that typing replaces the code shown rather
// than running on from it.
class CodeEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CodeEdit(QWidget *parent = nullptr) : QLineEdit(parent) {}

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SelectOnFocus m_select;
};

// A box for a number: a key is taken only when it keeps the text a number in the making
// (digits, one decimal point, a minus in front). Any other key is refused with
// "Not a valid part of a number."; a minus anywhere but the front with
// "'-' is only allowed at beginning of number.". A refusal is a beep and its text in a hint at
// the box (ui::hint): nothing waits for an answer, so the keys typed after a refused key still
// reach the box. A thousands separator typed after a digit of the whole part ("5,920.00") is
// taken as one and left out of the text; a pasted text is taken when the result is a number
// (its thousands separators left out), else refused as a key is; text is not dropped in. Control keys and
// text set by the program are not checked. The text is selected when the focus comes to the
// box and when the program puts a new value into the box while it has the focus.
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget *parent = nullptr);

    // The number typed; 0 when the box is empty or holds no number.
    double value() const;
    // An amount box also refuses a key (or a paste) that would take the amount beyond what the
    // books hold (money::kLargestAmount), with money::tooLargeText().
    void limitToAmounts(bool on = true) { m_amounts = on; }
    // Shows a value through a display mask ("0.00" unless told).
    void setValue(double value, const QString &mask = QStringLiteral("0.00"));

    // Puts the clipboard's text in at the cursor under the number rule.
    void pasteNumber(QClipboard::Mode mode = QClipboard::Clipboard);

    // Wide enough for an amount in the millions; the box keeps that width.
    QSize sizeHint() const override;

    static QString notANumberText();
    static QString minusFirstText();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The refusal text for `typed` put in at `at` of `rest`, or an empty text.
    static QString refusal(const QString &rest, qsizetype at, QChar typed);

    SelectOnFocus m_select;
    bool m_typing = false;
    bool m_amounts = false;
};

// A date box: the date is shown through the screen's mask ("dd mmm yyyy" unless told, or
// "d mmmm yyyy"; month names English whatever the machine's locale) and typed as a New Zealander writes it, day
// first, in any of the forms ui::parseDate reads ("15/11/2026", "15/11/26", "15-11-2026",
// "15.11.26", "151126", "15 nov 2026"). What was typed is read when the user leaves the box
// (Tab, a click elsewhere, Return, or a key of the screen such as "Save F4"): a date is shown
// again through the mask; a text that is no date ("31/02/2026") is refused with a message, the
// entry is kept and the box keeps the focus, and the click or key that would have left it does
// nothing. An emptied box shows its date again. The button at the right end (or Alt+Down)
// drops a calendar; Up and Down move the date a day.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    void setMask(const QString &mask);
    QString mask() const { return m_mask; }
    QDate date() const;
    void setDate(const QDate &date);
    // The date as shown ("05 Mar 2024").
    QString shownText() const;

    // Reads what was typed. True when the box holds a date (or is unchanged); false, after the
    // refusal message, when the text is no date.
    bool commit();
    void showCalendar();

    // The mask in Qt's display-format letters.
    static QString qtDisplayFormat(const QString &mask);
    static QString notADateText(const QString &typed);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The date changed: by the program, by the calendar, or when a typed date was read.
    void dateChanged(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showDate(const QDate &date);
    int textWidth() const;

    QDate m_date;
    QString m_mask;
    QAction *m_calendarAction;
    SelectOnFocus m_select;
    bool m_refusing = false;
};

// A group of radio buttons with one chosen item, counted from 0 (-1 when none is), in one
// column unless told (setColumns: items go down each column in turn).
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(const QString &caption, QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    QStringList items() const;
    void setColumns(int columns);
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton *button(int index) const;

Q_SIGNALS:
    // The user or the program chose another item.
    void itemIndexChanged(int index);

private:
    void arrange();

    QButtonGroup *m_group;
    QList<QRadioButton *> m_buttons;
    int m_columns = 1;
};

}  // namespace ui
