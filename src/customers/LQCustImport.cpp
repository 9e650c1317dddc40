/*
 * Lets the user pick a customer file and import it into one company. Two conditions guard the
 * import: m_mayImport, settled once on first activation, and a chosen file in m_file.
 * FindFileBtnClick() enables the Import button only when both hold, and ImportBtnClick() checks
 * them again before it reads the file and shows the outcome.
 */
#include "LQCustImport.h"

#include "CustomerImport.h"
#include "Custload.h"
#include "WaitCursor.h"

#include "data/CompanyKeys.h"

#include "platform/db/Query.h"

#include <QDir>

namespace {

// One row is enough to answer the question, hence LIMIT 1. A query that does not open also gives
// false, and then the user is not asked.
bool companyHasCustomers(const db::Database &db, int coyCode)
{
    db::Query q(db, QStringLiteral("SELECT 1 FROM CLIENTS WHERE COYCODE = :sCoyCode LIMIT 1"));
    q.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    return q.open() && !q.isEmpty();
}

}  // namespace

TImportCustomerForm::TImportCustomerForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Import customer file - CSV format"));
    setHelpContext(1760);
    keepNoPlacement();
    resize(520, 170);

    StatusLabel = addLabel(body(), {}, QStringLiteral("StatusLabel"));
    StatusLabel->setWordWrap(true);
    // Room for two lines of text, so that a long file path can wrap.
    StatusLabel->setMinimumHeight(StatusLabel->fontMetrics().height() * 2 + 4);
    auto *buttons = addRow();
    FindFileBtn = addButton(buttons, QStringLiteral("Find file"), QStringLiteral("FindFileBtn"), [this] { FindFileBtnClick(); });
    ImportBtn = addButton(buttons, QStringLiteral("Import"), QStringLiteral("ImportBtn"), [this] { ImportBtnClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    QLabel *help = addLabel(body(), QStringLiteral("F1 - Help"), QStringLiteral("HelpLabel"));
    QPalette red = help->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    help->setPalette(red);
    ImportBtn->setEnabled(false);
}

void TImportCustomerForm::formActivate(bool first)
{
    // Closing the file chooser can activate the form again; without this check the question would
    // be repeated and the button reset.
    if (!first)
        return;
    ImportBtn->setEnabled(false);
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    // The user is asked only when customers exist. After a No, m_mayImport stays false for as long
    // as the form is open.
    m_mayImport = !companyHasCustomers(db, iCoyCode) || ui::confirm(existQuestion(), 1);
    StatusLabel->setText(m_mayImport ? noFileText() : QString());
}

void TImportCustomerForm::FindFileBtnClick()
{
    // The old choice is dropped before the chooser opens, so cancelling it leaves no file and
    // Import disabled.
    m_file.clear();
    ImportBtn->setEnabled(false);
    TLoadCustomerFile chooser(this);
    ui::runModal(&chooser);
    if (chooser.bFileSel)
        m_file = chooser.sFileLoc;
    if (m_mayImport)
        StatusLabel->setText(m_file.isEmpty() ? noFileText() : importingFromText() + QDir::toNativeSeparators(m_file));
    ImportBtn->setEnabled(m_mayImport && !m_file.isEmpty());
}

void TImportCustomerForm::ImportBtnClick()
{
    if (!m_mayImport || m_file.isEmpty())
        return;
    customers::ImportResult result;
    {
        // The inner block ends the wait cursor before any message box appears.
        const customers::WaitCursor hourglass;
        result = customers::importFile(db::Database::forAlias(QStringLiteral("KDW")), iCoyCode, m_file);
    }
    // A file error is reported first and ends the handler; otherwise lastImported decides between
    // the count in the label and the failure message.
    if (!result.fileError.isEmpty()) {
        ui::error(result.fileError);
        return;
    }
    if (result.lastImported)
        StatusLabel->setText(customers::importedText(result.counter));
    else
        ui::showMessage(customers::importFailedText(result));
}
