/*
 * Lets the user choose what a job sheet is made for and passes the choice to the report builder.
 * The code box drives the customer side: a change looks the code up in ClientsTable, and a hit
 * makes showCustomer() narrow JobsTable to that customer's cards. The navigator works the other
 * way round, moving ClientsTable first and then filling the box. makeSheet() takes the job from
 * the current row of JobsTable. The opener sets iCoyCode, and sCliCode when a customer is known,
 * before the first activation.
 */
#include "JobSheet.h"

#include "JobSheetRpt.h"

#include "customers/ClientList.h"
#include "data/CompanyKeys.h"
#include "data/CustomerKeys.h"

#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

TJobSheetForm::TJobSheetForm(QWidget *parent)
    : ui::Form(parent),
      ClientsTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("CLIENTS")),
      JobsTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("CLIJOBS"))
{
    setWindowTitle(QString());
    setWindowFlag(Qt::WindowCloseButtonHint, false);  // "Exit" closes it
    resize(640, 440);

    TypeGroup = addRadioGroup(body(), QStringLiteral("  Type  "), QStringLiteral("TypeGroup"),
                              {QStringLiteral("Blank"), QStringLiteral("Customer")});
    TypeGroup->setColumns(2);
    connect(TypeGroup, &ui::RadioGroup::itemIndexChanged, this, [this] { typeChanged(); });

    CustomerGroup = addGroup(QStringLiteral("  Select/Create customer  "), QStringLiteral("CustomerGroup"));
    auto *codeRow = addRow(boxOf(CustomerGroup));
    CliCodeEdit = addEdit(codeRow, QStringLiteral("Code :"), QStringLiteral("CliCodeEdit"));
    CliCodeEdit->setMaxLength(data::kCustomerCodeWidth);
    CliPickBtn = addButton(codeRow, QStringLiteral("..."), QStringLiteral("CliPickBtn"), [this] { CliPickBtnClick(); });
    CliPickBtn->setFixedWidth(32);
    CliPickBtn->setToolTip(QStringLiteral("Select a customer"));
    CliNavigator = addNavigator(codeRow, QStringLiteral("CliNavigator"));
    CliNavigator->setTable(&ClientsTable);
    codeRow->addStretch();
    CliNameLabel = addLabel(boxOf(CustomerGroup), {}, QStringLiteral("CliNameLabel"));
    JobsGrid = addGrid(boxOf(CustomerGroup), QStringLiteral("JobsGrid"));
    JobsGrid->addColumn(QStringLiteral("Job Card"), QStringLiteral("JOBNO")).width(110);
    JobsGrid->addColumn(QStringLiteral("Description"), QStringLiteral("DESC")).width(250).minWidth(250).widening();
    JobsGrid->addColumn(QStringLiteral("Date opened"), QStringLiteral("STARTDATE")).mask(QStringLiteral("dd mmm yyyy")).width(100);
    JobsGrid->setTable(&JobsTable);
    highlightOnFocus({CliCodeEdit});
    connect(CliCodeEdit, &QLineEdit::textChanged, this, [this] { codeChanged(); });

    IncNotesCheck = addCheck(body(), QStringLiteral("Include notes."), QStringLiteral("IncNotesCheck"));
    auto *buttons = addRow();
    PreviewBtn = addButton(buttons, QStringLiteral("Preview"), QStringLiteral("PreviewBtn"), [this] { makeSheet(true); });
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { makeSheet(false); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    // The indexes fit the keys used later: company, then customer code, for the range and
    // findKey() on ClientsTable, and CLIENTCOY for the range on JobsTable.
    ClientsTable.setIndexName(QStringLiteral("COYCLICODE"));
    JobsTable.setIndexName(QStringLiteral("CLIENTCOY"));
    // Stepping through the customers puts each code into the box.
    connect(CliNavigator, &ui::Navigator::clicked, this, [this] {
        // The flag makes codeChanged() return at once while the box is filled, as the table
        // already stands on the customer; showCustomer() is therefore called directly.
        m_stepping = true;
        CliCodeEdit->setText(ClientsTable.str(QStringLiteral("CLICODE")).trimmed());
        m_stepping = false;
        showCustomer();
    });
}

void TJobSheetForm::formActivate(bool first)
{
    if (!first)
        return;
    ClientsTable.setRange(data::companyText(iCoyCode));
    if (!ClientsTable.open())
        ui::error(ClientsTable.lastError().cause(), 1);
    const bool forCustomer = !sCliCode.trimmed().isEmpty();
    TypeGroup->setItemIndex(forCustomer ? 1 : 0);
    typeChanged();
    CliCodeEdit->setText(forCustomer ? sCliCode.trimmed()
                                     : (ClientsTable.isEmpty() ? QString() : ClientsTable.str(QStringLiteral("CLICODE")).trimmed()));
    // QLineEdit sends textChanged only when the text differs. With no customers the box goes from
    // empty to empty, so without this call the jobs grid would not be hidden.
    codeChanged();
}

void TJobSheetForm::typeChanged() { CustomerGroup->setVisible(TypeGroup->itemIndex() == 1); }

void TJobSheetForm::codeChanged()
{
    if (m_stepping || !ClientsTable.isOpen())
        return;
    const QString code = CliCodeEdit->text().trimmed();
    // Tested before the empty table, so that clearing the box never brings up the message about
    // missing customers.
    if (code.isEmpty()) {
        CliNameLabel->clear();
        JobsTable.close();
        JobsGrid->hide();
        return;
    }
    if (ClientsTable.isEmpty()) {
        ui::showMessage(noCustomersText(), 1);
        return;
    }
    // A hit leaves ClientsTable on the customer's row, which showCustomer() reads. A code typed
    // only in part usually misses, so the jobs of the previous customer are taken away.
    if (!ClientsTable.findKey(QVariantList{data::companyText(iCoyCode), code})) {
        CliNameLabel->setText(notFoundText());
        JobsTable.close();
        JobsGrid->hide();
        return;
    }
    showCustomer();
}

void TJobSheetForm::showCustomer()
{
    const QString name = ClientsTable.str(QStringLiteral("FULLNAME")).trimmed();
    // A closed customer is only marked as such; the job cards are still listed.
    CliNameLabel->setText(ClientsTable.integer(QStringLiteral("CANBILL")) == 1 ? name
                                                                              : name + QStringLiteral(" is closed."));
    JobsTable.close();
    JobsTable.setRange(ClientsTable.str(QStringLiteral("CLIENTCOY")).trimmed());
    if (!JobsTable.open())
        ui::error(JobsTable.lastError().cause(), 1);
    JobsGrid->setVisible(true);
}

void TJobSheetForm::makeSheet(bool preview)
{
    // The check covers printing as well as previewing.
    if (ui::isWindowOpen(TJobSheetRptForm::previewTitle())) {
        ui::showMessage(alreadyActiveText(), 2);
        return;
    }
    TJobSheetRptForm sheet;
    sheet.iCoyCode = iCoyCode;
    // For a blank sheet the customer and job stay unset, even when a customer is still loaded in
    // the hidden group. A customer without job cards leaves just sJobNo unset.
    if (TypeGroup->itemIndex() == 1) {
        sheet.sCliCode = CliCodeEdit->text().trimmed();
        if (JobsTable.isOpen() && !JobsTable.isEmpty())
            sheet.sJobNo = JobsTable.str(QStringLiteral("JOBNO")).trimmed();
    }
    sheet.bIncNotes = IncNotesCheck->isChecked();
    const std::unique_ptr<report::Report> rpt = sheet.build(ClientsTable.database());
    if (preview)
        report::preview(*rpt, this, TJobSheetRptForm::previewOptions());
    else
        report::printOn(rpt->render(), QString(), this);
}

void TJobSheetForm::CliPickBtnClick()
{
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    // Setting the text runs codeChanged(), which loads the picked customer and the job cards.
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        CliCodeEdit->setText(picker.CodeHolder);
}
