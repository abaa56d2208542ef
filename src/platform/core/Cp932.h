#pragma once
// Code page 932 (Windows-31J, "Shift_JIS" in the system's files): the encoding of
// every text where bytes leave or enter the program. Inside, texts are QString.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vcl {

QByteArray ToCp932(QStringView text);
QString FromCp932(QByteArrayView bytes);
// As FromCp932, but every byte that begins no CP932 character (a lead byte without its
// trail byte, 0x80, 0xA0, 0xFD to 0xFF) becomes U+FFFD instead of a control character or
// nothing.
QString FromCp932Replacing(QByteArrayView bytes);

// The number of CP932 bytes of Text.
int Cp932Length(QStringView text);
// The longest leading part of Text whose CP932 form has at most MaxBytes bytes;
// a character is never cut in two.
QString TruncateToCp932Bytes(QStringView text, int maxBytes);
// The CP932 byte offset at which the character at CharIndex begins (0-based in, 0-based out).
int Cp932ByteOffset(QStringView text, int charIndex);
// Whether Byte begins a double-byte CP932 character.
bool IsCp932LeadByte(unsigned char byte);

} // namespace vcl
