/*
 * Turns text into reads, writes and calls on live components. A field path is walked into a
 * FieldRef, which pairs an address with a type table, and values are printed or assigned through
 * that pair. A command goes from class lookup through an argument check to a guarded call. Both
 * start from the process-wide registry, so a class must be inserted there before its components
 * can be used.
 */
#include "engine/core/registry.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/guard.h"

namespace engine {

namespace {

// Whole values print without a decimal point, so 3.0 gives "3"; the 1e15 bound also keeps the
// integer cast in range. The rest keep six significant digits, so 1234567.5 becomes "1.23457e+06".
std::string number_text(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15)
        return std::to_string(std::int64_t(v));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// The whole text must be one finite number: "3x", " 3", an empty string and "inf" all give
// nullopt.
std::optional<double> parse_number(std::string_view text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

}  // namespace

const FieldInfo* RecordInfo::find(std::string_view name) const {
    for (const FieldInfo& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

FieldRef FieldRef::element(std::size_t i) const {
    // The kind is tested first because the size function is null for types that are not arrays.
    if (type_->kind != FieldKind::array || i >= size()) return {};
    return {type_->element(address_, i), type_->element_type};
}

FieldRef FieldRef::member(std::string_view name) const {
    if (type_->kind != FieldKind::record) return {};
    const FieldInfo* f = type_->record()->find(name);
    return f ? FieldRef{f->address(address_), f->type} : FieldRef{};
}

std::string FieldRef::to_text() const {
    switch (type_->kind) {
        case FieldKind::number:
            return number_text(number());
        case FieldKind::boolean:
            return boolean() ? "true" : "false";
        case FieldKind::string:
            return string();
        case FieldKind::object:
        case FieldKind::component: {
            GameObject* o = object();
            // A destroyed target also prints "null", since Ref::get gives nullptr for it.
            return o ? o->path() : "null";
        }
        case FieldKind::array:
            return "[" + std::to_string(size()) + " elements]";
        case FieldKind::record:
            return "{record}";
    }
    return {};
}

// Numbers and bools are checked before they are stored, so a rejected text leaves the field as it
// was. For references the caller finds the object first; `text` then serves for messages and for
// "null", which clears the field.
std::string FieldRef::assign(std::string_view text, GameObject* object_value) const {
    switch (type_->kind) {
        case FieldKind::number: {
            auto v = parse_number(text);
            if (!v) return "'" + std::string(text) + "' is not a number";
            if (type_->whole && *v != std::floor(*v))
                return "'" + std::string(text) + "' is not a whole number";
            // A whole type's highest value may round up as a double: it is the first one out.
            bool above = type_->whole ? *v >= type_->highest + 1 : *v > type_->highest;
            // For a 32-bit int, 2147483647 passes and 2147483648 equals highest + 1 and fails. For
            // a signed 64-bit type, highest is already 2^63 as a double and adding 1 does not
            // change it, so >= turns away a value the cast could not hold.
            if (*v < type_->lowest || above)
                return "'" + std::string(text) + "' is out of range (" +
                       number_text(type_->lowest) + " to " + number_text(type_->highest) + ")";
            type_->set_number(address_, *v);
            return {};
        }
        case FieldKind::boolean:
            if (text == "true" || text == "1") {
                type_->set_bool(address_, true);
            } else if (text == "false" || text == "0") {
                type_->set_bool(address_, false);
            } else {
                return "'" + std::string(text) + "' is not true or false";
            }
            return {};
        case FieldKind::string:
            type_->set_string(address_, text);
            return {};
        case FieldKind::object:
        case FieldKind::component:
            if (!object_value && text != "null") return "no object '" + std::string(text) + "'";
            if (!type_->set_object(address_, object_value))
                return "'" + std::string(text) + "' has no component of the field's type";
            return {};
        case FieldKind::array:
        case FieldKind::record:
            return "a whole array or record cannot be set; name an element or a field";
    }
    return "unknown field kind";
}

const CommandInfo* ClassInfo::find_command(std::string_view n) const {
    for (const CommandInfo& c : commands)
        if (c.name == n) return &c;
    return nullptr;
}

const FieldInfo* ClassInfo::find_field(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const SequenceInfo* ClassInfo::find_sequence(std::string_view n) const {
    for (const SequenceInfo& s : sequences)
        if (s.name == n) return &s;
    return nullptr;
}

bool ClassInfo::answers_to(std::string_view n) const {
    if (name == n) return true;
    for (const std::string& a : also)
        if (a == n) return true;
    return false;
}

// The local static is built on first use, so REGISTER_CLASS initialisers can run in any order
// across source files.
Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

// Both keys are checked before anything changes. by_type_ owns the entry and by_name_ points to
// it; the entry is on the heap, so the returned reference stays valid as more classes are added.
ClassInfo& Registry::insert(std::string name, std::type_index type) {
    if (by_name_.count(name) || by_type_.count(type))
        throw std::logic_error("registry: class '" + name + "' is registered twice");
    auto info = std::make_unique<ClassInfo>();
    info->name = std::move(name);
    info->type = type;
    ClassInfo& ref = *info;
    by_name_[ref.name] = &ref;
    by_type_[type] = std::move(info);
    return ref;
}

const ClassInfo* Registry::find(const std::type_info& type) const {
    auto it = by_type_.find(std::type_index(type));
    return it == by_type_.end() ? nullptr : it->second.get();
}

// Matches the registered name alone; base-class names are tested by answers_to.
const ClassInfo* Registry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> Registry::classes() const {
    std::vector<const ClassInfo*> out;
    for (const auto& [name, info] : by_name_) out.push_back(info);
    return out;
}

// For "stops[1].wait" this finds the field "stops", steps to element 1, drops the dot, then finds
// the member "wait". The result points into live data, so it must not outlive the component or a
// resize of a vector on the path. `error` is left untouched on success.
FieldRef resolve_field(Component& component, std::string_view path, std::string& error) {
    const ClassInfo* info = Registry::instance().of(component);
    if (!info) {
        error = "the component's class is not registered";
        return {};
    }
    FieldRef at;
    bool first = true;
    std::string_view rest = path;
    while (!rest.empty()) {
        std::size_t end = rest.find_first_of(".[");
        std::string_view name = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
        if (first) {
            const FieldInfo* f = info->find_field(name);
            if (!f) {
                error = info->name + " has no field '" + std::string(name) + "'";
                return {};
            }
            // self() gives the address as the registered type, which the field's address function
            // casts back to; a plain Component pointer could differ under multiple inheritance.
            at = {f->address(info->self(component)), f->type};
            first = false;
        } else if (!name.empty()) {
            FieldRef next = at.member(name);
            if (!next) {
                error = "no field '" + std::string(name) + "' in " + std::string(path);
                return {};
            }
            at = next;
        }
        while (!rest.empty() && rest.front() == '[') {
            std::size_t close = rest.find(']');
            if (close == std::string_view::npos) {
                error = "unclosed index in " + std::string(path);
                return {};
            }
            std::size_t index = 0;
            // Parsing into an unsigned type refuses "-1", and an empty "[]" fails too.
            auto [p, ec] = std::from_chars(rest.data() + 1, rest.data() + close, index);
            if (ec != std::errc() || p != rest.data() + close) {
                error = "bad index in " + std::string(path);
                return {};
            }
            if (at.kind() != FieldKind::array) {
                error = std::string(path) + ": not an array";
                return {};
            }
            FieldRef next = at.element(index);
            if (!next) {
                error = std::string(path) + ": index " + std::to_string(index) +
                        " is out of range (size " + std::to_string(at.size()) + ")";
                return {};
            }
            at = next;
            rest = rest.substr(close + 1);
        }
        if (!rest.empty() && rest.front() == '.') rest = rest.substr(1);
    }
    if (first) error = "no field named";
    return first ? FieldRef{} : at;
}

// An empty result means the command was found and called, not that it succeeded: the outcome of
// guarded is not looked at.
std::string invoke_command(Component& component, std::string_view command, const CommandArg& arg) {
    const ClassInfo* info = Registry::instance().of(component);
    const CommandInfo* c = info ? info->find_command(command) : nullptr;
    if (!c)
        return std::string(info ? info->name : "component") + " has no command '" +
               std::string(command) + "'";
    // An integer is taken where a real is wanted, so 3 arrives as 3.0; no other mix of kinds
    // passes.
    if (c->arg != arg.kind && !(c->arg == ArgKind::real && arg.kind == ArgKind::integer)) {
        // Indexed by ArgKind, so the order must follow the enum.
        static constexpr const char* kinds[] = {"no argument", "an int", "a float", "a string",
                                                "an object"};
        return info->name + "." + c->name + " takes " + kinds[int(c->arg)];
    }
    CommandArg converted = arg;
    if (c->arg == ArgKind::real && arg.kind == ArgKind::integer)
        converted.real = double(arg.integer);
    guarded(info->name + "." + c->name, [&] { c->call(component, converted); });
    return {};
}

}  // namespace engine
