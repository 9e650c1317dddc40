/*
 * Builds the SELECT behind each picker list, together with the values to bind to it. The company
 * condition comes first, the line, search, non-stock and supplier conditions are added as they
 * apply, and the order goes on last. Nothing is run here and no state is kept, so equal arguments
 * give equal statements. A placeholder and its value are added in the same branch and must stay
 * paired.
 */
#include "ItemPickerLists.h"

namespace stock {

QStringList pickerFields()
{
    return {QStringLiteral("BARCODE"),  QStringLiteral("SUPPCODE"),  QStringLiteral("MATCODE"),
            QStringLiteral("MATDESC"),  QStringLiteral("MATPRICE"),  QStringLiteral("NOITEMS"),
            QStringLiteral("SRCHNAME"), QStringLiteral("STKGROUP"),  QStringLiteral("STKLINE"),
            QStringLiteral("NONSTOCK"), QStringLiteral("MATACTIVE"), QStringLiteral("ITEMWARN"),
            QStringLiteral("IMAGELOC")};
}

// " ham " becomes "%ham%"; an empty box gives "%%", which matches any value that is not NULL.
QString pickerPattern(const QString &typed) { return QLatin1Char('%') + typed.trimmed() + QLatin1Char('%'); }

PickerQuery pickerQuery(const PickerFilter &filter, PickerList list, const QString &typed, bool ascending)
{
    const QString direction = ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    PickerQuery q;
    QString sql = QStringLiteral("SELECT ") + pickerFields().join(QStringLiteral(", "))
                  + QStringLiteral(" FROM MATERIALS WHERE COYCODE = :iCoyCode");
    q.params.insert(QStringLiteral("iCoyCode"), filter.coyCode);

    // In line mode the condition is added even when lineCode is blank, so a missing line does not
    // widen the list to all lines.
    const bool lineCondition = filter.lineMode && list != PickerList::Group;
    if (lineCondition) {
        sql += QStringLiteral(" AND STKLINE = :sStkLine");
        q.params.insert(QStringLiteral("sStkLine"), filter.lineCode.trimmed());
    }

    QString search;
    QString order = QStringLiteral("MATCODE") + direction;
    switch (list) {
    case PickerList::Full:
    case PickerList::ByCode:
        break;
    case PickerList::LineRefresh:
        // In line mode the list runs by group and then code, both ascending, whatever the current
        // direction; otherwise the default code order stands.
        if (filter.lineMode)
            order = QStringLiteral("STKGROUP, MATCODE");
        break;
    case PickerList::Description:
        search = QStringLiteral("UPPER(MATDESC) LIKE UPPER(:sMatDesc)");
        q.params.insert(QStringLiteral("sMatDesc"), pickerPattern(typed));
        break;
    case PickerList::AltCode:
        search = QStringLiteral("UPPER(SRCHNAME) LIKE UPPER(:sAltCode)");
        q.params.insert(QStringLiteral("sAltCode"), pickerPattern(typed));
        // Both fields take the direction, so items sharing an alternate code reverse along with
        // the rest of the list.
        order = QStringLiteral("SRCHNAME") + direction + QStringLiteral(", MATCODE") + direction;
        break;
    case PickerList::Code:
        search = QStringLiteral("UPPER(MATCODE) LIKE UPPER(:sMatCode)");
        q.params.insert(QStringLiteral("sMatCode"), pickerPattern(typed));
        break;
    case PickerList::BarCode:
        // Reuses the name :sMatCode, which cannot clash with the code search because one call
        // takes only one case.
        search = QStringLiteral("UPPER(BARCODE) LIKE UPPER(:sMatCode)");
        q.params.insert(QStringLiteral("sMatCode"), pickerPattern(typed));
        break;
    case PickerList::Group:
        search = QStringLiteral("UPPER(STKGROUP) LIKE UPPER(:sStkGrp)");
        q.params.insert(QStringLiteral("sStkGrp"), pickerPattern(typed));
        order = QStringLiteral("MATCODE");
        break;
    case PickerList::ByDescription:
        order = QStringLiteral("MATDESC") + direction + QStringLiteral(", MATCODE") + direction;
        break;
    case PickerList::BySupplier:
        order = QStringLiteral("SUPPCODE") + direction + QStringLiteral(", MATCODE") + direction;
        break;
    case PickerList::ByGroup:
        order = QStringLiteral("STKGROUP, MATCODE");
        break;
    }
    if (!search.isEmpty())
        sql += QStringLiteral(" AND ") + search;
    // Unticked means no condition at all: stock and non-stock items are then listed together.
    if (filter.nonStockOnly) {
        sql += QStringLiteral(" AND NONSTOCK = :iNonStock");
        q.params.insert(QStringLiteral("iNonStock"), 1);
    }
    if (!filter.suppCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND SUPPCODE = :sSuppCode");
        q.params.insert(QStringLiteral("sSuppCode"), filter.suppCode.trimmed());
    }
    // Searching descriptions for "ham" with non-stock ticked, descending and outside line mode,
    // gives COYCODE = :iCoyCode AND UPPER(MATDESC) LIKE UPPER(:sMatDesc) AND NONSTOCK = :iNonStock
    // ORDER BY MATCODE DESC.
    q.sql = sql + QStringLiteral(" ORDER BY ") + order;
    return q;
}

}  // namespace stock
