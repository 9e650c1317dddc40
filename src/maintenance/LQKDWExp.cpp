/*
 * Exports one company's transactions of a period in a chosen format and then offers to copy the
 * resulting files to a drive. Choosing a format runs formatChosen, which loads the matching
 * account codes from the settings file. ExportTrans checks the input, saves the codes, runs
 * maintenance::exportTransactions and, on success, fills sFileLocs and sFileNames and opens the
 * copy panel. CopyExportFile works from those two lists, so it needs a successful export first.
 * The opener has to set iCoyCode before the first activation, because the caption and the export
 * both use it.
 */
#include "LQKDWExp.h"

#include "RunDisplay.h"
#include "SetWindows.h"

#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"
#include "platform/db/RowAccess.h"
#include "platform/files/FileCopy.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

using maintenance::ExportFormat;

namespace {

const QString kSettingsName = QStringLiteral("MYOBCode.ini");
const QString kCodeKey = QStringLiteral("Code");
const QString kChequeSection = QStringLiteral("MYOB Cheque Code");
const QString kBankSection = QStringLiteral("MYOB Bank Code");
const QString kBrackwell = QStringLiteral("Brackwell");
const QString kReceiptsKey = QStringLiteral("GST receipts");
const QString kPaymentsKey = QStringLiteral("GST payments");

}  // namespace

TExportKDWForm::TExportKDWForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(captionText());
    // No title-bar buttons, as every maintenance window: "Exit" leaves it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(1240);
    keepNoPlacement();
    resize(560, 300);

    auto *dates = addRow();
    Label1 = addLabel(dates, QStringLiteral("Transactions between"), QStringLiteral("Label1"));
    FromDatePicker = add(dates, {}, QStringLiteral("FromDatePicker"), new ui::DateEdit);
    Label2 = addLabel(dates, QStringLiteral("and :"), QStringLiteral("Label2"));
    ToDatePicker = add(dates, {}, QStringLiteral("ToDatePicker"), new ui::DateEdit);
    dates->addStretch();
    for (ui::DateEdit *d : {FromDatePicker, ToDatePicker})
        d->setMask(QStringLiteral("dd mmm yyyy"));
    // A new start date overwrites the end date with yearEndFrom(from), so an end date of the
    // user's own has to be entered after the start date. An invalid start leaves the end alone.
    connect(FromDatePicker, &ui::DateEdit::dateChanged, this, [this](const QDate &from) {
        if (from.isValid())
            ToDatePicker->setDate(maintenance::yearEndFrom(from));
    });

    auto *format = addRow();
    Label3 = addLabel(format, QStringLiteral("Select format :"), QStringLiteral("Label3"));
    FormatComboBox = add(format, {}, QStringLiteral("FormatComboBox"), new QComboBox);
    FormatComboBox->setMinimumWidth(220);
    format->addStretch();
    connect(FormatComboBox, &QComboBox::currentIndexChanged, this, [this] { formatChosen(); });

    AcctGroupBox = addGroup(QString(), QStringLiteral("AcctGroupBox"));
    auto *codes = addFields(boxOf(AcctGroupBox));
    MYOBAcctLabel = new QLabel;
    MYOBAcctLabel->setObjectName(QStringLiteral("MYOBAcctLabel"));
    MYOBAcctEdit = new QLineEdit;
    MYOBAcctEdit->setObjectName(QStringLiteral("MYOBAcctEdit"));
    MYOBAcctEdit->setMaxLength(6);
    BankCodeLabel = new QLabel;
    BankCodeLabel->setObjectName(QStringLiteral("BankCodeLabel"));
    BankCodeEdit = new QLineEdit;
    BankCodeEdit->setObjectName(QStringLiteral("BankCodeEdit"));
    BankCodeEdit->setMaxLength(15);
    codes->addRow(MYOBAcctLabel, MYOBAcctEdit);
    codes->addRow(BankCodeLabel, BankCodeEdit);
    BalanceCheckBox = addCheck(boxOf(AcctGroupBox), QStringLiteral("Balance Bank and G.S.T."), QStringLiteral("BalanceCheckBox"));
    // The two code boxes matter to Brackwell only when balancing, so there they follow the tick;
    // for MYOB they are always shown and this box is hidden.
    connect(BalanceCheckBox, &QCheckBox::toggled, this, [this](bool ticked) {
        if (chosenFormat() == ExportFormat::Brackwell)
            showAccountEdits(ticked);
    });
    // Leaving the first code proposes it for the second.
    connect(MYOBAcctEdit, &QLineEdit::editingFinished, this, [this] { BankCodeEdit->setText(MYOBAcctEdit->text()); });

    ProgressBar1 = add(body(), {}, QStringLiteral("ProgressBar1"), new QProgressBar);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);

    auto *buttons = addRow();
    buttons->addStretch();
    ExportBtn = addButton(buttons, QStringLiteral("Export"), QStringLiteral("ExportBtn"), [this] { ExportTrans(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    refuseCloseWhile([this] { return m_running; }, QStringLiteral("Please wait...exporting."), ui::MsgKind::Information);

    CopyPanel = addGroup(QStringLiteral("Copy export files to :"), QStringLiteral("CopyPanel"));
    CopyStatusLabel = addLabel(boxOf(CopyPanel), {}, QStringLiteral("CopyStatusLabel"));
    CopyStatusLabel->setWordWrap(true);
    auto *copyRow = addRow(boxOf(CopyPanel));
    DriveComboBox1 = add(copyRow, {}, QStringLiteral("DriveComboBox1"), new ui::DriveList);
    DriveComboBox1->setMinimumWidth(240);
    copyRow->addStretch();
    CopyBtn = addButton(copyRow, QStringLiteral("Copy"), QStringLiteral("CopyBtn"), [this] { CopyExportFile(); });
    // Only puts the panel away; the exported files stay where they were written.
    CancelBtn = addButton(copyRow, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] {
        CopyPanel->setVisible(false);
        CopyPanel->setEnabled(false);
    });
    body()->addStretch();

    // No format is chosen at first; the code box and the copy panel are hidden.
    FormatComboBox->addItems(maintenance::exportFormatNames());
    FormatComboBox->setCurrentIndex(-1);
    const maintenance::ExportPeriod period = maintenance::defaultExportPeriod(QDate::currentDate());
    {
        // Keeps the handler above from proposing an end date, since defaultExportPeriod supplies
        // both ends itself.
        const QSignalBlocker quiet(FromDatePicker);
        FromDatePicker->setDate(period.from);
    }
    ToDatePicker->setDate(period.to);
    AcctGroupBox->setVisible(false);
    AcctGroupBox->setEnabled(false);
    CopyPanel->setVisible(false);
    CopyPanel->setEnabled(false);
}

void TExportKDWForm::formActivate(bool first)
{
    if (first)
        GetCompany();
}

void TExportKDWForm::GetCompany()
{
    m_dataFolder = maintenance::booksFolder();
    if (m_dataFolder.isEmpty()) {
        ExportBtn->setEnabled(false);
        return;
    }
    const db::Database books = db::Database::forAlias(QStringLiteral("KDW"));
    const auto company = db::selectRow(books, QStringLiteral("SELECT BUSNAME FROM LQCNTRL WHERE COYCODE = :c"),
                                       {{QStringLiteral("c"), iCoyCode}});
    // If no row has this company code, the caption is shown without a name.
    setWindowTitle(captionText() + (company ? company->value(QStringLiteral("BUSNAME")).toString() : QString()));
}

QString TExportKDWForm::settingsPath() const { return QDir(m_dataFolder).filePath(kSettingsName); }

// Works from the text shown, so the combo box must hold the names that exportFormatNamed knows.
// With nothing selected the text is empty.
std::optional<ExportFormat> TExportKDWForm::chosenFormat() const
{
    return maintenance::exportFormatNamed(FormatComboBox->currentText());
}

void TExportKDWForm::showAccountEdits(bool shown)
{
    for (QWidget *w : std::initializer_list<QWidget *>{MYOBAcctLabel, MYOBAcctEdit, BankCodeLabel, BankCodeEdit})
        w->setVisible(shown);
}

// MYOB and Brackwell share the same two boxes under different labels. Each choice reloads them
// from the settings file, so codes typed but not yet exported are lost when the format changes.
void TExportKDWForm::formatChosen()
{
    const auto format = chosenFormat();
    const ini::IniFile settings(settingsPath());
    if (format == ExportFormat::Myob) {
        AcctGroupBox->setTitle(QStringLiteral(" MYOB Account Codes "));
        MYOBAcctLabel->setText(QStringLiteral("Cheque account code."));
        BankCodeLabel->setText(QStringLiteral("Bank account code."));
        BalanceCheckBox->setVisible(false);
        showAccountEdits(true);
        MYOBAcctEdit->setText(settings.readString(kChequeSection, kCodeKey));
        BankCodeEdit->setText(settings.readString(kBankSection, kCodeKey));
        AcctGroupBox->setVisible(true);
        AcctGroupBox->setEnabled(true);
    } else if (format == ExportFormat::Brackwell) {
        AcctGroupBox->setTitle(QStringLiteral(" Brackwell Cash Manager "));
        MYOBAcctLabel->setText(QStringLiteral("General Ledger a/c for GST receipts."));
        BankCodeLabel->setText(QStringLiteral("General Ledger a/c for GST payments."));
        BalanceCheckBox->setVisible(true);
        MYOBAcctEdit->setText(settings.readString(kBrackwell, kReceiptsKey));
        BankCodeEdit->setText(settings.readString(kBrackwell, kPaymentsKey));
        // The tick may remain from an earlier choice of Brackwell, so the boxes are set from its
        // present state; toggled fires only on a change.
        showAccountEdits(BalanceCheckBox->isChecked());
        AcctGroupBox->setVisible(true);
        AcctGroupBox->setEnabled(true);
    } else {
        AcctGroupBox->setVisible(false);
        AcctGroupBox->setEnabled(false);
    }
}

// All checks come before the window is locked, so each early return leaves it ready for another
// try. From there on the steps run straight through to the line that turns Exit back on.
void TExportKDWForm::ExportTrans()
{
    const auto format = chosenFormat();
    if (!format) {
        ui::showMessage(noFormatText(), 1);
        return;
    }
    const QString first = MYOBAcctEdit->text().trimmed();
    const QString second = BankCodeEdit->text().trimmed();
    ini::IniFile settings(settingsPath());
    const db::Database books = db::Database::forAlias(QStringLiteral("KDW"));
    if (*format == ExportFormat::Myob) {
        if (first.isEmpty() || second.isEmpty()) {
            ui::showMessage(myobCodesText(), 1);
            return;
        }
        // Saved before the export runs, so the codes are proposed next time even if the export
        // fails.
        settings.writeString(kChequeSection, kCodeKey, first);
        settings.writeString(kBankSection, kCodeKey, second);
    }
    // The box keeps its tick while hidden, so the format is tested too; otherwise a tick made for
    // Brackwell would carry over to another format.
    const bool balance = *format == ExportFormat::Brackwell && BalanceCheckBox->isChecked();
    if (*format == ExportFormat::Brackwell) {
        if (!books.tableExists(QStringLiteral("CASHMAN"))) {
            ui::showMessage(noCashmanText(), 1);
            return;
        }
        // Without balancing, the Brackwell codes are neither required nor saved.
        if (balance && (first.isEmpty() || second.isEmpty())) {
            ui::showMessage(brackwellCodesText(), 1);
            return;
        }
        if (balance) {
            settings.writeString(kBrackwell, kReceiptsKey, first);
            settings.writeString(kBrackwell, kPaymentsKey, second);
        }
    }

    ExitBtn->setEnabled(false);
    m_running = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    maintenance::RunDisplay display(nullptr, nullptr);
    maintenance::ExportProgress progress;
    progress.begin = [this, &display](int rows) {
        // At least 1, because a range of 0 to 0 makes the bar show Qt's busy display instead of
        // progress.
        ProgressBar1->setRange(0, std::max(rows, 1));
        ProgressBar1->setValue(0);
        display.paint(true);
    };
    progress.step = [this, &display] {
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        display.paint();
    };
    maintenance::ExportRequest request;
    request.format = *format;
    request.coyCode = iCoyCode;
    request.from = FromDatePicker->date();
    request.to = ToDatePicker->date();
    // The field names fit MYOB; for Brackwell these two carry the ledger accounts for GST receipts
    // and GST payments.
    request.chequeCode = first;
    request.bankCode = second;
    request.balance = balance;
    const maintenance::ExportResult done = maintenance::exportTransactions(books, request, progress);
    QGuiApplication::restoreOverrideCursor();
    // Cleared before any message is shown, so that the window no longer refuses to close.
    m_running = false;

    if (done.ok) {
        // sFileNames is rebuilt in the order of sFileLocs, since CopyExportFile pairs the two by
        // index.
        sFileLocs = done.files;
        sFileNames.clear();
        // QFileInfo splits on forward slashes, so native separators are converted before the name
        // is taken.
        for (const QString &f : sFileLocs)
            sFileNames << QFileInfo(QDir::fromNativeSeparators(f)).fileName();
        // These two formats list the bare file names, as in "Copying a and b"; the others show the
        // full path of the first file. value(0) gives an empty string if the list is empty.
        const bool pair = *format == ExportFormat::Myob || *format == ExportFormat::Tallyvane;
        CopyStatusLabel->setText(QStringLiteral("Copying ")
                                 + (pair ? sFileNames.join(QStringLiteral(" and ")) : sFileLocs.value(0)));
        DriveComboBox1->refresh();
        CopyPanel->setVisible(true);
        CopyPanel->setEnabled(true);
    } else {
        for (const QString &m : done.messages)
            ui::showMessage(m, 1);
        ui::showMessage(failedText(), 1);
    }
    ExitBtn->setEnabled(true);
    // Export goes off after a run whether it succeeded or failed, and nothing in this class turns
    // it on again.
    ExportBtn->setEnabled(false);
    if (done.ok)
        ui::showMessage(completeText());
}

// Copies the files in order and stops at the first failure; those copied before it stay on the
// drive. An empty root counts as a failure without trying any file. After a failure the panel
// stays open, so another drive can be chosen or the copy cancelled.
void TExportKDWForm::CopyExportFile()
{
    const QString root = DriveComboBox1->currentRoot();
    bool copied = !root.isEmpty();
    for (int i = 0; copied && i < sFileLocs.size(); ++i) {
        const QString to = QDir(root).filePath(sFileNames.at(i));
        QString why;
        const QString from = QDir::fromNativeSeparators(sFileLocs.at(i));
        // A file of books on a server is a row there: its bytes go to the drive.
        if (db::isServerPath(from)) {
            const std::optional<QByteArray> bytes = db::files::read(from, &why);
            copied = bytes && files::writeFileDurably(to, *bytes, &why);
        } else {
            copied = files::copyFile(from, to, nullptr, &why);
        }
    }
    if (!copied) {
        ui::showMessage(copyFailedText(), 1);
        ui::showMessage(copyIncompleteText(), 1);
        return;
    }
    // Success is shown only by the panel going away.
    CopyPanel->setVisible(false);
    CopyPanel->setEnabled(false);
}
