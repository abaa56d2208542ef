/*
 * Enters TStringHolder in the class registry during static initialisation and describes its one
 * published property, Text, whose setter assigns the lines to the holder's own list instead of
 * keeping the pointer passed in.
 */
#include "controls/UStringHolder.h"

#include "platform/core/ClassRegistry.h"

const vcl::TClassInfo& TStringHolder::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TStringHolder>, QStringLiteral("TStringHolder"), [](auto& p) {
        p.template Object<vcl::TStrings>(QStringLiteral("Text"), &TStringHolder::Text, &TStringHolder::SetText);
    });
    return info;
}

TStringHolder::TStringHolder(vcl::TComponent* owner) : vcl::TComponent(owner) {}

namespace {

// Forms read string holders from their streams.
[[maybe_unused]] const bool StringHolderRegistered = [] {
    vcl::RegisterClass(TStringHolder::StaticClassInfo());
    return true;
}();

} // namespace
