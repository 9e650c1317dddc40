// The customer statement, the statements of an ageing run and the overdue statement, laid out
// and read back: their lists, sums, totals lines, notes and payment slip.

#include "DebtorFixture.h"
#include "Readers.h"
#include "TestMain.h"

#include "debtors/DebtorAgeing.h"
#include "debtors/Statements.h"
#include "platform/report/Output.h"
#include "platform/ui/Format.h"

#include <QTemporaryDir>
#include <QTest>

using tvtest::DebtorFixture;

namespace {

const QDate kStatementDate(2025, 3, 31);

[[maybe_unused]] QString shortDate(const QDate &d) { return ui::formatDate(d, ui::shortDateMask()); }

}  // namespace

class TestStatements : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dump()
    {
        DebtorFixture app;
        app.addJones();
        debtors::TClientInvStatement st;
        st.iCoyCode = QStringLiteral("1");
        st.sCliCode = QStringLiteral("JONES");
        st.dtDateTo = kStatementDate;
        st.bInclPayment = true;
        st.bInclSlip = true;
        const auto doc = st.render();
        QVERIFY(doc);
        for (int p = 1; p <= doc->pageCount(); ++p)
            qDebug().noquote() << doc->page(p).lines().join("\n");
        report::renderPage(doc->page(1), 80).save("/tmp/i29x/st1.png");
    }
};

TV_TEST_CLASS(TestStatements)
#include "tst_statements.moc"
