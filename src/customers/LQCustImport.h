#pragma once

// "Import customer file - CSV format": loads customers into the company from a comma-separated
// file chosen with TLoadCustomerFile (CustomerImport.h lays out the lines). When the company
// already has customers the user is asked first; answering No leaves nothing to import. "Find
// file" chooses the file, "Import" reads it line by line until an empty line or the first line
// that cannot be saved, and tells how many customers came in, or that the import failed. The
// opener sets iCoyCode.

#include "platform/ui/Form.h"

#include <QLabel>
#include <QPushButton>

class TImportCustomerForm : public ui::Form {
    Q_OBJECT
public:
    explicit TImportCustomerForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    QLabel *StatusLabel;
    QPushButton *FindFileBtn;
    QPushButton *ImportBtn;
    QPushButton *ExitBtn;

    // The file chosen; empty when none is.
    QString chosenFile() const { return m_file; }

    static QString existQuestion() { return QStringLiteral("Customers already exist.  Proceed anyway?"); }
    static QString noFileText() { return QStringLiteral("No customer import file selected."); }
    static QString importingFromText() { return QStringLiteral("Importing customers from:  "); }

protected:
    void formActivate(bool first) override;

private:
    void FindFileBtnClick();
    void ImportBtnClick();

    QString m_file;
    bool m_mayImport = false;
};
