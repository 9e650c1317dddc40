/*
 * Finds a help page from the settings and opens it. show() gets a URL from location(), hands it to
 * the installed viewer or else the desktop, and tells the user when there is no URL or it does not
 * open. The settings are consulted at each call.
 */
#include "Help.h"

#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"
#include "platform/ui/Messages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace help {

namespace {
Viewer &viewer()
{
    static Viewer v;
    return v;
}
}  // namespace

QString settingKey(Book book) { return book == Book::Stock ? QStringLiteral("StockFile") : QStringLiteral("MainFile"); }

QString defaultLocation(Book book)
{
    return book == Book::Stock ? QStringLiteral("help/ZEMHelp.chm") : QStringLiteral("help/TVHelp60.chm");
}

QString notInstalledText() { return QStringLiteral("Help is not installed."); }

QUrl location(Book book, int context)
{
    const ini::IniFile settings(paths::kdwCashIni());
    QString where = settings.readString(QStringLiteral("Help"), settingKey(book), defaultLocation(book)).trimmed();
    if (where.isEmpty())
        return {};
    where.replace(QLatin1String("%1"), QString::number(context));
    // An address goes back untested, while a path is checked below, so that a missing page counts
    // as no help.
    if (where.contains(QLatin1String("://")))
        return QUrl(where);
    if (QDir::isRelativePath(where))
        where = QDir(paths::programFolder()).filePath(where);
    if (!QFileInfo::exists(where))
        return {};
    return QUrl::fromLocalFile(where);
}

bool show(Book book, int context)
{
    const QUrl url = location(book, context);
    const bool opened = url.isValid() && !url.isEmpty()
                        && (viewer() ? viewer()(url) : QDesktopServices::openUrl(url));
    if (!opened)
        ui::showMessage(notInstalledText());
    return opened;
}

// Installing an empty Viewer brings the desktop's back, since show() tests it before calling.
Viewer installViewer(Viewer v)
{
    Viewer previous = std::move(viewer());
    viewer() = std::move(v);
    return previous;
}

}  // namespace help
