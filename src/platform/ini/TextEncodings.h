#pragma once

// The encodings of the text files the programs of an installation read and write: the settings
// files and the files banks and other programs export (Windows-1252 from older Windows
// programs, UTF-8, UTF-16 from some exports).

#include <QByteArray>
#include <QString>

#include <optional>

namespace ini {

// Windows-1252 by its table: 0x80..0x9F are its own characters (the euro sign, curly quotes,
// dashes ...), the rest is Latin-1.
QString fromWindows1252(const QByteArray &bytes);
// Nothing when the text has a character the code page lacks.
std::optional<QByteArray> toWindows1252(const QString &text);

// A text file's bytes as text: UTF-8 or UTF-16 (either byte order) by its byte-order mark, which
// is dropped; without one, UTF-8 when the bytes are valid UTF-8, else Windows-1252
// (`windows1252` tells which).
QString decodeText(const QByteArray &bytes, bool *windows1252 = nullptr);

}  // namespace ini
