/*
 * Carries out the charges window's changes: each posting routine opens one transaction, reads the
 * charge afresh, refuses what the stored row forbids, and only then writes. A charge is found by
 * its INVSUPCOY key and a line by its ROWID, from which the line's own INVSUPCOY leads back to the
 * charge. Adding, editing or deleting a line ends by summing the header again from the stored
 * lines, so header totals are not adjusted by differences. Refused carries a message for the user,
 * failed carries the database's last error.
 */
#include "ChargePosting.h"

#include "data/CreditorKeys.h"
#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"

namespace creditors {

using db::deleteRow;
using db::insertRow;
using db::selectRow;
using db::selectRows;
using db::updateRow;

namespace {

const QString kCharges = QStringLiteral("CREDITORS");
const QString kLines = QStringLiteral("LQCRDET");

constexpr int kInvoiceNoWidth = 15;
constexpr int kLineKeyWidth = 30;  // LQCRDET.INVSUPLINE and LQCHQDET.INVSUPLINE
constexpr int kMaxLineNo = 999;    // LINENO is numeric(3,0)

// Reads the whole stored line, because callers need its INVSUPCOY to reach the charge and its
// STATUS and TOT_AMT to test for payment. An empty result covers a line already deleted elsewhere.
std::optional<QVariantMap> lineRow(const db::Database &db, qint64 recNo)
{
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM LQCRDET WHERE ROWID = :iRecNo"),
                     {{QStringLiteral("iRecNo"), recNo}});
}

// Serves charges and notes alike, since both rows carry GSTCALC. A row selected without that
// column reads as 0 and so as unlocked, so every query feeding this test must include it.
bool isLocked(const QVariantMap &row) { return row.value(QStringLiteral("GSTCALC")).toLongLong() == 1; }
// Needs STATUS among the selected columns: a missing value compares unequal to "B" and the line
// would pass for unpaid.
bool isPaidLine(const QVariantMap &row) { return row.value(QStringLiteral("STATUS")).toString() == QLatin1String("B"); }

QString chargeLockedForEditMessage() { return QStringLiteral("Cannot edit... G.S.T. has been calculated."); }
QString chargeLockedForDeleteMessage() { return QStringLiteral("Cannot delete, G.S.T. has been calculated."); }
QString chargeNotFoundMessage() { return QStringLiteral("Cannot find this charge!"); }
QString accountNotFoundMessage() { return QStringLiteral("Can not find this account!"); }
QString paidChargeMessage() { return QStringLiteral("Cannot delete. This charge has been paid."); }
QString paidLineDeleteMessage() { return QStringLiteral("Cannot delete. This line has been paid."); }
QString paidLineAmountMessage() { return QStringLiteral("Cannot change the amount. This line has been paid."); }

// Reports the first rule broken, in the order of the tests. Lengths are measured after trimming,
// as the number is stored trimmed: 15 characters with blanks around them pass, 16 do not.
Outcome checkHeader(const ChargeHeaderInput &input)
{
    if (input.invoiceNo.trimmed().isEmpty())
        return Outcome::refused(QStringLiteral("An invoice number is required."));
    if (input.invoiceNo.trimmed().size() > kInvoiceNoWidth)
        return Outcome::refused(QStringLiteral("An invoice number has at most 15 characters."));
    if (!input.entryDate.isValid())
        return Outcome::refused(QStringLiteral("Please enter the date received."));
    if (!input.dueDate.isValid())
        return Outcome::refused(QStringLiteral("Please enter the due date."));
    return Outcome::done();
}

// A line's amount and tax are amounts the books hold.
Outcome checkLineAmounts(const ChargeLineInput &input)
{
    // The tax is tested apart from the amount because it is typed by the user and not derived
    // here.
    if (!money::fitsTheBooks(input.amount) || !money::fitsTheBooks(input.gst))
        return Outcome::refused(money::tooLargeText());
    return Outcome::done();
}

// The amounts of a line as its account splits them.
QVariantMap lineAmounts(const ChargeLineInput &input, const data::LedgerAccount &account)
{
    const double total = money::roundCents(input.amount);
    // The domestic share is what remains after the rounded business share, so that the two always
    // add up to the total. For 10.01 at 75 percent business, 7.5075 becomes 7.51 and the domestic
    // share is 10.01 - 7.51 = 2.50.
    const double business = money::roundCents(total * data::businessPercent(account) / 100.0);
    const double gst = money::roundCents(input.gst);
    // HASGST follows the tax in whole cents, so a trace below half a cent does not mark the line.
    // The map holds only what depends on the input and the account; editing writes just these
    // columns, and adding a line puts the identifying ones beside them.
    return {{QStringLiteral("ACCTNO"), account.acctCode},
            {QStringLiteral("LINKCODE"), account.linkCode},
            {QStringLiteral("NARRATIVE"), input.narrative},
            {QStringLiteral("TOT_AMT"), total},
            {QStringLiteral("CHAR_AMT"), total},
            {QStringLiteral("BUS_AMT"), business},
            {QStringLiteral("DOM_AMT"), money::roundCents(total - business)},
            {QStringLiteral("GSTAMT"), gst},
            {QStringLiteral("HASGST"), money::cents(gst) != 0 ? 1 : 0}};
}

}  // namespace


Outcome addCharge(const db::Database &db, int coyNo, const QString &suppCode, const ChargeHeaderInput &input,
                  QString *invSupCoy)
{
    if (Outcome checked = checkHeader(input); !checked)
        return checked;
    // This first lookup gives the supplier's stored code, from which the charge key is built. The
    // counter found here is not used, as it may be out of date once the transaction starts.
    const Supplier supplier = findSupplier(db, coyNo, suppCode);
    if (!supplier.found)
        return Outcome::refused(QStringLiteral("Cannot find this supplier code."));
    const QString invoiceNo = input.invoiceNo.trimmed();
    const QString key = data::invSupCoyKey(invoiceNo, supplier.suppCode, coyNo);

    return postTogether(db, [&] {
        // The duplicate test and the supplier's counter are read inside the transaction, so
        // that two desktops adding one invoice store it once and never share a number.
        if (readCharge(db, key))
            return Outcome::refused(QStringLiteral("Cannot save, this is a duplicate invoice number."));
        const Supplier current = findSupplier(db, coyNo, supplier.suppCode);
        // The new number is derived once from the counter just read and goes to both the charge
        // and the supplier. Writing only one of them would let the next charge take the same
        // number or leave a gap.
        const qint64 tranNo = data::nextSupplierTranNo(current.supTrNo);
        // Amounts start at zero because a new charge has no lines; recomputeChargeTotals fills
        // them in when the first line is added. COYCODE is stored as text here, which is why the
        // line routines convert it back to a number.
        const QVariantMap header{{QStringLiteral("INVSUPCOY"), key},
                                 {QStringLiteral("INVOICENO"), invoiceNo},
                                 {QStringLiteral("SUPPCODE"), supplier.suppCode},
                                 {QStringLiteral("SUPPCOY"), supplier.suppCoy},
                                 {QStringLiteral("COYCODE"), QString::number(coyNo)},
                                 {QStringLiteral("DESC"), input.desc.trimmed()},
                                 {QStringLiteral("ENTRYDATE"), input.entryDate},
                                 {QStringLiteral("DUEDATE"), input.dueDate},
                                 {QStringLiteral("SUPTRNO"), data::supplierTranNoText(tranNo)},
                                 {QStringLiteral("AMOUNT"), 0.0},
                                 {QStringLiteral("BUSAMT"), 0.0},
                                 {QStringLiteral("GSTAMOUNT"), 0.0},
                                 {QStringLiteral("MINUSGST"), 0.0},
                                 {QStringLiteral("TOTCREDIT"), 0.0},
                                 {QStringLiteral("TOTDEBIT"), 0.0},
                                 {QStringLiteral("AMTPAID"), 0.0},
                                 {QStringLiteral("GSTCALC"), 0},
                                 {QStringLiteral("HASGST"), 0},
                                 {QStringLiteral("HASNOTES"), 0}};
        if (!insertRow(db, kCharges, header)
            || !updateRow(db, QStringLiteral("LQSUPP"), current.recNo,
                          {{QStringLiteral("SUPTRNO"), data::supplierTranNoText(tranNo)}}))
            return Outcome::failed(db.lastError());
        // The key is handed over only after both writes have succeeded, so a refused or failed
        // call leaves the caller's string as it was.
        if (invSupCoy)
            *invSupCoy = key;
        return Outcome::done();
    });
}

Outcome editCharge(const db::Database &db, const QString &invSupCoy, const ChargeHeaderInput &input)
{
    // Every test that can refuse runs inside the transaction: another desktop may have put the
    // charge in a GST return since the window read it.
    return postTogether(db, [&] {
        const auto charge = readCharge(db, invSupCoy);
        if (!charge)
            return Outcome::refused(chargeNotFoundMessage());
        if (isLocked(*charge))
            return Outcome::refused(chargeLockedForEditMessage());
        // The typed invoice number is ignored: the stored one takes its place so that checkHeader
        // can test the rest, and it is not among the columns written below.
        ChargeHeaderInput checked = input;
        checked.invoiceNo = charge->value(QStringLiteral("INVOICENO")).toString();
        if (Outcome ok = checkHeader(checked); !ok)
            return ok;
        return updateRow(db, kCharges, charge->value(QStringLiteral("RECNO")).toLongLong(),
                         {{QStringLiteral("DESC"), input.desc.trimmed()},
                          {QStringLiteral("ENTRYDATE"), input.entryDate},
                          {QStringLiteral("DUEDATE"), input.dueDate}})
                   ? Outcome::done()
                   : Outcome::failed(db.lastError());
    });
}

namespace {

// What goes with a charge when it is deleted: its lines and its notes.
struct ChargeParts {
    QList<QVariantMap> lines, notes;
};

// Decides whether a charge can go and, in the same reading, collects the record numbers to delete
// with it. canDeleteCharge and deleteCharge share it, so the window's advance answer and the real
// deletion follow the same rules. The parts may be filled even when the outcome is a refusal.
Outcome readDeletable(const db::Database &db, const QVariantMap &charge, ChargeParts &parts)
{
    if (isLocked(charge))
        return Outcome::refused(chargeLockedForDeleteMessage());
    // Payment is tested in two places: here on the header's paid amount in whole cents, and below
    // on each line, so a charge with AMTPAID 0 is still kept if one line has status "B".
    if (money::cents(charge.value(QStringLiteral("AMTPAID")).toDouble()) != 0)
        return Outcome::refused(paidChargeMessage());
    const QVariantMap key{{QStringLiteral("sInvSupCoy"), charge.value(QStringLiteral("INVSUPCOY"))}};
    if (!selectRows(db, QStringLiteral("SELECT ROWID AS RECNO, STATUS FROM LQCRDET WHERE INVSUPCOY = :sInvSupCoy"), key,
                    parts.lines)
        || !selectRows(db, QStringLiteral("SELECT ROWID AS RECNO, GSTCALC FROM LQNOTES WHERE INVCODECOY = :sInvSupCoy"),
                       key, parts.notes))
        return Outcome::failed(db.lastError());
    for (const QVariantMap &line : parts.lines)
        if (isPaidLine(line))
            return Outcome::refused(paidChargeMessage());
    // A single note already counted for GST keeps the whole charge, even when the charge's own
    // GSTCALC is 0.
    for (const QVariantMap &note : parts.notes)
        if (isLocked(note))
            return Outcome::refused(chargeLockedForDeleteMessage());
    return Outcome::done();
}

}  // namespace

// Reads outside a transaction, so the answer can be out of date by the time the user saves;
// editCharge repeats the test for that reason.
Outcome canEditCharge(const db::Database &db, const QString &invSupCoy)
{
    const auto charge = readCharge(db, invSupCoy);
    if (!charge)
        return Outcome::refused(chargeNotFoundMessage());
    return isLocked(*charge) ? Outcome::refused(chargeLockedForEditMessage()) : Outcome::done();
}

Outcome canDeleteCharge(const db::Database &db, const QString &invSupCoy)
{
    const auto charge = readCharge(db, invSupCoy);
    if (!charge)
        return Outcome::refused(chargeNotFoundMessage());
    // Only the outcome matters here, and the collected lines and notes are dropped.
    ChargeParts parts;
    return readDeletable(db, *charge, parts);
}

Outcome deleteCharge(const db::Database &db, const QString &invSupCoy)
{
    // Deletable is decided inside the transaction that deletes: a payment saved on another
    // desktop a moment ago keeps its charge.
    return postTogether(db, [&] {
        const auto charge = readCharge(db, invSupCoy);
        if (!charge)
            return Outcome::refused(chargeNotFoundMessage());
        ChargeParts parts;
        if (Outcome deletable = readDeletable(db, *charge, parts); !deletable)
            return deletable;
        // Lines and notes go before their header, all within the one transaction. Each deletion
        // that fails ends the work with the failed outcome instead of going on to the header.
        for (const QVariantMap &line : parts.lines)
            if (!deleteRow(db, kLines, line.value(QStringLiteral("RECNO")).toLongLong()))
                return Outcome::failed(db.lastError());
        for (const QVariantMap &note : parts.notes)
            if (!deleteRow(db, QStringLiteral("LQNOTES"), note.value(QStringLiteral("RECNO")).toLongLong()))
                return Outcome::failed(db.lastError());
        if (!deleteRow(db, kCharges, charge->value(QStringLiteral("RECNO")).toLongLong()))
            return Outcome::failed(db.lastError());
        return Outcome::done();
    });
}

// Only a suggestion for the window: the line routines store the tax they are given and do not call
// this. All three conditions must hold, and then a tax-inclusive 110.00 at 10 percent proposes
// 10.00.
double proposedLineGst(double amount, const data::CompanyGst &gst, bool supplierGstReg, const data::LedgerAccount &account)
{
    if (!gst.enabled || !supplierGstReg || !account.gstApplies)
        return 0.0;
    return money::gstContent(amount, gst.percent);
}

Outcome addChargeLine(const db::Database &db, const QString &invSupCoy, const ChargeLineInput &input,
                      qint64 *lineRecNo)
{
    // Depends on the input alone, so it can refuse before a transaction is opened.
    if (Outcome fits = checkLineAmounts(input); !fits)
        return fits;
    return postTogether(db, [&] {
        const auto charge = readCharge(db, invSupCoy);
        if (!charge)
            return Outcome::refused(chargeNotFoundMessage());
        if (isLocked(*charge))
            return Outcome::refused(chargeLockedForEditMessage());
        const int coyNo = charge->value(QStringLiteral("COYCODE")).toString().toInt();
        // The account is looked up in the charge's own company, not one passed by the caller, so a
        // line cannot be split by another company's account.
        const auto account = data::findLedgerAccount(db, coyNo, input.acctCode);
        if (!account)
            return Outcome::refused(accountNotFoundMessage());
        const auto highest = selectRow(db, QStringLiteral("SELECT MAX(LINENO) AS TOP FROM LQCRDET WHERE INVSUPCOY = :sInvSupCoy"),
                                       {{QStringLiteral("sInvSupCoy"), invSupCoy}});
        const int lineNo = int(highest ? highest->value(QStringLiteral("TOP")).toLongLong() : 0) + 1;
        const QString invoiceNo = charge->value(QStringLiteral("INVOICENO")).toString();
        const QString suppCode = charge->value(QStringLiteral("SUPPCODE")).toString();
        const QString lineKey = data::invSupLineKey(invoiceNo, suppCode, lineNo);
        if (lineNo > kMaxLineNo || lineKey.size() > kLineKeyWidth)
            return Outcome::refused(QStringLiteral("No more lines can be added to this charge."));

        // Begins with the amounts split by the account, then adds what ties the line to its
        // charge. The invoice number and supplier code are copied from the stored charge, so that
        // line and header agree.
        QVariantMap line = lineAmounts(input, *account);
        line.insert(QStringLiteral("INVSUPCOY"), invSupCoy);
        line.insert(QStringLiteral("INVSUPLINE"), lineKey);
        line.insert(QStringLiteral("LINENO"), lineNo);
        line.insert(QStringLiteral("SUPPCOY"), charge->value(QStringLiteral("SUPPCOY")));
        line.insert(QStringLiteral("SUPPCODE"), suppCode);
        line.insert(QStringLiteral("COYCODE"), coyNo);
        line.insert(QStringLiteral("INVOICENO"), invoiceNo);
        line.insert(QStringLiteral("UNITS"), 0);
        line.insert(QStringLiteral("CRAMT"), 0.0);
        line.insert(QStringLiteral("DRAMT"), 0.0);
        // Any status other than "B" counts as unpaid in isPaidLine, so a new line can still be
        // changed and deleted.
        line.insert(QStringLiteral("STATUS"), QStringLiteral("U"));
        // The line has to be stored first, because the totals are summed from the table. If either
        // step fails the outcome is failed, and the line does not stay behind without its totals.
        if (!insertRow(db, kLines, line, lineRecNo) || !recomputeChargeTotals(db, invSupCoy))
            return Outcome::failed(db.lastError());
        return Outcome::done();
    });
}

Outcome editChargeLine(const db::Database &db, qint64 lineRecNo, const ChargeLineInput &input)
{
    if (Outcome fits = checkLineAmounts(input); !fits)
        return fits;
    return postTogether(db, [&] {
        const auto stored = lineRow(db, lineRecNo);
        if (!stored)
            return Outcome::refused(QStringLiteral("Cannot find this line!"));
        const QString invSupCoy = stored->value(QStringLiteral("INVSUPCOY")).toString();
        const auto charge = readCharge(db, invSupCoy);
        if (!charge)
            return Outcome::refused(chargeNotFoundMessage());
        if (isLocked(*charge))
            return Outcome::refused(chargeLockedForEditMessage());
        // A paid line may still change its account, narrative and tax; only the amount is held,
        // compared in cents. A line paid at 50.00 can be saved again at 50.00 but not at 50.01.
        if (isPaidLine(*stored) && !money::sameCents(stored->value(QStringLiteral("TOT_AMT")).toDouble(), input.amount))
            return Outcome::refused(paidLineAmountMessage());
        const int coyNo = charge->value(QStringLiteral("COYCODE")).toString().toInt();
        const auto account = data::findLedgerAccount(db, coyNo, input.acctCode);
        if (!account)
            return Outcome::refused(accountNotFoundMessage());
        // Key, line number and status are not in the map from lineAmounts, so the line keeps its
        // identity and its payment mark through the edit.
        return updateRow(db, kLines, lineRecNo, lineAmounts(input, *account)) && recomputeChargeTotals(db, invSupCoy)
                   ? Outcome::done()
                   : Outcome::failed(db.lastError());
    });
}

Outcome deleteChargeLine(const db::Database &db, qint64 lineRecNo)
{
    return postTogether(db, [&] {
        const auto stored = lineRow(db, lineRecNo);
        if (!stored)
            return Outcome::refused(QStringLiteral("Cannot find this line!"));
        const QString invSupCoy = stored->value(QStringLiteral("INVSUPCOY")).toString();
        const auto charge = readCharge(db, invSupCoy);
        // A line whose charge no longer exists has no lock to respect and can still be deleted,
        // unless it is paid.
        if (charge && isLocked(*charge))
            return Outcome::refused(chargeLockedForDeleteMessage());
        if (isPaidLine(*stored))
            return Outcome::refused(paidLineDeleteMessage());
        // Without a charge the recomputation is skipped, since it returns false when it finds no
        // header and would turn the deletion into a failure.
        return deleteRow(db, kLines, lineRecNo) && (!charge || recomputeChargeTotals(db, invSupCoy))
                   ? Outcome::done()
                   : Outcome::failed(db.lastError());
    });
}

// Rebuilds the totals from the stored lines, so calling it again without a change gives the same
// result. It leaves the credit, debit and paid amounts alone, and returns false when the charge is
// not found or a read or write fails.
bool recomputeChargeTotals(const db::Database &db, const QString &invSupCoy)
{
    const auto charge = readCharge(db, invSupCoy);
    if (!charge)
        return false;
    QList<QVariantMap> lines;
    // The order matters for LINKCODE alone, which comes from the line with the lowest number; the
    // sums do not depend on it.
    if (!selectRows(db, QStringLiteral("SELECT TOT_AMT, GSTAMT, BUS_AMT, LINKCODE FROM LQCRDET "
                                       "WHERE INVSUPCOY = :sInvSupCoy ORDER BY LINENO"),
                    {{QStringLiteral("sInvSupCoy"), invSupCoy}}, lines))
        return false;
    double amount = 0.0, gst = 0.0, business = 0.0;
    for (const QVariantMap &line : lines) {
        amount += line.value(QStringLiteral("TOT_AMT")).toDouble();
        gst += line.value(QStringLiteral("GSTAMT")).toDouble();
        business += line.value(QStringLiteral("BUS_AMT")).toDouble();
    }
    // Rounded after adding, which clears the small binary remainders that build up over many lines
    // before the tax is subtracted and tested.
    amount = money::roundCents(amount);
    gst = money::roundCents(gst);
    // Lines of 110.00 with tax 10.00 and 55.00 with tax 5.00 give AMOUNT 165.00, GSTAMOUNT 15.00,
    // MINUSGST 150.00 and HASGST 1.
    QVariantMap totals{{QStringLiteral("AMOUNT"), amount},
                       {QStringLiteral("GSTAMOUNT"), gst},
                       {QStringLiteral("BUSAMT"), money::roundCents(business)},
                       {QStringLiteral("MINUSGST"), money::roundCents(amount - gst)},
                       {QStringLiteral("HASGST"), money::cents(gst) != 0 ? 1 : 0}};
    // When the last line is deleted the sums return to 0, but the header keeps the LINKCODE it
    // had.
    if (!lines.isEmpty())
        totals.insert(QStringLiteral("LINKCODE"), lines.constFirst().value(QStringLiteral("LINKCODE")));
    return updateRow(db, kCharges, charge->value(QStringLiteral("RECNO")).toLongLong(), totals);
}

}  // namespace creditors
