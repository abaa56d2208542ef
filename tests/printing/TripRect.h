#pragma once
// A box for the printing tests that reports each of its draws (OnDraw may abort the job,
// close the printing window or raise) and counts the boxes alive. Register its class
// before a document that holds it is read.

#include "document/objects/ULORect.h"

#include <functional>

class TTripRect : public TLORect {
    VCL_CLASS(TTripRect, TLORect)

    explicit TTripRect(vcl::TComponent* owner) : TLORect(owner) { ++Living; }
    ~TTripRect() override { --Living; }

    void DrawTo(vcl::TCanvas& canvas) override
    {
        ++Draws;
        if (OnDraw)
            OnDraw(Draws);
        TLORect::DrawTo(canvas);
    }

    static inline int Draws = 0;
    static inline int Living = 0;
    static inline std::function<void(int)> OnDraw;
};

inline const vcl::TClassInfo& TTripRect::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TTripRect>, QStringLiteral("TTripRect"), [](auto&) {});
    return info;
}
