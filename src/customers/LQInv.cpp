/*
 * Runs the customer operations window: finds a customer of one company and shows that customer's
 * debtor rows, invoices, invoice lines, payments, write offs, stock orders and billing summary,
 * with buttons that open the related dialogs. The code box is the hub: the navigator, both
 * searches and the customer picker only put a code in it, and its textChanged signal starts the
 * lookup. From there control runs through findCustomer, DisplayClient, showLists, showSummary and
 * showInvoiceLines. The lists share the key in m_shownKey, while the invoice lines follow the
 * current row of InvoiceTable. bTablesOpen guards that last link, and formActivate must have read
 * the company and opened the tables before anything can be shown.
 */
#include "LQInv.h"

#include "ClientList.h"
#include "LQCLient1.h"
#include "LQCustImport.h"
#include "LQExpCust.h"
#include "LabelChngPrnt.h"
#include "OpsViewClient.h"

#include "data/CustomerKeys.h"
#include "debtors/BillInvPay.h"
#include "debtors/ClientCrDr.h"
#include "debtors/Payments.h"
#include "debtors/WriteOffLedger.h"
#include "documents/CliInvFm.h"
#include "email/EmailOrder.h"
#include "invoicing/InvNotes.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/LQBillInv.h"
#include "jobs/LQClQuote.h"
#include "jobs/WOBJobs.h"
#include "jobs/ZEMQuot.h"
#include "ordering/ClientOrders.h"
#include "ordering/StockOrder.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QGridLayout>

namespace {

// The window's tables, its customer list and its lookups all take their database from here, so
// they work on the same alias.
db::Database kdw() { return db::Database::forAlias(QStringLiteral("KDW")); }

const QString kMoney = QStringLiteral("0.00");

// The tables the window reads, in the order it opens them.
const char *const kTables[] = {"LQCNTRL", "CLIENTS",  "CLIWIP",    "DEBTORS", "WRITEOFF", "TRANJOU",
                               "LQINVOICE", "INVDETAIL", "LQNOTES", "STKORDER"};

// Gives the buttons of both panels one minimum width so that they line up, and returns the button
// so that the call can wrap addButton in a single assignment.
QPushButton *panelButton(QPushButton *button)
{
    button->setMinimumWidth(170);
    return button;
}

// A column as wide as its title or a typical value, whichever is wider, and never narrower.
ui::GridColumn &fitted(ui::Grid *grid, const QString &title, const QString &field, const QString &sample)
{
    // The grid's own font is measured, so the widths follow the font in use. With an empty sample,
    // as for the stock order description, the title alone decides the width.
    const QFontMetrics metrics = grid->fontMetrics();
    const int width = std::max(metrics.horizontalAdvance(title), metrics.horizontalAdvance(sample)) + 10;
    // The column is returned by reference so that the caller can go on to chain a mask or
    // widening() on it.
    return grid->addColumn(title, field).width(width).minWidth(width);
}

// A list with its heading and its navigator under it.
QVBoxLayout *listBox(QGridLayout *into, int row, int column)
{
    // Only the empty column is made here. The addList lambda in the constructor fills it from the
    // top: heading, grid, navigator.
    auto *box = new QVBoxLayout;
    into->addLayout(box, row, column);
    return box;
}

}  // namespace

// Builds the widgets first, then picks the table indexes and connects the signals. No table is
// opened here: iCoyCode is set by the opener after construction, so reading waits for
// formActivate.
TBillClientForm::TBillClientForm(QWidget *parent)
    : ui::Form(parent),
      ClientsList(kdw()),
      DebtorsTable(kdw(), QStringLiteral("DEBTORS")),
      WriteOffTable(kdw(), QStringLiteral("WRITEOFF")),
      ReceiptsTable(kdw(), QStringLiteral("TRANJOU")),
      InvoiceTable(kdw(), QStringLiteral("LQINVOICE")),
      InvDetTable(kdw(), QStringLiteral("INVDETAIL")),
      StkOrderTable(kdw(), QStringLiteral("STKORDER"))
{
    setWindowTitle(captionText());
    setHelpContext(600);
    setBackground(ui::colours::darkSeaGreen());
    resize(1340, 760);

    // ---- the top: the customer, the searches, the summary
    auto *top = addRow();
    CurrentGroup = addGroup(QStringLiteral(" Current customer  "), QStringLiteral("CurrentGroup"), top);
    auto *codeRow = addRow(boxOf(CurrentGroup));
    ClientCodeEdit = addEdit(codeRow, QStringLiteral("Code :"), QStringLiteral("ClientCodeEdit"));
    ClientCodeEdit->setMaxLength(11);
    ClientSrchBtn = addButton(codeRow, QStringLiteral("..."), QStringLiteral("ClientSrchBtn"), [this] { ClientSrchBtnClick(); });
    ClientSrchBtn->setToolTip(QStringLiteral("Select from the customer list"));
    ClientSrchBtn->setFixedWidth(32);
    ClientNavigator = addNavigator(codeRow, QStringLiteral("ClientNavigator"));
    // The navigator moves through ClientsList itself. Its clicked handler, connected below, then
    // copies the new row's code into the code box, which brings up the rest of the window.
    ClientNavigator->setPagedQuery(&ClientsList);
    codeRow->addStretch();
    ClientFullNameLabel = addLabel(boxOf(CurrentGroup), {}, QStringLiteral("ClientFullNameLabel"));
    QFont bold = ClientFullNameLabel->font();
    bold.setBold(true);
    ClientFullNameLabel->setFont(bold);
    // Reserves half the width of 45 capital Ms, so that short names do not shrink the group. The
    // bold font has to be set before this line, because the metrics are those of the label's
    // current font.
    ClientFullNameLabel->setMinimumWidth(ClientFullNameLabel->fontMetrics().horizontalAdvance(QString(45, QLatin1Char('M'))) / 2);
    StatusLabel = addLabel(boxOf(CurrentGroup), {}, QStringLiteral("StatusLabel"));
    boxOf(CurrentGroup)->addStretch();
    auto *viewRow = addRow(boxOf(CurrentGroup));
    viewRow->addStretch();
    ViewBtn = addButton(viewRow, QStringLiteral("View"), QStringLiteral("ViewBtn"), [this] { ViewBtnClick(); });
    ChangeBtn = addButton(viewRow, QStringLiteral("Change"), QStringLiteral("ChangeBtn"), [this] { ChangeBtnClick(); });

    SearchGroup = addGroup(QStringLiteral("  Search for Customer  "), QStringLiteral("SearchGroup"), top);
    QFormLayout *searches = addFields(boxOf(SearchGroup));
    CodeSrchEdit = addEdit(searches, QStringLiteral("Code :"), QStringLiteral("CodeSrchEdit"));
    CodeSrchEdit->setMaxLength(data::kCustomerCodeWidth);
    edNameSearch = addEdit(searches, QStringLiteral("Last name :"), QStringLiteral("edNameSearch"));
    edNameSearch->setMaxLength(25);
    SearchResultLabel = addLabel(boxOf(SearchGroup), {}, QStringLiteral("SearchResultLabel"));

    SummaryGroup = addGroup(QStringLiteral("  Billing summary for current customer  "), QStringLiteral("SummaryGroup"), top);
    auto *figures = new QGridLayout;
    boxOf(SummaryGroup)->addLayout(figures);
    int row = 0;
    // Adds one caption and figure pair on the next grid row and returns the figure's label. The
    // row counter is captured by reference, so the calls must stay in display order: Invoiced,
    // Paid and Written off take rows 0 to 2, the rule takes row 3 and Balance lands on row 4.
    auto figure = [&](const QString &caption, const QString &name) {
        auto *captionLabel = new QLabel(caption);
        captionLabel->setObjectName(name + QStringLiteral("Caption"));
        auto *value = new QLabel;
        value->setObjectName(name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for a long negative amount, so that the summary keeps its width as the figures
        // change from customer to customer.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-$999,999,999.99")) + 6);
        figures->addWidget(captionLabel, row, 0);
        figures->addWidget(value, row, 1);
        ++row;
        return value;
    };
    InvoicedLabel = figure(QStringLiteral("Invoiced"), QStringLiteral("InvoicedLabel"));
    PaidLabel = figure(QStringLiteral("Paid"), QStringLiteral("PaidLabel"));
    WrittenOffLabel = figure(QStringLiteral("Written off"), QStringLiteral("WrittenOffLabel"));
    auto *rule = new QLabel(QStringLiteral("=========="));
    rule->setObjectName(QStringLiteral("RuleLabel"));
    rule->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The rule takes a row of its own in the figures' column. The counter must move on here too,
    // or Balance would be placed in the same cell.
    figures->addWidget(rule, row++, 1);
    BalanceLabel = figure(QStringLiteral("Balance"), QStringLiteral("BalanceLabel"));
    BalanceLabel->setFont(bold);
    CreditsLabel = figure(QStringLiteral("Credits "), QStringLiteral("CreditsLabel"));
    DebitsLabel = figure(QStringLiteral("Debits"), QStringLiteral("DebitsLabel"));
    RefundsLabel = figure(QStringLiteral("Refunds"), QStringLiteral("RefundsLabel"));
    EmailBtn = addButton(boxOf(SummaryGroup), QStringLiteral("Email customer"), QStringLiteral("EmailBtn"),
                         [this] { EmailBtnClick(); });
    top->addStretch();

    // ---- the lists and the button panels
    auto *middle = addRow();
    auto *lists = new QGridLayout;
    middle->addLayout(lists, 1);
    // Builds one complete list and ties both the grid and its navigator to the same table, so that
    // they share one current row. The navigator comes back through the reference parameter and the
    // grid as the return value. The heading's object name is the grid's name with "Heading" added,
    // for example DebtorsGridHeading.
    auto addList = [&](int r, int c, const QString &heading, const QString &name, db::Table *table,
                       ui::Navigator *&navigator, const QString &navigatorName) {
        QVBoxLayout *box = listBox(lists, r, c);
        addLabel(box, heading, name + QStringLiteral("Heading"));
        ui::Grid *grid = addGrid(box, name);
        grid->setTable(table);
        grid->setRowBackground([](const ui::RowView &) { return ui::colours::moneyGreen(); });
        grid->setMinimumHeight(150);
        navigator = addNavigator(box, navigatorName);
        navigator->setTable(table);
        return grid;
    };
    DebtorsGrid = addList(0, 0, QStringLiteral("Invoices"), QStringLiteral("DebtorsGrid"), &DebtorsTable, DebtorsNavigator,
                          QStringLiteral("DebtorsNavigator"));
    fitted(DebtorsGrid, QStringLiteral("Invoice No."), QStringLiteral("INVOICENO"), QStringLiteral("999999"));
    fitted(DebtorsGrid, QStringLiteral("Due Date"), QStringLiteral("DUEDATE"), QStringLiteral("30/12/2024"));
    fitted(DebtorsGrid, QStringLiteral("Amount"), QStringLiteral("AMOUNT"), QStringLiteral("9999.99")).mask(kMoney).widening();
    fitted(DebtorsGrid, QStringLiteral("Paid"), QStringLiteral("AMTPAID"), QStringLiteral("9999.99")).mask(kMoney).widening();
    fitted(DebtorsGrid, QStringLiteral("Refund"), QStringLiteral("REFUND"), QStringLiteral("9999.99")).mask(kMoney);
    fitted(DebtorsGrid, QStringLiteral("Credit"), QStringLiteral("TOTCREDIT"), QStringLiteral("9999.99")).mask(kMoney);

    InvoiceHeaderGrid = addList(0, 1, QStringLiteral("Invoices"), QStringLiteral("InvoiceHeaderGrid"), &InvoiceTable,
                                InvoiceNavigator, QStringLiteral("InvoiceNavigator"));
    fitted(InvoiceHeaderGrid, QStringLiteral("Invoice No."), QStringLiteral("INVOICENO"), QStringLiteral("999999"));
    fitted(InvoiceHeaderGrid, QStringLiteral("Description"), QStringLiteral("DESC"), QStringLiteral("Plumbing work")).widening();
    fitted(InvoiceHeaderGrid, QStringLiteral("Due Date"), QStringLiteral("DUEDATE"), QStringLiteral("30/12/2024"));
    fitted(InvoiceHeaderGrid, QStringLiteral("Amount"), QStringLiteral("INVAMOUNT"), QStringLiteral("9999.99")).mask(kMoney);
    fitted(InvoiceHeaderGrid, QStringLiteral("Date"), QStringLiteral("INVDATE"), QStringLiteral("30/12/2024"));

    InvoiceDetGrid = addList(0, 2, QStringLiteral("Selected invoice details"), QStringLiteral("InvoiceDetGrid"),
                             &InvDetTable, InvoiceDetNavigator, QStringLiteral("InvoiceDetNavigator"));
    fitted(InvoiceDetGrid, QStringLiteral("Item description"), QStringLiteral("LINEDESC"), QStringLiteral("Plumbing work")).widening();
    fitted(InvoiceDetGrid, QStringLiteral("Item Code"), QStringLiteral("LINEITEM"), QStringLiteral("ITEMCODE"));
    fitted(InvoiceDetGrid, QStringLiteral("Amount"), QStringLiteral("NETAMT"), QStringLiteral("9999.99")).mask(kMoney);
    fitted(InvoiceDetGrid, QStringLiteral("Discount"), QStringLiteral("LINEDISC"), QStringLiteral("9999.99")).mask(kMoney);

    PaymentsGrid = addList(1, 0, QStringLiteral("Payments made"), QStringLiteral("PaymentsGrid"), &ReceiptsTable,
                           PaymentsNavigator, QStringLiteral("PaymentsNavigator"));
    fitted(PaymentsGrid, QStringLiteral("Invoice No."), QStringLiteral("INVOICENO"), QStringLiteral("999999")).widening();
    fitted(PaymentsGrid, QStringLiteral("Payment Date"), QStringLiteral("PAY_DATE"), QStringLiteral("30/12/2024"));
    fitted(PaymentsGrid, QStringLiteral("Paid"), QStringLiteral("AMOUNT"), QStringLiteral("9999.99")).mask(kMoney).widening();
    fitted(PaymentsGrid, QStringLiteral("Tax"), QStringLiteral("GSTAMT"), QStringLiteral("9999.99")).mask(kMoney);

    WriteOffsGrid = addList(1, 1, QStringLiteral("Invoice write offs"), QStringLiteral("WriteOffsGrid"), &WriteOffTable,
                            WriteOffsNavigator, QStringLiteral("WriteOffsNavigator"));
    fitted(WriteOffsGrid, QStringLiteral("Invoice No."), QStringLiteral("INVOICENO"), QStringLiteral("999999"));
    fitted(WriteOffsGrid, QStringLiteral("Description"), QStringLiteral("NARRATIVE"), QStringLiteral("Plumbing work")).widening();
    fitted(WriteOffsGrid, QStringLiteral("Entry Date"), QStringLiteral("ENT_DATE"), QStringLiteral("30/12/2024"));
    fitted(WriteOffsGrid, QStringLiteral("Written Off"), QStringLiteral("AMOUNT"), QStringLiteral("9999.99")).mask(kMoney);

    DBGrid1 = addList(1, 2, QStringLiteral("Stock Orders"), QStringLiteral("DBGrid1"), &StkOrderTable, StkOrderNavigator,
                      QStringLiteral("StkOrderNavigator"));
    fitted(DBGrid1, QStringLiteral("Order"), QStringLiteral("ORDERNO"), QStringLiteral("PO-999"));
    fitted(DBGrid1, QStringLiteral("Description"), QStringLiteral("DESC"), QString()).widening();
    fitted(DBGrid1, QStringLiteral("Date"), QStringLiteral("ORDDATE"), QStringLiteral("30 June 2024")).mask(QStringLiteral("d mmmm yyyy"));
    fitted(DBGrid1, QStringLiteral("Supplier Code"), QStringLiteral("SUPPCODE"), QStringLiteral("SUPPLIER"));
    // A double click opens the supplier order window on the order (a client order's number shows
    // the window's first supplier order).
    connect(DBGrid1, &ui::Grid::rowDoubleClicked, this, [this] {
        // With no order on show an empty number is passed on, and the supplier order window still
        // opens.
        const QString orderNo = StkOrderTable.isOpen() && !StkOrderTable.isEmpty()
                                    ? StkOrderTable.str(QStringLiteral("ORDERNO")).trimmed()
                                    : QString();
        openStockOrders(this, iCoyCode, QString(), orderNo);
    });
    // The debtor rows and the invoice headers have the most columns.
    lists->setColumnStretch(0, 4);
    lists->setColumnStretch(1, 4);
    lists->setColumnStretch(2, 3);

    auto *panels = new QVBoxLayout;
    middle->addLayout(panels);
    // The buttons sit in two separate widgets so that formActivate can hide the job buttons as a
    // block without touching the main ones.
    MainPanel = new QWidget;
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    panels->addWidget(MainPanel);
    auto *main = new QVBoxLayout(MainPanel);
    main->setContentsMargins(0, 0, 0, 0);
    ExitBtn = panelButton(addButton(main, QStringLiteral("Exit customer operations"), QStringLiteral("ExitBtn"), [this] { close(); }));
    MaintCustBtn = panelButton(addButton(main, QStringLiteral("Maintain customers"), QStringLiteral("MaintCustBtn"),
                                         [this] { MaintCustBtnClick(); }));
    MaintInvBtn = panelButton(addButton(main, QStringLiteral("Maintain invoices"), QStringLiteral("MaintInvBtn"),
                                        [this] { MaintInvBtnClick(); }));
    ClientPaymentsBtn = panelButton(addButton(main, QStringLiteral("Enter client payments"), QStringLiteral("ClientPaymentsBtn"),
                                              [this] { ClientPaymentsBtnClick(); }));
    PayInvoiceBtn = panelButton(addButton(main, QStringLiteral("Pay selected invoice"), QStringLiteral("PayInvoiceBtn"),
                                          [this] { PayInvoiceBtnClick(); }));
    QuotesBtn = panelButton(addButton(main, QStringLiteral("Quotes/Estimates"), QStringLiteral("QuotesBtn"),
                                      [this] { QuotesBtnClick(); }));
    ClientOrdersBtn = panelButton(addButton(main, QStringLiteral("Customer orders"), QStringLiteral("ClientOrdersBtn"),
                                            [this] { ClientOrdersBtnClick(); }));
    CrDrBtn = panelButton(addButton(main, QStringLiteral("Credits/debits"), QStringLiteral("CrDrBtn"), [this] { CrDrBtnClick(); }));
    WriteOffBtn = panelButton(addButton(main, QStringLiteral("Write off selected invoice"), QStringLiteral("WriteOffBtn"),
                                        [this] { WriteOffBtnClick(); }));
    MailLabelsBtn = panelButton(addButton(main, QStringLiteral("Mailing labels"), QStringLiteral("MailLabelsBtn"),
                                          [this] { MailLabelsBtnClick(); }));
    PrintInvoiceBtn = panelButton(addButton(main, QStringLiteral("Print selected invoice"), QStringLiteral("PrintInvoiceBtn"),
                                            [this] { PrintInvoiceBtnClick(); }));
    InvNotesBtn = panelButton(addButton(main, QStringLiteral("Invoice notes"), QStringLiteral("InvNotesBtn"),
                                        [this] { InvNotesBtnClick(); }));
    ImportBtn = panelButton(addButton(main, QStringLiteral("Import customers"), QStringLiteral("ImportBtn"),
                                      [this] { ImportBtnClick(); }));
    ExportBtn = panelButton(addButton(main, QStringLiteral("Export customers"), QStringLiteral("ExportBtn"),
                                      [this] { ExportBtnClick(); }));
    JobsPanel = new QWidget;
    JobsPanel->setObjectName(QStringLiteral("JobsPanel"));
    panels->addWidget(JobsPanel);
    auto *jobs = new QVBoxLayout(JobsPanel);
    jobs->setContentsMargins(0, 8, 0, 0);
    JobsBtn = panelButton(addButton(jobs, QStringLiteral("Maintain jobs"), QStringLiteral("JobsBtn"), [this] { JobsBtnClick(); }));
    // The dialog lives on the stack, as the other modal dialogs of this window do: runModal holds
    // the function until it is closed, and it is destroyed on leaving the scope, before its
    // parent.
    JobQuotesBtn = panelButton(addButton(jobs, QStringLiteral("Jobs quotes/estimates"), QStringLiteral("JobQuotesBtn"), [this] {
        TClientQuoteForm estimates(this);
        estimates.iCoyCode = iCoyCode;
        ui::runModal(&estimates);
    }));
    panels->addStretch();
    QLabel *help = addLabel(panels, QStringLiteral("F1 - Help"), QStringLiteral("HelpLabel"));
    QPalette red = help->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    help->setPalette(red);
    help->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    // The row with the lists and panels takes the spare height when the window grows.
    body()->setStretchFactor(middle, 1);

    highlightOnFocus({ClientCodeEdit, CodeSrchEdit, edNameSearch});

    // The index fixes what kind of key setRange expects. The tables indexed on CLIENTCOY are
    // ranged by the customer key in m_shownKey, and INVDETAIL, on INVCLICOY, by the key of one
    // invoice. Changing an index here means changing the key passed in showLists or
    // showInvoiceLines.
    DebtorsTable.setIndexName(QStringLiteral("CLIENTCOY"));
    WriteOffTable.setIndexName(QStringLiteral("CLIENTCOY"));
    ReceiptsTable.setIndexName(QStringLiteral("CLIENTCOY"));
    // The filter works on top of the customer range, so the payments list holds only those TRANJOU
    // rows of the customer that also meet the receipt condition.
    ReceiptsTable.setFilter(customers::receiptCondition(), {customers::receiptPayee()});
    InvoiceTable.setIndexName(QStringLiteral("CLIENTCOY"));
    InvDetTable.setIndexName(QStringLiteral("INVCLICOY"));
    StkOrderTable.setIndexName(QStringLiteral("CLIENTCOY"));

    // Typing and setText both raise textChanged, so this one connection serves the user and the
    // code alike. Qt does not raise it when the new text equals the old, which is why
    // displayCurrentAgain and ChangeBtnClick take extra steps to show the same customer again.
    connect(ClientCodeEdit, &QLineEdit::textChanged, this, [this] { ClientCodeEditChange(); });
    connect(CodeSrchEdit, &QLineEdit::textChanged, this, [this] { searchChange(true); });
    connect(edNameSearch, &QLineEdit::textChanged, this, [this] { searchChange(false); });
    connect(ClientNavigator, &ui::Navigator::clicked, this, [this] {
        // On an empty company the box is left as it is, since there is no current row to read a
        // code from.
        if (!ClientsList.isEmpty())
            ClientCodeEdit->setText(ClientsList.str(QStringLiteral("CLICODE")));
    });
    // Moving to another invoice changes the lines beside it. While bTablesOpen is false the scroll
    // is ignored, so that opening, ranging or closing the tables does not fetch lines for rows
    // that are only passed through.
    connect(&InvoiceTable, &db::Table::afterScroll, this, [this] {
        if (bTablesOpen)
            showInvoiceLines();
    });
}

TBillClientForm::~TBillClientForm() = default;

// The trimmed content of the box. A box holding only spaces therefore counts as empty wherever
// code() is tested.
QString TBillClientForm::code() const { return ClientCodeEdit->text().trimmed(); }

// ---- activation

void TBillClientForm::formActivate(bool first)
{
    // The first activation and later ones take the same path here; openTables tells them apart by
    // its own m_opened flag.
    Q_UNUSED(first)
    bTablesOpen = false;
    // The order matters: readCompany supplies the business name and tax settings, openTables loads
    // the customers, and only then may the code box be filled, because filling it runs the whole
    // display chain. The flag is raised just before that last step.
    setBackground(ui::colours::darkSeaGreen());
    readCompany();
    if (!openTables()) {
        ui::error(tablesFailedText(), 1);
        // Without its tables the window cannot work, so it closes with a cancel result.
        // bTablesOpen stays false, which keeps the scroll handler quiet.
        closeWith(ui::mrCancel);
        return;
    }
    // The job buttons are offered only where the database has a TIMCODE table. This is checked at
    // each activation.
    JobsPanel->setVisible(kdw().tableExists(QStringLiteral("TIMCODE")));
    bTablesOpen = true;

    const QString current = ClientsList.isEmpty() ? QString() : ClientsList.str(QStringLiteral("CLICODE")).trimmed();
    // On the first activation the box goes from empty to the first current code, and that change
    // displays the customer. In a company without customers the text stays empty and nothing is
    // looked up.
    ClientCodeEdit->setText(current);
}

// Keeps the company's settings in members that the dialogs are given later: sBusName for captions
// and the e-mail subject, the tax fields for the credit and debit notes.
void TBillClientForm::readCompany()
{
    const invoicing::InvoiceCompany company = invoicing::readInvoiceCompany(kdw(), iCoyCode);
    sBusName = company.busName;
    bGSTEnabled = company.gstEnabled;
    bGSTInclusive = company.pricesIncludeGst;
    // The rate is forced to zero when GST is off, whatever the company record holds. A stored rate
    // of 10 with GST disabled gives 0.0, so code that uses the rate alone adds no tax.
    dGSTPercent = company.gstEnabled ? company.gstPercent : 0.0;
    setWindowTitle(captionText() + sBusName);
}

// Returns false when a table is missing or the customers cannot be read; the caller then closes
// the window. The tables are checked only until the first success. The lists themselves are opened
// later, in showLists, once there is a customer key to range them by.
bool TBillClientForm::openTables()
{
    const db::Database db = kdw();
    if (!m_opened) {
        for (const char *table : kTables)
            if (!db.tableExists(QLatin1String(table)))
                return false;
        if (!customers::readOperationsList(ClientsList, iCoyCode))
            return false;
        m_opened = true;
        return true;
    }
    // The customers are read again on every activation, so that those added, changed or deleted
    // in a dialog show at once; the window stays on its customer while it is still there.
    const qint64 current = ClientsList.isEmpty() ? 0 : ClientsList.integer(QStringLiteral("RECNO"));
    if (!ClientsList.refresh())
        return false;
    // The record number has to be taken before the refresh, because the refresh reads the rows
    // anew. It is used rather than the code, so a customer whose code was changed in a dialog is
    // still found.
    customers::moveToRecord(ClientsList, current);
    return true;
}

// The window must stay while an invoice preview is open. The preview is recognised by its title,
// the same one PrintInvoiceBtnClick gives it.
bool TBillClientForm::formCanClose()
{
    if (ui::isWindowOpen(invoiceTitle())) {
        ui::showMessage(invoiceRunningText(), 2);
        return false;
    }
    return true;
}

void TBillClientForm::formClose()
{
    // Lowered before the tables close, so that a scroll raised by closing InvoiceTable does not
    // set off showInvoiceLines.
    bTablesOpen = false;
    for (db::Table *table : {&DebtorsTable, &WriteOffTable, &ReceiptsTable, &InvoiceTable, &InvDetTable, &StkOrderTable})
        table->close();
    ClientsList.close();
}

// ---- finding and showing a customer

void TBillClientForm::ClientCodeEditChange()
{
    const QString typed = code();
    if (typed.isEmpty()) {
        // An emptied box only withdraws the valid mark. The lists and the name stay on the last
        // customer shown.
        bValidClient = false;
        return;
    }
    findCustomer(typed);
}

// Looks for the code within this company. A miss is normal while a code is half typed: it changes
// the name label and clears bValidClient, but m_shownKey, the lists and the current row of
// ClientsList keep the previous customer. Handlers that need the box and the lists to agree must
// therefore test bValidClient first, as CrDrBtnClick does.
void TBillClientForm::findCustomer(const QString &typed)
{
    const std::optional<customers::Customer> found = customers::findCustomer(kdw(), typed, iCoyCode);
    if (!found) {
        ClientFullNameLabel->setText(notFoundText());
        bValidClient = false;
        return;
    }
    bValidClient = true;
    DisplayClient(*found);
}

// Takes a customer already found and brings the labels, the customer list and the lists below into
// step with it.
void TBillClientForm::DisplayClient(const customers::Customer &customer)
{
    if (ClientsList.isEmpty()) {
        StatusLabel->setText(noClientsText());
        return;
    }
    ClientFullNameLabel->setText(customer.shownName());
    StatusLabel->clear();
    // Must be set before showLists, which ranges every customer list by this key and does nothing
    // when it is empty.
    m_shownKey = customer.clientCoy;
    // The customer on show is the current row of the company's customers (the navigator has
    // moved there already when it was pressed).
    if (ClientsList.isEmpty() || ClientsList.integer(QStringLiteral("RECNO")) != customer.recNo)
        customers::moveToRecord(ClientsList, customer.recNo);
    // The status line was cleared above, so a customer without a phone number does not keep the
    // previous customer's.
    if (!customer.phoneNum.trimmed().isEmpty())
        StatusLabel->setText(phoneText() + customer.phoneNum);
    showLists();
}

// "Displayed again": the current customer, or the word that the company has none.
void TBillClientForm::displayCurrentAgain()
{
    if (ClientsList.isEmpty()) {
        StatusLabel->setText(noClientsText());
        return;
    }
    const QString current = ClientsList.str(QStringLiteral("CLICODE")).trimmed();
    // Setting the same text raises no signal, so when the box already holds the code the lookup is
    // called directly. Without this branch, changes made in a dialog to the customer on show would
    // not appear.
    if (code() != current)
        ClientCodeEdit->setText(current);
    else
        findCustomer(current);
}

// Also called after a dialog that may have changed invoices, payments or write offs, to read the
// same customer's rows and totals again.
void TBillClientForm::showLists()
{
    if (m_shownKey.isEmpty())
        return;
    const bool wasOpen = bTablesOpen;
    bTablesOpen = false;  // the invoice lines are shown once, after the lists
    // Setting the range of an open list reads it again.
    for (db::Table *table : {&DebtorsTable, &WriteOffTable, &ReceiptsTable, &InvoiceTable, &StkOrderTable}) {
        table->setRange(m_shownKey);
        if (!table->isOpen())
            table->open();
    }
    // The earlier value is put back rather than true, so a call made while the flag is down does
    // not raise it.
    bTablesOpen = wasOpen;
    showSummary();
}

// Works out the totals for m_shownKey afresh. When no summary comes back, m_summary stays empty
// and the labels are filled from a default BillingSummary instead of keeping the last customer's
// figures.
void TBillClientForm::showSummary()
{
    m_summary = customers::billingSummary(kdw(), m_shownKey);
    const customers::BillingSummary s = m_summary.value_or(customers::BillingSummary{});
    InvoicedLabel->setText(customers::summaryFigureText(s.invoiced));
    PaidLabel->setText(customers::summaryFigureText(s.paid));
    WrittenOffLabel->setText(customers::summaryFigureText(s.writtenOff));
    BalanceLabel->setText(customers::summaryFigureText(s.balance()));
    CreditsLabel->setText(customers::summaryFigureText(s.credits));
    DebitsLabel->setText(customers::summaryFigureText(s.debits));
    RefundsLabel->setText(customers::summaryFigureText(s.refunds));
    // This is the one fetch of invoice lines that showLists held back while it moved the tables.
    showInvoiceLines();
}

void TBillClientForm::showInvoiceLines()
{
    // The selected invoice's key is copied from its header row; it is empty when the customer has
    // no invoices.
    sInvCliCoy = InvoiceTable.isOpen() && !InvoiceTable.isEmpty() ? InvoiceTable.str(QStringLiteral("INVCLICOY")) : QString();
    if (sInvCliCoy.trimmed().isEmpty()) {
        // Closing the table empties the grid. Otherwise the lines of the invoice shown before
        // would remain beside an empty invoice list.
        InvDetTable.close();
        return;
    }
    InvDetTable.setRange(sInvCliCoy);
    if (!InvDetTable.isOpen())
        InvDetTable.open();
}

// Serves both search boxes, by part of a code or by last name. A search only finds a code and
// hands it to the code box, which does the displaying.
void TBillClientForm::searchChange(bool byCode)
{
    const QString typed = (byCode ? CodeSrchEdit : edNameSearch)->text();
    const std::optional<QString> first = byCode ? customers::firstCodeContaining(kdw(), iCoyCode, typed)
                                                : customers::firstCodeByLastName(kdw(), iCoyCode, typed);
    // No code from the search leaves everything as it was, the result label included.
    if (!first)
        return;
    // The code is checked before it goes into the box, so a failed search reports beside the
    // search fields and does not disturb the current customer.
    if (!customers::findCustomer(kdw(), *first, iCoyCode)) {
        SearchResultLabel->setText(notFoundText());
        return;
    }
    SearchResultLabel->clear();
    ClientCodeEdit->setText(*first);
}

// ---- the buttons

data::DebtorAmounts TBillClientForm::selectedDebtor() const
{
    data::DebtorAmounts d;
    if (!DebtorsTable.isOpen() || DebtorsTable.isEmpty())
        return d;
    d.amount = DebtorsTable.num(QStringLiteral("AMOUNT"));
    d.totDebit = DebtorsTable.num(QStringLiteral("TOTDEBIT"));
    d.amtPaid = DebtorsTable.num(QStringLiteral("AMTPAID"));
    d.totCredit = DebtorsTable.num(QStringLiteral("TOTCREDIT"));
    d.wrOff = DebtorsTable.num(QStringLiteral("WROFF"));
    d.refund = DebtorsTable.num(QStringLiteral("REFUND"));
    return d;
}

void TBillClientForm::MaintCustBtnClick()
{
    TCustomerForm register_(this);
    register_.setWindowTitle(QStringLiteral("Maintain Customers for : ") + sBusName);
    register_.iCoyCode = iCoyCode;
    // The dialog is given a code only when the box holds one; otherwise its own default stands.
    if (!code().isEmpty())
        register_.sCliCode = ClientCodeEdit->text();
    ui::runModal(&register_);
    // Goes by the current row of ClientsList, not by the box, so a half typed code is replaced by
    // the customer the list stands on.
    displayCurrentAgain();
}

void TBillClientForm::MaintInvBtnClick()
{
    TBillingForm invoices(this);
    invoices.iCoyCode = iCoyCode;
    // The test uses the trimmed code but the raw text is passed, so a box of blanks becomes an
    // empty code.
    invoices.sClientCode = code().isEmpty() ? QString() : ClientCodeEdit->text();
    invoices.sInvNum.clear();
    invoices.AdvSmoothButton7->hide();
    ui::runModal(&invoices);
    showLists();
}

void TBillClientForm::CrDrBtnClick()
{
    // The checks run from the widest to the narrowest: a valid customer, a debtor row, something
    // still owing. The row must be known to exist before its amounts and keys are read.
    if (!bValidClient) {
        ui::showMessage(invalidClientText(), 1);
        return;
    }
    if (!DebtorsTable.isOpen() || DebtorsTable.isEmpty()) {
        ui::showMessage(noCrDrInvoiceText(), 1);
        return;
    }
    // Refused as the window's other buttons refuse a paid invoice: saying why.
    if (customers::fullyPaid(selectedDebtor())) {
        ui::showMessage(crDrPaidText(), 1);
        return;
    }
    TClientCrDrForm notes(this);
    const QString invoiceNo = selectedDebtorInvoiceNo();
    notes.setWindowTitle(QStringLiteral("Credit and Debit notes for invoice : ") + invoiceNo + QStringLiteral(" to ") +
                         ClientFullNameLabel->text());
    // The job link and number are handed over together, and only for an invoice that has a link.
    if (!DebtorsTable.str(QStringLiteral("CLIJOBLINK")).trimmed().isEmpty()) {
        notes.sCliJobLnk = DebtorsTable.str(QStringLiteral("CLIJOBLINK"));
        notes.sCliJobNo = DebtorsTable.str(QStringLiteral("CLIJOBNO"));
    }
    // The tax settings come from readCompany, so they are those of the company read at the last
    // activation.
    notes.bGSTEnabled = bGSTEnabled;
    notes.bGSTInclusive = bGSTInclusive;
    notes.dGSTPercent = dGSTPercent;
    notes.sInvCliCoy = DebtorsTable.str(QStringLiteral("INVCLILNK"));
    notes.sCliCode = ClientCodeEdit->text();
    notes.iCoyCode = iCoyCode;
    notes.sInvoiceNo = invoiceNo;
    ui::runModal(&notes);
    // The notes may have changed credits and debits, so the lists and the summary are read again.
    showLists();
}

QString TBillClientForm::selectedDebtorInvoiceNo() const
{
    // The cast gives plain digits. QString::number on a double keeps six significant digits by
    // default, so 1234567 would come out as 1.23457e+06 and match no invoice.
    return QString::number(static_cast<qint64>(DebtorsTable.num(QStringLiteral("INVOICENO"))));
}

void TBillClientForm::ClientPaymentsBtnClick()
{
    TPaymentsForm payments(this);
    payments.iCoyCode = iCoyCode;
    ui::runModal(&payments);
}

void TBillClientForm::PayInvoiceBtnClick()
{
    if (!InvoiceTable.isOpen() || InvoiceTable.isEmpty()) {
        ui::showMessage(noInvoiceToPayText(), 1);
        return;
    }
    if (customers::fullyPaid(selectedDebtor())) {
        ui::showMessage(fullyPaidText(), 1);
        return;
    }
    TBillInvoicePaymentForm payment(this);
    payment.iCoyCode = iCoyCode;
    payment.sClientName = ClientFullNameLabel->text();
    payment.sInvoiceNo = selectedDebtorInvoiceNo();
    payment.sClientCode = ClientCodeEdit->text();
    ui::runModal(&payment);
    showLists();
}

void TBillClientForm::WriteOffBtnClick()
{
    if (code().isEmpty()) {
        ui::showMessage(noCustomersToWriteOffText(), 1);
        return;
    }
    if (!DebtorsTable.isOpen() || DebtorsTable.isEmpty()) {
        ui::showMessage(noInvoiceToWriteOffText(), 1);
        return;
    }
    if (customers::fullyPaid(selectedDebtor())) {
        ui::showMessage(writeOffPaidText(), 1);
        return;
    }
    TWriteOffLedgerForm writeOffs(this);
    writeOffs.iCoyCode = iCoyCode;
    writeOffs.sClientCode = ClientCodeEdit->text();
    writeOffs.sInvoiceNo = selectedDebtorInvoiceNo();
    ui::runModal(&writeOffs);
    showLists();
}

void TBillClientForm::PrintInvoiceBtnClick()
{
    // Only one preview may be open at a time; a second request is refused with a message.
    if (ui::isWindowOpen(invoiceTitle())) {
        ui::showMessage(reportRunningText(), 2);
        return;
    }
    if (!InvoiceTable.isOpen() || InvoiceTable.isEmpty()) {
        ui::showMessage(noInvoicesText(), 1);
        return;
    }
    TClientInvoice invoice(this);
    invoice.iCoyCode = iCoyCode;
    invoice.sInvoiceNo = InvoiceTable.str(QStringLiteral("INVOICENO"));
    // The invoice's own customer: the code box may hold a code typed since, which names no
    // customer or another one.
    invoice.sCliCode = InvoiceTable.str(QStringLiteral("CLICODE"));
    // The title is also the mark by which the check above and formCanClose find an open preview,
    // so all three must use invoiceTitle().
    invoice.setCaption(invoiceTitle());
    invoice.preview();
}

void TBillClientForm::InvNotesBtnClick()
{
    TInvoiceNotesForm notes(this);
    notes.iCoyCode = iCoyCode;
    ui::runModal(&notes);
}

void TBillClientForm::MailLabelsBtnClick()
{
    TMailChangePrinterForm labels(this);
    labels.iCoyCode = iCoyCode;
    labels.sCliCode = ClientCodeEdit->text();
    labels.setWindowTitle(QStringLiteral("Select mailing labels for: ") + ClientFullNameLabel->text());
    ui::runModal(&labels);
}

void TBillClientForm::JobsBtnClick()
{
    TWOBJobsForm jobs(this);
    jobs.bFromClient = true;
    jobs.iCoyCode = iCoyCode;
    jobs.sCliCode = ClientCodeEdit->text().trimmed();
    ui::runModal(&jobs);
}

void TBillClientForm::QuotesBtnClick()
{
    TQuickQuoteForm quotes(this);
    quotes.iCoyCode = iCoyCode;
    quotes.sClientCode = ClientCodeEdit->text().trimmed();
    ui::runModal(&quotes);
}

void TBillClientForm::ClientOrdersBtnClick()
{
    openClientOrders(this, iCoyCode, ClientCodeEdit->text().trimmed());
}

void TBillClientForm::ImportBtnClick()
{
    TImportCustomerForm import(this);
    import.iCoyCode = iCoyCode;
    ui::runModal(&import);
}

void TBillClientForm::ExportBtnClick()
{
    TExportCustomers exporter(this);
    exporter.setWindowTitle(QStringLiteral("Exporting customers of ") + sBusName);
    exporter.iCoyCode = iCoyCode;
    ui::runModal(&exporter);
}

void TBillClientForm::ViewBtnClick()
{
    if (ClientsList.isEmpty()) {
        ui::showMessage(noCustomerToViewText(), 1);
        return;
    }
    TOpsViewClientForm view(this);
    view.iCoyCode = iCoyCode;
    view.bAdding = false;
    view.bEditing = false;
    view.bBrowsing = true;
    // The customer is passed by the key of the list's current row, so a half typed code in the box
    // does not matter. Of the three mode flags just one is set: browsing here, editing in
    // ChangeBtnClick.
    view.sClientCoy = ClientsList.str(QStringLiteral("CLIENTCOY"));
    ui::runModal(&view);
}

void TBillClientForm::ChangeBtnClick()
{
    if (ClientsList.isEmpty()) {
        ui::showMessage(noCustomerToEditText(), 1);
        return;
    }
    TOpsViewClientForm view(this);
    view.iCoyCode = iCoyCode;
    view.bAdding = false;
    view.bEditing = true;
    view.bBrowsing = false;
    view.sClientCoy = ClientsList.str(QStringLiteral("CLIENTCOY"));
    ui::runModal(&view);
    if (view.bSaved) {
        // The box is cleared first so that the next line is a real change of text even when the
        // code is the same. That raises textChanged and shows the saved details; after a cancelled
        // edit nothing is read again.
        ClientCodeEdit->clear();
        ClientCodeEdit->setText(ClientsList.isEmpty() ? QString() : ClientsList.str(QStringLiteral("CLICODE")).trimmed());
    }
}

void TBillClientForm::EmailBtnClick()
{
    if (code().isEmpty())
        return;
    const db::Database db = kdw();
    // The customer's own address row, by its key: codes are unique only within a company.
    const QString key = data::customerKey(code(), iCoyCode);
    const std::optional<customers::Customer> customer = customers::findCustomer(db, key);
    TEmailOrderForm sender(this);
    sender.iCoyCode = iCoyCode;
    // A code that matches no customer still opens the dialog, with an empty address.
    sender.sEmailAddress = customer ? customer->emailId : QString();
    sender.sType.clear();
    sender.sFileLoc.clear();
    sender.bUseStandText = true;
    sender.sText.clear();
    sender.edSubject->setText(QStringLiteral("From - ") + sBusName);
    ui::runModal(&sender);
    // An address is stored only when the dialog hands one back and there is a customer row to keep
    // it in.
    if (sender.sNewAddr.isEmpty() || !customer)
        return;
    const customers::Outcome kept = customers::keepEmailAddress(db, key, sender.sNewAddr);
    if (!kept)
        ui::error(kept.text(), 1);
}

void TBillClientForm::ClientSrchBtnClick()
{
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.SelectButton->show();
    ui::runModal(&picker);
    // Closing the picker without a choice leaves the box alone. A chosen code takes the same path
    // as a typed one.
    if (picker.bSelected)
        ClientCodeEdit->setText(picker.CodeHolder);
}
