#pragma once

// The GST return of one company and period: its sources (the rows each box is made of), the
// sums of those rows, and boxes 5 to 15 of the Inland Revenue return worked out from them on
// the company's basis. The return window (TGSTCalcForm), the finalise (GstFinalise.h) and the
// three audit reports all select rows through the same sources, so a finalised return, the
// figures shown and the audits always agree.
//
//     const gst::Company company = gst::readCompany(db, 1);
//     const auto sums = gst::sumSources(db, company, from, to);      // nothing on a read failure
//     const gst::Boxes boxes = gst::boxesFrom(*sums, company.basis, box9, manualAdjustment);
//
// Every source counts the company's rows dated in the period that no return has counted yet
// (GSTCALC 0). Cash-journal lines are those of the company's accounts to which GST applies,
// found through the account-lines rule (data/LedgerLines.h), and count on the side of their own
// sense: money in (TRANTYPE "I") in boxes 5 to 8, money out ("E") in boxes 11 to 13. Lines that
// another counted document settles were written settled (data::gstCalcOnWriting), so a sum
// never meets them.
//
//   box   payments basis "P"        invoice basis "I"               hybrid basis "H"
//   5     cash sales, zero-rated    invoices, customer debit notes,  invoices, customer debit notes,
//         cash sales                supplier refunds, supplier       cash sales (supplier refunds
//                                   credit notes, cash sales         come in as cash sales)
//   6     zero-rated cash sales     zero-rated invoices and cash     as "I"
//                                   sales
//   8     GST of box 5 less that of box 6; 0 when box 7 is 0
//   9     typed                     typed, and the GST of bad debts recovered            as "I"
//   11    cash purchases            fully business charges with GST, cash purchases, customer
//                                   supplier debit notes, customer   credit notes
//                                   credit notes, cash purchases
//   12    GST of box 11; 0 when box 11 is 0
//   13    business GST of partly    business GST of part-private     business GST of partly private
//         private purchases,        charges and partly private       purchases, GST of write-offs,
//         manual adjustment         purchases, GST of write-offs,    manual adjustment
//                                   manual adjustment
//
// A supply that carries no GST and is not marked zero-rated is exempt: an invoice without GST,
// or the lines without GST of an invoice that has some, stay out of boxes 5 and 6 (so that box 8
// is box 7 times 3/23 at 15 % when the other sales are standard-rated, as the form says), and the
// audits list them under their own heading. A zero-rated supply is one marked zero-rated.
//
// A partly private purchase claims only its business share's GST: a cash-journal line the
// smaller of the GST its row stores and the GST content of its business share, whichever way its
// writer stored it (money::businessGstClaim, the SQL function GSTCLAIM); a supplier charge its
// GST in the share its business amount is of its total. A write-off claims its share of the GST
// its invoice holds: the amount written off over the invoice's total, times the invoice's GST
// (SHAREOF; the GST content of the amount when the invoice is not on file). A receipt on an
// invoice written off before recovers the part of it beyond what the invoice still owed after
// its write-off (data::recoveredByReceipt), and its share of the invoice's GST goes to box 9.

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace gst {

enum class Basis { Payments, Invoice, Hybrid };
// "I" invoice, "H" hybrid; every other GSTTYPE is the payments basis.
Basis basisOf(const QString &gstType);

// The company's control row as the return reads it.
struct Company {
    int coyCode = 0;
    bool found = false;
    QString busName;
    QString address1, address2, address3, phoneNo;
    QString gstNumber;
    QString gstType;  // GSTTYPE as stored
    Basis basis = Basis::Payments;
    int period = 0;   // GSTPERIOD, months
    double rate = 0;  // GSTPERCENT
};
Company readCompany(const db::Database &db, int coyCode);

// The rows a return is made of, each one query's selection.
enum class Source {
    CashSales,             // money in, fully business account, carrying GST, not zero-rated
    CashZeroRated,         // money in, fully business account, zero-rated
    CashPurchases,         // money out, fully business account, carrying GST, not zero-rated
    CashPrivatePurchases,  // money out, partly private account, not zero-rated
    Invoices,              // invoices the return counts, not zero-rated
    ZeroRatedInvoices,     // zero-rated invoices the return counts
    CustomerDebits,        // customers' debit notes
    CustomerCredits,       // customers' credit notes
    SupplierRefunds,       // the receipts journal's supplier refunds
    SupplierCredits,       // suppliers' credit notes
    Charges,               // fully business supplier charges with GST
    SupplierDebits,        // suppliers' debit notes
    PrivateCharges,        // part-private supplier charges with GST
    WriteOffs,             // write-offs of customer invoices
    BadDebtsRecovered,     // customer receipts recovering what was written off
    ExemptSupplies,        // invoices' exempt parts: counted in no box, listed by the audits
};
inline constexpr int kSourceCount = int(Source::ExemptSupplies) + 1;

// The sources a basis counts, in the order above.
QList<Source> sourcesOf(Basis basis);

// One source in SQL: the tables, the conditions of its rows (the company, period and GSTCALC 0
// included; bound values :sCoyCode, :dFrom, :dTo and, where GST is worked out, :fRate) and the
// expressions of its columns. The GST column is what the return counts (the business GST of a
// partly private purchase, the GST content of a write-off).
struct SourceSql {
    QString from;       // the tables, joined
    QString base;       // company, period, not yet in a return: shared by the sources of a table
    QString condition;  // what picks this source's rows among them
    QString ref, text, date, amount, gst;
    QString rowId;  // the row's identity, to order rows of one date

    QString where() const { return base + QStringLiteral(" AND (") + condition + QLatin1Char(')'); }
};
SourceSql sourceSql(Source source);

// The GST a part-private supplier charge (the CREDITORS row named `c`) claims: its GST in the
// share its business amount is of its total, as its payment lines book it.
QString privateChargeClaimSql(const QString &c);
// The GST a write-off (the WRITEOFF row named `w`) claims, and the part of a customer receipt
// (the TRANJOU row named `t`) that recovers a bad debt with its GST, as SQL over those rows
// (:fRate bound): the sources' own expressions, which the financial statements use too.
QString writeOffGstSql(const QString &w);
QString recoveredCondition(const QString &t);
QString recoveredAmountSql(const QString &t);
QString recoveredGstSql(const QString &t);

struct Amounts {
    double amount = 0.0;
    double gst = 0.0;
    int rows = 0;
    Amounts &operator+=(const Amounts &other);
};

struct Sums {
    std::array<Amounts, kSourceCount> of{};
    Amounts &operator[](Source s) { return of[size_t(s)]; }
    const Amounts &operator[](Source s) const { return of[size_t(s)]; }
};

// The sums of every source the company's basis counts over the period (the others stay 0).
// Nothing, with `error` set, when a query fails.
std::optional<Sums> sumSources(const db::Database &db, const Company &company, const QDate &from, const QDate &to,
                               db::Error *error = nullptr);

// Boxes 5 to 15, each held to cents as its box shows it.
struct Boxes {
    double box5 = 0, box6 = 0, box7 = 0, box8 = 0, box9 = 0, box10 = 0;
    double box11 = 0, box12 = 0, box13 = 0, box14 = 0, box15 = 0;
    // The part of box 9 the return works out: the GST of bad debts recovered. Box 9 is this and
    // the adjustment typed.
    double recoveredGst = 0;
    double typedBox9() const;

    // Box 15 to pay: REFUND 0 only when it is above 0.
    bool isRefund() const;
};

// The boxes of a basis from the sums, with the adjustments typed: box 9's (to which the GST of
// bad debts recovered is added) and the manual adjustment (added to box 13).
Boxes boxesFrom(const Sums &sums, Basis basis, double box9, double manualAdjustment);

// Sums and boxes in one go (the return window's Recalc).
struct Calculation {
    Sums sums;
    Boxes boxes;
};
std::optional<Calculation> calculateReturn(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                                           double box9, double manualAdjustment, db::Error *error = nullptr);

}  // namespace gst
