#pragma once

// A customer's photo: shows the picture at its own size, "Load" puts another into the images
// folder (through the picture chooser), "Clear" removes the customer's photo, "Exit" closes.
// The opener sets sDataPath (the images folder of the data folder) and sCliCodeCoy (the
// customer's key); when bImageAlloc is set it stores sImageLoc as the customer's photo location
// (empty when cleared).
//
// The location is the customer's PHOTOLOC, else the older one recorded in Imageloc.ini of the
// images folder, which is then handed back to be stored.

#include "platform/ui/Form.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

class TCustomerImageForm : public ui::Form {
    Q_OBJECT
public:
    explicit TCustomerImageForm(QWidget *parent = nullptr);

    QString sDataPath;
    QString sCliCodeCoy;
    // Results.
    bool bImageAlloc = false;
    QString sImageLoc;

    QScrollArea *ImageArea;
    QLabel *Image1;
    QPushButton *LoadBtn;
    QPushButton *ClearBtn;
    QPushButton *ExitBtn;

protected:
    void formShow() override;

private:
    // Shows the picture of the location; false (with the message) when it cannot be read.
    bool showPicture(const QString &location);
    void LoadBtnClick();
    void ClearBtnClick();
};
