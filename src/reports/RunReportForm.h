#pragma once

// What the three cross-tab report forms share: the run key they are given, the run's rows read
// back by it (CrossTabRuns.h), and the preview (one per caption) or the print.
//
//     TYTDBudget_Vs_ActualsForm rpt(this);
//     rpt.sKeyCode = keyCode;
//     rpt.preview();   // or rpt.print()

#include "CrossTabRuns.h"

#include "platform/db/Database.h"
#include "platform/report/Document.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace report {
class PreviewWindow;
}

namespace crosstab {

class RunReportForm {
public:
    RunReportForm(QWidget *owner, RunKind kind, const db::Database &db);
    virtual ~RunReportForm() = default;

    QString sKeyCode;

    // The pages; nothing (with `error`) when the run cannot be read.
    std::optional<report::Document> document(db::Error *error = nullptr) const;
    // The preview; null when one of the caption is open or the run cannot be read (shown).
    report::PreviewWindow *preview();
    bool print();
    QString previewTitle() const;

private:
    QPointer<QWidget> m_owner;
    RunKind m_kind;
    db::Database m_db;
};

}  // namespace crosstab
