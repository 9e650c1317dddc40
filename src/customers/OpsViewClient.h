#pragma once

// The customer operations window's customer view: shows (bBrowsing) or changes (bEditing) that
// window's current customer, whose key it passes in sClientCoy; it never adds. The "Closed" box
// is ticked for a closed customer.

#include "CustomerEntry.h"

class TOpsViewClientForm : public customers::CustomerEntryForm {
    Q_OBJECT
public:
    explicit TOpsViewClientForm(QWidget *parent = nullptr);

    // The customer operations window's current customer.
    QString sClientCoy;

protected:
    QString customerKey() const override { return sClientCoy; }
};
