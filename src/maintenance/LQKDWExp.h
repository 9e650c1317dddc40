#pragma once

// The window "Exporting text file of transactions for  " + the company's name: writes one
// company's transactions of a period in the format chosen (TransactionExport.h) into the data
// folder, then offers to copy the files to the root of a drive. Opened from the tools menu with
// iCoyCode; one export per opening. The MYOB codes and the Brackwell GST accounts are
// remembered in MYOBCode.ini in the data folder. The window keeps no position.

#include "TransactionExport.h"

#include "platform/ui/FolderLists.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

class TExportKDWForm : public ui::Form {
    Q_OBJECT
public:
    explicit TExportKDWForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    // The last export's output: full paths in the data folder and bare names, in copy order.
    QStringList sFileLocs;
    QStringList sFileNames;

    QLabel *Label1;  // "Transactions between"
    ui::DateEdit *FromDatePicker;
    QLabel *Label2;  // "and :"
    ui::DateEdit *ToDatePicker;
    QLabel *Label3;  // "Select format :"
    QComboBox *FormatComboBox;
    QGroupBox *AcctGroupBox;
    QLabel *MYOBAcctLabel;
    QLineEdit *MYOBAcctEdit;
    QLabel *BankCodeLabel;
    QLineEdit *BankCodeEdit;
    QCheckBox *BalanceCheckBox;
    QProgressBar *ProgressBar1;
    QPushButton *ExportBtn;
    QPushButton *ExitBtn;
    QGroupBox *CopyPanel;
    QLabel *CopyStatusLabel;
    ui::DriveList *DriveComboBox1;
    QPushButton *CopyBtn;
    QPushButton *CancelBtn;

    // "Export" and "Copy", as the buttons do.
    void ExportTrans();
    void CopyExportFile();

    static QString captionText() { return QStringLiteral("Exporting text file of transactions for  "); }
    static QString noFormatText() { return QStringLiteral("Please select an export format."); }
    static QString myobCodesText() { return QStringLiteral("You must enter Cheque and Bank account codes."); }
    static QString brackwellCodesText() { return QStringLiteral("You must enter Receipts and Payments account codes."); }
    static QString noCashmanText()
    {
        return QStringLiteral("The required data file for Brackwell 'CASHMAN.DBF' does not exist.  Please contact "
                              "Corvane Systems.");
    }
    static QString failedText() { return QStringLiteral("Export failed."); }
    static QString completeText() { return QStringLiteral("Export is complete."); }
    static QString copyFailedText()
    {
        return QStringLiteral("Copy failed.. is there enough space on the disk?  Is there a disk in the drive?");
    }
    static QString copyIncompleteText()
    {
        return QStringLiteral("Copy did not complete.  Note file location to use Explorer to copy, or change "
                              "destination.");
    }

protected:
    void formActivate(bool first) override;

private:
    void GetCompany();
    void formatChosen();
    void showAccountEdits(bool shown);
    QString settingsPath() const;
    std::optional<maintenance::ExportFormat> chosenFormat() const;

    QString m_dataFolder;  // with a separator at its end
    bool m_running = false;
};
