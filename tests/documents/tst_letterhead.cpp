// The letterhead of the invoice documents: InvoiceFormat.ini as the documents apply it, the
// logo from images/logo.bmp, the pre-printed letterhead, IntSettings.ini's two variants, and
// the file as written.

#include "BooksFiles.h"
#include "DocumentReading.h"
#include "InvoiceFixture.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "ServerBooks.h"
#include "TestMain.h"

#include "documents/CliInvFm.h"
#include "documents/InvoiceFormat.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace doctest;

namespace {

bool near(double a, double b) { return std::abs(a - b) < 0.01; }

// A member of the family that reads the Label variant of IntSettings.ini.
class LabelVariantInvoice : public TClientInvoice {
public:
    LabelVariantInvoice() { setTaxLabelVariant(documents::TaxLabelVariant::Label); }
};

QByteArray fileBytes(const QString &path) { return tvtest::readBooksFile(path); }

}  // namespace

class TestLetterhead : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // How a layout places and styles the name, the description and the side lines. Each row
    // gives the file, then where each text ends up: L, C or R with its size and style letters.
    void layouts_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QString>("side");

        QTest::newRow("no file") << QByteArray() << "C14B" << "C10B" << "R10";
        QTest::newRow("left, 20 pt, no style")
            << QByteArray("[COYNAME]\r\nPOS=Left\r\nsize=20\r\nstyle=\r\n") << "L20B" << "C10B" << "R10";
        QTest::newRow("every section")
            << QByteArray("[COYNAME]\r\nPOS=Right\r\nsize=24\r\nstyle=IU\r\n[DESC]\r\nPOS=Left\r\nsize=12\r\nstyle=I\r\n"
                          "[ADDR]\r\nPOS=Left\r\nstyle=BIU\r\n")
            << "R24IU" << "L12I" << "L10BIU";
        QTest::newRow("size 0 keeps the own size")
            << QByteArray("[COYNAME]\r\nPOS=Center\r\nsize=0\r\nstyle=B\r\n[DESC]\r\nPOS=Right\r\nsize=0\r\n")
            << "C14B" << "R10B" << "R10";
        QTest::newRow("no company-name position: nothing applies")
            << QByteArray("[COYNAME]\r\nPOS=\r\nsize=20\r\n[DESC]\r\nPOS=Left\r\nsize=16\r\n[ADDR]\r\nPOS=Center\r\n")
            << "C14B" << "C10B" << "R10";
        QTest::newRow("unknown words change nothing")
            << QByteArray("[COYNAME]\r\nPOS=Middle\r\nstyle=QX\r\n[ADDR]\r\nPOS=centre\r\nstyle=X\r\n")
            << "C14B" << "C10B" << "R10";
        // A file edited by hand or damaged: sizes off the list read as none, styles keep their
        // known letters once each.
        QTest::newRow("sizes out of range, styles with unknown letters")
            << QByteArray("[COYNAME]\r\nPOS=Left\r\nsize=99999\r\nstyle=BIUBIUXX\r\n"
                          "[DESC]\r\nPOS=Left\r\nsize=-40\r\nstyle=ib\r\n[ADDR]\r\nPOS=Left\r\nstyle=UZ\r\n")
            << "L14BIU" << "L10BI" << "L10U";
        QTest::newRow("address centred") << QByteArray("[COYNAME]\r\nPOS=Center\r\n[ADDR]\r\nPOS=Center\r\nstyle=B\r\n")
                                         << "C14B" << "C10B" << "C10B";
    }
    void layouts()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(QString, desc);
        QFETCH(QString, side);

        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        if (!file.isEmpty())
            app.writeDataFile(QStringLiteral("InvoiceFormat.ini"), file);
        TClientInvoice invoice;
        setInvoice(invoice);
        const auto doc = invoice.render();
        QVERIFY(doc);
        const auto described = [&](const QString &text) {
            const report::PageText *t = textItem(doc->page(1), text);
            if (!t)
                return QStringLiteral("missing");
            const QRectF letters = t->lineRects.front();
            const QString where = near(letters.left(), 10)     ? QStringLiteral("L")
                                  : near(letters.right(), 200) ? QStringLiteral("R")
                                  : near(letters.center().x(), 105) ? QStringLiteral("C")
                                                                    : QStringLiteral("?");
            return where + QString::number(t->font.size) + documents::styleWord({t->font.bold, t->font.italic, t->font.underline});
        };
        QCOMPARE(described(QStringLiteral("Harbour Traders")), name);
        QCOMPARE(described(QStringLiteral("Marine supplies and repairs")), desc);
        for (const char *line : {"12 Quay Street Viaduct", "Auckland 1010", "Phone:  09 555 0100", "accounts@harbour.example"})
            QCOMPARE(described(QLatin1String(line)), side);
    }

    // The logo prints from images/logo.bmp at its own size, at 2.1 mm unless the layout moves
    // it (LogoPos pixels at 0.2646 mm); with nothing recorded for the company, or with a
    // pre-printed letterhead, nothing is drawn.
    void logo()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        tvtest::ScreenScript script;
        TClientInvoice invoice;
        setInvoice(invoice);
        auto doc = invoice.render();
        QVERIFY(images(doc->page(1)).isEmpty());
        QVERIFY(!invoice.letterhead().logoVisible);

        const QImage logo = app.writeLogo(1, false);
        doc = invoice.render();
        QVERIFY(images(doc->page(1)).isEmpty());  // the company has no logo recorded
        QVERIFY(invoice.letterhead().logoVisible);

        app.writeLogo(1);
        doc = invoice.render();
        QList<report::PageImage> drawn = images(doc->page(1));
        QCOMPARE(drawn.size(), 1);
        QVERIFY(near(drawn[0].rect.left(), 12.1) && near(drawn[0].rect.top(), 24.3));
        QVERIFY(near(drawn[0].rect.width(), 25.4) && near(drawn[0].rect.height(), 12.7));
        QCOMPARE(drawn[0].image.pixelColor(20, 20), logo.pixelColor(20, 20));

        app.writeDataFile(QStringLiteral("InvoiceFormat.ini"),
                          "[COYNAME]\r\nPOS=Center\r\n[LOGO]\r\nLogoLoc=CENTER\r\nLogoPos=270\r\n");
        doc = invoice.render();
        drawn = images(doc->page(1));
        QVERIFY(near(drawn[0].rect.left(), 10 + 270 * 0.2646));

        // Without a company-name position the whole file is ignored, the logo's place too.
        app.writeDataFile(QStringLiteral("InvoiceFormat.ini"), "[COYNAME]\r\nPOS=\r\n[LOGO]\r\nLogoPos=270\r\n");
        doc = invoice.render();
        QVERIFY(near(images(doc->page(1))[0].rect.left(), 12.1));

        // Not a whole number: passed over, the logo keeps its place and the invoice prints.
        app.writeDataFile(QStringLiteral("InvoiceFormat.ini"), "[COYNAME]\r\nPOS=Left\r\n[LOGO]\r\nLogoPos=27O\r\n");
        doc = invoice.render();
        QVERIFY(doc);
        QVERIFY(near(images(doc->page(1))[0].rect.left(), 12.1));
        QVERIFY(near(textItem(doc->page(1), QStringLiteral("Harbour Traders"))->box.left(), 10));

        invoice.bLetterhead = true;
        doc = invoice.render();
        QVERIFY(images(doc->page(1)).isEmpty());
        QVERIFY(script.texts().isEmpty());
    }

    // A logo file that does not load: the message, and the invoice prints without the picture.
    void logoThatDoesNotLoad()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        app.writeLogo(1);
        app.writeDataFile(QStringLiteral("images/logo.bmp"), "not a picture");
        tvtest::ScreenScript script;
        TClientInvoice invoice;
        setInvoice(invoice);
        const auto doc = invoice.render();
        QVERIFY(doc);
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Could not find logo  ") + app.dataPath(QStringLiteral("images/logo.bmp"))
                                             + QStringLiteral(". You need to reload!")});
        QCOMPARE(script.messages()[0].beeps, 1);
        QVERIFY(invoice.letterhead().logoVisible);
        QVERIFY(images(doc->page(1)).isEmpty());
        QVERIFY(doc->page(1).says(QStringLiteral("Total Amount Due :  230.00")));
    }

    // A pre-printed letterhead: the letterhead area is blank at its full height, whatever the
    // layout says.
    void preprintedLetterhead()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        app.writeLogo(1);
        app.writeDataFile(QStringLiteral("InvoiceFormat.ini"), "[COYNAME]\r\nPOS=Left\r\n[LOGO]\r\nLogoPos=5\r\n");
        TClientInvoice invoice;
        setInvoice(invoice);
        invoice.bLetterhead = true;
        const auto doc = invoice.render();
        QVERIFY(doc);
        const report::Page &page = doc->page(1);
        for (const char *text : {"Harbour Traders", "Marine supplies", "12 Quay Street", "Phone:", "accounts@"})
            QVERIFY2(!page.says(QLatin1String(text)), text);
        QVERIFY(!invoice.letterhead().logoVisible);
        QVERIFY(near(page.bands()[1].rect.top(), 10 + 47.4));
        QVERIFY(page.says(QStringLiteral("To : John Smith Tax Invoice.")));
    }

    // The TaxType variant reads [TaxType] TaxType only; the Label variant [TaxLabel] Label,
    // when not empty. Either takes the country; without the file the caption stays.
    void taxLabelVariants_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("taxTypeVariant");
        QTest::addColumn<QString>("labelVariant");

        QTest::newRow("no file") << QByteArray() << "G.S.T. Number :" << "G.S.T. Number :";
        QTest::newRow("both keys") << QByteArray("[TaxType]\r\nTaxType=ABN :\r\n[TaxLabel]\r\nLabel=VAT No. :\r\n")
                                   << "ABN :" << "VAT No. :";
        QTest::newRow("empty label") << QByteArray("[TaxType]\r\nTaxType=ABN :\r\n[TaxLabel]\r\nLabel=\r\n") << "ABN :"
                                     << "G.S.T. Number :";
        QTest::newRow("label only") << QByteArray("[TaxLabel]\r\nLabel=VAT No. :\r\n") << "G.S.T. Number :" << "VAT No. :";
    }
    void taxLabelVariants()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, taxTypeVariant);
        QFETCH(QString, labelVariant);

        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, standardLines());
        if (!file.isEmpty())
            app.writeDataFile(QStringLiteral("IntSettings.ini"), file + "[Country]\r\nCountry=Australia\r\n");
        TClientInvoice taxType;
        setInvoice(taxType);
        LabelVariantInvoice label;
        setInvoice(label);
        const auto a = taxType.render();
        const auto b = label.render();
        QVERIFY(a && b);
        QCOMPARE(taxType.gstNumberCaption(), taxTypeVariant);
        QCOMPARE(label.gstNumberCaption(), labelVariant);
        QVERIFY(a->page(1).says(taxTypeVariant + QStringLiteral(" 12-345-678")));
        QVERIFY(b->page(1).says(labelVariant + QStringLiteral(" 12-345-678")));
        QCOMPARE(label.sCountry, file.isEmpty() ? QString() : QStringLiteral("Australia"));
    }

    void valuesAreCheckedAsTheyAreRead()
    {
        InvoiceFixture app;
        app.writeDataFile(QStringLiteral("InvoiceFormat.ini"),
                          "[COYNAME]\r\nPOS=Left\r\nsize=7\r\nstyle=XXBIUBIU\r\n[DESC]\r\nsize=31\r\n"
                          "[LOGO]\r\nLogoPos=-5000\r\n");
        const documents::InvoiceFormat f = documents::readInvoiceFormat(app.dataFolder());
        QCOMPARE(f.coyName.size, 0);
        QCOMPARE(f.coyName.style, QStringLiteral("BIU"));
        QCOMPARE(f.desc.size, 0);
        QCOMPARE(f.logoLeft(), std::nullopt);
        documents::InvoiceFormat placed;
        for (const auto &[pos, left] : {std::pair<const char *, std::optional<int>>{"5000", std::nullopt},
                                        {"-1", std::nullopt}, {"0", 0}, {"794", 794}, {"795", std::nullopt}}) {
            placed.logoPos = QString::fromLatin1(pos);
            QCOMPARE(placed.logoLeft(), left);
        }
    }

    // The file is written in the order of its table; the LOGO section only with a LogoPos,
    // otherwise it is left as it was. A write that fails changes nothing.
    void fileAsWritten()
    {
        InvoiceFixture app;
        const QString folder = app.dataFolder();
        documents::InvoiceFormat f;
        f.coyName = {QStringLiteral("Left"), 20, QString()};
        f.desc = {QStringLiteral("Center"), 0, QStringLiteral("BI")};
        f.addr = {QString(), 0, QStringLiteral("U")};
        f.logoLoc = QStringLiteral("RIGHT");
        f.logoPos = QStringLiteral("510");
        QString error;
        QVERIFY(documents::writeInvoiceFormat(folder, f, &error));
        const QByteArray written = "[COYNAME]\r\nPOS=Left\r\nsize=20\r\nstyle=\r\n\r\n"
                                   "[DESC]\r\nPOS=Center\r\nsize=0\r\nstyle=BI\r\n\r\n"
                                   "[ADDR]\r\nPOS=\r\nstyle=U\r\n\r\n"
                                   "[LOGO]\r\nLogoLoc=RIGHT\r\nLogoPos=510\r\n";
        QCOMPARE(fileBytes(documents::invoiceFormatFile(folder)), written);
        const documents::InvoiceFormat back = documents::readInvoiceFormat(folder);
        QCOMPARE(back.coyName.pos, QStringLiteral("Left"));
        QCOMPARE(back.coyName.size, 20);
        QCOMPARE(back.desc.style, QStringLiteral("BI"));
        QCOMPARE(back.logoLeft(), std::optional<int>(510));

        f.coyName.pos = QStringLiteral("Right");
        f.logoLoc = QStringLiteral("LEFT");
        f.logoPos.clear();
        QVERIFY(documents::writeInvoiceFormat(folder, f, &error));
        QCOMPARE(fileBytes(documents::invoiceFormatFile(folder)),
                 QByteArray(written).replace("POS=Left", "POS=Right"));

        // The file cannot be replaced (a folder of that name; on a server a table of files that
        // refuses the row): reported, nothing written.
        InvoiceFixture blocked;
        const QString blockedFile = documents::invoiceFormatFile(blocked.dataFolder());
        if (tvtest::onServer())
            QVERIFY(tvtest::refuseWrites(blocked.database(), QStringLiteral("INSERT"), QStringLiteral("tallyvane_files"),
                                         QStringLiteral("the disk is full")));
        else
            QVERIFY(QDir().mkpath(blockedFile));
        QVERIFY(!documents::writeInvoiceFormat(blocked.dataFolder(), f, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(tvtest::onServer() ? !tvtest::booksFileExists(blockedFile) : QFileInfo(blockedFile).isDir());
    }
};

TV_TEST_CLASS(TestLetterhead)
#include "tst_letterhead.moc"
