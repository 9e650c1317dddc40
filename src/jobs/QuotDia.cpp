/*
 * Lets the user pick a customer's job and one of its quotes or estimates, then previews or prints
 * it. Data runs down a chain of signals: a changed customer code makes GetClient load that
 * customer's jobs into JobsTable, a move between jobs makes GetQuotes look up a quote number, and
 * a changed number makes DisplayQuote show its description. The job link found by GetQuotes is
 * kept in m_jobLink, and DisplayQuote depends on it. produce hands the state of the controls to a
 * document form. iCoyCode, and sCliCode if a customer is to be preset, must be set before the
 * first activation.
 */
#include "QuotDia.h"

#include "PrntQuaQuo.h"

#include "customers/ClientList.h"
#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "data/CustomerKeys.h"
#include "invoicing/RowLookup.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

using invoicing::RowLookup;

TQuoteDiaForm::TQuoteDiaForm(QWidget *parent)
    : ui::Form(parent), JobsTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("CLIJOBS"))
{
    setWindowTitle(QStringLiteral("Print/preview quotes/estimates for :  "));
    setPlacementSection(QStringLiteral("QuoteDiaForm"));
    setHelpContext(1140, help::Book::Stock);
    resize(640, 560);

    auto *code = addRow();
    CodeEdit = addEdit(code, QStringLiteral("Customer code :"), QStringLiteral("CodeEdit"));
    // The code can't be typed: it comes from the picker or from sCliCode, and both go through
    // setText, whose textChanged signal starts the loading.
    CodeEdit->setEnabled(false);
    CodeEdit->setFixedWidth(150);
    CliSrchBtn = addButton(code, QStringLiteral("..."), QStringLiteral("CliSrchBtn"), [this] {
        // An empty result leaves the present customer and jobs as they are.
        if (const QString code = customers::pickCustomerCode(this, iCoyCode); !code.isEmpty())
            CodeEdit->setText(code);
    });
    CliSrchBtn->setFixedWidth(32);
    NameLabel = addLabel(code, {}, QStringLiteral("NameLabel"));
    NameLabel->setMinimumWidth(240);
    code->addStretch();

    JobGrid = addGrid(body(), QStringLiteral("JobGrid"));
    JobGrid->addColumn(QStringLiteral("Job Card"), QStringLiteral("JOBNO")).width(130);
    JobGrid->addColumn(QStringLiteral("Description"), QStringLiteral("DESC")).width(250).minWidth(150).widening();
    JobGrid->addColumn(QStringLiteral("Quote/Estimate"), QStringLiteral("BUDGET")).mask(QStringLiteral("0.00")).width(110);
    JobGrid->setTable(&JobsTable);
    JobGrid->setRowBackground([](const ui::RowView &) { return ui::colours::moneyGreen(); });
    JobGrid->setSelectedRowColours(
        [](const ui::RowView &) { return ui::Grid::RowColours{ui::colours::selectedRow(), QColor(Qt::white)}; });
    JobGrid->setFixedHeight(150);

    auto *quote = addRow();
    QuoteEdit = addEdit(quote, QStringLiteral("Quote/Estimate"), QStringLiteral("QuoteEdit"));
    QuoteEdit->setMinimumWidth(230);
    QuoteDescLabel = addLabel(quote, {}, QStringLiteral("QuoteDescLabel"));
    QuoteDescLabel->setMinimumWidth(200);
    quote->addStretch();

    auto *choices = addRow();
    TypeGroup = addRadioGroup(choices, QStringLiteral("  Type  "), QStringLiteral("TypeGroup"),
                              {QStringLiteral("Quote"), QStringLiteral("Estimate")});
    auto *ticks = new QVBoxLayout;
    choices->addLayout(ticks);
    SummaryCheck = addCheck(ticks, QStringLiteral("Summary"), QStringLiteral("SummaryCheck"));
    LetterheadCheck = addCheck(ticks, QStringLiteral("Use preprinted letterhead"), QStringLiteral("LetterheadCheck"));
    QuantitiesCheck = addCheck(ticks, QStringLiteral("Include quantities"), QStringLiteral("QuantitiesCheck"));
    choices->addStretch();
    ValidToEdit = addDateEdit(body(), QStringLiteral("Quote/estimate is current to :"), QStringLiteral("ValidToEdit"));
    NotesMemo = addMemo(body(), QStringLiteral("Notes/comments"), QStringLiteral("NotesMemo"));
    NotesMemo->setFixedHeight(60);

    auto *buttons = addRow();
    buttons->addStretch();
    PreviewBtn = addButton(buttons, QStringLiteral("Preview"), QStringLiteral("PreviewBtn"), [this] { produce(true); });
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { produce(false); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] {
        if (ui::isWindowOpen(QStringLiteral("Quote"))) {
            ui::information(previewActiveText(), 2);
            return;
        }
        close();
    });
    highlightOnFocus({QuoteEdit, ValidToEdit, NotesMemo});

    // Set up when made: an estimate valid for 30 days, no notes.
    TypeGroup->setItemIndex(1);
    ValidToEdit->setDate(QDate::currentDate().addDays(30));
    // GetClient's range is a customer and company key, so the index is chosen here, before the
    // table is first opened.
    JobsTable.setIndexName(QStringLiteral("CLIENTCOY"));

    // Connected last, so that filling in the controls above runs none of these handlers.
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { GetClient(); });
    connect(&JobsTable, &db::Table::afterScroll, this, [this] { GetQuotes(); });
    connect(QuoteEdit, &QLineEdit::textChanged, this, [this] { DisplayQuote(); });
}

TQuoteDiaForm::~TQuoteDiaForm() = default;

void TQuoteDiaForm::formActivate(bool first)
{
    // Later activations return here, which keeps the customer, quote and ticks the user has
    // chosen.
    if (!first)
        return;
    setWindowTitle(QStringLiteral("Print/preview quotes/estimates for :  ")
                   + data::companyName(JobsTable.database(), iCoyCode).value_or(QString()));
    SummaryCheck->setChecked(true);
    // Setting the text runs GetClient through the signal, so iCoyCode must already hold the
    // company.
    if (!sCliCode.trimmed().isEmpty())
        CodeEdit->setText(sCliCode.trimmed());
}

void TQuoteDiaForm::GetClient()
{
    const QString code = CodeEdit->text().trimmed();
    if (code.isEmpty()) {
        NameLabel->clear();
        return;
    }
    const auto customer = RowLookup::first(JobsTable.database(), QStringLiteral("CLIENTS"), {QStringLiteral("FULLNAME")},
                                           QStringLiteral("COYCODE = ? AND CLICODE = ?"), {data::companyText(iCoyCode), code});
    // A code without a customer row still goes on to the new range below, so the grid doesn't keep
    // the previous customer's jobs.
    NameLabel->setText(customer ? customer->str(QStringLiteral("FULLNAME")).trimmed() : QStringLiteral("Client code not found."));
    JobsTable.close();
    JobsTable.setRange(data::customerKey(code, iCoyCode));
    if (!JobsTable.open())
        ui::error(JobsTable.lastError().cause(), 1);
    // Called directly as well as on a scroll, so that a failed open or a customer without jobs
    // also clears the old job link and quote number.
    GetQuotes();
}

void TQuoteDiaForm::GetQuotes()
{
    // An empty link stands for "no current job", whether the table is closed or has no rows.
    m_jobLink = JobsTable.isOpen() && !JobsTable.isEmpty() ? JobsTable.str(QStringLiteral("CLIJOBLINK")).trimmed() : QString();
    const auto first = m_jobLink.isEmpty()
                           ? std::nullopt
                           : RowLookup::first(JobsTable.database(), QStringLiteral("VYQUOTES"), {QStringLiteral("QUOTENO")},
                                              QStringLiteral("CLIJOBLINK = ?"), {m_jobLink});
    const QString number = first ? first->str(QStringLiteral("QUOTENO")).trimmed() : QString();
    // QLineEdit sends no textChanged when the text stays the same, so the label must then be
    // refreshed by hand. For example, if the user clears the number on a job with quotes, the
    // label is blank; on moving to a job with none, number is also empty, and only this direct
    // call brings up "No quotes/estimates for this job."
    if (QuoteEdit->text() == number)
        DisplayQuote();
    else
        QuoteEdit->setText(number);
}

void TQuoteDiaForm::DisplayQuote()
{
    const QString number = QuoteEdit->text().trimmed();
    if (number.isEmpty()) {
        // With no number there are two cases: a job without quotes gets the message, while a job
        // that has some, its box merely cleared, gets a blank label. The empty link is tested
        // first, which spares a query for a job that isn't there.
        QuoteDescLabel->setText(m_jobLink.isEmpty() || !RowLookup::exists(JobsTable.database(), QStringLiteral("VYQUOTES"),
                                                                          QStringLiteral("CLIJOBLINK = ?"), {m_jobLink})
                                    ? QStringLiteral("No quotes/estimates for this job.")
                                    : QString());
        return;
    }
    // The search is held to the current job, so a number belonging to another job shows as not
    // found. It runs at each change of the text, so a half-typed number can show that too.
    const auto quote = RowLookup::first(JobsTable.database(), QStringLiteral("VYQUOTES"), {QStringLiteral("QUDESC")},
                                        QStringLiteral("CLIJOBLINK = ? AND QUOTENO = ?"), {m_jobLink, number});
    QuoteDescLabel->setText(quote ? quote->str(QStringLiteral("QUDESC")).trimmed() : QStringLiteral("Quote not found."));
}

std::unique_ptr<TPrintQuoteForm> TQuoteDiaForm::makeDocument()
{
    // The choices are read afresh for each document, but into a member of this form: the document
    // gets only a pointer to them, so they must outlive it.
    m_choices.db = JobsTable.database();
    m_choices.sCliCode = CodeEdit->text();
    // Relies on the order of the captions given to TypeGroup: 0 is Quote, 1 is Estimate.
    m_choices.bQuote = TypeGroup->itemIndex() == 0;
    m_choices.validTo = ValidToEdit->date();
    m_choices.sNotes = NotesMemo->toPlainText();
    std::unique_ptr<TPrintQuoteForm> document = QuantitiesCheck->isChecked() ? std::make_unique<TPrintQuantityQuoteForm>(this)
                                                                             : std::make_unique<TPrintQuoteForm>(this);
    document->iCoyCode = iCoyCode;
    document->sQuoteNo = QuoteEdit->text().trimmed();
    // The tick has the opposite sense to the flag: Summary ticked, as at first activation, means
    // no details.
    document->bDetails = !SummaryCheck->isChecked();
    document->bLetterhead = LetterheadCheck->isChecked();
    document->choices = &m_choices;
    return document;
}

void TQuoteDiaForm::produce(bool preview)
{
    // Tested before makeDocument, because that overwrites m_choices, the one set of choices that
    // documents made here point to.
    if (ui::isWindowOpen(QStringLiteral("Quote"))) {
        ui::information(previewActiveText(), 2);
        return;
    }
    const std::unique_ptr<TPrintQuoteForm> document = makeDocument();
    if (preview)
        document->preview();
    else
        document->print();
}

void TQuoteDiaForm::formClose() { JobsTable.close(); }
