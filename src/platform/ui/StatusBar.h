#pragma once

// The status bar at the foot of a form: panels of text side by side, counted from 0. A panel
// can show the date and time through a mask, refreshed by a timer while the form is open.

#include <QFrame>
#include <QList>

class QLabel;
class QTimer;

namespace ui {

class StatusBar : public QFrame {
    Q_OBJECT
public:
    explicit StatusBar(QWidget *parent = nullptr);

    // A panel of the given width in pixels; a width of 0 or less takes the rest of the bar.
    int addPanel(int width = 0);
    int panelCount() const { return int(m_panels.size()); }
    void setText(int panel, const QString &text);
    QString text(int panel) const;
    QLabel *panel(int panel) const { return m_panels.value(panel); }

    // Shows now's date and time in a panel through a mask ("dd mmmm yyyy", "hh:nn:ss"),
    // refreshed every `intervalMs`.
    void showClock(int panel, const QString &mask, int intervalMs = 1000);
    void stopClock();

private:
    void tick();

    QList<QLabel *> m_panels;
    QTimer *m_timer = nullptr;
    int m_clockPanel = -1;
    QString m_clockMask;
};

}  // namespace ui
