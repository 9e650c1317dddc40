/*
 * Sets up the shared customer form for quick entry and supplies the key of the customer in
 * sCliCode.
 */
#include "NewClient.h"

#include "data/CustomerKeys.h"

namespace {

customers::CustomerDialogKind quickEntry()
{
    customers::CustomerDialogKind kind;
    kind.scope = customers::CodeScope::AllCompanies;
    kind.codeShownWhileEditing = true;
    kind.statusWithAutomaticCodes = true;
    kind.closedBox = true;
    kind.initialsCaption = QStringLiteral("Initials");
    kind.altPhoneCaption = QStringLiteral("Alt. phone :");
    kind.mobileCaption = QStringLiteral("Mobile :");
    kind.compulsoryNote = false;
    return kind;
}

}  // namespace

TNewClientForm::TNewClientForm(QWidget *parent) : customers::CustomerEntryForm(quickEntry(), parent)
{
    resize(640, 380);
}

QString TNewClientForm::customerKey() const
{
    // A blank code gives an empty key; the trimming serves this test alone, and the code goes to
    // data::customerKey as it stands.
    return sCliCode.trimmed().isEmpty() ? QString() : data::customerKey(sCliCode, iCoyCode);
}
