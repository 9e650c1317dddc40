/*
 * Lays labels out in a row and addresses each by its index in m_panels. One timer, made by the
 * first showClock and kept for later calls, drives a single clock panel. Its ticks write through
 * setText, as callers do, and change nothing while m_clockPanel is -1.
 */
#include "StatusBar.h"

#include "Format.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace ui {

StatusBar::StatusBar(QWidget *parent) : QFrame(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
}

int StatusBar::addPanel(int width)
{
    auto *label = new QLabel(this);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setObjectName(QStringLiteral("Panel%1").arg(m_panels.size()));
    auto *box = static_cast<QHBoxLayout *>(layout());
    if (width > 0) {
        label->setFixedWidth(width);
        box->addWidget(label);
    } else {
        box->addWidget(label, 1);
    }
    m_panels << label;
    return int(m_panels.size()) - 1;
}

void StatusBar::setText(int panel, const QString &text)
{
    // Missing panels are added as stretching ones until the index exists: panel 2 on an empty bar
    // makes 0, 1 and 2.
    while (panel >= m_panels.size())
        addPanel();
    m_panels[panel]->setText(text);
}

QString StatusBar::text(int panel) const
{
    const QLabel *label = m_panels.value(panel);
    return label ? label->text() : QString();
}

void StatusBar::showClock(int panel, const QString &mask, int intervalMs)
{
    m_clockPanel = panel;
    m_clockMask = mask;
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &StatusBar::tick);
    }
    m_timer->start(intervalMs);
    // Filled at once, as the first timeout comes only after a full interval.
    tick();
}

void StatusBar::stopClock()
{
    if (m_timer)
        m_timer->stop();
    m_clockPanel = -1;
}

void StatusBar::tick()
{
    if (m_clockPanel >= 0)
        setText(m_clockPanel, formatDateTime(QDateTime::currentDateTime(), m_clockMask));
}

}  // namespace ui
