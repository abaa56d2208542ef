// Forms whose constructors fail while a form panel hosts a page: the failure reaches the
// caller and the unwinding frees everything once (the sanitize build checks the latter).
#include "support/ApplicationFixture.h"

#include "controls/UFormPanel.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vcl;

namespace {

struct EConstructionFailed : std::runtime_error {
    EConstructionFailed() : std::runtime_error("construction failed") {}
};

// A page that shows itself in Panel, then fails.
class TFailingPage : public TForm {
public:
    TFailingPage(TComponent* owner, TFormPanel* panel) : TForm(owner)
    {
        panel->EmbedForm(this);
        throw EConstructionFailed();
    }
};

// A host that shows a page in its panel, both its own, then fails: a page made after the panel
// is freed first, and no one tells the panel.
class TFailingHost : public TForm {
public:
    explicit TFailingHost(bool pageFirst) : TForm(nullptr)
    {
        TForm* page = pageFirst ? new TForm(this) : nullptr;
        auto* panel = new TFormPanel(this);
        panel->setParent(this);
        panel->EmbedForm(page ? page : new TForm(this));
        show();
        throw EConstructionFailed();
    }
};

using FormPanelUnwinding = ApplicationFixture;

} // namespace

TEST_F(FormPanelUnwinding, AHostFailingWithAHostedPageOfItsOwnFreesBoth)
{
    for (bool pageFirst : {false, true})
        EXPECT_THROW(new TFailingHost(pageFirst), EConstructionFailed) << "page made first: " << pageFirst;
}

TEST_F(FormPanelUnwinding, APageFailingAfterEmbeddingItselfLeavesThePanelEmpty)
{
    TForm host(nullptr);
    auto* panel = new TFormPanel(&host);
    panel->setParent(&host);
    host.show();
    for (TComponent* owner : {static_cast<TComponent*>(&host), static_cast<TComponent*>(nullptr)}) {
        EXPECT_THROW(new TFailingPage(owner, panel), EConstructionFailed);
        EXPECT_EQ(panel->HostedForm(), nullptr);
    }
    // The panel still hosts what comes next.
    TForm next(nullptr);
    panel->EmbedForm(&next);
    EXPECT_EQ(next.parentWidget(), panel);
}
