/*
 * Runs the window in which a company's requisitions and their lines are browsed, entered, changed,
 * deleted and printed. ReqTable holds the company's requisitions and LinesTable the lines of the
 * current one; while browsing, a scroll in either refills the edits from its row. m_mode decides
 * which controls work, and handlers that start or end an entry switch it through setMode(). Saves
 * and deletions go to the ordering functions, stock::told() takes their outcome, and the tables
 * are then read again. iCoyCode must be set before the window is shown, because formShow() ranges
 * on it.
 */
#include "RequisitionForm.h"

#include "Requisition.h"
#include "RequisitionList.h"
#include "RequisitionRecords.h"
#include "RequisitionsDia.h"

#include "data/CompanyName.h"
#include "data/OrderKeys.h"

#include "platform/db/RowAccess.h"
#include "platform/report/Preview.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"
#include "stock/ItemPickers.h"
#include "stock/OutcomeMessage.h"
#include "stock/StockRecords.h"

// Builds the controls and connects them, but opens no table: iCoyCode is still 0 here, so reading
// waits for formShow().
TRequisitionForm::TRequisitionForm(QWidget *parent)
    : ui::Form(parent),
      ReqTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQREQUISITION")),
      LinesTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQREQDET"))
{
    setWindowTitle(QStringLiteral("Maintaining requisitions for :  "));
    // Without the title bar's close button the way out is Exit, which setMode() disables while a
    // line is being worked on.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setHelpContext(390);
    resize(720, 600);

    auto *top = addRow();
    SearchBtn = addButton(top, QStringLiteral("Search"), QStringLiteral("SearchBtn"), [this] { SearchBtnClick(); });
    SearchBtn->setToolTip(QStringLiteral("List, and select, existing requisitions"));
    AddBtn = addButton(top, QStringLiteral("Add F2"), QStringLiteral("AddBtn"), [this] { AddBtnClick(); });
    EditBtn = addButton(top, QStringLiteral("Edit F3"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    SaveBtn = addButton(top, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(top, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { CancelBtnClick(); });
    DeleteBtn = addButton(top, QStringLiteral("Delete F6"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); });
    DBNavigator1 = addNavigator(top, QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&ReqTable);
    DBNavigator1->setButtons(ui::Navigator::moves());
    top->addStretch();

    ReqGroup = addGroup(QStringLiteral("  Requisition  "), QStringLiteral("ReqGroup"));
    auto *req = addFields(boxOf(ReqGroup));
    ReqNoEdit = addEdit(req, QStringLiteral("Number :"), QStringLiteral("ReqNoEdit"));
    ReqNoEdit->setReadOnly(true);
    WhoEdit = addEdit(req, QStringLiteral("Who by : "), QStringLiteral("WhoEdit"));
    WhoEdit->setMaxLength(100);
    ReasonEdit = addEdit(req, QStringLiteral("Reason :"), QStringLiteral("ReasonEdit"));
    ReasonEdit->setMaxLength(240);
    ReasonEdit->setMinimumWidth(380);
    DatePicker = addDateEdit(req, QStringLiteral("Date :"), QStringLiteral("DatePicker"));
    DatePicker->setMask(ui::longDateMask());
    DrawDownCheck = addCheck(req, QStringLiteral("Draw down stock"), QStringLiteral("DrawDownCheck"));

    LinesGrid = addGrid(body(), QStringLiteral("LinesGrid"));
    LinesGrid->addColumn(QStringLiteral("Item Code"), QStringLiteral("MATCODE")).width(120);
    // LQREQDET is shown with its code only, so the description is looked up for each row by
    // company and code; a code that is not found gives a blank cell.
    LinesGrid->addComputed(QStringLiteral("Description"), [this](const ui::RowView &row) {
                 const auto item = db::selectRow(
                     LinesTable.database(),
                     QStringLiteral("SELECT MATDESC FROM MATERIALS WHERE COYCODE = :iCoyCode AND MATCODE = :sMatCode "
                                    "ORDER BY rowid LIMIT 1"),
                     {{QStringLiteral("iCoyCode"), iCoyCode},
                      {QStringLiteral("sMatCode"), row.str(QStringLiteral("MATCODE")).trimmed()}});
                 return item ? item->value(QStringLiteral("MATDESC")).toString().trimmed() : QString();
             })
        .width(300)
        .widening();
    LinesGrid->addColumn(QStringLiteral("Quantity"), QStringLiteral("QUANTITY")).mask(QStringLiteral("0.00"));
    LinesGrid->setTable(&LinesTable);
    // Rows at odd positions are blue; the others return an invalid QColor, that is, no colour of
    // their own.
    LinesGrid->setRowBackground(
        [](const ui::RowView &row) { return row.position() % 2 == 1 ? ui::colours::skyBlue() : QColor(); });

    auto *lineButtons = addRow();
    AddLineBtn = addButton(lineButtons, QStringLiteral("Add F10"), QStringLiteral("AddLineBtn"), [this] { AddLineBtnClick(); });
    EditLineBtn = addButton(lineButtons, QStringLiteral("Edit F11"), QStringLiteral("EditLineBtn"),
                            [this] { EditLineBtnClick(); });
    DeleteLineBtn = addButton(lineButtons, QStringLiteral("Delete F12"), QStringLiteral("DeleteLineBtn"),
                              [this] { DeleteLineBtnClick(); });
    CaptionPanel = addLabel(lineButtons, QString(), QStringLiteral("CaptionPanel"));
    lineButtons->setStretchFactor(CaptionPanel, 1);

    DetailsGroup = addGroup(QStringLiteral("  Details  "), QStringLiteral("DetailsGroup"));
    auto *codeRow = addRow(boxOf(DetailsGroup));
    StockCodeEdit = addEdit(codeRow, QStringLiteral("Stock Code :"), QStringLiteral("StockCodeEdit"));
    StockCodeEdit->setMaxLength(40);
    ItemBtn = addButton(codeRow, QStringLiteral("..."), QStringLiteral("ItemBtn"), [this] { ItemBtnClick(); });
    ItemDescLabel = addLabel(codeRow, QString(), QStringLiteral("ItemDescLabel"));
    codeRow->setStretchFactor(ItemDescLabel, 1);
    auto *qtyRow = addRow(boxOf(DetailsGroup));
    QuantityEdit = addEdit(qtyRow, QStringLiteral("Quantity"), QStringLiteral("QuantityEdit"));
    qtyRow->addStretch();
    LineSaveBtn = addButton(qtyRow, QStringLiteral("Save"), QStringLiteral("LineSaveBtn"), [this] { LineSaveBtnClick(); });
    LineCancelBtn = addButton(qtyRow, QStringLiteral("Cancel"), QStringLiteral("LineCancelBtn"),
                              [this] { LineCancelBtnClick(); });

    auto *bottom = addRow();
    bottom->addStretch();
    PrintBtn = addButton(bottom, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { PrintBtnClick(); });
    PrintBtn->setToolTip(QStringLiteral("Print currently displayed requisition"));
    ReportBtn = addButton(bottom, QStringLiteral("Report"), QStringLiteral("ReportBtn"), [this] { ReportBtnClick(); });
    ReportBtn->setToolTip(QStringLiteral("Report of requisitions between selected dates"));
    ExitBtn = addButton(bottom, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    highlightOnFocus({WhoEdit, ReasonEdit, DatePicker, StockCodeEdit, QuantityEdit});
    // textChanged also fires when the code sets the text, so showLine() and the item picker get
    // the description and m_itemFound updated just by filling the edit. It does not fire when the
    // text stays the same, which is why two handlers call codeChanged() themselves.
    connect(StockCodeEdit, &QLineEdit::textChanged, this, [this] { codeChanged(); });
    // The mode test keeps a move of the table from overwriting what is being typed; the same holds
    // for the lines below.
    connect(&ReqTable, &db::Table::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing)
            DisplayRequisition();
    });
    connect(&LinesTable, &db::Table::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing)
            showLine();
    });
}

// Sets the indexes and the company range before opening ReqTable. LinesTable gets only its index
// here; DisplayRequisition() gives it a range and opens it, since its rows depend on the current
// requisition.
void TRequisitionForm::formShow()
{
    const db::Database db = ReqTable.database();
    setWindowTitle(QStringLiteral("Maintaining requisitions for :  ") + data::companyName(db, iCoyCode).value_or(QString()));
    LinesTable.setIndexName(QStringLiteral("REQNOCOY"));
    ReqTable.setIndexName(QStringLiteral("COYCODE"));
    ReqTable.setRange(iCoyCode);
    ReqTable.open();
    ReqTable.first();
    setMode(Mode::Browsing);
    DisplayRequisition();
}

// Only work on a line holds the window open. A requisition being added or edited does not, and its
// entries are dropped if the window is closed.
bool TRequisitionForm::formCanClose() { return m_mode != Mode::AddingLine && m_mode != Mode::EditingLine; }

bool TRequisitionForm::hasRequisition() const { return ReqTable.isOpen() && !ReqTable.isEmpty(); }

// Sets the state of the controls from the mode and from whether there is a requisition, and leaves
// the contents of the edits alone. DisplayRequisition() calls it again with the same mode, because
// the second condition may have changed since.
void TRequisitionForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    const bool reqWork = mode == Mode::AddingRequisition || mode == Mode::EditingRequisition;
    const bool lineWork = mode == Mode::AddingLine || mode == Mode::EditingLine;
    const bool withRequisition = hasRequisition();
    // Search and the navigator are off during an entry so that the current row stays put: the save
    // handlers take their record number from it.
    for (QWidget *w : std::initializer_list<QWidget *>{SearchBtn, AddBtn, EditBtn, DeleteBtn, DBNavigator1, PrintBtn})
        w->setEnabled(browsing);
    // A line belongs to a requisition: the line buttons wait for one.
    for (QPushButton *b : {AddLineBtn, EditLineBtn, DeleteLineBtn})
        b->setEnabled(browsing && withRequisition);
    LinesGrid->setEnabled(browsing);
    SaveBtn->setEnabled(reqWork);
    CancelBtn->setEnabled(reqWork);
    // Report and Exit stay available while a requisition is being added or edited; only line work
    // turns them off.
    ReportBtn->setEnabled(!lineWork);
    ExitBtn->setEnabled(!lineWork);
    ReqGroup->setEnabled(reqWork);
    DetailsGroup->setEnabled(lineWork);
    // A line can be saved only once its code has been found. codeChanged() repeats this test as
    // the code is typed, so the two must agree.
    LineSaveBtn->setEnabled(lineWork && m_itemFound);
    LineCancelBtn->setEnabled(lineWork);
    CaptionPanel->setVisible(lineWork);
    CaptionPanel->setText(mode == Mode::EditingLine ? QStringLiteral("Editing requisition item.")
                                                    : QStringLiteral("Adding to requisition."));
    // While a requisition is being added, LinesTable still holds the lines of the one shown
    // before, so the grid and the panel are hidden until it has been saved.
    const bool showLines = withRequisition && mode != Mode::AddingRequisition;
    LinesGrid->setVisible(showLines);
    DetailsGroup->setVisible(showLines);
    for (QPushButton *b : {AddLineBtn, EditLineBtn, DeleteLineBtn})
        b->setVisible(showLines);
}

void TRequisitionForm::DisplayRequisition()
{
    // Reached for a company without requisitions and after the last one is deleted. Closing
    // LinesTable drops the old lines, and setMode() then hides the grid and disables the line
    // buttons.
    if (!hasRequisition()) {
        ReqNoEdit->clear();
        WhoEdit->clear();
        ReasonEdit->clear();
        DatePicker->setDate(QDate::currentDate());
        DrawDownCheck->setChecked(false);
        LinesTable.close();
        setMode(m_mode);
        return;
    }
    ReqNoEdit->setText(ReqTable.str(QStringLiteral("REQNO")).trimmed());
    WhoEdit->setText(ReqTable.str(QStringLiteral("WHOFOR")).trimmed());
    ReasonEdit->setText(ReqTable.str(QStringLiteral("REASON")).trimmed());
    DatePicker->setDate(ReqTable.date(QStringLiteral("REQDATE")));
    DrawDownCheck->setChecked(ReqTable.integer(QStringLiteral("DRAWDOWN")) == 1);
    // The lines are closed, ranged on the current requisition's key and opened again, so the grid
    // never mixes two requisitions.
    LinesTable.close();
    LinesTable.setRange(ReqTable.str(QStringLiteral("REQNOCOY")).trimmed());
    LinesTable.open();
    LinesTable.first();
    // The mode is kept, but the buttons are set again: after a company's first requisition is
    // saved, this is where the line buttons have a row to work on.
    setMode(m_mode);
    showLine();
}

// Copies the current line into the panel, with the quantity to two places, so 2.5 shows as 2.50.
// With no line the code is cleared and the quantity reads 0.00.
void TRequisitionForm::showLine()
{
    if (!LinesTable.isOpen() || LinesTable.isEmpty()) {
        StockCodeEdit->clear();
        QuantityEdit->setText(ui::formatNumber(0.0, QStringLiteral("0.00")));
        return;
    }
    StockCodeEdit->setText(LinesTable.str(QStringLiteral("MATCODE")).trimmed());
    QuantityEdit->setText(ui::formatNumber(LinesTable.num(QStringLiteral("QUANTITY")), QStringLiteral("0.00")));
}

// Looks the typed code up and keeps the answer in m_itemFound, on which the panel's Save depends.
// An empty code is not looked up and counts as not found.
void TRequisitionForm::codeChanged()
{
    const QString code = StockCodeEdit->text().trimmed();
    const auto item = code.isEmpty() ? std::nullopt : stock::findItemByCode(ReqTable.database(), iCoyCode, code);
    m_itemFound = item.has_value();
    const bool lineWork = m_mode == Mode::AddingLine || m_mode == Mode::EditingLine;
    if (item) {
        ItemDescLabel->setText(item->desc);
        // The warning does not stop the entry: a discontinued item still counts as found, so Save
        // stays enabled. While browsing, such a line is shown without a message.
        if (!item->active && lineWork)
            ui::information(QStringLiteral("This item has been discontinued!"), 1);
    } else {
        // An empty code leaves the label blank while browsing but gives the message during line
        // work; a code that is not found gives it in either case.
        ItemDescLabel->setText(code.isEmpty() && !lineWork ? QString() : QStringLiteral("Could not find that stock item."));
    }
    LineSaveBtn->setEnabled(lineWork && m_itemFound);
}

void TRequisitionForm::SearchBtnClick()
{
    TRequisitionListForm list(this);
    list.iCoyCode = iCoyCode;
    list.SelectBtn->setEnabled(true);
    if (ui::runModal(&list) != ui::mrOk)
        return;
    ReqNoEdit->setText(list.CodeHolder);
    // The list returns the number alone; the key adds the company, as REQNOCOY holds both.
    if (ReqTable.locate(QStringLiteral("REQNOCOY"), data::requisitionKey(list.CodeHolder, iCoyCode)))
        DisplayRequisition();
}

void TRequisitionForm::AddBtnClick()
{
    db::Error error;
    // The number is taken before the mode changes, so a failure leaves the window browsing with
    // its requisition still shown. Once taken, Cancel does not give it back.
    const auto number = data::takeStockOrderNumber(ReqTable.database(), iCoyCode, &error);
    if (!number) {
        stock::told(data::Outcome::failed(error, ordering::requisitionNotSavedText()));
        return;
    }
    setMode(Mode::AddingRequisition);
    // The number 57, for example, is shown as REQ-57.
    ReqNoEdit->setText(data::requisitionNumber(*number));
    WhoEdit->clear();
    ReasonEdit->clear();
    DatePicker->setDate(QDate::currentDate());
    DrawDownCheck->setChecked(false);
    WhoEdit->setFocus();
}

void TRequisitionForm::EditBtnClick()
{
    if (!hasRequisition()) {
        ui::information(QStringLiteral("Nothing to edit."));
        return;
    }
    setMode(Mode::EditingRequisition);
    WhoEdit->setFocus();
}

void TRequisitionForm::SaveBtnClick()
{
    if (m_mode != Mode::AddingRequisition && m_mode != Mode::EditingRequisition)
        return;
    ordering::RequisitionEntry entry;
    entry.reqNo = ReqNoEdit->text();
    entry.whoFor = WhoEdit->text();
    entry.reason = ReasonEdit->text();
    entry.reqDate = DatePicker->date();
    entry.drawDown = DrawDownCheck->isChecked();
    // Record number 0 stands for a new requisition; an edit passes the current row's number, which
    // cannot have moved because the navigator is off.
    const qint64 recNo = m_mode == Mode::EditingRequisition ? ReqTable.recNo() : 0;
    const data::Outcome outcome = ordering::saveRequisition(ReqTable.database(), iCoyCode, recNo, entry);
    // After a failure the mode and the edits stay as they are, so the user can correct the entry
    // and save again.
    if (!stock::told(outcome))
        return;
    // The table goes to the saved row while the mode is still an entry mode, so a scroll it raises
    // is ignored and the edits are filled once, by the call below.
    ReqTable.refreshAt(outcome.recNo);
    setMode(Mode::Browsing);
    DisplayRequisition();
}

// Drops what was typed by filling the edits from the current row again. After a cancelled Add that
// is the requisition shown before it.
void TRequisitionForm::CancelBtnClick()
{
    setMode(Mode::Browsing);
    DisplayRequisition();
}

void TRequisitionForm::DeleteBtnClick()
{
    if (!hasRequisition()) {
        ui::information(ordering::requisitionNotDeletedText());
        return;
    }
    // The requisition may have drawn stock down: its deletion gives that back, so it asks first.
    if (!ui::confirm(ordering::deleteRequisitionQuestion()))
        return;
    // The table is read again whatever the outcome, so the window shows what the database holds;
    // if no requisition remains, DisplayRequisition() clears the edits.
    stock::told(ordering::deleteRequisition(ReqTable.database(), iCoyCode, ReqTable.recNo()));
    ReqTable.refresh();
    DisplayRequisition();
}

void TRequisitionForm::AddLineBtnClick()
{
    if (!hasRequisition())
        return;
    setMode(Mode::AddingLine);
    StockCodeEdit->clear();
    // Clearing an edit that is already empty raises no signal, so the lookup is called directly.
    // It must follow setMode(), since the message and the state of Save depend on the line mode.
    codeChanged();
    QuantityEdit->setText(QStringLiteral("0"));
    StockCodeEdit->setFocus();
}

void TRequisitionForm::EditLineBtnClick()
{
    if (!LinesTable.isOpen() || LinesTable.isEmpty()) {
        ui::information(QStringLiteral("Nothing to edit."));
        return;
    }
    setMode(Mode::EditingLine);
    // The code is already in the edit, so no signal comes; the lookup is run again under the new
    // mode, which is what brings up the warning for a discontinued item.
    codeChanged();
    QuantityEdit->setFocus();
}

void TRequisitionForm::DeleteLineBtnClick()
{
    if (!LinesTable.isOpen() || LinesTable.isEmpty()) {
        ui::information(QStringLiteral("Nothing to delete."));
        return;
    }
    // Unlike the deletion of a whole requisition, this one asks no question first.
    stock::told(ordering::deleteRequisitionLine(ReqTable.database(), iCoyCode, LinesTable.recNo()));
    // The requisition stays current and its row is read again; DisplayRequisition() then reopens
    // the lines, which takes the deleted one out of the grid.
    ReqTable.rereadCurrent();
    DisplayRequisition();
}

void TRequisitionForm::LineSaveBtnClick()
{
    if (m_mode != Mode::AddingLine && m_mode != Mode::EditingLine)
        return;
    // Record number 0 stands for a new line, as it does for a requisition.
    const qint64 lineRecNo = m_mode == Mode::EditingLine ? LinesTable.recNo() : 0;
    // Code and quantity are passed as typed; nothing is parsed here, and a failed outcome keeps
    // the panel open with the entry in it.
    const data::Outcome outcome = ordering::saveRequisitionLine(ReqTable.database(), iCoyCode, ReqTable.recNo(), lineRecNo,
                                                                StockCodeEdit->text(), QuantityEdit->text());
    if (!stock::told(outcome))
        return;
    setMode(Mode::Browsing);
    // Puts the grid on the saved line, new or changed; showLine() then replaces the typed text
    // with the stored values.
    LinesTable.refreshAt(outcome.recNo);
    showLine();
}

void TRequisitionForm::LineCancelBtnClick()
{
    setMode(Mode::Browsing);
    showLine();
}

void TRequisitionForm::ItemBtnClick()
{
    const bool lineWork = m_mode == Mode::AddingLine || m_mode == Mode::EditingLine;
    const stock::PickedItem picked = stock::pickStockItem(this, iCoyCode, lineWork);
    // Setting the text is enough: codeChanged() follows from the signal and shows the description.
    // Outside line work the pick is ignored, so the line on show is not altered.
    if (picked.bSelected && lineWork)
        StockCodeEdit->setText(picked.CodeHolder);
}

void TRequisitionForm::PrintBtnClick()
{
    // Tested first, so that no report is built when a preview with this caption is already open.
    if (report::previewIsOpen(TRequisition::caption())) {
        ui::information(QStringLiteral("The preview is already active.  Reselect it."), 2);
        return;
    }
    TRequisition printed;
    printed.iCoyCode = iCoyCode;
    // Print is enabled only while browsing, so the number in the edit is not that of an unsaved
    // requisition.
    printed.sReqNum = ReqNoEdit->text();
    printed.preview(this);
}

// The dialog gets the company and nothing else, and no table is read again after it, so a
// requisition being entered stays as it was.
void TRequisitionForm::ReportBtnClick()
{
    TRequisitionsDiaForm dialog(this);
    dialog.iCoyCode = iCoyCode;
    ui::runModal(&dialog);
}
