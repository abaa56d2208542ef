#pragma once
// Element names of compound files: which names are allowed, and the order in which the
// format sorts them (shorter names first, names of one length by their upper-case forms).

#include <QString>

namespace vcl::cfb {

// 1 to 31 UTF-16 characters, none of them "\", "/", ":" or "!".
bool IsValidElementName(const QString& name);

// Negative, zero or positive as A sorts before, with or after B. Equal names are the
// same element: the comparison ignores case.
int CompareElementNames(const QString& a, const QString& b);

struct TElementNameLess {
    bool operator()(const QString& a, const QString& b) const { return CompareElementNames(a, b) < 0; }
};

} // namespace vcl::cfb
