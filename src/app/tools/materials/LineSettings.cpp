/*
 * Splits the trailing words of a line into a key to value map and converts a value only when a
 * getter asks for it. The getters record their keys in FUsed, which is mutable because they are
 * const, and CheckAllKeysUsed compares the two maps, so it must follow the last getter. Source and
 * line are held by pointer and must outlive the object.
 */
#include "app/tools/materials/LineSettings.h"

#include "app/tools/materials/SourceText.h"

#include <QRegularExpression>

TLineSettings::TLineSettings(const TSourceText& source, const TSourceLine& line, const QStringList& words,
                             qsizetype from)
    : FSource(&source), FLine(&line)
{
    for (qsizetype i = from; i < words.size(); ++i) {
        const qsizetype at = words[i].indexOf(u'=');
        // Refuses a missing "=" (-1), an empty key (0) and a repeated key. Only the first "="
        // splits, so a value may hold another.
        if (at <= 0 || FKeys.contains(words[i].left(at)))
            Fail(QStringLiteral("\"%1\" is no new key=value").arg(words[i]));
        FKeys.insert(words[i].left(at), words[i].mid(at + 1));
    }
}

QString TLineSettings::Value(const QString& key) const
{
    FUsed.insert(key, true);
    return FKeys.value(key);
}

QColor TLineSettings::Colour(const QString& key, const QColor& fallback) const
{
    if (!FKeys.contains(key)) {
        FUsed.insert(key, true);
        return fallback;
    }
    const QList<QColor> colours = Colours(key);
    // An empty value gives no colours, so "fill=" fails here instead of taking the fallback.
    if (colours.size() != 1)
        Fail(QStringLiteral("%1 takes one colour").arg(key));
    return colours[0];
}

QList<QColor> TLineSettings::Colours(const QString& key) const
{
    QList<QColor> colours;
    const QString value = Value(key);
    if (value.isEmpty())
        return colours;
    static const QRegularExpression colourPattern(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    // A trailing comma leaves an empty last word, which fails the pattern.
    for (const QString& word : value.split(u',')) {
        if (!colourPattern.match(word).hasMatch())
            Fail(QStringLiteral("\"%1\" of %2 is no RRGGBB colour").arg(word, key));
        colours.push_back(QColor(u'#' + word));
    }
    return colours;
}

int TLineSettings::Number(const QString& key, int fallback) const
{
    if (!FKeys.contains(key)) {
        FUsed.insert(key, true);
        return fallback;
    }
    bool ok = false;
    const int value = Value(key).toInt(&ok);
    if (!ok)
        Fail(QStringLiteral("%1 takes a whole number").arg(key));
    return value;
}

void TLineSettings::Fail(const QString& why) const
{
    FSource->Fail(*FLine, why);
}

void TLineSettings::CheckAllKeysUsed(const QString& what) const
{
    for (auto key = FKeys.keyBegin(); key != FKeys.keyEnd(); ++key)
        if (!FUsed.contains(*key))
            Fail(QStringLiteral("%1 is no setting of %2").arg(*key, what));
}
