/*
 * Stores a GST return and marks the transactions it covers, as one unit of work. finaliseReturn
 * checks the period, opens the transaction, looks for an overlapping return, works out the boxes,
 * marks table after table through mark, and last inserts the LQGST row and commits. Each early
 * return after the transaction has begun skips the commit, so any new step has to sit between the
 * two and leave through failed or refused. The step numbers tie each statement to its message in
 * stepFailureMessage.
 */
#include "GstFinalise.h"

#include "data/CompanyKeys.h"
#include "data/InvoiceKeys.h"
#include "data/LedgerLines.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Format.h"

namespace gst {

// Steps 2 and 3, payment headers and lines, share one text. The default serves step 9, which
// finaliseReturn uses for the overlap query, the sums, the stored row and the commit.
QString stepFailureMessage(int step)
{
    switch (step) {
    case 1:
        return QStringLiteral("Unable to update cash journal..try again.");
    case 2:
    case 3:
        return QStringLiteral("Unable to update cheque details..try again.");
    case 4:
        return QStringLiteral("Unable to update Write Offs..try again.");
    case 5:
        return QStringLiteral("Unable to update credits and debits..try again.");
    case 6:
        return QStringLiteral("Unable to update supplier charges..try again.");
    case 7:
        return QStringLiteral("Unable to update client invoices..try again.");
    case 8:
        return QStringLiteral("Unable to update receipts journal..try again.");
    default:
        return QStringLiteral("The G.S.T. return could not be stored..try again.");
    }
}

QString accountFailureMessage(const QString &acctCode)
{
    return QStringLiteral("Transaction update failed on account code ") + acctCode;
}

namespace {

// A refusal carries a message but no database error, as no statement failed; ok keeps its default
// of false, here and in failed.
FinaliseOutcome refused(const QString &message)
{
    FinaliseOutcome out;
    out.messages << message;
    return out;
}

FinaliseOutcome failed(const QStringList &messages, const db::Error &error)
{
    FinaliseOutcome out;
    out.messages = messages;
    out.error = error;
    return out;
}

// Runs one marking statement over the period's open rows of the company.
bool mark(const db::Database &db, const QString &sql, const FinaliseInput &in, db::Error &error,
          const QVariantMap &more = {})
{
    db::Query q(db, sql);
    // The company is bound both as text and as a number because the tables differ: in the list of
    // steps below, LQCHQDET compares COYCODE with the number and the others with the text.
    q.bind(QStringLiteral("sCoyCode"), data::companyText(in.coyCode));
    q.bind(QStringLiteral("iCoyCode"), in.coyCode);
    q.bind(QStringLiteral("dFrom"), in.from);
    q.bind(QStringLiteral("dTo"), in.to);
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        q.bind(it.key(), it.value());
    // Success means the statement ran, not that it marked something; a period without rows in a
    // table is no failure.
    if (q.exec())
        return true;
    error = q.lastError();
    return false;
}

// Builds the condition shared by steps 2 to 8. Both end dates are included, and COALESCE counts a
// row whose GSTCALC is null as not yet returned. The arguments go into the SQL as they are, so
// they must be column conditions from this code, not user input.
QString periodRows(const QString &coy, const QString &date)
{
    return QStringLiteral("%1 AND %2 BETWEEN :dFrom AND :dTo AND COALESCE(GSTCALC, 0) = 0").arg(coy, date);
}

}  // namespace

FinaliseOutcome finaliseReturn(const db::Database &db, const FinaliseInput &in)
{
    if (!in.from.isValid() || !in.to.isValid())
        return refused(QStringLiteral("Choose the start and end dates of the period."));
    // Equal dates pass, so a period of a single day can be finalised.
    if (in.to < in.from)
        return refused(QStringLiteral("The end of the period is before its start."));

    // The write lock comes first: from here no other desktop posts until this commits.
    db::Transaction tx(db);
    if (!tx.isActive())
        return failed({stepFailureMessage(1)}, tx.lastError());

    // Two periods overlap when each begins no later than the other ends. With 1 April to 31 May
    // stored, a new period starting on 31 May is refused and one starting on 1 June is accepted.
    // If several overlap, the one stored first is named. Running this under the write lock keeps
    // another desktop from storing a return between the check and the insert.
    db::Query overlap(db, QStringLiteral("SELECT GSTBEGDATE, GSTENDDATE FROM LQGST WHERE COYNO = :iCoyCode "
                                         "AND GSTBEGDATE <= :dTo AND GSTENDDATE >= :dFrom ORDER BY rowid LIMIT 1"));
    overlap.bind(QStringLiteral("iCoyCode"), in.coyCode);
    overlap.bind(QStringLiteral("dFrom"), in.from);
    overlap.bind(QStringLiteral("dTo"), in.to);
    if (!overlap.open())
        return failed({stepFailureMessage(9)}, overlap.lastError());
    if (!overlap.isEmpty()) {
        const QString mask = QStringLiteral("d mmmm yyyy");
        return refused(QStringLiteral("This period overlaps the G.S.T. return already finalised for %1 to %2.")
                           .arg(ui::formatDate(overlap.date(QStringLiteral("GSTBEGDATE")), mask),
                                ui::formatDate(overlap.date(QStringLiteral("GSTENDDATE")), mask)));
    }

    // The figures of exactly the rows the steps below mark.
    const Company company = readCompany(db, in.coyCode);
    db::Error error;
    // Summed before the first mark is set, so the updates below cannot influence the figures.
    const auto sums = sumSources(db, company, in.from, in.to, &error);
    if (!sums)
        return failed({stepFailureMessage(9)}, error);
    const Boxes boxes = boxesFrom(*sums, company.basis, in.box9, in.manualAdjustment);

    // 1. The cash journal, account by account.
    db::Query accounts(db, QStringLiteral("SELECT rowid AS RECNO, ACCTCODE FROM LQACCDET WHERE COYCODE = :sCoyCode "
                                          "AND GSTAPPLIES = 1 ORDER BY ACCTCODE, rowid"));
    accounts.bind(QStringLiteral("sCoyCode"), data::companyText(in.coyCode));
    if (!accounts.open())
        return failed({stepFailureMessage(1)}, accounts.lastError());
    // The inner query finds the open lines of one account in the period. A line that two accounts
    // both reach is updated once, since the first pass sets its GSTCALC and the second then skips
    // it.
    const QString lines = QStringLiteral("UPDATE LQACTTR SET GSTCALC = 1, GSTDATE = :dTo WHERE rowid IN "
                                         "(SELECT L.rowid FROM LQACCDET A CROSS JOIN LQACTTR L WHERE ")
                          + data::accountLinesSql(QStringLiteral("L"), QStringLiteral("A"))
                          + QStringLiteral(" AND A.rowid = :iAccount AND L.TRANDATE BETWEEN :dFrom AND :dTo "
                                           "AND COALESCE(L.GSTCALC, 0) = 0)");
    for (; !accounts.eof(); accounts.next()) {
        // A failure here gives two messages in this order: the account first, then the general one
        // for the cash journal.
        if (!mark(db, lines, in, error, {{QStringLiteral("iAccount"), accounts.integer(QStringLiteral("RECNO"))}}))
            return failed({accountFailureMessage(accounts.str(QStringLiteral("ACCTCODE"))), stepFailureMessage(1)},
                          error);
    }

    // 2 to 8. The other tables.
    const QString companyText = QStringLiteral("COYCODE = :sCoyCode");
    // Each statement is paired with the step number that picks its failure message. Step 2 rounds
    // before testing, so an AMOUNT of 0.004 counts as zero and its header stays unmarked; step 4
    // passes over write-offs whose INVOICENO is null or empty.
    const QList<std::pair<int, QString>> steps{
        {2, QStringLiteral("UPDATE LQCHHDR SET GSTCALC = 1 WHERE ") + periodRows(companyText, QStringLiteral("CHQDATE"))
                + QStringLiteral(" AND ROUND(COALESCE(AMOUNT, 0), 2) <> 0")},
        {3, QStringLiteral("UPDATE LQCHQDET SET GSTCALC = 1 WHERE ")
                + periodRows(QStringLiteral("COYCODE = :iCoyCode"), QStringLiteral("CHQDATE"))},
        {4, QStringLiteral("UPDATE WRITEOFF SET GSTCALC = 1 WHERE ") + periodRows(companyText, QStringLiteral("ENT_DATE"))
                + QStringLiteral(" AND COALESCE(INVOICENO, '') <> ''")},
        {5, QStringLiteral("UPDATE LQNOTES SET GSTCALC = 1 WHERE ") + periodRows(companyText, QStringLiteral("CRDR_DATE"))},
        {6, QStringLiteral("UPDATE CREDITORS SET GSTCALC = 1 WHERE ")
                + periodRows(companyText, QStringLiteral("ENTRYDATE"))},
        {7, QStringLiteral("UPDATE LQINVOICE SET GSTCALC = 1 WHERE ") + periodRows(companyText, QStringLiteral("INVDATE"))
                + QStringLiteral(" AND ") + data::gstReturnInvoiceSql(QString())},
        {8, QStringLiteral("UPDATE TRANJOU SET GSTCALC = 1 WHERE ") + periodRows(companyText, QStringLiteral("PAY_DATE"))},
    };
    // Stops at the first failure, leaving the remaining tables untouched.
    for (const auto &[step, sql] : steps)
        if (!mark(db, sql, in, error))
            return failed({stepFailureMessage(step)}, error);

    // 9. The stored return.
    db::Table stored(db, QStringLiteral("LQGST"));
    stored.setIndexName(QStringLiteral("COYNO"));
    stored.setRange(in.coyCode);
    if (!stored.open())
        return failed({stepFailureMessage(9)}, stored.lastError());
    stored.insert();
    stored.setValue(QStringLiteral("COYNO"), in.coyCode);
    stored.setValue(QStringLiteral("BRANCH"), 0);
    stored.setValue(QStringLiteral("GSTBEGDATE"), in.from);
    stored.setValue(QStringLiteral("GSTENDDATE"), in.to);
    stored.setValue(QStringLiteral("INCOME"), boxes.box5);
    stored.setValue(QStringLiteral("ZERORATED"), boxes.box6);
    stored.setValue(QStringLiteral("TOTSALES"), boxes.box7);
    stored.setValue(QStringLiteral("INCOMEGST"), boxes.box8);
    stored.setValue(QStringLiteral("SALEADJGST"), boxes.box9);
    stored.setValue(QStringLiteral("GSTCOLLECT"), boxes.box10);
    stored.setValue(QStringLiteral("PUREXP"), boxes.box11);
    stored.setValue(QStringLiteral("EXPGST"), boxes.box12);
    stored.setValue(QStringLiteral("CREDADJ"), boxes.box13);
    stored.setValue(QStringLiteral("GSTCREDIT"), boxes.box14);
    stored.setValue(QStringLiteral("GSTAMOUNT"), boxes.box15);
    stored.setValue(QStringLiteral("REFUND"), boxes.isRefund() ? 1 : 0);
    if (!stored.post()) {
        // The error is copied before cancel, which is a further operation on the same table and
        // could replace it.
        const db::Error e = stored.lastError();
        stored.cancel();
        return failed({stepFailureMessage(9)}, e);
    }
    // Read while the table still stands on the row just posted, for the caller to find the return
    // again.
    const qint64 recNo = stored.recNo();
    if (!tx.commit())
        return failed({stepFailureMessage(9)}, tx.lastError());

    // Filled in only after the commit has succeeded, so ok being true means that the marks and the
    // stored return are both in place.
    FinaliseOutcome out;
    out.ok = true;
    out.boxes = boxes;
    out.returnRecNo = recNo;
    return out;
}

}  // namespace gst
