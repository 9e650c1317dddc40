#pragma once

// The window "Importing Corvanes Transaction Files": posts the pair KDWExp.csv and KDWBnk.csv
// that another installation exported (TransactionImport.h) into the company chosen with its
// navigator, writes the error log KDWErr.txt in the data folder and shows it on "Error Log".
// Opened from the tools menu with no parameters; keeps no position.

#include "TransactionImport.h"

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

class TImportKDWForm : public ui::Form {
    Q_OBJECT
public:
    explicit TImportKDWForm(QWidget *parent = nullptr);
    ~TImportKDWForm() override;

    int iCoyCode = 0;
    int iErrorCount = 0;

    QLabel *Label1;  // "Company :"
    QLabel *CompanyLabel;
    ui::Navigator *DBNavigator1;
    QLabel *CashLabel;
    QProgressBar *CashProgressBar;
    QLabel *BankLabel;
    QProgressBar *BankProgressBar;
    QPushButton *ImportBtn;
    QPushButton *ExitBtn;
    QPushButton *ErrorLogBtn;

    // "Import" and "Error Log", as the buttons do.
    void ImportClick();
    void ErrorLogClick();

    // The outcome of the last run (tests).
    const maintenance::ImportOutcome &lastOutcome() const { return m_outcome; }

    static QString journalTitle() { return QStringLiteral("Open journal  KDWExp.csv File"); }
    static QString bankTitle() { return QStringLiteral("Open bank  KDWBnk.csv File"); }
    static QString journalFilter() { return QStringLiteral("Comma seperated files (*.csv)|*CSV"); }
    static QString bankFilter() { return QStringLiteral("Comma seperated files (*.csv)|*.CSV"); }
    static QString journalNameText() { return QStringLiteral("Journal import file must be named KDWExp.csv"); }
    static QString bankNameText() { return QStringLiteral("Bank import file must be named KDWBnk.csv"); }
    static QString fileErrorText() { return QStringLiteral("File I/O error."); }
    static QString failedText() { return QStringLiteral("Import failed."); }

protected:
    void formActivate(bool first) override;
    void formClose() override;

private:
    void DisplayCompany();
    // The chosen files' texts (a file left out is nothing); false when the choice failed.
    bool GetFiles(std::optional<QString> &journal, std::optional<QString> &bank);
    std::optional<QString> chooseFile(const QString &title, const QString &filter, const QString &name,
                                      const QString &wrongName, bool *chosen, bool *accepted);
    QString logPath() const;
    bool writeLog(const QStringList &lines);

    std::unique_ptr<db::Table> m_companies;
    QString m_dataFolder;
    maintenance::ImportOutcome m_outcome;
    bool m_running = false;
};
