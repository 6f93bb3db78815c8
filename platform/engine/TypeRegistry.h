#pragma once
// The type registry: each component or record type lists its editor fields and callable methods
// once, in a static Reflect(TypeBuilder&) function. That one table drives loading from scenes and
// templates, copying on instantiate, reference resolution and calls by method name.
//
//   static void Reflect(Engine::TypeBuilder& t) {
//       Base::Reflect(t);
//       t.Field("moveSpeed", &Runner::moveSpeed);
//       t.Method("SwitchCam", &Runner::SwitchCam);
//   }
//
// Failures: field codecs throw, loaders catch, nothing else throws. A codec (FieldCodec<F>::Read,
// a type's from_json, an enumeration's table) throws when a value does not fit its field; the
// loader reading the document (ReadFields, the scene, template and data-asset readers) catches,
// logs the file and the field, and goes on with the rest. No exception leaves a loader, and no
// other engine code throws: failures elsewhere are answered with Result or a neutral value.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/engine/ComponentSearch.h"
#include "platform/engine/Debug.h"
#include "platform/engine/JsonMath.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Watched.h"

namespace Engine {

class Object;
class Component;
class Behaviour;
class GameObject;

// Resolves references while a document (scene, template, copied subtree) is read.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    // A scene object or component named by a reference value, or null. `want` checks the type.
    virtual Object* Resolve(const Json& ref, const std::function<Object*(GameObject*)>& pick) = 0;
    // The document being read, as messages name it ("scene GameScene", "Templates/Enemy").
    virtual const std::string& Source() const = 0;
};

// Writes references while a subtree is saved: inside the subtree by path, outside by identity.
class SaveContext {
  public:
    virtual ~SaveContext() = default;
    virtual Json Reference(const Object* target) = 0;
};

using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

struct FieldInfo {
    std::string name;
    std::function<void(void* holder, const Json& value, LoadContext& ctx)> read;
    std::function<void(const void* holder, Json& out, SaveContext& ctx)> write;
};

struct MethodInfo {
    std::string name;
    std::function<void(void* holder, const MethodArg& arg)> call;
};

struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<std::unique_ptr<Component>()> create;  // components only
    // Components that work only on an object with a rectangle transform (widgets): a type says
    // so with `static constexpr bool kNeedsRectTransform = true;`.
    bool needsRect = false;
    // The per-frame moments the type defines, called without a virtual lookup (the engine knows
    // the exact type of each component it made); null when the type does not define one.
    using Moment = void (*)(Behaviour*);
    Moment update = nullptr, lateUpdate = nullptr, fixedUpdate = nullptr;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    // Reads the members of `fields` present in `json`; unknown members are reported.
    void ReadFields(void* holder, const Json& json, LoadContext& ctx) const;
    Json WriteFields(const void* holder, SaveContext& ctx) const;
};

template <class F, class = void>
struct FieldCodec {
    static void Read(F& f, const Json& j, LoadContext&) {
        if constexpr (std::is_arithmetic_v<F>)
            f = JsonNumber<F>(j);
        else
            f = j.get<F>();
    }
    static void Write(const F& f, Json& j, SaveContext&) { j = f; }
};

// A watched value is read and written as the value it holds; a read tells its owner.
template <class T, class Owner>
struct FieldCodec<Watched<T, Owner>> {
    static void Read(Watched<T, Owner>& f, const Json& j, LoadContext& ctx) {
        T value{};
        FieldCodec<T>::Read(value, j, ctx);
        f = value;
    }
    static void Write(const Watched<T, Owner>& f, Json& j, SaveContext& ctx) {
        FieldCodec<T>::Write(f.value(), j, ctx);
    }
};

class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class C, class F>
    void Field(std::string name, F C::*member) {
        info_.fields.push_back(FieldInfo{std::move(name),
                                         [member](void* h, const Json& j, LoadContext& ctx) {
                                             FieldCodec<F>::Read(As<C>(h)->*member, j, ctx);
                                         },
                                         [member](const void* h, Json& out, SaveContext& ctx) {
                                             FieldCodec<F>::Write(
                                                 As<C>(const_cast<void*>(h))->*member, out, ctx);
                                         }});
    }

    // A bound call discards what the method returns.
    template <class C, class R>
    void Method(std::string name, R (C::*method)()) {
        AddMethod(std::move(name), [method](void* h, const MethodArg&) { (As<C>(h)->*method)(); });
    }
    template <class C, class R, class A>
    void Method(std::string name, R (C::*method)(A)) {
        using Arg = std::decay_t<A>;
        AddMethod(std::move(name), [method](void* h, const MethodArg& arg) {
            (As<C>(h)->*method)(ConvertArg<Arg>(arg));
        });
    }

    // An argument as the method takes it: numbers convert (a float the argument's whole-number
    // type cannot hold gives the default), anything else gives the default.
    template <class Arg>
    static Arg ConvertArg(const MethodArg& arg) {
        if (auto* v = std::get_if<Arg>(&arg)) return *v;
        if constexpr (std::is_arithmetic_v<Arg>) {
            if (auto* i = std::get_if<int>(&arg)) return static_cast<Arg>(*i);
            if (auto* f = std::get_if<float>(&arg)) {
                if constexpr (std::is_integral_v<Arg> && !std::is_same_v<Arg, bool>) {
                    try {
                        return JsonNumber<Arg>(Json(std::trunc(*f)));
                    } catch (const Json::exception&) {
                        return Arg{};
                    }
                }
                return static_cast<Arg>(*f);
            }
            if (auto* b = std::get_if<bool>(&arg)) return static_cast<Arg>(*b);
        }
        return Arg{};
    }

    // A holder is an engine object passed as HolderOf(object), or a plain record's own address.
    template <class C>
    static C* As(void* h) {
        if constexpr (std::is_base_of_v<Object, C>)
            return static_cast<C*>(static_cast<Object*>(h));
        else
            return static_cast<C*>(h);
    }

  private:
    void AddMethod(std::string name, std::function<void(void*, const MethodArg&)> fn) {
        for (auto& m : info_.methods)
            if (m.name == name) {
                m.call = std::move(fn);
                return;
            }
        info_.methods.push_back(MethodInfo{std::move(name), std::move(fn)});
    }
    TypeInfo& info_;
};

template <class T, class = void>
struct HasReflect : std::false_type {};
template <class T>
struct HasReflect<T, std::void_t<decltype(T::Reflect(std::declval<TypeBuilder&>()))>>
    : std::true_type {};

class TypeRegistry {
  public:
    // The table of T, built on first use from T::Reflect (empty when T has none).
    template <class T>
    static const TypeInfo* Of() {
        static const TypeInfo* info = Build<T>();
        return info;
    }

    // Makes a component type loadable by name from scenes and templates. A name belongs to the
    // first type registered under it: a second type is refused with an error line, so a scene
    // never loads a different class than the one it was written for. Registering the same type
    // again is harmless.
    template <class T>
    static bool Register(std::string name) {
        return Claim(std::move(name), const_cast<TypeInfo*>(Of<T>()));
    }
    static const TypeInfo* Find(std::string_view name);

    // The program's types, registered by `registrar` when the first runtime starts or a type is
    // first looked up by name instead of at every start: a command that runs no engine (prefs,
    // cipher) never builds their tables. Set it before either can happen.
    static void RegisterOnFirstUse(void (*registrar)());
    // Runs that registrar, once.
    static void RegisterProgramTypes();

    // The holder pointer that field and method tables expect for an engine object.
    static void* HolderOf(Object* object) { return static_cast<void*>(object); }

  private:
    static bool Claim(std::string name, TypeInfo* info);
    template <class T>
    static const TypeInfo* Build() {
        auto* info = new TypeInfo();  // lives for the program
        if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                      !std::is_abstract_v<T>)
            info->create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            // &T::Update names the class that declares it: Behaviour itself when T does not
            // override it.
            if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>)
                info->update = [](Behaviour* b) { static_cast<T*>(b)->T::Update(); };
            if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
                info->lateUpdate = [](Behaviour* b) { static_cast<T*>(b)->T::LateUpdate(); };
            if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
                info->fixedUpdate = [](Behaviour* b) { static_cast<T*>(b)->T::FixedUpdate(); };
        }
        if constexpr (requires { T::kNeedsRectTransform; }) info->needsRect = T::kNeedsRectTransform;
        if constexpr (HasReflect<T>::value) {
            TypeBuilder b(*info);
            T::Reflect(b);
        }
        return info;
    }
    static std::map<std::string, const TypeInfo*, std::less<>>& ByName();
};

// ---- codecs for the kinds of fields designers set ----

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) throw Json::type_error::create(302, "expected an array", &j);
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            FieldCodec<T>::Read(out[i], j[i], ctx);
        v = std::move(out);
    }
    static void Write(const std::vector<T>& v, Json& j, SaveContext& ctx) {
        j = Json::array();
        for (const auto& e : v) {
            Json item;
            FieldCodec<T>::Write(e, item, ctx);
            j.push_back(std::move(item));
        }
    }
};

// References to scene objects and components: {"ref": "Root/Child", "component": "Type"}.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& r, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            r.Reset();
            return;
        }
        Object* o = ctx.Resolve(j, [](GameObject* go) -> Object* { return Pick(go); });
        r.Reset(o ? dynamic_cast<T*>(o) : nullptr);
    }
    static void Write(const Ref<T>& r, Json& j, SaveContext& ctx) {
        T* t = r.Get();
        const Object* o = nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            o = t;
        else
            o = dynamic_cast<const Object*>(t);
        j = o ? ctx.Reference(o) : Json(nullptr);
    }
    // What a reference names on the object it resolves to: its first component of type T.
    static Object* Pick(GameObject* go) {
        auto* c = static_cast<T*>(FirstComponent(go, &CastTo<T>));
        if constexpr (std::is_base_of_v<Object, T>)
            return c;
        else
            return c ? dynamic_cast<Object*>(c) : nullptr;
    }
};

// A reference to an object or to any engine object names the object itself.
template <>
Object* FieldCodec<Ref<Object>>::Pick(GameObject* go);
template <>
struct FieldCodec<Ref<GameObject>> {
    static void Read(Ref<GameObject>& r, const Json& j, LoadContext& ctx);
    static void Write(const Ref<GameObject>& r, Json& j, SaveContext& ctx);
};

// Plain records with their own Reflect (and no engine identity): nested objects.
template <class R>
struct FieldCodec<R, std::enable_if_t<HasReflect<R>::value && !std::is_base_of_v<Object, R>>> {
    static void Read(R& r, const Json& j, LoadContext& ctx) {
        TypeRegistry::Of<R>()->ReadFields(&r, j, ctx);
    }
    static void Write(const R& r, Json& j, SaveContext& ctx) {
        j = TypeRegistry::Of<R>()->WriteFields(&r, ctx);
    }
};

}  // namespace Engine
