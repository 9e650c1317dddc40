#pragma once

// The estimate copy dialog: the active estimate of the estimates window, with all its lines,
// copied to a job card of any customer of the company ("Co&py to Client"), or moved there
// ("&Transfer to Client", bTransfer), under that job card's next estimate number. The customer is
// typed, picked or stepped to with the navigator, the job card chosen in its grid. "&Transfer"
// makes the copy as one unit (a move removes the source in the same unit) and sets bTran when it
// is done; a copy may be made again, a move only once.

#include "EstimateContext.h"

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TTransQuoteForm : public ui::Form {
    Q_OBJECT
public:
    explicit TTransQuoteForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    bool bTransfer = false;  // move the estimate rather than copy it
    EstimateContext *context = nullptr;
    // Result.
    bool bTran = false;

    QString DestClient;
    QString sJobNo;
    QString sQuoteNo;
    bool bRunning = false;

    QLabel *HeadingLabel;        // "Destination customer and job :"
    QLineEdit *CodeEdit;
    QPushButton *CliSrchBtn;
    QLabel *NameLabel;
    ui::Navigator *CliNavigator;
    ui::Grid *JobGrid;
    ui::Navigator *JobNavigator;
    QPushButton *TransferBtn;    // "&Transfer"
    QPushButton *ExitBtn;        // "&Exit"

    db::Table ClientsTable;
    db::Table JobsTable;

    static QString noDestinationText() { return QStringLiteral("No destination client identified!"); }
    static QString noJobText() { return QStringLiteral("You must set up at least one job to transfer to."); }
    static QString confirmText() { return QStringLiteral("Confirm transfering quote."); }
    static QString failedText() { return QStringLiteral("Transfer not completed!"); }

    void TransferBtnClick();

protected:
    void formActivate(bool first) override;
    void formClose() override;

private:
    void SetJobLink();
    void ChangeControls();
    bool m_moved = false;
};
