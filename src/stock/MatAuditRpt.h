#pragma once

// The supplier dialogs of the stock reports: TMatAuditRptForm ("Stock report by supplier for :  "
// and the company's name) and TDetAuditRptForm ("Stock report (including details) by supplier
// for :  "). "Supplier code :" with a picker button and the supplier's name (or "Supplier not
// found."), a navigator over the company's suppliers (the first one shown at opening), the
// "  Report Selection  " ("All", "In stock", "From selected number" with its "From :" number,
// set to 1 each time it is chosen), "Print", "Preview" and "Exit".
//
// TMatAuditRptForm previews and prints the stock report of the supplier (the book-shop layout
// when bIsBooks), titled "Stock audit report"; TDetAuditRptForm the one with each item's styles,
// titled "Supplier stock". A supplier without items gets "No stock entries for this supplier.";
// each refuses a second preview of its title, and "Exit" waits for the preview to close.

#include "SupplierStockReports.h"

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace ui {
class Navigator;
class NumberEdit;
class RadioGroup;
}  // namespace ui

namespace stock {

class SupplierReportDialog : public ui::Form {
    Q_OBJECT
public:
    ~SupplierReportDialog() override;

    int iCoyCode = 0;

    QLineEdit *SuppCodeEdit;     // "Supplier code :"
    QPushButton *SuppBtn;        // the supplier picker
    QLabel *SuppNameLabel;
    ui::Navigator *DBNavigator1;
    ui::RadioGroup *SelectionGroup;  // "  Report Selection  "
    QWidget *FromPanel;
    ui::NumberEdit *FromEdit;    // "From :"
    QPushButton *PrintBtn;
    QPushButton *PreviewBtn;
    QPushButton *ExitBtn;

    db::Query SuppliersQuery;

    // The report of the dialog's choices, its rows read; nothing (after the message) when the
    // supplier has no items, a preview of its title is open, or the read failed.
    std::unique_ptr<SupplierStockReport> chosenReport(bool beepsForNoItems);

protected:
    SupplierReportDialog(QWidget *parent, const QString &caption);
    void formActivate(bool first) override;
    bool formCanClose() override;

    virtual QString previewTitle() const = 0;
    virtual QString runningText() const = 0;
    virtual QString stillRunningText() const = 0;
    virtual std::unique_ptr<SupplierStockReport> newReport() const = 0;
    // Whether "Preview" beeps twice before telling of a supplier without items.
    virtual bool previewBeepsForNoItems() const = 0;
    void run(bool preview, bool beepsForNoItems);

private:
    void lookUpSupplier();
    void SuppBtnClick();

    QString m_caption;
};

}  // namespace stock

class TMatAuditRptForm : public stock::SupplierReportDialog {
    Q_OBJECT
public:
    explicit TMatAuditRptForm(QWidget *parent = nullptr);

    bool bIsBooks = false;

    static QString title() { return QStringLiteral("Stock audit report"); }

protected:
    QString previewTitle() const override { return title(); }
    QString runningText() const override { return QStringLiteral("The report is already running.  Reselect it."); }
    QString stillRunningText() const override { return QStringLiteral("The stock audit report is still running.  Close it."); }
    std::unique_ptr<stock::SupplierStockReport> newReport() const override;
    bool previewBeepsForNoItems() const override { return true; }
};

class TDetAuditRptForm : public stock::SupplierReportDialog {
    Q_OBJECT
public:
    explicit TDetAuditRptForm(QWidget *parent = nullptr);

    static QString title() { return QStringLiteral("Supplier stock"); }

protected:
    QString previewTitle() const override { return title(); }
    QString runningText() const override { return QStringLiteral("The preview is already active.  Reselect it."); }
    QString stillRunningText() const override { return QStringLiteral("The preview is still active.  Close it."); }
    std::unique_ptr<stock::SupplierStockReport> newReport() const override;
    bool previewBeepsForNoItems() const override { return false; }
};
