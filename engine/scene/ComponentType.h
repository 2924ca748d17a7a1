#pragma once

#include "engine/scene/PropertyValue.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

// A registered component type: its name, a factory and the properties templates may set.
class ComponentType {
public:
    struct Property {
        std::string name;
        PropertyKind kind;
        std::function<bool(Component&, const nlohmann::json&, std::string&)> set;
    };

    ComponentType(std::string name, std::function<std::unique_ptr<Component>()> factory)
        : mName(std::move(name)), mFactory(std::move(factory)) {}
    virtual ~ComponentType() = default;

    const std::string& Name() const { return mName; }
    const std::vector<Property>& Properties() const { return mProperties; }
    const Property* FindProperty(std::string_view name) const;

    // A fresh component carrying this type's name; no hooks run yet.
    std::unique_ptr<Component> Create() const;

protected:
    std::vector<Property> mProperties;

private:
    std::string mName;
    std::function<std::unique_ptr<Component>()> mFactory;
};

// The typed side used while registering: binds properties to fields of T.
//
//     registry.Register<ShopItem>("ShopItem")
//         .Bind("price", &ShopItem::mPrice)          // double field, JSON number
//         .Bind("title", &ShopItem::mTitle)          // std::string field
//         .Custom("kind", [](ShopItem& c, const nlohmann::json& v, std::string& error) { ... });
//
// Field types: bool, int, float, double, std::string, Vec2, Color, std::vector<std::string> and
// nlohmann::json (anything richer, read by the component in OnCreated).
template <class T>
class TypedComponentType final : public ComponentType {
public:
    using ComponentType::ComponentType;

    template <class V>
    TypedComponentType& Bind(std::string name, V T::*field)
    {
        mProperties.push_back({std::move(name), KindOf<V>(),
                               [field](Component& c, const nlohmann::json& value, std::string& error) {
                                   static_cast<T&>(c).MarkChanged();
                                   return ReadProperty(value, static_cast<T&>(c).*field, error);
                               }});
        return *this;
    }

    TypedComponentType& Custom(std::string name, std::function<bool(T&, const nlohmann::json&, std::string&)> set)
    {
        mProperties.push_back({std::move(name), PropertyKind::Custom,
                               [set = std::move(set)](Component& c, const nlohmann::json& value, std::string& error) {
                                   static_cast<T&>(c).MarkChanged();
                                   return set(static_cast<T&>(c), value, error);
                               }});
        return *this;
    }
};

} // namespace engine
