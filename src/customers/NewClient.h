#pragma once

// The quick customer entry: adds a customer (bAdding) or changes the customer of code sCliCode
// (bEditing) from the windows that make new business. A new code must be unique among the
// customers of every company; the code stays in sight while editing; the "Closed" box is ticked
// for a closed customer. After a save bSaved is set and sCliCode holds the code saved, which the
// opener puts into its customer code field.
//
// A code that no customer of the company has shows nothing and saves nothing.

#include "CustomerEntry.h"

class TNewClientForm : public customers::CustomerEntryForm {
    Q_OBJECT
public:
    explicit TNewClientForm(QWidget *parent = nullptr);

    // The customer to change; after a save, the code saved.
    QString sCliCode;

protected:
    QString customerKey() const override;
    void customerSaved(const QString &code) override { sCliCode = code; }
};
