#pragma once
// The papers the templates are laid out on: one face each, at the paper's top left, in
// every size and orientation the shipped papers give that purpose. A template file has
// one sheet per paper of its purpose.
//   CD          disc of 117 mm, hole 41 mm                           (layout "disc")
//   CDCover     120 x 120 mm, 183 x 270 mm                           (layout "rect")
//   CDCaseTray  150 x 118 mm, 121.5 x 117.5 mm                       (layout "rect")

#include "document/papers/UPaperInfo.h"

#include <QString>

#include <memory>
#include <vector>

struct TTemplatePurpose {
    QString Purpose;  // face purpose ID and template folder below Data/Template
    QString Layout;   // design layout used: "disc" or "rect"
    std::vector<std::shared_ptr<TPaperInfo>> Papers;
};

const std::vector<TTemplatePurpose>& TemplatePurposes();
