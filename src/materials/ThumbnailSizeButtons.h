#pragma once
// The "一覧サイズ" row of the thumbnail pages: three flat buttons in one group with the
// glyphs 3, 4 and 5 of "EXPLORERICON" for thumbnails of 50, 80 and 200 pixels (hints
// "プレビューサイズ小", "プレビューサイズ中", "プレビューサイズ大"), the middle one down.

#include <QPoint>

#include <functional>

class QWidget;

namespace vcl {
class TComponent;
class TLabel;
class TSpeedButton;
} // namespace vcl

struct TThumbnailSizeButtons {
    vcl::TLabel* Label = nullptr;
    vcl::TSpeedButton* Small = nullptr;
    vcl::TSpeedButton* Middle = nullptr;
    vcl::TSpeedButton* Large = nullptr;
};

// The label at TopLeft and the buttons under it; a click gives OnSize the button's size.
TThumbnailSizeButtons AddThumbnailSizeButtons(vcl::TComponent* owner, QWidget* parent, QPoint topLeft,
                                              std::function<void(int)> onSize);
