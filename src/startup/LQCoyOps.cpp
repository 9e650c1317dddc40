/*
 * Runs the company operations window: it opens the database, shows the active company with its
 * cash summary, and offers a button for each area. The first activation goes through set up,
 * column upgrades, table opening and display in that order, and a failure stops the steps that
 * follow. After an area closes, the tables are opened again and the display is rebuilt, so nothing
 * on screen depends on what the area changed. m_loaded is the shared switch: it is true only while
 * the company's control row has been found, and the summary, the buttons and the backup question
 * all depend on it.
 */
#include "LQCoyOps.h"

#include "CoyOpsAreas.h"

#include "company/ActiveCompany.h"
#include "company/SetupWizard.h"
#include "data/CompanyKeys.h"
#include "data/StartupUpgrades.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>

namespace {

// The window's tables in the order they open. It reads the control row and lists the bank
// accounts through cursors of its own; the others it needs only to be there, since its totals
// come from the totals the engine keeps of them (data::computeCashSummary), so it holds no
// cursor on the cash journal, the receipts, the debtors or the creditors.
const QStringList kTables{QStringLiteral("LQCNTRL"),   QStringLiteral("LQCOY"),   QStringLiteral("LQBNKACT"),
                          QStringLiteral("LQACCDET"),  QStringLiteral("LQACTTR"), QStringLiteral("TRANJOU"),
                          QStringLiteral("DEBTORS"),   QStringLiteral("CREDITORS")};
// The cursors are opened in this order and m_tables is filled in step, so a name's index here is
// also its index there. Any name added must also be in kTables if its existence is to be checked
// first.
const QStringList kHeldTables{QStringLiteral("LQCNTRL"), QStringLiteral("LQBNKACT")};

const QString kTotalMask = QStringLiteral("#,##0.00");

QLabel *addFigure(ui::Form &form, QFormLayout *into, const QString &caption, const QString &name)
{
    QLabel *label = form.add(into, caption, name, new QLabel);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(110);
    return label;
}

// Spaces and case are ignored, so " p" gives Payments. Any other value, an empty one included, is
// shown as Invoice.
QString basisText(const QString &gstType)
{
    const QString t = gstType.trimmed().toUpper();
    if (t == QLatin1String("P"))
        return QStringLiteral("Payments");
    if (t == QLatin1String("H"))
        return QStringLiteral("Hybrid");
    return QStringLiteral("Invoice");
}

}  // namespace

QString TLQCoyOpsForm::setupIncompleteText() { return QStringLiteral("Tallyvane set up is not complete."); }
QString TLQCoyOpsForm::setupPendingText()
{
    return QStringLiteral("The set up was not finished, so nothing can be opened yet. It starts again when "
                          "Tallyvane next starts.");
}
QString TLQCoyOpsForm::setupLeftText(const QString &busName)
{
    // A company named in the set up is opened at the next start, without the set up.
    return QStringLiteral("The set up was not finished. Start Tallyvane again to open ") + busName
           + QStringLiteral(", and finish it under \"System settings\".");
}
QString TLQCoyOpsForm::tablesFailedText() { return QStringLiteral("Unable to open all tables! Failed on  "); }
QString TLQCoyOpsForm::backupQuestionText() { return QStringLiteral("Connect backup media. Click 'Ok' when ready."); }

// Builds the controls only; no table is opened here, because that waits for the first activation.
TLQCoyOpsForm::TLQCoyOpsForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Corvanes Tallyvane V 7.5"));
    resize(900, 640);
    // The program's main window is left with its close box, never by a stray Escape.
    setEscapeCloses(false);

    CoyNameLabel = addLabel(body(), {}, QStringLiteral("CoyNameLabel"));
    QFont big = CoyNameLabel->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    CoyNameLabel->setFont(big);

    auto *top = addRow();
    QGroupBox *gst = addGroup(QStringLiteral("GST"), QStringLiteral("GSTGroup"), top);
    gst->setMinimumWidth(250);
    auto *gstFields = addFields(boxOf(gst));
    GSTRegisteredLabel = add(gstFields, QStringLiteral("GST :"), QStringLiteral("GSTRegisteredLabel"), new QLabel);
    GSTRateLabel = add(gstFields, QStringLiteral("Rate :"), QStringLiteral("GSTRateLabel"), new QLabel);
    GSTNumberLabel = add(gstFields, QStringLiteral("GST number :"), QStringLiteral("GSTNumberLabel"), new QLabel);
    GSTBasisLabel = add(gstFields, QStringLiteral("Basis :"), QStringLiteral("GSTBasisLabel"), new QLabel);
    GSTPeriodLabel = add(gstFields, QStringLiteral("Period :"), QStringLiteral("GSTPeriodLabel"), new QLabel);
    GSTPricesLabel = add(gstFields, QStringLiteral("Prices :"), QStringLiteral("GSTPricesLabel"), new QLabel);

    QGroupBox *cash = addGroup(QStringLiteral("Cash summary"), QStringLiteral("CashGroup"), top);
    top->setStretch(1, 1);
    auto *dates = addRow(boxOf(cash));
    FromDatePicker = addDateEdit(dates, QStringLiteral("From :"), QStringLiteral("FromDatePicker"));
    ToDatePicker = addDateEdit(dates, QStringLiteral("To :"), QStringLiteral("ToDatePicker"));
    for (ui::DateEdit *d : {FromDatePicker, ToDatePicker})
        d->setMask(QStringLiteral("dd mmm yyyy"));
    dates->addStretch();
    const QDate today = QDate::currentDate();
    // The dates are set before the change signals are connected further down, so filling them in
    // does not start a summary.
    FromDatePicker->setDate(data::financialYearStart(today));
    ToDatePicker->setDate(today);

    BankGrid = addGrid(boxOf(cash), QStringLiteral("BankGrid"));
    BankGrid->addColumn(QStringLiteral("Bank account"), QStringLiteral("ACCTNO")).width(150);
    // The minimum width and the widening are on this column alone, while the other two have a
    // plain set width.
    BankGrid->addColumn(QStringLiteral("Description"), QStringLiteral("DESC")).width(180).minWidth(180).widening();
    BankGrid->addColumn(QStringLiteral("Balance"), QStringLiteral("CURRBAL")).mask(kTotalMask).width(100);
    BankGrid->setMinimumHeight(90);

    auto *figures = addRow(boxOf(cash));
    auto *banking = addFields(figures);
    BankTotalLabel = addFigure(*this, banking, QStringLiteral("Bank total :"), QStringLiteral("BankTotalLabel"));
    IncomeLabel = addFigure(*this, banking, QStringLiteral("Income :"), QStringLiteral("IncomeLabel"));
    IncomeGSTLabel = addFigure(*this, banking, QStringLiteral("GST on income :"), QStringLiteral("IncomeGSTLabel"));
    ExpensesLabel = addFigure(*this, banking, QStringLiteral("Expenses :"), QStringLiteral("ExpensesLabel"));
    ExpensesGSTLabel = addFigure(*this, banking, QStringLiteral("GST on expenses :"), QStringLiteral("ExpensesGSTLabel"));
    NetLabel = addFigure(*this, banking, QStringLiteral("Net :"), QStringLiteral("NetLabel"));
    auto *people = addFields(figures);
    OwedByCustomersLabel =
        addFigure(*this, people, QStringLiteral("Owed by customers :"), QStringLiteral("OwedByCustomersLabel"));
    ReceivedLabel = addFigure(*this, people, QStringLiteral("Received from customers :"), QStringLiteral("ReceivedLabel"));
    OwedToSuppliersLabel =
        addFigure(*this, people, QStringLiteral("Owed to suppliers :"), QStringLiteral("OwedToSuppliersLabel"));

    auto *buttons = new QGridLayout;
    body()->addLayout(buttons);
    const QList<startup::CoyOpsArea> &areas = startup::coyOpsAreas();
    // The index i is captured by value and becomes the argument of openArea, so button and area
    // stay matched by position. Five buttons stand in a row: index 9 goes to row 1, column 4, and
    // index 10 starts row 2.
    for (int i = 0; i < areas.size(); ++i) {
        auto *b = new QPushButton(areas[i].caption);
        b->setObjectName(areas[i].name);
        b->setMinimumHeight(34);
        connect(b, &QPushButton::clicked, this, [this, i] { openArea(i); });
        buttons->addWidget(b, i / 5, i % 5);
        AreaButtons.push_back(b);
    }

    // Changing either date recalculates the whole summary at once, with no button to press.
    connect(FromDatePicker, &ui::DateEdit::dateChanged, this, [this] { computeSummary(); });
    connect(ToDatePicker, &ui::DateEdit::dateChanged, this, [this] { computeSummary(); });
    updateButtons();
}

// The body runs while the child widgets still exist, so the grid can be detached before the
// cursors it reads are destroyed.
TLQCoyOpsForm::~TLQCoyOpsForm() { closeTables(); }

// Searches by object name, not caption, and gives null when no button has that name.
QPushButton *TLQCoyOpsForm::button(const QString &name) const
{
    for (QPushButton *b : AreaButtons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

// Gives null for a name that is not held, and also while the cursors are closed or only partly
// opened, which is why the size is checked besides the index. Callers must be ready for null.
db::Table *TLQCoyOpsForm::table(const QString &name) const
{
    const qsizetype i = kHeldTables.indexOf(name);
    return i >= 0 && size_t(i) < m_tables.size() ? m_tables[size_t(i)].get() : nullptr;
}

// All the loading happens on the first activation; later ones, such as coming back from another
// window, do nothing. Each step relies on the one before, so the order must stay.
void TLQCoyOpsForm::formActivate(bool first)
{
    if (!first)
        return;
    // The window positions of every screen live in this file.
    ini::IniFile(paths::kdwCashIni()).ensureExists();
    m_db = db::Database::forAlias(QStringLiteral("KDW"));
    if (!m_db.isOpen()) {
        ui::error(QStringLiteral("The database could not be opened.  ") + db::Database::lastOpenError().text, 1);
        return;
    }
    if (!runFirstSetup()) {
        m_setupIncomplete = true;
        ui::information(setupIncompleteText());
        // The window stays open with nothing loaded: it says why its buttons are disabled.
        if (statusBar()->panelCount() == 0)
            statusBar()->addPanel();
        // If the set up got as far as a business name, the message names that company; otherwise
        // it says that the set up will start again.
        const auto named = TSetupWizardForm::givenName(m_setupCoyCode);
        statusBar()->setText(0, named ? setupLeftText(*named) : setupPendingText());
        updateButtons();
        return;
    }
    // The upgrades run before the cursors are opened, so that the tables are opened with their
    // columns already in place.
    runColumnUpgrades();
    if (!openTables()) {
        close();
        return;
    }
    showCompany();
    computeSummary();
    updateButtons();
}

// The set up is due only when the first control row still carries the placeholder name "Name". A
// control table that is empty or cannot be opened counts as no set up needed, and it is left to
// openTables to report a table it cannot use. When the wizard does run, the result is whether the
// user agreed to it.
bool TLQCoyOpsForm::runFirstSetup()
{
    db::Table control(m_db, QStringLiteral("LQCNTRL"));
    if (!control.open() || control.isEmpty())
        return true;
    control.first();
    if (control.str(QStringLiteral("BUSNAME")).trimmed() != QLatin1String("Name"))
        return true;
    TSetupWizardForm wizard(this);
    wizard.iCoyCode = int(control.integer(QStringLiteral("COYCODE")));
    // Kept so that formActivate can ask later whether this company was given a name.
    m_setupCoyCode = wizard.iCoyCode;
    ui::runModal(&wizard);
    return wizard.bAgreed;
}

void TLQCoyOpsForm::runColumnUpgrades()
{
    // The existence test makes a second run a no-op; once per start is enough.
    if (m_upgradesRun)
        return;
    // Set before the work starts, so a failed upgrade is reported once and not tried again by this
    // window. A failure does not stop the start.
    m_upgradesRun = true;
    for (const QString &failure : data::runStartupColumnUpgrades(m_db))
        ui::error(failure, 1);
    m_db.addMissingTags();
}

// Works in two passes: all eight tables must exist, then the two held ones are opened. Any failure
// closes whatever was opened, names the table and returns false, so the window never keeps half a
// set. True means the tables are open, not that the company was found; m_loaded tells that.
bool TLQCoyOpsForm::openTables()
{
    closeTables();
    // Read afresh on every call, so a switch of active company inside an area takes effect on the
    // reload.
    iCoyCode = company::activeCompany(m_db);
    for (const QString &name : kTables) {
        if (!m_db.tableExists(name)) {
            closeTables();
            ui::error(tablesFailedText() + name, 1);
            return false;
        }
    }
    for (const QString &name : kHeldTables) {
        auto t = std::make_unique<db::Table>(m_db, name);
        // The control table needs this index because findKey below looks up the company number
        // through it. The bank accounts replace it with their own order and rely on the filter to
        // keep to one company.
        t->setIndexName(QStringLiteral("COYCODE"));
        if (name == QLatin1String("LQBNKACT")) {
            // The bank list of the summary, by account number.
            t->setIndexName(QStringLiteral("ACCTNO"));
            t->setFilter(QStringLiteral("COYCODE = ?"), {data::companyText(iCoyCode)});
        }
        if (!t->open()) {
            closeTables();
            ui::error(tablesFailedText() + name, 1);
            return false;
        }
        m_tables.push_back(std::move(t));
    }
    // The grid is attached only after both tables have opened, so it is never given one that a
    // later failure would destroy.
    BankGrid->setTable(table(QStringLiteral("LQBNKACT")));
    // With no row for the company this becomes false and the function still succeeds: the window
    // stays open with its company labels blank and its buttons disabled.
    m_loaded = ControlTable()->findKey(iCoyCode);
    return true;
}

// The grid must let go first, since clearing m_tables destroys the cursor it points to. Calling
// this with nothing open does no harm, and several paths rely on that.
void TLQCoyOpsForm::closeTables()
{
    BankGrid->setTable(nullptr);
    m_tables.clear();
}

// Without a loaded company the labels are cleared, so details of a company shown earlier do not
// linger.
void TLQCoyOpsForm::showCompany()
{
    db::Table *c = ControlTable();
    if (!c || !m_loaded) {
        CoyNameLabel->clear();
        for (QLabel *l : {GSTRegisteredLabel, GSTRateLabel, GSTNumberLabel, GSTBasisLabel, GSTPeriodLabel, GSTPricesLabel})
            l->clear();
        return;
    }
    CoyNameLabel->setText(c->str(QStringLiteral("BUSNAME")));
    const bool registered = c->flag(QStringLiteral("GSTENABLED"));
    GSTRegisteredLabel->setText(registered ? QStringLiteral("Registered") : QStringLiteral("Not registered"));
    // The rate is stored as a percentage and shown with two decimals, so 15 reads "15.00 %".
    GSTRateLabel->setText(ui::formatNumber(c->num(QStringLiteral("GSTPERCENT")), QStringLiteral("0.00")) + QStringLiteral(" %"));
    GSTNumberLabel->setText(c->str(QStringLiteral("GSTNUMBER")));
    GSTBasisLabel->setText(basisText(c->str(QStringLiteral("GSTTYPE"))));
    const qint64 months = c->integer(QStringLiteral("GSTPERIOD"));
    // Only 1 takes the singular; 2 gives "2 months" and 0 gives "0 months".
    GSTPeriodLabel->setText(months == 1 ? QStringLiteral("1 month") : QString::number(months) + QStringLiteral(" months"));
    GSTPricesLabel->setText(c->flag(QStringLiteral("GSTEXCL")) ? QStringLiteral("Exclusive of GST")
                                                              : QStringLiteral("Inclusive of GST"));
}

// The result is read into a local first and copied to m_summary and the labels only on success.
// After an error the earlier figures therefore stay on screen, with no mixture of old and new.
void TLQCoyOpsForm::computeSummary()
{
    if (!m_loaded)
        return;
    db::Error error;
    data::CashSummary s;
    if (!data::computeCashSummary(m_db, iCoyCode, FromDatePicker->date(), ToDatePicker->date(), &s, &error)) {
        ui::error(QStringLiteral("The cash summary could not be read.  ") + error.cause(), 1);
        return;
    }
    m_summary = s;
    const auto total = [](double v) { return ui::formatNumber(v, kTotalMask); };
    BankTotalLabel->setText(total(s.bankTotal));
    IncomeLabel->setText(total(s.income));
    IncomeGSTLabel->setText(total(s.incomeGst));
    ExpensesLabel->setText(total(s.expenses));
    ExpensesGSTLabel->setText(total(s.expensesGst));
    NetLabel->setText(total(s.net));
    OwedByCustomersLabel->setText(total(s.owedByCustomers));
    ReceivedLabel->setText(total(s.receivedFromCustomers));
    OwedToSuppliersLabel->setText(total(s.owedToSuppliers));
}

void TLQCoyOpsForm::updateButtons()
{
    const QList<startup::CoyOpsArea> &areas = startup::coyOpsAreas();
    // A button needs both a loaded company and an opener. value() returns an empty area for an
    // index beyond the list, so a button without an entry is disabled and nothing is read out of
    // range.
    for (size_t i = 0; i < AreaButtons.size(); ++i)
        AreaButtons[i]->setEnabled(m_loaded && bool(areas.value(qsizetype(i)).open));
}

// Repeats the conditions of updateButtons, so a call that does not come from an enabled button
// also does nothing.
void TLQCoyOpsForm::openArea(int index)
{
    const QList<startup::CoyOpsArea> &areas = startup::coyOpsAreas();
    if (index < 0 || index >= areas.size() || !areas[index].open || !m_loaded)
        return;
    // A copy is taken because the shared list can be changed; the opener being run stays alive
    // even if its entry is replaced meanwhile.
    const startup::CoyOpsArea area = areas[index];
    // For other areas the cursors stay open while the area runs, and openTables replaces them
    // afterwards.
    if (area.closesTables)
        closeTables();
    area.open(*this);
    // Whatever the area posted (payments, bank transactions, a changed company or active
    // company) shows at once: the tables are read again and every total recomputed.
    m_db = db::Database::forAlias(QStringLiteral("KDW"));
    if (!openTables()) {
        // Cleared before closing so that formClose does not offer a backup after a failed reload.
        m_loaded = false;
        close();
        return;
    }
    showCompany();
    computeSummary();
    updateButtons();
}

// The backup setting has to be read before the tables are closed, because it sits in the control
// row. The tables are then released before the question, so the backup window runs without this
// window's cursors open. The question appears only when RECAUTO is 1 and an opener is set; any
// answer but Ok skips the backup, and the function ends either way.
void TLQCoyOpsForm::formClose()
{
    const bool backsUp = m_loaded && ControlTable() && ControlTable()->integer(QStringLiteral("RECAUTO")) == 1;
    closeTables();
    m_loaded = false;
    if (backsUp && startup::backupOpener()
        && ui::ask(ui::MsgKind::Confirmation, backupQuestionText(), {ui::Answer::Ok, ui::Answer::Cancel})
               == ui::Answer::Ok)
        startup::backupOpener()(*this);
}
