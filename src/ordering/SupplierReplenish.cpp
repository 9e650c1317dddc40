/*
 * Sets the replenishment rules of one supplier's items: whether an item is replenished
 * automatically, its minimum stock level and its maximum order level. formShow() limits the table
 * to the supplier, and DisplayRules() copies the current row to the boxes whenever the row
 * changes. SaveBtnClick() checks the boxes and writes them to the current item, or to all the
 * supplier's items when that is ticked. The opener sets iCoyNo, sSuppCode and sSuppLine before
 * showing the form.
 */
#include "SupplierReplenish.h"

#include "Replenishment.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"
#include "stock/OutcomeMessage.h"

namespace {

// The number a level box holds; nothing when it is empty or holds no number.
std::optional<double> levelOf(const ui::NumberEdit *edit)
{
    QString text = edit->text().trimmed();
    text.remove(QLatin1Char(','));
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

TSupplierReplenishForm::TSupplierReplenishForm(QWidget *parent)
    : ui::Form(parent), ItemsTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("MATERIALS"))
{
    setWindowTitle(QStringLiteral("Selected supplier replenishment rules"));
    HeadingLabel = addLabel(body(), QStringLiteral("Setting replenishment rules for: "), QStringLiteral("HeadingLabel"));
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Item description"), QStringLiteral("MATDESC")).width(250).widening();
    DBGrid1->addColumn(QStringLiteral("Warn level"), QStringLiteral("ITEMWARN")).width(76);
    DBGrid1->addColumn(QStringLiteral("Max. order level"), QStringLiteral("TOTAL_ORD")).width(112);
    DBGrid1->setTable(&ItemsTable);
    DBNavigator1 = addNavigator(body(), QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&ItemsTable);
    DBNavigator1->setButtons(ui::Navigator::moves());

    auto *fields = addFields();
    AutoCheck = addCheck(fields, QStringLiteral("Auto replenish on"), QStringLiteral("AutoCheck"));
    MinEdit = addNumberEdit(fields, QStringLiteral("Minimum stock level :"), QStringLiteral("MinEdit"));
    MaxEdit = addNumberEdit(fields, QStringLiteral("Maximum order level :"), QStringLiteral("MaxEdit"));
    AllCheck = addCheck(fields, QStringLiteral("Apply to all items"), QStringLiteral("AllCheck"));
    highlightOnFocus({MinEdit, MaxEdit});

    auto *buttons = addRow();
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { close(); });
    resize(520, 460);
    // A move to another item shows its rules; the same row read again keeps what is typed.
    connect(&ItemsTable, &db::Table::afterScroll, this, [this] {
        if (ItemsTable.recNo() != m_shownRecNo)
            DisplayRules();
    });
}

void TSupplierReplenishForm::formShow()
{
    HeadingLabel->setText(QStringLiteral("Setting replenishment rules for: ") + sSuppLine);
    // The range values are matched to the index's leading fields, company and then supplier, so
    // the index has to be chosen first.
    ItemsTable.setIndexName(QStringLiteral("ITEMSUPPLIERS"));
    ItemsTable.setRange(QVariantList{iCoyNo, sSuppCode.trimmed()});
    ItemsTable.open();
    ItemsTable.first();
    // Called directly because afterScroll skips a row that is already shown, and because Save must
    // be switched off when the supplier has no items.
    DisplayRules();
}

void TSupplierReplenishForm::DisplayRules()
{
    const bool hasItem = ItemsTable.isOpen() && !ItemsTable.isEmpty();
    SaveBtn->setEnabled(hasItem);
    // Remembers which row the boxes belong to, so that the afterScroll handler can tell a move
    // from a re-read; 0 stands for no row.
    m_shownRecNo = hasItem ? ItemsTable.recNo() : 0;
    if (!hasItem)
        return;
    AutoCheck->setChecked(ItemsTable.integer(QStringLiteral("AUTOLOAD")) == 1);
    MinEdit->setValue(ItemsTable.num(QStringLiteral("ITEMWARN")));
    MaxEdit->setValue(ItemsTable.num(QStringLiteral("TOTAL_ORD")));
}

void TSupplierReplenishForm::SaveBtnClick()
{
    if (ItemsTable.isEmpty())
        return;
    const std::optional<double> minLevel = levelOf(MinEdit);
    const std::optional<double> maxOrder = levelOf(MaxEdit);
    // Levels must be above zero just when automatic replenishment is on. With it off, 0 is
    // accepted, but both boxes must still hold numbers, which is checked further down.
    if (AutoCheck->isChecked()) {
        if (MinEdit->text().trimmed().isEmpty()) {
            ui::information(QStringLiteral("Please enter a minimum level level."), 1);
            return;
        }
        if (!minLevel || *minLevel <= 0) {
            ui::information(QStringLiteral("Please enter a minimum stock level."), 1);
            return;
        }
        if (!maxOrder || *maxOrder <= 0) {
            ui::information(QStringLiteral("Please enter a maximum order level amount."), 1);
            return;
        }
    }
    const bool all = AllCheck->isChecked();
    if (!minLevel || !maxOrder) {
        // Levels that are no numbers cannot be saved.
        if (all)
            ui::information(ordering::rulesNotSavedText(), 1);
        else
            ui::information(ordering::ruleNotSavedText());
        return;
    }
    const ordering::ReplenishRules rules{AutoCheck->isChecked(), *minLevel, *maxOrder};
    const db::Database db = ItemsTable.database();
    if (all) {
        // The window closes only once the rules are saved for the whole supplier; after a failure
        // it stays open with the entries kept.
        if (stock::told(ordering::saveSupplierRules(db, iCoyNo, sSuppCode, rules)))
            closeWith(ui::mrOk);
        return;
    }
    // The record number is taken before saving so that the table can return to the same item
    // afterwards. As that is no move to another row, the handler does not refill the boxes, and
    // DisplayRules() is called to show what the row now holds.
    const qint64 recNo = ItemsTable.recNo();
    stock::told(ordering::saveItemRules(db, iCoyNo, recNo, rules));
    ItemsTable.refreshAt(recNo);
    DisplayRules();
}
