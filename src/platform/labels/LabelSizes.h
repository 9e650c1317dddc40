#pragma once

// The label printers and label stocks the label choosers offer, with the texts their lists
// show. Each label layout sets its own paper from these (a layout's paper can differ a little
// from the stock's nominal size, as the layouts were measured on the printers).

#include <QSizeF>
#include <QString>
#include <QStringList>

namespace labels {

enum class PrinterModel { BrotherQL = 0, ZebraLP = 1, Dymo400 = 2 };

enum class LabelSize {
    BrotherQL29x30,  // DK-22210
    BrotherQL62x30,  // DK-22205
    ZebraLP40x28,    // L11384
    ZebraLP61x36,    // L10005
    Dymo11354,       // 32 x 57
    Dymo99012,       // 36 x 89
    Dymo11355,       // 19 x 51
};

// "Brother QL-series", "Zebra LP-series", "Dymo - 400 series", in the order of PrinterModel.
QStringList printerModelNames();

// The sizes of a model, in list order; the 19 x 51 Dymo stock only where a chooser offers it.
QList<LabelSize> labelSizes(PrinterModel model, bool withDymo11355);
// The list text of a size, e.g. "29mm * 30.5mm (DK-22210)" or "# 11354 (32 * 57mm)".
QString labelSizeText(LabelSize size);
QStringList labelSizeTexts(PrinterModel model, bool withDymo11355);
// Width and length of the stock in millimetres, as its name gives them.
QSizeF nominalSize(LabelSize size);

// The size a chooser's list index stands for: an index past the first size picks the second,
// and on the three-size Dymo list any index past the second picks the third.
LabelSize labelSizeAt(PrinterModel model, int index, bool withDymo11355);

}  // namespace labels
