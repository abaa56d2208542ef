// The picture commands of the layout editor ask the designers for their kinds of object.

#include "LayoutFixture.h"

#include "document/draw/UDesigner.h"

#include "platform/ui/ActnList.h"

namespace {

// Takes the creation of the picture kinds and records them.
class TRecordingDesigner : public TDODesigner {
public:
    explicit TRecordingDesigner(QStringList& kinds) : FKinds(kinds) {}
    bool CreateObject(TDrawSite*, const QString& kindName) override
    {
        FKinds << kindName;
        return true;
    }

private:
    QStringList& FKinds;
};

class LayoutImageActions : public LayoutFixture {};

} // namespace

TEST_F(LayoutImageActions, IllustrationArrangedImageAndTwainCreateTheirKinds)
{
    QStringList kinds;
    DesignerList->RegisterDesigner(new TRecordingDesigner(kinds));
    Layout()->actOnePoint->Execute();
    Layout()->actArrangedImage->Execute();
    Layout()->actTwain->Execute();
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("TLOOnePoint"), QStringLiteral("TLOArrangedImage"),
                                  QStringLiteral("TLOTwain")}));
}
