/*
 * Parses JSON text into an ordered document under limits on depth and on members per object,
 * refusing or replacing repeated keys. The library's parser calls the builder as it reads; a
 * container is put in place when it opens and stays on a stack until it closes, so each value goes
 * straight into the innermost one. A callback that returns false ends the parse, and
 * read_bounded_json then returns the recorded fault in place of a document.
 */
#include "platform/json/bounded_json.h"

#include <cmath>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

using json = nlohmann::ordered_json;

// Builds the document as the library's own reader does, but appends each member without
// searching the object: an open object keeps its keys in a hash table, which also finds repeats.
class BoundedBuilder final : public nlohmann::json_sax<json> {
 public:
  BoundedBuilder(RepeatedKeys repeated, JsonBounds bounds) : repeated_(repeated), bounds_(bounds) {}

  json root;
  // Starts as malformed so that a failure which never reaches stop, such as an exception, still
  // has a fault to report.
  JsonFault fault = JsonFault::malformed;

  bool null() override { return put(nullptr); }
  bool boolean(bool v) override { return put(v); }
  bool number_integer(number_integer_t v) override { return put(v); }
  bool number_unsigned(number_unsigned_t v) override { return put(v); }
  // A number too large for a double (1e999) reads as infinity, which no JSON text can name.
  bool number_float(number_float_t v, const string_t&) override {
    return std::isfinite(v) ? put(v) : stop(JsonFault::malformed);
  }
  bool string(string_t& v) override { return put(std::move(v)); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return open(json::object()); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_array() override { return close(); }
  bool key(string_t& k) override {
    Open& object = stack_.back();
    // The size before appending is the new member's index. In {"a":1,"b":2,"a":3}, a gets 0 and b
    // gets 1; the second a finds 0, so unless repeats are refused the result is {"a":3,"b":2}.
    const auto [seen, fresh] = object.keys.try_emplace(k, object.container->size());
    if (!fresh) {
      if (repeated_ == RepeatedKeys::refused) return stop(JsonFault::repeated_key);
      slot_ = seen->second;
    } else {
      // The new key is already counted: with a bound of 2 the third distinct key stops the parse,
      // while a repeat adds nothing.
      if (object.keys.size() > bounds_.max_members) return stop(JsonFault::too_many_members);
      slot_ = kAppend;
    }
    pending_key_ = std::move(k);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return stop(JsonFault::malformed);
  }

 private:
  static constexpr size_t kAppend = static_cast<size_t>(-1);

  struct Open {
    // Stays valid while open: the parent gains no member until this container closes, so its
    // storage does not move.
    json* container;
    std::unordered_map<std::string, size_t> keys{};  // objects only: each key's place
  };

  json* place(json&& value) {
    if (stack_.empty()) {
      root = std::move(value);
      return &root;
    }
    json* parent = stack_.back().container;
    if (parent->is_array()) {
      parent->push_back(std::move(value));
      return &parent->back();
    }
    auto& members = parent->get_ref<json::object_t&>();
    // slot_ still belongs to this value: the keys of a nested object change it only after that
    // object has been placed.
    if (slot_ != kAppend) {
      json& replaced = std::next(members.begin(), static_cast<std::ptrdiff_t>(slot_))->second;
      replaced = std::move(value);
      return &replaced;
    }
    // The vector's own append: the ordered map's would search every key first.
    members.json::object_t::Container::emplace_back(std::move(pending_key_), std::move(value));
    return &members.back().second;
  }
  bool put(json value) {
    place(std::move(value));
    return true;
  }
  bool open(json container) {
    // With a bound of 2, [[1]] passes and [[[1]]] stops at the third bracket.
    if (stack_.size() >= bounds_.max_depth) return stop(JsonFault::too_deep);
    stack_.push_back(Open{place(std::move(container))});
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }
  bool stop(JsonFault why) {
    fault = why;
    return false;
  }

  const RepeatedKeys repeated_;
  const JsonBounds bounds_;
  std::vector<Open> stack_;
  std::string pending_key_;
  size_t slot_ = kAppend;
};

}  // namespace

JsonReading read_bounded_json(std::string_view text, RepeatedKeys repeated, JsonBounds bounds) {
  BoundedBuilder builder(repeated, bounds);
  bool read = false;
  try {
    // The last argument makes text after the value an error, so 1 2 is malformed.
    read = json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
  } catch (const std::exception&) {
    read = false;
  }
  if (!read) return JsonReading{std::nullopt, builder.fault};
  return JsonReading{std::move(builder.root)};
}

std::string_view json_fault_text(JsonFault fault) {
  switch (fault) {
    case JsonFault::malformed:
      return "not one JSON value";
    case JsonFault::too_deep:
      return "nested deeper than the bound";
    case JsonFault::too_many_members:
      return "an object with more members than the bound";
    case JsonFault::repeated_key:
      return "a key repeated within one object";
  }
  return "not one JSON value";
}

}  // namespace quorvel
