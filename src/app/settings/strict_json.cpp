/*
 * Parses JSON text into an ordered document, giving nullopt when the text is malformed, repeats a
 * key within one object or has more after the first value. The library's parser sends events to a
 * builder, which keeps a stack of the containers still open and places each value in the innermost
 * one. A handler that returns false stops the parse. The top-level value may be of any JSON type,
 * so callers check for an object themselves.
 */
#include "app/settings/strict_json.h"

#include <vector>

#include <nlohmann/json.hpp>

namespace quorvel {
namespace {

using json = nlohmann::ordered_json;

// Builds the document like the library's own DOM parser, but refuses a repeated key.
class StrictBuilder : public nlohmann::json_sax<json> {
 public:
  json root;

  bool null() override { return put(nullptr); }
  bool boolean(bool v) override { return put(v); }
  bool number_integer(number_integer_t v) override { return put(v); }
  bool number_unsigned(number_unsigned_t v) override { return put(v); }
  bool number_float(number_float_t v, const string_t&) override { return put(v); }
  bool string(string_t& v) override { return put(v); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return open(json::object()); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_array() override { return close(); }
  bool key(string_t& k) override {
    json* object = stack_.back();
    // Keys arrive with escapes already decoded, so two spellings of one key count as repeated. The
    // same key in different objects is accepted, because just the innermost open object is
    // searched.
    if (object->contains(k)) return false;
    pending_key_ = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // Returns the address of the value inside the tree, not of the argument, so that open() can
  // stack it. For {"a":[1]} the object becomes root, the array goes under "a", and 1 is appended
  // to that array.
  json* place(json&& value) {
    if (stack_.empty()) {
      root = std::move(value);
      return &root;
    }
    json* parent = stack_.back();
    if (parent->is_array()) {
      parent->push_back(std::move(value));
      return &parent->back();
    }
    // The pending key is used up here before a nested object can overwrite it with its own keys.
    json& slot = (*parent)[pending_key_];
    slot = std::move(value);
    return &slot;
  }
  bool put(json value) {
    place(std::move(value));
    return true;
  }
  bool open(json container) {
    // The container is placed while its parent is still on top of the stack, and becomes the top
    // itself afterwards.
    stack_.push_back(place(std::move(container)));
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  // Points into root. A parent gains no further element while a child container is open, so growth
  // of its storage cannot leave the child's pointer dangling.
  std::vector<json*> stack_;
  std::string pending_key_;
};

}  // namespace

std::optional<json> parse_strict_json(std::string_view text) {
  StrictBuilder builder;
  bool ok = false;
  try {
    // The last argument demands that the whole text is consumed, so `{"onboarded":true} {}` is
    // refused.
    ok = json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) return std::nullopt;
  // The explicit move is needed because root is a member: without it the whole tree would be
  // copied.
  return std::move(builder.root);
}

}  // namespace quorvel
