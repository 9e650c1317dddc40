/*
 * Lets the user pick a company and up to two transaction files, and posts them through
 * maintenance::importPair. The first activation opens the company table, and each move of the
 * navigator refreshes iCoyCode through DisplayCompany. ImportClick empties the log, gets the
 * files' texts from GetFiles, runs the import with two progress bars and then writes the log anew.
 * ErrorLogClick shows that same file in its own window, so both go through logPath().
 */
#include "LQImpKDW.h"

#include "LQErrLog.h"
#include "TransactionExport.h"
#include "RunDisplay.h"
#include "SetWindows.h"

#include "platform/db/DataFiles.h"
#include "platform/files/FileCopy.h"
#include "platform/ini/TextEncodings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

TImportKDWForm::TImportKDWForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Importing Corvanes Transaction Files"));
    // No title-bar buttons, as every maintenance window: "Exit" leaves it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(1230);
    keepNoPlacement();
    resize(520, 260);

    auto *company = addRow();
    Label1 = addLabel(company, QStringLiteral("Company :"), QStringLiteral("Label1"));
    CompanyLabel = addLabel(company, {}, QStringLiteral("CompanyLabel"));
    company->addStretch();
    DBNavigator1 = addNavigator(company, QStringLiteral("DBNavigator1"));
    DBNavigator1->setButtons(ui::Navigator::moves());
    connect(DBNavigator1, &ui::Navigator::clicked, this, [this] { DisplayCompany(); });

    body()->addSpacing(8);
    CashLabel = addLabel(body(), QStringLiteral("Converting Cash Transactions"), QStringLiteral("CashLabel"));
    CashProgressBar = add(body(), {}, QStringLiteral("CashProgressBar"), new QProgressBar);
    BankLabel = addLabel(body(), QStringLiteral("Converting Bank Transactions"), QStringLiteral("BankLabel"));
    BankProgressBar = add(body(), {}, QStringLiteral("BankProgressBar"), new QProgressBar);
    for (QProgressBar *bar : {CashProgressBar, BankProgressBar})
        bar->setTextVisible(false);
    // Each label and bar stays hidden until progress.begin is called for its file; nothing hides
    // them again afterwards.
    for (QWidget *w : std::initializer_list<QWidget *>{CashLabel, CashProgressBar, BankLabel, BankProgressBar})
        w->setVisible(false);
    body()->addStretch();

    auto *buttons = addRow();
    ErrorLogBtn = addButton(buttons, QStringLiteral("Error Log"), QStringLiteral("ErrorLogBtn"), [this] { ErrorLogClick(); });
    ErrorLogBtn->setToolTip(QStringLiteral("View the import error log"));
    buttons->addStretch();
    ImportBtn = addButton(buttons, QStringLiteral("Import"), QStringLiteral("ImportBtn"), [this] { ImportClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    refuseCloseWhile([this] { return m_running; }, QStringLiteral("Please wait...importing."), ui::MsgKind::Information);
}

TImportKDWForm::~TImportKDWForm() = default;

void TImportKDWForm::formActivate(bool first)
{
    if (!first)
        return;
    // The log path and the file dialogs' starting folder both come from this folder, so without it
    // Import is turned off and the company table is not opened.
    m_dataFolder = maintenance::booksFolder();
    if (m_dataFolder.isEmpty()) {
        ImportBtn->setEnabled(false);
        return;
    }
    m_companies = std::make_unique<db::Table>(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQCNTRL"));
    // Chosen before the table is opened, so that the navigator steps through the companies in the
    // order of this index.
    m_companies->setIndexName(QStringLiteral("COYCODE"));
    if (!m_companies->open()) {
        ui::error(QStringLiteral("The company table could not be opened.  ") + m_companies->lastError().cause(), 1);
        ImportBtn->setEnabled(false);
        return;
    }
    DBNavigator1->setTable(m_companies.get());
    m_companies->first();
    DisplayCompany();
}

void TImportKDWForm::formClose()
{
    // The navigator holds a plain pointer to the table that m_companies owns, so it is detached
    // before the table closes.
    DBNavigator1->setTable(nullptr);
    if (m_companies)
        m_companies->close();
}

void TImportKDWForm::DisplayCompany()
{
    // With no company to post to, iCoyCode falls back to 0 and Import is off; a company shown
    // later turns it on again.
    if (!m_companies || m_companies->isEmpty()) {
        iCoyCode = 0;
        CompanyLabel->clear();
        ImportBtn->setEnabled(false);
        return;
    }
    iCoyCode = int(m_companies->integer(QStringLiteral("COYCODE")));
    CompanyLabel->setText(m_companies->str(QStringLiteral("BUSCODE")).trimmed() + QLatin1Char(' ')
                          + m_companies->str(QStringLiteral("BUSNAME")).trimmed());
    ImportBtn->setEnabled(true);
}

QString TImportKDWForm::logPath() const { return QDir(m_dataFolder).filePath(maintenance::kErrorLogName); }

// Replaces the whole log, each line ended with CR LF, which the log window splits on. An empty
// list writes an empty file. A failure is shown here, so callers need no message of their own.
bool TImportKDWForm::writeLog(const QStringList &lines)
{
    QString text;
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    QString why;
    // The log lies with the books' files: on a server a row there.
    if (db::isServerPath(logPath()) ? db::files::write(logPath(), text.toUtf8(), &why)
                                    : files::writeFileDurably(logPath(), text.toUtf8(), &why))
        return true;
    ui::error(why, 1);
    return false;
}

// Tells three endings apart through its flags: a cancelled dialog leaves both false, a wrong name
// or an unreadable file sets only chosen, and a file that was read sets both. Text is returned
// only in the last case.
std::optional<QString> TImportKDWForm::chooseFile(const QString &title, const QString &filter, const QString &name,
                                                  const QString &wrongName, bool *chosen, bool *accepted)
{
    *accepted = false;
    ui::FileRequest request;
    request.title = title;
    request.filter = filter;
    request.folder = m_dataFolder;
    const auto path = ui::openFile(request);
    *chosen = path.has_value();
    if (!path)
        return std::nullopt;
    // The name after the last separator, exactly as required (letter case too).
    const QString native = QDir::toNativeSeparators(*path);
    // With no separator in the path lastIndexOf gives -1, so mid(0) keeps the whole name.
    const QString bare = native.mid(native.lastIndexOf(QDir::separator()) + 1);
    if (bare != name) {
        ui::showMessage(wrongName);
        return std::nullopt;
    }
    // Through the files layer: a file of the books' own folder on a server is a row there.
    const std::optional<QByteArray> bytes = db::files::read(*path);
    if (!bytes) {
        ui::ask(ui::MsgKind::Error, fileErrorText(), {ui::Answer::Ok});
        return std::nullopt;
    }
    *accepted = true;
    return ini::decodeText(*bytes);
}

// Both dialogs are shown whatever happens in the first, and a chosen bank file decides the result.
// Journal accepted and bank cancelled gives true; journal accepted and bank refused gives false;
// journal cancelled and bank accepted gives true with journal empty. Cancelling both gives false.
bool TImportKDWForm::GetFiles(std::optional<QString> &journal, std::optional<QString> &bank)
{
    bool journalChosen = false, journalAccepted = false, bankChosen = false, bankAccepted = false;
    journal = chooseFile(journalTitle(), journalFilter(), maintenance::kJournalPairName, journalNameText(),
                         &journalChosen, &journalAccepted);
    bank = chooseFile(bankTitle(), bankFilter(), maintenance::kBankPairName, bankNameText(), &bankChosen, &bankAccepted);
    if (bankChosen)
        return bankAccepted;
    return journalAccepted;
}

void TImportKDWForm::ImportClick()
{
    // Clears the last run's result first, so that lastOutcome() does not report it after a run
    // that stops early.
    m_outcome = {};
    iErrorCount = 0;
    // Empties the log before any file is asked for. If the log cannot be written, nothing is
    // imported, since the errors would have nowhere to go.
    if (!writeLog({}))
        return;
    std::optional<QString> journal, bank;
    if (!GetFiles(journal, bank)) {
        writeLog({maintenance::totalErrorsText(0)});
        ui::showMessage(failedText());
        return;
    }
    ImportBtn->setEnabled(false);
    ExitBtn->setEnabled(false);
    m_running = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    maintenance::RunDisplay display(nullptr, nullptr);
    const auto barOf = [this](maintenance::PairFile f) {
        return f == maintenance::PairFile::Journal ? CashProgressBar : BankProgressBar;
    };
    maintenance::ImportProgress progress;
    // The callbacks capture locals of this method by reference, so they must not be kept or called
    // after it returns.
    progress.begin = [&](maintenance::PairFile f, int lines) {
        QProgressBar *bar = barOf(f);
        (f == maintenance::PairFile::Journal ? CashLabel : BankLabel)->setVisible(true);
        bar->setVisible(true);
        // A range of 0 to 0 would turn the bar into Qt's moving busy display, so a file with no
        // lines gets 0 to 1.
        bar->setRange(0, std::max(lines, 1));
        bar->setValue(0);
        display.paint(true);
    };
    progress.step = [&](maintenance::PairFile f) {
        QProgressBar *bar = barOf(f);
        bar->setValue(bar->value() + 1);
        display.paint();
    };
    m_outcome = maintenance::importPair(db::Database::forAlias(QStringLiteral("KDW")), iCoyCode,
                                        journal, bank, progress);
    iErrorCount = m_outcome.errors;
    QGuiApplication::restoreOverrideCursor();
    m_running = false;
    ImportBtn->setEnabled(true);
    ExitBtn->setEnabled(true);
    // The import is finished by now, so a log that cannot be written is reported by writeLog but
    // does not hold back the closing message.
    writeLog(m_outcome.log + QStringList{maintenance::totalErrorsText(m_outcome.errors)});
    ui::showMessage(maintenance::importEndText(m_outcome));
}

void TImportKDWForm::ErrorLogClick()
{
    TErrorLogForm log(this);
    // Has to be set before runModal, because the log window reads the file as it is shown.
    log.sFileName = logPath();
    ui::runModal(&log);
}
