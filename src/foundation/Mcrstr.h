#pragma once
// Macro texts: "$(Name)" and "$(Name:Format)" references expanded recursively
// against a table of name=value lines.

#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"

#include <memory>

VCL_EXCEPTION_CLASS(EMacroString, vcl::Exception);

class TMacroString : public vcl::TStringList {
    VCL_CLASS(TMacroString, vcl::TStringList)

    TMacroString();
    ~TMacroString() override;

    // Expands every macro reference of Text. Raises EMacroString.
    QString Expand(const QString& text);
    // The value of one macro reference, given the text between its parentheses: a name,
    // optionally a colon and a format word.
    QString ExpandMacro(const QString& macroText);

    // When set, one pair of enclosing double quotes is removed from each expanded
    // value and from the whole result of an expansion.
    bool StripQuotes = true;

private:
    std::unique_ptr<vcl::TStringList> FExpanding; // the names whose expansion is in progress
};

// Text without one pair of enclosing double quotes, when it has them and is longer than one character.
QString Unquote(const QString& text);
