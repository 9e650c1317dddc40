#pragma once

// The estimate print dialog "Print/preview quotes/estimates for :  ": a customer's job cards and
// their estimates, the estimate to print, its wording ("Quote" or "Estimate"), the date it is
// valid until, notes printed above the total, and whether it prints as a summary, for
// pre-printed letterhead paper, or with quantities. "Preview" and "Print" produce the document
// (TPrintQuoteForm, or TPrintQuantityQuoteForm with quantities). The opener sets iCoyCode and may
// set sCliCode.

#include "PrntQuo.h"

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

namespace ui {
class DateEdit;
class Grid;
class RadioGroup;
}  // namespace ui

class TQuoteDiaForm : public ui::Form {
    Q_OBJECT
public:
    explicit TQuoteDiaForm(QWidget *parent = nullptr);
    ~TQuoteDiaForm() override;

    int iCoyCode = 0;
    QString sCliCode;

    QLineEdit *CodeEdit;           // "Customer code :"
    QPushButton *CliSrchBtn;
    QLabel *NameLabel;
    ui::Grid *JobGrid;
    QLineEdit *QuoteEdit;          // "Quote/Estimate"
    QLabel *QuoteDescLabel;
    ui::RadioGroup *TypeGroup;     // "  Type  "
    ui::DateEdit *ValidToEdit;     // "Quote/estimate is current to :"
    QPlainTextEdit *NotesMemo;     // "Notes/comments"
    QCheckBox *SummaryCheck;       // "Summary"
    QCheckBox *LetterheadCheck;    // "Use preprinted letterhead"
    QCheckBox *QuantitiesCheck;    // "Include quantities"
    QPushButton *PreviewBtn, *PrintBtn, *ExitBtn;

    db::Table JobsTable;

    // The document as the dialog would produce it now.
    std::unique_ptr<TPrintQuoteForm> makeDocument();

    static QString previewActiveText() { return QStringLiteral("The preview is already active.  Reselect it."); }

protected:
    void formActivate(bool first) override;
    void formClose() override;

private:
    void GetClient();
    void GetQuotes();
    void DisplayQuote();
    void produce(bool preview);

    EstimatePrintChoices m_choices;
    QString m_jobLink;
};
