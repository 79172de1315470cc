/*
 * Reads small XML texts through pugixml and hands out light node handles that callers query for
 * names, children, text and 16-bit numbers. XmlDocument::load parses a text into a tree held
 * behind impl_, select walks that tree by element names, and the XmlNode methods look into the
 * elements it returns. A node is a bare pointer into the tree, so it must not be used after its
 * document is loaded again or destroyed.
 */
#include "engine/platform/Xml.hpp"

#include <pugixml.hpp>

#include <charconv>

namespace candy {

namespace {

pugi::xml_node wrap(pugi::xml_node_struct* node) {
    return pugi::xml_node(node);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

std::optional<std::int16_t> parseInt16(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-1" would lose its plus and be read as -1, since from_chars takes a
        // minus sign but no plus.
        if (!text.empty() && text.front() == '-') return std::nullopt; // "+-1"
    }
    if (text.empty()) return std::nullopt;
    std::int16_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12px" is caught by `end`; 40000
    // is caught by `ec` as out of range.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string XmlNode::name() const {
    return valid() ? wrap(node_).name() : "";
}

XmlNode XmlNode::child(std::string_view name) const {
    if (!valid()) return {};
    for (pugi::xml_node c : wrap(node_).children())
        if (c.type() == pugi::node_element && name == c.name()) return XmlNode(c.internal_object());
    return {};
}

std::string XmlNode::text() const {
    return valid() ? wrap(node_).text().get() : "";
}

bool XmlNode::hasAttribute(std::string_view name) const {
    if (!valid()) return false;
    for (pugi::xml_attribute a : wrap(node_).attributes())
        if (name == a.name()) return true;
    return false;
}

std::optional<std::int16_t> XmlNode::attributeInt16(std::string_view name, std::string* error) const {
    auto fail = [&](std::string text) -> std::optional<std::int16_t> {
        if (error) *error = std::move(text);
        return std::nullopt;
    };
    if (!valid()) return fail("no element");
    for (pugi::xml_attribute a : wrap(node_).attributes()) {
        if (name != a.name()) continue;
        if (auto value = parseInt16(a.value())) return value;
        return fail("<" + this->name() + "> attribute \"" + std::string(name) + "\" is \"" + a.value() +
                    "\", not a whole number from -32768 to 32767");
    }
    return fail("<" + this->name() + "> has no attribute \"" + std::string(name) + "\"");
}

struct XmlDocument::Impl {
    pugi::xml_document doc;
};

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;

bool XmlDocument::load(std::string_view text, std::string* error) {
    // Plain parsing: no entities beyond the standard five, nothing fetched, no processing of
    // document type declarations.
    const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    pugi::xml_parse_result result =
        impl_->doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (result) return true;
    // A failed parse can leave the elements read before the error; the reset makes select find
    // none of them. The previous document is gone by then as well.
    impl_->doc.reset();
    if (error) *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
    return false;
}

// Goes down one level of names at a time: for "games/game" the list holds the document, then the
// games elements, then each game inside them. An empty path gives the document node itself, and an
// empty name, as in "games//game", matches nothing.
std::vector<XmlNode> XmlDocument::select(std::string_view path) const {
    std::vector<pugi::xml_node> level{impl_->doc};
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        std::vector<pugi::xml_node> next;
        for (pugi::xml_node parent : level)
            for (pugi::xml_node c : parent.children())
                if (c.type() == pugi::node_element && name == c.name()) next.push_back(c);
        level = std::move(next);
    }
    std::vector<XmlNode> out;
    out.reserve(level.size());
    for (pugi::xml_node n : level)
        out.push_back(XmlNode(n.internal_object()));
    return out;
}

} // namespace candy
