#pragma once

// How the statement dialogs hand a statement to the user: one preview per title ("The preview
// is already active.  Reselect it." with two beeps when it is open), else the page previewed or
// printed. A statement that cannot be read shows the database's own message.
//
//     reports::showStatement(this, TTrialBalanceReport::title(), print,
//                            [&](db::Error *error) { return report.prepare(db, from, to, error); });

#include "platform/db/Database.h"
#include "platform/report/Report.h"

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

}  // namespace reports
