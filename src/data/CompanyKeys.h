#pragma once

// The keys of the company tables, built in one place so that every subsystem joins codes the
// same way:
// - a department's LINKCODE is the company number, "-", the department (branch) number: "1-2";
//   a company-level account carries the link code "0";
// - a ledger account's FULLCODE is its department link code, "-", its account code: "1-2-400";
// - a ledger account's COYACCT is the company number, "-", its account code: "1-400";
// - a ledger account's DOMFULLCOD is the counterpart's link code, "-", its account code.
// Codes are taken trimmed, as the char fields store them.

#include <QString>

namespace data {

// The company number as the text columns (LQACCDET.COYCODE, LQBNKACT.COYCODE, ...) hold it.
QString companyText(int coyCode);

QString departmentLinkCode(int coyCode, int branch);
// The link code of an account that belongs to no department.
QString companyLevelLinkCode();
// "0" and the company's "<n>-0" both mean the company itself rather than a department.
bool isCompanyLevelLink(const QString &linkCode, int coyCode);

QString accountFullCode(const QString &linkCode, const QString &acctCode);
QString companyAccountKey(int coyCode, const QString &acctCode);
// Empty when the account has no private counterpart (no counterpart account code).
QString domesticFullCode(const QString &domLink, const QString &domAcct);

}  // namespace data
