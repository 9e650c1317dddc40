/*
 * Turns an item's price-break row into editable fields and back. A break that does not exist has a
 * zero quantity, and that zero steers the flow: readPriceBreaks loads it, TPriceBreaksForm hides
 * the matching price, and changePriceBreaks leaves that price alone. TNewPriceBreaksForm collects
 * prices, quantities and a count, and createPriceBreaks turns the count into those zeros. The
 * opener must set context and sMatCode before showing either form, since they select the row to
 * read or insert. Saves and deletes come back as an Outcome, and a form stays open when one does
 * not succeed.
 */
#include "PriceBreaks.h"

#include "OutcomeMessage.h"

#include "data/UnitOfWork.h"

#include "platform/db/RowAccess.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"

#include <cmath>

namespace stock {

using data::Outcome;

// There are three outcomes to tell apart: failed set with the error, recNo 0 for an item without a
// row, or a filled row. A failed read also has recNo 0, so test failed first where the difference
// matters. NULL columns read as 0, the same as a break that is not there.
PriceBreakRow readPriceBreaks(const db::Database &db, int coyCode, const QString &prodCode)
{
    PriceBreakRow out;
    QList<QVariantMap> rows;
    if (!db::selectRows(db,
                        QStringLiteral("SELECT ROWID AS RECNO, AUTOORDER, RRP, PRICE1, BREAK1, PRICE2, BREAK2, PRICE3 FROM PENROCKSPL "
                                       "WHERE COYCODE = :iCoyCode AND PRODCODE = :sCode ORDER BY ROWID LIMIT 1"),
                        {{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("sCode"), prodCode}}, rows)) {
        out.failed = true;
        out.error = db.lastError();
        return out;
    }
    if (rows.isEmpty())
        return out;
    const QVariantMap &r = rows.first();
    out.recNo = r.value(QStringLiteral("RECNO")).toLongLong();
    out.autoOrder = r.value(QStringLiteral("AUTOORDER")).toInt();
    out.rrp = r.value(QStringLiteral("RRP")).toDouble();
    out.price1 = r.value(QStringLiteral("PRICE1")).toDouble();
    out.break1 = r.value(QStringLiteral("BREAK1")).toDouble();
    out.price2 = r.value(QStringLiteral("PRICE2")).toDouble();
    out.break2 = r.value(QStringLiteral("BREAK2")).toDouble();
    out.price3 = r.value(QStringLiteral("PRICE3")).toDouble();
    return out;
}

QString bucketPricingSetText()
{
    return QStringLiteral("This item already has bucket pricing set. Clear that before setting up volume discounts.");
}

QString notSavedPricesText() { return QStringLiteral("Could not save price(s).  Try again."); }

// The row as it was read decides what is written, not the prices passed in. With price1 5, break1
// 10 and break2 0, PRICE1 and PRICE2 are updated and the price3 argument is ignored. The break
// quantities are not changed here.
Outcome changePriceBreaks(const db::Database &db, const PriceBreakRow &row, double price1, double price2, double price3)
{
    QVariantMap values;
    if (row.price1 != 0)
        values.insert(QStringLiteral("PRICE1"), price1);
    if (row.break1 != 0)
        values.insert(QStringLiteral("PRICE2"), price2);
    if (row.break2 != 0)
        values.insert(QStringLiteral("PRICE3"), price3);
    // With no price to set there is nothing to update, and the call counts as done.
    if (values.isEmpty())
        return Outcome::done(row.recNo);
    if (!db::updateRow(db, QStringLiteral("PENROCKSPL"), row.recNo, values))
        return Outcome::failed(db.lastError(), notSavedPricesText());
    return Outcome::done(row.recNo);
}

// The two tests answer different questions: the first refuses when the company has no price-break
// row for any item, the second fails when this item has none. A recNo of 0 stops before deleteRow
// is called.
Outcome deletePriceBreaks(const db::Database &db, int coyCode, const PriceBreakRow &row)
{
    return data::postTogether(db, [&]() -> Outcome {
        if (!db::selectRow(db, QStringLiteral("SELECT PRODCODE FROM PENROCKSPL WHERE COYCODE = :iCoyCode LIMIT 1"),
                           {{QStringLiteral("iCoyCode"), coyCode}}))
            return Outcome::refused(QStringLiteral("Nothing to delete."));
        if (row.recNo == 0 || !db::deleteRow(db, QStringLiteral("PENROCKSPL"), row.recNo))
            return Outcome::failed(db.lastError(), QStringLiteral("Price break was not deleted."));
        return Outcome::done();
    });
}

// The check for an existing row and the insert sit in the same postTogether callback, and the item
// is read afresh there instead of relying on what the form knew when it opened.
Outcome createPriceBreaks(const db::Database &db, int coyCode, const NewPriceBreaks &breaks)
{
    return data::postTogether(db, [&]() -> Outcome {
        // Another desktop may have given the item its row meanwhile: one row per item.
        const PriceBreakRow existing = readPriceBreaks(db, coyCode, breaks.prodCode);
        if (existing.failed)
            return Outcome::failed(existing.error, notSavedPricesText());
        // A row with a non-zero AUTOORDER gets the message that tells the user what to clear
        // first; an ordinary price-break row gets the general message that the prices were not
        // saved.
        if (existing.recNo != 0)
            return Outcome::refused(existing.autoOrder != 0 ? bucketPricingSetText() : notSavedPricesText());
        QVariantMap values{{QStringLiteral("COYCODE"), coyCode},     {QStringLiteral("PRODCODE"), breaks.prodCode},
                           {QStringLiteral("PRICE1"), breaks.price1}, {QStringLiteral("RRP"), breaks.rrp},
                           {QStringLiteral("AUTOORDER"), 0}};
        // The count decides which breaks are stored, whatever else the caller filled in. Count 2
        // with quantity2 10 and quantity3 11 stores BREAK1 10 and BREAK2 0, so the third break
        // reads as absent. With count 1, BREAK2 and PRICE3 are not among the values at all, and a
        // NULL there would read back as 0.
        if (breaks.count < 2) {
            values.insert(QStringLiteral("BREAK1"), 0);
            values.insert(QStringLiteral("PRICE2"), 0.0);
        } else {
            values.insert(QStringLiteral("BREAK1"), breaks.quantity2);
            values.insert(QStringLiteral("PRICE2"), breaks.price2);
            if (breaks.count < 3) {
                values.insert(QStringLiteral("BREAK2"), 0);
                values.insert(QStringLiteral("PRICE3"), 0.0);
            } else {
                values.insert(QStringLiteral("BREAK2"), breaks.quantity3);
                values.insert(QStringLiteral("PRICE3"), breaks.price3);
            }
        }
        qint64 recNo = 0;
        if (!db::insertRow(db, QStringLiteral("PENROCKSPL"), values, &recNo))
            return Outcome::failed(db.lastError(), notSavedPricesText());
        return Outcome::done(recNo);
    });
}

}  // namespace stock

namespace {

QString breakText(double quantity) { return QString::number(qint64(std::llround(quantity))) + QStringLiteral(" + :"); }

}  // namespace

// ---- changing an item's breaks

TPriceBreaksForm::TPriceBreaksForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Price breaks"));
    setBackground(ui::colours::wheat());
    resize(560, 220);
    QFormLayout *fields = addFields();
    Break1Label = new QLabel(this);
    Break1Label->setObjectName(QStringLiteral("Break1Label"));
    Break2Label = new QLabel(this);
    Break2Label->setObjectName(QStringLiteral("Break2Label"));
    Break3Label = new QLabel(this);
    Break3Label->setObjectName(QStringLiteral("Break3Label"));
    Price1Edit = new ui::NumberEdit(this);
    Price1Edit->setObjectName(QStringLiteral("Price1Edit"));
    Price2Edit = new ui::NumberEdit(this);
    Price2Edit->setObjectName(QStringLiteral("Price2Edit"));
    Price3Edit = new ui::NumberEdit(this);
    Price3Edit->setObjectName(QStringLiteral("Price3Edit"));
    fields->addRow(Break1Label, Price1Edit);
    fields->addRow(Break2Label, Price2Edit);
    fields->addRow(Break3Label, Price3Edit);
    highlightOnFocus({Price1Edit, Price2Edit, Price3Edit});
    auto *buttons = addRow();
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { close(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); });
}

// Loads the row on the first activation only. Reading it again whenever the window regains focus
// would overwrite prices the user has typed but not saved.
void TPriceBreaksForm::formActivate(bool first)
{
    if (!first)
        return;
    m_row = stock::readPriceBreaks(context.database, context.iCoyCode, sMatCode);
    // A failed read lands here too, since it leaves recNo at 0. The row's prices and quantities
    // are then 0 as well, so the calls below hide the three price fields.
    if (m_row.recNo == 0) {
        ui::information(QStringLiteral("Something wrong.  Could not find that product code."));
        SaveBtn->setEnabled(false);
    }
    // A hidden edit is not given a value. SaveBtnClick still passes its value on, which does no
    // harm because changePriceBreaks tests the same fields of m_row and skips that price.
    const auto show = [](QLabel *label, ui::NumberEdit *edit, bool shown, const QString &text, double price) {
        label->setText(shown ? text : QString());
        edit->setVisible(shown);
        if (shown)
            edit->setValue(price);
    };
    // The conditions must stay in step with those in changePriceBreaks. The first break has no
    // stored quantity, so its price decides and its caption starts at 1; the others depend on
    // BREAK1 and BREAK2, where BREAK1 belongs to price2 and BREAK2 to price3.
    show(Break1Label, Price1Edit, m_row.price1 != 0, breakText(1), m_row.price1);
    show(Break2Label, Price2Edit, m_row.break1 != 0, breakText(m_row.break1), m_row.price2);
    show(Break3Label, Price3Edit, m_row.break2 != 0, breakText(m_row.break2), m_row.price3);
}

void TPriceBreaksForm::SaveBtnClick()
{
    if (m_row.recNo == 0)
        return;
    const data::Outcome out =
        stock::changePriceBreaks(context.database, m_row, Price1Edit->value(), Price2Edit->value(), Price3Edit->value());
    if (!out) {
        ui::error(out.text());
        return;
    }
    close();
}

// Works on the row number read at first activation. When told returns false the form stays open,
// so the user can still cancel.
void TPriceBreaksForm::DeleteBtnClick()
{
    const data::Outcome out = stock::deletePriceBreaks(context.database, context.iCoyCode, m_row);
    if (!stock::told(out))
        return;
    close();
}

// ---- creating an item's breaks

TNewPriceBreaksForm::TNewPriceBreaksForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("New price breaks"));
    setBackground(ui::colours::wheat());
    resize(600, 260);
    auto *countRow = addRow();
    CountSpin = add(countRow, QStringLiteral("How many price breaks?"), QStringLiteral("CountSpin"), new QSpinBox(this));
    CountSpin->setRange(1, 3);
    CountSpin->setValue(1);
    countRow->addStretch();

    // Builds one break's row of widgets. The pointers are taken by reference so that the form's
    // members are set, and the row is returned so that a quantity spin can be added after the
    // price. The stretch therefore comes last, added by the code that called this.
    const auto line = [this](QLabel *&caption, const QString &captionText, const QString &captionName, QLabel *&label,
                             const QString &labelName, ui::NumberEdit *&edit, const QString &editName) {
        auto *row = addRow();
        caption = addLabel(row, captionText, captionName);
        caption->setMinimumWidth(90);
        label = addLabel(row, {}, labelName);
        label->setMinimumWidth(60);
        edit = add(row, {}, editName, new ui::NumberEdit(this));
        return row;
    };
    line(FirstLabel, QStringLiteral("First break"), QStringLiteral("FirstLabel"), Break1Label, QStringLiteral("Break1Label"),
         Price1Edit, QStringLiteral("Price1Edit"))
        ->addStretch();
    auto *second = line(SecondLabel, QStringLiteral("Second break"), QStringLiteral("SecondLabel"), Break2Label,
                        QStringLiteral("Break2Label"), Price2Edit, QStringLiteral("Price2Edit"));
    Qty2Spin = add(second, {}, QStringLiteral("Qty2Spin"), new QSpinBox(this));
    Qty2Spin->setRange(1, 100);
    second->addStretch();
    auto *third = line(ThirdLabel, QStringLiteral("Third break"), QStringLiteral("ThirdLabel"), Break3Label,
                       QStringLiteral("Break3Label"), Price3Edit, QStringLiteral("Price3Edit"));
    Qty3Spin = add(third, {}, QStringLiteral("Qty3Spin"), new QSpinBox(this));
    Qty3Spin->setRange(1, 500);
    third->addStretch();
    highlightOnFocus({Price1Edit, Price2Edit, Price3Edit});

    auto *buttons = addRow();
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { close(); });

    // Connected after the widgets exist: the handlers reach across rows, and Qty2Spin's handler
    // uses Qty3Spin, which is created later than Qty2Spin. The range and value calls above thus
    // run without triggering them.
    connect(CountSpin, &QSpinBox::valueChanged, this, [this](int count) { countChanged(count); });
    // Moving the second quantity resets the third to one above it, even if the user had set the
    // third: 10 gives 11. The top value, 100, gives 101, well inside the third spin's range of
    // 500. The third quantity can then be changed without touching the second.
    connect(Qty2Spin, &QSpinBox::valueChanged, this, [this](int quantity) {
        Break2Label->setText(QString::number(quantity) + QStringLiteral("+ :"));
        Qty3Spin->setValue(quantity + 1);
    });
    connect(Qty3Spin, &QSpinBox::valueChanged, this,
            [this](int quantity) { Break3Label->setText(QString::number(quantity) + QStringLiteral("+ :")); });
    Price1Edit->setText(QStringLiteral("0.00"));
    Break1Label->setText(QStringLiteral("1+"));
    // CountSpin got its value before the signal was connected, so the layout for one break is
    // applied by hand.
    countChanged(1);
}

// Brings the rows in line with the number of breaks and resets the fields that come into or go out
// of use. It runs on each change of the count, so what was typed may be replaced.
void TNewPriceBreaksForm::countChanged(int count)
{
    const auto showSecond = [this](bool shown) {
        for (QWidget *w : std::initializer_list<QWidget *>{SecondLabel, Break2Label, Price2Edit, Qty2Spin})
            w->setVisible(shown);
    };
    const auto showThird = [this](bool shown) {
        for (QWidget *w : std::initializer_list<QWidget *>{ThirdLabel, Break3Label, Price3Edit, Qty3Spin})
            w->setVisible(shown);
    };
    if (count <= 1) {
        showSecond(false);
        showThird(false);
        Price2Edit->clear();
        Price3Edit->clear();
    } else if (count == 2) {
        showSecond(true);
        // A first price already entered is kept, and just an empty one becomes 0.00. The second
        // price and quantity start over, so going back from 3 to 2 discards what was entered for
        // them.
        Price1Edit->setText(Price1Edit->text().isEmpty() ? QStringLiteral("0.00") : Price1Edit->text());
        Price2Edit->setText(QStringLiteral("0.00"));
        Qty2Spin->setValue(2);
        // The caption is set directly because a spin box emits valueChanged only when its value
        // really changes; if it stood at 2 already, the handler would not run.
        Break2Label->setText(QStringLiteral("2+ :"));
        showThird(false);
        Price3Edit->clear();
    } else {
        // The second break keeps its price and quantity here, and the third starts one unit above
        // it: a second quantity of 10 gives 11 and the caption "11+ :".
        showSecond(true);
        showThird(true);
        Price3Edit->setText(QStringLiteral("0.00"));
        Qty3Spin->setValue(Qty2Spin->value() + 1);
        Break3Label->setText(QString::number(Qty3Spin->value()) + QStringLiteral("+ :"));
    }
}

void TNewPriceBreaksForm::SaveBtnClick()
{
    // Emptiness is tested before the value, so that a blank field and a zero price get their own
    // messages.
    if (Price1Edit->text().trimmed().isEmpty()) {
        ui::information(QStringLiteral("Please enter a value for the first price."));
        return;
    }
    // Refuses zero and negative prices; a first price of 0 would also make the row look as if it
    // had no first break when it is read back.
    if (!(Price1Edit->value() > 0)) {
        ui::information(QStringLiteral("First price must be greater than zero."));
        return;
    }
    stock::NewPriceBreaks breaks;
    breaks.prodCode = sMatCode;
    breaks.rrp = dRRP;
    // Fields of hidden breaks are copied along with the rest; the count tells createPriceBreaks
    // which of them to use.
    breaks.count = CountSpin->value();
    breaks.price1 = Price1Edit->value();
    breaks.price2 = Price2Edit->value();
    breaks.price3 = Price3Edit->value();
    breaks.quantity2 = Qty2Spin->value();
    breaks.quantity3 = Qty3Spin->value();
    const data::Outcome out = stock::createPriceBreaks(context.database, context.iCoyCode, breaks);
    if (!stock::told(out))
        return;
    close();
}
