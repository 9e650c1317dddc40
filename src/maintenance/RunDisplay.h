#pragma once

// What the maintenance windows share while a run works in their event handler: the status line
// and the progress bar repainted as it goes, with the window kept painted (but not taking
// clicks or keys) at most every tenth of a second.

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>

namespace maintenance {

class RunDisplay {
public:
    RunDisplay(QLabel *status, QProgressBar *bar) : m_status(status), m_bar(bar) { m_clock.start(); }

    void show(const QString &text);
    // Bytes (or steps) done of all, on a bar of a thousand steps.
    void progress(qint64 done, qint64 total);
    // Paints what changed, unless it painted a moment ago.
    void paint(bool now = false);

private:
    QLabel *m_status;
    QProgressBar *m_bar;
    QElapsedTimer m_clock;
};

}  // namespace maintenance
