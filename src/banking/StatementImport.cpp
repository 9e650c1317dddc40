/*
 * Checks the lines of a bank statement, posts them to an account's books, and remembers how each
 * payee's lines were entered. An import runs a line at a time in its own transaction: the matcher
 * compares the line with the account's rows, a line that is new and filled in goes through
 * importLineProblem, and postImportLine then writes its rows and moves the balance. The matcher is
 * told of a line once it is committed, so that the import's own rows are not taken for earlier
 * ones. The payee memory collects its changes until save() writes them to the INI file.
 */
#include "StatementImport.h"

#include "BankAccounts.h"
#include "BankRows.h"

#include "data/BankingKeys.h"
#include "data/CashJournal.h"
#include "data/CompanyKeys.h"
#include "data/CustomerKeys.h"
#include "data/DebtorKeys.h"
#include "data/InvoiceKeys.h"
#include "data/LedgerLines.h"
#include "data/PaymentKeys.h"
#include "debtors/InvoiceGst.h"
#include "payments/PaymentHeader.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/db/Values.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"

#include <QSet>

#include <cmath>

namespace banking {

namespace {

// The direction of a kind; withdrawals, fees and cheques fall to false. importLineProblem holds
// the amount's sign and the purpose account's type against it, and recall() uses it to reject a
// remembered kind that runs the other way.
bool moneyIn(LineKind kind)
{
    return kind == LineKind::Deposit || kind == LineKind::Interest || kind == LineKind::Receipt;
}

// The TRANTYPE of the bank row. A deposit and a customer's receipt share DEP, so the type does not
// tell them apart; the receipt's TRANJOU row does. The empty text after the switch is reached by
// no named kind.
QString bankType(LineKind kind)
{
    switch (kind) {
    case LineKind::Deposit:
    case LineKind::Receipt: return QStringLiteral("DEP");
    case LineKind::Withdrawal: return QStringLiteral("WD");
    case LineKind::Interest: return QStringLiteral("INT");
    case LineKind::Fees: return QStringLiteral("FEES");
    case LineKind::Cheque: return QStringLiteral("CHQ");
    }
    return {};
}

// A cheque is CHEQUE in the journal's REASON but CHQ in the bank row's TRANTYPE; the other kinds
// use one text in both places.
QString journalReasonOf(LineKind kind)
{
    return kind == LineKind::Cheque ? QStringLiteral("CHEQUE") : bankType(kind);
}

QString linePrefix(const ImportLine &l) { return QStringLiteral("Line ") + QString::number(l.line.lineNo) + QStringLiteral(": "); }

// Takes the joined key of customer and company, as data::customerKey builds it. A table that
// cannot be opened also reads as no customer, which stops the receipt.
bool customerExists(const db::Database &db, const QString &clientCoy)
{
    db::Table t(db, QStringLiteral("CLIENTS"));
    t.setIndexName(QStringLiteral("CLIENTCOY"));
    return t.open() && t.findKey(clientCoy);
}

// Adds `amount` to a field of the first row a tag value finds; nothing when there is none.
bool raise(const db::Database &db, const QString &table, const QString &tag, const QString &key, const QString &field,
           double amount, QString &error)
{
    db::Table t(db, table);
    t.setIndexName(tag);
    if (!t.open())
        return false;
    // No row counts as success, so a receipt whose invoice or customer ledger row is not found
    // still posts. A failed open or edit returns false with `error` untouched, and the caller then
    // puts in a message of its own.
    if (!t.findKey(key))
        return true;
    if (!t.edit())
        return false;
    // The sum is rounded again because doubles hold cents inexactly: 0.10 + 0.20 is stored as 0.30
    // and not with a stray fraction that grows from receipt to receipt.
    t.setValue(field, money::roundCents(t.num(field) + amount));
    return postOrCancel(t, QStringLiteral("Unable to save ") + table, error);
}

// Adds `amount` to the year-to-date paid of the customer's job card with this number; nothing
// when the customer has no such card.
bool raiseJobPaid(const db::Database &db, const QString &clientCoy, const QString &jobNo, double amount, QString &error)
{
    db::Table jobs(db, QStringLiteral("CLIJOBS"));
    jobs.setIndexName(QStringLiteral("JOBNO"));
    // The index is by job number alone, so the filter keeps the search to this customer's cards;
    // without it another customer's job of the same number could be raised.
    jobs.setFilter(QStringLiteral("CLIENTCOY = ?"), {clientCoy});
    if (!jobs.open())
        return false;
    if (!jobs.findKey(jobNo.trimmed()))
        return true;
    if (!jobs.edit())
        return false;
    jobs.setValue(QStringLiteral("YTDPAID"), money::roundCents(jobs.num(QStringLiteral("YTDPAID")) + amount));
    return postOrCancel(jobs, QStringLiteral("Unable to save CLIJOBS"), error);
}

}  // namespace

// The SOURCE used when the line has none. Deposits, withdrawals and receipts share "Misc". For a
// cheque, postImportLine sets CHEQUE itself, whatever source the line carries.
QString defaultImportSource(LineKind kind)
{
    switch (kind) {
    case LineKind::Interest: return QStringLiteral("INT");
    case LineKind::Fees: return QStringLiteral("FEES");
    case LineKind::Cheque: return QStringLiteral("CHEQUE");
    default: return QStringLiteral("Misc");
    }
}

// Returns the first reason the line cannot be posted, or an empty text when it can. It writes
// nothing, so it can be called before posting; postImportLine calls it again inside its
// transaction, because the books may have changed since.
QString importLineProblem(const db::Database &db, int coyCode, const QString &bankLink, const ImportLine &l)
{
    const QString at = linePrefix(l);
    const auto account = findBankAccountByLink(db, bankLink);
    if (!account)
        return QStringLiteral("Cannot find this bank account!");
    // This comes before the test of direction, which would otherwise take a zero amount for money
    // going out.
    if (money::cents(l.line.amount) == 0)
        return at + QStringLiteral("there is no amount.");
    if (!money::fitsTheBooks(l.line.amount))
        return at + money::tooLargeText();
    // The kind and the sign must agree: a Fees line of 12.50 is refused, and so is a Deposit of
    // -12.50. Later steps write some rows with the sign and others with the bare size, and rely on
    // this agreement.
    if (moneyIn(l.kind) != (l.line.amount > 0.0))
        return at + (moneyIn(l.kind) ? QStringLiteral("a ") + lineKindName(l.kind).toLower()
                                           + QStringLiteral(" brings money into the account.")
                                     : QStringLiteral("a ") + lineKindName(l.kind).toLower()
                                           + QStringLiteral(" takes money out of the account."));
    const auto ledger = data::findLedgerAccount(db, coyCode, l.acctCode);
    if (!ledger)
        return at + QStringLiteral("Cannot find this cash account!");
    // Money in must go to an account of type INC and money out to one of type EXP, compared
    // without regard to case or surrounding blanks.
    const QString expected = moneyIn(l.kind) ? QStringLiteral("INC") : QStringLiteral("EXP");
    if (ledger->typeCode.trimmed().compare(expected, Qt::CaseInsensitive) != 0)
        return at + QStringLiteral("The purpose account's type does not match the transaction type.");
    if (l.kind == LineKind::Cheque) {
        if (l.chequeNo <= 0)
            return at + QStringLiteral("enter the cheque number.");
        // The number must be free among both bank transactions and payments of the company, since
        // the cheque is about to write a row of each under that number.
        if (payments::bankTransactionHasNumber(db, coyCode, l.chequeNo)
            || payments::paymentHasNumber(db, coyCode, l.chequeNo))
            return at + QStringLiteral("cheque number ") + data::keyNumber(l.chequeNo)
                   + QStringLiteral(" is already used by a payment or bank transaction.");
        // A blank supplier is allowed and posts as a miscellaneous payee. A code that was typed
        // must be found, so that a mistyped supplier is not quietly entered as miscellaneous.
        if (!l.suppCode.trimmed().isEmpty()) {
            const payments::Payee payee =
                payments::lookUpPayee(db, coyCode, l.suppCode, false, false);
            if (!payee.found)
                return at + QStringLiteral("cannot find the supplier ") + l.suppCode.trimmed() + QLatin1Char('.');
        }
    }
    if (l.kind == LineKind::Receipt) {
        // The customer must exist, but the invoice number is not checked here: a receipt may name
        // no invoice, and then no invoice's paid amount is raised unless a row is found under that
        // key.
        if (!customerExists(db, data::customerKey(l.clientCode, coyCode)))
            return at + QStringLiteral("Cannot find this client.");
    }
    return {};
}

// Writes one line in full: the reference or cheque number, the bank row, the journal row, then the
// payment header and line of a cheque or the receipt row and paid totals of a customer, and last
// the balance. Each failure returns before the commit, so the line is entered whole or not at all.
// On success the result carries the record number of the bank row.
PostResult postImportLine(const db::Database &db, int coyCode, const QString &bankLink, const ImportLine &l)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return postFailed(tx.lastError());
    if (const QString problem = importLineProblem(db, coyCode, bankLink, l); !problem.isEmpty())
        return postFailed(problem);
    // Both lookups are dereferenced without a test because importLineProblem has just found the
    // same account and ledger account inside this transaction. Keep the check ahead of them: an
    // empty optional here would be undefined behaviour.
    const BankAccount account = *findBankAccountByLink(db, bankLink);
    const data::LedgerAccount ledger = *data::findLedgerAccount(db, coyCode, l.acctCode);
    const data::CompanyGst gst = data::readCompanyGst(db, coyCode);
    const QString linkCode = data::journalLinkCode(ledger, coyCode);
    const int branch = data::journalBranch(ledger, coyCode);
    const double amount = money::roundCents(l.line.amount);
    // The bank row and the balance take the signed amount; the journal values, payment and receipt
    // rows take the size. A cheque of -45.00 is -45.00 in LQBNKTR and 45.00 in LQCHHDR.
    const double size = std::fabs(amount);
    const QString narrative = l.line.narrative();
    const bool cheque = l.kind == LineKind::Cheque;
    const QString source = cheque ? QStringLiteral("CHEQUE")
                                  : (l.source.trimmed().isEmpty() ? defaultImportSource(l.kind) : l.source.trimmed());
    QString error;

    // The number: a cheque's own, else the account's next reference number, taken with the
    // line so that a line that fails leaves the counter as it was.
    qint64 n = l.chequeNo;
    if (!cheque) {
        // The number comes from the counter of the account and is used for the bank row, the
        // journal row and a receipt's REF, which ties them together.
        const auto refNo = takeNextRefNo(db, account.bankLink, &error);
        if (!refNo)
            return postFailed(error);
        // The last cheque number only moves forward. With 120 stored, cheque 125 makes it 125,
        // while cheque 118, presented late, leaves it at 120.
        n = *refNo;
    } else if (n > account.lastChq) {
        db::Table accounts(db, QStringLiteral("LQBNKACT"));
        if (!accounts.open() || !accounts.gotoRecNo(account.recNo) || !accounts.edit())
            return postFailed(QStringLiteral("Unable to save the last cheque number."));
        accounts.setValue(QStringLiteral("LASTCHQ"), n);
        if (!postOrCancel(accounts, QStringLiteral("Unable to save the last cheque number"), error))
            return postFailed(error);
    }

    // A cheque's payee: a registered supplier, else a miscellaneous one.
    payments::Payee payee;
    if (cheque)
        payee = payments::lookUpPayee(db, coyCode, l.suppCode, false, gst.enabled);
    // Kept apart from payee.found because the payment rows need a code even for a payee who is not
    // registered; the same code goes into the journal, the header and the payment line.
    const QString payeeCode = cheque && payee.found ? payee.code.trimmed() : data::kMiscPayee;

    // Worked out from the size, so the values are positive for money in either direction. A cheque
    // is taken by the whole-amount rule, the other kinds by the business-percent rule.
    data::CashJournalValues values =
        data::cashJournalValues(ledger, coyCode, gst, data::departmentChargesGst(db, ledger.linkCode), size,
                                cheque ? data::PrivateShareRule::WholeAmount : data::PrivateShareRule::BusinessPercent);
    // The payee decides for a cheque: when the lookup does not give it GST, the amount worked out
    // from the ledger account is dropped before the journal, header and line copy it.
    if (cheque && !payee.hasGst) {
        values.gstAmt = 0.0;
        values.hasGst = false;
    }
    // A customer's receipt carries its invoice's own GST in proportion: none for a zero-rated
    // invoice, less than the full rate for one with zero-rated lines.
    const double receiptGst =
        l.kind == LineKind::Receipt && gst.enabled
            ? debtors::invoiceGstOf(size, debtors::findInvoiceGst(db, data::invoiceKey(l.invoiceNo, l.clientCode, coyCode)),
                                    gst.percent)
            : 0.0;
    // The journal takes the invoice's share only if its ledger account carries GST at all, whereas
    // the TRANJOU row further down takes receiptGst itself.
    if (l.kind == LineKind::Receipt && values.hasGst)
        values.gstAmt = receiptGst;
    // A customer's receipt pays an invoice: its line and its receipts-journal row are settled
    // where the basis counts the invoice. A cheque here pays no supplier charge.
    values.gstCalc = data::gstCalcOnWriting(
        l.kind == LineKind::Receipt ? data::DocumentBehind::CustomerInvoice : data::DocumentBehind::Nothing, gst);

    // The bank row.
    db::Table bank(db, QStringLiteral("LQBNKTR"));
    if (!bank.open())
        return postFailed(bank.lastError());
    // Fills in the row's keys from the account and the number; the values of the line itself
    // follow.
    insertBankRow(bank, account, coyCode, linkCode, branch, n);
    bank.setValue(QStringLiteral("TRANDATE"), l.line.date);
    bank.setValue(QStringLiteral("TRANTYPE"), bankType(l.kind));
    bank.setValue(QStringLiteral("AMOUNT"), amount);
    bank.setValue(QStringLiteral("SOURCE"), source);
    if (cheque) {
        // A cheque's REASON is built from its payee and number, not from the bank's narrative.
        // That is why rowsAlike looks for a cheque by its number and for other lines by REASON.
        bank.setValue(QStringLiteral("REASON"),
                      payments::paymentBankReason(payments::PayType::Cheque,
                                                  payee.found ? payments::PayeeKind::Supplier
                                                              : payments::PayeeKind::Miscellaneous,
                                                  payee.found ? payee.name : QString(), n));
    } else {
        // This text is what a later import compares with, by way of storedNarrative. Changing what
        // is written here would make lines already posted look new, or at best like possible
        // doubles.
        bank.setValue(QStringLiteral("REASON"), narrative);
        bank.setValue(QStringLiteral("PURPOSE"), ledger.acctCode);
        bank.setValue(QStringLiteral("FULLCODE"), data::accountFullCode(linkCode, ledger.acctCode));
    }
    if (!postOrCancel(bank, QStringLiteral("Unable to save the bank transaction"), error))
        return postFailed(error);
    // Read after the row is saved, and kept because the function hands it back at the end.
    const qint64 bankRecNo = bank.recNo();

    // The cash-journal row.
    db::Table journal(db, QStringLiteral("LQACTTR"));
    if (!journal.open())
        return postFailed(journal.lastError());
    journal.insert();
    values.applyTo(journal);
    // Goes before the cheque branch, which sets BNKLINKNO and BNKTRNLNK itself; called after it,
    // this could replace the payment's own links.
    setBankedIn(journal, account, n, coyCode);
    journal.setValue(QStringLiteral("REASON"), journalReasonOf(l.kind));
    // A statement line makes a single journal row, so its line number is 1. For a cheque the same
    // 1 stands in SRCHCODE, in the header's NUMLINES and in the payment line's LINENO, and they
    // must agree.
    journal.setValue(QStringLiteral("LINENO"), 1);
    journal.setValue(QStringLiteral("TRANNUM"), n);
    journal.setValue(QStringLiteral("TRANDATE"), l.line.date);
    if (cheque) {
        // The line of a payment: the payment window finds it by the payment line's keys.
        journal.setValue(QStringLiteral("SRCHCODE"),
                         data::paymentLineSearchCode(ledger.linkCode, coyCode, ledger.acctCode, n, 1));
        journal.setValue(QStringLiteral("BNKLINKNO"), data::paymentBankLinkNo(account.bankCode, account.acctNo, n));
        journal.setValue(QStringLiteral("BNKTRNLNK"), QString());
        journal.setValue(QStringLiteral("SUPPCODE"), payeeCode);
        journal.setValue(QStringLiteral("DESC"), narrative);
    } else {
        journal.setValue(QStringLiteral("SRCHCODE"), data::bankEntrySearchCode(linkCode, ledger.acctCode, n));
        // The source leads the description, as in "FEES-Monthly fee". A cheque's description above
        // is the narrative alone.
        journal.setValue(QStringLiteral("DESC"), source + QLatin1Char('-') + narrative);
        if (l.kind == LineKind::Receipt) {
            journal.setValue(QStringLiteral("CLIENTCODE"), l.clientCode.trimmed());
            journal.setValue(QStringLiteral("CLIJOBNO"), l.jobNo.trimmed());
        }
    }
    if (!postOrCancel(journal, QStringLiteral("Unable to save the ledger line"), error))
        return postFailed(error);

    if (cheque) {
        // One key for both rows of the payment: LQCHHDR and LQCHQDET hold it in CHQBNKCOY, which
        // ties the line to its header.
        const QString key = data::paymentKey(n, account.acctNo, coyCode);
        db::Table header(db, QStringLiteral("LQCHHDR"));
        if (!header.open())
            return postFailed(header.lastError());
        header.insert();
        header.setValue(QStringLiteral("BANKCODE"), account.bankCode);
        header.setValue(QStringLiteral("FULLCODE"), data::paymentFullCode(coyCode, account.acctNo));
        header.setValue(QStringLiteral("ACCTCODE"), account.acctNo);
        header.setValue(QStringLiteral("CHQBNKCOY"), key);
        header.setValue(QStringLiteral("SUPPLIER"), payeeCode);
        header.setValue(QStringLiteral("SUPPCOY"), data::paymentHeaderSupplierKey(coyCode, payeeCode));
        header.setValue(QStringLiteral("CHQSUPLNK"), data::paymentHeaderPayeeLink(n, payeeCode, coyCode));
        header.setValue(QStringLiteral("SUPPTYPE"), payee.found ? QStringLiteral("REG") : QStringLiteral("MISC"));
        header.setValue(QStringLiteral("CLIREFUND"), 0);
        header.setValue(QStringLiteral("CHEQUENO"), data::keyNumber(n));
        header.setValue(QStringLiteral("LINKCODE"), linkCode);
        header.setValue(QStringLiteral("COYCODE"), data::companyText(coyCode));
        header.setValue(QStringLiteral("CONFIRMED"), 0);
        // The header has one line, so its totals are that line's: the full size, and the GST left
        // after the payee was considered.
        header.setValue(QStringLiteral("AMOUNT"), size);
        header.setValue(QStringLiteral("BUSAMT"), size);
        header.setValue(QStringLiteral("GSTAMT"), values.gstAmt);
        header.setValue(QStringLiteral("CHQDATE"), l.line.date);
        header.setValue(QStringLiteral("GSTCALC"), 0);
        header.setValue(QStringLiteral("TRANNUM"), n);
        header.setValue(QStringLiteral("NUMLINES"), 1);
        header.setValue(QStringLiteral("TRANTYPE"), QStringLiteral("CHQ"));
        header.setValue(QStringLiteral("PAYTYPE"), QStringLiteral("CHQ"));
        if (!postOrCancel(header, QStringLiteral("Unable to save the payment"), error))
            return postFailed(error);

        db::Table line(db, QStringLiteral("LQCHQDET"));
        if (!line.open())
            return postFailed(line.lastError());
        line.insert();
        line.setValue(QStringLiteral("COYCODE"), coyCode);
        line.setValue(QStringLiteral("SUPPCODE"), payeeCode);
        line.setValue(QStringLiteral("CHEQUENO"), data::keyNumber(n));
        line.setValue(QStringLiteral("CHQBNKCOY"), key);
        line.setValue(QStringLiteral("SUPPCOY"), data::paymentLineSupplierKey(coyCode, payeeCode));
        line.setValue(QStringLiteral("CHQSUPLNK"), data::paymentLinePayeeLink(n, payeeCode, coyCode));
        line.setValue(QStringLiteral("ACCTNO"), ledger.acctCode);
        line.setValue(QStringLiteral("LINKCODE"), linkCode);
        line.setValue(QStringLiteral("BANKACCT"), account.acctNo);
        line.setValue(QStringLiteral("JOBNO"), l.jobNo.trimmed());
        line.setValue(QStringLiteral("NARRATIVE"), narrative);
        line.setValue(QStringLiteral("STATUS"), QStringLiteral("P"));
        line.setValue(QStringLiteral("TOT_AMT"), size);
        line.setValue(QStringLiteral("BUS_AMT"), values.busAmt);
        // The whole size goes here when the business part comes to no cents, otherwise nothing:
        // for 50.00 with no business part it is 50.00, and with any business part it is 0.
        line.setValue(QStringLiteral("DOM_AMT"), money::cents(values.busAmt) == 0 ? size : 0.0);
        line.setValue(QStringLiteral("GSTAMT"), values.gstAmt);
        line.setValue(QStringLiteral("LINENO"), 1);
        line.setValue(QStringLiteral("CHQDATE"), l.line.date);
        line.setValue(QStringLiteral("GSTCALC"), 0);
        line.setValue(QStringLiteral("HASGST"), payee.hasGst ? 1 : 0);
        if (!postOrCancel(line, QStringLiteral("Unable to save the payment line"), error))
            return postFailed(error);
    }

    if (l.kind == LineKind::Receipt) {
        // The same key serves three steps: the receipt row, the customer's year-to-date paid and
        // the filter on the job cards.
        const QString clientCoy = data::customerKey(l.clientCode, coyCode);
        db::Table receipt(db, QStringLiteral("TRANJOU"));
        if (!receipt.open())
            return postFailed(receipt.lastError());
        receipt.insert();
        receipt.setValue(QStringLiteral("CLICODE"), l.clientCode.trimmed());
        receipt.setValue(QStringLiteral("CLIJOBNO"), l.jobNo.trimmed());
        receipt.setValue(QStringLiteral("CLIJOBLINK"), l.jobNo.trimmed() + QLatin1Char('\\') + linkCode);
        receipt.setValue(QStringLiteral("COYCODE"), data::companyText(coyCode));
        receipt.setValue(QStringLiteral("LINKCODE"), linkCode);
        receipt.setValue(QStringLiteral("CLIENTCOY"), clientCoy);
        // A customer's receipt: the receipts windows read any other payee as a supplier refund.
        receipt.setValue(QStringLiteral("PAYEE"), data::kCustomerPayee);
        receipt.setValue(QStringLiteral("INVOICENO"), l.invoiceNo.trimmed());
        receipt.setValue(QStringLiteral("REF"), data::keyNumber(n));
        receipt.setValue(QStringLiteral("BANKLINK"), account.bankLink);
        // Built from the same bank, account and number as the bank row, so that the receipt can be
        // traced to the transaction that banked it.
        receipt.setValue(QStringLiteral("BNKTRNLNK"),
                         data::journalBankTranLink(account.bankCode, account.acctNo, n, coyCode));
        receipt.setValue(QStringLiteral("ACCTCODE"), ledger.acctCode);
        // Cut to 100 characters here, while the bank and journal rows are given the full text.
        receipt.setValue(QStringLiteral("NARRATIVE"), narrative.left(100));
        receipt.setValue(QStringLiteral("PAY_DATE"), l.line.date);
        receipt.setValue(QStringLiteral("AMOUNT"), size);
        receipt.setValue(QStringLiteral("GSTAMT"), receiptGst);
        receipt.setValue(QStringLiteral("GSTCALC"), values.gstCalc);
        receipt.setValue(QStringLiteral("DEPOSITED"), 0);
        // A line without a payment method is entered as EFTPOS.
        receipt.setValue(QStringLiteral("PAYMETHOD"),
                         l.payMethod.trimmed().isEmpty() ? QStringLiteral("EFTPOS") : l.payMethod.trimmed());
        receipt.setValue(QStringLiteral("ZERORATED"), 0);
        if (!postOrCancel(receipt, QStringLiteral("Unable to save the receipt"), error))
            return postFailed(error);
        // The three totals are raised in turn and the first failure stops the rest. The rows
        // raised before it are not committed, so the totals cannot part from the receipt. A
        // failure that left no text gets the general message.
        if (!raise(db, QStringLiteral("CLILEDG"), QStringLiteral("CLIENTCOY"), clientCoy, QStringLiteral("YTDPAID"),
                   size, error)
            || !raise(db, QStringLiteral("DEBTORS"), QStringLiteral("INVCLILNK"),
                      data::invoiceKey(l.invoiceNo, l.clientCode, coyCode), QStringLiteral("AMTPAID"), size, error)
            // A receipt for a job counts in the job's paid to date, as every receipts writer's does.
            || (!l.jobNo.trimmed().isEmpty() && !raiseJobPaid(db, clientCoy, l.jobNo, size, error)))
            return postFailed(error.isEmpty() ? QStringLiteral("Unable to save the customer's paid totals.") : error);
    }

    // The signed amount moves the balance: 45.00 banked adds 45.00 and -45.00 takes it off. It
    // stands inside the transaction so that the balance and the rows change together.
    if (!moveBalance(db, account.bankLink, amount, &error))
        return postFailed(error);
    if (!tx.commit())
        return postFailed(tx.lastError());
    return postDone(bankRecNo);
}

namespace {

// The narrative as the bank row's REASON holds it (trimmed and cut to its width), so that a
// long narrative compares equal to itself once stored.
QString storedNarrative(const db::Database &db, const QString &narrative)
{
    const db::FieldDef &reason = db.schema().table(QStringLiteral("LQBNKTR")).fieldDef(QStringLiteral("REASON"));
    return db::storedValue(reason, narrative).toString();
}

// The date and amount of a line, as one text: what a possible double shares with a row.
QString dateAndAmount(const ImportLine &l)
{
    // Whole cents make the text exact: -45.00 on 3 April 2026 gives "2026-04-03|-4500", with no
    // trailing digits of a double to keep equal amounts apart.
    return l.line.date.toString(Qt::ISODate) + QLatin1Char('|') + QString::number(money::cents(l.line.amount));
}

// What makes lines alike, as one text.
QString likeness(const db::Database &db, const ImportLine &l)
{
    // The leading letter keeps cheques and other lines from ever sharing a key. Among the others
    // the kind is left out, so changing a line from Withdrawal to Fees does not make it new,
    // whereas making it a Cheque changes how it is compared.
    if (l.kind == LineKind::Cheque)
        return QStringLiteral("C|") + QString::number(l.chequeNo) + QLatin1Char('|') + dateAndAmount(l);
    return QStringLiteral("L|") + dateAndAmount(l) + QLatin1Char('|') + storedNarrative(db, l.line.narrative());
}

// The rows of the account alike to the line.
int rowsAlike(const db::Database &db, const QString &bankLink, const ImportLine &l)
{
    const bool cheque = l.kind == LineKind::Cheque;
    // The amount is fetched and compared in cents below instead of in the WHERE clause, where an
    // equality test on doubles could miss a row.
    db::Query q(db, cheque ? QStringLiteral("SELECT AMOUNT FROM LQBNKTR WHERE BANKLINK = :link AND TRANDATE = :date "
                                            "AND TRANNUM = :num")
                           : QStringLiteral("SELECT AMOUNT FROM LQBNKTR WHERE BANKLINK = :link AND TRANDATE = :date "
                                            "AND REASON = :reason"));
    q.bind(QStringLiteral("link"), bankLink.trimmed());
    q.bind(QStringLiteral("date"), l.line.date);
    if (cheque)
        q.bind(QStringLiteral("num"), l.chequeNo);
    else
        q.bind(QStringLiteral("reason"), storedNarrative(db, l.line.narrative()));
    int n = 0;
    if (!q.open())
        return n;
    for (q.first(); !q.eof(); q.next())
        if (money::sameCents(q.num(QStringLiteral("AMOUNT")), l.line.amount))
            ++n;
    return n;
}

// The rows of the account with the line's date and amount, whatever their narrative.
struct RowsOfTheDay {
    int count = 0;
    QString reason;  // the first one's
};
RowsOfTheDay rowsOfDateAndAmount(const db::Database &db, const QString &bankLink, const ImportLine &l)
{
    // Sorted by number so that the narrative shown beside a possible double is that of the
    // lowest-numbered row, the same at each reading.
    db::Query q(db, QStringLiteral("SELECT AMOUNT, REASON FROM LQBNKTR WHERE BANKLINK = :link AND TRANDATE = :date "
                                   "ORDER BY TRANNUM"));
    q.bind(QStringLiteral("link"), bankLink.trimmed());
    q.bind(QStringLiteral("date"), l.line.date);
    RowsOfTheDay rows;
    if (!q.open())
        return rows;
    for (q.first(); !q.eof(); q.next()) {
        if (!money::sameCents(q.num(QStringLiteral("AMOUNT")), l.line.amount))
            continue;
        // Tests the count before raising it, so that only the first matching row gives its
        // narrative.
        if (rows.count++ == 0)
            rows.reason = q.str(QStringLiteral("REASON")).trimmed();
    }
    return rows;
}

// Matches the lines of one file, in its order, to the rows of the account: alike rows to alike
// lines first, the rest of the rows of a date and amount to the other lines of that date and
// amount. Alike lines are all one to the rows: those marked as not a double take an alike row
// last, so that marking one of two alike lines posts one more whichever was marked. Rows this
// matcher was told it posted are not the account's own.
class LineMatcher {
public:
    // `cached`: nothing is posted meanwhile, so each count is read once.
    LineMatcher(const db::Database &db, const QString &bankLink, const QList<ImportLine> &lines, bool cached)
        : m_db(db), m_bankLink(bankLink), m_cached(cached)
    {
        for (const ImportLine &l : lines) {
            // A pending line is never posted, so it must not claim a row; counted here, it would
            // use up a row that belongs to a posted line of the same date and amount.
            if (l.line.pending)
                continue;
            const QString key = likeness(db, l);
            ++m_inFile[key];
            if (!l.notDouble)
                ++m_unmarkedInFile[key];
            m_keysOfDay[dateAndAmount(l)].insert(key);
            // Later alike lines replace the earlier one. Any of them will do, since rowsAlike
            // reads nothing from a line that its likeness does not also hold.
            m_sample.insert(key, l);
        }
    }

    // Gives the standing of the next line. Call it in the order of the file, and once for a line:
    // each call moves the counters of lines ahead, so asking twice about one line would claim two
    // rows.
    LineStanding next(const ImportLine &l)
    {
        if (l.line.pending)
            return {LineMatch::Pending, {}};
        const QString key = likeness(m_db, l);
        const QString day = dateAndAmount(l);
        // Marked lines queue behind the unmarked ones. With two alike lines, the first marked, and
        // one alike row, the first gets place 1 and the second place 0; the row goes to the second
        // and the first is left to post.
        const int place = l.notDouble ? m_unmarkedInFile.value(key) + m_aheadMarked[key]++ : m_aheadUnmarked[key]++;
        // The import's own rows are taken off the count. For a marked and an unmarked line with no
        // earlier row, the marked one posts first; the unmarked one at place 0 then meets 1 - 1 =
        // 0 rows and posts too, instead of passing for already in.
        if (place < alike(key, l) - m_posted.value(key))
            return {LineMatch::AlreadyIn, {}};
        const RowsOfTheDay rows = ofTheDay(day, l);
        // What remains of the day's rows once alike lines have taken theirs. With three rows, one
        // of them alike to a line of the file, 3 - 1 = 2 are left: the first two other lines are
        // possible doubles and a third is not.
        int unmatched = rows.count - m_postedOfDay.value(day);
        // A likeness takes no more rows than it has lines. Two alike rows for a single line leave
        // one over, which counts towards the other lines of that date and amount.
        for (const QString &k : std::as_const(m_keysOfDay[day]))
            unmatched -= qMin(m_inFile.value(k), qMax(0, alike(k, m_sample.value(k)) - m_posted.value(k)));
        if (m_aheadOfDay[day]++ < unmatched)
            return {LineMatch::PossibleDouble, rows.reason};
        return {};
    }

    // To be called after the line is committed. A line that failed has no row, and counting it
    // here would hide a row that was there before.
    void posted(const ImportLine &l)
    {
        ++m_posted[likeness(m_db, l)];
        ++m_postedOfDay[dateAndAmount(l)];
    }

private:
    int alike(const QString &key, const ImportLine &l)
    {
        // During an import the count is read afresh each time, so that rows written meanwhile by
        // this import or another desktop are seen.
        if (!m_cached)
            return rowsAlike(m_db, m_bankLink, l);
        const auto it = m_alike.constFind(key);
        return it != m_alike.cend() ? *it : *m_alike.insert(key, rowsAlike(m_db, m_bankLink, l));
    }

    RowsOfTheDay ofTheDay(const QString &day, const ImportLine &l)
    {
        if (!m_cached)
            return rowsOfDateAndAmount(m_db, m_bankLink, l);
        const auto it = m_ofDay.constFind(day);
        return it != m_ofDay.cend() ? *it : *m_ofDay.insert(day, rowsOfDateAndAmount(m_db, m_bankLink, l));
    }

    // Held by reference, so the database must outlive the matcher.
    const db::Database &m_db;
    QString m_bankLink;
    bool m_cached;
    QHash<QString, int> m_inFile;              // alike lines of the whole file
    QHash<QString, int> m_unmarkedInFile;      // of those, the ones not marked as not a double
    QHash<QString, QSet<QString>> m_keysOfDay;  // the likenesses of each date and amount
    QHash<QString, ImportLine> m_sample;       // a line of each likeness
    QHash<QString, int> m_aheadUnmarked;       // alike lines before this one, not marked
    QHash<QString, int> m_aheadMarked;         // and marked
    QHash<QString, int> m_aheadOfDay;          // lines of the date and amount before, not alike to a row
    // Rows this import wrote, by likeness here and by date and amount in the next field; next()
    // takes them off the counts it reads.
    QHash<QString, int> m_posted;
    QHash<QString, int> m_postedOfDay;
    // This and the next field are filled only when the matcher caches, and hold what was first
    // read.
    QHash<QString, int> m_alike;
    QHash<QString, RowsOfTheDay> m_ofDay;
};

}  // namespace

// Tells whether the user has filled in enough to try posting. It asks only that the fields are
// there; whether the account, customer or cheque number is good is left to importLineProblem. A
// cheque's supplier and a receipt's invoice are optional.
bool lineIsAssigned(const ImportLine &line)
{
    return !line.acctCode.trimmed().isEmpty() && (line.kind != LineKind::Cheque || line.chequeNo > 0)
           && (line.kind != LineKind::Receipt || !line.clientCode.trimmed().isEmpty());
}

// Shows how the lines stand before anything is posted, one standing for each line in the same
// order. Nothing is written in between, so the matcher may cache its counts.
QList<LineStanding> lineStandings(const db::Database &db, const QString &bankLink, const QList<ImportLine> &lines)
{
    QList<LineStanding> standings;
    LineMatcher matcher(db, bankLink, lines, true);
    for (const ImportLine &l : lines)
        standings << matcher.next(l);
    return standings;
}

// A possible double is false here, as its narrative differs from the row's and the user has yet to
// decide.
QList<bool> linesAlreadyIn(const db::Database &db, const QString &bankLink, const QList<ImportLine> &lines)
{
    QList<bool> in;
    for (const LineStanding &s : lineStandings(db, bankLink, lines))
        in << (s.match == LineMatch::AlreadyIn);
    return in;
}

// Each line has its own transaction, so a line that fails leaves those before it posted and the
// import goes on. Each turn of the loop adds exactly one outcome, which keeps the outcomes in step
// with the lines by index; a new branch must do the same.
ImportSummary importStatementLines(const db::Database &db, int coyCode, const QString &bankLink,
                                   const QList<ImportLine> &lines)
{
    ImportSummary summary;
    LineMatcher matcher(db, bankLink, lines, false);
    for (const ImportLine &l : lines) {
        // The count and the post are one write transaction: a line another desktop posted a
        // moment ago is counted, and none can be posted between the count and the post.
        db::Transaction tx(db);
        if (!tx.isActive()) {
            summary.failures << linePrefix(l) + failureText(tx.lastError());
            summary.outcomes << LineOutcome::Failed;
            continue;
        }
        // The rows that this import did not write were there before it, or came from another
        // desktop meanwhile: the first that many lines of the file are theirs.
        const LineStanding standing = matcher.next(l);
        if (standing.match == LineMatch::Pending) {
            ++summary.pending;
            summary.outcomes << LineOutcome::Pending;
            continue;
        }
        // Tested before the line's details, so a line that is in the books already is not reported
        // as waiting for them. The mark of not being a double does not override this: a single
        // marked line with an alike row is still already in.
        if (standing.match == LineMatch::AlreadyIn) {
            ++summary.alreadyIn;
            summary.outcomes << LineOutcome::AlreadyIn;
            continue;
        }
        // Here the mark does count: the user has said the row is another transaction, so the line
        // goes on to be posted.
        if (standing.match == LineMatch::PossibleDouble && !l.notDouble) {
            ++summary.possibleDoubles;
            summary.outcomes << LineOutcome::PossibleDouble;
            continue;
        }
        if (!lineIsAssigned(l)) {
            ++summary.waiting;
            summary.outcomes << LineOutcome::Waiting;
            continue;
        }
        const PostResult r = postImportLine(db, coyCode, bankLink, l);
        if (!r.ok) {
            summary.failures << r.message;
            summary.outcomes << LineOutcome::Failed;
            continue;
        }
        if (!tx.commit()) {
            summary.failures << linePrefix(l) + failureText(tx.lastError());
            summary.outcomes << LineOutcome::Failed;
            continue;
        }
        // Counted after the commit, since until then the rows could still be lost.
        ++summary.posted;
        matcher.posted(l);
        summary.outcomes << LineOutcome::Posted;
    }
    return summary;
}

namespace {

const QString kImport = QStringLiteral("Import");

// Section names cannot hold the brackets that mark them, and stay on one line however the
// bank broke the payee's name.
QString memorySection(const ImportLine &line)
{
    // Turns a payee into a section name: "ACME [NZ]", a line break and "LTD" become "ACME (NZ)
    // LTD". Runs of blanks shrink to one, so differences in spacing do not split a payee's memory.
    // A payee with no visible text gives an empty name, for which nothing is stored or recalled.
    QString name = line.line.payee;
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    name = name.simplified();
    name.replace(QLatin1Char('['), QLatin1Char('(')).replace(QLatin1Char(']'), QLatin1Char(')'));
    return name;
}

}  // namespace

QString importMemoryFile() { return paths::programFile(QStringLiteral("ImpNarr.ini")); }

// The file is read once, here. Changes made to it afterwards are not seen by this object, which is
// why value() looks at its own writes first.
ImportMemory::ImportMemory(const QString &path) : m_path(path), m_read(ini::IniFile(path).snapshot()) {}

// A value written through this object wins over the file's, even when it is empty; the fallback is
// for keys it has not written. Names are compared in lower case among the written values.
QString ImportMemory::value(const QString &section, const QString &key, const QString &fallback) const
{
    const auto s = m_written.constFind(section.toLower());
    if (s != m_written.constEnd()) {
        const auto v = s->constFind(key.toLower());
        if (v != s->constEnd())
            return v.value();
    }
    return m_read.readString(section, key, fallback);
}

void ImportMemory::write(const QString &section, const QString &key, const QString &value)
{
    // Kept twice: by name for value() to find, and as a list with the names as given for save() to
    // write.
    m_written[section.toLower()].insert(key.toLower(), value);
    m_writes.append({section, key, value});
}

// Fills in a line from what was last entered for its payee; a payee not met before leaves the line
// as it is.
void ImportMemory::recall(ImportLine &line) const
{
    const QString section = memorySection(line);
    if (section.isEmpty() || (!m_read.sectionExists(section) && !m_written.contains(section.toLower())))
        return;
    const QString type = value(section, QStringLiteral("Type"), {});
    for (LineKind kind : lineKinds())
        if (lineKindName(kind) == type && moneyIn(kind) == (line.line.amount > 0.0))
            line.kind = kind;
    line.acctCode = value(section, QStringLiteral("Account"), line.acctCode);
    line.source = value(section, QStringLiteral("Source"), line.source);
}

// Keeps the account, source and kind. The cheque number, supplier, customer and invoice belong to
// one transaction and are not kept, so a recalled Cheque or Receipt still waits for them. Nothing
// reaches the disk before save().
void ImportMemory::remember(const ImportLine &line)
{
    const QString section = memorySection(line);
    if (section.isEmpty())
        return;
    write(section, QStringLiteral("Account"), line.acctCode.trimmed());
    write(section, QStringLiteral("Source"), line.source.trimmed());
    write(section, QStringLiteral("Type"), lineKindName(line.kind));
}

void ImportMemory::rememberImportDate(const QDate &date)
{
    write(kImport, QStringLiteral("LastDate"), ui::formatDate(date, ui::shortDateMask()));
}

QDate ImportMemory::lastImportDate() const
{
    const QDate d = ui::parseDate(value(kImport, QStringLiteral("LastDate"), {}));
    return d;
}

// With nothing to write it succeeds without touching the file. After a failed write the list is
// kept, so a later call tries again. The values by name stay even after success, because the copy
// read at the start does not hold them.
bool ImportMemory::save()
{
    if (m_writes.isEmpty())
        return true;
    ini::IniFile file(m_path);
    if (!file.writeStrings(m_writes))
        return false;
    m_writes.clear();
    return true;
}

}  // namespace banking
