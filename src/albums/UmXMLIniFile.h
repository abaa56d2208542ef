#pragma once
// An ini-file view of an XML document: a section is an element (the document element at
// the top), reached by a path of plain element names separated by "\" (a leading "\"
// starts at the document), and its values are the element's attributes. New elements
// follow a line feed, so a saved file shows one element per line. Files are Shift_JIS.
//
// Every operation answers an HRESULT: S_OK, or E_FAIL when the step fails (E_POINTER for
// a missing argument); OleCheck turns a failure into an exception. Sections and lists hold
// their nodes, and so their document, while a reference holds them.

#include "platform/core/Guid.h"
#include "platform/core/Interface.h"
#include "platform/text/DateTime.h"

#include <QDomNode>
#include <QString>

#include <cstdint>
#include <vector>

class ImXMLIniSectionList;

class ImXMLIniSection : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{C1623997-BCE0-46EA-9755-75682EDD6D15}");

    // The section at Path, its missing elements created.
    virtual vcl::HRESULT OpenSection(const QString& path, vcl::TIntf<ImXMLIniSection>& section) = 0;
    // The child elements named Name.
    virtual vcl::HRESULT Sections(const QString& name, vcl::TIntf<ImXMLIniSectionList>& list) = 0;
    virtual vcl::HRESULT GetName(QString& name) = 0;
    virtual vcl::HRESULT GetNode(QDomNode& node) = 0;
    // The text of the node and everything below it.
    virtual vcl::HRESULT GetText(QString& text) = 0;
    // Replaces the node's children with one text.
    virtual vcl::HRESULT SetText(const QString& value) = 0;
    // The typed readers answer Default for a missing or empty attribute and for a text that
    // does not convert.
    virtual vcl::HRESULT ReadString(const QString& name, const QString& defaultValue, QString& value) = 0;
    virtual vcl::HRESULT WriteString(const QString& name, const QString& value) = 0;
    virtual vcl::HRESULT ReadInteger(const QString& name, int32_t defaultValue, int32_t& value) = 0;
    virtual vcl::HRESULT WriteInteger(const QString& name, int32_t value) = 0;
    // Any integer but 0 is true; written as 1 and 0.
    virtual vcl::HRESULT ReadBool(const QString& name, bool defaultValue, bool& value) = 0;
    virtual vcl::HRESULT WriteBool(const QString& name, bool value) = 0;
    // Dates "yyyy/mm/dd", times "hh:nn:ss", both separated by a blank.
    virtual vcl::HRESULT ReadDate(const QString& name, vcl::TDateTime defaultValue, vcl::TDateTime& value) = 0;
    virtual vcl::HRESULT WriteDate(const QString& name, vcl::TDateTime value) = 0;
    virtual vcl::HRESULT ReadDateTime(const QString& name, vcl::TDateTime defaultValue, vcl::TDateTime& value) = 0;
    virtual vcl::HRESULT WriteDateTime(const QString& name, vcl::TDateTime value) = 0;
    virtual vcl::HRESULT ReadFloat(const QString& name, double defaultValue, double& value) = 0;
    virtual vcl::HRESULT WriteFloat(const QString& name, double value) = 0;
    virtual vcl::HRESULT ReadTime(const QString& name, vcl::TDateTime defaultValue, vcl::TDateTime& value) = 0;
    virtual vcl::HRESULT WriteTime(const QString& name, vcl::TDateTime value) = 0;
    // No child node and no attribute.
    virtual vcl::HRESULT IsEmpty(bool& empty) = 0;
    // Removes every child node and attribute.
    virtual vcl::HRESULT Clear() = 0;
    virtual vcl::HRESULT ValueExists(const QString& name, bool& exists) = 0;
    virtual vcl::HRESULT DeleteValue(const QString& name) = 0;
    // Every attribute name followed by CR LF.
    virtual vcl::HRESULT GetValueNames(QString& names) = 0;
    // Creates nothing.
    virtual vcl::HRESULT SectionExists(const QString& path, bool& exists) = 0;
    virtual vcl::HRESULT EraseSection(const QString& path) = 0;
    // Appends deep copies of Node's children, in order, and copies Node's attributes.
    virtual vcl::HRESULT Assign(const QDomNode& node) = 0;
};

// A section over the document element that also loads and saves its document.
class ImXMLIniFile : public ImXMLIniSection {
public:
    static constexpr vcl::TGUID IID = ImXMLIniSection::IID;

    // The document of the file (by its declaration's encoding; Shift_JIS when it names
    // none); a missing file changes nothing. A document without an element gets "root".
    virtual vcl::HRESULT LoadFromFile(const QString& fileName) = 0;
    // The document with its declaration's encoding set to Shift_JIS, written in CP932;
    // a character CP932 lacks is written as a character reference.
    virtual vcl::HRESULT SaveToFile(const QString& fileName) = 0;
};

class ImXMLIniSectionList : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{F146F9C8-A3D3-4027-96B3-54CF57682B59}");

    virtual vcl::HRESULT GetCount(int32_t& count) = 0;
    virtual vcl::HRESULT GetItem(int32_t index, vcl::TIntf<ImXMLIniSection>& section) = 0;
    // Appends a line feed and a new element of the list's name to the parent.
    virtual vcl::HRESULT Add(vcl::TIntf<ImXMLIniSection>& section) = 0;
    virtual vcl::HRESULT Delete(int32_t index) = 0;
};

// A new document holding only its element "root".
vcl::TIntf<ImXMLIniFile> CreateXMLIniFile();

// Shorthands that raise EOleSysError on a failure: an attribute's text ("" when missing),
// and the child sections named Name, in document order.
QString ReadXMLString(ImXMLIniSection& section, const QString& name);
std::vector<vcl::TIntf<ImXMLIniSection>> ChildSections(ImXMLIniSection& section, const QString& name);
