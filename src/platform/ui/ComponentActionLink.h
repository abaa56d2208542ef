#pragma once
// Action links for clients whose classes have no link of their own (menu items,
// windowless controls): the link is a component the client owns, so it goes with the
// client, and the client's OnClick executes the action through it.

#include "platform/core/Component.h"
#include "platform/ui/ActionLink.h"
#include "platform/ui/ActnList.h"

namespace vcl {

// Link is a TComponent and a TActionLink constructed with its client.
template <class Link>
Link* FindActionLink(const TComponent* client)
{
    for (int i = 0; i < client->ComponentCount(); ++i)
        if (auto* link = dynamic_cast<Link*>(client->Components(i)))
            return link;
    return nullptr;
}

template <class Link>
TBasicAction* LinkedAction(const TComponent* client)
{
    const Link* link = FindActionLink<Link>(client);
    return link ? link->Action() : nullptr;
}

// Links Client to Action (null unlinks it): the client takes the action's values (while
// the action is being loaded, only those it has at their defaults) and its OnClick
// executes the action, until a handler set afterwards replaces that.
template <class Link, class Client>
void LinkToAction(Client* client, TBasicAction* action)
{
    Link* link = FindActionLink<Link>(client);
    if (!action) {
        delete link;
        return;
    }
    if (!link)
        link = new Link(client);
    link->SetAction(action);
    link->TakeValues(action->ComponentState().Contains(TComponentStateFlag::csLoading));
    client->OnClick = [client](TObject*) {
        if (Link* current = FindActionLink<Link>(client))
            current->Execute();
    };
}

} // namespace vcl
