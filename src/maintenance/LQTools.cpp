/*
 * Builds the tools menu from one table: toolsMenuEntries pairs a caption and an object name with a
 * function that opens a window. The constructor turns the entries into buttons in table order,
 * then looks the named members up again by object name. A click runs the entry's function, which
 * blocks in a modal window until that window is closed, with the menu still open behind it. The
 * export entry also hands on iCoyCode, so the opener must set it before a button is clicked.
 */
#include "LQTools.h"

#include "KDWRbld.h"
#include "LQClrYr.h"
#include "LQImpKDW.h"
#include "LQKDWExp.h"
#include "LQArRes.h"
#include "LQArchiv.h"
#include "NdxRbld.h"

#include <QFrame>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QStyle>

namespace maintenance {

namespace {

// The window lives on the stack, so its fields are gone once the modal run returns and the next
// click starts with a fresh one. Window must be constructible from a parent widget pointer.
template <typename Window>
void openWindow(TLQToolsForm &menu)
{
    Window window(&menu);
    ui::runModal(&window);
}

}  // namespace

const QList<ToolsMenuEntry> &toolsMenuEntries()
{
    static const QList<ToolsMenuEntry> entries{
        {QStringLiteral("Backup entire system"), QStringLiteral("BackupBtn"), &openWindow<TLQArchiveForm>},
        {QStringLiteral("Recover system"), QStringLiteral("RecoverBtn"), &openWindow<TRestoreArchiveForm>},
        {QStringLiteral("Repair database"), QStringLiteral("RepairBtn"), &openWindow<TRebuildIndexForm>},
        {QStringLiteral("Clear previous year(s)"), QStringLiteral("ClearYearBtn"), &openWindow<TClearPrevYearForm>},
        {QStringLiteral("Defrag database"), QStringLiteral("DefragBtn"), &openWindow<TKDWDBRebuildForm>},
        {QStringLiteral("Export transactions"), QStringLiteral("ExportBtn"),
         [](TLQToolsForm &menu) {
             TExportKDWForm window(&menu);
             // Set before runModal, because the window works on this company from its first
             // activation on.
             window.iCoyCode = menu.iCoyCode;
             ui::runModal(&window);
         }},
        {QStringLiteral("Import transactions"), QStringLiteral("ImportBtn"), &openWindow<TImportKDWForm>},
    };
    return entries;
}

}  // namespace maintenance

TLQToolsForm::TLQToolsForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Corvanes Tallyvane - Tools"));
    // No system menu or close box: "Back" leaves the menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(1120);
    resize(620, 460);

    auto *row = addRow();
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("ButtonPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    // Without its own background the panel would let the painted picture show through between the
    // buttons.
    panel->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(panel);
    column->setSpacing(8);
    for (const maintenance::ToolsMenuEntry &entry : maintenance::toolsMenuEntries()) {
        auto *b = new QPushButton(entry.caption);
        b->setObjectName(entry.name);
        b->setMinimumSize(230, 44);
        QFont big = b->font();
        big.setPointSize(big.pointSize() + 2);
        b->setFont(big);
        // An entry with an empty function gets a disabled button and no connection, since calling
        // an empty std::function throws.
        b->setEnabled(bool(entry.open));
        if (entry.open)
            connect(b, &QPushButton::clicked, this, [this, open = entry.open] { open(*this); });
        column->addWidget(b);
        m_buttons << b;
    }
    column->addStretch();
    row->addWidget(panel);
    row->addStretch(1);
    auto *right = new QVBoxLayout;
    BackBtn = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"));
    BackBtn->setObjectName(QStringLiteral("BackBtn"));
    BackBtn->setMinimumSize(90, 36);
    connect(BackBtn, &QPushButton::clicked, this, [this] { close(); });
    right->addWidget(BackBtn);
    right->addStretch();
    row->addLayout(right);

    // These names must match the second column of toolsMenuEntries exactly; a renamed or removed
    // entry leaves its member null.
    BackupBtn = button(QStringLiteral("BackupBtn"));
    RecoverBtn = button(QStringLiteral("RecoverBtn"));
    RepairBtn = button(QStringLiteral("RepairBtn"));
    ClearYearBtn = button(QStringLiteral("ClearYearBtn"));
    DefragBtn = button(QStringLiteral("DefragBtn"));
    ExportBtn = button(QStringLiteral("ExportBtn"));
    ImportBtn = button(QStringLiteral("ImportBtn"));
}

// Searches the table's buttons alone, so "BackBtn" gives null like an unknown name.
QPushButton *TLQToolsForm::button(const QString &name) const
{
    for (QPushButton *b : m_buttons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

void TLQToolsForm::paintEvent(QPaintEvent *event)
{
    // The background picture, stretched over the whole window: a sky of the program's blues
    // with a light in its upper right.
    Q_UNUSED(event)
    QPainter p(this);
    QLinearGradient sky(rect().topLeft(), rect().bottomRight());
    sky.setColorAt(0.0, QColor(28, 62, 110));
    sky.setColorAt(0.55, QColor(58, 112, 170));
    sky.setColorAt(1.0, QColor(140, 186, 222));
    p.fillRect(rect(), sky);
    // The light fades to full transparency at its radius and leaves the sky beyond it unchanged.
    // At 620 by 460 its centre is near (484, 101) and its radius 341.
    QRadialGradient light(QPointF(width() * 0.78, height() * 0.22), std::max(width(), height()) * 0.55);
    light.setColorAt(0.0, QColor(255, 255, 255, 110));
    light.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(rect(), light);
}
