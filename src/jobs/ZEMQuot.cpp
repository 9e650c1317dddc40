/*
 * Drives the window as a chain of linked tables. A change of customer code runs GetClient, which
 * ranges JobsTable to that customer; LinkJobQuotes then ranges QuotesTable to the selected job
 * card, and DisplayTotals ranges the three line tables to the current estimate and works out its
 * totals. A change higher up the chain has to run the steps below it, and bTablesOpen keeps the
 * chain idle until openTables has run. The dialog steps mostly follow one pattern: check the
 * state, fill a dialog from it, run it modally, then reread the tables and call DisplayTotals.
 * Helper functions in jobs do the database writes and report back through an Outcome.
 */
#include "ZEMQuot.h"

#include "AEQuote.h"
#include "DbQuote.h"
#include "PltQuote.h"
#include "QuotDia.h"
#include "TSQuote.h"
#include "TrQuote.h"
#include "WOBJobs.h"
#include "WorkshopTables.h"

#include "customers/ClientList.h"
#include "customers/NewClient.h"
#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "invoicing/RowLookup.h"

#include "platform/money/Money.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QApplication>
#include <QGridLayout>
#include <QWheelEvent>

using invoicing::RowLookup;

namespace {

// Shared by the amount and unit columns of the three line grids, so that they all show two
// decimals.
const QString kMoney = QStringLiteral("0.00");

// Returns the label it was given, so the call can wrap a new QLabel in one expression.
QLabel *amountLabel(QLabel *label)
{
    label->setMinimumWidth(110);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

// The row argument is ignored: the selected row gets the same colours whatever it holds.
void selectedBlue(ui::Grid *grid)
{
    grid->setSelectedRowColours(
        [](const ui::RowView &) { return ui::Grid::RowColours{ui::colours::selectedRow(), QColor(Qt::white)}; });
}

}  // namespace

// The tables are only bound to their names here. Nothing is read yet, because the opener sets
// iCoyCode after construction; openTables does the first reading.
TClientQuoteForm::TClientQuoteForm(QWidget *parent)
    : ui::Form(parent),
      JobsTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("CLIJOBS")),
      QuotesTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("VYQUOTES")),
      LabourTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("TSQUOTE")),
      MaterialsTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("MATQUOTE")),
      PlantTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("PLTQOTE"))
{
    // The title ends in a colon because openTables sets it again with the company name added.
    setWindowTitle(QStringLiteral("Maintain quotes/estimates for :  "));
    setPlacementSection(QStringLiteral("ClientQuoteForm"));
    setHelpContext(1110, help::Book::Stock);
    resize(900, 680);
    // Escape must not act as a way out, since closing is meant to go through the Exit button's
    // handler.
    setEscapeCloses(false);

    auto *top = addRow();
    top->addStretch();
    ExitBtn = addButton(top, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] {
        // formCanClose answers with bCanClose, so the flag has to be set before close() is called.
        // If close() is still refused, the flag is dropped again, so that a later attempt from
        // elsewhere, such as the title bar, is turned down as before.
        bCanClose = true;
        if (!close())
            bCanClose = false;
    });

    // ---- the customer and its job cards
    QGroupBox *customer = addGroup(QStringLiteral("  Customer  "), QStringLiteral("CustomerGroup"));
    auto *code = addRow(boxOf(customer));
    Edit1 = addEdit(code, QStringLiteral("Code :"), QStringLiteral("Edit1"));
    Edit1->setMaxLength(20);
    Edit1->setFixedWidth(150);
    // Setting the text is enough to load the customer, because textChanged runs GetClient. Picking
    // the code already shown changes nothing, as Qt sends no signal for equal text. An empty
    // result leaves the current customer in place.
    CliSrchBtn = addButton(code, QStringLiteral("..."), QStringLiteral("CliSrchBtn"), [this] {
        if (const QString code = customers::pickCustomerCode(this, iCoyCode); !code.isEmpty())
            Edit1->setText(code);
    });
    CliSrchBtn->setFixedWidth(32);
    CliNameLabel = addLabel(code, {}, QStringLiteral("CliNameLabel"));
    CliNameLabel->setMinimumWidth(260);
    code->addStretch();
    JobCardsBtn = addButton(code, QStringLiteral("Job Cards"), QStringLiteral("JobCardsBtn"), [this] {
        if (Edit1->text().isEmpty())
            return;
        // The job card window may have changed the cards, so the table is refreshed and GetClient
        // is called directly. Edit1 keeps its text here, so textChanged would not trigger the
        // reload.
        TWOBJobsForm cards(this);
        cards.iCoyCode = iCoyCode;
        cards.sCliCode = Edit1->text();
        ui::runModal(&cards);
        JobsTable.refresh();
        GetClient();
    });
    NewCliBtn = addButton(code, QStringLiteral("New customer"), QStringLiteral("NewCliBtn"), [this] {
        TNewClientForm entry(this);
        entry.iCoyCode = iCoyCode;
        entry.bAdding = true;
        ui::runModal(&entry);
        // The new customer is loaded through textChanged, as with the picker. If the entry was not
        // saved, the old customer stays.
        if (entry.bSaved)
            Edit1->setText(entry.sCliCode);
    });
    JobGrid = addGrid(boxOf(customer), QStringLiteral("JobGrid"));
    JobGrid->addColumn(QStringLiteral("Job card"), QStringLiteral("JOBNO")).width(140).minWidth(64).widening();
    JobGrid->addColumn(QStringLiteral("Description"), QStringLiteral("DESC")).width(300).minWidth(64).widening();
    JobGrid->addColumn(QStringLiteral("Location"), QStringLiteral("LOCATION1")).width(200).minWidth(64).widening();
    JobGrid->setTable(&JobsTable);
    JobGrid->setFixedHeight(150);
    // A job card whose JOBOPEN is 0 stands out in yellow; any other value gives the normal green.
    JobGrid->setRowBackground([](const ui::RowView &row) {
        return row.integer(QStringLiteral("JOBOPEN")) == 0 ? QColor(Qt::yellow) : ui::colours::moneyGreen();
    });
    selectedBlue(JobGrid);

    // ---- the tabs
    PageControl1 = addTabs(body(), QStringLiteral("PageControl1"));
    SummarySheet = addPage(PageControl1, QStringLiteral("Summary"), QStringLiteral("SummarySheet"));
    LabourSheet = addPage(PageControl1, QStringLiteral("Labour"), QStringLiteral("LabourSheet"));
    MaterialsSheet = addPage(PageControl1, QStringLiteral("Materials"), QStringLiteral("MaterialsSheet"));
    PlantSheet = addPage(PageControl1, QStringLiteral("Plant items"), QStringLiteral("PlantSheet"));
    // Index 0 of the tabs has to stay the Summary page: formActivate and the currentChanged
    // handler both rely on that number.
    for (QWidget *page : {SummarySheet, LabourSheet, MaterialsSheet, PlantSheet})
        page->setAutoFillBackground(true);
    body()->setStretchFactor(PageControl1, 1);

    QVBoxLayout *summary = boxOf(SummarySheet);
    QGroupBox *active = addGroup(QStringLiteral("  Active Quote  "), QStringLiteral("ActiveGroup"), summary);
    auto *grid = new QGridLayout;
    boxOf(active)->addLayout(grid);
    Edit5 = new QLineEdit;
    Edit5->setObjectName(QStringLiteral("Edit5"));
    Edit5->setReadOnly(true);
    Edit5->setMinimumWidth(300);
    grid->addWidget(Edit5, 0, 0, 1, 2);
    // The navigator moves QuotesTable itself, and the record it stops on is the active estimate.
    // Its clicked signal, connected below, brings the totals and lines into step.
    QuoteNavigator = new ui::Navigator;
    QuoteNavigator->setObjectName(QStringLiteral("QuoteNavigator"));
    QuoteNavigator->setTable(&QuotesTable);
    grid->addWidget(QuoteNavigator, 0, 2);
    QuoteDescLabel = new QLabel;
    QuoteDescLabel->setObjectName(QStringLiteral("QuoteDescLabel"));
    QuoteDescLabel->setWordWrap(true);
    grid->addWidget(QuoteDescLabel, 1, 0, 1, 3);
    // Adds a caption and a value label in one grid row and returns the value label, which
    // DisplayTotals fills later. Capturing by reference works because the lambda is used only
    // inside this constructor.
    auto amountRow = [&](int row, const QString &caption, const QString &name) {
        grid->addWidget(new QLabel(caption), row, 0);
        QLabel *value = amountLabel(new QLabel);
        value->setObjectName(name);
        grid->addWidget(value, row, 1);
        return value;
    };
    LabourLabel = amountRow(2, QStringLiteral("Labour charges :"), QStringLiteral("LabourLabel"));
    MaterialsLabel = amountRow(3, QStringLiteral("Materials charges :"), QStringLiteral("MaterialsLabel"));
    PlantLabel = amountRow(4, QStringLiteral("Plant charges :"), QStringLiteral("PlantLabel"));
    TotalLabel = amountRow(5, QStringLiteral("Total Estimate/Quote"), QStringLiteral("TotalLabel"));
    grid->setColumnStretch(3, 1);
    auto *quoteButtons = addRow(summary);
    NewQuoteBtn = addButton(quoteButtons, QStringLiteral("New"), QStringLiteral("NewQuoteBtn"), [this] { NewQuote(); });
    EditQuoteBtn = addButton(quoteButtons, QStringLiteral("Edit"), QStringLiteral("EditQuoteBtn"), [this] { EditQuote(); });
    DeleteQuoteBtn = addButton(quoteButtons, QStringLiteral("Delete"), QStringLiteral("DeleteQuoteBtn"), [this] { DeleteQuote(); });
    UpdateBtn = addButton(quoteButtons, QStringLiteral("&Update Estimate"), QStringLiteral("UpdateBtn"), [this] { UpdateEstimate(); });
    PrintBtn = addButton(quoteButtons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { PrintQuote(); });
    quoteButtons->addStretch();
    auto *moreButtons = addRow(summary);
    CopyBtn = addButton(moreButtons, QStringLiteral("Co&py to Client"), QStringLiteral("CopyBtn"), [this] { CopyToClient(false); });
    CopyBtn->setToolTip(QStringLiteral("Copy current quote to another client's job"));
    TransferBtn = addButton(moreButtons, QStringLiteral("&Transfer to Client"), QStringLiteral("TransferBtn"),
                            [this] { CopyToClient(true); });
    TransferBtn->setToolTip(QStringLiteral("Transfer current quote to another client's job - removes the quote from this client."));
    LedgerBtn = addButton(moreButtons, QStringLiteral("Post to Ledgers"), QStringLiteral("LedgerBtn"), [this] { PostToLedgers(); });
    LedgerBtn->setToolTip(QStringLiteral("Transfer quote details to ledgers"));
    OrderBtn = addButton(moreButtons, QStringLiteral("Build stock order"), QStringLiteral("OrderBtn"), [this] { BuildStockOrder(); });
    OrderBtn->setToolTip(QStringLiteral("Generate a stock order based on quoted material items"));
    moreButtons->addStretch();
    summary->addStretch();

    // Labour
    LabourGrid = addGrid(boxOf(LabourSheet), QStringLiteral("LabourGrid"));
    LabourGrid->addColumn(QStringLiteral("Code"), QStringLiteral("EMPCODE")).width(80);
    // The labour line holds only the employee code, so the name is looked up for the row being
    // shown. iCoyCode is read through this at that moment, so the value set after construction is
    // the one used. An unknown code shows as blank.
    LabourGrid->addComputed(QStringLiteral("Name"), [this](const ui::RowView &row) {
        const auto e = invoicing::findEmployee(JobsTable.database(), iCoyCode, row.str(QStringLiteral("EMPCODE")));
        return e ? e->fullName : QString();
    }).width(125).minWidth(125).widening();
    LabourGrid->addColumn(QStringLiteral("Activity"), QStringLiteral("JOBCODE")).width(70);
    LabourGrid->addComputed(QStringLiteral(" Description"), [this](const ui::RowView &row) {
        return jobs::activityName(JobsTable.database(), iCoyCode, row.str(QStringLiteral("JOBCODE"))).value_or(QString());
    }).width(160).minWidth(160).widening();
    LabourGrid->addColumn(QStringLiteral("Units"), QStringLiteral("UNITS")).mask(kMoney).width(70);
    LabourGrid->addColumn(QStringLiteral("Cost"), QStringLiteral("COSTAMT")).mask(kMoney).width(80);
    LabourGrid->addColumn(QStringLiteral("Charge"), QStringLiteral("CHARAMT")).mask(kMoney).width(80);
    LabourGrid->setTable(&LabourTable);
    selectedBlue(LabourGrid);
    auto *tsButtons = addRow(boxOf(LabourSheet));
    NewTSBtn = addButton(tsButtons, QStringLiteral("New"), QStringLiteral("NewTSBtn"), [this] { ChangeTSQuote(true); });
    EditTSBtn = addButton(tsButtons, QStringLiteral("Edit"), QStringLiteral("EditTSBtn"), [this] { ChangeTSQuote(false); });
    DeleteTSBtn = addButton(tsButtons, QStringLiteral("Delete"), QStringLiteral("DeleteTSBtn"), [this] { DeleteLine(LabourTable); });
    tsButtons->addStretch();

    // Materials
    MaterialsGrid = addGrid(boxOf(MaterialsSheet), QStringLiteral("MaterialsGrid"));
    MaterialsGrid->addColumn(QStringLiteral("Code"), QStringLiteral("MATCODE")).width(100).minWidth(100).widening();
    // The description comes from the MATERIALS table by company and trimmed code, and a code
    // without a match shows as blank.
    MaterialsGrid->addComputed(QStringLiteral("Description"), [this](const ui::RowView &row) {
        const auto item = RowLookup::first(JobsTable.database(), QStringLiteral("MATERIALS"), {QStringLiteral("MATDESC")},
                                           QStringLiteral("COYCODE = ? AND MATCODE = ?"),
                                           {iCoyCode, row.str(QStringLiteral("MATCODE")).trimmed()});
        return item ? item->str(QStringLiteral("MATDESC")).trimmed() : QString();
    }).width(190).minWidth(190).widening();
    MaterialsGrid->addColumn(QStringLiteral("Cost"), QStringLiteral("MATCOST")).mask(kMoney).width(80);
    MaterialsGrid->addColumn(QStringLiteral("Charge"), QStringLiteral("MATCHAR")).mask(kMoney).width(80);
    MaterialsGrid->setTable(&MaterialsTable);
    selectedBlue(MaterialsGrid);
    auto *disButtons = addRow(boxOf(MaterialsSheet));
    NewDisBtn = addButton(disButtons, QStringLiteral("New"), QStringLiteral("NewDisBtn"), [this] { ChangeDisQuote(true); });
    EditDisBtn = addButton(disButtons, QStringLiteral("Edit"), QStringLiteral("EditDisBtn"), [this] { ChangeDisQuote(false); });
    DeleteDisBtn = addButton(disButtons, QStringLiteral("Delete"), QStringLiteral("DeleteDisBtn"),
                             [this] { DeleteLine(MaterialsTable); });
    disButtons->addStretch();

    // Plant items
    PlantGrid = addGrid(boxOf(PlantSheet), QStringLiteral("PlantGrid"));
    PlantGrid->addColumn(QStringLiteral("Plant item"), QStringLiteral("PLTCODE")).width(100);
    // Unlike the labour and materials descriptions, this one is read from a column of the plant
    // table itself, without a lookup.
    PlantGrid->addColumn(QStringLiteral("Description"), QStringLiteral("DESCR")).width(190).minWidth(190).widening();
    PlantGrid->addColumn(QStringLiteral("Activity"), QStringLiteral("JOBCODE")).width(100).minWidth(100).widening();
    PlantGrid->addColumn(QStringLiteral("Units"), QStringLiteral("UNITS")).mask(kMoney).width(70);
    PlantGrid->addColumn(QStringLiteral("Cost"), QStringLiteral("COSTAMT")).mask(kMoney).width(80);
    PlantGrid->addColumn(QStringLiteral("Charge"), QStringLiteral("CHARAMT")).mask(kMoney).width(80);
    PlantGrid->setTable(&PlantTable);
    selectedBlue(PlantGrid);
    auto *pltButtons = addRow(boxOf(PlantSheet));
    NewPltBtn = addButton(pltButtons, QStringLiteral("New"), QStringLiteral("NewPltBtn"), [this] { ChangePltQuote(true); });
    EditPltBtn = addButton(pltButtons, QStringLiteral("Edit"), QStringLiteral("EditPltBtn"), [this] { ChangePltQuote(false); });
    DeletePltBtn = addButton(pltButtons, QStringLiteral("Delete"), QStringLiteral("DeletePltBtn"), [this] { DeleteLine(PlantTable); });
    pltButtons->addStretch();

    highlightOnFocus({Edit1});
    // The filter goes on the viewports, because in a Qt scroll area that is the widget the wheel
    // events reach.
    for (ui::Grid *g : {JobGrid, LabourGrid, MaterialsGrid, PlantGrid})
        g->viewport()->installEventFilter(this);

    // Each index has to match the values later given to setRange: CLIENTCOY takes sClientCoy,
    // CLIJOBLINK takes sLnkCliJob, and COYQUOTENO takes the pair of company and quote number.
    JobsTable.setIndexName(QStringLiteral("CLIENTCOY"));
    QuotesTable.setIndexName(QStringLiteral("CLIJOBLINK"));
    for (db::Table *lines : {&LabourTable, &MaterialsTable, &PlantTable})
        lines->setIndexName(QStringLiteral("COYQUOTENO"));

    connect(Edit1, &QLineEdit::textChanged, this, [this] { GetClient(); });
    // Moving to another job card changes which estimates belong on screen. m_linking holds this
    // back while the code itself reopens or rereads JobsTable, where the relinking is either done
    // once afterwards or not wanted.
    connect(&JobsTable, &db::Table::afterScroll, this, [this] {
        if (bTablesOpen && !m_linking)
            LinkJobQuotes();
    });
    connect(QuoteNavigator, &ui::Navigator::clicked, this, [this] { DisplayTotals(); });
    // Coming back to the Summary tab recalculates the totals, so they reflect lines changed on the
    // other tabs.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0)
            DisplayTotals();
    });
}

TClientQuoteForm::~TClientQuoteForm() = default;

// The link test matters because LinkJobQuotes opens QuotesTable even with an empty link. Any rows
// found under an empty link belong to no selected job card and must not count as an active
// estimate.
bool TClientQuoteForm::hasQuote() const
{
    return QuotesTable.isOpen() && !sLnkCliJob.isEmpty() && !QuotesTable.isEmpty();
}

// An empty result stands for "no active estimate", and DisplayTotals relies on that to choose
// between clearing and filling the window.
QString TClientQuoteForm::activeQuoteNo() const
{
    return hasQuote() ? QuotesTable.str(QStringLiteral("QUOTENO")).trimmed() : QString();
}

// Refills the one m_context member and returns a reference to it, so a later call overwrites what
// an earlier caller still refers to. The table pointers lead to this window's own tables, so the
// context must not outlive the window.
EstimateContext &TClientQuoteForm::context()
{
    EstimateContext &c = m_context;
    c.iCoyCode = iCoyCode;
    c.db = JobsTable.database();
    c.sCliCode = Edit1->text();
    c.sCustomerName = CliNameLabel->text();
    c.bIsClosed = bIsClosed;
    // The job is emptied first, so details of a card selected earlier cannot linger when there is
    // no link or the lookup finds nothing.
    c.job = {};
    if (!sLnkCliJob.isEmpty())
        if (const auto job = jobs::findEstimateJob(c.db, sLnkCliJob))
            c.job = *job;
    c.sQuoteNo = activeQuoteNo();
    c.sQuoteLabel = Edit5->text();
    c.Labour = &LabourTable;
    c.Materials = &MaterialsTable;
    c.Plant = &PlantTable;
    c.bGSTEnabled = m_gstEnabled;
    c.dGSTPercent = m_gstPercent;
    c.bHasStockLines = m_hasStockLines;
    return c;
}

jobs::LineOwner TClientQuoteForm::lineOwner() const
{
    // The job number is left empty when no job card is selected, as the table must be open and
    // hold a row before a field is read.
    return {iCoyCode, activeQuoteNo(), JobsTable.isOpen() && !JobsTable.isEmpty() ? JobsTable.str(QStringLiteral("JOBNO")).trimmed() : QString(),
            Edit1->text().trimmed()};
}

// ---- opening

void TClientQuoteForm::openTables()
{
    const db::Database db = JobsTable.database();
    setWindowTitle(QStringLiteral("Maintain quotes/estimates for :  ") + data::companyName(db, iCoyCode).value_or(QString()));
    const auto company = RowLookup::first(db, QStringLiteral("LQCNTRL"), {QStringLiteral("GSTENABLED"), QStringLiteral("GSTPERCENT")},
                                          QStringLiteral("COYCODE = ?"), {iCoyCode});
    // A missing control row counts as GST switched off. m_gstEnabled can be true only when the row
    // was found, so the next line dereferences company only in that case and otherwise takes 0.0.
    m_gstEnabled = company && company->integer(QStringLiteral("GSTENABLED")) != 0;
    m_gstPercent = m_gstEnabled ? company->num(QStringLiteral("GSTPERCENT")) : 0.0;
    m_hasStockLines = RowLookup::exists(db, QStringLiteral("STKLINE"), QStringLiteral("COYCODE = ?"), {iCoyCode});
    // This must come before Edit1 is filled below: GetClient returns at once while the flag is
    // false, and the first customer would not be loaded.
    bTablesOpen = true;
    // The customer of the first estimate in job order, else the company's first customer.
    const auto first = RowLookup::first(db, QStringLiteral("VYQUOTES"), {QStringLiteral("CLICODE")}, QStringLiteral("COYCODE = ?"),
                                        {iCoyCode}, QStringLiteral("CLIJOBLINK, rowid"));
    QString code = first ? first->str(QStringLiteral("CLICODE")).trimmed() : QString();
    // CLIENTS is searched with the company as text, through companyText, whereas the other lookups
    // here pass the number itself. Ordering by COYCODE and CLICODE makes the first row the
    // customer with the lowest code.
    if (code.isEmpty()) {
        const auto customer = RowLookup::first(db, QStringLiteral("CLIENTS"), {QStringLiteral("CLICODE")},
                                               QStringLiteral("COYCODE = ?"), {data::companyText(iCoyCode)},
                                               QStringLiteral("COYCODE, CLICODE"));
        code = customer ? customer->str(QStringLiteral("CLICODE")).trimmed() : QString();
    }
    // A code that differs from the present text runs the whole chain through textChanged. With no
    // code, GetClient would return early or not run at all, so DisplayTotals is called here to put
    // the window into its empty state.
    Edit1->setText(code);
    if (code.isEmpty())
        DisplayTotals();
}

void TClientQuoteForm::formActivate(bool first)
{
    if (first) {
        openTables();
        return;
    }
    // Switching from another tab already runs DisplayTotals through currentChanged. The direct
    // call covers the case where Summary is already in front and no signal is sent.
    PageControl1->setCurrentIndex(0);
    DisplayTotals();
}

// ---- the customer and job card

void TClientQuoteForm::GetClient()
{
    // Edit1 can change before openTables has run, when no company data has been read yet.
    if (!bTablesOpen)
        return;
    const QString code = Edit1->text().trimmed();
    // Clearing the box leaves the previous customer's name, job cards and estimates on screen
    // until a code is entered.
    if (code.isEmpty())
        return;
    const db::Database db = JobsTable.database();
    const auto customer = RowLookup::first(db, QStringLiteral("CLIENTS"),
                                           {QStringLiteral("FULLNAME"), QStringLiteral("CANBILL"), QStringLiteral("CLIENTCOY")},
                                           QStringLiteral("COYCODE = ? AND CLICODE = ?"), {data::companyText(iCoyCode), code});
    // This runs on each change of the text, not only on a finished code. While "AB12" is typed,
    // "A", "AB" and "AB1" are looked up too, and each one that is not itself a code shows this
    // message for a moment.
    if (!customer) {
        // The previous customer's job cards stay listed.
        CliNameLabel->setText(QStringLiteral("Not Found!"));
        return;
    }
    // Only CANBILL = 1 means open, so 0 or any other value marks the customer as closed. NewQuote
    // and ChangeTSQuote refuse to add while this is set.
    bIsClosed = customer->integer(QStringLiteral("CANBILL")) != 1;
    const QString name = customer->str(QStringLiteral("FULLNAME")).trimmed();
    CliNameLabel->setText(bIsClosed ? name + QLatin1Char(' ') + QStringLiteral("is closed") : name);
    m_customerName = CliNameLabel->text();
    sClientCoy = customer->str(QStringLiteral("CLIENTCOY")).trimmed();
    // Reopening JobsTable may raise afterScroll. With the flag up that is ignored, and
    // LinkJobQuotes runs exactly once below, also when the customer has no job cards or the open
    // fails.
    m_linking = true;
    JobsTable.close();
    JobsTable.setRange(sClientCoy);
    if (!JobsTable.open())
        ui::error(JobsTable.lastError().cause(), 1);
    m_linking = false;
    LinkJobQuotes();
}

void TClientQuoteForm::LinkJobQuotes()
{
    // Both values are reset first, so a customer without job cards, or a card whose job is not
    // found, ends with an empty link and hasQuote() returns false.
    sLnkCliJob.clear();
    bCardClosed = false;
    if (JobsTable.isOpen() && !JobsTable.isEmpty()) {
        if (const auto job = jobs::findEstimateJob(JobsTable.database(), JobsTable.str(QStringLiteral("CLIJOBLINK")))) {
            sLnkCliJob = job->cliJobLink;
            bCardClosed = job->closed;
        }
    }
    QuotesTable.close();
    // The range is set between close and open, as for JobsTable. An empty link is passed on as it
    // is, and hasQuote() keeps its rows from being used.
    QuotesTable.setRange(sLnkCliJob);
    if (!QuotesTable.open())
        ui::error(QuotesTable.lastError().cause(), 1);
    DisplayTotals();
}

void TClientQuoteForm::showLines(bool shown)
{
    for (ui::Grid *g : {LabourGrid, MaterialsGrid, PlantGrid})
        g->setVisible(shown);
}

void TClientQuoteForm::DisplayTotals()
{
    // The quote number is taken from QuotesTable before the line tables are closed. They are
    // closed in both branches, so lines of the previous estimate cannot remain when there is no
    // active one.
    const QString quoteNo = activeQuoteNo();
    for (db::Table *lines : {&LabourTable, &MaterialsTable, &PlantTable})
        lines->close();
    jobs::EstimateTotals totals;
    if (quoteNo.isEmpty()) {
        Edit5->clear();
        QuoteDescLabel->clear();
        showLines(false);
    } else {
        Edit5->setText(QStringLiteral("Quote :") + quoteNo);
        QuoteDescLabel->setText(QuotesTable.str(QStringLiteral("QUDESC")).trimmed());
        for (db::Table *lines : {&LabourTable, &MaterialsTable, &PlantTable}) {
            // The range has two parts in the order of the COYQUOTENO index: company 1 and quote
            // "25", for example, give only the lines stored under that pair.
            lines->setRange(QVariantList{iCoyCode, quoteNo});
            if (!lines->open())
                ui::error(lines->lastError().cause(), 1);
        }
        showLines(true);
        // The totals come from a query on the company and quote number, not from the grids, so
        // they do not depend on which lines are in view.
        totals = jobs::estimateTotals(JobsTable.database(), iCoyCode, quoteNo);
    }
    // Kept for UpdateEstimate and CopyToClient, which use this figure and do not calculate it
    // again. That is why steps that change lines or move to another estimate end in DisplayTotals.
    dQuote = totals.total();
    LabourLabel->setText(ui::currencyText(totals.labour));
    MaterialsLabel->setText(ui::currencyText(totals.materials));
    PlantLabel->setText(ui::currencyText(totals.plant));
    TotalLabel->setText(ui::currencyText(dQuote));
}

// ---- estimate headers

void TClientQuoteForm::NewQuote()
{
    // The checks run from the widest cause to the narrowest: no job card, closed customer, closed
    // job card. Only the first that applies is reported.
    if (!JobsTable.isOpen() || JobsTable.isEmpty()) {
        ui::information(noJobCardText(), 1);
        return;
    }
    if (bIsClosed) {
        ui::information(closedCustomerText(), 1);
        return;
    }
    if (bCardClosed) {
        ui::information(closedCardText(), 1);
        return;
    }
    const EstimateContext &c = context();
    // Without a link there is no job to attach the estimate to, so nothing is added and no dialog
    // opens.
    if (c.job.cliJobLink.isEmpty())
        return;
    TAddEditQuotesForm header(this);
    header.setWindowTitle(QStringLiteral("Adding quote/estimate for... ") + Edit1->text());
    // The job card's description is offered as the starting text, and today as the date; the user
    // can change both before saving.
    header.Memo1->setPlainText(JobsTable.str(QStringLiteral("DESC")).trimmed());
    header.DateTimePicker1->setDate(QDate::currentDate());
    ui::runModal(&header);
    if (!header.bSaved)
        return;
    const jobs::Outcome added = jobs::addEstimate(c.db, iCoyCode, c.job, Edit1->text(), sClientCoy,
                                                  {header.Memo1->toPlainText(), header.DateTimePicker1->date()});
    if (!added) {
        ui::error(added.text(), added.beeps);
        return;
    }
    // Moves to the record just added, so that the new estimate becomes the active one before the
    // totals are drawn.
    QuotesTable.refreshAt(added.recNo);
    DisplayTotals();
}

void TClientQuoteForm::EditQuote()
{
    if (!hasQuote())
        return;
    // Read before the dialog opens and used for both the write and the repositioning, so both
    // concern the same record.
    const qint64 recNo = QuotesTable.recNo();
    TAddEditQuotesForm header(this);
    header.setWindowTitle(QStringLiteral("Editing quote/estimate  ") + Edit5->text() + QLatin1Char(' ') + QStringLiteral("for... ")
                          + CliNameLabel->text());
    header.Memo1->setPlainText(QuotesTable.str(QStringLiteral("QUDESC")));
    header.DateTimePicker1->setDate(QuotesTable.date(QStringLiteral("QUDATE")));
    ui::runModal(&header);
    if (!header.bSaved)
        return;
    const jobs::Outcome changed = jobs::changeEstimate(JobsTable.database(), recNo,
                                                       {header.Memo1->toPlainText(), header.DateTimePicker1->date()});
    // A failed change is reported but does not end the method: the table is reread either way, so
    // the window shows what is stored.
    if (!changed)
        ui::error(changed.text(), changed.beeps);
    QuotesTable.refreshAt(recNo);
    DisplayTotals();
}

void TClientQuoteForm::DeleteQuote()
{
    if (!hasQuote())
        return;
    const jobs::Outcome deleted = jobs::deleteEstimate(JobsTable.database(), iCoyCode, activeQuoteNo());
    if (!deleted)
        ui::information(deleted.text(), deleted.beeps);
    // The table is reread after a refusal as well as after a deletion, and DisplayTotals then
    // shows whichever estimate is current, or clears the window if none is left.
    QuotesTable.refresh();
    DisplayTotals();
}

void TClientQuoteForm::UpdateEstimate()
{
    // Writes the total last worked out by DisplayTotals to the job behind the selected card.
    const jobs::Outcome updated = jobs::updateEstimateBudget(JobsTable.database(), sLnkCliJob, dQuote);
    if (!updated) {
        ui::information(updated.text(), updated.beeps);
        return;
    }
    // The card shows its new budget; the estimate shown stays the active one.
    m_linking = true;
    // If the reread raised afterScroll without the flag, LinkJobQuotes would close and reopen
    // QuotesTable, and the place the user had reached with the navigator would be lost.
    JobsTable.rereadCurrent();
    m_linking = false;
}

// ---- copy, ledgers, orders, print

void TClientQuoteForm::CopyToClient(bool transfer)
{
    // The total is compared in cents because dQuote is a double. An estimate that comes to zero
    // cents is refused even if it has lines.
    if (!hasQuote() || money::cents(dQuote) == 0) {
        ui::warning(transfer ? nothingToTransferText() : nothingToCopyText());
        return;
    }
    TTransQuoteForm copy(this);
    copy.iCoyCode = iCoyCode;
    copy.bTransfer = transfer;
    // The dialog gets a pointer to m_context. The second context() call, for the title, refills
    // that same object from unchanged state, so the pointer still leads to the right values.
    copy.context = &context();
    copy.setWindowTitle((transfer ? QStringLiteral("Transfering from:  ") : QStringLiteral("Copying from:  ")) + Edit5->text()
                        + QLatin1Char(' ') + QStringLiteral("for ") + QLatin1Char(' ') + context().job.jobNo);
    ui::runModal(&copy);
    // The copy may have touched both tables, and a transfer takes the estimate away from this job
    // card, so both are reread before the totals.
    QuotesTable.refresh();
    JobsTable.refresh();
    DisplayTotals();
}

void TClientQuoteForm::PostToLedgers()
{
    if (!hasQuote())
        return;
    const EstimateContext &c = context();
    // A job already in the ledgers is refused before the user is asked to confirm.
    if (jobs::ledgersHoldJob(c.db, iCoyCode, c.job.jobNo)) {
        ui::information(jobs::ledgersHoldJobText(), 1);
        return;
    }
    if (!ui::confirm(confirmLedgersText()))
        return;
    LedgerBtn->setText(QStringLiteral("Copying....."));
    const jobs::Outcome posted = jobs::postEstimateToLedgers(c.db, iCoyCode, Edit1->text(), c.job, c.sQuoteNo);
    LedgerBtn->setText(QStringLiteral("Copy to Ledgers"));
    // There are three outcomes: success, a failure that carries a database error, and a refusal
    // without one. The last is shown as information, not as an error.
    if (posted)
        ui::information(jobs::ledgersPostedText());
    else if (posted.error.isSet())
        ui::error(posted.text(), 1);
    else
        ui::information(posted.text(), posted.beeps);
}

void TClientQuoteForm::BuildStockOrder()
{
    if (!hasQuote())
        return;
    if (!ui::confirm(confirmOrdersText()))
        return;
    const EstimateContext &c = context();
    // The tabs and the customer code are locked while the orders are built, so that the estimate
    // cannot be switched meanwhile. They are unlocked before the result is checked, so a failure
    // does not leave them disabled.
    PageControl1->setEnabled(false);
    Edit1->setEnabled(false);
    const jobs::Outcome built = jobs::buildStockOrders(c.db, iCoyCode, c.job, c.sQuoteNo);
    PageControl1->setEnabled(true);
    Edit1->setEnabled(true);
    if (!built)
        ui::error(built.text(), 1);
}

void TClientQuoteForm::PrintQuote()
{
    TQuoteDiaForm print(this);
    // The dialog is given the company and customer only, not the active estimate, so no estimate
    // has to be selected to open it.
    print.iCoyCode = iCoyCode;
    print.sCliCode = Edit1->text();
    ui::runModal(&print);
}

// ---- lines

void TClientQuoteForm::runLineEditor(EstimateLineForm &editor, bool adding, const QString &clientCode,
                                     const QString &caption, db::Table &lines)
{
    // The editor's fields must be filled before it is run. bAdding and bEditing are always
    // opposites here, and clientCode comes from the caller because labour and plant pass the text
    // as typed, while materials passes it trimmed.
    editor.iCoyCode = iCoyCode;
    editor.ClientCode = clientCode;
    editor.sJobNo = lineOwner().jobNo;
    editor.sQuoteNum = activeQuoteNo();
    editor.bAdding = adding;
    editor.bEditing = !adding;
    editor.bRunning = false;
    editor.context = &context();
    editor.setWindowTitle(caption);
    ui::runModal(&editor);
    // The lines are reread only if the editor ended with its own bCanClose set. A savedLine() of 0
    // means there is no particular line to move to.
    if (editor.bCanClose) {
        lines.refresh();
        if (editor.savedLine() != 0)
            lines.refreshAt(editor.savedLine());
    }
    DisplayTotals();
}

void TClientQuoteForm::ChangeTSQuote(bool adding)
{
    // Adding explains why it is refused, while editing with no estimate or no labour lines simply
    // does nothing.
    if (adding) {
        if (!hasQuote()) {
            ui::information(createQuoteFirstText());
            return;
        }
        if (bIsClosed) {
            ui::information(closedForLabourText(), 1);
            return;
        }
    } else if (!hasQuote() || !LabourTable.isOpen() || LabourTable.isEmpty()) {
        return;
    }
    const QString caption = adding ? QStringLiteral("Adding labour to quote: ") + Edit5->text() + QLatin1Char(' ') + Edit1->text()
                                   : QStringLiteral("Editing quotes labour: ") + Edit5->text() + QStringLiteral(" for ")
                                         + QLatin1Char(' ') + Edit1->text();
    TTSQuoteForm editor(this);
    runLineEditor(editor, adding, Edit1->text(), caption, LabourTable);
}

void TClientQuoteForm::ChangeDisQuote(bool adding)
{
    if (adding) {
        if (!hasQuote()) {
            ui::information(createQuoteFirstText(), 2);
            return;
        }
    } else if (!hasQuote() || !MaterialsTable.isOpen() || MaterialsTable.isEmpty()) {
        return;
    }
    const QString caption = (adding ? QStringLiteral("Adding materials to estimate/quote:  ")
                                    : QStringLiteral("Editing materials in estimate/quote: "))
                            + Edit5->text() + QLatin1Char(' ') + QStringLiteral("for... ") + CliNameLabel->text();
    TDisQuoteForm editor(this);
    runLineEditor(editor, adding, Edit1->text().trimmed(), caption, MaterialsTable);
}

void TClientQuoteForm::ChangePltQuote(bool adding)
{
    if (adding) {
        if (!hasQuote()) {
            ui::information(createQuoteFirstText(), 2);
            return;
        }
    } else {
        // Here editing also explains itself, with separate messages for a missing estimate and an
        // empty list, where the labour and materials versions return silently.
        if (!hasQuote()) {
            ui::information(plantQuoteFirstText(), 1);
            return;
        }
        if (!PlantTable.isOpen() || PlantTable.isEmpty()) {
            ui::information(noPlantToEditText(), 1);
            return;
        }
    }
    const QString caption = adding ? QStringLiteral("Adding plant items to quote: ") + Edit5->text() + QLatin1Char(' ') + Edit1->text()
                                   : QStringLiteral("Editing quote plant item : ") + Edit5->text() + QStringLiteral(" for ")
                                         + QLatin1Char(' ') + Edit1->text();
    TPltQuoteForm editor(this);
    runLineEditor(editor, adding, Edit1->text(), caption, PlantTable);
}

void TClientQuoteForm::DeleteLine(db::Table &lines)
{
    // Serves all three kinds of line: the table's own name and current record number identify the
    // row to delete, so a row must be current before either is used.
    if (!hasQuote() || !lines.isOpen() || lines.isEmpty())
        return;
    const jobs::Outcome deleted = jobs::deleteEstimateLine(JobsTable.database(), lines.tableName(), lines.recNo());
    if (!deleted)
        ui::error(deleted.text(), 1);
    lines.refresh();
    DisplayTotals();
}

// ---- closing

bool TClientQuoteForm::formCanClose() { return bCanClose; }

void TClientQuoteForm::formClose()
{
    for (db::Table *t : {&JobsTable, &QuotesTable, &LabourTable, &MaterialsTable, &PlantTable})
        t->close();
    // From here on GetClient and the afterScroll handler do nothing, so a late signal cannot
    // reopen the tables.
    bTablesOpen = false;
}

bool TClientQuoteForm::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel scrolls the list under the pointer.
    if (event->type() == QEvent::Wheel) {
        for (ui::Grid *g : {JobGrid, LabourGrid, MaterialsGrid, PlantGrid}) {
            if (watched != g->viewport() || !g->source())
                continue;
            // The grid under the pointer decides which table moves. The wheel changes the current
            // record and not just the view, so over JobGrid it also selects another job card and
            // with it other estimates.
            auto *table = g == JobGrid ? &JobsTable : g == LabourGrid ? &LabourTable : g == MaterialsGrid ? &MaterialsTable : &PlantTable;
            if (!table->isOpen())
                return true;
            // Qt reports 120 units for one notch of an ordinary wheel, positive when turned away
            // from the user. A delta of -240 gives -2 steps, and with 3 lines per notch next()
            // runs 6 times; 180 is cut to 1 step and prior() runs 3 times.
            const int steps = static_cast<QWheelEvent *>(event)->angleDelta().y() / 120;
            for (int i = 0; i < std::abs(steps) * QApplication::wheelScrollLines(); ++i)
                steps > 0 ? table->prior() : table->next();
            // Marks the event as handled, so the grid does not scroll a second time on its own.
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}
