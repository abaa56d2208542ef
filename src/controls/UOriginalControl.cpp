/*
 * Publishes the properties of the base control and its brush for form streaming, and ties the
 * control's repainting to that brush. Any change to the brush runs through OnChange to the virtual
 * BrushChanged, which asks for a repaint; a resize does the same while FullRepaint is on. The
 * defaults declared here and the state set up by the constructor belong together and must be
 * changed together.
 */
#include "controls/UOriginalControl.h"

#include "platform/core/Filer.h"
#include "platform/core/Reader.h"

const vcl::TClassInfo& TNoDefaultBrush::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TNoDefaultBrush>, QStringLiteral("TNoDefaultBrush"),
                                      [](auto& p) {
                                          // A value left out of a form resource keeps what the
                                          // constructor chose. If white were skipped as a default,
                                          // a TPanelEx highlight brush set to white would load
                                          // back as clBtnHighlight.
                                          p.Integer(QStringLiteral("Color"), &TNoDefaultBrush::Color,
                                                    &TNoDefaultBrush::SetColor, &vcl::ColorIdents())
                                              .NoDefault();
                                          p.Enumeration(QStringLiteral("Style"), vcl::BrushStyleTypeInfo(),
                                                        &TNoDefaultBrush::Style, &TNoDefaultBrush::SetStyle)
                                              .NoDefault();
                                      });
    return info;
}

const vcl::TClassInfo& TOriginalControl::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TOriginalControl>, QStringLiteral("TOriginalControl"),
                                      [](auto& p) {
        p.Enumeration(QStringLiteral("Align"), vcl::AlignTypeInfo(), &TOriginalControl::Align,
                      &TOriginalControl::SetAlign)
            .Default(static_cast<int64_t>(vcl::TAlign::alNone));
        p.template Object<vcl::TBrush>(QStringLiteral("Brush"), &TOriginalControl::Brush, &TOriginalControl::SetBrush);
        p.Boolean(QStringLiteral("DockSite"), &TOriginalControl::DockSite, &TOriginalControl::SetDockSite).Default(0);
        p.Enumeration(QStringLiteral("DragKind"), vcl::DragKindTypeInfo(), &TOriginalControl::DragKind,
                      &TOriginalControl::SetDragKind)
            .Default(static_cast<int64_t>(vcl::TDragKind::dkDrag));
        p.Enumeration(QStringLiteral("DragMode"), vcl::DragModeTypeInfo(), &TOriginalControl::DragMode,
                      &TOriginalControl::SetDragMode)
            .Default(static_cast<int64_t>(vcl::TDragMode::dmManual));
        // Agrees with the initial value of FFullRepaint; a default of 0 here would make a stored
        // form lose the difference between the two.
        p.Boolean(QStringLiteral("FullRepaint"), &TOriginalControl::FullRepaint, &TOriginalControl::SetFullRepaint)
            .Default(1);
        p.Boolean(QStringLiteral("UseDockManager"), &TOriginalControl::UseDockManager,
                  &TOriginalControl::SetUseDockManager)
            .Default(1);
        p.Event(QStringLiteral("OnClick"), &TOriginalControl::OnClick);
        p.Event(QStringLiteral("OnDblClick"), &TOriginalControl::OnDblClick);
        p.Event(QStringLiteral("OnDragDrop"), &TOriginalControl::OnDragDrop);
        p.Event(QStringLiteral("OnDragOver"), &TOriginalControl::OnDragOver);
        p.Event(QStringLiteral("OnEndDrag"), &TOriginalControl::OnEndDrag);
        p.Event(QStringLiteral("OnEnter"), &TOriginalControl::OnEnter);
        p.Event(QStringLiteral("OnExit"), &TOriginalControl::OnExit);
        p.Event(QStringLiteral("OnMouseDown"), &TOriginalControl::OnMouseDown);
        p.Event(QStringLiteral("OnMouseMove"), &TOriginalControl::OnMouseMove);
        p.Event(QStringLiteral("OnMouseUp"), &TOriginalControl::OnMouseUp);
        p.Event(QStringLiteral("OnStartDrag"), &TOriginalControl::OnStartDrag);
    });
    return info;
}

TOriginalControl::TOriginalControl(vcl::TComponent* owner)
    : vcl::TCustomControl(owner), FBrush(std::make_unique<TNoDefaultBrush>())
{
    // The control owns the brush, so the captured pointer stays valid for as long as the brush can
    // call back.
    FBrush->OnChange = [this](vcl::TObject*) { BrushChanged(); };
    resize(75, 25);
    // Matches the Default(1) declared for UseDockManager, as a value equal to the default is not
    // stored and so is not set on loading.
    SetUseDockManager(true);
}

TOriginalControl::~TOriginalControl()
{
    // Owned components go while FBrush and this class's overrides still exist; by the time the
    // base destructor runs, both are gone.
    DestroyComponents();
}

void TOriginalControl::DefineProperties(vcl::TFiler& filer)
{
    vcl::TCustomControl::DefineProperties(filer);
    if (ClassType().FindProperty(u"Transparent"))
        return;
    // Reading the Boolean moves the reader on to the next property. With no writer and a false
    // flag for stored data, the value is never written back.
    filer.DefineProperty(
        QStringLiteral("Transparent"), [](vcl::TReader& reader) { reader.ReadBoolean(); }, nullptr, false);
}

void TOriginalControl::BrushChanged()
{
    update();
}

void TOriginalControl::resizeEvent(QResizeEvent* event)
{
    // The update only queues a paint event, so painting happens after the resize is through and
    // sees the new size.
    if (FFullRepaint)
        update();
    vcl::TCustomControl::resizeEvent(event);
}
