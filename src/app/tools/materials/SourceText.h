#pragma once
// A UTF-8 source of the material tool, read whole into lines. What cannot be read (a
// missing file, bytes that are not UTF-8) fails with the file and the line named, and
// so does every later complaint about one of its lines.

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

class ESourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TSourceLine {
    int Number = 0;
    QString Text;
};

class TSourceText {
public:
    explicit TSourceText(const QString& path);

    const QString& Path() const { return FPath; }
    const std::vector<TSourceLine>& Lines() const { return FLines; }

    // Raises ESourceError "<path>:<line>: <why>".
    [[noreturn]] void Fail(const TSourceLine& line, const QString& why) const;

private:
    QString FPath;
    std::vector<TSourceLine> FLines;
};
