#pragma once

// What the file choosers of the imports share (the customer import's and the price-list
// load's): below the lists that the chooser itself lays out, a path box with "&Browse" (the
// desktop's file dialog, through the chooser service) and the "Con&firm" / "&Cancel" row.
// "Con&firm" with a path sets bFileSel and sFileLoc (the path trimmed); with an empty box it
// warns "No file selected." - and closes either way. "&Cancel" (and Escape) closes with bFileSel
// false. A click or a double click on a file of the file list puts its full path in the box.

#include "Form.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace ui {

class PathChooser : public Form {
    Q_OBJECT
public:
    // Results.
    bool bFileSel = false;
    QString sFileLoc;

    QLineEdit *Edit1 = nullptr;
    QPushButton *BrowseBtn = nullptr;
    QPushButton *ConfirmBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    static QString noFileText() { return QStringLiteral("No file selected."); }

protected:
    // `filter` is the file dialog's filter, in the system's form (ui::FileRequest).
    PathChooser(QWidget *parent, const QString &filter);

    // Adds the path box with "&Browse", then the Confirm / Cancel row, below what is placed.
    void addPathAndButtons();
    // Lists the files of a folder in a file list (its full paths kept for the box), and makes it
    // the folder the file dialog starts in.
    void listFiles(QListWidget *list, const QString &folder);
    // Makes a file list put the path of the file chosen in it into the box.
    void takePathsFrom(QListWidget *list);

private:
    void BrowseBtnClick();
    void ConfirmBtnClick();

    QString m_filter;
    QString m_folder;
};

}  // namespace ui
