#pragma once
// Ini texts: sections of "name=value" lines, as the program's catalogues and printer
// settings are written. The text is CP932 (bytes it cannot read become U+FFFD); sections and
// keys keep the order of the file; section and key names are compared without regard to case;
// a section named again adds its keys to the first one; of a key given twice the first line
// counts; lines beginning with ";" are comments, and lines outside a section or without "="
// are skipped. Names and values are trimmed. Writes change only the object: nothing is ever
// written back to a file.

#include "platform/core/Object.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

namespace vcl {

class TStrings;

class TMemIniFile : public TObject {
    VCL_CLASS(TMemIniFile, TObject)

    // Empty, without a file.
    TMemIniFile() = default;
    // Reads FileName (a system path); a file that does not exist or cannot be read gives
    // an empty object.
    explicit TMemIniFile(const QString& fileName);

    const QString& FileName() const { return FFileName; }

    // Replaces the contents by the lines.
    void SetStrings(const TStrings& lines);
    void SetStrings(const QStringList& lines);
    // The contents as lines: each section's "[name]", its "name=value" lines, then an empty line.
    void GetStrings(TStrings& lines) const;
    void Clear();

    // Default when the section or the key is missing.
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    // Default also when the value is not a whole number (decimal, or hexadecimal after "$" or "0x").
    int32_t ReadInteger(const QString& section, const QString& ident, int32_t defaultValue) const;
    // The integer read with Ord(Default) as its default, True when it is not zero.
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int32_t value);
    void WriteBool(const QString& section, const QString& ident, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    // Section names in file order.
    QStringList ReadSections() const;
    // The key names of a section in file order (empty when it is missing).
    QStringList ReadSection(const QString& section) const;
    // The section's "name=value" lines in file order.
    QStringList ReadSectionValues(const QString& section) const;

    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& ident);

private:
    struct TSection {
        QString Name;
        std::vector<std::pair<QString, QString>> Values;
        QHash<QString, int> Index; // folded key name -> position in Values
    };

    const TSection* FindSection(const QString& name) const;
    TSection& AddSection(const QString& name);
    static const QString* FindValue(const TSection& section, const QString& ident);
    void ReindexSections();

    QString FFileName;
    std::vector<TSection> FSections;
    QHash<QString, int> FSectionIndex; // folded section name -> position in FSections
};

// An ini file opened by its name. It reads the file as TMemIniFile does; writes stay in the
// object.
class TIniFile : public TMemIniFile {
    VCL_CLASS(TIniFile, TMemIniFile)

    explicit TIniFile(const QString& fileName) : TMemIniFile(fileName) {}
};

} // namespace vcl
