#pragma once
// TRegIniFile: a registry key used like an ini file. A section is a subkey of the
// key (the empty section is the key itself) and every value is kept as a string:
// integers in decimal, Booleans as "0" and "1".

#include "platform/registry/Registry.h"

namespace vcl {

class TRegIniFile : public TRegistry {
    VCL_CLASS(TRegIniFile, TRegistry)

    // Opens the key FileName (a path below HKEY_CURRENT_USER), creating it when missing.
    explicit TRegIniFile(const QString& fileName);

    const QString& FileName() const { return FFileName; }

    // Reads give Default when the section or the value is missing; a value that is
    // not a string fails with ERegistryException "%s のデータ型が不正です".
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    // Default also when the text is not a whole number (decimal, or hexadecimal after "$" or "0x").
    int32_t ReadInteger(const QString& section, const QString& ident, int32_t defaultValue) const;
    // The integer read with Ord(Default) as its default, True when it is not zero.
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    // Writes create the section when missing; failures raise ERegistryException
    // "%s の値を書き込めません".
    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int32_t value);
    void WriteBool(const QString& section, const QString& ident, bool value);

    // Deletes the section's subkey with everything in it.
    void EraseSection(const QString& section);
    // Deletes the value Ident of the section.
    void DeleteKey(const QString& section, const QString& ident);
    // The value names of the section.
    QStringList ReadSection(const QString& section) const;
    // The sections: the subkeys of the key.
    QStringList ReadSections() const;

private:
    QString FFileName;
};

} // namespace vcl
