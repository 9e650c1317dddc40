/*
 * Keeps the statement's lines in m_lines and draws them twice: as rows of the grid and, for the
 * current row, in the boxes below it. Two sets of results sit beside the lines by row number:
 * m_standings, counted against the account's rows, and m_outcomes, what Import did. Edits in the
 * boxes go through editCurrent into the line, then the lines are counted again and redrawn.
 * Because drawing sets off the same signals as typing, m_showing is raised while the code fills
 * the widgets, and the handlers that change lines do nothing while it is up.
 */
#include "ImportText.h"

#include "data/CompanyName.h"

#include "AccountChoice.h"
#include "AcctSel.h"
#include "BankingScreens.h"

#include "company/AcctsList.h"
#include "creditors/SupplierView.h"
#include "debtors/ClientReceipts.h"
#include "data/BankingKeys.h"
#include "data/CashJournal.h"

#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Format.h"
#include "platform/ui/StatusBar.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>

using banking::ImportLine;
using banking::LineKind;

namespace {

// The order is that of the header labels set in the constructor and of the list of texts in
// showLine, which is written to the columns by position. A new column has to be added at the same
// place in all three, and to the grid's count of 9.
enum Column { LineCol, DateCol, AmountCol, NarrativeCol, KindCol, AccountCol, SourceCol, ChequeCol, StatusCol };

// The kinds offered for a line. A customer receipt names its customer and invoice through the
// receipt invoice picker ("Customer receipt").
const QList<LineKind> kOffered{LineKind::Deposit, LineKind::Withdrawal, LineKind::Interest, LineKind::Fees,
                               LineKind::Cheque, LineKind::Receipt};

}  // namespace

TImportTextForm::TImportTextForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Import bank statement"));
    resize(900, 620);

    const banking::AccountRow accountRow = banking::addAccountRow(*this, [this] {
        // An empty link means that no account was picked, so the window stays on the account it
        // has.
        if (const QString link = banking::pickBankAccount(this, iCoyCode, true); !link.isEmpty())
            openAccount(link);
    });
    BankCodeEdit = accountRow.BankCodeEdit;
    AcctNoEdit = accountRow.AcctNoEdit;
    AcctSelBtn = accountRow.AcctSelBtn;
    BankAcctLabel = accountRow.BankAcctLabel;

    auto *fileRow = addRow();
    fileRow->addWidget(new QLabel(QStringLiteral("File :")));
    FileEdit = add(fileRow, {}, QStringLiteral("FileEdit"), new QLineEdit);
    FileEdit->setReadOnly(true);
    OpenBtn = addButton(fileRow, QStringLiteral("Open file"), QStringLiteral("OpenBtn"), [this] { OpenBtnClick(); });
    LayoutLabel = addLabel(fileRow, {}, QStringLiteral("LayoutLabel"));

    LinesGrid = add(body(), {}, QStringLiteral("LinesGrid"), new QTableWidget(0, 9));
    LinesGrid->setHorizontalHeaderLabels({QStringLiteral("Line"), QStringLiteral("Date"), QStringLiteral("Amount"),
                                          QStringLiteral("Narrative"), QStringLiteral("Kind"), QStringLiteral("Account"),
                                          QStringLiteral("Source"), QStringLiteral("Cheque no"), QStringLiteral("Status")});
    LinesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    LinesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    LinesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each column fits what it holds; the narrative takes the spare width.
    for (const auto &[column, width] : std::initializer_list<std::pair<Column, int>>{
             {LineCol, 45}, {DateCol, 95}, {AmountCol, 95}, {KindCol, 95}, {AccountCol, 75}, {SourceCol, 90},
             {ChequeCol, 85}, {StatusCol, 150}})
        LinesGrid->setColumnWidth(column, width);
    LinesGrid->horizontalHeader()->setSectionResizeMode(NarrativeCol, QHeaderView::Stretch);
    LinesGrid->horizontalHeader()->setMinimumSectionSize(40);
    LinesGrid->verticalHeader()->hide();

    auto *fields = addFields();
    KindCombo = addCombo(fields, QStringLiteral("Kind :"), QStringLiteral("KindCombo"));
    // Each entry carries its LineKind as item data. showCurrent finds the entry by that value and
    // editCurrent reads it back, so the order of kOffered can change without touching either.
    for (LineKind kind : kOffered)
        KindCombo->addItem(banking::lineKindName(kind), int(kind));
    KindCombo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *acctFields = new QHBoxLayout;
    AcctEdit = add(acctFields, {}, QStringLiteral("AcctEdit"), new QLineEdit);
    AcctEdit->setMaxLength(15);
    AcctBtn = addButton(acctFields, QStringLiteral("..."), QStringLiteral("AcctBtn"), [this] { AcctBtnClick(); });
    AcctLabel = addLabel(acctFields, {}, QStringLiteral("AcctLabel"));
    acctFields->addStretch();
    fields->addRow(QStringLiteral("Account :"), acctFields);
    SourceEdit = addEdit(fields, QStringLiteral("Source :"), QStringLiteral("SourceEdit"));
    SourceEdit->setMaxLength(12);
    ChequeNoEdit = addEdit(fields, QStringLiteral("Cheque no :"), QStringLiteral("ChequeNoEdit"));
    ChequeNoEdit->setMaxLength(10);
    auto *suppRow = new QHBoxLayout;
    SuppCodeEdit = add(suppRow, {}, QStringLiteral("SuppCodeEdit"), new QLineEdit);
    SuppCodeEdit->setMaxLength(10);
    SuppBtn = addButton(suppRow, QStringLiteral("..."), QStringLiteral("SuppBtn"), [this] { SuppBtnClick(); });
    suppRow->addStretch();
    fields->addRow(QStringLiteral("Supplier :"), suppRow);
    NotDoubleCheck = addCheck(nullptr, QStringLiteral("Not a double: import it"), QStringLiteral("NotDoubleCheck"));
    fields->addRow(QString(), NotDoubleCheck);

    auto *buttons = addRow();
    ReceiptBtn = addButton(buttons, QStringLiteral("Customer receipt"), QStringLiteral("ReceiptBtn"),
                           [this] { ReceiptBtnClick(); });
    buttons->addStretch();
    ImportBtn = addButton(buttons, QStringLiteral("Import"), QStringLiteral("ImportBtn"), [this] { ImportBtnClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    statusBar()->addPanel(300);
    statusBar()->addPanel();
    statusBar()->showClock(1, QStringLiteral("dd mmmm yyyy hh:nn:ss"));

    highlightOnFocus({AcctEdit, SourceEdit, ChequeNoEdit, SuppCodeEdit});
    // Moving to another row loads that row into the boxes. The previous row needs no saving here,
    // since every change in a box has already been written to its line.
    connect(LinesGrid, &QTableWidget::currentCellChanged, this, [this] { showCurrent(); });
    connect(KindCombo, &QComboBox::currentIndexChanged, this, [this] { editCurrent(); });
    // textChanged is also sent when code calls setText, unlike textEdited. The account and
    // supplier pickers rely on this: they only fill the box, and the change reaches the line from
    // here.
    for (QLineEdit *e : {AcctEdit, SourceEdit, ChequeNoEdit, SuppCodeEdit})
        connect(e, &QLineEdit::textChanged, this, [this] { editCurrent(); });
    connect(NotDoubleCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            markNotDouble(LinesGrid->currentRow(), on);
    });
    // The tick of a possible double in the Status column says the same.
    connect(LinesGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // itemChanged is sent for any change to a cell, its text included. Only a Status cell that
        // can be ticked, which showLine allows just for a possible double, is taken as the user's
        // answer.
        if (!m_showing && item->column() == StatusCol && (item->flags() & Qt::ItemIsUserCheckable))
            markNotDouble(item->row(), item->checkState() == Qt::Checked);
    });
}

void TImportTextForm::formShow()
{
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    if (const auto name = data::companyName(db, iCoyCode))
        m_busName = *name;
    setWindowTitle(QStringLiteral("Import bank statement for : ") + m_busName);
    const auto account = banking::startingAccount(db, iCoyCode, sAcctNo);
    // With no account to start on, an empty link is opened, which blanks the account row and
    // disables Open file and Import.
    openAccount(account ? account->bankLink : QString());
    const QDate last = banking::ImportMemory().lastImportDate();
    statusBar()->setText(0, last.isValid() ? QStringLiteral("Last import : ") + ui::formatDate(last, QStringLiteral("dd mmm yyyy"))
                                           : QString());
    showCurrent();
    // The message comes last, so the window behind it is already filled and its buttons set.
    if (!account)
        ui::error(TAcctSelForm::noAccountsText(), 1);
}

void TImportTextForm::formClose() { statusBar()->stopClock(); }

// Makes the given account the one worked on. The standings belong to an account, so lines already
// loaded are counted again before their rows are redrawn. ImportBtnClick calls this with the same
// link to show the account as it stands after the posting.
void TImportTextForm::openAccount(const QString &bankLink)
{
    m_bankLink = bankLink.trimmed();
    const auto account = banking::findBankAccountByLink(db::Database::forAlias(QStringLiteral("KDW")), m_bankLink);
    // A temporary AccountRow around this window's own widgets gives access to the shared way of
    // showing an account; it owns nothing.
    banking::AccountRow{BankCodeEdit, AcctNoEdit, AcctSelBtn, BankAcctLabel}.show(account);
    OpenBtn->setEnabled(account.has_value());
    ImportBtn->setEnabled(account.has_value() && !m_lines.isEmpty());
    countAlreadyIn();
    // The check on rowCount keeps showLine to rows the grid really has.
    for (int r = 0; r < m_lines.size() && r < LinesGrid->rowCount(); ++r)
        showLine(r);
}

void TImportTextForm::OpenBtnClick()
{
    ui::FileRequest request;
    request.title = QStringLiteral("Bank statement file");
    request.filter = QStringLiteral("Statement files (*.csv)|*.CSV|Text files (*.txt)|*.TXT|All files (*.*)|*.*");
    if (const auto path = ui::openFile(request))
        loadFile(*path);
}

// Replaces the loaded lines with those of another file. A file that cannot be read leaves an empty
// list; single unreadable lines are reported at the end while the others stay loaded.
void TImportTextForm::loadFile(const QString &path)
{
    const banking::StatementFile file = banking::readStatementFile(path);
    m_lines.clear();
    // Outcomes are kept by row number alone. Left in place, a row 3 posted from the previous file
    // would make row 3 of this one read as imported.
    m_outcomes.clear();
    FileEdit->setText(path);
    LayoutLabel->setText(file.layout);
    if (!file.error.isEmpty()) {
        // The lines are already cleared here, so this empties the grid and disables Import before
        // the error is shown.
        showLines();
        ui::error(file.error, 1);
        return;
    }
    const banking::ImportMemory memory;
    for (const banking::StatementLine &s : file.lines) {
        ImportLine l;
        l.line = s;
        l.kind = banking::proposedKind(s);
        memory.recall(l);
        // Runs after recall, so it covers a remembered kind as well as a proposed one. A kind
        // missing from the combo is replaced by the sign of the amount: 250.00 becomes a deposit,
        // -40.00 a withdrawal, and 0.00 also a withdrawal.
        if (!kOffered.contains(l.kind))
            l.kind = s.amount > 0.0 ? LineKind::Deposit : LineKind::Withdrawal;
        // Filled in last because the default depends on the kind finally chosen; a source that is
        // already there is kept.
        if (l.source.trimmed().isEmpty())
            l.source = banking::defaultImportSource(l.kind);
        // The statement's own number is set after recall and so wins over anything recalled. Blank
        // text or text that is not a number gives 0, which the window shows as no cheque number.
        l.chequeNo = s.chequeNo.trimmed().toLongLong();
        m_lines << l;
    }
    showLines();
    if (!file.errors.isEmpty()) {
        QStringList texts;
        for (const banking::StatementError &e : file.errors)
            texts << e.text;
        ui::warning(QStringLiteral("These lines cannot be read and will not be imported:\n") + texts.join(QLatin1Char('\n')));
    }
}

// Counts the whole list at once, since lines that are alike affect each other's result. Call it
// after a change to the lines or the account and before showLine or showCurrent, which read
// m_standings by row; a row with no entry there gets a default LineStanding.
void TImportTextForm::countAlreadyIn()
{
    m_standings = banking::lineStandings(db::Database::forAlias(QStringLiteral("KDW")), m_bankLink, m_lines);
}

void TImportTextForm::markNotDouble(int row, bool notDouble)
{
    // The check box and the tick in the grid both end up here and each is then set to match the
    // other. Returning when the value is unchanged makes a repeated call do nothing.
    if (row < 0 || row >= m_lines.size() || m_lines.at(row).notDouble == notDouble)
        return;
    m_lines[row].notDouble = notDouble;
    showLine(row);
    if (row == LinesGrid->currentRow())
        showCurrent();
}

// Rebuilds the grid from m_lines after a load. The standings are counted before the rows are
// drawn, because the Status text, the tick and the tip all come from them.
void TImportTextForm::showLines()
{
    m_showing = true;
    countAlreadyIn();
    LinesGrid->setRowCount(int(m_lines.size()));
    for (int r = 0; r < m_lines.size(); ++r)
        showLine(r);
    m_showing = false;
    if (!m_lines.isEmpty())
        LinesGrid->setCurrentCell(0, 0);
    ImportBtn->setEnabled(!m_bankLink.isEmpty() && !m_lines.isEmpty());
    // Called directly as well, because setCurrentCell sends no signal when the current cell does
    // not change and is not reached at all for an empty list. In both cases the boxes would
    // otherwise keep the old line.
    showCurrent();
}

// A row that no Import has handled has no entry, and then this is false whatever outcome is asked
// for. Reading the hash with value() would instead return a default outcome that looks like a real
// one.
bool TImportTextForm::outcomeIs(int row, Outcome outcome) const
{
    const auto it = m_outcomes.constFind(row);
    return it != m_outcomes.cend() && *it == outcome;
}

// The first reason that applies wins, so the order of the tests is the rule. A pending line with
// no account reads as pending, since giving it an account would not get it posted. A line that
// failed earlier but is now found in the account reads as already imported.
QString TImportTextForm::statusText(int row) const
{
    const ImportLine &l = m_lines.at(row);
    // What this window posted reads so; otherwise the Status asks what the import asks.
    if (outcomeIs(row, Outcome::Posted))
        return importedText();
    const banking::LineMatch match = m_standings.value(row).match;
    if (l.line.pending)
        return pendingText();
    if (match == banking::LineMatch::AlreadyIn)
        return alreadyImportedText();
    if (outcomeIs(row, Outcome::Failed))
        return QStringLiteral("Not imported");
    if (match == banking::LineMatch::PossibleDouble && !l.notDouble)
        return possibleDoubleText();
    if (l.acctCode.trimmed().isEmpty())
        return QStringLiteral("Needs an account");
    // Receipts are tested before the general check, which leaves the message about a cheque number
    // to the other kinds. The account code is already known to be filled in at this point.
    if (l.kind == LineKind::Receipt && !banking::lineIsAssigned(l))
        return QStringLiteral("Needs a customer invoice");
    if (!banking::lineIsAssigned(l))
        return QStringLiteral("Needs a cheque number");
    return match == banking::LineMatch::PossibleDouble ? notDoubleText() : readyText();
}

QString TImportTextForm::importedText() { return QStringLiteral("Imported"); }
QString TImportTextForm::alreadyImportedText() { return QStringLiteral("Already imported"); }
QString TImportTextForm::pendingText() { return QStringLiteral("Pending: not posted"); }
QString TImportTextForm::possibleDoubleText() { return QStringLiteral("Possible double"); }
QString TImportTextForm::notDoubleText() { return QStringLiteral("Ready (not a double)"); }
QString TImportTextForm::readyText() { return QStringLiteral("Ready"); }

// Draws one row from its line, standing and outcome. It changes only the grid, so a caller that
// altered the current line must also call showCurrent to bring the boxes into step.
void TImportTextForm::showLine(int row)
{
    // The grid's own changes are not the user's ticks.
    const bool showing = m_showing;
    m_showing = true;
    const ImportLine &l = m_lines.at(row);
    const QStringList texts{QString::number(l.line.lineNo), ui::formatDate(l.line.date, QStringLiteral("dd mmm yyyy")),
                            ui::amountText(l.line.amount), l.line.narrative(), banking::lineKindName(l.kind),
                            l.acctCode, l.source, l.kind == LineKind::Cheque && l.chequeNo > 0 ? data::keyNumber(l.chequeNo) : QString(),
                            statusText(row)};
    for (int c = 0; c < texts.size(); ++c) {
        auto *item = LinesGrid->item(row, c);
        // setRowCount adds rows without items, so a cell's item is made the first time it is drawn
        // and reused after that.
        if (!item) {
            item = new QTableWidgetItem;
            LinesGrid->setItem(row, c, item);
        }
        item->setText(texts.at(c));
        if (c == AmountCol)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // A possible double is ticked to be imported; the tip names the row it may double.
    QTableWidgetItem *status = LinesGrid->item(row, StatusCol);
    const banking::LineStanding standing = m_standings.value(row);
    // A posted line loses its tick and tip even if the new count still calls it a possible double,
    // because there is nothing left to decide about it.
    const bool possible = standing.match == banking::LineMatch::PossibleDouble && !outcomeIs(row, Outcome::Posted);
    if (possible) {
        status->setFlags(status->flags() | Qt::ItemIsUserCheckable);
        status->setCheckState(l.notDouble ? Qt::Checked : Qt::Unchecked);
        status->setToolTip(QStringLiteral("The account already holds a transaction of this date and amount: \"")
                           + standing.resembles + QStringLiteral("\". Tick the line to import it all the same."));
    } else {
        status->setFlags(status->flags() & ~Qt::ItemIsUserCheckable);
        // Taking away the flag only stops the user from ticking. The box goes on being drawn until
        // the check state itself is cleared.
        status->setData(Qt::CheckStateRole, QVariant());
        status->setToolTip(QString());
    }
    // Puts back the value found on entry instead of false: showLines calls this once per row with
    // the flag already up, and it has to stay up until the last row is done.
    m_showing = showing;
}

// Fills the boxes from the current row and sets which of them can be used. It writes nothing to
// the lines, so it can be called whenever a line, its standing or its outcome has changed.
void TImportTextForm::showCurrent()
{
    const int row = LinesGrid->currentRow();
    const bool has = row >= 0 && row < m_lines.size();
    m_showing = true;
    // A copy is enough for reading, and with no current row a default ImportLine blanks the boxes.
    const ImportLine l = has ? m_lines.at(row) : ImportLine{};
    // findData returns -1 for a kind that is not offered; qMax turns that into the first entry, so
    // the combo is not left without a selection.
    KindCombo->setCurrentIndex(qMax(0, KindCombo->findData(int(l.kind))));
    AcctEdit->setText(l.acctCode);
    SourceEdit->setText(l.source);
    ChequeNoEdit->setText(l.chequeNo > 0 ? data::keyNumber(l.chequeNo) : QString());
    SuppCodeEdit->setText(l.suppCode);
    const bool possible = has && m_standings.value(row).match == banking::LineMatch::PossibleDouble
                          && !outcomeIs(row, Outcome::Posted);
    NotDoubleCheck->setChecked(possible && l.notDouble);
    NotDoubleCheck->setEnabled(possible);
    m_showing = false;
    const bool cheque = l.kind == LineKind::Cheque;
    // A pending line is only shown: the bank posts its transaction on a later statement.
    const bool editable = has && !l.line.pending;
    for (QWidget *w : std::initializer_list<QWidget *>{KindCombo, AcctEdit, AcctBtn, SourceEdit, ReceiptBtn})
        w->setEnabled(editable);
    // Narrows what the loop above has just enabled, so it must come after it: a cheque takes a
    // cheque number and a supplier but no typed source, and the other kinds the reverse.
    SourceEdit->setEnabled(editable && !cheque);
    ChequeNoEdit->setEnabled(editable && cheque);
    SuppCodeEdit->setEnabled(editable && cheque);
    SuppBtn->setEnabled(editable && cheque);
    const auto account = data::findLedgerAccount(db::Database::forAlias(QStringLiteral("KDW")), iCoyCode, l.acctCode);
    AcctLabel->setText(l.acctCode.trimmed().isEmpty() ? QString()
                       : account                       ? account->descr
                                                       : QStringLiteral("Cannot find this cash account!"));
}

// Copies all the boxes into the current line, whichever of them changed. The boxes must therefore
// show that line in full before this runs, or values of another line or an older state would be
// written into it.
void TImportTextForm::editCurrent()
{
    const int row = LinesGrid->currentRow();
    if (m_showing || row < 0 || row >= m_lines.size())
        return;
    ImportLine &l = m_lines[row];
    const LineKind kind = LineKind(KindCombo->currentData().toInt());
    // Compares with the line's old kind, so it must run before l.kind is set. A deposit whose
    // source box still holds the deposit default takes the fees default when it is turned into
    // fees; a source the user typed over is kept.
    if (kind != l.kind && SourceEdit->text() == banking::defaultImportSource(l.kind))
        l.source = banking::defaultImportSource(kind);
    else
        l.source = SourceEdit->text().trimmed();
    l.kind = kind;
    l.acctCode = AcctEdit->text().trimmed();
    l.chequeNo = ChequeNoEdit->text().trimmed().toLongLong();
    l.suppCode = SuppCodeEdit->text().trimmed();
    // A line that became a cheque, or another date, is counted against other rows: the marks
    // of its alike lines can change with it.
    countAlreadyIn();
    for (int r = 0; r < m_lines.size(); ++r)
        showLine(r);
    // Needed after a change of kind, which changes the boxes that are enabled and perhaps the
    // source; it also looks up the name of the account just typed.
    showCurrent();
}

// Posts what can be posted, records the result per row, stores the user's assignments for later
// files and reports the counts. It can be pressed again after lines have been completed.
void TImportTextForm::ImportBtnClick()
{
    if (m_bankLink.isEmpty() || m_lines.isEmpty())
        return;
    // Every line goes to the import, which counts each against the account's rows; a line
    // without its account or cheque number waits.
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    const banking::ImportSummary summary = banking::importStatementLines(db, iCoyCode, m_bankLink, m_lines);
    // What this Import did to each line; a line an earlier Import posted stays posted.
    for (qsizetype r = 0; r < summary.outcomes.size(); ++r)
        if (!outcomeIs(int(r), Outcome::Posted))
            m_outcomes[int(r)] = summary.outcomes.at(r);
    banking::ImportMemory memory;
    // Every line that is fully assigned is remembered, whether or not this Import posted it, so
    // work spent on a line that failed or was a double is not lost.
    for (const ImportLine &l : std::as_const(m_lines))
        if (banking::lineIsAssigned(l))
            memory.remember(l);
    memory.rememberImportDate(QDate::currentDate());
    memory.save();

    const auto were = [](int n) { return n == 1 ? QStringLiteral(" was") : QStringLiteral(" were"); };
    QStringList text{ui::countText(summary.posted, QStringLiteral("line")) + QStringLiteral(" imported.")};
    if (summary.alreadyIn > 0)
        text << ui::countText(summary.alreadyIn, QStringLiteral("line")) + were(summary.alreadyIn)
                    + QStringLiteral(" already in this account.");
    if (summary.possibleDoubles > 0)
        text << ui::countText(summary.possibleDoubles, QStringLiteral("line"))
                    + (summary.possibleDoubles == 1 ? QStringLiteral(" has") : QStringLiteral(" have"))
                    + QStringLiteral(" the date and amount of a transaction already in this account and")
                    + were(summary.possibleDoubles)
                    + QStringLiteral(" not imported: tick \"Not a double\" to import one.");
    if (summary.pending > 0)
        text << ui::countText(summary.pending, QStringLiteral("line"))
                    + (summary.pending == 1 ? QStringLiteral(" is a card authorisation still pending and was")
                                            : QStringLiteral(" are card authorisations still pending and were"))
                    + QStringLiteral(" not imported: the bank's next statement carries the transaction.");
    if (summary.waiting > 0)
        text << ui::countText(summary.waiting, QStringLiteral("line"))
                    + (summary.waiting == 1 ? QStringLiteral(" has") : QStringLiteral(" have"))
                    + QStringLiteral(" no account or cheque number and") + were(summary.waiting)
                    + QStringLiteral(" not imported.");
    text << summary.failures;
    // Comes after m_outcomes is updated, because it redraws every row from the outcomes and from a
    // fresh count against the account.
    openAccount(m_bankLink);
    showCurrent();
    if (summary.failures.isEmpty())
        ui::information(text.join(QLatin1Char('\n')));
    else
        ui::error(text.join(QLatin1Char('\n')), 1);
}

void TImportTextForm::AcctBtnClick()
{
    const int row = LinesGrid->currentRow();
    if (row < 0 || row >= m_lines.size())
        return;
    TAcctsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    const LineKind kind = m_lines.at(row).kind;
    // Deposits and interest open the list with "INC"; the other kinds, customer receipts among
    // them, open it with "EXP".
    picker.sTranType = kind == LineKind::Deposit || kind == LineKind::Interest ? QStringLiteral("INC") : QStringLiteral("EXP");
    // Filling the box is enough: its textChanged signal runs editCurrent, which stores the code in
    // the line.
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        AcctEdit->setText(picker.CodeHolder);
}

void TImportTextForm::SuppBtnClick()
{
    TSupplierViewForm picker(this);
    picker.iCoyNo = iCoyCode;
    picker.setWindowTitle(QStringLiteral("View/Select Suppliers for : ") + m_busName);
    picker.allowSelect(true);
    if (ui::runModal(&picker) == ui::mrOk && !picker.sSelCode.isEmpty())
        SuppCodeEdit->setText(picker.sSelCode);
}

// Turns the current line into a customer receipt for the invoice picked. The customer, job and
// invoice have no boxes in this window, so they are written straight to the line, while the ledger
// account goes through its box.
void TImportTextForm::ReceiptBtnClick()
{
    const int row = LinesGrid->currentRow();
    if (row < 0 || row >= m_lines.size())
        return;
    // The clock waits while the picker is open.
    statusBar()->stopClock();
    TClientReceiptsForm picker(this);
    picker.iCoyCode = iCoyCode;
    const bool chosen = ui::runModal(&picker) == ui::mrOk;
    // Restarted before the result is looked at, so the clock runs again after a cancelled pick
    // too.
    statusBar()->showClock(1, QStringLiteral("dd mmmm yyyy hh:nn:ss"));
    if (!chosen)
        return;
    ImportLine &l = m_lines[row];
    // As in editCurrent, the source follows the kind only while it is still the old kind's
    // default, so this is tested before the kind changes.
    if (l.source == banking::defaultImportSource(l.kind))
        l.source = banking::defaultImportSource(LineKind::Receipt);
    l.kind = LineKind::Receipt;
    l.clientCode = picker.sClientCode;
    l.jobNo = picker.sJobNum;
    l.invoiceNo = picker.sInvoiceNum;
    // The combo must show the receipt before the account box is touched. Setting that box runs
    // editCurrent, which reads the kind from the combo and would otherwise put the old one back.
    showCurrent();
    // The account box takes the invoice's ledger account, as typed text does.
    AcctEdit->setText(picker.sAcctNo);
    // setText sends no signal when the box already holds the same account, so the count and the
    // redraw are asked for directly.
    editCurrent();
}
