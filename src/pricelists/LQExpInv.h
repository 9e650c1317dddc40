#pragma once

// The inventory export window: "Location" (the export folder chooser), "Export" and "Close";
// the options "Include lines and groups", "Include distributor price", "Selected stock line"
// (shown when the company has stock lines; it shows the "  Select stock line " box with the
// line code, a navigator over the company's lines and the line's description) and "Export for
// website" (which clears and hides the two options before it). The file and its five layouts
// are InventoryExport.h. The opener sets iCoyCode; closing is refused while an export runs.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace ui {
class Navigator;
}

class TInventoryForm : public ui::Form {
    Q_OBJECT
public:
    explicit TInventoryForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    QPushButton *LocationBtn;
    QPushButton *ExportBtn;
    QPushButton *CloseBtn;
    QCheckBox *LinesCheckBox;
    QCheckBox *DistributorCheckBox;
    QCheckBox *SelectedLineCheckBox;
    QCheckBox *WebsiteCheckBox;
    QGroupBox *LineBox;
    QLineEdit *LineCodeEdit;
    ui::Navigator *LineNavigator;
    QLabel *LineDescLabel;
    QLabel *StatusLabel;
    QProgressBar *ProgressBar1;

    // The file to write; empty until a folder is chosen.
    QString destination() const { return m_destination; }

    static QString exportingToText() { return QStringLiteral("Exporting inventory to :  "); }
    static QString lineNotFoundText() { return QStringLiteral("Stock line code not found."); }

protected:
    void formShow() override;

private:
    void LocationBtnClick();
    void ExportBtnClick();
    void lookUpLine();

    db::Query LineQuery;
    QString m_destination;
    bool m_running = false;
};
