#pragma once

// The index rebuild window "Rebuild Database Indexes": "OK" recreates the index tags of the
// tables of the rebuild list (IndexRebuild.h), with the books to itself, table by table with its
// status text; a table that fails shows "Failed!" and its message and stops the run. Nothing is
// disabled during a run, and "OK" starts again from the first table. It keeps no window
// placement: it opens centred on its opener.

#include "platform/ui/Form.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

class TRebuildIndexForm : public ui::Form {
    Q_OBJECT
public:
    explicit TRebuildIndexForm(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *StatusLabel;  // the overall line
    QLabel *TableLabel;   // the line of the table being rebuilt
    QProgressBar *ProgressBar1;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    QPushButton *ExitBtn;

    void RebuildIndexes();

    static QString inUseText() { return QStringLiteral("Unable to rebuild indexes.  Make sure no one is using the database!"); }
    static QString completeText() { return QStringLiteral("Rebuild complete."); }
    static QString notCompleteText() { return QStringLiteral("Rebuild did not complete."); }

protected:
    void formActivate(bool first) override;
};
