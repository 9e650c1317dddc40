#pragma once

// How the statement dialogs hand a statement to the user: one preview per title ("The preview
// is already active.  Reselect it." with two beeps when it is open), else the page previewed or
// printed. A statement that cannot be read shows the database's own message.
//
//     reports::showStatement(this, TTrialBalanceReport::title(), print,
//                            [&](db::Error *error) { return report.prepare(db, from, to, error); });

#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace reports {

QString previewActiveText();  // "The preview is already active.  Reselect it."
QString previewStillActiveText();  // "The preview is still active.  Close it."

// False when nothing was shown (a preview already open, a failed read, a cancelled printer).
bool showStatement(QWidget *parent, const QString &title, bool print,
                   const std::function<std::unique_ptr<report::Report>(db::Error *)> &make);

// The controls of a statement dialog, built in its form: the two dates (long date mask) on one
// row under their captions, then Print, Pre&View (the default), "F1 - help" and E&xit. The
// title bar gets no system menu, so E&xit is the way out. `show` previews or prints.
struct StatementControls {
    ui::DateEdit *from = nullptr;  // "FromDatePicker"
    ui::DateEdit *to = nullptr;    // "ToDatePicker"
    QPushButton *print = nullptr;  // "PrintBtn"
    QPushButton *preview = nullptr;  // "PreviewBtn"
    QPushButton *exit = nullptr;   // "ExitBtn"
    QLabel *help = nullptr;        // "HelpLabel"
};
StatementControls addStatementControls(ui::Form &form, const QString &fromCaption, const QString &toCaption,
                                       const std::function<void(bool print)> &show);

// The dates set back to the current financial year up to today.
void showCurrentYear(ui::DateEdit *from, ui::DateEdit *to);

// Whether a statement dialog may close: not while the preview of its title is open ("The
// preview is still active.  Close it." with two beeps).
bool statementDialogCanClose(const QString &title);

}  // namespace reports
