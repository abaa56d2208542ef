#pragma once
// The token splitter of the material catalogues' comma-separated values.

#include "platform/core/StringList.h"

#include <memory>

// Splits S at any character of Delimiters; double-quoted runs (quotes kept) hold
// delimiters. Empty fields are dropped.
std::unique_ptr<vcl::TStringList> SplitTokens(const QString& s, const QString& delimiters);
// The same, keeping empty fields except one at the very end.
std::unique_ptr<vcl::TStringList> SplitTokensKeepEmpty(const QString& s, const QString& delimiters);
