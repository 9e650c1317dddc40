#pragma once

// The mail server settings of the installation, opened from System settings ("E-mail
// settings"): the server, its port, how the connection is encrypted, the user name to log in
// with and, for a company's own server, a CA file to trust. They are kept in KDWCash.ini
// (section EmailOrderForm, see loadSmtpSettings). There is no password here: the e-mail sender
// asks for it at each send.

#include "platform/ui/Form.h"

class QComboBox;

namespace ui {
class NumberEdit;
}

class TEmailSettingsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TEmailSettingsForm(QWidget *parent = nullptr);
    ~TEmailSettingsForm() override;

    // Read after it closes: the settings were saved.
    bool bSaved = false;

    QLineEdit *edHost;
    ui::NumberEdit *edPort;
    QComboBox *cbSecurity;  // "STARTTLS" or "TLS" (implicit TLS)
    QLineEdit *edUser;
    QLineEdit *edCAFile;
    QPushButton *btnBrowse;
    QPushButton *btnSave;
    QPushButton *btnCancel;

protected:
    void formShow() override;

private:
    void cbSecurityChange(int index);
    void btnBrowseClick();
    void btnSaveClick();

    bool m_loaded = false;
};
