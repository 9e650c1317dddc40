#include "BucketPrices.h"

#include "ItemPickers.h"
#include "OutcomeMessage.h"

#include "data/UnitOfWork.h"

#include "platform/db/RowAccess.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <cmath>

namespace stock {

using data::Outcome;

namespace {

QString updateItemsText()
{
    return QStringLiteral("Could not update item discount prices.  Make sure no one else is using stock management.");
}

QVariantMap params(int coyCode, std::initializer_list<std::pair<QString, QVariant>> more = {})
{
    QVariantMap out{{QStringLiteral("iCoyCode"), coyCode}};
    for (const auto &p : more)
        out.insert(p.first, p.second);
    return out;
}

// The links of a discount of the company.
QList<QVariantMap> linksOf(const db::Database &db, int coyCode, int bucketCode, bool &failed)
{
    QList<QVariantMap> rows;
    failed = !db::selectRows(db,
                             QStringLiteral("SELECT ROWID AS RECNO, MATCODE FROM HXBUCKCODE WHERE COYCODE = :iCoyCode "
                                            "AND BUCKETCODE = :iBucket ORDER BY ROWID"),
                             params(coyCode, {{QStringLiteral("iBucket"), bucketCode}}), rows);
    return rows;
}

std::optional<qint64> itemRowOf(const db::Database &db, int coyCode, const QString &prodCode)
{
    const auto row = db::selectRow(db,
                                   QStringLiteral("SELECT ROWID AS RECNO FROM PENROCKSPL WHERE COYCODE = :iCoyCode "
                                                  "AND PRODCODE = :sCode ORDER BY ROWID LIMIT 1"),
                                   params(coyCode, {{QStringLiteral("sCode"), prodCode}}));
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("RECNO")).toLongLong();
}

}  // namespace

std::optional<int> wholeUnits(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || value != std::floor(value) || std::fabs(value) > 1e9)
        return std::nullopt;
    return int(value);
}

QString notWholeUnitsText() { return QStringLiteral("The number of units must be a whole number."); }

Outcome saveDiscount(const db::Database &db, int coyCode, bool adding, int bucketCode, const QString &unitsText, double price)
{
    const auto units = wholeUnits(unitsText);
    if (!units)
        return Outcome::refused(notWholeUnitsText(), 2);
    return data::postTogether(db, [&]() -> Outcome {
        int code = bucketCode;
        if (adding) {
            const auto top = db::selectRow(db, QStringLiteral("SELECT MAX(BUCKETCODE) AS TOP FROM HXBUCKPR"), {});
            code = (top ? top->value(QStringLiteral("TOP")).toInt() : 0) + 1;
            if (!db::insertRow(db, QStringLiteral("HXBUCKPR"),
                               {{QStringLiteral("COYCODE"), QString::number(coyCode)},
                                {QStringLiteral("BUCKETCODE"), code},
                                {QStringLiteral("QUANTITY"), double(*units)},
                                {QStringLiteral("PRICE"), price}}))
                return Outcome::failed(db.lastError(),
                                       QStringLiteral("Could not save this pricing set.  Is someone else accessing this record?"));
            return Outcome::done(code);
        }
        if (!db.write(QStringLiteral("UPDATE HXBUCKPR SET QUANTITY = ?, PRICE = ? WHERE COYCODE = ? AND BUCKETCODE = ?"),
                      {double(*units), price, QString::number(coyCode), code}))
            return Outcome::failed(db.lastError(),
                                   QStringLiteral("Could not save this pricing set.  Is someone else accessing this record?"));
        bool failed = false;
        const QList<QVariantMap> links = linksOf(db, coyCode, code, failed);
        if (failed)
            return Outcome::failed(db.lastError(), updateItemsText());
        for (const QVariantMap &link : links) {
            const QString matCode = link.value(QStringLiteral("MATCODE")).toString();
            const auto row = itemRowOf(db, coyCode, matCode);
            const bool ok = row ? db::updateRow(db, QStringLiteral("PENROCKSPL"), *row,
                                                {{QStringLiteral("PRICE1"), price}, {QStringLiteral("BREAK1"), *units}})
                                : db::insertRow(db, QStringLiteral("PENROCKSPL"),
                                                {{QStringLiteral("PRODCODE"), matCode},
                                                 {QStringLiteral("COYCODE"), coyCode},
                                                 {QStringLiteral("PRICE1"), price},
                                                 {QStringLiteral("BREAK1"), *units},
                                                 {QStringLiteral("MINSTOCK"), code},
                                                 {QStringLiteral("AUTOORDER"), 1}});
            if (!ok)
                return Outcome::failed(db.lastError(), updateItemsText());
        }
        return Outcome::done(code);
    });
}

Outcome removeDiscount(const db::Database &db, int coyCode, int bucketCode)
{
    return data::postTogether(db, [&]() -> Outcome {
        bool failed = false;
        const QList<QVariantMap> links = linksOf(db, coyCode, bucketCode, failed);
        if (failed)
            return Outcome::failed(db.lastError(), QString());
        for (const QVariantMap &link : links) {
            if (const auto row = itemRowOf(db, coyCode, link.value(QStringLiteral("MATCODE")).toString()))
                if (!db::deleteRow(db, QStringLiteral("PENROCKSPL"), *row))
                    return Outcome::failed(db.lastError(), QString());
        }
        for (const QVariantMap &link : links)
            if (!db::deleteRow(db, QStringLiteral("HXBUCKCODE"), link.value(QStringLiteral("RECNO")).toLongLong()))
                return Outcome::failed(db.lastError(), QString());
        if (!db.write(QStringLiteral("DELETE FROM HXBUCKPR WHERE COYCODE = ? AND BUCKETCODE = ?"),
                      {QString::number(coyCode), bucketCode}))
            return Outcome::failed(db.lastError(), QString());
        return Outcome::done();
    });
}

Outcome removeDiscountItem(const db::Database &db, int coyCode, qint64 linkRecNo, const QString &matCode)
{
    return data::postTogether(db, [&]() -> Outcome {
        const QString cannot = QStringLiteral("Could not delete the linked stock item!");
        if (!db::selectRow(db, QStringLiteral("SELECT PRODCODE FROM PENROCKSPL WHERE COYCODE = :iCoyCode LIMIT 1"), params(coyCode)))
            return Outcome::refused(cannot);
        if (const auto row = itemRowOf(db, coyCode, matCode))
            if (!db::deleteRow(db, QStringLiteral("PENROCKSPL"), *row))
                return Outcome::failed(db.lastError(), cannot);
        if (!db::deleteRow(db, QStringLiteral("HXBUCKCODE"), linkRecNo))
            return Outcome::failed(db.lastError(), QStringLiteral("Could not delete the selected item link!"));
        return Outcome::done();
    });
}

LinkCheck checkLinkCode(const db::Database &db, int coyCode, const QString &text)
{
    LinkCheck check;
    if (text.isEmpty())
        return check;
    const QString columns = QStringLiteral("SELECT MATDESC, MATPRICE FROM MATERIALS WHERE COYCODE = :iCoyCode AND ");
    auto row = db::selectRow(db, columns + QStringLiteral("MATCODE = :sCode"), params(coyCode, {{QStringLiteral("sCode"), text}}));
    if (!row)
        row = db::selectRow(db, columns + QStringLiteral("BARCODE = :sCode ORDER BY MATCODE LIMIT 1"),
                            params(coyCode, {{QStringLiteral("sCode"), text}}));
    if (!row)
        return check;
    check.found = true;
    check.desc = row->value(QStringLiteral("MATDESC")).toString().trimmed();
    check.price = row->value(QStringLiteral("MATPRICE")).toDouble();
    check.hasVolumeDiscounts = db::selectRow(db,
                                             QStringLiteral("SELECT PRODCODE FROM PENROCKSPL WHERE COYCODE = :iCoyCode AND "
                                                            "PRODCODE = :sCode AND AUTOORDER <> 1 LIMIT 1"),
                                             params(coyCode, {{QStringLiteral("sCode"), text}}))
                                   .has_value();
    return check;
}

Outcome linkDiscountItem(const db::Database &db, int coyCode, int bucketCode, const QString &text, double price, int units)
{
    return data::postTogether(db, [&]() -> Outcome {
        const LinkCheck item = checkLinkCode(db, coyCode, text);
        if (!item.found)
            return Outcome::refused(QStringLiteral("Could not find that stock item."));
        if (db::selectRow(db,
                          QStringLiteral("SELECT MATCODE FROM HXBUCKCODE WHERE COYCODE = :iCoyCode AND BUCKETCODE = :iBucket "
                                         "AND MATCODE = :sCode LIMIT 1"),
                          params(coyCode, {{QStringLiteral("iBucket"), bucketCode}, {QStringLiteral("sCode"), text}})))
            return Outcome::refused(QStringLiteral("This stock item has already been assigned to a multi-item discount."));
        if (itemRowOf(db, coyCode, text))
            return Outcome::refused(QStringLiteral(
                "The item has details assigned.  You cannot include it in a multi-item discount.  Clear the details first."));
        if (!db::insertRow(db, QStringLiteral("PENROCKSPL"),
                           {{QStringLiteral("COYCODE"), coyCode},
                            {QStringLiteral("PRODCODE"), text},
                            {QStringLiteral("RRP"), item.price},
                            {QStringLiteral("PRICE1"), price},
                            {QStringLiteral("BREAK1"), units},
                            {QStringLiteral("MINSTOCK"), bucketCode},
                            {QStringLiteral("AUTOORDER"), 1}}))
            return Outcome::failed(db.lastError(), QStringLiteral("Could not create multi-item discount price setting."));
        if (!db::insertRow(db, QStringLiteral("HXBUCKCODE"),
                           {{QStringLiteral("COYCODE"), coyCode},
                            {QStringLiteral("BUCKETCODE"), bucketCode},
                            {QStringLiteral("MATCODE"), text}}))
            return Outcome::failed(db.lastError(), QStringLiteral("Could not create item link."));
        return Outcome::done();
    });
}

}  // namespace stock

// ---- the discount window

TBucketPricesForm::TBucketPricesForm(QWidget *parent)
    : ui::Form(parent), DiscountsQuery(db::Database::forAlias(QStringLiteral("KDW"))),
      LinksQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Maintain multi-item discounts"));
    setBackground(ui::colours::wheat());
    resize(620, 460);
    DBNavigator1 = addNavigator(body(), QStringLiteral("DBNavigator1"));
    DBNavigator1->setQuery(&DiscountsQuery);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel = new QFormLayout(Panel1);
    UnitsEdit = add(panel, QStringLiteral("Number of units :"), QStringLiteral("UnitsEdit"), new ui::NumberEdit(Panel1));
    PriceEdit = add(panel, QStringLiteral("Discounted price :"), QStringLiteral("PriceEdit"), new ui::NumberEdit(Panel1));
    body()->addWidget(Panel1);
    highlightOnFocus({UnitsEdit, PriceEdit});
    ItemsGrid = addGrid(body(), QStringLiteral("ItemsGrid"));
    ItemsGrid->setQuery(&LinksQuery);
    ItemsGrid->addColumn(QStringLiteral("Stock code"), QStringLiteral("MATCODE")).width(100);
    ItemsGrid->addColumn(QStringLiteral("Description"), QStringLiteral("MATDESC")).width(230).widening();

    auto *row1 = addRow();
    NewBtn = addButton(row1, QStringLiteral("New price discount"), QStringLiteral("NewBtn"), [this] { NewBtnClick(); });
    ChangeBtn = addButton(row1, QStringLiteral("Change discount settings"), QStringLiteral("ChangeBtn"), [this] { ChangeBtnClick(); });
    SaveBtn = addButton(row1, QStringLiteral("Save discount"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(row1, QStringLiteral("Cancel changes"), QStringLiteral("CancelBtn"), [this] { CancelBtnClick(); });
    auto *row2 = addRow();
    RemoveBtn = addButton(row2, QStringLiteral("Remove discount"), QStringLiteral("RemoveBtn"), [this] { RemoveBtnClick(); });
    SelectBtn = addButton(row2, QStringLiteral("Select stock item"), QStringLiteral("SelectBtn"), [this] { SelectBtnClick(); });
    RemoveItemBtn = addButton(row2, QStringLiteral("Remove item"), QStringLiteral("RemoveItemBtn"), [this] { RemoveItemBtnClick(); });
    ExitBtn = addButton(row2, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    connect(&DiscountsQuery, &db::Query::afterScroll, this, [this] {
        if (!m_reading && m_mode == Mode::Browsing)
            showDiscount();
    });
    setMode(Mode::Browsing);
}

int TBucketPricesForm::currentBucket() const
{
    if (!DiscountsQuery.isOpen() || DiscountsQuery.isEmpty())
        return 0;
    return int(DiscountsQuery.integer(QStringLiteral("BUCKETCODE")));
}

void TBucketPricesForm::formActivate(bool first)
{
    if (!first)
        return;
    readDiscounts();
    setMode(Mode::Browsing);
    showDiscount();
}

bool TBucketPricesForm::formCanClose() { return m_mode == Mode::Browsing; }

void TBucketPricesForm::readDiscounts(int bucketCode)
{
    m_reading = true;
    DiscountsQuery.setSql(QStringLiteral("SELECT BUCKETCODE, QUANTITY, PRICE FROM HXBUCKPR WHERE COYCODE = :sCoyCode "
                                         "ORDER BY BUCKETCODE"));
    DiscountsQuery.bind(QStringLiteral("sCoyCode"), QString::number(iCoyCode));
    DiscountsQuery.open();
    if (bucketCode != 0)
        while (!DiscountsQuery.eof() && DiscountsQuery.integer(QStringLiteral("BUCKETCODE")) != bucketCode)
            DiscountsQuery.next();
    if (DiscountsQuery.eof() && !DiscountsQuery.isEmpty() && bucketCode != 0)
        DiscountsQuery.last();
    m_reading = false;
}

void TBucketPricesForm::showDiscount()
{
    const int bucket = currentBucket();
    if (bucket == 0) {
        UnitsEdit->setText(QStringLiteral("0"));
        PriceEdit->setText(QStringLiteral("0.00"));
    } else {
        UnitsEdit->setValue(DiscountsQuery.num(QStringLiteral("QUANTITY")), QStringLiteral("0"));
        PriceEdit->setValue(DiscountsQuery.num(QStringLiteral("PRICE")));
    }
    // The links with the description of the company's item of each code.
    LinksQuery.setSql(QStringLiteral("SELECT L.ROWID AS RECNO, L.MATCODE AS MATCODE, M.MATDESC AS MATDESC FROM HXBUCKCODE L "
                                     "LEFT JOIN MATERIALS M ON M.COYCODE = L.COYCODE AND M.MATCODE = L.MATCODE "
                                     "WHERE L.COYCODE = :iCoyCode AND L.BUCKETCODE = :iBucket ORDER BY L.ROWID"));
    LinksQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    LinksQuery.bind(QStringLiteral("iBucket"), bucket);
    LinksQuery.open();
}

void TBucketPricesForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    for (QWidget *w : std::initializer_list<QWidget *>{ItemsGrid, DBNavigator1, NewBtn, ChangeBtn, RemoveBtn, SelectBtn,
                                                       RemoveItemBtn, ExitBtn})
        w->setEnabled(browsing);
    for (QWidget *w : std::initializer_list<QWidget *>{Panel1, SaveBtn, CancelBtn})
        w->setEnabled(!browsing);
    if (browsing)
        ItemsGrid->setVisible(true);
}

void TBucketPricesForm::NewBtnClick()
{
    setMode(Mode::Adding);
    UnitsEdit->setText(QStringLiteral("0"));
    PriceEdit->setText(QStringLiteral("0.00"));
    ItemsGrid->setVisible(false);
    UnitsEdit->setFocus();
}

void TBucketPricesForm::ChangeBtnClick()
{
    if (currentBucket() == 0)
        return;
    setMode(Mode::Editing);
    UnitsEdit->setFocus();
}

void TBucketPricesForm::SaveBtnClick()
{
    if (m_mode == Mode::Browsing)
        return;
    const data::Outcome out = stock::saveDiscount(DiscountsQuery.database(), iCoyCode, m_mode == Mode::Adding,
                                                  currentBucket(), UnitsEdit->text(), PriceEdit->value());
    if (!stock::told(out))
        return;
    setMode(Mode::Browsing);
    readDiscounts(int(out.recNo));
    showDiscount();
}

void TBucketPricesForm::CancelBtnClick()
{
    setMode(Mode::Browsing);
    showDiscount();
}

void TBucketPricesForm::RemoveBtnClick()
{
    const int bucket = currentBucket();
    if (bucket == 0)
        return;
    if (!ui::confirm(QStringLiteral("Confirm you wish to clear these price settings?")))
        return;
    const data::Outcome out = stock::removeDiscount(DiscountsQuery.database(), iCoyCode, bucket);
    if (!out && out.error.isSet())
        ui::error(out.text());
    readDiscounts();
    showDiscount();
}

void TBucketPricesForm::SelectBtnClick()
{
    if (currentBucket() == 0)
        return;
    if (UnitsEdit->text().trimmed().isEmpty()) {
        ui::information(QStringLiteral("Please enter a unit number the discount applies!"), 2);
        return;
    }
    if (UnitsEdit->value() == 0) {
        ui::information(QStringLiteral("Please enter a unit number the discount applies to.!"), 2);
        return;
    }
    if (PriceEdit->text().trimmed().isEmpty() || PriceEdit->value() == 0) {
        ui::information(QStringLiteral("Please enter a discounted unit price!"), 2);
        return;
    }
    TBucketItemsLink link(this);
    ui::runModal(&link);
    showDiscount();
}

void TBucketPricesForm::RemoveItemBtnClick()
{
    if (!LinksQuery.isOpen() || LinksQuery.isEmpty()) {
        ui::information(QStringLiteral("No linked items to delete!"));
        return;
    }
    const data::Outcome out = stock::removeDiscountItem(DiscountsQuery.database(), iCoyCode,
                                                        LinksQuery.integer(QStringLiteral("RECNO")),
                                                        LinksQuery.str(QStringLiteral("MATCODE")));
    stock::told(out);
    showDiscount();
}

// ---- the link dialog

TBucketItemsLink::TBucketItemsLink(TBucketPricesForm *owner) : ui::Form(owner), m_owner(owner)
{
    setWindowTitle(QStringLiteral("Creating new discount links."));
    setBackground(ui::colours::wheat());
    resize(460, 150);
    auto *row = addRow();
    ItemEdit = addEdit(row, QStringLiteral("Stock item :"), QStringLiteral("ItemEdit"));
    ItemEdit->setMaxLength(25);
    PickBtn = addButton(row, QStringLiteral("..."), QStringLiteral("PickBtn"), [this] {
        const stock::PickedItem picked = stock::pickStockItem(this, m_owner->iCoyCode, true);
        if (picked.bSelected)
            ItemEdit->setText(picked.CodeHolder);
    });
    MessageLabel = addLabel(body(), {}, QStringLiteral("MessageLabel"));
    auto *buttons = addRow();
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { close(); });
    SaveBtn->setEnabled(false);
    highlightOnFocus({ItemEdit});
    connect(ItemEdit, &QLineEdit::textChanged, this, [this] { codeChanged(); });
}

void TBucketItemsLink::codeChanged()
{
    const QString text = ItemEdit->text();
    const stock::LinkCheck check = stock::checkLinkCode(m_owner->DiscountsQuery.database(), m_owner->iCoyCode, text);
    if (check.found && check.hasVolumeDiscounts) {
        ui::beep(2);
        MessageLabel->setText(QStringLiteral("This item has volume discounts set up. It cannot be used for multi-item discounts."));
        return;
    }
    if (check.found) {
        MessageLabel->setText(check.desc);
        SaveBtn->setEnabled(true);
    } else {
        MessageLabel->setText(QStringLiteral("Could not find that stock item."));
        SaveBtn->setEnabled(false);
    }
}

void TBucketItemsLink::SaveBtnClick()
{
    const QString text = ItemEdit->text();
    if (text.isEmpty())
        return;
    const auto units = stock::wholeUnits(m_owner->UnitsEdit->text());
    if (!units) {
        ui::information(stock::notWholeUnitsText(), 2);
        return;
    }
    const data::Outcome out = stock::linkDiscountItem(m_owner->DiscountsQuery.database(), m_owner->iCoyCode,
                                                      m_owner->currentBucket(), text, m_owner->PriceEdit->value(), *units);
    if (!stock::told(out))
        return;
    close();
}
