/*
 * Drives the quote window: choose a customer, step through its quotes, edit header and lines, then
 * print, email or invoice. Three table cursors form a chain: the customer's key limits the quotes
 * and the quote's key limits the lines. DisplayClient() therefore reloads the quotes and calls
 * DisplayHeader(), which reloads the lines and ends in setControls(). Three flags say whether the
 * header is being browsed, added or edited, and handlers test them before acting. Quotes and lines
 * are written by functions in jobs, after which the cursors are refreshed and the display redrawn.
 */
#include "LQClQuote.h"

#include "CloneQuote.h"
#include "LQCIQuoteLst.h"
#include "LQQuoteDet.h"
#include "LQQuoteTxt.h"
#include "PrintQuickQuote.h"

#include "customers/ActionRecords.h"
#include "customers/ClientList.h"
#include "customers/NewClient.h"
#include "data/CompanyKeys.h"
#include "data/CustomerKeys.h"
#include "data/InvoiceKeys.h"
#include "data/JobKeys.h"
#include "email/EmailOrder.h"
#include "invoicing/InvNotes.h"
#include "invoicing/RowLookup.h"

#include "platform/db/Query.h"
#include "platform/ini/Paths.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QApplication>
#include <QGridLayout>
#include <QWheelEvent>

namespace {

const QString kMoney = QStringLiteral("0.00");
// Days a new quote is valid unless the user changes the date: one begun on 1 March is offered as
// valid to 31 March.
constexpr int kValidDays = 30;

QLabel *amountLabel(QLabel *label)
{
    label->setMinimumWidth(90);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

}  // namespace

QString TQuickQuoteForm::captionText(const QString &busCode, const QString &busName)
{
    return QStringLiteral("Quotes/estimates maintenance for : ") + busCode + QLatin1Char(' ') + busName;
}

// Builds the controls and names the tables' indexes but opens nothing, because iCoyCode is set
// only after construction; formActivate() opens the customers. search() ignores text changes until
// then.
TQuickQuoteForm::TQuickQuoteForm(QWidget *parent)
    : ui::Form(parent),
      ClientsTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("CLIENTS")),
      QuotesTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQQUOTES")),
      LinesTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("QUOTEDET"))
{
    setWindowTitle(captionText({}, {}));
    resize(940, 700);

    auto *top = addRow();
    // ---- the customer
    CustomerGroup = addGroup(QStringLiteral("  Customer  "), QStringLiteral("CustomerGroup"), top);
    QVBoxLayout *customer = boxOf(CustomerGroup);
    FindGroup = addGroup(QStringLiteral("  Find Customer     "), QStringLiteral("FindGroup"), customer);
    auto *find = addRow(boxOf(FindGroup));
    CodeSrchEdit = addEdit(find, QStringLiteral("Code :"), QStringLiteral("CodeSrchEdit"));
    CodeSrchEdit->setToolTip(QStringLiteral("Enter client code and click the Search button"));
    CodeSrchEdit->setMaxLength(data::kCustomerCodeWidth);
    NameSrchEdit = addEdit(find, QStringLiteral("Name :"), QStringLiteral("NameSrchEdit"));
    NameSrchEdit->setMaxLength(30);
    NotFoundLabel = addLabel(find, {}, QStringLiteral("NotFoundLabel"));
    NotFoundLabel->setMinimumWidth(80);
    auto *pick = addRow(customer);
    CliListBtn = addButton(pick, QStringLiteral("..."), QStringLiteral("CliListBtn"), [this] { CliListBtnClick(); });
    CliListBtn->setToolTip(QStringLiteral("Select from client list"));
    CliListBtn->setFixedWidth(32);
    NewCliBtn = addButton(pick, QStringLiteral("New "), QStringLiteral("NewCliBtn"), [this] { NewCliBtnClick(); });
    CliNavigator = addNavigator(pick, QStringLiteral("CliNavigator"));
    CliNavigator->setTable(&ClientsTable);
    ClientLabel = addLabel(pick, {}, QStringLiteral("ClientLabel"));
    ClientLabel->setMinimumWidth(260);
    pick->addStretch();
    AddressMemo = addMemo(customer, {}, QStringLiteral("AddressMemo"));
    AddressMemo->setReadOnly(true);
    AddressMemo->setFixedHeight(72);

    // ---- print controls and comment
    auto *side = new QVBoxLayout;
    top->addLayout(side);
    QGroupBox *print = addGroup(QStringLiteral("  Print controls  "), QStringLiteral("PrintGroup"), side);
    EstimateCheck = addCheck(boxOf(print), QStringLiteral("Print as estimate"), QStringLiteral("EstimateCheck"));
    NotesCheck = addCheck(boxOf(print), QStringLiteral("Include notes "), QStringLiteral("NotesCheck"));
    LetterheadCheck = addCheck(boxOf(print), QStringLiteral("Leave letterhead clear"), QStringLiteral("LetterheadCheck"));
    TextCheck = addCheck(boxOf(print), QStringLiteral("Include text "), QStringLiteral("TextCheck"));
    QGroupBox *comment = addGroup(QStringLiteral("  Comment  "), QStringLiteral("CommentGroup"), side);
    CommentEdit = addEdit(boxOf(comment), {}, QStringLiteral("CommentEdit"));
    CommentEdit->setMinimumWidth(220);
    RetainCheck = addCheck(boxOf(comment), QStringLiteral("Retain"), QStringLiteral("RetainCheck"));

    // ---- the quote
    auto *middle = addRow();
    QuoteGroup = addGroup(QStringLiteral(" Quote  "), QStringLiteral("QuoteGroup"), middle);
    auto *quote = addRow(boxOf(QuoteGroup));
    QuoteNoEdit = addEdit(quote, {}, QStringLiteral("QuoteNoEdit"));
    QuoteNoEdit->setReadOnly(true);
    QuoteNoEdit->setToolTip(QStringLiteral("Invoice number is generated automatically"));
    QuoteNoEdit->setMaxLength(20);
    QuoteNavigator = addNavigator(quote, QStringLiteral("QuoteNavigator"));
    QuoteNavigator->setTable(&QuotesTable);
    QuoteSrchBtn = addButton(quote, QStringLiteral("..."), QStringLiteral("QuoteSrchBtn"), [this] { QuoteSrchBtnClick(); });
    QuoteSrchBtn->setToolTip(QStringLiteral("View/Search/select quotes for this client."));
    QuoteSrchBtn->setFixedWidth(32);

    DetailsGroup = addGroup(QStringLiteral("  Details  "), QStringLiteral("DetailsGroup"), middle);
    auto *details = new QGridLayout;
    boxOf(DetailsGroup)->addLayout(details);
    details->addWidget(new QLabel(QStringLiteral("Description :")), 0, 0);
    DescEdit = new QLineEdit;
    DescEdit->setObjectName(QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(200);
    details->addWidget(DescEdit, 0, 1, 1, 3);
    details->addWidget(new QLabel(QStringLiteral("Order number (optional) :")), 1, 0);
    OrderNoEdit = new QLineEdit;
    OrderNoEdit->setObjectName(QStringLiteral("OrderNoEdit"));
    OrderNoEdit->setMaxLength(15);
    details->addWidget(OrderNoEdit, 1, 1);
    details->addWidget(new QLabel(QStringLiteral("Date :")), 2, 0);
    QuoteDateEdit = new ui::DateEdit;
    QuoteDateEdit->setObjectName(QStringLiteral("QuoteDateEdit"));
    details->addWidget(QuoteDateEdit, 2, 1);
    details->addWidget(new QLabel(QStringLiteral("Valid to  :")), 2, 2);
    ValidToEdit = new ui::DateEdit;
    ValidToEdit->setObjectName(QStringLiteral("ValidToEdit"));
    details->addWidget(ValidToEdit, 2, 3);
    details->setColumnStretch(1, 1);
    middle->setStretchFactor(DetailsGroup, 1);

    // ---- the lines
    LinesGrid = addGrid(body(), QStringLiteral("LinesGrid"));
    LinesGrid->addColumn(QStringLiteral("Description"), QStringLiteral("LINEDESC")).minWidth(310).widening();
    LinesGrid->addColumn(QStringLiteral("Unit of Measure"), QStringLiteral("LINEITEM")).width(100);
    LinesGrid->addColumn(QStringLiteral("Discount"), QStringLiteral("LINEDISC")).mask(kMoney).width(70);
    LinesGrid->addColumn(QStringLiteral("Units"), QStringLiteral("LINEUNITS")).width(70);
    LinesGrid->addColumn(QStringLiteral("Amount"), QStringLiteral("LINEAMT")).mask(kMoney).width(90);
    LinesGrid->addColumn(QStringLiteral("Tax"), QStringLiteral("LINEGST")).mask(kMoney).width(80);
    LinesGrid->setTable(&LinesTable);
    LinesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    LinesGrid->setSelectedRowColours(
        [](const ui::RowView &) { return ui::Grid::RowColours{ui::colours::selectedRow(), QApplication::palette().color(QPalette::Base)}; });
    LinesGrid->setRowForeground([](const ui::RowView &) { return QColor(Qt::black); });
    // In a Qt scroll area the wheel events arrive at the viewport and not at the grid itself, so
    // eventFilter() would not see them if it were installed on the grid.
    LinesGrid->viewport()->installEventFilter(this);
    body()->setStretchFactor(LinesGrid, 1);

    auto *amounts = addRow();
    amounts->addStretch();
    addLabel(amounts, QStringLiteral("Total excl. tax. :"));
    ExclLabel = amountLabel(addLabel(amounts, {}, QStringLiteral("ExclLabel")));
    addLabel(amounts, QStringLiteral("Total tax :"));
    TaxLabel = amountLabel(addLabel(amounts, {}, QStringLiteral("TaxLabel")));
    addLabel(amounts, QStringLiteral("Total quote : "));
    TotalLabel = amountLabel(addLabel(amounts, {}, QStringLiteral("TotalLabel")));

    auto *lineButtons = addRow();
    AddLineBtn = addButton(lineButtons, QStringLiteral("Add F10"), QStringLiteral("AddLineBtn"), [this] { AddLineClick(); });
    EditLineBtn = addButton(lineButtons, QStringLiteral("Edit F11"), QStringLiteral("EditLineBtn"), [this] { EditLineClick(); });
    DeleteLineBtn = addButton(lineButtons, QStringLiteral("Delete F12"), QStringLiteral("DeleteLineBtn"),
                              [this] { DeleteLineClick(); });
    TextBtn = addButton(lineButtons, QStringLiteral("Text"), QStringLiteral("TextBtn"), [this] { TextBtnClick(); });
    TextBtn->setToolTip(QStringLiteral("Maintain text for the selected line."));
    lineButtons->addStretch();
    PreviewBtn = addButton(lineButtons, QStringLiteral("Preview/print"), QStringLiteral("PreviewBtn"), [this] { PreviewBtnClick(); });
    PreviewBtn->setToolTip(QStringLiteral("Print/preview quote"));
    EmailBtn = addButton(lineButtons, QStringLiteral("Email"), QStringLiteral("EmailBtn"), [this] { EmailBtnClick(); });
    CloneBtn = addButton(lineButtons, QStringLiteral("Create invoice"), QStringLiteral("CloneBtn"), [this] { CloneBtnClick(); });
    CloneBtn->setToolTip(QStringLiteral("Clone the quote to an invoice"));
    NotesBtn = addButton(lineButtons, QStringLiteral("Change notes"), QStringLiteral("NotesBtn"), [this] { NotesBtnClick(); });

    auto *buttons = addRow();
    AddBtn = addButton(buttons, QStringLiteral("Add F2"), QStringLiteral("AddBtn"), [this] { AddBtnClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit F3"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), [this] { SaveHeader(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { CancelBtnClick(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete F6"), QStringLiteral("DeleteBtn"), [this] { DeleteQuote(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { ExitBtnClick(); });

    statusBar()->addPanel(250);
    statusBar()->addPanel(150);
    highlightOnFocus({CodeSrchEdit, NameSrchEdit, DescEdit, OrderNoEdit, QuoteDateEdit, ValidToEdit, CommentEdit});

    // These indexes decide what the keys passed to setRange() and findKey() mean: company and then
    // code for the customers, the customer's key for the quotes, the quote's key for the lines.
    ClientsTable.setIndexName(QStringLiteral("COYCLICODE"));
    QuotesTable.setIndexName(QStringLiteral("CLIENTCOY"));
    LinesTable.setIndexName(QStringLiteral("QUOLINES"));

    // textChanged comes with each character typed, so the customer on show follows the text
    // without a search button.
    connect(CodeSrchEdit, &QLineEdit::textChanged, this, [this] { search(true); });
    connect(NameSrchEdit, &QLineEdit::textChanged, this, [this] { search(false); });
    connect(CliNavigator, &ui::Navigator::clicked, this, [this] { DisplayClient(); });
    connect(QuoteNavigator, &ui::Navigator::clicked, this, [this] { DisplayHeader(); });
    // clicked() is sent for the user's click but not for setChecked(), so showing a quote's
    // comment does not store or drop it.
    connect(RetainCheck, &QCheckBox::clicked, this, [this] { RetainClick(); });
}

TQuickQuoteForm::~TQuickQuoteForm() = default;

// The table is asked whether it is empty only once it is known to be open. While a quote is being
// added this still speaks of the row under the cursor and not of the unsaved quote.
bool TQuickQuoteForm::hasQuote() const
{
    return m_customerShown && QuotesTable.isOpen() && !QuotesTable.isEmpty();
}

bool TQuickQuoteForm::hasLine() const { return hasQuote() && LinesTable.isOpen() && !LinesTable.isEmpty(); }

// Refills the single m_context member and returns it, so each call overwrites what an earlier
// dialog was given, and the pointers in it lead to this form's own tables. Texts and amounts are
// taken from the controls as shown, so the quote must be on display first. headerRecNo is 0 when
// there is no quote.
QuickQuoteContext &TQuickQuoteForm::context()
{
    QuickQuoteContext &c = m_context;
    c.iCoyCode = iCoyCode;
    c.db = ClientsTable.database();
    c.dataFolder = c.db.dataFolder();
    c.sCliCode = sCliCode;
    c.sClientCoy = sClientCoy;
    c.QuoteRow = &QuotesTable;
    c.QuoteLines = &LinesTable;
    c.headerRecNo = hasQuote() ? QuotesTable.recNo() : 0;
    c.sQuoteNo = QuoteNoEdit->text().trimmed();
    c.sDesc = DescEdit->text();
    c.sOrderNo = OrderNoEdit->text();
    c.sTotal = TotalLabel->text();
    c.sTax = TaxLabel->text();
    c.sExclTax = ExclLabel->text();
    c.company = m_company;
    c.bAddTax = bAddTax;
    c.bPriceBreaks = bPriceBreaks;
    c.bHasStockLines = m_hasStockLines;
    c.bPrintAsEstimate = EstimateCheck->isChecked();
    return c;
}

// ---- opening

void TQuickQuoteForm::formActivate(bool first)
{
    // The window is activated again whenever the user comes back to it; repeating the setup would
    // throw away the customer and quote on show.
    if (!first || bTablesOpen)
        return;
    setBackground(ui::colours::darkSeaGreen());
    const db::Database db = ClientsTable.database();
    m_company = jobs::readQuoteCompany(db, iCoyCode);
    setWindowTitle(captionText(m_company.busCode, m_company.busName));
    bAddTax = m_company.addTax;
    bGSTEnabled = m_company.gstEnabled;
    bGSTInclusive = m_company.inclusive;
    dGSTPercent = m_company.rate;
    bPriceBreaks = jobs::hasPriceBreaks(db, iCoyCode);
    m_hasStockLines = invoicing::RowLookup::exists(db, QStringLiteral("STKLINE"), QStringLiteral("COYCODE = ?"), {iCoyCode});

    // The range gives only the first column of the index, the company, so the navigator steps
    // through all of its customers and no others.
    ClientsTable.setRange(data::companyText(iCoyCode));
    if (!ClientsTable.open())
        ui::error(ClientsTable.lastError().cause(), 1);
    bTablesOpen = true;
    bBrowsing = true;
    bAdding = bEditing = false;

    // The company's first customer is shown; an opener's code finds its own when it can.
    DisplayClient();
    if (!sClientCode.trimmed().isEmpty()) {
        FindClient(sClientCode.trimmed());
        // The quote is sought among those of the customer now on show, which is why FindClient()
        // has to come first. A number that is not found leaves the quote already displayed.
        if (!sInvNum.trimmed().isEmpty() && locateQuote(sInvNum.trimmed()))
            DisplayHeader();
    }
    statusBar()->setText(0, browsingText());
    statusBar()->setText(1, ui::formatDate(QDate::currentDate(), QStringLiteral("dd mmmm yyyy")));
    setControls();
}

// Moves the cursor within the current customer's quotes but redraws nothing; the caller has to
// follow a success with DisplayHeader().
bool TQuickQuoteForm::locateQuote(const QString &quoteNo)
{
    return hasQuote() && QuotesTable.locate(QStringLiteral("QUOTENO"), quoteNo.trimmed());
}

// ---- the customer

void TQuickQuoteForm::FindClient(const QString &code)
{
    if (!ClientsTable.isOpen())
        return;
    // The key parts follow the order of the index, company first. An empty code is answered like
    // an unknown one: the label says so and the customer on show is not redrawn.
    if (!code.trimmed().isEmpty() && ClientsTable.findKey(QVariantList{data::companyText(iCoyCode), code.trimmed()})) {
        NotFoundLabel->clear();
        DisplayClient();
        return;
    }
    NotFoundLabel->setText(notFoundText());
}

void TQuickQuoteForm::search(bool byCode)
{
    // The browsing test keeps the customer from changing under a quote that is still being typed.
    if (!bTablesOpen || !bBrowsing)
        return;
    // The text may stand anywhere in the column and in either case: "b1" is sent as "%b1%" and
    // finds AB12. With LIMIT 1 and no ORDER BY, which of several matches comes back is left to the
    // database. An emptied box sends "%%", which matches any value that is not null.
    const QString text = (byCode ? CodeSrchEdit : NameSrchEdit)->text().trimmed();
    db::Query q(ClientsTable.database(),
                byCode ? QStringLiteral("SELECT C.CLICODE FROM CLIENTS C WHERE UPPER(C.CLICODE) LIKE UPPER(:sCliCode) "
                                        "AND C.COYCODE = :iCoyCode LIMIT 1")
                       : QStringLiteral("SELECT C.CLICODE FROM CLIENTS C WHERE UPPER(C.LNAME) LIKE UPPER(:sLName) "
                                        "AND C.COYCODE = :iCoyCode LIMIT 1"));
    q.bind(byCode ? QStringLiteral("sCliCode") : QStringLiteral("sLName"), QStringLiteral("%") + text + QStringLiteral("%"));
    q.bind(QStringLiteral("iCoyCode"), data::companyText(iCoyCode));
    // Without a match nothing changes, not even the label; FindClient() then turns the code found
    // into a move of the customers cursor.
    if (q.open() && !q.isEmpty())
        FindClient(q.str(QStringLiteral("CLICODE")).trimmed());
}

void TQuickQuoteForm::DisplayClient()
{
    // Set before anything else because hasQuote(), which DisplayHeader() relies on, reads it. Both
    // lower tables are closed next, so no quotes or lines of the previous customer stay behind if
    // the new ones cannot be opened.
    m_customerShown = ClientsTable.isOpen() && !ClientsTable.isEmpty();
    QuotesTable.close();
    LinesTable.close();
    if (!m_customerShown) {
        sCliCode.clear();
        sClientCoy.clear();
        bCustClosed = false;
        ClientLabel->clear();
        AddressMemo->clear();
        // Called without a customer as well, so that the quote fields, the lines and the buttons
        // are reset too.
        DisplayHeader();
        return;
    }
    sCliCode = ClientsTable.str(QStringLiteral("CLICODE")).trimmed();
    sClientCoy = ClientsTable.str(QStringLiteral("CLIENTCOY")).trimmed();
    const QString name = sCliCode + QLatin1Char(' ') + ClientsTable.str(QStringLiteral("FULLNAME")).trimmed();
    // Only a CANBILL of 1 leaves the customer open. For a closed one, new quotes, new lines and
    // invoices are refused, while its existing quotes can still be shown, printed and edited.
    bCustClosed = ClientsTable.integer(QStringLiteral("CANBILL")) != 1;
    ClientLabel->setText(bCustClosed ? name + QLatin1Char(' ') + closedSuffix() : name);
    const auto address = invoicing::RowLookup::first(
        ClientsTable.database(), QStringLiteral("CLIWIP"),
        {QStringLiteral("POSTADDR1"), QStringLiteral("POSTADDR2"), QStringLiteral("POSTADDR3"), QStringLiteral("POSTZONE")},
        QStringLiteral("CLIENTCOY = ?"), {sClientCoy});
    QStringList lines;
    // All four parts are kept, so an empty POSTADDR2 shows as a blank line. Without a CLIWIP row
    // the list stays empty and the memo is cleared.
    if (address)
        for (const char *field : {"POSTADDR1", "POSTADDR2", "POSTADDR3", "POSTZONE"})
            lines << address->str(QString::fromLatin1(field)).trimmed();
    AddressMemo->setPlainText(lines.join(QLatin1Char('\n')));
    // Quotes hang on CLIENTCOY and not on the code the user sees. The range must be in place
    // before the table opens and DisplayHeader() reads its current row.
    QuotesTable.setRange(sClientCoy);
    if (!QuotesTable.open())
        ui::error(QuotesTable.lastError().cause(), 1);
    DisplayHeader();
}

// ---- the quote

void TQuickQuoteForm::clearHeader()
{
    QuoteNoEdit->clear();
    ValidToEdit->setDate(QDate::currentDate().addDays(kValidDays));
    QuoteDateEdit->setDate(QDate::currentDate());
    TotalLabel->setText(QStringLiteral("0000.00"));
    ExclLabel->setText(QStringLiteral("0000.00"));
    TaxLabel->setText(QStringLiteral("00.00"));
    DescEdit->clear();
    OrderNoEdit->clear();
    // Marks the comment controls as being filled by the program, so that RetainClick() does not
    // take the change for the user's and drop a stored comment.
    m_showingComment = true;
    CommentEdit->clear();
    RetainCheck->setChecked(false);
    m_showingComment = false;
}

void TQuickQuoteForm::showAmounts()
{
    if (!hasQuote())
        return;
    // This also runs after lines were added, changed or deleted, when the amount held by the
    // cursor may be out of date, so the row is read again first. All three labels come from
    // QUAMOUNT and the company's tax settings, and context() later passes on the texts shown here.
    QuotesTable.rereadCurrent();
    const jobs::QuoteTotals t = jobs::quoteTotals(QuotesTable.num(QStringLiteral("QUAMOUNT")), bGSTEnabled, dGSTPercent);
    TotalLabel->setText(ui::formatNumber(t.total, kMoney));
    TaxLabel->setText(ui::formatNumber(t.tax, kMoney));
    ExclLabel->setText(ui::formatNumber(t.exclusive, kMoney));
}

void TQuickQuoteForm::showComment()
{
    // The comment is looked up by data folder and quote number and does not come from the quote's
    // row, so QuoteNoEdit must already hold the number. Finding one ticks Retain, which shows that
    // it is stored.
    const QString comment = jobs::quoteComment(ClientsTable.database().dataFolder(), QuoteNoEdit->text().trimmed());
    m_showingComment = true;
    CommentEdit->setText(comment);
    RetainCheck->setChecked(!comment.isEmpty());
    m_showingComment = false;
}

// Redraws everything below the customer from the row the quotes cursor stands on, and also
// discards what was typed but not saved. It has to follow a move of that cursor, or the window
// goes on showing the fields and lines of the quote left behind.
void TQuickQuoteForm::DisplayHeader()
{
    LinesTable.close();
    if (!hasQuote()) {
        clearHeader();
        sInvCliCoy.clear();
        LinesGrid->setVisible(false);
    } else {
        // Must come before showComment(), which takes the quote number from this box.
        QuoteNoEdit->setText(QuotesTable.str(QStringLiteral("QUOTENO")).trimmed());
        showAmounts();
        DescEdit->setText(QuotesTable.str(QStringLiteral("QUDESC")));
        // CLIQUOTECO is the key that ties the lines to the quote; the range set from it below
        // limits the grid to this quote's lines.
        sInvCliCoy = QuotesTable.str(QStringLiteral("CLIQUOTECO")).trimmed();
        ValidToEdit->setDate(QuotesTable.date(QStringLiteral("CURRTO")));
        QuoteDateEdit->setDate(QuotesTable.date(QStringLiteral("QUDATE")));
        // The order number the user types is kept in the JOBNO column.
        OrderNoEdit->setText(QuotesTable.str(QStringLiteral("JOBNO")).trimmed());
        showComment();
        LinesTable.setRange(sInvCliCoy);
        if (!LinesTable.open())
            ui::error(LinesTable.lastError().cause(), 1);
        LinesGrid->setVisible(true);
    }
    setControls();
}

// Derives the state of the controls from the mode flags alone, so a handler changes the flags
// first and calls this afterwards, directly or through DisplayHeader().
void TQuickQuoteForm::setControls()
{
    const bool browsing = bBrowsing;
    // Switching off the customer group and the quote navigator also holds both cursors still while
    // a header is being typed, which SaveHeader() and CancelBtnClick() depend on.
    for (QWidget *w : std::initializer_list<QWidget *>{CustomerGroup, LinesGrid, AddBtn, EditBtn, ExitBtn, DeleteBtn,
                                                        PreviewBtn, QuoteSrchBtn, NotesCheck, CloneBtn, NotesBtn,
                                                        QuoteNavigator, AddLineBtn, EditLineBtn, DeleteLineBtn, TextBtn})
        w->setEnabled(browsing);
    SaveBtn->setEnabled(!browsing);
    CancelBtn->setEnabled(!browsing);
    // The details are typed only while adding or editing; while browsing the group is open to
    // read only when there is a quote to read.
    DetailsGroup->setEnabled(!browsing || hasQuote());
    for (QWidget *edit : std::initializer_list<QWidget *>{DescEdit, OrderNoEdit, QuoteDateEdit, ValidToEdit})
        edit->setEnabled(!browsing);
    statusBar()->setText(0, bAdding ? addingText() : bEditing ? editingText() : browsingText());
}

void TQuickQuoteForm::AddBtnClick()
{
    if (!bBrowsing)
        return;
    // Both refusals stand ahead of takeInvoiceNumber(), so that a closed or missing customer does
    // not use up a number.
    if (m_customerShown && bCustClosed) {
        ui::information(closedNoQuoteText(), 1);
        return;
    }
    if (!m_customerShown) {
        ui::information(noCustomerText(), 1);
        return;
    }
    // The number is taken before anything is typed and stays used whatever follows.
    db::Error error;
    const auto number = data::takeInvoiceNumber(ClientsTable.database(), iCoyCode, &error);
    if (!number) {
        ui::error(data::notSavedMessage() + QLatin1Char('\n') + error.cause(), 1);
        return;
    }
    iNextInvNo = *number;
    bBrowsing = false;
    bAdding = true;
    clearHeader();
    // The lines table still holds the previous quote's lines, so the grid is hidden until
    // DisplayHeader() runs after Save or Cancel.
    LinesGrid->setVisible(false);
    // The quote number is made from the company's next invoice number, and CloneBtnClick() later
    // derives the invoice number from the quote number again.
    QuoteNoEdit->setText(data::quickQuoteNumber(iNextInvNo));
    setControls();
    OrderNoEdit->setFocus();
}

void TQuickQuoteForm::EditBtnClick()
{
    if (!bBrowsing || !hasQuote())
        return;
    // Only the mode changes here: the fields already show the quote, and the cursor stays on its
    // row, which is how SaveHeader() knows the record to change.
    bBrowsing = false;
    bEditing = true;
    setControls();
    OrderNoEdit->setFocus();
}

void TQuickQuoteForm::SaveHeader()
{
    if (bBrowsing)
        return;
    jobs::QuoteHeader h;
    h.quoteNo = QuoteNoEdit->text().trimmed();
    h.cliCode = sCliCode;
    h.desc = DescEdit->text();
    h.orderNo = OrderNoEdit->text();
    h.quoteDate = QuoteDateEdit->date();
    h.validTo = ValidToEdit->date();
    const db::Database db = ClientsTable.database();
    // Only a change needs the cursor's record number. While adding, the cursor still stands on the
    // quote shown before, so bAdding must decide which function is called.
    const jobs::Outcome saved = bAdding ? jobs::addQuickQuote(db, iCoyCode, h) : jobs::changeQuickQuote(db, QuotesTable.recNo(), h);
    // A refusal leaves the mode and the typed text untouched, so the user can correct it and save
    // again or cancel.
    if (!saved) {
        ui::information(saved.text(), saved.beeps);
        return;
    }
    // The flags go back before DisplayHeader(), because that ends in setControls(), which reads
    // them.
    bBrowsing = true;
    bAdding = bEditing = false;
    // Puts the cursor on the saved quote, which for an added one is a new record. If it cannot be
    // reached there, a plain refresh still brings the rows up to date before they are shown.
    if (!QuotesTable.refreshAt(saved.recNo))
        QuotesTable.refresh();
    DisplayHeader();
}

void TQuickQuoteForm::CancelBtnClick()
{
    if (bBrowsing)
        return;
    // The header has not been written and adding never moved the cursor, so redrawing from the
    // current row brings back the quote shown before. The number taken for an added quote stays
    // used.
    bBrowsing = true;
    bAdding = bEditing = false;
    DisplayHeader();
}

void TQuickQuoteForm::DeleteQuote()
{
    if (!bBrowsing)
        return;
    if (!hasQuote()) {
        ui::information(nothingToDeleteText());
        return;
    }
    if (!ui::confirm(confirmDeleteText()))
        return;
    const qint64 recNo = QuotesTable.recNo();
    // The quote shown afterwards: the one that followed, else the one before.
    QuotesTable.next();
    // An unchanged record number means there was no following quote. Of quotes 11, 12 and 13,
    // deleting 12 goes on to 13 and deleting 13 goes back to 12; when there is just one, neither
    // step moves and the result is 0. This has to be settled before the delete, while the row is
    // still there to step from.
    if (QuotesTable.recNo() == recNo)
        QuotesTable.prior();
    const qint64 then = QuotesTable.recNo() == recNo ? 0 : QuotesTable.recNo();
    const jobs::Outcome deleted = jobs::deleteQuickQuote(ClientsTable.database(), iCoyCode, recNo);
    if (!deleted) {
        ui::information(deleted.text(), deleted.beeps);
        // The search for a neighbour has already moved the cursor, so a failed delete has to bring
        // it back to the quote that is still there.
        QuotesTable.refreshAt(recNo);
    } else if (then == 0 || !QuotesTable.refreshAt(then)) {
        QuotesTable.refresh();
    }
    DisplayHeader();
}

// ---- the lines

void TQuickQuoteForm::openLineEditor(const QString &actType)
{
    // Shared by adding and editing, told apart by "ADD" and "ED". The editor works through the
    // context, which points to this form's tables, so the quote must be on show before it opens.
    TLQQuoteDetailsForm editor(this);
    editor.sCliCode = sCliCode;
    editor.iLevel = iAccess;
    editor.sActType = actType;
    editor.context = &context();
    ui::runModal(&editor);
    // Taken while the editor still exists and before the refresh. 0 means no line was saved, and
    // the cursor then stays where the refresh leaves it; otherwise the saved line becomes the
    // current one.
    const qint64 line = editor.savedLine();
    LinesTable.refresh();
    if (line != 0)
        LinesTable.refreshAt(line);
    // A change to the lines can change the quote's total, so the labels are worked out again even
    // when the editor was left without saving.
    showAmounts();
}

void TQuickQuoteForm::AddLineClick()
{
    if (!bBrowsing)
        return;
    // A closed customer gets a message, while having no quote at all is passed over in silence.
    // Changing and deleting existing lines is not held back by this test.
    if (m_customerShown && bCustClosed) {
        ui::information(closedNoLineText(), 1);
        return;
    }
    if (!hasQuote())
        return;
    openLineEditor(QStringLiteral("ADD"));
}

void TQuickQuoteForm::EditLineClick()
{
    if (!bBrowsing || !hasQuote())
        return;
    if (!hasLine()) {
        ui::information(noLineToEditText());
        return;
    }
    openLineEditor(QStringLiteral("ED"));
}

void TQuickQuoteForm::DeleteLineClick()
{
    if (!bBrowsing || !hasQuote())
        return;
    if (!hasLine()) {
        ui::information(noLineToDeleteText(), 1);
        return;
    }
    // Runs without asking first, unlike DeleteQuote().
    const jobs::Outcome deleted = jobs::deleteQuoteLine(ClientsTable.database(), iCoyCode, LinesTable.recNo());
    if (!deleted)
        ui::information(deleted.text(), deleted.beeps);
    // Refreshed after a failure too, so that grid and totals show what the table really holds.
    LinesTable.refresh();
    showAmounts();
}

void TQuickQuoteForm::TextBtnClick()
{
    if (!bBrowsing || !hasQuote())
        return;
    if (!hasLine()) {
        ui::information(noLineForTextText(), 1);
        return;
    }
    TQuoteTextForm text(this);
    // The text form is given no table: company, quote number, line number and data folder together
    // tell it which text to work on.
    text.sCoyCode = QString::number(iCoyCode);
    text.iLineNo = int(LinesTable.integer(QStringLiteral("QUOLINENUM")));
    text.sQuote = QuotesTable.str(QStringLiteral("QUOTENO")).trimmed();
    text.sDataFolder = ClientsTable.database().dataFolder();
    text.setWindowTitle(QStringLiteral("Text for quote item."));
    ui::runModal(&text);
}

// ---- the comment

void TQuickQuoteForm::RetainClick()
{
    // Works at once and apart from Save: ticking stores the comment as it reads at that moment,
    // clearing the tick drops it and empties the box. Text typed after ticking is stored only when
    // the box is ticked again, though it still prints.
    if (m_showingComment)
        return;
    const QString id = QuoteNoEdit->text().trimmed();
    // Comments are kept under the quote number, so without one there is nothing to store or drop.
    if (id.isEmpty())
        return;
    const QString folder = ClientsTable.database().dataFolder();
    if (RetainCheck->isChecked()) {
        jobs::keepQuoteComment(folder, id, CommentEdit->text());
    } else {
        jobs::dropQuoteComment(folder, id);
        m_showingComment = true;
        CommentEdit->clear();
        m_showingComment = false;
    }
}

// ---- documents

void TQuickQuoteForm::prepareDocument(TPrintQuickQuoteForm &document)
{
    // Preview and PDF are both set up here so that they print from the same settings. The comment
    // comes from the box, whether it is retained or not.
    document.sComment = CommentEdit->text();
    document.bIncNotes = NotesCheck->isChecked();
    document.bLetterhead = LetterheadCheck->isChecked();
    document.iCoyCode = iCoyCode;
    // The handlers ask isWindowOpen() for this same name to find a preview that is still open, so
    // the name has to be changed in all of them together.
    document.setCaption(QStringLiteral("Quote"));
    document.sQuoteNo = QuoteNoEdit->text().trimmed();
    document.sClientCoy = sClientCoy;
    // Points to this form's own member, so the document must not outlive the form, and a later
    // context() call changes what it sees.
    document.context = &context();
}

void TQuickQuoteForm::PreviewBtnClick()
{
    if (!bBrowsing)
        return;
    if (ui::isWindowOpen(QStringLiteral("Quote"))) {
        ui::information(previewActiveText(), 2);
        return;
    }
    // The pointer is of the base type, so prepareDocument() and preview() serve both kinds; only
    // the tick at "Include text" decides which one is made.
    std::unique_ptr<TPrintQuickQuoteForm> document =
        TextCheck->isChecked() ? std::make_unique<TPrintQuickQuoteTextForm>(this) : std::make_unique<TPrintQuickQuoteForm>(this);
    prepareDocument(*document);
    document->preview();
}

void TQuickQuoteForm::EmailBtnClick()
{
    if (ui::isWindowOpen(QStringLiteral("Quote"))) {
        ui::information(previewActiveCloseText(), 2);
        return;
    }
    if (!hasQuote())
        return;
    // The name depends on the kind of document and not on the quote, so estimates share one file
    // and quotes another.
    const QString file =
        paths::programFile(EstimateCheck->isChecked() ? QStringLiteral("estimate.pdf") : QStringLiteral("quote.pdf"));
    {
        // The inner block ends the document's life before the mail form opens with the file.
        TPrintQuickQuoteForm document(this);
        prepareDocument(document);
        // Stops here when the export fails, so the mail form never opens with a file that is
        // absent or left over from another quote.
        if (!document.exportPdf(file))
            return;
    }
    const auto address = invoicing::RowLookup::first(ClientsTable.database(), QStringLiteral("CLIWIP"),
                                                     {QStringLiteral("EMAILID")}, QStringLiteral("CLIENTCOY = ?"), {sClientCoy});
    // A copy, so that a new address is stored for the customer the email was started for, whatever
    // the form holds once the dialog has closed.
    const QString cliCode = sCliCode;
    TEmailOrderForm sender(this);
    sender.iCoyCode = iCoyCode;
    // Without a CLIWIP row the address starts empty and the user has to supply it.
    sender.sEmailAddress = address ? address->str(QStringLiteral("EMAILID")).trimmed() : QString();
    sender.sFileLoc = file;
    sender.edSubject->setText(QStringLiteral("Order confirmation"));
    sender.bUseStandText = true;
    sender.sType = QStringLiteral("QUOTE");
    sender.cbRetain->setVisible(true);
    ui::runModal(&sender);
    // An empty sNewAddr means there is no address to keep; otherwise it is written to the
    // customer's record below.
    if (sender.sNewAddr.isEmpty())
        return;
    const customers::Outcome kept = customers::keepCustomerEmail(ClientsTable.database(), iCoyCode, cliCode, sender.sNewAddr);
    if (!kept)
        ui::error(kept.text(), 1);
}

// ---- the clone

void TQuickQuoteForm::CloneBtnClick()
{
    if (!bBrowsing || !hasQuote())
        return;
    if (bCustClosed) {
        ui::information(closedNoInvoiceText(), 1);
        return;
    }
    const QString id = QuoteNoEdit->text().trimmed();
    if (id.isEmpty()) {
        ui::information(noQuoteToCloneText());
        return;
    }
    // The invoice takes a number derived from the quote's and not a new one, so a quote leads to
    // one invoice: a second try finds that number in use and stops before the dialog opens.
    const QString number = jobs::invoiceNumberOfQuote(id);
    if (jobs::invoiceExists(ClientsTable.database(), iCoyCode, number)) {
        ui::information(jobs::alreadyClonedText());
        return;
    }
    TCloneQuoteForm clone(this);
    clone.sInvNum = number;
    clone.sCoyCode = QString::number(iCoyCode);
    clone.sQuoNum = id;
    clone.context = &context();
    clone.setWindowTitle(QStringLiteral("Cloning quote ") + id + QLatin1Char(' ') + QStringLiteral("to invoice number")
                         + QLatin1Char(' ') + number);
    clone.DescEdit->setText(QuotesTable.str(QStringLiteral("QUDESC")));
    ui::runModal(&clone);
}

void TQuickQuoteForm::NotesBtnClick()
{
    if (!bBrowsing)
        return;
    // Needs no quote or customer, because the notes are chosen by company and the type "QUOTE"
    // alone. A change here is therefore not limited to the quote on show.
    TInvoiceNotesForm notes(this);
    notes.iCoyCode = iCoyCode;
    notes.sType = QStringLiteral("QUOTE");
    ui::runModal(&notes);
}

// ---- searching and picking

void TQuickQuoteForm::QuoteSrchBtnClick()
{
    if (!bBrowsing)
        return;
    TClientQuoteSrchForm list(this);
    list.iCoyCode = iCoyCode;
    ui::runModal(&list);
    if (!list.bSelected || list.sCliCode.trimmed().isEmpty())
        return;
    // The list covers all of the company's customers, while locateQuote() sees only those quotes
    // in the current range. The customer must therefore be changed first, which already displays
    // one of its quotes; the header is redrawn once the chosen quote is found.
    FindClient(list.sCliCode.trimmed());
    QuoteNoEdit->setText(list.sQuoteNo.trimmed());
    if (locateQuote(list.sQuoteNo))
        DisplayHeader();
}

void TQuickQuoteForm::CliListBtnClick()
{
    if (!bBrowsing)
        return;
    TClientListForm list(this);
    list.iCoyCode = iCoyCode;
    list.SelectButton->setEnabled(true);
    ui::runModal(&list);
    // Both tests are needed: leaving the list without a selection, or with an empty code, keeps
    // the current customer and does not raise the "not found" label.
    if (list.bSelected && !list.CodeHolder.trimmed().isEmpty())
        FindClient(list.CodeHolder.trimmed());
}

void TQuickQuoteForm::NewCliBtnClick()
{
    if (!bBrowsing)
        return;
    TNewClientForm entry(this);
    entry.iCoyCode = iCoyCode;
    entry.bAdding = true;
    ui::runModal(&entry);
    if (!entry.bSaved)
        return;
    // The new customer was written by another form, so this table has to be refreshed before
    // FindClient() looks for its key.
    ClientsTable.refresh();
    FindClient(entry.sCliCode.trimmed());
}

// ---- closing

void TQuickQuoteForm::ExitBtnClick()
{
    // An open preview holds the window open, while an unsaved quote is dealt with in
    // formCanClose().
    if (ui::isWindowOpen(QStringLiteral("Quote"))) {
        ui::information(previewStillActiveText(), 2);
        return;
    }
    close();
}

// A quote being added or edited has to be saved or cancelled first. The Exit button is already
// disabled in those modes, so this catches the other ways of closing the window.
bool TQuickQuoteForm::formCanClose()
{
    if (bBrowsing)
        return true;
    ui::information(cannotExitText(), 1);
    return false;
}

void TQuickQuoteForm::formClose()
{
    ClientsTable.close();
    QuotesTable.close();
    LinesTable.close();
    // With this cleared, search() ignores the text boxes while the tables are closed, and
    // formActivate() can set the window up again.
    bTablesOpen = false;
}

bool TQuickQuoteForm::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel over the lines moves them one line a step, as many as the system scrolls.
    if (watched == LinesGrid->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // A usual wheel notch is 120 units. One notch up with three system lines gives steps = 1
        // and three calls of prior(); a turn of 60 divides to 0 and moves nothing.
        const int steps = wheel->angleDelta().y() / 120;
        for (int i = 0; i < std::abs(steps) * QApplication::wheelScrollLines(); ++i)
            steps > 0 ? LinesTable.prior() : LinesTable.next();
        // Marks the event as handled, so the grid does not scroll by itself on top of the cursor's
        // move.
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}
