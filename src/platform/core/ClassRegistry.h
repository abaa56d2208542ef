#pragma once
// The process-wide registry of persistent classes, by stored class name.

#include "platform/core/TypeInfo.h"

#include <QString>
#include <initializer_list>

namespace vcl {

// Registers the class and each of its ancestors not yet registered, up to TPersistent.
// A different class of an already registered name fails with EFilerError. A class whose
// name was made an alias of one of its descendants (a newer class taking the place of an
// older one) stays out, and so do its ancestors.
void RegisterClass(const TClassInfo& cls);
void RegisterClasses(std::initializer_list<const TClassInfo*> classes);
// Removes that class only (not its ancestors), and the aliases that name it.
void UnRegisterClass(const TClassInfo& cls);
// Registers the class and enters Alias as an extra name that resolves to it.
void RegisterClassAlias(const TClassInfo& cls, const QString& alias);
// Registered names first (case-insensitive), then aliases; null when absent.
const TClassInfo* GetClass(QStringView name);
// GetClass, or EClassNotFound "クラス %s が見つかりません".
const TClassInfo& FindClass(QStringView name);

} // namespace vcl
