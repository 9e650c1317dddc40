/*
 * Maintains the company's booking reasons, with m_mode deciding what the controls and the table's
 * signals may do. Browsing shows the grid's current row; Add and Edit switch the mode through
 * setMode, which locks the grid and opens the panel, and a successful Save or a Cancel brings
 * browsing back. Saving and deleting go through jobs::saveBookingReason and
 * jobs::deleteBookingReason, whose outcome gives the message to show and, after a save, the record
 * to return to. iCoyCode has to be set before the first activation.
 */
#include "POSService.h"

#include "BookingReasons.h"

#include "data/CompanyName.h"

#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QFocusEvent>
#include <QTimer>

using ui::RecordMode;

TPOSServiceForm::TPOSServiceForm(QWidget *parent)
    : ui::Form(parent), ServiceTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("HXSERVICE"))
{
    setWindowTitle(QStringLiteral("Maintain booking reasons for : "));
    resize(620, 460);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Service code"), QStringLiteral("SERVCODE")).width(150);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("SERVDESCR")).width(300).minWidth(300).widening();
    DBGrid1->setTable(&ServiceTable);
    auto *steps = addRow();
    DBNavigator1 = addNavigator(steps, QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&ServiceTable);
    steps->addStretch();

    EditPanel = addGroup(QStringLiteral("  Maintain services "), QStringLiteral("EditPanel"));
    auto *fields = addFields(boxOf(EditPanel));
    CodeEdit = addEdit(fields, QStringLiteral("Code:"), QStringLiteral("CodeEdit"));
    CodeEdit->setMaxLength(30);
    DescEdit = addEdit(fields, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(250);
    DescEdit->setMinimumWidth(360);
    HasMenuCheck = addCheck(boxOf(EditPanel), QStringLiteral("Has standard service set up."), QStringLiteral("HasMenuCheck"));
    HasMenuCheck->setEnabled(false);
    highlightOnFocus({CodeEdit, DescEdit});
    CodeEdit->installEventFilter(this);
    // A code typed that may be saved offers "Save F4" at once; leaving the box says why not.
    connect(CodeEdit, &QLineEdit::textEdited, this, [this] {
        if (m_mode == RecordMode::Adding)
            checkCode(false);
    });

    auto *buttons = addRow();
    AddBtn = addButton(buttons, QStringLiteral("Add F2"), QStringLiteral("AddBtn"), [this] { AddBtnClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit F3"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { CancelBtnClick(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete F6"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); });
    buttons->addStretch();
    BackBtn = addButton(buttons, QStringLiteral("Back"), QStringLiteral("BackBtn"), [this] { close(); });

    ServiceTable.setIndexName(QStringLiteral("COYCODE"));
    // While a reason is being added or edited, a scroll must not overwrite the boxes with the
    // stored row.
    connect(&ServiceTable, &db::Table::afterScroll, this, [this] {
        if (m_mode == RecordMode::Browsing)
            showReason();
    });
    setMode(RecordMode::Browsing);
}

void TPOSServiceForm::formActivate(bool first)
{
    if (!first)
        return;
    const db::Database db = ServiceTable.database();
    setWindowTitle(QStringLiteral("Maintain booking reasons for : ") + data::companyName(db, iCoyCode).value_or(QString()));
    ServiceTable.setRange(iCoyCode);
    ServiceTable.setFilter(QStringLiteral("SERVTYPE = ?"), {jobs::kBookingReasonType});
    if (!ServiceTable.open())
        ui::error(ServiceTable.lastError().cause(), 1);
    setMode(RecordMode::Browsing);
    showReason();
}

void TPOSServiceForm::setMode(RecordMode mode)
{
    // Stored before the controls change: hiding the panel can take the focus from the code box,
    // and the event filter must then already see the new mode, or it would check the code of an
    // entry that is over.
    m_mode = mode;
    const bool browsing = mode == RecordMode::Browsing;
    DBGrid1->setEnabled(browsing);
    DBNavigator1->setEnabled(browsing);
    EditPanel->setVisible(!browsing);
    AddBtn->setEnabled(browsing);
    EditBtn->setEnabled(browsing);
    DeleteBtn->setEnabled(browsing);
    BackBtn->setEnabled(browsing);
    CancelBtn->setEnabled(!browsing);
    // Adding, Save waits for a code that is not taken.
    SaveBtn->setEnabled(mode == RecordMode::Editing);
    // An existing reason's code is locked here; editing changes the description.
    CodeEdit->setEnabled(mode == RecordMode::Adding);
}

void TPOSServiceForm::showReason()
{
    const bool any = ServiceTable.isOpen() && !ServiceTable.isEmpty();
    CodeEdit->setText(any ? ServiceTable.str(QStringLiteral("SERVCODE")) : QString());
    DescEdit->setText(any ? ServiceTable.str(QStringLiteral("SERVDESCR")) : QString());
    const bool hasMenu = any && ServiceTable.integer(QStringLiteral("HASMENU")) == 1;
    HasMenuCheck->setChecked(hasMenu);
    HasMenuCheck->setVisible(hasMenu);
}

// Three results: an empty code turns Save off without a message, a taken one turns it off and is
// reported if say is set, a free one turns it on. The code is looked up trimmed, so " AB " is
// checked as "AB".
bool TPOSServiceForm::checkCode(bool say)
{
    const QString code = CodeEdit->text().trimmed();
    bool ok = !code.isEmpty();
    if (ok && jobs::reasonCodeTaken(ServiceTable.database(), iCoyCode, code)) {
        ok = false;
        if (say) {
            ui::showMessage(jobs::duplicatedReasonMessage(), 1);
            // Back into the box once the focus has finished moving out of it.
            QTimer::singleShot(0, CodeEdit, [this] { CodeEdit->setFocus(); });
        }
    }
    SaveBtn->setEnabled(ok);
    return ok;
}

bool TPOSServiceForm::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the box for another control of the window, not for a message box or another window.
    if (watched == CodeEdit && event->type() == QEvent::FocusOut && m_mode == RecordMode::Adding) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            checkCode(true);
    }
    return ui::Form::eventFilter(watched, event);
}

void TPOSServiceForm::AddBtnClick()
{
    // The mode comes first because a disabled box cannot take the focus, and browsing leaves the
    // code box disabled. Save stays off until checkCode finds a free code.
    setMode(RecordMode::Adding);
    CodeEdit->clear();
    DescEdit->clear();
    HasMenuCheck->hide();
    CodeEdit->setFocus();
}

void TPOSServiceForm::EditBtnClick()
{
    if (!ServiceTable.isOpen() || ServiceTable.isEmpty())
        return;
    setMode(RecordMode::Editing);
    showReason();
    DescEdit->setFocus();
}

void TPOSServiceForm::SaveBtnClick()
{
    // Read before the mode changes: 0 stands for a new record, otherwise the current row's number
    // is passed.
    const qint64 recNo = m_mode == RecordMode::Adding ? 0 : ServiceTable.recNo();
    const jobs::Outcome saved =
        jobs::saveBookingReason(ServiceTable.database(), iCoyCode, recNo, CodeEdit->text(), DescEdit->text());
    if (!saved) {
        ui::showMessage(saved.text(), saved.beeps);
        // The entry stays open with its text, and the focus goes to the box to correct: the code
        // for a duplicate or missing code, the description for other messages.
        if (saved.message == jobs::duplicatedReasonMessage() || saved.message == jobs::reasonCodeMissingMessage())
            CodeEdit->setFocus();
        else
            DescEdit->setFocus();
        return;
    }
    setMode(RecordMode::Browsing);
    // Tries to stand on the saved record, so that a new reason becomes the current row; if that
    // fails, the list is just refreshed.
    if (!ServiceTable.refreshAt(saved.recNo))
        ServiceTable.refresh();
    showReason();
}

void TPOSServiceForm::CancelBtnClick()
{
    // Nothing is written while typing, so showing the current row again is enough to drop the
    // entry.
    setMode(RecordMode::Browsing);
    showReason();
}

void TPOSServiceForm::DeleteBtnClick()
{
    if (!ServiceTable.isOpen() || ServiceTable.isEmpty())
        return;
    const jobs::Outcome deleted = jobs::deleteBookingReason(ServiceTable.database(), iCoyCode, ServiceTable.recNo());
    if (!deleted)
        ui::showMessage(deleted.text(), deleted.beeps);
    // Refreshes after a refusal too, so the list follows the table either way; once the last
    // reason is gone, showReason empties the boxes.
    ServiceTable.refresh();
    showReason();
}
