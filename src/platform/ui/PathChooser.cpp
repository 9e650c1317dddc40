/*
 * Gives a file chooser its path box, its buttons and its file lists. Clicks in a list and the file
 * dialog only fill Edit1; confirming copies its text into the results and closes the form.
 */
#include "PathChooser.h"

#include "Choosers.h"
#include "Messages.h"

#include <QDir>
#include <QFileInfo>

namespace ui {

namespace {

// An item shows the bare file name and carries the full path under this role.
constexpr int kPathRole = Qt::UserRole;

}  // namespace

PathChooser::PathChooser(QWidget *parent, const QString &filter) : Form(parent), m_filter(filter) {}

void PathChooser::addPathAndButtons()
{
    auto *pathRow = addRow();
    Edit1 = addEdit(pathRow, {}, QStringLiteral("Edit1"));
    BrowseBtn = addButton(pathRow, QStringLiteral("&Browse"), QStringLiteral("BrowseBtn"), [this] { BrowseBtnClick(); });
    highlightOnFocus({Edit1});

    auto *buttons = addRow();
    buttons->addStretch();
    ConfirmBtn = addButton(buttons, QStringLiteral("Con&firm"), QStringLiteral("ConfirmBtn"), [this] { ConfirmBtnClick(); });
    ConfirmBtn->setDefault(true);
    CancelBtn = addButton(buttons, QStringLiteral("&Cancel"), QStringLiteral("CancelBtn"), [this] {
        // Clears what an earlier confirmation may have set.
        bFileSel = false;
        closeWith(mrCancel);
    });
}

// Replaces the list's contents with the folder's files, sorted by name regardless of case;
// subfolders are left out.
void PathChooser::listFiles(QListWidget *list, const QString &folder)
{
    m_folder = folder;
    list->clear();
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        auto *item = new QListWidgetItem(file.fileName(), list);
        item->setData(kPathRole, file.absoluteFilePath());
    }
}

void PathChooser::takePathsFrom(QListWidget *list)
{
    const auto take = [this](QListWidgetItem *item) {
        Edit1->setText(QDir::toNativeSeparators(item->data(kPathRole).toString()));
    };
    connect(list, &QListWidget::itemClicked, this, take);
    connect(list, &QListWidget::itemActivated, this, take);
}

void PathChooser::BrowseBtnClick()
{
    FileRequest request;
    request.title = windowTitle();
    request.filter = m_filter;
    request.folder = m_folder;
    const std::optional<QString> chosen = openFile(request);
    // A dismissed dialog leaves the path box as it was.
    if (!chosen)
        return;
    // Kept as chosen: on a file system that tells cases apart a lower-cased path would name
    // another file, or none.
    Edit1->setText(*chosen);
}

// Both branches close with mrOk, so the caller must test bFileSel, not the result. With an empty
// box sFileLoc keeps its former value.
void PathChooser::ConfirmBtnClick()
{
    const QString path = Edit1->text().trimmed();
    if (path.isEmpty()) {
        bFileSel = false;
        warning(noFileText());
    } else {
        sFileLoc = path;
        bFileSel = true;
    }
    closeWith(mrOk);
}

}  // namespace ui
