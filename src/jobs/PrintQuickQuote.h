#pragma once

// The printed quick quote, "Quote" or "Estimate": the letterhead, the customer's postal address,
// the title, reference, print date and validity, one row per line (quantity, units, unit rate,
// amount), the totals with their tax and the comment and standing quote notes. The text variant
// TPrintQuickQuoteTextForm prints each line's free text under it. A4 portrait, 10 mm margins.
//
// The quick-quote window sets the parameters and its quote context (for "Print as estimate")
// and previews the document or exports it as a PDF. The preparation runs again on every output,
// so every run gives the same pages. It only reads.

#include "QuickQuoteContext.h"

#include "documents/InvoiceDocument.h"
#include "documents/PrintedDocument.h"

#include <memory>

namespace report {
class ListData;
}

class TPrintQuickQuoteForm : public documents::PrintedDocument {
public:
    explicit TPrintQuickQuoteForm(QWidget *owner = nullptr);
    ~TPrintQuickQuoteForm() override;

    int iCoyCode = 0;
    QString sQuoteNo;
    QString sClientCoy;
    QString sComment;
    bool bIncNotes = false;
    bool bLetterhead = false;  // "Leave letterhead clear"
    QuickQuoteContext *context = nullptr;

    // What the preparation worked out.
    bool pricesIncludeTax() const { return m_inclusive; }
    bool asEstimate() const { return m_estimate; }
    QString taxName() const { return m_taxName; }
    double lineTotal() const { return m_lineTotal; }
    double taxTotal() const { return m_taxTotal; }
    double quoteTotal() const { return m_inclusive ? m_lineTotal : m_lineTotal + m_taxTotal; }

    // The captions of the totals band.
    static QString firstTotalCaption(bool inclusive, const QString &taxName);
    static QString secondTotalCaption(bool inclusive, const QString &taxName);
    static QString thirdTotalCaption(bool estimate);
    // The unit rate a line prints: LINEAMT / LINEUNITS, LINEAMT when there are no units.
    static double unitRate(double lineAmt, double units);

protected:
    bool prepare() override;
    void layOut(report::Report &rpt) override;
    QString saveName() const override { return saveKind() + QLatin1Char(' ') + sQuoteNo.trimmed(); }
    QString saveKind() const override { return m_estimate ? QStringLiteral("Estimate") : QStringLiteral("Quote"); }

    // The text variant prints the lines' texts.
    bool m_withTexts = false;

private:
    documents::Letterhead m_letterhead;
    bool m_inclusive = false;
    bool m_estimate = false;
    QString m_taxName;
    QString m_busName, m_coyDesc, m_address1, m_address2, m_phone;
    QString m_fullName;
    QStringList m_postal;  // POSTADDR1..3 and POSTZONE
    QString m_quoteNo, m_quoteDesc;
    QDate m_validTo;
    QStringList m_notes;
    std::shared_ptr<report::ListData> m_lines;
    double m_lineTotal = 0.0;
    double m_taxTotal = 0.0;
};

class TPrintQuickQuoteTextForm : public TPrintQuickQuoteForm {
public:
    explicit TPrintQuickQuoteTextForm(QWidget *owner = nullptr);
};
