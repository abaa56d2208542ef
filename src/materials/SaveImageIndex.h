#pragma once
// The index "00.html" of converted pictures: one line per output, its name followed by the
// image tag of the output's system path. The file is CP932 with CR LF line ends. Names and
// paths are HTML-escaped; a character CP932 cannot hold becomes a character reference in
// the name and percent-encoded UTF-8 in the path, as do "%", "#" and "?" there, so that
// the tag's address names the file.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The line of the output at SystemPath, shown as Name.
QString ImageIndexLine(const QString& name, const QString& systemPath);
// The file's bytes for Lines.
QByteArray ImageIndexFile(const QStringList& lines);
