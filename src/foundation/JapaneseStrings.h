#pragma once
// Japanese text conversions (character widths, hiragana to katakana, kanji numerals) and
// string helpers that count characters, never bytes. A character is one code point: a
// surrogate pair is never cut in two. Byte limits apply to the text's CP932 form.

#include "platform/core/Strings.h"

#include <QChar>
#include <QString>

// UTF-16 units of the character at Index of Text: 2 for a surrogate pair, else 1 (0 at the end).
int CharUnitLen(QStringView text, qsizetype index);
// The number of characters of S.
int MBLength(const QString& s);
// The first Count characters of S; a non-empty S always gives at least one.
QString MBLeft(const QString& s, int count);
// Count characters from the character at Index (from 1). From Index 2 on, the source is
// cut to its first 255 CP932 bytes before the characters are taken.
QString MBCopy(const QString& s, int index, int count);
// Whether S begins with a double-byte CP932 character.
bool IsMBLeadChar(const QString& s);
// The character position (from 1, 0 when absent) of the first whole-character occurrence of
// SubStr in S, stored in Pos; true when found. An empty SubStr is never found.
bool FindSubStr(int& pos, const QString& subStr, const QString& s);

// Half-width characters (ASCII, half-width katakana and punctuation, with their voiced and
// semi-voiced marks) to their full-width forms.
QString HanToZenStr(const QString& s);
// The same, leaving every occurrence of Except as it is.
QString HanToZenStrExcept(const QString& s, QChar except);
// Full-width characters that have a half-width form to that form.
QString ZenToHanStr(const QString& s);
// Hiragana to katakana.
QString HiraToKataStr(const QString& s);
// Full-width digits to kanji numerals.
QString NumToKnjStr(const QString& s);

// The conversions above on every line of a list, in place.
void HanToZenStrings(vcl::TStrings& strings);
void HanToZenStringsExcept(vcl::TStrings& strings, QChar except);
void NumToKnjStrings(vcl::TStrings& strings);
