/*
 * Lets the user choose a destination customer and job card, then has jobs::copyEstimate copy or
 * move the active estimate there. CodeEdit is the hub: typing, the customer list and the navigator
 * all change its text, and that change reloads the name and the job grid through SetJobLink. The
 * opener supplies the company, the context and bTransfer before the window is shown, and reads
 * bTran and sQuoteNo afterwards. bRunning locks the controls during the work, while m_moved keeps
 * a finished move from being repeated.
 */
#include "TrQuote.h"

#include "customers/ClientList.h"
#include "data/CompanyKeys.h"
#include "data/CustomerKeys.h"
#include "invoicing/RowLookup.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QApplication>

TTransQuoteForm::TTransQuoteForm(QWidget *parent)
    : ui::Form(parent),
      ClientsTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("CLIENTS")),
      JobsTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("CLIJOBS"))
{
    keepNoPlacement();
    resize(620, 440);
    HeadingLabel = addLabel(body(), QStringLiteral("Destination customer and job :"), QStringLiteral("HeadingLabel"));
    auto *code = addRow();
    CodeEdit = addEdit(code, {}, QStringLiteral("CodeEdit"));
    CodeEdit->setMaxLength(20);
    CodeEdit->setFixedWidth(150);
    CliSrchBtn = addButton(code, QStringLiteral("..."), QStringLiteral("CliSrchBtn"), [this] {
        if (const QString code = customers::pickCustomerCode(this, iCoyCode); !code.isEmpty())
            CodeEdit->setText(code);
    });
    CliSrchBtn->setFixedWidth(32);
    NameLabel = addLabel(code, {}, QStringLiteral("NameLabel"));
    NameLabel->setMinimumWidth(220);
    code->addStretch();
    CliNavigator = addNavigator(code, QStringLiteral("CliNavigator"));
    CliNavigator->setTable(&ClientsTable);

    JobGrid = addGrid(body(), QStringLiteral("JobGrid"));
    JobGrid->addColumn(QStringLiteral("Job Card"), QStringLiteral("JOBNO")).width(140);
    JobGrid->addColumn(QStringLiteral("Description"), QStringLiteral("DESC")).width(300).minWidth(200).widening();
    JobGrid->setTable(&JobsTable);
    // Positions 0, 2, 4 and so on get the blue background, the others the base colour of the
    // palette.
    JobGrid->setRowBackground([this](const ui::RowView &row) {
        return row.position() % 2 == 0 ? ui::colours::skyBlue() : palette().color(QPalette::Base);
    });
    JobGrid->setSelectedRowColours(
        [](const ui::RowView &) { return ui::Grid::RowColours{ui::colours::selectedRow(), QColor(Qt::white)}; });
    body()->setStretchFactor(JobGrid, 1);

    auto *buttons = addRow();
    JobNavigator = addNavigator(buttons, QStringLiteral("JobNavigator"));
    JobNavigator->setTable(&JobsTable);
    buttons->addStretch();
    TransferBtn = addButton(buttons, QStringLiteral("&Transfer"), QStringLiteral("TransferBtn"), [this] { TransferBtnClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("&Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    highlightOnFocus({CodeEdit});

    // The ranges set later are keys for these indexes: the company text for the customers, the
    // combined customer and company key for the job cards.
    ClientsTable.setIndexName(QStringLiteral("COYCLICODE"));
    JobsTable.setIndexName(QStringLiteral("CLIENTCOY"));
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { SetJobLink(); });
    // The navigator has already moved ClientsTable, so its code only has to be copied into the
    // edit; the text change does the rest.
    connect(CliNavigator, &ui::Navigator::clicked, this, [this] {
        if (ClientsTable.isOpen() && !ClientsTable.isEmpty())
            CodeEdit->setText(ClientsTable.str(QStringLiteral("CLICODE")).trimmed());
    });
}

void TTransQuoteForm::formActivate(bool first)
{
    if (!first)
        return;
    // The range is set before opening, so the navigator steps through the customers of this
    // company alone.
    ClientsTable.setRange(data::companyText(iCoyCode));
    if (!ClientsTable.open())
        ui::error(ClientsTable.lastError().cause(), 1);
    ChangeControls();
    // Filling the edit fires SetJobLink, which opens the job cards of the first customer. Without
    // a customer JobsTable stays closed until a code is typed.
    if (ClientsTable.isOpen() && !ClientsTable.isEmpty())
        CodeEdit->setText(ClientsTable.str(QStringLiteral("CLICODE")).trimmed());
}

// Runs on each change of the code. The name comes from a separate query, so typing does not move
// the row of ClientsTable that the navigator stands on.
void TTransQuoteForm::SetJobLink()
{
    const QString code = CodeEdit->text().trimmed();
    const auto customer = invoicing::RowLookup::first(ClientsTable.database(), QStringLiteral("CLIENTS"),
                                                      {QStringLiteral("FULLNAME")}, QStringLiteral("COYCODE = ? AND CLICODE = ?"),
                                                      {data::companyText(iCoyCode), code});
    NameLabel->setText(customer ? customer->str(QStringLiteral("FULLNAME")).trimmed() : QStringLiteral("Not found"));
    // The table is closed first, so the new range takes effect with the open that follows.
    JobsTable.close();
    JobsTable.setRange(data::customerKey(code, iCoyCode));
    if (!JobsTable.open())
        ui::error(JobsTable.lastError().cause(), 1);
}

void TTransQuoteForm::ChangeControls()
{
    for (QWidget *w : std::initializer_list<QWidget *>{ExitBtn, CliNavigator, JobNavigator, JobGrid, CodeEdit, CliSrchBtn})
        w->setEnabled(!bRunning);
    // After a completed move this button stays disabled although the other controls come back.
    TransferBtn->setEnabled(!bRunning && !m_moved);
}

// Checks the destination, the job card and the source estimate before asking for confirmation. The
// returns all come before bRunning is set, so none of them can leave the window locked.
void TTransQuoteForm::TransferBtnClick()
{
    DestClient = CodeEdit->text().trimmed();
    if (DestClient.isEmpty()) {
        ui::error(noDestinationText());
        return;
    }
    if (!JobsTable.isOpen() || JobsTable.isEmpty()) {
        ui::information(noJobText());
        return;
    }
    if (!context || context->sQuoteNo.isEmpty())
        return;
    if (!ui::confirm(confirmText()))
        return;
    sJobNo = JobsTable.str(QStringLiteral("JOBNO")).trimmed();
    // The chosen card is read again by its link before the copy; if it cannot be found, nothing is
    // changed.
    const auto dest = jobs::findEstimateJob(context->db, JobsTable.str(QStringLiteral("CLIJOBLINK")));
    if (!dest)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bRunning = true;
    ChangeControls();
    // The name is kept for the heading, because its label is about to show the progress text.
    const QString name = NameLabel->text();
    HeadingLabel->setText(QStringLiteral("Transferring to ") + DestClient + QLatin1Char(' ') + name);
    NameLabel->setText(QStringLiteral("Transferring ... please wait."));
    const jobs::Outcome copied = jobs::copyEstimate(context->db, iCoyCode, context->sQuoteNo, context->sCliCode, DestClient,
                                                    *dest, bTransfer, &sQuoteNo);
    // The normal cursor is back before an error message can open.
    QApplication::restoreOverrideCursor();
    if (copied) {
        NameLabel->setText(QStringLiteral("Finished!"));
        bTran = true;
        // A copy leaves this false, so the same estimate can be copied again; a move sets it.
        m_moved = bTransfer;
    } else {
        NameLabel->setText(QStringLiteral("Failed!"));
        bTran = false;
        ui::error(failedText() + (copied.error.isSet() ? QLatin1Char('\n') + copied.error.cause() : QString()));
    }
    // The record number is taken before the refresh so that the grid can return to the chosen job
    // card.
    const qint64 at = JobsTable.recNo();
    JobsTable.refresh();
    JobsTable.refreshAt(at);
    bRunning = false;
    ChangeControls();
}

void TTransQuoteForm::formClose()
{
    ClientsTable.close();
    JobsTable.close();
}
