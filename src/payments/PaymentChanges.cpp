/*
 * Moves a saved payment to another number, or deletes it, working from the rows on file and taking
 * little more than the record number from the window. Both jobs read the header into a SavedHeader
 * and the lines into SavedLines, and build from these the search codes under which the
 * cash-journal and counterpart rows are found. Renumbering opens no transaction of its own and
 * counts on the caller's; deletePayment() opens one and does its checks again inside it. The
 * question put to the user and the deletion itself share deletionRefusal(), so a rule changed
 * there changes for both.
 */
#include "PaymentChanges.h"

#include "PaymentLinePosting.h"
#include "PaymentRows.h"

#include "banking/BankAccounts.h"
#include "data/BankingKeys.h"
#include "data/CashJournal.h"
#include "data/CompanyKeys.h"
#include "data/CreditorKeys.h"
#include "data/InvoiceKeys.h"
#include "data/PaymentKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"

#include <functional>
#include <optional>
#include <vector>

namespace payments {

using namespace rows;

namespace {

const QString kHeaders = QStringLiteral("LQCHHDR");
const QString kLines = QStringLiteral("LQCHQDET");
const QString kJournal = QStringLiteral("LQACTTR");
const QString kBank = QStringLiteral("LQBNKTR");

// Gives a refusal worded here the same type as an engine error, so that both travel through the
// one `error` parameter.
db::Error reason(const QString &text) { return db::Error{text, {}}; }

// A saved header as the work on the whole payment needs it.
struct SavedHeader {
    // Stays false both when the query fails and when the row is gone; the error handed back tells
    // which.
    bool found = false;
    int coy = 0;
    QString chqBnkCoy;
    qint64 tranNum = 0;
    QString bankCode;
    QString acctNo;
    double amount = 0.0;
    bool confirmed = false;
    bool gstCalc = false;
    bool refund = false;
    bool registered = false;  // a registered supplier's payment
    QString payeeCode;        // the supplier's or the customer's code

    // Built from the bank code and account on file, so it still finds the bank transaction when
    // the entry being saved names another account.
    QString bankLink() const { return data::bankLink(coy, bankCode, acctNo); }
};

SavedHeader readSavedHeader(const db::Database &db, qint64 recNo, db::Error &error)
{
    SavedHeader h;
    db::Query q(db, QStringLiteral("SELECT COYCODE, CHQBNKCOY, TRANNUM, BANKCODE, ACCTCODE, AMOUNT, CONFIRMED, "
                                   "GSTCALC, CLIREFUND, CLICODE, SUPPLIER, SUPPTYPE FROM LQCHHDR WHERE rowid = :recNo"));
    q.bind(QStringLiteral("recNo"), recNo);
    if (!q.open()) {
        error = q.lastError();
        return h;
    }
    if (q.isEmpty()) {
        error = reason(QStringLiteral("The payment is no longer on file."));
        return h;
    }
    h.found = true;
    h.coy = q.str(QStringLiteral("COYCODE")).trimmed().toInt();
    h.chqBnkCoy = q.str(QStringLiteral("CHQBNKCOY")).trimmed();
    h.tranNum = q.integer(QStringLiteral("TRANNUM"));
    h.bankCode = q.str(QStringLiteral("BANKCODE")).trimmed();
    h.acctNo = q.str(QStringLiteral("ACCTCODE")).trimmed();
    // Rounded to cents here, so that the tests for 0, the amount shown in the question and the
    // amount put back in the account all use one figure.
    h.amount = money::roundCents(q.num(QStringLiteral("AMOUNT")));
    h.confirmed = q.integer(QStringLiteral("CONFIRMED")) != 0;
    h.gstCalc = q.integer(QStringLiteral("GSTCALC")) != 0;
    h.refund = q.integer(QStringLiteral("CLIREFUND")) == 1;
    // Needs h.refund set first. A refund is never treated as a registered supplier's payment,
    // whatever its SUPPTYPE says, so the charge and refund branches cannot both apply to one
    // payment.
    h.registered = !h.refund && q.str(QStringLiteral("SUPPTYPE")).trimmed() == QLatin1String("REG");
    h.payeeCode = (h.refund ? q.str(QStringLiteral("CLICODE")) : q.str(QStringLiteral("SUPPLIER"))).trimmed();
    return h;
}

// A line of a saved payment, with the keys of its rows under the payment's number.
struct SavedLine {
    qint64 recNo = 0;
    int lineNo = 0;
    QString acctNo;
    QString linkCode;  // the department link code its rows were written with
    QString invoiceNo;
    QString invSupLine;
    double total = 0.0;  // TOT_AMT
    bool gstCalc = false;
    // Empty when the ledger account is not found; the line then counts as having no counterpart
    // row.
    std::optional<data::LedgerAccount> account;

    // The number is a parameter so that the same line gives the code its row has on file and the
    // one it is to have after renumbering.
    QString journalCode(int coy, qint64 number) const
    {
        return data::paymentLineSearchCode(linkCode, coy, acctNo, number, lineNo);
    }
    // Must be asked before account is dereferenced; counterpartCode() does so and gives an empty
    // code when there is no counterpart.
    bool hasCounterpart() const { return account && !account->domLink.trimmed().isEmpty(); }
    QString counterpartCode(qint64 number) const
    {
        return hasCounterpart() ? data::paymentCounterpartSearchCode(account->domLink, account->domAcct, number, lineNo)
                                : QString();
    }
};

// Appends to `lines`, so callers pass an empty vector. On false the vector may not be used; on
// true it may still be empty, since a payment without lines is a valid one.
bool readSavedLines(const db::Database &db, const SavedHeader &h, std::vector<SavedLine> &lines, db::Error &error)
{
    db::Query q(db, QStringLiteral("SELECT rowid AS RN, LINENO, ACCTNO, LINKCODE, INVOICENO, INVSUPLINE, TOT_AMT, "
                                   "GSTCALC FROM LQCHQDET WHERE CHQBNKCOY = :key ORDER BY LINENO, rowid"));
    q.bind(QStringLiteral("key"), h.chqBnkCoy);
    if (!q.open()) {
        error = q.lastError();
        return false;
    }
    for (q.first(); !q.eof(); q.next()) {
        SavedLine line;
        line.recNo = q.value(QStringLiteral("RN")).toLongLong();
        line.lineNo = int(q.integer(QStringLiteral("LINENO")));
        line.acctNo = q.str(QStringLiteral("ACCTNO")).trimmed();
        line.linkCode = q.str(QStringLiteral("LINKCODE")).trimmed();
        line.invoiceNo = q.str(QStringLiteral("INVOICENO")).trimmed();
        line.invSupLine = q.str(QStringLiteral("INVSUPLINE")).trimmed();
        line.total = money::roundCents(q.num(QStringLiteral("TOT_AMT")));
        line.gstCalc = q.integer(QStringLiteral("GSTCALC")) != 0;
        line.account = data::findLedgerAccount(db, h.coy, line.acctNo);
        lines.push_back(std::move(line));
    }
    return true;
}

// The record numbers of the cash-journal rows with a search code.
bool journalRowsOf(const db::Database &db, const QString &searchCode, std::vector<qint64> &recNos, db::Error &error)
{
    // An empty search code means that the line has no counterpart, which is no error: the list
    // comes back empty and the result is true. The clear comes first, so no earlier record numbers
    // are left in it.
    recNos.clear();
    if (searchCode.isEmpty())
        return true;
    db::Query q(db, QStringLiteral("SELECT rowid AS RN FROM LQACTTR WHERE SRCHCODE = :code ORDER BY rowid"));
    q.bind(QStringLiteral("code"), searchCode);
    if (!q.open()) {
        error = q.lastError();
        return false;
    }
    for (q.first(); !q.eof(); q.next())
        recNos.push_back(q.value(QStringLiteral("RN")).toLongLong());
    return true;
}

// Edits the row `recNo` of `table`, found among the rows whose `tag` is `key`, and posts it.
bool rewrite(const db::Database &db, const QString &table, const QString &tag, const QString &key, qint64 recNo,
             const std::function<void(db::Table &)> &write, db::Error &error)
{
    db::Table t(db, table);
    if (!openOn(t, tag, key) || !t.gotoRecNo(recNo) || !t.edit()) {
        // A record that is simply not among the key's rows may leave no engine error behind; the
        // text here makes sure that the caller still has a reason to show.
        error = t.lastError().isSet() ? t.lastError() : reason(QStringLiteral("A row of the payment is no longer on file."));
        return false;
    }
    // The callback only sets fields. Opening, positioning, editing and posting stay in this
    // function, so a callback must not post or move the cursor.
    write(t);
    return postOrCancel(t, error);
}

// Deletes by record number, but only among the rows that carry the key, so a row whose key has
// changed since it was read is reported as gone and not deleted.
bool removeRow(const db::Database &db, const QString &table, const QString &tag, const QString &key, qint64 recNo,
               db::Error &error)
{
    db::Table t(db, table);
    if (!openOn(t, tag, key) || !t.gotoRecNo(recNo) || !t.remove()) {
        error = t.lastError().isSet() ? t.lastError() : reason(QStringLiteral("A row of the payment is no longer on file."));
        return false;
    }
    return true;
}

// Asks the cheapest sign first: the header's flag needs no query, while the company's basis and
// the cash-journal rows are read only when that flag is not set.
bool gstCalculated(const db::Database &db, const SavedHeader &h, const std::vector<SavedLine> &lines)
{
    if (h.gstCalc)
        return true;
    const QString basis = data::readCompanyGst(db, h.coy).basis;
    for (const SavedLine &line : lines) {
        if (line.gstCalc)
            return true;
        const JournalRow row = findJournalRow(db, line.journalCode(h.coy, h.tranNum));
        // A line whose cash-journal row is not found decides nothing, and the loop goes on to the
        // next line.
        if (row.found && journalRowSettled(row.gstCalc, row.gstDate, basis))
            return true;
    }
    return false;
}

// A refusal by rule leaves `error` empty and shows only the message; a failed read or write passes
// its reason along with it.
Outcome refused(const QString &message, int beeps, const db::Error &error = {})
{
    return Outcome::failed(error, message, beeps);
}

// Why the payment on file cannot be deleted, or done: reconciled, in a GST return, or with an
// amount whose bank transaction is not on file.
Outcome deletionRefusal(const db::Database &db, const SavedHeader &h, const BankRowRef &bank,
                        const std::vector<SavedLine> &lines)
{
    // Either mark is enough, the header's or the bank transaction's. This comes before the G.S.T.
    // test, so a payment that is both reconciled and in a return gets the reconciled text.
    if (h.confirmed || bank.reconciled)
        return refused(reconciledPaymentText(), 1);
    if (gstCalculated(db, h, lines))
        return refused(gstCalculatedPaymentText(), 1);
    // A payment whose lines come to 0 has no bank transaction; any other needs its own.
    if (!lines.empty() && !bank.found && money::cents(h.amount) != 0)
        return refused(bankRowNotDeletedText(h.tranNum), 1);
    return Outcome::done();
}

}  // namespace

QString reconciledPaymentText() { return QStringLiteral("Cannot delete ... has been reconciled!"); }
QString gstCalculatedPaymentText()
{
    return QStringLiteral("Cannot delete a payment whose G.S.T. has been calculated.");
}
QString bankRowNotDeletedText(qint64 tranNum)
{
    return QStringLiteral("Could not delete bank transaction  ") + data::keyNumber(tranNum);
}
QString detailsNotDeletedText() { return QStringLiteral("Could not delete details..the cheque/payment may be in use."); }

// ---- renumbering

bool renumberPaymentDetails(const db::Database &db, const HeaderEntry &entry, qint64 oldNumber, qint64 newNumber,
                            db::Error &error)
{
    // Kept apart from `error`, which is written only through fail(), so a renumbering that
    // succeeds leaves the caller's error as it was.
    db::Error failure;
    auto fail = [&](const db::Error &why) {
        error = why;
        return false;
    };
    // Relies on running before the header is rewritten: the record must still hold the old
    // CHQBNKCOY and account, because the lines and the bank transaction are looked up by them.
    const SavedHeader h = readSavedHeader(db, entry.recNo, failure);
    if (!h.found)
        return fail(failure);
    const int coy = h.coy;
    std::vector<SavedLine> lines;
    if (!readSavedLines(db, h, lines, failure))
        return fail(failure);

    // Every row is found under the old number before any takes the new one.
    struct Found {
        std::vector<qint64> journal;
        std::vector<qint64> counterpart;
    };
    // found[i] belongs to lines[i]; the two vectors are walked by the same index and must keep the
    // same order and size.
    std::vector<Found> found(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!journalRowsOf(db, lines[i].journalCode(coy, oldNumber), found[i].journal, failure)
            || !journalRowsOf(db, lines[i].counterpartCode(oldNumber), found[i].counterpart, failure))
            return fail(failure);
        // Only the cash-journal row is required. An empty counterpart list passes, as it must for
        // a line whose account has no domLink.
        if (found[i].journal.empty())
            return fail(reason(QStringLiteral("The cash-journal row of line %1 is not on file.").arg(lines[i].lineNo)));
    }
    const BankRowRef bank = findPaymentBankRow(db, h.bankLink(), oldNumber);
    // Compared in whole cents, so a payment of 0.00 goes on without a bank transaction and one of
    // 0.01 is refused.
    if (!bank.found && money::cents(h.amount) != 0)
        return fail(reason(QStringLiteral("The payment's bank transaction is not on file.")));

    // The new keys come from the entry (its account, bank code and payee) while the rows are found
    // through the saved header, so the two must not be swapped. With oldNumber 120 and newNumber
    // 125, a row is looked up under its code for 120 and leaves with the code for 125.
    const QString number = data::keyNumber(newNumber);
    const QString bankLinkNo = data::paymentBankLinkNo(entry.bankCode, entry.acctNo, newNumber);
    const QString newKey = data::paymentKey(newNumber, entry.acctNo, coy);
    const QString payeeLink = data::paymentLinePayeeLink(newNumber, entry.payee.code, coy);
    for (size_t i = 0; i < lines.size(); ++i) {
        const SavedLine &line = lines[i];
        // Posting takes the row out of the old search code. The others are still found, because
        // the record numbers were gathered beforehand and rewrite() opens the table anew for each
        // of them under the old code.
        for (const qint64 recNo : found[i].journal)
            if (!rewrite(db, kJournal, QStringLiteral("SRCHCODE"), line.journalCode(coy, oldNumber), recNo,
                         [&](db::Table &row) {
                             row.setValue(QStringLiteral("TRANNUM"), newNumber);
                             row.setValue(QStringLiteral("REF"), number);
                             row.setValue(QStringLiteral("BNKLINKNO"), bankLinkNo);
                             row.setValue(QStringLiteral("SRCHCODE"), line.journalCode(coy, newNumber));
                         },
                         failure))
                return fail(failure);
        // This list has entries only when the line's counterpart code was not empty, so
        // line.account holds a value wherever it is dereferenced in this loop.
        for (const qint64 recNo : found[i].counterpart)
            if (!rewrite(db, kJournal, QStringLiteral("SRCHCODE"), line.counterpartCode(oldNumber), recNo,
                         [&](db::Table &row) {
                             // A line written at company level is named in SPLITLINK by the
                             // company's text, any other line by its own link code.
                             const QString sourceLink =
                                 data::isCompanyLevelLink(line.linkCode, coy) ? data::companyText(coy) : line.linkCode;
                             row.setValue(QStringLiteral("TRANNUM"), newNumber);
                             row.setValue(QStringLiteral("REF"), number);
                             row.setValue(QStringLiteral("SPLITLINK"),
                                          data::paymentCounterpartSplitLink(sourceLink, line.account->domAcct, newNumber));
                             row.setValue(QStringLiteral("BANKACCT"), entry.acctNo.trimmed());
                             row.setValue(QStringLiteral("SRCHCODE"), line.counterpartCode(newNumber));
                             row.setValue(QStringLiteral("BNKLINKNO"), bankLinkNo);
                         },
                         failure))
                return fail(failure);
        // The line itself is looked up under the old key in h.chqBnkCoy, which does not change
        // while the lines before it move to the new one.
        if (!rewrite(db, kLines, QStringLiteral("CHQBNKCOY"), h.chqBnkCoy, line.recNo,
                     [&](db::Table &row) {
                         row.setValue(QStringLiteral("CHEQUENO"), number);
                         row.setValue(QStringLiteral("CHQBNKCOY"), newKey);
                         row.setValue(QStringLiteral("CHQSUPLNK"), payeeLink);
                     },
                     failure))
            return fail(failure);
    }
    // When no bank transaction was found the amount is 0, as checked above, and there is nothing
    // to rewrite.
    if (bank.found
        && !rewrite(db, kBank, QStringLiteral("BANKLINK"), h.bankLink(), bank.recNo,
                    [&](db::Table &row) {
                        row.setValue(QStringLiteral("TRANNUM"), newNumber);
                        row.setValue(QStringLiteral("SOURCE"), bankSource(entry.type));
                    },
                    failure))
        return fail(failure);
    // Also reached with nothing written, when the payment has no lines and no bank transaction.
    return true;
}

// ---- in a GST return

bool paymentGstCalculated(const db::Database &db, qint64 headerRecNo)
{
    db::Error error;
    const SavedHeader h = readSavedHeader(db, headerRecNo, error);
    std::vector<SavedLine> lines;
    // Read from left to right: the lines are fetched only for a header that was found, and judged
    // only when they could be read. The result is also false when a read fails, and the error is
    // not passed on.
    return h.found && readSavedLines(db, h, lines, error) && gstCalculated(db, h, lines);
}

// ---- deleting a payment

PaymentDeletion paymentDeletion(const db::Database &db, const OpenPayment &p)
{
    PaymentDeletion d;
    if (!p.header || !p.header->isOpen() || p.header->isEmpty()) {
        d.refusal = refused(detailsNotDeletedText(), 1, reason(QStringLiteral("There is no payment to delete.")));
        return d;
    }
    db::Error error;
    // The cursor only says which record is meant. The amounts, flags and keys are read from file
    // again, so the answer does not depend on what the window last loaded.
    const SavedHeader h = readSavedHeader(db, p.header->recNo(), error);
    std::vector<SavedLine> lines;
    if (!h.found || !readSavedLines(db, h, lines, error)) {
        d.refusal = refused(detailsNotDeletedText(), 1, error);
        return d;
    }
    const BankRowRef bank = findPaymentBankRow(db, h.bankLink(), h.tranNum);
    d.refusal = deletionRefusal(db, h, bank, lines);
    // From here on the refusal is an ok Outcome, and the rest only words the question.
    if (!d.refusal)
        return d;

    // The name as the window worked it out, or else the code saved in the header; when both are
    // empty the question leaves the payee out.
    const QString payee = p.payee.name.trimmed().isEmpty() ? h.payeeCode : p.payee.name.trimmed();
    QString question = QStringLiteral("Delete payment ") + data::keyNumber(h.tranNum);
    if (!payee.isEmpty())
        question += QStringLiteral(" to ") + payee;
    // Set only after the refusal test, so it stays false for a refused payment that does have
    // lines; look at `refusal` before relying on it.
    d.hasLines = !lines.empty();
    if (lines.empty()) {
        d.question = question + QStringLiteral("? It has no lines.");
        return d;
    }
    // The sentence is put together from parts that must read on. Three lines with a bank
    // transaction give "Its 3 lines and their ledger lines, and its bank transaction, are
    // deleted"; one line without it gives "Its line and its ledger line are deleted".
    question += QStringLiteral(" of ") + ui::amountText(h.amount) + QStringLiteral("?\nIts ")
                + (lines.size() == 1 ? QStringLiteral("line and its ledger line")
                                     : QString::number(lines.size()) + QStringLiteral(" lines and their ledger lines"))
                + (bank.found ? QStringLiteral(", and its bank transaction,") : QString())
                + QStringLiteral(" are deleted");
    // Follows the condition under which deletePayment() moves the balance; change both together,
    // or the question promises something else than is done.
    if (bank.found && !p.bExportTotal && money::cents(h.amount) != 0)
        question += QStringLiteral(", and ") + ui::amountText(h.amount) + QStringLiteral(" goes back to the bank account");
    question += QLatin1Char('.');
    // Counted with the same tests as the loop in deletePayment(), so that each sentence appears
    // only when that loop will change such a row. At most one of the two counts is above 0.
    int charges = 0, refunds = 0;
    for (const SavedLine &line : lines) {
        if (h.refund && !line.invoiceNo.isEmpty())
            ++refunds;
        else if (h.registered && !line.invSupLine.isEmpty())
            ++charges;
    }
    if (charges > 0)
        question += QStringLiteral("\nThe supplier charges it pays are unpaid again.");
    if (refunds > 0)
        question += QStringLiteral("\nThe refunds it records on the customer's invoices are taken off.");
    d.question = question;
    return d;
}

QString emptyPaymentQuestion(const db::Database &db, const OpenPayment &p)
{
    const PaymentDeletion d = paymentDeletion(db, p);
    // The refusal must be tested first: an ok refusal also means that p.header is set, open and on
    // a row, which the read of AMOUNT depends on.
    if (!d.refusal || d.hasLines || money::cents(p.header->num(QStringLiteral("AMOUNT"))) != 0)
        return {};
    const qint64 number = p.header->integer(QStringLiteral("TRANNUM"));
    return QStringLiteral("Payment ") + data::keyNumber(number) + QStringLiteral(" has no lines and pays nothing. Delete it?");
}

Outcome deletePayment(const db::Database &db, OpenPayment &p)
{
    if (!p.header || !p.header->isOpen() || p.header->isEmpty())
        return refused(detailsNotDeletedText(), 1, reason(QStringLiteral("There is no payment to delete.")));
    const qint64 recNo = p.header->recNo();

    // Opened before the payment is read, so that the checks and the changes see the same rows.
    // Each return before the commit gives up the whole deletion, including rows already changed.
    db::Transaction tx(db);
    if (!tx.isActive())
        return refused(detailsNotDeletedText(), 1, tx.lastError());
    db::Error error;

    // ---- the payment as it is on file now, and every row it depends on
    const SavedHeader h = readSavedHeader(db, recNo, error);
    if (!h.found)
        return refused(detailsNotDeletedText(), 1, error);
    const BankRowRef bank = findPaymentBankRow(db, h.bankLink(), h.tranNum);
    // Asked before the lines are read, so a reconciled payment gets its own text even when its
    // lines cannot be read. deletionRefusal() asks it again with the other rules.
    if (h.confirmed || bank.reconciled)
        return refused(reconciledPaymentText(), 1);
    std::vector<SavedLine> lines;
    if (!readSavedLines(db, h, lines, error))
        return refused(detailsNotDeletedText(), 1, error);
    // Checked again although paymentDeletion() already did: the payment may have been reconciled
    // or taken into a return while the question was on the screen.
    if (Outcome why = deletionRefusal(db, h, bank, lines); !why)
        return why;

    if (!lines.empty()) {
        // ---- what the lines paid or refunded goes back, and the lines go with their rows
        auto cannot = [&]() { return refused(detailsNotDeletedText(), 1, error); };
        for (const SavedLine &line : lines) {
            // The amount is negated because the line's save added it: a REFUND of 80.00 with a
            // line of 50.00 goes down to 30.00. A refund line that names no invoice moves nothing,
            // since h.registered is false for a refund and the second branch is passed over too.
            if (h.refund && !line.invoiceNo.isEmpty()) {
                if (!moveAmount(db, QStringLiteral("DEBTORS"), QStringLiteral("INVCLILNK"),
                                data::invoiceKey(line.invoiceNo, h.payeeCode, h.coy), QStringLiteral("REFUND"),
                                -line.total, error))
                    return cannot();
            } else if (h.registered && !line.invSupLine.isEmpty()) {
                // The charge's AMTPAID goes down by what the line's save raised it by: its whole
                // amount, whatever part of it is private.
                const QString charge = data::invSupCoyKey(line.invoiceNo, h.payeeCode, h.coy);
                // Both steps use the one charge key, made from the line's invoice and the saved
                // payee code. The amount and the mark have to change together, or the charge would
                // show as unpaid with its payment still counted.
                if (!moveAmount(db, QStringLiteral("CREDITORS"), QStringLiteral("INVSUPCOY"), charge,
                                QStringLiteral("AMTPAID"), -line.total, error)
                    || !markChargeLine(db, charge, line.invSupLine, QStringLiteral("U"), error))
                    return cannot();
            }
            // The codes are made with the number on file, h.tranNum, and not with the number in
            // the window, which may have been typed over without being saved.
            if (!deleteBySearchCode(db, line.counterpartCode(h.tranNum), error)
                || !deleteBySearchCode(db, line.journalCode(h.coy, h.tranNum), error)
                || !removeRow(db, kLines, QStringLiteral("CHQBNKCOY"), h.chqBnkCoy, line.recNo, error))
                return cannot();
        }

        // ---- the bank transaction, and the money back in the account
        if (bank.found && !removeRow(db, kBank, QStringLiteral("BANKLINK"), h.bankLink(), bank.recNo, error))
            return refused(bankRowNotDeletedText(h.tranNum), 1, error);
        // The balance moves once, by the header's amount, and not line by line. A payment of
        // 250.00 takes a CURRBAL of 1000.00 to 1250.00.
        if (!p.bExportTotal && money::cents(h.amount) != 0) {
            QString balanceError;
            if (!banking::moveBalance(db, h.bankLink(), h.amount, &balanceError)) {
                // Read only for the message, which names the balance that could not be saved: the
                // current one plus the amount, or the amount alone when the account is not found.
                const auto account = banking::findBankAccountByLink(db, h.bankLink());
                return refused(balanceNotSavedText(account ? account->currBal + h.amount : h.amount), 1,
                               reason(balanceError));
            }
        }
    }
    // The header goes last, for payments with and without lines alike. It is found by the key and
    // record number read at the start, not through the window's cursor.
    if (!removeRow(db, kHeaders, QStringLiteral("CHQBNKCOY"), h.chqBnkCoy, recNo, error))
        return refused(detailsNotDeletedText(), 1, error);
    // The running total below is held in memory, where no rollback reaches it, so it may change
    // only once the commit has gone through.
    if (!tx.commit())
        return refused(detailsNotDeletedText(), 1, tx.lastError());

    // The opening-balance total is the sum of the account's payments: it loses this one.
    if (p.bExportTotal && h.acctNo == p.sBankAcct.trimmed())
        p.fGrandTotal = money::roundCents(p.fGrandTotal - h.amount);
    return Outcome::done();
}

}  // namespace payments
