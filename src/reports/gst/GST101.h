#pragma once

// The printed return of the GST return window (previewed as "GST return"): the company's stored
// returns that start within the window's period, one GST101A page each, with the window's dates
// (month line, from and to "d mm yyyy", due date). Before the period is finalised it prints the
// return the window has worked out (`draft`), marked as not yet finalised, so that it can be
// checked before it is filed. The preview opens in a normal window zoomed to fit and saves as PDF.
//
//     TGST101Form printed(this);
//     printed.iCoyNo = iCoyCode;
//     printed.dStartDate = from; printed.dEndDate = to; printed.dDueDate = due;
//     printed.draft = boxesShown;
//     report::PreviewWindow *shown = printed.preview();

#include "GstReturn.h"

#include "platform/db/Database.h"
#include "platform/report/Document.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace report {
class PreviewWindow;
}

class TGST101Form {
public:
    explicit TGST101Form(QWidget *owner = nullptr);

    int iCoyNo = 0;
    // The GST return window's start, end and due dates.
    QDate dStartDate;
    QDate dEndDate;
    QDate dDueDate;
    // The return as the window shows it, printed when the period has no stored return yet.
    std::optional<gst::Boxes> draft;

    static QString title();
    // The pages; nothing (with `error`) when the stored returns cannot be read.
    std::optional<report::Document> document(db::Error *error = nullptr) const;
    // The preview; null when one of this title is open or the returns cannot be read (shown).
    report::PreviewWindow *preview();

private:
    QPointer<QWidget> m_owner;
    db::Database m_db;
};
