#pragma once

// F1 help. Each form names a help context in one of two help books: the main book and the
// stock module's book. Where a book lives is a setting in KDWCash.ini, section [Help]:
//
//     [Help]
//     MainFile=/usr/share/tallyvane/help/TVHelp60.chm
//     StockFile=/usr/share/tallyvane/help/ZEMHelp.chm
//
// A relative path is taken inside the program folder (the defaults are "help/TVHelp60.chm"
// and "help/ZEMHelp.chm"). A setting holding "%1" names one page per context, the context
// number put in its place ("help/main/%1.html", "https://example.org/help/%1"). When the
// book is not there, a plain message says so.

#include <QString>
#include <QUrl>

#include <functional>

namespace help {

enum class Book { Main, Stock };

// The setting's key and default.
QString settingKey(Book book);
QString defaultLocation(Book book);

// Where the page of a context is, or an empty URL when the book is not installed.
QUrl location(Book book, int context);

// Opens the page of a context; shows "Help is not installed." and returns false when the book
// is missing or cannot be opened.
bool show(Book book, int context);

// The text shown when there is no help.
QString notInstalledText();

// Tests: what opens a help page (the desktop's viewer by default). Returns the one replaced.
using Viewer = std::function<bool(const QUrl &)>;
Viewer installViewer(Viewer viewer);

}  // namespace help
