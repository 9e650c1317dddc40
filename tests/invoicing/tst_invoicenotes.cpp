// The standing notes dialog: one list per kind in the order added, its record buttons and
// keys, its three messages, and saves and deletes that the database refuses.

#include "AppDatabase.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "invoicing/InvNotes.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"
#include "platform/ui/Grid.h"

#include <QTest>

namespace {

// Writes the row straight to INVNOTES without the dialog, so a test decides the company, the kind
// and the order of insertion before the form opens. Callers pass a null QString for an invoice
// note and JOB or QUOTE for the other two kinds.
void addNote(tvtest::AppDatabase &app, int coyCode, const QString &kind, const QString &note)
{
    app.insert(QStringLiteral("INVNOTES"), {{"COYCODE", coyCode}, {"DEPTCODE", kind}, {"NOTE", note}});
}

// Reads column 0 of the grid from the top row down, so a comparison with the result checks the
// order on screen as well as the texts. An empty grid gives an empty list.
QStringList listed(const TInvoiceNotesForm &form)
{
    QStringList out;
    for (int row = 0; row < form.DBGrid1->rowCount(); ++row)
        out << form.DBGrid1->cellText(row, 0);
    return out;
}

// The notes of a kind as stored, in the order added.
QStringList stored(tvtest::AppDatabase &app, int coyCode, const QString &kind)
{
    QStringList out;
    // Qt SQL binds a null QString as NULL, and DEPTCODE = NULL matches no row in SQL. An empty
    // kind is therefore turned into a non-null empty string before it is bound.
    for (const QVariantMap &row : app.rows(QStringLiteral("INVNOTES"), QStringLiteral("COYCODE = ? AND DEPTCODE = ?"),
                                           {coyCode, kind.isEmpty() ? QStringLiteral("") : kind}))
        out << row.value(QStringLiteral("NOTE")).toString();
    return out;
}

// Selecting the whole text first makes the typed keys replace it; without that they would be
// inserted into the note already in the box.
void typeNote(TInvoiceNotesForm &form, const QString &text)
{
    form.NoteEdit->selectAll();
    QTest::keyClicks(form.NoteEdit, text);
}

}  // namespace

// Each test seeds its own database before showing the form, then compares what the form lists with
// what the table holds. The form is declared last, so it is destroyed first, while the script and
// the database still exist.
class TestInvoiceNotes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each kind has its caption, colour and list; a line added goes to the end of its own
    // kind and company only.
    void kindsKeepTheirOwnLists_data()
    {
        // sType is both what the form is given and the DEPTCODE of its notes. The before column
        // holds that kind's seeded notes for company 1 in insertion order, so the list expected
        // after an addition is before plus one text.
        QTest::addColumn<QString>("sType");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QStringList>("before");

        // The empty sType selects the invoice notes. Their colour is the same as that of the
        // quotes, so the caption and the list are what tell these two rows apart.
        QTest::newRow("invoice notes") << "" << "Maintain invoice notes." << QColor(143, 188, 143)
                                       << QStringList{"Invoice one", "Invoice two"};
        QTest::newRow("job cards") << "JOB" << "Notes for job cards." << QColor(255, 228, 181)
                                   << QStringList{"Job one"};
        QTest::newRow("quotes") << "QUOTE" << "Notes for quotes/estimates." << QColor(143, 188, 143)
                                << QStringList{"Quote one", "Quote two"};
    }
    void kindsKeepTheirOwnLists()
    {
        QFETCH(QString, sType);
        QFETCH(QString, caption);
        QFETCH(QColor, colour);
        QFETCH(QStringList, before);

        tvtest::AppDatabase app;
        // Kinds and companies are interleaved on purpose. Company two's note goes in between
        // "Invoice one" and "Invoice two", so a list that ignored the company would show a third
        // line in the middle.
        addNote(app, 1, QString(), QStringLiteral("Invoice one"));
        addNote(app, 1, QStringLiteral("QUOTE"), QStringLiteral("Quote one"));
        addNote(app, 1, QStringLiteral("JOB"), QStringLiteral("Job one"));
        addNote(app, 2, QString(), QStringLiteral("Company two"));
        addNote(app, 1, QString(), QStringLiteral("Invoice two"));
        addNote(app, 1, QStringLiteral("QUOTE"), QStringLiteral("Quote two"));
        // Taken before the form opens, in the order invoice, job, quote, company 2. The end of the
        // test compares these by index, leaving out the kind that was added to.
        const QStringList others[] = {stored(app, 1, QString()), stored(app, 1, QStringLiteral("JOB")),
                                      stored(app, 1, QStringLiteral("QUOTE")), stored(app, 2, QString())};

        tvtest::ScreenScript script;
        TInvoiceNotesForm form;
        // Company and kind must be set before the form is shown, because the caption, colour and
        // list checked below are read straight after showing.
        form.iCoyCode = 1;
        form.sType = sType;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(form.palette().color(QPalette::Window), colour);
        QCOMPARE(form.helpContext(), 615);
        QCOMPARE(form.DBGrid1->titles(), QStringList{"Note"});
        QCOMPARE(listed(form), before);
        // The first row is current on opening, and its text is already in the edit box.
        QCOMPARE(form.NoteEdit->text(), before.first());
        QCOMPARE(form.NoteGroup->title(), QStringLiteral("  Active Note  "));

        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QVERIFY(form.bAdding);
        QVERIFY(form.NoteEdit->text().isEmpty());
        // QTest sends keys to the widget it is given, whatever has the focus. The typing below
        // would work without this check, but a user's typing goes to the focused control.
        QVERIFY(form.NoteEdit->hasFocus());
        QTest::keyClicks(form.NoteEdit, QStringLiteral("Added last"));
        QTest::keyClick(form.NoteEdit, Qt::Key_F4);
        QVERIFY(form.bBrowsing);
        QCOMPARE(listed(form), before + QStringList{"Added last"});
        QCOMPARE(form.NoteEdit->text(), QStringLiteral("Added last"));
        // The new row is stored with LINENO 0 although it comes last in the list, so its place
        // does not come from that column.
        QCOMPARE(app.count(QStringLiteral("INVNOTES"), QStringLiteral("NOTE = ? AND COYCODE = 1 AND LINENO = 0"),
                           {QStringLiteral("Added last")}),
                 1);
        QCOMPARE(stored(app, 1, sType), before + QStringList{"Added last"});
        // The other kinds and companies are as they were.
        if (!sType.isEmpty())
            QCOMPARE(stored(app, 1, QString()), others[0]);
        // The kind under test is left out here since its list has just grown by one line.
        if (sType != QLatin1String("JOB"))
            QCOMPARE(stored(app, 1, QStringLiteral("JOB")), others[1]);
        if (sType != QLatin1String("QUOTE"))
            QCOMPARE(stored(app, 1, QStringLiteral("QUOTE")), others[2]);
        QCOMPARE(stored(app, 2, QString()), others[3]);
        QVERIFY(script.texts().isEmpty());

        // Leaving through Exit stores the window's position in the ini file; the Left value is
        // taken as the sign of it.
        form.ExitBtn->click();
        QVERIFY(ini::IniFile(paths::kdwCashIni()).valueExists(QStringLiteral("InvoiceNotesForm"), QStringLiteral("Left")));
    }

    // Browsing offers Add, Edit, Delete and Exit; adding or editing only Save and Cancel, and
    // the keys follow the buttons. Edit changes the current line; Cancel drops what was typed;
    // Delete removes the current line at once.
    void modesAndKeys()
    {
        tvtest::AppDatabase app;
        addNote(app, 1, QString(), QStringLiteral("First"));
        addNote(app, 1, QString(), QStringLiteral("Second"));
        addNote(app, 1, QString(), QStringLiteral("Third"));
        tvtest::ScreenScript script;
        TInvoiceNotesForm form;
        // sType is left at its default, which lists the notes seeded with an empty kind.
        form.iCoyCode = 1;
        tvtest::showForm(form);

        // Gives seven digits, 1 for enabled: Add, Edit, Save, Cancel, Delete, Exit, then the note
        // group. It captures by reference, so a call reads the state of that moment. Browsing
        // gives 1100110 and editing 0011001.
        const auto offered = [&] {
            QString s;
            for (const QPushButton *b : {form.AddBtn, form.EditBtn, form.SaveBtn, form.CancelBtn, form.DeleteBtn, form.ExitBtn})
                s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            return s + (form.NoteGroup->isEnabled() ? QLatin1Char('1') : QLatin1Char('0'));
        };
        QCOMPARE(offered(), QStringLiteral("1100110"));
        QTest::keyClick(form.DBGrid1, Qt::Key_F4);  // nothing to save while browsing
        QVERIFY(form.bBrowsing);

        // Rows count from 0, so this is the second note. Moving to it must bring its text into the
        // edit box before F3 starts the edit.
        form.DBGrid1->setCurrentRow(1);
        QCOMPARE(form.NoteEdit->text(), QStringLiteral("Second"));
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QVERIFY(form.bEditing);
        QCOMPARE(offered(), QStringLiteral("0011001"));
        QCOMPARE(form.NoteEdit->text(), QStringLiteral("Second"));
        QTest::keyClick(form.NoteEdit, Qt::Key_F2);  // no adding while editing
        QVERIFY(form.bEditing);
        typeNote(form, QStringLiteral("Second, changed"));
        QTest::keyClick(form.NoteEdit, Qt::Key_F4);
        QVERIFY(form.bBrowsing);
        QCOMPARE(listed(form), (QStringList{"First", "Second, changed", "Third"}));

        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        typeNote(form, QStringLiteral("Not kept"));
        // F5 cancels. The box goes back to the text saved by the previous edit, not to the seeded
        // "Second", so the form must be showing the stored note again.
        QTest::keyClick(form.NoteEdit, Qt::Key_F5);
        QVERIFY(form.bBrowsing);
        QCOMPARE(form.NoteEdit->text(), QStringLiteral("Second, changed"));
        QCOMPARE(listed(form), (QStringList{"First", "Second, changed", "Third"}));

        // F6 deletes the current row 1, and the note that moves up into its place, "Third",
        // becomes the current one.
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QCOMPARE(listed(form), (QStringList{"First", "Third"}));
        QCOMPARE(form.NoteEdit->text(), QStringLiteral("Third"));
        QVERIFY(script.messages().isEmpty());  // no question before a delete
        QCOMPARE(stored(app, 1, QString()), (QStringList{"First", "Third"}));
        form.close();
    }

    // An empty line is refused; a line of blanks is taken (and stored without its blanks, as
    // text columns are); on an empty list Delete says so and Edit then Save adds a first line.
    void messagesOfTheDialog()
    {
        tvtest::AppDatabase app;
        tvtest::ScreenScript script;
        TInvoiceNotesForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QVERIFY(form.NoteEdit->text().isEmpty());

        // click() does nothing on a disabled button, so the message also shows that Delete stays
        // enabled while the list is empty.
        form.DeleteBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Nothing to delete."));

        // With no row to change the form still enters editing, not adding, and the save further
        // down has to insert a row instead of updating one.
        form.EditBtn->click();
        QVERIFY(form.bEditing);
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("You must enter a note."));
        QVERIFY(form.bEditing);
        QCOMPARE(app.count(QStringLiteral("INVNOTES")), 0);
        QTest::keyClicks(form.NoteEdit, QStringLiteral("The first line"));
        form.SaveBtn->click();
        QVERIFY(form.bBrowsing);
        QCOMPARE(stored(app, 1, QString()), QStringList{"The first line"});

        form.AddBtn->click();
        // Three blanks pass the check that refused the empty box, so that check looks at the text
        // as typed. The row is read back as an empty string.
        QTest::keyClicks(form.NoteEdit, QStringLiteral("   "));
        form.SaveBtn->click();
        QVERIFY(form.bBrowsing);
        QCOMPARE(stored(app, 1, QString()), (QStringList{"The first line", ""}));
        for (const tvtest::ShownMessage &m : script.messages()) {
            QCOMPARE(m.kind, ui::MsgKind::Plain);
            QCOMPARE(m.beeps, 0);
        }
        // One message from Delete and one from the empty save; the two saves that succeeded showed
        // none.
        QCOMPARE(script.messages().size(), 2);
        form.close();
    }

    // A save or delete that the database refuses: the save's message with the typed line kept
    // and the dialog still adding; the delete's message with the line kept.
    void refusedWrites()
    {
        tvtest::AppDatabase app;
        addNote(app, 1, QString(), QStringLiteral("Kept"));
        // The refusals are set after the seeding, because a refused INSERT would stop addNote as
        // well.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("INVNOTES"), QStringLiteral("refused")));
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("DELETE"), QStringLiteral("INVNOTES"), QStringLiteral("refused")));
        tvtest::ScreenScript script;
        TInvoiceNotesForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);

        form.AddBtn->click();
        QTest::keyClicks(form.NoteEdit, QStringLiteral("Will not save"));
        form.SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{"Save did not succeed. Try again."});
        QVERIFY(form.bAdding);
        QCOMPARE(form.NoteEdit->text(), QStringLiteral("Will not save"));
        QCOMPARE(stored(app, 1, QString()), QStringList{"Kept"});
        // The form is still adding after the failed save, so Cancel is what returns it to
        // browsing, with the stored note alone in the list.
        form.CancelBtn->click();
        QCOMPARE(listed(form), QStringList{"Kept"});

        form.DeleteBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Delete did not succeed. Try again."));
        QCOMPARE(stored(app, 1, QString()), QStringList{"Kept"});
        QCOMPARE(listed(form), QStringList{"Kept"});
        QCOMPARE(form.NoteEdit->text(), QStringLiteral("Kept"));
        form.close();
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the moc output has to be included after
// it for the slots to be found and linked.
TV_TEST_CLASS(TestInvoiceNotes)
#include "tst_invoicenotes.moc"
