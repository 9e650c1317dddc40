/*
 * Keeps the page counter visible during a layout by sizing the window once and painting each new
 * number directly.
 */
#include "Progress.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace report {

RenderProgress::RenderProgress(const QString &title)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("RenderProgress"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    // Reserves room for four digits plus 8 pixels, so the label need not grow as the numbers get
    // longer.
    m_label->setMinimumWidth(m_label->fontMetrics().horizontalAdvance(QStringLiteral("Generating page 0000")) + 8);
    layout->addWidget(m_label);
    // The first text goes in before adjustSize(), because the centring below uses the final size.
    setPage(1);
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void RenderProgress::setPage(int pageNumber)
{
    m_label->setText(QStringLiteral("Generating page %1").arg(pageNumber));
    if (isVisible())
        m_label->repaint();
}

QString RenderProgress::text() const { return m_label->text(); }

}  // namespace report
