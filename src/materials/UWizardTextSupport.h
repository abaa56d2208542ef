#pragma once
// TWizardTextSupport: the wizard's text inputs. Templates mark the texts the user fills in
// as wizard texts (a text object whose wizard input is enabled and captioned); all texts of
// one caption share one input. The support collects them from the document's faces, builds
// a labelled edit (a one-line text) or memo per caption in a scroll box from the box's
// invisible skeletons "lblSkeleton", "edtSkeleton" and "memoSkeleton", reads the values back
// and writes them into the texts, and fills the inputs from an album.

#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class TAlbumInfo;
class TLabelData;

namespace vcl {
class TScrollBox;
} // namespace vcl

// Which faces Collect and Apply go through.
enum class TWizardFaces { wfCurrent, wfAll };

struct TWizardTextOccurrence {
    int Face = 0;
    // Index in the face's object list as ReadFace gives it.
    int Index = 0;
};

class TWizardTextInfo {
public:
    TWizardTextInfo() = default;
    ~TWizardTextInfo();
    TWizardTextInfo(const TWizardTextInfo&) = delete;
    TWizardTextInfo& operator=(const TWizardTextInfo&) = delete;

    QString Caption;
    // The value: the single line, or the lines joined with line breaks.
    QString Text;
    // 2 or more makes the input a memo.
    int LineCount = 1;
    std::vector<TWizardTextOccurrence> Occurrences;
    // The input's controls, freed with the info (unless their owner freed them first).
    QPointer<vcl::TLabel> LabelControl;
    QPointer<vcl::TCustomControl> EditControl;
};

class TWizardTextSupport {
public:
    TWizardTextSupport();
    ~TWizardTextSupport();
    TWizardTextSupport(const TWizardTextSupport&) = delete;
    TWizardTextSupport& operator=(const TWizardTextSupport&) = delete;

    int Count() const { return static_cast<int>(FInfos.size()); }
    const TWizardTextInfo& Info(int index) const { return *FInfos.at(static_cast<size_t>(index)); }

    // Gathers the inputs of the faces with data, in order of first appearance (each face's
    // objects from the topmost); the first text of a caption gives the value.
    void Collect(TLabelData& document, TWizardFaces faces);
    // One label and one edit or memo per input below the skeletons, Tag the input's index;
    // nothing without all three skeletons.
    void BuildControls(vcl::TScrollBox& box);
    // The values of the box's inputs into the infos.
    void ReadControls(vcl::TScrollBox& box);
    // Writes the values into the texts of the faces with data. An occurrence beyond its
    // face's objects, or whose object is no longer a wizard text of that caption (the face
    // changed since Collect), is passed over.
    void Apply(TLabelData& document, TWizardFaces faces);
    // With tracks: "タイトル" gets the album's title, "アーティスト名" its artist, and the
    // track lines are spread evenly over the inputs whose caption begins with "曲名". Only
    // the controls change; the next ReadControls takes them.
    void FillFromAlbum(const TAlbumInfo& album, vcl::TScrollBox& box);

private:
    TWizardTextInfo* Find(const QString& caption) const;
    void SetControlsText(vcl::TScrollBox& box, int index, const QString& text) const;

    std::vector<std::unique_ptr<TWizardTextInfo>> FInfos;
};

// The faces Collect and Apply go through: the current face, or every face of the paper.
std::vector<int> WizardFaces(const TLabelData& document, TWizardFaces faces);
