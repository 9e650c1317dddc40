#pragma once

// The letterhead settings "Modify invoice and statement headers.": a preview of the company's
// letterhead across the top, and for the company name, the description and the address lines
// their position, size (not for the address) and style, and the place of the logo. Every change
// shows in the preview at once; "Accept" writes InvoiceFormat.ini (the dialog stays open),
// "Exit" closes without saving. Opened with iCoyCode, whose name and address fill the preview.

#include "InvoiceFormat.h"

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

class TInvoiceFormatForm : public ui::Form {
    Q_OBJECT
public:
    explicit TInvoiceFormatForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    db::Table CoyTable;  // LQCNTRL

    // The preview, laid out as the letterhead band is (pixels at 96 to the inch).
    QWidget *PreviewPanel;
    QLabel *CoyNameLabel;
    QLabel *DescLabel;
    QLabel *Address1Label;
    QLabel *Address2Label;
    QLabel *PhoneLabel;
    QLabel *WebLabel;
    QLabel *RuleLabel;
    QLabel *LogoImage;

    // One text of the letterhead: its group, position, size (not for the address) and style.
    struct TextControls {
        QGroupBox *group = nullptr;
        QComboBox *size = nullptr;
        ui::RadioGroup *position = nullptr;
        QCheckBox *bold = nullptr;
        QCheckBox *italic = nullptr;
        QCheckBox *underline = nullptr;
    };
    TextControls CoyName;  // "  Company name  "
    TextControls Desc;     // "  Company description  "
    TextControls Addr;     // "  Address  "
    ui::RadioGroup *LogoPosGroup;  // "  Logo position  "
    QPushButton *AcceptBtn;
    QPushButton *ExitBtn;
    QLabel *HelpHint;

    // The logo's left edge in the preview, in pixels.
    int logoLeft() const { return m_logoLeft; }
    // What "Accept" writes for the controls as they are.
    documents::InvoiceFormat chosenFormat() const;

protected:
    void formShow() override;

private:
    TextControls addTextControls(QBoxLayout *into, const QString &caption, const QString &name,
                                 const QString &positionCaption, bool withSize);
    void connectPreview(const TextControls &controls, const QList<QLabel *> &labels);
    void setControls(const TextControls &controls, const documents::LetterheadText &layout);
    void moveLogo(int left);
    void layoutPreview();
    void loadLogo();
    void AcceptBtnClick();

    int m_logoLeft = 510;
};
