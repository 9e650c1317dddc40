#pragma once

// The depreciation schedule (A4 portrait, previewed as "All assets report"): each asset of the
// company by purchase date with its purchase and disposal, then its schedule rows and their
// total, and the total depreciation of everything printed. The dialog sets the company number,
// sYearSelected (a financial year as "2016/2017", empty for all years) and sAssetCode (an
// asset's key, empty for every asset); a selected year lists the rows that end within it.

#include "AssetRegister.h"

#include "platform/db/Database.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace report {
class PreviewWindow;
}

namespace ledger {

QString allAssetsReportTitle();

// The report over the assets read (scheduleAssets).
std::unique_ptr<report::Report> allAssetsReport(const QString &busName, bool oneAsset,
                                                const QList<ScheduleAsset> &assets, const QDate &printedOn);

}  // namespace ledger

class TAllAssetsReport {
public:
    TAllAssetsReport(QWidget *owner, const db::Database &db);

    int iCoyCode = 0;
    QString sYearSelected;
    QString sAssetCode;

    std::optional<report::Document> document(db::Error *error = nullptr) const;
    report::PreviewWindow *preview();
    bool print();

private:
    // The pages, or nothing once the dialog has shown why they could not be read.
    std::optional<report::Document> readDocument() const;

    QPointer<QWidget> m_owner;
    db::Database m_db;
};
