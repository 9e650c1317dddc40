// The pages of the eight journal-entry reports and of their tax-adjustment twins on the small
// book of JournalBook.h: titles, company and date lines, identifiers, page headers, column
// headings, masks, account sections with their totals, the net line, the closing lines of the
// line lists, what prints when nothing is selected, and the business column of each twin with
// and without GST. One report is read back from its PDF with pdftotext.

#include "JournalBook.h"
#include "Readers.h"
#include "TestMain.h"

#include "reports/AJAudRp1.h"
#include "reports/AllCshTRpt.h"
#include "reports/CashORpt.h"
#include "reports/DeptAudRpt.h"
#include "reports/DptCshTRpt.h"
#include "reports/LQAcTrRp.h"
#include "reports/LQDptJouRpt.h"
#include "reports/SumCshTRpt.h"
#include "reports/TAAJAudRp1.h"
#include "reports/TAAllCshTRpt.h"
#include "reports/TACashORpt.h"
#include "reports/TADeptAudRpt.h"
#include "reports/TADptCshTRpt.h"
#include "reports/TALQAcTrRp.h"
#include "reports/TALQDptJouRpt.h"
#include "reports/TASumCshTRpt.h"

#include "reports/JournalEntryLayout.h"

#include "platform/report/Output.h"
#include "platform/ui/Format.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using journal::ReportKind;
using journaltest::JournalBook;
using journaltest::windowSelection;

namespace {

// Every line of every page, blanks made single.
QStringList linesOf(const report::Document &doc)
{
    // Pages are numbered from 1, hence the loop up to and including pageCount(). Making the blanks
    // single removes the padding between columns, so the expected texts can be written with one
    // blank whatever the column widths. A document without pages gives an empty list.
    QStringList out;
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const QString &line : doc.page(p).lines())
            out << line.simplified();
    return out;
}

// Runs a report the way its form does: the selection must be in place before document() is called.
// When the form returns no document the caller gets a default one, which lets tests of empty
// selections ask for pageCount() without a null check. The result is a copy, so it outlives the
// form.
template <typename Form>
report::Document documentOf(const journal::ReportSelection &selection)
{
    Form form;
    form.selection = selection;
    const auto doc = form.document();
    return doc ? *doc : report::Document{};
}

// For tests that care only about the text. Those that need page sizes, page counts or single pages
// use documentOf directly, because the page borders are lost in this flat list.
template <typename Form>
QStringList pagesOf(const journal::ReportSelection &selection)
{
    return linesOf(documentOf<Form>(selection));
}

// Whether the lines hold each text, in this order, each on its own line or a later one.
bool inOrder(const QStringList &lines, const QStringList &expected, QString *missing)
{
    // The position is not moved on after a match, so several expected texts may be found on one
    // line, such as a title and the identifier printed beside it. It never moves back either, so a
    // text that occurs only above the previous match counts as missing. A match needs only part of
    // a line.
    qsizetype at = 0;
    for (const QString &e : expected) {
        while (at < lines.size() && !lines[at].contains(e))
            ++at;
        // The lines ran out before this text was found. Only the first such text is reported,
        // since the search for those after it would start from the end.
        if (at == lines.size()) {
            *missing = e;
            return false;
        }
    }
    return true;
}

// A macro and not a function, so that a failing QVERIFY2 leaves the calling test and reports the
// line of the call. The first argument is often a pagesOf call that builds a whole report, so it
// is stored and evaluated once. The failure message prints all the lines read, to show what stood
// in place of the missing text.
#define CHECK_ORDER(lines, ...)                                                                          \
    do {                                                                                                 \
        QString missing;                                                                                 \
        const QStringList readLines = (lines);                                                           \
        QVERIFY2(inOrder(readLines, QStringList{__VA_ARGS__}, &missing),                                 \
                 qPrintable(QStringLiteral("missing \"%1\" in:\n").arg(missing) + readLines.join('\n'))); \
    } while (false)

// Formats through the application's own mask, so the expected texts follow the short date setting
// and do not assume one. Where a test writes out "10 April 2025", the long form itself is being
// checked.
QString shortDate(const QDate &d) { return ui::formatDate(d, ui::shortDateMask()); }

// Keeps the dates of the common window and adds only the department link. Each call starts from a
// new selection, so flags set on another one, such as bExclTax, are not carried in.
journal::ReportSelection department(const QString &link)
{
    journal::ReportSelection s = windowSelection();
    s.sLinkCode = link;
    return s;
}

// The From date lies a month after the To date, so no entry can satisfy both. The account and the
// department are still filled in, so that the reports which select by them can be run with the
// same selection.
journal::ReportSelection emptyWindow()
{
    journal::ReportSelection s = windowSelection();
    s.dFromDate = QDate(2025, 8, 1);
    s.dToDate = QDate(2025, 7, 1);
    s.sAcctCode = QStringLiteral("400");
    s.sLinkCode = QStringLiteral("1-100");
    return s;
}

}  // namespace

// Apart from progressWindow, every test creates a JournalBook first, because the report forms read
// their entries from the database. A test that adds accounts or lines must do so before it asks
// for a document.
class TestJournalReports : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The most detailed check of a section report. It follows the page from the print date to the
    // net line, and the other tests reuse its figures with one thing changed at a time.
    void allEntriesReport()
    {
        JournalBook book;
        const report::Document doc = documentOf<TAllJournalEntriesReport>(windowSelection());
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY(doc.page(1).size().width() > doc.page(1).size().height());  // landscape
        const QString printed = shortDate(QDate::currentDate());
        // The totals build on each other: sales of 115 + 230 + 20 give 365 for the account, 57.50
        // from the workshop makes the income 422.50, expenses of 460 + 125 + 46 make 631, and
        // 422.50 - 631 leaves -208.50. The tax column runs the same way: 52.50 - 81 = -28.50.
        CHECK_ORDER(linesOf(doc), "Printed on : " + printed, "Page No: 1",
                    "Income & Expense Report - All Journal Entries AllCshTRpt",
                    "All journal transactions for : Kauri Traders",
                    "From : " + shortDate(journaltest::kFrom) + " to " + shortDate(journaltest::kTo),
                    "Account Code Narrative Ref. Transaction Date Total Tax.", "Income :", "400 Sales",
                    "Shop sales R1001 10 April 2025 115.00 15.00", "Cash sales R1002 2 May 2025 230.00 30.00",
                    "Stock take adj JNL-100000 30 June 2025 20.00 0.00", "Total this account : 365.00 45.00",
                    "400 Workshop sales", "Workshop sales R1005 5 May 2025 57.50 7.50",
                    "Total this account : 57.50 7.50", "Total Income : 422.50 52.50", "Expenses :", "500 Rent",
                    "Rent April", "Total this account : 460.00 60.00", "510 Materials",
                    "Total this account : 125.00 15.00", "600 Home phone", "Total this account : 46.00 6.00",
                    "Total Expenses 631.00 81.00", "Net revenue : -208.50 -28.50");
        // CHECK_ORDER can only prove that a text is present, so what must stay off the page is
        // searched for separately in all the lines: other entries, the other company, and the
        // business column that the twin of this report adds.
        const QStringList lines = linesOf(doc);
        QVERIFY(!lines.join('\n').contains(QStringLiteral("July sales")));
        QVERIFY(!lines.join('\n').contains(QStringLiteral("Totara")));
        QVERIFY(!lines.join('\n').contains(QStringLiteral("Business Amount")));

        // Without a From date the date line gives the To date only; an account whose lines all
        // lie outside the window prints nothing, not even its heading.
        journal::ReportSelection s = windowSelection();
        // dFromDate still holds its value, so this also shows that the flag alone decides whether
        // it is used. Up to 30 April there is one sale of 115 and the rent of 460, hence the net
        // of -345.
        s.bFromDate = false;
        s.dToDate = QDate(2025, 4, 30);
        const QStringList april = pagesOf<TAllJournalEntriesReport>(s);
        QVERIFY(april.contains(QStringLiteral("To : ") + shortDate(s.dToDate)));
        QVERIFY(!april.join('\n').contains(QStringLiteral("Workshop sales")));
        QVERIFY(!april.join('\n').contains(QStringLiteral("510 Materials")));
        CHECK_ORDER(april, "Total Income : 115.00 15.00", "Total Expenses 460.00 60.00", "Net revenue : -345.00 -45.00");
    }

    void departmentReportAddsUp()
    {
        // Retail has income of 365 and one private expense of 46 with a business share of 0. The
        // net line therefore reads 365 - 46 = 319 in total, 365 - 0 = 365 for business and 45 - 6
        // = 39 for tax, although the income section prints no business figure.
        JournalBook book;
        const QStringList lines = pagesOf<TDptJournalEntriesReport>(department(QStringLiteral("1-100")));
        CHECK_ORDER(lines, "Income & Expense Report - All Journal Entries for selected department AllCshTRpt",
                    "Journal transactions for : Kauri Traders Department: Retail",
                    "Account Code Narrative Ref. Transaction Date Total Business Amount Tax",
                    // Income lines carry no business amount; the journal adjustment counts in
                    // the account and in the section alike.
                    "Shop sales R1001 " + shortDate(QDate(2025, 4, 10)) + " 115.00 15.00",
                    "Stock take adj JNL-100000", "Total this account : 365.00 45.00", "Total Income : 365.00 45.00",
                    "Home phone R1009 " + shortDate(QDate(2025, 5, 10)) + " 46.00 0.00 6.00",
                    "Total this account : 46.00 0.00 6.00", "Total Expenses 46.00 0.00 6.00",
                    "Net revenue : 319.00 365.00 39.00");

        // Exclude sales tax changes the business figures only.
        journal::ReportSelection s = department(QStringLiteral("1-100"));
        // The tax comes off the business amount even where that is 0, so the phone line becomes 0
        // - 6 = -6. On the net line the income counts as 365 - 45 = 320, and 320 - (-6) gives 326,
        // while the total and the tax stay as they were.
        s.bExclTax = true;
        CHECK_ORDER(pagesOf<TDptJournalEntriesReport>(s), "Home phone R1009", "46.00 -6.00 6.00",
                    "Total Expenses 46.00 -6.00 6.00", "Net revenue : 319.00 326.00 39.00");
    }

    // With no income account in the department the whole income section is left out, heading and
    // total included, yet the net line still has to work with an income of zero: 0 - 23 = -23.
    void departmentWithoutIncomeAccountsStillPrints()
    {
        JournalBook book;
        // The department, its account and the entry are joined by the link code 1-300, so the
        // three inserts have to agree on it. The account is of type EXP, which puts it in the
        // expenses section.
        book.insert("LQCOY", {{"COYCODE", 1}, {"LINKCODE", "1-300"}, {"DEPTCODE", "300"}, {"BUSNAME", "Office"}});
        book.insert("LQACCDET", {{"COYCODE", "1"}, {"ACCTCODE", "700"}, {"FULLCODE", "1-300-700"}, {"DESCR", "Stationery"},
                                 {"LINKCODE", "1-300"}, {"TYPECODE", "EXP"}});
        book.addLine("700", "1-300", QDate(2025, 6, 1), "Paper", 23, 3, 23, false, false, "1", "E");
        const QStringList lines = pagesOf<TDptJournalEntriesReport>(department(QStringLiteral("1-300")));
        QVERIFY(!lines.join('\n').contains(QStringLiteral("Income :")));
        QVERIFY(!lines.join('\n').contains(QStringLiteral("Total Income")));
        CHECK_ORDER(lines, "Expenses :", "700 Stationery", "Paper", "Total Expenses 23.00 23.00 3.00",
                    "Net revenue : -23.00 -23.00 -3.00");
    }

    // The two reports leave out different entries of the same book, so their totals differ from
    // each other and from the 422.50 and 631 of the report on all entries.
    void summaryAndCashOnlyReports()
    {
        JournalBook book;
        QStringList lines = pagesOf<TSummaryJournalEntriesReport>(windowSelection());
        // The stock adjustment of 20 and the accrual of 10 do not count here, so Sales falls from
        // 365 to 345 and Materials from 125 to 115. With the private phone bill gone too, expenses
        // are 460 + 115 = 575, and the net is 402.50 - 575 = -172.50.
        CHECK_ORDER(lines, "Income & Expense Report - Summary of all Journal Entries SumCshTRpt",
                    "All cash transactions for : Kauri Traders From :",
                    "Account Code Narrative Ref. Transaction Date Total Amount Business Amount Tax", "Income :",
                    "400 Sales", "Total this account : 345.00 345.00 45.00", "400 Workshop sales",
                    "Total this account : 57.50 57.50 7.50", "Total Income : 402.50 402.50 52.50", "510 Materials",
                    "Total this account : 115.00 92.00 15.00", "Total Expenses 575.00 552.00 75.00",
                    "Net revenue : -172.50 -149.50 -22.50");
        QVERIFY(!lines.join('\n').contains(QStringLiteral("Shop sales")));   // no lines
        QVERIFY(!lines.join('\n').contains(QStringLiteral("Home phone")));   // private

        journal::ReportSelection s = department(QStringLiteral("1-200"));
        // Set together with the link code: this selection is expected to add the department's name
        // to the title and to limit the totals to its entries.
        s.bForDept = true;
        CHECK_ORDER(pagesOf<TSummaryJournalEntriesReport>(s), "All cash transactions for : Kauri Traders and Workshop",
                    "Total Income : 57.50 57.50 7.50", "Total Expenses 115.00 92.00 15.00");

        lines = pagesOf<TCashEntriesOnlyReport>(windowSelection());
        // Here the two journal adjustments do count: income is the unbanked sale of 230 plus 20,
        // expenses are 115 for timber plus the accrual of 10, and 250 - 125 leaves 125.
        CHECK_ORDER(lines, "Cash Transactions (not banked) Report - All Entries AllCshTRpt",
                    "Nonbank cash transactions for : Kauri Traders From :",
                    "Account Code Narrative Ref. Transaction Date Total Tax.", "Cash sales R1002 2 May 2025 230.00 30.00",
                    "Total Income : 250.00 30.00", "Timber", "Materials accrual", "Total Expenses 125.00 15.00",
                    "Net revenue : 125.00 15.00");
        QVERIFY(!lines.join('\n').contains(QStringLiteral("Rent April")));  // banked
    }

    // These reports print entries one after another without income and expense sections, so the
    // closing balance has to set expenses against income itself: -208.50 is the same net as in the
    // section report.
    void lineListReports()
    {
        JournalBook book;
        QStringList lines = pagesOf<TAllJournalAuditRptForm>(windowSelection());
        CHECK_ORDER(lines, "Page : 1", "Cash Journal Audit Report From :", "AJAudRp1", "For : Kauri Traders",
                    "Account Narrative Reason Trans No. Date Amount Tax", "400 Shop sales DEP 1001 10 April 2025 115.00 15.00",
                    "400 Workshop sales DEP 1005 5 May 2025 57.50 7.50", "400 Stock take adj JNL 1003 30 June 2025 20.00 0.00",
                    "500 Rent April", "600 Home phone", "Balances -208.50 -28.50");

        lines = pagesOf<TDeptAudRptForm>(department(QStringLiteral("1-200")));
        // The closing line carries no caption, so it is recognised by its figures alone: 57.50 -
        // 115 - 10 = -67.50, and for tax 7.50 - 15 = -7.50.
        CHECK_ORDER(lines, "Journal Audit Report From :", "DeptAudRpt", "For : Kauri Traders and department Workshop",
                    "Account Narrative Reason Trans No. Date Amount G.S.T.", "400 Workshop sales", "510 Timber",
                    "510 Materials accrual", "-67.50 -7.50");

        // Only the account is chosen, so account 400 of both departments is listed together: 365
        // from Retail and 57.50 from Workshop close at 422.50.
        journal::ReportSelection s = windowSelection();
        s.sAcctCode = QStringLiteral("400");
        lines = pagesOf<TSelAcctTranRptForm>(s);
        CHECK_ORDER(lines, "Journal Audit Report - Selected Account From :", "LQAcTrRp", "For : Kauri Traders",
                    "400 Sales", "Account Narrative Reason Trans No. Date Amount Tax", "Shop sales DEP 1001",
                    "Workshop sales", "Stock take adj", "422.50 52.50");

        // The selection still holds account 400, and adding the department narrows the list to
        // Retail, which brings the total down from 422.50 to 365. The tax is written without
        // decimals in the expected texts of this report.
        s.sLinkCode = QStringLiteral("1-100");
        lines = pagesOf<TSelDeptandJournalRptForm>(s);
        CHECK_ORDER(lines, "Page No: 1", "Cash Journal Entries for a selected Department and Journal Account",
                    "Journal entries for : Retail and account 400 From :",
                    "Account Code Narrative Transaction Date Total Amount Tax",
                    "400 Shop sales " + shortDate(QDate(2025, 4, 10)) + " 115.00 15",
                    "400 Stock take adj " + shortDate(QDate(2025, 6, 30)) + " 20.00 0",
                    "Total Journal Entries this period : 365.00 45");
    }

    // An empty selection is not treated alike by all reports, so each group has its own
    // expectation. Code that handles the empty case in one shared place has to keep these
    // differences.
    void nothingSelected()
    {
        JournalBook book;
        const journal::ReportSelection s = emptyWindow();
        // The audits print their title, headings and closing line; the account report its title
        // and headings; the account-and-department report no page at all.
        CHECK_ORDER(pagesOf<TAllJournalAuditRptForm>(s), "Cash Journal Audit Report", "Account Narrative", "Balances 0.00 0.00");
        CHECK_ORDER(pagesOf<TDeptAudRptForm>(s), "Journal Audit Report", "Account Narrative", "0.00 0.00");
        CHECK_ORDER(pagesOf<TSelAcctTranRptForm>(s), "Journal Audit Report - Selected Account", "Account Narrative");
        // A report without pages has no lines to search, so the page count is compared instead.
        QCOMPARE(documentOf<TSelDeptandJournalRptForm>(s).pageCount(), 0);
        // Their twins of the audits print nothing either.
        QCOMPARE(documentOf<TTAAllJournalAuditRptForm>(s).pageCount(), 0);
        QCOMPARE(documentOf<TTADeptAudRptForm>(s).pageCount(), 0);
        QCOMPARE(documentOf<TTASelDeptandJournalRptForm>(s).pageCount(), 0);
        // The account report is the exception among the line-list twins: like its counterpart, it
        // still prints a page when no entry is found.
        QCOMPARE(documentOf<TTASelAcctTranRptForm>(s).pageCount(), 1);
        // The section reports print their sections with zero totals.
        CHECK_ORDER(pagesOf<TAllJournalEntriesReport>(s), "Income :", "Total Income : 0.00 0.00", "Expenses :",
                    "Total Expenses 0.00 0.00", "Net revenue : 0.00 0.00");
    }

    // Checks the business column first with tax included and then without it. The total and tax
    // columns must be the same in both runs, since the flag touches only the business figures.
    void twinsOfTheSectionReports()
    {
        JournalBook book;
        journal::ReportSelection s = windowSelection();
        QStringList lines = pagesOf<TTAAllJournalEntriesReport>(s);
        CHECK_ORDER(lines, "Income & Expense Report - All Journal Entries AllCshTRpt",
                    "Account Code Narrative Ref. Transaction Date Total Business Amount G.S.T.",
                    "Shop sales R1001 " + shortDate(QDate(2025, 4, 10)) + " 115.00 115.00 15.00",
                    "Total this account : 365.00 365.00 45.00", "Total Income : 422.50 422.50 52.50",
                    "Timber R1007 " + shortDate(QDate(2025, 5, 12)) + " 115.00 92.00 15.00",
                    "Total this account : 125.00 102.00 15.00", "Home phone", "46.00 0.00 6.00",
                    "Total Expenses 631.00 562.00 81.00", "Net revenue : -208.50 -139.50 -28.50");
        // The full tax of an entry is taken off its business amount, not a share of it: timber
        // goes from 92 to 92 - 15 = 77 and the phone from 0 to -6. The totals follow: income
        // 422.50 - 52.50 = 370, expenses 562 - 81 = 481, and net 370 - 481 = -111.
        s.bExclTax = true;
        lines = pagesOf<TTAAllJournalEntriesReport>(s);
        CHECK_ORDER(lines, "Shop sales R1001", "115.00 100.00 15.00", "Total this account : 365.00 320.00 45.00",
                    "Total Income : 422.50 370.00 52.50", "Timber", "115.00 77.00 15.00",
                    "Total this account : 125.00 87.00 15.00", "Home phone", "46.00 -6.00 6.00",
                    "Total Expenses 631.00 481.00 81.00", "Net revenue : -208.50 -111.00 -28.50");

        // The department twin shows the business figures on the income side too.
        CHECK_ORDER(pagesOf<TTADptJournalEntriesReport>(department(QStringLiteral("1-100"))),
                    "Shop sales R1001", "115.00 115.00 15.00", "Total this account : 365.00 365.00 45.00",
                    "Total Income : 365.00 365.00 45.00", "Total Expenses 46.00 0.00 6.00",
                    "Net revenue : 319.00 365.00 39.00");

        // The cash-only twin keeps "Tax." and adds the business column.
        s.bExclTax = false;
        // The flag was reset just above, because the same selection was used with tax excluded.
        // The accrual counts in full as business, so the expenses come to 92 + 10 = 102 and the
        // net to 250 - 102 = 148.
        CHECK_ORDER(pagesOf<TTACashEntriesOnlyReport>(s),
                    "Account Code Narrative Ref. Transaction Date Total Business Amount Tax.",
                    "Cash sales R1002 " + shortDate(QDate(2025, 5, 2)) + " 230.00 230.00 30.00",
                    "Total Income : 250.00 250.00 30.00", "Total Expenses 125.00 102.00 15.00",
                    "Net revenue : 125.00 148.00 15.00");

        // The summary twin prints the same pages as its counterpart, with and without GST.
        for (bool excl : {false, true}) {
            // Both sides are built from the same selection and compared line by line in full, so
            // no figures are needed here, and a change to one of the two forms that alters its
            // text will show.
            s.bExclTax = excl;
            QCOMPARE(pagesOf<TTASummaryJournalEntriesReport>(s), pagesOf<TSummaryJournalEntriesReport>(s));
        }
    }

    // Follows the four line lists through the business column, which runs beside the amount and
    // has its own balance on the closing line.
    void twinsOfTheLineLists()
    {
        JournalBook book;
        journal::ReportSelection s = windowSelection();
        CHECK_ORDER(pagesOf<TTAAllJournalAuditRptForm>(s),
                    "Account Narrative Reason Trans No. Date Amount Business Amount Tax",
                    "400 Shop sales DEP 1001 " + shortDate(QDate(2025, 4, 10)) + " 115.00 115.00 15.00",
                    "Balances -208.50 -139.50 -28.50");
        s.bExclTax = true;
        // The tax balance is itself negative, so taking it off raises the business balance:
        // -139.50 - (-28.50) = -111.
        CHECK_ORDER(pagesOf<TTAAllJournalAuditRptForm>(s), "Balances -208.50 -111.00 -28.50");

        // The department audit's closing line: the business balance before any tax
        // adjustment, the amount balance, the business balance and the tax balance.
        s = department(QStringLiteral("1-200"));
        // Without the flag the first and third figures agree: 57.50 - 92 - 10 = -44.50. With it
        // only the third changes, to -44.50 + 7.50 = -37, while the first keeps the unadjusted
        // balance, which is why the line has to be checked both ways.
        CHECK_ORDER(pagesOf<TTADeptAudRptForm>(s),
                    "Account Narrative Reason Trans No. Date Amount Business Amount G.S.T.",
                    "510 Timber DEP 1007 " + shortDate(QDate(2025, 5, 12)) + " 115.00 92.00 15.00",
                    "-44.50 -67.50 -44.50 -7.50");
        s.bExclTax = true;
        CHECK_ORDER(pagesOf<TTADeptAudRptForm>(s), "-44.50 -67.50 -37.00 -7.50");

        // Starting again from the common window clears both the department and the tax flag left
        // by the audit above.
        s = windowSelection();
        s.sAcctCode = QStringLiteral("510");
        CHECK_ORDER(pagesOf<TTASelAcctTranRptForm>(s), "Timber DEP 1007", "115.00 92.00 15.00",
                    "125.00 102.00 15.00");
        s.bExclTax = true;
        CHECK_ORDER(pagesOf<TTASelAcctTranRptForm>(s), "125.00 87.00 15.00");
        // The tax flag is still on, so these are the reduced figures: timber 92 - 15 = 77, and
        // with the accrual of 10 a total of 87. All entries of account 510 belong to this
        // department, so the total matches that of the account report before it.
        s.sLinkCode = QStringLiteral("1-200");
        CHECK_ORDER(pagesOf<TTASelDeptandJournalRptForm>(s),
                    "Account Code Narrative Transaction Date Total Amount Business Amount Tax",
                    "510 Timber " + shortDate(QDate(2025, 5, 12)) + " 115.00 77.00 15",
                    "Total Journal Entries this period : 125.00 87.00 15");
    }

    // The reports show the layout's progress window; of the tax-adjustment twins only the
    // cash-only one does.
    void progressWindow()
    {
        using journal::ReportKind;
        // The reports are built straight from empty data, without forms or a database, because
        // only their showsProgress() answer is asked for and no page is laid out.
        const journal::ReportSelection s = windowSelection();
        const journal::SectionReportData sections;
        const journal::LineListData lines;
        for (ReportKind kind : {ReportKind::AllEntries, ReportKind::Department, ReportKind::Summary, ReportKind::CashOnly,
                                ReportKind::AllJournalAudit, ReportKind::DeptAudit, ReportKind::Account,
                                ReportKind::AccountAndDept}) {
            for (bool ta : {false, true}) {
                // The two families have different builders that take different data, so the kind
                // must be sorted by isSectionReport first. The loops cover eight kinds in two
                // variants, sixteen reports in all.
                const auto rpt = journal::isSectionReport(kind) ? journal::sectionReport(kind, ta, s, sections, QStringLiteral("x"))
                                                                : journal::lineListReport(kind, ta, s, lines, QStringLiteral("x"));
                const bool expected = !ta || kind == ReportKind::CashOnly;
                // The same line runs for every combination, so the message gives the kind as its
                // enum number and the variant to tell which one failed.
                QVERIFY2(rpt->showsProgress() == expected,
                         qPrintable(QStringLiteral("kind %1, twin %2").arg(int(kind)).arg(ta)));
            }
        }
    }

    // Guards the rule that a page must not end with a heading whose entries start on the next
    // page, neither an account heading nor the column headings.
    void accountHeadingsKeepTheirFirstLine()
    {
        JournalBook book;
        // Accounts of every length, so that headings fall at every place on the pages.
        for (int a = 0; a < 12; ++a) {
            // The accounts 410 to 421 get 3, 5, 7 and so on up to 25 lines, 168 in all. The uneven
            // lengths shift each heading to a different height, and the dates run no further than
            // 25 May, which keeps them inside the window.
            const QString code = QString::number(410 + a);
            book.insert("LQACCDET", {{"COYCODE", "1"}, {"ACCTCODE", code}, {"FULLCODE", "1-100-" + code},
                                     {"DESCR", "Account " + code}, {"LINKCODE", "1-100"}, {"TYPECODE", "INC"}});
            for (int l = 0; l < 3 + a * 2; ++l)
                book.addLine(code, "1-100", QDate(2025, 5, 1).addDays(l), QStringLiteral("Line %1").arg(l), 10, 1.3, 10,
                             true);
        }
        const report::Document doc = documentOf<TDptJournalEntriesReport>(department(QStringLiteral("1-100")));
        // With fewer pages there would be hardly a page break to test, and the loop below could
        // pass without proving anything.
        QVERIFY(doc.pageCount() >= 3);
        for (int p = 1; p <= doc.pageCount(); ++p) {
            const QStringList lines = doc.page(p).lines();
            // last() may not be called on an empty list, so a page without lines yields an empty
            // text, which passes both checks.
            const QString last = lines.isEmpty() ? QString() : lines.last().simplified();
            QVERIFY2(!last.contains(QRegularExpression(QStringLiteral("^4\\d\\d Account"))), qPrintable(last));
            QVERIFY(!last.startsWith(QStringLiteral("Account Code")));
        }
    }

    // Covers the way from the laid-out document to a real file, which the other tests do not
    // touch. The figures are those of the audit in lineListReports, so a failure here alone points
    // to the export or the reading back.
    void readBackFromThePdf()
    {
        JournalBook book;
        // The directory is removed with everything in it when the test ends, on failure as well,
        // so the PDF has to be read before then.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("audit.pdf"));
        QVERIFY(report::exportPdf(documentOf<TAllJournalAuditRptForm>(windowSelection()), pdf));
        const QString text = readers::pdfText(pdf);
        // The text is searched as one string and in no set order, because the order of the lines
        // is already checked on the document itself.
        for (const QString &expected :
             {QStringLiteral("Cash Journal Audit Report"), QStringLiteral("For : Kauri Traders"),
              QStringLiteral("Trans No."), QStringLiteral("Shop sales DEP 1001 10 April 2025 115.00 15.00"),
              QStringLiteral("Balances -208.50 -28.50")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
    }
};

// As with other test classes defined in a .cpp file, the moc output must be included after the
// class, or the Q_OBJECT parts would have no definition.
TV_TEST_CLASS(TestJournalReports)
#include "tst_reports.moc"
