/*
 * Holds the two table lists and filters them by what the books contain. An entry may name a marker
 * table; admitted keeps the entry if the marker is empty or runAdmitted finds that table in the
 * books. The lists themselves are built once, on first use, and do not depend on the books, so the
 * progress total taken from the rebuild list is the same for all books. The filtered lists are
 * copies in the same order, made anew at each call.
 */
#include "MaintenanceLists.h"

#include "platform/db/Database.h"

#include <QHash>

namespace maintenance {

namespace {

// The marker tables. They are ordinary constants of this file while the lists are built on first
// call, so the list functions must not be called from the initialiser of a global in another
// source file, which could run before these strings exist.
const QString kJobs = QStringLiteral("TIMCODE");
const QString kHospitality = QStringLiteral("HOSPBTN");

// Derives the table name from the file name: the part before the first dot, in capitals.
// "WobPword.dbf" gives the table "WOBPWORD", while fileName keeps its spelling for display. The
// texts are read as Latin-1, so characters outside it would come out wrong.
RebuildEntry rebuild(const char *fileName, const char *status, const char *failure, int step, const QString &marker = {})
{
    RebuildEntry e;
    e.fileName = QString::fromLatin1(fileName);
    e.table = e.fileName.section(QLatin1Char('.'), 0, 0).toUpper();
    e.marker = marker;
    e.statusText = QString::fromLatin1(status);
    e.failureMessage = QString::fromLatin1(failure);
    e.step = step;
    return e;
}

// Works the other way round from rebuild: the table name is given and ".DBF" is added, so "LQCOY"
// becomes "LQCOY.DBF". The name is not put in capitals here and has to be written that way.
ListEntry pack(const char *table, const QString &marker = {})
{
    ListEntry e;
    e.table = QString::fromLatin1(table);
    e.fileName = e.table + QStringLiteral(".DBF");
    e.marker = marker;
    return e;
}

// Filters a list without changing its order. The answer for a marker is remembered on its first
// use, so the books are asked once per marker and call however many entries share it: the fourteen
// job entries of the rebuild list cost one lookup. Entries of one run therefore come in or stay
// out together, even if a table appears meanwhile. Works for both entry types, as it needs just
// the marker field.
template <typename Entry>
QList<Entry> admitted(const db::Database &books, const QList<Entry> &list)
{
    QList<Entry> out;
    QHash<QString, bool> tested;
    for (const Entry &e : list) {
        if (!e.marker.isEmpty()) {
            // Entries without a marker skip the lookup and go straight to the output.
            auto it = tested.find(e.marker);
            if (it == tested.end())
                it = tested.insert(e.marker, runAdmitted(books, e.marker));
            if (!it.value())
                continue;
        }
        out << e;
    }
    return out;
}

}  // namespace

// The order here is the order of the entries handed to a walk. The last argument before the marker
// is the entry's share of the progress bar: LQBNKTR counts 6 where most count 3, so the bar's
// value after the first five entries is 3 + 3 + 3 + 3 + 6 = 18. Changing a step or adding an entry
// moves the bar's maximum with it, through indexRebuildSteps. TIMCODE is both an entry and the
// marker of its run.
const QList<RebuildEntry> &indexRebuildList()
{
    static const QList<RebuildEntry> list{
        rebuild("LQCOY.DBF", "Rebuilding Department table", "Unable to rebuild Department table!", 3),
        rebuild("LQACCDET.DBF", "Rebuilding ledger account definitions", "Unable to rebuild Account definition table!", 3),
        rebuild("LQBKHDR.DBF", "Rebuilding Bank names table.", "Unable to rebuild Bank Names table!", 3),
        rebuild("LQBNKACT.DBF", "Rebuilding Bank Accounts table.", "Unable to rebuild Bank account table!", 3),
        rebuild("LQBNKTR.DBF", "Rebuilding Bank Transactions table.", "Unable to rebuild Bank transactions table!", 6),
        rebuild("LQACTTR.DBF", "Rebuilding cash transaction table.", "Unable to rebuild Cash transaction table!", 3),
        rebuild("LQCHHDR.DBF", "Rebuilding Cheques header table", "Unable to rebuild Cheques header table!", 3),
        rebuild("LQCHQDET.DBF", "Rebuilding Cheque details table.", "Unable to rebuild cheques detail table!", 3),
        rebuild("LQBUDCNTR.DBF", "Rebuilding Budget Control table.", "Unable to rebuild Budget Control table!", 3),
        rebuild("LQACCBUD.DBF", "Rebuilding Budget details table.", "Unable to rebuild Budget details table!", 3),
        rebuild("LQSUPP.DBF", "Rebuilding Suppliers table.", "Unable to rebuild Suppliers table!", 3),
        rebuild("CREDITORS.DBF", "Rebuilding Creditors table.", "Unable to rebuild Creditors table!", 3),
        rebuild("LQCRDET.DBF", "Rebuilding Supplier charges details.", "Unable to rebuild Supplier charges detail!", 3),
        rebuild("LQNOTES.DBF", "Rebuilding Credits/Debits table.", "Unable to rebuild Credits/debits table!", 3),
        rebuild("DEBTORS.DBF", "Rebuilding Debtors table.", "Unable to rebuild Debtors table!", 3),
        rebuild("INVDETAIL.DBF", "Rebuilding Client Invoice details", "Unable to rebuild Clients invoice details!", 3),
        rebuild("LQINVOICE.DBF", "Rebuilding Client Invoices.", "Unable to rebuild Client Invoices!", 3),
        rebuild("LQRECTR.DBF", "Rebuilding recurring transactions table",
                "Unable to rebuild Recurring transactions table!", 3),
        rebuild("CLIENTS.DBF", "Rebuilding Clients table.", "Unable to rebuild Clients.dbf indexes!", 3),
        rebuild("CLIWIP.DBF", "Rebuilding Client Work in progress table.",
                "Unable to rebuild Client Work in Progress table!", 3),
        rebuild("CLILEDG.DBF", "Rebuilding Clients ledger.", "Unable to rebuild Client's ledger!", 3),
        rebuild("TRANJOU.DBF", "Rebuilding Payments journal", "Unable to rebuild Payments journal!", 1),
        rebuild("LQGST.DBF", "Rebuilding G.S.T. returns forms.", "Unable to rebuild G.S.T. returns form!", 3),
        rebuild("LQRPTHDR.DBF", "Rebuilding Report header table", "Unable to rebuild Report header table", 3),
        rebuild("XTABACT1.DBF", "Rebuilding Actuals Report table.", "Unable to rebuild Actuals Report table", 3),
        rebuild("WRITEOFF.DBF", "Rebuilding WriteOffs table.", "Unable to rebuild Writeoff.dbf indexes!", 3),
        rebuild("XTAB1MTH.DBF", "Rebuilding Cross-tab report table.", "Unable to rebuild Cross-tab report table!", 3),
        rebuild("XTAB2MTH.DBF", "Rebuilding Cross-tab report table.", "Unable to rebuild Cross-tab report table!", 3),
        rebuild("LQHDRACT.DBF", "Rebuilding Actuals report form table.", "Unable to rebuild Actuals report form table!", 3),
        rebuild("SECLOG.DBF", "Rebuilding Security Log.", "Unable to rebuild Security Log!", 3),
        rebuild("WobPword.dbf", "Rebuilding user profiles", "Unable to rebuild user profiles indexes!", 3),
        rebuild("EMPRATES.DBF", "Rebuilding Employee rates.", "Unable to rebuild Emprates.dbf indexes!", 3, kJobs),
        rebuild("JOBCODE.DBF", "Rebuilding activity type codes", "Unable to rebuild job activity indexes!", 3, kJobs),
        rebuild("JOBTYPE.DBF", "Rebuilding JobType.cdx", "Unable to rebuild job types indexes!", 3, kJobs),
        rebuild("OHCODE.DBF", "Rebuilding overhead codes.", "Unable to rebuild overhead code indexes!", 3, kJobs),
        rebuild("TIMCODE.DBF", "Rebuilding employee file", "Unable to rebuild employee file!", 2, kJobs),
        rebuild("TSLEDGER.DBF", "Rebuilding Timesheet ledger", "Unable to rebuild Timesheet ledger!", 2, kJobs),
        rebuild("MATLEDG.DBF", "Rebuilding Materials ledger", "Unable to rebuild Materials ledger!", 2, kJobs),
        rebuild("PLTLEDGER.DBF", "Rebuilding plant ledger", "Unable to rebuild plant ledger!", 2, kJobs),
        rebuild("VYQUOTES.DBF", "Rebuilding job quotes table.", "Unable to rebuild jobs quote indexes!", 2, kJobs),
        rebuild("TSQUOTE.DBF", "Rebuilding quote timesheet details",
                "Unable to rebuild timesheet quote details indexes!", 2, kJobs),
        rebuild("PLTQOTE.DBF", "Rebuilding plant quote details", "Unable to rebuild plant quote details indexes!", 2,
                kJobs),
        rebuild("MATQUOTE.DBF", "Rebuilding quote materials detail",
                "Unable to rebuild quotes material details indexes!", 2, kJobs),
        rebuild("PMCUSTITEMS.DBF", "Rebuilding customer items table", "Unable to rebuild customer items indexes!", 2,
                kJobs),
        rebuild("PMITEMHIST.DBF", "Rebuilding customer items history table",
                "Unable to rebuild customer items history indexes!", 2, kJobs),
    };
    return list;
}

// Not the same set as the rebuild list: XTAB3MTH, CLIJOBS and the LQXTAB tables stand here alone,
// SECLOG and the user profiles only there. A new table may thus need a line in both. Of the 41
// entries 33 have no marker, six need TIMCODE and two need HOSPBTN, so filtering costs two
// lookups.
const QList<ListEntry> &optimiserList()
{
    static const QList<ListEntry> list{
        pack("LQACCBUD"),  pack("LQACCDET"),  pack("LQACTTR"),  pack("LQBKHDR"),   pack("LQBNKACT"),
        pack("LQBNKTR"),   pack("LQBUDCNTR"), pack("LQCHHDR"),  pack("LQCHQDET"),  pack("LQCOY"),
        pack("LQCRDET"),   pack("LQGST"),     pack("LQHDRACT"), pack("LQINVOICE"), pack("LQNOTES"),
        pack("LQRECTR"),   pack("LQRPTHDR"),  pack("LQSUPP"),   pack("LQXTABCOL"), pack("LQXTABFM"),
        pack("LQXTABHD"),  pack("CLIENTS"),   pack("CLILEDG"),  pack("CLIWIP"),    pack("CREDITORS"),
        pack("DEBTORS"),   pack("INVDETAIL"), pack("TRANJOU"),  pack("WRITEOFF"),  pack("XTAB1MTH"),
        pack("XTAB2MTH"),  pack("XTAB3MTH"),  pack("XTABACT1"),
        pack("CLIJOBS", kJobs),  pack("TSLEDGER", kJobs), pack("PLTLEDGER", kJobs), pack("MATLEDG", kJobs),
        pack("TIMCODE", kJobs),  pack("EMPRATES", kJobs),
        pack("HOSPBTN", kHospitality), pack("HOSPBTNLNK", kHospitality),
    };
    return list;
}

// Adds up the whole list, including entries the books may not admit. The entries without a marker
// give 94 and the job entries 32, so the sum is 126 with or without the jobs module.
int indexRebuildSteps()
{
    int steps = 0;
    for (const RebuildEntry &e : indexRebuildList())
        steps += e.step;
    return steps;
}

// An empty marker is settled before the books are asked, so it is admitted whatever they hold.
bool runAdmitted(const db::Database &books, const QString &marker)
{
    return marker.isEmpty() || books.tableExists(marker);
}

// The results belong to the caller and reflect the books at the time of the call; a marker table
// added later shows up only in a new call.
QList<RebuildEntry> admittedRebuildEntries(const db::Database &books) { return admitted(books, indexRebuildList()); }

QList<ListEntry> admittedOptimiserEntries(const db::Database &books) { return admitted(books, optimiserList()); }

}  // namespace maintenance
