#include "LQCIQuoteLst.h"

#include "data/CompanyName.h"
#include "invoicing/RowLookup.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QApplication>

TClientQuoteSrchForm::TClientQuoteSrchForm(QWidget *parent)
    : ui::Form(parent), QuotesTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQQUOTES"))
{
    setWindowTitle(QStringLiteral("Listing quotes for :  "));
    resize(720, 480);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Quote."), QStringLiteral("QUOTENO")).width(100);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("QUDESC")).width(250).widening();
    DBGrid1->addColumn(QStringLiteral(" Date"), QStringLiteral("QUDATE")).width(90);
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("QUAMOUNT")).mask(QStringLiteral("0.00")).width(90);
    DBGrid1->addColumn(QStringLiteral("Client Code"), QStringLiteral("CLICODE")).width(70);
    DBGrid1->setTable(&QuotesTable);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setRowBackground([](const ui::RowView &row) {
        return row.position() % 2 == 0 ? ui::colours::skyBlue() : QApplication::palette().color(QPalette::Base);
    });
    DBGrid1->setRowForeground([](const ui::RowView &) { return QColor(Qt::black); });
    DBGrid1->setSelectedRowColours([](const ui::RowView &) {
        return ui::Grid::RowColours{ui::colours::selectedRow(), QApplication::palette().color(QPalette::Base)};
    });
    body()->setStretchFactor(DBGrid1, 1);
    auto *steps = addRow();
    DBNavigator1 = addNavigator(steps, QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&QuotesTable);
    steps->addStretch();

    auto *number = addRow();
    NumberEdit = addEdit(number, QStringLiteral("Quote Number :"), QStringLiteral("NumberEdit"));
    NumberEdit->setMaxLength(20);
    NumberBtn = addButton(number, QStringLiteral("Number"), QStringLiteral("NumberBtn"), [this] { NumberBtnClick(); });
    NumberBtn->setToolTip(QStringLiteral("Carry out search for number"));
    DatePicker = addDateEdit(number, QStringLiteral("Date :"), QStringLiteral("DatePicker"));
    DateBtn = addButton(number, QStringLiteral("Date"), QStringLiteral("DateBtn"), [this] { DateBtnClick(); });
    DateBtn->setToolTip(QStringLiteral("Carrry out search for date"));
    number->addStretch();

    auto *buttons = addRow();
    buttons->addStretch();
    SelectBtn = addButton(buttons, QStringLiteral("Select"), QStringLiteral("SelectBtn"), [this] { SelectBtnClick(); });
    CloseBtn = addButton(buttons, QStringLiteral("Close"), QStringLiteral("CloseBtn"), [this] { closeWith(ui::mrCancel); });
    CloseBtn->setDefault(true);
    QuotesTable.setIndexName(QStringLiteral("COYCODE"));
}

void TClientQuoteSrchForm::formActivate(bool first)
{
    if (!first)
        return;
    bSelected = false;
    setWindowTitle(QStringLiteral("Listing quotes for :  ")
                   + data::companyName(QuotesTable.database(), iCoyCode).value_or(QString()));
    DatePicker->setDate(QDate::currentDate());
    QuotesTable.setRange(iCoyCode);
    if (!QuotesTable.open())
        ui::error(QuotesTable.lastError().cause(), 1);
    CloseBtn->setDefault(true);
}

void TClientQuoteSrchForm::NumberBtnClick()
{
    const QString number = NumberEdit->text().trimmed();
    if (number.isEmpty() || !QuotesTable.isOpen())
        return;
    const auto found = invoicing::RowLookup::first(QuotesTable.database(), QStringLiteral("LQQUOTES"), {QStringLiteral("QUOTENO")},
                                                   QStringLiteral("COYCODE = ? AND QUOTENO = ?"), {iCoyCode, number});
    if (found)
        QuotesTable.refreshAt(found->recNo());
}

void TClientQuoteSrchForm::DateBtnClick()
{
    if (!QuotesTable.isOpen())
        return;
    const auto found = invoicing::RowLookup::first(QuotesTable.database(), QStringLiteral("LQQUOTES"), {QStringLiteral("QUOTENO")},
                                                   QStringLiteral("COYCODE = ? AND QUDATE = ?"),
                                                   {iCoyCode, DatePicker->date()});
    if (found)
        QuotesTable.refreshAt(found->recNo());
}

void TClientQuoteSrchForm::SelectBtnClick()
{
    if (QuotesTable.isOpen() && !QuotesTable.isEmpty()) {
        bSelected = true;
        sQuoteNo = QuotesTable.str(QStringLiteral("QUOTENO")).trimmed();
        sCliCode = QuotesTable.str(QStringLiteral("CLICODE")).trimmed();
    }
    closeWith(ui::mrOk);
}

void TClientQuoteSrchForm::formClose() { QuotesTable.close(); }
