// A music-data plug-in library for the host's tests, built from the boundary header alone
// (the page variant also links Qt Widgets). Each library announces one server; the
// variant chosen at build time decides what it is:
//   1  importer "三つ" with the data servers server1, server2 and server3;
//   2  importer "二枚" without servers, two albums per import (titles holding markup);
//   3  importer "拒否", whose CheckParams refuses;
//   4  importer "失敗", whose ImportData fails after reporting "接続に失敗しました";
//   5  importer "待機", whose ImportData reports status until it is cancelled;
//   6  importer "破損", whose result does not parse;
//   7  exporter "登録", which registers;
//   8  exporter "登録拒否", whose CheckParams refuses;
//   9  importer "ページ" with a settings page (a Qt widget with the button "&X 試験");
//   10 two servers of the importer category: one whose class cannot be created and one
//      that answers no importer interface;
//   11 importer "十枚", ten albums of twenty tracks per import;
//   12 exporter "登録失敗", whose RegisterData fails.
// Every call is logged as one line "name|call|document" (line feeds of documents left
// out) to the file LABELDESIGNER_TEST_PLUGIN_LOG names, when it names one.

#include "TestPluginParts.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#if TEST_PLUGIN_VARIANT == 9
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#endif

#ifndef TEST_PLUGIN_VARIANT
#error "TEST_PLUGIN_VARIANT names the library's variant"
#endif

namespace {

using namespace vq;
using testplugin::TServer;

constexpr int Variant = TEST_PLUGIN_VARIANT;
constexpr bool IsExporter = Variant == 7 || Variant == 8 || Variant == 12;
constexpr TGUID ServerClass = {0x3D15C000u + unsigned(Variant), 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};
constexpr TGUID BrokenClass = {0x3D15C0FF, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};

const char16_t* Name()
{
    switch (Variant) {
    case 1: return u"三つ";
    case 2: return u"二枚";
    case 3: return u"拒否";
    case 4: return u"失敗";
    case 5: return u"待機";
    case 6: return u"破損";
    case 7: return u"登録";
    case 8: return u"登録拒否";
    case 9: return u"ページ";
    case 11: return u"十枚";
    case 12: return u"登録失敗";
    default: return u"欠落";
    }
}

std::u16string Text(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string();
}

std::string Utf8(const std::u16string& text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c == u'\n')
            continue;
        if (c < 0x80) {
            bytes += char(c);
        } else if (c < 0x800) {
            bytes += char(0xC0 | (c >> 6));
            bytes += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += char(0xE0 | (c >> 12));
            bytes += char(0x80 | ((c >> 6) & 0x3F));
            bytes += char(0x80 | (c & 0x3F));
        } else {
            bytes += char(0xF0 | (c >> 18));
            bytes += char(0x80 | ((c >> 12) & 0x3F));
            bytes += char(0x80 | ((c >> 6) & 0x3F));
            bytes += char(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

void Log(const char* call, const std::u16string& document = std::u16string())
{
    const char* path = std::getenv("LABELDESIGNER_TEST_PLUGIN_LOG");
    if (path == nullptr || *path == '\0')
        return;
    if (std::FILE* file = std::fopen(path, "a")) {
        const std::string line = Utf8(Name()) + "|" + call + "|" + Utf8(document) + "\n";
        std::fwrite(line.data(), 1, line.size(), file);
        std::fclose(file);
    }
}

HRESULT Return(const std::u16string& text, BSTR* out)
{
    *out = SysAllocStringLen(text.data(), uint32_t(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

std::u16string Number(int n)
{
    std::u16string digits;
    do {
        digits.insert(digits.begin(), char16_t(u'0' + n % 10));
        n /= 10;
    } while (n > 0);
    return digits;
}

// The value of attribute Name in the first tag of the document that carries it.
std::u16string Attribute(const std::u16string& document, const std::u16string& name)
{
    const std::u16string key = u" " + name + u"=\"";
    const size_t at = document.find(key);
    if (at == std::u16string::npos)
        return {};
    const size_t start = at + key.size();
    return document.substr(start, document.find(u'"', start) - start);
}

std::u16string Album(const std::u16string& title, const std::u16string& source, int tracks)
{
    std::u16string album = u"<album title=\"" + title + u"\" artist=\"アーティスト\" genre=\"Rock\" source=\"" + source + u"\">";
    for (int t = 1; t <= tracks; ++t)
        album += u"<track title=\"曲" + Number(t) + u"\" time=\"3:0" + Number(t % 10) + u"\" artist=\"歌手" + Number(t) + u"\"/>";
    return album + u"</album>";
}

std::u16string ImportResult(const std::u16string& parameters)
{
    const std::u16string server = Attribute(parameters, u"dataServer");
    const std::u16string source = Name() + (server.empty() ? u"" : u" - " + server);
    std::u16string result = u"<result>";
    if (Variant == 2) {
        result += Album(u"一枚目 &lt;&amp;&gt;", source, 3);
        result += Album(u"二枚目", source, 1);
    } else if (Variant == 11) {
        for (int a = 1; a <= 10; ++a)
            result += Album(u"アルバム" + Number(a), source, 20);
    } else if (Variant != 5) {
        result += Album(server.empty() ? std::u16string(Name()) : server, source, 2);
    }
    return result + u"</result>";
}

#if TEST_PLUGIN_VARIANT == 9
class TPage : public TUnknownObject<ImPropertyPage> {
public:
    TPage() : FWindow(new QWidget)
    {
        auto* button = new QPushButton(QStringLiteral("&X 試験"), FWindow);
        button->setObjectName(QStringLiteral("btnTest"));
        button->setGeometry(8, 8, 120, 28);
        QObject::connect(button, &QPushButton::clicked, [] { Log("Shortcut"); });
    }
    ~TPage() override
    {
        Log("PageFreed");
        delete FWindow.data();
    }
    HRESULT GetWindow(HWND* wnd) override
    {
        *wnd = FWindow.data();
        return S_OK;
    }
    HRESULT Activate() override { return Log("Activate"), S_OK; }
    HRESULT Deactivate() override { return Log("Deactivate"), S_OK; }
    HRESULT Apply() override { return Log("Apply"), S_OK; }
    HRESULT GetSize(int32_t* width, int32_t* height) override
    {
        *width = 700;
        *height = 520;
        return S_OK;
    }

private:
    QPointer<QWidget> FWindow;
};
#endif

template <class I>
class TMusicServer : public TServer<I> {
public:
    HRESULT GetSettingsPage(ImPropertyPage** page) override
    {
        Log("GetSettingsPage");
        *page = nullptr;
#if TEST_PLUGIN_VARIANT == 9
        if (!FPage) {
            FPage = new TPage;
            FPage->AddRef();
        }
        FPage->AddRef();
        *page = FPage;
#endif
        return S_OK;
    }
    HRESULT GetInfo(BSTR* info) override
    {
        Log("GetInfo");
        std::u16string text = u"<info name=\"" + std::u16string(Name()) + u"\">";
        if (Variant == 1)
            for (int s = 1; s <= 3; ++s)
                text += u"<dataServer name=\"server" + Number(s) + u"\"/>";
        return Return(text + u"</info>", info);
    }
    HRESULT CheckParams(const char16_t* parameters, int32_t* ok) override
    {
        Log("CheckParams", Text(parameters));
        *ok = Variant == 3 || Variant == 8 ? 0 : 1;
        return S_OK;
    }
    HRESULT Finish() override { return Log("Finish"), S_OK; }

#if TEST_PLUGIN_VARIANT == 9
    ~TMusicServer() override
    {
        if (FPage)
            FPage->Release();
    }

private:
    TPage* FPage = nullptr;
#endif
};

class TImporter : public TMusicServer<ImMusicDataImporter> {
public:
    HRESULT ImportData(const char16_t* parameters, ImStatusHost* status, BSTR* result) override
    {
        Log("ImportData", Text(parameters));
        *result = nullptr;
        if (Variant == 4) {
            status->SetStatus(u"接続に失敗しました");
            return E_FAIL;
        }
        if (Variant == 5)
            for (int round = 0; !FCancelled && round < 100000; ++round)
                status->SetStatus(u"待っています");
        if (Variant == 6)
            return Return(u"<result><album title=\"", result);
        return Return(ImportResult(Text(parameters)), result);
    }
    HRESULT Cancel() override
    {
        Log("Cancel");
        FCancelled = true;
        return S_OK;
    }

private:
    bool FCancelled = false;
};

class TExporter : public TMusicServer<ImMusicDataExporter> {
public:
    HRESULT RegisterData(const char16_t* parameters, ImStatusHost* status, int32_t* registered) override
    {
        Log("RegisterData", Text(parameters));
        status->SetStatus(u"登録しています");
        *registered = 1;
        return Variant == 12 ? E_FAIL : S_OK;
    }
};

// Announced under the importer category, but answers no importer interface.
class TNoInterface : public TServer<IVQServerV1> {};

class TRegistry : public TServer<IVQComponentRegistry> {
public:
    HRESULT GetCount(int32_t* count) override
    {
        *count = Variant == 10 ? 2 : 1;
        return S_OK;
    }
    HRESULT GetClassID(int32_t index, TGUID* clsid) override
    {
        *clsid = Variant == 10 && index == 0 ? BrokenClass : ServerClass;
        return S_OK;
    }
    HRESULT GetCategory(int32_t, TGUID* category) override
    {
        *category = IsExporter ? CATID_MusicDataExporters : CATID_MusicDataImporters;
        return S_OK;
    }
    HRESULT GetName(int32_t, BSTR* name) override { return Return(Name(), name); }
};

IUnknown* Create(const TGUID& clsid)
{
    if (clsid == IVQComponentRegistry::CLSID)
        return static_cast<IVQComponentRegistry*>(new TRegistry);
    if (Variant == 10)
        return static_cast<IVQServerV1*>(new TNoInterface);
    if (IsExporter)
        return static_cast<ImMusicDataExporter*>(new TExporter);
    return static_cast<ImMusicDataImporter*>(new TImporter);
}

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const TGUID& clsid, const TGUID& iid,
                                                                            void** out)
{
    return testplugin::AnswerClassObject(clsid, iid, out, clsid == IVQComponentRegistry::CLSID || clsid == ServerClass,
                                         Create);
}
