/*
 * Tracks the active form and the focused widget from Qt's application signals, and sets the screen
 * cursor on request. The application object must exist before the screen, since the constructor
 * connects to it. Forms enter and leave through AddForm and RemoveForm, and a window activation is
 * matched against that list. The list holds plain pointers it does not own, so a form must be
 * removed before it is freed.
 */
#include "platform/ui/Screen.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace vcl {

TScreen* Screen = nullptr;

VCL_DEFINE_CLASS(TScreen, "TScreen")

TScreen::TScreen(TComponent* owner)
    : TComponent(owner), FConnections(std::make_unique<QObject>())
{
    QObject::connect(qApp, &QApplication::focusChanged, FConnections.get(),
                     [this](QWidget*, QWidget* now) { FocusChanged(now); });
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, FConnections.get(),
                     [this](QWindow* window) { ActiveWindowChanged(window); });
    Screen = this;
}

TScreen::~TScreen()
{
    // The connections end first, so no signal reaches a half-destroyed screen.
    FConnections.reset();
    if (FOverridesCursor)
        QGuiApplication::restoreOverrideCursor();
    if (Screen == this)
        Screen = nullptr;
}

TCustomForm* TScreen::Forms(int index) const
{
    if (index < 0 || index >= FormCount())
        throw EListError(QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(index));
    return FForms[static_cast<size_t>(index)];
}

int TScreen::Width() const
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->size().width() : 0;
}

int TScreen::Height() const
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->size().height() : 0;
}

int TScreen::PixelsPerInch() const
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? static_cast<int>(std::lround(primary->logicalDotsPerInch())) : 96;
}

QCursor TScreen::Cursors(TCursor index) const
{
    const auto installed = FCursors.find(index);
    return installed != FCursors.end() ? installed->second : CursorToQt(index);
}

void TScreen::SetCursors(TCursor index, const QCursor& cursor)
{
    FCursors[index] = cursor;
    // A newly installed cursor shows at once if its number is the one now overriding.
    if (FOverridesCursor && FCursor == index)
        QGuiApplication::changeOverrideCursor(cursor);
}

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == FCursor)
        return;
    FCursor = cursor;
    if (cursor == crDefault) {
        if (FOverridesCursor)
            QGuiApplication::restoreOverrideCursor();
        FOverridesCursor = false;
    } else if (FOverridesCursor) {
        // Replaced rather than pushed: this screen has at most one override on Qt's stack, so a
        // single restore removes it.
        QGuiApplication::changeOverrideCursor(Cursors(cursor));
    } else {
        QGuiApplication::setOverrideCursor(Cursors(cursor));
        FOverridesCursor = true;
    }
}

void TScreen::AddForm(TCustomForm* form)
{
    FForms.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form)
{
    FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
    // The active form is cleared without firing OnActiveFormChange.
    if (FActiveForm == form)
        FActiveForm = nullptr;
}

void TScreen::FocusChanged(QWidget* now)
{
    // FActiveControl turns null when its widget is destroyed, so a following change to no focus
    // fires nothing.
    if (FActiveControl == now)
        return;
    FActiveControl = now;
    if (OnActiveControlChange)
        OnActiveControlChange(this);
}

void TScreen::ActiveWindowChanged(QWindow* window)
{
    if (!window)
        return;
    // A form without a native window has a null handle and cannot match, as window is not null
    // here.
    auto it = std::find_if(FForms.begin(), FForms.end(),
                           [window](TCustomForm* form) { return form->windowHandle() == window; });
    if (it == FForms.end() || *it == FActiveForm)
        return;
    FActiveForm = *it;
    if (OnActiveFormChange)
        OnActiveFormChange(this);
}

QCursor ScreenCursor(TCursor cursor)
{
    return Screen ? Screen->Cursors(cursor) : CursorToQt(cursor);
}

} // namespace vcl
