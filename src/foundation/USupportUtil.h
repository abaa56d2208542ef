#pragma once
// Support routines the whole system shares: platform and display tests, special
// folders, rounding, the shift state, opening addresses, module look-up, and copying,
// cloning and rewriting components through their published properties.

#include "foundation/ShellFolderNumbers.h"
#include "platform/core/Set.h"
#include "platform/core/Types.h"

#include <QChar>
#include <QCursor>
#include <QString>

#include <cstdint>
#include <vector>

namespace vcl {
class TBitmap;
class TCanvas;
class TComponent;
class TGraphic;
class TMenuItem;
class TPersistent;
class TPicture;
enum class TShiftStateFlag;
} // namespace vcl


// True: our platform is the NT family.
bool IsWindowsNT();
// The colour depth of the primary screen in bits per pixel; 24 without a screen.
int GetScreenColorBits();
// Whether the screen shows colours through a palette (8 bits per pixel or fewer).
bool IsPaletteDisplay();
// Whether the drive of that letter is a floppy drive: never, this platform has none.
bool IsFloppyDrive(QChar letter);
// Whether a printer can be used: one of the platform's printers, or the built-in PDF
// printer, which always exists, so the answer is always true.
bool HasUsablePrinter();
// X rounded half away from zero; values beyond the integer range give its nearest
// end, and a NaN gives 0.
int RoundOff(double x);
// The modifier keys and mouse buttons of the last input event the program's input
// surfaces noted (NoteInputShiftState); empty before the first. The keyboard itself is
// never asked, so synthetic events count as real ones.
vcl::TSet<vcl::TShiftStateFlag> GetShiftState();
// Called by an input surface (the draw site) with the state of each input event it takes.
void NoteInputShiftState(vcl::TSet<vcl::TShiftStateFlag> shift);
// The folder of a shell folder number (CSIDL_...), in the system's path form without
// a trailing backslash. Empty for a folder the platform does not have; then, when
// raiseOnFailure is set, vcl::EOleSysError is raised instead with the shell's code:
// E_INVALIDARG for a number it does not know, E_FAIL for a folder this machine lacks.
QString GetSpecialFolderPath(int csidl, bool raiseOnFailure);
// Opens the address in the desktop's web browser ("www.example.com" is taken as a web address).
void OpenURL(const QString& url);
// The load address of the module (executable or shared library) that holds address;
// null when no module holds it.
void* FindModuleBase(const void* address);

// A device control code from its parts.
constexpr int32_t CTL_CODE(uint32_t deviceType, uint32_t function, uint32_t method, uint32_t access)
{
    return static_cast<int32_t>((deviceType << 16) | (access << 14) | (function << 2) | method);
}

// True for no picture, a picture without a graphic, or one whose graphic is empty.
bool IsPictureEmpty(const vcl::TPicture* picture);
// When the picture has a graphic whose transparency differs from Transparent: sets a
// bitmap's transparent colour and the graphic's transparency with the graphic's change
// event detached, so that the picture is not told of the change.
void SetPictureTransparent(vcl::TPicture* picture, int32_t transparentColor, bool transparent);
// Stretches SourceRect of Bitmap into DestRect of Canvas without copying the cell
// first; nothing when either rectangle has no width or no height. A transparent bitmap
// draws through its mask, which knows only the whole bitmap, so its cell goes through a
// copy of the same class and transparent colour.
void StretchDrawBitmapRect(vcl::TCanvas& canvas, const vcl::TRect& destRect, vcl::TBitmap& bitmap,
                           const vcl::TRect& sourceRect);
// Draws Source into Dest's size by averaging (a box filter); both become pf24bit. Each
// pixel of Dest is the mean of the block of Source pixels it covers; where Dest is
// larger than Source, a pixel takes the one Source pixel at its position.
void ShrinkGraphic(vcl::TGraphic* source, vcl::TBitmap* dest);

// Copies every stored published property of source that dest publishes too, with the
// same kind and a setter: "Constraints" by assigning dest's object from source's;
// ordinal, floating and string properties by value, events by their handler, object
// and component properties by handing dest's setter the same object.
void CopyPublishedProperties(const vcl::TPersistent* source, vcl::TPersistent* dest);
// A new component of source's class owned by owner, assigned from source. Null when
// source is null or its class cannot be created; when the assignment fails, its error
// passes on and the new component is freed.
vcl::TComponent* CloneComponent(const vcl::TComponent* source, vcl::TComponent* owner);
// For every stored published TColor property of component, of the objects its published
// object and component properties hold and of the components it owns, all recursively
// and each object once: for each pair in order, a property whose current value is
// fromValues[i] becomes toValues[i]. Pairs beyond the shorter array are ignored.
void ReplacePropertyValues(vcl::TComponent* component, const std::vector<int32_t>& fromValues,
                           const std::vector<int32_t>& toValues);

// Installs Cursor in the first screen-cursor slot from 255 down to 1 that still shows
// the default cursor and answers that slot; 0 when none is free or there is no screen.
int AddScreenCursor(const QCursor& cursor);

// Clicks the item as its menu would: each ancestor from the top down, then the item
// itself. Stops with false at the first of them that is disabled.
bool ExecuteMenuItem(vcl::TMenuItem* item);
// Posts a left press and release at the control's top-left corner to the widget that
// holds it (a windowless control's host, a widget itself), in that widget's coordinates;
// nothing for a windowless control without a host.
void SimulateClick(vcl::TComponent* control);
