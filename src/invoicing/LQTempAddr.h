#pragma once

// "Enter temporary/delivery address": a delivery address of the invoice's own, which its
// documents print in place of the customer's address. The address last accepted for the invoice
// is kept in TempAddr.ini of the data folder (InvoiceRecords.h) and offered again; a stored
// address without a street is not offered. "Accept" needs at least a street, writes the address
// and closes with bAccepted set; "Cancel" closes and writes nothing.
//
// Opened with sInvNo (the invoice number), iCoyCode and sDataFolder (the folder of the invoice
// window's connection). Results: bAccepted and the four entries Edit1 (street), Edit2
// (suburb/location), Edit3 (city/town) and Edit4 (post zone).

#include "InvoiceRecords.h"

#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPushButton>

class TTempAddressForm : public ui::Form {
    Q_OBJECT
public:
    explicit TTempAddressForm(QWidget *parent = nullptr);

    QString sInvNo;
    int iCoyCode = 0;
    QString sDataFolder;

    bool bAccepted = false;
    QLineEdit *Edit1;  // "Street :"
    QLineEdit *Edit2;  // "Suburb/location :"
    QLineEdit *Edit3;  // "City/town :"
    QLineEdit *Edit4;  // "Post zone :"
    QPushButton *AcceptBtn;
    QPushButton *CancelBtn;

    // The four entries.
    invoicing::DeliveryAddress address() const;

    static QString noStreetText() { return QStringLiteral("You need to enter at least a street address to accept!"); }

protected:
    void formActivate(bool first) override;

private:
    void AcceptClick();
};
