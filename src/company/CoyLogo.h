#pragma once

// The company logo window: shows the logo recorded for the company; "Load" picks a picture
// (the picture file chooser) and records it as the company's logo, "Clear" removes the record.

#include "platform/ui/Form.h"

#include <QLabel>
#include <QPushButton>

class TCoyLogoForm : public ui::Form {
    Q_OBJECT
public:
    explicit TCoyLogoForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    QLabel *LogoImage;
    QLabel *LogoPathLabel;
    QPushButton *LoadBtn;
    QPushButton *ClearBtn;
    QPushButton *ExitBtn;

    static QString noLogoText();

protected:
    void formShow() override;

private:
    void showLogo();
    void LoadBtnClick();
    void ClearBtnClick();
};
