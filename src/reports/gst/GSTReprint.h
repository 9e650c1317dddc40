#pragma once

// The reprint of a stored return from the stored returns list (previewed as "GST reprint",
// maximised and zoomed to fit): the company's stored returns that start within the selected
// return's period, one GST101A page each, with the selected return's own dates (from and to
// "d mmmm yyyy") and its due date by Inland Revenue's rule. Saves as text, CSV and PDF.

#include "platform/db/Database.h"
#include "platform/report/Document.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace report {
class PreviewWindow;
}

class TGSTReprintForm {
public:
    explicit TGSTReprintForm(QWidget *owner = nullptr);

    int iCoyCode = 0;
    // GSTBEGDATE and GSTENDDATE of the return selected in the list.
    QDate dBegDate;
    QDate dEndDate;

    static QString title();
    std::optional<report::Document> document(db::Error *error = nullptr) const;
    report::PreviewWindow *preview();

private:
    QPointer<QWidget> m_owner;
    db::Database m_db;
};
