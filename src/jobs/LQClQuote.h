#pragma once

// The quick-quote window "Quotes/estimates maintenance for : ": the quick quotes of the
// company's customers, one customer at a time. The customer is found as the user types its code
// or last name, picked, added with "New ", or stepped to; its quotes are stepped through with the
// quote navigator or found with the quote search. "Add F2" takes the next invoice number at once
// (data::takeInvoiceNumber) and offers "QUO-" and it; "Save F4" writes the header, "Cancel F5"
// drops it (the number stays used), "Delete F6" deletes the quote with its lines once asked. The
// lines are added and edited in the line editor (TLQQuoteDetailsForm) and deleted at once; the
// comment is kept under "Retain"; "Preview/print" and "Email" produce the quote document,
// "Create invoice" clones the quote into an invoice.
//
// While a quote is added or edited everything that could move the window to another customer
// or quote is disabled, and the window does not close.
//
// The opener sets iCoyCode and may set sClientCode (the customer to open on) and sInvNum (its
// quote to show).

#include "QuickQuoteContext.h"

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

class TPrintQuickQuoteForm;

namespace ui {
class DateEdit;
class Grid;
class Navigator;
}  // namespace ui

class TQuickQuoteForm : public ui::Form {
    Q_OBJECT
public:
    explicit TQuickQuoteForm(QWidget *parent = nullptr);
    ~TQuickQuoteForm() override;

    int iCoyCode = 0;
    QString sClientCode;
    QString sInvNum;

    // Window state.
    bool bBrowsing = true;
    bool bAdding = false;
    bool bEditing = false;
    QString sCliCode, sClientCoy;
    bool bCustClosed = false;
    QString sInvCliCoy;
    qint64 iNextInvNo = 0;
    bool bAddTax = false;
    bool bGSTEnabled = false, bGSTInclusive = false;
    double dGSTPercent = 0.0;
    bool bPriceBreaks = false;
    bool bTablesOpen = false;
    int iAccess = 1;

    // "  Customer  "
    QGroupBox *CustomerGroup;
    QGroupBox *FindGroup;         // "  Find Customer     "
    QLineEdit *CodeSrchEdit;      // "Code :"
    QLineEdit *NameSrchEdit;      // "Name :"
    QLabel *NotFoundLabel;
    QPushButton *CliListBtn;      // hint "Select from client list"
    QPushButton *NewCliBtn;       // "New "
    ui::Navigator *CliNavigator;
    QLabel *ClientLabel;
    QPlainTextEdit *AddressMemo;
    // " Quote  "
    QGroupBox *QuoteGroup;
    QLineEdit *QuoteNoEdit;
    ui::Navigator *QuoteNavigator;
    QPushButton *QuoteSrchBtn;
    // "  Details  "
    QGroupBox *DetailsGroup;
    QLineEdit *DescEdit;
    QLineEdit *OrderNoEdit;       // "Order number (optional) :"
    ui::DateEdit *QuoteDateEdit;  // "Date :"
    ui::DateEdit *ValidToEdit;    // "Valid to  :"
    // The lines and the amounts.
    ui::Grid *LinesGrid;
    QLabel *TotalLabel;           // "Total quote : " value
    QLabel *TaxLabel;             // "Total tax :" value
    QLabel *ExclLabel;            // "Total excl. tax. :" value
    // "  Print controls  " and "  Comment  "
    QCheckBox *EstimateCheck;     // "Print as estimate"
    QCheckBox *NotesCheck;        // "Include notes "
    QCheckBox *LetterheadCheck;   // "Leave letterhead clear"
    QCheckBox *TextCheck;         // "Include text "
    QLineEdit *CommentEdit;
    QCheckBox *RetainCheck;       // "Retain"
    // The buttons.
    QPushButton *AddBtn, *EditBtn, *SaveBtn, *CancelBtn, *DeleteBtn;
    QPushButton *AddLineBtn, *EditLineBtn, *DeleteLineBtn;
    QPushButton *TextBtn, *PreviewBtn, *EmailBtn, *CloneBtn, *NotesBtn, *ExitBtn;

    db::Table ClientsTable;  // the company's customers in code order
    db::Table QuotesTable;   // the shown customer's quotes
    db::Table LinesTable;    // the shown quote's lines

    // The context lent to the child dialogs, as the window shows it now.
    QuickQuoteContext &context();

    bool hasQuote() const;
    bool hasLine() const;

    static QString captionText(const QString &busCode, const QString &busName);
    static QString closedSuffix() { return QStringLiteral("is closed."); }
    static QString notFoundText() { return QStringLiteral("Not found."); }
    static QString closedNoQuoteText() { return QStringLiteral("You cannot create a new quote for a closed customer."); }
    static QString noCustomerText() { return QStringLiteral("Create a client before creating a quote."); }
    static QString confirmDeleteText() { return QStringLiteral("Confirm you wish to delete this quote."); }
    static QString nothingToDeleteText() { return QStringLiteral("Nothing to delete."); }
    static QString closedNoLineText() { return QStringLiteral("New entries may not be made. The customer is closed."); }
    static QString noLineToEditText() { return QStringLiteral("Please click Add to create a new line."); }
    static QString noLineToDeleteText() { return QStringLiteral("No details to delete."); }
    static QString noLineForTextText() { return QStringLiteral("Please create at least one detail line to associate text with."); }
    static QString previewActiveText() { return QStringLiteral("The preview is already active.  Reselect it."); }
    static QString previewActiveCloseText() { return QStringLiteral("The preview is already active.  Close it."); }
    static QString previewStillActiveText() { return QStringLiteral("The preview is still active.  Close it."); }
    static QString closedNoInvoiceText() { return QStringLiteral("An invoice may not be created.  The customer is closed."); }
    static QString noQuoteToCloneText() { return QStringLiteral("Please create a quote to clone."); }
    static QString cannotExitText() { return QStringLiteral("Cannot exit...cancel or save first!"); }
    static QString addingText() { return QStringLiteral("Adding quote."); }
    static QString editingText() { return QStringLiteral("Editing quote."); }
    static QString browsingText() { return QStringLiteral("Browsing quotes."); }

    // The steps the buttons run, public so that tests and the child windows can call them.
    void FindClient(const QString &code);
    void DisplayClient();
    void DisplayHeader();
    void AddBtnClick();
    void EditBtnClick();
    void SaveHeader();
    void CancelBtnClick();
    void DeleteQuote();
    void AddLineClick();
    void EditLineClick();
    void DeleteLineClick();
    void TextBtnClick();
    void PreviewBtnClick();
    void EmailBtnClick();
    void CloneBtnClick();
    void NotesBtnClick();
    void QuoteSrchBtnClick();
    void CliListBtnClick();
    void NewCliBtnClick();
    void ExitBtnClick();

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;
    void formClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setControls();
    void clearHeader();
    void showAmounts();
    void showComment();
    void search(bool byCode);
    void RetainClick();
    void openLineEditor(const QString &actType);
    bool locateQuote(const QString &quoteNo);
    // The parameters of the quote document, from what the window shows.
    void prepareDocument(TPrintQuickQuoteForm &document);

    QuickQuoteContext m_context;
    bool m_customerShown = false;
    bool m_hasStockLines = false;
    jobs::QuoteCompany m_company;
    bool m_showingComment = false;
};
