#pragma once

// The company operations window, the program's main window. On its first activation it runs
// the first-run set-up on a blank database (first control row named "Name"), adds the columns
// that older databases lack, opens its tables (control, departments, bank accounts, ledger
// accounts, cash journal, receipts journal, debtors, creditors: each must be there, and it holds
// cursors only on the control rows and the bank accounts it shows), shows the company with its
// GST settings and the cash summary of the chosen dates. Each button opens one area (see
// CoyOpsAreas.h); afterwards the tables are read again and the summary recomputed. On closing
// it closes its tables, offers the backup when the company backs up on closing, and keeps its
// placement.

#include "data/CashSummary.h"

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QPushButton>

#include <memory>
#include <vector>

namespace ui {
class DateEdit;
class Grid;
}  // namespace ui

class TLQCoyOpsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLQCoyOpsForm(QWidget *parent = nullptr);
    ~TLQCoyOpsForm() override;

    // The company shown; 0 while nothing is loaded.
    int iCoyCode = 0;

    QLabel *CoyNameLabel;
    QLabel *GSTRegisteredLabel;
    QLabel *GSTRateLabel;
    QLabel *GSTNumberLabel;
    QLabel *GSTBasisLabel;
    QLabel *GSTPeriodLabel;
    QLabel *GSTPricesLabel;
    ui::DateEdit *FromDatePicker;
    ui::DateEdit *ToDatePicker;
    ui::Grid *BankGrid;
    QLabel *BankTotalLabel;
    QLabel *IncomeLabel;
    QLabel *IncomeGSTLabel;
    QLabel *ExpensesLabel;
    QLabel *ExpensesGSTLabel;
    QLabel *NetLabel;
    QLabel *OwedByCustomersLabel;
    QLabel *ReceivedLabel;
    QLabel *OwedToSuppliersLabel;
    // One per area, in the order of startup::coyOpsAreas(), named as the list names them.
    std::vector<QPushButton *> AreaButtons;
    QPushButton *button(const QString &name) const;

    // The cursors it holds (LQCNTRL, LQBNKACT); null while closed.
    db::Table *ControlTable() const { return m_tables.empty() ? nullptr : m_tables[0].get(); }
    db::Table *table(const QString &name) const;
    bool tablesOpen() const { return !m_tables.empty(); }
    bool isLoaded() const { return m_loaded; }
    data::CashSummary summary() const { return m_summary; }

    // Opens an area as its button does.
    void openArea(int index);

    static QString setupIncompleteText();
    // The status bar of the window left open by an unfinished set-up.
    static QString setupPendingText();
    static QString setupLeftText(const QString &busName);
    static QString tablesFailedText();
    static QString backupQuestionText();

protected:
    void formActivate(bool first) override;
    void formClose() override;

private:
    bool runFirstSetup();
    void runColumnUpgrades();
    bool openTables();
    void closeTables();
    void showCompany();
    void computeSummary();
    void updateButtons();

    db::Database m_db;
    std::vector<std::unique_ptr<db::Table>> m_tables;
    data::CashSummary m_summary;
    bool m_loaded = false;
    bool m_setupIncomplete = false;
    int m_setupCoyCode = 1;  // the company the set up ran for
    bool m_upgradesRun = false;
};
