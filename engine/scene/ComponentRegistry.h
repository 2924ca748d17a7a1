#pragma once

#include "engine/scene/ComponentType.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

// Component types by name, so templates and scenes can make them. The engine registers its own
// types when the application is built; the game registers its types through one function that
// main.cpp and the asset tests share.
class ComponentRegistry {
public:
    // Registers (or replaces, with a warning) type T under `name`; bind its properties on the
    // result. T must be default constructible.
    template <class T>
    TypedComponentType<T>& Register(std::string name)
    {
        auto type = std::make_unique<TypedComponentType<T>>(name, [] { return std::unique_ptr<Component>(new T()); });
        auto& ref = *type;
        Add(std::move(type), std::type_index(typeid(T)));
        return ref;
    }

    const ComponentType* Find(std::string_view name) const;
    // The registered name of a C++ type, empty when it is not registered.
    std::string NameOf(const std::type_info& type) const;
    std::size_t Count() const { return mTypes.size(); }

private:
    void Add(std::unique_ptr<ComponentType> type, std::type_index index);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> mTypes;
    std::map<std::type_index, std::string> mNames;
};

} // namespace engine
