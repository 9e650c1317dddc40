/*
 * Three queries work as a chain through their afterScroll signals. A move in ClientsList runs
 * showClient, which reloads JobsQuery and DebtorsQuery for that customer's CLIENTCOY; a move in
 * DebtorsQuery runs followDebtorRow, which looks for the job card of that row and moves JobsQuery
 * to it; a move in JobsQuery runs showJob, which fills the two job fields. A search that finds its
 * customer ends in a move of ClientsList or a direct showClient, so it refreshes the window by the
 * same path. SelectBtnClick copies the current debtor row into the result fields before it closes
 * the window.
 */
#include "ClientReceipts.h"

#include "customers/ClientList.h"
#include "data/CompanyKeys.h"
#include "platform/money/Money.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

// DebtorsQuery and JobsQuery take their database from ClientsList, so ClientsList has to stay
// declared before them in the class: members are initialised in the order of declaration, not in
// the order written here.
TClientReceiptsForm::TClientReceiptsForm(QWidget *parent)
    : ui::Form(parent),
      ClientsList(db::Database::forAlias(QStringLiteral("KDW"))),
      DebtorsQuery(ClientsList.database()),
      JobsQuery(ClientsList.database())
{
    setWindowTitle(QStringLiteral("Client Invoices"));
    setHelpContext(1330);
    resize(860, 520);

    auto *clientRow = addRow();
    ClientCodeEdit = addEdit(clientRow, QStringLiteral("Client Code"), QStringLiteral("ClientCodeEdit"));
    ClientCodeEdit->setMaxLength(10);
    ClientBtn = addButton(clientRow, QStringLiteral("..."), QStringLiteral("ClientBtn"), [this] { ClientBtnClick(); });
    ClientBtn->setToolTip(QStringLiteral("List/select client records"));
    ClientNameLabel = addLabel(clientRow, {}, QStringLiteral("ClientNameLabel"));
    clientRow->addStretch();
    ClientNavigator = addNavigator(clientRow, QStringLiteral("ClientNavigator"));
    ClientNavigator->setPagedQuery(&ClientsList);
    SearchBtn = addButton(clientRow, QStringLiteral("Search"), QStringLiteral("SearchBtn"), [this] { SearchBtnClick(); });
    SearchBtn->setToolTip(QStringLiteral("Search for client"));

    JobGroup = addGroup(QStringLiteral("  Job cards    "), QStringLiteral("JobGroup"));
    // Shown and hidden with the debtor row; the list below keeps its place.
    QSizePolicy keepRoom = JobGroup->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    JobGroup->setSizePolicy(keepRoom);
    auto *jobRow = addRow(boxOf(JobGroup));
    JobCodeEdit = addEdit(jobRow, QStringLiteral("Code :"), QStringLiteral("JobCodeEdit"));
    JobCodeEdit->setMaxLength(20);
    JobCodeEdit->setReadOnly(true);
    JobDescEdit = addEdit(jobRow, QStringLiteral("Descr :"), QStringLiteral("JobDescEdit"));
    JobDescEdit->setReadOnly(true);
    JobNavigator = addNavigator(jobRow, QStringLiteral("JobNavigator"));
    JobNavigator->setQuery(&JobsQuery);

    DebtorGrid = addGrid(body(), QStringLiteral("DebtorGrid"));
    DebtorGrid->addColumn(QStringLiteral("Invoice No."), QStringLiteral("INVOICENO")).width(80);
    DebtorGrid->addColumn(QStringLiteral("Journal Account"), QStringLiteral("ACCTNO")).width(100);
    DebtorGrid->addColumn(QStringLiteral("Description"), QStringLiteral("INVDESC")).width(250).minWidth(200).widening();
    DebtorGrid->addColumn(QStringLiteral("Job card"), QStringLiteral("JOBCARD")).width(100);
    DebtorGrid->addColumn(QStringLiteral("Due Date"), QStringLiteral("DUEDATE")).width(90);
    DebtorGrid->addColumn(QStringLiteral("Amount"), QStringLiteral("AMOUNT")).mask(QStringLiteral("0.00")).width(90);
    DebtorGrid->addColumn(QStringLiteral("Total Due"), QStringLiteral("TOTALDUE")).mask(QStringLiteral("0.00")).width(90);
    DebtorGrid->setQuery(&DebtorsQuery);

    auto *buttons = addRow();
    DebtorNavigator = addNavigator(buttons, QStringLiteral("DebtorNavigator"));
    DebtorNavigator->setQuery(&DebtorsQuery);
    buttons->addStretch();
    SelectBtn = addButton(buttons, QStringLiteral("Select"), QStringLiteral("SelectBtn"), [this] { SelectBtnClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { closeWith(ui::mrCancel); });
    DebtorGrid->pressOnDoubleClick(SelectBtn);

    highlightOnFocus({ClientCodeEdit});
    // Connected once the controls exist, since the handlers write to them. The handlers are also
    // called directly after a query is opened, so the fields are filled or cleared without
    // counting on a signal from the opening.
    connect(&ClientsList, &db::PagedQuery::afterScroll, this, [this] { showClient(); });
    connect(&JobsQuery, &db::Query::afterScroll, this, [this] { showJob(); });
    connect(&DebtorsQuery, &db::Query::afterScroll, this, [this] { followDebtorRow(); });
}

void TClientReceiptsForm::formActivate(bool first)
{
    // Later activations leave the results, the customer shown and the debtor row as they are.
    if (!first)
        return;
    sAcctNo.clear();
    sInvoiceNum.clear();
    sClientCode.clear();
    sJobNum.clear();
    // SearchBtnClick depends on the ROWID order: it takes the number of customers with a smaller
    // ROWID as a position in this list. Another order here needs another count there.
    ClientsList.setSql(QStringLiteral("C.ROWID AS RECNO, C.CLICODE, C.CLIENTCOY, C.FULLNAME"),
                       QStringLiteral("CLIENTS C WHERE C.COYCODE = :sCoyCode"), QStringLiteral("C.ROWID"));
    ClientsList.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    if (!ClientsList.open())
        ui::error(ClientsList.lastError().cause(), 1);
    // Runs after a failed opening as well: showClient then finds the query closed, empties the
    // customer fields and puts the no-clients text in the label.
    showClient();
}

void TClientReceiptsForm::showClient()
{
    const bool any = ClientsList.isOpen() && !ClientsList.isEmpty();
    m_clientCoy = any ? ClientsList.str(QStringLiteral("CLIENTCOY")) : QString();
    {
        // The inner braces end the signal blocking right after this one setText.
        const QSignalBlocker quiet(ClientCodeEdit);
        ClientCodeEdit->setText(any ? ClientsList.str(QStringLiteral("CLICODE")) : QString());
    }
    ClientNameLabel->setText(any ? ClientsList.str(QStringLiteral("FULLNAME")) : noClientsText());

    JobsQuery.setSql(QStringLiteral("SELECT J.ROWID AS RECNO, J.JOBNO, J.\"DESC\" FROM CLIJOBS J "
                                    "WHERE J.CLIENTCOY = :sClientCoy ORDER BY J.ROWID"));
    // DESC is quoted in the query above because it is also the SQL sort keyword.
    JobsQuery.bind(QStringLiteral("sClientCoy"), m_clientCoy);
    if (!JobsQuery.open())
        ui::error(JobsQuery.lastError().cause(), 1);
    showJob();

    // Every debtor row of the customer, settled ones too; the job card is the customer's card
    // whose job number the row carries (the invoice window writes JOBNO there), or, for a row
    // that holds only the first ten characters of it, the card of the row's job link.
    DebtorsQuery.setSql(QStringLiteral(
        "SELECT D.ROWID AS RECNO, D.*, "
        "(SELECT I.\"DESC\" FROM LQINVOICE I WHERE I.INVCLICOY = D.INVCLILNK LIMIT 1) AS INVDESC, "
        "CASE WHEN D.CLIJOBNO = '' THEN 'None' ELSE COALESCE((SELECT J.JOBNO FROM CLIJOBS J "
        "WHERE J.CLIENTCOY = D.CLIENTCOY AND J.JOBNO = D.CLIJOBNO ORDER BY J.ROWID LIMIT 1), (SELECT J.JOBNO "
        "FROM CLIJOBS J WHERE J.CLIENTCOY = D.CLIENTCOY AND D.CLIJOBLINK <> '' AND J.CLIJOBLINK = D.CLIJOBLINK "
        "ORDER BY J.ROWID LIMIT 1), '') END AS JOBCARD, "
        "ROUND(D.AMOUNT - D.AMTPAID - D.TOTCREDIT + D.TOTDEBIT - D.WROFF, 2) AS TOTALDUE "
        "FROM DEBTORS D WHERE D.CLIENTCOY = :sClientCoy ORDER BY D.ROWID"));
    // TOTALDUE above, by example: an invoice of 100.00 with 40.00 paid, a 10.00 credit note, a
    // 5.00 debit note and nothing written off shows 55.00. JOBCARD is 'None' for a row without a
    // job number and empty when neither lookup finds a card.
    DebtorsQuery.bind(QStringLiteral("sClientCoy"), m_clientCoy);
    if (!DebtorsQuery.open())
        ui::error(DebtorsQuery.lastError().cause(), 1);
    followDebtorRow();
}

void TClientReceiptsForm::showJob()
{
    const bool any = JobsQuery.isOpen() && !JobsQuery.isEmpty();
    JobCodeEdit->setText(any ? JobsQuery.str(QStringLiteral("JOBNO")) : QString());
    JobDescEdit->setText(any ? JobsQuery.str(QStringLiteral("DESC")) : QString());
}

// The job box is shown when the debtor row carries a job number and the customer has job cards. If
// no card matches, JobsQuery stays on the card it was on.
void TClientReceiptsForm::followDebtorRow()
{
    const bool any = DebtorsQuery.isOpen() && !DebtorsQuery.isEmpty();
    const QString jobNo = any ? DebtorsQuery.str(QStringLiteral("CLIJOBNO")).trimmed() : QString();
    // This also catches the case of no debtor row, so JOBCARD below is read only from an existing
    // row.
    if (jobNo.isEmpty()) {
        JobGroup->setVisible(false);
        return;
    }
    JobGroup->setVisible(JobsQuery.isOpen() && !JobsQuery.isEmpty());
    const QString jobCard = DebtorsQuery.str(QStringLiteral("JOBCARD")).trimmed();
    // Rows are compared by number and JobsQuery is moved once, at the first match; showJob then
    // follows from its signal. An empty JOBCARD matches nothing, not even a card with a blank
    // number.
    for (int r = 0; JobsQuery.hasRow(r); ++r)
        if (!jobCard.isEmpty() && JobsQuery.valueAt(r, QStringLiteral("JOBNO")).toString().trimmed() == jobCard) {
            JobsQuery.moveTo(r);
            break;
        }
}

void TClientReceiptsForm::SearchBtnClick()
{
    const QString code = ClientCodeEdit->text().trimmed();
    if (code.isEmpty() || !ClientsList.isOpen())
        return;
    // The count of customers entered before the first one with this code is its zero-based
    // position: with ROWIDs 3, 8 and 12 and the code on 12, two are smaller and the position is 2.
    // MIN picks the earliest when a code occurs twice. For an unknown code MIN is NULL and the
    // count is 0, the same as for the first customer, which is why the second count is needed.
    const int before = ClientsList.countWhere(QStringLiteral("C.ROWID < (SELECT MIN(F.ROWID) FROM CLIENTS F "
                                                             "WHERE F.COYCODE = :sCoyCode AND F.CLICODE = :sFind)"),
                                              {{QStringLiteral("sFind"), code}});
    const bool found = ClientsList.countWhere(QStringLiteral("C.CLICODE = :sFind"), {{QStringLiteral("sFind"), code}}) > 0;
    if (!found || before < 0) {
        ClientNameLabel->setText(notFoundText());
        return;
    }
    // When the list already stands on the customer, showClient is called directly, so that a "Not
    // found." left by an earlier search is replaced by the name.
    if (ClientsList.position() == before)
        showClient();
    else
        ClientsList.moveTo(before);
}

void TClientReceiptsForm::ClientBtnClick()
{
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.SelectButton->setVisible(true);
    // A picked code goes through the same search as a typed one, which moves the list to that
    // customer.
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected) {
        ClientCodeEdit->setText(picker.CodeHolder);
        SearchBtnClick();
    }
}

void TClientReceiptsForm::SelectBtnClick()
{
    // With no debtor row the window still closes with OK, and the account, invoice number and job
    // are empty.
    const bool any = DebtorsQuery.isOpen() && !DebtorsQuery.isEmpty();
    sAcctNo = any ? DebtorsQuery.str(QStringLiteral("ACCTNO")) : QString();
    sInvoiceNum = any ? QString::number(DebtorsQuery.integer(QStringLiteral("INVOICENO"))) : QString();
    sClientCode = ClientCodeEdit->text().trimmed();
    // The job of the selected invoice, whatever card the job box was moved to.
    const bool forJob = any && !DebtorsQuery.str(QStringLiteral("CLIJOBNO")).trimmed().isEmpty();
    // JOBCARD is taken instead of CLIJOBNO because the row may hold a shortened job number, while
    // JOBCARD has the full one from the card. The forJob test keeps the display word 'None' out of
    // the result.
    sJobNum = forJob ? DebtorsQuery.str(QStringLiteral("JOBCARD")) : QString();
    closeWith(ui::mrOk);
}
