/*
 * Leads the user through four stacked pages: the agreement, company details, departments and
 * accounts, and bank accounts. formShow loads the agreement and decides whether it can be
 * accepted, and updateButtons turns the current page and the tick into what Back, Next and Finish
 * allow. The later pages leave the work to other modal windows, after which the company's name is
 * read again from the database, since it decides both the heading and the question asked on
 * leaving.
 */
#include "SetupWizard.h"

#include "CoyDetails.h"
#include "DeptAccts.h"
#include "SetupAreas.h"

#include "data/BlankDatabase.h"
#include "data/CompanyName.h"
#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"
#include "platform/ini/Paths.h"

#include <QLabel>
#include <QVBoxLayout>

TSetupWizardForm::TSetupWizardForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Tallyvane set up"));
    resize(620, 480);
    CompanyLabel = addLabel(body(), {}, QStringLiteral("CompanyLabel"));
    QFont heading = CompanyLabel->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 2);
    CompanyLabel->setFont(heading);
    Pages = add(body(), {}, QStringLiteral("Pages"), new QStackedWidget);

    auto *agreement = new QWidget;
    auto *agreementBox = new QVBoxLayout(agreement);
    AgreementMemo = addMemo(agreementBox, {}, QStringLiteral("AgreementMemo"));
    AgreementMemo->setReadOnly(true);
    AgreeCheck = addCheck(agreementBox, QStringLiteral("I agree"), QStringLiteral("AgreeCheck"));
    // The order of the addWidget calls is the order Back and Next walk through, so the agreement
    // must go in first to be page 0.
    Pages->addWidget(agreement);

    Pages->addWidget(addStep(QStringLiteral("Enter the company's name, address and GST settings."), &CompanyBtn,
                             QStringLiteral("Company details"), QStringLiteral("CompanyBtn"), [this] { CompanyBtnClick(); }));
    Pages->addWidget(addStep(QStringLiteral("Set up the company's departments and its chart of ledger accounts."),
                             &DeptAcctsBtn, QStringLiteral("Departments and accounts"), QStringLiteral("DeptAcctsBtn"),
                             [this] { DeptAcctsBtnClick(); }));
    Pages->addWidget(addStep(QStringLiteral("Enter the company's bank accounts."), &BankAcctsBtn,
                             QStringLiteral("Bank accounts"), QStringLiteral("BankAcctsBtn"), [this] {
                                 if (company::bankAccountsOpener())
                                     company::bankAccountsOpener()(this, iCoyCode);
                                 showCompanyName();
                             }));
    // Must follow addStep, which fills in BankAcctsBtn through the pointer it is given.
    BankAcctsBtn->setEnabled(bool(company::bankAccountsOpener()));

    auto *buttons = addRow();
    buttons->addStretch();
    BackBtn = addButton(buttons, QStringLiteral("< Back"), QStringLiteral("BackBtn"), [this] {
        // Moves without a range check, relying on updateButtons to disable Back on page 0 and Next
        // on the last page.
        Pages->setCurrentIndex(Pages->currentIndex() - 1);
        updateButtons();
    });
    NextBtn = addButton(buttons, QStringLiteral("Next >"), QStringLiteral("NextBtn"), [this] {
        Pages->setCurrentIndex(Pages->currentIndex() + 1);
        updateButtons();
    });
    FinishBtn = addButton(buttons, QStringLiteral("Finish"), QStringLiteral("FinishBtn"), [this] {
        bAgreed = AgreeCheck->isChecked();
        // Raised around closeWith so that formCanClose does not ask about leaving, then dropped so
        // that a later close would ask again.
        m_finishing = true;
        closeWith(ui::mrOk);
        m_finishing = false;
    });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { close(); });
    connect(AgreeCheck, &QCheckBox::toggled, this, [this] { updateButtons(); });
    // Uses Pages, AgreeCheck and the three navigation buttons, so it can run only once they exist.
    updateButtons();
}

QString TSetupWizardForm::agreementMissingText()
{
    return QStringLiteral("The agreement License.txt is missing from the data folder, so Tallyvane cannot be set up.");
}

// Builds a page with a wrapped instruction above one button and returns it without a parent; the
// caller must add it to Pages, which then owns it. The button is handed back through `button`,
// which must not be null.
QWidget *TSetupWizardForm::addStep(const QString &text, QPushButton **button, const QString &caption,
                                   const QString &name, std::function<void()> onClick)
{
    auto *page = new QWidget;
    auto *box = new QVBoxLayout(page);
    auto *label = addLabel(box, text);
    label->setWordWrap(true);
    *button = addButton(box, caption, name, std::move(onClick));
    (*button)->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    (*button)->setMinimumWidth(220);
    box->addStretch();
    return page;
}

void TSetupWizardForm::formShow()
{
    // Without the file the box is cleared and disabled, which keeps Next and Finish off and lets
    // the window close without a question.
    if (const std::optional<QByteArray> agreement = db::files::read(paths::dataFile(data::agreementFileName()))) {
        AgreementMemo->setPlainText(QString::fromUtf8(*agreement).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        AgreeCheck->setEnabled(true);
    } else {
        AgreementMemo->setPlainText(agreementMissingText());
        AgreeCheck->setChecked(false);
        AgreeCheck->setEnabled(false);
    }
    showCompanyName();
    // Called directly because clearing a box that is already clear emits no toggled signal.
    updateButtons();
}

// Looks the name up in the database on every call, so a name saved a moment ago in another window
// counts. The placeholder test is case-sensitive and follows trimming: " Name " is no name yet,
// but "name" is one.
std::optional<QString> TSetupWizardForm::givenName(int coyCode)
{
    const auto name = data::companyName(db::Database::forAlias(QStringLiteral("KDW")), coyCode);
    // The blank company's placeholder name is no name yet.
    if (!name || name->trimmed().isEmpty() || name->trimmed() == QLatin1String("Name"))
        return std::nullopt;
    return name->trimmed();
}

QString TSetupWizardForm::leaveQuestion(int coyCode)
{
    // The set up runs while the company has no name: once it has one, it does not run again.
    if (const auto name = givenName(coyCode))
        return QStringLiteral("Leave the set up before it is finished?\n") + *name
               + QStringLiteral(" is kept and opens when Tallyvane next starts; the set up does not start again, and "
                                "the company's details, departments and accounts and bank accounts are then kept "
                                "under \"System settings\".");
    return QStringLiteral("Leave the set up before it is finished?\nNothing is set up yet; the set up starts again "
                          "when Tallyvane next starts.");
}

// A disabled AgreeCheck is how formShow marks a missing agreement. In the remaining case the
// user's answer decides whether the window closes.
bool TSetupWizardForm::formCanClose()
{
    // Finishing needs no question; nor does a set up that cannot be agreed to.
    if (m_finishing || !AgreeCheck->isEnabled())
        return true;
    return ui::confirm(leaveQuestion(iCoyCode));
}

void TSetupWizardForm::showCompanyName()
{
    const auto name = givenName(iCoyCode);
    // Company 1 reads "Setting up company 1 (not named yet)" until it has a name, then "Setting up
    // company 1 : " and that name.
    CompanyLabel->setText(QStringLiteral("Setting up company ") + QString::number(iCoyCode)
                          + (name ? QStringLiteral(" : ") + *name : QStringLiteral(" (not named yet)")));
}

// Must run after each change of page or tick. With four pages and the box ticked, page 0 allows
// Next alone, pages 1 and 2 allow Back and Next, and page 3 allows Back and Finish. Going back and
// clearing the tick disables Next again.
void TSetupWizardForm::updateButtons()
{
    const int page = Pages->currentIndex();
    const bool agreed = AgreeCheck->isChecked();
    const bool last = page == Pages->count() - 1;
    BackBtn->setEnabled(page > 0);
    NextBtn->setEnabled(agreed && !last);
    // Finishing before the last page would skip the set-up.
    FinishBtn->setEnabled(agreed && last);
    // Return goes on to the next page, and on the last page finishes.
    NextBtn->setDefault(!last);
    FinishBtn->setDefault(last);
}

void TSetupWizardForm::CompanyBtnClick()
{
    // The company being set up, opened for editing: the set-up makes no other company.
    TCoyDetailsForm form(this);
    form.iCoyCode = iCoyCode;
    form.bSetUp = true;
    ui::runModal(&form);
    // Refreshed whatever way the window was closed, since the name may have been saved in it.
    showCompanyName();
}

void TSetupWizardForm::DeptAcctsBtnClick()
{
    TDeptAcctsForm form(this);
    form.iCoyCode = iCoyCode;
    ui::runModal(&form);
    showCompanyName();
}
