#pragma once

// Settings files in the private-profile form that every program of the installation reads:
//
//     [Section name]
//     Key=value
//
// The rules are those of the Windows profile functions, so that files written here and files
// written by the older programs sharing the program and data folders read the same way:
// - section and key names are matched without regard to case; the first of two equal
//   sections or keys is the one read; a write keeps the spelling already in the file;
// - "/" and blanks in a section name are plain text (no groups, no escapes);
// - values are stored exactly as written (no quoting or escaping); reading trims the blanks
//   around a value and drops one pair of matching quotes ("..." or '...') that enclose it;
// - lines starting with ";" are comments and stay where they are;
// - lines may end in CR LF or LF; files are written with CR LF, which both kinds of program
//   read; text that is not valid UTF-8 is read as Windows-1252 and written back that way
//   while it can be, otherwise as UTF-8.
//
// Every call reads the file afresh and every write goes to the disk at once (whole or not at
// all), so two screens holding the same file never see stale values. A write reads the file,
// changes it and writes it back as one step that no other desktop's write of the file comes
// between (db::files::update), so two desktops writing different keys at once keep both. Work that looks up or
// writes many keys at once (an import's memory of thousands of payees) takes a snapshot in one
// read and writes its values in one write.

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ini {

// The values of a file as one read found them, looked up by the same rules as IniFile's reads.
class IniSnapshot {
public:
    bool sectionExists(const QString &section) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    QDate readDate(const QString &section, const QString &key, const QDate &defaultValue = {}) const;

private:
    friend class IniFile;
    // Section and key names in lower case; values as readString() gives them.
    QHash<QString, QHash<QString, QString>> m_values;
};

class IniFile {
public:
    explicit IniFile(const QString &path);

    QString fileName() const { return m_path; }

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // Whole numbers in decimal, or hexadecimal after "$" or "0x"; the default otherwise.
    qint64 readInteger(const QString &section, const QString &key, qint64 defaultValue = 0) const;
    // A plain number with "." as the decimal point; the default otherwise.
    double readFloat(const QString &section, const QString &key, double defaultValue = 0.0) const;
    // A whole number, not 0 being true; the default when the value is not a number.
    bool readBool(const QString &section, const QString &key, bool defaultValue = false) const;
    // A date in the short date form ("25/12/2024") or any form a date box accepts.
    QDate readDate(const QString &section, const QString &key, const QDate &defaultValue = {}) const;

    // Every value of the file, in one read.
    IniSnapshot snapshot() const;

    // False when the file could not be written; the file is then as it was.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, qint64 value);
    bool writeFloat(const QString &section, const QString &key, double value);
    bool writeBool(const QString &section, const QString &key, bool value);  // "1" or "0"
    bool writeDate(const QString &section, const QString &key, const QDate &value);

    // Many values in one read and one write of the file, each written as writeString() would.
    struct Value {
        QString section, key, value;
    };
    bool writeStrings(const QList<Value> &values);

    // The key names of a section, in file order (empty when there is no such section).
    QStringList readSection(const QString &section) const;
    // The lines "key=value" of a section as stored, in file order.
    QStringList readSectionValues(const QString &section) const;
    // The section names, in file order.
    QStringList readSections() const;

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;

    bool eraseSection(const QString &section);
    bool deleteKey(const QString &section, const QString &key);

    // Creates the file (and its folder) when it is missing; true when it exists afterwards.
    bool ensureExists();

    // The last write failure, for the screen's message.
    QString lastError() const { return m_error; }

private:
    struct Content;
    static Content parse(const std::optional<QByteArray> &bytes);
    static QByteArray encode(const Content &content);
    Content load() const;
    // Reads the file, lets `edit` change it (false: nothing to write) and writes it back, as one
    // step of the files layer.
    bool change(const std::function<bool(Content &)> &edit);

    QString m_path;
    QString m_error;
};

}  // namespace ini
