#pragma once

// The lists of a company's customers that the customer register and the customer picker show,
// read a page at a time (db::PagedQuery) in the orders their column titles offer, and the
// searches that filter the picker's list or move the register to a customer.
//
// Every order ends in the customer code, unique within a company, so that the order is total: a
// page read again holds the same rows, and a customer's place in the list is the number of
// customers before it (one count on the order's tag, never a walk through the rows).

#include "platform/db/PagedQuery.h"

#include <QString>

namespace customers {

// One order of a list: the column sorted by, the code column that breaks its ties (empty when
// the column is the code itself) and the direction.
struct ListOrder {
    QString column;
    QString tie;
    bool ascending = false;

    // "C.FULLNAME DESC, C.CLICODE DESC".
    QString orderBy() const;
    // The rows that come before a row whose sort value is bound as :sOrderKey and whose code
    // as :sOrderTie.
    QString before() const;
};

// ---- the register: every customer of the company (a customer without its address row too),
// with the phone and e-mail of its address row.
enum class RegisterColumn { Code, Name };
ListOrder registerOrder(RegisterColumn column, bool ascending);
void readRegisterList(db::PagedQuery &list, int coyCode, const ListOrder &order);

// Moves the register's list to the first customer, in the list's order, whose code (or full
// name) holds the typed text anywhere, in any case; false, staying put, when none does.
enum class RegisterSearch { Code, Name };
bool findInRegister(db::PagedQuery &list, int coyCode, const ListOrder &order, RegisterSearch search,
                    const QString &typed);
// The statement that finds the first match (its plan is checked by a test): :sCoyCode, :sSearch.
QString registerSearchSql(const ListOrder &order, RegisterSearch search);
// Moves the register's list to the customer of that code; false, staying put, when the list has
// no such customer.
bool moveToCustomer(db::PagedQuery &list, int coyCode, const ListOrder &order, const QString &cliCode);

// ---- the picker: the customers that have both their header and their address row.
enum class PickerColumn { Code, FullName, LastName, FirstName, PostalAddress, Phone };
ListOrder pickerOrder(PickerColumn column, bool ascending);
// The whole list when `typed` is empty, else the customers whose `column` holds the trimmed
// text anywhere, in any case (searches exist for the last name, first name, postal address and
// phone), ordered by `order`.
void readPickerList(db::PagedQuery &list, int coyCode, const ListOrder &order, PickerColumn searched = {},
                    const QString &typed = {});

}  // namespace customers
