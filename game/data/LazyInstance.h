#pragma once

#include <functional>
#include <memory>

namespace Vornhal {

// A record made on first use by a loader that the start-up code installs (it fetches the asset
// through the engine); without a loader, or when the loader gives nothing, the record's initial values.
template <class T>
class LazyInstance {
public:
    using Loader = std::function<std::unique_ptr<T>()>;

    T& Get()
    {
        if (!mValue) {
            if (mLoader)
                mValue = mLoader();
            if (!mValue)
                mValue = std::make_unique<T>();
        }
        return *mValue;
    }

    // Takes effect at the next Get after the current record is destroyed.
    void SetLoader(Loader loader) { mLoader = std::move(loader); }
    // Drops the record; the next Get loads it again.
    void Destroy() { mValue.reset(); }
    bool IsLoaded() const { return mValue != nullptr; }

private:
    std::unique_ptr<T> mValue;
    Loader mLoader;
};

} // namespace Vornhal
