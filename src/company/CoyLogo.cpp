/*
 * Shows the logo recorded for one company and lets the user replace or clear it. Both button
 * handlers hand the change to the company functions and then call showLogo(), which reads the
 * stored state again, so the window follows the record and not the user's last choice. iCoyCode
 * has to be set before the form is shown.
 */
#include "CoyLogo.h"

#include "CompanyLogo.h"
#include "GetImageFile.h"

#include "platform/db/DataFiles.h"

#include <QDir>
#include <QPixmap>

QString TCoyLogoForm::noLogoText() { return QStringLiteral("No logo loaded."); }

TCoyLogoForm::TCoyLogoForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Company logo"));
    resize(460, 380);
    LogoImage = addLabel(body(), {}, QStringLiteral("LogoImage"));
    LogoImage->setAlignment(Qt::AlignCenter);
    LogoImage->setMinimumSize(320, 220);
    LogoImage->setFrameShape(QFrame::StyledPanel);
    LogoPathLabel = addLabel(body(), {}, QStringLiteral("LogoPathLabel"));
    LogoPathLabel->setWordWrap(true);
    auto *buttons = addRow();
    LoadBtn = addButton(buttons, QStringLiteral("Load"), QStringLiteral("LoadBtn"), [this] { LoadBtnClick(); });
    ClearBtn = addButton(buttons, QStringLiteral("Clear"), QStringLiteral("ClearBtn"), [this] { ClearBtnClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

void TCoyLogoForm::formShow() { showLogo(); }

void TCoyLogoForm::showLogo()
{
    const QString recorded = company::recordedLogo(iCoyCode);
    if (recorded.isEmpty()) {
        LogoImage->clear();
        LogoPathLabel->setText(noLogoText());
        ClearBtn->setEnabled(false);
        return;
    }
    // What the documents print, which stays when the recorded picture has moved.
    QPixmap picture;
    if (const std::optional<QByteArray> bytes = db::files::read(company::logoBitmapFile()))
        picture.loadFromData(*bytes);
    // The picture is null both when the file could not be read and when its bytes are no image;
    // the path and Clear still appear then. Scaling keeps the proportions inside 320 by 220, so a
    // 640 by 220 picture is drawn at 320 by 110.
    if (picture.isNull())
        LogoImage->clear();
    else
        LogoImage->setPixmap(picture.scaled(LogoImage->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    LogoPathLabel->setText(QDir::toNativeSeparators(recorded));
    ClearBtn->setEnabled(true);
}

void TCoyLogoForm::LoadBtnClick()
{
    TGetImageFile chooser(this);
    chooser.setWindowTitle(QStringLiteral("Load company logo."));
    ui::runModal(&chooser);
    if (!chooser.bFileSel)
        return;
    QString message;
    // A failed load only shows its message; the display is read again either way.
    if (!company::loadLogo(iCoyCode, chooser.sFileLoc, &message))
        ui::error(message, 1);
    showLogo();
}

void TCoyLogoForm::ClearBtnClick()
{
    QString message;
    if (!company::clearLogo(iCoyCode, &message))
        ui::error(message, 1);
    showLogo();
}
