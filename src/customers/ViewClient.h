#pragma once

// The customer register's customer dialog: adds a customer to the register's company, or shows
// (bBrowsing) or changes (bEditing) the register's current customer, whose key the register
// passes in sClientCoy. A new code must be unique among the company's customers; the "Open" box
// is ticked for an open customer.

#include "CustomerEntry.h"

class TViewClients : public customers::CustomerEntryForm {
    Q_OBJECT
public:
    explicit TViewClients(QWidget *parent = nullptr);

    // The register's current customer (edit and view mode).
    QString sClientCoy;

protected:
    QString customerKey() const override { return sClientCoy; }
};
