/*
 * Carries a statement from a dialog to the preview or the printer, and builds the controls those
 * dialogs have in common. The title ties the parts together: it decides whether a new statement
 * may be shown and whether the dialog may close.
 */
#include "StatementOutput.h"

#include "data/CashSummary.h"
#include "platform/report/ReportOutput.h"

#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Messages.h"

#include <QDate>
#include <QHBoxLayout>

namespace reports {

QString previewActiveText() { return QStringLiteral("The preview is already active.  Reselect it."); }
QString previewStillActiveText() { return QStringLiteral("The preview is still active.  Close it."); }

bool showStatement(QWidget *parent, const QString &title, bool print,
                   const std::function<std::unique_ptr<report::Report>(db::Error *)> &make)
{
    // Checked before anything is read, and for a print as well as a preview.
    if (report::previewIsOpen(title)) {
        ui::warning(previewActiveText(), 2);
        return false;
    }
    db::Error error;
    // `make` is called here and not kept, so the caller's function may capture its own locals by
    // reference.
    const std::unique_ptr<report::Report> rpt = make(&error);
    if (!rpt) {
        ui::error(error.cause(), 1);
        return false;
    }
    if (print)
        return report::printStraight(rpt->render(), parent);
    return report::openPreview(rpt->render(), parent) != nullptr;
}

StatementControls addStatementControls(ui::Form &form, const QString &fromCaption, const QString &toCaption,
                                       const std::function<void(bool print)> &show)
{
    // Qt hides a widget when its window flags change, so this belongs in a dialog's construction,
    // before it is shown.
    form.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    StatementControls c;
    auto *dates = form.addRow();
    c.from = form.add(dates, fromCaption, QStringLiteral("FromDatePicker"), new ui::DateEdit);
    c.to = form.add(dates, toCaption, QStringLiteral("ToDatePicker"), new ui::DateEdit);
    c.from->setMask(ui::longDateMask());
    c.to->setMask(ui::longDateMask());
    dates->addStretch();

    auto *buttons = form.addRow();
    // Each button keeps its own copy of `show`, since a click comes long after this call has
    // returned.
    c.print = form.addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [show] { show(true); });
    c.preview = form.addButton(buttons, QStringLiteral("Pre&View"), QStringLiteral("PreviewBtn"), [show] { show(false); });
    c.preview->setDefault(true);
    buttons->addStretch();
    c.help = form.addLabel(buttons, QStringLiteral("F1 - help"), QStringLiteral("HelpLabel"));
    c.exit = form.addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("ExitBtn"), [&form] { form.close(); });
    return c;
}

void showCurrentYear(ui::DateEdit *from, ui::DateEdit *to)
{
    // Today is read once, so both dates belong to the same financial year even around midnight.
    const QDate today = QDate::currentDate();
    to->setDate(today);
    from->setDate(data::financialYearStart(today));
}

bool statementDialogCanClose(const QString &title)
{
    if (!report::previewIsOpen(title))
        return true;
    ui::warning(previewStillActiveText(), 2);
    return false;
}

}  // namespace reports
