/*
 * Keeps the label stocks of each printer model as fixed lists, with a text and a size for each
 * stock. labelSizeTexts and labelSizeAt both build on labelSizes, so a list index leads back to
 * the stock whose text was shown, provided both calls get the same model and the same
 * withDymo11355.
 */
#include "LabelSizes.h"

namespace labels {

QStringList printerModelNames()
{
    return {QStringLiteral("Brother QL-series"), QStringLiteral("Zebra LP-series"), QStringLiteral("Dymo - 400 series")};
}

QList<LabelSize> labelSizes(PrinterModel model, bool withDymo11355)
{
    switch (model) {
    case PrinterModel::BrotherQL:
        return {LabelSize::BrotherQL29x30, LabelSize::BrotherQL62x30};
    case PrinterModel::ZebraLP:
        return {LabelSize::ZebraLP40x28, LabelSize::ZebraLP61x36};
    case PrinterModel::Dymo400:
        // The optional stock comes last, so indexes 0 and 1 mean the same stocks with or without
        // it.
        if (withDymo11355)
            return {LabelSize::Dymo11354, LabelSize::Dymo99012, LabelSize::Dymo11355};
        return {LabelSize::Dymo11354, LabelSize::Dymo99012};
    }
    return {};
}

QString labelSizeText(LabelSize size)
{
    switch (size) {
    case LabelSize::BrotherQL29x30:
        return QStringLiteral("29mm * 30.5mm (DK-22210)");
    case LabelSize::BrotherQL62x30:
        return QStringLiteral("62mm * 30.5mm (DK-22205)");
    case LabelSize::ZebraLP40x28:
        return QStringLiteral("40mm * 28mm (L11384)");
    case LabelSize::ZebraLP61x36:
        return QStringLiteral("61mm * 36mm (L10005)");
    case LabelSize::Dymo11354:
        return QStringLiteral("# 11354 (32 * 57mm)");
    case LabelSize::Dymo99012:
        return QStringLiteral("# 99012 (36 * 89mm)");
    case LabelSize::Dymo11355:
        return QStringLiteral("# 11355 (19 * 51mm)");
    }
    return {};
}

QStringList labelSizeTexts(PrinterModel model, bool withDymo11355)
{
    QStringList out;
    for (LabelSize s : labelSizes(model, withDymo11355))
        out << labelSizeText(s);
    return out;
}

// These numbers are held apart from the texts in labelSizeText, so a changed stock needs both
// edited.
QSizeF nominalSize(LabelSize size)
{
    switch (size) {
    case LabelSize::BrotherQL29x30:
        return {29, 30.5};
    case LabelSize::BrotherQL62x30:
        return {62, 30.5};
    case LabelSize::ZebraLP40x28:
        return {40, 28};
    case LabelSize::ZebraLP61x36:
        return {61, 36};
    case LabelSize::Dymo11354:
        return {32, 57};
    case LabelSize::Dymo99012:
        return {36, 89};
    case LabelSize::Dymo11355:
        return {19, 51};
    }
    return {};
}

LabelSize labelSizeAt(PrinterModel model, int index, bool withDymo11355)
{
    const QList<LabelSize> sizes = labelSizes(model, withDymo11355);
    // A negative index, as a list without a selection gives, counts as the first size. Index 5 on
    // the Dymo list gives Dymo11355 when three sizes are offered and Dymo99012 when there are two.
    if (index <= 0)
        return sizes.first();
    if (index == 1 || sizes.size() == 2)
        return sizes.at(1);
    return sizes.last();
}

}  // namespace labels
