#pragma once

// The schedule reports dialog "Depreciation schedule reports for:  <company>": the schedule of
// every asset or of one ("for selected asset": its key typed, picked in the asset picker or
// reached with the navigator), over all years or one year of those the register has totals
// for, previewed or printed as "All assets report". One such preview at a time: Preview, Print
// and Exit refuse while one is open. The opener sets iCoyCode.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Navigator;
class RadioGroup;
}  // namespace ui

class TDepSchedForm : public ui::Form {
    Q_OBJECT
public:
    explicit TDepSchedForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sYearSelected;
    QString sAssetCode;

    QCheckBox *AssetCheck;  // "for selected asset"
    QGroupBox *AssetGroup;  // "  Asset  Item  "
    QLineEdit *CodeEdit;
    QPushButton *AssetSpeedButton;
    QLabel *AssetDescLabel;
    QLabel *PriceLabel;
    QLabel *ValueLabel;
    ui::Navigator *AssetNavigator;
    ui::RadioGroup *YearGroup;  // "  Specify year  "
    QComboBox *YearCombo;
    QPushButton *PreviewBtn;
    QPushButton *PrintBtn;
    QPushButton *ExitBtn;

    db::Query AssetQuery;

    static QString notFoundText();
    static QString alreadyRunningText();
    static QString stillRunningText();

protected:
    void formShow() override;
    bool formCanClose() override;

private:
    void takeAsset();
    void codeChanged();
    void pickAsset();
    void yearChoiceChanged();
    bool guard(const QString &text);
    void PreviewBtnClick();
    void PrintBtnClick();
};
