/*
 * Lays out the supplier charges report from figures the caller has already gathered; nothing here
 * reads the database or adds up money. Two layouts share the same money columns: one row for each
 * supplier, or one row for each charge, grouped by supplier, with the charge's lines beneath it.
 * Supplier totals are looked up by code while the bands print. What the printing lambdas need is
 * copied into them or held by shared pointers, so they do not refer back to the caller's data once
 * the report is returned.
 */
#include "SupplierChargesReport.h"

#include "platform/ui/Format.h"

#include <QHash>

namespace creditors {

namespace {

// Totals carry a thousands separator and single charges do not: 1234.5 prints as 1,234.50 in a
// total and as 1234.50 in a charge row.
const QString kTotalMask = QStringLiteral("#,##0.00");
const QString kAmountMask = QStringLiteral("0.00");
const QString kDateMask = QStringLiteral("dd mmm yyyy");

// Right edges of the money columns, mm from the left margin.
constexpr double kAmountRight = 128, kGstRight = 148, kPaidRight = 168, kDueRight = 190;

// Serves the supplier rows, the group footers and the summary line; they differ only in the
// function that finds the totals for a context. Each cell's lambda takes its own copy of that
// function, because the reference passed in is gone by the time the report prints.
void moneyColumns(report::Band &band, const std::function<SupplierReportTotals(const report::Context &)> &totals,
                  double y, bool bold)
{
    // The order must agree with the choice by index below (0 amount, 1 GST, 2 paid, 3 due) and
    // with moneyHeadings, or a total would print under the wrong heading.
    const double rights[] = {kAmountRight, kGstRight, kPaidRight, kDueRight};
    for (int i = 0; i < 4; ++i)
        band.computed(
                [totals, i](const report::Context &c) {
                    const SupplierReportTotals t = totals(c);
                    return i == 0 ? t.amount : i == 1 ? t.gst : i == 2 ? t.paid : t.due;
                },
                kTotalMask)
            .rightTo(rights[i], y)
            .bold(bold);
}

void moneyHeadings(report::Band &band)
{
    band.text(QStringLiteral("Amount")).rightTo(kAmountRight, 1).bold();
    band.text(QStringLiteral("G.S.T.")).rightTo(kGstRight, 1).bold();
    band.text(QStringLiteral("Paid")).rightTo(kPaidRight, 1).bold();
    band.text(QStringLiteral("Due")).rightTo(kDueRight, 1).bold();
}

QString statusText(ChargeStatus status)
{
    // There is no default label, so a compiler that checks switches can point out a newly added
    // status. All leaves the switch and shares the final return, which also covers a value outside
    // the enum.
    switch (status) {
    case ChargeStatus::Unpaid:
        return QStringLiteral("Unpaid charges");
    case ChargeStatus::Paid:
        return QStringLiteral("Paid charges");
    case ChargeStatus::All:
        break;
    }
    return QStringLiteral("All charges");
}

}  // namespace

QString supplierChargesTitle() { return QStringLiteral("Supplier invoices"); }

std::unique_ptr<report::Report> supplierChargesReport(const QString &busName, const SupplierReportOptions &options,
                                                      const SupplierReportData &data)
{
    auto rpt = std::make_unique<report::Report>(supplierChargesTitle());
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    rpt->setExports({report::ExportFormat::Pdf, report::ExportFormat::Csv, report::ExportFormat::Xlsx});

    report::Band &pageHeader = rpt->pageHeader(7);
    pageHeader.text(QStringLiteral("Printed on : ") + ui::formatDate(QDate::currentDate(), QStringLiteral("dd mmmm yyyy")))
        .at(0, 1);
    pageHeader.computed([](const report::Context &c) { return QStringLiteral("Page : %1").arg(c.pageNumber()); })
        .rightTo(190, 1);

    report::Band &title = rpt->titleBand(20).ruleBottom(0.5);
    title.text(busName).centreAcross(1).size(12).bold();
    title.text(QStringLiteral("Supplier charges report ") + ui::formatDate(options.from, kDateMask) + QStringLiteral(" to ")
               + ui::formatDate(options.to, kDateMask))
        .centreAcross(8)
        .bold();
    title.text(statusText(options.status)).centreAcross(14);

    // Totals by supplier code, for the group footers and the summary lines.
    auto groupTotals = std::make_shared<QHash<QString, SupplierReportTotals>>();
    // An insert for a code already present replaces the earlier totals, so the groups must hold
    // each supplier code once. A code that is not found later gives default totals.
    for (const SupplierReportGroup &group : data.groups)
        groupTotals->insert(group.suppCode, group.totals);
    // A copy, so that the summary's lambda owns its figures.
    const SupplierReportTotals all = data.totals;

    report::Band &header = rpt->columnHeader(7).ruleBottom();
    // In the summary form the rows carry only the code and name. The money is fetched by code from
    // groupTotals as each row prints.
    if (!options.detail) {
        auto rows = std::make_shared<report::ListData>(QStringList{QStringLiteral("SUPPCODE"), QStringLiteral("NAME")});
        for (const SupplierReportGroup &group : data.groups)
            rows->add({group.suppCode, group.name});
        rpt->setData(rows);
        header.text(QStringLiteral("Supplier")).at(0, 1).bold();
        moneyHeadings(header);
        report::Band &line = rpt->detail(6);
        line.computed([](const report::Context &c) { return c.str(QStringLiteral("SUPPCODE")) + QLatin1Char(' ')
                                                            + c.str(QStringLiteral("NAME")); })
            .box(0, 1, 100);
        moneyColumns(line, [groupTotals](const report::Context &c) { return groupTotals->value(c.str(QStringLiteral("SUPPCODE"))); },
                     1, false);
    } else {
        auto rows = std::make_shared<report::ListData>(
            QStringList{QStringLiteral("SUPPCODE"), QStringLiteral("NAME"), QStringLiteral("INVOICENO"),
                        QStringLiteral("ENTRYDATE"), QStringLiteral("DUEDATE"), QStringLiteral("DESC"),
                        QStringLiteral("AMOUNT"), QStringLiteral("GST"), QStringLiteral("PAID"), QStringLiteral("DUE")});
        // Runs parallel to rows: entry n holds the lines of the charge in row n. With suppliers of
        // 2 and 3 charges, the second supplier's first charge is at index 2 in both.
        auto lines = std::make_shared<std::vector<QList<SupplierReportLine>>>();
        for (const SupplierReportGroup &group : data.groups)
            for (const SupplierReportCharge &charge : group.charges) {
                rows->add({group.suppCode, group.name, charge.invoiceNo, charge.entryDate, charge.dueDate, charge.desc,
                           charge.amount, charge.gst, charge.paid, charge.due});
                // Pushed even when the charge has no lines; skipping it would shift the lines of
                // the charges after it onto the wrong rows.
                lines->push_back(charge.lines);
            }
        rpt->setData(rows);
        header.text(QStringLiteral("Invoice")).at(0, 1).bold();
        header.text(QStringLiteral("Date")).at(28, 1).bold();
        header.text(QStringLiteral("Due date")).at(50, 1).bold();
        header.text(QStringLiteral("Description")).at(72, 1).bold();
        moneyHeadings(header);

        // The nested loops above add a supplier's charges one after another, so the rows of one
        // SUPPCODE are adjacent, as grouping by a change of value needs.
        report::Group &supplier = rpt->addGroup(QStringLiteral("SUPPCODE"));
        supplier.header(8)
            .computed([](const report::Context &c) { return c.str(QStringLiteral("SUPPCODE")) + QLatin1Char(' ')
                                                            + c.str(QStringLiteral("NAME")); })
            .at(0, 2)
            .bold();
        report::Band &charge = rpt->detail(6);
        charge.field(QStringLiteral("INVOICENO")).box(0, 1, 27);
        charge.field(QStringLiteral("ENTRYDATE"), kDateMask).at(28, 1);
        charge.field(QStringLiteral("DUEDATE"), kDateMask).at(50, 1);
        // The box runs from 72 to 108 mm, which leaves 20 mm for the amount that ends at 128.
        charge.field(QStringLiteral("DESC")).box(72, 1, 36);
        charge.field(QStringLiteral("AMOUNT"), kAmountMask).rightTo(kAmountRight, 1);
        charge.field(QStringLiteral("GST"), kAmountMask).rightTo(kGstRight, 1);
        charge.field(QStringLiteral("PAID"), kAmountMask).rightTo(kPaidRight, 1);
        charge.field(QStringLiteral("DUE"), kAmountMask).rightTo(kDueRight, 1);

        // Called with the charge being printed as master. It builds a new list for that charge,
        // and an index outside the stored lines gives an empty list instead of reading past the
        // end.
        report::SubDetail &chargeLines = rpt->addSubDetail([lines](const report::Context &master) -> report::Data {
            auto out = std::make_shared<report::ListData>(QStringList{QStringLiteral("ACCTNO"), QStringLiteral("NARRATIVE"),
                                                                      QStringLiteral("AMOUNT"), QStringLiteral("GST")});
            const int at = master.row().index();
            if (at >= 0 && size_t(at) < lines->size())
                for (const SupplierReportLine &line : (*lines)[size_t(at)])
                    out->add({line.acctNo, line.narrative, line.amount, line.gst});
            return out;
        });
        report::Band &lineBand = chargeLines.detail(5);
        lineBand.field(QStringLiteral("ACCTNO")).at(8, 0.5).size(8);
        lineBand.field(QStringLiteral("NARRATIVE")).box(28, 0.5, 78).size(8);
        lineBand.field(QStringLiteral("AMOUNT"), kAmountMask).rightTo(kAmountRight, 0.5).size(8);
        lineBand.field(QStringLiteral("GST"), kAmountMask).rightTo(kGstRight, 0.5).size(8);

        report::Band &footer = supplier.footer(8).ruleTop();
        footer.text(QStringLiteral("Total for supplier")).at(0, 1.5).bold();
        // The footer takes the supplier's ready total by code instead of summing the rows above
        // it, so both layouts show the same figures for a supplier.
        moneyColumns(footer, [groupTotals](const report::Context &c) { return groupTotals->value(c.str(QStringLiteral("SUPPCODE"))); },
                     1.5, true);
    }

    report::Band &summary = rpt->summary(9).ruleTop(0.5);
    summary.text(QStringLiteral("Totals")).at(0, 2).bold();
    // The context is ignored: the report's totals are the same wherever they are asked for.
    moneyColumns(summary, [all](const report::Context &) { return all; }, 2, true);
    return rpt;
}

}  // namespace creditors
