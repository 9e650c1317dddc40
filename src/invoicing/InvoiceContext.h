#pragma once

// The invoice context: what the invoice window hands to the dialogs it opens on the invoice it
// shows (the line editors, the line text dialog, the delivery address dialog, the customer and
// currency dialogs). The window fills one just before it opens such a dialog
// (TBillingForm::invoiceContext()); the dialog reads the invoice through it and writes the rows
// back through the routines of this folder, after which the window reads its header again.
//
//     TLQInvoiceDetailsForm editor(this);
//     editor.context = invoiceContext();
//     editor.sCliCode = sCliCode;
//     editor.sActType = QStringLiteral("ADD");
//     ui::runModal(&editor);
//
// The cursors point at the window's own: LQInvoiceTable stands on the invoice shown (its
// customer's headers), InvDetTable on the current line of it (the rows of the invoice key).
// Stock items are found through StockMovement.h (findStockItem) and the company's price breaks
// by their PRODCODE, so no dialog needs a cursor on all of the company's items.

#include "InvoiceRecords.h"

#include "platform/db/Database.h"

#include <QString>

namespace db {
class Table;
}

namespace invoicing {

struct InvoiceContext {
    // The connection of the window (AdsConnection1); its data folder holds InvTxt<n>.ini,
    // TempAddr.ini and InvComments.ini.
    db::Database database;
    QString dataFolder() const { return database.dataFolder(); }

    int iCoyCode = 0;                 // the company
    InvoiceCompany company;           // the company control row as read at the last activation
    qint64 controlRecNo = 0;          // that row (LQCntrlTable's current row)

    // The customer of the invoice (the window's current customer).
    QString sCliCode;
    QString sClientCoy;
    qint64 customerRecNo = 0;         // its CLIENTS row; CLIWIP and CLILEDG share sClientCoy

    // Settings of the window.
    bool bAddTax = false;             // the company's USETABLE1 is 1: tax is added to entered prices
    bool bAutoNo = false;             // the company's USETABLE2 is 1: automatic customer codes
    bool bClSh = false;               // HXGLOBAL says clothing shop
    int iAccess = 0;                  // access level, always 0 from the invoice window
    bool bJCinst = false;             // job costing is installed and the company has job cards
    bool bPenrocksInst = false;       // PENROCKSPL holds the company's price breaks

    // The invoice shown.
    bool bIsJob = false;              // a job invoice (CLIJOBCOY not empty)
    bool bPayments = false;           // something is paid, credited, written off or refunded
    QString orderNo;                  // the order-number field (Edit2): the job number of a job invoice
    QString invoiceNo;                // the number field (InvNoEdit)
    QString invoiceKey;               // number "-" customer code "-" company number
    bool zeroRated = false;           // "Zero rated supplies" (CheckBox1)
    QString totalDue;                 // the text of "Total due" (TotalEdit), "0.00"
    QString totalTax;                 // the text of "Total tax" (GSTEdit), "0.00"
    qint64 headerRecNo = 0;           // the LQINVOICE row shown (0 when none)
    qint64 lineRecNo = 0;             // the current INVDETAIL row (0 when the invoice has none)

    db::Table *LQInvoiceTable = nullptr;
    db::Table *InvDetTable = nullptr;
    db::Table *LQCntrlTable = nullptr;
};

// Which line editor the window opens for "Add F10" and "Edit F11", with the editor's fields.
struct LineEditorRequest {
    enum class Editor { Invoice, JobCosting };  // TLQInvoiceDetailsForm, TLQJCInvoiceDetailsForm
    Editor editor = Editor::Invoice;
    bool bBilled = false;
    QString sCliCode;
    QString sActType;  // "ADD" a new line, "ED" the current line
    QString sDetType;  // job-costing editor: the kind of line ("GEN", "EMP", "PLT"; for "ADD" the
                       // current line's DETTYPE)
    QString sJobNo;    // job-costing editor, "ED": the order-number field
};

}  // namespace invoicing
