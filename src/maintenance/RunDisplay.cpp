/*
 * Keeps a window painted while a run blocks its event handler, with repaints limited by a shared
 * clock.
 */
#include "RunDisplay.h"

#include <QCoreApplication>

namespace maintenance {

void RunDisplay::show(const QString &text)
{
    if (m_status) {
        m_status->setText(text);
        m_status->repaint();
    }
    paint();
}

void RunDisplay::progress(qint64 done, qint64 total)
{
    if (!m_bar)
        return;
    m_bar->setMaximum(1000);
    // Multiplied first, as whole-number division would lose the fraction: 250 of 2000 gives 125.
    m_bar->setValue(total > 0 ? int(done * 1000 / total) : 0);
    paint();
}

void RunDisplay::paint(bool now)
{
    if (!now && m_clock.elapsed() < 100)
        return;
    m_clock.restart();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace maintenance
