#pragma once

// "Transaction reports (tax adjustments) for : " and the company's name: the journal-entry
// report dialog (LQTranDia.h) with "F1 - Help" beside its buttons, whose every route opens the
// tax-adjustment twin of the report it would open, previewed as "Journal audit". Exit and the
// close box close without a word, once the dialog's own preview has been closed; a close is
// refused while another window titled "Journal audit" is open. The opener sets iCoyCode;
// nothing is returned.

#include "LQTranDia.h"

class TTaxAdjJournalEntries : public TAllJournalEntries {
    Q_OBJECT
public:
    explicit TTaxAdjJournalEntries(QWidget *parent = nullptr);

protected:
    QString captionPrefix() const override;
    QString previewTitle() const override;
    std::unique_ptr<journal::JournalReportForm> reportFor(journal::ReportKind kind) override;
    bool closeWaitsSilently() const override { return true; }
};
