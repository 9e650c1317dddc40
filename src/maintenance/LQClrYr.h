#pragma once

// The window "Clearing previous year's transactions.": deletes every company's transactions
// dated within the range of its two date boxes (YearClearing.h), after a question that names the
// range. Opened from the tools menu with no parameters; left through "Exit" only.
//
// The boxes open on the financial year (1 April to 31 March) that ended seven years before the
// current one began: records younger than seven years are kept by law.

#include "platform/ui/Form.h"

#include <QLabel>
#include <QPushButton>

class TClearPrevYearForm : public ui::Form {
    Q_OBJECT
public:
    explicit TClearPrevYearForm(QWidget *parent = nullptr);

    QLabel *Label1;  // "Clear transactions between : "
    ui::DateEdit *StartDatePicker;
    QLabel *Label2;  // "and :"
    ui::DateEdit *EndDatePicker;
    QLabel *StatusLabel;
    QPushButton *ClearBtn;
    QPushButton *ExitBtn;
    QLabel *HelpLabel;

    // The range the boxes open on, for a day of the current year.
    static std::pair<QDate, QDate> proposedRange(const QDate &today);
    static QString questionText(const QDate &from, const QDate &to);
    static QString clearingText() { return QStringLiteral("Please wait....clearing."); }
    static QString finishedText() { return QStringLiteral("Finished clearing."); }
    static QString failedText(const QString &step) { return QStringLiteral("Clearing failed on ") + step + QLatin1Char('.'); }

    // "Clear".
    void ClearTransactions();

private:
    bool m_running = false;
};
