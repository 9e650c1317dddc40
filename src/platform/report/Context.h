#pragma once

// What hooks, callbacks and fields see while a band is laid out: the page it goes on, the kind
// of band, and its row. Detail, group and summary bands read the report's current row (a group
// footer the last row of its group, the summary the last row); sub-detail bands read their
// child row and reach the report's row through master().

#include "Data.h"
#include "Element.h"

namespace report {

class Context {
public:
    int pageNumber() const { return m_page; }
    BandType bandType() const { return m_band; }
    const Row &row() const { return m_row; }
    const Row &master() const { return m_master; }

    QVariant value(const QString &field) const { return m_row.value(field); }
    QString str(const QString &field) const { return m_row.str(field); }
    double num(const QString &field) const { return m_row.num(field); }
    QDate date(const QString &field) const { return m_row.date(field); }

private:
    friend class Layout;
    int m_page = 0;
    BandType m_band = BandType::Detail;
    Row m_row;
    Row m_master;
};

}  // namespace report
