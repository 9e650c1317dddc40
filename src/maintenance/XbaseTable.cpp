/*
 * Builds a dBase III table in memory. The field list fixes the record length at construction, each
 * accepted record is formatted to that width and appended to one byte buffer, and bytes() puts a
 * header worked out from the same fields and the record count in front of it. Values meet fields
 * by position. Nothing is written to disk here.
 */
#include "XbaseTable.h"

#include "ExportText.h"

#include <QtEndian>

namespace maintenance {

namespace {

void putLittle16(QByteArray &b, int at, int value) { qToLittleEndian<quint16>(quint16(value), b.data() + at); }
void putLittle32(QByteArray &b, int at, int value) { qToLittleEndian<quint32>(quint32(value), b.data() + at); }

}  // namespace

XbaseTable::XbaseTable(QList<XbaseField> fields) : m_fields(std::move(fields))
{
    // The length starts at 1 for the deletion mark, so fields of 8, 15 and 250 make records of 274
    // bytes.
    for (const XbaseField &f : m_fields)
        m_recordLength += f.length;
}

bool XbaseTable::addRecord(const QVariantList &values, QString *why)
{
    QByteArray record(m_recordLength, ' ');
    int at = 1;
    for (int i = 0; i < m_fields.size(); ++i) {
        const XbaseField &f = m_fields.at(i);
        const QVariant v = values.value(i);
        QByteArray text;
        if (!v.isNull()) {
            switch (f.type) {
            case 'N': {
                text = QByteArray::number(v.toDouble(), 'f', f.decimals);
                // A number cut short would read as another amount, so the record is refused before
                // m_records or the count change. With width 6 and 2 decimals, 1234.50 needs 7
                // characters and is refused.
                if (text.size() > f.length) {
                    if (why)
                        *why = QStringLiteral("%1 does not fit the field %2.").arg(QString::fromLatin1(text), f.name);
                    return false;
                }
                text = QByteArray(f.length - text.size(), ' ') + text;
                break;
            }
            case 'D': {
                const QDate d = v.toDate();
                text = d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray();
                break;
            }
            default:
                text = packageBytes(v.toString()).left(f.length);
                break;
            }
        }
        record.replace(at, text.size(), text);
        at += f.length;
    }
    m_records += record;
    ++m_count;
    return true;
}

QByteArray XbaseTable::bytes(const QDate &lastChange) const
{
    // The fixed part, 32 bytes per field and the closing 0x0D: three fields give 129.
    const int headerLength = 32 + 32 * int(m_fields.size()) + 1;
    QByteArray out(headerLength, '\0');
    out[0] = char(0x03);  // dBase III, no memo file
    out[1] = char(lastChange.year() - 1900);
    out[2] = char(lastChange.month());
    out[3] = char(lastChange.day());
    putLittle32(out, 4, m_count);
    putLittle16(out, 8, headerLength);
    putLittle16(out, 10, m_recordLength);
    out[29] = char(0x03);  // language: Windows ANSI (code page 1252)
    int at = 32;
    int offset = 1;
    for (const XbaseField &f : m_fields) {
        const QByteArray name = f.name.toLatin1().left(10);
        out.replace(at, name.size(), name);
        out[at + 11] = f.type;
        putLittle32(out, at + 12, offset);
        out[at + 16] = char(f.length);
        out[at + 17] = char(f.decimals);
        offset += f.length;
        at += 32;
    }
    out[at] = char(0x0D);
    out += m_records;
    out += char(0x1A);
    return out;
}

}  // namespace maintenance
