#pragma once

// What the three estimate line editors share: their parameters and result, the buttons "&Save",
// "&Cancel", "&Another" and "E&xit" with their states, and the rule that they close through
// "&Cancel" and "E&xit" only. While a line is added or edited "&Save" is enabled only when the
// codes are valid and "&Cancel" is enabled; otherwise "&Save" and "&Cancel" are disabled and
// "&Another" and "E&xit" are enabled. The editor writes through the estimate routines and keeps
// the record number of the line it saved last, which the estimates window shows afterwards.

#include "EstimateContext.h"

#include "platform/ui/Form.h"

class EstimateLineForm : public ui::Form {
    Q_OBJECT
public:
    int iCoyCode = 0;
    QString ClientCode;
    QString sJobNo;
    QString sQuoteNum;
    bool bAdding = false;
    bool bEditing = false;
    bool bRunning = false;
    EstimateContext *context = nullptr;
    // Result: set by "&Cancel" and "E&xit".
    bool bCanClose = false;

    QPushButton *SaveBtn;     // "&Save"
    QPushButton *CancelBtn;   // "&Cancel"
    QPushButton *AnotherBtn;  // "&Another"
    QPushButton *ExitBtn;     // "E&xit"

    qint64 savedLine() const { return m_savedLine; }

protected:
    explicit EstimateLineForm(QWidget *parent);
    // Puts the buttons under the entry fields.
    void addButtons();
    db::Database database() const;
    // The line being edited: the selected line of the window's view.
    qint64 editedLine(db::Table *view) const;
    jobs::LineOwner owner() const { return {iCoyCode, sQuoteNum, sJobNo, ClientCode}; }
    // Whether the codes of the entry are valid.
    virtual bool codesValid() const = 0;
    virtual void clearEntry() = 0;
    // Saves the entry; false keeps it on screen.
    virtual bool saveEntry() = 0;
    void setButtons();
    // A code box with its picker button and the name of what it found beside it, as a row of
    // the fields.
    QLineEdit *codeRow(QFormLayout *fields, const QString &caption, const QString &name, int width, QPushButton *&picker,
                       const QString &pickerName, QLabel *&found, const QString &foundName);
    // The activity typed: its name beside the code and in the description; whether it was found.
    bool showActivity(QLineEdit *code, QLabel *name, QLineEdit *desc);
    // The activity picker, whose choice goes into the code box.
    void pickActivity(QLineEdit *code);
    // The entry saved: adding and editing end.
    void entrySaved(qint64 recNo);
    bool formCanClose() override { return m_closing; }

    qint64 m_savedLine = 0;

private:
    void leave();
    bool m_closing = false;
};
