#pragma once
// What the material explorer asks of the pane it hosts, and what it asks of its host. A pane
// form answers IExplorerPane (and the background pane IBackImagePane) by deriving from it;
// a hosted form that does not has nothing to offer. The explorer gives its send commands to
// an IExplorerHost, the main window, which hands itself over when it makes the explorer.

#include "platform/core/Guid.h"

#include <QString>

#include <cstdint>

class IExplorerPane {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{97DF18DE-5C5E-4487-81A3-ECBC2986E349}");

    virtual ~IExplorerPane() = default;
    // Switches the pane's browser to a view style (TImageBrowserViewStyle's numbers) and refills.
    virtual void SetViewStyle(uint8_t style) = 0;
    virtual uint8_t GetViewStyle() = 0;
    virtual void SetThumbnailSize(int size) = 0;
    virtual int GetThumbnailSize() = 0;
    // Column 0 name, 1 size, 2 type, 3 date; a second request on a column reverses it.
    virtual void SortBy(uint8_t column) = 0;
    // The file of the selected material; empty without a selection.
    virtual void GetSelectedFileName(QString& name) = 0;
    virtual bool HasSelection() = 0;
};

class IBackImagePane {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{B71D12B0-9E22-4EF9-9272-177854CDBB36}");

    virtual ~IBackImagePane() = default;
    // The arrangement flag of the background kind shown (1: tiled).
    virtual uint8_t GetArrangement() = 0;
};

class IExplorerHost {
public:
    virtual ~IExplorerHost() = default;
    // The send button and "イラストとして送る": the selection goes to the label by the tab's kind.
    virtual void ApplyExplorerSelection() = 0;
    // "背景柄として送る": the selected file becomes the face's background.
    virtual void SetBackgroundFromExplorer() = 0;
};
