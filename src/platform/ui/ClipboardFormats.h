#pragma once
// Registered clipboard formats over Qt's clipboard. A format registered by name gets a
// number of its own (from 0xC000 on, the same number for the same name, compared
// without regard to case) and travels as the MIME type
// application/x-qt-windows-mime;value="<name>", the form other Qt programs use for
// such formats; a name beyond ASCII goes percent-encoded as UTF-8, since X11 names the
// clipboard's targets by Latin-1 atoms. Data goes to and comes from the clipboard as
// global memory blocks.

#include "platform/core/Exceptions.h"
#include "platform/core/GlobalMemory.h"

#include <QString>

#include <cstdint>

namespace vcl {

VCL_EXCEPTION_CLASS(EClipboardError, Exception);

// The number of the format Name; 0 for an empty name.
uint16_t RegisterClipboardFormat(const QString& name);
// The name of a registered format; empty for any other number.
QString GetClipboardFormatName(uint16_t format);
// The MIME type under which a registered format travels; empty for any other number.
QString ClipboardFormatMimeType(uint16_t format);

bool IsClipboardFormatAvailable(uint16_t format);
// Replaces the clipboard's contents by the block's bytes under Format and frees the
// block. EClipboardError for a format that is not registered or a refused handle.
void SetClipboardData(uint16_t format, HGLOBAL data);
// A new block holding the clipboard's data under Format (the caller frees it), or null
// when the clipboard does not hold it.
HGLOBAL GetClipboardData(uint16_t format);

} // namespace vcl
