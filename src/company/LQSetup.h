#pragma once

// System settings: the company's details, departments and accounts, bank accounts, logo, the
// active company of the main window, the letterhead of invoices and statements and the mail
// server settings, each a window of its own opened with the company number. "Set active
// company" remembers the chosen company for the company operations window, which shows it
// when settings close, and the later buttons here work on it too.

#include "platform/ui/Form.h"

#include <QPushButton>

class TLQSetupForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLQSetupForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    QPushButton *InvoiceFormatBtn;  // "Format invoices and statements"
    QPushButton *CompanyBtn;
    QPushButton *DeptAcctsBtn;
    QPushButton *BankAcctsBtn;
    QPushButton *LogoBtn;
    QPushButton *ActiveCoyBtn;
    QPushButton *EmailSettingsBtn;
    QPushButton *WorkshopBtn;       // "Workshop staff and plant"
    QPushButton *ExitBtn;

private:
    void ActiveCoyBtnClick();
};
