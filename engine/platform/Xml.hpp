#pragma once
// Reading small XML documents (the promotion feeds): elements selected by a path of names from
// the root ("games/game"), single children by name, inner text, and attributes read as signed
// 16-bit whole numbers. Outside text is never trusted: a document that is not well-formed, a
// missing element or attribute, or a number out of range comes back as an error text.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace candy {

// An element of a loaded document, or none (valid() false). Lives as long as its document.
class XmlNode {
  public:
    XmlNode() = default;
    bool valid() const { return node_ != nullptr; }
    std::string name() const;
    // The first child element of that name, or none.
    XmlNode child(std::string_view name) const;
    // The text directly inside the element ("" when none).
    std::string text() const;
    bool hasAttribute(std::string_view name) const;
    // The attribute as a whole number from -32768 to 32767 (spaces around it allowed); none,
    // with `error` saying why, when it is missing or is anything else.
    std::optional<std::int16_t> attributeInt16(std::string_view name, std::string* error = nullptr) const;

  private:
    friend class XmlDocument;
    explicit XmlNode(pugi::xml_node_struct* node) : node_(node) {}
    pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
  public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Replaces the document with one read from text; false, with `error` saying what is wrong
    // and where, when the text is not a well-formed document.
    bool load(std::string_view text, std::string* error = nullptr);
    // The elements reached from the top by the names of `path` ("games/count"), in document order.
    std::vector<XmlNode> select(std::string_view path) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Reads text as a signed 16-bit whole number (spaces around it allowed); none when it is not one.
std::optional<std::int16_t> parseInt16(std::string_view text);

} // namespace candy
