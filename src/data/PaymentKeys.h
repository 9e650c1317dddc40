#pragma once

// Keys of the payment tables (LQCHHDR headers, LQCHQDET lines) and of the cash-journal rows of
// payment lines. Whether a line's GST is settled when it is written is LedgerLines.h's rule.
//
// Every part is trimmed and joined with "-"; numbers are written without leading zeros. The
// payment number is the cheque number of a cheque and the reference number of an electronic
// transfer or cash payment (the header's TRANNUM either way).
//
//     CHQBNKCOY   payment number, bank account number, company        1042-01-0123-0123456-00-1
//     CHQSUPLNK   payment number, payee, company                      1042-ACME-1
//     SUPPCOY     company, supplier code (or the payee's name, "MISC") 1-ACME
//     FULLCODE    company, bank account number (header)               1-01-0123-0123456-00
//     SRCHCODE    link code, account code, payment number, line       1-2-610-1042-3
//     BNKLINKNO   bank code, bank account number, payment number      ANZ-01-0123-0123456-00-1042
//
// A header names a miscellaneous payee by the name typed (or "MISC" when none was typed); its
// lines always say "MISC". A customer refund has no supplier key: its payee is the customer code.

#include <QString>

namespace data {

// The payee code a payment line carries for a miscellaneous payee.
inline const QString kMiscPayee = QStringLiteral("MISC");

// CHQBNKCOY of a header and of each of its lines.
QString paymentKey(qint64 paymentNo, const QString &bankAcctNo, int coyCode);

// CHQSUPLNK of a header: `payee` is the supplier code, the customer code or the miscellaneous
// name typed; an empty payee gives "MISC".
QString paymentHeaderPayeeLink(qint64 paymentNo, const QString &payee, int coyCode);
// CHQSUPLNK of a line: the payee code (supplier code, customer code, "MISC").
QString paymentLinePayeeLink(qint64 paymentNo, const QString &payeeCode, int coyCode);

// SUPPCOY of a header: company and the supplier code, the miscellaneous name typed, or "MISC"
// when none was typed.
QString paymentHeaderSupplierKey(int coyCode, const QString &supplierOrName);
// SUPPCOY of a line: company and the supplier code, "MISC" for a miscellaneous payee.
QString paymentLineSupplierKey(int coyCode, const QString &suppCode);

// FULLCODE of a header.
QString paymentFullCode(int coyCode, const QString &bankAcctNo);

// SRCHCODE of a payment line's cash-journal row. `linkCode` is the account's LINKCODE: a
// company-level account ("0") writes the company number instead.
QString paymentLineSearchCode(const QString &linkCode, int coyCode, const QString &acctCode, qint64 paymentNo,
                              int lineNo);
// SRCHCODE of the domestic counterpart row: the account's DOMLINK, an account code, the payment
// number, the line number. Payment lines pass the counterpart's own account (DOMACCT): with the
// source account's code the key equals the source row's whenever the counterpart is in the
// source's department, and the two rows could not be told apart.
QString paymentCounterpartSearchCode(const QString &domLink, const QString &acctCode, qint64 paymentNo, int lineNo);
// SPLITLINK of the counterpart row: the source row's link code, the counterpart account code,
// the payment number.
QString paymentCounterpartSplitLink(const QString &sourceLinkCode, const QString &domAcct, qint64 paymentNo);

// BNKLINKNO of the cash-journal rows of a payment's lines.
QString paymentBankLinkNo(const QString &bankCode, const QString &bankAcctNo, qint64 paymentNo);

}  // namespace data
