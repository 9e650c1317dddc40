/*
 * Turns figures that were already read into printable reports, without a query of its own.
 * lookOf() settles titles, headings, date mask and business-figure switches for a report kind;
 * sectionReport() and lineListReport() take that look, have newReport() set up the page, and add
 * their own title, detail and total bands. The data rows hold only indices, and the hooks of the
 * bands use them to find the values in a shared copy of the data. Headings and figures share the
 * same position constants, which keeps each column under its heading.
 */
#include "JournalEntryLayout.h"

#include "platform/money/Money.h"
#include "platform/report/Data.h"
#include "platform/ui/Format.h"

namespace journal {

namespace {

const QString kAmountMask = QStringLiteral("0.00");
const QString kLongDate = QStringLiteral("d mmmm yyyy");

// Columns, in millimetres inside the margins of a landscape page (277 mm across).
constexpr double kWidth = 277;
// The amount, business and tax positions are right edges. Figures end there whatever their length,
// so their decimals line up down the page.
constexpr double kAmountRight = 218;
constexpr double kBusinessRight = 250;
constexpr double kTaxRight = 277;
// Section reports.
constexpr double kCode = 0, kNarrative = 30, kRef = 126, kDate = 160;
// Line lists.
constexpr double kListNarrative = 25, kReason = 132, kTranNumRight = 166, kListDate = 170;
// The account-and-department report.
constexpr double kPairDate = 150;

QList<Heading> sectionHeadings(const QString &amount, bool business, const QString &tax)
{
    // The third value of a heading makes its position a right edge, as the figures below it need;
    // headings without it start at their position. The business heading is left out entirely when
    // the report has no such column, and the other columns do not move.
    QList<Heading> h{{QStringLiteral("Account Code"), kCode},
                     {QStringLiteral("Narrative"), kNarrative},
                     {QStringLiteral("Ref."), kRef},
                     {QStringLiteral("Transaction Date"), kDate},
                     {amount, kAmountRight, true}};
    if (business)
        h << Heading{QStringLiteral("Business Amount"), kBusinessRight, true};
    h << Heading{tax, kTaxRight, true};
    return h;
}

QList<Heading> listHeadings(bool business, const QString &tax)
{
    // Trans No. is right-aligned like the amounts, since the numbers beneath it are set to end at
    // the same edge.
    QList<Heading> h{{QStringLiteral("Account"), kCode},
                     {QStringLiteral("Narrative"), kListNarrative},
                     {QStringLiteral("Reason"), kReason},
                     {QStringLiteral("Trans No."), kTranNumRight, true},
                     {QStringLiteral("Date"), kListDate},
                     {QStringLiteral("Amount"), kAmountRight, true}};
    if (business)
        h << Heading{QStringLiteral("Business Amount"), kBusinessRight, true};
    h << Heading{tax, kTaxRight, true};
    return h;
}

QString dateLine(const ReportSelection &s)
{
    const QString to = ui::formatDate(s.dToDate, ui::shortDateMask());
    // Without a first date only the end is printed; the 1900 start that the queries use never
    // shows.
    if (s.bFromDate)
        return QStringLiteral("From : ") + ui::formatDate(s.dFromDate, ui::shortDateMask()) + QStringLiteral(" to ") + to;
    return QStringLiteral("To : ") + to;
}

// A figure in cents, never "-0.00".
QString money2(double value)
{
    // A value such as -0.004 can round to negative zero. That compares equal to 0.0, so the test
    // replaces it with a plain zero and the sign disappears.
    const double cents = money::roundCents(value);
    return ui::formatNumber(cents == 0.0 ? 0.0 : cents, kAmountMask);
}

// The reports show the layout's progress window; of the tax-adjustment reports only the
// cash-only one does.
bool showsProgress(ReportKind kind, bool ta)
{
    return !ta || kind == ReportKind::CashOnly;
}

// Sets up what the reports share: page, exports, page header and column headings. The title passed
// in names the report object, while the title printed on the page comes from the look and is drawn
// by titleBand().
std::unique_ptr<report::Report> newReport(const QString &title, const ReportLook &look)
{
    auto rpt = std::make_unique<report::Report>(title);
    // A4 landscape is 297 mm wide, and margins of 10 on both sides leave the 277 of kWidth. A
    // different margin would need new column positions.
    rpt->page() = report::PageSetup::a4Landscape().withMargins(10);
    rpt->setExports({report::ExportFormat::Pdf, report::ExportFormat::Text, report::ExportFormat::Csv,
                     report::ExportFormat::Xlsx, report::ExportFormat::Html},
                    report::ExportFormat::Pdf);
    rpt->setPrintIfEmpty(look.printIfEmpty);

    report::Band &header = rpt->pageHeader(8);
    header.text(QStringLiteral("Printed on :")).at(0, 1);
    // The date is fixed when the report is built, not when a page is drawn.
    header.text(ui::formatDate(QDate::currentDate(), ui::shortDateMask())).at(22, 1);
    // The hook runs while pages are rendered, when the caller's look may be gone, so it captures
    // its own copy of the caption. The page number is known only then, hence a computed text.
    const QString caption = look.pageCaption;
    header.computed([caption](const report::Context &ctx) { return caption + QStringLiteral(" %1").arg(ctx.pageNumber()); })
        .rightTo(kWidth, 1);

    report::Band &columns = rpt->columnHeader(7);
    for (const Heading &h : look.headings) {
        report::Element &e = columns.text(h.text);
        if (h.right)
            e.rightTo(h.x, 1);
        else
            e.at(h.x, 1);
        e.bold().underline();
    }
    return rpt;
}

// The title band: the title, the company line and the date line where the report has them.
enum class DatePlace { UnderCompany, RightOfCompany, RightOfTitle };

report::Band &titleBand(report::Report &rpt, const ReportLook &look, const QString &companyLine, const QString &dates,
                        DatePlace place, double height = 22)
{
    // The default height of 22 leaves room for a third row at 15 or 16, such as a date line under
    // the company. Callers that put the dates beside the title or company and need no third row
    // pass 16.
    report::Band &band = rpt.titleBand(height);
    band.text(look.title).centreAcross(1).size(14).bold().underline();
    // The account-and-department report has no identifier, and the corner then stays empty.
    if (!look.identifier.isEmpty())
        band.text(look.identifier).rightTo(kWidth, 2).size(8);
    band.text(companyLine).centreAcross(9).bold();
    switch (place) {
    case DatePlace::UnderCompany:
        band.text(dates).centreAcross(15);
        break;
    case DatePlace::RightOfCompany:
        band.text(dates).rightTo(kWidth, 9);
        break;
    case DatePlace::RightOfTitle:
        // The dates share the row of the identifier, so they end at 255 and leave the last 22 mm
        // to it.
        band.text(dates).rightTo(kWidth - 22, 2);
        break;
    }
    return band;
}

// Short rules above (and below) the figures of a total line.
void rulesOver(report::Band &band, double y, const QList<double> &rights, double width = 24)
{
    // Each rule ends at the right edge of its column: for the amount column it runs from 194 to
    // 218.
    for (double r : rights)
        band.line(r - width, y, r, y);
}

}  // namespace

// Sets the common defaults first and then lets each kind override them, so a new default placed
// after the switch would undo the cases. The business switches are separate for income, expenses
// and the net line, because a report may show the figures in some of these places only.
ReportLook lookOf(ReportKind kind, bool ta)
{
    ReportLook look;
    look.pageCaption = QStringLiteral("Page No:");
    // Department, Summary and AccountAndDept replace this with the short date in both variants.
    look.lineDateMask = ta ? ui::shortDateMask() : kLongDate;
    switch (kind) {
    case ReportKind::AllEntries:
        look.title = QStringLiteral("Income & Expense Report - All Journal Entries");
        look.identifier = QStringLiteral("AllCshTRpt");
        look.headings = sectionHeadings(QStringLiteral("Total"), ta, ta ? QStringLiteral("G.S.T. ") : QStringLiteral("Tax."));
        look.businessIncome = look.businessExpense = look.businessNet = ta;
        break;
    case ReportKind::Department:
        look.title = QStringLiteral("Income & Expense Report - All Journal Entries for selected department");
        look.identifier = QStringLiteral("AllCshTRpt");
        look.headings = sectionHeadings(QStringLiteral("Total"), true, QStringLiteral("Tax"));
        look.lineDateMask = ui::shortDateMask();
        // Without ta the column exists but only expenses and the net line fill it; businessHere in
        // sectionReport() leaves the income rows blank.
        look.businessIncome = ta;
        look.businessExpense = look.businessNet = true;
        break;
    case ReportKind::Summary:
        look.title = QStringLiteral("Income & Expense Report - Summary of all Journal Entries");
        look.identifier = QStringLiteral("SumCshTRpt");
        look.headings = sectionHeadings(QStringLiteral("Total Amount"), true, QStringLiteral("Tax"));
        look.lineDateMask = ui::shortDateMask();
        look.businessIncome = look.businessExpense = look.businessNet = true;
        break;
    case ReportKind::CashOnly:
        look.title = QStringLiteral("Cash Transactions (not banked)  Report - All Entries");
        look.identifier = QStringLiteral("AllCshTRpt");
        look.headings = sectionHeadings(QStringLiteral("Total"), ta, QStringLiteral("Tax."));
        look.businessIncome = look.businessExpense = look.businessNet = ta;
        break;
    case ReportKind::AllJournalAudit:
        look.title = QStringLiteral("Cash  Journal Audit Report");
        look.identifier = QStringLiteral("AJAudRp1");
        look.pageCaption = QStringLiteral("Page :");
        look.headings = listHeadings(ta, QStringLiteral("Tax"));
        // The line lists have no sections, and lineListReport() takes businessIncome as the switch
        // for their whole business column. The heading must be given the same value, or figures
        // would stand without a heading.
        look.businessIncome = look.businessNet = ta;
        // With ta an audit without lines is not to be printed; without ta it is.
        look.printIfEmpty = !ta;
        break;
    case ReportKind::DeptAudit:
        look.title = QStringLiteral("Journal Audit Report");
        look.identifier = QStringLiteral("DeptAudRpt");
        look.pageCaption = QStringLiteral("Page :");
        look.headings = listHeadings(ta, QStringLiteral("G.S.T."));
        look.businessIncome = look.businessNet = ta;
        look.printIfEmpty = !ta;
        break;
    case ReportKind::Account:
        look.title = QStringLiteral("Journal Audit Report - Selected Account");
        look.identifier = QStringLiteral("LQAcTrRp");
        look.pageCaption = QStringLiteral("Page :");
        look.headings = listHeadings(ta, QStringLiteral("Tax"));
        look.businessIncome = look.businessNet = ta;
        break;
    case ReportKind::AccountAndDept: {
        look.title = QStringLiteral("Cash Journal Entries for a selected Department and Journal Account");
        look.lineDateMask = ui::shortDateMask();
        QList<Heading> h{{QStringLiteral("Account Code"), kCode},
                         {QStringLiteral("Narrative"), kNarrative},
                         {QStringLiteral("Transaction Date"), kPairDate},
                         {QStringLiteral("Total Amount"), kAmountRight, true}};
        if (ta)
            h << Heading{QStringLiteral("Business Amount"), kBusinessRight, true};
        h << Heading{QStringLiteral("Tax"), kTaxRight, true};
        look.headings = h;
        look.businessIncome = look.businessNet = ta;
        look.printIfEmpty = false;
        break;
    }
    }
    return look;
}

// Builds a report of two sections, with groups for section and account and a net line at the end.
// The figures come only from the data passed in; the selection adds the date text, the tax choice
// and the department flag. Both should therefore be the ones used for readSectionReport(), or the
// headings would describe other figures than those printed.
std::unique_ptr<report::Report> sectionReport(ReportKind kind, bool ta, const ReportSelection &selection,
                                              const SectionReportData &read, const QString &title)
{
    const ReportLook look = lookOf(kind, ta);
    auto rpt = newReport(title, look);
    rpt->setShowsProgress(showsProgress(kind, ta));
    // The hooks keep their own copy: the report may render after the caller's data has gone.
    const auto data = std::make_shared<const SectionReportData>(read);
    const bool exclTax = selection.bExclTax;
    const bool summary = kind == ReportKind::Summary;

    QString companyLine;
    DatePlace place = DatePlace::RightOfCompany;
    switch (kind) {
    case ReportKind::AllEntries:
        companyLine = QStringLiteral("All journal transactions for :  ") + data->companyName;
        place = DatePlace::UnderCompany;
        break;
    case ReportKind::Department:
        companyLine = QStringLiteral("Journal transactions for :  ") + data->companyName + QStringLiteral(" Department:  ")
                      + data->departmentName;
        place = DatePlace::UnderCompany;
        break;
    case ReportKind::Summary:
        companyLine = QStringLiteral("All cash transactions for :  ") + data->companyName;
        // The same flag decides whether readSectionReport() looks the department name up, so the
        // name is there when it is needed.
        if (selection.bForDept)
            companyLine += QStringLiteral("  and ") + data->departmentName;
        break;
    // Only CashOnly is left for this branch among the section reports.
    default:
        companyLine = QStringLiteral("Nonbank cash transactions for :  ") + data->companyName;
        break;
    }
    titleBand(*rpt, look, companyLine, dateLine(selection), place);

    // One row per printed line (per account in the summary); a listed section whose accounts
    // have no lines gets one row that prints only the section's heading and total.
    enum Kind { Line = 0, AccountOnly = 1, Empty = 2 };
    // One income account with two lines, followed by a listed expense section without lines, gives
    // the rows {0, 0, Line, 0}, {0, 0, Line, 1} and {1, -1, Empty, -1}. An index of -1 means that
    // there is nothing to look up.
    auto rows = std::make_shared<report::ListData>(
        QStringList{QStringLiteral("SECTION"), QStringLiteral("ACCOUNT"), QStringLiteral("KIND"), QStringLiteral("LINE")});
    // The position in this array becomes the SECTION value: 0 is income, and the hooks take
    // anything else as expenses.
    const EntrySection *sections[2] = {&data->income, &data->expenses};
    for (int s = 0; s < 2; ++s) {
        // A section that is not listed gets no row and so neither heading nor total. The net line
        // still works, since its sums are then zero.
        if (!sections[s]->listed)
            continue;
        if (sections[s]->accounts.isEmpty())
            rows->add({s, -1, int(Empty), -1});
        for (int a = 0; a < sections[s]->accounts.size(); ++a) {
            const AccountEntries &account = sections[s]->accounts[a];
            // In the summary the accounts carry no lines, so this row is their only one and the
            // loop below adds nothing.
            if (summary || account.lines.isEmpty())
                rows->add({s, a, int(AccountOnly), -1});
            for (int l = 0; l < account.lines.size(); ++l)
                rows->add({s, a, int(Line), l});
        }
    }
    rpt->setData(rows);

    // The lambda captures the shared pointer by value, so every hook that uses it keeps the data
    // alive. The return type is spelled out as a reference to avoid copying a whole section for
    // each field.
    const auto sectionAt = [data](const report::Context &ctx) -> const EntrySection & {
        return ctx.num(QStringLiteral("SECTION")) == 0 ? data->income : data->expenses;
    };
    const auto accountAt = [sectionAt](const report::Context &ctx) -> const AccountEntries & {
        // Must not be called on an Empty row, where ACCOUNT is -1. The heading and footer bands of
        // the account group are held back on such rows for that reason.
        return sectionAt(ctx).accounts[int(ctx.num(QStringLiteral("ACCOUNT")))];
    };
    const auto lineAt = [accountAt](const report::Context &ctx) -> const EntryLine & {
        // Needs a row with a LINE of 0 or more. In the detailed reports readSection() opens an
        // account only together with its first line, and the summary prints no line fields.
        return accountAt(ctx).lines[int(ctx.num(QStringLiteral("LINE")))];
    };
    const auto isEmpty = [](const report::Context &ctx) { return int(ctx.num(QStringLiteral("KIND"))) == Empty; };
    const bool busIncome = look.businessIncome, busExpense = look.businessExpense;
    // Answers per section whether business figures are printed, from copies of the two switches,
    // since the look is local to this function.
    const auto businessHere = [busIncome, busExpense](const report::Context &ctx) {
        return ctx.num(QStringLiteral("SECTION")) == 0 ? busIncome : busExpense;
    };
    const bool anyBusiness = busIncome || busExpense || look.businessNet;

    // The section group is added before the account group and encloses it. Account indices start
    // at 0 again in expenses, so when income has one account the ACCOUNT value alone would not
    // show the change; the section does.
    report::Group &section = rpt->addGroup(QStringLiteral("SECTION"));
    section.header(8)
        .computed([](const report::Context &ctx) -> QVariant {
            return ctx.num(QStringLiteral("SECTION")) == 0 ? QStringLiteral("Income :") : QStringLiteral("Expenses :");
        })
        .at(0, 2)
        .bold()
        .italic();

    report::Group &account = rpt->addGroup(QStringLiteral("ACCOUNT"));
    // A line's fields, at `y` in the band.
    const QString lineDateMask = look.lineDateMask;
    const bool lineBusiness = busIncome || busExpense;
    // Used twice, for the first line inside the account heading and for the later ones in the
    // detail band, so both print alike. Captures are by value because the hooks outlive this
    // function.
    const auto lineFields = [=](report::Band &band, double y) {
        // Each box ends 2 mm before the next column: the narrative is 126 - 30 - 2 = 94 mm wide.
        band.computed([lineAt](const report::Context &ctx) -> QVariant { return lineAt(ctx).desc; })
            .box(kNarrative, y, kRef - kNarrative - 2);
        band.computed([lineAt](const report::Context &ctx) -> QVariant { return lineAt(ctx).ref; })
            .box(kRef, y, kDate - kRef - 2);
        band.computed([lineAt](const report::Context &ctx) -> QVariant { return lineAt(ctx).date; }, lineDateMask)
            .at(kDate, y);
        band.computed([lineAt](const report::Context &ctx) -> QVariant { return lineAt(ctx).amount; }, kAmountMask)
            .rightTo(kAmountRight, y);
        // The column is created when either section shows business figures, and the hook returns
        // an empty text in a section that does not.
        if (lineBusiness)
            band.computed(
                    [lineAt, businessHere, exclTax](const report::Context &ctx) -> QVariant {
                        if (!businessHere(ctx))
                            return QString();
                        // EntryLine::business() does not round, so money2() rounds the difference
                        // to cents here.
                        return money2(lineAt(ctx).business(exclTax));
                    })
                .rightTo(kBusinessRight, y);
        band.computed([lineAt](const report::Context &ctx) -> QVariant { return lineAt(ctx).gst; }, kAmountMask)
            .rightTo(kTaxRight, y);
    };

    // The account's heading carries its first line, so that the two always share a page.
    report::Band &heading = account.header(summary ? 6 : 11);
    // An Empty row has no account, and without this test accountAt() would index the list with -1.
    heading.onBeforePrint([isEmpty](const report::Context &ctx) { return !isEmpty(ctx); });
    heading.computed([accountAt](const report::Context &ctx) -> QVariant { return accountAt(ctx).acctCode; })
        .box(kCode, 1, kNarrative - 2)
        .bold();
    heading.computed([accountAt](const report::Context &ctx) -> QVariant { return accountAt(ctx).descr; })
        .box(kNarrative, 1, 150)
        .bold();
    if (!summary) {
        lineFields(heading, 6.5);
        report::Band &line = rpt->detail(5);
        line.onBeforePrint([](const report::Context &ctx) {
            return int(ctx.num(QStringLiteral("KIND"))) == Line && ctx.num(QStringLiteral("LINE")) > 0;
        });
        lineFields(line, 0.5);
    }

    report::Band &accountTotal = account.footer(7);
    // As with the heading, an Empty row has no account to total.
    accountTotal.onBeforePrint([isEmpty](const report::Context &ctx) { return !isEmpty(ctx); });
    // The rule over the business column is drawn in both sections as soon as one of them shows the
    // figures, even where the figure itself is blank.
    rulesOver(accountTotal, 0.5, anyBusiness && (busIncome || busExpense)
                                     ? QList<double>{kAmountRight, kBusinessRight, kTaxRight}
                                     : QList<double>{kAmountRight, kTaxRight});
    accountTotal
        .computed([](const report::Context &ctx) -> QVariant {
            return ctx.num(QStringLiteral("SECTION")) == 0 ? QStringLiteral("Total this account : ")
                                                           : QStringLiteral("Total this account :");
        })
        .at(kRef, 1.5);
    // Totals are taken from the data as read; the report adds nothing up while printing. In the
    // summary this total was summed by the database, otherwise from the lines.
    accountTotal.computed([accountAt](const report::Context &ctx) -> QVariant { return accountAt(ctx).total.amount; },
                          kAmountMask)
        .rightTo(kAmountRight, 1.5);
    if (busIncome || busExpense)
        accountTotal
            .computed(
                [accountAt, businessHere, exclTax](const report::Context &ctx) -> QVariant {
                    if (!businessHere(ctx))
                        return QString();
                    return money2(accountAt(ctx).total.business(exclTax));
                })
            .rightTo(kBusinessRight, 1.5);
    accountTotal.computed([accountAt](const report::Context &ctx) -> QVariant { return accountAt(ctx).total.gst; },
                          kAmountMask)
        .rightTo(kTaxRight, 1.5);

    // This band has no print condition, so a listed section without lines still closes with a
    // total of 0.00.
    report::Band &sectionTotal = section.footer(9);
    sectionTotal
        .computed([](const report::Context &ctx) -> QVariant {
            return ctx.num(QStringLiteral("SECTION")) == 0 ? QStringLiteral("Total Income :")
                                                           : QStringLiteral("Total Expenses");
        })
        .at(kRef, 2)
        .bold()
        .italic();
    sectionTotal.computed([sectionAt](const report::Context &ctx) -> QVariant { return sectionAt(ctx).total.amount; },
                          kAmountMask)
        .rightTo(kAmountRight, 2)
        .bold()
        .underline();
    if (busIncome || busExpense)
        sectionTotal
            .computed(
                [sectionAt, businessHere, exclTax](const report::Context &ctx) -> QVariant {
                    // The same test as for lines and account totals keeps the column blank through
                    // a whole section.
                    if (!businessHere(ctx))
                        return QString();
                    return money2(sectionAt(ctx).total.business(exclTax));
                })
            .rightTo(kBusinessRight, 2)
            .bold()
            .underline();
    sectionTotal.computed([sectionAt](const report::Context &ctx) -> QVariant { return sectionAt(ctx).total.gst; },
                          kAmountMask)
        .rightTo(kTaxRight, 2)
        .bold()
        .underline();

    // The net line: income less expenses in each column that has section totals.
    report::Band &net = rpt->summary(12);
    // Collects the columns that get rules above and below; the business column joins only when its
    // net figure is printed.
    QList<double> framed{kAmountRight, kTaxRight};
    net.text(QStringLiteral("Net revenue : ")).at(kRef, 4).bold();
    // Both totals are known by now, so the net is fixed text and needs no hook. Income of 1000.00
    // against expenses of 1250.50 prints -250.50.
    net.text(money2(data->income.total.amount - data->expenses.total.amount)).rightTo(kAmountRight, 4).bold();
    if (look.businessNet) {
        // Both business totals enter the net, also in the Department report without ta, whose
        // income section leaves its own business total blank.
        net.text(money2(data->income.total.business(exclTax) - data->expenses.total.business(exclTax)))
            .rightTo(kBusinessRight, 4)
            .bold();
        framed << kBusinessRight;
    }
    net.text(money2(data->income.total.gst - data->expenses.total.gst)).rightTo(kTaxRight, 4).bold();
    // The figures stand at 4, between a rule at 3 and another at 9.
    rulesOver(net, 3, framed);
    rulesOver(net, 9, framed);
    return rpt;
}

// Builds a report without groups: one detail band for each line and a closing band whose content
// depends on the kind. The data should come from readLineList() with the same kind and selection,
// because the account code and dates in the title are taken from the selection and the closing
// sums are filled only for the kinds that use them.
std::unique_ptr<report::Report> lineListReport(ReportKind kind, bool ta, const ReportSelection &selection,
                                               const LineListData &read, const QString &title)
{
    const ReportLook look = lookOf(kind, ta);
    auto rpt = newReport(title, look);
    rpt->setShowsProgress(showsProgress(kind, ta));
    // The hooks hold this copy by shared pointer, so the caller may drop its data before the
    // report is rendered.
    const auto data = std::make_shared<const LineListData>(read);
    const bool exclTax = selection.bExclTax;
    const bool business = look.businessIncome;
    const bool pair = kind == ReportKind::AccountAndDept;

    switch (kind) {
    case ReportKind::AllJournalAudit:
        titleBand(*rpt, look, QStringLiteral("For :  ") + data->companyName, dateLine(selection), DatePlace::RightOfTitle, 16);
        break;
    case ReportKind::DeptAudit:
        titleBand(*rpt, look,
                  QStringLiteral("For :  ") + data->companyName + QStringLiteral("  and department  ") + data->departmentName,
                  dateLine(selection), DatePlace::RightOfTitle, 16);
        break;
    case ReportKind::Account: {
        // This title keeps the full height of 22, since the account's code and description follow
        // at 16 in the same band.
        report::Band &band =
            titleBand(*rpt, look, QStringLiteral("For :  ") + data->companyName, dateLine(selection), DatePlace::RightOfTitle);
        band.text(selection.sAcctCode.trimmed()).at(kCode, 16).bold();
        band.text(data->accountDescr).box(kListNarrative, 16, 150).bold();
        break;
    }
    // Reached for AccountAndDept, whose title names the department and account instead of the
    // company.
    default:
        titleBand(*rpt, look,
                  QStringLiteral("Journal entries for : ") + data->departmentName + QStringLiteral(" and account ")
                      + selection.sAcctCode.trimmed(),
                  dateLine(selection), DatePlace::RightOfCompany, 16);
        break;
    }

    auto rows = std::make_shared<report::ListData>(QStringList{QStringLiteral("LINE")});
    // Each row is just the position of a line in the list, so the order of the query is the order
    // on paper. Without lines there are no rows, and the look's printIfEmpty decides whether a
    // page comes out.
    for (int i = 0; i < data->lines.size(); ++i)
        rows->add({i});
    rpt->setData(rows);
    const auto lineAt = [data](const report::Context &ctx) -> const EntryLine & {
        return data->lines[int(ctx.num(QStringLiteral("LINE")))];
    };

    report::Band &line = rpt->detail(5);
    // The account-and-department report has no reason or transaction number, so its narrative may
    // run up to the date column, 150 - 30 - 2 = 118 mm.
    if (pair) {
        line.computed([lineAt](const report::Context &ctx) -> QVariant { return lineAt(ctx).acctCode; })
            .box(kCode, 0.5, kNarrative - 2)
            .bold();
        line.computed([lineAt](const report::Context &ctx) -> QVariant { return lineAt(ctx).desc; })
            .box(kNarrative, 0.5, kPairDate - kNarrative - 2)
            .bold();
        line.computed([lineAt](const report::Context &ctx) -> QVariant { return lineAt(ctx).date; }, look.lineDateMask)
            .at(kPairDate, 0.5);
        line.computed([lineAt](const report::Context &ctx) -> QVariant { return lineAt(ctx).amount; },
                      QStringLiteral("#0.00"))
            .rightTo(kAmountRight, 0.5);
        line.computed([lineAt](const report::Context &ctx) -> QVariant { return ui::numberText(lineAt(ctx).gst); })
            .rightTo(kTaxRight, 0.5);
    } else {
        // The account report names its account once in the title band and does not repeat the code
        // on every line.
        if (kind != ReportKind::Account)
            line.computed([lineAt](const report::Context &ctx) -> QVariant { return lineAt(ctx).acctCode; })
                .box(kCode, 0.5, kListNarrative - 2);
        line.computed([lineAt](const report::Context &ctx) -> QVariant { return lineAt(ctx).desc; })
            .box(kListNarrative, 0.5, kReason - kListNarrative - 2);
        // The box ends at 150, which leaves 16 mm for the transaction number that ends at 166.
        line.computed([lineAt](const report::Context &ctx) -> QVariant { return lineAt(ctx).reason; })
            .box(kReason, 0.5, 18);
        line.computed([lineAt](const report::Context &ctx) -> QVariant { return QString::number(lineAt(ctx).tranNum); })
            .rightTo(kTranNumRight, 0.5);
        line.computed([lineAt](const report::Context &ctx) -> QVariant { return lineAt(ctx).date; }, look.lineDateMask)
            .at(kListDate, 0.5);
        line.computed([lineAt](const report::Context &ctx) -> QVariant { return lineAt(ctx).amount; }, kAmountMask)
            .rightTo(kAmountRight, 0.5);
        line.computed([lineAt](const report::Context &ctx) -> QVariant { return lineAt(ctx).gst; }, kAmountMask)
            .rightTo(kTaxRight, 0.5);
    }
    // Shared by both layouts, since they keep the business column in the same place.
    if (business)
        line.computed([lineAt, exclTax](const report::Context &ctx) -> QVariant {
                return money2(lineAt(ctx).business(exclTax));
            })
            .rightTo(kBusinessRight, 0.5);

    // The closing line.
    report::Band &closing = rpt->summary(12);
    const double y = 3;
    QList<double> columns{kAmountRight, kTaxRight};
    if (business)
        columns << kBusinessRight;
    // The audits close with income less expenses from sums read separately, not with the sum of
    // the listed lines. Income of 500.00 and expenses of 200.00 close with 300.00, where adding up
    // the printed amounts could give 700.00.
    if (kind == ReportKind::AllJournalAudit || kind == ReportKind::DeptAudit) {
        const Sums &in = data->income, &out = data->expenses;
        // The audit of the whole company gets a label, the department audit gets rules above the
        // figures instead.
        if (kind == ReportKind::AllJournalAudit)
            closing.text(QStringLiteral("Balances")).at(kReason, y).bold().underline();
        else
            rulesOver(closing, y - 1, columns);
        closing.text(money2(in.amount - out.amount)).rightTo(kAmountRight, y).bold().underline();
        closing.text(money2(in.gst - out.gst)).rightTo(kTaxRight, y).bold().underline();
        if (business)
            closing.text(money2(in.business(exclTax) - out.business(exclTax))).rightTo(kBusinessRight, y).bold().underline();
        // This figure ends at 188 and ignores the tax choice. With a business income of 115.00
        // including 15.00 of GST, no expenses and the tax excluded, it shows 115.00 while the
        // business column shows 100.00.
        if (business && kind == ReportKind::DeptAudit)
            // The business balance before any tax adjustment, left of the amount balance.
            closing.text(money2(in.busAmt - out.busAmt)).rightTo(kAmountRight - 30, y).bold().underline();
    } else if (kind == ReportKind::Account) {
        // One account needs no balance of income against expenses, so the running sum of the
        // listed lines closes the report.
        closing.text(money2(data->printed.amount)).rightTo(kAmountRight, y).bold().underline();
        closing.text(money2(data->printed.gst)).rightTo(kTaxRight, y).bold().underline();
        if (business)
            closing.text(money2(data->printed.business(exclTax))).rightTo(kBusinessRight, y).bold().underline();
    } else {
        // What remains is the account-and-department report, which also totals its listed lines.
        // Its label starts at the narrative column and its figures stand between rules at 2 and 8.
        closing.text(QStringLiteral("Total Journal Entries this period : ")).at(kNarrative, y).bold().underline();
        closing.text(ui::formatNumber(data->printed.amount, QStringLiteral("#0.00"))).rightTo(kAmountRight, y).bold();
        closing.text(ui::numberText(data->printed.gst)).rightTo(kTaxRight, y).bold();
        if (business)
            closing.text(money2(data->printed.business(exclTax))).rightTo(kBusinessRight, y).bold().underline();
        rulesOver(closing, y - 1, columns);
        rulesOver(closing, y + 5, columns);
    }
    return rpt;
}

}  // namespace journal
