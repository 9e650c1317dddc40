#include "WrittenBook.h"

#include "banking/BankEntry.h"
#include "banking/BankSetup.h"
#include "banking/ReceiptDeposit.h"
#include "banking/RecurringRuns.h"
#include "banking/StatementImport.h"
#include "creditors/ChargePosting.h"
#include "creditors/CreditorRecords.h"
#include "creditors/SupplierNotes.h"
#include "creditors/SupplierPosting.h"
#include "creditors/SupplierRefunds.h"
#include "data/BankingKeys.h"
#include "data/CashJournal.h"
#include "data/CreditorKeys.h"
#include "data/InvoiceKeys.h"
#include "data/PaymentKeys.h"
#include "debtors/CustomerNotes.h"
#include "debtors/InvoiceGst.h"
#include "debtors/ReceiptPosting.h"
#include "debtors/WriteOffPosting.h"
#include "invoicing/InvoiceLineSave.h"
#include "invoicing/InvoicePosting.h"
#include "ledger/AssetRecords.h"
#include "ledger/AssetRegister.h"
#include "ledger/JournalPosting.h"
#include "ledger/JournalRecords.h"
#include "ledger/LedgerControl.h"
#include "payments/CashLines.h"
#include "payments/PaymentLinePosting.h"
#include "payments/PaymentNumbering.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/money/Money.h"

#include <memory>

namespace stmtest {

WrittenBook::WrittenBook(const QString &basis) : m_basis(basis)
{
    setCompany({{"BUSNAME", "Harbour Traders"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}, {"GSTTYPE", basis},
                {"GSTPERIOD", 2}, {"GSTNUMBER", "123-456-789"}, {"GSTEXCL", 0}, {"LASTINV", 1000.0}});
}

void WrittenBook::fail(const QString &step, const QString &why) { m_failures << step + QStringLiteral(": ") + why; }

void WrittenBook::account(const QString &code, const QString &descr, const QString &type, int inclPl, bool gst,
                          int allocPer)
{
    insert(QStringLiteral("LQACCDET"),
           {{"COYCODE", "1"}, {"ACCTCODE", code}, {"FULLCODE", "0-" + code}, {"DESCR", descr}, {"LINKCODE", "0"},
            {"TYPECODE", type}, {"INCLPL", inclPl}, {"GSTAPPLIES", gst ? 1 : 0}, {"DOMESTIC", allocPer > 0 ? 1 : 0},
            {"ALLOCPER", allocPer}, {"ACTACTIVE", 1}});
}

QString WrittenBook::bankLink(const QString &bankCode, const QString &acctNo) const
{
    return data::bankLink(1, bankCode, acctNo);
}

void WrittenBook::bankAccount(const QString &bankCode, const QString &acctNo, const QDate &start, double openBal)
{
    QString message;
    qint64 recNo = 0;
    if (!banking::bankExists(database(), bankCode)
        && !banking::saveBankName(database(), bankCode, bankCode + QStringLiteral(" Bank"), &recNo, &message))
        fail(QStringLiteral("bank ") + bankCode, message);
    banking::BankAccountDetails a;
    a.coyCode = 1;
    a.bankCode = bankCode;
    a.acctNo = acctNo;
    a.desc = bankCode + QStringLiteral(" account");
    a.isDefault = bankCode == QLatin1String("ANZ");
    a.allowOd = true;
    a.odAmount = 50000.0;
    a.startDate = start;
    a.openBal = openBal;
    a.lastChq = 100;
    a.lastRefNo = 500;
    recNo = 0;
    if (!banking::saveBankAccount(database(), a, &recNo, &message))
        fail(QStringLiteral("bank account ") + acctNo, message);
}

void WrittenBook::supplierAndCustomer()
{
    creditors::SupplierInput s;
    s.suppCode = QStringLiteral("ACME");
    s.busName = QStringLiteral("Acme Supplies");
    s.gstReg = true;
    if (const auto added = creditors::addSupplier(database(), 1, s); !added.ok)
        fail(QStringLiteral("supplier"), added.text());
    insert(QStringLiteral("CLIENTS"), {{"CLICODE", "SMITH"}, {"COYCODE", "1"}, {"CLIENTCOY", "SMITH-1"},
                                       {"LNAME", "Smith"}, {"FULLNAME", "Jane Smith"}, {"CANBILL", 1}, {"OPEN", 1}});
    insert(QStringLiteral("CLIWIP"), {{"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}, {"COYCODE", "1"}});
    insert(QStringLiteral("CLILEDG"), {{"CLICODE", "SMITH"}, {"COYCODE", "1"}, {"CLIENTCOY", "SMITH-1"}});
}

// ---- the writers

void WrittenBook::bankEntry(const QString &what, int type, const QString &link, const QDate &date, double amount,
                            const QString &purpose, const QString &destBank, const QString &destAcct)
{
    banking::BankEntry e;
    e.coyCode = 1;
    e.bankLink = link;
    e.type = banking::EntryType(type);
    e.date = date;
    e.refNo = ++m_nextRef;
    e.amount = banking::signedAmount(e.type, amount);
    e.purpose = purpose;
    e.source = banking::defaultSource(e.type);
    e.narrative = what;
    e.destBankCode = destBank;
    e.destAcctNo = destAcct;
    const banking::PostResult r = banking::postBankEntry(database(), e);
    if (!r.ok)
        fail(what, r.message);
}

void WrittenBook::invoice(const QString &no, const QDate &date, const QList<std::pair<double, double>> &lines,
                          bool zeroRated)
{
    invoicing::HeaderEntry h;
    h.coyCode = 1;
    h.cliCode = QStringLiteral("SMITH");
    h.invoiceNo = no;
    h.invDate = date;
    h.dueDate = date.addDays(20);
    h.zeroRated = zeroRated;
    h.desc = QStringLiteral("Invoice ") + no;
    if (const auto saved = invoicing::saveInvoiceHeader(database(), h); !saved.ok)
        return fail(QStringLiteral("invoice ") + no, saved.text());
    const QString key = data::invoiceKey(no, QStringLiteral("SMITH"), 1);
    for (const auto &[amount, gst] : lines) {
        invoicing::InvoiceLineRow row;
        row.desc = QStringLiteral("Work");
        row.units = 1.0;
        row.unitChar = amount;
        row.lineAmt = amount;
        row.lineGst = gst;
        if (const auto line = invoicing::saveInvoiceLine(database(), 1, key, row); !line.outcome.ok)
            return fail(QStringLiteral("invoice line ") + no, line.outcome.text());
    }
    if (const auto debtor = invoicing::refreshDebtorRow(database(), 1, key); !debtor.ok)
        fail(QStringLiteral("debtor row ") + no, debtor.text());
}

qint64 WrittenBook::receipt(const QString &invoiceNo, const QDate &date, double amount)
{
    debtors::ReceiptInput in;
    in.payerCode = QStringLiteral("SMITH");
    in.invoiceNo = invoiceNo;
    in.acctCode = QStringLiteral("200");
    in.date = date;
    in.amount = amount;
    // The tax the receipts window proposes: the invoice's own GST in proportion.
    in.gst = debtors::invoiceGstOf(
        amount, debtors::findInvoiceGst(database(), data::invoiceKey(invoiceNo, QStringLiteral("SMITH"), 1)), 15.0);
    in.payMethod = QStringLiteral("CHQ");
    qint64 recNo = 0;
    if (const auto saved = debtors::saveReceipt(database(), 1, 0, in, debtors::EditNumbering::Renumber, &recNo);
        !saved.ok)
        fail(QStringLiteral("receipt ") + invoiceNo, saved.text());
    return recNo;
}

void WrittenBook::depositReceipt(qint64 receiptRecNo, const QString &link)
{
    banking::ReceiptDeposit d;
    d.coyCode = 1;
    d.bankLink = link;
    d.receiptRecNo = receiptRecNo;
    db::Query ref(database(), QStringLiteral("SELECT REF FROM TRANJOU WHERE rowid = :recNo"));
    ref.bind(QStringLiteral("recNo"), receiptRecNo);
    d.srchCode = ref.open() ? ref.str(QStringLiteral("REF")) : QString();
    d.narrative = QStringLiteral("Receipt banked");
    if (const auto r = banking::depositReceipt(database(), d); !r.ok)
        fail(QStringLiteral("deposit of receipt"), r.message);
}

void WrittenBook::customerNote(const QString &invoiceNo, bool credit, const QDate &date, double amount, double gst)
{
    const debtors::NoteInvoice inv{data::invoiceKey(invoiceNo, QStringLiteral("SMITH"), 1), QStringLiteral("SMITH"),
                                   invoiceNo};
    const debtors::CustomerNoteInput note{credit, date, amount, gst, QStringLiteral("Note")};
    if (const auto saved = debtors::addCustomerNote(database(), 1, inv, note); !saved.ok)
        fail(QStringLiteral("customer note ") + invoiceNo, saved.text());
}

void WrittenBook::writeOff(const QString &invoiceNo, const QDate &date, double amount)
{
    const debtors::WriteOffInput in{QStringLiteral("SMITH"), invoiceNo, amount, date, QStringLiteral("Bad debt")};
    if (const auto saved = debtors::addWriteOff(database(), 1, in); !saved.ok)
        fail(QStringLiteral("write-off ") + invoiceNo, saved.text());
}

QString WrittenBook::charge(const QString &no, const QDate &date, const QString &acct, double amount, double gst)
{
    QString key;
    const creditors::ChargeHeaderInput h{no, date, date.addDays(30), QStringLiteral("Charge ") + no};
    if (const auto added = creditors::addCharge(database(), 1, QStringLiteral("ACME"), h, &key); !added.ok) {
        fail(QStringLiteral("charge ") + no, added.text());
        return key;
    }
    const creditors::ChargeLineInput line{acct, QStringLiteral("Goods"), amount, gst};
    if (const auto added = creditors::addChargeLine(database(), key, line); !added.ok)
        fail(QStringLiteral("charge line ") + no, added.text());
    return key;
}

void WrittenBook::supplierNote(const QString &chargeKey, bool credit, const QDate &date, double amount, double gst)
{
    const creditors::NoteInput note{credit, date, amount, gst, QStringLiteral("Note")};
    if (const auto added = creditors::addSupplierNote(database(), chargeKey, note); !added.ok)
        fail(QStringLiteral("supplier note"), added.text());
}

void WrittenBook::payment(qint64 number, const QDate &date, const QString &payee, bool refund,
                          const QList<PaymentLine> &lines)
{
    // The header as the payment window saves it, then each line through the line editor.
    const QString key = data::paymentKey(number, kAnzAcct, 1);
    insert(QStringLiteral("LQCHHDR"),
           {{"BANKCODE", "ANZ"}, {"FULLCODE", data::paymentFullCode(1, kAnzAcct)}, {"ACCTCODE", kAnzAcct},
            {"CHQBNKCOY", key}, {"SUPPLIER", refund ? QString() : payee},
            {"SUPPCOY", refund ? QString() : data::paymentHeaderSupplierKey(1, payee)}, {"CLICODE", refund ? payee : QString()},
            {"CLIREFUND", refund ? 1 : 0}, {"CHQSUPLNK", data::paymentHeaderPayeeLink(number, payee, 1)},
            {"SUPPTYPE", refund ? QString() : QStringLiteral("REG")}, {"CHEQUENO", QString::number(number)},
            {"COYCODE", "1"}, {"CHQDATE", date}, {"TRANNUM", number}, {"NUMLINES", 0}, {"TRANTYPE", "CHQ"},
            {"PAYTYPE", "CHQ"}});
    const db::Database db = database();
    const data::CompanyGst gst = data::readCompanyGst(db, 1);
    payments::OpenPayment p;
    p.iCoyCode = 1;
    p.sActCoy = QStringLiteral("1");
    p.paymentNo = QString::number(number);
    p.date = date;
    p.bankCode = QStringLiteral("ANZ");
    p.acctNo = kAnzAcct;
    p.type = payments::payTypeOf(QStringLiteral("CHQ"));
    p.payee = payments::lookUpPayee(db, 1, payee, refund, gst.enabled);
    p.bGSTEnabled = gst.enabled;
    p.dGSTPercent = gst.percent;
    p.sGSTType = gst.basis;
    if (const auto bank = banking::findBankAccount(db, 1, kAnzAcct))
        p.account = *bank;
    db::Table header(db, QStringLiteral("LQCHHDR"));
    header.setIndexName(QStringLiteral("CHQBNKCOY"));
    header.setRange(key);
    db::Table detail(db, QStringLiteral("LQCHQDET"));
    detail.setIndexName(QStringLiteral("CHQBNKCOY"));
    detail.setRange(key);
    if (!header.open() || !detail.open())
        return fail(QStringLiteral("payment ") + p.paymentNo, header.lastError().cause());
    p.header = &header;
    p.lines = &detail;
    for (const PaymentLine &l : lines) {
        payments::LineEntry e;
        e.acctCode = l.acct;
        e.amount = l.amount;
        e.tax = l.tax;
        e.narrative = QStringLiteral("Paid");
        e.invoiceRef = l.invoiceRef;
        e.invSupLine = l.invSupLine;
        const auto saved = payments::savePaymentLine(db, p, e, [](const QString &, int) { return true; });
        if (!saved.ok)
            fail(QStringLiteral("payment line ") + p.paymentNo, saved.text());
        header.refresh();
        detail.refresh();
    }
}

void WrittenBook::supplierRefund(const QString &invoiceNo, const QDate &date, double amount, double gst)
{
    creditors::RefundInput in;
    in.suppCode = QStringLiteral("ACME");
    in.invoiceNo = invoiceNo;
    in.acctCode = QStringLiteral("400");
    in.date = date;
    in.amount = amount;
    in.gst = gst;
    in.narrative = QStringLiteral("Overcharged");
    if (const auto added = creditors::addSupplierRefund(database(), 1, in); !added.ok)
        fail(QStringLiteral("supplier refund"), added.text());
}

void WrittenBook::cashTransaction(const QString &acct, const QDate &date, double amount, double tax)
{
    payments::PoolLineInput line;
    line.dialog = payments::PoolDialog::CashTransactions;
    line.acctCode = acct;
    line.date = date;
    line.amount = amount;
    line.tax = tax;
    line.narrative = QStringLiteral("Cash");
    if (const auto saved = payments::savePoolLine(database(), 1, line); !saved.ok)
        fail(QStringLiteral("cash transaction ") + acct, saved.text());
}

void WrittenBook::journal(const QDate &date, const QString &debit, const QString &credit, double amount)
{
    const QString code = QStringLiteral("ADJ%1").arg(++m_nextJournal);
    if (const auto added = ledger::addJournalAccount(database(), 1, {code, QStringLiteral("Adjustments"), debit, credit});
        !added.ok)
        return fail(QStringLiteral("journal account"), added.text());
    for (const auto &[side, acct] : {std::pair{ledger::EntrySide::Debit, debit}, std::pair{ledger::EntrySide::Credit, credit}}) {
        ledger::JournalEntryInput in;
        in.side = side;
        in.acctCode = acct;
        in.descr = QStringLiteral("Moved");
        in.date = date;
        in.amount = amount;
        if (const auto added = ledger::addJournalEntry(database(), 1, code, in); !added.ok)
            return fail(QStringLiteral("journal entry"), added.text());
    }
    if (const auto posted = ledger::postJournal(database(), 1, code); !posted.ok)
        fail(QStringLiteral("journal posting"), posted.text());
}

void WrittenBook::recurringDeposit(const QDate &date, double amount)
{
    banking::RecurringEntry e;
    e.coyNo = 1;
    e.tranCode = QStringLiteral("RENT");
    e.bank = bankLink(QStringLiteral("ANZ"), kAnzAcct);
    e.bankCode = QStringLiteral("ANZ");
    e.bankAcct = kAnzAcct;
    e.acctCode = QStringLiteral("200");
    e.desc = QStringLiteral("Rent received");
    e.amount = amount;
    e.tranType = QStringLiteral("DEP");
    e.frequency = QStringLiteral("M");
    e.nextDate = date;
    e.active = true;
    e.recNo = insert(QStringLiteral("LQRECTR"), {{"COYNO", 1}, {"TRANCODE", "RENT"}, {"NEXTDATE", date}});
    if (const auto r = banking::postRecurringRun(database(), e, date); !r.ok)
        fail(QStringLiteral("recurring run"), r.message);
}

void WrittenBook::importedLines(const QDate &date)
{
    const auto post = [&](banking::LineKind kind, double amount, const QString &acct, const QString &payee) {
        banking::ImportLine l;
        l.line.date = date;
        l.line.amount = amount;
        l.line.payee = payee;
        l.kind = kind;
        l.acctCode = acct;
        l.source = banking::defaultImportSource(kind);
        if (kind == banking::LineKind::Cheque)
            l.chequeNo = 601;
        const banking::PostResult r = banking::postImportLine(database(), 1, bankLink(QStringLiteral("ANZ"), kAnzAcct), l);
        if (!r.ok)
            fail(QStringLiteral("imported ") + payee, r.message);
    };
    post(banking::LineKind::Deposit, 345.0, QStringLiteral("200"), QStringLiteral("Market takings"));
    post(banking::LineKind::Cheque, -92.0, QStringLiteral("400"), QStringLiteral("Stationery"));
    post(banking::LineKind::Fees, -12.50, QStringLiteral("450"), QStringLiteral("Account fee"));
}

void WrittenBook::assets()
{
    const db::Database db = database();
    ledger::DepreciationControlInput control;
    control.depCode = QStringLiteral("0-700");
    control.linkCode = QStringLiteral("0");
    control.depDesc = QStringLiteral("Asset purchases");
    control.purchasesCode = QStringLiteral("700");
    control.salesCode = QStringLiteral("710");
    control.currentYear = QStringLiteral("2024/2025");
    if (const auto saved = ledger::SaveDepCntr(db, 1, control); !saved.ok)
        return fail(QStringLiteral("asset register"), saved.text());
    ledger::LedgerControlInput ledgerControl;
    ledgerControl.descr = QStringLiteral("Ledger control");
    ledgerControl.periodBegin = kYearFrom;
    ledgerControl.periodEnd = kYearTo;
    ledgerControl.currentYear = QStringLiteral("2024/2025");
    ledgerControl.loanCode = QStringLiteral("800");
    ledgerControl.taxCode = QStringLiteral("900");
    if (const auto saved = ledger::saveLedgerControl(db, 1, ledgerControl); !saved.ok)
        return fail(QStringLiteral("ledger control"), saved.text());

    // A desk bought from the bank, loaded into the register; a trailer bought two years before
    // the books began, entered with its past schedule.
    bankEntry(QStringLiteral("desk"), int(banking::EntryType::Withdrawal), bankLink(QStringLiteral("ANZ"), kAnzAcct),
              QDate(2024, 4, 5), 2300.0, QStringLiteral("700"));
    const ledger::LoadResult loaded = ledger::loadPurchases(db, 1, QDate(2024, 6, 1));
    if (!loaded.outcome.ok)
        return fail(QStringLiteral("asset load"), loaded.outcome.text());
    db::Query item(db, QStringLiteral("SELECT rowid AS RECNO FROM DEPITEM WHERE COYCODE = 1 ORDER BY rowid"));
    if (!item.open() || item.eof())
        return fail(QStringLiteral("asset load"), QStringLiteral("the desk was not loaded"));
    const qint64 desk = item.integer(QStringLiteral("RECNO"));
    ledger::AssetEdit edit;
    edit.description = QStringLiteral("Desk");
    edit.rateText = QStringLiteral("10");
    edit.curValueText = QStringLiteral("2000.00");
    edit.domPerText = QStringLiteral("0");
    if (const auto saved = ledger::SaveItem(db, 1, desk, edit); !saved.ok)
        return fail(QStringLiteral("asset rate"), saved.text());
    ledger::OlderAssetInput older;
    older.description = QStringLiteral("Trailer");
    older.priceText = QStringLiteral("3000.00");
    older.purDate = QDate(2022, 6, 1);
    older.rateText = QStringLiteral("20");
    older.domPerText = QStringLiteral("0");
    older.chequeNo = QStringLiteral("77");
    if (const auto saved = ledger::saveOlderAsset(db, 1, older, QDate(2024, 6, 1)); !saved.ok)
        fail(QStringLiteral("older asset"), saved.text());
}

// ---- the books

void WrittenBook::everyWriter()
{
    account(QStringLiteral("200"), QStringLiteral("Sales"), QStringLiteral("INC"), 1, true);
    account(QStringLiteral("210"), QStringLiteral("Interest"), QStringLiteral("INC"), 1, false);
    account(QStringLiteral("230"), QStringLiteral("Refunds to customers"), QStringLiteral("EXP"), 1, false);
    account(QStringLiteral("400"), QStringLiteral("Office"), QStringLiteral("EXP"), 1, true);
    account(QStringLiteral("410"), QStringLiteral("Vehicle"), QStringLiteral("EXP"), 1, true, 40);
    account(QStringLiteral("420"), QStringLiteral("Home"), QStringLiteral("EXP"), 1, true, 100);
    account(QStringLiteral("450"), QStringLiteral("Bank fees"), QStringLiteral("EXP"), 1, false);
    account(QStringLiteral("700"), QStringLiteral("Asset purchases"), QStringLiteral("EXP"), 1, true);
    account(QStringLiteral("710"), QStringLiteral("Asset sales"), QStringLiteral("INC"), 1, true);
    account(QStringLiteral("800"), QStringLiteral("Loans"), QStringLiteral("INC"), 0, false);
    account(QStringLiteral("3000"), QStringLiteral("Capital"), QStringLiteral("INC"), 0, false);
    account(QStringLiteral("6000"), QStringLiteral("Deposits paid"), QStringLiteral("EXP"), 0, false);
    account(QStringLiteral("900"), QStringLiteral("Income tax paid"), QStringLiteral("EXP"), 0, false);
    bankAccount(QStringLiteral("ANZ"), kAnzAcct, kYearFrom, 8450.75);
    bankAccount(QStringLiteral("ASB"), kAsbAcct, QDate(2024, 4, 15), 0.0);
    supplierAndCustomer();
    const QString anz = bankLink(QStringLiteral("ANZ"), kAnzAcct);
    using T = banking::EntryType;

    // Capital, a loan, an asset.
    bankEntry(QStringLiteral("capital"), int(T::Deposit), anz, QDate(2024, 4, 2), 5000.0, QStringLiteral("3000"));
    bankEntry(QStringLiteral("loan"), int(T::Deposit), anz, QDate(2024, 4, 3), 2000.0, QStringLiteral("800"));
    assets();

    // Invoices: one with an exempt line, a zero-rated one, one written off in part, one
    // written off whole and recovered in the second half, one whose GST is rounded per line.
    invoice(QStringLiteral("1001"), QDate(2024, 4, 10), {{1608.0, 209.74}, {35.0, 0.0}});
    invoice(QStringLiteral("1002"), QDate(2024, 4, 12), {{1920.0, 0.0}}, true);
    depositReceipt(receipt(QStringLiteral("1001"), QDate(2024, 4, 20), 1643.0), anz);
    customerNote(QStringLiteral("1001"), true, QDate(2024, 4, 25), 64.0, 8.35);
    invoice(QStringLiteral("1003"), QDate(2024, 6, 10), {{2300.0, 300.0}});
    customerNote(QStringLiteral("1003"), false, QDate(2024, 6, 12), 115.0, 15.0);
    receipt(QStringLiteral("1003"), QDate(2024, 6, 20), 1000.0);  // left in cash
    writeOff(QStringLiteral("1003"), QDate(2024, 8, 1), 500.0);
    invoice(QStringLiteral("1004"), QDate(2024, 7, 1), {{1600.0, 208.70}});
    writeOff(QStringLiteral("1004"), QDate(2024, 8, 2), 1600.0);
    depositReceipt(receipt(QStringLiteral("1004"), QDate(2024, 11, 15), 1600.0), anz);
    // Left unpaid: its GST rounded on each line (3.93) is a cent above 3/23 of its total (3.92).
    invoice(QStringLiteral("1005"), QDate(2025, 3, 10), {{10.01, 1.31}, {10.01, 1.31}, {10.01, 1.31}});

    // Bank entries of every kind, on accounts fully business, partly and wholly private.
    bankEntry(QStringLiteral("office"), int(T::Withdrawal), anz, QDate(2024, 5, 1), 230.0, QStringLiteral("400"));
    bankEntry(QStringLiteral("vehicle"), int(T::Withdrawal), anz, QDate(2024, 5, 2), 115.0, QStringLiteral("410"));
    bankEntry(QStringLiteral("home"), int(T::Withdrawal), anz, QDate(2024, 5, 3), 50.0, QStringLiteral("420"));
    bankEntry(QStringLiteral("fees"), int(T::Fees), anz, QDate(2024, 5, 4), 20.0, QStringLiteral("450"));
    bankEntry(QStringLiteral("interest"), int(T::Interest), anz, QDate(2024, 5, 4), 10.0, QStringLiteral("210"));
    bankEntry(QStringLiteral("transfer"), int(T::Transfer), anz, QDate(2024, 5, 5), 500.0, QStringLiteral("400"),
              QStringLiteral("ASB"), kAsbAcct);
    bankEntry(QStringLiteral("deposit paid"), int(T::Withdrawal), anz, QDate(2025, 1, 10), 300.0, QStringLiteral("6000"));
    bankEntry(QStringLiteral("provisional tax"), int(T::Withdrawal), anz, QDate(2025, 1, 15), 400.0, QStringLiteral("900"));
    bankEntry(QStringLiteral("car, second half"), int(T::Withdrawal), anz, QDate(2024, 12, 2), 230.0,
              QStringLiteral("410"));

    // Supplier charges, their notes, their payment (the part-private one paid in full), a
    // refund, a charge left part paid at the year's end.
    const QString c1 = charge(QStringLiteral("C1"), QDate(2024, 5, 10), QStringLiteral("400"), 690.0, 90.0);
    const QString c2 = charge(QStringLiteral("C2"), QDate(2024, 5, 11), QStringLiteral("410"), 100.0, 13.04);
    supplierNote(c1, false, QDate(2024, 5, 15), 23.0, 3.0);
    supplierNote(c1, true, QDate(2024, 5, 16), 46.0, 6.0);
    payment(101, QDate(2024, 6, 1), QStringLiteral("ACME"), false,
            {{QStringLiteral("400"), 667.0, 87.0, QStringLiteral("C1"), QStringLiteral("C1-ACME-1")},
             {QStringLiteral("410"), 100.0, 13.04, QStringLiteral("C2"), QStringLiteral("C2-ACME-1")}});
    supplierRefund(QStringLiteral("C1"), QDate(2024, 6, 5), 23.0, 3.0);
    const QString c3 = charge(QStringLiteral("C3"), QDate(2025, 2, 1), QStringLiteral("400"), 345.0, 45.0);
    payment(102, QDate(2025, 2, 20), QStringLiteral("ACME"), false,
            {{QStringLiteral("400"), 100.0, 13.04, QStringLiteral("C3"), QStringLiteral("C3-ACME-1")}});

    // A refund of the customer's credit (its GST went with the credit note), other writers of
    // cash-journal lines, journals.
    payment(103, QDate(2024, 11, 20), QStringLiteral("SMITH"), true,
            {{QStringLiteral("230"), 64.0, 0.0, QStringLiteral("1001"), QString()}});
    recurringDeposit(QDate(2024, 7, 1), 115.0);
    importedLines(QDate(2024, 7, 15));
    cashTransaction(QStringLiteral("200"), QDate(2024, 9, 1), 57.50, 7.50);
    cashTransaction(QStringLiteral("400"), QDate(2024, 12, 5), 23.0, 3.0);
    journal(QDate(2024, 9, 30), QStringLiteral("410"), QStringLiteral("400"), 100.0);
    journal(QDate(2025, 3, 1), QStringLiteral("400"), QStringLiteral("200"), 46.0);

    // The depreciation of the year the register stands at, as the user confirms it.
    const auto control = ledger::readDepreciationControl(database(), 1);
    if (!control)
        return fail(QStringLiteral("depreciation run"), QStringLiteral("no depreciation control"));
    if (const auto run = ledger::CalcUnpooledDep(database(), 1, control->currentYear); !run.outcome.ok)
        fail(QStringLiteral("depreciation run"), run.outcome.text());
}

void WrittenBook::typedBook()
{
    account(QStringLiteral("200"), QStringLiteral("Sales"), QStringLiteral("INC"), 1, true);
    account(QStringLiteral("400"), QStringLiteral("Office"), QStringLiteral("EXP"), 1, true);
    account(QStringLiteral("420"), QStringLiteral("Repairs"), QStringLiteral("EXP"), 1, true);
    bankAccount(QStringLiteral("ANZ"), kAnzAcct, QDate(2026, 4, 14), 8450.75);
    supplierAndCustomer();
    const QString anz = bankLink(QStringLiteral("ANZ"), kAnzAcct);
    invoice(QStringLiteral("1001"), QDate(2026, 4, 20), {{1608.0, 209.74}, {35.0, 0.0}});
    depositReceipt(receipt(QStringLiteral("1001"), QDate(2026, 5, 4), 1643.0), anz);
    invoice(QStringLiteral("1002"), QDate(2026, 6, 2), {{1920.0, 0.0}}, true);
    customerNote(QStringLiteral("1001"), true, QDate(2026, 6, 10), 64.0, 8.35);
    bankEntry(QStringLiteral("supplies"), int(banking::EntryType::Withdrawal), anz, QDate(2026, 7, 1), 1134.51,
              QStringLiteral("400"));
    journal(QDate(2026, 8, 1), QStringLiteral("420"), QStringLiteral("400"), 100.0);
}

double WrittenBook::chargesDue()
{
    double due = 0.0;
    for (const QVariantMap &c : rows(QStringLiteral("CREDITORS"), QStringLiteral("COYCODE = '1'")))
        due += creditors::chargeAmountDue(c.value("AMOUNT").toDouble(), c.value("TOTCREDIT").toDouble(),
                                          c.value("TOTDEBIT").toDouble(), c.value("AMTPAID").toDouble());
    return money::roundCents(due);
}

}  // namespace stmtest
