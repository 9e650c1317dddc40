/*
 * Lists job cards joined to their customers, with the SQL put together from three static parts.
 * Activation and the three search boxes both end in readList, which sets the statement, binds its
 * values, opens JobsList and then has rowChanged decide whether Select may be pressed. JobsList's
 * own signals call rowChanged as well, so the button follows the current row. The opener sets
 * iCoyCode and sClientCoy before showing the window and reads sCliJobNo after it closes with OK.
 */
#include "ListJobs.h"

#include "data/CompanyKeys.h"

#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Search.h"

#include <QEvent>

namespace {

QColor closedBackground() { return QColor(Qt::red); }
QColor closedText() { return QColor(Qt::white); }

// A card counts as closed at exactly 0; other JOBOPEN values leave it open.
bool isClosed(const ui::RowView &row) { return row.integer(QStringLiteral("JOBOPEN")) == 0; }

}  // namespace

TListJobsForm::TListJobsForm(QWidget *parent)
    : ui::Form(parent), JobsList(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("List of all jobs."));
    resize(900, 480);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Name"), QStringLiteral("FULLNAME")).width(180);
    DBGrid1->addColumn(QStringLiteral("Job Card"), QStringLiteral("JOBNO")).width(100).minWidth(100).widening();
    DBGrid1->addColumn(QStringLiteral("Bar code"), QStringLiteral("CLIJOBNO")).width(110);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("DESC")).width(250).minWidth(250).widening();
    DBGrid1->addColumn(QStringLiteral("Date opened"), QStringLiteral("STARTDATE")).mask(QStringLiteral("dd mmm yyyy")).width(100);
    DBGrid1->addColumn(QStringLiteral("Planned finish"), QStringLiteral("ENDDATE")).mask(QStringLiteral("dd mmm yyyy")).width(105);
    DBGrid1->setPagedQuery(&JobsList);
    DBGrid1->setRowBackground([](const ui::RowView &row) { return isClosed(row) ? closedBackground() : QColor(); });
    DBGrid1->setRowForeground([](const ui::RowView &row) { return isClosed(row) ? closedText() : QColor(); });

    auto *under = addRow();
    DBNavigator1 = addNavigator(under, QStringLiteral("DBNavigator1"));
    DBNavigator1->setPagedQuery(&JobsList);
    ClosedLabel = addLabel(under, QStringLiteral("Job card is closed"), QStringLiteral("ClosedLabel"));
    // A QLabel does not paint its palette's Window colour unless it fills its own background;
    // without this the legend would show white text with no red behind it.
    ClosedLabel->setAutoFillBackground(true);
    QPalette legend = ClosedLabel->palette();
    legend.setColor(QPalette::Window, closedBackground());
    legend.setColor(QPalette::WindowText, closedText());
    ClosedLabel->setPalette(legend);
    ClosedLabel->setContentsMargins(4, 1, 4, 1);
    under->addStretch();

    auto *searches = addRow();
    CodeSrchEdit = addEdit(searches, QStringLiteral("Search Customer Code"), QStringLiteral("CodeSrchEdit"));
    NameSrchEdit = addEdit(searches, QStringLiteral("Search Last Name"), QStringLiteral("NameSrchEdit"));
    BarCodeSrchEdit = addEdit(searches, QStringLiteral("Search bar code :"), QStringLiteral("BarCodeSrchEdit"));
    CodeSrchEdit->setMaxLength(20);
    NameSrchEdit->setMaxLength(25);
    BarCodeSrchEdit->setMaxLength(25);
    highlightOnFocus({CodeSrchEdit, NameSrchEdit, BarCodeSrchEdit});
    CodeSrchEdit->installEventFilter(this);
    // textChanged also fires for clear() called from code: the event filter relies on that to list
    // the jobs again, and searchChanged needs m_clearing because of it.
    connect(CodeSrchEdit, &QLineEdit::textChanged, this, [this] { searchChanged(CodeSrchEdit, Search::CustomerCode); });
    connect(NameSrchEdit, &QLineEdit::textChanged, this, [this] { searchChanged(NameSrchEdit, Search::LastName); });
    connect(BarCodeSrchEdit, &QLineEdit::textChanged, this, [this] { searchChanged(BarCodeSrchEdit, Search::BarCode); });

    auto *buttons = addRow();
    buttons->addStretch();
    SelectBtn = addButton(buttons, QStringLiteral("Select"), QStringLiteral("SelectBtn"), [this] { SelectBtnClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    ExitBtn->setDefault(true);
    DBGrid1->pressOnDoubleClick(SelectBtn);

    connect(&JobsList, &db::PagedQuery::afterScroll, this, [this] { rowChanged(); });
    connect(&JobsList, &db::PagedQuery::rowsChanged, this, [this] { rowChanged(); });
}

// The rows must carry more than the grid shows: JOBOPEN picks the colours and CLIENTCOY decides
// whether Select is enabled. DESC is an SQL keyword and needs its quotes.
QString TListJobsForm::listColumns()
{
    return QStringLiteral("C.CLICODE, C.FULLNAME, J.CLIENTCOY, J.JOBNO, J.CLIJOBNO, J.\"DESC\", J.STARTDATE, "
                          "J.ENDDATE, J.JOBOPEN, J.rowid AS RECNO");
}

QString TListJobsForm::listFrom(bool oneCustomer, Search search)
{
    // A search looks among every customer of the company, whoever the list was opened for. One
    // customer's cards are read by its key (the "+" keeps SQLite off the company's code tag,
    // which would walk every customer of the company for its order).
    QString from;
    // This is the one form with :sClientCoy in it; readList binds the value under the same
    // condition, so the two tests must change together.
    if (oneCustomer && search == Search::None)
        from = QStringLiteral("CLIENTS C, CLIJOBS J WHERE +C.COYCODE = :sCoyCode AND C.CLIENTCOY = :sClientCoy");
    else
        from = QStringLiteral("CLIENTS C, CLIJOBS J WHERE C.COYCODE = :sCoyCode");
    from += QStringLiteral(" AND J.CLIENTCOY = C.CLIENTCOY");
    switch (search) {
    case Search::CustomerCode:
        from += QStringLiteral(" AND ") + ui::search::condition(QStringLiteral("C.CLICODE"), QStringLiteral(":sSearch"));
        break;
    case Search::LastName:
        from += QStringLiteral(" AND ") + ui::search::condition(QStringLiteral("C.LNAME"), QStringLiteral(":sSearch"));
        break;
    case Search::BarCode:
        from += QStringLiteral(" AND ") + ui::search::condition(QStringLiteral("J.CLIJOBNO"), QStringLiteral(":sSearch"));
        break;
    case Search::None:
        break;
    }
    return from;
}

// The customer row itself breaks the code's ties, so that the index gives the order as it is.
QString TListJobsForm::listOrder() { return QStringLiteral("C.CLICODE, C.rowid, J.rowid"); }

void TListJobsForm::formActivate(bool first)
{
    if (!first)
        return;
    // Leaving through Exit then gives the opener an empty job number, even if the field held one
    // before.
    sCliJobNo.clear();
    if (!sClientCoy.trimmed().isEmpty())
        setWindowTitle(QStringLiteral("Jobs list for a selected customer."));
    readList();
}

void TListJobsForm::readList(Search search, const QString &typed)
{
    const bool one = !sClientCoy.trimmed().isEmpty();
    JobsList.setSql(listColumns(), listFrom(one, search), listOrder());
    // Values bound for the previous statement may have no placeholder in this one. Example: opened
    // for customer 17, the list binds :sClientCoy; typing "smi" as a last name reads without it
    // but with :sSearch; emptying the box brings :sClientCoy back and drops :sSearch.
    JobsList.clearBindings();
    JobsList.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    if (one && search == Search::None)
        JobsList.bind(QStringLiteral("sClientCoy"), sClientCoy.trimmed());
    if (search != Search::None)
        JobsList.bind(QStringLiteral("sSearch"), ui::search::pattern(typed));
    if (!JobsList.open())
        ui::error(JobsList.lastError().cause(), 1);
    // Runs after a failed open too, when a list for one customer must not offer Select.
    rowChanged();
}

void TListJobsForm::searchChanged(QLineEdit *box, Search search)
{
    if (m_clearing)
        return;
    // Typing in one box empties the other two, without their own searches running.
    m_clearing = true;
    for (QLineEdit *other : {CodeSrchEdit, NameSrchEdit, BarCodeSrchEdit})
        if (other != box)
            other->clear();
    m_clearing = false;
    const QString typed = box->text().trimmed();
    readList(typed.isEmpty() ? Search::None : search, typed);
}

bool TListJobsForm::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the code box drops a last-name search before anything is typed: clear() runs
    // searchChanged for the name box, which finds it empty and calls readList with Search::None.
    if (watched == CodeSrchEdit && event->type() == QEvent::FocusIn && !NameSrchEdit->text().isEmpty())
        NameSrchEdit->clear();  // lists the jobs again
    return ui::Form::eventFilter(watched, event);
}

// Without a customer, Select is left enabled whatever the row. With one, a search can bring up
// other customers' cards, so the current row's key is compared with sClientCoy, both trimmed so
// that blanks around a key do not count.
void TListJobsForm::rowChanged()
{
    const QString only = sClientCoy.trimmed();
    if (only.isEmpty()) {
        SelectBtn->setEnabled(true);
        return;
    }
    SelectBtn->setEnabled(JobsList.isOpen() && !JobsList.isEmpty()
                          && JobsList.str(QStringLiteral("CLIENTCOY")).trimmed() == only);
}

void TListJobsForm::SelectBtnClick()
{
    // With no customer set, Select stays enabled on an empty list, so OK can come with an empty
    // job number and the caller has to test for it.
    sCliJobNo = JobsList.isOpen() && !JobsList.isEmpty() ? JobsList.str(QStringLiteral("JOBNO")).trimmed() : QString();
    closeWith(ui::mrOk);
}
