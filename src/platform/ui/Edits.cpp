#include "Edits.h"

#include "Format.h"
#include "Messages.h"

#include "platform/money/Money.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui {

// ---- NumberEdit

NumberEdit::NumberEdit(QWidget *parent) : QLineEdit(parent) {}

QString NumberEdit::notANumberText() { return QStringLiteral("Not a valid part of a number."); }
QString NumberEdit::minusFirstText() { return QStringLiteral("'-' is only allowed at beginning of number."); }

double NumberEdit::value() const { return numberOrZero(text()); }

void NumberEdit::setValue(double value, const QString &mask) { setText(formatNumber(value, mask)); }

void NumberEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (command || typed.size() != 1 || !typed.at(0).isPrint()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = typed.at(0);
    // The text the key would be typed into: the selection goes.
    QString rest = text();
    int at = cursorPosition();
    if (hasSelectedText()) {
        at = selectionStart();
        rest.remove(at, selectedText().size());
    }
    QString refusal;
    if (c == QLatin1Char('-')) {
        if (rest.contains(QLatin1Char('-')))
            refusal = notANumberText();
        else if (at != 0)
            refusal = minusFirstText();
    } else if (c == QLatin1Char('.')) {
        if (rest.contains(QLatin1Char('.')))
            refusal = notANumberText();
    } else if (!c.isDigit() || c.unicode() > 0x7F) {
        refusal = notANumberText();
    }
    // Nothing goes in front of a minus.
    if (refusal.isEmpty() && at == 0 && rest.startsWith(QLatin1Char('-')) && c != QLatin1Char('-'))
        refusal = notANumberText();
    if (refusal.isEmpty() && m_amounts) {
        const auto amount = parseNumber(QString(rest).insert(at, c));
        if (amount && !money::fitsTheBooks(*amount))
            refusal = money::tooLargeText();
    }
    if (!refusal.isEmpty()) {
        event->accept();
        showMessage(refusal);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---- DateEdit

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setLocale(QLocale(QLocale::English, QLocale::NewZealand));
    setDate(QDate::currentDate());
    setMask(shortDateMask());
}

void DateEdit::setMask(const QString &mask)
{
    m_mask = mask;
    setDisplayFormat(qtDisplayFormat(mask));
}

QString DateEdit::shownText() const { return formatDate(date(), m_mask); }

QString DateEdit::qtDisplayFormat(const QString &mask) { return qtDateFormat(mask); }

// ---- RadioGroup

RadioGroup::RadioGroup(const QString &caption, QWidget *parent) : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    new QVBoxLayout(this);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            Q_EMIT itemIndexChanged(id);
    });
}

void RadioGroup::setItems(const QStringList &items)
{
    for (QRadioButton *b : std::as_const(m_buttons)) {
        m_group->removeButton(b);
        delete b;
    }
    m_buttons.clear();
    for (const QString &item : items) {
        auto *b = new QRadioButton(item, this);
        if (!objectName().isEmpty())
            b->setObjectName(objectName() + QLatin1Char('_') + QString::number(m_buttons.size()));
        m_group->addButton(b, int(m_buttons.size()));
        layout()->addWidget(b);
        m_buttons << b;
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
    if (QAbstractButton *checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

QRadioButton *RadioGroup::button(int index) const { return m_buttons.value(index); }

}  // namespace ui
