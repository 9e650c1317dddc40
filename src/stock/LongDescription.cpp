/*
 * Shows one item's long description for editing and hands it to the functions of ItemFiles.h to
 * read, write or clear. The opener must set iCoyCode and sStockCode before the dialog is first
 * activated, since the text is loaded then and the same two values address it on Accept and Clear.
 */
#include "LongDescription.h"

#include "ItemFiles.h"

#include "platform/db/Database.h"
#include "platform/ui/Colours.h"

#include <QHBoxLayout>

TLongDescForm::TLongDescForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Long description"));
    setBackground(ui::colours::wheat());
    resize(560, 360);
    DescMemo = addMemo(body(), {}, QStringLiteral("DescMemo"));
    auto *buttons = addRow();
    buttons->addStretch();
    AcceptBtn = addButton(buttons, QStringLiteral("Accept"), QStringLiteral("AcceptBtn"), [this] { AcceptBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { close(); });
    ClearBtn = addButton(buttons, QStringLiteral("Clear"), QStringLiteral("ClearBtn"), [this] { ClearBtnClick(); });
}

QString TLongDescForm::dataFolder() const
{
    return sDataFolder.isEmpty() ? db::Database::forAlias(QStringLiteral("KDW")).dataFolder() : sDataFolder;
}

void TLongDescForm::formActivate(bool first)
{
    // Later activations must not reload, or coming back from another window would replace what the
    // user has typed.
    if (!first)
        return;
    DescMemo->clear();
    const QString desc = stock::readLongDesc(dataFolder(), sStockCode, iCoyCode);
    if (!desc.isEmpty())
        DescMemo->setPlainText(desc);
}

void TLongDescForm::AcceptBtnClick()
{
    // The file holds one line per value: line breaks typed in the text are kept as blanks.
    const QString text = DescMemo->toPlainText().replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
    // An empty box writes nothing and simply closes; taking the kept text away is left to
    // ClearBtnClick().
    if (!text.isEmpty()) {
        QString error;
        if (!stock::writeLongDesc(dataFolder(), sStockCode, iCoyCode, text, &error)) {
            ui::error(QStringLiteral("The long description was not kept.\n") + error);
            return;
        }
    }
    close();
}

void TLongDescForm::ClearBtnClick()
{
    if (DescMemo->toPlainText().isEmpty())
        return;
    QString error;
    if (!stock::clearLongDesc(dataFolder(), sStockCode, iCoyCode, &error)) {
        ui::error(QStringLiteral("The long description was not cleared.\n") + error);
        return;
    }
    // Emptied only once the file has been changed, so a failure leaves the text on screen.
    DescMemo->clear();
}
