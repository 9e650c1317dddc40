#pragma once

// How the stock windows open the label choosers, one call per button, each a modal window on
// its opener:
// - the stock items window: "No bar code", "Bar codes (prices)" and "Bar codes (no prices)",
//   with the item's MATCODE and MATDESC (the title names the item);
// - the detail-item window: "Print labels - no bar codes", with the detail row's BARCODE;
// - the supplier order window: "Labels no barcodes" and "Bar code labels", with the order's lines
//   (orderLabelLines reads them from ORDDETAIL by the order's ORDCOYNO);
// - the stock items window: "Quantity labels", "Weight labels" and "Batch Report", each with the
//   company (its A4 sheets open through openLabelSheet, LabelSheet.h).

#include "labels/LabelChooser.h"

class QWidget;

namespace labels {

void openPriceLabels(QWidget *owner, int coyCode, const QString &matCode, const QString &matDesc);
void openBarcodePriceLabels(QWidget *owner, int coyCode, const QString &matCode, const QString &matDesc);
void openBarcodeLabelsWithoutPrice(QWidget *owner, int coyCode, const QString &matCode, const QString &matDesc);
void openDetailItemLabels(QWidget *owner, int coyCode, const QString &barCode);
void openOrderLineLabels(QWidget *owner, int coyCode, const QList<OrderLabelLine> &lines);
void openOrderLineBarcodeLabels(QWidget *owner, int coyCode, const QList<OrderLabelLine> &lines);
void openQuantityLabels(QWidget *owner, int coyCode);
void openWeightLabels(QWidget *owner, int coyCode);
void openBatchReport(QWidget *owner, int coyCode);

}  // namespace labels
