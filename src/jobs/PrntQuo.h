#pragma once

// The printed job estimate, worded as a quote or an estimate: the letterhead (or room for
// pre-printed letterhead paper), the customer's postal address, the title, number, print date
// and valid-until date, the estimate's description, its labour, materials and plant sections
// (each line's code, description and amount, then a subtotal; with "Summary" the subtotals only)
// and the GST and total. A4 portrait, 10 mm margins. TPrintQuantityQuoteForm is the same
// document with the units of each line.
//
// Every charge of an estimate line is without GST: its GST is the charge × rate / 100, whether
// labour, plant or materials. Prices shown inclusive print each line with its GST; exclusive
// ones print the charges and add the GST under them. The print dialog (TQuoteDiaForm) sets the
// parameters and lends its choices; the preparation runs again on every output.

#include "documents/InvoiceDocument.h"
#include "documents/PrintedDocument.h"

#include <QDate>

#include <memory>

namespace report {
class ListData;
}

// The print dialog's choices the document reads.
struct EstimatePrintChoices {
    db::Database db;
    QString sCliCode;
    bool bQuote = false;  // worded as a quote, else as an estimate
    QDate validTo;
    QString sNotes;
};

class TPrintQuoteForm : public documents::PrintedDocument {
public:
    explicit TPrintQuoteForm(QWidget *owner = nullptr);
    ~TPrintQuoteForm() override;

    int iCoyCode = 0;
    QString sQuoteNo;
    bool bDetails = true;      // not "Summary"
    bool bLetterhead = false;  // "Use preprinted letterhead"
    const EstimatePrintChoices *choices = nullptr;

    // The amounts of one section: its charges without GST and their GST.
    struct Section {
        double charge = 0.0;
        double gst = 0.0;
    };
    // What the preparation worked out.
    bool pricesExclusive() const { return m_exclusive; }
    Section labour() const { return m_sections[0]; }
    Section materials() const { return m_sections[1]; }
    Section plant() const { return m_sections[2]; }
    double gstTotal() const;
    double total() const;
    // A line's printed amount: its charge, with its GST when prices are shown inclusive.
    static double lineAmount(double charge, double gstPercent, bool exclusive);

protected:
    bool prepare() override;
    void layOut(report::Report &rpt) override;
    QString saveName() const override { return saveKind() + QLatin1Char(' ') + sQuoteNo.trimmed(); }
    QString saveKind() const override { return isQuote() ? QStringLiteral("Quote") : QStringLiteral("Estimate"); }

    // The quantity variant prints each line's units.
    bool m_withUnits = false;

private:
    bool isQuote() const { return choices && choices->bQuote; }
    double subtotal(int section) const;

    documents::Letterhead m_letterhead;
    bool m_exclusive = false;
    double m_rate = 0.0;
    QString m_busName, m_coyDesc, m_address1, m_address2, m_address3;
    QString m_fullName;
    QStringList m_postal;
    QString m_quoteNo, m_quoteDesc;
    std::shared_ptr<report::ListData> m_lines;
    Section m_sections[3];
};
