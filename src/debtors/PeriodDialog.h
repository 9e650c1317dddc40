#pragma once

// What the customer balance dialog and the customer payments dialog share: an optional "From"
// date and the "To" date, an optional customer typed, picked (the customer picker) or reached
// with the navigator over the company's customers, its name or "Cannot find this client." beside
// it, and "&Print" (the default printer) and "Pre&View" (a preview of the dialog's caption).
// The choices are set once, when the dialog opens: a return from the picker, a preview or a
// message keeps them. The opener sets iCoyCode.

#include "BalanceReports.h"

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
class Navigator;
}  // namespace ui

namespace debtors {

class PeriodDialog : public ui::Form {
    Q_OBJECT
public:
    struct Captions {
        QString fromCheck, fromLabel, customerCheck, printButton, previewButton, preview;
    };
    PeriodDialog(QWidget *parent, const Captions &captions);

    int iCoyCode = 0;
    bool bValidClient = false;

    QCheckBox *FromCheck;
    QLabel *FromLabel;
    ui::DateEdit *FromDate;
    QLabel *ToLabel;
    ui::DateEdit *ToDate;
    QCheckBox *CustomerCheck;
    QLabel *CodeLabel;
    QLineEdit *CliCodeEdit;
    QPushButton *CliBtn;
    ui::Navigator *DBNavigator1;
    QLabel *CliNameLabel;
    QPushButton *PrintBtn;
    QPushButton *PreviewBtn;
    QPushButton *ExitBtn;

    db::PagedQuery CustomersList;

    // The period of the dialog's choices.
    BalancePeriod period() const;
    // The report of the dialog's choices.
    virtual std::unique_ptr<report::Report> makeReport() const = 0;

protected:
    void formActivate(bool first) override;
    virtual QString captionFor(const QString &busName) const = 0;
    QString previewTitle() const { return m_previewCaption; }

private:
    void showCustomerControls(bool on);
    void showFrom(bool on);
    void lookUpCustomer();
    void showNavigatorCustomer();
    bool previewBusy();
    void PrintClick();
    void PreviewClick();
    void CliBtnClick();

    Captions m_captions;
    QString m_previewCaption;
};

}  // namespace debtors
