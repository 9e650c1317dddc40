/*
 * Runs the index rebuild inside the click on "OK" and shows its course. RebuildIndexes opens the
 * books and passes them with a local observer to rebuildIndexes, which reports back through it:
 * the table's text goes to TableLabel by way of RunDisplay, the steps go to the bar, and a failure
 * opens its message. The result then sets the closing line in StatusLabel.
 */
#include "NdxRbld.h"

#include "IndexRebuild.h"
#include "RunDisplay.h"

#include <QGuiApplication>

TRebuildIndexForm::TRebuildIndexForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Rebuild Database Indexes"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(1130);
    keepNoPlacement();
    resize(480, 260);

    Label1 = addLabel(body(), QStringLiteral("Use this form to clear up indexes that have become corrupted."),
                      QStringLiteral("Label1"));
    Label2 = addLabel(body(), QStringLiteral("Make sure no one else is using the database and back it up"),
                      QStringLiteral("Label2"));
    Label3 = addLabel(body(), QStringLiteral("before you start."), QStringLiteral("Label3"));
    body()->addSpacing(8);
    StatusLabel = addLabel(body(), {}, QStringLiteral("StatusLabel"));
    TableLabel = addLabel(body(), {}, QStringLiteral("TableLabel"));
    ProgressBar1 = add(body(), {}, QStringLiteral("ProgressBar1"), new QProgressBar);
    ProgressBar1->setRange(0, maintenance::indexRebuildSteps());
    ProgressBar1->setTextVisible(false);
    body()->addStretch();

    auto *buttons = addRow();
    buttons->addStretch();
    OKBtn = addButton(buttons, QStringLiteral("OK"), QStringLiteral("OKBtn"), [this] { RebuildIndexes(); });
    OKBtn->setDefault(true);
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { close(); });
    ExitBtn = addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

// Clears the display on the first activation alone, so that coming back from a message box leaves
// the bar and the closing line of a run in place.
void TRebuildIndexForm::formActivate(bool first)
{
    if (!first)
        return;
    ProgressBar1->setVisible(false);
    StatusLabel->clear();
    TableLabel->clear();
}

void TRebuildIndexForm::RebuildIndexes()
{
    class Observer : public maintenance::RebuildObserver {
    public:
        Observer(TRebuildIndexForm &form, maintenance::RunDisplay &display) : m_form(form), m_display(display) {}
        void tableStarted(const maintenance::RebuildEntry &entry) override { m_display.show(entry.statusText); }
        void tableFailed(const maintenance::RebuildEntry &entry, const db::Error &error) override
        {
            Q_UNUSED(error)
            m_form.TableLabel->setText(QStringLiteral("Failed!"));
            // The wait cursor is taken off for the message and put back after it, which keeps the
            // override cursors balanced for the restore at the end of the run.
            QGuiApplication::restoreOverrideCursor();
            ui::ask(ui::MsgKind::Error, entry.failureMessage, {ui::Answer::Ok});
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        }
        void advanced(int steps) override
        {
            // Adds raw steps to the bar, whose range is the sum of the list's steps and not the
            // thousand of RunDisplay::progress. That is why the display gets no bar.
            m_form.ProgressBar1->setValue(m_form.ProgressBar1->value() + steps);
            m_display.paint();
        }

    private:
        TRebuildIndexForm &m_form;
        maintenance::RunDisplay &m_display;
    };

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    StatusLabel->setText(QStringLiteral("Please wait...rebuilding."));
    ProgressBar1->setRange(0, maintenance::indexRebuildSteps());
    // Needed for a second run: it would otherwise count on from the last value, and QProgressBar
    // ignores values above its maximum.
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    maintenance::RunDisplay display(TableLabel, nullptr);
    // Forced, because the display's clock has only just started and an ordinary paint would be
    // skipped, leaving the waiting text unseen.
    display.paint(true);
    Observer observer(*this, display);
    db::Database books = db::Database::forAlias(QStringLiteral("KDW"));
    // Books that cannot be opened are treated as in use and end with the same message.
    const maintenance::RebuildResult result = books.isOpen() ? maintenance::rebuildIndexes(books, observer)
                                                             : maintenance::RebuildResult::InUse;
    TableLabel->clear();
    StatusLabel->setText(result == maintenance::RebuildResult::Complete ? completeText() : notCompleteText());
    QGuiApplication::restoreOverrideCursor();
    if (result == maintenance::RebuildResult::InUse)
        ui::ask(ui::MsgKind::Error, inUseText(), {ui::Answer::Ok}, 1);
}
