/*
 * Builds one ageing run for the company, lists it in a grid and previews statements for its
 * customers. The first activation has buildAgedDebtorsRun make the rows and hand back their key;
 * m_runKey then ties together the grid's query, the all-customers statement and the delete at
 * closing. The statement options are read from the controls at each click. Closing is refused
 * until the build has been tried and while a preview with the debtors caption is open.
 */
#include "AgedDebtorsList.h"

#include "AgedDebtReport.h"
#include "DebtorAgeing.h"
#include "Statements.h"

#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "data/DebtorKeys.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QFormLayout>

TAgedDebtorsListForm::TAgedDebtorsListForm(QWidget *parent)
    : ui::Form(parent), RunList(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Aged Debtors Analysis Report"));
    setHelpContext(630);
    keepNoPlacement();
    resize(760, 520);

    WaitLabel = addLabel(body(), {}, QStringLiteral("WaitLabel"));
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    const QString amount = QStringLiteral("0.00");
    // Each age on its own colour: the oldest red, then yellow, the highlight colour and green.
    const QColor green(144, 238, 144);
    DBGrid1->addColumn(QStringLiteral("Customer"), QStringLiteral("CLIENTDESC")).width(250).widening().colours(green);
    DBGrid1->addColumn(QStringLiteral("90 + days"), QStringLiteral("MTHTHREE")).mask(amount).width(90).colours(Qt::red, Qt::white);
    DBGrid1->addColumn(QStringLiteral("60 days"), QStringLiteral("MTHTWO")).mask(amount).width(90).colours(Qt::yellow);
    DBGrid1->addColumn(QStringLiteral("30 days"), QStringLiteral("MTHONE"))
        .mask(amount)
        .width(90)
        .colours(palette().color(QPalette::Highlight), palette().color(QPalette::HighlightedText));
    DBGrid1->addColumn(QStringLiteral("Current"), QStringLiteral("CURRENT")).mask(amount).width(90).colours(green);
    DBGrid1->setPagedQuery(&RunList);

    auto *options = addRow();
    auto *lists = addFields(options);
    PaymentCombo = addCombo(lists, QStringLiteral("Include payments :"), QStringLiteral("PaymentCombo"),
                            {QStringLiteral("Yes"), QStringLiteral("No")});
    SlipCombo = addCombo(lists, QStringLiteral("Include payment slip :"), QStringLiteral("SlipCombo"),
                         {QStringLiteral("Yes"), QStringLiteral("No")});
    auto *dates = new QVBoxLayout;
    options->addLayout(dates);
    FromCheck = addCheck(dates, QStringLiteral("Payments due since"), QStringLiteral("FromCheck"));
    DateLabel = addLabel(dates, QStringLiteral("Payments due to."), QStringLiteral("DateLabel"));
    DatePicker = addDateEdit(dates, {}, QStringLiteral("DatePicker"));
    DatePicker->setMask(ui::longDateMask());
    auto *checks = new QVBoxLayout;
    options->addLayout(checks);
    LetterHeadCheck = addCheck(checks, QStringLiteral("Leave letterhead clear"), QStringLiteral("LetterHeadCheck"));
    NotesCheck = addCheck(checks, QStringLiteral("Include notes"), QStringLiteral("NotesCheck"));
    options->addStretch();

    auto *buttons = addRow();
    AllBtn = addButton(buttons, QStringLiteral("All statements"), QStringLiteral("AllBtn"), [this] { AllClick(); });
    AllBtn->setToolTip(QStringLiteral("Print statements for all clients"));
    SelectedBtn = addButton(buttons, QStringLiteral("Selected customer"), QStringLiteral("SelectedBtn"),
                            [this] { SelectedClick(); });
    SelectedBtn->setToolTip(QStringLiteral("Print statement for selected client"));
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    // Ticking changes only the wording beside the date; the choice itself is read by SelectedClick
    // when it prepares a statement.
    connect(FromCheck, &QCheckBox::toggled, this, [this](bool on) {
        DateLabel->setText(on ? QStringLiteral("Payments due since.") : QStringLiteral("Payments due to."));
    });
}

void TAgedDebtorsListForm::formActivate(bool first)
{
    // The opener sets iCoyCode after the constructor has run, so work that needs the company waits
    // until here. Later activations return at once and keep the run and the options the user has
    // chosen.
    if (!first)
        return;
    const db::Database db = RunList.database();
    if (const auto name = data::companyName(db, iCoyCode))
        setWindowTitle(QStringLiteral("Customer statements for :  ") + *name);
    WaitLabel->setText(QStringLiteral("Please wait - building aged debtors analysis."));
    ExitBtn->setEnabled(false);
    DatePicker->setDate(QDate::currentDate());
    PaymentCombo->setCurrentIndex(0);
    SlipCombo->setCurrentIndex(0);
    FromCheck->setChecked(false);
    LetterHeadCheck->setChecked(false);
    NotesCheck->setChecked(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The ages are counted to today, not to DatePicker: changing the date afterwards affects the
    // statements but leaves the grid's figures as they were built.
    const data::Outcome built =
        debtors::buildAgedDebtorsRun(db, iCoyCode, QDate::currentDate(), debtors::AgeingDate::EntryDate, &m_runKey);
    // Restored before the error message below, so that the user does not answer it under a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    // Set even when the build failed: formCanClose refuses while this is false, so the window
    // could otherwise not be closed after an error.
    m_built = true;
    if (!built) {
        // An empty key tells formClose that there is no run to delete.
        m_runKey.clear();
        ui::error(built.text(), 1);
    }
    // ROWID settles ties in CLIENTDESC, so two customers with the same name keep one fixed order
    // each time the list is read.
    RunList.setSql(QStringLiteral("W.ROWID AS RECNO, W.*"), QStringLiteral("WOBDEBT W WHERE W.KEYCODE = :sKeyCode AND W.COYCODE = :iCoyCode"),
                   QStringLiteral("W.CLIENTDESC, W.ROWID"));
    RunList.clearBindings();
    RunList.bind(QStringLiteral("sKeyCode"), m_runKey);
    RunList.bind(QStringLiteral("iCoyCode"), iCoyCode);
    RunList.open();
    WaitLabel->clear();
    ExitBtn->setEnabled(true);
}

bool TAgedDebtorsListForm::formCanClose()
{
    if (!m_built)
        return false;
    if (report::previewIsOpen(debtors::debtorsPreviewCaption())) {
        ui::warning(QStringLiteral("The preview is still active.  Close it."), 2);
        return false;
    }
    return true;
}

void TAgedDebtorsListForm::formClose()
{
    // The list is closed first, so the grid's query is no longer open on the rows being deleted.
    // The delete goes by run key, which leaves rows under other keys in WOBDEBT alone.
    RunList.close();
    if (!m_runKey.isEmpty()) {
        db::Database db = RunList.database();
        db.exec(QStringLiteral("DELETE FROM WOBDEBT WHERE KEYCODE = :sKeyCode"), {{QStringLiteral("sKeyCode"), m_runKey}});
    }
}

// The test goes by caption alone, and the aged debtors report uses the same caption, so its open
// preview holds up both statement buttons too.
bool TAgedDebtorsListForm::previewBusy()
{
    if (!report::previewIsOpen(debtors::debtorsPreviewCaption()))
        return false;
    ui::warning(QStringLiteral("The preview is already active.  Reselect it."), 2);
    return true;
}

void TAgedDebtorsListForm::AllClick()
{
    if (previewBusy())
        return;
    debtors::TDebtorsStatementForm st(this);
    st.iCoyCode = QString::number(iCoyCode);
    // previewBusy and formCanClose look for this caption. Under another one, the window could
    // close and delete its run while the preview was still open.
    st.setCaption(debtors::debtorsPreviewCaption());
    st.bInclPayment = PaymentCombo->currentText() == QLatin1String("Yes");
    st.bInclSlip = SlipCombo->currentText() == QLatin1String("Yes");
    st.bLetterHead = LetterHeadCheck->isChecked();
    // The run's key takes the place of a customer code here. FromCheck and NotesCheck are not
    // passed on; they count only for SelectedClick.
    st.sKeyCode = m_runKey;
    st.dtToDate = DatePicker->date();
    st.preview();
}

void TAgedDebtorsListForm::SelectedClick()
{
    if (previewBusy())
        return;
    debtors::TClientInvStatement st(this);
    st.bInclPayment = PaymentCombo->currentText() == QLatin1String("Yes");
    st.bInclSlip = SlipCombo->currentText() == QLatin1String("Yes");
    st.bFrom = FromCheck->isChecked();
    st.bInclNotes = NotesCheck->isChecked();
    st.iCoyCode = QString::number(iCoyCode);
    st.setCaption(debtors::debtorsPreviewCaption());
    // The customer comes from the list's current row. A closed or empty list has no row to read,
    // so the statement gets an empty code.
    st.sCliCode = RunList.isOpen() && !RunList.isEmpty() ? RunList.str(QStringLiteral("CLICODE")).trimmed() : QString();
    st.dtDateTo = DatePicker->date();
    st.bLetterHead = LetterHeadCheck->isChecked();
    st.preview();
}
