/*
 * Lets the user choose which of a company's payments to report, and turns the choice into a
 * document to preview or print. The handlers of the tick boxes and code fields keep four members
 * in step: whether there are payments at all, whether one payment or one supplier is chosen, and
 * the payment number to offer. The supplier and payment fields can each fill the other, so their
 * handlers may call one another through the change signals. chosenDocument() reads this state,
 * refuses with a message when nothing can be reported, and otherwise renders one of two layouts
 * for PreviewClick() and PrintClick().
 */
#include "LQChqDia.h"

#include "LQCheqLst.h"
#include "LQChqFm.h"
#include "LQChqRpt.h"

#include "creditors/CreditorRecords.h"
#include "creditors/SupplierView.h"
#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "platform/report/ReportOutput.h"

#include "platform/db/Query.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"

namespace {

db::Database database() { return db::Database::forAlias(QStringLiteral("KDW")); }

// A panel of the dialog whose controls show and hide together.
QWidget *panel(ui::Form &form, QLayout *into, const QString &name, QBoxLayout *&row)
{
    auto *widget = form.add(into, {}, name, new QWidget);
    row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    return widget;
}

}  // namespace

TChequeRptDiaForm::TChequeRptDiaForm(QWidget *parent) : ui::Form(parent)
{
    resize(600, 240);

    auto *choices = addRow();
    SelectChequeBox = addCheck(choices, QStringLiteral("&Select Specific Cheque"), QStringLiteral("SelectChequeBox"));
    SupplierBox = addCheck(choices, QStringLiteral("Selected supplier"), QStringLiteral("SupplierBox"));
    DetailsBox = addCheck(choices, QStringLiteral("Display Details"), QStringLiteral("DetailsBox"));
    choices->addStretch();

    // panel() points this one variable at each new panel's row in turn, so a panel's controls must
    // be added before the next call.
    QBoxLayout *row = nullptr;
    ChequePanel = panel(*this, body(), QStringLiteral("ChequePanel"), row);
    ChequeNoEdit = addEdit(row, QStringLiteral("&Cheque No. :"), QStringLiteral("ChequeNoEdit"));
    ChequeNoEdit->setMaxLength(11);
    SpeedButton1 = addButton(row, QStringLiteral("..."), QStringLiteral("SpeedButton1"), [this] { PaymentListClick(); });
    SpeedButton1->setToolTip(QStringLiteral("List/select cash journal codes"));
    ChequeLabel = addLabel(row, {}, QStringLiteral("ChequeLabel"));
    ChequeLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    SupplierPanel = panel(*this, body(), QStringLiteral("SupplierPanel"), row);
    SuppCodeEdit = addEdit(row, QStringLiteral("Supplier :"), QStringLiteral("SuppCodeEdit"));
    SuppCodeEdit->setMaxLength(10);
    SpeedButton2 = addButton(row, QStringLiteral("..."), QStringLiteral("SpeedButton2"), [this] { SupplierListClick(); });
    SpeedButton2->setToolTip(QStringLiteral("View/select from supplier list"));
    SuppNameLabel = addLabel(row, {}, QStringLiteral("SuppNameLabel"));
    SuppNameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    DatePanel = panel(*this, body(), QStringLiteral("DatePanel"), row);
    FromDateBox = addCheck(row, QStringLiteral("Enter 'From' &date"), QStringLiteral("FromDateBox"));
    FromDatePicker = addDateEdit(row, QStringLiteral("From :"), QStringLiteral("FromDatePicker"));
    ToDatePicker = addDateEdit(row, QStringLiteral("To :"), QStringLiteral("ToDatePicker"));
    FromDatePicker->setMask(QStringLiteral("dd mmm yyyy"));
    ToDatePicker->setMask(QStringLiteral("dd mmm yyyy"));
    row->addStretch();

    body()->addStretch();
    auto *buttons = addRow();
    PreviewBtn = addButton(buttons, QStringLiteral("Pre&View"), QStringLiteral("PreviewBtn"), [this] { PreviewClick(); });
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { PrintClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("ExitBtn"), [this] { close(); });

    // clicked is emitted for the user's clicks but not for setChecked(), so code that sets a box
    // must call its handler itself, as formActivate() does.
    connect(SelectChequeBox, &QCheckBox::clicked, this, [this] { SelectChequeClick(); });
    connect(SupplierBox, &QCheckBox::clicked, this, [this] { SupplierBoxClick(); });
    connect(FromDateBox, &QCheckBox::clicked, this, [this] { FromDateClick(); });
    // textChanged also fires when code changes the text, so a picked code is looked up just like a
    // typed one.
    connect(ChequeNoEdit, &QLineEdit::textChanged, this, [this] { ChequeNoChange(); });
    connect(SuppCodeEdit, &QLineEdit::textChanged, this, [this] { SuppCodeChange(); });
}

// This text answers a request for a new document while a preview is open; the next one answers an
// attempt to close the dialog.
QString TChequeRptDiaForm::previewActiveText() { return QStringLiteral("The preview is already active.  Reselect it."); }
QString TChequeRptDiaForm::previewStillText() { return QStringLiteral("The preview is still active.  Reselect it."); }
QString TChequeRptDiaForm::notAWholeNumberText()
{
    return QStringLiteral("The cheque or payment number must be a whole number.");
}

// One row is enough to answer the question. A query that fails to open counts as no payments.
bool TChequeRptDiaForm::companyHasPayments() const
{
    db::Query q(database(), QStringLiteral("SELECT 1 FROM LQCHHDR WHERE COYCODE = :sCoyCode LIMIT 1"));
    q.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    return q.open() && !q.isEmpty();
}

// First means the lowest rowid, which need not be the lowest payment number. The result is empty
// when the company has no payments or the query fails.
QString TChequeRptDiaForm::companysFirstPayment() const
{
    db::Query q(database(), QStringLiteral("SELECT TRANNUM FROM LQCHHDR WHERE COYCODE = :sCoyCode ORDER BY rowid LIMIT 1"));
    q.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    return q.open() && !q.isEmpty() ? QString::number(q.integer(QStringLiteral("TRANNUM"))) : QString();
}

// The opening state. It is set once, when the dialog first shows: the pickers it opens must not
// undo what they chose when they close.
void TChequeRptDiaForm::formActivate(bool first)
{
    if (!first)
        return;
    const db::Database db = database();
    // A company without a name gives an empty string, and the dialog still opens.
    m_busName = data::companyName(db, iCoyCode).value_or(QString());
    setWindowTitle(QStringLiteral("Cheque reports for : ") + m_busName);
    // These members are set directly because the handlers called below may not do it: clearing a
    // supplier field that is already empty emits no change signal.
    bHasCheques = companyHasPayments();
    bSingleCheque = false;
    bForSupplier = false;
    m_currentNumber = companysFirstPayment();

    const QDate today = QDate::currentDate();
    ToDatePicker->setDate(today);
    // The range starts 30 days back, so on 31 March it would start on 1 March. The date stays
    // hidden, and is not used for the report, until the 'From' box is ticked.
    FromDatePicker->setDate(today.addDays(-30));
    FromDateBox->setChecked(false);
    showFromDate(false);
    DetailsBox->setChecked(true);
    SelectChequeBox->setChecked(false);
    SupplierBox->setChecked(false);
    // setChecked() does not run the click handlers, so they are called here to hide the supplier
    // and cheque panels and show the dates.
    SupplierBoxClick();
    SelectChequeClick();
}

// The open preview is recognised by the report's title; the dialog stays until that preview is
// closed.
bool TChequeRptDiaForm::formCanClose()
{
    if (report::previewIsOpen(TChequeReportForm::title())) {
        ui::showMessage(previewStillText(), 2);
        return false;
    }
    return true;
}

// ---- the supplier

void TChequeRptDiaForm::SupplierBoxClick()
{
    const bool on = SupplierBox->isChecked();
    SupplierPanel->setVisible(on);
    // Clearing the code runs SuppCodeChange(), which puts the dialog back to the whole company.
    if (!on) {
        SuppCodeEdit->clear();
        return;
    }
    // Ticking the box offers the company's first supplier by code, so the panel does not open
    // empty when there is one.
    db::Query q(database(), QStringLiteral("SELECT SUPPCODE FROM LQSUPP WHERE COYNO = :iCoyCode ORDER BY SUPPCODE LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), iCoyCode);
    SuppCodeEdit->setText(q.open() && !q.isEmpty() ? q.str(QStringLiteral("SUPPCODE")).trimmed() : QString());
}

// Works out, for the code now in the field, whether the report is limited to a supplier, whether
// there are payments, and which number to offer.
void TChequeRptDiaForm::SuppCodeChange()
{
    const QString code = SuppCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        // No supplier: the report is of the whole company again, starting from its first payment.
        SuppNameLabel->clear();
        bForSupplier = false;
        bHasCheques = companyHasPayments();
        m_currentNumber = companysFirstPayment();
        return;
    }
    const db::Database db = database();
    const creditors::Supplier supplier = creditors::findSupplier(db, iCoyCode, code);
    if (!supplier.found) {
        // An unknown code does not limit the report, and the payment number offered so far is
        // kept.
        SuppNameLabel->setText(QStringLiteral("Cannot find this supplier."));
        bForSupplier = false;
        return;
    }
    SuppNameLabel->setText(supplier.busName);
    bForSupplier = true;
    // Uses the code as the supplier record holds it, not as it was typed.
    db::Query q(db, QStringLiteral("SELECT TRANNUM FROM LQCHHDR WHERE COYCODE = :sCoyCode AND SUPPLIER = :sSupplier "
                                   "ORDER BY rowid LIMIT 1"));
    q.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    q.bind(QStringLiteral("sSupplier"), supplier.suppCode.trimmed());
    if (q.open() && !q.isEmpty()) {
        m_currentNumber = QString::number(q.integer(QStringLiteral("TRANNUM")));
        bHasCheques = true;
    } else {
        // A known supplier without payments clears bHasCheques, so chosenDocument() refuses and a
        // single cheque cannot be selected.
        m_currentNumber.clear();
        bHasCheques = false;
    }
    // A different number here runs ChequeNoChange(), which may write a supplier code back into
    // this handler's field. The exchange ends as soon as a setText() leaves the text as it was,
    // since that emits no signal.
    ChequeNoEdit->setText(m_currentNumber);
}

// ---- one payment

void TChequeRptDiaForm::SelectChequeClick()
{
    // With nothing to choose from, the tick is taken back. setChecked() emits no clicked signal,
    // so this does not call the handler again, and the panels stay as they were.
    if (SelectChequeBox->isChecked() && !bHasCheques) {
        SelectChequeBox->setChecked(false);
        ui::showMessage(QStringLiteral("This bank account has no cheques."));
        return;
    }
    const bool on = SelectChequeBox->isChecked();
    // A single payment needs no date range, so the two panels take each other's place.
    ChequePanel->setVisible(on);
    DatePanel->setVisible(!on);
    if (!on) {
        bSingleCheque = false;
        return;
    }
    // The payment's own number, so that transfers and cash payments can be chosen as cheques
    // are.
    if (ChequeNoEdit->text() == m_currentNumber)
        ChequeNoChange();
    else
        ChequeNoEdit->setText(m_currentNumber);
    // ChequeNoChange() has run by now and set bSingleCheque from its look-up. It is called
    // directly when the number was already in the field, because setText() would then emit
    // nothing. Without a number to offer, no single payment is chosen.
    bSingleCheque = !m_currentNumber.isEmpty() && bSingleCheque;
}

// The date field's caption is a separate label found by its object name; it has to be hidden along
// with the field, and is skipped if no such label exists.
void TChequeRptDiaForm::showFromDate(bool shown)
{
    FromDatePicker->setVisible(shown);
    if (auto *caption = findChild<QLabel *>(QStringLiteral("FromDatePickerLabel")))
        caption->setVisible(shown);
}

void TChequeRptDiaForm::FromDateClick()
{
    showFromDate(FromDateBox->isChecked());
    // Each tick starts again at 30 days back, replacing a date chosen earlier.
    if (FromDateBox->isChecked())
        FromDatePicker->setDate(QDate::currentDate().addDays(-30));
}

// Looks the typed number up among the company's payments, describes the payment in the label and
// decides whether it is the one to print.
void TChequeRptDiaForm::ChequeNoChange()
{
    const QString text = ChequeNoEdit->text().trimmed();
    if (text.isEmpty()) {
        bSingleCheque = false;
        return;
    }
    bool isNumber = false;
    // Text that is not a whole number, such as "12A", yields 0 and clears isNumber. The flag is
    // tested before the query is opened, so 0 is never searched for.
    const qint64 number = text.toLongLong(&isNumber);
    db::Query q(database(), QStringLiteral("SELECT SUPPLIER, CLICODE, AMOUNT, CHQDATE FROM LQCHHDR "
                                           "WHERE COYCODE = :sCoyCode AND TRANNUM = :sChequeNo ORDER BY rowid LIMIT 1"));
    q.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    q.bind(QStringLiteral("sChequeNo"), number);
    if (!isNumber || !q.open() || q.isEmpty()) {
        ChequeLabel->setText(QStringLiteral("Cannot find cheque."));
        bSingleCheque = false;
        return;
    }
    const QString supplier = q.str(QStringLiteral("SUPPLIER")).trimmed();
    const QString cliCode = q.str(QStringLiteral("CLICODE")).trimmed();
    const QString amountAndDate = QStringLiteral(" Amount ") + ui::amountText(q.num(QStringLiteral("AMOUNT")))
                                  + QStringLiteral("  On : ")
                                  + ui::formatDate(q.date(QStringLiteral("CHQDATE")), ui::shortDateMask());
    if (!supplier.isEmpty())
        ChequeLabel->setText(QStringLiteral("Supplier : ") + supplier + amountAndDate);
    else if (!cliCode.isEmpty())
        ChequeLabel->setText(QStringLiteral("Refund : ") + cliCode + amountAndDate);
    else
        ChequeLabel->setText(QStringLiteral("Cheque for : ") + ui::amountText(q.num(QStringLiteral("AMOUNT")))
                             + QStringLiteral("  On : ")
                             + ui::formatDate(q.date(QStringLiteral("CHQDATE")), ui::shortDateMask()));
    // A payment found is the one to print, while one payment is being chosen.
    bSingleCheque = SelectChequeBox->isChecked();
    // With the supplier box ticked, the supplier field follows the payment found: its supplier or,
    // failing that, its client code. Writing it runs SuppCodeChange() when the code differs.
    if (SupplierBox->isChecked()) {
        if (!supplier.isEmpty())
            SuppCodeEdit->setText(supplier);
        else if (!cliCode.isEmpty())
            SuppCodeEdit->setText(cliCode);
    }
}

void TChequeRptDiaForm::PaymentListClick()
{
    TCoyChequeListForm picker(this);
    picker.iCoyCode = iCoyCode;
    // No bank account is set, so the list can be narrowed by supplier alone, and that only when
    // the code in the field was found.
    picker.sAcctNo.clear();
    picker.sSuppCode = bForSupplier ? SuppCodeEdit->text().trimmed() : QString();
    // The picker leaves its Select button to the opener; without this the user could look but not
    // choose.
    picker.BitBtn1->setEnabled(true);
    if (ui::runModal(&picker) == ui::mrOk && !picker.sNoHolder.isEmpty())
        ChequeNoEdit->setText(picker.sNoHolder);
}

void TChequeRptDiaForm::SupplierListClick()
{
    TSupplierViewForm picker(this);
    picker.iCoyNo = iCoyCode;
    picker.setWindowTitle(QStringLiteral("View/Select Suppliers for : ") + m_busName);
    picker.allowSelect(true);
    // The code goes through SuppCodeChange(), which fills in the name and the supplier's first
    // payment.
    if (ui::runModal(&picker) == ui::mrOk)
        SuppCodeEdit->setText(picker.sSelCode);
}

// ---- previewing and printing

std::optional<report::Document> TChequeRptDiaForm::chosenDocument(bool forPrint)
{
    // Returns no value whenever nothing can be reported, after telling the user why, so the
    // callers need no message of their own. An open preview is checked first.
    if (report::previewIsOpen(TChequeReportForm::title())) {
        ui::showMessage(previewActiveText(), 2);
        return std::nullopt;
    }
    // bHasCheques speaks for the supplier when one is chosen, otherwise for the company.
    if (!bHasCheques) {
        ui::showMessage(forPrint ? QStringLiteral("This Company has no cheques.") : QStringLiteral("There are no cheques."),
                        1);
        return std::nullopt;
    }
    // The number is checked only while a single cheque is being selected; the field is hidden
    // otherwise, and its content does not matter.
    bool isNumber = false;
    ChequeNoEdit->text().trimmed().toLongLong(&isNumber);
    if (SelectChequeBox->isChecked() && !isNumber) {
        ui::showMessage(notAWholeNumberText(), 1);
        ChequeNoEdit->setFocus();
        return std::nullopt;
    }

    const db::Database db = database();
    QString error;
    // One payment without details gets the cheque layout. One payment with details, or a whole
    // range, goes through the report below: payment 120 with details ticked sets sChequeNo to
    // "120", while a range leaves it empty.
    if (bSingleCheque && !DetailsBox->isChecked()) {
        TChequePrintForm cheque;
        cheque.sCoyCode = data::companyText(iCoyCode);
        cheque.sChequeNo = ChequeNoEdit->text().trimmed();
        cheque.sSupplier = SuppCodeEdit->text().trimmed();
        if (!cheque.readPayments(db, &error)) {
            ui::error(error, 1);
            return std::nullopt;
        }
        // The form is local to this block, so the rendered document is what the caller receives.
        return cheque.report()->render();
    }
    TChequeReportForm rpt;
    rpt.sCoyCode = data::companyText(iCoyCode);
    rpt.sChequeNo = bSingleCheque ? ChequeNoEdit->text().trimmed() : QString();
    rpt.sSupplier = bForSupplier ? SuppCodeEdit->text().trimmed() : QString();
    rpt.ToDate = ToDatePicker->date();
    // A null date stands for no 'From' limit, which is what an unticked box means.
    rpt.FromDate = FromDateBox->isChecked() ? FromDatePicker->date() : QDate();
    rpt.bDisplayDetails = DetailsBox->isChecked();
    // The report can be built only after its payments have been read; a failed read shows the
    // error and yields no document.
    if (!rpt.readPayments(db, &error)) {
        ui::error(error, 1);
        return std::nullopt;
    }
    return rpt.report(m_busName)->render();
}

// The document is moved into the preview, which this dialog then detects by title before it makes
// another or closes.
void TChequeRptDiaForm::PreviewClick()
{
    if (auto doc = chosenDocument(false))
        report::openPreview(std::move(*doc), this);
}

// The dialog closes with OK only when printing reports success. If no document was made or
// printing did not go through, it stays open with the choices kept.
void TChequeRptDiaForm::PrintClick()
{
    if (auto doc = chosenDocument(true); doc && report::printStraight(*doc, this))
        closeWith(ui::mrOk);
}
