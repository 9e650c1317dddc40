#pragma once

// Entry boxes with the system's input rules.

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace ui {

// A box for a number: a key is taken only when it keeps the text a number in the making
// (digits, one decimal point, a minus in front). Any other key is dropped with
// "Not a valid part of a number."; a minus anywhere but the front with
// "'-' is only allowed at beginning of number.". Control keys, clipboard keys and text set by
// the program are not checked.
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget *parent = nullptr);

    // The number typed; 0 when the box is empty or holds no number.
    double value() const;
    // An amount box also drops a key that would take the amount beyond what the books hold
    // (money::kLargestAmount), with money::tooLargeText().
    void limitToAmounts(bool on = true) { m_amounts = on; }
    // Shows a value through a display mask ("0.00" unless told).
    void setValue(double value, const QString &mask = QStringLiteral("0.00"));

    static QString notANumberText();
    static QString minusFirstText();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_amounts = false;
};

// A date box with a calendar drop-down. Its display mask is in the system's form
// ("dd mmm yyyy", "d mmmm yyyy"); month names are English whatever the machine's locale.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    void setMask(const QString &mask);
    QString mask() const { return m_mask; }
    // The date as shown ("05 Mar 2024").
    QString shownText() const;

    // The mask in Qt's display-format letters.
    static QString qtDisplayFormat(const QString &mask);

private:
    QString m_mask;
};

// A group of radio buttons with one chosen item, counted from 0 (-1 when none is).
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(const QString &caption, QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    QStringList items() const;
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton *button(int index) const;

Q_SIGNALS:
    // The user or the program chose another item.
    void itemIndexChanged(int index);

private:
    QButtonGroup *m_group;
    QList<QRadioButton *> m_buttons;
};

}  // namespace ui
