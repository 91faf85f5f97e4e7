// The class database. Each behaviour (and each engine component a scene or scenario names)
// registers once: its class name, its commands (public methods bound to buttons, with an argument
// that is none, int, float, string or object), its fields (numbers, bools, strings, object and
// component references, arrays of them, nested records) and the sequences it can start by name.
// Scene builders bind buttons through it, the scenario runner calls and reads through it.
//
//   REGISTER_CLASS(Door, "Door") {
//       b.command("Open", &Door::Open);          // void()
//       b.command("SetFloor", &Door::SetFloor);  // void(int)
//       b.field("speed", &Door::speed);
//       b.field("panels", &Door::panels);        // std::vector<Ref<GameObject>>
//       b.sequence("Cycle", &Door::Cycle);       // Sequence()
//   }
//
// A nested record declares its fields with a static member:
//   struct Stop { Ref<GameObject> marker; float wait = 0;
//                 static void describe(engine::RecordBuilder<Stop>& r) { r.field("marker", ...); }
//                 };
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"

namespace engine {

// ------------------------------------------------------------------ commands

enum class ArgKind { none, integer, real, string, object };

struct CommandArg {
    ArgKind kind = ArgKind::none;
    std::int64_t integer = 0;
    double real = 0;
    std::string string;
    GameObject* object = nullptr;
};

struct CommandInfo {
    std::string name;
    ArgKind arg = ArgKind::none;
    std::function<void(Component&, const CommandArg&)> call;
};

struct SequenceInfo {
    std::string name;
    std::function<Sequence(Component&)> make;
};

// ------------------------------------------------------------------ fields

enum class FieldKind { number, boolean, string, object, component, array, record };

struct RecordInfo;

// How to read and write one C++ type held in a field.
struct FieldType {
    FieldKind kind;
    double (*get_number)(const void*) = nullptr;
    void (*set_number)(void*, double) = nullptr;
    bool (*get_bool)(const void*) = nullptr;
    void (*set_bool)(void*, bool) = nullptr;
    std::string (*get_string)(const void*) = nullptr;
    void (*set_string)(void*, std::string_view) = nullptr;
    // Object and component references: the object (a component names its object), or nullptr.
    GameObject* (*get_object)(const void*) = nullptr;
    // Points the reference at `object` (a component reference takes that object's component);
    // false when the object has no such component.
    bool (*set_object)(void*, GameObject*) = nullptr;
    // Numbers: the range the field's type holds, and whether it holds whole numbers only.
    double lowest = 0;
    double highest = 0;
    bool whole = false;
    std::size_t (*size)(const void*) = nullptr;
    void* (*element)(void*, std::size_t) = nullptr;
    const FieldType* element_type = nullptr;
    const RecordInfo* (*record)() = nullptr;
};

struct FieldInfo {
    std::string name;
    const FieldType* type;
    std::function<void*(void*)> address;  // from the owner (T* as void*) to the field
};

struct RecordInfo {
    std::vector<FieldInfo> fields;
    const FieldInfo* find(std::string_view name) const;
};

// A view of one live field, element or nested field.
class FieldRef {
public:
    FieldRef() = default;
    FieldRef(void* address, const FieldType* type) : address_(address), type_(type) {}
    explicit operator bool() const { return address_ != nullptr; }
    FieldKind kind() const { return type_->kind; }
    const FieldType& type() const { return *type_; }
    void* address() const { return address_; }

    double number() const { return type_->get_number(address_); }
    bool boolean() const { return type_->get_bool(address_); }
    std::string string() const { return type_->get_string(address_); }
    GameObject* object() const { return type_->get_object(address_); }
    std::size_t size() const { return type_->size(address_); }
    FieldRef element(std::size_t i) const;  // empty when out of range
    FieldRef member(std::string_view name) const;

    // Reads the field as text ("3", "0.5", "true", a string, an object path, "null").
    std::string to_text() const;
    // Writes a value given as text; returns an error message, empty on success.
    std::string assign(std::string_view text, GameObject* object_value = nullptr) const;

private:
    void* address_ = nullptr;
    const FieldType* type_ = nullptr;
};

template <class T>
const FieldType* field_type();

template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}
    template <class M>
    RecordBuilder& field(std::string name, M R::*member) {
        info_.fields.push_back({std::move(name), field_type<M>(), [member](void* owner) -> void* {
                                    return &(static_cast<R*>(owner)->*member);
                                }});
        return *this;
    }

private:
    RecordInfo& info_;
};

template <class T>
concept Record = requires(RecordBuilder<T>& b) {
    T::describe(b);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using element = T;
};

template <class T>
const FieldType* field_type() {
    static const FieldType type = [] {
        FieldType t{FieldKind::number};
        if constexpr (std::is_same_v<T, bool>) {
            t.kind = FieldKind::boolean;
            t.get_bool = [](const void* p) { return *static_cast<const bool*>(p); };
            t.set_bool = [](void* p, bool v) { *static_cast<bool*>(p) = v; };
        } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            t.kind = FieldKind::number;
            t.get_number = [](const void* p) { return double(*static_cast<const T*>(p)); };
            t.set_number = [](void* p, double v) { *static_cast<T*>(p) = T(v); };
            using Held = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                                     std::type_identity<T>>::type;
            t.lowest = double(std::numeric_limits<Held>::lowest());
            t.highest = double(std::numeric_limits<Held>::max());
            t.whole = std::is_integral_v<Held>;
        } else if constexpr (std::is_same_v<T, std::string>) {
            t.kind = FieldKind::string;
            t.get_string = [](const void* p) { return *static_cast<const std::string*>(p); };
            t.set_string = [](void* p, std::string_view v) {
                *static_cast<std::string*>(p) = std::string(v);
            };
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::target;
            if constexpr (std::is_same_v<Target, GameObject>) {
                t.kind = FieldKind::object;
                t.get_object = [](const void* p) { return static_cast<const T*>(p)->get(); };
                t.set_object = [](void* p, GameObject* o) {
                    *static_cast<T*>(p) = T(o);
                    return true;
                };
            } else {
                t.kind = FieldKind::component;
                t.get_object = [](const void* p) -> GameObject* {
                    Target* c = static_cast<const T*>(p)->get();
                    return c ? &c->game_object() : nullptr;
                };
                t.set_object = [](void* p, GameObject* o) {
                    Target* c = o ? o->get_component<Target>() : nullptr;
                    *static_cast<T*>(p) = T(c);
                    return c != nullptr || o == nullptr;
                };
            }
        } else if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::element;
            t.kind = FieldKind::array;
            t.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
            t.element = [](void* p, std::size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
            t.element_type = field_type<E>();
        } else if constexpr (Record<T>) {
            t.kind = FieldKind::record;
            t.record = [] {
                static const RecordInfo info = [] {
                    RecordInfo r;
                    RecordBuilder<T> b(r);
                    T::describe(b);
                    return r;
                }();
                return &info;
            };
        } else {
            static_assert(sizeof(T) == 0, "this field type cannot be registered");
        }
        return t;
    }();
    return &type;
}

// ------------------------------------------------------------------ classes

struct ClassInfo {
    std::string name;
    std::vector<std::string> also;  // base-class names it answers to ("Collider")
    std::type_index type = typeid(void);
    void* (*self)(Component&) = nullptr;  // the component as the registered type, as void*
    std::vector<CommandInfo> commands;
    std::vector<FieldInfo> fields;
    std::vector<SequenceInfo> sequences;
    // Which of fixed_update, update and late_update the class has of its own: a behaviour joins
    // only the frame loop's passes of those.
    bool fixed_hook = true, update_hook = true, late_hook = true;
    bool frame_hooks() const { return fixed_hook || update_hook || late_hook; }

    const CommandInfo* find_command(std::string_view name) const;
    const FieldInfo* find_field(std::string_view name) const;
    const SequenceInfo* find_sequence(std::string_view name) const;
    bool answers_to(std::string_view name) const;
};

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // Also found under a base-class name.
    ClassBuilder& also(std::string name) {
        info_.also.push_back(std::move(name));
        return *this;
    }

    // `member` may be a field of a base the class inherits its fields from.
    template <class M, class Owner>
    requires std::is_base_of_v<Owner, T> ClassBuilder& field(std::string name, M Owner::*member) {
        info_.fields.push_back({std::move(name), field_type<M>(), [member](void* owner) -> void* {
                                    return &(static_cast<T*>(owner)->*member);
                                }});
        return *this;
    }

    // A process-wide value of the class (a static field), read and written like a field.
    template <class M>
    ClassBuilder& static_field(std::string name, M* address) {
        info_.fields.push_back(
            {std::move(name), field_type<M>(), [address](void*) -> void* { return address; }});
        return *this;
    }

    template <class Base, class R>
    ClassBuilder& command(std::string name, R (Base::*method)()) {
        info_.commands.push_back(
            {std::move(name), ArgKind::none,
             [method](Component& self, const CommandArg&) { (cast(self).*method)(); }});
        return *this;
    }

    template <class Base, class R, class A>
    ClassBuilder& command(std::string name, R (Base::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        CommandInfo c;
        c.name = std::move(name);
        if constexpr (std::is_same_v<Arg, bool> || std::is_integral_v<Arg>) {
            c.arg = ArgKind::integer;
            c.call = [method](Component& self, const CommandArg& a) {
                (cast(self).*method)(Arg(a.integer));
            };
        } else if constexpr (std::is_floating_point_v<Arg>) {
            c.arg = ArgKind::real;
            c.call = [method](Component& self, const CommandArg& a) {
                (cast(self).*method)(Arg(a.real));
            };
        } else if constexpr (std::is_constructible_v<Arg, const std::string&>) {
            c.arg = ArgKind::string;
            c.call = [method](Component& self, const CommandArg& a) {
                (cast(self).*method)(Arg(a.string));
            };
        } else {
            static_assert(std::is_constructible_v<Arg, GameObject*>,
                          "a command argument is an int, a float, a string or an object");
            c.arg = ArgKind::object;
            c.call = [method](Component& self, const CommandArg& a) {
                (cast(self).*method)(Arg(a.object));
            };
        }
        info_.commands.push_back(std::move(c));
        return *this;
    }

    template <class Base>
    ClassBuilder& sequence(std::string name, Sequence (Base::*method)()) {
        info_.sequences.push_back(
            {std::move(name), [method](Component& self) { return (cast(self).*method)(); }});
        return *this;
    }

    static T& cast(Component& c) { return static_cast<T&>(c); }

private:
    ClassInfo& info_;
};

class Registry {
public:
    static Registry& instance();

    template <class T>
    bool add(std::string name, void (*bind)(ClassBuilder<T>&)) {
        static_assert(std::is_base_of_v<Component, T>);
        ClassInfo& info = insert(std::move(name), typeid(T));
        info.self = [](Component& c) -> void* { return static_cast<T*>(&c); };
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            using Hook = void (Behaviour::*)();
            info.fixed_hook = !std::is_same_v<decltype(&T::fixed_update), Hook>;
            info.update_hook = !std::is_same_v<decltype(&T::update), Hook>;
            info.late_hook = !std::is_same_v<decltype(&T::late_update), Hook>;
        }
        ClassBuilder<T> builder(info);
        bind(builder);
        return true;
    }

    const ClassInfo* find(const std::type_info& type) const;
    const ClassInfo* find(std::string_view name) const;
    // The registered class of a live component, walking nothing: exact dynamic type only.
    const ClassInfo* of(const Component& component) const { return find(typeid(component)); }
    std::vector<const ClassInfo*> classes() const;

private:
    ClassInfo& insert(std::string name, std::type_index type);
    std::map<std::type_index, std::unique_ptr<ClassInfo>> by_type_;
    std::map<std::string, ClassInfo*, std::less<>> by_name_;
};

// Resolves "field", "field[i]", "field[i].sub[j]" on a live component of a registered class.
// On failure returns an empty FieldRef and sets `error`.
FieldRef resolve_field(Component& component, std::string_view path, std::string& error);

// Calls a registered command; returns an error message, empty on success. Runs guarded.
std::string invoke_command(Component& component, std::string_view command, const CommandArg& arg);

}  // namespace engine

#define REGISTER_CLASS(Type, Name)                                    \
    static void bind_##Type(::engine::ClassBuilder<Type>& b);         \
    [[maybe_unused]] static const bool registered_##Type =            \
        ::engine::Registry::instance().add<Type>(Name, &bind_##Type); \
    static void bind_##Type([[maybe_unused]] ::engine::ClassBuilder<Type>& b)
