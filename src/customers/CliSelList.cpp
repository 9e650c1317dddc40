/*
 * Lists job cards in a grid fed by JobsQuery and opens the one chosen. Activation sets the title
 * and calls readJobs, which builds the statement with jobsSql and binds its values. A blank
 * sClientCoy selects the company-wide form of the statement, so it and iCoyCode must be set before
 * the window is activated. The edit button passes the current row's customer code and card number
 * to the job card window.
 */
#include "CliSelList.h"

#include "data/BankingKeys.h"
#include "jobs/WOBJobs.h"

#include "platform/ui/Grid.h"

namespace {

QColor closedBackground() { return QColor(Qt::red); }
QColor closedText() { return QColor(Qt::white); }

// Only 0 counts as closed: a row with JOBOPEN 1 gets black text and no background of its own. Both
// colour callbacks of the grid use this test, so text and background cannot disagree.
bool isClosed(const ui::RowView &row) { return row.integer(QStringLiteral("JOBOPEN")) == 0; }

}  // namespace

TSelectedJobsForm::TSelectedJobsForm(QWidget *parent)
    : ui::Form(parent), JobsQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("List Client Jobs"));
    setPlacementSection(QStringLiteral("ListJobsForm"));
    resize(760, 420);

    ClosedLabel = addLabel(body(), QStringLiteral("Job card is closed"), QStringLiteral("ClosedLabel"));
    ClosedLabel->setAutoFillBackground(true);
    QPalette legend = ClosedLabel->palette();
    legend.setColor(QPalette::Window, closedBackground());
    legend.setColor(QPalette::WindowText, closedText());
    ClosedLabel->setPalette(legend);
    ClosedLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ClosedLabel->setContentsMargins(4, 1, 4, 1);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Job Card"), QStringLiteral("JOBNO")).width(110);
    DBGrid1->addColumn(QStringLiteral("Bar code"), QStringLiteral("CLIJOBNO")).width(100);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("DESC")).width(260).minWidth(260).widening();
    DBGrid1->addColumn(QStringLiteral("Date opened"), QStringLiteral("STARTDATE")).mask(QStringLiteral("dd mmm yyyy")).width(100);
    DBGrid1->addColumn(QStringLiteral("Planned completion"), QStringLiteral("ENDDATE"))
        .mask(QStringLiteral("dd mmm yyyy"))
        .width(135);
    DBGrid1->setQuery(&JobsQuery);
    DBGrid1->setRowBackground([](const ui::RowView &row) { return isClosed(row) ? closedBackground() : QColor(); });
    DBGrid1->setRowForeground([](const ui::RowView &row) { return isClosed(row) ? closedText() : QColor(Qt::black); });

    auto *buttons = addRow();
    EditJobBtn = addButton(buttons, QStringLiteral("Edit job"), QStringLiteral("EditJobBtn"), [this] { EditJobBtnClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    ExitBtn->setDefault(true);
}

// The join on CLIENTCOY leaves out customers without job cards. Sorting by CLICODE first keeps
// each customer's cards together in the company-wide list, and rowid orders them within the
// customer. With oneCustomer the text also holds :sClientCoy, which the caller must then bind.
QString TSelectedJobsForm::jobsSql(bool oneCustomer)
{
    // Jobs of one customer in the order they were opened.
    return QStringLiteral("SELECT C.CLICODE, J.JOBNO, J.CLIJOBNO, J.DESC, J.STARTDATE, J.ENDDATE, J.JOBOPEN "
                          "FROM CLIENTS C, CLIJOBS J WHERE C.COYCODE = :iCoyCode")
           + (oneCustomer ? QStringLiteral(" AND C.CLIENTCOY = :sClientCoy") : QString())
           + QStringLiteral(" AND J.CLIENTCOY = C.CLIENTCOY ORDER BY C.CLICODE, J.rowid");
}

void TSelectedJobsForm::formActivate(bool first)
{
    Q_UNUSED(first)
    setBackground(QColor(255, 228, 181));
    if (!sClientCoy.trimmed().isEmpty())
        setWindowTitle(QStringLiteral("Jobs list for a selected client."));
    readJobs();
}

void TSelectedJobsForm::readJobs()
{
    // The same flag picks the statement and decides the second binding, so :sClientCoy is bound
    // exactly when the text contains it. A key of blanks only counts as no key.
    const bool one = !sClientCoy.trimmed().isEmpty();
    JobsQuery.setSql(jobsSql(one));
    JobsQuery.clearBindings();
    JobsQuery.bind(QStringLiteral("iCoyCode"), data::keyNumber(iCoyCode));
    if (one)
        JobsQuery.bind(QStringLiteral("sClientCoy"), sClientCoy.trimmed());
    if (!JobsQuery.open())
        ui::error(JobsQuery.lastError().cause(), 1);
}

void TSelectedJobsForm::EditJobBtnClick()
{
    if (!JobsQuery.isOpen() || JobsQuery.isEmpty())
        return;
    // The job card window on the chosen card; the list is read again when it closes (every
    // activation), on the row it was on.
    const int remembered = DBGrid1->currentRow();
    // The code and card number are copied out before the modal run, because a reread of JobsQuery
    // can change which row is current.
    TWOBJobsForm jobs(this);
    jobs.iCoyCode = iCoyCode;
    jobs.sCliCode = JobsQuery.str(QStringLiteral("CLICODE")).trimmed();
    jobs.sJobCard = JobsQuery.str(QStringLiteral("JOBNO")).trimmed();
    ui::runModal(&jobs);
    // The position is a row number, so it is checked against the list as it stands now: if row 7
    // was remembered and no longer exists, the selection is left alone.
    if (remembered >= 0 && JobsQuery.isOpen() && JobsQuery.hasRow(remembered))
        DBGrid1->setCurrentRow(remembered);
}
