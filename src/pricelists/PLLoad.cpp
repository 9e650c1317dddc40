/*
 * Builds and runs the window that loads a supplier's price list or a book list into a company's
 * inventory. The chosen source steers it: sourceChanged shows the boxes that source uses and
 * presets them, and options() later reads the boxes back for loadPriceList. The supplier and stock
 * line fields look up their codes on each text change, which keeps bHasSupp and GroupQuery matched
 * to what is typed. GetListBtnClick must set sFileName before LoadBtnClick will do anything, and a
 * finished load clears it, so each load starts from a new choice of file.
 */
#include "PLLoad.h"

#include "PriceListLoad.h"
#include "ZEMload.h"

#include "creditors/SupplierView.h"
#include "stock/StockLinePicker.h"

#include "platform/ui/Messages.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Navigator.h"

#include <QApplication>
#include <QColor>

using namespace pricelists;

namespace {

db::Database kdw() { return db::Database::forAlias(QStringLiteral("KDW")); }

class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

// Both texts are the first entry of their radio groups, and options() and the DivisionGroup
// handler test for index 0, not for the text; moving them down a list would turn the choice round
// without an error.
const QString kByLine = QStringLiteral("By Stock Line and Group");
const QString kCreate = QStringLiteral("Create Lines and groups");

}  // namespace

TLoadpricesForm::TLoadpricesForm(QWidget *parent) : ui::Form(parent), GroupQuery(kdw())
{
    keepNoPlacement();
    setHelpContext(410, help::Book::Stock);
    setBackground(QColor(245, 222, 179));
    resize(620, 560);

    auto *sourceRow = addRow();
    ComboBox1 = addCombo(sourceRow, QStringLiteral("Stock list is from  :"), QStringLiteral("ComboBox1"), listTexts(false));
    ComboBox2 = addCombo(sourceRow, {}, QStringLiteral("ComboBox2"), listTexts(true));
    ComboBox1->setMinimumContentsLength(36);
    ComboBox2->setMinimumContentsLength(36);

    auto *buttons = addRow();
    GetListBtn = addButton(buttons, QStringLiteral("Get List"), QStringLiteral("GetListBtn"), [this] { GetListBtnClick(); });
    GetListBtn->setToolTip(QStringLiteral("Get the price list you want to import from"));
    LoadBtn = addButton(buttons, QStringLiteral("Load"), QStringLiteral("LoadBtn"), [this] { LoadBtnClick(); });
    LoadBtn->setToolTip(QStringLiteral("Load the selected price list file into the inventory"));
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    StatusLabel = addLabel(body(), {}, QStringLiteral("StatusLabel"));
    StatusLabel->setWordWrap(true);
    auto *checks = addRow();
    GSTCheckBox = addCheck(checks, QStringLiteral("Add G.S.T. to prices"), QStringLiteral("GSTCheckBox"));
    DistributorCheckBox = addCheck(checks, QStringLiteral("Includes distributor price."), QStringLiteral("DistributorCheckBox"));
    checks->addStretch();

    // A widget of its own rather than a plain row, so that sourceChanged can hide the field,
    // button and name with one call.
    SupplierRow = new QWidget;
    SupplierRow->setObjectName(QStringLiteral("SupplierRow"));
    body()->addWidget(SupplierRow);
    auto *supp = new QHBoxLayout(SupplierRow);
    supp->setContentsMargins(0, 0, 0, 0);
    SuppCodeEdit = addEdit(supp, QStringLiteral("Supplier's Code is: "), QStringLiteral("SuppCodeEdit"));
    SuppPickBtn = addButton(supp, QStringLiteral("..."), QStringLiteral("SuppPickBtn"), [this] {
        TSupplierViewForm picker(this);
        picker.iCoyNo = iCoyCode;
        if (ui::runModal(&picker) == ui::mrOk)
            SuppCodeEdit->setText(picker.sSelCode);
    });
    SuppNameLabel = addLabel(supp, {}, QStringLiteral("SuppNameLabel"));
    supp->addStretch();
    highlightOnFocus({SuppCodeEdit});
    connect(SuppCodeEdit, &QLineEdit::textChanged, this, [this] { lookUpSupplier(); });

    MicoBox = addGroup(QStringLiteral(" Mico/MasterTrade Import  "), QStringLiteral("MicoBox"));
    DivisionGroup = addRadioGroup(boxOf(MicoBox), QStringLiteral(" Import Division "), QStringLiteral("DivisionGroup"),
                                  {kByLine, QStringLiteral("Entire Price List")});
    MicoLinesGroup = addRadioGroup(boxOf(MicoBox), QStringLiteral(" Lines and Groups "), QStringLiteral("MicoLinesGroup"),
                                   {kCreate, QStringLiteral("Ignore lines and groups")});
    LineBox = addGroup(QStringLiteral(" Lines and Groups "), QStringLiteral("LineBox"), boxOf(MicoBox));
    auto *lineRow = addRow(boxOf(LineBox));
    LineCodeEdit = addEdit(lineRow, QStringLiteral("Stock LIne :"), QStringLiteral("LineCodeEdit"));
    LinePickBtn = addButton(lineRow, QStringLiteral("..."), QStringLiteral("LinePickBtn"), [this] {
        TStockLineForm picker(this);
        picker.iCoyCode = iCoyCode;
        picker.SelectBtn->setEnabled(true);
        if (ui::runModal(&picker) == ui::mrOk)
            LineCodeEdit->setText(picker.sCodeHolder);
    });
    LineDescLabel = addLabel(lineRow, {}, QStringLiteral("LineDescLabel"));
    lineRow->addStretch();
    auto *groupRow = addRow(boxOf(LineBox));
    GroupNavigator = addNavigator(groupRow, QStringLiteral("GroupNavigator"));
    GroupNavigator->setButtons(ui::Navigator::moves());
    GroupNavigator->setQuery(&GroupQuery);
    GroupDescLabel = addLabel(groupRow, {}, QStringLiteral("GroupDescLabel"));
    groupRow->addStretch();
    highlightOnFocus({LineCodeEdit});
    connect(LineCodeEdit, &QLineEdit::textChanged, this, [this] { lookUpLine(); });
    connect(GroupNavigator, &ui::Navigator::clicked, this, [this] { showGroup(); });
    connect(DivisionGroup, &ui::RadioGroup::itemIndexChanged, this, [this](int index) {
        LineBox->setVisible(index == 0);
        // A code already entered is kept. Otherwise the first line by CNTRLCODE is offered, and
        // setting it runs lookUpLine, which opens that line's groups; with no lines at all the
        // field stays empty.
        if (index == 0 && LineCodeEdit->text().isEmpty()) {
            const db::Database db = kdw();
            QVariantList row;
            bool found = false;
            if (db.selectRow(QStringLiteral("SELECT CNTRLCODE FROM STKLINE WHERE COYCODE = ? ORDER BY CNTRLCODE LIMIT 1"),
                             {iCoyCode}, row, found) && found)
                LineCodeEdit->setText(row.value(0).toString().trimmed());
        }
    });

    CartersBox = addGroup(QStringLiteral(" Carters Price List Import "), QStringLiteral("CartersBox"));
    CartersLinesGroup = addRadioGroup(boxOf(CartersBox), QStringLiteral(" Lines and Groups "),
                                      QStringLiteral("CartersLinesGroup"), {kCreate, QStringLiteral("Ignore lines and groups")});

    PenrockBox = addGroup(QStringLiteral("  Tollgrove/Penrocks import  "), QStringLiteral("PenrockBox"));
    MultiplierEdit = addEdit(boxOf(PenrockBox), QStringLiteral("Currency conversion multiplier :"), QStringLiteral("MultiplierEdit"));
    PenrockProgress1 = addLabel(boxOf(PenrockBox), {}, QStringLiteral("PenrockProgress1"));
    PenrockProgress2 = addLabel(boxOf(PenrockBox), {}, QStringLiteral("PenrockProgress2"));

    MyobBox = addGroup(QStringLiteral("  MYOB stock import  "), QStringLiteral("MyobBox"));
    MyobLinesCheckBox = addCheck(boxOf(MyobBox), QStringLiteral("Create line and matching group"), QStringLiteral("MyobLinesCheckBox"));
    ImportBox = addGroup(QStringLiteral("  Import  "), QStringLiteral("ImportBox"));
    IncludesLinesCheckBox = addCheck(boxOf(ImportBox), QStringLiteral("Includes lines and groups"), QStringLiteral("IncludesLinesCheckBox"));

    body()->addStretch();
    addLabel(body(), QStringLiteral("F1 - Help"), QStringLiteral("HelpLabel"));

    // Connected once the boxes exist, because sourceChanged touches widgets that are created long
    // after ComboBox1.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { sourceChanged(); });
    // The condition is a lambda, not a value, so it follows bLoading as LoadBtnClick raises and
    // lowers it.
    refuseCloseWhile([this] { return bLoading; }, QStringLiteral("A stock list is loading.  Wait until it ends."));
}

void TLoadpricesForm::formShow()
{
    const db::Database db = kdw();
    bHasSupp = false;
    QVariantList row;
    bool found = false;
    QString name;
    bool gstEnabled = false;
    if (db.selectRow(QStringLiteral("SELECT BUSNAME, GSTENABLED, GSTPERCENT FROM LQCNTRL WHERE COYCODE = ? LIMIT 1"),
                     {iCoyCode}, row, found) && found) {
        name = row.value(0).toString().trimmed();
        gstEnabled = row.value(1).toInt() == 1;
        // The rate counts only if GSTENABLED is 1: with GSTENABLED 0 and GSTPERCENT 15 the result
        // is 0.0, not 15.
        dGSTPercent = gstEnabled ? row.value(2).toDouble() : 0.0;
    }
    setWindowTitle(captionText() + name);
    GSTCheckBox->setChecked(false);
    DistributorCheckBox->setVisible(false);
    iRecLoaded = 0;
    StatusLabel->setText(noFileText());
    // Without bFrmCash any earlier line is dropped; with it iInvLine keeps its value, and
    // LoadBtnClick checks that value before loading.
    if (!bFrmCash)
        iInvLine = 0;
    // This layout stands as it is in book shop mode, where sourceChanged is not called; for the
    // supplier list it is a starting point that sourceChanged then adjusts.
    SupplierRow->setVisible(true);
    MicoBox->setVisible(false);
    CartersBox->setVisible(false);
    PenrockBox->setVisible(false);
    MyobBox->setVisible(false);
    ImportBox->setVisible(false);
    found = false;
    bIsBooks = db.selectRow(QStringLiteral("SELECT BOOKLIST FROM STKCNTRL WHERE COYCODE = ? LIMIT 1"), {iCoyCode}, row, found) &&
               found && row.value(0).toInt() == 1;
    ComboBox1->setVisible(!bIsBooks);
    ComboBox2->setVisible(bIsBooks);
    ComboBox2->setCurrentIndex(0);
    {
        // setCurrentIndex emits nothing when the index is already 0, so the signal is blocked and
        // sourceChanged is called by hand below; with the supplier list it then runs once,
        // whichever index was left.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(0);
    }
    if (!bIsBooks)
        sourceChanged();
    LoadBtn->setEnabled(false);
    bLoading = false;
}

Source TLoadpricesForm::source() const
{
    const QComboBox *list = bIsBooks ? ComboBox2 : ComboBox1;
    // A text that is no known entry falls back to Placemakers, so callers get a source in any
    // case.
    return sourceOfText(list->currentText()).value_or(Source::Placemakers);
}

QString TLoadpricesForm::currentGroup() const
{
    if (!GroupNavigator->isVisible() && !GroupQuery.isOpen())
        return {};
    // lookUpLine closes the query for an empty or unknown line, so the result is then an empty
    // text, as it is for a line without groups; otherwise it is the group the navigator stands on.
    return GroupQuery.isOpen() && !GroupQuery.isEmpty() ? GroupQuery.str(QStringLiteral("STKGRP")).trimmed() : QString();
}

LoadOptions TLoadpricesForm::options() const
{
    LoadOptions o;
    // Corvanes disables this box, and a disabled box does not count even if it is ticked.
    o.addGst = GSTCheckBox->isChecked() && GSTCheckBox->isEnabled();
    o.gstPercent = dGSTPercent;
    const Source s = source();
    // createLines has three possible controls and the source decides which one counts; every
    // source not named here takes the Carters radio group, whether it is visible or not.
    if (s == Source::Mico)
        o.createLines = MicoLinesGroup->itemIndex() == 0;
    else if (s == Source::Myob || s == Source::Ferncastle)
        o.createLines = MyobLinesCheckBox->isChecked();
    else
        o.createLines = CartersLinesGroup->itemIndex() == 0;
    o.mtByGroup = DivisionGroup->itemIndex() == 0;
    o.mtLine = LineCodeEdit->text().trimmed();
    o.mtGroup = currentGroup();
    o.includesLines = IncludesLinesCheckBox->isChecked();
    // Visibility is part of the test, so a tick left in the hidden box has no effect once another
    // source is chosen.
    o.includesDistributor = DistributorCheckBox->isChecked() && DistributorCheckBox->isVisible();
    o.multiplier = ui::parseNumber(MultiplierEdit->text()).value_or(0.0);
    o.suppCode = SuppCodeEdit->text().trimmed();
    o.invLine = iInvLine;
    return o;
}

// Runs from formShow and whenever ComboBox1 changes. Choosing a source puts its radio group, ticks
// or multiplier back to their presets, so settings made earlier for the same source are not kept.
void TLoadpricesForm::sourceChanged()
{
    const Source s = source();
    SupplierRow->setVisible(s != Source::PenrocksBreaks);
    CartersBox->setVisible(s == Source::CartersGroups);
    if (s == Source::CartersGroups)
        CartersLinesGroup->setItemIndex(0);
    MicoBox->setVisible(s == Source::MasterTrade || s == Source::Mico);
    DivisionGroup->setVisible(s == Source::MasterTrade);
    MicoLinesGroup->setVisible(s == Source::Mico);
    if (s == Source::MasterTrade) {
        DivisionGroup->setItemIndex(0);
        LineBox->setVisible(true);
    } else {
        LineBox->setVisible(false);
    }
    if (s == Source::Mico)
        MicoLinesGroup->setItemIndex(0);
    PenrockBox->setVisible(s == Source::PenrocksBreaks);
    if (s == Source::PenrocksBreaks)
        MultiplierEdit->setText(QStringLiteral("0.00"));
    ImportBox->setVisible(s == Source::Corvanes);
    MyobBox->setVisible(s == Source::Myob || s == Source::Ferncastle);
    if (s == Source::Myob || s == Source::Ferncastle) {
        MyobBox->setTitle(s == Source::Myob ? QStringLiteral("MYOB stock import.") : QStringLiteral("Ferncastle stock import."));
        MyobLinesCheckBox->setChecked(true);
    }
    if (s == Source::Corvanes) {
        IncludesLinesCheckBox->setChecked(true);
        // Unticked before it is disabled; going to another source enables the box again without
        // bringing the tick back.
        GSTCheckBox->setChecked(false);
        GSTCheckBox->setEnabled(false);
        DistributorCheckBox->setVisible(true);
        DistributorCheckBox->setEnabled(true);
        DistributorCheckBox->setChecked(false);
    } else {
        GSTCheckBox->setEnabled(true);
        DistributorCheckBox->setVisible(false);
    }
}

void TLoadpricesForm::lookUpSupplier()
{
    const QString code = SuppCodeEdit->text();
    if (code.isEmpty()) {
        bHasSupp = false;
        SuppNameLabel->clear();
        return;
    }
    QVariantList row;
    bool found = false;
    kdw().selectRow(QStringLiteral("SELECT BUSNAME FROM LQSUPP WHERE COYNO = ? AND SUPPCODE = ? LIMIT 1"),
                    {iCoyCode, code}, row, found);
    // LoadBtnClick relies on this flag for sources that need a supplier, so it must follow the
    // text: after typing S10 it holds the answer for S10, whatever S and S1 gave.
    bHasSupp = found;
    SuppNameLabel->setText(found ? row.value(0).toString().trimmed() : noSupplierText());
}

void TLoadpricesForm::lookUpLine()
{
    const QString code = LineCodeEdit->text();
    // Closed before anything else, so that currentGroup cannot return a group of the previous line
    // when the new code is empty or unknown.
    GroupQuery.close();
    if (code.isEmpty()) {
        LineDescLabel->clear();
        GroupDescLabel->clear();
        return;
    }
    QVariantList row;
    bool found = false;
    // This company's lines only: another company's line of the same code is not this one's.
    kdw().selectRow(QStringLiteral("SELECT STKDESC, STKCOY FROM STKLINE WHERE COYCODE = ? AND CNTRLCODE = ? LIMIT 1"),
                    {iCoyCode, code}, row, found);
    GroupNavigator->setVisible(found);
    GroupDescLabel->setVisible(found);
    if (!found) {
        LineDescLabel->setText(noLineText());
        GroupDescLabel->clear();
        return;
    }
    LineDescLabel->setText(row.value(0).toString().trimmed());
    // Groups hang on the line's STKCOY value, not on the CNTRLCODE that was typed, so the key
    // comes from the row just read; COYCODE limits them to this company.
    GroupQuery.setSql(QStringLiteral("SELECT STKGRP, GRPDESC FROM STCKGRP WHERE STKCOY = :sKey AND COYCODE = :iCoy ORDER BY STKGRP"));
    GroupQuery.bind(QStringLiteral("sKey"), row.value(1).toString().trimmed());
    GroupQuery.bind(QStringLiteral("iCoy"), iCoyCode);
    GroupQuery.open();
    // Opening the query is not a navigator click, so the first group's description has to be shown
    // from here.
    showGroup();
}

void TLoadpricesForm::showGroup()
{
    GroupDescLabel->setText(GroupQuery.isOpen() && !GroupQuery.isEmpty() ? GroupQuery.str(QStringLiteral("GRPDESC")).trimmed()
                                                                        : QString());
}

void TLoadpricesForm::GetListBtnClick()
{
    // Emptied first, so a chooser left without a selection leaves no file: the status returns to
    // the no-file text and Load is switched off.
    sFileName.clear();
    {
        TLoadSupplierListFile chooser(this);
        ui::runModal(&chooser);
        if (chooser.bFileSel) {
            sFileName = chooser.sFileLoc;
            StatusLabel->setText(loadingFromText() + sFileName);
        } else {
            StatusLabel->setText(noFileText());
        }
    }
    LoadBtn->setEnabled(!sFileName.isEmpty());
}

void TLoadpricesForm::LoadBtnClick()
{
    if (sFileName.isEmpty())
        return;
    const Source s = source();
    const SourceDef &def = sourceDef(s);
    if (!bIsBooks && (iInvLine == 1 || iInvLine == 2)) {
        ui::showMessage(reservedLineText());
        return;
    }
    if (def.supplierNeeded && !bHasSupp) {
        ui::showMessage(supplierNeededText());
        return;
    }
    bLoading = true;
    GetListBtn->setEnabled(false);
    ExitBtn->setEnabled(false);
    StatusLabel->setText(pleaseWaitText());
    LoadResult result;
    {
        const Hourglass hourglass;
        // Progress as each source shows it: the status text, or the Penrock box's texts.
        LoadProgress progress;
        // progress stays empty for sources not listed here. The texts carry the running count: n
        // 50 shows "Loading....please wait. 50 records loaded." for the first two.
        if (s == Source::Ideal || s == Source::Corvanes)
            progress = [this](int n) {
                StatusLabel->setText(QStringLiteral("Loading....please wait. ") + QString::number(n) + QStringLiteral(" records loaded."));
            };
        else if (s == Source::PenrocksBreaks)
            progress = [this](int n) {
                PenrockProgress2->setText(QStringLiteral("Loading Penrocks price list. ") + QString::number(n) + QStringLiteral(" Loaded."));
            };
        else if (s == Source::PenrocksAmbergate)
            progress = [this](int n) {
                PenrockProgress2->setText(QStringLiteral("Loading Penrocks Ambergate price list. ") + QString::number(n) +
                                          QStringLiteral(" Loaded."));
            };
        result = loadPriceList(kdw(), iCoyCode, s, options(), sFileName, progress);
    }
    iRecLoaded = result.loaded;
    if (result.ok) {
        // A load can succeed with records left out. For a WholeFile reader the source's own
        // failure text precedes the skipped text; other readers give the skipped text alone.
        if (!result.skipped.isEmpty())
            ui::warning((def.reader == Reader::WholeFile ? def.failedMessage + QLatin1Char('\n') : QString()) +
                        skippedText(result.skipped));
        ui::showMessage(completedText(iRecLoaded));
    } else {
        QString text = result.readerMessage;
        // The two texts are joined with a line break only if both exist, so a reason without a
        // reader message does not begin with a blank line.
        if (!result.reason.isEmpty())
            text = text.isEmpty() ? result.reason : text + QLatin1Char('\n') + result.reason;
        ui::error(text, result.beeps);
        ui::showMessage(bIsBooks ? booksFailedText() : notCompletedText());
    }
    // Lowered after the messages, so the window cannot be closed while one of them is still open.
    bLoading = false;
    GetListBtn->setEnabled(true);
    ExitBtn->setEnabled(true);
    LoadBtn->setEnabled(false);
    StatusLabel->clear();
    // With the name gone and Load off, Get List is the way to the next load, after a failure as
    // well as a success.
    sFileName.clear();
}
