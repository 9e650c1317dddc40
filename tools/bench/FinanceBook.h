#pragma once

// The generated books the finance benchmarks share (the GST return, the trial balance, the
// balance sheet, the profit and loss, the budgets): one company's financial years (ten unless
// asked), written as the program's writers leave their rows, and a second company beside it.
//
//     const bench::FinanceBook book = bench::financeBook(QStringLiteral("/tmp/finance"), 1000000);
//     db::Database db = db::Database::open(book.dataFolder);   // the application schema declared
//
// Company 1, "Harbour Traders", GST at 15 % on two-monthly periods on the invoice basis ("I";
// a benchmark may switch GSTTYPE), departments "1-1" and "1-2":
// - 200 ledger accounts: 100 codes at company level ("0"), of which 40 income, and the same
//   codes again in a department (the first 50 in "1-1", the others in "1-2"), so every code is
//   two accounts. One code in ten has no GST; one expense code in seven is 40 % private; the last
//   code is wholly private.
// - `journalRows` cash-journal lines from 1 April 2015 (of ten years; the first of `years`
//   otherwise) to 31 March 2025: a tenth customer
//   receipts (with their receipts-journal rows), a tenth payment lines (with their payment
//   headers and lines, a fifth of them paying a supplier charge), the rest bank entries and
//   deposits on every kind of account; one income line in twenty zero-rated; lines of a
//   company-level account carry the company number as link code (one in ten the older "0");
//   a partly private line stores the whole GST or its business share's, by turns. Lines are
//   settled at writing as the invoice basis has it.
// - invoices (a tenth of `journalRows`) with their debtor rows, one in twenty zero-rated and one
//   in a hundred a credit coupon; supplier charges (a fiftieth), a tenth part private and a tenth
//   without GST, as a real book's are mostly paid: each paid by the payment line that pays it (its
//   INVSUPCOY), entered 5 to 60 days before it, one in fifty never paid and one in fifty half
//   paid; with credit and debit notes of suppliers and customers (a two-hundred-and-fiftieth of
//   each kind); supplier refunds and write-offs (a five-hundredth each).
// - every two-monthly period before the last is finalised: its rows marked, its return stored.
//   The last period, 1 February to 31 March 2025, is open.
// Company 2 has a tenth as many cash-journal lines on accounts of its own.
//
// Generating a book of a million lines takes about half a minute; the book is kept in its folder
// and found there again by the next run of the same size.

#include <QDate>
#include <QString>

namespace bench {

struct FinanceBook {
    QString folder;      // the folder given
    QString dataFolder;  // its data folder, holding the database
    int coyCode = 1;
    int otherCoyCode = 2;
    int years = 10;
    QDate firstDay = QDate(2015, 4, 1);
    QDate lastDay = QDate(2025, 3, 31);
    QDate openFrom = QDate(2025, 2, 1);  // the period no return has counted
    QDate openTo = QDate(2025, 3, 31);
    int journalRows = 0;   // company 1's
    bool generated = false;  // made by this call, rather than found
};

// The book of this size in `folder`, generated when it is not there yet. The application schema
// must be declared (data::declareApplicationSchema) before the call. With fewer years the lines
// fall in fewer years: 200,000 lines in two years put as many in a year as 1,000,000 in ten, so
// the statements of one year measured on both show what the years before it cost.
FinanceBook financeBook(const QString &folder, int journalRows, int years = 10);

}  // namespace bench
