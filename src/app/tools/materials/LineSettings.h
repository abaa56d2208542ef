#pragma once
// The key=value settings that end a line of a material source ("fill=FF0000 width=4"),
// read on request: colours are written RRGGBB. A value that does not read, a key given
// twice or a key never asked for fails, naming the source line.

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class TSourceText;
struct TSourceLine;

class TLineSettings {
public:
    // The settings are the words of Words from From on.
    TLineSettings(const TSourceText& source, const TSourceLine& line, const QStringList& words, qsizetype from);

    QColor Colour(const QString& key, const QColor& fallback) const;
    QList<QColor> Colours(const QString& key) const;
    int Number(const QString& key, int fallback) const;

    // Fails with Why, naming the line.
    [[noreturn]] void Fail(const QString& why) const;
    // Fails when a key was never asked for; What names the line's kind.
    void CheckAllKeysUsed(const QString& what) const;

private:
    QString Value(const QString& key) const;

    const TSourceText* FSource;
    const TSourceLine* FLine;
    QMap<QString, QString> FKeys;
    mutable QMap<QString, bool> FUsed;
};
