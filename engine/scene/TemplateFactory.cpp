/*
 * Turns JSON nodes into GameObjects in two phases. Build makes a detached tree: Fill applies a
 * node's template, then its own keys, components and children, calling itself for nested templates
 * and child nodes. Finish attaches that tree and awakens it; SceneManager calls Build directly and
 * does this second phase itself. Errors are collected in one report passed through the calls, and
 * a bad entry is skipped while its neighbours are still read.
 */
#include "engine/scene/TemplateFactory.h"

#include "engine/resources/ResourceStore.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace engine {

namespace {

constexpr int kMaxTemplateDepth = 16; // a template that includes itself stops here

std::string Where(std::string_view source, const GameObject& object)
{
    return std::string(source) + ": " + object.Path();
}

bool ReadVec(const nlohmann::json& value, Vec2& out)
{
    // The detailed message is dropped, since FillRect reports the failure in its own words.
    std::string ignored;
    if (value.is_number()) { // one number for both axes
        out = {value.get<float>(), value.get<float>()};
        return true;
    }
    return ReadProperty(value, out, ignored);
}

} // namespace

// A node with two children, one of which has a child, counts 4. A malformed node still counts 1,
// matching the object Build makes for it, so the total that SceneManager divides by is above zero
// whenever there are roots.
std::size_t TemplateFactory::CountNodes(const nlohmann::json& node)
{
    std::size_t count = 1;
    if (node.is_object())
        if (const auto it = node.find("children"); it != node.end() && it->is_array())
            for (const auto& child : *it)
                count += CountNodes(child);
    return count;
}

InstantiateResult TemplateFactory::Instantiate(std::string_view path, GameObject* parent, int index)
{
    const auto json = mResources.Json(path);
    if (!json) {
        InstantiateResult result;
        result.report.AddError(std::string(path) + ": template missing or malformed");
        return result;
    }
    return InstantiateNode(*json, path, parent, index);
}

InstantiateResult TemplateFactory::InstantiateNode(const nlohmann::json& node, std::string_view source,
                                                   GameObject* parent, int index)
{
    InstantiateReport report;
    auto built = Build(node, source, report);
    return Finish(std::move(built), parent, index, std::move(report));
}

InstantiateResult TemplateFactory::Finish(std::unique_ptr<GameObject> built, GameObject* parent, int index,
                                          InstantiateReport report)
{
    InstantiateResult result;
    GameObject& root = mTree.Attach(std::move(built), parent, index);
    // Awaken runs hooks that may destroy the new root, so it is tracked by handle; result.root is
    // then null even though the template was found.
    const Handle<GameObject> handle(&root);
    mTree.Awaken(root, &report);
    result.root = handle.Get();
    for (const auto& line : report.Lines())
        spdlog::warn("{}", line);
    result.report = std::move(report);
    return result;
}

std::unique_ptr<GameObject> TemplateFactory::Build(const nlohmann::json& node, std::string_view source,
                                                   InstantiateReport& report)
{
    // "Node" is the name until a "name" key, in the node or its template, replaces it.
    auto root = mTree.CreateDetached("Node");
    Fill(*root, node, source, report, 0);
    return root;
}

void TemplateFactory::Fill(GameObject& object, const nlohmann::json& node, std::string_view source,
                           InstantiateReport& report, int depth)
{
    if (!node.is_object()) {
        report.AddError(Where(source, object) + ": a node must be a JSON object");
        return;
    }
    // The template is filled into this same object before the node's own keys. The node's name,
    // active state and rect entries therefore override the template's, while its components and
    // children are added after the template's.
    if (const auto it = node.find("template"); it != node.end()) {
        const auto path = it->is_string() ? it->get<std::string>() : std::string();
        // Held in a local so the JSON outlives the nested Fill, which walks it by reference.
        const auto nested = path.empty() ? nullptr : mResources.Json(path);
        // The first node has depth 0, so sixteen templates can be nested inside one another and
        // the seventeenth is refused. The nested call passes the template's path as source, so
        // messages name the template the faulty node came from.
        if (!nested)
            report.AddError(Where(source, object) + ": template \"" + path + "\" missing or malformed");
        else if (depth >= kMaxTemplateDepth)
            report.AddError(Where(source, object) + ": templates nested too deep (\"" + path + "\")");
        else
            Fill(object, *nested, path, report, depth + 1);
    }
    for (const auto& [key, value] : node.items()) {
        if (key == "template") {
            continue;
        } else if (key == "name") {
            if (value.is_string())
                object.SetName(value.get<std::string>());
            else
                report.AddError(Where(source, object) + ": \"name\" must be a string");
        } else if (key == "active") {
            if (value.is_boolean())
                object.SetActive(value.get<bool>());
            else
                report.AddError(Where(source, object) + ": \"active\" must be true or false");
        } else if (key == "rect") {
            FillRect(object, value, Where(source, object), report);
        } else if (key == "components" || key == "children") {
            // Just the form is checked here; the lists are read after the loop, once name and rect
            // are set, whatever the key order.
            if (!value.is_array())
                report.AddError(Where(source, object) + ": \"" + key + "\" must be a list");
        } else {
            report.AddError(Where(source, object) + ": unknown node key \"" + key + "\"");
        }
    }
    if (const auto it = node.find("components"); it != node.end() && it->is_array())
        for (const auto& spec : *it)
            AddComponentFrom(object, spec, Where(source, object), report);
    // Children inherit the depth instead of restarting at 0, so a template that includes itself
    // through a child also meets the limit.
    if (const auto it = node.find("children"); it != node.end() && it->is_array())
        for (const auto& child : *it)
            Fill(object.CreateChild("Node"), child, source, report, depth);
}

void TemplateFactory::FillRect(GameObject& object, const nlohmann::json& rect, std::string_view where,
                               InstantiateReport& report)
{
    if (!rect.is_object()) {
        report.AddError(std::string(where) + ": \"rect\" must be an object");
        return;
    }
    RectTransform& t = object.Transform();
    for (const auto& [key, value] : rect.items()) {
        Vec2 v;
        // A failed ReadVec makes its branch condition false, so control drops through the chain
        // with ok false. The last branch must then list that key as known, or a badly formed value
        // would be reported as an unknown key. A new vector key has to be added in both places.
        bool ok = true;
        if (key == "anchors") {
            // Order is min x, min y, max x, max y: [0, 0, 1, 0.5] covers the parent's top half.
            ok = value.is_array() && value.size() == 4 && std::all_of(value.begin(), value.end(), [](const auto& n) {
                     return n.is_number();
                 });
            if (ok)
                t.SetAnchors({value[0].get<float>(), value[1].get<float>()}, {value[2].get<float>(), value[3].get<float>()});
        } else if (key == "anchorMin" && (ok = ReadVec(value, v))) {
            t.SetAnchorMin(v);
        } else if (key == "anchorMax" && (ok = ReadVec(value, v))) {
            t.SetAnchorMax(v);
        } else if (key == "pivot" && (ok = ReadVec(value, v))) {
            t.SetPivot(v);
        } else if (key == "pos" && (ok = ReadVec(value, v))) {
            t.SetAnchoredPosition(v);
        } else if (key == "size" && (ok = ReadVec(value, v))) {
            t.SetSize(v);
        } else if (key == "scale" && (ok = ReadVec(value, v))) {
            t.SetScale(v);
        } else if (key == "rotation") {
            ok = value.is_number();
            if (ok)
                t.SetRotation(value.get<float>());
        } else if (key != "anchorMin" && key != "anchorMax" && key != "pivot" && key != "pos" && key != "size" &&
                   key != "scale") {
            report.AddError(std::string(where) + ": unknown rect key \"" + key + "\"");
            continue;
        }
        if (!ok)
            report.AddError(std::string(where) + ": rect \"" + key + "\" has the wrong form");
    }
}

void TemplateFactory::AddComponentFrom(GameObject& object, const nlohmann::json& spec, std::string_view where,
                                       InstantiateReport& report)
{
    const auto typeIt = spec.is_object() ? spec.find("type") : spec.end();
    // The object test comes first because typeIt may be dereferenced only when it points at a real
    // entry.
    if (!spec.is_object() || typeIt == spec.end() || !typeIt->is_string()) {
        report.AddError(std::string(where) + ": a component needs a \"type\" name");
        return;
    }
    const std::string typeName = typeIt->get<std::string>();
    const ComponentType* type = mRegistry.Find(typeName);
    if (type == nullptr) {
        report.AddError(std::string(where) + ": unknown component type \"" + typeName + "\"");
        return;
    }
    std::unique_ptr<Component> component = type->Create();
    // Properties are set before the component joins the object, so setters run without an owner
    // having been given by AddComponent.
    for (const auto& [key, value] : spec.items()) {
        if (key == "type")
            continue;
        // Handled ahead of the property lookup, so a registered property called "enabled" would
        // not be reached from a template.
        if (key == "enabled") {
            if (value.is_boolean())
                component->SetEnabled(value.get<bool>());
            else
                report.AddError(std::string(where) + ": " + typeName + ".enabled must be true or false");
            continue;
        }
        const auto* property = type->FindProperty(key);
        if (property == nullptr) {
            report.AddError(std::string(where) + ": " + typeName + " has no property \"" + key + "\"");
            continue;
        }
        std::string error;
        // A rejected value costs one report line; the remaining properties are still read and the
        // component is still added.
        if (!property->set(*component, value, error))
            report.AddError(std::string(where) + ": " + typeName + "." + key + ": " + error);
    }
    object.AddComponent(std::move(component));
}

} // namespace engine
