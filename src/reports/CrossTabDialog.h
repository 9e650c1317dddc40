#pragma once

// What the two cross-tab report dialogs share: the company's title, the department choice
// ("Report for Specific Department" with the code box, a navigator over the company's
// departments and the department's name, "Cannot find this department." for a code not found),
// "Exclude G.S.T.", "F1 - Help", and the run: fill the work rows under a fresh key, preview or
// print the report for that key, remove the run's rows. One preview per caption; the dialog sets
// its defaults when shown and again when its preview closes. With the box ticked but no
// department found, the report covers what its title then names: the company.

#include "CrossTabRuns.h"

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Navigator;
}

namespace crosstab {

class RunReportForm;

class CrossTabDialog : public ui::Form {
    Q_OBJECT
public:
    CrossTabDialog(QWidget *parent, RunKind kind);

    int iCoyCode = 0;
    bool bValidDept = false;
    QString sLinkCode;
    QString sKeyCode;  // the run of the last report

    QCheckBox *DeptCheckBox;  // "Report for Specific Department"
    QGroupBox *DeptPanel;
    QLineEdit *DeptEdit;
    ui::Navigator *DeptNavigator;
    QLabel *DeptNameLabel;
    QCheckBox *GSTCheckBox;  // "Exclude G.S.T."
    QLabel *HelpLabel;       // "F1 - Help"
    QPushButton *PrintBtn;
    QPushButton *PreviewBtn;
    QPushButton *ExitBtn;

    db::Table DeptTable;

    static QString alreadyActiveText();
    static QString stillActiveText();
    static QString noSuchDeptText();

protected:
    // Builds the department and GST rows and the buttons under what the dialog added to body().
    void addCommonRows(bool printFirst);
    void formShow() override;
    bool formCanClose() override;

    virtual QString captionPrefix() const = 0;
    virtual void setDefaults() = 0;
    // Reads the boxes (false after the message when a date is not valid) and fills the run.
    virtual bool readChoices() = 0;
    virtual data::Outcome fill(QString &keyCode) = 0;
    virtual std::unique_ptr<RunReportForm> reportForm() = 0;
    // The exit guard's text.
    virtual QString exitRefusedText() const = 0;

    RunScope scope() const;
    db::Database database() const { return DeptTable.database(); }

private:
    void setUp();
    void deptTicked();
    void deptChanged();
    void run(bool print);

    RunKind m_kind;
    QString m_deptName;
    bool m_settingUp = false;
};

}  // namespace crosstab
