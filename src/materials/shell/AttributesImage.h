#pragma once
// TAttributesImage: the pictures the shell list view draws for its objects' attributes
// instead of their letters: an image list (not owned) and the index of each attribute's
// picture in it, -1 for none. The namespace gives its objects the read-only and hidden
// attributes only, so the system and archive pictures show on no row of a file system.

namespace vcl {
class TImageList;
}

struct TAttributesImage {
    vcl::TImageList* Images = nullptr;
    int Archive = -1;
    int Hidden = -1;
    int ReadOnly = -1;
    int System = -1;

    bool operator==(const TAttributesImage&) const = default;
};
