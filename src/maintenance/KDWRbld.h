#pragma once

// The optimiser window "Optimising Corvanes Database": "Proceed" packs the database with the
// books to itself (IndexRebuild.h), its progress walking the optimiser's list, two steps a
// table; the second panel of the status bar carries the run's messages. "Exit" is disabled for
// the whole run. Its placement is kept under KDWDBRebuildForm.

#include "platform/ui/Form.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

class TKDWDBRebuildForm : public ui::Form {
    Q_OBJECT
public:
    explicit TKDWDBRebuildForm(QWidget *parent = nullptr);

    QLabel *Label1;
    QProgressBar *ProgressBar1;
    QPushButton *ProceedBtn;
    QPushButton *ExitBtn;

    void GetTables();

    static QString successText() { return QStringLiteral("Rebuild successful."); }
    static QString failureText() { return QStringLiteral("Rebuild did not succeed.  Was someone else using the program?"); }
    static QString failedOnText(const QString &fileName)
    {
        return QStringLiteral("Rebuild failed on ") + fileName + QStringLiteral(". Please advise Corvane Systems.");
    }
};
