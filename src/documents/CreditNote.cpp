/*
 * Prints a credit note showing what an invoice is worth once the credit is taken off. prepare must
 * run first: it uses the company, customer, invoice and note codes held in the form to fill four
 * queries, and gives up at the first that openData refuses. layOut then prints the customer's row
 * through the detail band's fields, and takes the company, invoice and note values from the other
 * three queries.
 */
#include "CreditNote.h"

#include "data/CompanyKeys.h"
#include "data/CustomerKeys.h"
#include "data/InvoiceKeys.h"
#include "platform/money/Money.h"
#include "platform/report/Report.h"
#include "platform/ui/Format.h"

namespace {

const QString kAmountMask = QStringLiteral("0.00");
constexpr double kAmountRight = 190;

}  // namespace

// The last three queries borrow the database of LQCntrlQu, so that member must stay declared
// before them: members are initialised in declaration order, whatever this list says.
TCreditNoteForm::TCreditNoteForm(QWidget *owner)
    : documents::PrintedDocument(owner, QStringLiteral("Credit note"), report::PageSetup::a4Portrait().withMargins(10),
                                 {report::ExportFormat::Pdf}),
      LQCntrlQu(db::Database::forAlias(QStringLiteral("KDW"))),
      ClientsQu(LQCntrlQu.database()),
      NotesQu(LQCntrlQu.database()),
      DebtorsQu(LQCntrlQu.database())
{
}

bool TCreditNoteForm::prepare()
{
    // CLIENTS and DEBTORS are matched on the company code as text, while LQCNTRL below is matched
    // on iCoyCode itself.
    const QString coy = data::companyText(iCoyCode);
    LQCntrlQu.clearBindings();
    LQCntrlQu.bind(QStringLiteral("iCoyCode"), iCoyCode);
    if (!openData(LQCntrlQu, QStringLiteral("SELECT * FROM LQCNTRL WHERE COYCODE = :iCoyCode ORDER BY ROWID LIMIT 1")))
        return false;

    ClientsQu.clearBindings();
    ClientsQu.bind(QStringLiteral("sCoyCode"), coy);
    ClientsQu.bind(QStringLiteral("sCliCode"), sCliCode.trimmed());
    ClientsQu.bind(QStringLiteral("sClientCoy"), data::customerKey(sCliCode, iCoyCode));
    // No condition joins the two tables; each is narrowed by its own key instead. A customer
    // missing from either CLIENTS or CLIWIP therefore yields no row at all.
    if (!openData(ClientsQu, QStringLiteral("SELECT * FROM CLIENTS C, CLIWIP L WHERE C.COYCODE = :sCoyCode "
                                            "AND C.CLICODE = :sCliCode AND L.CLIENTCOY = :sClientCoy")))
        return false;

    // The note asked for comes first when it is one of the invoice's credit notes; then the
    // invoice's credit notes in the order they were added.
    const QString invoiceKey = data::invoiceKey(sInvNum, sCliCode, iCoyCode);
    NotesQu.clearBindings();
    NotesQu.bind(QStringLiteral("sInvCliCoy"), invoiceKey);
    NotesQu.bind(QStringLiteral("sClientCoy"), data::customerKey(sCliCode, iCoyCode));
    NotesQu.bind(QStringLiteral("sCr"), QStringLiteral("CR"));
    NotesQu.bind(QStringLiteral("iNoteRecNo"), iNoteRecNo);
    // The comparison gives 1 for the requested note and 0 for the others, so DESC puts it first.
    // With notes 4, 7 and 9, asking for 7 gives 7, while asking for 12 gives 4.
    if (!openData(NotesQu, QStringLiteral("SELECT ROWID AS RECNO, * FROM LQNOTES WHERE INVCODECOY = :sInvCliCoy "
                                          "AND CLIENTCOY = :sClientCoy AND CRDR = :sCr "
                                          "ORDER BY (ROWID = :iNoteRecNo) DESC, ROWID LIMIT 1")))
        return false;

    DebtorsQu.clearBindings();
    DebtorsQu.bind(QStringLiteral("sInvCliCoy"), invoiceKey);
    DebtorsQu.bind(QStringLiteral("sCoyCode"), coy);
    // The unary plus keeps SQLite from using an index on COYCODE, leaving INVCLILNK to drive the
    // lookup. It also removes the column's affinity, so the bound text must match the type of the
    // stored value.
    return openData(DebtorsQu, QStringLiteral("SELECT * FROM DEBTORS WHERE INVCLILNK = :sInvCliCoy "
                                              "AND +COYCODE = :sCoyCode ORDER BY ROWID LIMIT 1"));
}

double TCreditNoteForm::invoiceValue() const { return money::roundCents(firstNum(DebtorsQu, QStringLiteral("AMOUNT"))); }

double TCreditNoteForm::noteValue() const { return money::roundCents(firstNum(NotesQu, QStringLiteral("CRDRAMOUNT"))); }

// Subtracts the two rounded figures that are printed above it, so the column adds up on paper:
// 110.00 less 27.50 gives 82.50.
double TCreditNoteForm::revisedValue() const { return money::roundCents(invoiceValue() - noteValue()); }

// Here the stored figures are subtracted first and rounded once.
double TCreditNoteForm::revisedGst() const
{
    return money::roundCents(firstNum(DebtorsQu, QStringLiteral("GSTAMOUNT")) - firstNum(NotesQu, QStringLiteral("GSTAMT")));
}

void TCreditNoteForm::layOut(report::Report &rpt)
{
    rpt.font() = report::Font{QStringLiteral("Arial"), 10};
    rpt.setData(report::rowsOf(ClientsQu));
    const auto company = [this](const char *field) { return firstStr(LQCntrlQu, QLatin1String(field)); };

    report::Band &title = rpt.titleBand(44);
    title.text(QStringLiteral("Credit Note")).centreAcross(2).size(12).bold().underline();
    double y = 10;
    // The lines run from 10 to 30 in steps of 5, clear of the GST number at 37. An empty field
    // still takes up its step.
    for (const char *field : {"BUSNAME", "COYDESC", "ADDRESS1", "ADDRESS2", "ADDRESS3"}) {
        title.text(company(field)).centreAcross(y);
        y += 5;
    }
    title.text(QStringLiteral("G.S.T. Number :")).at(130, 37);
    title.text(company("GSTNUMBER")).at(158, 37);

    report::Band &detail = rpt.detail(86);
    detail.field(QStringLiteral("FULLNAME")).at(0, 2);
    detail.field(QStringLiteral("POSTADDR1")).at(0, 7);
    detail.field(QStringLiteral("POSTADDR2")).at(0, 12);
    detail.field(QStringLiteral("POSTADDR3")).at(0, 17);
    detail.field(QStringLiteral("POSTZONE")).at(55, 17);
    // This is the day of layout, not a date read from the note, so a reprint on another day shows
    // a different one.
    detail.text(QStringLiteral("Date printed :  ") + ui::formatDate(QDate::currentDate(), QStringLiteral("d mmmm yyyy")))
        .at(120, 2);
    detail.text(QStringLiteral("For invoice : ") + firstStr(DebtorsQu, QStringLiteral("INVOICENO"))).at(120, 7);
    detail.line(0, 25, 190, 25);

    const auto amountLine = [&](double top, const QString &label, double value) {
        detail.text(label).at(0, top);
        // The value is captured by copy because the report calls this function after amountLine
        // has returned.
        detail.computed([value](const report::Context &) { return value; }, kAmountMask).rightTo(kAmountRight, top);
    };
    amountLine(30, QStringLiteral("Invoice value  (including G.S.T.);"), invoiceValue());
    amountLine(37, QStringLiteral("Credit note value (including G.S.T.)"), noteValue());
    amountLine(44, QStringLiteral("Revised taxable value :"), revisedValue());
    amountLine(51, QStringLiteral("Total G.S.T."), revisedGst());
    // The reason wraps within 60 to 75, above the closing rule at 80.
    detail.text(QStringLiteral("Reason : ") + firstStr(NotesQu, QStringLiteral("DESC"))).box(0, 60, 190, 15).wrap();
    detail.line(0, 80, 190, 80);
}
