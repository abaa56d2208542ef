#pragma once
// Writing and reading whole components: the bare component stream ("TPF0" and the
// root's record) and the resource-wrapped one (a resource header naming the
// stream, then the bare stream).

#include <QString>

#include <memory>

namespace vcl {

class TComponent;
class TStream;

// Appends "TPF0" and Root's record.
void WriteComponent(TStream& stream, TComponent& root);
// Appends the resource header for ResName (upper-cased, at most 63 bytes), then the
// bare stream, whose length is then filled into the header.
void WriteComponentRes(TStream& stream, const QString& resName, TComponent& root);

// Reads a bare stream into a new object of the stored (registered) class, owned by the caller.
std::unique_ptr<TComponent> ReadComponent(TStream& stream);
// Reads a bare stream into Instance; the stored class name is not checked.
void ReadComponent(TStream& stream, TComponent& instance);
// As ReadComponent, after skipping the resource header.
std::unique_ptr<TComponent> ReadComponentRes(TStream& stream);
void ReadComponentRes(TStream& stream, TComponent& instance);

} // namespace vcl
