#pragma once

// The free texts of invoice lines: one settings file per company in the data folder,
// "InvTxt" + company number + ".ini" (InvTxt1.ini), one section per invoice number, keys formed
// from the line's INVLINENUM. Every reader and writer goes through this class: the text dialog,
// the invoice window's line and invoice deletion, the invoice documents and the quick-quote
// clone.
//
// Keys of line L (L and i in decimal without leading zeros):
//     L + "Lines"         the number N of text lines               3Lines=2
//     L + "-" + i         text line i, from 0, as written now     3-0=first line   3-1=second
//     L + "0" + i         text line i as older files hold it       300=first line   301=second
//     L                   one text, written by the quick-quote clone  3=the text
//
// The older text keys run into each other: text 0 of line 1 ("100") is the single key of line
// 100, and text 100 of line 1 ("10100") is text 0 of line 101. Texts are therefore written with the
// separator, and the older form is still read (a line without its "L-0" key) and removed.
//
// Reading: N = the count key (0 when missing or not a whole number). When N is not 0 the text is
// lines 0 to N - 1 (a missing one is empty; a negative N gives no line); otherwise it is the
// single key's value as its one line (an empty list when there is none). A text has at most
// kMaxLines lines, the text dialog's limit, and ends with its last text key written: a count
// beyond either is damage (a count of fifty million would hold every reader for minutes and
// print pages of empty lines), and is read no further.
//
// A text line holds no line break: the file is read line by line, so a break would end the value
// and turn the rest into keys of its own. A line given to write() with breaks in it is written as
// that many text lines, so the breaks come back as lines.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace invoicing {

class InvoiceLineTexts {
public:
    // The most lines a text has: what the text dialog takes and what a reader reads.
    static constexpr int kMaxLines = 1000;

    InvoiceLineTexts(const QString &dataFolder, int coyCode);

    // "InvTxt1.ini" and its full path.
    static QString fileName(int coyCode);
    QString filePath() const { return m_path; }

    static QString countKey(int lineNo);
    static QString textKey(int lineNo, int index);
    static QString olderTextKey(int lineNo, int index);
    static QString singleKey(int lineNo);

    QStringList read(const QString &invoiceNo, int lineNo) const;
    // The same for a line among `invoiceLines` (the line numbers of its invoice): a single key
    // that is an older-form text key of another of them ("100" of line 1 for line 100) is that
    // line's text, not this one's.
    QStringList read(const QString &invoiceNo, int lineNo, const QList<int> &invoiceLines) const;

    // Writes the count key and the text keys of `lines` (the count 0 for no lines), each line
    // with line breaks written as that many lines; text keys beyond the new count are removed,
    // the single key is left alone. False, with nothing written, when that makes more than
    // kMaxLines lines (tooManyLinesText()) or the file could not be written (lastError).
    bool write(const QString &invoiceNo, int lineNo, const QStringList &lines);
    static QString tooManyLinesText(int lines);

    // What removing a line's texts took out of the file, so that it can be put back when the
    // deletion it belongs to does not go through.
    using Removed = QList<QPair<QString, QString>>;  // key, value

    // Removes every key of line `lineNo`: its count key, its text keys in both forms and its
    // single key. An older-form key that another line of the invoice may still own (one of
    // `otherLines`, the line numbers that stay) is left in place. False when the file could not
    // be written; `removed` gets the keys and values taken out.
    bool remove(const QString &invoiceNo, int lineNo, const QList<int> &otherLines, Removed *removed = nullptr);
    // Writes back what remove() took out.
    bool restore(const QString &invoiceNo, const Removed &removed);

    QString lastError() const { return m_error; }

private:
    QString m_path;
    QString m_error;
};

}  // namespace invoicing
