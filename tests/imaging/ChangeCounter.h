#pragma once
// Counts the change notifications one broadcaster sends, and the other ones.

#include "foundation/UChangeNotify.h"

#include "platform/core/Interface.h"

#include <vector>

struct TChangeCounter {
    explicit TChangeCounter(vcl::TObject* subject)
        : Listener([this](vcl::TObject* sender, const vcl::TGUID& id) {
              if (id == NID_Changed) {
                  ++Changes;
                  Senders.push_back(sender);
              } else {
                  Others.push_back(id);
              }
          })
    {
        Listener.Attach(vcl::Supports<IBroadcaster>(subject).Get());
    }

    TListener Listener;
    int Changes = 0;
    std::vector<vcl::TObject*> Senders;
    std::vector<vcl::TGUID> Others;
};
