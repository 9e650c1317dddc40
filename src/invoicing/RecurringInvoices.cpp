/*
 * Turns a stored recurring schedule into a posted invoice and works out when the schedule runs
 * next and whether it stays active. runRecurringInvoice() checks the schedule, takes an invoice
 * number, then in one transaction checks again, copies the last invoice's lines, writes the header
 * and debtor row and advances the schedule. LASTINVNO is then the new invoice, which so becomes
 * the pattern for the next run. The date and end rules touch no table; they work on values that
 * writeScheduleSettings() stores. Failures come back as messages for the caller to show.
 */
#include "RecurringInvoices.h"

#include "InvoicePosting.h"
#include "RowLookup.h"
#include "TableWrites.h"

#include "data/CompanyKeys.h"
#include "data/CustomerKeys.h"
#include "data/InvoiceKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

namespace invoicing {

namespace {

// Every column scheduleFrom() reads by name has to be in this list, because scheduleAt() fetches
// only these; a new field needs an entry in both places.
const QStringList kScheduleColumns{
    QStringLiteral("TRANCODE"), QStringLiteral("COYNO"),    QStringLiteral("LASTINVNO"), QStringLiteral("CLIENTCOY"),
    QStringLiteral("TRANLINK"), QStringLiteral("TRACTIVE"), QStringLiteral("AMOUNT"),    QStringLiteral("GSTAMT"),
    QStringLiteral("WHO"),      QStringLiteral("DESCR"),    QStringLiteral("NEXTRUN"),   QStringLiteral("RUNDATE"),
    QStringLiteral("FINDATE"),  QStringLiteral("TYPE"),     QStringLiteral("NUMTRANS"),  QStringLiteral("TRANSNO"),
    QStringLiteral("RUNDAY"),   QStringLiteral("RUNMTH"),   QStringLiteral("WEEKLY")};

// One reader serves both the editor's table cursor and a looked-up row, so Row needs only str(),
// integer(), num() and date(). Codes are trimmed for the comparisons further down, while the
// description is kept as stored.
template <typename Row>
RecurringSchedule scheduleFrom(const Row &r, qint64 recNo)
{
    RecurringSchedule s;
    s.recNo = recNo;
    s.tranCode = r.str(QStringLiteral("TRANCODE")).trimmed();
    s.coyNo = int(r.integer(QStringLiteral("COYNO")));
    s.lastInvNo = r.str(QStringLiteral("LASTINVNO")).trimmed();
    s.clientCoy = r.str(QStringLiteral("CLIENTCOY")).trimmed();
    s.tranLink = r.str(QStringLiteral("TRANLINK")).trimmed();
    s.active = r.integer(QStringLiteral("TRACTIVE")) == 1;
    s.amount = r.num(QStringLiteral("AMOUNT"));
    s.gstAmt = r.num(QStringLiteral("GSTAMT"));
    s.who = r.str(QStringLiteral("WHO")).trimmed();
    s.descr = r.str(QStringLiteral("DESCR"));
    s.nextRun = r.date(QStringLiteral("NEXTRUN"));
    s.runDate = r.date(QStringLiteral("RUNDATE"));
    s.finDate = r.date(QStringLiteral("FINDATE"));
    s.type = r.str(QStringLiteral("TYPE")).trimmed();
    s.numTrans = int(r.integer(QStringLiteral("NUMTRANS")));
    s.transNo = int(r.integer(QStringLiteral("TRANSNO")));
    s.runDay = int(r.integer(QStringLiteral("RUNDAY")));
    s.runMth = int(r.integer(QStringLiteral("RUNMTH")));
    s.weekly = int(r.integer(QStringLiteral("WEEKLY")));
    return s;
}

bool isWeekly(int weekly) { return weekly >= 1 && weekly <= 3; }

// Whether the schedule is still the one the run started from: nobody ran, edited or stopped it.
bool sameSchedule(const RecurringSchedule &a, const RecurringSchedule &b)
{
    // These are the fields that decide timing, state and the invoice to copy. Amount, tax,
    // description, stop date and number of invoices are not compared: the run goes on with the
    // freshly read row, so a change to them is simply used.
    return a.nextRun == b.nextRun && a.runDate == b.runDate && a.lastInvNo == b.lastInvNo && a.transNo == b.transNo
           && a.active == b.active && a.type == b.type && a.weekly == b.weekly && a.runDay == b.runDay
           && a.runMth == b.runMth && a.who == b.who && a.coyNo == b.coyNo;
}

QString withCause(const QString &text, const db::Error &error)
{
    return error.isSet() ? text + QLatin1Char('\n') + error.cause() : text;
}

}  // namespace

RecurringSchedule scheduleOf(const db::Table &row) { return scheduleFrom(row, row.recNo()); }

// An empty result means either that the row is gone or that the read failed; only the error tells
// the two apart, and runRecurringInvoice() answers them differently.
std::optional<RecurringSchedule> scheduleAt(const db::Database &db, qint64 recNo, db::Error *error)
{
    const auto row = RowLookup::first(db, QStringLiteral("LQINVRECTR"), kScheduleColumns, QStringLiteral("rowid = ?"),
                                      {recNo}, QStringLiteral("rowid"), error);
    if (!row)
        return std::nullopt;
    return scheduleFrom(*row, row->recNo());
}

// ---- date steps

QDate GetNextRun(int months, int day, const QDate &runDate)
{
    if (months < 1 || day < 1 || day > 31 || !runDate.isValid())
        return {};
    // Only the month is stepped here, and the wanted day is then cut to the month's length. With
    // months 1 and day 31, 31 January 2025 gives 28 February, and the step from there gives 31
    // March again, because the day comes from the schedule and not from the shortened date.
    const QDate month = QDate(runDate.year(), runDate.month(), 1).addMonths(months);
    return QDate(month.year(), month.month(), std::min(day, month.daysInMonth()));
}

QDate nextRunDate(const QDate &nextRun, int weekly, int runDay, int runMth)
{
    if (!nextRun.isValid())
        return {};
    // The step starts from the planned run and not from today, so a late run keeps the rhythm.
    // Every two weeks from 1 March gives 15 March; run on 20 March, the schedule is still due and
    // can be run again.
    if (isWeekly(weekly))
        return nextRun.addDays(7 * weekly);
    if (weekly == kMonthly)
        return GetNextRun(runMth, runDay, nextRun);
    return {};
}

QDate SetDueDate(const QDate &runDate, int weekly, int runMth)
{
    if (!runDate.isValid())
        return {};
    // The due date moves by the schedule's own interval from its previous value; the day of the
    // month set for runs plays no part. With weekly 3 it moves 21 days.
    if (isWeekly(weekly))
        return runDate.addDays(7 * weekly);
    if (weekly == kMonthly && runMth >= 1)
        return runDate.addMonths(runMth);  // a day the month lacks gives its last day
    return {};
}

// ---- end rules

ScheduleAdvance endRule(const QString &type, int transNo, int numTrans, const QDate &finDate, const QDate &newNextRun)
{
    const QString kind = type.trimmed();
    if (kind == kNoSetEnd)
        return {transNo + 1, true};
    if (kind == kUntilStopDate) {
        // The stop date itself still counts: with 30 June, a next run on 30 June keeps the
        // schedule active and one on 1 July stops it. A missing stop date stops it too, and
        // stopping puts the count back to 0.
        if (finDate.isValid() && finDate >= newNextRun)
            return {transNo + 1, true};
        return {0, false};
    }
    // The count passed in excludes the present run. With numTrans 3, the runs give 1 and active, 2
    // and active, then 3 and inactive, since 3 < 3 is false.
    if (kind == kFixedNumber)
        return {transNo + 1, transNo + 1 < numTrans};
    return {transNo, true};
}

QString incompleteScheduleText()
{
    return QStringLiteral("The schedule of this recurring invoice is not complete.  Click Set up invoice, then "
                          "Schedule, to complete it.");
}

QString scheduleProblem(const RecurringSchedule &s)
{
    // The checks mirror what nextRunDate() and SetDueDate() can work with, because those return a
    // null date for anything else. The stop date is not tested, as endRule() has its own answer to
    // a missing one.
    const bool knownKind = s.type == kNoSetEnd || s.type == kUntilStopDate || s.type == kFixedNumber;
    const bool frequency = isWeekly(s.weekly)
                           || (s.weekly == kMonthly && s.runDay >= 1 && s.runDay <= 31 && s.runMth >= 1);
    if (!knownKind || !frequency || (s.type == kFixedNumber && s.numTrans < 1) || !s.nextRun.isValid()
        || !s.runDate.isValid())
        return incompleteScheduleText();
    return {};
}

// ---- the schedule editor

void writeScheduleSettings(db::Table &row, const ScheduleSettings &s, bool newSchedule)
{
    // The row must already be in edit state, and posting is left to the caller. FINDATE is written
    // only for a stop date, so an older date can remain in the row, where endRule() ignores it for
    // the other kinds.
    switch (s.kind) {
    case ScheduleSettings::StopDate:
        row.setValue(QStringLiteral("TYPE"), kUntilStopDate);
        row.setValue(QStringLiteral("FINDATE"), s.stopDate);
        row.setValue(QStringLiteral("NUMTRANS"), 0);
        break;
    case ScheduleSettings::FixedNumber:
        row.setValue(QStringLiteral("TYPE"), kFixedNumber);
        row.setValue(QStringLiteral("NUMTRANS"), s.number);
        break;
    default:
        row.setValue(QStringLiteral("TYPE"), kNoSetEnd);
        row.setValue(QStringLiteral("NUMTRANS"), 0);
        break;
    }
    if (isWeekly(s.frequency)) {
        row.setValue(QStringLiteral("WEEKLY"), s.frequency);
        row.setValue(QStringLiteral("RUNDAY"), 0);
        row.setValue(QStringLiteral("RUNMTH"), 0);
    } else {
        row.setValue(QStringLiteral("WEEKLY"), kMonthly);
        row.setValue(QStringLiteral("RUNDAY"), s.day);
        row.setValue(QStringLiteral("RUNMTH"), s.months);
    }
    // Saving an active schedule again keeps its count, so a fixed number of invoices is not
    // started over by a change of its day or frequency.
    const bool wasActive = row.integer(QStringLiteral("TRACTIVE")) == 1;
    // This has to follow the read of wasActive: reversed, a restarted schedule would look active
    // already and keep its old count.
    row.setValue(QStringLiteral("TRACTIVE"), s.active ? 1 : 0);
    // Restarting a stopped schedule begins its count anew: one that ended at 5 of 5 goes back to 0
    // and can make five more.
    if (newSchedule || (s.active && !wasActive))
        row.setValue(QStringLiteral("TRANSNO"), 0);
}

// ---- the run

QString noLastInvoiceText() { return QStringLiteral("Could not find the last invoice.  You need to set this invoice up again."); }
QString detailsNotCreatedText(const QString &lastInvNo)
{
    return QStringLiteral("Could not create new invoice details. Make sure  ") + lastInvNo + QStringLiteral(" has details.");
}
QString debtorNotCreatedText()
{
    return QStringLiteral("Could not complete invoice creation.  The debtor record could not be written.");
}
QString invoiceNotCreatedText() { return QStringLiteral("Could not create new invoice."); }
QString scheduleNotAdvancedText()
{
    return QStringLiteral("Could not move the recurring invoice on to its next run.");
}
QString scheduleChangedText()
{
    return QStringLiteral("This recurring invoice was run or changed on another computer.  Check the list and run it "
                          "again if it is still due.");
}
QString noClientText() { return QStringLiteral("Cannot find the client for this invoice."); }
QString numberNotTakenText() { return QStringLiteral("Could not take the next invoice number."); }

QString lastInvoiceLinesSql()
{
    // The invoice number finds the few lines; "+" keeps the company's tag, which would walk every
    // line the company has, out of the plan.
    return QStringLiteral("SELECT * FROM INVDETAIL WHERE +COYCODE = :sCoyCode AND INVNUM = :sInvoiceNo ORDER BY rowid");
}

namespace {

// The run asks this twice: before a number is taken, so that a missing customer costs none, and
// again inside the transaction.
bool clientExists(const db::Database &db, const QString &clientCoy)
{
    return RowLookup::exists(db, QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {clientCoy});
}

// CreateInvoiceDetails: the last invoice's lines, in stored order, copied to invoice `number`
// with the units of each stock line taken off its item's units on hand.
bool createInvoiceDetails(const db::Database &db, int coy, const RecurringSchedule &s, const QString &number,
                          QList<RunMessage> &messages)
{
    db::Query source(db, lastInvoiceLinesSql());
    source.bind(QStringLiteral("sCoyCode"), coy);
    source.bind(QStringLiteral("sInvoiceNo"), s.lastInvNo);
    const auto failed = [&](const db::Error &error) {
        messages << RunMessage{withCause(detailsNotCreatedText(s.lastInvNo), error)};
        return false;
    };
    if (!source.open())
        return failed(source.lastError());
    // An invoice without lines gives two messages, that the last invoice was not found and that
    // the details could not be created; the empty error adds no cause.
    if (source.isEmpty()) {
        messages << RunMessage{noLastInvoiceText()};
        return failed({});
    }
    source.recordCount();  // every source row read before the copies go in

    // createHeader() builds the same key from the same parts, which ties the copied lines to their
    // header.
    const QString key = data::invoiceKey(number, s.who, coy);
    db::Error error;
    db::Table lines(db, QStringLiteral("INVDETAIL"));
    if (!openForInsert(lines, QStringLiteral("INVCLICOY"), key, error))
        return failed(error);
    db::Table items(db, QStringLiteral("MATERIALS"));
    items.setIndexName(QStringLiteral("MATCODECOY"));
    int lineNo = 0;
    for (source.first(); !source.eof(); source.next()) {
        lines.insert();
        lines.setValue(QStringLiteral("INVLINENUM"), ++lineNo);
        lines.setValue(QStringLiteral("INVNUM"), number);
        lines.setValue(QStringLiteral("CLICODE"), s.who);
        lines.setValue(QStringLiteral("INVCLICOY"), key);
        lines.setValue(QStringLiteral("COYCODE"), coy);
        for (const char *field : {"LINEDESC", "LINEITEM", "STOCKNO"})
            lines.setValue(QString::fromLatin1(field), source.str(QString::fromLatin1(field)));
        // A discount or GST the source line holds nothing in is copied as 0.
        for (const char *field : {"LINEUNITS", "NETAMT", "LINEAMT", "UNITCHAR", "LINEDISC", "LINEGST"})
            lines.setValue(QString::fromLatin1(field), source.num(QString::fromLatin1(field)));
        if (!postOrCancel(lines, error))
            return failed(error);

        // UpdateInventory: a code with no item is passed over.
        const QString stockNo = source.str(QStringLiteral("STOCKNO")).trimmed();
        if (stockNo.isEmpty())
            continue;
        // The index key joins code and company, so item AB12 of company 3 is looked up as AB12-3.
        // The table is opened at the first stock line; later lines only set a new range.
        items.setRange(stockNo + QLatin1Char('-') + QString::number(coy));
        if (!items.isOpen() && !items.open())
            return failed(items.lastError());
        if (items.isEmpty())
            continue;
        if (!items.edit())
            return failed(items.lastError());
        // The units come off the quantity as it now stands, so two lines for one item both count:
        // 10 on hand less 2 and then 3 leaves 5.
        items.setValue(QStringLiteral("NOITEMS"),
                       items.num(QStringLiteral("NOITEMS")) - source.num(QStringLiteral("LINEUNITS")));
        if (!postOrCancel(items, error))
            return failed(error);
    }
    return true;
}

bool createHeader(const db::Database &db, int coy, const RecurringSchedule &s, const QString &number,
                  const QDate &today, const QDate &due, db::Error &error)
{
    const QString key = data::invoiceKey(number, s.who, coy);
    // A copy of a zero-rated invoice is zero-rated too: its lines carry no GST, and the GST
    // return counts it among the zero-rated supplies only by this flag.
    const auto last = RowLookup::first(db, QStringLiteral("LQINVOICE"), {QStringLiteral("ZERORATED")},
                                       QStringLiteral("INVCLICOY = ?"), {data::invoiceKey(s.lastInvNo, s.who, coy)},
                                       QStringLiteral("rowid"), &error);
    // The error is tested and not the row, because a missing old header is no failure: the copy
    // then gets ZERORATED 0.
    if (error.isSet())
        return false;
    db::Table headers(db, QStringLiteral("LQINVOICE"));
    if (!openForInsert(headers, QStringLiteral("INVCLICOY"), key, error))
        return false;
    headers.insert();
    headers.setValue(QStringLiteral("INVOICENO"), number);
    headers.setValue(QStringLiteral("CLICODE"), s.who);
    headers.setValue(QStringLiteral("INVCLICOY"), key);
    headers.setValue(QStringLiteral("CLIENTCOY"), s.clientCoy);
    headers.setValue(QStringLiteral("CLIJOBNO"), s.tranLink);
    headers.setValue(QStringLiteral("HASDETAILS"), 1);
    headers.setValue(QStringLiteral("COYCODE"), data::companyText(coy));
    headers.setValue(QStringLiteral("DESC"), s.descr);
    headers.setValue(QStringLiteral("INVDATE"), today);
    headers.setValue(QStringLiteral("ZERORATED"), last && last->integer(QStringLiteral("ZERORATED")) != 0 ? 1 : 0);
    // The totals are the schedule's own amounts and are not added up from the copied lines.
    headers.setValue(QStringLiteral("INVAMOUNT"), money::roundCents(s.amount));
    headers.setValue(QStringLiteral("INVGST"), money::roundCents(s.gstAmt));
    headers.setValue(QStringLiteral("DUEDATE"), due);
    headers.setValue(QStringLiteral("GSTCALC"), 0);
    return postOrCancel(headers, error);
}

bool advanceSchedule(const db::Database &db, const RecurringSchedule &s, const QString &number,
                     const QDate &next, const QDate &due, db::Error &error)
{
    db::Table schedules(db, QStringLiteral("LQINVRECTR"));
    schedules.setIndexName(QStringLiteral("COYNO"));
    schedules.setRange(s.coyNo);
    if (!schedules.open()) {
        error = schedules.lastError();
        return false;
    }
    if (!schedules.gotoRecNo(s.recNo) || !schedules.edit()) {
        error = schedules.lastError();
        return false;
    }
    // The new run date is passed in because a stop date is judged against the run that would come
    // next, not the one being posted.
    const ScheduleAdvance end = endRule(s.type, s.transNo, s.numTrans, s.finDate, next);
    schedules.setValue(QStringLiteral("LASTINVNO"), number);
    schedules.setValue(QStringLiteral("TRANSNO"), end.transNo);
    schedules.setValue(QStringLiteral("TRACTIVE"), end.active ? 1 : 0);
    schedules.setValue(QStringLiteral("RUNDATE"), due);
    schedules.setValue(QStringLiteral("NEXTRUN"), next);
    return postOrCancel(schedules, error);
}

}  // namespace

RecurringRun runRecurringInvoice(const db::Database &db, int coyCode, qint64 recNo, const QDate &today)
{
    RecurringRun run;
    // Both helpers only add a message and hand back the result. After the number is taken, a
    // failed check calls refuse() for the reason and then fail(), so the user reads why and then
    // that no invoice was created.
    const auto refuse = [&](const QString &text, const db::Error &error = {}) {
        run.messages << RunMessage{withCause(text, error)};
        return run;
    };
    const auto fail = [&](const db::Error &error = {}) {
        run.messages << RunMessage{withCause(invoiceNotCreatedText(), error)};
        return run;
    };

    // What can be checked before a number is used up.
    db::Error error;
    const auto listed = scheduleAt(db, recNo, &error);
    if (!listed)
        return error.isSet() ? fail(error) : refuse(scheduleChangedText());
    run.schedule = *listed;
    // The caller's list may be old, so being active and due is judged on the stored row, while no
    // number has been used yet.
    if (!listed->active || listed->nextRun > today)
        return refuse(scheduleChangedText());
    if (const QString problem = scheduleProblem(*listed); !problem.isEmpty())
        return refuse(problem);
    if (!clientExists(db, listed->clientCoy))
        return refuse(noClientText());

    // UpDateInvoiceNo: committed on its own, used up whatever happens next.
    const auto number = data::takeInvoiceNumber(db, coyCode, &error);
    if (!number) {
        run.messages << RunMessage{withCause(numberNotTakenText(), error)};
        return fail();
    }
    // Recorded at once, so the caller gets the number even when a later step fails; invoiceMade
    // alone says whether the invoice exists.
    run.numberTaken = true;
    run.invoiceNo = *number;
    const QString invoiceNo = QString::number(*number);

    // Opened only after the number is taken, since that has its own commit. From here lines,
    // stock, header, debtor and schedule belong together, and every early return leaves without
    // commit().
    db::Transaction tx(db);
    if (!tx.isActive())
        return fail(tx.lastError());
    // The checks that guard the run, on the rows as they are stored now.
    const auto stored = scheduleAt(db, recNo, &error);
    if (!stored) {
        if (error.isSet())
            return fail(error);
        refuse(scheduleChangedText());
        return fail();
    }
    // Another computer may have run or edited the schedule since the first read. Its NEXTRUN or
    // LASTINVNO then differs, and the run ends before anything is copied.
    if (!sameSchedule(*stored, *listed) || !stored->active || stored->nextRun > today) {
        refuse(scheduleChangedText());
        return fail();
    }
    const RecurringSchedule &s = *stored;
    run.schedule = s;
    if (!clientExists(db, s.clientCoy)) {
        refuse(noClientText());
        return fail();
    }
    if (RowLookup::exists(db, QStringLiteral("LQINVOICE"), QStringLiteral("COYCODE = ? AND INVOICENO = ?"),
                          {data::companyText(coyCode), invoiceNo})) {
        refuse(duplicateNumberText());
        return fail();
    }
    // Both dates step from the stored row, not from today. The due date goes into the new header's
    // DUEDATE and also into the schedule's RUNDATE, from which the following run steps on.
    const QDate next = nextRunDate(s.nextRun, s.weekly, s.runDay, s.runMth);
    const QDate due = SetDueDate(s.runDate, s.weekly, s.runMth);

    if (!createInvoiceDetails(db, coyCode, s, invoiceNo, run.messages))
        return fail();
    if (!createHeader(db, coyCode, s, invoiceNo, today, due, error))
        return fail(error);
    // CreateDebtorRecord: the debtor row with the invoice's total, and the customer ledger's
    // billed total, as the invoice window's header save makes them.
    const Outcome debtor = refreshDebtorRow(db, coyCode, data::invoiceKey(invoiceNo, s.who, coyCode));
    // A database error gets the general debtor text with its cause; without one, the outcome's own
    // message is shown.
    if (!debtor) {
        refuse(debtor.error.isSet() ? debtorNotCreatedText() : debtor.message, debtor.error);
        return fail();
    }
    // The schedule moves on in the same transaction as the invoice, so a posted invoice cannot
    // leave its schedule due for the same date, which would bill the customer twice.
    if (!advanceSchedule(db, s, invoiceNo, next, due, error)) {
        refuse(scheduleNotAdvancedText(), error);
        return fail();
    }
    if (!tx.commit())
        return fail(tx.lastError());
    // Set only after the commit, because the form prints the invoice on the strength of this flag.
    run.invoiceMade = true;
    return run;
}

}  // namespace invoicing
