#pragma once

// The bank statement import of one bank account: a statement file is read (StatementFiles.h),
// its lines listed, each given its kind and ledger account (proposed from the bank's type of
// transaction and from what ImpNarr.ini remembers of its narrative), and "Import" posts the
// lines that are ready (StatementImport.h). The status bar shows the date and time. The opener
// sets iCoyCode and, to start on a given account, sAcctNo.

#include "StatementImport.h"

#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

class TImportTextForm : public ui::Form {
    Q_OBJECT
public:
    explicit TImportTextForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sAcctNo;

    QLineEdit *BankCodeEdit;
    QLineEdit *AcctNoEdit;
    QPushButton *AcctSelBtn;
    QLabel *BankAcctLabel;
    QLineEdit *FileEdit;
    QPushButton *OpenBtn;        // "Open file"
    QLabel *LayoutLabel;
    QTableWidget *LinesGrid;
    QComboBox *KindCombo;
    QLineEdit *AcctEdit;
    QPushButton *AcctBtn;        // the ledger-account picker
    QLabel *AcctLabel;
    QLineEdit *SourceEdit;
    QLineEdit *ChequeNoEdit;
    QLineEdit *SuppCodeEdit;
    QPushButton *SuppBtn;        // the supplier picker
    QCheckBox *NotDoubleCheck;   // a possible double the user imports all the same
    QPushButton *ReceiptBtn;     // the receipt invoice picker of the debtors subsystem
    QPushButton *ImportBtn;      // "Import"
    QPushButton *ExitBtn;

    // The lines read from the file, as the user has assigned them.
    const QList<banking::ImportLine> &importLines() const { return m_lines; }

    // The Status column: lines posted by this window, card authorisations the bank lists as
    // pending (never posted), lines the account has (as the import counts them), lines with the date and amount of a row the account has (ticked: to be
    // imported all the same), lines ready to import.
    static QString importedText();
    static QString alreadyImportedText();
    static QString pendingText();
    static QString possibleDoubleText();
    static QString notDoubleText();
    static QString readyText();

protected:
    void formShow() override;
    void formClose() override;

private:
    void openAccount(const QString &bankLink);
    void OpenBtnClick();
    void loadFile(const QString &path);
    void showLines();
    void showLine(int row);
    // Counts the lines already in the account again, after the lines or the account changed.
    void countAlreadyIn();
    void markNotDouble(int row, bool notDouble);
    void showCurrent();
    void editCurrent();
    QString statusText(int row) const;
    bool outcomeIs(int row, banking::LineOutcome outcome) const;
    void ImportBtnClick();
    void AcctBtnClick();
    void SuppBtnClick();
    void ReceiptBtnClick();

    QString m_bankLink;
    QString m_busName;
    QList<banking::ImportLine> m_lines;
    QList<banking::LineStanding> m_standings;  // per line
    // What the Imports of this file did, by row.
    using Outcome = banking::LineOutcome;
    QHash<int, Outcome> m_outcomes;
    bool m_showing = false;
};
