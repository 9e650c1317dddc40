#pragma once

// The stock report of one supplier's items (A4 landscape), titled with the supplier's name:
//
//   TZEMStkAuditForm     by code: code, description, buy, trade and retail price, in stock
//   TZEMStkBkAuditForm   a book shop's, by author: author, title, buy price, R.R.P., in stock
//   TZEMStkDetAuditForm  as TZEMStkAuditForm, with each item's clothing styles under it
//
// The selection lists every item of the supplier, those with at least 1 in stock, or those with
// at least a given number in stock. The supplier code is trimmed. No totals.
//
//   TZEMStkAuditForm rpt;
//   rpt.iCoyCode = 1; rpt.sSuppCode = "ACME";
//   if (rpt.open(db)) report::openPreview(rpt.report(QStringLiteral("Stock audit report"))->render(), this);

#include "platform/db/Query.h"
#include "platform/report/Report.h"

#include <memory>

namespace stock {

enum class SupplierSelection { All, InStock, FromNumber };

// Whether the company has an item of the supplier (the trimmed code).
bool supplierHasItems(const db::Database &db, int coyCode, const QString &suppCode);
QString noSupplierItemsText();  // "No stock entries for this supplier."

enum class SupplierStockLayout { Plain, Books, WithStyles };

class SupplierStockReport {
public:
    explicit SupplierStockReport(SupplierStockLayout layout);
    virtual ~SupplierStockReport();
    SupplierStockReport(const SupplierStockReport &) = delete;
    SupplierStockReport &operator=(const SupplierStockReport &) = delete;

    int iCoyCode = 0;
    QString sSuppCode;
    SupplierSelection selection = SupplierSelection::All;
    double dFromNumber = 1;  // the number of "From selected number"

    // Reads the supplier's name, the items and (with styles) their styles; false with the error.
    bool open(const db::Database &db);
    const db::Query &items() const { return *m_items; }
    QString lastError() const { return m_error; }
    std::unique_ptr<report::Report> report(const QString &title) const;

private:
    struct Styles;
    SupplierStockLayout m_layout;
    QString m_busName;
    QString m_error;
    std::unique_ptr<db::Query> m_items;
    std::shared_ptr<Styles> m_styles;
};

}  // namespace stock

class TZEMStkAuditForm : public stock::SupplierStockReport {
public:
    TZEMStkAuditForm() : SupplierStockReport(stock::SupplierStockLayout::Plain) {}
};

class TZEMStkBkAuditForm : public stock::SupplierStockReport {
public:
    TZEMStkBkAuditForm() : SupplierStockReport(stock::SupplierStockLayout::Books) {}
};

class TZEMStkDetAuditForm : public stock::SupplierStockReport {
public:
    TZEMStkDetAuditForm() : SupplierStockReport(stock::SupplierStockLayout::WithStyles) {}
};
