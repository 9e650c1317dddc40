/*
 * Collects the choices for a journal-entry report, checks typed account and department codes
 * against the company's tables, and opens the chosen report. Control runs from the check boxes and
 * edits through the look-ups, which keep the last codes found and their valid flags, to run(),
 * which passes choices() to routeOf and selection() to the form from reportFor(). formShow() must
 * come first, as it opens the tables the look-ups read. A close refused because of an open preview
 * is remembered in m_closePending and can be tried again from previewClosed().
 */
#include "LQTranDia.h"

#include "AJAudRp1.h"
#include "AllCshTRpt.h"
#include "CashORpt.h"
#include "DeptAudRpt.h"
#include "DptCshTRpt.h"
#include "LQAcTrRp.h"
#include "LQDptJouRpt.h"
#include "SumCshTRpt.h"

#include "company/AcctsList.h"
#include "company/DeptAcctList.h"
#include "data/CompanyKeys.h"

#include "platform/report/Preview.h"

#include <QGridLayout>
#include <QTimer>

using journal::ReportKind;

// DeptTable and AcctTable take their database from ControlTable, which works because the header
// declares ControlTable before them and members are built in that order.
TAllJournalEntries::TAllJournalEntries(QWidget *parent)
    : ui::Form(parent),
      ControlTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQCNTRL")),
      DeptTable(ControlTable.database(), QStringLiteral("LQCOY")),
      AcctTable(ControlTable.database(), QStringLiteral("LQACCDET"))
{
    setHelpContext(730);
    resize(640, 320);

    auto *dates = addRow();
    FromCheckBox = addCheck(dates, QStringLiteral("Enter 'From' &date"), QStringLiteral("FromCheckBox"));
    dates->addStretch();
    auto *picks = addRow();
    FromLabel = addLabel(picks, QStringLiteral("&From"), QStringLiteral("FromLabel"));
    FromDatePicker = addDateEdit(picks, {}, QStringLiteral("FromDatePicker"));
    FromDatePicker->setMask(ui::longDateMask());
    FromLabel->setBuddy(FromDatePicker);
    picks->addSpacing(16);
    ToLabel = addLabel(picks, QStringLiteral("&To"), QStringLiteral("ToLabel"));
    ToDatePicker = addDateEdit(picks, {}, QStringLiteral("ToDatePicker"));
    ToDatePicker->setMask(ui::longDateMask());
    ToLabel->setBuddy(ToDatePicker);
    // The width is fixed from a long sample date plus 40 pixels, so the pickers keep their size
    // whatever date they show.
    for (ui::DateEdit *picker : {FromDatePicker, ToDatePicker})
        picker->setFixedWidth(picker->fontMetrics().horizontalAdvance(QStringLiteral("Wednesday, 30 September 2026")) + 40);
    for (QLabel *label : {FromLabel, ToLabel})
        label->setMinimumWidth(label->sizeHint().width());
    picks->addStretch();

    LedgerCheckBox = addCheck(body(), QStringLiteral("&Selected Ledger Code"), QStringLiteral("LedgerCheckBox"));
    auto *ledger = addRow();
    LedgerLabel = addLabel(ledger, QStringLiteral("&Ledger Code"), QStringLiteral("LedgerLabel"));
    LedgerEdit = addEdit(ledger, {}, QStringLiteral("LedgerEdit"));
    LedgerEdit->setMaxLength(11);
    LedgerLabel->setBuddy(LedgerEdit);
    ListBtn = addButton(ledger, QStringLiteral("..."), QStringLiteral("ListBtn"), [this] { ListBtnClick(); });
    ListBtn->setToolTip(QStringLiteral("List/select cash journal codes"));
    // An auto-default button becomes the dialog's default while it has the focus; switching that
    // off leaves Enter with PreviewBtn.
    ListBtn->setAutoDefault(false);
    LedgerDescLabel = addLabel(ledger, {}, QStringLiteral("LedgerDescLabel"));
    ledger->addStretch();

    DeptCheckBox = addCheck(body(), QStringLiteral("&Report for Specific Department"), QStringLiteral("DeptCheckBox"));
    auto *dept = addRow();
    DeptLabel = addLabel(dept, QStringLiteral("&Department Code :"), QStringLiteral("DeptLabel"));
    DeptEdit = addEdit(dept, {}, QStringLiteral("DeptEdit"));
    DeptEdit->setMaxLength(10);
    DeptLabel->setBuddy(DeptEdit);
    DeptNavigator = addNavigator(dept, QStringLiteral("DeptNavigator"));
    DeptNavigator->setButtons(ui::Navigator::moves());
    DeptNavigator->setTable(&DeptTable);
    DeptNameLabel = addLabel(dept, {}, QStringLiteral("DeptNameLabel"));
    dept->addStretch();

    auto *options = addRow();
    DetailsCheckBox = addCheck(options, QStringLiteral("Display Details"), QStringLiteral("DetailsCheckBox"));
    AuditCheckBox = addCheck(options, QStringLiteral("Audit report"), QStringLiteral("AuditCheckBox"));
    options->addStretch();
    auto *options2 = addRow();
    TaxCheckBox = addCheck(options2, QStringLiteral("Exclude sales tax."), QStringLiteral("TaxCheckBox"));
    CashCheckBox = addCheck(options2, QStringLiteral("Cash only - nonbank"), QStringLiteral("CashCheckBox"));
    options2->addStretch();

    body()->addStretch();
    auto *buttons = addRow();
    HelpLabel = addLabel(buttons, QStringLiteral("F1 - Help"), QStringLiteral("HelpLabel"));
    HelpLabel->hide();
    buttons->addStretch();
    PreviewBtn = addButton(buttons, QStringLiteral("Preview"), QStringLiteral("PreviewBtn"), [this] { run(false); });
    PreviewBtn->setDefault(true);
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { run(true); });
    ExitBtn = addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("ExitBtn"), [this] { close(); });

    // clicked is emitted for the user's clicks and not for setChecked(), so code that sets a box
    // must call its handler itself, as formShow() does.
    connect(FromCheckBox, &QCheckBox::clicked, this, [this] { FromCheckBoxClick(); });
    connect(LedgerCheckBox, &QCheckBox::clicked, this, [this] { LedgerCheckBoxClick(); });
    connect(DeptCheckBox, &QCheckBox::clicked, this, [this] { DeptCheckBoxClick(); });
    connect(AuditCheckBox, &QCheckBox::clicked, this, [this] { AuditCheckBoxClick(); });
    // textChanged also fires on setText(), so a code put in by a picker or the navigator goes
    // through the same look-up as a typed one.
    connect(LedgerEdit, &QLineEdit::textChanged, this, [this] { ledgerCodeChanged(); });
    connect(DeptEdit, &QLineEdit::textChanged, this, [this] { deptCodeChanged(); });
    connect(DeptNavigator, &ui::Navigator::clicked, this, [this] { showDeptRow(); });
}

TAllJournalEntries::~TAllJournalEntries() = default;

QString TAllJournalEntries::alreadyActiveText() { return QStringLiteral("The preview is already active.  Reselect it."); }
QString TAllJournalEntries::stillActiveText() { return QStringLiteral("The preview is still active.  Close it."); }
QString TAllJournalEntries::accountNotFoundText() { return QStringLiteral("Cannot find this transaction code"); }
QString TAllJournalEntries::departmentNotFoundText() { return QStringLiteral("Cannot find this department."); }

QString TAllJournalEntries::captionPrefix() const { return QStringLiteral("Transaction reports for : "); }
QString TAllJournalEntries::previewTitle() const { return QStringLiteral("Audit report"); }

// Reads the company's name for the caption, limits the department and account tables to iCoyCode,
// and puts the controls in their opening state. The opener must therefore have set iCoyCode before
// the dialog is shown.
void TAllJournalEntries::formShow()
{
    ControlTable.setIndexName(QStringLiteral("COYCODE"));
    QString busName;
    // If the table cannot be opened or has no such company, busName stays empty and the caption is
    // the prefix alone.
    if (ControlTable.open() && ControlTable.findKey(iCoyCode))
        busName = ControlTable.str(QStringLiteral("BUSNAME")).trimmed();
    setWindowTitle(captionPrefix() + busName);
    DeptTable.setIndexName(QStringLiteral("COYCODE"));
    DeptTable.setRange(iCoyCode);
    AcctTable.setIndexName(QStringLiteral("COYCODE"));
    // This range takes the company code as companyText() writes it, while the one on DeptTable
    // takes the number itself.
    AcctTable.setRange(data::companyText(iCoyCode));
    // When DeptTable fails, AcctTable is not tried, and the message gives the cause from the table
    // that failed. The dialog still opens; the look-ups test isOpen() before they read.
    if (!DeptTable.open() || !AcctTable.open())
        ui::error(QStringLiteral("The departments and accounts could not be read.\n")
                      + (DeptTable.isOpen() ? AcctTable.lastError() : DeptTable.lastError()).cause(),
                  1);

    // The state at opening; the choices then stay as the user leaves them, also over previews.
    FromCheckBox->setChecked(false);
    ToDatePicker->setDate(QDate::currentDate());
    // The period starts 30 days back: on 15 March 2025 the date set here is 13 February 2025.
    FromDatePicker->setDate(QDate::currentDate().addDays(-30));
    LedgerCheckBox->setChecked(false);
    DeptCheckBox->setChecked(false);
    DetailsCheckBox->setChecked(true);
    AuditCheckBox->setChecked(false);
    TaxCheckBox->setChecked(false);
    CashCheckBox->setChecked(false);
    bValidTranCode = false;
    bValidDept = false;
    // setChecked() did not run the click handlers, so they are called here to bring the visible
    // controls into line with the boxes. AuditCheckBoxClick() goes last because it has the final
    // say over the ledger controls.
    FromCheckBoxClick();
    LedgerCheckBoxClick();
    DeptCheckBoxClick();
    AuditCheckBoxClick();
}

void TAllJournalEntries::FromCheckBoxClick()
{
    const bool on = FromCheckBox->isChecked();
    // Ticking the box again puts the date back to 30 days ago, so a date picked before it was
    // cleared is not kept.
    if (on)
        FromDatePicker->setDate(QDate::currentDate().addDays(-30));
    FromLabel->setVisible(on);
    FromLabel->setEnabled(on);
    FromDatePicker->setVisible(on);
    FromDatePicker->setEnabled(on);
}

// Only the controls' visibility and enabling follow the tick. The code and the result of its
// look-up remain, and choices() reports the tick separately.
void TAllJournalEntries::LedgerCheckBoxClick()
{
    const bool on = LedgerCheckBox->isChecked();
    LedgerLabel->setVisible(on);
    LedgerEdit->setVisible(on);
    LedgerDescLabel->setVisible(on);
    ListBtn->setVisible(on);
    LedgerEdit->setEnabled(on);
    ListBtn->setEnabled(on);
}

void TAllJournalEntries::AuditCheckBoxClick()
{
    // The audits take no ledger code: its controls hide while "Audit report" is ticked, and
    // come back as the ledger-code box says when it is cleared.
    if (AuditCheckBox->isChecked()) {
        // The tick in LedgerCheckBox is left alone, so choices() can give routeOf both audit and
        // ledgerTicked as true.
        for (QWidget *w : std::initializer_list<QWidget *>{LedgerCheckBox, LedgerLabel, LedgerEdit, ListBtn, LedgerDescLabel})
            w->setVisible(false);
        return;
    }
    LedgerCheckBox->setVisible(true);
    LedgerCheckBoxClick();
}

void TAllJournalEntries::DeptCheckBoxClick()
{
    const bool on = DeptCheckBox->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{DeptLabel, DeptEdit, DeptNavigator, DeptNameLabel}) {
        w->setVisible(on);
        w->setEnabled(on);
    }
    // Ticking the box takes the row the navigator stands on, so a department is chosen before
    // anything is typed. Clearing it keeps sLinkCode and bValidDept as they are.
    if (on)
        showDeptRow();
}

void TAllJournalEntries::showDeptRow()
{
    if (!DeptTable.isOpen() || DeptTable.isEmpty())
        return;
    sLinkCode = DeptTable.str(QStringLiteral("LINKCODE")).trimmed();
    const QString code = DeptTable.str(QStringLiteral("DEPTCODE")).trimmed();
    // QLineEdit emits textChanged only when the text differs. If the box holds "10" and the row is
    // also "10", setText() would run no look-up and leave the name and bValidDept unrefreshed, so
    // the look-up is called directly.
    if (DeptEdit->text() == code)
        deptCodeChanged();
    else
        DeptEdit->setText(code);
}

void TAllJournalEntries::ledgerCodeChanged()
{
    const QString code = LedgerEdit->text().trimmed();
    if (code.isEmpty())
        return;  // the last look-up stays in force
    // The flag falls before the search, so a failed one leaves it false, while sAcctCode keeps the
    // account found earlier. After 4100 has been found, typing 41 with no such account leaves
    // sAcctCode at 4100 and bValidTranCode false, so the two must be read together.
    bValidTranCode = false;
    if (AcctTable.isOpen() && AcctTable.locate(QStringLiteral("ACCTCODE"), code)) {
        LedgerDescLabel->setText(AcctTable.str(QStringLiteral("DESCR")).trimmed());
        sAcctCode = AcctTable.str(QStringLiteral("ACCTCODE")).trimmed();
        bValidTranCode = true;
    } else {
        LedgerDescLabel->setText(accountNotFoundText());
    }
}

void TAllJournalEntries::deptCodeChanged()
{
    const QString code = DeptEdit->text().trimmed();
    // An emptied box changes nothing: the last department's name, link code and flag remain.
    if (code.isEmpty())
        return;
    // The navigator works on this same table, so a code found here also moves the row its buttons
    // start from.
    if (DeptTable.isOpen() && DeptTable.locate(QStringLiteral("DEPTCODE"), code)) {
        bValidDept = true;
        DeptNameLabel->setText(DeptTable.str(QStringLiteral("BUSNAME")).trimmed());
        sLinkCode = DeptTable.str(QStringLiteral("LINKCODE")).trimmed();
    } else {
        // sLinkCode still holds the last department found; bValidDept is what tells that the
        // present code has none.
        bValidDept = false;
        DeptNameLabel->setText(departmentNotFoundText());
    }
}

// Offers the accounts of the chosen department when its box is ticked, otherwise those of the
// company. An accepted code is put in LedgerEdit, whose textChanged then runs ledgerCodeChanged();
// on cancel the box stays as it was.
void TAllJournalEntries::ListBtnClick()
{
    if (DeptCheckBox->isChecked()) {
        TDeptAcctListForm picker(this);
        picker.iCoycode = iCoyCode;
        picker.sTypeCode = QStringLiteral("BOTH");
        picker.sLinkCode = sLinkCode;
        picker.setWindowTitle(QStringLiteral("Select/View accounts of ") + DeptNameLabel->text());
        if (ui::runModal(&picker) == ui::mrOk)
            LedgerEdit->setText(picker.CodeHolder);
        return;
    }
    TAcctsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sTranType = QStringLiteral("BOTH");
    picker.BitBtn1->setEnabled(true);
    if (ui::runModal(&picker) == ui::mrOk)
        LedgerEdit->setText(picker.CodeHolder);
}

// Ticks and look-up results go in separately, so that routeOf can tell a box that is not ticked
// from one that is ticked with a code that was not found.
journal::RouteChoices TAllJournalEntries::choices() const
{
    journal::RouteChoices c;
    c.audit = AuditCheckBox->isChecked();
    c.cashOnly = CashCheckBox->isChecked();
    c.deptTicked = DeptCheckBox->isChecked();
    c.deptFound = bValidDept;
    c.details = DetailsCheckBox->isChecked();
    c.ledgerTicked = LedgerCheckBox->isChecked();
    c.ledgerFound = bValidTranCode;
    return c;
}

journal::ReportSelection TAllJournalEntries::selection(const journal::Route &route) const
{
    journal::ReportSelection s;
    s.iCoyCode = iCoyCode;
    // dFromDate is filled in even when the From box is clear and its picker hidden, so bFromDate
    // has to be tested before the date is used.
    s.bFromDate = FromCheckBox->isChecked();
    s.dFromDate = FromDatePicker->date();
    s.dToDate = ToDatePicker->date();
    s.sLinkCode = sLinkCode;
    // The code of the account the look-up found, never the text typed in the box.
    s.sAcctCode = sAcctCode;
    s.bExclTax = TaxCheckBox->isChecked();
    // Whether the report is for a department comes from the route and not from DeptCheckBox, while
    // sLinkCode is passed in either case.
    s.bForDept = route.forDept;
    return s;
}

std::unique_ptr<journal::JournalReportForm> TAllJournalEntries::reportFor(ReportKind kind)
{
    switch (kind) {
    case ReportKind::AllEntries:
        return std::make_unique<TAllJournalEntriesReport>(this);
    case ReportKind::Department:
        return std::make_unique<TDptJournalEntriesReport>(this);
    case ReportKind::Summary:
        return std::make_unique<TSummaryJournalEntriesReport>(this);
    case ReportKind::CashOnly:
        return std::make_unique<TCashEntriesOnlyReport>(this);
    case ReportKind::AllJournalAudit:
        return std::make_unique<TAllJournalAuditRptForm>(this);
    case ReportKind::DeptAudit:
        return std::make_unique<TDeptAudRptForm>(this);
    case ReportKind::Account:
        return std::make_unique<TSelAcctTranRptForm>(this);
    case ReportKind::AccountAndDept:
        return std::make_unique<TSelDeptandJournalRptForm>(this);
    }
    // run() dereferences the result without a test, so a new ReportKind needs a case both here and
    // in the tax-adjustment override.
    return nullptr;
}

void TAllJournalEntries::run(bool print)
{
    // One preview per title: while one is open, neither Preview nor Print builds a report.
    if (report::previewIsOpen(previewTitle())) {
        ui::warning(alreadyActiveText(), 2);
    } else {
        const journal::Route route = journal::routeOf(choices());
        // A route that does not run opens nothing and gives no message here; Print still goes on
        // to close the dialog.
        if (route.runs) {
            std::unique_ptr<journal::JournalReportForm> form = reportFor(route.kind);
            form->selection = selection(route);
            form->setTitle(previewTitle());
            if (print) {
                form->print();
            } else if (report::PreviewWindow *shown = form->preview()) {
                // The form is destroyed at the end of this block, while the preview is followed
                // through a QPointer, which turns null by itself if the window is deleted.
                m_preview = shown;
                connect(shown, &report::PreviewWindow::closed, this, [this] { previewClosed(); });
            }
        }
    }
    if (print) {
        // Print ends the dialog, at once or when its preview has been closed.
        m_printing = true;
        // m_printing is true just for this call, so that formCanClose() can refuse without a
        // warning. If a preview was already open, the user has by now been told so and gets no
        // second message.
        close();
        m_printing = false;
    }
}

void TAllJournalEntries::previewClosed()
{
    m_preview = nullptr;
    raiseActivation();
    // The close waits for the next pass of the event loop, after the handlers of the closed signal
    // have returned. The flag is tested again then, because a close that succeeded in between
    // clears it.
    if (m_closePending)
        QTimer::singleShot(0, this, [this] {
            if (m_closePending)
                close();
        });
}

bool TAllJournalEntries::formCanClose()
{
    // Visibility is tested as well as the pointer, so a preview that is already hidden does not
    // count as the dialog's own open one.
    const bool ownPreview = m_preview && m_preview->isVisible();
    if (ownPreview) {
        // No new connection is needed: run() already tied this window's closed signal to
        // previewClosed(), which sees the flag and closes the dialog.
        m_closePending = true;
        if (!m_printing && !closeWaitsSilently())
            ui::warning(stillActiveText(), 2);
        return false;
    }
    if (report::PreviewWindow *other = report::findPreview(previewTitle())) {
        // Another dialog's preview of the same title. The journal-entry dialog closes once it
        // has been closed; the tax-adjustment dialog stays open.
        if (!m_printing)
            ui::warning(stillActiveText(), 2);
        m_closePending = !closeWaitsSilently();
        // run() connects only the preview it opened itself, so the window found here must be
        // connected before its closing can set off the retry.
        if (m_closePending)
            connect(other, &report::PreviewWindow::closed, this, [this] { previewClosed(); });
        return false;
    }
    // Clearing the flag keeps a retry still waiting in the event loop from closing the dialog a
    // second time.
    m_closePending = false;
    return true;
}

// Releases what formShow() opened; a later show sets the ranges and opens the tables again.
void TAllJournalEntries::formClose()
{
    ControlTable.close();
    DeptTable.close();
    AcctTable.close();
}
