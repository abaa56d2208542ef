/*
 * Creates the ready-made object commands with their captions, hints and shortcuts, and registers
 * the draw-site classes by their class information. CreateStandardDSASet builds each command
 * through NewCommand, or NewTurn for the rotations, and returns plain pointers to them. The owner
 * passed in keeps the commands alive, so the set must not be used after that owner is gone.
 * Registration is a separate call that needs no set.
 */
#include "document/draw/UDSAStandardSet.h"

#include "document/draw/UDSNotifyCatcher.h"
#include "document/draw/UDSOperation.h"
#include "document/draw/UDrawSiteEx.h"

#include "platform/core/ClassRegistry.h"

namespace {

const QString ObjectCategory = QStringLiteral("オブジェクト");

// Makes a command of class T that the owner frees. It joins the action list last, when its
// caption, shortcut and category are already set, so commands enter the list complete and in order
// of creation.
template <class T>
T* NewCommand(vcl::TComponent* owner, vcl::TCustomActionList* list, const QString& caption,
              vcl::TShortCut shortCut = vcl::scNone, const QString& hint = QString())
{
    auto* action = new T(owner);
    action->SetCaption(caption);
    action->SetHint(hint);
    action->SetShortCut(shortCut);
    action->SetCategory(ObjectCategory);
    action->SetActionList(list);
    return action;
}

// The rotations are one class told apart by the angle alone; they get neither shortcut nor hint.
TDSAOffsetAngle* NewTurn(vcl::TComponent* owner, vcl::TCustomActionList* list, const QString& caption, int angle)
{
    auto* action = NewCommand<TDSAOffsetAngle>(owner, list, caption);
    action->SetOffsetAngle(angle);
    return action;
}

// A letter's key code equals its upper-case character, so key must be upper case: 'F' is 0x46, the
// F key, while 'f' is 0x66, a key of the numeric pad. The cast to uint8_t keeps a negative char
// from setting the modifier bits.
constexpr vcl::TShortCut Ctrl(char key)
{
    return static_cast<vcl::TShortCut>(vcl::scCtrl | static_cast<uint8_t>(key));
}

// The key code of Delete, used for the clear command without a modifier.
constexpr vcl::TShortCut VK_DELETE = 0x2E;

} // namespace

TStandardDSASet CreateStandardDSASet(vcl::TComponent* owner, vcl::TCustomActionList* list)
{
    TStandardDSASet set{};
    set.BringToFront = NewCommand<TDSABringToFront>(owner, list, QStringLiteral("前面に移動(&W)"), Ctrl('F'),
                                                    QStringLiteral("選択されているオブジェクトを最前面に移動します"));
    set.SendToBack = NewCommand<TDSASendToBack>(owner, list, QStringLiteral("背面に移動(&K)"), Ctrl('B'),
                                                QStringLiteral("選択されているオブジェクトを最背面に移動します"));
    set.Copy = NewCommand<TDSACopy>(owner, list, QStringLiteral("コピー(&C)"), Ctrl('C'));
    set.Cut = NewCommand<TDSACut>(owner, list, QStringLiteral("切り取り(&T)"), Ctrl('X'));
    set.Clear = NewCommand<TDSAClear>(owner, list, QStringLiteral("クリア(&D)"), VK_DELETE);
    set.Paste = NewCommand<TDSAPaste>(owner, list, QStringLiteral("貼り付け(&P)"), Ctrl('V'));
    set.SelectAll = NewCommand<TDSASelectAll>(owner, list, QStringLiteral("すべて選択(&A)"), Ctrl('A'));
    set.Lock = NewCommand<TDSALock>(owner, list, QStringLiteral("固定する(&O)"));
    set.Unlock = NewCommand<TDSAUnlock>(owner, list, QStringLiteral("固定しない(&U)"));
    set.Undo = NewCommand<TDSAUndo>(owner, list, QStringLiteral("取り消し(&U)"), Ctrl('Z'));
    set.Redo = NewCommand<TDSARedo>(owner, list, QStringLiteral("やり直し(&R)"), vcl::scShift | Ctrl('Z'));
    // The names cross over: PrintOn sets DontPrint to false and PrintOff sets it to true.
    set.PrintOn = NewCommand<TDSADoPrint>(owner, list, QStringLiteral("印刷禁止にしない(&I)"));
    set.PrintOff = NewCommand<TDSADontPrint>(owner, list, QStringLiteral("印刷禁止にする(&N)"));
    set.VertText = NewCommand<TDSAVertText>(owner, list, QStringLiteral("縦書き(&V)"));
    set.HorzText = NewCommand<TDSAHorzText>(owner, list, QStringLiteral("横書き(&H)"));
    set.EditProperty = NewCommand<TDSAEditProperty>(owner, list, QStringLiteral("プロパティ(&O)"));
    set.TurnRight90 = NewTurn(owner, list, QStringLiteral("右に90ﾟ(&I)"), 90);
    set.Turn180 = NewTurn(owner, list, QStringLiteral("180ﾟ(&O)"), 180);
    // Angles are added, so a quarter turn left is written as 270: an object at 90 reaches 360, the
    // same direction as 0.
    set.TurnLeft90 = NewTurn(owner, list, QStringLiteral("左に90ﾟ(&E)"), 270);
    return set;
}

void RegisterDrawSiteActionClasses()
{
    // The registry finds classes by name when stored components are read back, so a new command
    // has to be added here as well as to the set. The list also holds classes that the set does
    // not create, such as TDrawSiteEx.
    vcl::RegisterClasses({&TDrawSiteAction::StaticClassInfo(), &TDSABringToFront::StaticClassInfo(),
                          &TDSASendToBack::StaticClassInfo(), &TDSACopy::StaticClassInfo(),
                          &TDSACut::StaticClassInfo(), &TDSAClear::StaticClassInfo(), &TDSAPaste::StaticClassInfo(),
                          &TDSASelectAll::StaticClassInfo(), &TDSALock::StaticClassInfo(),
                          &TDSAUnlock::StaticClassInfo(), &TDSAUndo::StaticClassInfo(), &TDSARedo::StaticClassInfo(),
                          &TDSADontPrint::StaticClassInfo(), &TDSADoPrint::StaticClassInfo(),
                          &TDSAVertText::StaticClassInfo(), &TDSAHorzText::StaticClassInfo(),
                          &TDSAEditProperty::StaticClassInfo(), &TDSAOffsetAngle::StaticClassInfo(),
                          &TDSOperation::StaticClassInfo(), &TDSNotifyCatcher::StaticClassInfo(),
                          &TDrawSiteEx::StaticClassInfo()});
}
