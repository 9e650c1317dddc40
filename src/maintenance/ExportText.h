#pragma once

// What the transaction export's writers share: the text of the files other packages read
// (Windows-1252, their code page) and a set of files put in place together, so that an export
// that fails part way leaves the files of the export before it as they were.
//
//     QList<maintenance::OutputFile> files{{folder + "JOURNAL.txt", journal}, {folder + "SPENDMONEY.txt", spend}};
//     if (!maintenance::writeFilesTogether(files, &error)) ...   // neither file was changed

#include <QByteArray>
#include <QList>
#include <QString>

namespace maintenance {

// A text in Windows-1252. A character the code page lacks is written as its letter without
// the accent when it has one (a macron's vowel: "Māori" -> "Maori"), else as "?".
QByteArray packageBytes(const QString &text);

struct OutputFile {
    QString path;
    QByteArray bytes;
};

// Writes every file under a temporary name beside it, through to the disk, then puts them all
// in place; when any step fails nothing is changed (files of those names already there stay as
// they were) and `error` tells why.
bool writeFilesTogether(const QList<OutputFile> &files, QString *error);

}  // namespace maintenance
