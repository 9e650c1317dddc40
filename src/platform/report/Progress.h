#pragma once

// The small window a report shows while its pages are laid out (Report::setShowsProgress): its
// title is the report's, it opens in the middle of the screen and names the page being laid
// out, and it closes when the pages are done. Laying out runs on the caller's thread without an
// event loop, so each change paints at once.

#include <QWidget>

class QLabel;

namespace report {

class RenderProgress : public QWidget {
    Q_OBJECT

public:
    explicit RenderProgress(const QString &title);

    void setPage(int pageNumber);
    QString text() const;

private:
    QLabel *m_label;
};

}  // namespace report
