/*
 * Shows a supplier's open orders and starts a replenishment run for that supplier. A change of the
 * supplier text goes through supplierChanged, which looks up the name and refills the grid by
 * readOrders. ReplenishBtnClick takes the order to extend from that grid and leaves the writing to
 * ordering::replenish. The reads and the run share the database held by OrdersQuery, and iCoyCode
 * must be set before the window is first activated.
 */
#include "ReplenishStock.h"

#include "OrderPosting.h"
#include "Replenishment.h"
#include "StkReplenishReport.h"
#include "StockOrder.h"
#include "SupplierReplenish.h"

#include "creditors/SupplierView.h"
#include "data/CompanyName.h"
#include "data/CreditorKeys.h"

#include "platform/db/RowAccess.h"
#include "platform/report/Preview.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "stock/OutcomeMessage.h"

#include <QGuiApplication>

TReplenishStockForm::TReplenishStockForm(QWidget *parent)
    : ui::Form(parent), OrdersQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Replenishing stock for :  "));
    setBackground(ui::colours::wheat());
    setHelpContext(1700);
    resize(640, 420);

    auto *supplier = addRow();
    SuppEdit = addEdit(supplier, QStringLiteral("Supplier :"), QStringLiteral("SuppEdit"));
    SuppEdit->setMaxLength(20);
    SuppBtn = addButton(supplier, QStringLiteral("..."), QStringLiteral("SuppBtn"), [this] { SuppBtnClick(); });
    SuppNameLabel = addLabel(supplier, QString(), QStringLiteral("SuppNameLabel"));
    supplier->setStretchFactor(SuppNameLabel, 1);
    highlightOnFocus({SuppEdit});
    StatusLabel = addLabel(body(), QStringLiteral("Current open orders"), QStringLiteral("StatusLabel"));

    OrdersGrid = addGrid(body(), QStringLiteral("OrdersGrid"));
    // The order number must stay in column 0, since ReplenishBtnClick and ReviewBtnClick read it
    // from there by position.
    OrdersGrid->addColumn(QStringLiteral("Order"), QStringLiteral("ORDERNO")).colours(ui::colours::moneyGreen());
    OrdersGrid->addColumn(QStringLiteral("Description"), QStringLiteral("DESC"))
        .width(240)
        .widening()
        .colours(ui::colours::moneyGreen());
    OrdersGrid->addColumn(QStringLiteral("Order value"), QStringLiteral("ORDAMOUNT"))
        .mask(QStringLiteral("0.00"))
        .width(90)
        .colours(ui::colours::skyBlue());
    OrdersGrid->addColumn(QStringLiteral("Date"), QStringLiteral("ORDDATE")).width(80).colours(ui::colours::moneyGreen());
    OrdersGrid->setQuery(&OrdersQuery);

    auto *buttons = addRow();
    ReplenishBtn = addButton(buttons, QStringLiteral("Replenish"), QStringLiteral("ReplenishBtn"), [this] { ReplenishBtnClick(); });
    ReviewBtn = addButton(buttons, QStringLiteral("Review order"), QStringLiteral("ReviewBtn"), [this] { ReviewBtnClick(); });
    ReportBtn = addButton(buttons, QStringLiteral("Report"), QStringLiteral("ReportBtn"), [this] { ReportBtnClick(); });
    RulesBtn = addButton(buttons, QStringLiteral("Set supplier rules"), QStringLiteral("RulesBtn"), [this] { RulesBtnClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    // Fires for typing as well as for setText, so a code from the picker or from formActivate
    // refreshes the name and the grid without further calls.
    connect(SuppEdit, &QLineEdit::textChanged, this, [this] { supplierChanged(); });
}

// The company is not known in the constructor, because the opener sets iCoyCode afterwards; the
// title and the first supplier are therefore read here. Later activations return at once, which
// keeps the supplier the user has chosen.
void TReplenishStockForm::formActivate(bool first)
{
    if (!first)
        return;
    const db::Database db = OrdersQuery.database();
    setWindowTitle(QStringLiteral("Replenishing stock for :  ") + data::companyName(db, iCoyCode).value_or(QString()));
    const auto firstSupplier = db::selectRow(
        db, QStringLiteral("SELECT SUPPCODE FROM LQSUPP WHERE COYNO = :iCoyCode ORDER BY rowid LIMIT 1"),
        {{QStringLiteral("iCoyCode"), iCoyCode}});
    SuppEdit->setText(firstSupplier ? firstSupplier->value(QStringLiteral("SUPPCODE")).toString().trimmed() : QString());
    // Called directly because setText sends no signal when the text stays the same. For a company
    // without suppliers the field goes from empty to empty, and the orders query would otherwise
    // not be opened.
    supplierChanged();
}

bool TReplenishStockForm::formCanClose() { return !m_busy; }

bool TReplenishStockForm::companyHasSuppliers() const
{
    return db::selectRow(OrdersQuery.database(), QStringLiteral("SELECT 1 FROM LQSUPP WHERE COYNO = :iCoyCode LIMIT 1"),
                         {{QStringLiteral("iCoyCode"), iCoyCode}})
        .has_value();
}

void TReplenishStockForm::supplierChanged()
{
    const QString code = SuppEdit->text().trimmed();
    if (code.isEmpty()) {
        SuppNameLabel->clear();
    } else if (companyHasSuppliers()) {
        // The lookup is by the complete key of company and code, so while a code is being typed
        // its unfinished forms show the "Cannot find" text unless they happen to be codes
        // themselves.
        const auto supplier = db::selectRow(OrdersQuery.database(),
                                            QStringLiteral("SELECT BUSNAME FROM LQSUPP WHERE SUPPCOY = :sSuppCoy"),
                                            {{QStringLiteral("sSuppCoy"), data::suppCoyKey(iCoyCode, code)}});
        SuppNameLabel->setText(supplier ? supplier->value(QStringLiteral("BUSNAME")).toString().trimmed()
                                        : QStringLiteral("Cannot find this supplier code."));
    }
    // The grid always holds the open orders of the code shown, so that a run never offers
    // another supplier's order.
    readOrders();
}

void TReplenishStockForm::readOrders()
{
    // DESC is quoted because it is an SQL keyword. The order by rowid matters too:
    // ReplenishBtnClick takes the last row as the latest open order.
    OrdersQuery.setSql(QStringLiteral("SELECT ORDERNO, \"DESC\", ORDAMOUNT, ORDDATE FROM STKORDER WHERE COYCODE = :sCoyCode "
                                      "AND STATUS <> :iStatus AND SUPPCODE = :sSuppCode ORDER BY rowid"));
    // Bound as text, since STKORDER keeps the company number as text; LQSUPP above is queried with
    // the integer.
    OrdersQuery.bind(QStringLiteral("sCoyCode"), QString::number(iCoyCode));
    OrdersQuery.bind(QStringLiteral("iStatus"), 1);
    OrdersQuery.bind(QStringLiteral("sSuppCode"), SuppEdit->text().trimmed());
    OrdersQuery.open();
}

// Calls must come in pairs, true and then false. Qt stacks override cursors, so a missing false
// would leave the wait cursor on and the window refusing to close.
void TReplenishStockForm::setRunning(bool running)
{
    m_busy = running;
    for (QPushButton *b : {ExitBtn, ReplenishBtn, ReviewBtn})
        b->setEnabled(!running);
    StatusLabel->setText(running ? QStringLiteral("Please wait..generating stock order.")
                                 : QStringLiteral("Current open orders."));
    if (running)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void TReplenishStockForm::SuppBtnClick()
{
    TSupplierViewForm picker(this);
    picker.iCoyNo = iCoyCode;
    picker.allowSelect(true);
    // Setting the text is enough, as textChanged then runs supplierChanged. Cancelling the picker
    // leaves the current supplier as it is.
    if (ui::runModal(&picker) == ui::mrOk)
        SuppEdit->setText(picker.sSelCode);
}

// Checks that need no writing come first: suppliers exist, a code is given, some item is due. The
// user is asked to confirm only after that, so the question isn't put when there is nothing to
// order.
void TReplenishStockForm::ReplenishBtnClick()
{
    if (!companyHasSuppliers()) {
        ui::information(ordering::noSuppliersText(), 2);
        return;
    }
    // Reset before the run and set again only on success, so runTotal() gives 0 after a run that
    // failed.
    m_runTotal = 0.0;
    const QString suppCode = SuppEdit->text().trimmed();
    if (suppCode.isEmpty()) {
        ui::information(ordering::selectSupplierText(), 2);
        return;
    }
    QList<ordering::ReplenishItem> items;
    db::Error error;
    // This list serves just to stop early with a message. It is not passed on; ordering::replenish
    // selects the items again for itself.
    if (!ordering::itemsToReplenish(OrdersQuery.database(), iCoyCode, suppCode, items, &error)) {
        stock::told(data::Outcome::failed(error, ordering::replenishAbortedText()));
        return;
    }
    if (items.isEmpty()) {
        ui::information(ordering::nothingToReplenishText(), 1);
        return;
    }
    ordering::ReplenishRun run;
    run.coyCode = iCoyCode;
    run.suppCode = suppCode;
    // With open orders 101 and 105 in the grid, 105 is offered. With an empty grid openOrderNo
    // stays empty, which tells replenish to create an order. Answering no ends here with nothing
    // written.
    const int openOrders = OrdersGrid->rowCount();
    if (openOrders > 0) {
        run.openOrderNo = OrdersGrid->cellText(openOrders - 1, 0).trimmed();
        if (!ui::confirm(QStringLiteral("Order to be used is  ") + run.openOrderNo + QStringLiteral(".")
                         + QStringLiteral(" Confirm?")))
            return;
    }
    setRunning(true);
    const ordering::ReplenishResult result = ordering::replenish(OrdersQuery.database(), run);
    // Ended before any message is shown, so that the message does not appear under a wait cursor
    // with the buttons still disabled.
    setRunning(false);
    m_orderNo = result.orderNo;
    if (result.outcome) {
        m_runTotal = result.runTotal;
        ui::information(ordering::replenishCreatedText() + result.orderNo);
    } else {
        stock::told(result.outcome);
    }
    // Done after a failure as well, so the grid shows what the database really holds.
    readOrders();
}

void TReplenishStockForm::ReviewBtnClick()
{
    if (!companyHasSuppliers())
        return;
    TStockOrderForm orders(this);
    orders.iCoyCode = iCoyCode;
    orders.sSuppCode = SuppEdit->text().trimmed();
    const int row = OrdersGrid->currentRow();
    // With no row selected currentRow is negative and the order window gets an empty order number.
    orders.sStkOrder = row >= 0 ? OrdersGrid->cellText(row, 0).trimmed() : QString();
    ui::runModal(&orders);
    // Orders may have been changed in the order window, and the next run picks its order from this
    // grid.
    readOrders();
}

void TReplenishStockForm::ReportBtnClick()
{
    if (!companyHasSuppliers())
        return;
    if (report::previewIsOpen(TStkReplenishReport::caption())) {
        ui::information(QStringLiteral("The preview is already active.  Reselect it."), 2);
        return;
    }
    TStkReplenishReport rpt;
    // The report gets the company alone; the supplier shown in the window does not narrow it.
    rpt.iCoyCode = iCoyCode;
    rpt.preview(this);
}

// The rules window receives the code and the name as they stand in this window. The orders are not
// read again afterwards, unlike after a review.
void TReplenishStockForm::RulesBtnClick()
{
    if (!companyHasSuppliers()) {
        ui::information(QStringLiteral("Please create a supplier record."), 2);
        return;
    }
    TSupplierReplenishForm rules(this);
    rules.iCoyNo = iCoyCode;
    rules.sSuppCode = SuppEdit->text();
    rules.sSuppLine = SuppNameLabel->text();
    ui::runModal(&rules);
}
