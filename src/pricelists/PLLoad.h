#pragma once

// The first load of a company's stock, "Import stock lists for:  " + the company's name: the
// source list (hardware sources, or in book shop mode the book lists), "Get List" (the file
// chooser), "Load", "Exit", the supplier row with its look-up and picker, "Add G.S.T. to prices"
// and each source's options (the MasterTrade/Mico box with its stock line and group navigator,
// the Carters box, the Penrock multiplier, the MYOB/Ferncastle box, the own inventory box). The
// load itself is PriceListLoad.h: the file is read and checked whole, and a refused file loads
// nothing, so the window says so and the file can be mended and loaded again. The stock items
// window opens it only while the company has no items; the opener sets iCoyCode (and bFrmCash,
// iInvLine). F1 opens topic 410 of the stock help.

#include "PriceListSources.h"

#include "platform/db/Query.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Navigator;
}

class TLoadpricesForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLoadpricesForm(QWidget *parent = nullptr);

    // Parameters.
    int iCoyCode = 0;
    bool bFrmCash = false;
    int iInvLine = 0;

    // State.
    QString sFileName;
    int iRecLoaded = 0;
    bool bLoading = false;
    bool bHasSupp = false;
    bool bIsBooks = false;
    double dGSTPercent = 0.0;

    QComboBox *ComboBox1;   // "Stock list is from  :", hardware sources
    QComboBox *ComboBox2;   // the book lists
    QPushButton *GetListBtn;
    QPushButton *LoadBtn;
    QPushButton *ExitBtn;
    QLabel *StatusLabel;
    QCheckBox *GSTCheckBox;
    QCheckBox *DistributorCheckBox;
    QWidget *SupplierRow;
    QLineEdit *SuppCodeEdit;
    QPushButton *SuppPickBtn;
    QLabel *SuppNameLabel;
    QGroupBox *MicoBox;
    ui::RadioGroup *DivisionGroup;
    ui::RadioGroup *MicoLinesGroup;
    QGroupBox *LineBox;
    QLineEdit *LineCodeEdit;
    QPushButton *LinePickBtn;
    QLabel *LineDescLabel;
    ui::Navigator *GroupNavigator;
    QLabel *GroupDescLabel;
    QGroupBox *CartersBox;
    ui::RadioGroup *CartersLinesGroup;
    QGroupBox *PenrockBox;
    QLineEdit *MultiplierEdit;
    QLabel *PenrockProgress1;
    QLabel *PenrockProgress2;
    QGroupBox *MyobBox;
    QCheckBox *MyobLinesCheckBox;
    QGroupBox *ImportBox;
    QCheckBox *IncludesLinesCheckBox;

    // The source chosen in the list shown.
    pricelists::Source source() const;
    // The window's choices as the load takes them.
    pricelists::LoadOptions options() const;
    // The group the navigator shows ("" when none).
    QString currentGroup() const;

    static QString captionText() { return QStringLiteral("Import stock lists for:  "); }
    static QString noFileText() { return QStringLiteral("No file selected"); }
    static QString loadingFromText() { return QStringLiteral("Loading stock list from:  "); }
    static QString pleaseWaitText() { return QStringLiteral("Loading stock list....please wait."); }
    static QString noSupplierText() { return QStringLiteral("Cannot find this supplier code."); }
    static QString noLineText() { return QStringLiteral("Stock line not found."); }

protected:
    void formShow() override;

private:
    void sourceChanged();
    void GetListBtnClick();
    void LoadBtnClick();
    void lookUpSupplier();
    void lookUpLine();
    void showGroup();

    db::Query GroupQuery;
};
