/*
 * Configures the shared customer form for the operations window; settings not made here, such as
 * the code scope, keep the defaults of CustomerDialogKind.
 */
#include "OpsViewClient.h"

namespace {

customers::CustomerDialogKind operationsView()
{
    customers::CustomerDialogKind kind;
    kind.closedBox = true;
    kind.altPhoneCaption = QStringLiteral("Alt. phone :");
    kind.mobileCaption = QStringLiteral("Mobile :");
    kind.compulsoryNote = false;
    return kind;
}

}  // namespace

TOpsViewClientForm::TOpsViewClientForm(QWidget *parent) : customers::CustomerEntryForm(operationsView(), parent)
{
    resize(640, 380);
}
