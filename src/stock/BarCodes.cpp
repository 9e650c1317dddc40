#include "BarCodes.h"

#include "data/UnitOfWork.h"

#include "platform/db/RowAccess.h"

namespace stock {

data::Outcome queueLabels(const db::Database &db, int coyCode, const QString &barCode, int count)
{
    return data::postTogether(db, [&]() -> data::Outcome {
        const QVariantMap row{{QStringLiteral("COYCODE"), coyCode}, {QStringLiteral("BARCODE"), barCode.trimmed()}};
        for (int i = 0; i < count; ++i)
            if (!db::insertRow(db, QStringLiteral("BARCODES"), row))
                return data::Outcome::failed(db.lastError(), QStringLiteral("The labels were not saved.  Try again."));
        return data::Outcome::done();
    });
}

}  // namespace stock

TBarCodesForm::TBarCodesForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Setting labels to print for : "));
    keepNoPlacement();
    auto *number = addRow();
    NumberSpin = add(number, QStringLiteral("Number of labels to print for this item :"), QStringLiteral("NumberSpin"),
                     new QSpinBox);
    NumberSpin->setRange(-999, 999);
    NumberSpin->setSingleStep(3);
    NumberSpin->setValue(3);
    number->addStretch();
    auto *buttons = addRow();
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    SaveBtn->setDefault(true);
}

void TBarCodesForm::formActivate(bool first)
{
    if (!first)
        return;
    setWindowTitle(QStringLiteral("Setting labels to print for : ") + sBarCode.trimmed());
    NumberSpin->setValue(3);
    NumberSpin->selectAll();
}

void TBarCodesForm::SaveBtnClick()
{
    NumberSpin->interpretText();
    const int count = NumberSpin->value();
    if (count == 0) {
        ui::showMessage(noNumberText());
        return;
    }
    if (count > 0) {
        const data::Outcome queued =
            stock::queueLabels(db::Database::forAlias(QStringLiteral("KDW")), iCoyCode, sBarCode, count);
        if (!queued) {
            ui::error(queued.text());
            return;
        }
    }
    // One batch per opening.
    SaveBtn->setEnabled(false);
}
