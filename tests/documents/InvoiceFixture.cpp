/*
 * Fills a test database with one company and one customer on construction, then adds invoices,
 * contacts, notes and data files as a test asks for them. The rows are tied together by keys built
 * with data::customerKey and data::invoiceKey, so the same customer code and invoice number can
 * exist in two companies. Invoice totals are derived from the lines passed in, which keeps header
 * and lines in agreement unless a test overrides a header field. A customer for another company
 * has to be added by the test, since the constructor covers company 1 alone.
 */
#include "InvoiceFixture.h"

#include "BooksFiles.h"

#include "data/CustomerKeys.h"
#include "data/InvoiceKeys.h"

#include "platform/ini/IniFile.h"

#include <QBuffer>
#include <QDate>
#include <QPainter>
#include <QTest>

namespace doctest {

InvoiceFixture::InvoiceFixture()
{
    setCompany({{"BUSNAME", "Harbour Traders"},
                {"COYDESC", "Marine supplies and repairs"},
                {"ADDRESS1", "12 Quay Street"},
                {"ADDRESS2", "Viaduct"},
                {"ADDRESS3", "Auckland 1010"},
                {"PHONENO", "09 555 0100"},
                {"FAXNO", ""},
                {"SIGNAME", "accounts@harbour.example"},
                {"GSTENABLED", 1},
                {"GSTPERCENT", 15.0},
                {"GSTNUMBER", "12-345-678"},
                {"GSTEXCL", 0}});
    addCustomer(1, kCustomer, QStringLiteral("John Smith"),
                {{"POSTADDR1", "PO Box 77"}, {"POSTADDR2", "Devonport"}, {"POSTADDR3", "Auckland"},
                 {"POSTZONE", "0624"}, {"PHONENUM", "021 444 555"}});
}

void InvoiceFixture::addCustomer(int coyCode, const QString &cliCode, const QString &fullName,
                                 const tvtest::FieldValues &address)
{
    const QString key = data::customerKey(cliCode, coyCode);
    insert(QStringLiteral("CLIENTS"), {{"CLICODE", cliCode}, {"COYCODE", QString::number(coyCode)},
                                       {"CLIENTCOY", key}, {"FULLNAME", fullName}, {"CANBILL", 1}, {"OPEN", 1}});
    // CLIWIP carries the same key as CLIENTS. The address fields are appended without a look for
    // duplicates, unlike the header fields in addInvoice, so they must not repeat one of these
    // three.
    tvtest::FieldValues wip{{"CLICODE", cliCode}, {"COYCODE", QString::number(coyCode)}, {"CLIENTCOY", key}};
    wip << address;
    insert(QStringLiteral("CLIWIP"), wip);
}

void InvoiceFixture::addInvoice(int coyCode, const QString &cliCode, const QString &invoiceNo, const QList<Line> &lines,
                                const tvtest::FieldValues &header)
{
    const QString key = data::invoiceKey(invoiceNo, cliCode, coyCode);
    // The GST of the header is the difference of the two sums: the standard lines give 115 + 115 =
    // 230 and 100 + 100 = 200, so INVGST is 30. Without lines both sums stay 0 and HASDETAILS is
    // 0.
    double amount = 0, net = 0;
    for (const Line &l : lines) {
        amount += l.lineAmt;
        net += l.netAmt;
    }
    tvtest::FieldValues values{{"CLICODE", cliCode},
                               {"COYCODE", QString::number(coyCode)},
                               {"CLIENTCOY", data::customerKey(cliCode, coyCode)},
                               {"INVCLICOY", key},
                               {"INVOICENO", invoiceNo},
                               {"INVDATE", QDate(2024, 3, 5)},
                               {"DUEDATE", QDate(2024, 3, 20)},
                               {"CLIJOBNO", "JC-7"},
                               {"DESC", "Winter haul-out"},
                               {"INVAMOUNT", amount},
                               {"INVGST", amount - net},
                               {"STATUS", "U"},
                               {"HASDETAILS", lines.isEmpty() ? 0 : 1},
                               {"ZERORATED", 0}};
    // A field that already has a default is replaced in place, so a STATUS of "C" takes over from
    // "U" and the column is named once in the insert; an unknown field is appended. Overriding
    // INVAMOUNT does not recalculate INVGST.
    for (const auto &[field, value] : header) {
        bool replaced = false;
        for (auto &[f, v] : values)
            if (f == field) {
                v = value;
                replaced = true;
            }
        if (!replaced)
            values << std::pair{field, value};
    }
    insert(QStringLiteral("LQINVOICE"), values);
    // Incremented before use, so the first line gets number 1 and the list's order becomes the
    // line order.
    int number = 0;
    for (const Line &l : lines)
        insert(QStringLiteral("INVDETAIL"), {{"COYCODE", coyCode},
                                             {"CLICODE", cliCode},
                                             {"INVCLICOY", key},
                                             {"INVNUM", invoiceNo},
                                             {"INVLINENUM", ++number},
                                             {"STOCKNO", l.code},
                                             {"LINEDESC", l.desc},
                                             {"LINEUNITS", l.units},
                                             {"LINEITEM", l.item},
                                             {"LINEDISC", l.disc},
                                             {"UNITCHAR", l.rate},
                                             {"LINEAMT", l.lineAmt},
                                             {"NETAMT", l.netAmt},
                                             {"LINEGST", l.lineAmt - l.netAmt}});
}

void InvoiceFixture::addContact(int coyCode, const QString &cliCode, const QString &invoiceNo,
                                const tvtest::FieldValues &contact)
{
    const QString key = data::customerKey(cliCode, coyCode);
    // The fixed code C1 links the invoice's LQINVCON row to the CONTACTS row below, so both must
    // carry the same one.
    insert(QStringLiteral("LQINVCON"), {{"COYCODE", coyCode}, {"CLICODE", cliCode}, {"CONCODE", "C1"},
                                        {"INVNUM", invoiceNo}, {"CLIENTCOY", key}});
    tvtest::FieldValues row{{"COYCODE", coyCode}, {"CLIENTCOY", key}, {"CLICODE", cliCode}, {"CONTCODE", "C1"}};
    row << contact;
    insert(QStringLiteral("CONTACTS"), row);
}

void InvoiceFixture::addNote(int coyCode, const QString &kind, const QString &note)
{
    insert(QStringLiteral("INVNOTES"), {{"COYCODE", coyCode}, {"DEPTCODE", kind}, {"NOTE", note}});
}

void InvoiceFixture::writeDataFile(const QString &name, const QByteArray &content)
{
    tvtest::writeBooksFile(dataPath(name), content);
}

QImage InvoiceFixture::writeLogo(int coyCode, bool recorded)
{
    QImage logo(96, 48, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.fillRect(8, 8, 40, 32, QColor(0, 64, 160));
    // The painter has to let go of the image before its resolution is changed and it is saved.
    painter.end();
    // Set before saving so that the bitmap file carries it: 3780 dots a metre × 0.0254 is about 96
    // an inch, which makes the picture 1 inch wide and half an inch high.
    logo.setDotsPerMeterX(3780);  // 96 to the inch
    logo.setDotsPerMeterY(3780);
    const QString file = dataPath(QStringLiteral("images/logo.bmp"));
    QBuffer bitmap;
    bitmap.open(QIODevice::WriteOnly);
    // QVERIFY returns without a value when it fails, which a function returning a QImage cannot
    // do; the lambda takes that return. A failure is recorded, but the code after it still runs.
    [&] { QVERIFY(logo.save(&bitmap, "BMP")); }();
    tvtest::writeBooksFile(file, bitmap.data());
    if (recorded)
        ini::IniFile(dataPath(QStringLiteral("images/Imageloc.ini")))
            .writeString(QString::number(coyCode), QStringLiteral("Logo"), file);
    // Decoded from the written file rather than taken from the painted image, so a test compares
    // with what a reader of the file gets.
    return QImage::fromData(tvtest::readBooksFile(file), "BMP");
}

QList<Line> standardLines()
{
    // 2 × 57.50 is 115.00 and 1.5 × 76.67 is 115.005, given as 115.00. At 15 % GST, 115.00 / 1.15
    // leaves 100.00 net on each line.
    return {{QStringLiteral("ANT-200"), QStringLiteral("Antifouling paint 2 litre"), 2, QStringLiteral("tin"), 0, 57.50,
             115.00, 100.00},
            {QStringLiteral("LAB"), QStringLiteral("Labour"), 1.5, QStringLiteral("hour"), 0, 76.67, 115.00, 100.00}};
}

}  // namespace doctest
