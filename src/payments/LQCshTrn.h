#pragma once

// The ledger lines of a bank deposit or withdrawal: the bank transaction window's "Misc trans"
// opens this dialog on the company's pool of unbanked lines (PoolLinesForm.h), where lines are
// added, changed and deleted, and "Select Alt + F2" links the line shown into the bank
// transaction being entered, under the sign rule that keeps a deposit's lines net positive and a
// withdrawal's net negative (payments::selectDecision). The opener sets the fields below, runs
// the dialog and, when bSelected, sets the bank transaction's amount from its former amount,
// dIncAmt and dExpAmt.

#include "PoolLinesForm.h"

#include <QList>

class TLQCshTrnForm : public payments::PoolLinesForm {
    Q_OBJECT
public:
    explicit TLQCshTrnForm(QWidget *parent = nullptr);

    // Parameters.
    QString sActCoy;                        // the company number
    QString sTranType = QStringLiteral("DEP");  // "DEP" for a deposit, any other for a withdrawal
    double dCurrTot = 0.0;                  // the bank transaction's signed amount so far
    qint64 iTranNum = 0;                    // its reference number, written to the lines linked
    qint64 iRefNo = 0;
    QString sBankAcct;
    QString sBankLink;                      // bank code, account number, reference number
    QString sBnkTrnLnk;                     // the same and the company number
    QString sLinkCode;
    int iBranch = 0;
    bool bGSTEnabled = false;
    double dGSTPercent = 0.0;

    // Results.
    bool bSelected = false;
    double dIncAmt = 0.0;
    double dExpAmt = 0.0;
    // The lines linked since the dialog opened, so that an opener that cannot save its bank
    // transaction gives them back.
    QList<qint64> linkedLines;

    QPushButton *SelectBtn;   // Select Alt + F2
    QLabel *SelectedLabel;    // beside "Amount selected :"

    double runningTotal() const { return m_total; }
    bool isDeposit() const { return sTranType.trimmed() == QLatin1String("DEP"); }

protected:
    int companyNumber() const override { return sActCoy.trimmed().toInt(); }
    void prepare() override;
    void modeChanged() override;
    void poolChanged() override;
    bool formCanClose() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SelectClick();
    void ExitClick();
    QString closeRefusal() const;

    double m_total = 0.0;
};
