/*
 * Runs the invoicing window of one company: it shows a customer, that customer's invoices and the
 * lines of one invoice, and starts entry, payment, printing and e-mailing. Control flows from
 * showCustomer to DisplayClient, which limits LQInvoiceTable to the customer, and on to
 * DisplayHeader, which limits InvDetTable to the invoice and redraws the screen. The three mode
 * flags set by setMode, together with bPayments, bCrNote and bIsJob, decide what applyMode
 * enables. m_displaying marks changes made by code, so that the scroll and typing handlers ignore
 * them. formShow has to open the tables before formActivate can load anything, and work that
 * changes stored invoices is followed by reloadHeaders or a table refresh, then DisplayHeader.
 */
#include "LQBillInv.h"

#include "ForeignCurr.h"
#include "InvChangeClient.h"
#include "InvMain.h"
#include "InvNotes.h"
#include "LQCInvLst.h"
#include "LQInvDetails.h"
#include "LQInvTxt.h"
#include "LQJCInvDetails.h"
#include "LQTempAddr.h"
#include "InvoiceClone.h"
#include "RecInvoice.h"
#include "RowLookup.h"

#include "customers/ClientList.h"
#include "customers/CustomerOperations.h"
#include "customers/CustomerRecords.h"
#include "customers/ContactList.h"
#include "customers/LabelChngPrnt.h"
#include "customers/LQCLient1.h"
#include "customers/LQInv.h"
#include "customers/NewClient.h"
#include "data/CompanyKeys.h"
#include "debtors/AgedDebtorsList.h"
#include "debtors/ClientAgedDebtors.h"
#include "debtors/DebtorsMain.h"
#include "data/CustomerKeys.h"
#include "data/InvoiceKeys.h"
#include "data/InvoiceNotes.h"
#include "debtors/BillInvPay.h"
#include "documents/InvoiceDocument.h"
#include "email/EmailOrder.h"
#include "jobs/ListJobs.h"
#include "stock/ItemPickers.h"
#include "stock/PointOfSale.h"

#include "platform/db/Query.h"
#include "platform/ini/Paths.h"
#include "platform/money/Money.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

using invoicing::Move;
using invoicing::Outcome;

namespace {

// The connection is looked up by this alias, and the three table members are built on that same
// connection.
const QString kAlias = QStringLiteral("KDW");
const QString kLongDate = QStringLiteral("d mmmm yyyy");

// Returns the box it was given, so it can wrap an addEdit call in one expression. The totals are
// read-only because showTotals and InitialiseFields fill them from stored or zero amounts.
QLineEdit *readOnlyAmount(QLineEdit *edit)
{
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(110);
    return edit;
}

}  // namespace

// Builds the widgets and connects them, but leaves the opening of the tables to formShow. Members
// are initialised in the order the class declares them, so AdsConnection1 must stay declared ahead
// of the three tables that are constructed from it.
TBillingForm::TBillingForm(QWidget *parent)
    : ui::Form(parent),
      AdsConnection1(db::Database::forAlias(kAlias)),
      LQCntrlTable(AdsConnection1, QStringLiteral("LQCNTRL")),
      LQInvoiceTable(AdsConnection1, QStringLiteral("LQINVOICE")),
      InvDetTable(AdsConnection1, QStringLiteral("INVDETAIL"))
{
    setWindowTitle(QStringLiteral("Invoicing for: "));
    setWindowFlag(Qt::WindowCloseButtonHint, false);  // "Exit" closes it
    setHelpContext(610);
    resize(1240, 720);

    auto *columns = addRow();
    auto *left = new QVBoxLayout;
    auto *middle = new QVBoxLayout;
    auto *side = new QVBoxLayout;
    columns->addLayout(left, 5);
    columns->addLayout(middle, 2);
    columns->addLayout(side, 0);

    // ---- " Invoice  "
    InvoiceGroup = addGroup(QStringLiteral(" Invoice  "), QStringLiteral("InvoiceGroup"), left);
    QVBoxLayout *inv = boxOf(InvoiceGroup);
    auto *row1 = addRow(inv);
    InvNoLabel = addLabel(row1, QStringLiteral("Invoice :"), QStringLiteral("InvNoLabel"));
    InvNoEdit = addEdit(row1, {}, QStringLiteral("InvNoEdit"));
    // Other methods read the number back from this box as the key for contacts, comments and
    // documents, so it must change only together with the invoice shown. AddHeader and
    // DisplayHeader fill it, InitialiseFields empties it.
    InvNoEdit->setReadOnly(true);
    InvNoEdit->setAlignment(Qt::AlignRight);
    InvNoEdit->setMinimumWidth(90);
    InvNoEdit->setMaximumWidth(110);
    InvNoEdit->setToolTip(QStringLiteral("Invoice number is generated automatically"));
    InvPickBtn = addButton(row1, QStringLiteral("..."), QStringLiteral("InvPickBtn"), [this] { InvPickClick(); });
    InvPickBtn->setToolTip(QStringLiteral("View/Search/select all invoices"));
    row1->addSpacing(16);
    OrderNoLabel = addLabel(row1, QStringLiteral("Order number :"), QStringLiteral("OrderNoLabel"));
    Edit2 = addEdit(row1, {}, QStringLiteral("Edit2"));
    Edit2->setMaxLength(20);
    Edit2->setMinimumWidth(140);
    Edit2->setMaximumWidth(180);
    JobPickBtn = addButton(row1, QStringLiteral("..."), QStringLiteral("JobPickBtn"), [this] { JobPickClick(); });
    JobPickBtn->setToolTip(QStringLiteral("Select a job of this customer"));
    row1->addStretch();

    auto *row2 = addRow(inv);
    InvDateLabel = addLabel(row2, QStringLiteral("Billing Date :"), QStringLiteral("InvDateLabel"));
    InvDatePicker = addDateEdit(row2, {}, QStringLiteral("InvDatePicker"));
    InvDatePicker->setMask(kLongDate);
    row2->addSpacing(16);
    DueDateLabel = addLabel(row2, QStringLiteral("Payment Due By: "), QStringLiteral("DueDateLabel"));
    DueDatePicker = addDateEdit(row2, {}, QStringLiteral("DueDatePicker"));
    DueDatePicker->setMask(kLongDate);
    row2->addStretch();

    auto *rowDesc = addRow(inv);
    DescEdit = addEdit(rowDesc, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(200);

    auto *row3 = addRow(inv);
    ContactEdit = addEdit(row3, QStringLiteral("Who for :"), QStringLiteral("ContactEdit"));
    ContactEdit->setMinimumWidth(180);
    ContactEdit->setMaximumWidth(260);
    ContactPickBtn = addButton(row3, QStringLiteral("..."), QStringLiteral("ContactPickBtn"), [this] { ContactPickClick(); });
    ContactPickBtn->setToolTip(QStringLiteral("Select a contact of this customer"));
    row3->addSpacing(16);
    CheckBox1 = addCheck(row3, QStringLiteral("Zero rated supplies"), QStringLiteral("CheckBox1"));
    ForCurrCheck = addCheck(row3, QStringLiteral("Foreign currency set"), QStringLiteral("ForCurrCheck"));
    // An indicator and not an input: DisplayHeader sets its tick, text and visibility from the
    // header's currency, and shownInvoice reads that state when a document is chosen.
    ForCurrCheck->setEnabled(false);
    row3->addStretch();

    auto *row4 = addRow(inv);
    AddressMemo = addLabel(row4, QString(), QStringLiteral("AddressMemo"));
    AddressMemo->setFrameShape(QFrame::StyledPanel);
    AddressMemo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps address characters such as "<" or "&" from being read as markup.
    AddressMemo->setTextFormat(Qt::PlainText);
    AddressMemo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for the four address lines that DisplayClient joins, plus 12 pixels for the frame. With
    // a line spacing of 16 the height is 16 * 4 + 12 = 76.
    AddressMemo->setFixedHeight(AddressMemo->fontMetrics().lineSpacing() * 4 + 12);
    AddressMemo->setFixedWidth(260);
    auto *statuses = new QVBoxLayout;
    row4->addLayout(statuses, 1);
    StatusLabel = addLabel(statuses, QString(), QStringLiteral("StatusLabel"));
    RedeemedLabel = addLabel(statuses, QString(), QStringLiteral("RedeemedLabel"));
    OwingLabel = addLabel(statuses, QString(), QStringLiteral("OwingLabel"));
    for (QLabel *l : {StatusLabel, RedeemedLabel, OwingLabel})
        l->setMinimumWidth(200);
    statuses->addStretch();
    InvNavigator = addNavigator(row4, QStringLiteral("InvNavigator"));
    // The navigator works on the table itself, so a move reaches the screen through the
    // afterScroll handler connected further down, not through a call from here.
    InvNavigator->setTable(&LQInvoiceTable);

    auto *row5 = addRow(inv);
    AddBtn = addButton(row5, QStringLiteral("Add F2"), QStringLiteral("AddBtn"), [this] { AddHeader(); });
    EditBtn = addButton(row5, QStringLiteral("Edit F3"), QStringLiteral("EditBtn"), [this] { EditHeader(); });
    SaveBtn = addButton(row5, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), [this] { SaveInvoiceHeader(); });
    CancelBtn = addButton(row5, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { CancelHeader(); });
    DeleteBtn = addButton(row5, QStringLiteral("Delete"), QStringLiteral("DeleteBtn"), [this] { DeleteInvoice(); });
    row5->addStretch();
    UpdateLabourBtn = addButton(row5, QStringLiteral("Update labour"), QStringLiteral("UpdateLabourBtn"),
                                [this] { UpdateLabour(); });
    UpdateLabourBtn->setToolTip(QStringLiteral("Get labour entries from time clock for this job"));
    MailLabelBtn = addButton(row5, QStringLiteral("Mail label"), QStringLiteral("MailLabelBtn"), [this] { MailLabelClick(); });

    // ---- the lines
    DBGrid1 = addGrid(left, QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("LINEDESC")).width(300).minWidth(80).widening();
    DBGrid1->addColumn(QStringLiteral("Unit of Measure"), QStringLiteral("LINEITEM")).width(110);
    DBGrid1->addColumn(QStringLiteral("Discount"), QStringLiteral("LINEDISC")).mask(QStringLiteral("0.00")).width(70);
    DBGrid1->addColumn(QStringLiteral("Units"), QStringLiteral("LINEUNITS")).mask(QStringLiteral("0.00")).width(70);
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("LINEAMT")).mask(QStringLiteral("0.00")).width(90);
    DBGrid1->setTable(&InvDetTable);

    auto *foot = addRow(left);
    DetailsGroup = addGroup(QStringLiteral("  Maintain Details  "), QStringLiteral("DetailsGroup"), foot);
    auto *details = addRow(boxOf(DetailsGroup));
    AddLineBtn = addButton(details, QStringLiteral("Add F10"), QStringLiteral("AddLineBtn"), [this] { AddDetails(); });
    EditLineBtn = addButton(details, QStringLiteral("Edit F11"), QStringLiteral("EditLineBtn"), [this] { EditDetails(); });
    DeleteLineBtn = addButton(details, QStringLiteral("Delete"), QStringLiteral("DeleteLineBtn"), [this] { DeleteDetailLine(); });
    TextBtn = addButton(details, QStringLiteral("Text"), QStringLiteral("TextBtn"), [this] { TextClick(); });
    foot->addStretch();
    auto *totals = addFields(foot);
    TotalEdit = readOnlyAmount(addEdit(totals, QStringLiteral("Total due : "), QStringLiteral("TotalEdit")));
    GSTEdit = readOnlyAmount(addEdit(totals, QStringLiteral("Total tax :"), QStringLiteral("GSTEdit")));
    ExclEdit = readOnlyAmount(addEdit(totals, QStringLiteral("Total excl. tax. :"), QStringLiteral("ExclEdit")));
    // The caption is fetched back from the form layout because showInvoiceLabels rewrites it for
    // credit coupons. It has to be a QLabel: fitLongest and showInvoiceLabels use the pointer
    // without a null test.
    TotalLabel = qobject_cast<QLabel *>(totals->labelForField(TotalEdit));

    // ---- "  Customer  "
    CustomerGroup = addGroup(QStringLiteral("  Customer  "), QStringLiteral("CustomerGroup"), middle);
    QVBoxLayout *cust = boxOf(CustomerGroup);
    CustomerLabel = addLabel(cust, QString(), QStringLiteral("CustomerLabel"));
    CustomerLabel->setWordWrap(true);
    auto *custButtons = addRow(cust);
    CustFirstBtn = addButton(custButtons, QStringLiteral("|<"), QStringLiteral("CustFirstBtn"), [this] { moveCustomer(Move::First); });
    CustPriorBtn = addButton(custButtons, QStringLiteral("<"), QStringLiteral("CustPriorBtn"), [this] { moveCustomer(Move::Prior); });
    CustNextBtn = addButton(custButtons, QStringLiteral(">"), QStringLiteral("CustNextBtn"), [this] { moveCustomer(Move::Next); });
    CustLastBtn = addButton(custButtons, QStringLiteral(">|"), QStringLiteral("CustLastBtn"), [this] { moveCustomer(Move::Last); });
    CustFirstBtn->setToolTip(QStringLiteral("First customer"));
    CustPriorBtn->setToolTip(QStringLiteral("Prior customer"));
    CustNextBtn->setToolTip(QStringLiteral("Next customer"));
    CustLastBtn->setToolTip(QStringLiteral("Last customer"));
    for (QPushButton *b : {CustFirstBtn, CustPriorBtn, CustNextBtn, CustLastBtn})
        b->setMaximumWidth(36);
    custButtons->addStretch();
    auto *custActions = addRow(cust);
    CustPickBtn = addButton(custActions, QStringLiteral("..."), QStringLiteral("CustPickBtn"), [this] { CustPickClick(); });
    CustPickBtn->setToolTip(QStringLiteral("Select from client list"));
    NewCustBtn = addButton(custActions, QStringLiteral("New"), QStringLiteral("NewCustBtn"), [this] { NewCustClick(); });
    // Buttons created without a handler, like this one, get their clicked signal connected near
    // the end of the constructor.
    ChangeCustBtn = addButton(custActions, QStringLiteral("Change"), QStringLiteral("ChangeCustBtn"));
    custActions->addStretch();

    FindGroup = addGroup(QStringLiteral("  Find customer   "), QStringLiteral("FindGroup"), middle);
    auto *find = addFields(boxOf(FindGroup));
    CodeSrchEdit = addEdit(find, QStringLiteral("Code :"), QStringLiteral("CodeSrchEdit"));
    CodeSrchEdit->setToolTip(QStringLiteral("Enter client code and click the Search button"));
    NameSrchEdit = addEdit(find, QStringLiteral("Last name :"), QStringLiteral("NameSrchEdit"));

    auto *commentGroup = addGroup(QStringLiteral("  Comment  "), QStringLiteral("CommentGroup"), middle);
    auto *comment = addRow(boxOf(commentGroup));
    CommentEdit = addEdit(comment, {}, QStringLiteral("CommentEdit"));
    RetainCheck = addCheck(comment, QStringLiteral("Retain"), QStringLiteral("RetainCheck"));

    // ---- "  Print controls  "
    PrintGroup = addGroup(QStringLiteral("  Print controls  "), QStringLiteral("PrintGroup"), middle);
    auto *print = new QGridLayout;
    boxOf(PrintGroup)->addLayout(print);
    auto *docs = new QVBoxLayout;
    print->addLayout(docs, 0, 0);
    InvoiceBtn = addButton(docs, QStringLiteral("Invoice"), QStringLiteral("InvoiceBtn"));
    ServiceBtn = addButton(docs, QStringLiteral("Service"), QStringLiteral("ServiceBtn"));
    JobInvoiceBtn = addButton(docs, QStringLiteral("Job invoice"), QStringLiteral("JobInvoiceBtn"));
    ForeignInvoiceBtn = addButton(docs, QStringLiteral("Foreign invoice"), QStringLiteral("ForeignInvoiceBtn"));
    DeliveryBtn = addButton(docs, QStringLiteral("Delivery docket"), QStringLiteral("DeliveryBtn"));
    docs->addStretch();
    auto *checks = new QVBoxLayout;
    print->addLayout(checks, 0, 1);
    IncPhNoCheck = addCheck(checks, QStringLiteral("Include contact number  "), QStringLiteral("IncPhNoCheck"));
    IncNotesCheck = addCheck(checks, QStringLiteral("Include notes "), QStringLiteral("IncNotesCheck"));
    LetterheadCheck = addCheck(checks, QStringLiteral("Use preprinted  letterhead"), QStringLiteral("LetterheadCheck"));
    IncTextCheck = addCheck(checks, QStringLiteral("Include text"), QStringLiteral("IncTextCheck"));
    TempAddrCheck = addCheck(checks, QStringLiteral("Insert manual delivery address"), QStringLiteral("TempAddrCheck"));
    UseContactCheck = addCheck(checks, QStringLiteral("Contact as primary addressee"), QStringLiteral("UseContactCheck"));
    NoDiscCheck = addCheck(checks, QStringLiteral("Exclude discount column"), QStringLiteral("NoDiscCheck"));
    ExclTaxTotCheck = addCheck(checks, QStringLiteral("Show total excluding tax"), QStringLiteral("ExclTaxTotCheck"));
    NoStockCodeCheck = addCheck(checks, QStringLiteral("Exclude stock codes"), QStringLiteral("NoStockCodeCheck"));

    auto *payRow = addRow(middle);
    ForCurrBtn = addButton(payRow, QStringLiteral("Foreign currency"), QStringLiteral("ForCurrBtn"));
    PayBtn = addButton(payRow, QStringLiteral("Pay"), QStringLiteral("PayBtn"));
    auto *payRow2 = addRow(middle);
    CloneBtn = addButton(payRow2, QStringLiteral("Clone"), QStringLiteral("CloneBtn"));
    EmailBtn = addButton(payRow2, QStringLiteral("Email"), QStringLiteral("EmailBtn"));
    middle->addStretch();

    // ---- the side panel
    InvNotesBtn = addButton(side, QStringLiteral("Invoice notes"), QStringLiteral("InvNotesBtn"), [this] { InvNotesClick(); });
    DebtorsBtn = addButton(side, QStringLiteral("Debtors analysis"), QStringLiteral("DebtorsBtn"), [this] {
        TClientAgedDebtorsForm aged(this);
        aged.iCoyCode = iCoyCode;
        ui::runModal(&aged);
    });
    RecurringBtn = addButton(side, QStringLiteral("Recurring invoices"), QStringLiteral("RecurringBtn"), [this] {
        TRecInvoiceForm run(this);
        run.sCoyCode = QString::number(iCoyCode);
        ui::runModal(&run);
        // The header list is reread only if the window reports a run. The key of the invoice shown
        // is passed along so that the same invoice stays current after the refresh.
        if (run.bTranRun) {
            reloadHeaders(invoiceKeyShown());
            DisplayHeader();
        }
    });
    StatementsBtn = addButton(side, QStringLiteral("Statements"), QStringLiteral("StatementsBtn"), [this] {
        TAgedDebtorsListForm list(this);
        list.iCoyCode = iCoyCode;
        ui::runModal(&list);
    });
    UnpaidBtn = addButton(side, QStringLiteral("Review unpaid invoices"), QStringLiteral("UnpaidBtn"), [this] {
        TDebtorsMainForm debtors(this);
        debtors.iCoyCode = iCoyCode;
        ui::runModal(&debtors);
    });
    InvOpsBtn = addButton(side, QStringLiteral("Invoice operations"), QStringLiteral("InvOpsBtn"), [this] { InvOpsClick(); });
    AdvSmoothButton7 = addButton(side, QStringLiteral("Customer operations"), QStringLiteral("AdvSmoothButton7"),
                                 [this] { CustomerOpsClick(); });
    MaintCustBtn = addButton(side, QStringLiteral("Maintain customers"), QStringLiteral("MaintCustBtn"), [this] { MaintCustClick(); });
    side->addStretch();
    ExitBtn = addButton(side, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    for (QPushButton *small : {InvPickBtn, JobPickBtn, ContactPickBtn, CustPickBtn})
        small->setFixedWidth(32);
    // Labels that change with the invoice shown keep the width of their longest text.
    auto fitLongest = [](QLabel *label, std::initializer_list<const char *> texts) {
        // Takes the widest of the texts in the label's own font and adds 6 pixels. Texts of 60 and
        // 82 pixels give a minimum width of 88, so the boxes beside the label keep their place
        // when the caption changes. A caption newly used in showInvoiceLabels, AddHeader, FindJob
        // or EditHeader belongs in these lists too.
        int width = 0;
        for (const char *t : texts)
            width = std::max(width, label->fontMetrics().horizontalAdvance(QString::fromLatin1(t)));
        label->setMinimumWidth(width + 6);
    };
    fitLongest(InvNoLabel, {"Invoice :", "Coupon No.:"});
    fitLongest(OrderNoLabel, {"Order number :", "Order Number :", "Order No. :", "Job card :", "Card id.:"});
    fitLongest(InvDateLabel, {"Billing Date :", "Entered date:", "Created on:"});
    fitLongest(DueDateLabel, {"Payment Due By: ", "Payment due by:", "Expires on:"});
    fitLongest(TotalLabel, {"Total due : ", "Total due:", "Redemption :"});

    connect(InvoiceBtn, &QPushButton::clicked, this, [this] { PrintBitBtnClick(); });
    connect(ServiceBtn, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(JobInvoiceBtn, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(ForeignInvoiceBtn, &QPushButton::clicked, this, [this] { BitBtn10Click(); });
    connect(DeliveryBtn, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(EmailBtn, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(CloneBtn, &QPushButton::clicked, this, [this] { CloneInvoice(); });
    connect(PayBtn, &QPushButton::clicked, this, [this] { PayClick(); });
    connect(ChangeCustBtn, &QPushButton::clicked, this, [this] { ChangeClientClick(); });
    connect(ForCurrBtn, &QPushButton::clicked, this, [this] { ForCurrClick(); });
    // The line editor is called through a replaceable function. This is the default, and
    // setLineEditor can put another one in its place.
    lineEditor = [this](const invoicing::LineEditorRequest &request) { openLineEditor(request); };

    // The two Delete buttons show no key in their captions, unlike "Add F2" or "Edit F11", so
    // their keys are bound here.
    bindKey(Qt::Key_F6, DeleteBtn);
    bindKey(Qt::Key_F12, DeleteLineBtn);
    highlightOnFocus({Edit2, DescEdit, ContactEdit, CommentEdit, CodeSrchEdit, NameSrchEdit, InvDatePicker,
                      DueDatePicker});

    // Redraws when the user moves through the invoices. Code that moves the table itself raises
    // m_displaying first and calls DisplayHeader once afterwards, and outside browsing a scroll
    // must not overwrite the entries being typed.
    connect(&LQInvoiceTable, &db::Table::afterScroll, this, [this] {
        if (bBrowsing && !m_displaying)
            DisplayHeader();
    });
    connect(CodeSrchEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_tablesOpened)
            return;
        // Searches at each change of the text. When nothing matches, the customer already shown
        // stays.
        if (const auto code = invoicing::customerCodeContaining(AdsConnection1, iCoyCode, text))
            FindClient(*code);
    });
    connect(NameSrchEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_tablesOpened)
            return;
        if (const auto code = invoicing::customerCodeByLastName(AdsConnection1, iCoyCode, text))
            FindClient(*code);
    });
    connect(Edit2, &QLineEdit::textChanged, this, [this](const QString &text) {
        // While a header is being added, the order number may be a job number, so it is looked up
        // as it is typed. textChanged also fires for setText, which JobPickClick relies on;
        // m_displaying keeps the rewriting done by FindJob from starting the lookup again.
        if (bAdding && !m_displaying && !text.trimmed().isEmpty())
            FindJob(text);
    });
    // clicked is not emitted by setChecked, so DisplayHeader can set the tick without writing or
    // deleting a stored comment.
    connect(RetainCheck, &QCheckBox::clicked, this, [this] { RetainClick(); });
    // textEdited fires for typing only. With textChanged, the clear() calls in FindContact would
    // come in as the user removing the contact.
    connect(ContactEdit, &QLineEdit::textEdited, this, [this](const QString &text) { ContactEdited(text); });

    applyMode();
}

TBillingForm::~TBillingForm() = default;

// Replaces the function that AddDetails and EditDetails call. An empty function is accepted: they
// then open no editor but still go on to afterLineEditor.
void TBillingForm::setLineEditor(std::function<void(const invoicing::LineEditorRequest &)> editor)
{
    lineEditor = std::move(editor);
}

// Opens the job costing editor or the ordinary one, as the request asks. Only the job costing
// editor takes the detail type and job number. Both run modally, so the caller can refresh the
// invoice as soon as this returns.
void TBillingForm::openLineEditor(const invoicing::LineEditorRequest &request)
{
    if (request.editor == invoicing::LineEditorRequest::Editor::JobCosting) {
        TLQJCInvoiceDetailsForm editor(this);
        editor.context = invoiceContext();
        editor.sCliCode = request.sCliCode;
        editor.sActType = request.sActType;
        editor.bBilled = request.bBilled;
        editor.sDetType = request.sDetType;
        editor.sJobNo = request.sJobNo;
        ui::runModal(&editor);
        return;
    }
    TLQInvoiceDetailsForm editor(this);
    editor.context = invoiceContext();
    editor.sCliCode = request.sCliCode;
    editor.sActType = request.sActType;
    editor.bBilled = request.bBilled;
    ui::runModal(&editor);
}

void TBillingForm::TextClick()
{
    const auto header = currentHeader();
    // The text belongs to the line under the cursor of the grid, so a header alone is not enough;
    // an open table with at least one line is needed before INVLINENUM can be read.
    if (!header || !InvDetTable.isOpen() || InvDetTable.isEmpty()) {
        ui::showMessage(noLineForTextText(), 1);
        return;
    }
    TInvTextForm text(this);
    text.setWindowTitle(QStringLiteral("Text for invoice item."));
    text.sCoyCode = QString::number(iCoyCode);
    text.iLineNo = int(InvDetTable.integer(QStringLiteral("INVLINENUM")));
    text.sInvoice = header->invoiceNo;
    ui::runModal(&text);
}

// Gives an address only if the box is ticked and the user accepted the window. Both other cases
// return nullopt, which callers pass on as "no separate delivery address".
std::optional<invoicing::DeliveryAddress> TBillingForm::manualDeliveryAddress()
{
    if (!TempAddrCheck->isChecked())
        return std::nullopt;
    TTempAddressForm address(this);
    address.sInvNo = InvNoEdit->text().trimmed();
    address.iCoyCode = iCoyCode;
    address.sDataFolder = AdsConnection1.dataFolder();
    ui::runModal(&address);
    if (!address.bAccepted)
        return std::nullopt;
    return address.address();
}

// ---- opening

void TBillingForm::formShow()
{
    // The mode is set first so that the form is in a defined state even if the tables cannot be
    // opened. In that case the method stops before raising the two flags, and formActivate does
    // nothing without them.
    setMode(Mode::Browsing);
    sJobDesc.clear();
    sItemId.clear();
    bClSh = false;
    iAccess = 0;
    if (!OpenTables()) {
        ui::showMessage(couldNotOpenText(), 1);
        return;
    }
    // Two flags with different jobs: m_tablesOpened records that the opening succeeded and lets
    // applyMode enable the controls, while bTablesOpen is lowered for a time by methods that want
    // formActivate to stay quiet.
    m_tablesOpened = true;
    bTablesOpen = true;
    applyMode();
}

// Checks that the needed tables exist before opening anything, and gives false at the first one
// missing. Of the three table members only LQCntrlTable is opened here; the invoice and line
// tables get their index now and are opened by DisplayClient and DisplayHeader, once there is a
// range to give them. iCoyCode must already be set.
bool TBillingForm::OpenTables()
{
    const db::Database &db = AdsConnection1;
    if (!db.isOpen())
        return false;
    for (const char *table : {"LQCNTRL", "CLIENTS", "CLILEDG", "CLIWIP", "LQINVOICE", "DEBTORS", "INVDETAIL",
                              "MATERIALS", "CONTACTS", "LQINVCON"})
        if (!db.tableExists(QString::fromLatin1(table)))
            return false;
    const bool timeCodes = db.tableExists(QStringLiteral("TIMCODE"));
    // The job tables are required only where TIMCODE exists. With TIMCODE present but, say,
    // MATLEDG absent, the opening fails as a whole; without TIMCODE the form opens and hides the
    // job picker.
    if (timeCodes)
        for (const char *table : {"CLIJOBS", "TSLEDGER", "MATLEDG", "PLTLEDGER"})
            if (!db.tableExists(QString::fromLatin1(table)))
                return false;
    JobPickBtn->setVisible(timeCodes);
    LQCntrlTable.setIndexName(QStringLiteral("COYCODE"));
    LQCntrlTable.setRange(iCoyCode);
    if (!LQCntrlTable.open())
        return false;
    // These indexes fix what the later ranges mean: the invoice table is ranged by sClientCoy, the
    // line table by the invoice key.
    LQInvoiceTable.setIndexName(QStringLiteral("CLIENTCOY"));
    InvDetTable.setIndexName(QStringLiteral("INVCLICOY"));

    // "Include notes " starts ticked when the company has the standard invoice notes that the
    // documents print.
    db::Query notes(db);
    IncNotesCheck->setChecked(data::openStandingNotes(notes, iCoyCode, data::noteKindCode(QString()))
                              && !notes.isEmpty());
    // The table test comes first and short-circuits, so no row is looked up in a table that does
    // not exist. The result is handed to the line editors through invoiceContext.
    bPenrocksInst = db.tableExists(QStringLiteral("PENROCKSPL"))
                    && invoicing::RowLookup::exists(db, QStringLiteral("PENROCKSPL"), QStringLiteral("COYCODE = ?"),
                                                    {iCoyCode});
    return true;
}

// Runs each time the window becomes active. The first time it goes to the customer and invoice the
// caller preset in sClientCode and sInvNum; later it rereads what is shown, because another window
// may have changed it. While bTablesOpen is lowered it returns at once, which is how pickers and
// documents avoid a reload in the middle of their work.
void TBillingForm::formActivate(bool first)
{
    if (!m_tablesOpened || !bTablesOpen)
        return;
    // A header being added or edited keeps its entries: nothing else can have changed while it
    // is (the windows that change invoices open only while browsing).
    if (!bBrowsing)
        return;
    // Has to come before a customer is shown, since DisplayClient uses bJCinst to decide whether
    // to look for the customer's jobs.
    refreshSettings();
    if (first) {
        if (!sClientCode.trimmed().isEmpty())
            FindClient(sClientCode);
        // If the preset code finds nobody, the company's first customer is shown and sInvNum is
        // not looked up. With no customers at all, value_or(0) makes showCustomer clear the
        // screen.
        if (!m_customer)
            showCustomer(invoicing::customerNeighbour(AdsConnection1, iCoyCode, 0, Move::First).value_or(0));
        else if (!sInvNum.trimmed().isEmpty())
            showInvoiceNumbered(sInvNum);
        return;
    }
    // Back from another window: the customer and the invoice shown, as they are stored now.
    const QString key = invoiceKeyShown();
    if (m_customer)
        showCustomer(m_customer->recNo);
    else
        showCustomer(invoicing::customerNeighbour(AdsConnection1, iCoyCode, 0, Move::First).value_or(0));
    if (!key.isEmpty() && LQInvoiceTable.isOpen()) {
        // The locate would trigger afterScroll and draw the invoice a second time. The flag
        // suppresses that, and DisplayHeader draws it once below.
        m_displaying = true;
        LQInvoiceTable.locate(QStringLiteral("INVCLICOY"), key);
        m_displaying = false;
        DisplayHeader();
    }
}

// Rereads which optional parts the company has, and hides their buttons if they are absent. It
// runs on each activation that gets past the guards in formActivate, so a part set up meanwhile
// appears without reopening the window.
void TBillingForm::refreshSettings()
{
    const db::Database &db = AdsConnection1;
    bRecurringInst = db.tableExists(QStringLiteral("LQINVRECTR"));
    RecurringBtn->setVisible(bRecurringInst);
    UpdateLabourBtn->setVisible(false);

    const bool timeCodes = db.tableExists(QStringLiteral("TIMCODE"));
    bJCinst = false;
    // Job costing counts as installed only if TIMCODE exists and the company has at least one row
    // in CLIJOBS. The "Job invoice" button needs just the table, so it can be visible while
    // bJCinst is false.
    if (timeCodes)
        bJCinst = invoicing::RowLookup::exists(db, QStringLiteral("CLIJOBS"), QStringLiteral("COYCODE = ?"),
                                               {data::companyText(iCoyCode)});
    JobInvoiceBtn->setVisible(timeCodes);

    const stock::PosSettings pos = stock::readPosSettings(db, iCoyCode);
    bPOSInst = pos.installed;
    // The flag is raised here but not lowered; formShow resets it.
    if (pos.clothing)
        bClSh = true;
    GetCompany();
    bAllPaid = false;
    TempAddrCheck->setVisible(true);
}

// Keeps a copy of the company settings in m_company. invoiceContext hands this copy to other
// windows, so they see the values of the latest activation.
void TBillingForm::GetCompany()
{
    m_company = invoicing::readInvoiceCompany(AdsConnection1, iCoyCode);
    setWindowTitle(QStringLiteral("Invoicing for: ") + m_company.busName);
    bAddTax = m_company.addTax;
    bAutoNo = m_company.autoNo;
}

// ---- the customer

void TBillingForm::FindClient(const QString &code)
{
    // An unknown code changes nothing: the customer already shown stays on screen.
    if (const auto found = invoicing::findInvoiceCustomer(AdsConnection1, iCoyCode, code))
        showCustomer(found->recNo);
}

// Moves relative to the record number of the customer shown, with 0 standing for none. If no
// neighbour is returned, the current customer stays.
void TBillingForm::moveCustomer(Move move)
{
    const qint64 from = m_customer ? m_customer->recNo : 0;
    if (const auto recNo = invoicing::customerNeighbour(AdsConnection1, iCoyCode, from, move))
        showCustomer(*recNo);
}

// Rereads the customer from the database even when the number is that of the customer already
// shown, which is how formActivate picks up changes. Record number 0 means no customer and leads
// to the empty display.
void TBillingForm::showCustomer(qint64 recNo)
{
    m_customer = recNo ? invoicing::customerAt(AdsConnection1, recNo) : std::nullopt;
    DisplayClient();
}

// Copies the customer into the fields that the rest of the form works with (sCliCode, sClientCoy,
// bCustClosed), limits the invoice table to this customer and stands on the first invoice. With no
// customer it clears them and closes both tables. Both ways end in DisplayHeader, so the invoice
// part never shows another customer's data.
void TBillingForm::DisplayClient()
{
    if (!m_customer) {
        sCliCode.clear();
        sClientCoy.clear();
        bCustClosed = false;
        CustomerLabel->clear();
        AddressMemo->clear();
        m_customerHasJobs = false;
        // Closing and moving the tables is done under the flag so that a scroll event cannot call
        // DisplayHeader while the customer fields are half changed.
        m_displaying = true;
        LQInvoiceTable.close();
        InvDetTable.close();
        m_displaying = false;
        DisplayHeader();
        return;
    }
    const invoicing::InvoiceCustomer &c = *m_customer;
    CustomerLabel->setText(c.label());
    bCustClosed = c.closed;
    sCliCode = c.cliCode;
    sClientCoy = c.clientCoy;
    // Empty parts keep their line. An address with an empty second part therefore shows a blank
    // second row, and the postal zone stays on the fourth.
    AddressMemo->setText(QStringList{c.postAddr1, c.postAddr2, c.postAddr3, c.postZone}.join(QLatin1Char('\n')));
    // Remembered once per customer so that FindJob, which runs while the user types, can give up
    // without a query. No query is made here either when job costing is off.
    m_customerHasJobs = bJCinst && invoicing::customerHasJobs(AdsConnection1, iCoyCode, sClientCoy);
    m_displaying = true;
    // The range is set before the first open, so the table opens already limited to the customer.
    // For later customers it is open and only the range changes.
    LQInvoiceTable.setRange(sClientCoy);
    if (!LQInvoiceTable.isOpen())
        LQInvoiceTable.open();
    LQInvoiceTable.first();
    m_displaying = false;
    DisplayHeader();
}

void TBillingForm::showInvoiceNumbered(const QString &number)
{
    if (!LQInvoiceTable.isOpen())
        return;
    // Looks within the current range, that is, among the invoices of the customer shown. The right
    // customer must be displayed first, as InvPickClick does with FindClient. If the number is not
    // found, nothing is redrawn.
    m_displaying = true;
    const bool found = LQInvoiceTable.locate(QStringLiteral("INVOICENO"), number.trimmed());
    m_displaying = false;
    if (found)
        DisplayHeader();
}

// Rereads the invoice list and stands on the invoice with the given key; an empty key skips the
// search. It does not redraw anything: callers follow it with DisplayHeader.
void TBillingForm::reloadHeaders(const QString &keepKey)
{
    m_displaying = true;
    LQInvoiceTable.refresh();
    if (!keepKey.isEmpty())
        LQInvoiceTable.locate(QStringLiteral("INVCLICOY"), keepKey);
    m_displaying = false;
}

// ---- showing an invoice

std::optional<invoicing::InvoiceHeader> TBillingForm::currentHeader() const
{
    // Reads the header from the database by record number instead of returning the copy in
    // m_header. The checks before editing, deleting or adding lines thus see what is stored now,
    // for example whether the tax has been settled since the invoice was drawn.
    if (!LQInvoiceTable.isOpen() || LQInvoiceTable.isEmpty())
        return std::nullopt;
    return invoicing::invoiceHeaderAt(AdsConnection1, LQInvoiceTable.recNo());
}

// The key is what identifies an invoice across a refresh, so callers take it before they reload.
// An empty result means that no invoice is shown.
QString TBillingForm::invoiceKeyShown() const
{
    if (!LQInvoiceTable.isOpen() || LQInvoiceTable.isEmpty())
        return {};
    return LQInvoiceTable.str(QStringLiteral("INVCLICOY")).trimmed();
}

// Blanks the invoice fields, both for a new header and for a customer without invoices. It lowers
// m_displaying at the end whatever its value was on entry, so a caller still in the middle of its
// own display has to raise it again.
void TBillingForm::InitialiseFields()
{
    m_displaying = true;
    const QDate today = QDate::currentDate();
    InvDatePicker->setDate(today);
    DueDatePicker->setDate(invoicing::defaultDueDate(today));
    InvNoEdit->clear();
    CheckBox1->setChecked(false);
    ForCurrCheck->setVisible(false);
    // The totals of a new invoice: read-only boxes, shown as amounts are.
    TotalEdit->setText(ui::amountText(0.0));
    GSTEdit->setText(ui::amountText(0.0));
    ExclEdit->setText(ui::amountText(0.0));
    DescEdit->clear();
    CommentEdit->clear();
    Edit2->clear();
    ContactEdit->clear();
    StatusLabel->clear();
    RedeemedLabel->clear();
    OwingLabel->clear();
    RetainCheck->setChecked(false);
    // Both contact codes go as well; otherwise a contact picked for the former invoice could be
    // saved with the next one.
    m_previousContact.clear();
    m_newContact.clear();
    m_displaying = false;
}

// The stored total includes tax, so the amount without tax is a subtraction: 115.00 with 15.00 tax
// shows 100.00.
void TBillingForm::showTotals(double total, double gst)
{
    TotalEdit->setText(ui::amountText(total));
    GSTEdit->setText(ui::amountText(gst));
    ExclEdit->setText(ui::amountText(total - gst));
}

// Credit coupons are shown with the same widgets as invoices, so the captions switch instead.
// OrderNoLabel is also set by AddHeader, EditHeader and FindJob for their own modes; they must do
// so after this method or lose their caption.
void TBillingForm::showInvoiceLabels(bool coupon)
{
    InvoiceGroup->setTitle(coupon ? QStringLiteral("  Credit coupon  ") : QStringLiteral(" Invoice  "));
    OrderNoLabel->setText(coupon ? QStringLiteral("Card id.:") : QStringLiteral("Order Number :"));
    TotalLabel->setText(coupon ? QStringLiteral("Redemption :") : QStringLiteral("Total due:"));
    DueDateLabel->setText(coupon ? QStringLiteral("Expires on:") : QStringLiteral("Payment due by:"));
    InvDateLabel->setText(coupon ? QStringLiteral("Created on:") : QStringLiteral("Entered date:"));
    InvNoLabel->setText(coupon ? QStringLiteral("Coupon No.:") : QStringLiteral("Invoice :"));
    StatusLabel->setText(coupon ? QStringLiteral("Credit coupon.") : QString());
    InvoiceBtn->setText(coupon ? QStringLiteral("Print") : QStringLiteral("Invoice"));
    PayBtn->setVisible(!coupon);
}

// Redraws everything that depends on the invoice under the table's cursor, and stores its header
// in m_header for the methods that follow. The order matters: the invoice number is filled before
// FindContact reads it, the line table is ranged before UpDateDebtorDisplay asks whether it is
// empty, and applyMode comes last because it uses the flags set on the way.
void TBillingForm::DisplayHeader()
{
    m_displaying = true;
    m_header = currentHeader();
    const auto &header = m_header;
    if (!header) {
        InitialiseFields();
        // InitialiseFields has just lowered the flag, so it is raised again for the rest of this
        // display.
        m_displaying = true;
        bCrNote = false;
        bIsJob = false;
        bPayments = false;
        bAllPaid = false;
        showInvoiceLabels(false);
        InvDetTable.close();
    } else {
        InvNoEdit->setText(header->invoiceNo);
        showTotals(header->amount, header->gst);
        DescEdit->setText(header->desc);
        // A stored date that is not valid is shown as today. SaveInvoiceHeader takes its dates
        // from these pickers, so saving an edit stores the date shown.
        DueDatePicker->setDate(header->dueDate.isValid() ? header->dueDate : QDate::currentDate());
        InvDatePicker->setDate(header->invDate.isValid() ? header->invDate : QDate::currentDate());
        Edit2->setText(header->orderNo);
        CheckBox1->setChecked(header->zeroRated);
        bIsJob = header->isJob();
        bCrNote = header->isCreditCoupon();
        const bool foreign = !header->forCurr.isEmpty();
        ForCurrCheck->setVisible(foreign);
        ForCurrCheck->setChecked(foreign);
        ForCurrCheck->setText(foreign ? QStringLiteral("Foreign currency set to ") + header->forCurr
                                      : QStringLiteral("Foreign currency set"));
        ForeignInvoiceBtn->setVisible(foreign);
        showInvoiceLabels(bCrNote);
        RedeemedLabel->setText(bCrNote ? QStringLiteral("Redeemed to date : ") + ui::amountText(header->crAmt)
                                       : QString());
        // The range goes in before the first open, so that the table does not open on the lines of
        // other invoices.
        InvDetTable.setRange(header->invoiceKey);
        if (!InvDetTable.isOpen())
            InvDetTable.open();
    }
    m_displaying = false;
    // m_header can still hold the former invoice while a new one is being added, so bAdding is
    // tested too and its lines stay hidden.
    DBGrid1->setVisible(header.has_value() && !bAdding);

    // The comment is found by data folder and invoice number, not in the header record. The Retain
    // tick simply mirrors whether there is a stored one.
    const QString comment = header ? invoicing::invoiceComment(AdsConnection1.dataFolder(), header->invoiceNo) : QString();
    CommentEdit->setText(comment);
    RetainCheck->setChecked(!comment.isEmpty());
    FindContact();
    if (bCrNote)
        OwingLabel->clear();
    else
        UpDateDebtorDisplay();
    applyMode();
}

// Sets bPayments and bAllPaid from the debtor row of the invoice. These flags decide whether lines
// may be added, whether the invoice may be deleted and whether PayClick opens its window. Outside
// browsing it returns at once and leaves them as they were.
void TBillingForm::UpDateDebtorDisplay()
{
    if (!bBrowsing)
        return;
    const auto &header = m_header;
    if (!header) {
        bPayments = false;
        bAllPaid = false;
        OwingLabel->setText(m_customer ? QStringLiteral("No invoice.") : QString());
        return;
    }
    const auto debtor = invoicing::debtorRow(AdsConnection1, sClientCoy, header->invoiceNo);
    // A missing debtor row is passed as "no amounts", and owingDisplay decides the text and flags
    // for that case too.
    const invoicing::OwingDisplay shown =
        invoicing::owingDisplay(debtor ? std::optional<data::DebtorAmounts>(debtor->amounts) : std::nullopt);
    bPayments = shown.payments;
    bAllPaid = shown.allPaid;
    // An invoice without lines is called incomplete whatever the debtor row says. Only the text is
    // replaced; the two flags keep the values from the row.
    OwingLabel->setText(InvDetTable.isOpen() && InvDetTable.isEmpty() ? QStringLiteral("Invoice is incomplete.")
                                                                      : shown.text);
}

// ---- the addressee

void TBillingForm::FindContact()
{
    // m_previousContact holds the code stored with the invoice, m_newContact one that is chosen
    // but not yet stored. Both are cleared first, so that early returns leave nothing from the
    // invoice shown before.
    m_newContact.clear();
    m_previousContact.clear();
    const QString number = InvNoEdit->text().trimmed();
    if (number.isEmpty() || sClientCoy.isEmpty()) {
        ContactEdit->clear();
        return;
    }
    const auto code = invoicing::invoiceContactCode(AdsConnection1, sClientCoy, number);
    if (!code) {
        ContactEdit->clear();
        return;
    }
    if (const auto name = invoicing::contactName(AdsConnection1, sClientCoy, *code)) {
        ContactEdit->setText(*name);
        m_previousContact = *code;
        return;
    }
    // The contact is no longer on file: the invoice no longer names it.
    ContactEdit->clear();
    // Showing an invoice can therefore write to the database: the link to a contact that no longer
    // exists is removed as soon as it is met.
    invoicing::removeInvoiceContact(AdsConnection1, sClientCoy, number);
}

// If there is an invoice number and the contact has a name, the link is stored at once and does
// not wait for Save. This includes a header being added, since AddHeader has already filled in its
// number. Otherwise, or if storing fails, the code stays in m_newContact and SaveInvoiceHeader
// passes it on.
void TBillingForm::chooseContact(const QString &contCode)
{
    m_newContact = contCode.trimmed();
    ContactEdit->setText(invoicing::contactName(AdsConnection1, sClientCoy, m_newContact).value_or(QString()));
    const QString number = InvNoEdit->text().trimmed();
    if (ContactEdit->text().trimmed().isEmpty() || number.isEmpty())
        return;
    const Outcome kept = invoicing::saveInvoiceContact(AdsConnection1, iCoyCode, sCliCode, number, m_newContact);
    if (!kept) {
        showOutcome(kept);
        return;
    }
    m_previousContact = m_newContact;
    m_newContact.clear();
}

// Acts only when the user has emptied the box, and then removes the stored link immediately. A
// typed name causes nothing here; it goes to the save function as contactText.
void TBillingForm::ContactEdited(const QString &text)
{
    if (!text.trimmed().isEmpty() || InvNoEdit->text().trimmed().isEmpty())
        return;
    m_newContact.clear();
    m_previousContact.clear();
    const Outcome removed = invoicing::removeInvoiceContact(AdsConnection1, sClientCoy, InvNoEdit->text());
    if (!removed)
        showOutcome(removed);
}

// ---- the comment

void TBillingForm::RetainClick()
{
    // clicked arrives after the tick has changed, so isChecked() already gives the new state:
    // ticked stores the comment, unticked deletes it.
    if (RetainCheck->isChecked())
        UpDateComment();
    else
        DeleteComment();
}

// Stores the text as it stands when Retain is ticked. Later typing in the box is not stored by
// itself, though shownInvoice does hand the current text to the documents.
void TBillingForm::UpDateComment()
{
    const QString number = InvNoEdit->text().trimmed();
    if (number.isEmpty())
        return;
    if (!invoicing::writeInvoiceComment(AdsConnection1.dataFolder(), number, CommentEdit->text()))
        ui::error(invoicing::textsNotRemovedText(), 1);
}

void TBillingForm::DeleteComment()
{
    const QString number = InvNoEdit->text().trimmed();
    // Without an invoice number there is nothing under which a comment could have been stored, so
    // the box is left alone.
    if (number.isEmpty())
        return;
    if (!invoicing::deleteInvoiceComment(AdsConnection1.dataFolder(), number))
        ui::error(invoicing::textsNotRemovedText(), 1);
    CommentEdit->clear();
}

// ---- modes

void TBillingForm::setMode(Mode mode)
{
    // The mode is changed through this method so that m_mode and the three flags agree and exactly
    // one flag is true. Callers that change bCrNote, bIsJob or other flags afterwards need another
    // applyMode.
    m_mode = mode;
    bBrowsing = mode == Mode::Browsing;
    bAdding = mode == Mode::Adding;
    bEditing = mode == Mode::Editing;
    applyMode();
}

void TBillingForm::enable(QWidget *widget, bool on) { widget->setEnabled(on); }

// Works out the state of the controls from the flags and m_header alone, without asking the
// database. It can be called as often as needed, but the flags must be set first. The methods
// behind the buttons repeat many of these tests, as several flags reflect the last display and not
// the stored record.
void TBillingForm::applyMode()
{
    const bool browsing = bBrowsing;
    const bool ready = m_tablesOpened;
    // While adding, m_header still holds the invoice shown before, which must not make invoice
    // actions available for the new one.
    const bool hasInvoice = m_header.has_value() && !bAdding;
    const bool fromJobLedgers = hasInvoice && m_header->fromJobLedgers();

    CustomerGroup->setEnabled(browsing && ready);
    FindGroup->setEnabled(browsing && ready);
    DBGrid1->setEnabled(browsing);
    DetailsGroup->setEnabled(browsing && ready && hasInvoice && !bCrNote);

    for (QWidget *w : std::initializer_list<QWidget *>{AddBtn, EditBtn, MailLabelBtn, InvPickBtn, InvNavigator,
                                                       InvNotesBtn, DebtorsBtn, RecurringBtn, StatementsBtn, UnpaidBtn,
                                                       InvOpsBtn, AdvSmoothButton7, MaintCustBtn, IncNotesCheck,
                                                       IncPhNoCheck})
        enable(w, browsing && ready);
    // Leaving is offered only while browsing, in step with formCanClose, which refuses to close
    // during entry.
    ExitBtn->setEnabled(browsing);
    enable(SaveBtn, !browsing);
    enable(CancelBtn, !browsing);
    enable(JobPickBtn, !browsing && bJCinst);
    for (QWidget *w : std::initializer_list<QWidget *>{InvoiceBtn, ServiceBtn, ForeignInvoiceBtn, DeliveryBtn, EmailBtn,
                                                       ChangeCustBtn})
        enable(w, browsing && ready);
    enable(JobInvoiceBtn, browsing && hasInvoice && (bIsJob || fromJobLedgers));
    // The button stays enabled when the customer has no invoice; DeleteInvoice then answers with a
    // message.
    enable(DeleteBtn, browsing && ready && !bPayments && !bCrNote);
    enable(ForCurrBtn, browsing && hasInvoice && !bPayments && !bCrNote);
    enable(PayBtn, browsing && hasInvoice && !bCrNote);
    // Cloning is offered only for an invoice with payments. CloneInvoice does not test bPayments
    // itself, so the condition for this window sits here.
    enable(CloneBtn, browsing && hasInvoice && bPayments && !bCrNote);
    UpdateLabourBtn->setEnabled(browsing);
    // The line buttons are switched on one by one but sit inside DetailsGroup. Qt keeps the
    // children of a disabled parent disabled, so the group's state above decides whether they can
    // be used.
    for (QWidget *w : std::initializer_list<QWidget *>{AddLineBtn, EditLineBtn, DeleteLineBtn, TextBtn})
        enable(w, true);
    enable(ContactPickBtn, !browsing);
    setHeaderEditable(!browsing);
}

void TBillingForm::setHeaderEditable(bool editable)
{
    InvDatePicker->setEnabled(editable);
    DueDatePicker->setEnabled(editable);
    // The order number of an existing job invoice is its job number, so it stays locked during
    // editing. While adding it remains open, even after a job has been found.
    Edit2->setReadOnly(!editable || (bEditing && bIsJob));
    DescEdit->setReadOnly(!editable);
    ContactEdit->setReadOnly(!editable);
    CheckBox1->setEnabled(editable);
    // The casts give the list one element type; a braced list of different pointer types would not
    // compile here. The look is refreshed after the read-only state so that it follows the new
    // state.
    for (QWidget *box : {static_cast<QWidget *>(Edit2), static_cast<QWidget *>(DescEdit), static_cast<QWidget *>(ContactEdit)})
        showBoxLook(box);
}

// ---- adding, editing, saving and cancelling a header

void TBillingForm::AddHeader()
{
    // Both refusals come before a number is taken, so a closed or missing customer does not use
    // one up.
    if (bCustClosed) {
        ui::showMessage(customerClosedText(), 2);
        return;
    }
    if (!m_customer) {
        ui::showMessage(noCustomerText(), 1);
        return;
    }
    db::Error error;
    // The number is fetched before the mode changes, so a failure leaves the form browsing with
    // the old invoice still on screen. CancelHeader makes no call to hand the number back.
    const auto number = data::takeInvoiceNumber(AdsConnection1, iCoyCode, &error);
    if (!number) {
        showOutcome(Outcome::failed(error));
        return;
    }
    setMode(Mode::Adding);
    bCrNote = false;
    bIsJob = false;
    m_job.reset();
    // The number, description and order caption are filled in after this step because it, together
    // with showInvoiceLabels, would overwrite them.
    InitialiseFields();
    showInvoiceLabels(false);
    if (!sJobDesc.isEmpty())
        DescEdit->setText(sJobDesc);
    OrderNoLabel->setText(QStringLiteral("Order No.:"));
    DBGrid1->setVisible(false);
    InvNoEdit->setText(QString::number(*number));
    // setMode has already applied the mode, but with the flags of the former invoice. A second
    // pass is needed now that bCrNote and bIsJob are false.
    applyMode();
    Edit2->setFocus();
}

// Decides while the user types whether the new header is for a job. No match means the text is an
// ordinary order number; a match turns the header into a job invoice and takes over the job's
// description. Customers without jobs return at once.
void TBillingForm::FindJob(const QString &text)
{
    if (!m_customerHasJobs)
        return;
    m_job = invoicing::findCustomerJob(AdsConnection1, iCoyCode, sClientCoy, text);
    if (!m_job) {
        bIsJob = false;
        OrderNoLabel->setText(QStringLiteral("Order No. :"));
        UpdateLabourBtn->setVisible(false);
        return;
    }
    bIsJob = true;
    // Writing the stored form of the job number would raise textChanged and lead straight back
    // here. The flag stops that, and the comparison avoids moving the cursor for nothing.
    m_displaying = true;
    if (Edit2->text() != m_job->jobNo)
        Edit2->setText(m_job->jobNo);
    m_displaying = false;
    DescEdit->setText(m_job->desc);
    OrderNoLabel->setText(QStringLiteral("Job card :"));
    // Shown only if the job has time not yet billed. applyMode keeps the button disabled until
    // browsing, because UpdateLabour needs an invoice that is already stored.
    UpdateLabourBtn->setVisible(invoicing::hasUnbilledTime(AdsConnection1, iCoyCode, m_job->jobNo));
}

void TBillingForm::EditHeader()
{
    // The header is read afresh, so the refusals below go by what is stored now. They come before
    // setMode, which means a refused edit changes nothing on screen.
    const auto header = currentHeader();
    if (!header) {
        ui::showMessage(noInvoiceToEditText(), 1);
        return;
    }
    if (header->isCreditCoupon()) {
        ui::showMessage(couponNotEditedText(), 1);
        return;
    }
    if (header->gstSettled()) {
        ui::showMessage(invoicing::gstSettledText(), 1);
        return;
    }
    setMode(Mode::Editing);
    // Set after the checks and the mode, replacing the general caption that DisplayHeader gave the
    // label.
    OrderNoLabel->setText(bIsJob ? QStringLiteral("Job card :") : QStringLiteral("Order No.:"));
    DescEdit->setFocus();
}

// Gathers the boxes into one entry and leaves the checking and storing to saveInvoiceHeader. If
// that fails, the message is shown and the mode stays as it is, so the user keeps the entries and
// can correct or cancel them.
void TBillingForm::SaveInvoiceHeader()
{
    if (bBrowsing)
        return;
    invoicing::HeaderEntry entry;
    entry.coyCode = iCoyCode;
    entry.cliCode = sCliCode;
    entry.adding = bAdding;
    // Record number 0 goes with a new header; when editing it is the row under the cursor. That
    // row has not moved, as the customer buttons, the invoice picker and the navigator are
    // disabled during entry.
    entry.recNo = bEditing && LQInvoiceTable.isOpen() ? LQInvoiceTable.recNo() : 0;
    entry.invoiceNo = InvNoEdit->text();
    entry.orderNo = Edit2->text();
    entry.jobCosting = bJCinst;
    entry.isJob = bIsJob;
    entry.itemId = sItemId;
    entry.invDate = InvDatePicker->date();
    entry.dueDate = DueDatePicker->date();
    entry.zeroRated = CheckBox1->isChecked();
    entry.desc = DescEdit->text();
    entry.contactText = ContactEdit->text();
    entry.chosenContact = m_newContact;
    const Outcome saved = invoicing::saveInvoiceHeader(AdsConnection1, entry);
    if (!saved) {
        showOutcome(saved);
        return;
    }
    // A new invoice is not yet in the list, so its key is read from the saved record and used to
    // stand on it after the refresh.
    const auto header = invoicing::invoiceHeaderAt(AdsConnection1, saved.recNo);
    // Must come before DisplayHeader: the lines stay hidden while bAdding is set, and the owing
    // text is not updated outside browsing.
    setMode(Mode::Browsing);
    reloadHeaders(header ? header->invoiceKey : QString());
    DisplayHeader();
}

void TBillingForm::CancelHeader()
{
    if (bBrowsing)
        return;
    // Back to browsing first, then DisplayHeader rereads the invoice under the cursor and thereby
    // drops what was typed. Contact links are outside this, since chooseContact and ContactEdited
    // store them immediately.
    setMode(Mode::Browsing);
    m_job.reset();
    DisplayHeader();
}

// ---- lines

invoicing::InvoiceContext TBillingForm::invoiceContext()
{
    // Packs the state of this window for the dialogs that work on the invoice. Most values are
    // copies from the moment of the call, so a context should be built just before its dialog
    // opens. A record number of 0 means that there is no such row.
    invoicing::InvoiceContext c;
    c.database = AdsConnection1;
    c.iCoyCode = iCoyCode;
    c.company = m_company;
    c.controlRecNo = LQCntrlTable.isOpen() ? LQCntrlTable.recNo() : 0;
    c.sCliCode = sCliCode;
    c.sClientCoy = sClientCoy;
    c.customerRecNo = m_customer ? m_customer->recNo : 0;
    c.bAddTax = bAddTax;
    c.bAutoNo = bAutoNo;
    c.bClSh = bClSh;
    c.iAccess = iAccess;
    c.bJCinst = bJCinst;
    c.bPenrocksInst = bPenrocksInst;
    c.bIsJob = bIsJob;
    c.bPayments = bPayments;
    c.orderNo = Edit2->text().trimmed();
    c.invoiceNo = InvNoEdit->text().trimmed();
    c.invoiceKey = invoiceKeyShown();
    c.zeroRated = CheckBox1->isChecked();
    c.totalDue = TotalEdit->text();
    c.totalTax = GSTEdit->text();
    c.headerRecNo = LQInvoiceTable.isOpen() && !LQInvoiceTable.isEmpty() ? LQInvoiceTable.recNo() : 0;
    c.lineRecNo = InvDetTable.isOpen() && !InvDetTable.isEmpty() ? InvDetTable.recNo() : 0;
    // These point to the form's own tables, not to copies. A dialog that moves them moves this
    // window's cursor too, and must not outlive the form.
    c.LQInvoiceTable = &LQInvoiceTable;
    c.InvDetTable = &InvDetTable;
    c.LQCntrlTable = &LQCntrlTable;
    return c;
}

// Goes through the reasons against a new line, from a missing header to settled tax, and shows the
// first that applies. Then it asks the line editor for an "ADD" and refreshes the invoice, whether
// or not a line was saved.
void TBillingForm::AddDetails()
{
    const auto header = currentHeader();
    if (InvNoEdit->text().trimmed().isEmpty() || !header) {
        ui::showMessage(noHeaderText(), 1);
        return;
    }
    if (bCustClosed) {
        ui::showMessage(closedNoAddText(), 2);
        return;
    }
    if (header->fromJobLedgers()) {
        ui::showMessage(jobLedgerNoAddText(), 1);
        return;
    }
    if (bPayments) {
        ui::showMessage(paymentsNoAddText(), 1);
        return;
    }
    if (header->gstSettled()) {
        ui::showMessage(invoicing::gstSettledText(), 1);
        return;
    }
    invoicing::LineEditorRequest request;
    request.bBilled = false;
    request.sCliCode = sCliCode;
    request.sActType = QStringLiteral("ADD");
    if (bJCinst && bIsJob) {
        request.editor = invoicing::LineEditorRequest::Editor::JobCosting;
        // The DETTYPE of the current line goes along as stored, or empty on an invoice without
        // lines. EditDetails, by contrast, translates it into a longer code.
        request.sDetType = InvDetTable.isOpen() && !InvDetTable.isEmpty()
                               ? InvDetTable.str(QStringLiteral("DETTYPE")).trimmed()
                               : QString();
    }
    if (lineEditor)
        lineEditor(request);
    afterLineEditor();
}

// Payments do not prevent editing as they prevent adding. Outside job costing the editor is told
// about them through bBilled instead.
void TBillingForm::EditDetails()
{
    const auto header = currentHeader();
    if (!header)
        return;
    if (!InvDetTable.isOpen() || InvDetTable.isEmpty()) {
        ui::showMessage(noLineToEditText(), 1);
        return;
    }
    if (header->fromJobLedgers()) {
        ui::showMessage(jobLedgerNoEditText(), 1);
        return;
    }
    if (header->gstSettled()) {
        ui::showMessage(invoicing::gstSettledText(), 1);
        return;
    }
    invoicing::LineEditorRequest request;
    request.sCliCode = sCliCode;
    request.sActType = QStringLiteral("ED");
    if (bJCinst && bIsJob) {
        request.editor = invoicing::LineEditorRequest::Editor::JobCosting;
        request.bBilled = false;
        const QString kind = InvDetTable.str(QStringLiteral("DETTYPE")).trimmed();
        // Translates the stored type for the editor: empty becomes "GEN", "E" becomes "EMP", "P"
        // becomes "PLT", and another value is passed as an empty string.
        request.sDetType = kind.isEmpty()             ? QStringLiteral("GEN")
                           : kind == QLatin1String("E") ? QStringLiteral("EMP")
                           : kind == QLatin1String("P") ? QStringLiteral("PLT")
                                                        : QString();
        request.sJobNo = Edit2->text().trimmed();
    } else {
        request.bBilled = bPayments;
    }
    if (lineEditor)
        lineEditor(request);
    afterLineEditor();
}

// Brings the stored debtor row and the screen into line with the edited lines. The row is
// refreshed first because DisplayHeader reads it for the owing text and the payment flags. A
// failure there is reported, but the invoice is still redrawn.
void TBillingForm::afterLineEditor()
{
    const QString key = invoiceKeyShown();
    const auto header = currentHeader();
    if (!header)
        return;
    const Outcome refreshed = invoicing::refreshDebtorRow(AdsConnection1, iCoyCode, key);
    if (!refreshed)
        showOutcome(refreshed);
    reloadHeaders(key);
    DisplayHeader();
}

void TBillingForm::DeleteDetailLine()
{
    const QString key = invoiceKeyShown();
    if (key.isEmpty())
        return;
    // With no line under the cursor the number is 0, and deleteInvoiceLine is left to answer that
    // case.
    const qint64 line = InvDetTable.isOpen() && !InvDetTable.isEmpty() ? InvDetTable.recNo() : 0;
    const invoicing::LineDeletion deleted = invoicing::deleteInvoiceLine(AdsConnection1, iCoyCode, key, line);
    // Refused, failed, or done with a file of the data folder that could not be written.
    if (!deleted.outcome || !deleted.outcome.message.isEmpty())
        showOutcome(deleted.outcome);
    // Only a failed outcome stops here. A deletion that succeeded with a message goes on to
    // refresh the screen.
    if (!deleted.outcome)
        return;
    // A clothing shop says which size or colour item came back.
    if (bClSh && deleted.returnedItem)
        stock::promptDetailItem(this, iCoyCode, deleted.returnedItem->matCode, deleted.returnedItem->desc,
                                QStringLiteral("RETURN"), deleted.units);
    reloadHeaders(key);
    DisplayHeader();
}

// ---- deleting an invoice

void TBillingForm::DeleteInvoice()
{
    // Refuses coupons, invoices with payments, those made from the job ledgers and those with
    // settled tax, in that order; a missing invoice is reported after them. These tests are needed
    // beside applyMode because the button is also enabled for cases it does not cover.
    const auto header = currentHeader();
    if (bCrNote) {
        ui::showMessage(invoicing::creditNoteDeleteText(), 1);
        return;
    }
    if (bPayments) {
        ui::showMessage(invoicing::invoiceHasPaymentsText(), 1);
        return;
    }
    if (header && header->fromJobLedgers()) {
        ui::showMessage(invoicing::jobLedgerDeleteText(), 1);
        return;
    }
    if (header && header->gstSettled()) {
        ui::showMessage(invoicing::gstSettledText(), 1);
        return;
    }
    if (!header) {
        ui::showMessage(nothingToDeleteText());
        return;
    }
    // Closing the question box makes this window active again. With the flag lowered, formActivate
    // does not reload and move the table between the question and the deletion.
    bTablesOpen = false;
    if (ui::confirm(confirmDeleteText(), 1)) {
        const int position = LQInvoiceTable.position();
        const Outcome deleted = invoicing::deleteInvoice(AdsConnection1, iCoyCode, header->invoiceKey);
        if (!deleted || !deleted.message.isEmpty())
            showOutcome(deleted);
        if (deleted) {
            m_displaying = true;
            LQInvoiceTable.refresh();
            // Stands on the invoice that moved into the deleted one's place, or on the new last
            // one. With five invoices and the last, position 4, deleted, four remain and min(4, 3)
            // gives position 3. An empty list is left without a move.
            if (!LQInvoiceTable.isEmpty())
                LQInvoiceTable.moveTo(std::min(position, LQInvoiceTable.recordCount() - 1));
            m_displaying = false;
            DisplayHeader();
        }
    }
    bTablesOpen = true;
}

// ---- labour

void TBillingForm::UpdateLabour()
{
    // Works on a stored invoice only, hence the test for browsing and for a key. The box then
    // holds the stored order number, which for a job invoice is the job number passed to
    // collectLabour.
    const QString key = invoiceKeyShown();
    if (!bBrowsing || key.isEmpty())
        return;
    const Outcome collected = invoicing::collectLabour(AdsConnection1, iCoyCode, key, Edit2->text());
    if (!collected) {
        showOutcome(collected);
        return;
    }
    // The time has just been collected, so the button goes away until FindJob meets a job with
    // unbilled time again. The reload brings in the changed lines and totals.
    UpdateLabourBtn->setVisible(false);
    reloadHeaders(key);
    DisplayHeader();
}

// ---- other windows

void TBillingForm::InvPickClick()
{
    TInvoiceSrchForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sCliCode = sCliCode;
    picker.setWindowTitle(QStringLiteral("List/select invoices for: ") + CustomerLabel->text());
    picker.BitBtn1->setEnabled(bBrowsing);
    // Lowered while the picker is open so that coming back does not start the reload in
    // formActivate, which would compete with the selection made here.
    bTablesOpen = false;
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected) {
        // The customer comes first: showInvoiceNumbered searches only the invoices of the customer
        // on screen, and the chosen one may belong to somebody else.
        FindClient(picker.sClientCode);
        showInvoiceNumbered(picker.sInvoiceNo);
    }
    bTablesOpen = true;
}

void TBillingForm::CustPickClick()
{
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.SelectButton->setVisible(true);
    picker.SelectButton->setEnabled(true);
    // Held down for the same reason as in InvPickClick. Closing the list without a choice leaves
    // the present customer.
    bTablesOpen = false;
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        FindClient(picker.CodeHolder);
    bTablesOpen = true;
}

void TBillingForm::NewCustClick()
{
    TNewClientForm entry(this);
    entry.iCoyCode = iCoyCode;
    entry.bAdding = true;
    ui::runModal(&entry);
    // bSaved tells whether a customer was stored; a cancelled entry leaves the form where it was.
    // Unlike in the pickers, bTablesOpen is not lowered here.
    if (entry.bSaved)
        FindClient(entry.sCliCode);
}

void TBillingForm::MailLabelClick()
{
    // A label needs the address the invoice shows.
    if (AddressMemo->text().trimmed().isEmpty() || !m_customer)
        return;
    TMailChangePrinterForm labels(this);
    labels.iCoyCode = iCoyCode;
    labels.sCliCode = m_customer->cliCode;
    labels.setWindowTitle(QStringLiteral("Select mailing labels for: ") + m_customer->fullName);
    ui::runModal(&labels);
}

void TBillingForm::ContactPickClick()
{
    TContactListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sCliCode = sCliCode;
    picker.sClientCoy = sClientCoy;
    picker.setWindowTitle(QStringLiteral("Contacts of : ") + CustomerLabel->text());
    // The list can be looked at in any mode, but a contact can be chosen only while a header is
    // being added or edited. chooseContact then stores the link where it can.
    picker.SelectButton->setEnabled(!bBrowsing);
    bTablesOpen = false;
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        chooseContact(picker.CodeHolder);
    bTablesOpen = true;
}

void TBillingForm::JobPickClick()
{
    TListJobsForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sClientCoy = sClientCoy;
    bTablesOpen = false;
    // The chosen number goes into the order number, which finds the job as typing it does.
    if (ui::runModal(&picker) == ui::mrOk && !picker.sCliJobNo.trimmed().isEmpty())
        Edit2->setText(picker.sCliJobNo.trimmed());
    bTablesOpen = true;
}

void TBillingForm::InvNotesClick()
{
    TInvoiceNotesForm notes(this);
    notes.iCoyCode = iCoyCode;
    ui::runModal(&notes);
}

void TBillingForm::MaintCustClick()
{
    TCustomerForm customers(this);
    customers.setWindowTitle(QStringLiteral("Maintain Customers for : ") + m_company.busName);
    customers.iCoyCode = iCoyCode;
    // Nothing is reloaded here: when this window becomes active again, formActivate rereads the
    // customer by record number and returns to the same invoice.
    ui::runModal(&customers);
}

// The customer operations window without its "Maintain invoices", so that the two windows
// never open each other in a circle.
void TBillingForm::CustomerOpsClick()
{
    TBillClientForm operations(this);
    operations.setWindowTitle(QStringLiteral("Maintain Customers for : ") + m_company.busName);
    operations.MaintInvBtn->hide();
    operations.MaintInvBtn->setEnabled(false);
    operations.iCoyCode = iCoyCode;
    ui::runModal(&operations);
}

void TBillingForm::InvOpsClick()
{
    TInvoicesMainForm list(this);
    list.iCoyCode = iCoyCode;
    ui::runModal(&list);
}

// ---- leaving

bool TBillingForm::formCanClose()
{
    // Closing is refused while an invoice window is still open, and during entry, where the typed
    // header would be lost. The user has to save or cancel first.
    if (ui::isWindowOpen(QStringLiteral("Invoice"))) {
        ui::showMessage(previewActiveText(), 2);
        return false;
    }
    if (!bBrowsing) {
        ui::showMessage(cannotExitText(), 1);
        return false;
    }
    return true;
}

void TBillingForm::formClose()
{
    // Lowered before the tables close, so that a late activation returns at once instead of
    // reading closed tables.
    bTablesOpen = false;
    InvDetTable.close();
    LQInvoiceTable.close();
    LQCntrlTable.close();
}

// Serves failures as well as successes that carry a message, so callers that must stop on failure
// test the outcome separately.
void TBillingForm::showOutcome(const Outcome &outcome) { ui::showMessage(outcome.text(), outcome.beeps); }

// ---- documents

bool TBillingForm::GetHandle() { return report::previewIsOpen(QStringLiteral("Preview")); }

// Copies the ticks into plain values, so the choice of document does not depend on widgets. The
// tick for a manual delivery address is missing on purpose: deliveryStep deals with it, as it may
// have to ask the user.
invoicing::PrintControls TBillingForm::printControls() const
{
    invoicing::PrintControls c;
    c.incPhNo = IncPhNoCheck->isChecked();
    c.incNotes = IncNotesCheck->isChecked();
    c.letterhead = LetterheadCheck->isChecked();
    c.incText = IncTextCheck->isChecked();
    c.useContact = UseContactCheck->isChecked();
    c.noDiscount = NoDiscCheck->isChecked();
    c.exclTaxTot = ExclTaxTotCheck->isChecked();
    c.noStockCodes = NoStockCodeCheck->isChecked();
    return c;
}

// Number and comment come from the screen, so a comment that has been typed but not retained is
// passed on as well. The other values are the flags left by the last DisplayHeader.
invoicing::ShownInvoice TBillingForm::shownInvoice() const
{
    invoicing::ShownInvoice s;
    s.coyCode = iCoyCode;
    s.invoiceNo = InvNoEdit->text().trimmed();
    s.cliCode = sCliCode;
    s.headerCliCode = m_header ? m_header->cliCode : sCliCode;
    s.comment = CommentEdit->text();
    s.creditCoupon = bCrNote;
    // isHidden() asks whether the box itself was hidden by DisplayHeader. isVisible() would also
    // be false whenever a parent or the window is not on screen.
    s.foreignCurrency = !ForCurrCheck->isHidden() && ForCurrCheck->isChecked();
    s.paid = bAllPaid;
    return s;
}

invoicing::DocumentChoice TBillingForm::documentChoice(invoicing::DocumentButton button,
                                                       const std::optional<invoicing::DeliveryAddress> &address) const
{
    return invoicing::chooseDocument(button, printControls(), shownInvoice(), address);
}

// May open the address window, so it runs before documentChoice, which takes the result as an
// argument. Coupons have no delivery address. An empty result means that the document uses no
// manual address, whether the user cancelled or was not asked.
std::optional<invoicing::DeliveryAddress> TBillingForm::deliveryStep(invoicing::DocumentButton button)
{
    if (bCrNote || !TempAddrCheck->isChecked())
        return std::nullopt;
    // The contact is the addressee: no address is asked for (the delivery docket always asks).
    if (button != invoicing::DocumentButton::DeliveryDocket && UseContactCheck->isChecked()) {
        TempAddrCheck->setChecked(false);
        return std::nullopt;
    }
    return manualDeliveryAddress();
}

namespace {

// Holds the window's activation refresh off while a document or the e-mail sender is made.
class ActivationHold {
public:
    // Remembers the flag's former value instead of assuming true. A hold placed while the flag is
    // already lowered therefore leaves it lowered when it ends.
    explicit ActivationHold(bool &flag) : m_flag(flag), m_was(flag) { m_flag = false; }
    // The destructor restores the flag on each way out of the block, including the early returns
    // in BitBtn1Click.
    ~ActivationHold() { m_flag = m_was; }
    // Copying is ruled out because a second object would restore the flag again, at the wrong
    // time.
    ActivationHold(const ActivationHold &) = delete;
    ActivationHold &operator=(const ActivationHold &) = delete;

private:
    bool &m_flag;
    bool m_was;
};

}  // namespace

// Common path of the five print buttons: refuse if a preview is open, check that there is
// something to print, ask for the address, choose the document and show it. The checks come first
// so that the user is not asked for an address in vain.
void TBillingForm::runDocument(invoicing::DocumentButton button)
{
    using invoicing::DocumentButton;
    if (GetHandle()) {
        ui::showMessage(previewAlreadyActiveText(), 2);
        return;
    }
    if (!m_customer || !m_header || bAdding)
        return;
    // There is no service invoice or delivery docket for a credit coupon, so these two buttons do
    // nothing then.
    if (bCrNote && (button == DocumentButton::Service || button == DocumentButton::DeliveryDocket))
        return;
    ActivationHold hold(bTablesOpen);
    const auto address = deliveryStep(button);
    const invoicing::DocumentChoice choice = documentChoice(button, address);
    lastDocument = choice;
    {
        const auto document = invoicing::createDocument(choice, this);
        // The same name that GetHandle asks for. If the two differ, an open preview would no
        // longer stop a second document.
        document->setCaption(QStringLiteral("Preview"));
        document->preview();
    }
    // A manual address is meant for one document, so the box has to be ticked again for the next.
    TempAddrCheck->setChecked(false);
}

void TBillingForm::PrintBitBtnClick() { runDocument(invoicing::DocumentButton::Invoice); }
void TBillingForm::Button1Click() { runDocument(invoicing::DocumentButton::Service); }
void TBillingForm::BitBtn3Click() { runDocument(invoicing::DocumentButton::JobInvoice); }
void TBillingForm::BitBtn10Click() { runDocument(invoicing::DocumentButton::ForeignInvoice); }
void TBillingForm::BitBtn2Click() { runDocument(invoicing::DocumentButton::DeliveryDocket); }

// E-mails the invoice in two steps: the document is exported to a PDF file, then the sender window
// opens with that file, the customer's address and a subject. It shares the address and document
// choice with printing, but exports where runDocument previews.
void TBillingForm::BitBtn1Click()
{
    if (GetHandle()) {
        ui::showMessage(previewAlreadyActiveText(), 2);
        return;
    }
    {
        // The inner block limits the hold to the export and the sender window, so bTablesOpen has
        // its former value again when DisplayHeader runs at the end.
        ActivationHold hold(bTablesOpen);
        if (!m_header || bAdding) {
            ui::showMessage(noInvoiceToEmailText(), 2);
            return;
        }
        const auto address = deliveryStep(invoicing::DocumentButton::Email);
        const invoicing::DocumentChoice choice = documentChoice(invoicing::DocumentButton::Email, address);
        lastDocument = choice;
        // The file of an earlier export is overwritten.
        const QString file = paths::programFile(choice.exportFile);
        bool exported = false;
        {
            const auto document = invoicing::createDocument(choice, this);
            exported = document->exportPdf(file);
        }
        TempAddrCheck->setChecked(false);
        // Without a file there is nothing to send. The tick has already been cleared by then, as
        // it is after printing.
        if (!exported)
            return;

        const auto customer = customers::findCustomer(AdsConnection1, sClientCoy);
        TEmailOrderForm sender(this);
        sender.iCoyCode = iCoyCode;
        // The customer is reread from the database, so the address is the stored one. If the
        // record is not found, the window opens with an empty address.
        sender.sEmailAddress = customer ? customer->emailId : QString();
        sender.sFileLoc = file;
        sender.edSubject->setText(bCrNote ? QStringLiteral("Credit note.") : QStringLiteral("Invoice."));
        sender.bUseStandText = true;
        sender.sType = QStringLiteral("INV");
        sender.cbRetain->setVisible(true);
        ui::runModal(&sender);
        // An address entered in the sender window is kept with the customer, provided the record
        // was found above. A failure is reported but does not undo anything.
        if (!sender.sNewAddr.isEmpty() && customer) {
            const data::Outcome kept = customers::keepEmailAddress(AdsConnection1, sClientCoy, sender.sNewAddr);
            if (!kept)
                showOutcome(kept);
        }
    }
    DisplayHeader();
}

// ---- clone, pay and the customer and currency dialogs

void TBillingForm::CloneInvoice()
{
    if (!m_header || !m_customer)
        return;
    if (bCrNote) {
        ui::showMessage(invoicing::creditNoteNoCloneText(), 1);
        return;
    }
    // Rounded to cents before the comparison, so a remainder such as 0.004 counts as nothing due
    // and the exact test against 0.0 is sound.
    if (money::roundCents(m_header->amount) == 0.0) {
        ui::showMessage(invoicing::nothingDueNoCloneText(), 1);
        return;
    }
    if (m_header->fromJobLedgers()) {
        ui::showMessage(invoicing::jobLedgerNoCloneText(), 1);
        return;
    }
    if (!ui::confirm(invoicing::cloneQuestionText()))
        return;
    invoicing::CloneRequest request;
    request.coyCode = iCoyCode;
    request.sourceKey = m_header->invoiceKey;
    request.cliCode = sCliCode;
    request.clientCoy = sClientCoy;
    // Description, order number and tax setting are read from the boxes, which are locked while
    // browsing. The amounts come from m_header, not from the formatted totals, so no text has to
    // be turned back into numbers.
    request.desc = DescEdit->text();
    request.orderNo = Edit2->text();
    request.zeroRated = CheckBox1->isChecked();
    request.amount = m_header->amount;
    request.gst = m_header->gst;
    request.shownDue = m_header->dueDate;
    request.today = QDate::currentDate();
    const invoicing::CloneResult cloned = invoicing::cloneInvoice(AdsConnection1, request);
    if (!cloned.outcome) {
        showOutcome(cloned.outcome);
        return;
    }
    ui::showMessage(invoicing::clonedText(cloned.newNumber));
    // The key of the new invoice is built from its number, customer and company, so the list
    // stands on the clone instead of its source.
    reloadHeaders(data::invoiceKey(cloned.newNumber, sCliCode, iCoyCode));
    DisplayHeader();
}

void TBillingForm::PayClick()
{
    if (!m_header || bAdding) {
        ui::showMessage(noInvoiceToPayText(), 2);
        return;
    }
    // An invoice without lines has nothing to pay, whatever its header says.
    if (!InvDetTable.isOpen() || InvDetTable.isEmpty()) {
        ui::showMessage(nothingToPayText(), 2);
        return;
    }
    // For an invoice paid in full no window opens, but the list is still reread below and the
    // display brought up to date.
    if (!bAllPaid) {
        TBillInvoicePaymentForm pay(this);
        pay.iCoyCode = iCoyCode;
        pay.sClientName = m_customer ? m_customer->fullName : QString();
        pay.sInvoiceNo = m_header->invoiceNo;
        pay.sClientCode = sCliCode;
        ui::runModal(&pay);
    }
    reloadHeaders(invoiceKeyShown());
    DisplayHeader();
}

void TBillingForm::ChangeClientClick()
{
    if (!m_customer) {
        ui::showMessage(addCustomerFirstText(), 1);
        return;
    }
    // Taken before the dialog opens, since the dialog gets pointers to the live tables and
    // showCustomer moves to the first invoice.
    const QString key = invoiceKeyShown();
    TInvoiceChangeClientForm change(this);
    change.context = invoiceContext();
    change.bAdding = false;
    change.bEditing = true;
    change.bBrowsing = false;
    ui::runModal(&change);
    if (!change.bSaved)
        return;
    // Rereads the customer and rebuilds the invoice range; afterwards the invoice shown before is
    // found again by its key. The flag keeps that search from drawing it twice.
    showCustomer(m_customer->recNo);
    if (!key.isEmpty() && LQInvoiceTable.isOpen()) {
        m_displaying = true;
        LQInvoiceTable.locate(QStringLiteral("INVCLICOY"), key);
        m_displaying = false;
    }
    DisplayHeader();
}

void TBillingForm::ForCurrClick()
{
    if (!m_header || bAdding)
        return;
    TForeignCurrenyForm currency(this);
    currency.context = invoiceContext();
    ui::runModal(&currency);
    // Reloads whether or not the currency was changed, as the dialog's result is not asked for.
    // DisplayHeader then updates the currency box and the visibility of the foreign invoice
    // button.
    reloadHeaders(invoiceKeyShown());
    DisplayHeader();
}
