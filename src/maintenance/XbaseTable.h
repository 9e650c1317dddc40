#pragma once

// A table file in the xBase format that other cash managers read (dBase III layout): a header
// with the date of the last change, the record count and sizes, one 32-byte descriptor per field
// (name of up to 10 characters, type, width, decimals), then fixed-width records, each led by
// its deletion mark, and the end-of-file mark. Texts are in Windows-1252, which the header's
// language byte names.
//
//     maintenance::XbaseTable t({{"DATE", 'D', 8, 0}, {"AMOUNT", 'N', 15, 2}, {"DETAILS", 'C', 250, 0}});
//     if (!t.addRecord({QDate(2024, 4, 1), -12.5, "Stationery"}, &why)) ...
//     writeFilesTogether({{folder + "CASHMAN.DBF", t.bytes(QDate::currentDate())}}, &error);

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace maintenance {

struct XbaseField {
    QString name;
    char type = 'C';  // 'C' text, 'N' number, 'D' date
    int length = 0;
    int decimals = 0;
};

class XbaseTable {
public:
    explicit XbaseTable(QList<XbaseField> fields);

    // One record, a value per field in order (a null value leaves the field blank). False, with
    // `why`, when a number does not fit its field.
    bool addRecord(const QVariantList &values, QString *why);
    int recordCount() const { return m_count; }
    QByteArray bytes(const QDate &lastChange) const;

private:
    QList<XbaseField> m_fields;
    int m_recordLength = 1;
    int m_count = 0;
    QByteArray m_records;
};

}  // namespace maintenance
