/*
 * Lists one company's quotes, read a page at a time, and lets the user jump to a row or hand one
 * back. The grid and the navigator are tied to the same query and so share its current row; the
 * query opens on the first activation, because the opener sets the company after construction.
 * Both searches look the quote up in the table itself and then turn its row id into a position in
 * the list. The chosen values are copied into public members, so the opener can read them after
 * the query has closed.
 */
#include "LQCIQuoteLst.h"

#include "data/CompanyName.h"
#include "invoicing/RowLookup.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QApplication>

TClientQuoteSrchForm::TClientQuoteSrchForm(QWidget *parent)
    : ui::Form(parent), QuotesList(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Listing quotes for :  "));
    resize(720, 480);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Quote."), QStringLiteral("QUOTENO")).width(100);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("QUDESC")).width(250).widening();
    DBGrid1->addColumn(QStringLiteral(" Date"), QStringLiteral("QUDATE")).width(90);
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("QUAMOUNT")).mask(QStringLiteral("0.00")).width(90);
    DBGrid1->addColumn(QStringLiteral("Client Code"), QStringLiteral("CLICODE")).width(70);
    DBGrid1->setPagedQuery(&QuotesList);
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
    DBNavigator1->setPagedQuery(&QuotesList);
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
    // The order by row id within the company is what moveToRow() builds on: it counts the smaller
    // row ids to get a position. Another sort order here would make both searches land on the
    // wrong row.
    QuotesList.setSql(QStringLiteral("Q.rowid AS RECNO, Q.QUOTENO, Q.QUDESC, Q.QUDATE, Q.QUAMOUNT, Q.CLICODE"),
                      QStringLiteral("LQQUOTES Q WHERE Q.COYCODE = :iCoyCode"), QStringLiteral("Q.COYCODE, Q.rowid"));
}

void TClientQuoteSrchForm::formActivate(bool first)
{
    // Later activations must not bind and open the query again, as that would cost the user the
    // current row and reset the date chosen.
    if (!first)
        return;
    bSelected = false;
    setWindowTitle(QStringLiteral("Listing quotes for :  ")
                   + data::companyName(QuotesList.database(), iCoyCode).value_or(QString()));
    DatePicker->setDate(QDate::currentDate());
    QuotesList.clearBindings();
    QuotesList.bind(QStringLiteral("iCoyCode"), iCoyCode);
    if (!QuotesList.open())
        ui::error(QuotesList.lastError().cause(), 1);
    CloseBtn->setDefault(true);
}

void TClientQuoteSrchForm::NumberBtnClick()
{
    // The number has to match in full once trimmed. One that is not found leaves the current row
    // where it is and shows no message; the date search behaves the same way.
    const QString number = NumberEdit->text().trimmed();
    if (number.isEmpty() || !QuotesList.isOpen())
        return;
    const auto found = invoicing::RowLookup::first(QuotesList.database(), QStringLiteral("LQQUOTES"), {QStringLiteral("QUOTENO")},
                                                   QStringLiteral("COYCODE = ? AND QUOTENO = ?"), {iCoyCode, number});
    if (found)
        moveToRow(found->recNo());
}

void TClientQuoteSrchForm::DateBtnClick()
{
    if (!QuotesList.isOpen())
        return;
    const auto found = invoicing::RowLookup::first(QuotesList.database(), QStringLiteral("LQQUOTES"), {QStringLiteral("QUOTENO")},
                                                   QStringLiteral("COYCODE = ? AND QUDATE = ?"),
                                                   {iCoyCode, DatePicker->date()});
    if (found)
        moveToRow(found->recNo());
}

// The row found goes in sight: as many rows come before it as the company has written before.
void TClientQuoteSrchForm::moveToRow(qint64 recNo)
{
    // With row ids 4, 9 and 15 in the list, a search that finds 15 counts two smaller ones and
    // moves to position 2, the third row when counting from zero.
    QuotesList.moveTo(QuotesList.countWhere(QStringLiteral("Q.rowid < :recNo"), {{QStringLiteral("recNo"), recNo}}));
}

void TClientQuoteSrchForm::SelectBtnClick()
{
    // With an empty list the window still closes with mrOk, so the opener has to go by bSelected
    // and not by the result of the dialog.
    if (QuotesList.isOpen() && !QuotesList.isEmpty()) {
        bSelected = true;
        sQuoteNo = QuotesList.str(QStringLiteral("QUOTENO")).trimmed();
        sCliCode = QuotesList.str(QStringLiteral("CLICODE")).trimmed();
    }
    closeWith(ui::mrOk);
}

void TClientQuoteSrchForm::formClose() { QuotesList.close(); }
