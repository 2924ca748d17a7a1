#pragma once

#include "engine/scene/InstantiateReport.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class ComponentRegistry;
class GameObject;
class ObjectTree;
class ResourceStore;

struct InstantiateResult {
    GameObject* root = nullptr; // none when the template is missing or malformed
    InstantiateReport report;
};

// Makes objects from JSON node trees: view templates (assets/Prefabs/**/*.json) and the roots of
// scenes. The node format is written down in docs/scene-format.md. Problems (unknown component
// types, unknown or mistyped properties, unresolved view references) go into the report and the
// log; whatever could be built is built.
class TemplateFactory {
public:
    TemplateFactory(ObjectTree& tree, ResourceStore& resources, ComponentRegistry& registry)
        : mTree(tree), mResources(resources), mRegistry(registry) {}

    // Instantiates the template at `path` ("Prefabs/Dialogs/ShopDialog") under `parent` (null: a
    // new root) at child `index` (-1: last). Its hooks run before this returns.
    InstantiateResult Instantiate(std::string_view path, GameObject* parent = nullptr, int index = -1);
    // The same for a node given as JSON; `source` names it in messages.
    InstantiateResult InstantiateNode(const nlohmann::json& node, std::string_view source, GameObject* parent = nullptr,
                                      int index = -1);

    // Builds a node tree detached from the tree, hooks held back (ObjectTree::Attach, then Awaken).
    std::unique_ptr<GameObject> Build(const nlohmann::json& node, std::string_view source, InstantiateReport& report);
    // Nodes in a node tree, children included (nested templates count as one).
    static std::size_t CountNodes(const nlohmann::json& node);

private:
    void Fill(GameObject& object, const nlohmann::json& node, std::string_view source, InstantiateReport& report,
              int depth);
    void FillRect(GameObject& object, const nlohmann::json& rect, std::string_view where, InstantiateReport& report);
    void AddComponentFrom(GameObject& object, const nlohmann::json& spec, std::string_view where,
                          InstantiateReport& report);
    InstantiateResult Finish(std::unique_ptr<GameObject> built, GameObject* parent, int index, InstantiateReport report);

    ObjectTree& mTree;
    ResourceStore& mResources;
    ComponentRegistry& mRegistry;
};

} // namespace engine
