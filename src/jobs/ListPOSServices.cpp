/*
 * Shows the company's booking reasons for choosing one. Each activation empties the result and
 * rereads the table, so a window that becomes active again starts without a choice, and Select
 * fills sServiceCode just before closing. iCoyCode must be set before the window is shown, since
 * it gives the range.
 */
#include "ListPOSServices.h"

#include "BookingReasons.h"
#include "POSService.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"

TListPOSServicesForm::TListPOSServicesForm(QWidget *parent)
    : ui::Form(parent), ServiceTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("HXSERVICE"))
{
    setWindowTitle(QStringLiteral("Select service."));
    resize(560, 420);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral(" Code"), QStringLiteral("SERVCODE")).width(150);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("SERVDESCR")).width(300).minWidth(300).widening();
    DBGrid1->setTable(&ServiceTable);
    DBGrid1->setRowBackground([](const ui::RowView &) { return ui::colours::moneyGreen(); });

    auto *buttons = addRow();
    NewServiceBtn = addButton(buttons, QStringLiteral("New service"), QStringLiteral("NewServiceBtn"),
                              [this] { NewServiceBtnClick(); });
    buttons->addStretch();
    SelectBtn = addButton(buttons, QStringLiteral("Select"), QStringLiteral("SelectBtn"), [this] { SelectBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { close(); });
    DBGrid1->pressOnDoubleClick(SelectBtn);
    // The company range that readList sets goes with this index, so it is chosen before the table
    // is first opened.
    ServiceTable.setIndexName(QStringLiteral("COYCODE"));
}

void TListPOSServicesForm::formActivate(bool first)
{
    Q_UNUSED(first)
    // Every activation: a reason added through "New service" is listed at once.
    sServiceCode.clear();
    setWindowTitle(QStringLiteral("Select service."));
    readList();
}

void TListPOSServicesForm::readList()
{
    // Closed first so that open() reads the rows anew under the range and filter, also when the
    // list is already open.
    ServiceTable.close();
    ServiceTable.setRange(iCoyCode);
    ServiceTable.setFilter(QStringLiteral("SERVTYPE = ?"), {jobs::kBookingReasonType});
    if (!ServiceTable.open())
        ui::error(ServiceTable.lastError().cause(), 1);
}

void TListPOSServicesForm::SelectBtnClick()
{
    // On an empty or unopened list this still closes with OK, leaving the code empty.
    sServiceCode = ServiceTable.isOpen() && !ServiceTable.isEmpty() ? ServiceTable.str(QStringLiteral("SERVCODE")).trimmed()
                                                                    : QString();
    closeWith(ui::mrOk);
}

void TListPOSServicesForm::NewServiceBtnClick()
{
    TPOSServiceForm reasons(this);
    reasons.iCoyCode = iCoyCode;
    // No reread is called here: when the reasons window closes, this one is activated again and
    // formActivate lists the rows.
    ui::runModal(&reasons);
}
