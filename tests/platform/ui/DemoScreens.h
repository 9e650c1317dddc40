#pragma once

// Two small screens built the way the application's screens are, for driving the framework end
// to end: an entry window with a lines grid, two entry boxes, a navigator and the usual
// function-key buttons, and an account picker that it opens through the modal runner.

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QLineEdit>
#include <QPushButton>

namespace demo {

// DEMOACCT (accounts to pick) and DEMOLINE (the lines the entry window keeps).
const db::Schema &schema();
db::Database database();

class TDemoPickerForm : public ui::Form {
    Q_OBJECT
public:
    explicit TDemoPickerForm(QWidget *parent = nullptr);

    // Set by the opener.
    int iCoyCode = 0;
    // Results.
    QString CodeHolder;
    bool bSelected = false;

    QLineEdit *SearchEdit;
    ui::Grid *DBGrid1;
    QPushButton *BitBtn1;  // Select
    QPushButton *BitBtn2;  // Exit

    db::Query AcctQuery;

protected:
    void formShow() override;

private:
    void runSearch();
    void BitBtn1Click();
    bool m_ascending = true;
};

class TDemoEntryForm : public ui::Form {
    Q_OBJECT
public:
    explicit TDemoEntryForm(QWidget *parent = nullptr);

    int iCoyCode = 1;
    bool bSaved = false;

    // For the tests: how often the window became active, and whether the last time was its first.
    int iActivations = 0;
    bool bFirstActivation = false;

    QLineEdit *AcctEdit;
    QPushButton *SpeedButton1;  // account picker
    ui::NumberEdit *AmountEdit;
    ui::DateEdit *DateTimePicker1;
    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QPushButton *BitBtn1;  // Add F2
    QPushButton *BitBtn2;  // Edit F3
    QPushButton *BitBtn3;  // Save F4
    QPushButton *BitBtn4;  // Cancel F5
    QPushButton *BitBtn5;  // Delete F6
    QPushButton *BitBtn6;  // Exit

    db::Table LineTable;

    using Mode = ui::RecordMode;
    Mode mode() const { return m_mode; }

protected:
    void formActivate(bool first) override;

private:
    void setMode(Mode mode);
    void AddClick();
    void EditClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();
    void PickAccountClick();
    void showLine();

    Mode m_mode = Mode::Browsing;
};

}  // namespace demo
