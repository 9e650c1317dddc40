#include "StatementOutput.h"

#include "creditors/ReportOutput.h"

#include "platform/report/Preview.h"
#include "platform/ui/Messages.h"

namespace reports {

QString previewActiveText() { return QStringLiteral("The preview is already active.  Reselect it."); }
QString previewStillActiveText() { return QStringLiteral("The preview is still active.  Close it."); }

bool showStatement(QWidget *parent, const QString &title, bool print,
                   const std::function<std::unique_ptr<report::Report>(db::Error *)> &make)
{
    if (report::previewIsOpen(title)) {
        ui::warning(previewActiveText(), 2);
        return false;
    }
    db::Error error;
    const std::unique_ptr<report::Report> rpt = make(&error);
    if (!rpt) {
        ui::error(error.cause(), 1);
        return false;
    }
    if (print)
        return creditors::printStraight(rpt->render(), parent);
    return report::openPreview(rpt->render(), parent) != nullptr;
}

}  // namespace reports
