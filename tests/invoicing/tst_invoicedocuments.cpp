// Printing, e-mailing, cloning and paying from the invoice window: the choice tables of
// "Invoice", "Service" and "Email" read from the routine that chooses, the values each member
// gets, the document buttons' common steps (the preview guard, nothing without an invoice, the
// delivery address step and its box), the e-mail road end to end through a mail server on
// loopback, the clone and its due date, "Pay", and the customer and currency dialogs.

#include "AppDatabase.h"
#include "InvoiceFixture.h"
#include "Readers.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "SmtpTestServer.h"
#include "TestMain.h"

#include "debtors/BillInvPay.h"
#include "documents/InvoiceDocument.h"
#include "email/EmailOrder.h"
#include "email/EmailSending.h"
#include "invoicing/ForeignCurr.h"
#include "invoicing/InvChangeClient.h"
#include "invoicing/InvoiceClone.h"
#include "invoicing/InvoiceDocuments.h"
#include "invoicing/LQBillInv.h"
#include "invoicing/LQTempAddr.h"
#include "platform/report/Preview.h"
#include "platform/ui/Navigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using invoicing::DocumentButton;
using invoicing::DocumentMember;
using invtest::Invoice;
using tvtest::AppDatabase;
using tvtest::ScreenScript;

// The test tables below hold this enum in columns through addColumn and QFETCH, which store values
// in a QVariant, so Qt's meta-type system has to know it. The macro specialises a Qt template and
// therefore stands at global scope, outside the unnamed namespace and ahead of the first table
// that uses the type.
Q_DECLARE_METATYPE(invoicing::DocumentMember)

namespace {

// Sets the window's selectors before showing it, so that they are in place when it loads. Company
// 1 is fixed. With the default empty invoice number the tests find the window on 1001, even when
// the coupon 1003 or the invoice 1002 is there as well.
void open(TBillingForm &form, const QString &cliCode = QStringLiteral("SMITH"), const QString &invNum = {})
{
    form.iCoyCode = 1;
    form.sClientCode = cliCode;
    form.sInvNum = invNum;
    tvtest::showForm(form);
}

// SMITH's invoice 1001: 115.00 with a line of three BOLTs, and the credit coupon 1003.
Invoice addSmithInvoice(AppDatabase &app, double paid = 0.0)
{
    // The number is not set here because the fixture's default is 1001, the number the tests look
    // for. Both records are built from the same defaults, so only the differing fields are named.
    Invoice first;
    first.amount = 115.0;
    first.gst = 15.0;
    first.hasDetails = true;
    first.orderNo = QStringLiteral("PO-17");
    // The default 0.0 leaves the invoice unpaid. Passing 115.0, the whole amount, makes the window
    // treat it as all paid, which changes what "Email" chooses and stops "Pay" from opening its
    // dialog.
    first.paid = paid;
    invtest::addInvoice(app, first);
    invtest::addLine(app, first, {1, "Coach bolts", "BOLT", {}, 3.0, 115.0, 15.0});
    Invoice coupon;
    coupon.number = QStringLiteral("1003");
    coupon.status = QStringLiteral("C");
    coupon.amount = 50.0;
    coupon.desc = QStringLiteral("Coupon");
    invtest::addInvoice(app, coupon);
    invtest::addLine(app, coupon, {1, "Gift voucher", {}, {}, 1.0, 50.0, 0.0});
    // The coupon is left out of the return value. Callers use the invoice for its key() when they
    // change or read its row, and reach the coupon through the navigator's Last button.
    return first;
}

// Sets just the three boxes the choice tables vary. The other print controls keep their defaults,
// so a row's result comes from these three and from what is shown.
invoicing::PrintControls controls(bool text, bool noDisc, bool noCodes)
{
    invoicing::PrintControls c;
    c.incText = text;
    c.noDiscount = noDisc;
    c.noStockCodes = noCodes;
    return c;
}

// Cloning SMITH's invoice `source`, as its window asks on 1 July 2024.
invoicing::CloneRequest cloneRequestOf(const Invoice &source)
{
    // Builds the request by hand so that cloneInvoice can be called without a window. The fixed
    // date keeps the run independent of the clock. clientCoy joins the customer code and the
    // company number, "SMITH" and 1 giving "SMITH-1", the form in which the customer tables are
    // keyed.
    invoicing::CloneRequest request;
    request.coyCode = 1;
    request.sourceKey = source.key();
    request.cliCode = QStringLiteral("SMITH");
    request.clientCoy = QStringLiteral("SMITH-1");
    request.amount = source.amount;
    request.shownDue = source.dueDate;
    request.today = QDate(2024, 7, 1);
    return request;
}

// A preview left open makes the next press of a document button end in "already active" instead of
// a document. Events are processed after closing so that whatever the close has queued runs before
// the caller's next step.
void closePreviews()
{
    for (report::PreviewWindow *w : report::openPreviews())
        w->close();
    QCoreApplication::processEvents();
}

}  // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Every test that needs a database builds its own, so none depends on the rows
// another has written. Where a window is opened, the database and the script are declared before
// it: C++ destroys locals in reverse order, so the window goes first, while both still exist.
class TestInvoiceDocuments : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test and every table row, also when a failed check has
    // returned early. Without it a preview left behind by one test would trip the preview guard in
    // the next.
    void cleanup() { closePreviews(); }

    // ---- the choice tables

    void invoiceTable_data()
    {
        QTest::addColumn<bool>("coupon");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("noDisc");
        QTest::addColumn<bool>("noCodes");
        QTest::addColumn<DocumentMember>("member");
        using M = DocumentMember;
        // All eight combinations of the three boxes lead to the credit note: on a credit coupon
        // the boxes have no say in the member.
        for (const bool t : {false, true})
            for (const bool d : {false, true})
                for (const bool c : {false, true})
                    QTest::addRow("coupon text=%d nodisc=%d nocodes=%d", t, d, c) << true << t << d << c << M::TClientCreditNote;
        // Each row reads text, no discount, no stock codes, member. With text the third box makes
        // no difference: {true, true, false} and {true, true, true} both give
        // TClientInvoiceNDText. Without text each of the four remaining combinations has a member
        // of its own.
        const QList<std::tuple<bool, bool, bool, M>> invoices{
            {true, true, false, M::TClientInvoiceNDText},       {true, true, true, M::TClientInvoiceNDText},
            {true, false, false, M::TClientInvoiceText},        {true, false, true, M::TClientInvoiceText},
            {false, true, true, M::TClientInvoiceNSCNoDiscount}, {false, true, false, M::TClientInvoiceNoDiscount},
            {false, false, true, M::TClientInvoiceNoCode},      {false, false, false, M::TClientInvoice}};
        // The flags go into the row name as 0 or 1, for example "invoice text=1 nodisc=0
        // nocodes=1", which keeps the names distinct and tells from the name alone which
        // combination failed.
        for (const auto &[t, d, c, m] : invoices)
            QTest::addRow("invoice text=%d nodisc=%d nocodes=%d", t, d, c) << false << t << d << c << m;
    }

    void invoiceTable()
    {
        QFETCH(bool, coupon);
        QFETCH(bool, text);
        QFETCH(bool, noDisc);
        QFETCH(bool, noCodes);
        QFETCH(DocumentMember, member);
        invoicing::ShownInvoice shown;
        shown.creditCoupon = coupon;
        // Calls the choosing routine directly, with no window and no database, so the table tests
        // the choice alone. Everything in the shown invoice but the coupon flag stays at its
        // default.
        const auto choice = invoicing::chooseDocument(DocumentButton::Invoice, controls(text, noDisc, noCodes), shown);
        // The members are compared by name so that a mismatch is reported as two readable names
        // rather than as enum values.
        QCOMPARE(invoicing::memberName(choice.member), invoicing::memberName(member));
        // "Invoice" prints and exports nothing, so it must leave the file name empty. The "Email"
        // table below is where a file name is expected.
        QVERIFY(choice.exportFile.isEmpty());
    }

    void serviceTable_data()
    {
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("noDisc");
        QTest::addColumn<bool>("noCodes");
        QTest::addColumn<DocumentMember>("member");
        using M = DocumentMember;
        // The discount box counts in one case only, text with stock codes kept: ticked gives
        // TClientRANDTxtInvoice, unticked TClientRATxtInvoice. In the other three pairs the two
        // rows name the same member, which pins down that the box is ignored there.
        const QList<std::tuple<bool, bool, bool, M>> rows{
            // With text and no stock codes the discount column goes too, ticked or not.
            {true, false, true, M::TClientRANDNSCTxtInvoice}, {true, true, true, M::TClientRANDNSCTxtInvoice},
            {true, true, false, M::TClientRANDTxtInvoice},    {true, false, false, M::TClientRATxtInvoice},
            {false, false, true, M::TClientRANSCInvoice},     {false, true, true, M::TClientRANSCInvoice},
            {false, false, false, M::TClientRAInvoice},       {false, true, false, M::TClientRAInvoice}};
        for (const auto &[t, d, c, m] : rows)
            QTest::addRow("text=%d nodisc=%d nocodes=%d", t, d, c) << t << d << c << m;
    }

    void serviceTable()
    {
        QFETCH(bool, text);
        QFETCH(bool, noDisc);
        QFETCH(bool, noCodes);
        QFETCH(DocumentMember, member);
        // The default shown invoice is neither a coupon nor foreign nor paid. The credit coupon
        // needs no row here because the window's "Service" button does nothing on one, which
        // theWindowChoosesFromItsBoxes checks.
        const auto choice = invoicing::chooseDocument(DocumentButton::Service, controls(text, noDisc, noCodes), {});
        QCOMPARE(invoicing::memberName(choice.member), invoicing::memberName(member));
    }

    void emailTable_data()
    {
        QTest::addColumn<bool>("coupon");
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<bool>("noDisc");
        QTest::addColumn<DocumentMember>("member");
        QTest::addColumn<QString>("file");
        using M = DocumentMember;
        const QString invoicePdf = QStringLiteral("invoice.pdf");
        // A foreign currency outranks text and paid: in these eight rows the discount box alone
        // decides between the two foreign members.
        for (const bool t : {false, true})
            for (const bool p : {false, true}) {
                QTest::addRow("foreign text=%d paid=%d nodisc", t, p) << false << true << t << p << true << M::TFCInvoiceNoDiscount << invoicePdf;
                QTest::addRow("foreign text=%d paid=%d", t, p) << false << true << t << p << false << M::TFCInvoiceForm << invoicePdf;
            }
        // For a local invoice text comes next in rank. All four combinations of paid and no
        // discount give the same member, so a paid invoice with text still goes out as
        // TClientRATxtInvoice.
        for (const bool p : {false, true})
            for (const bool d : {false, true})
                QTest::addRow("text paid=%d nodisc=%d", p, d) << false << false << true << p << d << M::TClientRATxtInvoice << invoicePdf;
        // Without text, being paid decides. A paid invoice still heeds the discount box, and with
        // it ticked the member is TClientInvoiceNDText although text is false in this row. The two
        // unpaid rows show the box ignored.
        QTest::newRow("paid, no discount") << false << false << false << true << true << M::TClientInvoiceNDText << invoicePdf;
        QTest::newRow("paid") << false << false << false << true << false << M::TClientInvoice << invoicePdf;
        QTest::newRow("unpaid") << false << false << false << false << false << M::TClientRAInvoice << invoicePdf;
        QTest::newRow("unpaid, no discount") << false << false << false << false << true << M::TClientRAInvoice << invoicePdf;
        // Text, paid and no discount are all ticked here, so the row shows that the coupon
        // outranks them. It is also the one row with another file name, which is what the
        // attachment will be called.
        QTest::newRow("credit coupon") << true << false << true << true << true << M::TClientCreditNote
                                       << QStringLiteral("creditnote.pdf");
    }

    void emailTable()
    {
        QFETCH(bool, coupon);
        QFETCH(bool, foreign);
        QFETCH(bool, text);
        QFETCH(bool, paid);
        QFETCH(bool, noDisc);
        QFETCH(DocumentMember, member);
        QFETCH(QString, file);
        invoicing::ShownInvoice shown;
        shown.creditCoupon = coupon;
        shown.foreignCurrency = foreign;
        shown.paid = paid;
        // "No stock codes" is held at false because this table has no column for it; its rows say
        // nothing about what that box does to an e-mailed document.
        const auto choice = invoicing::chooseDocument(DocumentButton::Email, controls(text, noDisc, false), shown);
        QCOMPARE(invoicing::memberName(choice.member), invoicing::memberName(member));
        QCOMPARE(choice.exportFile, file);
    }

    // Each button hands its member the values of its table and leaves the others alone.
    void valuesEachMemberGets_data()
    {
        QTest::addColumn<DocumentButton>("button");
        QTest::addColumn<bool>("coupon");
        QTest::addColumn<QString>("expected");  // the flags and texts set, in order
        // Holds every word the test can produce except "job", which only the job invoice gets. The
        // words must stand in the order in which valuesEachMemberGets appends them, since the two
        // lists are compared as one string.
        const QString all = QStringLiteral("paid excl contact notes phone letterhead address");
        QTest::newRow("Invoice") << DocumentButton::Invoice << false << all;
        // A coupon narrows the list to three words, the same three for "Invoice" as for "Email":
        // the other boxes are ticked in the test and must still not reach the credit note.
        QTest::newRow("Invoice, credit coupon") << DocumentButton::Invoice << true << QStringLiteral("paid notes letterhead");
        QTest::newRow("Service") << DocumentButton::Service << false
                                 << QStringLiteral("excl contact phone letterhead address");
        QTest::newRow("Job invoice") << DocumentButton::JobInvoice << false << QStringLiteral("paid contact notes address job");
        QTest::newRow("Foreign invoice") << DocumentButton::ForeignInvoice << false
                                         << QStringLiteral("paid contact notes phone letterhead address");
        QTest::newRow("Delivery docket") << DocumentButton::DeliveryDocket << false
                                         << QStringLiteral("notes phone letterhead address");
        QTest::newRow("Email") << DocumentButton::Email << false
                               << QStringLiteral("paid contact notes phone letterhead address");
        QTest::newRow("Email, credit coupon") << DocumentButton::Email << true << QStringLiteral("paid notes letterhead");
    }

    void valuesEachMemberGets()
    {
        QFETCH(DocumentButton, button);
        QFETCH(bool, coupon);
        QFETCH(QString, expected);
        invoicing::PrintControls c;
        // Everything is switched on, here and in the shown invoice below, so a word that does not
        // come out was held back by the button and not simply left unticked.
        c.incPhNo = c.incNotes = c.letterhead = c.useContact = c.exclTaxTot = true;
        invoicing::ShownInvoice s;
        s.coyCode = 1;
        s.invoiceNo = QStringLiteral("1001");
        s.cliCode = QStringLiteral("SMITH");
        // The two customer codes differ on purpose. Only then can the check below tell which of
        // them reached the document: "SMITH2" adds the word "job" and is expected for the job
        // invoice alone.
        s.headerCliCode = QStringLiteral("SMITH2");
        s.comment = QStringLiteral("Thanks");
        s.creditCoupon = coupon;
        s.paid = true;
        const invoicing::DeliveryAddress address{QStringLiteral("1 Main Rd"), QStringLiteral("Te Aro"),
                                                 QStringLiteral("Wellington"), QStringLiteral("6011")};
        // Takes the values of the choice without creating a document, so this part needs no
        // database.
        const invoicing::DocumentValues v = invoicing::chooseDocument(button, c, s, address).values;
        // Collects the values that arrived as words in a fixed order. Comparing the joined string
        // catches both a value that is lacking and one that should have been left alone, for
        // example "phone" on a job invoice.
        QStringList got;
        if (v.bPaid) got << QStringLiteral("paid");
        if (v.bExclTaxTot) got << QStringLiteral("excl");
        if (v.bUseContact) got << QStringLiteral("contact");
        if (v.bIncNotes) got << QStringLiteral("notes");
        if (v.bIncPhNo) got << QStringLiteral("phone");
        if (v.bLetterhead) got << QStringLiteral("letterhead");
        // The first address line stands for the whole address. If it is there, all four parts must
        // have arrived in their own places, so a swap of town and postcode fails too.
        if (!v.sTempAd1.isEmpty()) {
            got << QStringLiteral("address");
            QCOMPARE(QStringList({v.sTempAd1, v.sTempAd2, v.sTempAd3, v.sTempPZ}),
                     QStringList({"1 Main Rd", "Te Aro", "Wellington", "6011"}));
        }
        if (v.sCliCode == QLatin1String("SMITH2")) got << QStringLiteral("job");
        QCOMPARE(got.join(QLatin1Char(' ')), expected);
        QCOMPARE(v.iCoyCode, 1);
        QCOMPARE(v.sInvoiceNo, QStringLiteral("1001"));
        QCOMPARE(v.sComment, QStringLiteral("Thanks"));
        // What the created document holds is what was chosen.
        AppDatabase app;
        // The database is set up just before this call, the first in the test to create a
        // document. The choice is made again from the same input, so the document's fields can be
        // held against the values collected above.
        const auto doc = invoicing::createDocument(invoicing::chooseDocument(button, c, s, address), nullptr);
        QCOMPARE(doc->bPaid, v.bPaid);
        QCOMPARE(doc->bUseContact, v.bUseContact);
        QCOMPARE(doc->sTempAd1, v.sTempAd1);
        QCOMPARE(doc->sCliCode, v.sCliCode);
    }

    // ---- the window's document buttons

    void theWindowChoosesFromItsBoxes()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoice(app);
        ScreenScript script;
        TBillingForm form;
        open(form);
        QCOMPARE(form.InvNoEdit->text(), QStringLiteral("1001"));
        // All boxes must start unticked, since the members expected below follow from the two
        // boxes this test ticks itself. The object name in the message tells which box was on.
        for (QCheckBox *box : {form.IncTextCheck, form.NoDiscCheck, form.NoStockCodeCheck, form.TempAddrCheck,
                               form.UseContactCheck, form.ExclTaxTotCheck, form.IncPhNoCheck, form.LetterheadCheck})
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        form.IncTextCheck->setChecked(true);
        form.NoStockCodeCheck->setChecked(true);
        form.CommentEdit->setText(QStringLiteral("With thanks"));
        // Asks the window for its choice without printing. Text and no stock codes are ticked and
        // the discount box is not, which by the service table gives TClientRANDNSCTxtInvoice. The
        // press that follows must end at the same member by the whole road.
        QCOMPARE(invoicing::memberName(form.documentChoice(DocumentButton::Service).member),
                 QStringLiteral("TClientRANDNSCTxtInvoice"));
        form.ServiceBtn->click();
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Preview"));
        QVERIFY(preview);
        QVERIFY(preview->document().page(1).says(QStringLiteral("Coach bolts")));
        QCOMPARE(invoicing::memberName(form.lastDocument->member), QStringLiteral("TClientRANDNSCTxtInvoice"));
        QCOMPARE(form.lastDocument->values.sComment, QStringLiteral("With thanks"));
        QCOMPARE(form.lastDocument->values.sCliCode, QStringLiteral("SMITH"));

        // A second press while the preview is open.
        form.lastDocument.reset();
        // The record of the last document was emptied just before this press. It must still be
        // empty afterwards, which shows that the guard stopped the press before any document was
        // made.
        form.InvoiceBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("The preview is already active.  Reselect it."));
        QCOMPARE(script.messages().last().beeps, 2);
        QVERIFY(!form.lastDocument);
        // The preview has to be really gone, its queued events included, before the next press, or
        // the guard would refuse that one too.
        preview->close();
        QCoreApplication::processEvents();

        // "Invoice" with the same boxes: the tax invoice with text, discount column kept.
        form.InvoiceBtn->click();
        // The same two boxes lead elsewhere here: text with no stock codes is TClientInvoiceText
        // in the invoice table, against TClientRANDNSCTxtInvoice for "Service".
        QCOMPARE(invoicing::memberName(form.lastDocument->member), QStringLiteral("TClientInvoiceText"));
        closePreviews();
        // On a credit coupon the "Invoice" button prints the credit note; "Service" and
        // "Delivery docket" do nothing.
        form.InvNavigator->button(ui::Navigator::Last)->click();
        // Last has moved from 1001 to the coupon, the only other invoice of this customer. The
        // button's caption changes with it, from here on reading "Print".
        QCOMPARE(form.InvNoEdit->text(), QStringLiteral("1003"));
        QCOMPARE(form.InvoiceBtn->text(), QStringLiteral("Print"));
        form.lastDocument.reset();
        // With the record emptied first and no preview open, the two presses can be seen to leave
        // neither a document nor a window.
        form.ServiceBtn->click();
        form.DeliveryBtn->click();
        QVERIFY(!form.lastDocument);
        QVERIFY(report::openPreviews().isEmpty());
        form.InvoiceBtn->click();
        QCOMPARE(invoicing::memberName(form.lastDocument->member), QStringLiteral("TClientCreditNote"));
        QVERIFY(report::findPreview(QStringLiteral("Preview"))->document().page(1).says(QStringLiteral("Total credit value :")));
        closePreviews();
        // The whole list is compared, so the refused press is the only one in this test that said
        // anything. The two presses ignored on the coupon were silent.
        QCOMPARE(script.texts(), QStringList{"The preview is already active.  Reselect it."});
    }

    void nothingWithoutAnInvoice()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        ScreenScript script;
        TBillingForm form;
        open(form);
        // The customer was found and is on show, so what follows comes from having no invoice and
        // not from having no customer.
        QCOMPARE(form.CustomerLabel->text(), QStringLiteral("SMITH Jane Smith"));
        // These three buttons stay silent without an invoice, while "Email" and "Pay" below each
        // give a message. The list of texts at the end is exact and would show a message from any
        // of the three.
        for (QPushButton *b : {form.InvoiceBtn, form.ServiceBtn, form.DeliveryBtn})
            b->click();
        QVERIFY(!form.lastDocument);
        QVERIFY(report::openPreviews().isEmpty());
        form.EmailBtn->click();
        // Clicking a disabled button does nothing in Qt. Enabling it by hand makes sure the press
        // reaches the handler's own check for an invoice.
        form.PayBtn->setEnabled(true);
        form.PayBtn->click();
        QCOMPARE(script.texts(), (QStringList{"No invoice to email!", "No invoice to pay!"}));
        QCOMPARE(script.messages().first().beeps, 2);
    }

    void deliveryAddressStep()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoice(app);
        ScreenScript script;
        TBillingForm form;
        open(form);

        // Contact as primary addressee: no address is asked for, the box is unticked.
        form.TempAddrCheck->setChecked(true);
        // Both boxes are ticked, and the contact box wins: no dialog runs, the address box is
        // cleared, and the document carries the contact flag without an address.
        form.UseContactCheck->setChecked(true);
        form.InvoiceBtn->click();
        QVERIFY(script.dialogsRun().isEmpty());
        QVERIFY(!form.TempAddrCheck->isChecked());
        QVERIFY(form.lastDocument->values.sTempAd1.isEmpty());
        QVERIFY(form.lastDocument->values.bUseContact);
        closePreviews();

        // The delivery docket asks all the same; the refresh on activation is held off meanwhile.
        form.TempAddrCheck->setChecked(true);
        // Starts false, and only the dialog's handler can set it. It therefore also shows that the
        // dialog opened at all.
        bool heldOff = false;
        // The handler has to be registered before the press, because the press returns only once
        // the dialog has closed. It runs while the dialog is open, which is the one moment to see
        // that bTablesOpen is off.
        script.onDialog<TTempAddressForm>([&](TTempAddressForm &address) {
            heldOff = !form.bTablesOpen;
            QCOMPARE(address.sInvNo, QStringLiteral("1001"));
            QTest::keyClicks(address.Edit1, QStringLiteral("Berth 12"));
            QTest::keyClicks(address.Edit2, QStringLiteral("Clyde Quay"));
            QTest::keyClicks(address.Edit3, QStringLiteral("Wellington"));
            QTest::keyClicks(address.Edit4, QStringLiteral("6011"));
            address.AcceptBtn->click();
        });
        // The contact box is still ticked from the step above. It kept "Invoice" from asking for
        // an address but does not keep the delivery docket from it.
        form.DeliveryBtn->click();
        QVERIFY(heldOff);
        // The flag must be back on once the dialog is done, or the window would go on holding off
        // its refresh.
        QVERIFY(form.bTablesOpen);
        QCOMPARE(invoicing::memberName(form.lastDocument->member), QStringLiteral("TClientDelivery"));
        QCOMPARE(form.lastDocument->values.sTempAd1, QStringLiteral("Berth 12"));
        QCOMPARE(form.lastDocument->values.sTempPZ, QStringLiteral("6011"));
        // The box is cleared after use, so an address typed for one document is not carried over
        // to the next.
        QVERIFY(!form.TempAddrCheck->isChecked());
        const report::Page &page = report::findPreview(QStringLiteral("Preview"))->document().page(1);
        // Town and postcode come from two separate fields and are printed together with one blank
        // between them.
        QVERIFY(page.says(QStringLiteral("Wellington 6011")));
        QVERIFY(page.says(QStringLiteral("Delivery Docket")));
        closePreviews();

        // An address dialog cancelled: the document goes without one, the box unticked.
        form.TempAddrCheck->setChecked(true);
        // The contact box must come off first. Left ticked, it would skip the dialog, and the test
        // would never reach Cancel.
        form.UseContactCheck->setChecked(false);
        script.onDialog<TTempAddressForm>([](TTempAddressForm &address) { address.CancelBtn->click(); });
        form.InvoiceBtn->click();
        QVERIFY(form.lastDocument->values.sTempAd1.isEmpty());
        QVERIFY(!form.TempAddrCheck->isChecked());
        QVERIFY(script.texts().isEmpty());
    }

    void foreignInvoiceButton()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice first = addSmithInvoice(app);
        // The currency and rate are written to the invoice's row before the window opens, so the
        // button and the tick box below show what was loaded and not something set in the window.
        app.update(QStringLiteral("LQINVOICE"), QStringLiteral("INVCLICOY = ?"), {first.key()},
                   {{"FORCURR", "AUD"}, {"FCEXRATE", 0.9}});
        ScreenScript script;
        TBillingForm form;
        open(form);
        // isVisibleTo asks whether the button would show if the form did, so the result does not
        // depend on the state of the form's own window.
        QVERIFY(form.ForeignInvoiceBtn->isVisibleTo(&form));
        QVERIFY(form.ForCurrCheck->isChecked());
        form.NoDiscCheck->setChecked(true);
        form.ForeignInvoiceBtn->click();
        QCOMPARE(invoicing::memberName(form.lastDocument->member), QStringLiteral("TFCInvoiceNoDiscount"));
        // The foreign total is the invoice amount times its rate: 115.00 × 0.9 = 103.50.
        QVERIFY(report::findPreview(QStringLiteral("Preview"))->document().page(1).says(QStringLiteral("103.50")));
        closePreviews();
        // "Email" picks the same member as the foreign button. The document is foreign by its row,
        // and the ticked discount box then selects between the two foreign members.
        QCOMPARE(invoicing::memberName(form.documentChoice(DocumentButton::Email).member),
                 QStringLiteral("TFCInvoiceNoDiscount"));
    }

    // ---- e-mail

    void emailSendsTheInvoice()
    {
        tvtest::SmtpTestServer server;
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoice(app);
        app.update(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = ?"), {QStringLiteral("SMITH-1")},
                   {{"EMAILID", "jane@example.net"}});
        app.setCompany({{"SIGNAME", "accounts@kauri.example"}});
        // The mail settings are saved from the running server, so they can be written only after
        // start() has succeeded. The sending dialog then finds the server through the stored
        // settings, as it would any other.
        QVERIFY2(email::saveSmtpSettings(server.settings(mail::TlsMode::StartTls), &error), qPrintable(error));
        const QString attachment = QDir(app.programFolder()).filePath(QStringLiteral("invoice.pdf"));
        {
            // Puts a file that is no PDF where the export will go. If the export did not replace
            // it, the attachment would arrive with this text and fail the "%PDF" check. The inner
            // block closes the file before the program writes to it.
            QFile old(attachment);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an earlier export");
        }
        ScreenScript script;
        TBillingForm form;
        open(form);
        // Checks first what the window handed to the dialog, then acts as the user. A failed check
        // leaves only this handler, so the send button is not pressed after one.
        script.onDialog<TEmailOrderForm>([&](TEmailOrderForm &sender) {
            QVERIFY(!form.bTablesOpen);
            QCOMPARE(sender.iCoyCode, 1);
            QCOMPARE(sender.sEmailAddress, QStringLiteral("jane@example.net"));
            QCOMPARE(sender.sFileLoc, attachment);
            QCOMPARE(sender.edSubject->text(), QStringLiteral("Invoice."));
            QVERIFY(sender.bUseStandText);
            QCOMPARE(sender.sType, QStringLiteral("INV"));
            QVERIFY(sender.cbRetain->isVisibleTo(&sender));
            // setText replaces the address filled in from the customer, where key presses would
            // add to it. The new address differs from the stored one so that the later checks can
            // tell which was used for sending and which was kept.
            sender.edTo->setText(QStringLiteral("accounts@smith.example"));
            QTest::keyClicks(sender.edPassword, tvtest::SmtpTestServer::password());
            sender.btnSend->click();
        });
        form.EmailBtn->click();
        QVERIFY(form.bTablesOpen);
        QCOMPARE(script.texts(), QStringList());
        // Unpaid, without "Include text": the payment-slip invoice.
        QCOMPARE(invoicing::memberName(form.lastDocument->member), QStringLiteral("TClientRAInvoice"));
        // The mail is received by the server apart from this test's own steps, so the test waits
        // for one message before looking at what came.
        const QList<tvtest::ReceivedMail> mails = server.waitForMessages(1);
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first().header(QStringLiteral("To")), QStringLiteral("accounts@smith.example"));
        QCOMPARE(mails.first().header(QStringLiteral("Subject")), QStringLiteral("Invoice."));
        // The attachment is looked up by its file name. Were there none of that name, the bytes
        // would be empty and the next check would fail.
        const QByteArray pdf = mails.first().parts().value(QStringLiteral("invoice.pdf"));
        QVERIFY(pdf.startsWith("%PDF"));
        // The received bytes are written to a folder of their own and read back from there. The
        // text checked is thus what travelled through the mail, not the export still lying in the
        // program folder.
        QTemporaryDir dir;
        const QString received = dir.filePath(QStringLiteral("received.pdf"));
        {
            QFile f(received);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(pdf);
        }
        const QString text = readers::pdfText(received);
        QVERIFY2(text.contains(QStringLiteral("Coach bolts")) && text.contains(QStringLiteral("1001")), qPrintable(text));
        // The address typed is kept for the customer.
        QCOMPARE(app.value(QStringLiteral("CLIWIP"), QStringLiteral("EMAILID"), QStringLiteral("CLIENTCOY = ?"),
                           {QStringLiteral("SMITH-1")})
                     .toString(),
                 QStringLiteral("accounts@smith.example"));
    }

    void emailExportsTheCreditNoteAndThePaidInvoice()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoice(app, 115.0);
        ScreenScript script;
        TBillingForm form;
        open(form);
        // Paid equals the amount, 115.0 of 115.0, so the window counts the invoice as settled.
        // This flag is what turns the e-mailed member from the payment-slip invoice into the tax
        // invoice.
        QVERIFY(form.bAllPaid);
        // Cancel is enough here: the export is written before the dialog opens, so the file can be
        // read although nothing is sent, and no mail server is needed.
        script.onDialog<TEmailOrderForm>([](TEmailOrderForm &sender) { sender.btnCancel->click(); });
        form.EmailBtn->click();
        // Paid: the tax invoice.
        QCOMPARE(invoicing::memberName(form.lastDocument->member), QStringLiteral("TClientInvoice"));
        const QString invoicePdf = QDir(app.programFolder()).filePath(QStringLiteral("invoice.pdf"));
        QVERIFY(readers::pdfText(invoicePdf).contains(QStringLiteral("Tax Invoice.")));

        form.InvNavigator->button(ui::Navigator::Last)->click();
        QString subject;
        // The subject is copied out and compared after the press. Had the dialog never opened, it
        // would still be empty and the comparison would fail, which checks inside the handler
        // could not show.
        script.onDialog<TEmailOrderForm>([&](TEmailOrderForm &sender) {
            subject = sender.edSubject->text();
            QCOMPARE(sender.sFileLoc, QDir(app.programFolder()).filePath(QStringLiteral("creditnote.pdf")));
            sender.btnCancel->click();
        });
        form.EmailBtn->click();
        QCOMPARE(subject, QStringLiteral("Credit note."));
        const QString text = readers::pdfText(QDir(app.programFolder()).filePath(QStringLiteral("creditnote.pdf")));
        QVERIFY2(text.contains(QStringLiteral("Total credit value :")), qPrintable(text));
        // Both dialogs were cancelled, so the customer's address is still empty: it is stored on
        // sending, not on opening the dialog.
        QCOMPARE(app.value(QStringLiteral("CLIWIP"), QStringLiteral("EMAILID"), QStringLiteral("CLIENTCOY = ?"),
                           {QStringLiteral("SMITH-1")})
                     .toString(),
                 QString());

        // With the preview open the e-mail is refused.
        form.InvoiceBtn->click();
        // Drops what the script has recorded so far, so that the exact comparison below sees only
        // what the press of "Email" says.
        script.clear();
        form.EmailBtn->click();
        QCOMPARE(script.texts(), QStringList{"The preview is already active.  Reselect it."});
    }

    // ---- the clone

    void cloneDueDate_data()
    {
        // In these rows a due date that is today or later moves on by one month, 20 June giving 20
        // July. One that has passed is first brought up to the month of cloning.
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("due later this month") << QDate(2024, 6, 20) << QDate(2024, 5, 10) << QDate(2024, 7, 20);
        // One month after 15 November 2025 would be 15 December, long past on 3 February 2026. The
        // expected date is 15 March, one month after the due day in the month of cloning.
        QTest::newRow("due last November, cloned in February")
            << QDate(2025, 11, 15) << QDate(2026, 2, 3) << QDate(2026, 3, 15);
        // The day is kept as far as the month allows: 31 March cloned in May would fall on 31
        // June, so it becomes the 30th. The February and September rows below test the same limit.
        QTest::newRow("31 March cloned 10 May: June has 30 days") << QDate(2024, 3, 31) << QDate(2024, 5, 10)
                                                                  << QDate(2024, 6, 30);
        QTest::newRow("December due rolls into January") << QDate(2024, 12, 5) << QDate(2024, 11, 1) << QDate(2025, 1, 5);
        QTest::newRow("30 January into a leap February") << QDate(2024, 1, 30) << QDate(2024, 1, 2) << QDate(2024, 2, 29);
        QTest::newRow("due today") << QDate(2024, 8, 31) << QDate(2024, 8, 31) << QDate(2024, 9, 30);
    }

    void cloneDueDate()
    {
        QFETCH(QDate, due);
        QFETCH(QDate, today);
        QFETCH(QDate, expected);
        // Both dates are passed in and no clock is read, so these rows give the same result on any
        // day.
        QCOMPARE(invoicing::cloneDueDate(due, today), expected);
    }

    void cloneRefusals_data()
    {
        // Each row breaks one rule only, so its message can have just one cause. The coupon has an
        // amount of 50.00, and the job ledger row has 80.00 and an ordinary status and differs by
        // its link code.
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("linkCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("credit coupon") << "C" << 50.0 << "0-0" << invoicing::creditNoteNoCloneText();
        QTest::newRow("nothing due") << "U" << 0.0 << "0-0" << invoicing::nothingDueNoCloneText();
        QTest::newRow("job ledger billing") << "U" << 80.0 << "JC" << invoicing::jobLedgerNoCloneText();
    }

    void cloneRefusals()
    {
        QFETCH(QString, status);
        QFETCH(double, amount);
        QFETCH(QString, linkCode);
        QFETCH(QString, message);
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice inv;
        inv.status = status;
        inv.amount = amount;
        inv.linkCode = linkCode;
        inv.paid = 10.0;
        invtest::addInvoice(app, inv);
        invtest::addLine(app, inv, {1, "Work", {}, {}, 1.0, amount, 0.0});
        ScreenScript script;
        TBillingForm form;
        open(form);
        // Enabled by hand, since a disabled button would swallow the click and the refusal in the
        // handler would go untested.
        form.CloneBtn->setEnabled(true);
        form.CloneBtn->click();
        QCOMPARE(script.texts(), QStringList{message});
        QCOMPARE(script.messages().first().beeps, 1);
        QCOMPARE(app.count(QStringLiteral("LQINVOICE")), 1);
        // The counter still stands at the seeded 1000, so the refusal comes before a number is
        // taken.
        QCOMPARE(app.value(QStringLiteral("LQCNTRL"), QStringLiteral("LASTINV"), QStringLiteral("COYCODE = 1")).toInt(), 1000);
    }

    void cloneWritesAWholeInvoice()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice source;
        // The source must not hold 1001. The counter stands at 1000, so that is the number the
        // clone will be given, and a clash would be refused as in cloneNeverReusesANumber.
        source.number = QStringLiteral("998");
        source.amount = 138.0;
        source.gst = 18.0;
        source.hasDetails = true;
        source.orderNo = QStringLiteral("PO-17");
        // A part payment on the source makes it visible that payments are not copied: the clone's
        // debtor row is checked for 138.00 owed and 0.00 paid.
        source.paid = 20.0;
        invtest::addInvoice(app, source);
        invtest::addLine(app, source, {1, "Coach bolts", "BOLT", {}, 3.0, 115.0, 15.0});
        invtest::addLine(app, source, {2, "Fixing kit", "KIT", {}, 1.0, 23.0, 3.0});
        ScreenScript script;
        TBillingForm form;
        open(form);
        QVERIFY(form.CloneBtn->isEnabled());
        // No: nothing happens, no number is taken.
        script.answer(invoicing::cloneQuestionText(), ui::Answer::No);
        form.CloneBtn->click();
        // Only the source is there after the No. That no number was used either shows in the
        // message further down, which still names 1001, the first after 1000.
        QCOMPARE(app.count(QStringLiteral("LQINVOICE")), 1);

        script.answer(invoicing::cloneQuestionText(), ui::Answer::Yes);
        form.CloneBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Invoice cloned successfully. The new invoice is  1001."));
        QCOMPARE(form.InvNoEdit->text(), QStringLiteral("1001"));
        // A copy of the source with the new number serves as a lookup key: the fixture finds the
        // clone's header and debtor rows through it. The expected values are written out below and
        // not read from this copy.
        Invoice clone = source;
        clone.number = QStringLiteral("1001");
        QCOMPARE(invtest::header(app, clone, QStringLiteral("STATUS")).toString(), QStringLiteral("U"));
        QCOMPARE(invtest::header(app, clone, QStringLiteral("INVAMOUNT")).toDouble(), 138.0);
        QCOMPARE(invtest::header(app, clone, QStringLiteral("INVGST")).toDouble(), 18.0);
        QCOMPARE(invtest::header(app, clone, QStringLiteral("CLIJOBNO")).toString(), QStringLiteral("PO-17"));
        QCOMPARE(invtest::header(app, clone, QStringLiteral("DESC")).toString(), QStringLiteral("Kitchen joinery"));
        // The window uses the current date, so the test has to ask for it as well. The due date is
        // held against cloneDueDate, whose own rows are tested above.
        QCOMPARE(invtest::header(app, clone, QStringLiteral("INVDATE")).toDate(), QDate::currentDate());
        QCOMPARE(invtest::header(app, clone, QStringLiteral("DUEDATE")).toDate(),
                 invoicing::cloneDueDate(source.dueDate, QDate::currentDate()));
        // Both lines must carry the clone's key. The second is read by its line number, which
        // shows that the numbering was copied along.
        QCOMPARE(app.count(QStringLiteral("INVDETAIL"), QStringLiteral("INVCLICOY = ?"), {clone.key()}), 2);
        QCOMPARE(app.value(QStringLiteral("INVDETAIL"), QStringLiteral("LINEDESC"),
                           QStringLiteral("INVCLICOY = ? AND INVLINENUM = 2"), {clone.key()})
                     .toString(),
                 QStringLiteral("Fixing kit"));
        // Its debtor row, owed in full, and the customer's billed total.
        QCOMPARE(invtest::debtor(app, clone, QStringLiteral("AMOUNT")).toDouble(), 138.0);
        QCOMPARE(invtest::debtor(app, clone, QStringLiteral("AMTPAID")).toDouble(), 0.0);
        // The seeded customer starts with 500.00 billed, and the clone adds its full amount to
        // that.
        QCOMPARE(invtest::ledger(app, QStringLiteral("YTDBILLED")), 500.0 + 138.0);
        // The stock its lines take.
        QCOMPARE(invtest::stockOf(app, QStringLiteral("BOLT")).first, 10.0 - 3.0);
        // Each line takes its own quantity from its own stock item: three bolts leave 7 of 10, one
        // kit leaves 19 of 20.
        QCOMPARE(invtest::stockOf(app, QStringLiteral("KIT")).first, 20.0 - 1.0);
        QCOMPARE(app.value(QStringLiteral("LQCNTRL"), QStringLiteral("LASTINV"), QStringLiteral("COYCODE = 1")).toInt(), 1001);
    }

    void aFailedCloneLeavesNothing()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice source;
        source.number = QStringLiteral("998");
        source.amount = 115.0;
        source.hasDetails = true;
        invtest::addInvoice(app, source);
        invtest::addLine(app, source, {1, "Coach bolts", "BOLT", {}, 3.0, 115.0, 15.0});
        // The lines cannot be written: the header and everything else go back with them.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("INVDETAIL"),
                                     QStringLiteral("lines refused")));
        const invoicing::CloneRequest request = cloneRequestOf(source);
        ScreenScript script;
        // Called without the window, so the result itself can be examined: whether it succeeded,
        // its text, and the number it had already taken.
        const invoicing::CloneResult result = invoicing::cloneInvoice(app.database(), request);
        QVERIFY(!result.outcome);
        // Only the beginning is compared, because more text may follow the fixed sentence.
        QVERIFY(result.outcome.text().startsWith(invoicing::linesNotClonedText()));
        // The number is reported even though the clone failed. The counter has moved from 1000 to
        // 1001 and is not put back, so a failed clone leaves a gap in the numbers.
        QCOMPARE(result.newNumber, QStringLiteral("1001"));
        // The number stays used; nothing of the clone is left.
        QCOMPARE(app.value(QStringLiteral("LQCNTRL"), QStringLiteral("LASTINV"), QStringLiteral("COYCODE = 1")).toInt(), 1001);
        QCOMPARE(app.count(QStringLiteral("LQINVOICE")), 1);
        // The one row left is the source's own. Together with the stock still at 10 and the billed
        // total still at 500.00, this shows that the clone's writes stand or fall as one.
        QCOMPARE(app.count(QStringLiteral("DEBTORS")), 1);
        QCOMPARE(invtest::stockOf(app, QStringLiteral("BOLT")).first, 10.0);
        QCOMPARE(invtest::ledger(app, QStringLiteral("YTDBILLED")), 500.0);
    }

    // A counter standing on a number another invoice of the company holds: refused, the number
    // not given to a second row.
    void cloneNeverReusesANumber()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice source;
        source.amount = 115.0;
        source.hasDetails = true;
        invtest::addInvoice(app, source);  // 1001, the counter's next number
        invtest::addLine(app, source, {1, "Coach bolts", "BOLT", {}, 3.0, 115.0, 15.0});
        const invoicing::CloneRequest request = cloneRequestOf(source);
        const invoicing::CloneResult result = invoicing::cloneInvoice(app.database(), request);
        QVERIFY(!result.outcome);
        // Here the refusal comes from the number check and not from the database, so the message
        // is compared whole. The unchanged counts and stock below show that nothing was written
        // before it.
        QCOMPARE(result.outcome.message, invoicing::duplicateNumberText());
        QCOMPARE(app.count(QStringLiteral("LQINVOICE")), 1);
        QCOMPARE(app.count(QStringLiteral("INVDETAIL")), 1);
        QCOMPARE(invtest::stockOf(app, QStringLiteral("BOLT")).first, 10.0);
    }

    // ---- Pay

    void pay()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoice(app);
        // An invoice with a header but no lines. It is added after the coupon 1003, and Last lands
        // on it further down.
        Invoice empty;
        empty.number = QStringLiteral("1002");
        invtest::addInvoice(app, empty);
        ScreenScript script;
        TBillingForm form;
        open(form);
        // Checks inside a handler count for nothing if the dialog never opens. This flag makes
        // that case fail.
        bool shown = false;
        script.onDialog<TBillInvoicePaymentForm>([&](TBillInvoicePaymentForm &pay) {
            shown = true;
            QCOMPARE(pay.iCoyCode, 1);
            QCOMPARE(pay.sClientName, QStringLiteral("Jane Smith"));
            QCOMPARE(pay.sInvoiceNo, QStringLiteral("1001"));
            QCOMPARE(pay.sClientCode, QStringLiteral("SMITH"));
            pay.CancelBtn->click();
        });
        form.PayBtn->click();
        QVERIFY(shown);
        // Cancelling the payment leaves the window on the invoice it showed.
        QCOMPARE(form.InvNoEdit->text(), QStringLiteral("1001"));

        // An invoice without lines.
        form.InvNavigator->button(ui::Navigator::Last)->click();
        QCOMPARE(form.InvNoEdit->text(), QStringLiteral("1002"));
        form.PayBtn->click();
        QCOMPARE(script.texts(), QStringList{"There is nothing to pay.  The invoice is not complete."});
        QCOMPARE(script.messages().first().beeps, 2);
    }

    void payingAPaidInvoiceOpensNothing()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoice(app, 115.0);
        ScreenScript script;
        TBillingForm form;
        open(form);
        // The button is pressed as the window left it, with no message scripted. Since the invoice
        // is settled, no payment dialog may open and the window stays where it is.
        form.PayBtn->click();
        QVERIFY(script.dialogsRun().isEmpty());
        QCOMPARE(form.InvNoEdit->text(), QStringLiteral("1001"));
    }

    // ---- the customer dialog

    void changeCustomer()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoice(app);
        ScreenScript script;
        TBillingForm form;
        open(form);
        // Moves away from the invoice the window opens on. Only then does finding 1003 after the
        // save show that the window kept its place and did not start again at the first one.
        form.InvNavigator->button(ui::Navigator::Last)->click();
        script.onDialog<TInvoiceChangeClientForm>([&](TInvoiceChangeClientForm &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Maintaining customer"));
            QVERIFY(d.bEditing && !d.bAdding && !d.bBrowsing);
            // The customer code is part of the keys of the customer's rows, and this dialog does
            // not offer it for change.
            QVERIFY(!d.CodeEdit->isVisibleTo(&d) && !d.CodeLabel->isVisibleTo(&d));
            QVERIFY(!d.CloseBtn->isVisibleTo(&d));
            QCOMPARE(d.LNameEdit->text(), QStringLiteral("Smith"));
            QCOMPARE(d.PostAddr1Edit->text(), QStringLiteral("PO Box 12"));
            QVERIFY(!d.ClosedCheck->isChecked());
            QCOMPARE(d.FNameEdit->maxLength(), 16);
            QCOMPARE(d.InitialsEdit->maxLength(), 6);
            QCOMPARE(d.LNameEdit->maxLength(), 26);
            QCOMPARE(d.MobileEdit->maxLength(), 101);
            QCOMPARE(d.EmailEdit->maxLength(), 41);
            // No last name: refused, nothing written.
            d.LNameEdit->clear();
            // The save is refused and the dialog stays open, so the same handler can go on, fill
            // in the fields and save a second time.
            d.SaveBtn->click();
            QCOMPARE(script.lastText(), QStringLiteral("Please enter a company or last name."));
            QVERIFY(d.isVisible());
            // The blanks around the texts are deliberate. They show below which columns are
            // trimmed on saving and which keep them.
            d.FNameEdit->setText(QStringLiteral(" Janet "));
            d.InitialsEdit->clear();
            d.LNameEdit->setText(QStringLiteral("Smythe"));
            d.ClosedCheck->setChecked(true);
            d.Address1Edit->setText(QStringLiteral(" 4 Cuba St "));
            d.PhoneEdit->setText(QStringLiteral(" 04 555 1234 "));
            d.MobileEdit->setText(QStringLiteral(" 021 999 "));
            d.EmailEdit->setText(QStringLiteral(" janet@example.net "));
            d.NotesMemo->setPlainText(QStringLiteral("Prefers mornings"));
            d.SaveBtn->click();
        });
        form.ChangeCustBtn->click();
        // Reads the columns straight from the tables, so the checks see what was stored and not
        // what a window shows.
        const auto client = [&](const char *field) {
            return app.value(QStringLiteral("CLIENTS"), QLatin1String(field), QStringLiteral("CLIENTCOY = 'SMITH-1'"));
        };
        const auto wip = [&](const char *field) {
            return app.value(QStringLiteral("CLIWIP"), QLatin1String(field), QStringLiteral("CLIENTCOY = 'SMITH-1'"));
        };
        // The first name is stored trimmed, but the full name is built from the untrimmed parts: "
        // Janet ", a blank, the empty middle name, a blank and "Smythe" put three blanks in the
        // middle.
        QCOMPARE(client("FNAME").toString(), QStringLiteral("Janet"));
        QCOMPARE(client("LNAME").toString(), QStringLiteral("Smythe"));
        // Each part as typed, an empty middle name leaving two blanks.
        QCOMPARE(client("FULLNAME").toString(), QStringLiteral(" Janet   Smythe"));
        // "Closed" is stored the other way round, as CANBILL 0. OPEN is a separate column and
        // stays 1.
        QCOMPARE(client("CANBILL").toInt(), 0);
        QCOMPARE(client("OPEN").toInt(), 1);
        QCOMPARE(wip("ADDRESS1").toString(), QStringLiteral("4 Cuba St"));
        QCOMPARE(wip("PHONENUM").toString(), QStringLiteral("04 555 1234"));
        QCOMPARE(wip("EMAILID").toString(), QStringLiteral("janet@example.net"));
        // The mobile number is kept in DESCR. It loses only its trailing blank, " 021 999 "
        // becoming " 021 999", while address, phone and e-mail are trimmed at both ends.
        QCOMPARE(wip("DESCR").toString(), QStringLiteral(" 021 999"));
        QCOMPARE(wip("NOTES").toString(), QStringLiteral("Prefers mornings"));
        // The window shows the customer again and stays on the invoice it showed.
        QVERIFY(form.CustomerLabel->text().contains(QStringLiteral("Janet")));
        QCOMPARE(form.InvNoEdit->text(), QStringLiteral("1003"));
        QCOMPARE(script.texts(), QStringList{"Please enter a company or last name."});

        // Reopened with "Closed" unticked: CANBILL 1 again; Cancel writes nothing.
        script.onDialog<TInvoiceChangeClientForm>([](TInvoiceChangeClientForm &d) {
            // The ticked box shows that the dialog reads CANBILL 0 back as closed, so the setting
            // survives a save and a reopening.
            QVERIFY(d.ClosedCheck->isChecked());
            d.ClosedCheck->setChecked(false);
            d.SaveBtn->click();
        });
        form.ChangeCustBtn->click();
        QCOMPARE(client("CANBILL").toInt(), 1);
        script.onDialog<TInvoiceChangeClientForm>([](TInvoiceChangeClientForm &d) {
            // The name is changed before Cancel, so a dialog that saved on closing would be found
            // out by the last check.
            d.LNameEdit->setText(QStringLiteral("Changed"));
            d.CancelBtn->click();
        });
        form.ChangeCustBtn->click();
        QCOMPARE(client("LNAME").toString(), QStringLiteral("Smythe"));
    }

    void changeWithoutACustomer()
    {
        AppDatabase app;
        // A company without customers: seedCompanies is not called, since it would bring SMITH
        // along.
        app.setCompany({{"BUSNAME", "Empty Ltd"}});
        ScreenScript script;
        TBillingForm form;
        open(form, {});
        // Enabled by hand so that the click reaches the handler, which must find that there is no
        // customer and open no dialog.
        form.ChangeCustBtn->setEnabled(true);
        form.ChangeCustBtn->click();
        QCOMPARE(script.texts(),
                 QStringList{"Please add a customer (select 'Maintain customers') before attempting to edit any."});
        QVERIFY(script.dialogsRun().isEmpty());
    }

    // ---- the currency dialog

    void currencyEntries()
    {
        // The two lists go together by position: entry 9 is "Fijian dollars" in the first and
        // "FIJI" in the second. The dialog is set by index, so a change in the order of one list
        // needs the same change in the other.
        QCOMPARE(invoicing::currencyNames(),
                 (QStringList{"Australian dollars", "U.S. Dollars", "Chinese Yuan/renmimbi", "Japanese Yen",
                              "European Dollars", "Great Britain Pounds", "Canadian Dollars", "Hong Kong Dollars",
                              "Indonesian Rupiahs", "Fijian dollars"}));
        QCOMPARE(invoicing::currencyCodes(),
                 (QStringList{"AUD", "USD", "CNY", "JPY", "EUR", "GBP", "CAD", "HKD", "IDR", "FIJI"}));
    }

    void currencyDialog_data()
    {
        // The position in the currency list, counted from 0: entry 1 is "U.S. Dollars" and gives
        // "USD".
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("stored");
        QTest::newRow("Fijian dollars") << 9 << "1.4" << "FIJI" << 1.4;
        QTest::newRow("a real rate keeps its decimals") << 1 << "0.7234" << "USD" << 0.7234;
        // A rate of zero, typed or left empty, means no foreign currency. The entry chosen, here
        // the yen, is dropped and both columns are cleared.
        QTest::newRow("rate 0 clears") << 3 << "0" << "" << 0.0;
        QTest::newRow("empty rate clears") << 5 << "" << "" << 0.0;
    }

    void currencyDialog()
    {
        QFETCH(int, entry);
        QFETCH(QString, rate);
        QFETCH(QString, code);
        QFETCH(double, stored);
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice first = addSmithInvoice(app);
        // The invoice starts with a currency of its own. The dialog must open on it, and the two
        // clearing rows then have something to clear.
        app.update(QStringLiteral("LQINVOICE"), QStringLiteral("INVCLICOY = ?"), {first.key()},
                   {{"FORCURR", "GBP"}, {"FCEXRATE", 0.45}});
        ScreenScript script;
        TBillingForm form;
        open(form);
        script.onDialog<TForeignCurrenyForm>([&](TForeignCurrenyForm &d) {
            QCOMPARE(d.CurrencyCombo->currentText(), QStringLiteral("Great Britain Pounds"));
            QCOMPARE(d.RateEdit->text(), QStringLiteral("0.45"));
            d.CurrencyCombo->setCurrentIndex(entry);
            d.RateEdit->setText(rate);
            d.SaveBtn->click();
        });
        form.ForCurrBtn->click();
        QCOMPARE(invtest::header(app, first, QStringLiteral("FORCURR")).toString(), code);
        QCOMPARE(invtest::header(app, first, QStringLiteral("FCEXRATE")).toDouble(), stored);
        // The foreign invoice button follows the stored code: shown when there is one, gone once
        // it has been cleared. The caption of the tick box changes in step with it.
        QCOMPARE(form.ForeignInvoiceBtn->isVisibleTo(&form), !code.isEmpty());
        QCOMPARE(form.ForCurrCheck->text(),
                 code.isEmpty() ? QStringLiteral("Foreign currency set") : QStringLiteral("Foreign currency set to ") + code);
        QVERIFY(script.texts().isEmpty());
    }

    void currencyDialogOpensAndRefuses()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice first = addSmithInvoice(app);
        ScreenScript script;
        TBillingForm form;
        open(form);
        // No currency yet: the first entry and a rate of 0.00. A rate that is no number is
        // refused and leaves the row as it was; Cancel writes nothing.
        script.onDialog<TForeignCurrenyForm>([&](TForeignCurrenyForm &d) {
            QCOMPARE(d.CurrencyCombo->currentIndex(), 0);
            QCOMPARE(d.RateEdit->text(), QStringLiteral("0.00"));
            QCOMPARE(d.CurrencyCombo->count(), 10);
            d.CurrencyCombo->setCurrentIndex(2);
            d.RateEdit->setText(QStringLiteral("4,6x"));
            // "4,6x" is no number, so the save is refused and the dialog stays open. Nothing is
            // guessed from the part that could be read.
            d.SaveBtn->click();
            QVERIFY(d.isVisible());
            QCOMPARE(script.lastText(), invoicing::rateNotNumberText());
            // A valid rate is typed before Cancel on purpose. If Cancel saved, the row would then
            // hold CNY and 4.6, and the checks below would fail.
            d.RateEdit->setText(QStringLiteral("4.6"));
            d.CancelBtn->click();
        });
        form.ForCurrBtn->click();
        // Qt counts a null and an empty string as equal here, so the check holds whether the
        // column is NULL or empty.
        QCOMPARE(invtest::header(app, first, QStringLiteral("FORCURR")).toString(), QString());
        QCOMPARE(invtest::header(app, first, QStringLiteral("FCEXRATE")).toDouble(), 0.0);
        // At least two decimals are shown and further ones are kept: 2 becomes "2.00", while
        // 0.7234 is not cut to 0.72.
        QCOMPARE(invoicing::rateText(0.7234), QStringLiteral("0.7234"));
        QCOMPARE(invoicing::rateText(2), QStringLiteral("2.00"));
    }
};

// The class is declared in a source file and uses Q_OBJECT, so the code that moc generates for it
// has to be included in this same file, after the class definition.
TV_TEST_CLASS(TestInvoiceDocuments)
#include "tst_invoicedocuments.moc"
