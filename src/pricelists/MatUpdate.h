#pragma once

// The update of a company's stock from a newer price list, "Update price lists from selected
// supplier for:  " + the company's name: the supplier and package list (or in book shop mode the
// book list), "Create new items" with the supplier row and the default invoice line chosen in
// the grid of the company's invoice lines, "Add G.S.T. to listed prices", the own inventory's
// options, the Penrock multiplier, "Get List" (the file chooser), "Update" and "Exit". The run
// itself is PriceListUpdate.h: the file is read and checked whole, and a run that is refused or
// stops changes nothing, so the window says so and the list can be mended and run again. The
// stock items window opens it; the opener sets iCoyCode and bFrmCash. F1 opens topic 420 of the
// stock help.

#include "PriceListUpdate.h"

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TMaterialsPriceUpdateForm : public ui::Form {
    Q_OBJECT
public:
    explicit TMaterialsPriceUpdateForm(QWidget *parent = nullptr);

    // Parameters.
    int iCoyCode = 0;
    bool bFrmCash = false;

    // State.
    QString sFileName;
    int iInvLine = 0;
    bool bLoading = false;
    bool bCanCont = true;
    bool bIsBooks = false;
    bool bGSTEnabled = false;
    double dGSTPercent = 0.0;
    bool bAddGST = false;

    QLabel *Label1;
    QComboBox *ComboBox1;   // the supplier and package list
    QComboBox *ComboBox2;   // the book list
    QCheckBox *CheckBox1;   // "Create new items"
    QCheckBox *CheckBox2;   // "Add G.S.T. to listed prices"
    QCheckBox *CheckBox4;   // "Includes distributor price"
    QCheckBox *CheckBox5;   // "Include stock levels"
    QGroupBox *GroupBox6;   // "  Import  "
    QCheckBox *CheckBox3;   // "Includes lines and groups"
    QGroupBox *GroupBox4;   // "  Tollgrove/Penrocks update  "
    QLineEdit *MultiplierEdit;
    QLabel *Label10;
    QLabel *Label11;
    QPushButton *BitBtn1;   // "Get List"
    QPushButton *BitBtn3;   // "Update"
    QPushButton *BitBtn2;   // "Exit"
    QLabel *Label2;
    QLabel *Label3;
    QLineEdit *SuppCodeEdit;
    QPushButton *SpeedButton1;
    QLabel *Label4;
    QLabel *Label5;
    ui::Grid *DBGrid1;
    QLabel *Label6;

    // The entry chosen in the list shown; nothing for a text that is no entry.
    std::optional<pricelists::UpdateSource> source() const;
    // The window's choices as the run takes them.
    pricelists::UpdateOptions options() const;
    // Whether the company has invoice lines ("Key Codes").
    bool hasInvoiceLines() const;

    static QString captionText() { return QStringLiteral("Update price lists from selected supplier for:  "); }
    static QString noFileText() { return QStringLiteral("No file selected."); }
    static QString updatingFromText() { return QStringLiteral("Updating price list from:  "); }
    static QString invoiceLineText() { return QStringLiteral("Selected stock invoice line : "); }
    static QString noSupplierText() { return QStringLiteral("Cannot find this supplier code."); }

protected:
    void formShow() override;

private:
    void ComboBox1Change();
    void CheckBox1Click();
    void SuppCodeEditChange();
    void BitBtn1Click();
    void BitBtn3Click();
    void InvLinesQuAfterScroll();

    db::Query InvLinesQu;
    QString m_currentSupplier;  // the supplier row last found (the company's first at opening)
};
