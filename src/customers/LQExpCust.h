#pragma once

// The customer export: writes the company's customers with their addresses and phones to
// VYCustomers.csv (CustomerExport.h lays the file out) in a folder chosen with the export folder
// chooser, replacing a file of that name. "Export" is offered once a folder is chosen; a progress
// bar counts the lines written. The opener sets iCoyCode and the caption.

#include "platform/ui/Form.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

class TExportCustomers : public ui::Form {
    Q_OBJECT
public:
    explicit TExportCustomers(QWidget *parent = nullptr);

    int iCoyCode = 0;

    QLabel *StatusLabel;
    QProgressBar *ProgressBar1;
    QPushButton *LocationBtn;  // "Location of export file"
    QPushButton *ExportBtn;
    QPushButton *ExitBtn;

    // The file to write; empty until a folder is chosen.
    QString destination() const { return m_destination; }

    static QString exportingToText() { return QStringLiteral("Exporting customers to :  "); }
    static QString completeText() { return QStringLiteral("Export of customers complete."); }

protected:
    void formShow() override;

private:
    void LocationBtnClick();
    void ExportBtnClick();
    void showDestination();

    QString m_destination;
};
