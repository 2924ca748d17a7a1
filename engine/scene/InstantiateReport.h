#pragma once

#include <string>
#include <vector>

namespace engine {

// What went wrong while a template or scene was instantiated: references that did not resolve,
// unknown component types, bad properties, missing or malformed files. Empty means all is well.
class InstantiateReport {
public:
    struct Unresolved {
        std::string objectPath; // the object whose component asked
        std::string wanted;     // the child path it asked for
        std::string detail;     // "node" (no such node) or "component" (node without the component)
    };

    void AddUnresolved(std::string objectPath, std::string wanted, std::string detail)
    {
        mUnresolved.push_back({std::move(objectPath), std::move(wanted), std::move(detail)});
    }
    void AddError(std::string message) { mErrors.push_back(std::move(message)); }
    void Merge(const InstantiateReport& other)
    {
        mUnresolved.insert(mUnresolved.end(), other.mUnresolved.begin(), other.mUnresolved.end());
        mErrors.insert(mErrors.end(), other.mErrors.begin(), other.mErrors.end());
    }

    bool Ok() const { return mUnresolved.empty() && mErrors.empty(); }
    const std::vector<Unresolved>& UnresolvedReferences() const { return mUnresolved; }
    const std::vector<std::string>& Errors() const { return mErrors; }
    // Every problem, one line each.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines = mErrors;
        for (const auto& u : mUnresolved)
            lines.push_back(u.objectPath + ": unresolved reference '" + u.wanted + "' (" + u.detail + ")");
        return lines;
    }

private:
    std::vector<Unresolved> mUnresolved;
    std::vector<std::string> mErrors;
};

} // namespace engine
