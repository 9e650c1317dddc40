/*
 * Builds and runs the queries behind the receipt and unpaid-invoice lists and the searches that go
 * with them. The list readers share one sequence: close the paged query, set its SQL, clear the
 * old bindings, bind the values and open it again. Sort columns come from fixed strings chosen by
 * an enum, while typed text goes through ui::search, which supplies both the condition and the
 * pattern bound to it. The searches return a row number, a code or a match that a caller can use
 * to find its place in a list or to filter one.
 */
#include "ReceiptLists.h"

#include "data/CompanyKeys.h"
#include "platform/db/Query.h"
#include "platform/ui/Search.h"

namespace debtors {

namespace {

// The leading space lets the result be appended straight to a column name.
QString direction(bool ascending) { return ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"); }

// The receipt's look-ups: the payer's name, and the amount of the customer invoice it pays.
// A payer is found by its code's tag ("+" keeps SQLite off the company tags, which would walk
// every customer of the company) and the invoice by its key's tag.
const QString kReceiptColumns = QStringLiteral(
    "T.ROWID AS RECNO, T.*, "
    "CASE WHEN T.PAYEE = 'S' THEN (SELECT S.BUSNAME FROM LQSUPP S WHERE S.SUPPCODE = T.CLICODE "
    "AND +S.COYNO = CAST(T.COYCODE AS INTEGER) LIMIT 1) "
    "ELSE (SELECT C.FULLNAME FROM CLIENTS C WHERE C.CLICODE = T.CLICODE AND +C.COYCODE = T.COYCODE LIMIT 1) END AS FULLNAME, "
    "CASE WHEN T.PAYEE = 'S' THEN NULL ELSE (SELECT I.INVAMOUNT FROM LQINVOICE I "
    "WHERE I.INVCLICOY = T.INVOICENO || '-' || T.CLICODE || '-' || T.COYCODE LIMIT 1) END AS INVAMOUNT");

}  // namespace

// receiptPlace relies on this order by T.ROWID and on the alias T; change them together.
void readReceiptsList(db::PagedQuery &list, int coyCode)
{
    list.close();
    list.setSql(kReceiptColumns, QStringLiteral("TRANJOU T WHERE T.COYCODE = :sCoyCode"), QStringLiteral("T.ROWID"));
    list.clearBindings();
    list.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    list.open();
}

// Counts the rows that come before the receipt, so the place starts at 0: with row numbers 3, 7
// and 9 in the list, 7 gives 1 and 8 gives -1. The list must be the one set up by
// readReceiptsList.
int receiptPlace(const db::PagedQuery &list, qint64 recNo)
{
    // A row number of 0, which firstReceiptForInvoiceLike returns for no match, ends here as -1
    // without a query.
    if (recNo <= 0 || list.countWhere(QStringLiteral("T.ROWID = :iRecNo"), {{QStringLiteral("iRecNo"), recNo}}) != 1)
        return -1;
    return list.countWhere(QStringLiteral("T.ROWID < :iRecNo"), {{QStringLiteral("iRecNo"), recNo}});
}

// Orders by ROWID as the receipts list does, so the result is the first match from the top and can
// be passed to receiptPlace.
qint64 firstReceiptForInvoiceLike(const db::Database &db, int coyCode, const QString &typed)
{
    db::Query q(db, QStringLiteral("SELECT ROWID AS RECNO FROM TRANJOU WHERE COYCODE = :iCoyCode AND ")
                        + ui::search::condition(QStringLiteral("INVOICENO"), QStringLiteral(":sInvoiceNo"))
                        + QStringLiteral(" ORDER BY ROWID LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), data::companyText(coyCode));
    q.bind(QStringLiteral("sInvoiceNo"), ui::search::pattern(typed));
    // A query that fails to open gives the same 0 as one without a match.
    return q.open() && !q.isEmpty() ? q.integer(QStringLiteral("RECNO")) : 0;
}

// Puts the filter and the unsettled test into the FROM text, then binds the values that text
// names. For example, AMOUNT 100 and TOTDEBIT 10 against AMTPAID 60 and TOTCREDIT 50 leaves 0 and
// the row is dropped; with AMTPAID 70 it leaves -10 and the row is listed.
void readUnpaidList(db::PagedQuery &list, int coyCode, UnpaidOrder order, bool ascending, const UnpaidFilter &filter)
{
    QString from = QStringLiteral("DEBTORS D WHERE D.COYCODE = :iCoyCode");
    // Each placeholder added here needs its value in the matching branch after setSql; a new kind
    // of filter must be added in both places.
    switch (filter.kind) {
    case UnpaidFilter::None:
        break;
    case UnpaidFilter::CodeLike:
        from += QStringLiteral(" AND ") + ui::search::condition(QStringLiteral("D.CLICODE"), QStringLiteral(":sCliCode"));
        break;
    case UnpaidFilter::ExactCode:
        from += QStringLiteral(" AND D.CLICODE = :sCliCode");
        break;
    case UnpaidFilter::InvoiceNo:
        from += QStringLiteral(" AND D.INVOICENO = :iInvNo");
        break;
    }
    // Not settled: what the invoice still owes is not 0 to the cent.
    from += QStringLiteral(" AND ROUND((D.AMOUNT + D.TOTDEBIT) - (D.AMTPAID + D.TOTCREDIT + D.WROFF + D.REFUND), 2) <> 0");
    // INVDESC, AMOUNTDUE and PAIDOFF have no "D." because they are aliases from the select list
    // below, which ORDER BY may use; renaming one there breaks the sort here.
    QString column;
    switch (order) {
    case UnpaidOrder::Customer: column = QStringLiteral("D.CLICODE"); break;
    case UnpaidOrder::InvoiceNo: column = QStringLiteral("D.INVOICENO"); break;
    case UnpaidOrder::Narrative: column = QStringLiteral("INVDESC"); break;
    case UnpaidOrder::InvoiceDate: column = QStringLiteral("D.ENTRYDATE"); break;
    case UnpaidOrder::DueDate: column = QStringLiteral("D.DUEDATE"); break;
    case UnpaidOrder::AmountDue: column = QStringLiteral("AMOUNTDUE"); break;
    case UnpaidOrder::PaidOff: column = QStringLiteral("PAIDOFF"); break;
    }
    list.close();
    // The row number is sorted in the same direction as the column, so descending is the exact
    // reverse of ascending, ties included.
    list.setSql(QStringLiteral("D.ROWID AS RECNO, D.*, "
                               "(SELECT C.FULLNAME FROM CLIENTS C WHERE C.CLICODE = D.CLICODE AND +C.COYCODE = D.COYCODE "
                               "LIMIT 1) AS FULLNAME, "
                               "(SELECT I.\"DESC\" FROM LQINVOICE I WHERE I.INVCLICOY = D.INVCLILNK LIMIT 1) AS INVDESC, "
                               "D.AMOUNT + D.TOTDEBIT AS AMOUNTDUE, "
                               "D.AMTPAID + D.REFUND + D.TOTCREDIT + D.WROFF AS PAIDOFF"),
                from, column + direction(ascending) + QStringLiteral(", D.ROWID") + direction(ascending));
    list.clearBindings();
    list.bind(QStringLiteral("iCoyCode"), data::companyText(coyCode));
    // Both code filters use the name sCliCode but with different values: a search pattern for
    // CodeLike, the trimmed code itself for ExactCode.
    if (filter.kind == UnpaidFilter::CodeLike)
        list.bind(QStringLiteral("sCliCode"), ui::search::pattern(filter.cliCode));
    else if (filter.kind == UnpaidFilter::ExactCode)
        list.bind(QStringLiteral("sCliCode"), filter.cliCode.trimmed());
    else if (filter.kind == UnpaidFilter::InvoiceNo)
        list.bind(QStringLiteral("iInvNo"), filter.invoiceNo);
    list.open();
}

// One matching row is enough for the answer, hence LIMIT 1 with no order. A query that fails to
// open answers false.
bool customerCodeLike(const db::Database &db, int coyCode, const QString &typed)
{
    db::Query q(db, QStringLiteral("SELECT CLICODE FROM CLIENTS WHERE COYCODE = :iCoyCode AND ")
                        + ui::search::condition(QStringLiteral("CLICODE"), QStringLiteral(":sLName")) + QStringLiteral(" LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), data::companyText(coyCode));
    // Despite its name, this placeholder is compared with CLICODE here, not with the last name.
    q.bind(QStringLiteral("sLName"), ui::search::pattern(typed));
    return q.open() && !q.isEmpty();
}

// Searches LNAME but returns the customer's code, which can then serve as an exact filter. Several
// matches are settled by the lowest code, not by the name.
QString customerWithLastNameLike(const db::Database &db, int coyCode, const QString &typed)
{
    db::Query q(db, QStringLiteral("SELECT CLICODE FROM CLIENTS WHERE COYCODE = :iCoyCode AND ")
                        + ui::search::condition(QStringLiteral("LNAME"), QStringLiteral(":sLName"))
                        + QStringLiteral(" ORDER BY CLICODE LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), data::companyText(coyCode));
    q.bind(QStringLiteral("sLName"), ui::search::pattern(typed));
    return q.open() && !q.isEmpty() ? q.str(QStringLiteral("CLICODE")) : QString();
}

// Selects just the receipt's own columns, without the name and invoice look-ups of
// readReceiptsList.
void readReceiptsByCustomer(db::PagedQuery &list, int coyCode, ReceiptsOrder order, bool ascending, const QString &codeLike)
{
    QString from = QStringLiteral("TRANJOU T WHERE T.COYCODE = :iCoyCode");
    // Text of nothing but spaces counts as no filter. The same test guards the binding below, and
    // the two must agree so that the value is bound exactly when the SQL has its placeholder.
    if (!codeLike.trimmed().isEmpty())
        from += QStringLiteral(" AND ") + ui::search::condition(QStringLiteral("T.CLICODE"), QStringLiteral(":sCliCode"));
    QString column;
    switch (order) {
    case ReceiptsOrder::Customer: column = QStringLiteral("T.CLICODE"); break;
    case ReceiptsOrder::InvoiceNo: column = QStringLiteral("T.INVOICENO"); break;
    case ReceiptsOrder::Narrative: column = QStringLiteral("T.NARRATIVE"); break;
    case ReceiptsOrder::PaymentDate: column = QStringLiteral("T.PAY_DATE"); break;
    case ReceiptsOrder::Amount: column = QStringLiteral("T.AMOUNT"); break;
    }
    list.close();
    list.setSql(QStringLiteral("T.ROWID AS RECNO, T.*"), from,
                column + direction(ascending) + QStringLiteral(", T.ROWID") + direction(ascending));
    list.clearBindings();
    list.bind(QStringLiteral("iCoyCode"), data::companyText(coyCode));
    if (!codeLike.trimmed().isEmpty())
        list.bind(QStringLiteral("sCliCode"), ui::search::pattern(codeLike));
    list.open();
}

// The direction decides which match is first: for "A" among the codes AB1, AB7 and CA3, ascending
// gives AB1 and descending gives CA3. Passing the direction of a list sorted by customer thus
// gives the match nearest its top.
CustomerMatch firstCustomerCodeLike(const db::Database &db, int coyCode, const QString &typed, bool ascending)
{
    db::Query q(db, QStringLiteral("SELECT CLICODE, FULLNAME FROM CLIENTS WHERE COYCODE = :iCoyCode AND ")
                        + ui::search::condition(QStringLiteral("CLICODE"), QStringLiteral(":sCliCode"))
                        + QStringLiteral(" ORDER BY CLICODE") + direction(ascending) + QStringLiteral(" LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), data::companyText(coyCode));
    q.bind(QStringLiteral("sCliCode"), ui::search::pattern(typed));
    // Starts as not found and is returned that way both when nothing matches and when the query
    // cannot be opened.
    CustomerMatch m;
    if (q.open() && !q.isEmpty()) {
        m.found = true;
        m.cliCode = q.str(QStringLiteral("CLICODE"));
        m.fullName = q.str(QStringLiteral("FULLNAME"));
    }
    return m;
}

}  // namespace debtors
