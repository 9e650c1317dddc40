/*
 * Shows a small window that packs the database and reports how it went. "Proceed" runs GetTables,
 * which opens the books and hands them to packTables with an observer that turns steps into
 * progress and a failure into status text. The run is one blocking call, so the window is
 * repainted through the display while it lasts. The enabled state of ExitBtn doubles as the flag
 * that a run is on.
 */
#include "KDWRbld.h"

#include "IndexRebuild.h"
#include "RunDisplay.h"

#include "platform/ui/StatusBar.h"

#include <QGuiApplication>

TKDWDBRebuildForm::TKDWDBRebuildForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Optimising Corvanes Database"));
    // A tool window without title-bar buttons: "Exit" is the way out.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(1220);
    resize(460, 230);

    Label1 = addLabel(body(),
                      QStringLiteral("This utility allows you to provide more space on the disk drive.  Make sure no one "
                                     "else is using any of the Corvane systems when you run this utility and also make "
                                     "sure you have backed up the database first"),
                      QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    ProgressBar1 = add(body(), {}, QStringLiteral("ProgressBar1"), new QProgressBar);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    body()->addStretch();
    auto *buttons = addRow();
    buttons->addStretch();
    ProceedBtn = addButton(buttons, QStringLiteral("Proceed"), QStringLiteral("ProceedBtn"), [this] { GetTables(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    // The guard reads the button's state, so disabling ExitBtn in GetTables also refuses a close
    // that comes by another route.
    refuseCloseWhile([this] { return !ExitBtn->isEnabled(); }, QStringLiteral("Please wait....rebuilding database."),
                     ui::MsgKind::Information);

    statusBar()->addPanel(140);
    statusBar()->addPanel();
    statusBar()->setText(0, QStringLiteral("Rebuild database"));
}

void TKDWDBRebuildForm::GetTables()
{
    class Observer : public maintenance::PackObserver {
    public:
        Observer(TKDWDBRebuildForm &form, maintenance::RunDisplay &display) : m_form(form), m_display(display) {}
        void tableFailed(const maintenance::ListEntry &entry, const db::Error &error) override
        {
            Q_UNUSED(error)
            m_form.statusBar()->setText(1, failedOnText(entry.fileName));
            m_display.paint(true);
        }
        void advanced(int steps) override
        {
            // Two steps a table take the bar from 0 to 100 after 50 tables; QProgressBar ignores a
            // value beyond its range, so further tables leave it full.
            m_form.ProgressBar1->setValue(m_form.ProgressBar1->value() + steps);
            m_display.paint();
        }

    private:
        TKDWDBRebuildForm &m_form;
        maintenance::RunDisplay &m_display;
    };

    ExitBtn->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    statusBar()->setText(1, QStringLiteral("Please wait....rebuilding database."));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    // No label or bar is handed over, since the observer sets the status panel and the bar itself
    // and needs the display only for painting.
    maintenance::RunDisplay display(nullptr, nullptr);
    display.paint(true);
    Observer observer(*this, display);
    db::Database books = db::Database::forAlias(QStringLiteral("KDW"));
    // Books that did not open are never packed, and end with the same failure text as a pack that
    // failed.
    const bool packed = books.isOpen() && maintenance::packTables(books, observer);
    statusBar()->setText(1, packed ? successText() : failureText());
    QGuiApplication::restoreOverrideCursor();
    ExitBtn->setEnabled(true);
}
