/*
 * Configures the shared customer form for the register, setting the code scope and leaving the
 * rest at its defaults.
 */
#include "ViewClient.h"

namespace {

customers::CustomerDialogKind registerDialog()
{
    customers::CustomerDialogKind kind;
    kind.scope = customers::CodeScope::Company;
    return kind;
}

}  // namespace

TViewClients::TViewClients(QWidget *parent) : customers::CustomerEntryForm(registerDialog(), parent)
{
    resize(640, 380);
}
