/*
 * Runs the GST return window: it proposes a period from the stored returns, has
 * gst::calculateReturn work out the boxes, and shows them for checking, printing and finalising.
 * The edits themselves hold the current figures, so showBoxes writes a result into them and
 * shownBoxes reads it back for the printed draft. Typed adjustments are parsed by one method
 * before any calculation or finalise. The audit and the printed return open as separate preview
 * windows, and the list of those still open decides whether the window may close.
 */
#include "GSTCalc.h"

#include "GST101.h"
#include "GSTAuditRpt.h"
#include "GSTHybridAuditRpt.h"
#include "GSTInvoices.h"
#include "GstFinalise.h"
#include "GstPeriods.h"

#include "data/CompanyKeys.h"

#include "platform/money/Money.h"
#include "platform/report/Preview.h"

#include <QGridLayout>

namespace {

// One line of the box grid. The name becomes the edit's object name and, with "Box" or "Label"
// added, the names of the two labels beside it. An empty caption is filled in by formShow, since
// its wording depends on the company's GST rate.
struct BoxRow {
    const char *number;
    const char *name;
    const char *caption;
};

// In the order the form asks for them.
const BoxRow kBoxRows[] = {
    {"5", "TotSalesEdit", "Total sales and income (includes GST and zero-rated supplies)"},
    {"6", "ZeroRatedEdit", "Zero-rated supplies"},
    {"7", "SubTot1Edit", "Subtotal (Box 5 minus Box 6)"},
    {"8", "SubTot2Edit", ""},
    {"9", "AdjustmentsEdit", "Adjustments from calculation sheet (enter manually)"},
    {"", "RecoveredGstEdit", "G.S.T. on bad debts recovered - added to Box 9"},
    {"10", "TotGSTCollEdit", "Add boxes 8 and 9 - total GST collected"},
    {"11", "TotExpEdit", "Total purchases and expenses"},
    {"12", "SubTot3Edit", ""},
    {"13", "CreditAdjEdit", "Credit Adjustments from calculation sheet"},
    {"", "ManAdjEdit", "Manual adjustments (eg pre-paid tax) - added to Box 13"},
    {"14", "SubTot4Edit", "Add boxes 12 and 13 - total GST credit"},
    {"15", "TotPaymentEdit", "Difference between Box 10 and Box 14"},
};

}  // namespace

// Builds the whole window without reading any company data, because iCoyCode is set only after
// construction; formShow does the reading.
TGSTCalcForm::TGSTCalcForm(QWidget *parent) : ui::Form(parent), m_db(db::Database::forAlias(QStringLiteral("KDW")))
{
    resize(660, 560);
    setHelpContext(710);

    HeadingLabel = addLabel(body(), QStringLiteral("Calculate Goods and Services tax return"),
                            QStringLiteral("HeadingLabel"));
    QFont heading = HeadingLabel->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    HeadingLabel->setFont(heading);
    CoyNameLabel = addLabel(body(), QString(), QStringLiteral("CoyNameLabel"));
    GSTNoLabel = addLabel(body(), QString(), QStringLiteral("GSTNoLabel"));

    body()->addSpacing(6);
    auto *dates = addRow();
    DateTimePicker1 = addDateEdit(dates, QStringLiteral("Between : "), QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = addDateEdit(dates, QStringLiteral("and "), QStringLiteral("DateTimePicker2"));
    dates->addStretch();
    auto *due = addRow();
    DateTimePicker3 = addDateEdit(due, QStringLiteral("Date payment due"), QStringLiteral("DateTimePicker3"));
    due->addStretch();
    body()->addSpacing(6);
    for (ui::DateEdit *picker : {DateTimePicker1, DateTimePicker2, DateTimePicker3}) {
        picker->setMask(ui::longDateMask());
        picker->setDate(QDate::currentDate());
    }
    // Connected after the pickers get their initial date, so that setting today's date does not
    // run StartDateChanged before a company and its period length have been read.
    connect(DateTimePicker1, &ui::DateEdit::dateChanged, this, [this](const QDate &d) { StartDateChanged(d); });

    auto *grid = new QGridLayout;
    body()->addLayout(grid);
    QList<ui::NumberEdit *> edits;
    int row = 0;
    for (const BoxRow &b : kBoxRows) {
        const QString name = QString::fromLatin1(b.name);
        auto *number = new QLabel(QString::fromLatin1(b.number));
        number->setObjectName(name + QStringLiteral("Box"));
        auto *caption = new QLabel(QString::fromLatin1(b.caption));
        caption->setObjectName(name + QStringLiteral("Label"));
        auto *edit = new ui::NumberEdit;
        edit->setObjectName(name);
        edit->setAlignment(Qt::AlignCenter);
        edit->limitToAmounts();
        edit->setValue(0.0);
        caption->setBuddy(edit);
        grid->addWidget(number, row, 0, Qt::AlignRight);
        grid->addWidget(caption, row, 1);
        grid->addWidget(edit, row, 2);
        edits << edit;
        ++row;
    }
    grid->setColumnStretch(1, 1);
    body()->addStretch();
    // The indexes follow the order of kBoxRows. Inserting or moving a row there means renumbering
    // these lines too, or a figure would appear beside the wrong caption.
    TotSalesEdit = edits[0];
    ZeroRatedEdit = edits[1];
    SubTot1Edit = edits[2];
    SubTot2Edit = edits[3];
    AdjustmentsEdit = edits[4];
    RecoveredGstEdit = edits[5];
    TotGSTCollEdit = edits[6];
    TotExpEdit = edits[7];
    SubTot3Edit = edits[8];
    CreditAdjEdit = edits[9];
    ManAdjEdit = edits[10];
    SubTot4Edit = edits[11];
    TotPaymentEdit = edits[12];
    // Only box 9 and the manual adjustment are typed; the finalise stores what it works out.
    for (ui::NumberEdit *e : edits)
        if (e != AdjustmentsEdit && e != ManAdjEdit) {
            // Read-only stops typing, and the focus policy makes Tab skip the box, so the keyboard
            // moves only between the two amounts the user may enter.
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
    highlightOnFocus({AdjustmentsEdit, ManAdjEdit});

    auto *buttons = addRow();
    TransAuditBtn = addButton(buttons, QStringLiteral("Trans Audit"), QStringLiteral("TransAuditBtn"),
                              [this] { TransAuditClick(); });
    TransAuditBtn->setToolTip(QStringLiteral("List/print Journal entries between the selected dates.  Do this first."));
    FinaliseBtn = addButton(buttons, QStringLiteral("Finalise"), QStringLiteral("FinaliseBtn"), [this] { FinaliseClick(); });
    FinaliseBtn->setToolTip(
        QStringLiteral("Update G.S.T. status in cash journal, creditors and debtors journals.  Do this second."));
    PrintReturnBtn = addButton(buttons, QStringLiteral("Print Return"), QStringLiteral("PrintReturnBtn"),
                               [this] { PrintReturnClick(); });
    PrintReturnBtn->setToolTip(QStringLiteral("Print the current return."));
    RecalcBtn = addButton(buttons, QStringLiteral("Recalc"), QStringLiteral("RecalcBtn"), [this] { CalcGSTTotal(); });
    RecalcBtn->setToolTip(QStringLiteral("Click this if you have changed the period dates"));
    RecalcBtn->setDefault(true);
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

QString TGSTCalcForm::finaliseQuestion()
{
    return QStringLiteral("This will prevent any further changes to transactions.  Continue?");
}

QString TGSTCalcForm::alreadyRunningText() { return QStringLiteral("The report is already running.  Reselect it."); }

// Fills the window for iCoyCode, which the opener must have set. The company comes first because
// the captions need its rate and StartDateChanged needs its period; the boxes are worked out once
// both dates stand.
void TGSTCalcForm::formShow()
{
    m_company = gst::readCompany(m_db, iCoyCode);
    setWindowTitle(QStringLiteral("G.S.T. calculation for : ") + m_company.busName);
    CoyNameLabel->setText(m_company.busName);
    GSTNoLabel->setText(m_company.gstNumber);
    // These two labels have no member of their own, so they are found by the object name the
    // constructor made from kBoxRows. Renaming either row there without changing this lookup would
    // leave a null pointer here.
    findChild<QLabel *>(QStringLiteral("SubTot2EditLabel"))->setText(gst::windowBox8Caption(m_company.rate));
    findChild<QLabel *>(QStringLiteral("SubTot3EditLabel"))->setText(gst::windowBox12Caption(m_company.rate));
    ManAdjEdit->setValue(0.0);
    // The period after the last stored return; without one, the company's first period.
    DateTimePicker1->setDate(
        gst::nextPeriodStart(m_db, iCoyCode).value_or(gst::firstPeriodStart(m_db, iCoyCode, QDate::currentDate())));
    StartDateChanged(DateTimePicker1->date());  // also when the start is the date the picker held
    CalcGSTTotal();
    // Derived from the end date, so it has to follow the StartDateChanged call that sets that
    // date.
    DateTimePicker3->setDate(gst::dueDate(DateTimePicker2->date()));
}

// Moves the end date to match a new start, replacing an end the user picked by hand. An invalid
// start leaves the end as it is. The boxes are not worked out again here; that waits for Recalc or
// another action that calculates.
void TGSTCalcForm::StartDateChanged(const QDate &date)
{
    if (date.isValid())
        DateTimePicker2->setDate(gst::periodEnd(date, m_company.period));
}

// Parses the text of the edits instead of taking value(), so that an entry which is not a number
// is reported and gets the focus. The first of the pair is box 9's adjustment and the second the
// manual one. Checking stops at the first bad entry, so the user sees one message at a time.
std::optional<std::pair<double, double>> TGSTCalcForm::adjustments()
{
    std::pair<double, double> values;
    for (ui::NumberEdit *edit : {AdjustmentsEdit, ManAdjEdit}) {
        const QString text = edit->text().trimmed();
        double value = 0.0;
        if (!text.isEmpty()) {
            const auto number = ui::parseNumber(text);
            if (!number) {
                ui::error(QStringLiteral("'%1' is not a valid number.").arg(text), 1);
                edit->setFocus();
                return std::nullopt;
            }
            value = *number;
        }
        (edit == AdjustmentsEdit ? values.first : values.second) = value;
    }
    return values;
}

// Both ways of failing return before an edit is written, which is how the old figures survive.
// Callers such as PrintReturnClick rely on the result to avoid using figures that do not match the
// dates shown.
bool TGSTCalcForm::CalcGSTTotal()
{
    const auto typed = adjustments();
    if (!typed)
        return false;
    db::Error error;
    const auto calc = gst::calculateReturn(m_db, iCoyCode, DateTimePicker1->date(), DateTimePicker2->date(),
                                           typed->first, typed->second, &error);
    if (!calc) {
        ui::error(QStringLiteral("The G.S.T. return could not be worked out.\n") + error.cause(), 1);
        return false;
    }
    // showBoxes does not cover the manual adjustment, so it is written back separately; a box left
    // blank then shows the zero that was used.
    ManAdjEdit->setValue(typed->second);
    showBoxes(calc->boxes);
    return true;
}

// Collects the figures from the edits as they stand, without recalculating, so the caller must
// first make sure they are current.
gst::Boxes TGSTCalcForm::shownBoxes() const
{
    gst::Boxes b;
    b.box5 = TotSalesEdit->value();
    b.box6 = ZeroRatedEdit->value();
    b.box7 = SubTot1Edit->value();
    b.box8 = SubTot2Edit->value();
    b.recoveredGst = RecoveredGstEdit->value();
    // The edit holds only the typed part of box 9, so the recovered GST is added back: 10.00 typed
    // with 2.50 recovered gives 12.50.
    b.box9 = money::roundCents(AdjustmentsEdit->value() + b.recoveredGst);
    b.box10 = TotGSTCollEdit->value();
    b.box11 = TotExpEdit->value();
    b.box12 = SubTot3Edit->value();
    b.box13 = CreditAdjEdit->value();
    b.box14 = SubTot4Edit->value();
    b.box15 = TotPaymentEdit->value();
    return b;
}

// Box 9 goes back as its typed part alone. The next calculation reads that edit as the user's own
// adjustment, so showing the full box 9 there would count the recovered GST twice.
void TGSTCalcForm::showBoxes(const gst::Boxes &b)
{
    const QList<std::pair<ui::NumberEdit *, double>> shown{
        {TotSalesEdit, b.box5},  {ZeroRatedEdit, b.box6},   {SubTot1Edit, b.box7},    {SubTot2Edit, b.box8},
        {AdjustmentsEdit, b.typedBox9()}, {RecoveredGstEdit, b.recoveredGst}, {TotGSTCollEdit, b.box10},
        {TotExpEdit, b.box11}, {SubTot3Edit, b.box12},
        {CreditAdjEdit, b.box13}, {SubTot4Edit, b.box14},   {TotPaymentEdit, b.box15}};
    for (const auto &[edit, value] : shown)
        edit->setValue(value);
}

// Picks the report class by the company's basis and then handles it through the common base. The
// company number is set inside each case because the classes name that field differently. The
// report object is destroyed when this method returns, while its preview window stays open.
void TGSTCalcForm::TransAuditClick()
{
    const QString company = data::companyText(iCoyCode);
    QString title;
    std::unique_ptr<gst::AuditReportForm> audit;
    switch (m_company.basis) {
    case gst::Basis::Payments: {
        auto r = std::make_unique<TGSTAuditRptForm>(this);
        r->iCoyCode = company;
        audit = std::move(r);
        title = TGSTAuditRptForm::title();
        break;
    }
    case gst::Basis::Invoice: {
        auto r = std::make_unique<TGSTInvoicesForm>(this);
        r->sCoycode = company;
        audit = std::move(r);
        title = TGSTInvoicesForm::title();
        break;
    }
    case gst::Basis::Hybrid: {
        auto r = std::make_unique<TGSTHybridAuditRptForm>(this);
        r->iCoyCode = company;
        audit = std::move(r);
        title = TGSTHybridAuditRptForm::title();
        break;
    }
    }
    // Checked before Exit is disabled, so this early return leaves the button as it was.
    if (report::previewIsOpen(title)) {
        ui::warning(alreadyRunningText(), 2);
        return;
    }
    audit->dStartDate = DateTimePicker1->date();
    audit->dEndDate = DateTimePicker2->date();
    // Disabled before the preview is built; watchPreview then sets the button from the list of
    // open previews, which enables it again if no window came back and no other is open.
    ExitBtn->setEnabled(false);
    watchPreview(audit->preview(), true);
}

// Recalculates before printing, so a changed date or adjustment reaches the page even if Recalc
// was not pressed. If that fails, its message has been shown and no preview opens.
void TGSTCalcForm::PrintReturnClick()
{
    if (report::previewIsOpen(TGST101Form::title())) {
        ui::warning(alreadyRunningText(), 2);
        return;
    }
    TGST101Form printed(this);
    printed.iCoyNo = iCoyCode;
    printed.dStartDate = DateTimePicker1->date();
    printed.dEndDate = DateTimePicker2->date();
    printed.dDueDate = DateTimePicker3->date();
    // Before the period is finalised the page shows the boxes as the window works them out.
    if (!CalcGSTTotal())
        return;
    printed.draft = shownBoxes();
    ExitBtn->setEnabled(false);
    watchPreview(printed.preview(), false);
}

// Accepts null, meaning no preview opened, and then only refreshes Exit. Otherwise the window is
// kept in the list until it reports that it has closed. The audit asks for a recalculation at that
// point; the printed return does not.
void TGSTCalcForm::watchPreview(report::PreviewWindow *preview, bool recalcAfter)
{
    if (preview) {
        m_previews << preview;
        connect(preview, &report::PreviewWindow::closed, this, [this, preview, recalcAfter] {
            // Taken out of the list before updateExit runs, otherwise the closing preview would
            // still count as open and Exit would stay disabled.
            m_previews.removeAll(preview);
            if (recalcAfter)
                CalcGSTTotal();
            updateExit();
        });
    }
    updateExit();
}

// A QPointer turns null when its window is destroyed, so such entries are dropped first; a preview
// that went away without its closed signal cannot then block Exit.
void TGSTCalcForm::updateExit()
{
    m_previews.removeAll(nullptr);
    ExitBtn->setEnabled(m_previews.isEmpty());
}

bool TGSTCalcForm::formCanClose()
{
    // While a preview it opened is shown the window stays, as its disabled Exit says.
    updateExit();
    return m_previews.isEmpty();
}

// Nothing is stored until the user has confirmed and both adjustments have parsed. The finalise
// gets the dates and typed amounts, not the boxes on screen, and works out its own figures, which
// then replace those shown.
void TGSTCalcForm::FinaliseClick()
{
    if (!ui::confirm(finaliseQuestion()))
        return;
    const auto typed = adjustments();
    if (!typed)
        return;
    const gst::FinaliseOutcome done = gst::finaliseReturn(
        m_db, {iCoyCode, DateTimePicker1->date(), DateTimePicker2->date(), typed->first, typed->second});
    if (!done.ok) {
        // Shows the messages one after another and adds the database cause to the last only: with
        // three messages and an error set, the third carries it.
        for (qsizetype i = 0; i < done.messages.size(); ++i) {
            const bool last = i + 1 == done.messages.size();
            ui::error(last && done.error.isSet() ? done.messages[i] + QLatin1Char('\n') + done.error.cause()
                                                 : done.messages[i],
                      1);
        }
        return;
    }
    // The figures of the rows it marked, as stored.
    ManAdjEdit->setValue(typed->second);
    showBoxes(done.boxes);
}
