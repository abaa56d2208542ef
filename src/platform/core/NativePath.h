#pragma once
// The system writes file names with "\" separators; the file system here wants "/".

#include <QString>

namespace vcl {

// Path with every "\" turned into "/"; nothing else changes.
QString ToNativePath(QString path);
// A path the file system gave, in the system's own form: every "/" turned into "\".
QString FromNativePath(QString path);

} // namespace vcl
