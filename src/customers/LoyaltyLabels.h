#pragma once

// The labels of one loyalty card: the printer (see LabelPrinterChoice), the printer family and
// its label size, printed at once or previewed ("Loyalty labels"). The size clicked last is
// remembered by its position and selected again after each print or preview and at every
// activation; a print uses the size selected at that moment in the family shown. The card is
// the saved card of the company with the number the loyalty dialog's box holds; a number that
// is not a valid EAN-8 is said so before anything prints.

#include "labels/LabelPrinterChoice.h"
#include "LabelStockChoice.h"
#include "LoyaltyLabelLayout.h"

#include "platform/labels/LabelSizes.h"
#include "platform/ui/Form.h"

class TLoyaltyLabelsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLoyaltyLabelsForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sCliCode;
    QString sCliName;
    QString sCardCode;

    QComboBox *ComboBox1;        // "Available printers"
    QLabel *Label1;              // the printer text
    QPushButton *SelectBtn;      // "Select printer F2"
    QPushButton *PrintBtn;       // "Print F7"
    QPushButton *PreviewBtn;     // "Preview F8"
    QPushButton *BackBtn;        // "Back"
    ui::RadioGroup *PrinterGroup;  // "  Printer  "
    ui::RadioGroup *BrotherGroup;
    ui::RadioGroup *ZebraGroup;
    ui::RadioGroup *DymoGroup;

    const labels::LabelPrinterChoice &printerChoice() const { return m_printer; }
    int rememberedSize() const { return m_size; }
    // The family chosen and the size selected in its group now.
    labels::LabelSize chosenSize() const;

    // The layout of a label stock, or null for a stock no loyalty label is laid out on.
    static std::unique_ptr<customers::LoyaltyLabelLayout> layoutFor(labels::LabelSize size);

    static QString alreadyActiveText() { return QStringLiteral("The preview is already active.  Reselect it."); }
    static QString stillActiveText() { return QStringLiteral("The labels preview is still active.  Close it."); }
    static QString notEan8Text(const QString &number);

protected:
    void formActivate(bool first) override;

private:
    void selectRemembered(ui::RadioGroup *group);
    void makeLabels(bool preview);
    void BackBtnClick();

    labels::LabelPrinterChoice m_printer;
    customers::LabelStockChoice m_stock;
    int m_size = 0;
};
