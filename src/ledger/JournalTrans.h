#pragma once

// The journal adjustment window "Journal end-of-period adjustments for:  <company>", the hub of
// the journal side: end-of-period adjustments are entered against a journal account, kept in
// balance and, once balanced, posted to the cash journal under the journal's number. Its row of
// buttons opens the journal accounts, the ledger control record and (as their windows land)
// the cash transactions, the financial reports and the assets register; the window sets itself
// up again when one of them closes, never on the return from a picker or a message, so an entry
// being added or edited is kept. The opener sets iCoyCode.
//
// The lists show the active journal account's unposted entries (editable, in the order they
// were entered) and its posted entries, each read a page at a time. Saving and deleting an
// entry, and posting, are the routines of JournalRecords.h and JournalPosting.h.

#include "JournalRecords.h"

#include "platform/db/PagedQuery.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace ui {
class DateEdit;
class Grid;
class Navigator;
class NumberEdit;
class RadioGroup;
}  // namespace ui

class TJournalTransForm : public ui::Form {
    Q_OBJECT
public:
    explicit TJournalTransForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    // The journal number a new entry takes, as proposed when New is pressed and as taken by its
    // save.
    qint64 iNewJourNo = 0;

    QPushButton *CashTranBtn;  // "Journal transactions"
    QPushButton *ReportsBtn;   // "Financial  reports"
    QPushButton *AssetsBtn;    // "Assets register"
    QPushButton *JournalsBtn;  // "Maintain journals"
    QPushButton *ControlBtn;   // "Ledger control"

    QGroupBox *GroupBox1;  // "  Active journal account  "
    QLineEdit *CodeEdit;
    QPushButton *JournalSpeedButton;
    ui::Navigator *JournalNavigator;
    QLabel *JDescLabel;
    QLabel *BalanceLabel;
    QGroupBox *GroupBox2;  // "  Current period is  "
    QLabel *PeriodLabel;

    QLabel *UnpostedLabel;
    ui::Grid *UnpostedGrid;
    ui::Navigator *UnpostedNavigator;
    QLabel *PostedLabel;
    ui::Grid *PostedGrid;

    QPushButton *NewBtn;
    QPushButton *EditBtn;
    QPushButton *DeleteBtn;
    QPushButton *PostBtn;
    QPushButton *ExitBtn;

    QGroupBox *EntryPanel;  // "  Maintain journal adjustment entry "
    ui::RadioGroup *TypeGroup;
    QLineEdit *AcctEdit;
    QPushButton *AcctSpeedButton;
    QLabel *AcctDescLabel;
    QLineEdit *DescEdit;
    ui::DateEdit *DatePicker;
    ui::NumberEdit *AmountEdit;
    QPushButton *SaveBtn;
    QPushButton *CancelBtn;

    db::Table JournalTable;
    db::PagedQuery UnpostedList;
    db::PagedQuery PostedList;

    using Mode = ui::RecordMode;
    Mode mode() const { return m_mode; }
    bool balanced() const { return m_balanced; }
    bool validAccount() const { return m_validAccount; }
    double runningBalance() const { return m_runningBalance; }

    static QString tablesFailedText();
    static QString exitRefusedText();
    // The balance line of a journal account that is not in balance.
    static QString balanceText(double balance);
    // The tables the window opens, in order; the first that cannot be opened is named.
    static QStringList tableNames();

protected:
    void formShow() override;

private:
    enum { Credit = 0, Debit = 1 };

    void setUp();
    bool openTables();
    void journalCodeChanged();
    void readLists(qint64 unpostedRecNo = 0);
    void showAccount();
    void showEntry();
    void showPeriod();
    void setControls();
    void lookUpAccount();
    void typeChosen(int item);
    void runArea(ui::Form &area);
    ledger::JournalEntryInput entryInput() const;

    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void PostBtnClick();
    void JournalSpeedButtonClick();
    void AcctSpeedButtonClick();

    Mode m_mode = Mode::Browsing;
    bool m_tablesOpen = false;
    std::optional<ledger::JournalAccount> m_journal;
    double m_runningBalance = 0.0;
    bool m_validAccount = false;
    QString m_proposedDesc;  // the description the account last proposed
    bool m_balanced = false;
};
