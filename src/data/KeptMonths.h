#pragma once

// Sums over a window of dates read from the months the engine keeps of a table's rows (a table
// declared with `.keeps(...)` grouped by COYCODE and MONTH) and from the rows of the window's
// part-months: a window's whole months cost a row each, whatever they hold, and only its days
// before the first whole month and after the last are read row by row.
//
//     QVariantMap values{{"sCoyCode", data::companyText(coy)}};
//     const QString rows = data::keptWindowSql("RECEIVEDMONTH", "TRANJOU", "PAY_DATE", "PAYEE = 'C'",
//         {{"A", "AMOUNT", "AMOUNT"}}, data::DateWindow::period(from, to), "dPaid", values);
//     db::Query q(db, "SELECT TOTAL(A) AS A FROM (" + rows + ") U");
//
// The kept months must keep the same sums of the same rows as the part-months' expressions
// give, so that the figure is the one every row read gives, to the cent.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace data {

// The dates of the rows a sum takes: from a day (or from the first row) up to a day, that day
// included or not.
struct DateWindow {
    QDate from;  // invalid: no first day
    QDate to;
    bool toIncluded = true;

    static DateWindow period(const QDate &from, const QDate &to) { return {from, to, true}; }
    static DateWindow upTo(const QDate &to) { return {QDate(), to, true}; }
    static DateWindow before(const QDate &day) { return {QDate(), day, false}; }
};

// Whether the sums read the kept months (the default) or every row of their windows: the
// second is the same figures the long way, for checking the first.
void setReadKeptMonths(bool kept);
bool readKeptMonths();

// A window as the kept months read it: the months it holds whole (from keptFrom, none before
// when it is invalid, up to keptTo, not included), and the windows of its part-months, whose
// rows are read. A window shorter than a month, or with no whole month, is read from its rows.
struct WindowParts {
    bool kept = false;
    QDate keptFrom;
    QDate keptTo;
    QList<DateWindow> rows;
};

WindowParts splitWindow(const DateWindow &window);

// The conditions on the dates of a window's rows (`column` of the table named in it), their
// values named after `name`.
QString namedWindowSql(const DateWindow &window, const QString &column, const QString &name, QVariantMap &values);

// The conditions on the kept months of a window (their first days), values named after `name`.
QString keptMonthsSql(const WindowParts &parts, const QString &column, const QString &name, QVariantMap &values);

// A column of keptWindowSql's rows: `kept`, a field of the kept months, and `row`, the
// expression over a source row giving the same sum (or group) for the row.
struct KeptColumn {
    QString name;
    QString kept;
    QString row;
};

// The rows of the company's (:sCoyCode) sums of `table` over the window, as UNION ALL of
// SELECTs giving `columns`: its whole months from `months` (named "K") and the rows of its
// part-months that `rows` (a condition over the table's fields) picks, by `dateColumn`. The
// dates' values are named after `name`.
QString keptWindowSql(const QString &months, const QString &table, const QString &dateColumn, const QString &rows,
                      const QList<KeptColumn> &columns, const DateWindow &window, const QString &name,
                      QVariantMap &values);

}  // namespace data
