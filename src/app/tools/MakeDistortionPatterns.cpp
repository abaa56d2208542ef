// Writes the distortion patterns the program ships from data/distortions/patterns.txt
// (the format is described at its top): a compound file whose name list
// "CoonsDistortionData\NameList" names one stream per pattern, each holding the
// pattern's stored form, in the order of the source.
// Usage: make_distortion_patterns <source> <file>

#include "foundation/UDocFile.h"

#include "imaging/UCoonsDistortion.h"

#include "platform/core/FileStream.h"
#include "platform/core/Guid.h"
#include "platform/core/NativePath.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using TCurve = std::vector<TExtPoint>;

struct TPatternSource {
    QString Name;
    vcl::TGUID ID;
    TCurve Top, Right, Bottom, Left;
};

TCurve ReadCurve(const QStringList& words, int lineNo)
{
    TCurve curve;
    bool ok = words.size() >= 5 && words.size() % 2 == 1;
    for (qsizetype i = 1; ok && i + 1 < words.size(); i += 2) {
        bool yOk = false;
        const TExtPoint point{words[i].toDouble(&ok), words[i + 1].toDouble(&yOk)};
        ok = ok && yOk;
        curve.push_back(point);
    }
    if (!ok)
        throw std::runtime_error("line " + std::to_string(lineNo) + ": a curve needs two or more x y pairs");
    return curve;
}

std::vector<TPatternSource> ReadPatterns(const QString& sourceFile)
{
    QFile file(sourceFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + sourceFile.toStdString());
    std::vector<TPatternSource> patterns;
    QTextStream text(&file);
    for (int lineNo = 1; !text.atEnd(); ++lineNo) {
        const QStringList words = text.readLine().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty() || words[0].startsWith(u'#'))
            continue;
        if (words[0] == u"pattern") {
            const std::optional<vcl::TGUID> id =
                words.size() == 3 ? vcl::TryParseGuid(words[2].toStdString()) : std::nullopt;
            if (!id)
                throw std::runtime_error("line " + std::to_string(lineNo) + ": a pattern needs a name and a GUID");
            patterns.push_back({words[1], *id, {}, {}, {}, {}});
            continue;
        }
        if (patterns.empty())
            throw std::runtime_error("line " + std::to_string(lineNo) + ": a curve before the first pattern");
        TPatternSource& pattern = patterns.back();
        TCurve* curve = words[0] == u"top"      ? &pattern.Top
                      : words[0] == u"right"  ? &pattern.Right
                      : words[0] == u"bottom" ? &pattern.Bottom
                      : words[0] == u"left"   ? &pattern.Left
                                              : nullptr;
        if (!curve)
            throw std::runtime_error("line " + std::to_string(lineNo) + " is not understood");
        *curve = ReadCurve(words, lineNo);
    }
    for (const TPatternSource& pattern : patterns)
        if (pattern.Top.empty() || pattern.Right.empty() || pattern.Bottom.empty() || pattern.Left.empty())
            throw std::runtime_error("pattern " + pattern.Name.toStdString() + " lacks a curve");
    return patterns;
}

void SetCurve(TCoonsDistortion& distortion, const TCurve& curve, void (TCoonsDistortion::*setCount)(int32_t),
              void (TCoonsDistortion::*setPoint)(int32_t, const TExtPoint&))
{
    (distortion.*setCount)(static_cast<int32_t>(curve.size()));
    for (size_t i = 0; i < curve.size(); ++i)
        (distortion.*setPoint)(static_cast<int32_t>(i), curve[i]);
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: make_distortion_patterns <source> <file>\n");
        return 2;
    }
    try {
        const std::vector<TPatternSource> patterns = ReadPatterns(arguments[1]);
        TFileStorage root(vcl::FromNativePath(arguments[2]), vcl::fmCreate);
        {
            TDocStreamList names(root, QStringLiteral("CoonsDistortionData\\NameList"));
            for (const TPatternSource& pattern : patterns) {
                TCoonsDistortion distortion;
                distortion.SetID(pattern.ID);
                SetCurve(distortion, pattern.Top, &TCoonsDistortion::SetTopCount, &TCoonsDistortion::SetTopPoint);
                SetCurve(distortion, pattern.Right, &TCoonsDistortion::SetRightCount, &TCoonsDistortion::SetRightPoint);
                SetCurve(distortion, pattern.Bottom, &TCoonsDistortion::SetBottomCount,
                         &TCoonsDistortion::SetBottomPoint);
                SetCurve(distortion, pattern.Left, &TCoonsDistortion::SetLeftCount, &TCoonsDistortion::SetLeftPoint);
                const std::unique_ptr<TDocStream> stream = names.OpenStream(names.AddNew(), vcl::fmCreate);
                distortion.WriteData(*stream);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_distortion_patterns: %s\n", e.what());
        return 1;
    }
    return 0;
}
